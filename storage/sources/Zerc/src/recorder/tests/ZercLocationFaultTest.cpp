// Rows that cannot be written: the fault-injecting database module fails one statement of the recording
// path; the packet's status, the repeat rule on the same storage, and what stays in the day database.
#include "LocationTestSupport.h"
#include "ReaderTestSupport.h"
#include "ViewWhileRec.h"
#include "ZercEvent.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zerc_test;

namespace {

const bool g_privateMounts = PrivateMounts();

class LocationFaults : public Location {
protected:
    void SetUp() override
    {
        unsetenv("QUERNA_SQLITE_FAULT");
        Location::SetUp();
        Script(0, 0);
        SetAVComposerMaker(&MakeScripted);
    }
    void TearDown() override
    {
        unsetenv("QUERNA_SQLITE_FAULT");
        Location::TearDown();
    }
    void fault(const std::string& rules)
    {
        const std::string value = "#" + std::to_string(++m_generation) + ";" + rules;
        setenv("QUERNA_SQLITE_FAULT", value.c_str(), 1);
    }
    int m_generation = 0;
};

TEST_F(LocationFaults, FailedRowsStopRecordingAndRepeatsAreWarnings)
{
    const char* const statements[] = {"INSERT INTO timeinterval", "INSERT INTO mediafilediskmap",
                                      "UPDATE mediafilediskmap SET pathname"};
    int n = 0;
    for (const char* statement : statements) {
        const std::string text = "LocCam" + std::to_string(++n);
        const TZERC_LOC_OPENOPT o = OpenRecord(text.c_str());
        ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);
        mediatest::Feed feed(QuietCameraStart());
        auto key = [&](uint64_t at) {
            mediatest::Fed& f = feed.Add(0, "h264", true, at, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0});
            return input(f.record(), eZercTrackMainVideo);
        };
        fault(std::string("sql~") + statement);
        EXPECT_EQ(key(0), ZRESULT(QUERNA_E_INJECTED)) << statement;
        EXPECT_EQ(key(9000), S_ZERC_RECORDING_FAILED_AGAIN) << statement;
        EXPECT_EQ(key(19000), ZRESULT(QUERNA_E_INJECTED)) << statement;
        unsetenv("QUERNA_SQLITE_FAULT");
        EXPECT_EQ(key(20000), 0) << statement;
        EXPECT_EQ(key(20040), 0) << statement;
        ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
        const uint32_t sec = feed.Interleaved()[0]->sec;
        const fs::path folder = fs::path(storage) / Utility::GetLocalDate(sec - 3600, 3600, 0) / (text.substr(3) + "-Front door");
        const std::string db = (folder / (folder.parent_path().filename().string() + ".db")).string();
        // Only the recording after the failures is left: one interval, one named file row.
        EXPECT_EQ(Query(db, "SELECT COUNT(*) FROM timeinterval"), (std::vector<std::vector<std::string>>{{"1"}})) << statement;
        EXPECT_EQ(Query(db, "SELECT COUNT(*) FROM mediafilediskmap WHERE pathname <> ''"),
                  (std::vector<std::vector<std::string>>{{"1"}})) << statement;
        EXPECT_EQ(Query(db, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
    }
}


// Packets of one kind ("v" or "a") in a media file as ffprobe counts them with its default options.
size_t ProbePackets(const fs::path& file, const char* kind)
{
    const std::string cmd = std::string("ffprobe -v error -count_packets -select_streams ") + kind +
                            " -show_entries stream=nb_read_packets -of csv=p=0 " + mediatest::Quote(file.string());
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe)
        return 0;
    size_t count = 0;
    char line[64];
    while (fgets(line, sizeof line, pipe))
        count += size_t(std::strtoul(line, nullptr, 10));
    pclose(pipe);
    return count;
}

