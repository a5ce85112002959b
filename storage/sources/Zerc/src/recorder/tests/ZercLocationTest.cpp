// Recording into a location: the entries' argument checks, a clip of the media fixture recorded into a
// day folder with its rows and files, the recorder's decisions on time gaps, and its recovery from a
// composer that refuses.
#include "LocationTestSupport.h"
#include "ReaderTestSupport.h"
#include "ZercInputFile.h"
#include "ZercRetrieval.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <ctime>

using namespace KRVN::SDK::Zerc;
using namespace zerc_test;

namespace {

const bool g_privateMounts = PrivateMounts();

// ---------------------------------------------------------------- entry checks

TEST_F(Location, OpenRefusesBadRecordsAndNames)
{
    struct Case { const char* what; std::function<void(TZERC_LOC_OPENOPT&)> change; ZRESULT status; };
    const Case cases[] = {
        {"size 1103", [](TZERC_LOC_OPENOPT& o) { o.wSize = 1103; }, E_ZERC_INCOMPATIBLE_STRUCT},
        {"byte 66 set", [](TZERC_LOC_OPENOPT& o) { std::memset(o.szLocation, 'a', 65); }, E_ZERC_LOC_NAME_UNTERMINATED},
        {"byte 1091 set", [](TZERC_LOC_OPENOPT& o) { std::memset(o.szFriendlyName, 'a', 1025); }, E_ZERC_LOC_PATH_UNTERMINATED},
        {"Loc", [](TZERC_LOC_OPENOPT& o) { std::strcpy(o.szLocation, "Loc"); }, E_ZERC_LOC_NAME_EMPTY},
        {"Lo", [](TZERC_LOC_OPENOPT& o) { std::strcpy(o.szLocation, "Lo"); }, ZERC_ALL_ONES},
        {"dash", [](TZERC_LOC_OPENOPT& o) { std::strcpy(o.szLocation, "LocCam-1"); }, ERR_INVALID_ARG},
        {"slash", [](TZERC_LOC_OPENOPT& o) { std::strcpy(o.szLocation, "Loc../x"); }, ERR_INVALID_ARG},
        {"backslash", [](TZERC_LOC_OPENOPT& o) { std::strcpy(o.szLocation, "Loca\\b"); }, ERR_INVALID_ARG},
        {"dot", [](TZERC_LOC_OPENOPT& o) { std::strcpy(o.szLocation, "Loc."); }, ERR_INVALID_ARG},
        {"dot dot", [](TZERC_LOC_OPENOPT& o) { std::strcpy(o.szLocation, "Loc.."); }, ERR_INVALID_ARG},
    };
    for (const Case& c : cases) {
        TZERC_LOC_OPENOPT o = OpenRecord("LocCam01");
        c.change(o);
        log.clear();
        EXPECT_EQ(Zerc_OpenLocation(handle, &loc, &o), c.status) << c.what;
        EXPECT_EQ(loc, nullptr) << c.what;
    }
    EXPECT_EQ(log.countPrefix("ZERC_OpenLocation - got std::exception: "), 0u);
    TZERC_LOC_OPENOPT lo = OpenRecord("Lo");
    EXPECT_EQ(Zerc_OpenLocation(handle, &loc, &lo), ZERC_ALL_ONES);
    EXPECT_EQ(log.countPrefix("ZERC_OpenLocation - got std::exception: "), 1u);
    TZERC_LOC_OPENOPT dash = OpenRecord("LocCam-1");
    EXPECT_EQ(Zerc_OpenLocation(handle, &loc, &dash), ERR_INVALID_ARG);
    EXPECT_EQ(log.count("ZERC_OpenLocation - invalid location name: Cam-1"), 1u);
    EXPECT_FALSE(fs::exists(fs::path(storage) / "2024-03-05"));

    const TZERC_LOC_OPENOPT good = OpenRecord("LocCam01");
    t_zerc_loc_handle* other = reinterpret_cast<t_zerc_loc_handle*>(const_cast<TZERC_LOC_OPENOPT*>(&good));
    EXPECT_EQ(Zerc_OpenLocation(handle, &other, &good), E_ZERC_NOT_NULL_HANDLE);
    uint32_t tag = handle->dwTag;
    handle->dwTag = 0x2002;
    EXPECT_EQ(Zerc_OpenLocation(handle, &loc, &good), ERR_INVALID_HANDLE);
    handle->dwTag = tag;
    EXPECT_EQ(Zerc_OpenLocation(nullptr, &loc, &good), ERR_INVALID_ARG);
}

TEST_F(Location, RecordingEntriesRefuseBadInput)
{
    openLocation();
    mediatest::Feed feed(uint32_t(time(nullptr)) - 120);
    feed.Add(0, "h264", true, 0, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0});
    _TMediaDataPacketInfoV3 p = *feed.Interleaved()[0]->record();
    p.functionTable = nullptr;
    TZERC_TIMEPOINT_TZDS t{};
    TZERC_REC_PACKET r{};
    r.wSize = ZERC_SIZE_REC_PACKET;
    r.ptPacket = &p;
    r.ptRecordTime = &t;
    TZERC_TIMEINTERVAL_INFO info{};
    info.wSize = 31;
    struct Case { const char* what; std::function<void(TZERC_REC_PACKET&, _TMediaDataPacketInfoV3&)> change; uint32_t track; ZRESULT status; };
    const Case cases[] = {
        {"packet size 47", [](TZERC_REC_PACKET& r, _TMediaDataPacketInfoV3&) { r.wSize = 47; }, 1, E_ZERC_INCOMPATIBLE_STRUCT},
        {"info size 31", [&](TZERC_REC_PACKET& r, _TMediaDataPacketInfoV3&) { r.ptIntervalInfo = &info; }, 1, E_ZERC_INCOMPATIBLE_STRUCT},
        {"codec 0", [](TZERC_REC_PACKET&, _TMediaDataPacketInfoV3& p) { p.codec = 0; }, 1, E_ZERC_CODEC_NOT_ACCEPTED},
        {"codec 3", [](TZERC_REC_PACKET&, _TMediaDataPacketInfoV3& p) { p.codec = 3; }, 1, E_ZERC_CODEC_NOT_ACCEPTED},
        {"record size 247", [](TZERC_REC_PACKET&, _TMediaDataPacketInfoV3& p) { p.recordSize = 247; }, 1, ERR_NOT_IMPLEMENT},
        {"camera seconds 0x80000000", [](TZERC_REC_PACKET&, _TMediaDataPacketInfoV3& p) { p.localSeconds = 0x80000000u; }, 1, E_ZERC_TIMESTAMP_TOO_LARGE},
        {"track 3", [](TZERC_REC_PACKET&, _TMediaDataPacketInfoV3&) {}, 3, E_ZERC_INPUT_PACKET_01},
        {"no record time", [](TZERC_REC_PACKET& r, _TMediaDataPacketInfoV3&) { r.ptRecordTime = nullptr; }, 1, ERR_INVALID_ARG},
    };
    for (const Case& c : cases) {
        TZERC_REC_PACKET rc = r;
        _TMediaDataPacketInfoV3 pc = p;
        rc.ptPacket = &pc;
        c.change(rc, pc);
        EXPECT_EQ(Zerc_InputOneMediaPacket(loc, &rc, EZERC_TRACK_TYPE(c.track)), c.status) << c.what;
    }
    const struct { int option; void* param; uint64_t value; ZRESULT status; } options[] = {
        {6, &info, 0, ERR_INVALID_ARG},
        {0, &info, 0, ERR_INVALID_ARG},
        {1, nullptr, 0, ERR_INVALID_ARG},
        {5, nullptr, 0, ERR_INVALID_ARG},
    };
    for (const auto& o : options)
        EXPECT_EQ(Zerc_SetLocRecordingOption(loc, o.option, o.param, o.value), o.status) << o.option;
    const uint8_t keyBytes[1] = {1};
    TZERC_LOC_ENCRYPTOPT key{};
    key.wSize = 24;
    key.pbyKey = keyBytes;
    EXPECT_EQ(Zerc_SetLocRecordingOption(loc, 5, &key, 0), ERR_INVALID_ARG);  // empty key
    key.wSize = 23;
    EXPECT_EQ(Zerc_SetLocRecordingOption(loc, 5, &key, 0), E_ZERC_INCOMPATIBLE_STRUCT);

