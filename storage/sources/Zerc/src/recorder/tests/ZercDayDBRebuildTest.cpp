// Rebuild of a day database after a recording error: every row reaches the fresh file (an end-less row
// of an earlier crash closed at its real end), the old file stays under a free ".Fail" name, and any
// failure of the rebuild leaves the current file as the day database. A process killed in the middle of a
// rebuild leaves either the old or the complete rebuilt file, never an empty one.
#include "LocationTestSupport.h"
#include "TestPaths.h"
#include "ZercDaySalvage.h"

#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

using namespace zerc_test;

namespace {

using Rows = std::vector<std::vector<std::string>>;

const bool g_privateMounts = PrivateMounts();

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p.string(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

Rows Counts(const fs::path& db)
{
    return Query(db.string(), "SELECT (SELECT COUNT(*) FROM timeinterval), (SELECT COUNT(*) FROM mediafilediskmap), "
                              "(SELECT COUNT(*) FROM event), (SELECT COUNT(*) FROM info)");
}

std::vector<std::string> FolderNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".db") != std::string::npos)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Rebuild : public Location {
protected:
    void SetUp() override
    {
        unsetenv("QUERNA_SQLITE_FAULT");
        Location::SetUp();
        start = QuietCameraStart();
        feed.reset(new mediatest::Feed(start));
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
    ZRESULT key(uint64_t at)
    {
        mediatest::Fed& f = feed->Add(0, "h264", true, at, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0});
        return input(f.record(), eZercTrackMainVideo);
    }
    fs::path folder() const { return dayFolder(start); }
    fs::path db() const { return folder() / (folder().parent_path().filename().string() + ".db"); }
    std::string date() const { return folder().parent_path().filename().string(); }
    // A day of scripted recording with texts, events and quotes in every kind of text column.
    void prepareDay()
    {
        Script(0, 0);
        SetAVComposerMaker(&MakeScripted);
        openLocation();
        ASSERT_EQ(key(0), 0);
        ASSERT_EQ(key(1000), 0);
        ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
        Exec(db().string(), "UPDATE timeinterval SET name = 'Bob''s drive', status = 3, meta = '{\"it''s\": 1}', "
                            "protectedid = 'p''1';"
                            "INSERT INTO event(intervalserial, recordtime, recordtimemsec, recordtimezone, recorddlsaving, "
                            "cameratime, cameratimemsec, cameratimezone, cameradlsaving, eventid, value) VALUES "
                            "(1, 100, 1, 3600, 0, 200, 2, 3600, 0, 7, 'door''s open'), (1, 101, 0, 3600, 0, 201, 0, 3600, 0, 8, '');"
                            "INSERT INTO info VALUES('note', 'kept''s');");
    }
    uint32_t start = 0;
    std::unique_ptr<mediatest::Feed> feed;
    int m_generation = 0;
};

const char* const kIntervalTexts = "SELECT intervalserial, name, status, meta, protectedid FROM timeinterval ORDER BY 1";

