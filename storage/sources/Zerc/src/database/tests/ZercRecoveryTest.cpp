// Recovery of recordings cut off by a crash and the day-database dump, over real day databases and media
// files recorded by the composer from the media fixture. The process runs the fault-injecting database
// module (rules per case in QUERNA_SQLITE_FAULT; without rules it behaves as the normal one).

#include "DBTestSupport.h"
#include "ReaderTestSupport.h"
#include "ViewWhileRec.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"
#include "ZercDump.h"
#include "ZercRecovery.h"

#include <signal.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstring>
#include <random>

using namespace KRVN::SDK::Zerc::Utility;
using namespace zerc_test;
using mediatest::Clip;

namespace {

// A finished recording whose video starts at start and runs `units` frames 40 ms apart; audio runs
// `audioSeconds`, past the last video frame when longer. Answers the newest video time (ms), 0 when the
// fixture cannot make the clips (*why says why).
uint64_t Record(const std::string& path, uint32_t sec, uint16_t ms, size_t units, double audioSeconds,
                std::string* why, bool finish = true)
{
    mediatest::Feed feed(sec, ms);
    if (!feed.AddVideo(0, Clip::H264, false, units, why) || !feed.AddAudio(1, Clip::Alaw, audioSeconds, why))
        return 0;
    readertest::Compose(path, feed.Interleaved(), nullptr, nullptr, 5, finish);
    return feed.Stream(0).back()->TimeMs();
}

// The newest video packet of a file as the growing-file reader finds it (ms; 0 for none).
uint64_t NewestVideo(const std::string& path)
{
    TZERC_TIMEPOINT end{};
    GetUnfinishMediaEndTime(path, TZERC_TIMEPOINT{0, 0}, end);
    return uint64_t(end.dwSec) * 1000 + end.dwMSec;
}

std::string CreateDayDB(const std::string& path)
{
    TZERC_SQLITE_CRDBOPT o;
    std::memset(&o, 0, sizeof o);
    o.wSize = ZERC_SIZE_SQLITE_CRDBOPT;
    o.wVersion[0] = 14;
    std::snprintf(o.szDBPath, sizeof o.szDBPath, "%s", path.c_str());
    EXPECT_EQ(Zerc_CreateSQLiteDatabase(&o), 0) << path;
    return path;
}

std::string Ms(uint64_t ms) { return std::to_string(ms / 1000) + "|" + std::to_string(ms % 1000); }

class Recovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("QUERNA_SQLITE_FAULT");
        ASSERT_EQ(module.status, 0);
    }
    void TearDown() override { unsetenv("QUERNA_SQLITE_FAULT"); }
    void fault(const char* rules)
    {
        const std::string value = "#" + std::to_string(++m_generation) + ";" + rules;
        setenv("QUERNA_SQLITE_FAULT", value.c_str(), 1);
    }
    // Media row and its interval, both open (no end, recording).
    void AddOpenRow(const std::string& db, uint64_t mf, uint64_t iv, const std::string& pathname, uint32_t startRec,
                    uint32_t startRecMs, uint32_t startCam, uint32_t startCamMs)
    {
        Exec(db, "INSERT OR IGNORE INTO timeinterval(intervalserial, startrecordtime, startrecordtimemsec, "
                 "startcameratime, startcameratimemsec, isrecording) VALUES(" +
                     std::to_string(iv) + ", " + std::to_string(startRec) + ", " + std::to_string(startRecMs) + ", " +
                     std::to_string(startCam) + ", " + std::to_string(startCamMs) + ", 1)");
        Exec(db, "INSERT INTO mediafilediskmap(mfserial, intervalserial, pathname, startrecordtime, "
                 "startrecordtimemsec, startcameratime, startcameratimemsec, filesize) VALUES(" +
                     std::to_string(mf) + ", " + std::to_string(iv) + ", " + QuoteSQLText(pathname) + ", " +
                     std::to_string(startRec) + ", " + std::to_string(startRecMs) + ", " + std::to_string(startCam) +
                     ", " + std::to_string(startCamMs) + ", 1234)");
    }

    int m_generation = 0;
    TempDir dir;
    LoadedModule module;
    LogCapture log;
};

}  // namespace

