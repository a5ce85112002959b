// Day-database primitives, version and friendly-name rows, interval settings, dates and removal.
#include "DBTestSupport.h"
#include "ZercDBHandle.h"
#include "ZercDBInfo.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"
#include "ZercDBModule.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <map>
#include <string>

#include <sys/resource.h>

using namespace KRVN::SDK::Zerc::Utility;
using namespace zerc_test;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Gives each test its own database file with an open connection. TearDown closes the connection
// while module and dir still exist, since members are destroyed only after it and in reverse
// order.
class DayDB : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body but not TearDown, which then gets the null
    // connection; DisconnectDB accepts that.
    void SetUp() override
    {
        ASSERT_EQ(module.status, 0);
        path = dir.file("2024-03-01.db");
        ASSERT_EQ(ConnectDB(module.fn(), connection, path), 0);
        ASSERT_NE(connection, nullptr);
    }
    void TearDown() override { DisconnectDB(module.fn(), connection); }
    // Takes several statements in one string and turns the module's status into the ZRESULT that
    // the tests compare.
    ZRESULT exec(const std::string& sql) { return DBStatus(module.table.pfExecute(connection, sql.c_str(), sql.size())); }

    TempDir dir;
    LoadedModule module;
    LogCapture log;
    std::string path;
    void* connection = nullptr;
};