TEST_F(Rebuild, ARecordingErrorRebuildsTheDayDatabaseWithEveryRow)
{
    std::string why;
    mediatest::Feed clip(start);
    if (!clip.AddVideo(0, mediatest::Clip::H264, false, 60, &why))
        GTEST_SKIP() << "missing tool: " << why;
    // A real file whose row lost its end, as a crash leaves it: the rebuild reads its end from the file.
    handle->dwMaxMainVideoFrames = 1000;
    openLocation();
    for (mediatest::Fed* f : clip.Interleaved())
        ASSERT_EQ(input(f->record(), eZercTrackMainVideo), 0);
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    const Rows realEnd = Query(db().string(), "SELECT mfserial, endrecordtime, endrecordtimemsec, endcameratime, "
                                              "endcameratimemsec FROM mediafilediskmap");
    ASSERT_EQ(realEnd.size(), 1u);
    Exec(db().string(), "UPDATE mediafilediskmap SET endrecordtime = NULL, endrecordtimemsec = NULL, endcameratime = NULL, "
                        "endcameratimemsec = NULL; UPDATE timeinterval SET name = 'Bob''s drive', status = 3, "
                        "meta = '{\"it''s\": 1}', protectedid = 'p''1';"
                        "INSERT INTO event(intervalserial, recordtime, recordtimemsec, recordtimezone, recorddlsaving, "
                        "cameratime, cameratimemsec, cameratimezone, cameradlsaving, eventid, value) VALUES "
                        "(1, 100, 1, 3600, 0, 200, 2, 3600, 0, 7, 'door''s open');");
    const Rows before = Counts(db());
    const Rows texts = Query(db().string(), kIntervalTexts);

    // The recording error: the next file's row cannot be written.
    Script(0, 0);
    SetAVComposerMaker(&MakeScripted);
    openLocation();
    fault("sql~INSERT INTO mediafilediskmap(intervalserial");
    log.clear();
    EXPECT_EQ(key(30000), ZRESULT(QUERNA_E_INJECTED));
    unsetenv("QUERNA_SQLITE_FAULT");
    const fs::path aside = db().string() + ".Fail";
    ASSERT_TRUE(fs::exists(aside)) << log.dump();
    EXPECT_EQ(FolderNames(folder()), (std::vector<std::string>{date() + ".db", date() + ".db.Fail"}));
    EXPECT_EQ(Counts(db()), before);
    EXPECT_EQ(Counts(aside), before);
    EXPECT_EQ(Query(db().string(), kIntervalTexts), texts);
    EXPECT_EQ(Query(db().string(), "SELECT mfserial, endrecordtime, endrecordtimemsec, endcameratime, endcameratimemsec "
                                   "FROM mediafilediskmap"),
              realEnd);
    EXPECT_EQ(Query(aside.string(), "SELECT COUNT(*) FROM mediafilediskmap WHERE endrecordtime IS NULL"), (Rows{{"1"}}));
    EXPECT_EQ(Query(db().string(), "SELECT value FROM event"), (Rows{{"door's open"}}));
    EXPECT_EQ(Query(db().string(), "SELECT value FROM info WHERE key = 'friendly_name'"), (Rows{{"Front door"}}));
    EXPECT_EQ(Query(db().string(), "PRAGMA integrity_check"), (Rows{{"ok"}}));

    // Recording goes on in the rebuilt file.
    EXPECT_EQ(key(31000), 0);
    EXPECT_EQ(key(32000), 0);
    EXPECT_EQ(Query(db().string(), "SELECT COUNT(*) FROM timeinterval"), (Rows{{"2"}}));

    // A second rebuild that day keeps ".Fail" as it is and adds ".Fail.1".
    const std::string firstAside = Slurp(aside);
    fault("sql~INSERT INTO mediafilediskmap(intervalserial");
    EXPECT_EQ(key(60000), ZRESULT(QUERNA_E_INJECTED));
    unsetenv("QUERNA_SQLITE_FAULT");
    EXPECT_TRUE(Slurp(aside) == firstAside);
    EXPECT_EQ(FolderNames(folder()),
              (std::vector<std::string>{date() + ".db", date() + ".db.Fail", date() + ".db.Fail.1"}));
    EXPECT_EQ(Counts(db()), Counts(db().string() + ".Fail.1"));
    EXPECT_EQ(key(61000), 0);
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    // The clip's interval, the one after the first rebuild, and this; the one begun by the failed key frame
    // held no packet and is gone (its end would have been the previous interval's, before its start).
    EXPECT_EQ(Query(db().string(), "SELECT COUNT(*) FROM timeinterval"), (Rows{{"3"}}));
    EXPECT_EQ(Query(db().string(), "SELECT COUNT(*) FROM timeinterval WHERE endrecordtime * 1000 + endrecordtimemsec < "
                                   "startrecordtime * 1000 + startrecordtimemsec"),
              (Rows{{"0"}}));
}