    char buffer[512];
    EXPECT_EQ(Zerc_GetLocationInfo(loc, 1, buffer, 512), ZERC_ALL_ONES);  // no failure on record
    EXPECT_EQ(Zerc_GetLocationInfo(loc, 2, buffer, 512), ERR_INVALID_ARG);

    // Wrong tag and a handle opened for reading only.
    loc->dwTag = 0x2001;
    EXPECT_EQ(Zerc_InputOneMediaPacket(loc, &r, eZercTrackMainVideo), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_GetLocationInfo(loc, 1, buffer, 512), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_CloseLocation(&loc), ERR_INVALID_HANDLE);
    loc->dwTag = 0x2002;
    t_zerc_loc_handle* reader = nullptr;
    const TZERC_LOC_OPENOPT o = OpenRecord("LocCam02", "", 0);
    ASSERT_EQ(Zerc_OpenLocation(handle, &reader, &o), 0);
    EXPECT_EQ(Zerc_InputOneMediaPacket(reader, &r, eZercTrackMainVideo), E_ZERC_LOCATION_CLOSED);
    EXPECT_EQ(Zerc_SetLocRecordingOption(reader, 1, reinterpret_cast<void*>(&OnClose), 0), E_ZERC_LOCATION_CLOSED);
    EXPECT_EQ(Zerc_CloseCurrentTimeInterval(reader), E_ZERC_LOCATION_CLOSED);
    EXPECT_EQ(Zerc_GetLocationInfo(reader, 1, buffer, 512), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_CloseLocation(&reader), 0);
    EXPECT_EQ(reader, nullptr);
}

// ---------------------------------------------------------------- recording a clip

TEST_F(Location, RecordsTheFixtureClipIntoRowsAndFiles)
{
    std::string why;
    mediatest::Feed feed(QuietCameraStart());
    if (!feed.AddVideo(0, mediatest::Clip::H264, false, 250, &why) || !feed.AddAudio(1, mediatest::Clip::AAC, 10, &why))
        GTEST_SKIP() << "missing tool: " << why;
    handle->dwMaxMainVideoFrames = 100;
    openLocation();
    size_t accepted = 0, video = 0;
    bool keySeen = false;
    for (mediatest::Fed* f : feed.Interleaved()) {
        keySeen = keySeen || (f->stream == 0 && f->key);
        const ZRESULT sc = input(f->record(), f->stream == 0 ? eZercTrackMainVideo : eZercTrackAudio1);
        EXPECT_EQ(sc, keySeen ? ZERC_OK : S_ZERC_PACKET_IGNORED);
        accepted += sc == ZERC_OK;
        video += sc == ZERC_OK && f->stream == 0;
    }
    ASSERT_GT(video, 200u);
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);

    const uint32_t sec = feed.Interleaved()[0]->sec;
    const fs::path folder = dayFolder(sec);
    ASSERT_TRUE(fs::exists(folder)) << folder;
    const auto intervals = dbRows(sec, "SELECT intervalserial, isrecording, recordtimezone FROM timeinterval");
    ASSERT_EQ(intervals.size(), 1u);
    EXPECT_EQ(intervals[0][1], "0");
    EXPECT_EQ(intervals[0][2], "3600");
    const auto files = dbRows(sec, "SELECT mfserial, pathname, filesize, startrecordtime FROM mediafilediskmap ORDER BY mfserial");
    ASSERT_GE(files.size(), 3u);  // at most 100 main-video frames a file
    ASSERT_EQ(closed.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const fs::path file = folder / files[i][1];
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_EQ(files[i][2], std::to_string(fs::file_size(file))) << file;
        EXPECT_EQ(closed[i].path, file.string());
        EXPECT_EQ(closed[i].info.dwFileSize, fs::file_size(file));
        EXPECT_EQ(std::to_string(closed[i].info.tRecordStart.dwSec), files[i][3]);
        EXPECT_EQ(closed[i].info.tRecordZone.nTimeZoneOffset, 3600);
        // The zone blocks say which form they are in: readers of the record decode the offsets.
        EXPECT_EQ(closed[i].info.tRecordZone.bOffsetFormGiven, 1);
        EXPECT_EQ(closed[i].info.tCameraZone.bOffsetFormGiven, 1);
        EXPECT_EQ(closed[i].info.tCameraZone.nTimeZoneOffset, int32_t(feed.Interleaved()[0]->record()->zoneOffset));
        // "<mfserial>_YYYY-MM-DD_HHMMSS.3gp" of the local start
        const time_t local = time_t(closed[i].info.tRecordStart.dwSec + 3600);
        struct tm tmv;
        gmtime_r(&local, &tmv);
        char name[64];
        std::strftime(name, sizeof name, "_%Y-%m-%d_%H%M%S.3gp", &tmv);
        EXPECT_EQ(files[i][1], files[i][0] + name);
    }
    EXPECT_EQ(dbRows(sec, "SELECT value FROM info WHERE key = 'friendly_name'"),
              (std::vector<std::vector<std::string>>{{"Front door"}}));
    EXPECT_EQ(dbRows(sec, "SELECT value FROM info WHERE key = 'zerc_version_major'"),
              (std::vector<std::vector<std::string>>{{"14"}}));
    EXPECT_EQ(dbRows(sec, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));

    if (!isomtest::HaveTool("ffprobe"))
        GTEST_SKIP() << "missing tool: ffprobe";
    size_t probedVideo = 0, probedAudio = 0;
    for (const auto& row : files)
      for (const char* kind : {"v", "a"}) {
        const std::string cmd = std::string("ffprobe -v error -count_packets -select_streams ") + kind +
                                " -show_entries stream=nb_read_packets -of csv=p=0 " +
                                mediatest::Quote((folder / row[1]).string());
        FILE* pipe = popen(cmd.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char line[64];
        while (fgets(line, sizeof line, pipe)) {
            (kind[0] == 'v' ? probedVideo : probedAudio) += size_t(std::strtoul(line, nullptr, 10));
        }
        pclose(pipe);
    }
    EXPECT_EQ(probedVideo, video);
    // The edit list holds the last sample's duration: ffprobe with its default options sees every AAC frame.
    EXPECT_EQ(probedAudio, accepted - video);
}