// Separates three outcomes that callers must not mix up: a value, a row holding NULL, and no row
// at all.
TEST_F(DayDB, SingleValueReads)
{
    // One row has a NULL text and the other a NULL number, so each helper can be pointed at either
    // kind.
    ASSERT_EQ(exec("CREATE TABLE t(n INTEGER, s TEXT); INSERT INTO t VALUES(42, NULL); INSERT INTO t VALUES(NULL, 'x');"), 0);
    uint64_t value = 99;
    EXPECT_EQ(GetQWORDValueFromDB(module.fn(), connection, "SELECT n FROM t WHERE n = 42", &value), 0);
    EXPECT_EQ(value, 42u);
    EXPECT_TRUE(log.lines().empty()) << log.dump();

    // Without a row the status is neither 0 nor a change to the output: 99 stays, so a default set
    // by the caller survives.
    value = 99;
    EXPECT_EQ(GetQWORDValueFromDB(module.fn(), connection, "SELECT n FROM t WHERE n = 1", &value), (ZRESULT)0x004C0000);
    EXPECT_EQ(value, 99u);
    EXPECT_EQ(log.count("GetQWORDValueFromDB - cannot prefetch stmt"), 1u) << log.dump();
    EXPECT_EQ(log.lines().size(), 1u);

    log.clear();
    // An unknown table already fails when the statement is prepared, so another step is logged
    // than for a missing row.
    EXPECT_TRUE(ZERC_FAILED(GetQWORDValueFromDB(module.fn(), connection, "SELECT n FROM nowhere", &value)));
    EXPECT_EQ(log.count("GetQWORDValueFromDB - cannot prepare stmt"), 1u) << log.dump();

    // A NULL text counts as a value and replaces the default with an empty string. Only a missing
    // row, tested further down, keeps the default.
    std::string text = "default";
    EXPECT_EQ(GetTEXTValueFromDB(module.fn(), connection, "SELECT s FROM t WHERE n = 42", text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(GetTEXTValueFromDB(module.fn(), connection, "SELECT s FROM t WHERE n IS NULL", text), 0);
    EXPECT_EQ(text, "x");
    text = "default";
    EXPECT_EQ(GetTEXTValueFromDB(module.fn(), connection, "SELECT s FROM t WHERE 0", text), (ZRESULT)0x004C0000);
    EXPECT_EQ(text, "default");
    EXPECT_EQ(log.count("GetTEXTValueFromDB - cannot prefetch stmt"), 1u) << log.dump();
}

TEST_F(DayDB, InfoTableAndConnections)
{
    // The second creation fails, so code that may meet an existing info table has to check for it
    // first.
    EXPECT_EQ(CreateInfoTable(module.fn(), connection), 0);
    EXPECT_TRUE(ZERC_FAILED(CreateInfoTable(module.fn(), connection)));

    void* none = nullptr;
    DisconnectDB(module.fn(), none); // nothing to do
    EXPECT_EQ(none, nullptr);

    // A folder is no database file: the connection stays NULL and the failure is logged.
    void* bad = reinterpret_cast<void*>(0x1);
    log.clear();
    EXPECT_TRUE(ZERC_FAILED(ConnectDB(module.fn(), bad, dir.path())));
    EXPECT_EQ(bad, nullptr);
    EXPECT_EQ(log.countPrefix("ConnectDB - DB: " + dir.path().string() + " connect failed scRet: "), 1u) << log.dump();
}

// Writing the version is repeatable: the second call finds the key and updates it, so one row
// remains while both calls are logged.
TEST_F(DayDB, VersionStamp)
{
    EXPECT_TRUE(SetZercVersionToDB(module.fn(), connection));
    EXPECT_TRUE(SetZercVersionToDB(module.fn(), connection));
    EXPECT_EQ(Query(path, "SELECT key, value FROM info"), (Rows{{"zerc_version_major", "14"}}));
    EXPECT_EQ(log.count("SetZercVersionToDB - 14"), 2u) << log.dump();
    EXPECT_EQ(log.lines()[0].level, G_LOG_LEVEL_MESSAGE);
    EXPECT_TRUE(IsTZDSOffsetDB(module.fn(), connection));

    // Two version rows already: both are updated.
    ASSERT_EQ(exec("UPDATE info SET value = '2'; INSERT INTO info VALUES('zerc_version_major', '1');"), 0);
    EXPECT_TRUE(SetZercVersionToDB(module.fn(), connection));
    EXPECT_EQ(Query(path, "SELECT value FROM info WHERE key = 'zerc_version_major'"), (Rows{{"14"}, {"14"}}));
}

// Each text must come back byte for byte, including quotes that are already doubled and text that
// looks like SQL. A name pasted into the statement without quoting would break it or change other
// data.
TEST_F(DayDB, FriendlyNameIsStoredExactly)
{
    for (const std::string name : {"O'Brien's door", "", "'; DROP TABLE info; --", "second ''name''"}) {
        EXPECT_TRUE(SetLocationFriendlyName(module.fn(), connection, name)) << name;
        EXPECT_EQ(Query(path, "SELECT value FROM info WHERE key = 'friendly_name'"), (Rows{{name}})) << name;
    }
    // Four names were written one after the other and one row is left: each write replaced the
    // last, and the table outlived the DROP TABLE text.
    EXPECT_EQ(Query(path, "SELECT COUNT(*) FROM info"), (Rows{{"1"}}));
    EXPECT_EQ(log.count("SetLocationFriendlyName - O'Brien's door"), 1u) << log.dump();
}

// The check is needed below version 3, and also when the info table or the version row is missing
// or the version is 0.
TEST_F(DayDB, FirstUnitCheckFollowsTheVersion)
{
    // Closes the fixture's own database; the cases use separate files that the check opens by
    // path.
    DisconnectDB(module.fn(), connection);
    // Versions 2 and 3 sit on both sides of the limit. 11 and 14 guard the comparison as numbers:
    // as texts, 11 would sort before 3 and wrongly ask for the check.
    struct Case {
        const char* setup;
        bool need;
    } cases[] = {
        {"CREATE TABLE other(a);", true},
        {"CREATE TABLE info(key TEXT, value TEXT);", true},
        {"CREATE TABLE info(key TEXT, value TEXT); INSERT INTO info VALUES('zerc_version_major','0');", true},
        {"CREATE TABLE info(key TEXT, value TEXT); INSERT INTO info VALUES('zerc_version_major','2');", true},
        {"CREATE TABLE info(key TEXT, value TEXT); INSERT INTO info VALUES('zerc_version_major','3');", false},
        {"CREATE TABLE info(key TEXT, value TEXT); INSERT INTO info VALUES('zerc_version_major','11');", false},
        {"CREATE TABLE info(key TEXT, value TEXT); INSERT INTO info VALUES('zerc_version_major','14');", false},
    };
    // Numbers the files so that each setup starts from an empty database.
    int n = 0;
    for (const auto& c : cases) {
        const std::string p = dir.file("f" + std::to_string(n++) + ".db");
        Exec(p, c.setup);
        EXPECT_EQ(IsNeedCheckFirstUnitSec(module.fn(), p), c.need) << c.setup;
    }
    // A missing file needs no check, and asking must not create it, which opening an SQLite
    // database can do by default.
    EXPECT_FALSE(IsNeedCheckFirstUnitSec(module.fn(), dir.file("missing.db")));
    EXPECT_FALSE(fs::exists(dir.file("missing.db")));
}

// Covers both ways of naming the row, by start time and by serial number, and the limits on what
// may be written: a few exact column names, and for status only a whole number.
TEST_F(DayDB, IntervalSettingsQuoteTextsAndRefuseOtherColumns)
{
    t_zerc_db_handle handle;
    // Only the function table of the handle is filled, which is all these updates need here.
    handle.tDBFunctions = module.table;
    ASSERT_EQ(exec(KRVN::SDK::Zerc::aszCreateDBCmd[1]), 0);
    // Two rows with different start times, so an update that loses its WHERE clause shows up in
    // the second one.
    ASSERT_EQ(exec("INSERT INTO timeinterval(startrecordtime, startrecordtimemsec, name) VALUES(100, 5, 'a');"
                   "INSERT INTO timeinterval(startrecordtime, startrecordtimemsec, name) VALUES(200, 0, 'b');"),
              0);
    // Matches the first row only, by its second and its millisecond together.
    const TZERC_TIMEPOINT first{100, 5};
    // The second name tries to close the quote and comment out the WHERE clause, the third to add
    // more columns to the SET list. The query after each update shows that status, meta and row b
    // are unchanged.
    const std::string names[] = {"O'Brien's door", "x' WHERE 1=1; --", "z', status = 9, meta = 'm"};
    for (const std::string& name : names) {
        ASSERT_EQ(UpdateTimeintervalInfo(&handle, connection, "name", name, first), 0) << name;
        EXPECT_EQ(Query(path, "SELECT name, status, meta FROM timeinterval ORDER BY intervalserial"),
                  (Rows{{name, "<NULL>", "<NULL>"}, {"b", "<NULL>", "<NULL>"}}));
    }
    ASSERT_EQ(UpdateTimeintervalInfo(&handle, connection, "meta", "it's meta", 2u), 0);
    // The largest unsigned 64-bit number is accepted. It does not fit SQLite's signed 64-bit
    // integer, so the column holds it as a real.
    ASSERT_EQ(UpdateTimeintervalInfo(&handle, connection, "status", "18446744073709551615", 2u), 0);
    EXPECT_EQ(Query(path, "SELECT meta, typeof(status) FROM timeinterval WHERE intervalserial = 2"),
              (Rows{{"it's meta", "real"}}));
    ASSERT_EQ(UpdateTimeintervalInfo(&handle, connection, "status", "3", 2u), 0);
    EXPECT_EQ(Query(path, "SELECT status FROM timeinterval WHERE intervalserial = 2"), (Rows{{"3"}}));

    log.clear();
    // Column names cannot be bound or quoted as values, so they are compared with a fixed list.
    // The match is exact: NAME is refused although SQL itself ignores case.
    for (const char* column : {"isrecording", "name = 'x', status", "", "NAME"}) {
        EXPECT_EQ(UpdateTimeintervalInfo(&handle, connection, column, "1", 2u), (ZRESULT)0x80000003) << column;
    }
    // Status goes into the statement without quotes, so only digits may pass. The long number has
    // digits only but is above 18446744073709551615, the largest value accepted before.
    for (const char* status : {"", "1 OR 1=1", "-1", "2x", "99999999999999999999", "1.5"}) {
        EXPECT_EQ(UpdateTimeintervalInfo(&handle, connection, "status", status, 2u), (ZRESULT)0x80000003) << status;
    }
    // Four columns and six status values were refused, and each refusal left one line.
    EXPECT_EQ(log.countPrefix("UpdateTimeintervalInfo - refused column: "), 10u) << log.dump();
    // The 3 written earlier is still there, so no refused call reached the database.
    EXPECT_EQ(Query(path, "SELECT status FROM timeinterval ORDER BY intervalserial"), (Rows{{"<NULL>"}, {"3"}}));

    // A failing statement is logged with the statement and passed on.
    ASSERT_EQ(exec("DROP TABLE timeinterval"), 0);
    log.clear();
    // The table is gone, so the statement itself must fail, after the column and value have passed
    // their checks.
    const ZRESULT sc = UpdateTimeintervalInfo(&handle, connection, "status", "4", TZERC_TIMEPOINT{1, 2});
    EXPECT_TRUE(ZERC_FAILED(sc));
    // The expected line is built with the returned code, so the test does not depend on which code
    // the database chooses.
    char expected[200];
    std::snprintf(expected, sizeof expected,
                  "UpdateTimeintervalInfo - execute SQLCmd: UPDATE timeinterval SET status = 4 WHERE startrecordtime "
                  "= 1 AND startrecordtimemsec = 2 failed scRet: %x",
                  static_cast<unsigned>(sc));
    EXPECT_EQ(log.count(expected), 1u) << log.dump();
}

// A row writer stores every value exactly as given on the connection it is handed, with the module's bind
// entry or, without it, through the text; a failing row answers the same status either way, and the rows
// after it are written.
TEST_F(DayDB, RowWriterStoresValuesExactlyOnTheConnectionItIsGiven)
{
    const std::string other = dir.file("2024-03-02.db");
    void* second = nullptr;
    ASSERT_EQ(ConnectDB(module.fn(), second, other), 0);
    // The same table in both files, so a row that went to the wrong connection would be stored
    // there and show up in the final queries.
    for (void* c : {connection, second}) {
        // UNIQUE on n is what makes the repeated row further down fail.
        const std::string sql = "CREATE TABLE r(mode TEXT, n INTEGER UNIQUE, s TEXT)";
        ASSERT_EQ(DBStatus(module.table.pfExecute(c, sql.c_str(), sql.size())), 0);
    }
    // A copy of the function table without the bind entry forces the writer to put values into the
    // statement text; the module's own table stays as it is.
    TQUERNASO_WORKING_FN textOnly = module.table;
    textOnly.pfBindParam = nullptr;
    std::map<std::string, std::vector<ZRESULT>> failures;
    for (const auto* table : {&module.table, &textOnly}) {
        const std::string mode = table->pfBindParam ? "bound" : "text";
        // Shifts the numbers of the second pass by 100, so that its rows do not collide with those
        // of the first: base + 1 is 1 when bound and 101 as text.
        const int64_t base = table->pfBindParam ? 0 : 100;
        // One writer serves both connections in turn, so a statement prepared for one must not be
        // run on the other.
        CRowWriter writer(table, "INSERT INTO r(mode, n, s) VALUES(?1, ?2, ?3)");
        // The value itself contains ?3. In text mode it must not be taken for a placeholder once
        // it has been inserted.
        EXPECT_EQ(writer.Run(connection, {mode, base + 1, std::string("O'Brien's ?3 '; DROP TABLE r; --")}), 0) << mode;
        // 4294967295 is beyond a signed 32-bit integer, and the empty text must be stored as
        // empty, not as NULL.
        EXPECT_EQ(writer.Run(second, {mode, base + 4294967295, std::string()}), 0) << mode;
        // Repeats n from the first row and fails on UNIQUE. The next call must work again, so the
        // writer may not stay stuck in the failed state.
        failures[mode].push_back(writer.Run(connection, {mode, base + 1, std::string("twice")}));
        EXPECT_EQ(writer.Run(connection, {mode, base - 2, std::string("after ''the'' failure")}), 0) << mode;
        // Without a connection the writer answers with a status of its own, and the row appears in
        // neither file.
        EXPECT_EQ(writer.Run(nullptr, {mode, base + 5, mode}), E_ZERC_DB_ACCESS) << mode;
        // A statement for a table that does not exist fails for every row, whereas the repeated
        // key fails for one row only.
        CRowWriter missing(table, "INSERT INTO missing(n) VALUES(?1)");
        failures[mode].push_back(missing.Run(connection, {base}));
        // Releasing here ends the use of both connections before second is disconnected below.
        writer.Release();
        missing.Release();
    }
    // A caller must not be able to tell from the status which of the two ways was used. Each list
    // holds the repeated key first and the missing table second.
    EXPECT_EQ(failures["bound"], failures["text"]);
    EXPECT_EQ(failures["bound"], (std::vector<ZRESULT>{ZRESULT(0x804D0813), ZRESULT(0x804D0001)}));
    DisconnectDB(module.fn(), second);
    // Rows come back in the order they were written. The row named twice is absent, and n shows
    // the base: -2 is 0 - 2 and 98 is 100 - 2.
    EXPECT_EQ(Query(path, "SELECT mode, n, s FROM r ORDER BY rowid"),
              (Rows{{"bound", "1", "O'Brien's ?3 '; DROP TABLE r; --"},
                    {"bound", "-2", "after ''the'' failure"},
                    {"text", "101", "O'Brien's ?3 '; DROP TABLE r; --"},
                    {"text", "98", "after ''the'' failure"}}));
    EXPECT_EQ(Query(other, "SELECT mode, n, s FROM r ORDER BY rowid"),
              (Rows{{"bound", "4294967295", ""}, {"text", "4294967395", ""}}));
}

// Accepts several spellings, such as slashes, single digits, month names and doubled dashes, and
// always answers in the form 2024-02-29. Text that is no real date, like February 30, or has
// something after the date gives an empty string.
TEST(DayDBDates, DateTexts)
{
    LogCapture log;
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"2024-03-01", "2024-02-29"}, {"2023-01-01", "2022-12-31"}, {"2024/3/1", "2024-02-29"},
                 {"2023-Mar-01", "2023-02-28"}, {"1970-01-02", "1970-01-01"}, {"", ""},
                 {"yesterday", ""},             {"2023-02-30", ""},
                 {"2024-03-01x", ""},           {"02021-M'0", ""},
                 {"2024-99999999999-01", ""},   {"2024--03--01", "2024-02-29"}};
    size_t failures = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(GetPreviousDateString(c.in), c.out) << c.in;
        // An empty expected text marks a failure. Six of the twelve cases are such, and each must
        // leave exactly one log line.
        failures += *c.out ? 0 : 1;
    }
    EXPECT_EQ(log.countPrefix("GetPreviousDateString - got date before: "), failures) << log.dump();
    EXPECT_EQ(log.lines().size(), failures);

    // 86399 is the last second of the first day and 86400 the first of the next. The largest
    // 32-bit second divided by 86400 gives day 49710, which is 2106-02-07.
    EXPECT_EQ(GetDateByTimeStamp(86399), boost::gregorian::date(1970, 1, 1));
    EXPECT_EQ(GetDateByTimeStamp(86400), boost::gregorian::date(1970, 1, 2));
    EXPECT_EQ(GetDateByTimeStamp(0xFFFFFFFFu), boost::gregorian::date(2106, 2, 7));
}

