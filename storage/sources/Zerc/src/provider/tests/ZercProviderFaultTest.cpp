// Failure paths of the storage list: the fault-injecting database module (LD_LIBRARY_PATH points at it,
// rules per case in QUERNA_SQLITE_FAULT), a full disk under storages.db, and a writer killed while adding.
#include "ProviderTestSupport.h"
#include "ZercIntervalID.h"
#include "ZercStorageLayout.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <random>

using namespace KRVN::SDK::Zerc;
using namespace KRVN::SDK::Zerc::Utility;
using namespace zerc_test;

namespace {

// Initialised before main starts the tests, so the private mounts are already set up when
// FullDiskUnderStoragesDB asks for its tmpfs.
const bool g_privateMounts = PrivateMounts();

// Fixture for failures injected into the database module. A test sets a rule with fault(), makes
// one call and compares its result, the log, the rows in storages.db and the provider's list in
// memory; the two lists must stay in step whichever step fails. Rules name a module call and its
// turn, as in connect@1 for the first and connect@* for every one, or a piece of SQL after sql~.
class ProviderFaults : public HandleFixture {
protected:
    void SetUp() override
    {
        // A rule left in the environment would hit the base fixture while it prepares its
        // databases, so it goes first.
        unsetenv("QUERNA_SQLITE_FAULT");
        HandleFixture::SetUp();
        // Proves that the fault-injecting module is the one loaded. With the ordinary module no
        // rule would have any effect, and the cases below would fail for a misleading reason.
        fault("init@1");
        void* c = nullptr;
        ASSERT_EQ(handle->tDBFunctions.pfInitConnection(0, &c, 0), QUERNA_E_INJECTED) << "not the fault-injecting module";
        unsetenv("QUERNA_SQLITE_FAULT");
    }
    void TearDown() override
    {
        // Cleared before the base class cleans up, since a test may end with its rule still set.
        unsetenv("QUERNA_SQLITE_FAULT");
        HandleFixture::TearDown();
    }
    void fault(const std::string& rules)
    {
        // The number makes every value differ from the last one, even for the same rule: two calls
        // with connect@1 in a row give, say, #7;connect@1 and #8;connect@1. The tests count on the
        // rule striking anew after each call.
        const std::string value = "#" + std::to_string(++m_generation) + ";" + rules;
        setenv("QUERNA_SQLITE_FAULT", value.c_str(), 1);
    }
    std::vector<StorageRecord> memory()
    {
        std::vector<StorageRecord> all;
        provider().GetStorages(all);
        return all;
    }
    int m_generation = 0;
};

TEST_F(ProviderFaults, KnownPathOpensNoTransaction)
{
    const std::string k = root("k");
    // The row is written past the provider, so storages.db knows the path while the list in memory
    // does not. The add must take over id 3 from it, and with every begin and commit failing it
    // can only succeed without a transaction.
    Exec(storagesDB(), "INSERT INTO storage(id, path, recgroupid, disable) VALUES(3, '" + k + "', 0, 0)");
    fault("begin@*;commit@*");
    EXPECT_EQ(add(k), 0) << log.dump();
    ASSERT_EQ(memory().size(), 1u);
    EXPECT_EQ(memory()[0].id, 3u);
}

// Each failing step of adding a new root: 0x80431601, its warning, no row and no record.
TEST_F(ProviderFaults, FailedAddLeavesBothListsUnchanged)
{
    const std::string kept = root("kept");
    ASSERT_EQ(add(kept), 0);
    // With ids 1 and 1500 taken, the next id above the largest would be 1501, while the smallest
    // free one is 2. That gap gives the step that updates the id something to do, so that its rule
    // can strike.
    Exec(storagesDB(), "INSERT INTO storage(id, path, recgroupid, disable) VALUES(1500, '/high', 0, 0)");
    struct Case {
        const char* rule;
        const char* warning; // prefix, after the path where it has one
    } cases[] = {
        {"sql~INSERT INTO storage", "CStorageProviderImpl::InsertIntoDB - cannot insert into storage.db with storage: "},
        {"begin@*", "CStorageProviderImpl::InsertIntoDB - Storage: "},
        {"commit@*", "CStorageProviderImpl::InsertIntoDB - Rollback storage.db storage: "},
        {"sql~UPDATE storage SET id", "CStorageProviderImpl::InsertIntoDB - cannot update storage.db storage: "},
        {"prepare@1", "CStorageProviderImpl::InsertIntoDB - cannot get Storage: "},
        {"prepare@2", "CStorageProviderImpl::InsertIntoDB - cannot get Storage: "},
        {"connect@1", "CStorageProviderImpl::InsertIntoDB - cannot open: "},
    };
    // Two rows at this point, the kept root and /high; every failed add must leave exactly these.
    const auto rowsBefore = rows();
    for (const Case& c : cases) {
        log.clear();
        // The same new root is used in each case. A row left behind by one case would make the
        // path known to the next, which would then skip the steps meant to fail.
        fault(c.rule);
        EXPECT_EQ(add(root("new")), E_ZERC_DB_ACCESS) << c.rule << log.dump();
        // Taken away before the checks, so that the rule cannot disturb them.
        unsetenv("QUERNA_SQLITE_FAULT");
        EXPECT_EQ(log.countPrefix(c.warning), 1u) << c.rule << log.dump();
        EXPECT_EQ(rows(), rowsBefore) << c.rule;
        ASSERT_EQ(memory().size(), 1u) << c.rule;
        EXPECT_EQ(provider().StorageCounter(), 1u);
    }
    // Without faults the same root gets the smallest free id.
    EXPECT_EQ(add(root("new")), 0);
    StorageRecord record;
    ASSERT_EQ(provider().GetStorageInfo(root("new"), record), 0);
    EXPECT_EQ(record.id, 2u);
}

TEST_F(ProviderFaults, MissingZercDBFolder)
{
    // The database cannot be opened when its folder is missing. The add must neither create
    // storages.db nor keep the root in memory.
    fs::remove_all(dir.path() / "ZercDB");
    EXPECT_EQ(add(root("a")), E_ZERC_DB_ACCESS);
    EXPECT_EQ(log.count("CStorageProviderImpl::InsertIntoDB - cannot open: " + storagesDB()), 1u) << log.dump();
    EXPECT_TRUE(memory().empty());
    EXPECT_FALSE(fs::exists(storagesDB()));
}

TEST_F(ProviderFaults, FailedChangesKeepMemory)
{
    const std::string a = root("a"), b = root("b");
    ASSERT_EQ(add(a), 0);
    const auto before = rows();

    // The result depends on the step: a DELETE that fails reports the storage as not listed, while
    // a connection that fails reports a database access error.
    fault("sql~DELETE FROM storage");
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageRemove, a.c_str(), nullptr), E_ZERC_STORAGE_NOT_LISTED);
    EXPECT_EQ(log.countPrefix("CStorageProviderImpl::RemoveStorage - cannot delete storage data scRet: "), 1u);
    fault("connect@1");
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageRemove, a.c_str(), nullptr), E_ZERC_DB_ACCESS);
    fault("sql~UPDATE storage SET path");
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageReplace, a.c_str(), b.c_str()), E_ZERC_DB_ACCESS);
    EXPECT_EQ(log.countPrefix("CStorageProviderImpl::ReplaceStorage - cannot insert into storage.db scRet: "), 1u);
    fault("connect@1");
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageReplace, a.c_str(), b.c_str()), E_ZERC_DB_ACCESS);
    fault("sql~UPDATE storage SET recycleddate");
    EXPECT_EQ(provider().UpdateStorageRecycleDate(a, "2024-01-01"), E_ZERC_DB_ACCESS);
    fault("connect@1");
    EXPECT_EQ(provider().UpdateStorageRecycleDate(a, "2024-01-01"), E_ZERC_DB_ACCESS);
    fault("connect@1");
    EXPECT_EQ(ZERC_StorageProvider_aux_ManagePath(handle, a.c_str(), 7, false), E_ZERC_DB_ACCESS);
    // Unlike the other changes, a failed update of the disable flag hands back the module's own
    // code and not E_ZERC_DB_ACCESS.
    fault("sql~UPDATE storage SET disable");
    EXPECT_EQ(ZERC_StorageProvider_aux_ManagePath(handle, a.c_str(), 7, false), ZRESULT(QUERNA_E_INJECTED));
    unsetenv("QUERNA_SQLITE_FAULT");

    EXPECT_EQ(rows(), before);
    ASSERT_EQ(memory().size(), 1u);
    EXPECT_EQ(memory()[0].path, a);
    // 1970-01-01 is the date a newly added storage carries, so neither refused update to
    // 2024-01-01 reached memory.
    EXPECT_EQ(memory()[0].recycledDate, "1970-01-01");
}

