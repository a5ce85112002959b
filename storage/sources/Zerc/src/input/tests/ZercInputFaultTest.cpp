// File input and protection when the database refuses a step (the fault-injecting database module): the
// refused file or commit is reported, its rows and the files brought in for them are taken back, and
// what was written before stays.
#include "InputTestSupport.h"
#include "ZercLocation.h"

#include <cstdlib>

namespace zerc_test {
namespace {

using Rows = std::vector<std::vector<std::string>>;
// A call that passes the module's refusal on unchanged returns this; the protection test also has
// cases where the caller sees E_ZERC_DB_ACCESS instead.
const ZRESULT kInjected = 0x804C00FA;

// Holds three source files of one day and switches refusals on and off through an environment
// variable, so a test can let some steps succeed and refuse a later one.
class InputFaults : public InputFixture {
protected:
    void SetUp() override
    {
        // Cleared before the base set-up, so that a rule inherited from the environment cannot hit
        // the set-up's own work.
        unsetenv("QUERNA_SQLITE_FAULT");
        InputFixture::SetUp();
        t = Sec(2024, 3, 1, 12);
        // File 0 ends at t + 4 and file 1 starts at t + 10. The gap of six seconds is one more
        // than the five that still join, so every file gets an interval of its own.
        for (int i = 0; i < 3; ++i)
            files.push_back(source("2024-03-01", std::to_string(i + 1) + "_f" + std::to_string(i) + ".3gp", t + 10 * i,
                                   t + 10 * i + 4)); // none joins another
    }
    void TearDown() override
    {
        unsetenv("QUERNA_SQLITE_FAULT");
        InputFixture::TearDown();
    }
    // The growing number makes each value differ from the last, even when the same rule is set
    // twice. setenv copies the text, so the local string may go.
    void fault(const std::string& rules)
    {
        const std::string value = "#" + std::to_string(++generation) + ";" + rules;
        setenv("QUERNA_SQLITE_FAULT", value.c_str(), 1);
    }
    std::vector<std::string> names(const fs::path& p)
    {
        std::vector<std::string> out;
        for (fs::directory_iterator it(p), end; it != end; ++it)
            out.push_back(it->path().filename().string());
        // Directory order is unspecified, hence the sort. Byte order puts "2024-03-01.db" before
        // "2_f2.3gp", because '0' sorts below '_'.
        std::sort(out.begin(), out.end());
        return out;
    }
    uint32_t t = 0;
    int generation = 0;
    std::vector<TZERC_FILE_INFO> files;
};

TEST_F(InputFaults, RefusedDayCommitIsTheResultOfClose)
{
    void* h = first(InputOption("LocCam01", dst));
    for (const TZERC_FILE_INFO& f : files)
        EXPECT_EQ(Zerc_InputFileNext(h, &f), 0);
    // Set after the files are in: without commit per file the day's commit is left to the close,
    // which is the call that must report it.
    fault("commit@1");
    EXPECT_EQ(Zerc_InputFileClose(&h), kInjected);
    // The handle is taken back even when the close reports an error, so a caller must not close it
    // again.
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(log.countPrefix("CInputFile::ReleaseDB - Loc: Cam01 DB: "), 1u) << log.dump();
    unsetenv("QUERNA_SQLITE_FAULT");
    const fs::path where = fs::path(dst) / "2024-03-01" / "Cam01";
    EXPECT_EQ(Query(dayDB(dst, "2024-03-01"), "SELECT COUNT(*) FROM mediafilediskmap"), (Rows{{"0"}}));
    EXPECT_EQ(names(where), (std::vector<std::string>{"2024-03-01.db"})) << "no file without its rows";
}

TEST_F(InputFaults, RefusedEarlierDayCommitOutranksTheLastDay)
{
    // The first day's commit runs when the next day's file arrives; its refusal must still reach the caller.
    const TZERC_FILE_INFO nextDay = source("2024-03-02", "4_f3.3gp", Sec(2024, 3, 2, 12), Sec(2024, 3, 2, 12) + 4);
    void* h = first(InputOption("LocCam01", dst));
    for (const TZERC_FILE_INFO& f : files)
        EXPECT_EQ(Zerc_InputFileNext(h, &f), 0);
    fault("commit@1");
    // The refused commit belongs to the day before, so this file is accepted and the error is kept
    // for the close.
    EXPECT_EQ(Zerc_InputFileNext(h, &nextDay), 0);
    // With the rule gone the second day commits normally, so the status from the close can come
    // from the first day alone.
    unsetenv("QUERNA_SQLITE_FAULT");
    EXPECT_EQ(Zerc_InputFileClose(&h), kInjected);
    EXPECT_EQ(Query(dayDB(dst, "2024-03-01"), "SELECT COUNT(*) FROM mediafilediskmap"), (Rows{{"0"}}));
    EXPECT_EQ(Query(dayDB(dst, "2024-03-02"), "SELECT COUNT(*) FROM mediafilediskmap"), (Rows{{"1"}}));
}

TEST_F(InputFaults, RefusedStepsTakeBackOneFile)
{
    // The commit rule is paired with commit per file, as otherwise no commit would run until the
    // day ends and the second file would not see it.
    struct Case {
        const char* rule;
        bool perFile;
    } cases[] = {{"sql~INSERT INTO mediafilediskmap", false}, {"sql~UPDATE timeinterval", false},
                 {"sql~INSERT INTO timeinterval", true}, {"commit@1", true}, {"sql~SAVEPOINT", false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // A location per case gives a new day database whose serials start at 1.
        const std::string loc = "Cam" + std::to_string(++n);
        void* h = first(InputOption("Loc" + loc, dst, "", c.perFile));
        EXPECT_EQ(Zerc_InputFileNext(h, &files[0]), 0);
        fault(c.rule);
        EXPECT_EQ(Zerc_InputFileNext(h, &files[1]), kInjected);
        unsetenv("QUERNA_SQLITE_FAULT");
        EXPECT_EQ(Zerc_InputFileNext(h, &files[2]), 0);
        EXPECT_EQ(Zerc_InputFileClose(&h), 0);
        const fs::path where = fs::path(dst) / "2024-03-01" / loc;
        // The refused file gives its serial back: the third source, 3_f2.3gp, is stored as
        // 2_f2.3gp with serial 2.
        EXPECT_EQ(Query(dayDB(dst, "2024-03-01", loc), "SELECT mfserial, pathname FROM mediafilediskmap ORDER BY mfserial"),
                  (Rows{{"1", "1_f0.3gp"}, {"2", "2_f2.3gp"}}));
        EXPECT_EQ(names(where), (std::vector<std::string>{"1_f0.3gp", "2024-03-01.db", "2_f2.3gp"}));
    }
}

TEST_F(InputFaults, ProtectionKeepsRecycleDBAndProtectedDatabasesInStep)
{
    const std::string s = root("s");
    ASSERT_EQ(add(s), 0);
    void* h = first(InputOption("LocCam01", s));
    for (const TZERC_FILE_INFO& f : files)
        EXPECT_EQ(Zerc_InputFileNext(h, &f), 0);
    EXPECT_EQ(Zerc_InputFileClose(&h), 0);
    TZERC_LOC_OPENOPT o;
    std::memset(&o, 0, sizeof o);
    o.wSize = ZERC_SIZE_OPEN_LOCATION;
    std::strcpy(o.szLocation, "LocCam01");
    t_zerc_loc_handle* loc = nullptr;
    ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);
    const std::string recycle = (dir.path() / "ZercDB" / "recycle.db").string();
    const std::string protectedDB = dayDB(s, "2024-03-01", "Cam01", "protected");
    TZERC_PROTECTED_INTERVAL r;
    std::memset(&r, 0, sizeof r);
    r.wSize = ZERC_SIZE_DEL_PROTECTED;
    // From t to t + 2 lies inside the first file, t to t + 4, and touches no other. The cases
    // below use t + 10 to t + 12, inside the second file.
    r.dwStartSec = t;
    r.dwEndSec = t + 2;
    r.pszProtectedID = "p";
    ASSERT_EQ(Zerc_AddProtectedInterval(loc, &r), 0);

    // The injected status comes through for the interval insert, while the other two refusals are
    // reported as E_ZERC_DB_ACCESS.
    struct Case {
        const char* rule;
        ZRESULT status;
    } cases[] = {{"sql~INSERT INTO protectedmediafile", E_ZERC_DB_ACCESS},
                 {"commit@1", E_ZERC_DB_ACCESS},
                 {"sql~INSERT INTO timeinterval", kInjected}};
    // Each case asks for the same range again, so a row left behind by one refusal would also show
    // in the checks after the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        r.dwStartSec = t + 10;
        r.dwEndSec = t + 12;
        fault(c.rule);
        EXPECT_EQ(Zerc_AddProtectedInterval(loc, &r), c.status);
        unsetenv("QUERNA_SQLITE_FAULT");
        // Only the first protection is listed, in both places.
        EXPECT_EQ(Query(recycle, "SELECT filename, protectedid FROM protectedmediafile"), (Rows{{"1_f0.3gp", "p"}}));
        EXPECT_EQ(Query(protectedDB, "SELECT pathname FROM mediafilediskmap"), (Rows{{"1_f0.3gp"}}));
    }
    EXPECT_EQ(Zerc_CloseLocation(&loc), 0);
}

} // namespace
} // namespace zerc_test
