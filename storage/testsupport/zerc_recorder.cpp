// zerc_recorder <work folder> [location text] [frames per file] [video units] [audio: aac | alaw] [key]
//
// Prepares <work folder>/ZercDB with the set-up program, adds <work folder>/storage as the only storage
// and records the fixture's H.264 clip (main video) with its AAC clip (audio 1) into the location,
// camera time starting two minutes ago in zone +3600, record time in UTC with zone +3600. With "alaw" the
// audio track is G.711 A-law instead; with a key the recording is encrypted with it. Prints
//   packet <n> track <track> <seconds>.<ms> status <hex>      for every packet fed
//   closed <path> <record start> <record end> <size>          for every close-file callback
// and exits with 0 when every packet from the first key frame on was accepted.
//
// Options from the environment, for the crash tests that kill it while it records:
//   ZERC_RECORDER_LOOPS=<n>   records the clip n times one after the other (camera time going on), printing
//                             "loop <i> start <seconds>" before each; lines are written as they happen
//   ZERC_RECORDER_KEY=<text>  records with that key when no key argument is given
//   ZERC_RECORDER_SYNC=<1..3> synchronous mode FULL, NORMAL or OFF of the day database
//   ZERC_RECORDER_STORAGE=<name>  records on <work folder>/<name> instead of <work folder>/storage; a work
//                             folder that an earlier run prepared keeps its databases and storages, and its
//                             "storage" takes no recording during this run (a second storage of the same
//                             database, for a second location)

#include "MediaFixture.h"
#include "RecorderProgram.h"
#include "ZercAdmin.h"
#include "ZercDBHandle.h"
#include "ZercLocation.h"

#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

extern char** environ;

