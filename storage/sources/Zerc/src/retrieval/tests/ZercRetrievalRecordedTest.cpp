// Reading back what the recorder test program recorded, the road a user takes: the intervals and media
// files of the location, the media-file information, and every packet through the plain retrieval,
// forwards, backwards, key frames only, with a track removed and with a key.
#include "LocationTestSupport.h"
#include "RecorderRun.h"
#include "IsomMediaSupport.h"
#include "ZercRetrieval.h"
#include "WalkDeadline.h"

#include <sys/wait.h>
#include <fcntl.h>
#include <spawn.h>

#include <algorithm>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

namespace zerc_test {
namespace {

using isomtest::PictureUnits;
using Pkt = recorder_program::RecordedPkt;

constexpr ZRESULT kDone = E_ZERC_END_OF_SEQUENCE;

struct Recording : recorder_program::RecordedLocation {
    std::vector<std::string> closed; // paths in the order of the close-file callbacks
    std::vector<uint64_t> sizes;
};

// Runs the recorder test program and pairs its packet lines with the same clip's payloads.
void Record(Recording& r, const char* location, const char* audio, const char* key)
{
    // Camera clock: the camera's own seconds; record clock: their UTC in zone +3600.
    if (!recorder_program::RecordInto(r, location, audio, key, recorder_program::Clocks::cameraAndRecord))
        return;
    for (const std::string& closed : r.closeLines) {
        std::string path = closed;
        for (int field = 0; field < 3; ++field)
            path.erase(path.rfind(' '));
        r.closed.push_back(path);
        r.sizes.push_back(std::strtoull(closed.substr(closed.rfind(' ') + 1).c_str(), nullptr, 10));
    }
}

using recorder_program::OfTrack;

struct Read {
    std::vector<Pkt> packets;
    std::vector<uint8_t> newInterval, leadIn, encrypted;
    ZRESULT end = 0;
};

Pkt FromRecord(const TZERC_RETRIEVAL_PACKET& r)
{
    Pkt out = recorder_program::ReadBack(*r.ptPacket, r.dwCameraSec, r.dwCameraMSec);
    out.recSec = r.dwRecordSec;
    out.recMs = r.dwRecordMSec;
    return out;
}

// Every packet of a retrieval until its first failure.
Read ReadAll(t_zerc_retrieval_handle* h)
{
    Read r;
    TZERC_RETRIEVAL_PACKET p{};
    p.wSize = ZERC_SIZE_RETRIEVE_PACKET;
    while ((r.end = Zerc_RetrievePacketNext(h, &p)) == ZERC_OK) {
        r.packets.push_back(FromRecord(p));
        r.newInterval.push_back(p.bNewInterval);
        r.leadIn.push_back(p.bLeadIn);
        r.encrypted.push_back(p.bEncrypted);
    }
    return r;
}

TZERC_RETRIEVAL_QUERY Query(uint32_t mode, uint32_t mask = 0xFFFFFFFFu, const TZERC_TIMEPOINT* start = nullptr,
                            uint32_t lengthSec = 0)
{
    TZERC_RETRIEVAL_QUERY q{};
    q.wSize = ZERC_SIZE_RETRIEVAL_QUERY;
    q.dwMode = mode;
    q.dwTrackMask = mask;
    q.ptStart = start;
    q.dwLengthSec = lengthSec;
    return q;
}

class Retrieval : public ::testing::Test {
protected:
    // Both locations in one work folder, the second on a second storage of the same databases.
    static void SetUpTestSuite()
    {
        plain = new Recording;
        locked = new Recording;
        workDir = new TempDir;
        plain->work = locked->work = workDir->path();
        Record(*plain, "LocCam01", "aac", "");
        setenv("ZERC_RECORDER_STORAGE", "storage2", 1);
        Record(*locked, "LocCam02", "alaw", "open sesame");
        unsetenv("ZERC_RECORDER_STORAGE");
    }
    static void TearDownTestSuite()
    {
        delete plain;
        delete locked;
        delete workDir;
    }
    void SetUp() override
    {
        if (plain->rc == 77 || locked->rc == 77)
            GTEST_SKIP() << "missing tool: ffmpeg (the recorder program could not make its clip)";
        ASSERT_EQ(plain->rc, 0);
        ASSERT_EQ(locked->rc, 0);
        ASSERT_GE(plain->closed.size(), 3u);
        // "Today" is the recording's date folder, so that the day database counts as today's.
        const std::string date = fs::path(plain->closed[0]).parent_path().parent_path().filename().string();
        boost::gregorian::date today;
        ASSERT_TRUE(Utility::ReadDateText(date, today));
        TestToday() = today;
        Utility::SetTodaySource(&TestTodaySource);
    }
    void TearDown() override
    {
        closeAll();
        Utility::SetTodaySource(nullptr);
    }
    void closeAll()
    {
        for (auto& l : locations)
            if (l.second) {
                EXPECT_EQ(Zerc_CloseLocation(&l.second), 0);
            }
        for (auto& d : databases)
            if (d.second) {
                EXPECT_EQ(Zerc_ReleaseDatabase(&d.second), 0);
            }
        locations.clear();
        databases.clear();
    }
    // A fresh database handle on a recording's work folder (one for all its locations) and a read-only
    // location handle.
    t_zerc_db_handle* db(const Recording& r)
    {
        t_zerc_db_handle*& d = databases[r.work.string()];
        if (!d) {
            const TZERC_INIT_DATABASE init = InitRecord(ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE);
            EXPECT_EQ(Zerc_InitDatabase(&d, &init), 0);
            EXPECT_EQ(Zerc_SetStoragesDBPath(d, r.work.c_str()), 0);
        }
        return d;
    }
    t_zerc_loc_handle* open(const Recording& r)
    {
        t_zerc_loc_handle*& l = locations[r.work.string() + "|" + r.location];
        if (l)
            return l;
        TZERC_LOC_OPENOPT open = OpenRecord(("Loc" + r.location.substr(3)).c_str(), "Front door", 0);
        EXPECT_EQ(Zerc_OpenLocation(db(r), &l, &open), 0);
        return l;
    }
    Read retrieve(const Recording& r, const TZERC_RETRIEVAL_QUERY& q, const char* key = nullptr)
    {
        t_zerc_retrieval_handle* h = nullptr;
        EXPECT_EQ(Zerc_RetrievePacketFirst(open(r), &q, &h, nullptr), 0);
        if (key) {
            EXPECT_EQ(Zerc_SetRetrievalOption(h, eZercRetOptDecryptionKey, uint64_t(uintptr_t(key)),
                                              uint32_t(std::strlen(key))),
                      0);
        }
        Read out = ReadAll(h);
        EXPECT_EQ(Zerc_RetrievePacketClose(&h), 0);
        EXPECT_EQ(h, nullptr);
        return out;
    }