// The end of a replaced file, and the end of the last file at close, cannot be written: the input call
// and the close say so, and the file that was closed plays to its last packet.
TEST_F(LocationFaults, FailedEndUpdatesAreReportedAndTheFilesPlayToTheirLastPacket)
{
    if (!isomtest::HaveTool("ffprobe"))
        GTEST_SKIP() << "missing tool: ffprobe";
    std::string why;
    mediatest::Feed feed(QuietCameraStart());
    if (!feed.AddVideo(0, mediatest::Clip::H264, false, 75, &why))
        GTEST_SKIP() << "missing tool: " << why;
    SetAVComposerMaker(nullptr);  // real files, for ffprobe
    handle->dwMaxMainVideoFrames = 25;
    openLocation();
    const auto units = feed.Interleaved();
    for (size_t i = 0; i < 25; ++i)
        ASSERT_EQ(input(units[i]->record(), eZercTrackMainVideo), ZERC_OK) << i;
    size_t key = 25;  // key frames every 25 units: each one past the limit replaces the file
    for (const char* statement : {"UPDATE mediafilediskmap SET endrecordtime", "UPDATE timeinterval SET endrecordtime"}) {
        SCOPED_TRACE(statement);
        ASSERT_TRUE(units[key]->key);
        fault(std::string("sql~") + statement);
        EXPECT_EQ(input(units[key]->record(), eZercTrackMainVideo), ZRESULT(QUERNA_E_INJECTED));
        unsetenv("QUERNA_SQLITE_FAULT");
        ASSERT_FALSE(closed.empty());
        EXPECT_EQ(ProbePackets(closed.back().path, "v"), 25u) << closed.back().path;
        // Recording goes on from that key frame given again.
        closed.clear();
        for (size_t i = key; i < key + 25; ++i)
            ASSERT_EQ(input(units[i]->record(), eZercTrackMainVideo), ZERC_OK) << i;
        key += 25;
    }
    fault("sql~UPDATE mediafilediskmap SET endrecordtime");
    EXPECT_EQ(Zerc_CloseLocation(&loc), ZRESULT(QUERNA_E_INJECTED));
    unsetenv("QUERNA_SQLITE_FAULT");
    EXPECT_EQ(loc, nullptr) << "the handle goes whatever closing met";
    ASSERT_FALSE(closed.empty());
    EXPECT_EQ(ProbePackets(closed.back().path, "v"), 25u) << closed.back().path;
}

// The interval's end fails at a rotation (file 1 closed with its row, the interval's end not written): the
// interval stays with file 1's row, through the rebuild of the day database that follows, and no later
// interval is given its serial; the host's start-up recovery takes it to file 1's end.
TEST_F(LocationFaults, FailedIntervalEndAtARotationKeepsTheIntervalAndItsSerial)
{
    std::string why;
    mediatest::Feed feed(QuietCameraStart());
    if (!feed.AddVideo(0, mediatest::Clip::H264, false, 150, &why))
        GTEST_SKIP() << "missing tool: " << why;
    SetAVComposerMaker(nullptr);
    handle->dwMaxMainVideoFrames = 50;
    openLocation();
    const auto units = feed.Interleaved();
    for (size_t i = 0; i < units.size(); ++i) {
        if (i == 50) {
            ASSERT_TRUE(units[i]->key);
            fault("sql~UPDATE timeinterval SET endrecordtime");
            EXPECT_EQ(input(units[i]->record(), eZercTrackMainVideo), ZRESULT(QUERNA_E_INJECTED));
            unsetenv("QUERNA_SQLITE_FAULT");
        }
        ASSERT_EQ(input(units[i]->record(), eZercTrackMainVideo), ZERC_OK) << i;
    }
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    const uint32_t sec = units[0]->sec;
    const auto first = dbRows(sec, "SELECT intervalserial, startrecordtime * 1000 + startrecordtimemsec, "
                                   "endrecordtime * 1000 + endrecordtimemsec FROM mediafilediskmap WHERE mfserial = 1");
    ASSERT_EQ(first.size(), 1u);
    const std::string interval = "SELECT startrecordtime * 1000 + startrecordtimemsec, endrecordtime * 1000 + "
                                 "endrecordtimemsec FROM timeinterval WHERE intervalserial = " + first[0][0];
    auto rows = dbRows(sec, interval);
    ASSERT_EQ(rows.size(), 1u) << "file 1's interval was deleted";
    EXPECT_EQ(rows[0][0], first[0][1]) << "file 1's interval serial was given to a later interval";
    EXPECT_EQ(dbRows(sec, "SELECT COUNT(*) FROM timeinterval"), (std::vector<std::vector<std::string>>{{"2"}}));
    ASSERT_EQ(Zerc_ManageStorage(handle, eZercStorageRecovery, storage.c_str(), nullptr), 0);
    rows = dbRows(sec, interval);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], first[0][1]);
    EXPECT_GE(std::stoull(rows[0][1]), std::stoull(first[0][2])) << "file 1's interval ends before file 1";
}