// ---------------------------------------------------------------- decisions on the main video

TEST_F(Location, MainVideoGapsEndTheIntervalAtTwentySeconds)
{
    std::string why;
    mediatest::Feed feed(QuietCameraStart());
    if (!feed.AddVideo(0, mediatest::Clip::H264, false, 3, &why))
        GTEST_SKIP() << "missing tool: " << why;
    openLocation();
    auto units = feed.Interleaved();
    ASSERT_TRUE(units[0]->key);
    ASSERT_FALSE(units[1]->key);
    // The camera header carries the time too: every step is a packet of its own.
    mediatest::Feed steps(units[0]->sec, units[0]->ms);
    const uint64_t t0 = units[0]->TimeMs();
    const struct { mediatest::Fed* unit; uint64_t offset; ZRESULT status; } script[] = {
        {units[0], 0, ZERC_OK},
        {units[1], 19999, ZERC_OK},                       // under 20 s: written
        {units[2], 19999 + 20000, S_ZERC_PACKET_IGNORED}, // 20 s: ends the interval
        {units[0], 19999 + 20040, ZERC_OK},               // the next key frame opens another
    };
    for (const auto& s : script) {
        mediatest::Fed& f = steps.Add(0, "h264", s.unit->key, s.offset, s.unit->payload, {0, 0, 0, 0});
        EXPECT_EQ(input(f.record(), eZercTrackMainVideo), s.status) << s.offset;
    }
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    const uint32_t sec = uint32_t(t0 / 1000);
    EXPECT_EQ(dbRows(sec, "SELECT COUNT(*) FROM timeinterval"), (std::vector<std::vector<std::string>>{{"2"}}));
    const auto files = dbRows(sec, "SELECT pathname, intervalserial FROM mediafilediskmap ORDER BY mfserial");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0][0], files[1][0]);  // the same file under both intervals
    EXPECT_NE(files[0][1], files[1][1]);
}

// ---------------------------------------------------------------- scripted composer

TEST_F(Location, RefusingComposerStopsRecordingAndRepeatsAreWarnings)
{
    Script(0, 0);
    SetAVComposerMaker(&MakeScripted);
    openLocation();
    mediatest::Feed feed(QuietCameraStart());
    feed.Add(0, "h264", true, 0, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0});
    _TMediaDataPacketInfoV3* key = feed.Interleaved()[0]->record();
    const uint64_t t0 = feed.Interleaved()[0]->TimeMs();
    const struct { long start, packet; uint64_t at; ZRESULT status; } steps[] = {
        {long(0x80060004), 0, t0, E_ZERC_INPUT_PACKET_12},
        {long(0x80060004), 0, t0 + 9000, S_ZERC_COMPOSER_FAILED_AGAIN},
        {long(0x80060004), 0, t0 + 19000, E_ZERC_INPUT_PACKET_12},
        {0, long(0x80060005), t0 + 20000, S_ZERC_COMPOSER_FAILED_AGAIN},
        {0, 0, t0 + 21000, ZERC_OK},
        {0, long(0x80060005), t0 + 22000, E_ZERC_INPUT_PACKET_12},  // the handled packet cleared the record
    };
    for (const auto& s : steps) {
        Script(s.start, s.packet);
        setTime(key, s.at);
        EXPECT_EQ(input(key, eZercTrackMainVideo), s.status) << s.at - t0;
    }
    char buffer[600];
    EXPECT_EQ(Zerc_GetLocationInfo(loc, 1, buffer, 511), E_ZERC_NAME_BUFFER_TOO_SMALL);
    ASSERT_EQ(Zerc_GetLocationInfo(loc, 1, buffer, sizeof buffer), 0);
    EXPECT_EQ(fs::path(buffer), fs::canonical(storage));
    // Refused files leave no rows behind.
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    const uint32_t sec = uint32_t(t0 / 1000);
    EXPECT_EQ(dbRows(sec, "SELECT COUNT(*) FROM mediafilediskmap WHERE filesize IS NULL"),
              (std::vector<std::vector<std::string>>{{"0"}}));
}

TEST_F(Location, IntervalTextsApplyOnlyToAnOpenInterval)
{
    Script(0, 0);
    SetAVComposerMaker(&MakeScripted);
    openLocation();
    mediatest::Feed feed(QuietCameraStart());
    feed.Add(0, "h264", true, 0, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0});
    feed.Add(1, "PCMA", true, 0, mediatest::Bytes(160, 0xd5), mediatest::AudioWord(8000, 1, 160));
    auto packets = feed.Interleaved();
    const uint32_t status = 7;
    TZERC_TIMEINTERVAL_INFO info{};
    info.wSize = 32;
    info.pszName = "it's the door";
    info.pdwStatus = &status;
    EXPECT_EQ(input(packets[1]->record(), eZercTrackAudio1, &info), S_ZERC_PACKET_IGNORED);  // no interval yet
    EXPECT_EQ(input(packets[0]->record(), eZercTrackMainVideo, &info), ZERC_OK);
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    EXPECT_EQ(dbRows(packets[0]->sec, "SELECT name, status FROM timeinterval"),
              (std::vector<std::vector<std::string>>{{"it's the door", "7"}}));
}

} // namespace

namespace {

TEST_F(Location, NoStorageGivesNoProperStorage)
{
    ASSERT_EQ(Zerc_ManageStorage(handle, eZercStorageRemove, storage.c_str(), nullptr), 0);
    Script(0, 0);
    SetAVComposerMaker(&MakeScripted);
    openLocation();
    mediatest::Feed feed(QuietCameraStart());
    feed.Add(0, "h264", true, 0, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0});
    EXPECT_EQ(input(feed.Interleaved()[0]->record(), eZercTrackMainVideo), E_ZERC_NO_PROPER_STORAGE);
    EXPECT_EQ(log.count("CLocationImpl::InputMainVideoIPacketImpl - cannot find storage"), 1u);
    char buffer[512];
    EXPECT_EQ(Zerc_GetLocationInfo(loc, 1, buffer, sizeof buffer), ZERC_ALL_ONES);
}

} // namespace