TEST_F(ProviderFaults, StorageListQueryFailures)
{
    // One storage is present, so E_ZERC_NOT_FOUND below comes from the failing call and not from
    // an empty table.
    Exec(storagesDB(), "INSERT INTO storage(id, path, recgroupid, disable) VALUES(1, '/s', 0, 0)");
    for (const char* rule : {"connect@1", "init@1", "create_stmt@1", "prepare@1", "run@1", "bind@1", "fetch@1"}) {
        fault(rule);
        // The old entry must be gone even when the query fails, or a caller could take it for a
        // storage.
        std::vector<fs::path> list{"/stale"};
        EXPECT_EQ(GetStorageList(handle, &handle->tDBFunctions, list), E_ZERC_NOT_FOUND) << rule;
        EXPECT_TRUE(list.empty());
    }
    unsetenv("QUERNA_SQLITE_FAULT");
    std::vector<fs::path> list;
    EXPECT_EQ(GetStorageList(handle, &handle->tDBFunctions, list), 0);
}

// The id map reads storages.db once per storage it learns and never keeps a failed look-up.
TEST_F(ProviderFaults, IdMapCachesOnlySuccess)
{
    const std::string a = root("a");
    ASSERT_EQ(add(a), 0);
    CStorageIdPathMap map(handle);
    uint32_t id = 0;
    // Only the first connect fails. The second look-up of the same path succeeds, which it could
    // not if the map had remembered the failure.
    fault("connect@1");
    EXPECT_EQ(map.GetIdByPath(a, id), E_ZERC_DB_ACCESS);
    EXPECT_EQ(log.count("CStorageIdPathMap::GetIdByPath - cannot connect storages.db"), 1u);
    EXPECT_EQ(map.GetIdByPath(a, id), 0);
    fault("connect@*");
    EXPECT_EQ(map.GetIdByPath(a, id), 0); // from the cache
    fs::path path;
    // The look-up by path has also taught the map the way back from id to path.
    EXPECT_EQ(map.GetStoragePathById(id, path), 0);
    EXPECT_EQ(path, a);
    // storages.db's connection is kept by now, so a failing connect no longer reaches the look-up; a
    // statement that cannot be made fails the kept connection and a new one alike.
    fault("create_stmt@*");
    // id + 1 was never learned, so this look-up has to go to storages.db. The failing statement
    // gives an access error; once the rule is gone the same id is reported as unknown.
    EXPECT_EQ(map.GetStoragePathById(id + 1, path), E_ZERC_DB_ACCESS);
    EXPECT_EQ(log.count("CStorageIdPathMap::GetPathById - cannot connect storages.db"), 1u);
    unsetenv("QUERNA_SQLITE_FAULT");
    EXPECT_EQ(map.GetStoragePathById(id + 1, path), E_ZERC_UNKNOWN_STORAGE_ID) << "no such storage";
}