TEST_F(Recovery, EndOfAnUnfinishedFile)
{
    std::string why;
    const std::string media = dir.file("a.mp4");
    // 50 frames ending at 5,030.900; audio runs on past the last frame.
    const uint64_t newest = Record(media, 5028, 940, 50, 2.5, &why);
    if (!newest)
        GTEST_SKIP() << why;
    ASSERT_EQ(newest, 5030900u);
    TZERC_TIMEPOINT endRecord{7, 7}, endCamera{7, 7};
    EXPECT_TRUE(ParseUnfinishMedia(media, {1000, 250}, {5000, 100}, endRecord, endCamera));
    EXPECT_EQ(endCamera.dwSec, 5030u);
    EXPECT_EQ(endCamera.dwMSec, 900u);
    // The record clock keeps its offset to the camera clock (-3,999.850 s), milliseconds included.
    EXPECT_EQ(endRecord.dwSec, 1031u);
    EXPECT_EQ(endRecord.dwMSec, 50u);
    EXPECT_EQ(log.count("ParseUnfinishMedia - parse unfinished media path: " + media), 1u);

    // Record time = camera time + 0.5 s: the end is the last packet's record time to the millisecond.
    struct { TZERC_TIMEPOINT startRecord, startCamera, endRecord; } offsets[] = {
        {{5000, 600}, {5000, 100}, {5031, 400}},
        {{4999, 600}, {5000, 100}, {5030, 400}},  // record clock half a second behind
        {{1000, 0}, {5000, 100}, {1030, 800}},
    };
    for (const auto& o : offsets) {
        EXPECT_TRUE(ParseUnfinishMedia(media, o.startRecord, o.startCamera, endRecord, endCamera));
        EXPECT_EQ(endRecord.dwSec, o.endRecord.dwSec) << o.startRecord.dwSec << "." << o.startRecord.dwMSec;
        EXPECT_EQ(endRecord.dwMSec, o.endRecord.dwMSec) << o.startRecord.dwSec << "." << o.startRecord.dwMSec;
    }

    // The newest packet at the start time is no end.
    log.clear();
    endRecord = {7, 7};
    EXPECT_FALSE(ParseUnfinishMedia(media, {1000, 0}, {5030, 900}, endRecord, endCamera));
    EXPECT_EQ(endRecord.dwSec, 7u);
    EXPECT_EQ(log.count("ParseUnfinishMedia - ParseUnfinishMedia path: " + media + " EndCameraTime: 5030 failed"), 1u)
        << log.dump();

    // A file without a readable head: the open makes no reader, the backward step is the one warning.
    const std::string head = dir.file("head.mp4");
    {
        isomtest::Bytes bytes = isomtest::ReadFile(media);
        FILE* f = std::fopen(head.c_str(), "wb");
        std::fwrite(bytes.data(), 1, 20, f);
        std::fclose(f);
    }
    log.clear();
    EXPECT_FALSE(GetUnfinishMediaEndTime(head, {1, 0}, endCamera));
    EXPECT_EQ(endCamera.dwSec, 0u);
    EXPECT_EQ(endCamera.dwMSec, 0u);
    size_t warnings = 0;
    for (const auto& l : log.lines())
        warnings += l.level == G_LOG_LEVEL_WARNING ? 1 : 0;
    EXPECT_EQ(warnings, 1u) << log.dump();
    EXPECT_EQ(log.countPrefix("ParseUnfinishMedia - ViewWhileRec_SetBackward media path: " + head), 1u) << log.dump();
    EXPECT_FALSE(GetUnfinishMediaEndTime(dir.file("missing.mp4"), {1, 0}, endCamera));
}