namespace {

// One packet of a decision scenario: track, kind, time after the first packet, zones and formats.
struct Step {
    EZERC_TRACK_TYPE track;
    const char* tag;
    bool key;
    uint64_t offsetMs;
    ZRESULT status;
    int32_t recordZone = 3600;
    int64_t cameraZone = 0;
    uint32_t rate = 8000;
    uint8_t channels = 1;
    uint64_t recordShiftMs = 0;  // record time ahead of the camera time
};

struct Scenario {
    const char* what;
    std::vector<Step> steps;
    const char* intervals;
    const char* files;
    uint32_t framesPerFile = 0;
    uint32_t kbPerFile = 0;
};

TEST_F(Location, TrackChecksEndIntervalsAndFiles)
{
    const EZERC_TRACK_TYPE V = eZercTrackMainVideo, A = eZercTrackAudio1, V2 = eZercTrackVideo2;
    const ZRESULT OK = ZERC_OK, IGN = S_ZERC_PACKET_IGNORED;
    const Scenario scenarios[] = {
        {"key frame 3600 s later", {{V, "h264", true, 0, OK}, {V, "h264", true, 3600000, OK}}, "2", "2"},
        {"1 ms back on main video", {{V, "h264", true, 0, OK}, {V, "h264", false, 1000, OK}, {V, "h264", false, 999, IGN},
                                     {V, "h264", true, 2000, OK}}, "2", "2"},
        {"1 ms back on audio", {{V, "h264", true, 0, OK}, {A, "PCMA", true, 1000, OK}, {A, "PCMA", true, 999, IGN},
                                {V, "h264", false, 1040, OK}}, "1", "1"},
        {"record zone change", {{V, "h264", true, 0, OK}, {V, "h264", false, 40, IGN, 7200},
                                {V, "h264", true, 80, OK, 7200}}, "2", "1"},
        {"camera zone change", {{V, "h264", true, 0, OK}, {V, "h264", false, 40, IGN, 3600, 3600},
                                {V, "h264", true, 80, OK, 3600, 3600}}, "2", "2"},
        {"audio 8 to 16 kHz", {{V, "h264", true, 0, OK}, {A, "PCMA", true, 10, OK}, {A, "PCMA", true, 20, IGN, 3600, 0, 16000},
                               {V, "h264", true, 40, OK}}, "2", "2"},
        {"audio 1 to 2 channels", {{V, "h264", true, 0, OK}, {A, "PCMA", true, 10, OK},
                                   {A, "PCMA", true, 20, IGN, 3600, 0, 8000, 2}, {V, "h264", true, 40, OK}}, "2", "2"},
        {"slot 5 codec change, same size", {{V, "h264", true, 0, OK}, {V2, "h264", true, 10, OK},
                                            {V2, "h265", true, 20, OK}}, "1", "1"},
        {"frame limit", {{V, "h264", true, 0, OK}, {V, "h264", false, 40, OK}, {V, "h264", true, 80, OK}}, "1", "2", 2},
        // 600 bytes a packet against 1 KB: the third packet would pass the limit, but only a key frame starts a file.
        {"byte limit", {{V, "h264", true, 0, OK}, {V, "h264", false, 40, OK}, {V, "h264", false, 80, OK},
                        {V, "h264", true, 120, OK}}, "1", "2", 0, 1},
        // The camera clock runs on; only the record clock jumps.
        {"record time 19.999 s then 20 s", {{V, "h264", true, 0, OK}, {V, "h264", false, 40, OK, 3600, 0, 8000, 1, 19959},
                                            {V, "h264", false, 80, IGN, 3600, 0, 8000, 1, 39959},
                                            {V, "h264", true, 120, OK, 3600, 0, 8000, 1, 39959}}, "2", "1"},
    };
    Script(0, 0);
    SetAVComposerMaker(&MakeScripted);
    const uint32_t defaultKB = handle->dwMaxMediaFileSizeKB;
    int n = 0;
    for (const Scenario& s : scenarios) {
        handle->dwMaxMainVideoFrames = s.framesPerFile ? s.framesPerFile : ZERC_DEFAULT_MAX_MAIN_VIDEO_FRAMES;
        handle->dwMaxMediaFileSizeKB = s.kbPerFile ? s.kbPerFile : defaultKB;
        ScriptedComposer::packetBytes = s.kbPerFile ? 600 : 0;
        const std::string text = "LocCam" + std::to_string(++n);
        const TZERC_LOC_OPENOPT o = OpenRecord(text.c_str());
        ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);
        // the reach of the table: a key frame an hour on, a record zone of +2 h against the camera's +1 h
        mediatest::Feed feed(QuietCameraStart(3 * 3600));
        for (const Step& st : s.steps) {
            const bool audio = st.tag[0] == 'P';
            mediatest::Fed& f = feed.Add(0, st.tag, st.key, st.offsetMs, audio ? mediatest::Bytes(160, 0xd5) : mediatest::Bytes{0, 0, 0, 1, 0x65, 1},
                                         audio ? mediatest::AudioWord(st.rate, st.channels, 160) : mediatest::Bytes{0, 0, 0, 0});
            _TMediaDataPacketInfoV3* p = f.record();
            p->zoneOffset = st.cameraZone;
            p->samplingRate = audio ? st.rate : 0;
            p->channels = audio ? st.channels : 0;
            p->width = audio ? 0 : 640;
            p->height = audio ? 0 : 360;
            recordZone = st.recordZone;
            recordShiftMs = st.recordShiftMs;
            EXPECT_EQ(input(p, st.track), st.status) << s.what << " at " << st.offsetMs;
        }
        ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
        const uint32_t sec = feed.Interleaved()[0]->sec;
        const fs::path folder = fs::path(storage) / Utility::GetLocalDate(sec - 3600, 3600, 0) / (text.substr(3) + "-Front door");
        const std::string db = (folder / (folder.parent_path().filename().string() + ".db")).string();
        EXPECT_EQ(Query(db, "SELECT COUNT(*) FROM timeinterval")[0][0], s.intervals) << s.what;
        EXPECT_EQ(Query(db, "SELECT COUNT(DISTINCT pathname) FROM mediafilediskmap")[0][0], s.files) << s.what;
    }
}

} // namespace