namespace {

void OnClose(void*, const TZERC_FILE_INFO* info)
{
    std::printf("closed %s %u.%03u %u.%03u %u\n", info->szPath, info->tRecordStart.dwSec, info->tRecordStart.dwMSec,
                info->tRecordEnd.dwSec, info->tRecordEnd.dwMSec, info->dwFileSize);
}

using recorder_program::Fail;
using recorder_program::MakeDatabases;

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: zerc_recorder <work folder> [location text] [frames per file] [video units] "
                             "[aac | alaw] [key]\n");
        return 2;
    }
    const std::string work = argv[1];
    const char* storageName = std::getenv("ZERC_RECORDER_STORAGE");
    const std::string firstStorage = work + "/storage";
    const std::string storage = storageName && *storageName ? work + "/" + storageName : firstStorage;
    const char* locationText = argc > 2 ? argv[2] : "LocCam01";
    const uint32_t framesPerFile = argc > 3 ? uint32_t(std::strtoul(argv[3], nullptr, 10)) : 100;
    const size_t units = argc > 4 ? size_t(std::strtoul(argv[4], nullptr, 10)) : 250;
    const bool alaw = argc > 5 && std::strcmp(argv[5], "alaw") == 0;

    const char* loopsText = std::getenv("ZERC_RECORDER_LOOPS");
    const uint32_t loops = loopsText ? uint32_t(std::strtoul(loopsText, nullptr, 10)) : 1;
    const char* keyText = argc > 6 ? argv[6] : std::getenv("ZERC_RECORDER_KEY");
    const char* syncText = std::getenv("ZERC_RECORDER_SYNC");
    if (loops > 1)
        setvbuf(stdout, nullptr, _IOLBF, 0);
    // Two minutes ago, moved back where the recording would cross a local midnight (one day folder).
    const uint32_t span = uint32_t(units / 25) * (loops > 1 ? 30 : 1);
    uint32_t start = uint32_t(std::time(nullptr)) - 120 + 3600;
    if (start % 86400 > 86400 - 60 - span)
        start -= 120 + span;
    mediatest::Feed feed(start);
    std::string why;
    if (!feed.AddVideo(0, mediatest::Clip::H264, false, units, &why) ||
        !feed.AddAudio(1, alaw ? mediatest::Clip::Alaw : mediatest::Clip::AAC, double(units) * 0.04, &why)) {
        std::fprintf(stderr, "missing tool: %s\n", why.c_str());
        return 77;
    }
    if (std::system(("mkdir -p " + mediatest::Quote(storage)).c_str()) != 0 || !MakeDatabases(work))
        return Fail("preparing the work folder", ERR_INVALID_ARG);

    t_zerc_db_handle* db = nullptr;
    ZRESULT sc = recorder_program::InitDatabase(&db);
    if (sc != 0)
        return Fail("Zerc_InitDatabase", sc);
    if ((sc = Zerc_SetStoragesDBPath(db, work.c_str())) != 0)
        return Fail("Zerc_SetStoragesDBPath", sc);
    if ((sc = Zerc_ManageStorage(db, eZercStorageAdd, storage.c_str(), nullptr)) != 0)
        return Fail("Zerc_ManageStorage", sc);
    // The work folder's first storage, known from an earlier run, is left to that run's location.
    const bool otherStorage = storage != firstStorage && access(firstStorage.c_str(), F_OK) == 0;
    uint8_t writable = 0;
    if (otherStorage)
        Zerc_ManageStorage(db, eZercStorageAdd, firstStorage.c_str(), nullptr);  // known already: into memory
    if (otherStorage && (sc = Zerc_ManageStorage(db, eZercStorageWrite, firstStorage.c_str(), &writable)) != 0)
        return Fail("Zerc_ManageStorage write off", sc);
    db->dwMaxMainVideoFrames = framesPerFile;
    if (syncText && (sc = Zerc_SetSyncMode(db, uint32_t(std::strtoul(syncText, nullptr, 10)))) != 0)
        return Fail("Zerc_SetSyncMode", sc);

    TZERC_LOC_OPENOPT open;
    std::memset(&open, 0, sizeof open);
    open.wSize = ZERC_SIZE_OPEN_LOCATION;
    std::strncpy(open.szLocation, locationText, sizeof open.szLocation - 1);
    std::strcpy(open.szFriendlyName, "Front door");
    open.dwFlags = ZERC_LOC_OPEN_RECORDING;
    t_zerc_loc_handle* loc = nullptr;
    if ((sc = Zerc_OpenLocation(db, &loc, &open)) != 0)
        return Fail("Zerc_OpenLocation", sc);
    if ((sc = Zerc_SetLocRecordingOption(loc, eZercLocOptCloseFileCallback, reinterpret_cast<void*>(&OnClose), 0)) != 0)
        return Fail("Zerc_SetLocRecordingOption", sc);
    if (keyText && *keyText) {
        TZERC_LOC_ENCRYPTOPT key{};
        key.wSize = sizeof key;
        key.pbyKey = reinterpret_cast<const uint8_t*>(keyText);
        key.dwKeyLen = uint32_t(std::strlen(keyText));
        if ((sc = Zerc_SetLocRecordingOption(loc, eZercLocOptEncryption, &key, 0)) != 0)
            return Fail("Zerc_SetLocRecordingOption key", sc);
    }

    bool keySeen = false, allAccepted = true;
    size_t n = 0;
    const uint32_t stride = uint32_t(units / 25);  // seconds of one pass of the clip
    for (uint32_t loop = 0; loop < loops; ++loop) {
    mediatest::Feed again(start + loop * stride);
    if (loop > 0 && (!again.AddVideo(0, mediatest::Clip::H264, false, units, &why) ||
                     !again.AddAudio(1, alaw ? mediatest::Clip::Alaw : mediatest::Clip::AAC, double(units) * 0.04, &why)))
        return Fail("making the clip again", ERR_INVALID_ARG);
    if (loops > 1)
        std::printf("loop %u start %u\n", loop, start + loop * stride);
    for (mediatest::Fed* f : (loop == 0 ? feed : again).Interleaved()) {
        _TMediaDataPacketInfoV3* p = f->record();
        const recorder_program::HourBehindRecord rHb(p);
        const EZERC_TRACK_TYPE track = f->stream == 0 ? eZercTrackMainVideo : eZercTrackAudio1;
        sc = Zerc_InputOneMediaPacket(loc, &rHb.record, track);
        keySeen = keySeen || (f->stream == 0 && f->key);
        allAccepted = allAccepted && (!keySeen || sc == 0);
        std::printf("packet %zu track %u %u.%03u status 0x%llx\n", n++, unsigned(track), p->localSeconds, p->milliseconds,
                    (unsigned long long)sc);
    }
    }
    if ((sc = Zerc_CloseLocation(&loc)) != 0)
        return Fail("Zerc_CloseLocation", sc);
    writable = 1;
    if (otherStorage && (sc = Zerc_ManageStorage(db, eZercStorageWrite, firstStorage.c_str(), &writable)) != 0)
        return Fail("Zerc_ManageStorage write on", sc);
    Zerc_ReleaseDatabase(&db);
    return allAccepted ? 0 : 1;
}