// A recorder killed while recording: its file's last write is the newest moment the file can hold a packet
// of, on a record clock that is the machine's. The estimate from the camera clock runs late when the row's
// first packet arrived late (here by 300 ms); the recovered end never passes the last write.
TEST_F(Recovery, EndNeverAfterTheFilesLastWrite)
{
    std::string why;
    const std::string date = "2024-03-01", storage = dir.file("storage"), loc = storage + "/" + date + "/loc1";
    fs::create_directories(loc);
    const std::string media = loc + "/m.mp4";
    // From start camera 5,000.100 and record 1,000.000 the estimate is the newest frame on file less 4,000.100 s.
    if (!Record(media, 5028, 940, 50, 1, &why, false))
        GTEST_SKIP() << why;
    const uint64_t newest = NewestVideo(media), estimate = newest - 4000100;
    ASSERT_GT(estimate, 1000000u);
    const auto touch = [&](uint64_t ms) {
        const timespec times[2] = {{time_t(ms / 1000), long(ms % 1000) * 1000000L},
                                   {time_t(ms / 1000), long(ms % 1000) * 1000000L}};
        ASSERT_EQ(utimensat(AT_FDCWD, media.c_str(), times, 0), 0) << std::strerror(errno);
    };
    const struct {
        uint64_t lastWriteMs, endMs;
    } cases[] = {
        {estimate - 300, estimate - 300},  // written before the estimate: the write is the end
        {estimate, estimate},
        {estimate + 200, estimate},  // written after: the estimate stands
        {999000, estimate},          // before the row's start: another clock, the estimate stands
        {newest, estimate},
    };
    for (const auto& c : cases) {
        touch(c.lastWriteMs);
        TZERC_TIMEPOINT endRecord{}, endCamera{};
        EXPECT_TRUE(ParseUnfinishMedia(media, {1000, 0}, {5000, 100}, endRecord, endCamera));
        EXPECT_EQ(Ms(uint64_t(endRecord.dwSec) * 1000 + endRecord.dwMSec), Ms(c.endMs)) << Ms(c.lastWriteMs);
        EXPECT_EQ(Ms(uint64_t(endCamera.dwSec) * 1000 + endCamera.dwMSec), Ms(newest));
    }

    // The whole clean-up of a killed recording: row and interval end at the last write.
    const std::string db = CreateDayDB(loc + "/" + date + ".db");
    AddOpenRow(db, 1, 1, "m.mp4", 1000, 0, 5000, 100);
    touch(estimate - 300);
    EXPECT_EQ(DeleteUnfinsihedPath(module.fn(), storage, date), 0);
    EXPECT_EQ(Query(db, "SELECT endrecordtime || '|' || endrecordtimemsec, endcameratime || '|' || endcameratimemsec "
                        "FROM mediafilediskmap"),
              (std::vector<std::vector<std::string>>{{Ms(estimate - 300), Ms(newest)}}));
    EXPECT_EQ(Query(db, "SELECT endrecordtime || '|' || endrecordtimemsec, isrecording FROM timeinterval"),
              (std::vector<std::vector<std::string>>{{Ms(estimate - 300), "0"}}));
}

TEST_F(Recovery, IntervalEndMovesOnlyForward)
{
    std::string why;
    const std::string media = dir.file("m.mp4");
    if (!Record(media, 5028, 940, 50, 1, &why))
        GTEST_SKIP() << why;
    const std::string db = CreateDayDB(dir.file("d.db"));
    AddOpenRow(db, 1, 1, media, 1000, 0, 5000, 100);  // interval without end
    AddOpenRow(db, 2, 2, media, 1000, 0, 5000, 100);
    Exec(db, "UPDATE timeinterval SET endrecordtime = 1100, endrecordtimemsec = 0, endcameratime = 5100, "
             "endcameratimemsec = 0 WHERE intervalserial = 2");  // later than the file's end
    void* c = nullptr;
    ASSERT_EQ(ConnectDB(module.fn(), c, db), 0);
    EXPECT_EQ(RecorveryUnfinishMedia(module.fn(), c, 1, 1, media, {1000, 0}, {5000, 100}), 0);
    EXPECT_EQ(RecorveryUnfinishMedia(module.fn(), c, 2, 2, media, {1000, 0}, {5000, 100}), 0);
    DisconnectDB(module.fn(), c);
    auto rows = Query(db, "SELECT mfserial, endrecordtime, endrecordtimemsec, endcameratime, endcameratimemsec FROM "
                          "mediafilediskmap ORDER BY mfserial");
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& r : rows)
        EXPECT_EQ(r, (std::vector<std::string>{r[0], "1030", "800", "5030", "900"}));
    auto intervals = Query(db, "SELECT intervalserial, endrecordtime, endrecordtimemsec, endcameratime, endcameratimemsec "
                               "FROM timeinterval ORDER BY intervalserial");
    ASSERT_EQ(intervals.size(), 2u);
    EXPECT_EQ(intervals[0], (std::vector<std::string>{"1", "1030", "800", "5030", "900"}));
    EXPECT_EQ(intervals[1], (std::vector<std::string>{"2", "1100", "0", "5100", "0"}));
}

// storage/<date>/<location>/<date>.db with media files beside it.
struct DayFolder {
    std::string storage, date = "2024-03-01", db;
    std::vector<std::string> media;
};