// The key frame that opens a new interval under the open file (a 20 s gap of the camera clock) fails when
// its file row is written: the interval it opened goes, and no interval ends before its start.
TEST_F(LocationFaults, FailedKeyFrameOfANewIntervalLeavesNoIntervalEndingBeforeItsStart)
{
    openLocation();
    mediatest::Feed feed(QuietCameraStart());
    auto key = [&](uint64_t at) {
        mediatest::Fed& f = feed.Add(0, "h264", true, at, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0});
        return input(f.record(), eZercTrackMainVideo);
    };
    ASSERT_EQ(key(0), ZERC_OK);
    ASSERT_EQ(key(1000), ZERC_OK);
    fault("sql~INSERT INTO mediafilediskmap");
    EXPECT_EQ(key(21000), ZRESULT(QUERNA_E_INJECTED));
    unsetenv("QUERNA_SQLITE_FAULT");
    ASSERT_EQ(Zerc_CloseLocation(&loc), ZERC_OK);
    const uint32_t sec = feed.Interleaved()[0]->sec;
    EXPECT_EQ(dbRows(sec, "SELECT COUNT(*) FROM timeinterval WHERE endrecordtime * 1000 + endrecordtimemsec < "
                          "startrecordtime * 1000 + startrecordtimemsec")[0][0],
              "0");
    // The first interval keeps its packets' end; the failed one is gone.
    const auto intervals = dbRows(sec, "SELECT endrecordtime - startrecordtime FROM timeinterval");
    EXPECT_EQ(intervals, (std::vector<std::vector<std::string>>{{"1"}}));
}

// Events of three dates: the second date's statement fails; the first stays, the third is not tried.
TEST_F(LocationFaults, EventsOfLaterDatesAreNotTriedAfterAFailure)
{
    const TZERC_LOC_OPENOPT o = OpenRecord("LocCam01");
    ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);
    const uint32_t noon4 = 1709553600u;  // 2024-03-04 12:00 UTC
    auto event = [](uint32_t sec, const char* value) {
        TZERC_EVENT_RESULT e{};
        e.wSize = ZERC_SIZE_EVENT_RESULT;
        e.tRecordTime.dwSec = e.tCameraTime.dwSec = sec;
        e.tRecordTime.nTimeZoneOffset = e.tCameraTime.nTimeZoneOffset = 3600;
        e.tRecordTime.bOffsetFormGiven = e.tCameraTime.bOffsetFormGiven = 1;
        e.dwEventID = 1;
        e.pszValue = value;
        return e;
    };
    const TZERC_EVENT_RESULT v[] = {event(noon4 + 86400, "third"), event(noon4, "second"), event(noon4 - 86400, "first")};
    fault("sql~'second'");
    EXPECT_EQ(Zerc_InputEvents(loc, 3, v), ZRESULT(QUERNA_E_INJECTED));
    unsetenv("QUERNA_SQLITE_FAULT");
    EXPECT_EQ(log.countPrefix("CLocationImpl::InputEvents - INSERT INTO event failed scRet: 804c00fa"), 1u) << log.dump();
    auto dbOf = [&](const std::string& date) {
        return (fs::path(storage) / date / "Cam01-Front door" / (date + ".db")).string();
    };
    EXPECT_EQ(Query(dbOf("2024-03-03"), "SELECT value FROM event"), (std::vector<std::vector<std::string>>{{"first"}}));
    EXPECT_EQ(Query(dbOf("2024-03-04"), "SELECT COUNT(*) FROM event"), (std::vector<std::vector<std::string>>{{"0"}}));
    EXPECT_FALSE(fs::exists(fs::path(storage) / "2024-03-05"));
}


