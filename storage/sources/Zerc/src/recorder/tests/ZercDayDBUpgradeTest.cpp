// An existing day database met by a location: every earlier generation (one SQL script each) comes out
// in the current schema without losing a row, in one transaction; files that are no usable day database
// are set aside under a free name instead of deleted; a busy file is waited for or left untouched; a
// process killed in the middle of an upgrade leaves the file untouched or fully upgraded.
#include "LocationTestSupport.h"
#include "TestPaths.h"
#include "ZercDBSchema.h"
#include "ZercDBUpgrade.h"

#include <sys/wait.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

using namespace zerc_test;

namespace {

using Rows = std::vector<std::vector<std::string>>;

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p.string(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void Load(const fs::path& db, const std::string& script, const std::string& extra = "")
{
    fs::create_directories(db.parent_path());
    Exec(db.string(), Slurp(fs::path(ZERC_DAYDB_GENERATIONS) / script) + extra);
}

std::vector<std::string> Columns(const fs::path& db, const std::string& table)
{
    std::vector<std::string> names;
    for (const auto& row : Query(db.string(), "SELECT name FROM pragma_table_info('" + table + "') ORDER BY name"))
        names.push_back(row[0]);
    return names;
}

// Everything a reader of the day database sees, table by table.
Rows Everything(const fs::path& db)
{
    Rows all;
    for (const char* sql : {"SELECT * FROM timeinterval ORDER BY intervalserial", "SELECT * FROM mediafilediskmap ORDER BY mfserial",
                            "SELECT * FROM event ORDER BY eventserial", "SELECT * FROM info ORDER BY key",
                            "SELECT type, name, sql FROM sqlite_master ORDER BY name"}) {
        const Rows part = Query(db.string(), sql);
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Rows of the columns that no upgrade step may change.
const char* const kIntervalCore =
    "SELECT intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, startcameratime, "
    "startcameratimemsec, endcameratime, endcameratimemsec, locationid, isrecording, recgroupid FROM timeinterval "
    "ORDER BY intervalserial";
const char* const kEventCore =
    "SELECT eventserial, intervalserial, mfserial, locationid, recordtime, recordtimemsec, cameratime, cameratimemsec, "
    "eventid, value FROM event ORDER BY eventserial";
const char* const kMediaAll = "SELECT * FROM mediafilediskmap ORDER BY mfserial";

class DayDBUpgrade : public HandleFixture {
protected:
    void SetUp() override
    {
        unsetenv("QUERNA_SQLITE_FAULT");
        HandleFixture::SetUp();
        fs::create_directories(dir.path() / "reference");
        ASSERT_EQ(Utility::CreateSQLiteDB(handle, reference()), 0);
    }
    void TearDown() override
    {
        unsetenv("QUERNA_SQLITE_FAULT");
        HandleFixture::TearDown();
    }
    fs::path reference() const { return dir.path() / "reference" / "current.db"; }
    fs::path dayDB(const std::string& folder) const { return dir.path() / folder / "2024-03-05" / "Cam01-Front door" / "2024-03-05.db"; }
    ZRESULT init(const fs::path& db) { return InitDB(handle, &handle->tDBFunctions, db, "Front door"); }
    void fault(const std::string& rules)
    {
        const std::string value = "#" + std::to_string(++m_generation) + ";" + rules;
        setenv("QUERNA_SQLITE_FAULT", value.c_str(), 1);
    }
    void expectCurrentSchema(const fs::path& db, const std::string& what)
    {
        for (const char* table : {"mediafilediskmap", "timeinterval", "event", "info"})
            EXPECT_EQ(Columns(db, table), Columns(reference(), table)) << what << " " << table;
        EXPECT_EQ(Query(db.string(), "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"),
                  Query(reference().string(), "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"))
            << what;
        EXPECT_EQ(Query(db.string(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
                  (Rows{{"event"}, {"info"}, {"mediafilediskmap"}, {"sqlite_sequence"}, {"timeinterval"}}))
            << what;
        EXPECT_EQ(Query(db.string(), "PRAGMA integrity_check"), (Rows{{"ok"}})) << what;
    }
    // The rows of a day database, zones included.
    static Rows Content(const fs::path& db)
    {
        Rows all;
        for (const char* sql : {kIntervalCore, kMediaAll, kEventCore,
                                "SELECT intervalserial, recordtimezone, recorddlsaving, cameratimezone, cameradlsaving "
                                "FROM timeinterval ORDER BY 1",
                                "SELECT eventserial, recordtimezone, recorddlsaving, cameratimezone, cameradlsaving "
                                "FROM event ORDER BY 1"}) {
            const Rows part = Query(db.string(), sql);
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }
    // The rows of a generation's script after a good upgrade.
    Rows upgradedContent(const std::string& script)
    {
        const fs::path db = dayDB("upgraded-" + script);
        Load(db, script);
        const char* const rules = getenv("QUERNA_SQLITE_FAULT");
        const std::string saved = rules ? rules : "";
        unsetenv("QUERNA_SQLITE_FAULT");
        EXPECT_EQ(init(db), 0) << script;
        if (rules)
            setenv("QUERNA_SQLITE_FAULT", saved.c_str(), 1);
        return Content(db);
    }
    int m_generation = 0;
};

TEST_F(DayDBUpgrade, EveryGenerationComesOutCurrentWithEveryRow)
{
    const Rows eventZonesFromIntervals = {{"1", "3600", "3600", "7200", "0"},
                                          {"2", "3600", "3600", "7200", "0"},
                                          {"3", "<NULL>", "<NULL>", "<NULL>", "<NULL>"}};
    const Rows eventZonesOwn = {{"1", "3600", "3600", "7200", "0"},
                                {"2", "3600", "3600", "7200", "0"},
                                {"3", "10800", "0", "10800", "0"}};
    const Rows noInfo = {{"1", "<NULL>", "<NULL>", "<NULL>"}, {"2", "<NULL>", "<NULL>", "<NULL>"}};
    const Rows keptInfo = {{"1", "Bob's drive", "2", "{\"k\": \"it's\"}"}, {"2", "<NULL>", "<NULL>", "<NULL>"}};
    const struct Case {
        const char* script;
        const char* extra;
        bool oldest;
        const Rows& eventZones;
        const Rows& info;
    } cases[] = {
        {"1-oldest.sql", "", true, eventZonesFromIntervals, noInfo},
        {"2-no-event-zones.sql", "", false, eventZonesFromIntervals, noInfo},
        {"3-no-interval-info.sql", "", false, eventZonesOwn, noInfo},
        {"4-zone-index-form.sql", "", false, eventZonesOwn, keptInfo},
        {"4-zone-index-form.sql", "INSERT INTO info VALUES('zerc_version_major', '11');", false, eventZonesOwn, keptInfo},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string what = c.script + std::string(" ") + c.extra;
        const fs::path db = dayDB("gen" + std::to_string(++n));
        Load(db, c.script, c.extra);
        const Rows intervals = Query(db.string(), kIntervalCore), media = Query(db.string(), kMediaAll),
                   events = Query(db.string(), kEventCore);
        const std::string original = Slurp(db);
        log.clear();
        ASSERT_EQ(init(db), 0) << what << log.dump();
        expectCurrentSchema(db, what);
        EXPECT_EQ(Query(db.string(), kIntervalCore), intervals) << what;
        EXPECT_EQ(Query(db.string(), kMediaAll), media) << what;
        EXPECT_EQ(Query(db.string(), kEventCore), events) << what;
        EXPECT_EQ(Query(db.string(), "SELECT intervalserial, recordtimezone, recorddlsaving, cameratimezone, cameradlsaving "
                                     "FROM timeinterval ORDER BY 1"),
                  (Rows{{"1", "3600", "3600", "7200", "0"}, {"2", "3600", "3600", "7200", "0"}}))
            << what;
        EXPECT_EQ(Query(db.string(), "SELECT eventserial, recordtimezone, recorddlsaving, cameratimezone, cameradlsaving "
                                     "FROM event ORDER BY 1"),
                  c.eventZones)
            << what;
        EXPECT_EQ(Query(db.string(), "SELECT intervalserial, name, status, meta FROM timeinterval ORDER BY 1"), c.info) << what;
        EXPECT_EQ(Query(db.string(), "SELECT key, value FROM info ORDER BY key"),
                  (Rows{{"friendly_name", "Front door"}, {"zerc_version_major", "14"}}))
            << what;
        EXPECT_EQ(fs::exists(db.string() + ".old"), c.oldest) << what;
        if (c.oldest) {
            EXPECT_TRUE(Slurp(db.string() + ".old") == original) << what;
            // The keys go on where the old rows ended.
            EXPECT_EQ(Query(db.string(), "SELECT name, seq FROM sqlite_sequence ORDER BY name"),
                      (Rows{{"event", "3"}, {"mediafilediskmap", "3"}, {"timeinterval", "2"}}))
                << what;
        }
        EXPECT_FALSE(fs::exists(db.string() + ".bad.1")) << what;

        // A second open finds nothing to do: zones are converted once.
        const Rows upgraded = Everything(db);
        ASSERT_EQ(init(db), 0) << what;
        EXPECT_EQ(Everything(db), upgraded) << what;
    }
}

TEST_F(DayDBUpgrade, ExistingIntervalColumnsRunNoAlter)
{
    fault("sql~ALTER TABLE timeinterval");
    const fs::path db = dayDB("has-info");
    Load(db, "4-zone-index-form.sql");
    ASSERT_EQ(init(db), 0) << log.dump();
    EXPECT_EQ(Query(db.string(), "SELECT name FROM timeinterval WHERE intervalserial = 1"), (Rows{{"Bob's drive"}}));
    EXPECT_FALSE(fs::exists(db.string() + ".bad.1"));

    // The same refusal on a generation that needs the columns: the file is set aside whole, and a fresh
    // day database takes its place with the rows salvaged from it in the form an upgrade gives them.
    const fs::path older = dayDB("needs-info");
    Load(older, "3-no-interval-info.sql");
    const std::string original = Slurp(older);
    log.clear();
    ASSERT_EQ(init(older), 0);
    EXPECT_TRUE(Slurp(older.string() + ".bad.1") == original);
    EXPECT_EQ(log.countPrefix("InitDB - DB: " + older.string() + " failed its check (0x804c00fa), set aside as: " +
                              older.string() + ".bad.1"),
              1u)
        << log.dump();
    expectCurrentSchema(older, "fresh");
    EXPECT_EQ(Content(older), upgradedContent("3-no-interval-info.sql"));
}

TEST_F(DayDBUpgrade, MissingEventIndexWithZoneColumnsStillPasses)
{
    const fs::path db = dayDB("no-index");
    fs::create_directories(db.parent_path());
    ASSERT_EQ(Utility::CreateSQLiteDB(handle, db), 0);
    Exec(db.string(), "DROP INDEX idx_ev_eventid; INSERT INTO info VALUES('zerc_version_major', '14');"
                      "INSERT INTO event(intervalserial, recordtime, recordtimezone, value) VALUES(1, 5, 3600, 'x');");
    ASSERT_EQ(init(db), 0) << log.dump();
    EXPECT_EQ(log.countPrefix("CLocationImpl::UpdateEventTable - add TZDS column scRet: "), 1u) << log.dump();
    EXPECT_EQ(Query(db.string(), "SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_ev_eventid'"), (Rows{{"0"}}));
    EXPECT_EQ(Query(db.string(), "SELECT recordtimezone, value FROM event"), (Rows{{"3600", "x"}}));
    EXPECT_FALSE(fs::exists(db.string() + ".bad.1"));
}

TEST_F(DayDBUpgrade, WithTheCheckOffAnExistingDatabaseIsUsedAsItIs)
{
    handle->bCheckExistingDB = false;
    const fs::path db = dayDB("unchecked");
    Load(db, "1-oldest.sql");
    ASSERT_EQ(init(db), 0);
    EXPECT_EQ(Query(db.string(), "SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_sequence'"), (Rows{{"0"}}));
    EXPECT_EQ(Query(db.string(), "SELECT DISTINCT recordtimezone FROM timeinterval"), (Rows{{"44"}}));
    EXPECT_FALSE(fs::exists(db.string() + ".old"));
}

TEST_F(DayDBUpgrade, FailedUpgradeOfTheOldestKindKeepsBothCopies)
{
    fault("sql~DROP TABLE");
    const fs::path db = dayDB("oldest-fails");
    Load(db, "1-oldest.sql");
    const std::string original = Slurp(db);
    ASSERT_EQ(init(db), 0) << log.dump();
    EXPECT_TRUE(Slurp(db.string() + ".old") == original);
    // Rolled back before it was set aside: no Temp table, the rows as they were.
    const fs::path bad = db.string() + ".bad.1";
    EXPECT_EQ(Query(bad.string(), "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%Temp'"), (Rows{{"0"}}));
    EXPECT_EQ(Query(bad.string(), "SELECT COUNT(*), MIN(recordtimezone) FROM timeinterval"), (Rows{{"2", "44"}}));
    expectCurrentSchema(db, "fresh");
    EXPECT_EQ(Content(db), upgradedContent("1-oldest.sql"));
}

TEST_F(DayDBUpgrade, UnusableFilesAreSetAsideUnderFreeNames)
{
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& ch : noise)
        ch = char(random());
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"random bytes", noise},
        {"a text", "not a database\n"},
        {"a database header on noise", std::string("SQLite format 3", 16) + noise},
        {"a database of other tables", ""},  // made below
    };
    const fs::path db = dayDB("unusable");
    fs::create_directories(db.parent_path());
    int n = 0;
    for (const auto& c : cases) {
        if (c.bytes.empty()) {
            Exec(db.string(), "CREATE TABLE other(a); INSERT INTO other VALUES(1);");
        } else {
            std::ofstream(db.string(), std::ios::binary) << c.bytes;
        }
        const std::string original = Slurp(db);
        log.clear();
        ASSERT_EQ(init(db), 0) << c.what << log.dump();
        const fs::path aside = db.string() + ".bad." + std::to_string(++n);
        EXPECT_TRUE(Slurp(aside) == original) << c.what;
        expectCurrentSchema(db, c.what);
        EXPECT_EQ(Query(db.string(), "SELECT value FROM info WHERE key = 'zerc_version_major'"), (Rows{{"14"}})) << c.what;
        // A fresh day database for the next case.
        fs::remove(db);
    }
    for (int i = 1; i <= n; ++i)
        EXPECT_TRUE(fs::exists(db.string() + ".bad." + std::to_string(i))) << i;
}

TEST_F(DayDBUpgrade, ADatabaseThatCannotBeOpenedNowIsLeftAlone)
{
    const fs::path db = dayDB("refused");
    Load(db, "3-no-interval-info.sql");
    const std::string original = Slurp(db);
    for (const char* rule : {"connect@*", "begin@*", "init@*"}) {
        fault(rule);
        EXPECT_EQ(init(db), ZRESULT(QUERNA_E_INJECTED)) << rule;
        EXPECT_TRUE(Slurp(db) == original) << rule;
        EXPECT_FALSE(fs::exists(db.string() + ".bad.1")) << rule;
        EXPECT_FALSE(fs::exists(db.string() + ".old")) << rule;
    }
    unsetenv("QUERNA_SQLITE_FAULT");
    ASSERT_EQ(init(db), 0);
    expectCurrentSchema(db, "after the refusals");
}

// A rebuild whose swap was cut short on a file system without hard links leaves only the complete ".new".
TEST_F(DayDBUpgrade, AMissingDayDatabaseTakesTheCompleteRebuiltFile)
{
    const fs::path db = dayDB("swap-cut");
    const fs::path rebuilt = db.string() + ".new";
    fs::create_directories(db.parent_path());
    ASSERT_EQ(Utility::CreateSQLiteDB(handle, rebuilt), 0);
    Exec(rebuilt.string(), "INSERT INTO timeinterval(startrecordtime, endrecordtime) VALUES(1, 2);"
                           "INSERT INTO info VALUES('zerc_version_major', '14');");
    ASSERT_EQ(init(db), 0);
    EXPECT_FALSE(fs::exists(rebuilt));
    EXPECT_EQ(Query(db.string(), "SELECT COUNT(*) FROM timeinterval"), (Rows{{"1"}}));
}

// The oldest kind with many rows, upgraded by a child process that is killed at a seeded moment: the
// file is then untouched or fully upgraded, zones converted once, no Temp table, never set aside.
TEST_F(DayDBUpgrade, KilledUpgradeLeavesTheFileUntouchedOrFullyUpgraded)
{
    const fs::path seedDB = dir.path() / "big" / "seed.db";
    fs::create_directories(seedDB.parent_path());
    Exec(seedDB.string(), Slurp(fs::path(ZERC_DAYDB_GENERATIONS) / "1-oldest.sql") +
                              "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 100099) "
                              "INSERT INTO timeinterval(intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, "
                              "endrecordtimemsec, recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, "
                              "endcameratime, endcameratimemsec, cameratimezone, cameradlsaving, locationid, isrecording, "
                              "recgroupid) SELECT i, 1709600000 + i, 0, 1709600001 + i, 0, 44, 1, 1709607200 + i, 0, "
                              "1709607201 + i, 0, 40, 0, 7, 0, 1 FROM n;");
    auto run = [&](const fs::path& db) {
        const std::string program = ZERC_DAYDB_CHILD;
        pid_t pid = fork();
        if (pid == 0) {
            execl(program.c_str(), program.c_str(), "upgrade", db.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    };
    // How long a whole upgrade takes here, to spread the kills over it.
    const fs::path timed = dir.path() / "big" / "timed.db";
    fs::copy_file(seedDB, timed);
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    ASSERT_EQ(waitpid(run(timed), &status, 0) > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(Query(timed.string(), "SELECT COUNT(*), MIN(recordtimezone), MAX(recordtimezone) FROM timeinterval"),
              (Rows{{"100002", "3600", "3600"}}));

    const char* seedText = getenv("ZERC_UPGRADE_KILL_SEED");
    const unsigned seed = seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : unsigned(std::random_device{}());
    std::printf("upgrade kill seed: %u (set ZERC_UPGRADE_KILL_SEED to repeat), whole upgrade %lld us\n", seed,
                static_cast<long long>(whole.count()));
    std::mt19937 random(seed);
    int untouched = 0, upgraded = 0;
    for (int run_ = 0; run_ < 5; ++run_) {
        const fs::path db = dir.path() / "big" / ("run" + std::to_string(run_)) / "2024-03-05.db";
        fs::create_directories(db.parent_path());
        fs::copy_file(seedDB, db);
        // From a quarter of the way in to a little after the end: some kills land before the commit, some after.
        const long delay = long(std::uniform_int_distribution<long long>(whole.count() / 4, whole.count() * 11 / 10)(random));
        const pid_t pid = run(db);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        const std::string what = "run " + std::to_string(run_) + " killed after " + std::to_string(delay) + " us";
        EXPECT_EQ(Query(db.string(), "PRAGMA integrity_check"), (Rows{{"ok"}})) << what;
        EXPECT_EQ(Query(db.string(), "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%Temp'"), (Rows{{"0"}})) << what;
        const Rows zones = Query(db.string(), "SELECT COUNT(*), MIN(recordtimezone), MAX(recordtimezone), "
                                              "(SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_sequence') FROM timeinterval");
        if (zones == Rows{{"100002", "44", "44", "0"}})
            ++untouched;
        else if (zones == Rows{{"100002", "3600", "3600", "1"}})
            ++upgraded;
        else
            ADD_FAILURE() << what << ": neither untouched nor upgraded: " << zones[0][0] << " " << zones[0][1] << " "
                          << zones[0][2] << " " << zones[0][3];
        // Whatever the kill left, the next open finishes the work once.
        ASSERT_EQ(init(db), 0) << what;
        EXPECT_EQ(Query(db.string(), "SELECT COUNT(*), MIN(recordtimezone), MAX(recordtimezone) FROM timeinterval"),
                  (Rows{{"100002", "3600", "3600"}}))
            << what;
        EXPECT_EQ(Query(db.string(), "SELECT value FROM info WHERE key = 'zerc_version_major'"), (Rows{{"14"}})) << what;
        for (const auto& entry : fs::directory_iterator(db.parent_path()))
            EXPECT_EQ(entry.path().filename().string().find(".bad"), std::string::npos) << what << " " << entry.path();
    }
    std::printf("untouched %d, upgraded %d\n", untouched, upgraded);
}

// ---------------------------------------------------------------- on the recording road

// Holds a day database with the sqlite3 shell in an exclusive transaction.
class ShellLock {
public:
    ShellLock(const fs::path& db, const fs::path& flag, int releaseAfterSeconds)
    {
        m_pipe = popen(("sqlite3 " + mediatest::Quote(db.string()) + " >/dev/null").c_str(), "w");
        if (!m_pipe)
            return;
        std::fprintf(m_pipe, "BEGIN EXCLUSIVE;\n.system touch %s\n", mediatest::Quote(flag.string()).c_str());
        if (releaseAfterSeconds) {
            std::fprintf(m_pipe, ".system sleep %d\nCOMMIT;\n", releaseAfterSeconds);
            m_released = true;
        }
        std::fflush(m_pipe);
        for (int i = 0; i < 1000 && !fs::exists(flag); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        m_held = fs::exists(flag);
    }
    ~ShellLock() { release(); }
    bool held() const { return m_held; }
    void release()
    {
        if (!m_pipe)
            return;
        if (!m_released)
            std::fputs("COMMIT;\n", m_pipe);
        pclose(m_pipe);
        m_pipe = nullptr;
    }

private:
    std::FILE* m_pipe = nullptr;
    bool m_held = false;
    bool m_released = false;
};

class DayDBOnTheRoad : public Location {
protected:
    void SetUp() override
    {
        Location::SetUp();
        Script(0, 0);
        SetAVComposerMaker(&MakeScripted);
        start = QuietCameraStart();
        feed.reset(new mediatest::Feed(start));
    }
    // A main-video key frame `at` ms after the start.
    ZRESULT key(uint64_t at)
    {
        mediatest::Fed& f = feed->Add(0, "h264", true, at, {0, 0, 0, 1, 0x65, 1}, {0, 0, 0, 0});
        return input(f.record(), eZercTrackMainVideo);
    }
    fs::path db() const
    {
        const fs::path f = dayFolder(start);
        return f / (f.parent_path().filename().string() + ".db");
    }
    uint32_t start = 0;
    std::unique_ptr<mediatest::Feed> feed;
};

TEST_F(DayDBOnTheRoad, ADayDatabaseOfRandomBytesIsSetAsideAndRecordingGoesOn)
{
    fs::create_directories(db().parent_path());
    std::string noise(2048, '\0');
    std::mt19937 random(11);
    for (char& ch : noise)
        ch = char(random());
    std::ofstream(db().string(), std::ios::binary) << noise;
    openLocation();
    EXPECT_EQ(key(0), 0) << log.dump();
    EXPECT_EQ(key(1000), 0);
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    EXPECT_TRUE(Slurp(db().string() + ".bad.1") == noise);
    EXPECT_EQ(Query(db().string(), "SELECT COUNT(*) FROM timeinterval"), (Rows{{"1"}}));
    EXPECT_EQ(Query(db().string(), "SELECT COUNT(*) FROM mediafilediskmap"), (Rows{{"1"}}));
    EXPECT_EQ(log.countPrefix("InitDB - DB: " + db().string() + " failed its check"), 1u) << log.dump();
}

// A template an older version left (here one without the interval texts, in the index zone form) is not
// copied where no day database stood: the new day's database is built from this version's statements, so
// the first key frame of the day is taken and its interval has every column.
TEST_F(DayDBOnTheRoad, AnOlderTemplateIsNotCopiedAsANewDaysDatabase)
{
    const fs::path older = Utility::GetZercDBPath(handle, KRVN::SDK::Zerc::szDBTemplateName);
    fs::remove(older);
    Load(older, "3-no-interval-info.sql", "DELETE FROM timeinterval; DELETE FROM mediafilediskmap; DELETE FROM event;");
    const std::string template_ = Slurp(older);
    openLocation();
    log.clear();
    EXPECT_EQ(key(0), 0) << log.dump();
    EXPECT_EQ(key(1000), 0);
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    EXPECT_EQ(Query(db().string(), "SELECT COUNT(*) FROM timeinterval WHERE name IS NULL AND status IS NULL AND meta "
                                   "IS NULL"),
              (Rows{{"1"}}));
    EXPECT_EQ(Query(db().string(), "SELECT COUNT(*) FROM mediafilediskmap"), (Rows{{"1"}}));
    EXPECT_EQ(log.countPrefix("CreateSQLiteDatabase - template: " + older.string() + " is not of this version's schema"),
              1u)
        << log.dump();
    EXPECT_TRUE(Slurp(older) == template_) << "a template is never overwritten";
    for (const auto& entry : fs::directory_iterator(db().parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".bad"), std::string::npos) << entry.path();
}

TEST_F(DayDBOnTheRoad, ABusyDayDatabaseIsWaitedForOrLeftUntouched)
{
    openLocation();
    ASSERT_EQ(key(0), 0);
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    ASSERT_EQ(Query(db().string(), "SELECT COUNT(*) FROM timeinterval"), (Rows{{"1"}}));

    // Held for a second: the busy timeout waits it out.
    {
        ShellLock lock(db(), dir.path() / "held-1", 1);
        ASSERT_TRUE(lock.held()) << "the sqlite3 shell did not take the lock";
        openLocation();
        EXPECT_EQ(key(30000), 0) << log.dump();
        ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    }
    EXPECT_EQ(Query(db().string(), "SELECT COUNT(*) FROM timeinterval"), (Rows{{"2"}}));

    // Held longer than the busy timeout: the set-up fails with the busy status and touches nothing.
    ShellLock lock(db(), dir.path() / "held-2", 0);
    ASSERT_TRUE(lock.held());
    const std::string before = Slurp(db());
    openLocation();
    log.clear();
    EXPECT_EQ(key(60000), ZRESULT(QUERNA_E_SQLITE_BASE | 5)) << log.dump();
    EXPECT_TRUE(Slurp(db()) == before);
    lock.release();
    // The first key frame after the release records into the same file.
    EXPECT_EQ(key(61000), 0) << log.dump();
    ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
    EXPECT_EQ(Query(db().string(), "SELECT COUNT(*) FROM timeinterval"), (Rows{{"3"}}));
    for (const auto& entry : fs::directory_iterator(db().parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".bad"), std::string::npos) << entry.path();
}

} // namespace