TEST_F(Recovery, DeleteUnfinishedPathClosesPlayableRowsAndDropsTheRest)
{
    std::string why;
    DayFolder d;
    d.storage = dir.file("storage");
    const std::string loc = d.storage + "/" + d.date + "/loc1";
    fs::create_directories(loc);
    fs::create_directories(d.storage + "/" + d.date + "/empty-location");
    d.db = CreateDayDB(loc + "/" + d.date + ".db");
    // Two recordings cut off by a crash (released without stopping), one whose file is gone.
    if (!Record(loc + "/r1.mp4", 5000, 0, 150, 6, &why, false) || !Record(loc + "/r2.mp4", 6000, 0, 150, 6, &why, false))
        GTEST_SKIP() << why;
    const uint64_t end1 = NewestVideo(loc + "/r1.mp4"), end2 = NewestVideo(loc + "/r2.mp4");
    ASSERT_GT(end1, 5000000u);
    ASSERT_GT(end2, 6000000u);
    AddOpenRow(d.db, 1, 1, "r1.mp4", 1000, 0, 5000, 0);
    AddOpenRow(d.db, 2, 2, loc + "/r2.mp4", 2000, 0, 6000, 0);  // an absolute path is used as it is
    AddOpenRow(d.db, 3, 3, "gone.mp4", 3000, 0, 7000, 0);
    // A closed row and a zero-length interval.
    Exec(d.db, "INSERT INTO timeinterval(intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, "
               "endrecordtimemsec, isrecording) VALUES(4, 900, 5, 900, 5, 1)");
    Exec(d.db, "UPDATE timeinterval SET endrecordtime = 3050, endrecordtimemsec = 0 WHERE intervalserial = 3");

    const std::string before = d.db + ".before";
    fs::copy_file(d.db, before);
    // A failing update inside the transaction leaves the database as it was.
    fault("sql~UPDATE timeinterval SET endrecordtime");
    EXPECT_EQ(DeleteUnfinsihedPath(module.fn(), d.storage, d.date), 0);
    unsetenv("QUERNA_SQLITE_FAULT");
    const char* all = "SELECT * FROM mediafilediskmap ORDER BY mfserial";
    const char* allIntervals = "SELECT * FROM timeinterval ORDER BY intervalserial";
    EXPECT_EQ(Query(d.db, all), Query(before, all));
    EXPECT_EQ(Query(d.db, allIntervals), Query(before, allIntervals));
    EXPECT_EQ(log.countPrefix("DeleteUnfinsihedPath - recovering media ends of"), 1u) << log.dump();

    log.clear();
    EXPECT_EQ(DeleteUnfinsihedPath(module.fn(), d.storage, d.date), 0);
    EXPECT_EQ(log.count("DeleteUnfinsihedPath - check DB: " + d.db), 1u) << log.dump();
    EXPECT_EQ(log.count("DeleteUnfinsihedPath - check DB: " + d.storage + "/" + d.date + "/empty-location/" + d.date +
                        ".db"),
              1u);
    auto rows = Query(d.db, "SELECT mfserial, endcameratime, endcameratimemsec, endrecordtime, endrecordtimemsec FROM "
                            "mediafilediskmap ORDER BY mfserial");
    ASSERT_EQ(rows.size(), 2u) << "the row of the missing file goes";
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", std::to_string(end1 / 1000), std::to_string(end1 % 1000),
                                                 std::to_string(1000 + end1 / 1000 - 5000), std::to_string(end1 % 1000)}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2", std::to_string(end2 / 1000), std::to_string(end2 % 1000),
                                                 std::to_string(2000 + end2 / 1000 - 6000), std::to_string(end2 % 1000)}));
    auto intervals = Query(d.db, "SELECT intervalserial, isrecording FROM timeinterval ORDER BY intervalserial");
    EXPECT_EQ(intervals, (std::vector<std::vector<std::string>>{{"1", "0"}, {"2", "0"}, {"3", "0"}}));
    EXPECT_EQ(Query(d.db, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));

    // A missing date folder: nothing to do, nothing logged; a storage path that is a file.
    log.clear();
    EXPECT_EQ(DeleteUnfinsihedPath(module.fn(), d.storage, "2024-03-02"), 0);
    EXPECT_TRUE(log.lines().empty()) << log.dump();
    EXPECT_EQ(DeleteUnfinsihedPath(module.fn(), d.db, d.date), E_ZERC_STORAGE_NOT_LISTED);
    EXPECT_EQ(log.count("DeleteUnfinsihedPath - input argument is not Valid Directory"), 1u);
    // A failed begin or commit is logged and the walk goes on (an interval marked recording again makes
    // the database one to recover; one with nothing open is only read).
    Exec(d.db, "UPDATE timeinterval SET isrecording = 1 WHERE intervalserial = 1");
    log.clear();
    fault("begin@*");
    EXPECT_EQ(DeleteUnfinsihedPath(module.fn(), d.storage, d.date), 0);
    EXPECT_EQ(log.countPrefix("DeleteUnfinsihedPath - begin transaction failed scRet: "), 1u) << log.dump();
    fault("commit@*");
    EXPECT_EQ(DeleteUnfinsihedPath(module.fn(), d.storage, d.date), 0);
    EXPECT_EQ(log.countPrefix("DeleteUnfinsihedPath - commit failed scRet: "), 1u) << log.dump();
}