// A storage that became read-only: an older day's folder cannot be made; the status comes back and the
// rows already there stay as they were.
TEST_F(LocationFaults, OlderDayOnAReadOnlyStorage)
{
    Mounts mounts;
    // Above the free space each recording location keeps in reserve.
    if (!mounts.tmpfs(storage, uint64_t(64) << 20))
        GTEST_SKIP() << "needs root: tmpfs mounts in a private mount namespace";
    const TZERC_LOC_OPENOPT o = OpenRecord("LocCam01");
    ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);
    const uint32_t noon4 = 1709553600u;  // 2024-03-04 12:00 UTC
    TZERC_TIMEPOINT_TZDS t{};
    t.dwSec = noon4;
    t.nTimeZoneOffset = 3600;
    t.bOffsetFormGiven = 1;
    ASSERT_EQ(Zerc_InputOneEvent(loc, &t, &t, 1, "kept"), 0) << log.dump();
    const std::string db = (fs::path(storage) / "2024-03-04" / "Cam01-Front door" / "2024-03-04.db").string();
    ASSERT_TRUE(Mounts::remountReadOnly(storage));
    t.dwSec = noon4 - 86400;
    const ZRESULT sc = Zerc_InputOneEvent(loc, &t, &t, 2, "lost");
    EXPECT_EQ(sc, E_ZERC_NO_PROPER_STORAGE) << log.dump();
    EXPECT_EQ(log.countPrefix("CLocationImpl::InputEvents - InitAvailableDB failed scRet: 0x80431704"), 1u) << log.dump();
    EXPECT_FALSE(fs::exists(fs::path(storage) / "2024-03-03"));
    EXPECT_EQ(Query(db, "SELECT value FROM event"), (std::vector<std::vector<std::string>>{{"kept"}}));
}

// A process feeding metadata killed at seeded moments: every file stays sound, every batch whole or absent.
TEST_F(LocationFaults, MetadataBatchesSurviveAKill)
{
    const TZERC_LOC_OPENOPT o = OpenRecord("LocCam01");
    ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);
    const uint32_t noon4 = 1709553600u;
    const uint32_t perBatch = 40;
    std::mt19937 seeds(53);
    for (int round = 0; round < 3; ++round) {
        const int delayMs = 5 + int(seeds() % 100);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            for (uint32_t batch = 0;; ++batch) {
                std::vector<std::string> values(perBatch);
                std::vector<TZERC_METADATA_RESULT> m(perBatch);
                for (uint32_t i = 0; i < perBatch; ++i) {
                    values[i] = std::to_string(round) + ":" + std::to_string(batch);
                    m[i] = TZERC_METADATA_RESULT{};
                    m[i].wSize = ZERC_SIZE_METADATA_RESULT;
                    // Two dates and both kinds per call: a kill may fall between their transactions.
                    m[i].tTime.dwSec = noon4 + (i % 2) * 86400;
                    m[i].tTime.dwMSec = i;
                    m[i].tTime.nTimeZoneOffset = 3600;
                    m[i].tTime.bOffsetFormGiven = 1;
                    m[i].dwType = 1 + (i / 2) % 2;
                    m[i].dwValueLen = uint32_t(values[i].size());
                    m[i].pbyValue = reinterpret_cast<const uint8_t*>(values[i].data());
                }
                if (Zerc_InputMetadata(loc, perBatch, m.data()) != 0)
                    _exit(3);
                if (batch == 0 && write(ready[1], "r", 1) != 1)
                    _exit(4);
            }
        }
        // The seeded moment counts from the child's first whole call, however fast the build runs.
        close(ready[1]);
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        usleep(useconds_t(delayMs) * 1000);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << " exit " << WEXITSTATUS(status);
    }
    for (const char* date : {"2024-03-04", "2024-03-05"}) {
        const std::string meta = (fs::path(storage) / date / "Cam01-Front door" / (std::string(date) + ".meta")).string();
        ASSERT_TRUE(fs::exists(meta)) << date;
        EXPECT_EQ(Query(meta, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}})) << date;
        // Each call puts perBatch / 4 samples into each table of each date.
        for (const char* table : {"human", "cellmotion"}) {
            const auto counts = Query(meta, std::string("SELECT CAST(value AS TEXT), COUNT(*) FROM ") + table +
                                                " GROUP BY value HAVING COUNT(*) <> " + std::to_string(perBatch / 4));
            EXPECT_TRUE(counts.empty()) << date << " " << table << " " << (counts.empty() ? "" : counts[0][0]);
        }
    }
}