namespace {

TEST_F(Location, KeyAndBoxesReachEveryFile)
{
    Script(0, 0);
    ScriptedComposer::encryption.clear();
    ScriptedComposer::boxes.clear();
    SetAVComposerMaker(&MakeScripted);
    openLocation();
    const uint8_t userKey[] = {'s', 'e', 'c', 'r', 'e', 't'};
    TZERC_LOC_ENCRYPTOPT key{};
    key.wSize = 24;
    key.pbyKey = userKey;
    key.dwKeyLen = sizeof userKey;
    ASSERT_EQ(Zerc_SetLocRecordingOption(loc, 5, &key, 0), 0);
    // SHA-1("secret") = e5e9fa1b a31ecd1a e84f75ca aa474f3a 663f05f4
    const std::vector<uint8_t> expected = {0xe5, 0xe9, 0xfa, 0x1b, 0xa3, 0x1e, 0xcd, 0x1a, 0xe8, 0x4f, 0x75, 0xca,
                                           0xaa, 0x47, 0x4f, 0x3a, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ScriptedComposer::encryption, expected);

    char box[] = "rule-1";
    ASSERT_EQ(Zerc_SetLocRecordingOption(loc, 3, box, 6), 0);
    mediatest::Feed feed(QuietCameraStart());
    const struct { uint64_t at; const char* change; const char* files; } steps[] = {
        {0, nullptr, "1"},
        {40, "rule-1", "1"},   // the same bytes again: the open file goes on
        {80, "rule-2", "2"},   // changed while open: this key frame starts a file carrying it
        {120, nullptr, "2"},
    };
    uint32_t sec = 0;
    for (const auto& s : steps) {
        if (s.change) {
            std::strcpy(box, s.change);
            ASSERT_EQ(Zerc_SetLocRecordingOption(loc, 3, box, 6), 0);
        }
        mediatest::Fed& f = feed.Add(0, "h264", true, s.at, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0});
        sec = f.sec;
        ASSERT_EQ(input(f.record(), eZercTrackMainVideo), 0);
        EXPECT_EQ(dbRows(sec, "SELECT COUNT(DISTINCT pathname) FROM mediafilediskmap")[0][0], s.files) << s.at;
    }
    EXPECT_EQ(ScriptedComposer::boxes, (std::vector<std::string>{"rule-1", "rule-2"}));
    EXPECT_EQ(ScriptedComposer::encryption, expected);  // the second file got the same key
}

TEST_F(Location, StorageChecksEveryTenSecondsOfRecordTime)
{
    Script(0, 0);
    SetAVComposerMaker(&MakeScripted);
    openLocation();
    mediatest::Feed feed(QuietCameraStart());
    auto key = [&](uint64_t at) {
        mediatest::Fed& f = feed.Add(0, "h264", true, at, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0});
        return input(f.record(), eZercTrackMainVideo);
    };
    ASSERT_EQ(key(0), 0);    // connects
    ASSERT_EQ(key(500), 0);  // first check: the storage is fine
    const uint8_t off = 0;
    ASSERT_EQ(Zerc_ManageStorage(handle, eZercStorageWrite, storage.c_str(), &off), 0);
    EXPECT_EQ(key(9999), 0);                          // x.500 to (x+9).999: no check
    EXPECT_EQ(key(10000), E_ZERC_NO_PROPER_STORAGE);  // (x+10).000: due; not writable, no other storage
}

} // namespace

namespace {

TEST_F(Location, LocalMidnightOpensTheNextDaysDatabaseAndDaylightHoursMakeDL)
{
    Script(0, 0);
    SetAVComposerMaker(&MakeScripted);
    openLocation();
    // Camera time (local) and record time (UTC + 3600) two seconds before a local midnight of yesterday.
    const uint32_t now = uint32_t(time(nullptr));
    const uint32_t midnightLocal = (now + 3600) / 86400 * 86400 - 86400;
    mediatest::Feed feed(midnightLocal - 2);
    auto key = [&](uint64_t at) {
        mediatest::Fed& f = feed.Add(0, "h264", true, at, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0});
        return input(f.record(), eZercTrackMainVideo);
    };
    recordZone = 3600;
    ASSERT_EQ(key(0), 0);      // 23:59:58 local
    ASSERT_EQ(key(1000), 0);   // 23:59:59
    ASSERT_EQ(key(2000), 0);   // 00:00:00: the next day's database
    daylightHours = 1;         // index form with a daylight hour: 01:00:00.040, a new interval, "DL"
    ASSERT_EQ(key(2040), 0);
    ASSERT_EQ(key(2080), 0);
    daylightHours = 0;
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    const std::string before = Utility::GetLocalDate(midnightLocal - 3600 - 1, 3600, 0);
    const std::string after = Utility::GetLocalDate(midnightLocal - 3600, 3600, 0);
    ASSERT_NE(before, after);
    const fs::path first = fs::path(storage) / before / "Cam01-Front door";
    const fs::path second = fs::path(storage) / after / "Cam01-Front door";
    ASSERT_TRUE(fs::exists(first / (before + ".db")));
    ASSERT_TRUE(fs::exists(second / (after + ".db")));
    EXPECT_EQ(Query((first / (before + ".db")).string(), "SELECT COUNT(*) FROM timeinterval")[0][0], "1");
    EXPECT_EQ(Query((second / (after + ".db")).string(), "SELECT COUNT(*) FROM timeinterval")[0][0], "2");
    EXPECT_FALSE(fs::exists(first / "DL"));
    EXPECT_TRUE(fs::is_directory(second / "DL"));
}

TEST_F(Location, ExceptionsBelowTheEntryBecomeAStatus)
{
    Script(0, 0);
    SetAVComposerMaker(&MakeScripted);
    openLocation();
    mediatest::Feed feed(QuietCameraStart());
    mediatest::Fed& f = feed.Add(0, "h264", true, 0, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0});
    ScriptedComposer::outOfMemory = true;
    EXPECT_EQ(input(f.record(), eZercTrackMainVideo), E_ZERC_FILE_EXCEPTION);
    ScriptedComposer::outOfMemory = false;
    EXPECT_EQ(Zerc_CloseLocation(&loc), 0);
}

} // namespace

namespace {

TEST_F(Location, StorageCheckAtAnEarlierTimeIsDueAtOnce)
{
    Script(0, 0);
    SetAVComposerMaker(&MakeScripted);
    openLocation();
    mediatest::Feed feed(QuietCameraStart());
    auto key = [&](uint64_t at) {
        mediatest::Fed& f = feed.Add(0, "h264", true, at, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0});
        return input(f.record(), eZercTrackMainVideo);
    };
    ASSERT_EQ(key(1000), 0);
    ASSERT_EQ(key(1500), 0);  // checked
    const uint8_t off = 0;
    ASSERT_EQ(Zerc_ManageStorage(handle, eZercStorageWrite, storage.c_str(), &off), 0);
    EXPECT_EQ(key(1499), E_ZERC_NO_PROPER_STORAGE);  // time went back: checked at once
}

TEST_F(Location, CloseLocationOnlyLeavesTheSameRows)
{
    Script(0, 0);
    SetAVComposerMaker(&MakeScripted);
    std::vector<std::vector<std::vector<std::string>>> rows;
    for (auto close : {&Zerc_CloseLocation, &Zerc_CloseLocationOnly}) {
        const std::string text = rows.empty() ? "LocCamA" : "LocCamB";
        const TZERC_LOC_OPENOPT o = OpenRecord(text.c_str());
        ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);
        mediatest::Feed feed(QuietCameraStart());
        ASSERT_EQ(input(feed.Add(0, "h264", true, 0, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0}).record(), eZercTrackMainVideo), 0);
        ASSERT_EQ(input(feed.Add(0, "h264", false, 40, {0, 0, 0, 1, 0x41, 1}, {0, 0, 0, 0}).record(), eZercTrackMainVideo), 0);
        ASSERT_EQ(close(&loc), 0);
        EXPECT_EQ(loc, nullptr);
        const uint32_t sec = feed.Interleaved()[0]->sec;
        const fs::path folder = fs::path(storage) / Utility::GetLocalDate(sec - 3600, 3600, 0) / (text.substr(3) + "-Front door");
        const std::string db = (folder / (folder.parent_path().filename().string() + ".db")).string();
        rows.push_back(Query(db, "SELECT t.startrecordtime - t.endrecordtime, t.endrecordtimemsec, t.isrecording, "
                                 "m.endrecordtimemsec, m.filesize FROM timeinterval t JOIN mediafilediskmap m USING(intervalserial)"));
    }
    ASSERT_EQ(rows[0].size(), 1u);
    EXPECT_EQ(rows[0], rows[1]);
    EXPECT_EQ(rows[0][0][1], "40");
    EXPECT_EQ(rows[0][0][2], "0");
}

} // namespace