    static Recording* plain;
    static Recording* locked;
    static TempDir* workDir;
    std::map<std::string, t_zerc_db_handle*> databases;
    std::map<std::string, t_zerc_loc_handle*> locations;
};

Recording* Retrieval::plain = nullptr;
Recording* Retrieval::locked = nullptr;
TempDir* Retrieval::workDir = nullptr;

void ExpectSameTracks(const std::vector<Pkt>& got, const std::vector<Pkt>& want, const char* what)
{
    for (uint32_t track : {1u, 2u}) {
        const std::vector<Pkt> g = OfTrack(got, track), w = OfTrack(want, track);
        ASSERT_EQ(g.size(), w.size()) << what << " track " << track;
        for (size_t i = 0; i < g.size(); ++i)
            ASSERT_EQ(g[i], w[i]) << what << " track " << track << " packet " << i;
    }
}

TEST_F(Retrieval, IntervalsFilesAndInformationAgreeWithTheRecorder)
{
    // The two locations of one database handle, each on its own storage.
    EXPECT_EQ(db(*plain), db(*locked));
    const bool probe = isomtest::HaveTool("ffprobe");
    for (const Recording* r : {plain, locked}) {
        SCOPED_TRACE(r->location);
        const fs::path storage = r->work / (r == plain ? "storage" : "storage2");
        for (const std::string& path : r->closed)
            EXPECT_EQ(fs::path(path).lexically_relative(storage).begin()->string().size(), 10u)
                << path << " lies on " << storage;
        t_zerc_loc_handle* loc = open(*r);
        void* h = nullptr;
        ASSERT_EQ(Zerc_GetTimeIntervalFirst(loc, nullptr, &h), 0);
        TZERC_LOC_TIMEINTERVAL_TZDS i{};
        i.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT;
        ASSERT_EQ(Zerc_GetTimeIntervalNext(h, &i), 0);
        TZERC_LOC_TIMEINTERVAL_TZDS more{};
        more.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT;
        EXPECT_NE(Zerc_GetTimeIntervalNext(h, &more), 0);
        Zerc_GetTimeIntervalClose(&h);
        // The interval runs from the first key frame to the last video packet.
        const std::vector<Pkt> video = OfTrack(r->fed, 1);
        EXPECT_EQ(i.tStartRecord.dwSec, video.front().recSec);
        EXPECT_EQ(i.tStartRecord.dwMSec, video.front().recMs);
        EXPECT_EQ(i.tEndRecord.dwSec, video.back().recSec);
        EXPECT_EQ(i.tEndRecord.dwMSec, video.back().recMs);

        TZERC_MEDIAFILE_QUERY mq{};
        mq.wSize = ZERC_SIZE_OPTION_RECORD;
        mq.qwIntervalID = i.qwIntervalID;
        ASSERT_EQ(Zerc_GetMediaFileFirst(loc, &mq, &h), 0);
        std::vector<std::string> files;
        TZERC_LOC_MEDIAFILE_INFO f{};
        for (f.wSize = ZERC_SIZE_MEDIAFILE_RESULT; Zerc_GetMediaFileNext(h, &f) == 0;)
            files.push_back(f.szPath);
        Zerc_GetMediaFileClose(&h);
        EXPECT_EQ(files, r->closed);

        // Both walkers give the same files with their sizes.
        for (uint8_t list : {0, 1}) {
            TZERC_MEDIAFILE_INFO_QUERY q{};
            q.wSize = ZERC_SIZE_RETRIEVE_FILE_FIRST;
            std::strcpy(q.szLocation, r->location.c_str());
            q.bListMode = list;
            void* w = nullptr;
            ASSERT_EQ(Zerc_RetrieveMediaFileInfoFirst(db(*r), &w, &q), 0);
            std::vector<std::string> paths;
            std::vector<uint64_t> sizes;
            TZERC_FILE_INFO info{};
            info.wSize = ZERC_SIZE_MEDIA_FILE_ENTRY;
            ZRESULT sc;
            while ((sc = Zerc_RetrieveMediaFileInfoNext(w, &info)) == 0) {
                paths.push_back(info.szPath);
                sizes.push_back(info.dwFileSize);
                EXPECT_EQ(info.tRecordZone.nTimeZoneOffset, 3600);
            }
            EXPECT_EQ(sc, kDone);
            // After the end Next keeps answering the end and leaves the record alone.
            const TZERC_FILE_INFO before = info;
            EXPECT_EQ(Zerc_RetrieveMediaFileInfoNext(w, &info), kDone);
            EXPECT_EQ(std::memcmp(&before, &info, sizeof info), 0);
            EXPECT_EQ(Zerc_RetrieveMediaFileInfoClose(&w), 0);
            EXPECT_EQ(w, nullptr);
            EXPECT_EQ(paths, r->closed) << "list mode " << int(list);
            EXPECT_EQ(sizes, r->sizes) << "list mode " << int(list);
        }

        // ffprobe agrees with the recorder's packet count, file by file summed.
        if (!probe)
            continue;
        size_t probed = 0;
        for (const std::string& path : r->closed)
            probed += size_t(std::strtoul(
                isomtest::RunCmd("ffprobe -v error -count_packets -select_streams v -show_entries stream=nb_read_packets "
                                 "-of csv=p=0 " + isomtest::Quote(path) + " 2>/dev/null").c_str(),
                nullptr, 10));
        EXPECT_EQ(probed, video.size());
    }
    if (!probe)
        GTEST_SKIP() << "missing tool: ffprobe";
}

TEST_F(Retrieval, EveryModeReturnsTheFedPackets)
{
    // The second location was recorded with a key and is read with it: every result is the same.
    for (const Recording* r : {plain, locked}) {
        SCOPED_TRACE(r->location);
        const char* key = r == locked ? "open sesame" : nullptr;
        const Read forward = retrieve(*r, Query(1), key);
        EXPECT_EQ(forward.end, kDone);
        ExpectSameTracks(forward.packets, r->fed, "forward");
        ASSERT_FALSE(forward.newInterval.empty());
        EXPECT_EQ(forward.newInterval[0], 1);
        EXPECT_EQ(std::count(forward.newInterval.begin(), forward.newInterval.end(), 1), 1);
        EXPECT_EQ(std::count(forward.leadIn.begin(), forward.leadIn.end(), 1), 0);

        Read backward = retrieve(*r, Query(5), key);
        EXPECT_EQ(backward.end, kDone);
        std::reverse(backward.packets.begin(), backward.packets.end());
        ExpectSameTracks(backward.packets, r->fed, "backward");

        std::vector<Pkt> keys;
        for (const Pkt& p : OfTrack(r->fed, 1))
            if (p.key)
                keys.push_back(p);
        const Read keyOnly = retrieve(*r, Query(3), key);
        EXPECT_EQ(keyOnly.end, kDone);
        EXPECT_EQ(keyOnly.packets, keys);

        // Option 2 without the audio track keeps exactly the video.
        t_zerc_retrieval_handle* h = nullptr;
        const TZERC_RETRIEVAL_QUERY q = Query(1, eZercTrackMainVideo | eZercTrackAudio1);
        ASSERT_EQ(Zerc_RetrievePacketFirst(open(*r), &q, &h, nullptr), 0);
        if (key) {
            ASSERT_EQ(Zerc_SetRetrievalOption(h, eZercRetOptDecryptionKey, uint64_t(uintptr_t(key)),
                                              uint32_t(std::strlen(key))),
                      0);
        }
        EXPECT_EQ(Zerc_SetRetrievalOption(h, eZercRetOptRemoveTracks, eZercTrackAudio1, 0), 0);
        const Read video = ReadAll(h);
        EXPECT_EQ(video.end, kDone);
        EXPECT_EQ(video.packets, OfTrack(r->fed, 1));
        EXPECT_EQ(Zerc_RetrievePacketClose(&h), 0);
    }
}

TEST_F(Retrieval, RemovingTheAudioTrackKeepsTheVideo)
{
    t_zerc_retrieval_handle* h = nullptr;
    const TZERC_RETRIEVAL_QUERY q = Query(1, eZercTrackMainVideo | eZercTrackAudio1);
    ASSERT_EQ(Zerc_RetrievePacketFirst(open(*plain), &q, &h, nullptr), 0);
    // Bits outside the mask, and nothing at all, are refused and change nothing.
    EXPECT_EQ(Zerc_SetRetrievalOption(h, eZercRetOptRemoveTracks, eZercTrackAudio2, 0), 0x80431a06);
    EXPECT_EQ(Zerc_SetRetrievalOption(h, eZercRetOptRemoveTracks, 0, 0), 0x80431a06);
    EXPECT_EQ(Zerc_SetRetrievalOption(h, eZercRetOptRemoveTracks, eZercTrackAudio1, 0), 0);
    const Read r = ReadAll(h);
    EXPECT_EQ(r.end, kDone);
    EXPECT_EQ(r.packets, OfTrack(plain->fed, 1));
    EXPECT_EQ(Zerc_RetrievePacketClose(&h), 0);

    // The whole mask removes every track: nothing is left to read, in this file or the next ones.
    ASSERT_EQ(Zerc_RetrievePacketFirst(open(*plain), &q, &h, nullptr), 0);
    EXPECT_EQ(Zerc_SetRetrievalOption(h, eZercRetOptRemoveTracks, eZercTrackMainVideo | eZercTrackAudio1, 0), 0);
    const Read none = ReadAll(h);
    EXPECT_EQ(none.end, kDone);
    EXPECT_TRUE(none.packets.empty());
    EXPECT_EQ(Zerc_RetrievePacketClose(&h), 0);
}

TEST_F(Retrieval, EncryptedRecordingReadsBackWithItsKeyOnly)
{
    // With the key every packet comes back as fed (decrypted and proved by its frame checksum).
    const Read withKey = retrieve(*locked, Query(1), "open sesame");
    EXPECT_EQ(withKey.end, kDone);
    ExpectSameTracks(withKey.packets, locked->fed, "with key");
    EXPECT_TRUE(std::all_of(withKey.encrypted.begin(), withKey.encrypted.end(), [](uint8_t e) { return e == 1; }));

    // Without it the first packet is refused; with a wrong one the checksum refuses it.
    LogCapture log;
    EXPECT_EQ(retrieve(*locked, Query(1)).end, E_ZERC_DECRYPT_PACKET);
    EXPECT_EQ(log.count("RetrievePacket - encrypted file without key"), 1u) << log.dump();
    const Read wrong = retrieve(*locked, Query(1), "open barley");
    EXPECT_EQ(wrong.end, E_ZERC_DECRYPT_PACKET);
    EXPECT_TRUE(wrong.packets.empty());
    EXPECT_EQ(log.count("RetrievePacket - ZercAuthenticator::VerifyChecksum failed: 8043f108"), 1u) << log.dump();

    // The codec information of First opens the first file's reader; a key set afterwards still reaches it.
    TZERC_RETRIEVAL_CI ci{};
    ci.wSize = ZERC_SIZE_RETRIEVAL_CI;
    t_zerc_retrieval_handle* h = nullptr;
    const TZERC_RETRIEVAL_QUERY q = Query(1);
    ASSERT_EQ(Zerc_RetrievePacketFirst(open(*locked), &q, &h, &ci), 0);
    EXPECT_EQ(ci.dwVideoFourCC, 0x34363248u); // "H264"
    EXPECT_NE(ci.pbyVideoCI, nullptr);
    EXPECT_EQ(ci.wWidth, 640);
    const char* key = "open sesame";
    ASSERT_EQ(Zerc_SetRetrievalOption(h, eZercRetOptDecryptionKey, uint64_t(uintptr_t(key)), uint32_t(std::strlen(key))),
              0);
    const Read late = ReadAll(h);
    EXPECT_EQ(late.end, kDone);
    ExpectSameTracks(late.packets, locked->fed, "key after codec information");
    EXPECT_EQ(Zerc_RetrievePacketClose(&h), 0);
}

TEST_F(Retrieval, WindowsGiveLeadInAndEndAtTheWindow)
{
    const std::vector<Pkt> video = OfTrack(plain->fed, 1);
    // A window in the middle of the second file: its lead-in runs from the key frame before the start.
    const Pkt& mid = video[150];
    TZERC_TIMEPOINT start{mid.recSec, mid.recMs};
    const Read r = retrieve(*plain, Query(1, eZercTrackMainVideo, &start, 1));
    ASSERT_EQ(r.end, kDone);
    ASSERT_FALSE(r.packets.empty());
    size_t leadIn = 0;
    while (leadIn < r.leadIn.size() && r.leadIn[leadIn])
        ++leadIn;
    EXPECT_TRUE(std::all_of(r.leadIn.begin() + long(leadIn), r.leadIn.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(r.packets.front().key);
    EXPECT_EQ(r.packets[leadIn], mid);
    // One second of 40 ms frames, both ends inclusive.
    EXPECT_EQ(r.packets.size() - leadIn, 26u);

    // Backwards from the same point: the window's packets newest first, then the file ends after the
    // first key frame before the window.
    TZERC_TIMEPOINT end{mid.recSec + 1, mid.recMs};
    const Read b = retrieve(*plain, Query(5, eZercTrackMainVideo, &end, 1));
    ASSERT_EQ(b.end, kDone);
    ASSERT_FALSE(b.packets.empty());
    EXPECT_TRUE(b.packets.back().key);
    EXPECT_EQ(b.leadIn.back(), 1);
    EXPECT_EQ(b.packets.front().recSec, mid.recSec + 1);

    // A window after the recording holds no file.
    TZERC_TIMEPOINT later{video.back().recSec + 3600, 0};
    const TZERC_RETRIEVAL_QUERY q = Query(1, 0xFFFFFFFFu, &later, 10);
    t_zerc_retrieval_handle* h = nullptr;
    ASSERT_EQ(Zerc_RetrievePacketFirst(open(*plain), &q, &h, nullptr), 0);
    TZERC_RETRIEVAL_PACKET p{};
    p.wSize = ZERC_SIZE_RETRIEVE_PACKET;
    EXPECT_EQ(Zerc_RetrievePacketNext(h, &p), kDone);
    EXPECT_EQ(Zerc_SetRetrievalOption(h, eZercRetOptSpeed, 2, 0), kDone);
    EXPECT_EQ(Zerc_RetrievePacketClose(&h), 0);
    TZERC_RETRIEVAL_CI ci{};
    ci.wSize = ZERC_SIZE_RETRIEVAL_CI;
    EXPECT_EQ(Zerc_RetrievePacketFirst(open(*plain), &q, &h, &ci), kDone);
    EXPECT_EQ(h, nullptr);
}

TEST_F(Retrieval, CallerMistakesGetTheirCodes)
{
    t_zerc_loc_handle* loc = open(*plain);
    struct Case {
        uint32_t mode, mask;
        uint16_t size;
        ZRESULT want;
    } cases[] = {
        {2, 0xFFFFFFFFu, ZERC_SIZE_RETRIEVAL_QUERY, ERR_NOT_IMPLEMENT},
        {6, 0xFFFFFFFFu, ZERC_SIZE_RETRIEVAL_QUERY, ERR_NOT_IMPLEMENT},
        {0, 0xFFFFFFFFu, ZERC_SIZE_RETRIEVAL_QUERY, ERR_INVALID_ARG},
        {1, 0, ZERC_SIZE_RETRIEVAL_QUERY, ERR_INVALID_ARG},
        {1, 0xFFFFFFFFu, 55, E_ZERC_INCOMPATIBLE_STRUCT},
    };
    for (const Case& c : cases) {
        TZERC_RETRIEVAL_QUERY q = Query(c.mode, c.mask);
        q.wSize = c.size;
        t_zerc_retrieval_handle* h = nullptr;
        EXPECT_EQ(Zerc_RetrievePacketFirst(loc, &q, &h, nullptr), c.want) << "mode " << c.mode;
        EXPECT_EQ(h, nullptr);
    }
    const TZERC_RETRIEVAL_QUERY q = Query(1);
    t_zerc_retrieval_handle* h = nullptr;
    ASSERT_EQ(Zerc_RetrievePacketFirst(loc, &q, &h, nullptr), 0);
    t_zerc_retrieval_handle* again = h;
    EXPECT_EQ(Zerc_RetrievePacketFirst(loc, &q, &again, nullptr), E_ZERC_NOT_NULL_HANDLE);
    struct Option {
        uint32_t option;
        uint64_t value;
        uint32_t length;
        ZRESULT want;
    } options[] = {
        {1, 0, 0, ERR_NOT_IMPLEMENT}, {3, 0, 0, ERR_NOT_IMPLEMENT}, {0, 0, 0, ERR_INVALID_ARG},
        {8, 0, 0, ERR_INVALID_ARG},   {7, 0, 16, ERR_INVALID_ARG},  {7, uint64_t(uintptr_t("k")), 0, ERR_INVALID_ARG},
        {4, 1, 0, 0},                 {4, 0, 0, 0},                 {6, 0, 0, 0},
        {5, 2, 0, 0},                 {5, 1, 0, 0},
    };
    for (const Option& o : options)
        EXPECT_EQ(Zerc_SetRetrievalOption(h, o.option, o.value, o.length), o.want) << "option " << o.option;
    EXPECT_EQ(Zerc_SetRetrievalOption(nullptr, 4, 0, 0), ERR_INVALID_ARG);

    TZERC_RETRIEVAL_PACKET p{};
    p.wSize = ZERC_SIZE_RETRIEVE_PACKET;
    ASSERT_EQ(Zerc_RetrievePacketNext(h, &p), 0);
    p.wSize = 111;
    EXPECT_EQ(Zerc_RetrievePacketNext(h, &p), E_ZERC_INCOMPATIBLE_STRUCT);
    p.wSize = ZERC_SIZE_RETRIEVE_PACKET;
    EXPECT_EQ(Zerc_RetrievePacketAbort(nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_RetrievePacketAbort(h), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Zerc_RetrievePacketNext(h, &p), E_ZERC_USER_ABORT);
    EXPECT_EQ(Zerc_RetrievePacketClose(nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_RetrievePacketClose(&h), 0);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(Zerc_RetrievePacketClose(&h), ERR_INVALID_HANDLE);
}

TEST_F(Retrieval, MediaFileInformationRefusesBadQueries)
{
    struct Case {
        const char* location;
        bool unterminated;
        uint16_t size;
        ZRESULT want;
    } cases[] = {
        {"Loc", false, ZERC_SIZE_RETRIEVE_FILE_FIRST, E_ZERC_LOC_NAME_EMPTY},
        {"Lo", false, ZERC_SIZE_RETRIEVE_FILE_FIRST, E_ZERC_FILE_EXCEPTION},
        {"LocCam01", true, ZERC_SIZE_RETRIEVE_FILE_FIRST, E_ZERC_LOC_NAME_UNTERMINATED},
        {"LocCam01", false, 87, E_ZERC_INCOMPATIBLE_STRUCT},
        {"LocNobody", false, ZERC_SIZE_RETRIEVE_FILE_FIRST, 0},
    };
    for (const Case& c : cases) {
        TZERC_MEDIAFILE_INFO_QUERY q{};
        q.wSize = c.size;
        std::strcpy(q.szLocation, c.location);
        if (c.unterminated)
            q.szLocation[64] = 'x';
        void* w = nullptr;
        EXPECT_EQ(Zerc_RetrieveMediaFileInfoFirst(db(*plain), &w, &q), c.want) << c.location;
        if (w) {
            TZERC_FILE_INFO info{};
            info.wSize = ZERC_SIZE_MEDIA_FILE_ENTRY;
            EXPECT_EQ(Zerc_RetrieveMediaFileInfoNext(w, &info), kDone);
            info.wSize = 1;
            EXPECT_EQ(Zerc_RetrieveMediaFileInfoNext(w, &info), E_ZERC_INCOMPATIBLE_STRUCT);
            EXPECT_EQ(Zerc_RetrieveMediaFileInfoClose(&w), 0);
        } else {
            EXPECT_EQ(w, nullptr);
        }
    }
    void* none = nullptr;
    EXPECT_EQ(Zerc_RetrieveMediaFileInfoClose(&none), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_RetrieveMediaFileInfoClose(nullptr), ERR_INVALID_ARG);
}

// A copy of the plain recording whose storage list names the copy, to be damaged by one case.
class DamagedCopy {
public:
    explicit DamagedCopy(const Recording& from)
    {
        const fs::path to = dir.path() / "work";
        CopyTree(from.work, to);
        Exec((to / "ZercDB" / "storages.db").string(),
             "UPDATE storage SET path = replace(path, '" + from.work.string() + "', '" + to.string() + "')");
        copy.work = to;
        copy.location = from.location;
        copy.fed = from.fed;
        for (const std::string& c : from.closed)
            copy.closed.push_back((to / fs::path(c).lexically_relative(from.work)).string());
        copy.sizes = from.sizes;
        copy.rc = 0;
    }
    static void CopyTree(const fs::path& from, const fs::path& to)
    {
        fs::create_directories(to);
        for (fs::directory_iterator it(from), end; it != end; ++it) {
            if (fs::is_directory(it->path()))
                CopyTree(it->path(), to / it->path().filename());
            else
                fs::copy_file(it->path(), to / it->path().filename());
        }
    }
    fs::path dayDB() const
    {
        const fs::path folder = fs::path(copy.closed[0]).parent_path();
        return folder / (folder.parent_path().filename().string() + ".db");
    }
    TempDir dir;
    Recording copy;
};

size_t CountOf(const std::vector<Pkt>& fed, const std::vector<Pkt>& among)
{
    size_t n = 0;
    for (const Pkt& p : among)
        n += std::count(fed.begin(), fed.end(), p) ? 1 : 0;
    return n;
}

TEST_F(Retrieval, DamageOnDiskEndsFilesNeverTheProcess)
{
    const std::vector<Pkt> video = OfTrack(plain->fed, 1);
    struct Case {
        const char* name;
        std::function<void(DamagedCopy&)> before;  // before First
        std::function<void(DamagedCopy&)> during;  // after the first 50 packets
        size_t minPackets, maxPackets;              // video packets read in all
        std::vector<ZRESULT> ends;                  // acceptable ends
    } cases[] = {
        {"row naming a missing file", [](DamagedCopy& d) { fs::remove(d.copy.closed[1]); }, nullptr, 150, 150, {kDone}},
        {"file removed under the retrieval", nullptr, [](DamagedCopy& d) { fs::remove(d.copy.closed[1]); }, 100, 250,
         {kDone, E_ZERC_READ_PACKET}},
        {"file truncated under the retrieval", nullptr,
         [](DamagedCopy& d) { fs::resize_file(d.copy.closed[0], fs::file_size(d.copy.closed[0]) / 2); }, 50, 250,
         {kDone, E_ZERC_READ_PACKET}},
        {"file truncated before", [](DamagedCopy& d) { fs::resize_file(d.copy.closed[2], 1000); }, nullptr, 200, 250,
         {kDone}},
        {"file of random bytes",
         [](DamagedCopy& d) {
             std::ofstream f(d.copy.closed[0], std::ios::binary | std::ios::trunc);
             for (int i = 0; i < 100000; ++i)
                 f.put(char((i * 7919) >> 3));
         },
         nullptr, 150, 150, {kDone}},
        {"day database of random bytes beside",
         [](DamagedCopy& d) {
             const fs::path folder = d.copy.work / "storage" / "2020-01-01" / "Cam01-Front door";
             fs::create_directories(folder);
             std::ofstream f((folder / "2020-01-01.db").string(), std::ios::binary);
             for (int i = 0; i < 8192; ++i)
                 f.put(char(i * 31));
         },
         nullptr, 250, 250, {kDone}},
        {"absolute pathname used unchanged",
         [](DamagedCopy& d) {
             Exec(d.dayDB().string(), "UPDATE mediafilediskmap SET pathname = '" + d.copy.closed[1] +
                                          "' WHERE pathname NOT LIKE '/%' AND mfserial = 2");
         },
         nullptr, 250, 250, {kDone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DamagedCopy d(*plain);
        if (c.before)
            c.before(d);
        t_zerc_retrieval_handle* h = nullptr;
        const TZERC_RETRIEVAL_QUERY q = Query(1, eZercTrackMainVideo);
        ASSERT_EQ(Zerc_RetrievePacketFirst(open(d.copy), &q, &h, nullptr), 0);
        std::vector<Pkt> got;
        TZERC_RETRIEVAL_PACKET p{};
        p.wSize = ZERC_SIZE_RETRIEVE_PACKET;
        ZRESULT sc;
        int failures = 0;
        for (;;) {
            sc = Zerc_RetrievePacketNext(h, &p);
            if (sc == ZERC_OK) {
                got.push_back(FromRecord(p));
                if (got.size() == 50 && c.during)
                    c.during(d);
                continue;
            }
            // A failed read leaves the retrieval usable: the same file is asked again and fails again.
            if (sc != kDone && ++failures < 3)
                continue;
            break;
        }
        EXPECT_NE(std::find(c.ends.begin(), c.ends.end(), sc), c.ends.end()) << std::hex << sc;
        EXPECT_GE(got.size(), c.minPackets);
        EXPECT_LE(got.size(), c.maxPackets);
        EXPECT_EQ(CountOf(video, got), got.size()) << "every packet read is one that was fed";
        EXPECT_EQ(Zerc_RetrievePacketClose(&h), 0);
        closeAll();
    }
}

// Rows whose record start the walk cannot page on (NULL, text, a blob, a fraction, beyond 32 bits, (0, 0),
// text milliseconds): the walk reads the start back as another time than the one the database orders by.
// On the camera clock such a row meets the window, and the walk met it again and again; on either clock,
// in either direction, the row is passed over and logged once.
TEST_F(Retrieval, RowsWithoutAPageableStartArePassedOverAndLoggedOnce)
{
    const std::vector<Pkt> video = OfTrack(plain->fed, 1);
    const std::vector<std::pair<std::string, std::string>> starts = {
        {"NULL", "0"},         {"'abc'", "0"}, {"X'00FF'", "0"}, {"1.5", "0"},
        {"4294967301", "0"},   {"0", "0"},     {"startrecordtime", "'x'"}};
    for (const bool intervalRow : {false, true}) {
        for (const auto& start : starts) {
            SCOPED_TRACE(std::string(intervalRow ? "interval row: " : "media-file row: ") + start.first + ", " +
                         start.second);
            DamagedCopy d(*plain);
            const std::string db = d.dayDB().string();
            std::string serial = "intervalserial";
            if (intervalRow) {
                Exec(db, "INSERT INTO timeinterval(startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, "
                         "recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, endcameratime, "
                         "endcameratimemsec, cameratimezone, cameradlsaving, isrecording) SELECT " +
                             (start.first == "startrecordtime" ? std::string("startrecordtime") : start.first) + ", " +
                             start.second + ", endrecordtime, endrecordtimemsec, recordtimezone, recorddlsaving, "
                             "startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, cameratimezone, "
                             "cameradlsaving, 0 FROM timeinterval LIMIT 1");
                serial = zerc_test::Query(db, "SELECT MAX(intervalserial) FROM timeinterval")[0][0];
            }
            // A copy of the second file's row: only its start (or its interval's) is wrong.
            Exec(db, "INSERT INTO mediafilediskmap(intervalserial, pathname, startrecordtime, startrecordtimemsec, "
                     "endrecordtime, endrecordtimemsec, startcameratime, startcameratimemsec, endcameratime, "
                     "endcameratimemsec, filesize) SELECT " + serial + ", pathname, " +
                         (intervalRow ? std::string("startrecordtime, startrecordtimemsec")
                                      : start.first + ", " + start.second) +
                         ", endrecordtime, endrecordtimemsec, startcameratime, startcameratimemsec, endcameratime, "
                         "endcameratimemsec, filesize FROM mediafilediskmap WHERE mfserial = 2");
            const std::string row = intervalRow ? serial : zerc_test::Query(db, "SELECT MAX(mfserial) FROM mediafilediskmap")[0][0];
            for (const bool camera : {false, true}) {
                for (const uint32_t mode : {1u, 5u}) {
                    SCOPED_TRACE(std::string(camera ? "camera clock" : "record clock") + (mode == 5 ? ", backward" : ""));
                    LogCapture log;
                    TZERC_RETRIEVAL_QUERY q = Query(mode, eZercTrackMainVideo);
                    q.bCameraTime = camera;
                    t_zerc_retrieval_handle* h = nullptr;
                    ASSERT_EQ(Zerc_RetrievePacketFirst(open(d.copy), &q, &h, nullptr), 0);
                    std::vector<Pkt> got;
                    ZRESULT sc = 0;
                    EndsWithin(std::chrono::seconds(60), "the walk over a row without a pageable start", [&] {
                        TZERC_RETRIEVAL_PACKET p{};
                        p.wSize = ZERC_SIZE_RETRIEVE_PACKET;
                        while (got.size() <= video.size() && (sc = Zerc_RetrievePacketNext(h, &p)) == ZERC_OK)
                            got.push_back(FromRecord(p));
                    });
                    EXPECT_EQ(sc, kDone);
                    if (mode == 5)
                        std::reverse(got.begin(), got.end());
                    EXPECT_EQ(got, video);
                    EXPECT_EQ(Zerc_RetrievePacketClose(&h), 0);
                    size_t logged = 0;
                    const std::string table = intervalRow ? " timeinterval row " : " mediafilediskmap row ";
                    for (const auto& l : log.lines())
                        logged += l.text.find(table + row + " passed over") != std::string::npos ? 1 : 0;
                    EXPECT_EQ(logged, 1u) << log.dump();
                }
            }
            closeAll();
        }
    }
}

TEST_F(Retrieval, LongPathsAreCutAndWindowsWithoutDatabasesEnd)
{
    DamagedCopy d(*plain);
    // A long name below the day folder (rows name files inside the storage only).
    std::string relative;
    for (int i = 0; i < 6; ++i)
        relative += (i ? "/" : "") + std::string(99, 'p');
    const std::string longPath = (d.dayDB().parent_path() / relative).string();
    ASSERT_GT(longPath.size(), 600u);
    Exec(d.dayDB().string(), "UPDATE mediafilediskmap SET pathname = '" + relative + "' WHERE mfserial = 1");
    TZERC_MEDIAFILE_INFO_QUERY q{};
    q.wSize = ZERC_SIZE_RETRIEVE_FILE_FIRST;
    std::strcpy(q.szLocation, "LocCam01");
    void* w = nullptr;
    ASSERT_EQ(Zerc_RetrieveMediaFileInfoFirst(db(d.copy), &w, &q), 0);
    TZERC_FILE_INFO info;
    std::memset(&info, 0x55, sizeof info);
    info.wSize = ZERC_SIZE_MEDIA_FILE_ENTRY;
    ASSERT_EQ(Zerc_RetrieveMediaFileInfoNext(w, &info), 0);
    EXPECT_EQ(std::strlen(info.szPath), 512u);
    EXPECT_EQ(std::string(info.szPath), longPath.substr(0, 512));
    EXPECT_EQ(Zerc_RetrieveMediaFileInfoClose(&w), 0);

    // Years before the recording no day database lies in the date window.
    q.dwStartSec = 86400 * 365 * 10;
    q.dwLengthSec = 3600;
    ASSERT_EQ(Zerc_RetrieveMediaFileInfoFirst(db(d.copy), &w, &q), 0);
    info.wSize = ZERC_SIZE_MEDIA_FILE_ENTRY;
    EXPECT_EQ(Zerc_RetrieveMediaFileInfoNext(w, &info), kDone);
    EXPECT_EQ(Zerc_RetrieveMediaFileInfoClose(&w), 0);
    const TZERC_TIMEPOINT early{86400 * 365 * 10, 0};
    t_zerc_retrieval_handle* h = nullptr;
    const TZERC_RETRIEVAL_QUERY rq = Query(1, 0xFFFFFFFFu, &early, 3600);
    ASSERT_EQ(Zerc_RetrievePacketFirst(open(d.copy), &rq, &h, nullptr), 0);
    TZERC_RETRIEVAL_PACKET p{};
    p.wSize = ZERC_SIZE_RETRIEVE_PACKET;
    EXPECT_EQ(Zerc_RetrievePacketNext(h, &p), kDone);
    EXPECT_EQ(Zerc_RetrievePacketNext(h, &p), kDone);
    EXPECT_EQ(Zerc_RetrievePacketClose(&h), 0);
}

TEST_F(StillRecording, OpenFileIsReadLiveAndWaitsOnlyWhenAsked)
{
    std::string why;
    mediatest::Feed feed(cameraStart);
    if (!openWithClip(feed, why))
        GTEST_SKIP() << "missing tool: " << why;
    std::vector<Pkt> fed;
    for (mediatest::Fed* f : feed.Interleaved()) {
        if (input(f->record(), eZercTrackMainVideo) != ZERC_OK)
            continue;
        fed.push_back(recorder_program::FedVideo(*f));
    }
    ASSERT_EQ(closed.size(), 2u);

    for (bool wait : {false, true}) {
        SCOPED_TRACE(wait ? "waiting" : "not waiting");
        t_zerc_retrieval_handle* h = nullptr;
        const TZERC_RETRIEVAL_QUERY q = Query(1);
        ASSERT_EQ(Zerc_RetrievePacketFirst(loc, &q, &h, nullptr), 0);
        ASSERT_EQ(Zerc_SetRetrievalOption(h, eZercRetOptWait, wait ? 1 : 0, 0), 0);
        std::vector<Pkt> got;
        TZERC_RETRIEVAL_PACKET p{};
        p.wSize = ZERC_SIZE_RETRIEVE_PACKET;
        ZRESULT sc;
        while ((sc = Zerc_RetrievePacketNext(h, &p)) == ZERC_OK) {
            Pkt g = FromRecord(p);
            g.recSec = g.recMs = 0;
            got.push_back(g);
        }
        EXPECT_EQ(sc, wait ? E_ZERC_ADV_END_OF_DATA : kDone);
        if (wait) {
            // Five seconds after the open file's last data the wait is over: the file counts as finished.
            std::this_thread::sleep_for(std::chrono::milliseconds(5200));
            EXPECT_EQ(Zerc_RetrievePacketNext(h, &p), kDone);
        }
        // The closed files whole, then a prefix of the open one, in feeding order.
        ASSERT_GE(got.size(), 200u);
        ASSERT_LE(got.size(), fed.size());
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], fed[i]) << "packet " << i;
        EXPECT_EQ(Zerc_RetrievePacketClose(&h), 0);
    }

    // A speed outside the set is stored, and the live reader refuses it.
    const TZERC_TIMEPOINT inOpen{fed[230].camSec - 3600, fed[230].camMs};
    t_zerc_retrieval_handle* h = nullptr;
    const TZERC_RETRIEVAL_QUERY q = Query(1, 0xFFFFFFFFu, &inOpen);
    ASSERT_EQ(Zerc_RetrievePacketFirst(loc, &q, &h, nullptr), 0);
    EXPECT_EQ(Zerc_SetRetrievalOption(h, eZercRetOptSpeed, 3, 0), 0);
    TZERC_RETRIEVAL_PACKET p{};
    p.wSize = ZERC_SIZE_RETRIEVE_PACKET;
    EXPECT_EQ(Zerc_RetrievePacketNext(h, &p), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_RetrievePacketClose(&h), 0);
}

TEST_F(StillRecording, RuleAndJsRuBoxesComeWithEveryPacket)
{
    std::string why;
    mediatest::Feed feed(cameraStart);
    if (!feed.AddVideo(0, mediatest::Clip::H264, false, 50, &why))
        GTEST_SKIP() << "missing tool: " << why;
    openLocation();
    const std::string rule = "rule: motion in zone 3", jsru = "{\"rules\":[1,2,3]}";
    ASSERT_EQ(Zerc_SetLocRecordingOption(loc, eZercLocOptRuleBox, const_cast<char*>(rule.data()), rule.size()), 0);
    ASSERT_EQ(Zerc_SetLocRecordingOption(loc, eZercLocOptJsRuBox, const_cast<char*>(jsru.data()), jsru.size()), 0);
    for (mediatest::Fed* f : feed.Interleaved())
        input(f->record(), eZercTrackMainVideo);
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    const TZERC_LOC_OPENOPT o = OpenRecord("LocCam01", "Front door", 0);
    ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);

    const TZERC_RETRIEVAL_QUERY q = Query(1);
    t_zerc_retrieval_handle* h = nullptr;
    ASSERT_EQ(Zerc_RetrievePacketFirst(loc, &q, &h, nullptr), 0);
    TZERC_RETRIEVAL_PACKET p{};
    p.wSize = ZERC_SIZE_RETRIEVE_PACKET;
    size_t n = 0;
    while (Zerc_RetrievePacketNext(h, &p) == ZERC_OK) {
        ++n;
        ASSERT_NE(p.pbyRule, nullptr);
        ASSERT_NE(p.pbyJsRu, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.pbyRule), p.dwRuleLen), rule);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.pbyJsRu), p.dwJsRuLen), jsru);
    }
    EXPECT_GT(n, 0u);
    EXPECT_EQ(Zerc_RetrievePacketClose(&h), 0);
}