// Events of the recording day on a storage that filled up: the database's status, nothing half written.
TEST_F(LocationFaults, EventsOnAFullStorage)
{
    Mounts mounts;
    if (!mounts.tmpfs(storage, uint64_t(64) << 20))
        GTEST_SKIP() << "needs root: tmpfs mounts in a private mount namespace";
    const TZERC_LOC_OPENOPT o = OpenRecord("LocCam01");
    ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);
    mediatest::Feed feed(QuietCameraStart());
    mediatest::Fed& f = feed.Add(0, "h264", true, 0, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0});
    ASSERT_EQ(input(f.record(), eZercTrackMainVideo), 0) << log.dump();
    const uint32_t now = feed.Interleaved()[0]->sec - 3600;
    TZERC_EVENT_RESULT e{};
    e.wSize = ZERC_SIZE_EVENT_RESULT;
    e.tRecordTime.dwSec = e.tCameraTime.dwSec = now;
    e.tRecordTime.nTimeZoneOffset = e.tCameraTime.nTimeZoneOffset = 3600;
    e.tRecordTime.bOffsetFormGiven = e.tCameraTime.bOffsetFormGiven = 1;
    e.pszValue = "before";
    ASSERT_EQ(Zerc_InputEvents(loc, 1, &e), 0) << log.dump();
    {
        // Whatever space is left goes to a filler file.
        std::ofstream filler((fs::path(storage) / "filler").string(), std::ios::binary);
        const std::string block(1 << 16, 'x');
        while (filler.write(block.data(), std::streamsize(block.size())))
            ;
    }
    const std::string big(256 * 1024, 'v');
    TZERC_EVENT_RESULT two[2] = {e, e};
    two[0].pszValue = "small";
    two[1].pszValue = big.c_str();
    const ZRESULT sc = Zerc_InputEvents(loc, 2, two);
    EXPECT_TRUE(ZERC_FAILED(sc)) << std::hex << sc;
    EXPECT_EQ(log.countPrefix("CLocationImpl::InputEvents - INSERT INTO event failed scRet: "), 1u) << log.dump();
    fs::remove(fs::path(storage) / "filler");
    const std::string date = Utility::GetLocalDate(now, 3600, 0);
    const std::string db = (fs::path(storage) / date / "Cam01-Front door" / (date + ".db")).string();
    EXPECT_EQ(Query(db, "SELECT value FROM event"), (std::vector<std::vector<std::string>>{{"before"}}));
    EXPECT_EQ(Query(db, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
    // Closed while the storage is still mounted: the last file's end is written into its row.
    EXPECT_EQ(Zerc_CloseLocation(&loc), 0) << log.dump();
}

// The media file of a day folder (the last one listed).
fs::path MediaFileIn(const fs::path& folder)
{
    fs::path file;
    for (fs::directory_iterator it(folder), end; it != end; ++it)
        if (it->path().extension() == ".3gp")
            file = it->path();
    return file;
}

// Runs `input` while no file of the process may grow past the day database's size (and some room) or the
// media file's, whichever is larger: the file system takes no more bytes of the media file, as a full disk.
template <typename Input>
void WithFullDisk(const fs::path& file, Input input)
{
    const fs::path folder = file.parent_path();
    const uintmax_t db = fs::file_size(folder / (folder.parent_path().filename().string() + ".db"));
    rlimit before{}, cut{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    cut = before;
    cut.rlim_cur = rlim_t(std::max<uintmax_t>(fs::file_size(file), db + 65536));
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cut), 0);
    input();
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, SIG_DFL);
}