// A limit whose seconds are 0 means no limit, even with 500 ms beside it. Otherwise the limit
// itself is still allowed: forward it is reached at 100.001 for a limit of 100.000, backward at
// 99.999.
TEST(DayDBDates, LimitTime)
{
    struct Case {
        bool backward;
        TZERC_TIMEPOINT limit, point;
        bool reached;
    } cases[] = {
        {false, {0, 500}, {0, 0}, false},       {false, {0, 500}, {0xFFFFFFFF, 999}, false},
        {true, {0, 500}, {0, 0}, false},        {false, {100, 0}, {100, 0}, false},
        {false, {100, 0}, {100, 1}, true},      {false, {100, 0}, {101, 0}, true},
        {false, {100, 0}, {99, 999}, false},    {true, {100, 0}, {99, 999}, true},
        {true, {100, 0}, {100, 0}, false},      {true, {100, 0}, {100, 1}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReachedLimitTime(c.backward, c.limit, c.point), c.reached)
            << c.backward << " " << c.limit.dwSec << "." << c.limit.dwMSec << " " << c.point.dwSec << "." << c.point.dwMSec;
    }
}

TEST(DayDBFiles, RemoveAllFilesCountsAndStaysInsideTheTree)
{
    TempDir dir;
    // Starting from 7 shows that the call resets both counters itself, even when there is nothing
    // to remove.
    uint32_t attempts = 7, failures = 7;
    RemoveAllFiles(dir.path() / "missing", true, attempts, failures);
    EXPECT_EQ(attempts, 0u);
    EXPECT_EQ(failures, 0u);

    std::ofstream(dir.file("one")) << "1";
    RemoveAllFiles(dir.file("one"), true, attempts, failures);
    EXPECT_EQ(attempts, 1u);
    EXPECT_FALSE(fs::exists(dir.file("one")));

    const fs::path tree = dir.path() / "tree";
    fs::create_directories(tree / "empty");
    std::ofstream((tree / "a").string()) << "a";
    std::ofstream((tree / "b").string()) << "b";
    RemoveAllFiles(tree, true, attempts, failures);
    // Folders count as well as files: tree, empty, a and b.
    EXPECT_EQ(attempts, 4u);
    EXPECT_EQ(failures, 0u);
    EXPECT_FALSE(fs::exists(tree));

    // A link to a folder outside the tree is removed as a link; what it points to stays.
    const fs::path outside = dir.path() / "outside";
    fs::create_directories(outside);
    std::ofstream((outside / "keep").string()) << "k";
    fs::create_directories(tree);
    fs::create_directory_symlink(outside, tree / "link");
    RemoveAllFiles(tree, true, attempts, failures);
    // The folder and the link in it make two. Following the link would have counted keep as well
    // and deleted it.
    EXPECT_EQ(attempts, 2u);
    EXPECT_EQ(failures, 0u);
    EXPECT_TRUE(fs::exists(outside / "keep"));
}