// Cameras of early versions wrote their local time into the first-unit seconds (the packet header says the
// seconds are local and names the zone, +3600 here); a day database of version 2 holds such files. The
// retrieval window is UTC, so the seek target is moved to local time before it is given to the reader:
// closed files (closed-file reader) and the file still being written (live reader, first-unit check).
TEST_F(StillRecording, EarlyVersionLocalSecondsSeekInLocalTime)
{
    std::string why;
    mediatest::Feed feed(cameraStart);
    if (!feed.AddVideo(0, mediatest::Clip::H264, false, 250, &why))
        GTEST_SKIP() << "missing tool: " << why;
    handle->dwMaxMainVideoFrames = 125;  // a closed file, and an open one holding key frames after its first
    openLocation();
    // The same frames with local first-unit seconds: the header's seconds are the camera's local time in
    // zone +3600 (index 52), so the packet's UTC seconds are one hour less.
    std::vector<packettest::PacketPtr> packets;
    std::vector<Pkt> fed;
    for (mediatest::Fed* f : feed.Interleaved()) {
        packettest::PacketPtr p = packettest::MakePacket("h264", f->key, f->sec, f->ms, f->payload, {},
                                                         packettest::Flags(52, true));
        p->width = 640;
        p->height = 360;
        ASSERT_EQ(p->localSeconds, f->sec);
        ASSERT_EQ(p->utcSeconds, f->sec - 3600);
        if (input(p.get(), eZercTrackMainVideo) != ZERC_OK)
            continue;
        Pkt k;
        k.track = 1;
        k.camSec = f->sec - 3600;
        k.camMs = f->ms;
        k.key = f->key;
        k.units = PictureUnits(f->payload.data(), f->payload.size());
        fed.push_back(k);
        packets.push_back(std::move(p));
    }
    ASSERT_EQ(closed.size(), 1u);
    ASSERT_EQ(fed.size(), 250u);
    // The day database as that library version left it: version 2, zones in the index form (44 is +3600);
    // its camera times are UTC, as the recorder writes them.
    const fs::path folder = fs::path(closed[0].path).parent_path();
    const std::string dayDB = (folder / (folder.parent_path().filename().string() + ".db")).string();
    Exec(dayDB, "UPDATE info SET value = '2' WHERE key = 'zerc_version_major'; "
                "UPDATE timeinterval SET recordtimezone = 48 - recordtimezone / 900, "
                "cameratimezone = 48 - cameratimezone / 900");
    ASSERT_EQ(zerc_test::Query(dayDB, "SELECT startcameratime, startcameratimemsec FROM mediafilediskmap ORDER BY mfserial "
                                      "LIMIT 1"),
              (std::vector<std::vector<std::string>>{{std::to_string(fed[0].camSec), std::to_string(fed[0].camMs)}}));

    // Windows in the closed file and in the open one (in its part already on disk: the composer holds back
    // the newest frames): the first packet of the window is the one asked for, after the lead-in from the
    // key frame before it (one every 25 frames), not from the file's start.
    for (size_t at : {size_t(30), size_t(90), size_t(210)}) {
        SCOPED_TRACE(at);
        const Pkt& mid = fed[at];
        const TZERC_TIMEPOINT start{mid.camSec, mid.camMs};  // record clock = camera UTC here
        TZERC_RETRIEVAL_QUERY q = Query(1, eZercTrackMainVideo, &start, 1);
        t_zerc_retrieval_handle* h = nullptr;
        LogCapture log;
        ASSERT_EQ(Zerc_RetrievePacketFirst(loc, &q, &h, nullptr), 0);
        std::vector<Pkt> got;
        std::vector<uint8_t> leadIn;
        TZERC_RETRIEVAL_PACKET p{};
        p.wSize = ZERC_SIZE_RETRIEVE_PACKET;
        ZRESULT sc;
        while ((sc = Zerc_RetrievePacketNext(h, &p)) == ZERC_OK && got.size() < 300) {
            Pkt g = FromRecord(p);
            g.recSec = g.recMs = 0;
            got.push_back(g);
            leadIn.push_back(p.bLeadIn);
        }
        EXPECT_EQ(sc, kDone);
        EXPECT_EQ(Zerc_RetrievePacketClose(&h), 0);
        EXPECT_EQ(log.countPrefix("InitialParser - InitAVReader failed will try to use ViewWhileRec open: "),
                  at >= 125 ? 1u : 0u)
            << "the open file comes through the live reader";
        const size_t lead = size_t(std::count(leadIn.begin(), leadIn.end(), 1));
        ASSERT_LT(lead, got.size());
        EXPECT_TRUE(got.front().key);
        EXPECT_EQ(lead, at % 25) << "the lead-in starts at the key frame before the window";
        EXPECT_EQ(got[lead], mid);
        // Up to the window's end: one second of 40 ms frames (the open file's may end sooner).
        EXPECT_LE(got.size() - lead, 26u);
        EXPECT_EQ(got.back(), fed[at + got.size() - lead - 1]);
    }
}

