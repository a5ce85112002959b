// Creation of day databases: the schema as the sqlite3 shell sees it, the template, the option checks.
#include "DBTestSupport.h"
#include "ZercDBHandle.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

using namespace KRVN::SDK::Zerc;
using namespace KRVN::SDK::Zerc::Utility;
using namespace zerc_test;

namespace {

const char* const kExpectedSchema =
    "CREATE TABLE mediafilediskmap(mfserial INTEGER PRIMARY KEY  AUTOINCREMENT, intervalserial NUMERIC, pathname "
    "TEXT, startrecordtime NUMERIC, startrecordtimemsec NUMERIC, endrecordtime NUMERIC, endrecordtimemsec NUMERIC, "
    "s_startrecordtime NUMERIC, s_endrecordtime NUMERIC, startcameratime NUMERIC, startcameratimemsec NUMERIC, "
    "endcameratime NUMERIC, endcameratimemsec NUMERIC, filesize NUMERIC, diskfilesize NUMERIC, locationid NUMERIC, "
    "storageid NUMERIC, metahash BLOB, protectiontime NUMERIC, recgroupid NUMERIC);\n"
    "CREATE TABLE sqlite_sequence(name,seq);\n"
    "CREATE TABLE timeinterval(intervalserial INTEGER PRIMARY KEY  AUTOINCREMENT, startrecordtime NUMERIC, "
    "startrecordtimemsec NUMERIC, endrecordtime NUMERIC, endrecordtimemsec NUMERIC, recordtimezone NUMERIC, "
    "recorddlsaving NUMERIC, startcameratime NUMERIC, startcameratimemsec NUMERIC, endcameratime NUMERIC, "
    "endcameratimemsec NUMERIC, cameratimezone NUMERIC, cameradlsaving NUMERIC, locationid NUMERIC, isrecording "
    "NUMERIC, recordtimeadjust NUMERIC, cameratimeadjust NUMERIC, s_startrecordtime NUMERIC, s_endrecordtime "
    "NUMERIC, recgroupid NUMERIC, name TEXT, status NUMERIC, meta TEXT, protectedid TEXT);\n"
    "CREATE TABLE event(eventserial INTEGER PRIMARY KEY  AUTOINCREMENT, intervalserial NUMERIC, mfserial NUMERIC, "
    "locationid NUMERIC, recordtime NUMERIC, recordtimemsec NUMERIC, recordtimezone NUMERIC, recorddlsaving "
    "NUMERIC, cameratime NUMERIC, cameratimemsec NUMERIC, cameratimezone NUMERIC, cameradlsaving NUMERIC, eventid "
    "NUMERIC, value TEXT);\n"
    "CREATE TABLE info(key TEXT, value TEXT);\n"
    "CREATE INDEX idx_tiv_intervalserial ON timeinterval (intervalserial ASC);\n"
    "CREATE INDEX idx_tiv_isrecording ON timeinterval (isrecording ASC);\n"
    "CREATE INDEX idx_tiv_protectedid ON timeinterval (protectedid ASC);\n"
    "CREATE INDEX idx_mfdmap_endrecordtime ON mediafilediskmap (endrecordtime ASC);\n"
    "CREATE INDEX idx_mfdmap_intervalserial ON mediafilediskmap (intervalserial ASC);\n"
    "CREATE INDEX idx_ev_eventid ON event (eventid ASC);\n"
    "CREATE INDEX idx_ev_recordtime ON event (recordtime ASC);\n";

std::string ShellSchema(const std::string& path)
{
    const std::string command = "sqlite3 '" + path + "' .schema";
    std::FILE* p = popen(command.c_str(), "r");
    if (!p)
        return "<popen failed>";
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    pclose(p);
    return out;
}

TZERC_SQLITE_CRDBOPT Options(const std::string& path)
{
    TZERC_SQLITE_CRDBOPT o;
    std::memset(&o, 0, sizeof o);
    o.wSize = 1036;
    o.wVersion[0] = 14;
    o.wVersion[1] = 0;
    o.wVersion[2] = 7; // not tested
    std::strncpy(o.szDBPath, path.c_str(), sizeof o.szDBPath - 1);
    return o;
}

class CreateDatabase : public ::testing::Test {
protected:
    TempWorkingDir cwd; // with a NULL handle the template lives in ./ZercDB
    LogCapture log;
};

TEST_F(CreateDatabase, BuildsTheSchemaAndLeavesATemplateThatIsReused)
{
    fs::create_directory("ZercDB");
    TZERC_SQLITE_CRDBOPT first = Options("first.db");
    ASSERT_EQ(Zerc_CreateSQLiteDatabase(&first), 0) << log.dump();
    EXPECT_EQ(ShellSchema("first.db"), kExpectedSchema);
    EXPECT_TRUE(Query("first.db", "SELECT * FROM info").empty());
    ASSERT_TRUE(fs::exists("ZercDB/dbtemplate.db"));
    EXPECT_EQ(ShellSchema("ZercDB/dbtemplate.db"), kExpectedSchema);
    EXPECT_TRUE(Query("ZercDB/dbtemplate.db", "PRAGMA journal_mode") == (std::vector<std::vector<std::string>>{{"delete"}}));

    // Mark the template: a later creation is a copy of it, not a new build.
    Exec("ZercDB/dbtemplate.db", "INSERT INTO info VALUES('marker','template');");
    TZERC_SQLITE_CRDBOPT second = Options("second.db");
    ASSERT_EQ(Zerc_CreateSQLiteDatabase(&second), 0);
    EXPECT_EQ(Query("second.db", "SELECT value FROM info WHERE key = 'marker'"),
              (std::vector<std::vector<std::string>>{{"template"}}));
    // A template left before the events' record-time index is copied all the same, and the copy gets it.
    Exec("ZercDB/dbtemplate.db", "DROP INDEX idx_ev_recordtime;");
    log.clear();
    TZERC_SQLITE_CRDBOPT sixth = Options("sixth.db");
    ASSERT_EQ(Zerc_CreateSQLiteDatabase(&sixth), 0);
    EXPECT_EQ(Query("sixth.db", "SELECT value FROM info WHERE key = 'marker'"),
              (std::vector<std::vector<std::string>>{{"template"}}));
    EXPECT_EQ(ShellSchema("sixth.db"), kExpectedSchema);
    EXPECT_EQ(log.countPrefix("CreateSQLiteDatabase - "), 0u) << log.dump();

    // A target that exists already is never emptied in place: it is kept as "<name>.old" first, then a
    // fresh database built from the statements (not from a template an older version may have left) takes
    // its name.
    {
        std::ofstream junk("third.db");
        junk << "old content";
    }
    log.clear();
    TZERC_SQLITE_CRDBOPT third = Options("third.db");
    ASSERT_EQ(Zerc_CreateSQLiteDatabase(&third), 0);
    EXPECT_EQ(log.count("CreateSQLiteDatabase - existing file: third.db kept as third.db.old before it is replaced"), 1u)
        << log.dump();
    std::ifstream kept("third.db.old");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old content");
    EXPECT_EQ(ShellSchema("third.db"), kExpectedSchema);
    EXPECT_TRUE(Query("third.db", "SELECT value FROM info WHERE key = 'marker'").empty());
    // An older version's template (one table short) is not what a replaced file gets.
    Exec("ZercDB/dbtemplate.db", "DROP TABLE event;");
    {
        std::ofstream junk("fifth.db");
        junk << "old content";
    }
    TZERC_SQLITE_CRDBOPT fifth = Options("fifth.db");
    ASSERT_EQ(Zerc_CreateSQLiteDatabase(&fifth), 0);
    EXPECT_EQ(ShellSchema("fifth.db"), kExpectedSchema);
    EXPECT_EQ(log.countPrefix("CreateEmptyRecordingDB - copy file: "), 0u) << log.dump();

    // When the copy cannot be made (its name is a folder), the existing file stays as it was.
    {
        std::ofstream junk("fourth.db");
        junk << "rows of a day";
    }
    fs::create_directories("fourth.db.old/inside");
    TZERC_SQLITE_CRDBOPT fourth = Options("fourth.db");
    EXPECT_EQ(Zerc_CreateSQLiteDatabase(&fourth), (ZRESULT)0x80431101);
    std::ifstream untouched("fourth.db");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(untouched), {}), "rows of a day");
    // The template is never overwritten.
    EXPECT_EQ(Query("ZercDB/dbtemplate.db", "SELECT value FROM info"), (std::vector<std::vector<std::string>>{{"template"}}));
}