// The kill after a gap of 20 s: the row of the interval before was closed with size 0 (its file went on),
// the next interval's row names the same file, and none of its frames reached the file (the writer still
// held them). That row and its interval go; the closed row is the file's last one now and gets what the
// file holds: its newest frame as the end (the writer's last chunk died too) and the file's size. A file
// cut inside its head holds no frame: the row and its interval go, the file stays.
TEST_F(Recovery, ClosedRowWhoseFileWentOnIntoANextIntervalWithoutFrames)
{
    std::string why;
    const std::string date = "2024-03-01", storage = dir.file("storage"), loc = storage + "/" + date + "/loc1";
    fs::create_directories(loc);
    const std::string whole = dir.file("whole.3gp");
    // Video from camera 5,000.000 to 5,005.960 (the row's claimed end); the record clock runs 4,000 s behind.
    const uint64_t claimed = Record(whole, 5000, 0, 150, 6, &why, false);
    if (!claimed)
        GTEST_SKIP() << why;
    const uintmax_t size = fs::file_size(whole);
    // A time as the two columns of its seconds and milliseconds in an INSERT.
    auto columns = [](uint64_t ms) { return std::to_string(ms / 1000) + ", " + std::to_string(ms % 1000); };
    const std::string recordEnd = columns(claimed - 4000000), cameraEnd = columns(claimed);
    const struct {
        const char* what;
        uintmax_t cut;  // bytes left of the file
    } cases[] = {{"as the writer left it", size}, {"cut inside a chunk", size * 2 / 3}, {"cut inside its head", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string db = loc + "/" + date + ".db", media = loc + "/1_2024-03-01_010000.3gp";
        fs::remove(db);
        CreateDayDB(db);
        fs::copy_file(whole, media, fs::copy_options::overwrite_existing);
        fs::resize_file(media, c.cut);
        const uint64_t onFile = NewestVideo(media);
        // The writer's last chunk never reached the file: the row claims more than the file holds.
        EXPECT_LT(onFile, claimed);
        Exec(db, "INSERT INTO timeinterval(intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, "
                 "endrecordtimemsec, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, isrecording) "
                 "VALUES(1, 1000, 0, " + recordEnd + ", 5000, 0, " + cameraEnd + ", 0), (2, 1026, 0, 1026, 0, 5026, 0, 5026, 0, 1)");
        Exec(db, "INSERT INTO mediafilediskmap(mfserial, intervalserial, pathname, startrecordtime, startrecordtimemsec, "
                 "endrecordtime, endrecordtimemsec, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, "
                 "filesize) VALUES(1, 1, '1_2024-03-01_010000.3gp', 1000, 0, " + recordEnd + ", 5000, 0, " + cameraEnd + ", 0)");
        Exec(db, "INSERT INTO mediafilediskmap(mfserial, intervalserial, pathname, startrecordtime, startrecordtimemsec, "
                 "startcameratime, startcameratimemsec) VALUES(2, 2, '1_2024-03-01_010000.3gp', 1026, 0, 5026, 0)");

        EXPECT_EQ(DeleteUnfinsihedPath(module.fn(), storage, date), 0);
        const auto rows = Query(db, "SELECT mfserial, endrecordtime || '|' || endrecordtimemsec, endcameratime || '|' || "
                                    "endcameratimemsec, filesize FROM mediafilediskmap");
        const auto intervals = Query(db, "SELECT intervalserial, endrecordtime || '|' || endrecordtimemsec, endcameratime "
                                         "|| '|' || endcameratimemsec, isrecording FROM timeinterval");
        if (onFile) {
            EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                                {"1", Ms(onFile - 4000000), Ms(onFile), std::to_string(c.cut)}}));
            EXPECT_EQ(intervals, (std::vector<std::vector<std::string>>{{"1", Ms(onFile - 4000000), Ms(onFile), "0"}}));
        } else {
            EXPECT_TRUE(rows.empty()) << rows.size();
            EXPECT_TRUE(intervals.empty()) << intervals.size();
            EXPECT_EQ(fs::file_size(media), c.cut);
        }
    }
}