// Overwrites page `page` (1 = the first) of a database file with noise.
void Damage(const fs::path& db, long page)
{
    const long size = std::stol(Query(db.string(), "PRAGMA page_size")[0][0]);
    std::mt19937 random{unsigned(page)};
    std::string noise(size_t(size), '\0');
    for (char& ch : noise)
        ch = char(random());
    std::fstream f(db.string(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((page - 1) * size);
    f.write(noise.data(), std::streamsize(noise.size()));
    ASSERT_TRUE(f.good()) << db;
}

long RootPage(const fs::path& db, const std::string& table)
{
    return std::stol(Query(db.string(), "SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'")[0][0]);
}

const char* const kIntervalCore =
    "SELECT intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, startcameratime, "
    "startcameratimemsec, endcameratime, endcameratimemsec, recordtimezone, recorddlsaving, cameratimezone, "
    "cameradlsaving, isrecording FROM timeinterval ORDER BY intervalserial";
const char* const kFiles = "SELECT * FROM mediafilediskmap ORDER BY mfserial";

// A day recorded from a real clip whose interval table's page is then overwritten: at the next recording
// the damaged file is set aside whole, and before that every row that can be read goes into the fresh day
// database. The interval is made again from its file rows, so the first recording still plays.
TEST_F(Rebuild, ADamagedIntervalPageIsSalvagedBeforeTheFileIsSetAside)
{
    std::string why;
    mediatest::Feed clip(start);
    if (!clip.AddVideo(0, mediatest::Clip::H264, false, 250, &why))
        GTEST_SKIP() << "missing tool: " << why;
    handle->dwMaxMainVideoFrames = 50;  // five files
    openLocation();
    for (mediatest::Fed* f : clip.Interleaved())
        ASSERT_EQ(input(f->record(), eZercTrackMainVideo), 0);
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    Exec(db().string(), "INSERT INTO event(intervalserial, recordtime, recordtimemsec, recordtimezone, recorddlsaving, "
                        "cameratime, cameratimemsec, cameratimezone, cameradlsaving, eventid, value) VALUES "
                        "(1, 100, 1, 3600, 0, 200, 2, 0, 0, 7, 'door')");
    const Rows intervals = Query(db().string(), kIntervalCore), files = Query(db().string(), kFiles);
    ASSERT_EQ(intervals.size(), 1u);
    ASSERT_GE(files.size(), 5u);
    Damage(db(), RootPage(db(), "timeinterval"));
    const std::string damaged = Slurp(db());

    Script(0, 0);
    SetAVComposerMaker(&MakeScripted);
    openLocation();
    log.clear();
    EXPECT_EQ(key(60000), 0) << log.dump();
    EXPECT_EQ(key(61000), 0);
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);

    EXPECT_TRUE(Slurp(db().string() + ".bad.1") == damaged);
    EXPECT_FALSE(fs::exists(db().string() + ".new"));
    Rows after = Query(db().string(), kIntervalCore);
    ASSERT_EQ(after.size(), 2u) << log.dump();
    EXPECT_EQ(after[0], intervals[0]);
    EXPECT_EQ(after[1][0], "2") << "a serial given before is not given again";
    Rows afterFiles = Query(db().string(), kFiles);
    ASSERT_EQ(afterFiles.size(), files.size() + 1);
    afterFiles.pop_back();
    EXPECT_EQ(afterFiles, files);
    EXPECT_EQ(Query(db().string(), "SELECT intervalserial, value FROM event"), (Rows{{"1", "door"}}));
    EXPECT_EQ(Query(db().string(), "PRAGMA integrity_check"), (Rows{{"ok"}}));
    const std::string prefix = "InitDB - DB: " + db().string() + " salvaged ";
    const std::string lost = ", the table (or its rest) could not be read";
    size_t intervalsLost = 0;
    for (const auto& l : log.lines())
        intervalsLost += l.text.rfind(prefix + "intervals: 0 rows copied, 0 refused", 0) == 0 &&
                         l.text.size() > lost.size() && l.text.compare(l.text.size() - lost.size(), lost.size(), lost) == 0;
    EXPECT_EQ(intervalsLost, 1u) << log.dump();
    EXPECT_EQ(log.countPrefix(prefix + "media files: " + std::to_string(files.size()) + " rows copied, 0 refused"), 1u);
    EXPECT_EQ(log.countPrefix("InitDB - DB: " + db().string() + " salvaged: 1 intervals made again"), 1u);
}

// The salvage alone over damage of several kinds: what lies on the damaged page is lost, the rest is copied,
// the walk steps over the damage, and the counts say what was lost.
TEST_F(Rebuild, SalvageCopiesAllButTheDamagedPage)
{
    const fs::path source = dir.path() / "day.db";
    ASSERT_EQ(Utility::CreateSQLiteDB(handle, source), 0);
    std::string rows = "INSERT INTO timeinterval(intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, "
                       "endrecordtimemsec, recordtimezone, recorddlsaving, cameratimezone, cameradlsaving, isrecording) VALUES "
                       "(1, 1000, 0, 2000, 0, 3600, 0, 3600, 0, 0);";
    for (int i = 1; i <= 600; ++i)
        rows += "INSERT INTO mediafilediskmap(intervalserial, pathname, startrecordtime, startrecordtimemsec, "
                "endrecordtime, endrecordtimemsec) VALUES(1, '" + std::to_string(i) + "_a_long_enough_file_name.3gp', " +
                std::to_string(1000 + i) + ", 0, " + std::to_string(1001 + i) + ", 0);";
    Exec(source.string(), "BEGIN;" + rows + "COMMIT;");
    // The leaves of the file rows, and one in their middle with its number of rows.
    const Rows leaves = Query(source.string(), "SELECT pageno, ncell FROM dbstat WHERE name = 'mediafilediskmap' AND "
                                               "pagetype = 'leaf' ORDER BY pageno");
    ASSERT_GE(leaves.size(), 5u);
    const long middleLeaf = std::stol(leaves[leaves.size() / 2][0]);
    const uint64_t onMiddleLeaf = std::stoull(leaves[leaves.size() / 2][1]);
    const struct {
        const char* what;
        long page;
        uint64_t files, runs, intervalsMade;
        bool intervalsRead;
    } cases[] = {
        {"nothing damaged", 0, 600, 0, 0, true},
        {"the interval page", RootPage(source, "timeinterval"), 600, 0, 1, false},
        {"a leaf in the middle of the file rows", middleLeaf, 600 - onMiddleLeaf, 1, 0, true},
        {"the schema page", 1, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path damaged = dir.path() / "damaged.db", fresh = dir.path() / "fresh.db";
        fs::copy_file(source, damaged, fs::copy_options::overwrite_existing);
        fs::remove(fresh);
        if (c.page)
            Damage(damaged, c.page);
        ASSERT_EQ(Utility::CreateSQLiteDB(handle, fresh), 0);
        SalvageReport report;
        ASSERT_TRUE(SalvageDayDB(damaged, fresh, report));
        EXPECT_EQ(report.files.copied, c.files);
        EXPECT_EQ(report.files.damagedRanges, c.runs);
        EXPECT_EQ(report.files.damagedSerials >= onMiddleLeaf, c.runs > 0) << report.files.damagedSerials;
        EXPECT_EQ(report.intervals.unreadable, !c.intervalsRead);
        EXPECT_EQ(report.intervalsMade, c.intervalsMade);
        EXPECT_EQ(Query(fresh.string(), "SELECT COUNT(*) FROM mediafilediskmap"), (Rows{{std::to_string(c.files)}}));
        EXPECT_EQ(Query(fresh.string(), "PRAGMA integrity_check"), (Rows{{"ok"}}));
        if (c.files) {
            // The interval covers its rows, in the zone of the day's intervals where one was read.
            EXPECT_EQ(Query(fresh.string(), "SELECT intervalserial, startrecordtime, isrecording FROM timeinterval"),
                      (Rows{{"1", c.intervalsRead ? "1000" : "1001", "0"}}));
            // No serial given before is given again.
            Exec(fresh.string(), "INSERT INTO mediafilediskmap(pathname) VALUES('next')");
            EXPECT_EQ(Query(fresh.string(), "SELECT mfserial FROM mediafilediskmap WHERE pathname = 'next'"),
                      (Rows{{"601"}}));
        }
    }
}

// Serials the day database gave before its rebuild are not given again by the rebuilt file: rows named by a
// serial of a deleted interval (or a client's interval id) never come to belong to a later recording.
TEST_F(Rebuild, TheRebuiltFileGivesNoSerialGivenBefore)
{
    prepareDay();
    ASSERT_EQ(Query(db().string(), "SELECT MAX(intervalserial) FROM timeinterval"), (Rows{{"1"}}));
    // Intervals up to 5 and file rows up to 9 were given and deleted since.
    Exec(db().string(), "UPDATE sqlite_sequence SET seq = 5 WHERE name = 'timeinterval';"
                        "UPDATE sqlite_sequence SET seq = 9 WHERE name = 'mediafilediskmap';");
    openLocation();
    fault("sql~INSERT INTO mediafilediskmap(intervalserial");
    EXPECT_EQ(key(30000), ZRESULT(QUERNA_E_INJECTED));
    unsetenv("QUERNA_SQLITE_FAULT");
    ASSERT_TRUE(fs::exists(db().string() + ".Fail")) << log.dump();
    EXPECT_EQ(key(31000), 0);
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    EXPECT_EQ(Query(db().string(), "SELECT COUNT(*) FROM timeinterval WHERE intervalserial BETWEEN 2 AND 5"), (Rows{{"0"}}));
    EXPECT_EQ(Query(db().string(), "SELECT COUNT(*) FROM mediafilediskmap WHERE mfserial BETWEEN 2 AND 9"), (Rows{{"0"}}));
    EXPECT_EQ(Query(db().string(), "SELECT COUNT(*) FROM timeinterval WHERE intervalserial > 5"), (Rows{{"1"}}));
}

TEST_F(Rebuild, ARowRefusedByTheFreshFileLeavesTheCurrentOne)
{
    prepareDay();
    const Rows before = Counts(db());
    const std::string bytes = Slurp(db());
    openLocation();
    // The recorder's statement fails, and so does the copy of the events into the fresh file.
    fault("sql~UPDATE mediafilediskmap SET pathname;sql~INSERT INTO event(eventserial");
    log.clear();
    EXPECT_EQ(key(30000), ZRESULT(QUERNA_E_INJECTED));
    unsetenv("QUERNA_SQLITE_FAULT");
    EXPECT_EQ(log.countPrefix("CLocationImpl::ChangeDB - copy DB failed: "), 1u) << log.dump();
    EXPECT_EQ(FolderNames(folder()), (std::vector<std::string>{date() + ".db"}));
    EXPECT_FALSE(loc->pLocationImpl->HasDayConnection());
    EXPECT_EQ(Counts(db()), before);
    EXPECT_EQ(Query(db().string(), kIntervalTexts), (Rows{{"1", "Bob's drive", "3", "{\"it's\": 1}", "p'1"}}));
    // The next key frame reconnects through the check and records into the same file.
    EXPECT_EQ(key(31000), 0);
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    EXPECT_EQ(Query(db().string(), "SELECT COUNT(*) FROM timeinterval"), (Rows{{"2"}}));
    EXPECT_FALSE(Slurp(db()) == bytes);
}

TEST_F(Rebuild, AFreshFileThatCannotBeMadeOrFilledLeavesTheCurrentOne)
{
    if (!PrivateMounts())
        GTEST_SKIP() << "needs root: mounts in a private namespace";
    const struct {
        const char* what;
        bool readOnly;
    } cases[] = {{"read-only folder", true}, {"full tmpfs", false}};
    for (const auto& c : cases) {
        Mounts mounts;
        fs::create_directories(folder());
        if (!c.readOnly) {
            ASSERT_TRUE(mounts.tmpfs(folder(), 400 * 1024)) << c.what;
        }
        prepareDay();
        openLocation();
        ASSERT_EQ(key(30000), 0) << c.what;
        const Rows before = Counts(db());
        const fs::path filler = folder() / "filler";
        if (c.readOnly) {
            // A read-only view of the folder over it: the open connection still writes through the old
            // one, every new file (the journal, ".new") is refused.
            ASSERT_EQ(mount(folder().c_str(), folder().c_str(), nullptr, MS_BIND, nullptr), 0);
            ASSERT_EQ(mount(nullptr, folder().c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr), 0);
        } else {
            std::ofstream out(filler.string(), std::ios::binary);
            const std::string block(4096, 'x');
            while (out.write(block.data(), block.size()))
                out.flush();
        }
        log.clear();
        // 25 s later: the interval is closed and a new one begins, which cannot be written.
        const ZRESULT failed = key(55000);
        EXPECT_TRUE(ZERC_FAILED(failed)) << c.what << " " << std::hex << failed;
        EXPECT_EQ(log.countPrefix("CLocationImpl::ChangeDB - db: "), 1u) << c.what << log.dump();
        EXPECT_FALSE(fs::exists(db().string() + ".new")) << c.what;
        EXPECT_FALSE(fs::exists(db().string() + ".Fail")) << c.what;
        EXPECT_FALSE(loc->pLocationImpl->HasDayConnection()) << c.what;
        EXPECT_EQ(Counts(db()), before) << c.what;
        // Writable again: the next key frame records into the current file.
        if (c.readOnly)
            ASSERT_EQ(umount2(folder().c_str(), MNT_DETACH), 0);
        else
            fs::remove(filler);
        EXPECT_EQ(key(56000), 0) << c.what << log.dump();
        ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
        EXPECT_EQ(Query(db().string(), "SELECT COUNT(*) FROM timeinterval"), (Rows{{"3"}})) << c.what;
        EXPECT_EQ(Query(db().string(), "PRAGMA integrity_check"), (Rows{{"ok"}})) << c.what;
        EXPECT_FALSE(fs::exists(db().string() + ".Fail")) << c.what;
        SetAVComposerMaker(nullptr);
        fs::remove(db());
    }
}

// A child rebuilds a day database of 30,000 intervals and is killed at a seeded moment: afterwards the day
// database is the old file or the complete rebuilt one, and every earlier set-aside file is still there.
// ZERC_REBUILD_KILL_ROWS sets another size (the sanitizer build takes 10,000: the kill moments are drawn
// from the whole rebuild's time, so they spread over the same stages).
TEST(RebuildKilled, LeavesTheOldOrTheCompleteRebuiltFile)
{
    const char* rowsText = getenv("ZERC_REBUILD_KILL_ROWS");
    const long rows = rowsText ? std::strtol(rowsText, nullptr, 10) : 30000;
    ASSERT_GT(rows, 0) << "ZERC_REBUILD_KILL_ROWS";
    TempDir work;
    ASSERT_TRUE(MakeDatabases(work.path()));
    fs::create_directories(work.path() / "storage");
    const uint32_t recordSec = uint32_t(time(nullptr)) - 120;
    const std::string date = Utility::GetLocalDate(recordSec, 3600, 0);
    const fs::path db = work.path() / "storage" / date / "Cam01-Front door" / (date + ".db");
    auto child = [&]() {
        const std::string program = ZERC_DAYDB_CHILD, seconds = std::to_string(recordSec);
        const std::string workText = work.path().string();
        pid_t pid = fork();
        if (pid == 0) {
            execl(program.c_str(), program.c_str(), "rebuild", workText.c_str(), "LocCam01", seconds.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    };
    auto finish = [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // The first run makes the day database (and its first ".Fail").
    ASSERT_EQ(finish(child()), 0);
    ASSERT_TRUE(fs::exists(db));
    Exec(db.string(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) + ") "
                      "INSERT INTO timeinterval(startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, "
                      "recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, endcameratime, "
                      "endcameratimemsec, cameratimezone, cameradlsaving, isrecording, name) SELECT i, 0, i, 500, 3600, "
                      "0, i, 0, i, 500, 3600, 0, 0, 'it''s ' || i FROM n;");
    const Rows full = Counts(db);
    ASSERT_EQ(full[0][0], std::to_string(rows));
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_EQ(finish(child()), 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
    ASSERT_EQ(Counts(db), full);

    const char* seedText = getenv("ZERC_REBUILD_KILL_SEED");
    const unsigned seed = seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : unsigned(std::random_device{}());
    std::printf("rebuild kill seed: %u (set ZERC_REBUILD_KILL_SEED to repeat), whole rebuild %lld us\n", seed,
                static_cast<long long>(whole.count()));
    std::mt19937 random(seed);
    for (int run = 0; run < 5; ++run) {
        // Every set-aside file so far, with its rows.
        std::map<std::string, Rows> aside;
        for (const auto& entry : fs::directory_iterator(db.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".Fail") != std::string::npos && name.find("-journal") == std::string::npos)
                aside[name] = Counts(entry.path());
        }
        const long delay =
            long(std::uniform_int_distribution<long long>(whole.count() / 4, whole.count() * 11 / 10)(random));
        const pid_t pid = child();
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        kill(pid, SIGKILL);
        finish(pid);
        const std::string what = "run " + std::to_string(run) + " killed after " + std::to_string(delay) + " us";
        ASSERT_TRUE(fs::exists(db)) << what;
        EXPECT_EQ(Query(db.string(), "PRAGMA integrity_check"), (Rows{{"ok"}})) << what;
        EXPECT_EQ(Counts(db), full) << what;
        for (const auto& a : aside)
            EXPECT_EQ(Counts(db.parent_path() / a.first), a.second) << what << " " << a.first;
    }
    // And a rebuild after all that still finishes with every row.
    ASSERT_EQ(finish(child()), 0);
    EXPECT_EQ(Counts(db), full);
    EXPECT_FALSE(fs::exists(db.string() + ".new"));
}

} // namespace