// Locations that start together each build their first day database while no template exists, and each
// leaves a template: every database and the template come out whole, and no part file is left behind.
TEST_F(CreateDatabase, ConcurrentFirstBuildsLeaveWholeDatabasesAndTemplate)
{
    fs::create_directory("ZercDB");
    constexpr int kThreads = 32;
    std::vector<ZRESULT> status(kThreads, -1);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&status, i] {
            TZERC_SQLITE_CRDBOPT o = Options("day" + std::to_string(i) + ".db");
            status[size_t(i)] = Zerc_CreateSQLiteDatabase(&o);
        });
    for (std::thread& t : threads)
        t.join();
    const std::vector<std::vector<std::string>> whole = {{"12", "ok"}};
    const std::string check = "SELECT (SELECT COUNT(*) FROM sqlite_master), (SELECT integrity_check FROM pragma_integrity_check)";
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(status[size_t(i)], 0) << i;
        EXPECT_EQ(Query("day" + std::to_string(i) + ".db", check), whole) << i;
    }
    EXPECT_EQ(Query("ZercDB/dbtemplate.db", check), whole);
    std::vector<std::string> names;
    for (fs::directory_iterator it("ZercDB"), end; it != end; ++it)
        names.push_back(it->path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"dbtemplate.db"});
}