namespace {

// The close-file record holds 512 characters of the path and its end: a longer path arrives cut, terminated.
TEST_F(Location, CloseFilePathIsCutAt512Characters)
{
    Script(0, 0);
    SetAVComposerMaker(&MakeScripted);
    mediatest::Feed feed(QuietCameraStart());
    mediatest::Fed& f = feed.Add(0, "h264", true, 0, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0});
    // A root making the media file's path 513 characters, just over the cut: the day database beside it (ten
    // characters shorter) and its journal must still be within SQLite's path limit of about 512.
    const std::string date = Utility::GetLocalDate(f.sec - 3600, 3600, 0);
    const std::string tail = "/" + date + "/Cam01-Front door/1_2024-01-05_080910.3gp";
    std::string deep = root("deep");
    while (deep.size() + tail.size() < 513)
        deep = root(fs::path(deep).lexically_relative(dir.path()).string() + "/" +
                    std::string(std::min<size_t>(200, 513 - tail.size() - deep.size() - 1), 'd'));
    ASSERT_EQ(deep.size() + tail.size(), 513u);
    ASSERT_EQ(Zerc_ManageStorage(handle, eZercStorageRemove, storage.c_str(), nullptr), 0);
    ASSERT_EQ(add(deep), 0);
    openLocation();
    ASSERT_EQ(input(f.record(), eZercTrackMainVideo), 0);
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    ASSERT_EQ(closed.size(), 1u);
    const std::string folder = deep + "/" + date + "/Cam01-Front door/";
    const std::string full = folder + Query(folder + date + ".db", "SELECT pathname FROM mediafilediskmap")[0][0];
    ASSERT_EQ(full.size(), 513u);
    EXPECT_EQ(closed[0].path, full.substr(0, 512));
    EXPECT_EQ(closed[0].info.szPath[512], 0);
}

} // namespace

namespace {

// Recording the fixture clip over two storages, something happening to the one in use after 60 packets: the
// writer fails, the packets up to the next key frame are refused with the same status (they are lost, not
// ignored), that key frame records on the other storage, and every file reported closed there has its row.
class MovingStorage : public Location {
protected:
    void record(mediatest::Feed& feed, const fs::path& a, const fs::path& b, const std::function<void(const fs::path&)>& happen)
    {
        openLocation();
        const std::string date = Utility::GetLocalDate(feed.Interleaved()[0]->sec - 3600, 3600, 0);
        fs::path first;
        std::vector<ZRESULT> runs;  // the statuses, repeats folded
        size_t n = 0, failures = 0;
        for (mediatest::Fed* f : feed.Interleaved()) {
            const ZRESULT sc = input(f->record(), eZercTrackMainVideo);
            if (first.empty())
                first = fs::exists(a / date) ? a : b;
            if (++n == 60)
                happen(first);
            failures += ZERC_FAILED(sc);
            if (runs.empty() || runs.back() != sc)
                runs.push_back(sc);
        }
        ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
        EXPECT_GE(failures, 1u);
        EXPECT_LE(failures, 25u) << "refused beyond the next key frame";
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[0], ZERC_OK);
        EXPECT_TRUE(ZERC_FAILED(runs[1]));
        EXPECT_EQ(runs[2], ZERC_OK);

        const fs::path folder = (first == a ? b : a) / date / "Cam01-Front door";
        const std::string db = (folder / (date + ".db")).string();
        size_t there = 0;
        for (const ClosedFile& c : closed) {
            if (fs::path(c.path).parent_path() != folder)
                continue;
            ++there;
            const auto row = Query(db, "SELECT filesize FROM mediafilediskmap WHERE pathname = '" +
                                           fs::path(c.path).filename().string() + "'");
            ASSERT_EQ(row.size(), 1u) << c.path;
            EXPECT_EQ(row[0][0], std::to_string(fs::file_size(c.path))) << c.path;
        }
        EXPECT_GE(there, 1u);
        EXPECT_EQ(Query(db, "SELECT COUNT(*) FROM mediafilediskmap")[0][0], std::to_string(there));
        EXPECT_EQ(Query(db, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
    }
};

// The root disappears: the next file cannot be made.
TEST_F(MovingStorage, RemovedRoot)
{
    std::string why;
    mediatest::Feed feed(QuietCameraStart());
    if (!feed.AddVideo(0, mediatest::Clip::H264, false, 400, &why))
        GTEST_SKIP() << "missing tool: " << why;
    const std::string second = root("s2");
    ASSERT_EQ(add(second), 0);
    handle->dwMaxMainVideoFrames = 25;  // a file a second: files start after the removal
    record(feed, storage, second, [](const fs::path& first) { fs::remove_all(first); });
}

// Two small tmpfs roots; a filler takes all but half a file's reserve of the one in use: the writer runs out.
// The day database of the other storage is made from the template kept on a third file system.
TEST_F(MovingStorage, FillingTmpfs)
{
    if (!g_privateMounts)
        GTEST_SKIP() << "needs root: a private mount namespace for tmpfs";
    std::string why;
    mediatest::Feed feed(QuietCameraStart());
    if (!feed.AddVideo(0, mediatest::Clip::H264, false, 400, &why))
        GTEST_SKIP() << "missing tool: " << why;
    Mounts mounts;
    const fs::path t1 = root("t1"), t2 = root("t2");
    ASSERT_TRUE(mounts.tmpfs(t1, 16 << 20) && mounts.tmpfs(t2, 16 << 20));
    ASSERT_EQ(Zerc_ManageStorage(handle, eZercStorageRemove, storage.c_str(), nullptr), 0);
    ASSERT_EQ(add(t1.string()), 0);
    ASSERT_EQ(add(t2.string()), 0);
    handle->dwMaxMediaFileSizeKB = 1024;  // the reserve a recording location keeps free
    record(feed, t1, t2, [](const fs::path& first) {
        std::ofstream filler((first / "filler").string(), std::ios::binary);
        filler << std::string(fs::space(first).available - (512 << 10), 'f');
    });
}

} // namespace

namespace {

// The finished-file reader gives back, file after file, exactly the NAL units, audio payloads and camera
// times that were fed; with a key, after the reader is given the key the composer got.
TEST_F(Location, RecordedFilesReadBackAsFed)
{
    std::string why;
    mediatest::Feed feed(QuietCameraStart());
    if (!feed.AddVideo(0, mediatest::Clip::H264, false, 250, &why) || !feed.AddAudio(1, mediatest::Clip::AAC, 10, &why))
        GTEST_SKIP() << "missing tool: " << why;
    handle->dwMaxMainVideoFrames = 100;
    const uint8_t userKey[] = {'s', 'e', 'c', 'r', 'e', 't'};
    // SHA-1("secret")[0..16]
    const uint8_t trackKey[16] = {0xe5, 0xe9, 0xfa, 0x1b, 0xa3, 0x1e, 0xcd, 0x1a, 0xe8, 0x4f, 0x75, 0xca, 0xaa, 0x47, 0x4f, 0x3a};
    for (const bool keyed : {false, true}) {
        SCOPED_TRACE(keyed ? "with a key" : "without a key");
        const char* text = keyed ? "LocCamK" : "LocCamC";
        const TZERC_LOC_OPENOPT o = OpenRecord(text);
        ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);
        TZERC_LOC_ENCRYPTOPT key{};
        key.wSize = 24;
        key.pbyKey = userKey;
        key.dwKeyLen = sizeof userKey;
        if (keyed) {
            ASSERT_EQ(Zerc_SetLocRecordingOption(loc, 5, &key, 0), 0);
        }
        for (mediatest::Fed* f : feed.Interleaved())
            ASSERT_EQ(input(f->record(), f->stream == 0 ? eZercTrackMainVideo : eZercTrackAudio1), ZERC_OK);
        ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
        const uint32_t sec = feed.Interleaved()[0]->sec;
        const std::string date = Utility::GetLocalDate(sec - 3600, 3600, 0);
        const fs::path folder = fs::path(storage) / date / (std::string(text + 3) + "-Front door");
        std::vector<readertest::Got> got;
        for (const auto& row : Query((folder / (date + ".db")).string(), "SELECT pathname FROM mediafilediskmap ORDER BY mfserial")) {
            auto reader = readertest::Open((folder / row[0]).string());
            ASSERT_TRUE(reader) << row[0];
            EXPECT_EQ(bool(reader->IsTrackEncrypted(0)), keyed) << row[0];
            EXPECT_EQ(bool(reader->IsTrackEncrypted(1)), keyed) << row[0];
            for (uint32_t track = 0; keyed && track < 2; ++track)
                ASSERT_EQ(reader->SetTrackKey(track, trackKey, 16), 0u) << row[0];
            for (readertest::Got& g : readertest::ReadAll(reader.get()))
                got.push_back(std::move(g));
        }
        readertest::ExpectStreams(got, feed, true, true);
    }
}

} // namespace