// The newest video frame a file holds, read with the growing-file reader (ms; -1 for none).
int64_t NewestVideoOnFile(const fs::path& file)
{
    int64_t newest = -1;
    void* reader = nullptr;
    if (ViewWhileRec_InitParser(&reader, file.c_str()) != 0)
        return newest;
    _TMediaDataPacketInfoV3* p = nullptr;
    while (ViewWhileRec_OutputRawPacket(reader, &p) == 0 && p)
        if (p->codec == MEDIA_CODEC_H264)
            newest = int64_t(p->utcSeconds) * 1000 + p->milliseconds;
    ViewWhileRec_ReleaseParser(&reader);
    return newest;
}

// A media file that the writer cannot finish because its file system takes no more bytes (here the
// process's file-size limit, as a full disk would): the key frame that closes it is refused, its row and
// its interval end at its newest frame on disk and the row holds its size on disk (the writer's last chunk
// in memory is lost, the rows do not claim it), and the next key frame records again, in a new interval.
TEST_F(StillRecording, FileTheWriterCannotFinish)
{
    mediatest::Feed feed(cameraStart);
    std::string why;
    if (!openWithClip(feed, why))
        GTEST_SKIP() << "missing tool: " << why;
    const std::vector<mediatest::Fed*> all = feed.Interleaved();
    for (size_t n = 0; n < 100; ++n)
        ASSERT_EQ(input(all[n]->record(), eZercTrackMainVideo), 0) << n;
    ASSERT_TRUE(closed.empty());
    const fs::path file = MediaFileIn(dayFolder(cameraStart));
    ASSERT_FALSE(file.empty());
    ZRESULT sc = ZERC_OK;
    WithFullDisk(file, [&] { sc = input(all[100]->record(), eZercTrackMainVideo); });
    EXPECT_TRUE(ZERC_FAILED(sc)) << std::hex << sc << " " << log.dump();

    const int64_t newest = NewestVideoOnFile(file);
    ASSERT_GT(newest, 0);
    EXPECT_LT(newest, int64_t(all[99]->TimeMs())) << "nothing was lost: the limit came too late";
    const std::string size = std::to_string(fs::file_size(file));
    EXPECT_EQ(dbRows(cameraStart, "SELECT endcameratime * 1000 + endcameratimemsec, filesize FROM mediafilediskmap"),
              (std::vector<std::vector<std::string>>{{std::to_string(newest), size}}));
    const std::string newestRecord = std::to_string(newest - 3600 * 1000);
    EXPECT_EQ(dbRows(cameraStart, "SELECT endrecordtime * 1000 + endrecordtimemsec, isrecording FROM timeinterval"),
              (std::vector<std::vector<std::string>>{{newestRecord, "0"}}));
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(std::to_string(closed[0].info.dwFileSize), size);
    EXPECT_EQ(int64_t(closed[0].info.tCameraEnd.dwSec) * 1000 + closed[0].info.tCameraEnd.dwMSec, newest);

    // Recording goes on from the next key frame, in a new interval after the old end.
    for (size_t n = 101; n < 150; ++n)
        input(all[n]->record(), eZercTrackMainVideo);
    const auto intervals = dbRows(cameraStart, "SELECT startrecordtime * 1000 + startrecordtimemsec FROM timeinterval "
                                               "ORDER BY 1");
    ASSERT_EQ(intervals.size(), 2u);
    EXPECT_EQ(intervals[1][0], std::to_string(all[125]->TimeMs() - 3600 * 1000));
}