TEST_F(CreateDatabase, WithoutTemplateFolderTheDatabaseIsStillBuilt)
{
    TZERC_SQLITE_CRDBOPT o = Options("day.db");
    ASSERT_EQ(Zerc_CreateSQLiteDatabase(&o), 0);
    EXPECT_EQ(ShellSchema("day.db"), kExpectedSchema);
    EXPECT_EQ(log.countPrefix("CreateEmptyRecordingDB - copy file: day.db to ZercDB/dbtemplate.db got exception: "), 1u)
        << log.dump();
}

TEST_F(CreateDatabase, RefusesBadOptionsBeforeTouchingAnyFile)
{
    TZERC_SQLITE_CRDBOPT o = Options("refused.db");
    EXPECT_EQ(Zerc_CreateSQLiteDatabase(nullptr), (ZRESULT)0x80000003);
    for (uint16_t size : {1035, 1037, 0}) {
        o.wSize = size;
        EXPECT_EQ(Zerc_CreateSQLiteDatabase(&o), (ZRESULT)0x80431202) << size;
    }
    o.wSize = 1036;
    o.wVersion[1] = 1;
    EXPECT_EQ(Zerc_CreateSQLiteDatabase(&o), (ZRESULT)0x80431204);
    o.wVersion[0] = 13;
    o.wVersion[1] = 0;
    EXPECT_EQ(Zerc_CreateSQLiteDatabase(&o), (ZRESULT)0x80431204);
    // A path field without its terminator is refused instead of read past its end.
    o.wVersion[0] = 14;
    std::memset(o.szDBPath, 'a', sizeof o.szDBPath);
    EXPECT_EQ(Zerc_CreateSQLiteDatabase(&o), (ZRESULT)0x80000003);
    EXPECT_TRUE(fs::is_empty(fs::current_path()));
}

TEST_F(CreateDatabase, MissingFolderFailsAfterTheLoggedCopyError)
{
    fs::create_directory("ZercDB");
    TZERC_SQLITE_CRDBOPT seed = Options("seed.db");
    ASSERT_EQ(Zerc_CreateSQLiteDatabase(&seed), 0);
    log.clear();
    TZERC_SQLITE_CRDBOPT o = Options("no/such/folder/day.db");
    EXPECT_EQ(Zerc_CreateSQLiteDatabase(&o), (ZRESULT)0x80431101);
    ASSERT_EQ(log.lines().size(), 1u) << log.dump();
    EXPECT_EQ(log.lines()[0].level, G_LOG_LEVEL_WARNING);
    EXPECT_EQ(log.lines()[0].text.rfind("CreateSQLiteDatabase - got boost::filesystem exception: ", 0), 0u);
}

TEST_F(CreateDatabase, HandleChoosesTheTemplateFolderAndPathLengthIsChecked)
{
    t_zerc_db_handle handle;
    handle.strStoragesDBPath = (cwd.path() / "dbroot").string();
    fs::create_directories(handle.strStoragesDBPath + "/ZercDB");
    EXPECT_EQ(GetZercDBPath(&handle, "recycle.db"), fs::path(handle.strStoragesDBPath) / "ZercDB" / "recycle.db");
    EXPECT_EQ(GetZercDBPath(nullptr, "dbtemplate.db"), fs::path("ZercDB/dbtemplate.db"));

    ASSERT_EQ(CreateSQLiteDB(&handle, cwd.path() / "a.db"), 0);
    EXPECT_TRUE(fs::exists(handle.strStoragesDBPath + "/ZercDB/dbtemplate.db"));
    EXPECT_FALSE(fs::exists("ZercDB"));

    // 512 bytes reach the creation (which then fails on the missing folder); 513 are refused at once.
    std::string p512 = "/nonexistent-folder/" + std::string(512 - 23, 'x') + ".db";
    ASSERT_EQ(p512.size(), 512u);
    EXPECT_EQ(CreateSQLiteDB(&handle, p512), (ZRESULT)0x80431101);
    EXPECT_EQ(CreateSQLiteDB(&handle, p512 + "x"), (ZRESULT)0x8043110f);
}

TEST_F(CreateDatabase, BackupOldDBKeepsOneFreshCopy)
{
    Exec("day.db", "CREATE TABLE t(a); INSERT INTO t VALUES(1);");
    BackupOldDB("day.db");
    Exec("day.db", "INSERT INTO t VALUES(2);");
    BackupOldDB("day.db");
    EXPECT_EQ(Query("day.db.old", "SELECT COUNT(*) FROM t"), (std::vector<std::vector<std::string>>{{"2"}}));
    EXPECT_TRUE(log.lines().empty()) << log.dump();
    BackupOldDB("missing.db");
    EXPECT_EQ(log.countPrefix("BackupOldDB - copy missing.db to missing.db.old got exception: "), 1u) << log.dump();
}

} // namespace