// A crafted day database whose open rows name files outside the storage: nothing of them is read, the
// rows go as rows without an end do, and the refusal is logged.
TEST_F(Recovery, RowsNamingFilesOutsideTheStorageAreNotRead)
{
    const std::string storage = dir.file("storage"), date = "2024-03-01";
    const std::string loc = storage + "/" + date + "/loc1";
    fs::create_directories(loc);
    const std::string db = CreateDayDB(loc + "/" + date + ".db");
    std::string why;
    const std::string outside = dir.file("outside.mp4");  // a playable file outside the storage
    if (!Record(outside, 5000, 0, 50, 1, &why, false))
        GTEST_SKIP() << why;
    const std::vector<std::string> names = {"/etc/passwd", "../../x", outside, "../../../outside.mp4"};
    for (size_t i = 0; i < names.size(); ++i)
        AddOpenRow(db, i + 1, i + 1, names[i], 1000, 0, 5000, 0);
    EXPECT_EQ(DeleteUnfinsihedPath(module.fn(), storage, date), 0);
    for (const std::string& name : names) {
        EXPECT_EQ(log.count("ParseUnfinishMedia - parse unfinished media path: " + name), 0u) << name;
        EXPECT_EQ(log.countPrefix("ResolveRowMediaPath - DB: " + db + " row path: " + name + " is outside"), 1u)
            << log.dump();
    }
    EXPECT_EQ(Query(db, "SELECT COUNT(*) FROM mediafilediskmap")[0][0], "0");
    EXPECT_EQ(Query(db, "SELECT COUNT(*) FROM timeinterval WHERE isrecording != 0")[0][0], "0");
}

