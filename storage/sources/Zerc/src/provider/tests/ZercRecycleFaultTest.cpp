// Failure paths of recycling through the fault-injecting database module (LD_LIBRARY_PATH points at
// it; rules per case in QUERNA_SQLITE_FAULT): a read of recycle.db or of a protected database that
// fails must leave the protected files where they are.
#include "ProviderTestSupport.h"
#include "ZercDBModule.h"
#include "ZercProtectedText.h"

#include <fstream>

using namespace KRVN::SDK::Zerc;
using namespace KRVN::SDK::Zerc::Utility;
using namespace zerc_test;

namespace {

// The injected error in the form in which GetProtectedText returns it.
const ZRESULT kInjected = DBStatus(QUERNA_E_INJECTED);

// Fixture with one location on one day that holds each kind of file: a.mp4 belongs to an interval
// whose protection is listed in recycle.db, b.mp4 to one whose protection is not, and loose.mp4 to
// none. A sweep that can read everything keeps only a.mp4, so any failed read that was taken for
// an empty list would show as a deleted file.
class RecycleFaults : public HandleFixture {
protected:
    void SetUp() override
    {
        unsetenv("QUERNA_SQLITE_FAULT");
        HandleFixture::SetUp();
        fault("init@1");
        void* c = nullptr;
        ASSERT_EQ(handle->tDBFunctions.pfInitConnection(0, &c, 0), QUERNA_E_INJECTED) << "not the fault-injecting module";
        unsetenv("QUERNA_SQLITE_FAULT");
        s = root("s");
        ASSERT_EQ(add(s), 0);
        ASSERT_EQ(provider().UpdateStorageRecycleDate(s, "2024-03-03"), 0);
        loc = fs::path(s) / date / "cam1-a";
        fs::create_directories(loc);
        ASSERT_EQ(CreateSQLiteDB(handle, loc / (date + ".db")), 0);
        // The protected intervals have a database of their own beside the day's .db file, made
        // with the same schema.
        protectedDB = (loc / (date + ".protected")).string();
        ASSERT_EQ(CreateSQLiteDB(handle, protectedDB), 0);
        Exec(protectedDB, "INSERT INTO timeinterval(intervalserial, protectedid) VALUES(1, 'p'), (2, 'gone')");
        Exec(protectedDB, "INSERT INTO mediafilediskmap(intervalserial, pathname) VALUES(1, 'a.mp4'), (2, 'b.mp4')");
        for (const char* f : {"a.mp4", "b.mp4", "loose.mp4"})
            std::ofstream((loc / f).string()) << "x";
        // Only id p is listed, so interval 2 with its id gone counts as no longer protected.
        Exec((dir.path() / "ZercDB" / "recycle.db").string(),
             "INSERT INTO protectedmediafile VALUES('a.mp4', 'p', 'cam1', '2024-03-01')");
    }
    void TearDown() override
    {
        unsetenv("QUERNA_SQLITE_FAULT");
        HandleFixture::TearDown();
    }
    void fault(const std::string& rules)
    {
        // The number keeps two settings of the same rule apart, so each one takes effect anew.
        const std::string value = "#" + std::to_string(++m_generation) + ";" + rules;
        setenv("QUERNA_SQLITE_FAULT", value.c_str(), 1);
    }
    bool has(const char* name) const { return fs::exists(loc / name); }

    const std::string date = "2024-03-01";
    std::string s, protectedDB;
    fs::path loc;
    int m_generation = 0;
};

TEST_F(RecycleFaults, ProtectedTextReturnsEveryFailure)
{
    const char* const query = "SELECT 'a' UNION ALL SELECT 'b'";
    // fetch_next@* fails after the first row has been read. The text a must not be handed over
    // then, because half a list looks like a complete one.
    for (const char* rule : {"sql~UNION", "run@*", "fetch@*", "fetch_next@*", "bind@*"}) {
        fault(rule);
        std::set<std::string> texts{"stale"};
        EXPECT_EQ(GetProtectedText(handle, query, texts), kInjected) << rule;
        EXPECT_TRUE(texts.empty()) << rule;
    }
}

TEST_F(RecycleFaults, UnreadableRecycleDBLeavesTheLocation)
{
    for (const char* rule : {"sql~protectedmediafile", "fetch@*", "fetch_next@*", "connect@*"}) {
        fault(rule);
        provider().SweepLocationProtectedInterval(s, date);
        unsetenv("QUERNA_SQLITE_FAULT");
        EXPECT_TRUE(has("a.mp4") && has("b.mp4") && has("loose.mp4")) << rule;
        // Neither interval may be dropped from the protected database, as interval 2 cannot be
        // known to be unprotected while recycle.db is unreadable.
        EXPECT_EQ(Query(protectedDB, "SELECT COUNT(*) FROM timeinterval")[0][0], "2") << rule;
    }
    // The same sweep without a rule removes b.mp4 and loose.mp4, which shows that only the
    // failures kept them above.
    provider().SweepLocationProtectedInterval(s, date);
    EXPECT_TRUE(has("a.mp4"));
    EXPECT_FALSE(has("b.mp4"));
    EXPECT_FALSE(has("loose.mp4"));
}

TEST_F(RecycleFaults, FailingProtectedDBStepsLeaveTheLocation)
{
    // Each rule breaks one step on the protected database: deleting intervals, reading the
    // remaining serials, deleting media rows and reading the remaining file names. Files may be
    // removed only after all four have worked, so even loose.mp4 stays.
    for (const char* rule : {"sql~DELETE FROM timeinterval", "sql~SELECT DISTINCT intervalserial",
                             "sql~DELETE FROM mediafilediskmap", "sql~SELECT DISTINCT pathname"}) {
        fault(rule);
        provider().SweepLocationProtectedInterval(s, date);
        unsetenv("QUERNA_SQLITE_FAULT");
        EXPECT_TRUE(has("b.mp4") && has("loose.mp4")) << rule;
        EXPECT_TRUE(has("a.mp4")) << rule;
    }
}

TEST_F(RecycleFaults, UnreadableProtectedDBKeepsFilesWhenRecycling)
{
    for (const char* rule : {"sql~SELECT DISTINCT pathname", "fetch_next@*"}) {
        fault(rule);
        // Recycling the day still reports success when the names of the protected files cannot be
        // read, but it then keeps every media file, also those that are not protected.
        EXPECT_TRUE(provider().RecycleStorage(fs::path(s) / date)) << rule;
        unsetenv("QUERNA_SQLITE_FAULT");
        EXPECT_TRUE(has("a.mp4") && has("b.mp4") && has("loose.mp4")) << rule;
    }
    // The day database itself is gone all the same, so the recycling did go ahead and only spared
    // the media files.
    EXPECT_FALSE(has("2024-03-01.db"));
}

} // namespace