TEST_F(ProviderFaults, InitDatabaseReleasesEverythingOnAModuleFailure)
{
    // Fails the entry into the module while the fixture's own handle stays open. The caller must
    // get the module's code and no half-made handle.
    fault("entry@1");
    t_zerc_db_handle* second = nullptr;
    const TZERC_INIT_DATABASE init = InitRecord();
    EXPECT_EQ(Zerc_InitDatabase(&second, &init), ZRESULT(QUERNA_E_INJECTED));
    EXPECT_EQ(second, nullptr);
}

// storages.db on a full file system: the add fails cleanly and the file stays intact.
TEST(ProviderDisk, FullDiskUnderStoragesDB)
{
    TempDir dir;
    // Declared after dir and so destroyed before it; a folder cannot be deleted while something is
    // still mounted inside it.
    Mounts mounts;
    const fs::path small = dir.path() / "small";
    // 256 << 10 is 262144 bytes, enough for the databases and quickly filled.
    if (!mounts.tmpfs(small, 256 << 10))
        GTEST_SKIP() << "no private mount namespace (needs root)";
    ASSERT_TRUE(MakeDatabases(small));
    const std::string db = (small / "ZercDB" / "storages.db").string();
    // Written before the disk is filled, so that there is a row whose survival can be checked at
    // the end.
    Exec(db, "INSERT INTO storage(id, path, recgroupid, disable) VALUES(1, '/old', 0, 0)");
    {
        // Fill what is left.
        std::ofstream filler((small / "filler").string(), std::ios::binary);
        // Whole blocks are written until the stream reports a failure, which here means that the
        // tmpfs has no room left. The filler file stays in place for the rest of the test.
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()))
            ;
    }
    LogCapture log;
    t_zerc_db_handle* handle = nullptr;
    const TZERC_INIT_DATABASE init = InitRecord();
    ASSERT_EQ(Zerc_InitDatabase(&handle, &init), 0);
    ASSERT_EQ(Zerc_SetStoragesDBPath(handle, small.c_str()), 0);
    // The new root lies outside the small file system, so creating it works and only the write to
    // storages.db runs out of space.
    const fs::path r = dir.path() / "r";
    fs::create_directories(r);
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageAdd, r.c_str(), nullptr), E_ZERC_DB_ACCESS) << log.dump();
    EXPECT_GE(log.countPrefix("CStorageProviderImpl::InsertIntoDB - "), 1u);
    std::vector<StorageRecord> all;
    handle->pStorageProvider->GetStorages(all);
    // The /old row is only in storages.db and was never added through this handle, so the list in
    // memory must be empty.
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(Zerc_ReleaseDatabase(&handle), 0);
    EXPECT_EQ(Query(db, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
    EXPECT_EQ(Query(db, "SELECT id, path FROM storage"), (std::vector<std::vector<std::string>>{{"1", "/old"}}));
}

// A host killed while adding storages leaves storages.db intact with every add it finished.
TEST(ProviderDisk, KilledWhileAdding)
{
    // The child inherits the environment, and a leftover rule would end its loop early.
    unsetenv("QUERNA_SQLITE_FAULT");
    const char* fixed = getenv("ZERC_KILL_SEED");
    // The three runs use base, base + 1 and base + 2. The seed of any run is printed, and setting
    // it as ZERC_KILL_SEED makes that run the first one.
    const unsigned base = fixed ? static_cast<unsigned>(std::strtoul(fixed, nullptr, 10)) : std::random_device{}();
    for (unsigned run = 0; run < 3; ++run) {
        const unsigned seed = base + run;
        std::printf("KilledWhileAdding: seed %u (set ZERC_KILL_SEED to repeat)\n", seed);
        std::mt19937 random(seed);
        TempDir dir;
        ASSERT_TRUE(MakeDatabases(dir.path()));
        // The child reports each finished add through this pipe, which tells the parent what
        // storages.db must hold at least.
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child leaves with _exit so that it does not run the exit handlers or flush the
        // output buffers copied from the test process. Codes 3, 4 and 5 tell which step failed;
        // the parent notices them because such a child was not ended by a signal.
        if (child == 0) {
            close(done[0]);
            t_zerc_db_handle* handle = nullptr;
            const TZERC_INIT_DATABASE init = InitRecord();
            if (Zerc_InitDatabase(&handle, &init) != 0 || Zerc_SetStoragesDBPath(handle, dir.path().c_str()) != 0)
                _exit(3);
            for (uint32_t i = 0;; ++i) {
                const fs::path r = dir.path() / ("r" + std::to_string(i));
                fs::create_directories(r);
                if (Zerc_ManageStorage(handle, eZercStorageAdd, r.c_str(), nullptr) != 0)
                    _exit(4);
                // Sent only after the add has returned 0, so an index in the pipe always stands
                // for a completed add.
                if (write(done[1], &i, sizeof i) != sizeof i)
                    _exit(5);
            }
        }
        // The parent must give up its copy of the write end, or the read loop after the kill would
        // never see the end of the pipe and would block.
        close(done[1]);
        // Between 1 and 40 finished adds, then a pause of up to 2999 microseconds, so that the
        // kill falls at a different point of an add from seed to seed.
        const uint32_t killAfter = random() % 40 + 1;
        std::vector<uint32_t> completed;
        uint32_t i = 0;
        while (completed.size() < killAfter && read(done[0], &i, sizeof i) == sizeof i)
            completed.push_back(i);
        usleep(random() % 3000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Adds that finished during the pause are still in the pipe. The child is gone by now, so
        // the loop ends when the pipe is empty.
        while (read(done[0], &i, sizeof i) == sizeof i)
            completed.push_back(i);
        close(done[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "seed " << seed << " status " << status;
        const std::string db = (dir.path() / "ZercDB" / "storages.db").string();
        // The next writer's first read rolls back a transaction the kill left in the journal.
        Exec(db, "SELECT COUNT(*) FROM storage");
        EXPECT_EQ(Query(db, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}})) << seed;
        const auto stored = Query(db, "SELECT path FROM storage");
        std::set<std::string> paths;
        for (const auto& row : stored)
            paths.insert(row[0]);
        EXPECT_EQ(paths.size(), stored.size()) << "seed " << seed << ": a root twice";
        EXPECT_GE(stored.size(), completed.size()) << seed;
        // One row more than reported is allowed: the kill may fall after an add was committed but
        // before its index was written. With 7 reports there may be 7 or 8 rows.
        EXPECT_LE(stored.size(), completed.size() + 1) << seed;
        for (uint32_t n : completed)
            EXPECT_EQ(paths.count((dir.path() / ("r" + std::to_string(n))).string()), 1u) << "seed " << seed << " add " << n;
    }
}

} // namespace