namespace {

// What a close-file callback found in the day database when it was called.
struct RowAtClose {
    std::string path;
    uint32_t end = 0, size = 0;
    std::vector<std::vector<std::string>> row;
};

void ReadOwnRow(void* user, const TZERC_FILE_INFO* info)
{
    const fs::path file(info->szPath);
    const fs::path folder = file.parent_path();
    const std::string db = (folder / (folder.parent_path().filename().string() + ".db")).string();
    RowAtClose seen;
    seen.path = info->szPath;
    seen.end = info->tRecordEnd.dwSec;
    seen.size = info->dwFileSize;
    seen.row = Query(db, "SELECT endrecordtime, filesize FROM mediafilediskmap WHERE pathname = " +
                             Utility::QuoteSQLText(file.filename().string()) + " AND endrecordtime IS NOT NULL");
    static_cast<std::vector<RowAtClose>*>(user)->push_back(seen);
}

}  // namespace

// A caller that reads the day database when it hears "closed" finds the file's row with end and size.
TEST_F(Location, CloseCallbackFindsItsRowComplete)
{
    std::string why;
    mediatest::Feed feed(QuietCameraStart());
    if (!feed.AddVideo(0, mediatest::Clip::H264, false, 60, &why))
        GTEST_SKIP() << "missing tool: " << why;
    handle->dwMaxMainVideoFrames = 25;
    const TZERC_LOC_OPENOPT o = OpenRecord("LocCam01");
    ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);
    std::vector<RowAtClose> seen;
    ASSERT_EQ(Zerc_SetLocRecordingOption(loc, 1, reinterpret_cast<void*>(&ReadOwnRow), uint64_t(uintptr_t(&seen))), 0);
    for (mediatest::Fed* f : feed.Interleaved())
        ASSERT_EQ(input(f->record(), eZercTrackMainVideo), ZERC_OK);
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    ASSERT_EQ(seen.size(), 3u);  // two replacements and the close
    for (const RowAtClose& s : seen) {
        ASSERT_EQ(s.row.size(), 1u) << s.path;
        EXPECT_EQ(s.row[0][0], std::to_string(s.end)) << s.path;
        EXPECT_EQ(s.row[0][1], std::to_string(s.size)) << s.path;
        EXPECT_EQ(s.size, fs::file_size(s.path)) << s.path;
    }
}

// The maximum file size in KiB times 1024 does not fit 32 bits past 4 GiB: sizes are kept in 64 bits and
// a maximum above what the files can hold (4 GiB - 64 MiB) is cut to it, never wrapped.
TEST_F(Location, MaximumFileSizesAreNeverWrapped)
{
    const uint32_t kMiB = 1u << 20;
    const struct {
        uint32_t kib;
        size_t packetsPerFile;  // of 32 MiB each
    } cases[] = {
        {4194304, 126},  // 4 GiB: wrapped to 0, "no limit"; now cut to 4 GiB - 64 MiB
        {4194400, 126},  // wrapped to 96 KiB, a file per packet
        {0xFFFFFFFFu, 126},
        {102400, 4},     // 100 MiB: replaced once past it
        {0, 2},          // the default 50 MiB
    };
    Script(0, 0);
    SetAVComposerMaker(&MakeScripted);
    ScriptedComposer::packetBytes = 32 * kMiB;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kib);
        uint32_t kib = c.kib;
        TZERC_INIT_DATABASE init = InitRecord(ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE);
        init.pdwMaxMediaFileSizeKB = &kib;
        t_zerc_db_handle* sized = nullptr;
        ASSERT_EQ(Zerc_InitDatabase(&sized, &init), 0);
        EXPECT_LE(sized->dwMaxMediaFileSizeKB, ZERC_MAX_MEDIAFILE_KB);
        ASSERT_EQ(Zerc_SetStoragesDBPath(sized, dir.path().c_str()), 0);
        ASSERT_EQ(Zerc_ManageStorage(sized, eZercStorageAdd, storage.c_str(), nullptr), 0);
        sized->dwMaxMainVideoFrames = 0;
        const TZERC_LOC_OPENOPT o = OpenRecord("LocCam01");
        ASSERT_EQ(Zerc_OpenLocation(sized, &loc, &o), 0);
        closed.clear();
        ASSERT_EQ(Zerc_SetLocRecordingOption(loc, 1, reinterpret_cast<void*>(&OnClose), uint64_t(uintptr_t(&closed))), 0);
        mediatest::Feed feed(QuietCameraStart());
        const size_t packets = 2 * c.packetsPerFile + 1;
        for (size_t i = 0; i < packets; ++i) {
            mediatest::Fed& f = feed.Add(0, "h264", true, 40 * i, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0});
            ASSERT_EQ(input(f.record(), eZercTrackMainVideo), ZERC_OK) << i;
        }
        EXPECT_EQ(closed.size(), 2u) << "files replaced after " << c.packetsPerFile << " packets each";
        ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
        EXPECT_EQ(closed.size(), 3u);
        ASSERT_EQ(Zerc_ReleaseDatabase(&sized), 0);
        fs::remove_all(storage);
        fs::create_directories(storage);
    }
}