TEST_F(Retrieval, EarlyVersionDatabaseSeeksByTheFirstUnitCheck)
{
    // A day database of library version 2: its files may carry UTC in the local-seconds field, which the
    // reader tells from the first packet; these do (camera seconds without a zone), so the window's start is
    // used as it stands and the window begins at the same packet as with a current database.
    DamagedCopy d(*plain);
    Exec(d.dayDB().string(), "UPDATE info SET value = '2' WHERE key = 'zerc_version_major'; UPDATE timeinterval SET "
                             "recordtimezone = 48 - recordtimezone / 900, cameratimezone = 48 - cameratimezone / 900");
    const std::vector<Pkt> video = OfTrack(plain->fed, 1);
    for (size_t at : {size_t(30), size_t(150), size_t(230)}) {
        SCOPED_TRACE(at);
        const Pkt& mid = video[at];
        TZERC_TIMEPOINT start{mid.recSec, mid.recMs};
        const Read r = retrieve(d.copy, Query(1, eZercTrackMainVideo, &start, 1));
        ASSERT_EQ(r.end, kDone);
        const size_t leadIn = size_t(std::count(r.leadIn.begin(), r.leadIn.end(), 1));
        ASSERT_LT(leadIn, r.packets.size());
        EXPECT_EQ(r.packets[leadIn], mid);
        EXPECT_TRUE(r.packets.front().key);
    }
}