// A child runs the clean-up and is killed with SIGKILL at a seeded moment within the time a whole clean-up
// takes (timed first, unkilled): the day database is as before or fully cleaned, never half.
TEST_F(Recovery, KilledInsideTheCleanUp)
{
    std::string why;
    const std::string media = dir.file("k.mp4");
    if (!Record(media, 5000, 0, 100, 4, &why, false))
        GTEST_SKIP() << why;
    const char* env = std::getenv("KESL_RECOVERY_KILL_SEED");
    const uint64_t seed = env ? std::strtoull(env, nullptr, 10) : std::random_device{}();
    std::printf("KESL_RECOVERY_KILL_SEED=%llu\n", static_cast<unsigned long long>(seed));
    std::mt19937_64 random(seed);
    const auto dayDB = [&](const std::string& name) {
        const std::string storage = dir.file(name), loc = storage + "/2024-03-01/l";
        fs::create_directories(loc);
        // The file sits beside its day database, as a recorder's do: one outside the storage is never read,
        // and its rows would go as the missing file's do.
        fs::copy_file(media, loc + "/k.mp4");
        const std::string db = CreateDayDB(loc + "/2024-03-01.db");
        for (uint64_t i = 1; i <= 40; ++i)
            AddOpenRow(db, i, i, i % 2 ? "k.mp4" : "gone.mp4", 1000, 0, 5000, 0);
        return std::make_pair(storage, db);
    };
    // killAfterUs < 0: the child runs to its end. Answers how long the child ran, in microseconds.
    const auto cleanUp = [&](const std::string& storage, int killAfterUs) {
        std::fflush(nullptr);
        const auto t0 = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            DeleteUnfinsihedPath(module.fn(), storage, "2024-03-01");
            _exit(0);
        }
        if (pid < 0) {
            // kill(-1, ...) below would signal every process of the user.
            ADD_FAILURE() << "fork failed: " << std::strerror(errno);
            return -1LL;
        }
        if (killAfterUs >= 0) {
            usleep(useconds_t(killAfterUs));
            kill(pid, SIGKILL);
        }
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
    };
    const auto state = [&](const std::string& db) {
        const auto rows = Query(db, "SELECT COUNT(*), COUNT(endrecordtime) FROM mediafilediskmap");
        const auto recording = Query(db, "SELECT COUNT(*) FROM timeinterval WHERE isrecording = 1");
        EXPECT_EQ(Query(db, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
        return rows[0][0] + " rows, " + rows[0][1] + " closed, " + recording[0][0] + " recording";
    };
    const std::string before = "40 rows, 0 closed, 40 recording", cleaned = "20 rows, 20 closed, 0 recording";

    const auto whole = dayDB("whole");
    const long long wholeUs = cleanUp(whole.first, -1);
    ASSERT_EQ(state(whole.second), cleaned);
    for (int run = 0; run < 4; ++run) {
        const auto day = dayDB("s" + std::to_string(run));
        const int waitUs = int(random() % uint64_t(wholeUs + wholeUs / 4 + 1));
        cleanUp(day.first, waitUs);
        const std::string after = state(day.second);
        std::printf("run %d: killed after %d us of a %lld-us clean-up: %s\n", run, waitUs, wholeUs, after.c_str());
        EXPECT_TRUE(after == before || after == cleaned) << "run " << run << ": " << after;
    }
}

class Dump : public Recovery {
protected:
    void SetUp() override
    {
        Recovery::SetUp();
        src = CreateDayDB(dir.file("src.db"));
        dst = CreateDayDB(dir.file("dst.db"));
    }
    bool Run(const std::string& path = "")
    {
        void *s = nullptr, *d = nullptr;
        EXPECT_EQ(ConnectDB(module.fn(), s, src), 0);
        EXPECT_EQ(ConnectDB(module.fn(), d, dst), 0);
        const bool ok = DumpDB(module.fn(), s, d, path.empty() ? src : path);
        DisconnectDB(module.fn(), s);
        DisconnectDB(module.fn(), d);
        return ok;
    }
    std::string src, dst;
};

TEST_F(Dump, EmptyTablesAndArguments)
{
    EXPECT_TRUE(Run());
    EXPECT_EQ(log.count("CLocationImpl::CopyDBInterval - Prefetch Stmt: 4c0000"), 1u) << log.dump();
    void* s = nullptr;
    ASSERT_EQ(ConnectDB(module.fn(), s, src), 0);
    Exec(src, "INSERT INTO info(key, value) VALUES('k', 'v')");
    log.clear();
    EXPECT_FALSE(DumpDB(module.fn(), s, s, ""));
    EXPECT_FALSE(DumpDB(module.fn(), nullptr, s, src));
    EXPECT_FALSE(DumpDB(nullptr, s, s, src));
    EXPECT_EQ(log.count("DumpDB - invalid argument"), 3u);
    DisconnectDB(module.fn(), s);
    EXPECT_TRUE(Query(dst, "SELECT * FROM info").empty());
}

TEST_F(Dump, RowsCopiedAndLeftOut)
{
    std::string why;
    const std::string media = dir.file("m.mp4");
    // Newest video packet 5,030.500.
    if (!Record(media, 5028, 540, 50, 1, &why))
        GTEST_SKIP() << why;
    Exec(src, "INSERT INTO timeinterval(intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, "
              "endrecordtimemsec, recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, endcameratime, "
              "endcameratimemsec, cameratimezone, cameradlsaving, isrecording, name, status, meta, protectedid) VALUES"
              "(1, 1000, 0, 1100, 5, -28800, 3600, 5000, 0, 5100, 5, -28800, 3600, 0, 'O''Brien''s door', 3, "
              "'{\"a\":1}', 'p-1'), (2, 1000, 0, 1200, 0, 0, 0, 5000, 0, 5200, 0, 0, 0, 1, NULL, NULL, NULL, NULL), "
              "(0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, NULL, NULL, NULL, NULL)");
    Exec(src, "INSERT INTO mediafilediskmap(mfserial, intervalserial, pathname, startrecordtime, startrecordtimemsec, "
              "endrecordtime, endrecordtimemsec, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, "
              "filesize) VALUES(1, 1, 'm.mp4', 1000, 0, 0, 0, 5000, 0, 0, 0, 77), "
              "(2, 1, 'm.mp4', 1000, 0, NULL, 0, 5000, 0, 0, 0, 78), (3, 1, 'gone.mp4', 1000, 0, 0, 0, 5000, 0, 0, 0, 79), "
              "(4, 2, 'closed.mp4', 1000, 0, 1200, 0, 5000, 0, 5200, 0, 80), (0, 2, 'zero.mp4', 1, 0, 2, 0, 1, 0, 2, 0, 1)");
    Exec(src, "INSERT INTO event(eventserial, recordtime, recordtimemsec, recordtimezone, recorddlsaving, cameratime, "
              "cameratimemsec, cameratimezone, cameradlsaving, eventid, value) VALUES(1, 1001, 2, 0, 0, 5001, 2, 0, 0, 9, "
              "'it''s'), (2, 1002, 0, 0, 0, 5002, 0, 0, 0, 9, NULL)");
    Exec(src, "INSERT INTO info(key, value) VALUES('friendly_name', 'O''Brien''s door')");
    EXPECT_TRUE(Run()) << log.dump();
    EXPECT_EQ(log.count("CLocationImpl::CopyDBInterval - Interval ID is NULL"), 1u);
    EXPECT_EQ(log.count("CLocationImpl::CopyDBMFDM - MFSerial is zero or pathname is NULL"), 1u);
    EXPECT_EQ(log.count("CLocationImpl::CopyDBEvent - EventValue is NULL"), 1u);

    const char* intervals = "SELECT intervalserial, endrecordtime, recordtimezone, recorddlsaving, isrecording, "
                            "quote(name), quote(status), quote(meta), quote(protectedid) FROM timeinterval ORDER BY 1";
    EXPECT_EQ(Query(dst, intervals),
              (std::vector<std::vector<std::string>>{
                  {"1", "1100", "-28800", "3600", "0", "'O''Brien''s door'", "3", "'{\"a\":1}'", "'p-1'"},
                  {"2", "1200", "0", "0", "1", "NULL", "NULL", "NULL", "NULL"}}));
    EXPECT_EQ(Query(dst, "SELECT mfserial, endrecordtime, endrecordtimemsec, endcameratime, endcameratimemsec, filesize "
                         "FROM mediafilediskmap ORDER BY 1"),
              // The rows never closed take their end and their size from the file.
              (std::vector<std::vector<std::string>>{{"1", "1030", "500", "5030", "500", std::to_string(fs::file_size(media))},
                                                     {"2", "1030", "500", "5030", "500", std::to_string(fs::file_size(media))},
                                                     {"4", "1200", "0", "5200", "0", "80"}}));
    EXPECT_EQ(Query(dst, "SELECT eventserial, value FROM event"), (std::vector<std::vector<std::string>>{{"1", "it's"}}));
    EXPECT_EQ(Query(dst, "SELECT value FROM info"), (std::vector<std::vector<std::string>>{{"O'Brien's door"}}));

    // Run again into the same destination: every row is refused (serials taken), each is logged and the
    // dump answers false.
    log.clear();
    EXPECT_FALSE(Run());
    EXPECT_EQ(log.countPrefix("CLocationImpl::CopyDBInterval - insert serial: 1 refused"), 1u) << log.dump();
    EXPECT_EQ(log.countPrefix("CLocationImpl::CopyDBMFDM - insert serial: 4 refused"), 1u) << log.dump();
}

TEST_F(Dump, SourceWithoutEventsAndStatementFailures)
{
    Exec(src, "INSERT INTO timeinterval(intervalserial, startrecordtime) VALUES(5, 1)");
    Exec(src, "INSERT INTO mediafilediskmap(mfserial, intervalserial, pathname, endrecordtime) VALUES(6, 5, 'x.mp4', 9)");
    Exec(src, "INSERT INTO info(key, value) VALUES('k', 'v')");
    Exec(src, "DROP TABLE event");
    EXPECT_FALSE(Run());
    EXPECT_EQ(log.countPrefix("CLocationImpl::CopyDBEvent - Prepare Stmt: "), 1u) << log.dump();
    EXPECT_EQ(Query(dst, "SELECT COUNT(*) FROM timeinterval")[0][0], "1");
    EXPECT_EQ(Query(dst, "SELECT COUNT(*) FROM mediafilediskmap")[0][0], "1");
    EXPECT_TRUE(Query(dst, "SELECT * FROM info").empty());

    // Each step of a table's read that fails: its warning and false.
    const struct {
        const char* rule;
        const char* warning;
    } steps[] = {
        {"create_stmt@1", "CLocationImpl::CopyDBInterval - Create Stmt: "},
        {"run@1", "CLocationImpl::CopyDBInterval - Run Stmt: "},
        {"bind@3", "CLocationImpl::CopyDBInterval - BindResultCol3: "},
        {"fetch_next@1", "CLocationImpl::CopyDBInterval - Prefetch"},
    };
    for (const auto& s : steps) {
        log.clear();
        fault(s.rule);
        EXPECT_FALSE(Run()) << s.rule;
        EXPECT_GE(log.countPrefix(s.warning), 1u) << s.rule << "\n" << log.dump();
    }
}

// The destination on a full file system: the dump answers false and the source stays as it was.
TEST_F(Dump, DestinationOnAFullDisk)
{
    // About 700 KiB of events: more than the file system holds.
    Exec(src, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
              "INSERT INTO event(eventserial, recordtime, value) SELECT i, i, printf('%.200c', 'e') FROM n");
    const std::string mnt = dir.file("mnt");
    fs::create_directories(mnt);
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=256k") != 0)
            _exit(77);
        dst = CreateDayDB(mnt + "/dst.db");
        _exit(fs::exists(dst) ? (Run() ? 1 : 0) : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no private mount namespace with a tmpfs here (needs root)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the dump answered true, 2: no destination";
    EXPECT_EQ(Query(src, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
    EXPECT_EQ(Query(src, "SELECT COUNT(*) FROM event")[0][0], "3000");
}