// A recording moves to another storage through the close-file records alone: the second storage's rows
// are built from what the records say of the zones (a camera an hour east of UTC here), and its reader
// must find every packet again, with the same times.
TEST_F(Location, ClosedFilesBroughtIntoAnotherStoragePlayThere)
{
    std::string why;
    mediatest::Feed feed(QuietCameraStart());
    if (!feed.AddVideo(0, mediatest::Clip::H264, false, 150, &why))
        GTEST_SKIP() << "missing tool: " << why;
    handle->dwMaxMainVideoFrames = 50;
    openLocation();
    for (mediatest::Fed* f : feed.Interleaved()) {
        // first-unit seconds in the camera's local time, zone index 52 (one hour east)
        packettest::PacketPtr p = packettest::MakePacket("h264", f->key, f->sec, f->ms, f->payload, {},
                                                         packettest::Flags(52, true));
        p->width = 640;
        p->height = 360;
        ASSERT_EQ(input(p.get(), eZercTrackMainVideo), ZERC_OK);
    }
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    ASSERT_EQ(closed.size(), 3u);
    const uint32_t sec = feed.Interleaved()[0]->sec;
    const std::string date = Utility::GetLocalDate(sec - 3600, 3600, 0);
    boost::gregorian::date day;
    ASSERT_TRUE(Utility::ReadDateText(date, day));
    TestToday() = day;
    TestNow() = sec;  // the readers' "now": the recording lies in the past

    struct Read {
        uint32_t sec, ms, bytes;
        bool operator==(const Read& o) const { return sec == o.sec && ms == o.ms && bytes == o.bytes; }
    };
    // Everything forwards, or a window of two seconds on the record clock or the camera clock (UTC both).
    auto readAll = [this](const TZERC_TIMEPOINT* start, bool cameraClock) {
        open(flags());
        std::vector<Read> out;
        t_zerc_loc_handle* reader = nullptr;
        const TZERC_LOC_OPENOPT o = OpenRecord("LocCam01", "", 0);
        EXPECT_EQ(Zerc_OpenLocation(handle, &reader, &o), 0);
        TZERC_RETRIEVAL_QUERY q{};
        q.wSize = ZERC_SIZE_RETRIEVAL_QUERY;
        q.dwMode = 1;
        q.dwTrackMask = 0xFFFFFFFFu;
        if (start) {
            q.ptStart = start;
            q.bCameraTime = cameraClock ? 1 : 0;
            q.dwLengthSec = 2;
        }
        t_zerc_retrieval_handle* h = nullptr;
        EXPECT_EQ(Zerc_RetrievePacketFirst(reader, &q, &h, nullptr), 0);
        TZERC_RETRIEVAL_PACKET p{};
        p.wSize = ZERC_SIZE_RETRIEVE_PACKET;
        while (h && Zerc_RetrievePacketNext(h, &p) == 0)
            out.push_back({p.dwCameraSec, p.dwCameraMSec, p.ptPacket->payloadLength});
        if (h) {
            EXPECT_EQ(Zerc_RetrievePacketClose(&h), 0);
        }
        EXPECT_EQ(Zerc_CloseLocation(&reader), 0);
        return out;
    };
    // Two seconds in, in UTC on either clock (both run an hour behind the camera's local seconds).
    const TZERC_TIMEPOINT onRecordClock{sec - 3600 + 2, 0}, onCameraClock{sec - 3600 + 2, 0};
    const std::vector<Read> recorded = readAll(nullptr, false);
    const std::vector<Read> recordedWindows[] = {readAll(&onRecordClock, false), readAll(&onCameraClock, true)};
    ASSERT_EQ(recorded.size(), feed.Interleaved().size());
    for (const std::vector<Read>& w : recordedWindows)
        ASSERT_GE(w.size(), 50u);

    // Only the files and their records travel; the first storage is emptied.
    const std::string second = root("s2");
    const fs::path moved = fs::path(root("moved"));
    std::vector<TZERC_FILE_INFO> records;
    for (const ClosedFile& c : closed) {
        const fs::path to = moved / date / "Cam01" / fs::path(c.path).filename();
        fs::create_directories(to.parent_path());
        fs::copy_file(c.path, to);
        records.push_back(c.info);
        std::strncpy(records.back().szPath, to.c_str(), sizeof records.back().szPath - 1);
    }
    fs::remove_all(fs::path(storage) / date);
    ASSERT_EQ(add(second), 0);
    TZERC_INPUTFILE_OPT o;
    std::memset(&o, 0, sizeof o);
    o.wSize = ZERC_SIZE_INPUT_FILE_FIRST;
    std::strcpy(o.szLocation, "LocCam01");
    std::strcpy(o.szFriendlyName, "Front door");
    std::strncpy(o.szStorageRoot, second.c_str(), sizeof o.szStorageRoot - 1);
    void* in = nullptr;
    ASSERT_EQ(Zerc_InputFileFirst(handle, &in, &o), 0);
    for (const TZERC_FILE_INFO& r : records)
        EXPECT_EQ(Zerc_InputFileNext(in, &r), 0) << r.szPath;
    ASSERT_EQ(Zerc_InputFileClose(&in), 0);
    const std::string db = (fs::path(second) / date / "Cam01-Front door" / (date + ".db")).string();
    EXPECT_EQ(Query(db, "SELECT DISTINCT cameratimezone FROM timeinterval"),
              (std::vector<std::vector<std::string>>{{"3600"}}));

    const std::vector<Read> brought = readAll(nullptr, false);
    const std::vector<Read> broughtWindows[] = {readAll(&onRecordClock, false), readAll(&onCameraClock, true)};
    ASSERT_EQ(brought.size(), recorded.size());
    for (size_t i = 0; i < brought.size(); ++i)
        ASSERT_TRUE(brought[i] == recorded[i]) << "packet " << i;
    for (int clock = 0; clock < 2; ++clock) {
        SCOPED_TRACE(clock ? "camera-clock window" : "record-clock window");
        ASSERT_EQ(broughtWindows[clock].size(), recordedWindows[clock].size());
        for (size_t i = 0; i < broughtWindows[clock].size(); ++i)
            ASSERT_TRUE(broughtWindows[clock][i] == recordedWindows[clock][i]) << "packet " << i;
    }
}