// Cameras that apply their zone send local first-unit seconds; the day database keeps the camera clock in
// UTC with the zone beside it, and the retrieval compares the packets' UTC seconds with the window. A window
// in the middle of a closed file and of the file still being written starts at the packet asked for, after
// the lead-in from the key frame before it, whatever the zone.
class ZonedCamera : public StillRecording, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(ZonedCamera, WindowStartsAtTheAskedPacket)
{
    const uint32_t zoneIndex = GetParam();
    const int64_t zoneOffset = int64_t(zoneIndex) * 900 - 43200;
    std::string why;
    mediatest::Feed feed(cameraStart);
    if (!feed.AddVideo(0, mediatest::Clip::H264, false, 250, &why))
        GTEST_SKIP() << "missing tool: " << why;
    handle->dwMaxMainVideoFrames = 125;  // a closed file, and an open one
    openLocation();
    std::vector<packettest::PacketPtr> packets;
    std::vector<Pkt> fed;
    for (mediatest::Fed* f : feed.Interleaved()) {
        packettest::PacketPtr p = packettest::MakePacket("h264", f->key, f->sec, f->ms, f->payload, {},
                                                         packettest::Flags(zoneIndex, true));
        p->width = 640;
        p->height = 360;
        ASSERT_EQ(int64_t(p->utcSeconds), int64_t(f->sec) - zoneOffset);
        if (input(p.get(), eZercTrackMainVideo) != ZERC_OK)
            continue;
        Pkt k;
        k.track = 1;
        k.camSec = p->utcSeconds;
        k.camMs = f->ms;
        k.recSec = f->sec - 3600;  // the fixture's record clock
        k.recMs = f->ms;
        k.key = f->key;
        k.units = PictureUnits(f->payload.data(), f->payload.size());
        fed.push_back(k);
        packets.push_back(std::move(p));
    }
    ASSERT_EQ(closed.size(), 1u);
    ASSERT_EQ(fed.size(), 250u);