// Passing false turns the pause on, so even a single file takes at least 100 ms; the other
// removals pass true to avoid the wait.
TEST(DayDBFiles, PauseFollowsEachRemovalUnlessSwitchedOff)
{
    TempDir dir;
    std::ofstream(dir.file("a")) << "a";
    uint32_t attempts = 0, failures = 0;
    const auto start = std::chrono::steady_clock::now();
    RemoveAllFiles(dir.file("a"), false, attempts, failures);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(attempts, 1u);
}

// The recycler's pause keeps its rate (100 ms per removed entry, all slept before the call returns) but
// is not taken as one wake-up per entry: on a busy machine each wake-up costs several times the unlink
// it paces. Every sleep is a voluntary switch of the thread, so the count of those tells how it slept.
TEST(DayDBFiles, PauseKeepsItsRateInFewerWakeUps)
{
    TempDir dir;
    const fs::path tree = dir.path() / "tree";
    fs::create_directories(tree);
    constexpr uint32_t kEntries = 20; // the folder and 19 files
    for (uint32_t i = 1; i < kEntries; ++i)
        std::ofstream((tree / ("m" + std::to_string(i) + ".mp4")).string()) << "media";
    uint32_t attempts = 0, failures = 0;
    rusage before{}, after{};
    // Counts for the calling thread only, so sleeps of other threads in the process do not disturb
    // the comparison.
    getrusage(RUSAGE_THREAD, &before);
    const auto start = std::chrono::steady_clock::now();
    RemoveAllFiles(tree, false, attempts, failures);
    const auto took = std::chrono::steady_clock::now() - start;
    getrusage(RUSAGE_THREAD, &after);
    EXPECT_EQ(attempts, kEntries);
    EXPECT_EQ(failures, 0u);
    EXPECT_FALSE(fs::exists(tree));
    // The rate is a lower limit: 20 entries must take at least 2 seconds.
    EXPECT_GE(took, kEntries * std::chrono::milliseconds(100));
    // At one sleep per entry there would be about 20 voluntary switches. At most 10 are allowed,
    // so pauses have to be gathered into longer sleeps.
    EXPECT_LE(after.ru_nvcsw - before.ru_nvcsw, static_cast<long>(kEntries / 2));
}

} // namespace