// The same after a gap of 20 s that left the file going on: the row of the interval before was closed with
// size 0, and the new interval's row names the same file. None of the new interval's frames reach the disk,
// so its row and interval go, and the row before is the file's last one: it ends at the newest frame on disk
// and holds the file's size.
TEST_F(StillRecording, FileTheWriterCannotFinishAfterAGap)
{
    mediatest::Feed feed(cameraStart);
    std::string why;
    if (!openWithClip(feed, why))
        GTEST_SKIP() << "missing tool: " << why;
    const std::vector<mediatest::Fed*> all = feed.Interleaved();
    ASSERT_TRUE(all[50]->key);
    for (size_t n = 0; n < 50; ++n)
        ASSERT_EQ(input(all[n]->record(), eZercTrackMainVideo), 0) << n;
    auto later = [&](size_t n) {  // after the gap: both clocks 25 s on (one more hour on the camera's
        // clock would put the frame on the next day's database in the last hour of a day)
        _TMediaDataPacketInfoV3* p = all[n]->record();
        p->utcSeconds += 25;
        p->localSeconds += 25;
        return p;
    };
    ASSERT_EQ(input(later(50), eZercTrackMainVideo), 0);
    ASSERT_EQ(dbRows(cameraStart, "SELECT COUNT(DISTINCT pathname), COUNT(*), MIN(filesize) FROM mediafilediskmap"),
              (std::vector<std::vector<std::string>>{{"1", "2", "0"}}));
    const fs::path file = MediaFileIn(dayFolder(cameraStart));
    ASSERT_FALSE(file.empty());
    ZRESULT sc = ZERC_OK;
    WithFullDisk(file, [&] {
        for (size_t n = 51; n < 100 && !ZERC_FAILED(sc); ++n)
            sc = input(later(n), eZercTrackMainVideo);
    });
    EXPECT_TRUE(ZERC_FAILED(sc)) << std::hex << sc << " " << log.dump();

    const int64_t newest = NewestVideoOnFile(file);
    ASSERT_GT(newest, 0);
    ASSERT_LT(newest, int64_t(all[50]->TimeMs()) + 25000) << "a frame after the gap reached the file";
    EXPECT_EQ(dbRows(cameraStart, "SELECT endcameratime * 1000 + endcameratimemsec, filesize FROM mediafilediskmap"),
              (std::vector<std::vector<std::string>>{{std::to_string(newest), std::to_string(fs::file_size(file))}}));
    EXPECT_EQ(dbRows(cameraStart, "SELECT endrecordtime * 1000 + endrecordtimemsec, isrecording FROM timeinterval"),
              (std::vector<std::vector<std::string>>{{std::to_string(newest - 3600 * 1000), "0"}}));
    // Nothing was recorded after the lost chunk: closing the location tells of it too.
    EXPECT_EQ(Zerc_CloseLocation(&loc), E_ZERC_FILE_EXCEPTION);
}

} // namespace

namespace {

// The packets (times in ms, per stream: 0 video, 1 audio) a media file holds: the finished-file reader when
// the file has its index, else the growing-file reader.
std::map<uint32_t, std::set<uint64_t>> PacketsOnFile(const fs::path& file)
{
    std::map<uint32_t, std::set<uint64_t>> on;
    auto add = [&](const _TMediaDataPacketInfoV3* p) {
        on[p->codec == MEDIA_CODEC_H264 ? 0 : 1].insert(uint64_t(p->utcSeconds) * 1000 + p->milliseconds);
    };
    if (auto reader = readertest::Open(file.string())) {
        _TMediaDataPacketInfoV3* p = nullptr;
        while (reader->GetNextPacket(&p) == 0 && p)
            add(p);
        return on;
    }
    void* growing = nullptr;
    if (ViewWhileRec_InitParser(&growing, file.c_str()) != 0)
        return on;
    _TMediaDataPacketInfoV3* p = nullptr;
    while (ViewWhileRec_OutputRawPacket(growing, &p) == 0 && p)
        add(p);
    ViewWhileRec_ReleaseParser(&growing);
    return on;
}

// Writes `path` until its file system takes no more bytes.
void FillUp(const fs::path& path)
{
    std::ofstream filler(path.string(), std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), std::streamsize(block.size())))
        ;
}

} // namespace