    for (size_t at : {size_t(30), size_t(90), size_t(210)}) {
        SCOPED_TRACE(at);
        const Pkt& mid = fed[at];
        const TZERC_TIMEPOINT start{mid.recSec, mid.recMs};
        const TZERC_RETRIEVAL_QUERY q = Query(1, eZercTrackMainVideo, &start, 1);
        t_zerc_retrieval_handle* h = nullptr;
        ASSERT_EQ(Zerc_RetrievePacketFirst(loc, &q, &h, nullptr), 0);
        std::vector<Pkt> got;
        std::vector<uint8_t> leadIn;
        TZERC_RETRIEVAL_PACKET p{};
        p.wSize = ZERC_SIZE_RETRIEVE_PACKET;
        ZRESULT sc;
        while ((sc = Zerc_RetrievePacketNext(h, &p)) == ZERC_OK && got.size() < 300) {
            got.push_back(FromRecord(p));
            leadIn.push_back(p.bLeadIn);
        }
        EXPECT_EQ(sc, kDone);
        EXPECT_EQ(Zerc_RetrievePacketClose(&h), 0);
        const size_t lead = at % 25;  // one key frame every 25 frames
        ASSERT_GT(got.size(), lead);
        EXPECT_TRUE(got.front().key);
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(leadIn[i], i < lead ? 1 : 0) << "packet " << i;
        EXPECT_EQ(got[lead], mid);
        EXPECT_EQ(got.front(), fed[at - lead]);
        EXPECT_LE(got.size() - lead, 26u);  // the window's one second of 40 ms frames
    }
}

// Zones: UTC, one hour east, five hours west.
INSTANTIATE_TEST_SUITE_P(Zones, ZonedCamera, ::testing::Values(48u, 52u, 28u));

} // namespace
} // namespace zerc_test