// Paths read from day-database rows lead only to files inside the storage that holds the database.
TEST(DayDBFiles, RowPathsStayInsideTheStorage)
{
    TempDir dir;
    LogCapture log;
    const fs::path root = dir.path() / "storage";
    // Mirrors the layout the resolver works from: storage folder, date, location, then the
    // database. The storage root is therefore two folders above the one that holds the database.
    const fs::path location = root / "2024-03-05" / "Cam1-Hall";
    const fs::path db = location / "2024-03-05.db";
    fs::create_directories(location);
    fs::create_directories(root / "2024-03-04" / "Cam1-Hall");
    fs::create_directories(dir.path() / "outside");
    std::ofstream((dir.path() / "outside" / "secret").string()) << "s";
    // Links are the case that a check on the text of the path alone would miss, because their own
    // names look local.
    fs::create_symlink(dir.path() / "outside" / "secret", location / "link-out.3gp");
    std::ofstream((root / "2024-03-04" / "Cam1-Hall" / "a.3gp").string()) << "a";
    fs::create_symlink(root / "2024-03-04" / "Cam1-Hall" / "a.3gp", location / "link-in.3gp");
    // The target does not exist, so it cannot be resolved as an existing file, yet the link still
    // leads outside and must be refused.
    fs::create_symlink(dir.path() / "outside" / "later", location / "dangling.3gp");
    fs::create_directory_symlink(dir.path() / "outside", location / "dir-out");
    // An accepted row yields the path as named, not the target of a link: link-in.3gp stays in the
    // location folder. A refused row yields an empty path. Files that do not exist, such as 2.3gp,
    // may still be accepted.
    const struct {
        std::string pathname;
        bool accepted;
        fs::path file;
    } cases[] = {
        {"1_2024-03-05_101010.3gp", true, location / "1_2024-03-05_101010.3gp"},
        {"./2.3gp", true, location / "2.3gp"},
        {(location / "3.3gp").string(), true, location / "3.3gp"},  // absolute inside the storage
        {(root / "2024-03-04" / "Cam1-Hall" / "a.3gp").string(), true, root / "2024-03-04" / "Cam1-Hall" / "a.3gp"},
        {"link-in.3gp", true, location / "link-in.3gp"},
        {"/etc/passwd", false, {}},
        {"../../x", false, {}},
        {"../Cam2/1.3gp", false, {}},  // inside the storage, but no ".." steps at all
        {"a/../../../../etc/passwd", false, {}},
        {(dir.path() / "outside" / "secret").string(), false, {}},
        {(location / ".." / ".." / ".." / "outside" / "secret").string(), false, {}},
        {"link-out.3gp", false, {}},
        {"dir-out/secret", false, {}},
        {"dangling.3gp", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        // The old content must be gone after a refusal, so a caller who ignores the status does
        // not go on with a path from an earlier row.
        fs::path file = "stale";
        const ZRESULT sc = ResolveRowMediaPath(db, c.pathname, file);
        EXPECT_EQ(sc, c.accepted ? ZERC_OK : E_ZERC_NOT_STORAGE_PATH) << c.pathname;
        EXPECT_EQ(file, c.file) << c.pathname;
    }
    // Read before the second set of calls below, which sends the same row path through the
    // resolver again.
    EXPECT_EQ(log.countPrefix("ResolveRowMediaPath - DB: " + db.string() + " row path: /etc/passwd is outside the storage"),
              1u)
        << log.dump();
    // A database outside the storage layout keeps to its own folder.
    fs::path file;
    // Without the storage layout there is no root to measure from, so only the folder of the
    // database counts: m.3gp is taken, and a file one level up is refused.
    EXPECT_EQ(ResolveRowMediaPath(dir.path() / "loose" / "x.db", "m.3gp", file), ZERC_OK);
    EXPECT_EQ(file, dir.path() / "loose" / "m.3gp");
    EXPECT_EQ(ResolveRowMediaPath(dir.path() / "loose" / "x.db", (dir.path() / "other.3gp").string(), file),
              E_ZERC_NOT_STORAGE_PATH);
    // The same rows through one database's resolver (its folder placed once), twice over.
    CRowMediaPaths paths(db);
    // The second round shows that what the object keeps between calls, including after refusals,
    // does not change an answer.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            fs::path file = "stale";
            EXPECT_EQ(paths.Resolve(c.pathname, file), c.accepted ? ZERC_OK : E_ZERC_NOT_STORAGE_PATH) << c.pathname;
            EXPECT_EQ(file, c.file) << c.pathname;
        }
    }
    // A location folder that is a link out of the storage: none of its names are taken, plain or not.
    const fs::path away = root / "2024-03-06" / "Cam1-Hall";
    // Creates only the parent, since the link made next has to take the place of the location
    // folder itself.
    fs::create_directories(away.parent_path());
    fs::create_directory_symlink(dir.path() / "outside", away);
    // One name exists behind the link and the other does not. Both must be refused, so the answer
    // may not depend on whether the file is there.
    for (const std::string name : {"secret", "missing.3gp"}) {
        fs::path file = "stale";
        EXPECT_EQ(ResolveRowMediaPath(away / "2024-03-06.db", name, file), E_ZERC_NOT_STORAGE_PATH) << name;
        // A resolver made for this database must come to the same answer, although it places the
        // folder just once.
        EXPECT_EQ(CRowMediaPaths(away / "2024-03-06.db").Resolve(name, file), E_ZERC_NOT_STORAGE_PATH) << name;
        EXPECT_TRUE(file.empty()) << name;
    }
}