// A disk that fills up while a location records and stays full: no packet that is not stored passes as
// written or as "ignored" (every one gets a failure-class status), and closing the location tells that
// the file writer's last chunk in memory could not be written. What the rows describe is on file.
TEST_F(StillRecording, DiskThatStaysFull)
{
    Mounts mounts;
    if (!mounts.tmpfs(storage, uint64_t(3) << 20))
        GTEST_SKIP() << "needs root: tmpfs mounts in a private mount namespace";
    handle->dwMaxMediaFileSizeKB = 256;  // the space the location keeps free stays small beside the disk
    mediatest::Feed feed(cameraStart);
    std::string why;
    if (!feed.AddAudio(1, mediatest::Clip::AAC, 10, &why) || !openWithClip(feed, why))
        GTEST_SKIP() << "missing tool: " << why;
    const std::vector<mediatest::Fed*> all = feed.Interleaved();
    auto track = [](const mediatest::Fed* f) { return f->stream == 0 ? eZercTrackMainVideo : eZercTrackAudio1; };
    const uint64_t fillAt = uint64_t(cameraStart) * 1000 + 2500;
    std::vector<ZRESULT> status(all.size(), ZERC_OK);
    size_t n = 0;
    for (; all[n]->stream != 0; ++n)  // audio before the first key frame: nothing to go with, not fed
        status[n] = S_ZERC_PACKET_IGNORED;
    for (; all[n]->TimeMs() < fillAt; ++n)
        ASSERT_EQ(input(all[n]->record(), track(all[n])), 0) << n;
    FillUp(fs::path(storage) / "filler");
    for (size_t i = n; i < all.size(); ++i)
        status[i] = input(all[i]->record(), track(all[i]));
    const ZRESULT closing = Zerc_CloseLocation(&loc);

    size_t refused = 0, ignored = 0;
    uint64_t lastRefused = 0;
    for (size_t i = n; i < all.size(); ++i) {
        ignored += status[i] == S_ZERC_PACKET_IGNORED;
        if (ZERC_FAILED(status[i])) {
            ++refused;
            lastRefused = all[i]->TimeMs();
        }
    }
    EXPECT_GT(refused, 0u) << "the disk never refused a packet";
    EXPECT_EQ(ignored, 0u) << "packets not stored passed as ignored, a success";

    std::map<uint32_t, std::set<uint64_t>> onFile;
    const fs::path folder = dayFolder(cameraStart);
    for (fs::directory_iterator it(folder), end; it != end; ++it)
        if (it->path().extension() == ".3gp")
            for (const auto& s : PacketsOnFile(it->path()))
                onFile[s.first].insert(s.second.begin(), s.second.end());
    // A packet reported written and not on file died with the writer's chunk in memory: the packet refused
    // after it (within the 1.5 s a chunk holds) or the close said so.
    size_t lostUntold = 0, lostAtClose = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (status[i] != ZERC_OK || onFile[all[i]->stream].count(all[i]->TimeMs()))
            continue;
        bool told = false;
        for (size_t j = i + 1; j < all.size() && all[j]->TimeMs() <= all[i]->TimeMs() + 1500; ++j)
            told = told || ZERC_FAILED(status[j]);
        if (!told && all[i]->TimeMs() > lastRefused)
            ++lostAtClose;
        else if (!told)
            ++lostUntold;
    }
    EXPECT_EQ(lostUntold, 0u) << "packets reported written, lost, and no failure told of them";
    if (lostAtClose) {
        EXPECT_EQ(closing, E_ZERC_FILE_EXCEPTION) << lostAtClose << " packets of the last chunk lost";
    }
    EXPECT_TRUE(ZERC_FAILED(closing)) << std::hex << closing << ": the last chunk was lost with the disk";

    // Each file's last row holds the size on disk.
    fs::remove(fs::path(storage) / "filler");
    const auto rows = dbRows(cameraStart, "SELECT pathname, filesize FROM mediafilediskmap WHERE filesize > 0");
    EXPECT_FALSE(rows.empty());
    for (const auto& r : rows)
        EXPECT_EQ(r[1], std::to_string(fs::file_size(folder / r[0]))) << r[0];
    std::printf("after the disk filled: %zu of %zu packets refused; close 0x%llx\n", refused, all.size() - n,
                (unsigned long long)closing);
}
