// The database handle, its administration calls and the storage list (memory and storages.db).
#include "ProviderTestSupport.h"
#include "ZercDiskSpace.h"
#include "ZercStorageLayout.h"

#include <fstream>

using namespace KRVN::SDK::Zerc;
using namespace KRVN::SDK::Zerc::Utility;
using namespace zerc_test;

namespace {

// Here this code does not only mean a call with no implementation. It is also the expected refusal
// for removing a storage or updating a recycled date in backup mode, and for recovery while a
// recording location is counted.
const ZRESULT kNotImplemented = ERR_NOT_IMPLEMENT;

// ---------------------------------------------------------------------------------------------------
// Handle creation, paths and options

TEST(Handle, InitChecksRecordVersionAndVariable)
{
    LogCapture log;
    t_zerc_db_handle* handle = nullptr;
    TZERC_INIT_DATABASE init = InitRecord();
    init.wVersion[1] = 1;
    EXPECT_EQ(Zerc_InitDatabase(&handle, &init), E_ZERC_INTERFACE_VERSION);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(log.count("Zerc_InitDatabase - DLL version: 14.0.0.0 API version: 14.1.0.0"), 1u) << log.dump();
    // The record is rebuilt so that the wrong size is its single defect. With the version from the
    // previous case still in it, the version check could be what refuses it.
    init = InitRecord();
    init.wSize = 703;
    EXPECT_EQ(Zerc_InitDatabase(&handle, &init), E_ZERC_INCOMPATIBLE_STRUCT);
    EXPECT_EQ(Zerc_InitDatabase(nullptr, &init), ERR_INVALID_ARG);
    init = InitRecord();
    ASSERT_EQ(Zerc_InitDatabase(&handle, &init), 0);
    ASSERT_NE(handle->pStorageProvider, nullptr);
    EXPECT_EQ(handle->dwMaxMediaFileSizeKB, 51200u);
    EXPECT_EQ(handle->dwMaxMainVideoFrames, 4096u);
    // Init refuses a variable that is not null instead of overwriting it. The test passes a copy,
    // so the pointer needed for the release below cannot be lost whatever the call does with its
    // argument.
    t_zerc_db_handle* again = handle;
    EXPECT_EQ(Zerc_InitDatabase(&again, &init), E_ZERC_NOT_NULL_HANDLE);
    EXPECT_EQ(ZERC_StartStorageProvider(handle), E_ZERC_STORAGE_PROVIDER); // a second provider
    EXPECT_EQ(log.count("ZERC_StartStorageProvider - INVAILED_HANDLE: already exists"), 1u);
    EXPECT_EQ(Zerc_ReleaseDatabase(&handle), 0);
    EXPECT_EQ(handle, nullptr);
    // The first release set the variable to null, so a repeated release is an argument error and
    // does not reach the freed handle.
    EXPECT_EQ(Zerc_ReleaseDatabase(&handle), ERR_INVALID_ARG);
}

TEST(Handle, OptionsThroughPointers)
{
    // The options are handed over by address, so these locals have to live until Zerc_InitDatabase
    // returns. Their values differ from the 51200 and 4096 that a plain InitRecord() leads to in
    // the previous test, which proves that the pointers were followed.
    const uint8_t check = 0;
    const uint32_t size = 1024, frames = 30;
    TZERC_INIT_DATABASE init = InitRecord();
    init.pbCheckExistingDB = &check;
    init.pdwMaxMediaFileSizeKB = &size;
    init.pdwMaxMainVideoFrames = &frames;
    init.dwRecGroupID = 7;
    t_zerc_db_handle* handle = nullptr;
    ASSERT_EQ(Zerc_InitDatabase(&handle, &init), 0);
    EXPECT_FALSE(handle->bCheckExistingDB);
    EXPECT_EQ(handle->dwMaxMediaFileSizeKB, 1024u);
    EXPECT_EQ(handle->dwMaxMainVideoFrames, 30u);
    EXPECT_EQ(handle->dwRecGroupID, 7u);
    EXPECT_EQ(Zerc_ReleaseDatabase(&handle), 0);
}

TEST(Handle, SingleStoragePathAndStoragesDBPathLengths)
{
    // 512 and 513 lie on either side of the limit. A text of 645 leaves one byte of the field for
    // a terminator and 646 leaves none, so the length has to be found within the field size and
    // not by searching for a zero.
    struct Case {
        size_t length;
        ZRESULT init;
    } cases[] = {{512, 0}, {513, E_ZERC_PATH_TOO_LONG}, {645, E_ZERC_PATH_TOO_LONG}, {646, E_ZERC_PATH_TOO_LONG}};
    for (const Case& c : cases) {
        TZERC_INIT_DATABASE init = InitRecord();
        init.bySingleStorageMode = 1;
        std::memset(init.szSingleStoragePath, 'a', c.length); // 646: no terminator in the field
        t_zerc_db_handle* handle = nullptr;
        EXPECT_EQ(Zerc_InitDatabase(&handle, &init), c.init) << c.length;
        // Entered when init made a handle, which the table expects for length 512 alone.
        if (handle) {
            EXPECT_EQ(handle->strSingleStoragePath.size(), c.length);
            // Single storage mode starts no storage provider. The calls that change the storage
            // list therefore answer with the mode error, while the status query reports the absent
            // provider.
            EXPECT_EQ(handle->pStorageProvider, nullptr);
            // "/x" and 510 letters make 512 characters, the longest path accepted. The added "q"
            // makes 513. Neither that refusal nor the one for null may disturb the path stored
            // before.
            const std::string path = "/x" + std::string(510, 'p');
            EXPECT_EQ(Zerc_SetStoragesDBPath(handle, path.c_str()), 0);
            EXPECT_EQ(Zerc_SetStoragesDBPath(handle, (path + "q").c_str()), ERR_INVALID_ARG);
            EXPECT_EQ(Zerc_SetStoragesDBPath(handle, nullptr), ERR_INVALID_ARG);
            EXPECT_EQ(handle->strStoragesDBPath, path);
            EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageAdd, "/tmp", nullptr), E_ZERC_SINGLE_STORAGE_MODE);
            EXPECT_EQ(Zerc_DeleteStorage_Mark(handle, "/tmp"), E_ZERC_SINGLE_STORAGE_MODE);
            EXPECT_EQ(Zerc_AbortDeleteStorage(handle), E_ZERC_SINGLE_STORAGE_MODE);
            uint32_t status = 0;
            EXPECT_EQ(Zerc_GetStorageStatus(handle, "/tmp", &status), E_ZERC_STORAGE_PROVIDER);
            EXPECT_EQ(Zerc_ReleaseDatabase(&handle), 0);
        }
    }
    // A pointer that is not null but leads to something else: the call has to recognise a handle
    // by its content, because a null check would let this array through.
    uint32_t notAHandle[4] = {0x2002u};
    EXPECT_EQ(Zerc_SetStoragesDBPath(reinterpret_cast<t_zerc_db_handle*>(notAHandle), "/x"), ERR_INVALID_HANDLE);
}

// Adds nothing to HandleFixture. TEST_F takes the suite name from the class, so the derivation
// files these tests under Admin, and googletest builds a new fixture object for each of them.
class Admin : public HandleFixture {};

TEST_F(Admin, SyncModes)
{
    // Modes count from 1, hence the index mode - 1. The calls with 0 and 4 after the loop test
    // both ends of the range.
    const char* expected[] = {"PRAGMA synchronous = FULL;", "PRAGMA synchronous = NORMAL;", "PRAGMA synchronous = OFF;"};
    for (uint32_t mode = 1; mode <= 3; ++mode) {
        EXPECT_EQ(Zerc_SetSyncMode(handle, mode), 0);
        EXPECT_EQ(handle->strSyncStatement, expected[mode - 1]);
    }
    EXPECT_EQ(Zerc_SetSyncMode(handle, 4), E_ZERC_SYNC_MODE);
    EXPECT_EQ(Zerc_SetSyncMode(handle, 0), E_ZERC_SYNC_MODE);
    EXPECT_EQ(Zerc_SetSyncMode(nullptr, 1), ERR_INVALID_HANDLE);
}

TEST_F(Admin, RecordingOptions)
{
    const std::string r = root("r");
    ASSERT_EQ(add(r), 0);
    // For options 3 and 7 the 64-bit value carries the address of a path text, so r must stay
    // alive and unchanged until the loop has ended. A value of 0 is then a null path and is
    // refused.
    const uint64_t path = reinterpret_cast<uintptr_t>(r.c_str());
    // The rows run in order on one handle, and the checks after the loop read what the accepted
    // ones left behind. Option 4 needs at least 300. The value (1 << 32) + 299 is far above that
    // as a 64-bit number, but its low 32 bits are 299; it has to be refused, and the 300 accepted
    // just before it has to remain.
    struct Case {
        uint32_t option;
        uint64_t value;
        uint32_t extra;
        ZRESULT result;
    } cases[] = {
        {1, 1, 0, kNotImplemented}, {2, 1, 0, kNotImplemented}, {3, 0, 1, ERR_INVALID_ARG}, {7, 0, 1, ERR_INVALID_ARG},
        {4, 299, 0, ERR_INVALID_ARG}, {4, 300, 0, 0},        {4, (1ull << 32) + 299, 0, ERR_INVALID_ARG},
        {6, 1, 0, 0},               {5, 0, 0, 0},           {5, 1, 0, 0},
        {8, 1, 0, ERR_INVALID_ARG}, {3, path, 1, 0},        {7, path, 4096, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zerc_SetDBRecordingOption(handle, c.option, c.value, c.extra), c.result) << c.option << " " << c.value;
    EXPECT_EQ(provider().GetMediaReserveTime(), 300u);
    EXPECT_TRUE(provider().GetTimeBaseCycle());
    EXPECT_TRUE(provider().IsRecycling());
    EXPECT_EQ(Zerc_SetDBRecordingOption(nullptr, 4, 300, 0), ERR_INVALID_ARG);
}

// The reserve is kept in bytes while the two setters take KB and MB: 1 becomes 1024, and 4096 MB
// becomes 4096 * 1048576 = 4294967296. That is 2 to the power of 32, so a product worked out in 32
// bits would come to 0. A new storage starts with 0x80000000 bytes, which is 2 GiB.
TEST_F(Admin, ReserveSizesDoNotOverflow)
{
    const std::string r = root("r");
    ASSERT_EQ(add(r), 0);
    StorageRecord record;
    ASSERT_EQ(provider().GetStorageInfo(r, record), 0);
    EXPECT_EQ(record.reserveSize, 0x80000000ull);
    EXPECT_EQ(ZERC_StorageProvider_aux_SetReserveSize(handle, r.c_str(), 1), 0);
    ASSERT_EQ(provider().GetStorageInfo(r, record), 0);
    EXPECT_EQ(record.reserveSize, 1024u);
    EXPECT_EQ(ZERC_StorageProvider_aux_SetReserveSizeMB(handle, r.c_str(), 4096), 0);
    ASSERT_EQ(provider().GetStorageInfo(r, record), 0);
    EXPECT_EQ(record.reserveSize, 4294967296ull);
    EXPECT_EQ(ZERC_StorageProvider_aux_SetReserveSize(handle, "/nowhere", 1), E_ZERC_STORAGE_NOT_LISTED);
}

TEST_F(Admin, StorageStatusWithReserveZeroIsTwo)
{
    const std::string r = root("r");
    ASSERT_EQ(add(r), 0);
    // A storage is OK when its available space exceeds the reserve. With a reserve of 0 one free
    // byte is enough, so the result does not depend on the real disk having the default 2 GiB to
    // spare.
    ASSERT_EQ(ZERC_StorageProvider_aux_SetReserveSize(handle, r.c_str(), 0), 0);
    uint32_t status = 0;
    EXPECT_EQ(Zerc_GetStorageStatus(handle, r.c_str(), &status), 0);
    EXPECT_EQ(status, ZERC_STORAGE_STATUS_OK);
    // 77 is a marker: a query that fails must leave the caller's variable as it was.
    status = 77;
    EXPECT_EQ(Zerc_GetStorageStatus(handle, "/nowhere", &status), E_ZERC_STORAGE_NOT_LISTED);
    EXPECT_EQ(status, 77u);
    EXPECT_EQ(Zerc_GetStorageStatus(handle, r.c_str(), nullptr), ERR_INVALID_ARG);
}

// The space source stands in for the file system: its answers steer the status word.
DiskSpace g_space;
// FakeSpace is installed as a plain function without a context argument, so the test passes the
// wanted answers to it through these file-level variables.
bool g_spaceFails = false;
// On failure it sets the error and leaves space untouched, so a caller that looks at space without
// checking the error first would work with an old or empty figure.
void FakeSpace(const fs::path&, DiskSpace& space, boost::system::error_code& error)
{
    if (g_spaceFails)
        error.assign(EIO, boost::system::system_category());
    else
        space = g_space;
}

TEST_F(Admin, StorageStatusFollowsTheSpaceSource)
{
    const std::string r = root("r");
    ASSERT_EQ(add(r), 0);
    ASSERT_EQ(ZERC_StorageProvider_aux_SetReserveSize(handle, r.c_str(), 1), 0); // 1024 bytes
    SetDiskSpaceSource(&FakeSpace);
    // The comparison with the 1024 byte reserve is strict: 1025 is OK and 1024 is already full. In
    // the last row the 5000 is never delivered because the source fails, so the status is unknown
    // and the log line shows 0 as the available space.
    struct Case {
        uint64_t available;
        bool fails;
        uint32_t status;
    } cases[] = {{1025, false, ZERC_STORAGE_STATUS_OK}, {1024, false, ZERC_STORAGE_STATUS_FULL},
                 {0, false, ZERC_STORAGE_STATUS_FULL}, {5000, true, ZERC_STORAGE_STATUS_UNKNOWN}};
    for (const Case& c : cases) {
        g_space.available = c.available;
        g_spaceFails = c.fails;
        log.clear();
        uint32_t status = 0;
        // The call returns 0 even when the space query fails. A caller learns of the failure from
        // the status word, not from the return code.
        EXPECT_EQ(Zerc_GetStorageStatus(handle, r.c_str(), &status), 0);
        EXPECT_EQ(status, c.status) << c.available;
        const std::string line = "ZERC_StorageProvider_aux_GetStorageStatus - path: " + r + " available space: " +
                                 std::to_string(c.fails ? 0 : c.available) + " status: " + std::to_string(c.status);
        // A storage that is OK writes no line, the other states write one. The log is cleared at
        // the start of each pass, so the count belongs to the current case.
        EXPECT_EQ(log.count(line), c.status == ZERC_STORAGE_STATUS_OK ? 0u : 1u) << log.dump();
        std::string folder;
        // The folder search relies on the same status. The one storage is passed over when it is
        // full and also when its space is unknown, which leaves no candidate.
        EXPECT_EQ(ZERC_StorageProvider_aux_FindAvailableFolderV2(handle, "Cam1", "", "2024-03-05", folder),
                  c.status == ZERC_STORAGE_STATUS_OK ? 0 : E_ZERC_NO_PROPER_STORAGE);
    }
    uint64_t capacity = 0, freeBytes = 0;
    // g_spaceFails is still true from the last row of the table, so this failure shows that
    // Zerc_GetDiskSize asks the replaced source as well.
    EXPECT_EQ(Zerc_GetDiskSize(r.c_str(), &capacity, &freeBytes), ZERC_ALL_ONES);
    // The source is set without a handle and so is not tied to this test's fixture. Left in place,
    // it would answer later tests that need real disk figures.
    SetDiskSpaceSource(nullptr);
    g_spaceFails = false;
}

TEST_F(Admin, PermissionsAndManagePath)
{
    const std::string r = root("r");
    ASSERT_EQ(add(r), 0);
    TZERC_PATH_PERMISSION p{8, 1, 1, 1, 0};
    // The size of 8 is refused although the path is null too, so the record size decides first.
    // With a size of 6 the same flags are accepted below.
    EXPECT_EQ(ZERC_StorageProvider_aux_EnablePath(handle, nullptr, &p), E_ZERC_INCOMPATIBLE_STRUCT);
    p.wSize = 6;
    const auto before = rows();
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageEnable, "/unknown", &p), E_ZERC_STORAGE_NOT_LISTED);
    EXPECT_EQ(rows(), before);
    // With no flag set there is nothing to change, and the call succeeds for a path that is not
    // listed. Compare the call above, where set flags make the unknown path an error and
    // storages.db stays as it was.
    TZERC_PATH_PERMISSION none{6, 0, 0, 0, 0};
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageEnable, "/unknown", &none), 0);

    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageDisable, r.c_str(), &p), 0);
    // The bytes start at 9 so that the zeros below must have been written by the call and cannot
    // be left over.
    uint8_t answer[2] = {9, 9};
    EXPECT_EQ(ZERC_StorageProvider_aux_GetStoragePermissions(handle, r.c_str(), answer), 0);
    EXPECT_EQ(answer[0], 0);
    EXPECT_EQ(answer[1], 0);
    EXPECT_EQ(rows("SELECT disable FROM storage"), (std::vector<std::vector<std::string>>{{"1"}}));
    // Disabling had set the disable column to 1. Once write and read are both granted again the
    // column is back at 0, so it follows the permissions and is not a separate switch.
    const uint8_t on = 1;
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageWrite, r.c_str(), &on), 0);
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageRead, r.c_str(), &on), 0);
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageRead, "/unknown", &on), 0); // updates no row
    EXPECT_EQ(ZERC_StorageProvider_aux_GetStoragePermissions(handle, r.c_str(), answer), 0);
    EXPECT_EQ(answer[0], 1);
    EXPECT_EQ(rows("SELECT disable FROM storage"), (std::vector<std::vector<std::string>>{{"0"}}));
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageWrite, r.c_str(), nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(ZERC_StorageProvider_aux_ManagePath(handle, r.c_str(), 5, true), 0);
    EXPECT_EQ(Zerc_ManageStorage(handle, 10, r.c_str(), nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(ZERC_StorageProvider_aux_GetStoragePermissions(handle, "/unknown", answer), E_ZERC_STORAGE_NOT_LISTED);
}

TEST_F(Admin, FixedAnswersAndDiskSize)
{
    uint64_t size = 0;
    EXPECT_EQ(Zerc_GetMinBackupDiskSize(&size), 0);
    EXPECT_EQ(size, 102400u);
    EXPECT_EQ(Zerc_GetMinBackupDiskSize(nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_AbortDeleteLocation(handle), kNotImplemented);
    EXPECT_EQ(Zerc_GetLocationNumber(handle, nullptr), kNotImplemented);
    EXPECT_EQ(ZERC_LogInit(), 0);
    EXPECT_EQ(Zerc_AbortDeleteStorage(handle), 0);
    uint8_t location[1092] = {};
    EXPECT_EQ(Zerc_CreateLocation(handle, location), E_ZERC_INCOMPATIBLE_STRUCT);
    // The record starts with its own size as two bytes, low byte first: 1092 = 4 * 256 + 68,
    // giving 68 and then 4. The zeroed record above has size 0 and is refused for that.
    location[0] = 1092 & 0xff;
    location[1] = 1092 >> 8;
    EXPECT_EQ(Zerc_CreateLocation(handle, location), 0);
    // The 7 shows that a failed query leaves the output alone.
    uint64_t capacity = 7, freeBytes = 7;
    EXPECT_EQ(Zerc_GetDiskSize("/no/such/path", &capacity, &freeBytes), ZERC_ALL_ONES);
    EXPECT_EQ(capacity, 7u);
    EXPECT_EQ(Zerc_GetDiskSize(dir.path().c_str(), &capacity, nullptr), ERR_INVALID_ARG);
    // A tmpfs of fixed size gives known figures: 8 << 20 = 8388608 bytes, all of them free while
    // it is empty. This part stands last because GTEST_SKIP leaves the test at once, and the
    // checks above have run by then.
    Mounts mounts;
    const fs::path m = dir.path() / "tmpfs";
    if (!mounts.tmpfs(m, 8 << 20))
        GTEST_SKIP() << "no private mount namespace (needs root): tmpfs size not checked";
    EXPECT_EQ(Zerc_GetDiskSize(m.c_str(), &capacity, &freeBytes), 0);
    EXPECT_EQ(capacity, 8u << 20);
    EXPECT_EQ(freeBytes, 8u << 20);
}

TEST_F(Admin, BackupModeAddsInMemoryOnly)
{
    open(ZERC_FLAG_BACKUP_MODE);
    fs::remove_all(dir.path() / "ZercDB"); // storages.db is never opened
    const std::string a = root("a"), b = root("b"), c = root("c");
    for (const std::string& r : {a, b, c})
        EXPECT_EQ(add(r), 0);
    std::vector<StorageRecord> all;
    provider().GetStorages(all);
    ASSERT_EQ(all.size(), 3u);
    // No database row supplies the numbers in this mode, so the ids follow the order of adding: a,
    // b and c get 1, 2 and 3.
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(all[i].id, i + 1);
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageRemove, a.c_str(), nullptr), kNotImplemented);
    EXPECT_EQ(log.count("Zerc_ManageStorage - cannot do it on backup mode"), 1u);
    EXPECT_FALSE(fs::exists(dir.path() / "ZercDB"));
}

// ---------------------------------------------------------------------------------------------------
// Storage list

TEST_F(Admin, KnownPathKeepsItsIdAndRecycledDate)
{
    // The row exists before the storage is added. add() has to find it by its path and take over
    // id 17 and the date; the row count of 1 below shows that no second row was made.
    Exec(storagesDB(), "INSERT INTO storage(id, path, recgroupid, disable, recycleddate) VALUES(17, '" + root("k") +
                           "', 0, 0, '2024-01-02')");
    ASSERT_EQ(add(root("k")), 0);
    StorageRecord record;
    ASSERT_EQ(provider().GetStorageInfo(root("k"), record), 0);
    EXPECT_EQ(record.id, 17u);
    EXPECT_EQ(record.recycledDate, "2024-01-02");
    EXPECT_EQ(rows().size(), 1u);
    // An empty column means nothing was recycled.
    Exec(storagesDB(), "INSERT INTO storage(id, path, recgroupid, disable) VALUES(18, '" + root("n") + "', 0, 0)");
    ASSERT_EQ(add(root("n")), 0);
    ASSERT_EQ(provider().GetStorageInfo(root("n"), record), 0);
    EXPECT_EQ(record.recycledDate, "1970-01-01");
}

TEST_F(Admin, HighIdIsRenumberedToTheSmallestFreeOne)
{
    // Ids 1 and 2000 are taken, so the smallest free one is 2, and not 2001 as counting on from
    // the highest would give. The check reads the id from memory and from the row, because the two
    // have to agree.
    Exec(storagesDB(), "INSERT INTO storage(id, path, recgroupid, disable) VALUES(2000, '/elsewhere', 0, 0);"
                       "INSERT INTO storage(id, path, recgroupid, disable) VALUES(1, '/first', 0, 0)");
    ASSERT_EQ(add(root("new")), 0);
    StorageRecord record;
    ASSERT_EQ(provider().GetStorageInfo(root("new"), record), 0);
    EXPECT_EQ(record.id, 2u);
    EXPECT_EQ(rows("SELECT id FROM storage WHERE path = '" + root("new") + "'"),
              (std::vector<std::vector<std::string>>{{"2"}}));
}

TEST_F(Admin, AllIdsTakenRollsTheNewRowBack)
{
    // The recursive query yields 1 and goes on while i < 1023, so 1023 is the last value and the
    // ids from 1 to 1023 are used up. The count must still be 1023 after the failed add, which
    // means that the row for the new root did not stay behind.
    Exec(storagesDB(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1023) "
                       "INSERT INTO storage(id, path, recgroupid, disable) SELECT i, '/taken/' || i, 0, 0 FROM n");
    EXPECT_EQ(add(root("late")), E_ZERC_DB_ACCESS);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM storage")[0][0], "1023");
    EXPECT_EQ(log.countPrefix("CStorageProviderImpl::InsertIntoDB - storage: " + root("late") +
                              " cannot get available StorageID"),
              1u)
        << log.dump();
    std::vector<StorageRecord> all;
    provider().GetStorages(all);
    // The 1023 rows do not show up here either: a row in storages.db becomes a storage in memory
    // when its path is added, not by being in the table.
    EXPECT_TRUE(all.empty());
}

TEST_F(Admin, NewRootsOnAFreshListAreAddedWithoutWarnings)
{
    // The look-up before the insert finds nothing for a new root: the normal path, not a fault.
    ASSERT_EQ(add(root("a")), 0);
    ASSERT_EQ(add(root("b")), 0);
    EXPECT_EQ(rows("SELECT id, path FROM storage ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"1", root("a")}, {"2", root("b")}}));
    // The level is tested as a bit mask, so a line carrying one of the three bits is enough to
    // fail the test.
    for (const LogLine& line : log.lines())
        EXPECT_FALSE(line.level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) << log.dump();
}

TEST_F(Admin, SamePathTwiceKeepsTheCounter)
{
    ASSERT_EQ(add(root("a")), 0);
    // The counter is noted after the successful add, because a refused duplicate must neither
    // raise it nor leave a second row.
    const uint32_t counter = provider().StorageCounter();
    EXPECT_EQ(add(root("a")), E_ZERC_STORAGE_EXISTS);
    EXPECT_EQ(provider().StorageCounter(), counter);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(add((dir.path() / "missing").string()), E_ZERC_STORAGE_NOT_FOLDER);
}

TEST_F(Admin, RemoveAndReplaceCases)
{
    const std::string a = root("a"), b = root("b"), c = root("c");
    ASSERT_EQ(add(a), 0);
    ASSERT_EQ(add(b), 0);
    // storages.db only: the row goes, memory never knew it.
    Exec(storagesDB(), "INSERT INTO storage(id, path, recgroupid, disable) VALUES(50, '/db/only', 0, 0)");
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageRemove, "/db/only", nullptr), E_ZERC_STORAGE_NOT_LISTED);
    EXPECT_TRUE(rows("SELECT id FROM storage WHERE path = '/db/only'").empty());
    // Memory only: the row was deleted behind the provider's back.
    Exec(storagesDB(), "DELETE FROM storage WHERE path = '" + b + "'");
    // Here the missing row is no error: for a removal the result tells whether memory knew the
    // path. In the case before, the row was deleted and the call still reported the path as not
    // listed.
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageRemove, b.c_str(), nullptr), 0);
    StorageRecord record;
    EXPECT_EQ(provider().GetStorageInfo(b, record), E_ZERC_STORAGE_NOT_LISTED);

    // Replace: old path unknown to storages.db changes nothing.
    ASSERT_EQ(add(b), 0);
    Exec(storagesDB(), "DELETE FROM storage WHERE path = '" + b + "'");
    const auto before = rows();
    // Unlike a removal, a replacement needs the row. Without it the call stops before memory is
    // changed, so b is still listed under its old path afterwards.
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageReplace, b.c_str(), c.c_str()), E_ZERC_STORAGE_NOT_LISTED);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(provider().GetStorageInfo(b, record), 0);
    // Old path known to storages.db only: the row changes, memory reports it missing.
    Exec(storagesDB(), "INSERT INTO storage(id, path, recgroupid, disable) VALUES(60, '/db/old', 0, 0)");
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageReplace, "/db/old", c.c_str()), E_ZERC_STORAGE_NOT_LISTED);
    EXPECT_EQ(rows("SELECT path FROM storage WHERE id = 60")[0][0], c);
    EXPECT_EQ(log.count("CStorageProviderImpl::ReplaceStorage - dbpath [/db/old] not in memory"), 1u);
    // Both know it: the record moves with its id.
    const std::string d = root("d");
    ASSERT_EQ(provider().GetStorageInfo(a, record), 0);
    // The id is copied out because the next GetStorageInfo overwrites record.
    const uint32_t id = record.id;
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageReplace, a.c_str(), d.c_str()), 0);
    ASSERT_EQ(provider().GetStorageInfo(d, record), 0);
    EXPECT_EQ(record.id, id);
    EXPECT_EQ(rows("SELECT path FROM storage WHERE id = " + std::to_string(id))[0][0], d);
    // A new path that does not exist on disk, and one another storage already uses.
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageReplace, d.c_str(), "/no/such/dir"), E_ZERC_STORAGE_NOT_FOLDER);
    // Memory does not know c. The path is in use through row 60 in storages.db, which took it over
    // in the earlier replacement, so the search for a duplicate has to cover the table as well.
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageReplace, d.c_str(), c.c_str()), E_ZERC_STORAGE_EXISTS);
    EXPECT_EQ(provider().GetStorageInfo(d, record), 0);
}

// Paths that LIKE would confuse: '_' and '%' are wildcards, LIKE ignores ASCII case, an apostrophe ends
// an unquoted text.
TEST_F(Admin, PathsAreComparedExactly)
{
    const std::vector<std::string> roots = {root("disk_1"), root("diskA1"), root("100%"), root("1000"),
                                            root("It's"),   root("Case"),   root("case")};
    for (const std::string& r : roots)
        ASSERT_EQ(add(r), 0) << r << log.dump();
    const auto before = rows();
    ASSERT_EQ(before.size(), roots.size());
    // Distinct ids show that each root got a row of its own and none took over the row of a
    // look-alike, such as "Case" and "case".
    std::set<std::string> ids;
    for (const auto& row : before)
        ids.insert(row[0]);
    EXPECT_EQ(ids.size(), roots.size());

    // These indexes pick the root that could catch another one or break the statement: "disk_1"
    // read as a pattern also fits "diskA1", "100%" fits "1000", "Case" equals "case" when case is
    // ignored, and "It's" holds the apostrophe. The expected table is the old one with a single
    // path changed.
    for (size_t i : {size_t(0), size_t(2), size_t(4), size_t(5)}) {
        // root() supplies the target because a replacement is refused when the new path is not a
        // folder.
        const std::string target = root("moved" + std::to_string(i));
        ASSERT_EQ(Zerc_ManageStorage(handle, eZercStorageReplace, roots[i].c_str(), target.c_str()), 0) << roots[i];
        auto expected = before;
        for (auto& row : expected) {
            if (row[1] == roots[i])
                row[1] = target;
        }
        EXPECT_EQ(rows(), expected) << roots[i];
        // Moving the path back restores the table, so the next pass can be compared with the same
        // starting rows.
        ASSERT_EQ(Zerc_ManageStorage(handle, eZercStorageReplace, target.c_str(), roots[i].c_str()), 0);
        EXPECT_EQ(rows(), before);
    }
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageRemove, roots[4].c_str(), nullptr), 0);
    EXPECT_EQ(rows().size(), roots.size() - 1);
}

// ---------------------------------------------------------------------------------------------------
// Location and storage deletion

TEST_F(Admin, DeleteLocationRemovesEveryFolderOfTheLocation)
{
    const fs::path r = root("r");
    ASSERT_EQ(add(r.string()), 0);
    const fs::path day = r / "2024-03-05", other = r / "2024-03-04";
    // A location owns the folder with its plain name and those where a '-' follows the name.
    // "Cam10" and "Cam1_2" merely begin with the same letters and have to survive. The "sub"
    // folder makes the removal deal with folders that are not empty.
    for (const char* name : {"Cam1", "Cam1-a", "Cam1-b", "Cam10", "Cam1_2"}) {
        fs::create_directories(day / name / "sub");
        fs::create_directories(other / name);
    }
    // The argument is "Loc" followed by the location name. A name without folders is not an error.
    // Refused are a text shorter than the prefix, an empty name, "..", a name with a separator and
    // one of 62 letters; the name becomes part of a folder path, so ".." or '/' would lead out of
    // the date folder.
    EXPECT_EQ(Zerc_DeleteLocation(handle, "LocCam2"), 0);
    EXPECT_EQ(Zerc_DeleteLocation(handle, "Lo"), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_DeleteLocation(handle, "Loc"), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_DeleteLocation(handle, "Loc.."), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_DeleteLocation(handle, "Loc../2024-03-05"), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_DeleteLocation(handle, ("Loc" + std::string(62, 'x')).c_str()), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_DeleteLocation(nullptr, "LocCam1"), ERR_INVALID_HANDLE);
    // Five entries in both days prove that neither the unknown location nor the refused calls
    // removed a folder.
    for (const fs::path& d : {day, other})
        EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 5) << d;

    EXPECT_EQ(Zerc_DeleteLocation(handle, "LocCam1"), 0);
    for (const fs::path& d : {day, other}) {
        EXPECT_FALSE(fs::exists(d / "Cam1"));
        EXPECT_FALSE(fs::exists(d / "Cam1-a"));
        EXPECT_FALSE(fs::exists(d / "Cam1-b"));
        EXPECT_TRUE(fs::exists(d / "Cam10"));
        EXPECT_TRUE(fs::exists(d / "Cam1_2"));
    }
    EXPECT_EQ(log.count("ZERC_DeleteLocation - Delete Location: Cam1 [DONE]"), 1u);
}

TEST_F(Admin, DeleteStorageInTwoSteps)
{
    const fs::path r = root("r");
    ASSERT_EQ(add(r.string()), 0);
    fs::create_directories(r / "2024-03-05" / "Cam1");
    fs::create_directories(r / "2024-03-06");
    fs::create_directories(r / "exports");
    // The block starts with its size, 16, and the value at offset 4 must not be zero. The next two
    // blocks each break one of these rules.
    uint8_t run[16] = {16, 0, 0, 0, 1};
    uint8_t wrongSize[16] = {15, 0, 0, 0, 1};
    uint8_t zeroWord[16] = {16};
    EXPECT_EQ(Zerc_DeleteStorage_Run(handle, r.c_str(), wrongSize, nullptr, nullptr, nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_DeleteStorage_Run(handle, r.c_str(), zeroWord, nullptr, nullptr, nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_DeleteStorage_Run(handle, "/no/such", run, nullptr, nullptr, nullptr), E_ZERC_DELETE_PATH_NOT_FOLDER);
    // Marking takes the row out of storages.db and leaves the folders on disk. The run that
    // follows works from the path it is given, so it does not need the storage to be listed.
    EXPECT_EQ(Zerc_DeleteStorage_Mark(handle, r.c_str()), 0);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(Zerc_DeleteStorage_Run(handle, r.c_str(), run, nullptr, nullptr, nullptr), 0);
    EXPECT_FALSE(fs::exists(r / "2024-03-05"));
    EXPECT_FALSE(fs::exists(r / "2024-03-06"));
    // "exports" is not named like a date, so the run leaves it, and with it the root folder, which
    // is not empty.
    EXPECT_TRUE(fs::exists(r / "exports"));
    EXPECT_EQ(log.count("Zerc_DeleteStorage_Run - remove storage: " + r.string() + " [end] scRet: 0"), 1u);
    fs::remove(r / "exports");
    EXPECT_EQ(Zerc_DeleteStorage_Run(handle, r.c_str(), run, nullptr, nullptr, nullptr), 0);
    EXPECT_FALSE(fs::exists(r)); // an empty root goes too
}

// ---------------------------------------------------------------------------------------------------
// Snapshot and recycled dates

TEST_F(Admin, FutureRecycledDatesAreReset)
{
    // Today is 2024-03-05 in this test, as the expected log line shows. The comparison is >=, so a
    // storage recycled today is reset like the one dated 2025, and the one dated 2024-03-04 keeps
    // its date.
    const std::string past = root("past"), today = root("today"), later = root("later");
    Exec(storagesDB(), "INSERT INTO storage(id, path, recgroupid, disable, recycleddate) VALUES"
                       "(1, '" + past + "', 0, 0, '2024-03-04'), (2, '" + today + "', 0, 0, '2024-03-05'),"
                       "(3, '" + later + "', 0, 0, '2025-01-01')");
    for (const std::string& r : {past, today, later})
        ASSERT_EQ(add(r), 0);
    log.clear();
    std::vector<StorageRecord> snapshot;
    provider().GetStorages(snapshot);
    ASSERT_EQ(snapshot.size(), 3u);
    EXPECT_EQ(snapshot[0].recycledDate, "2024-03-04");
    EXPECT_EQ(snapshot[1].recycledDate, "1970-01-01");
    EXPECT_EQ(snapshot[2].recycledDate, "1970-01-01");
    EXPECT_EQ(rows("SELECT recycleddate FROM storage ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"2024-03-04"}, {"1970-01-01"}, {"1970-01-01"}}));
    EXPECT_EQ(log.count("CStorageProviderImpl::GetStorages - system date had modified that casused the storage: " +
                        today + " recycled date: 2024-03-05 >= today: 2024-03-05"),
              1u)
        << log.dump();
    // The reset has to reach the list in memory as well as the snapshot and the table. That is why
    // the second snapshot below finds dates in the past and logs nothing.
    StorageRecord record;
    ASSERT_EQ(provider().GetStorageInfo(later, record), 0);
    EXPECT_EQ(record.recycledDate, "1970-01-01");
    log.clear();
    provider().GetStorages(snapshot);
    EXPECT_EQ(log.countPrefix("CStorageProviderImpl::GetStorages - system date"), 0u);
}

TEST_F(Admin, BackupModeSnapshotsWarnEveryTime)
{
    open(ZERC_FLAG_BACKUP_MODE);
    ASSERT_EQ(add(root("b")), 0);
    // Even the default date 1970-01-01 now lies in the future, so each snapshot tries to reset it.
    // Backup mode refuses the update, and the default would still be later than today, so the
    // warning comes back with the next snapshot.
    TestToday() = boost::gregorian::date(1969, 12, 30); // the clock went back before every recycled date
    const auto before = rows();
    for (int i = 0; i < 2; ++i) {
        std::vector<StorageRecord> snapshot;
        provider().GetStorages(snapshot);
        ASSERT_EQ(snapshot.size(), 1u);
        EXPECT_EQ(snapshot[0].recycledDate, "1970-01-01");
    }
    EXPECT_EQ(log.count("CStorageProviderImpl::UpdateStorageRecycleDate - cannot do it on backup mode"), 2u);
    EXPECT_EQ(log.countPrefix("CStorageProviderImpl::GetStorages - Update Storage: " + root("b") +
                              " RecycledDate: 1970-01-01 scRet: 80000004"),
              2u);
    EXPECT_EQ(provider().UpdateStorageRecycleDate(root("b"), "2024-01-01"), kNotImplemented);
    EXPECT_EQ(rows(), before);
}

TEST_F(Admin, RecycleDateUpdate)
{
    const std::string a = root("a");
    ASSERT_EQ(add(a), 0);
    EXPECT_EQ(provider().UpdateStorageRecycleDate(a, "2024-02-01"), 0);
    EXPECT_EQ(rows("SELECT recycleddate FROM storage")[0][0], "2024-02-01");
    StorageRecord record;
    ASSERT_EQ(provider().GetStorageInfo(a, record), 0);
    EXPECT_EQ(record.recycledDate, "2024-02-01");
    EXPECT_EQ(provider().UpdateStorageRecycleDate("/not/added", "2024-02-01"), E_ZERC_STORAGE_NOT_LISTED);
    // A date text cannot reach beyond its value.
    EXPECT_EQ(provider().UpdateStorageRecycleDate(a, "2024-02-02', path = 'x"), 0);
    // Pasted into the statement, the quote in the text would end the date and the rest would set
    // path to x. The unchanged path shows that the whole text was stored as one value.
    EXPECT_EQ(rows("SELECT path FROM storage")[0][0], a);
}

TEST_F(Admin, OldestDate)
{
    const fs::path a = root("a"), b = root("b");
    ASSERT_EQ(add(a.string()), 0);
    ASSERT_EQ(add(b.string()), 0);
    EXPECT_EQ(provider().GetOldestDate(), "");
    fs::create_directories(a / "2024-02-10");
    fs::create_directories(b / "2024-02-03");
    fs::create_directories(b / "notadate");
    std::ofstream(a / "2024-01-30"); // entries need not be folders
    // Nothing has been recycled yet, so the answer is the smallest date name found in the
    // storages. "notadate" is passed over.
    EXPECT_EQ(provider().GetOldestDate(), "2024-01-30");
    ASSERT_EQ(provider().UpdateStorageRecycleDate(a.string(), "2024-02-20"), 0);
    // One storage without a recycled date is enough to fall back to the names on disk, although a
    // already has 2024-02-20.
    EXPECT_EQ(provider().GetOldestDate(), "2024-01-30"); // b has recycled nothing yet
    ASSERT_EQ(provider().UpdateStorageRecycleDate(b.string(), "2024-02-15"), 0);
    // With a recycled date in both storages the smaller one counts, here 2024-02-15 against
    // 2024-02-20. The entry 2024-01-30 is still on disk and no longer matters.
    EXPECT_EQ(provider().GetOldestDate(), "2024-02-15");
    // A storage without the recycle permission does not count.
    const uint8_t off = 0;
    ASSERT_EQ(Zerc_ManageStorage(handle, eZercStorageRecycle, b.c_str(), &off), 0);
    EXPECT_EQ(provider().GetOldestDate(), "2024-02-20");

    // These helpers work on the list they are given, so a record made by hand will do and the
    // storage is not added.
    std::vector<StorageRecord> late(1);
    late[0].path = root("late");
    fs::create_directories(late[0].path / "2107-01-01");
    std::set<std::string> dates;
    provider().CollectDateFolders(late, dates);
    EXPECT_EQ(dates, (std::set<std::string>{"2107-01-01"}));
    // The name is collected as a date folder, yet the search for the first date comes back empty.
    // The default recycled date likewise counts as no date below.
    EXPECT_EQ(provider().GetFirstDateFolder(late), "");
    late[0].recycledDate = "1970-01-01";
    EXPECT_EQ(provider().GetMinRecycledDate(late), "");
}

// ---------------------------------------------------------------------------------------------------
// Recovery

TEST_F(Admin, RecoveryChecks)
{
    const fs::path r = root("r");
    ASSERT_EQ(add(r.string()), 0);
    std::ofstream(dir.path() / "file");
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageRecovery, (dir.path() / "file").c_str(), nullptr),
              E_ZERC_STORAGE_NOT_FOLDER);
    // A folder with the default date does not count as a date to recover. The call still succeeds
    // and reports this in the log.
    fs::create_directories(r / "1970-01-01");
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageRecovery, r.c_str(), nullptr), 0);
    EXPECT_EQ(log.count("CStorageProviderImpl::RecoveryStorage - Path: " + r.string() + " has no matched date"), 1u);

    fs::create_directories(r / "2024-03-05" / "Cam1");
    // One counted recording location is enough to have recovery skipped, and the empty "Cam1" must
    // survive. The count is taken back afterwards, as the full recovery below would otherwise be
    // skipped too.
    ZERC_StorageProvider_aux_IncrementRecLocationCount(handle);
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageRecovery, r.c_str(), nullptr), kNotImplemented);
    EXPECT_EQ(log.countPrefix("CStorageProviderImpl::RecoveryStorage - Path: " + r.string() + " skipped"), 1u);
    EXPECT_TRUE(fs::exists(r / "2024-03-05" / "Cam1"));
    ZERC_StorageProvider_aux_DecrementRecLocationCount(handle);

    // Every date is cleaned, oldest first: the end-less file row whose file yields nothing goes, the
    // zero-length interval goes, no interval stays "recording". Open rows in three date folders named by
    // two zones (a recorder at UTC+14 killed before a UTC-10 location made the later folders), beside a
    // day database that was closed properly and is left unwritten.
    const std::vector<fs::path> open = {root("r/2024-03-03/Cam2") + "/2024-03-03.db",
                                        root("r/2024-03-04/Cam1") + "/2024-03-04.db",
                                        r / "2024-03-05" / "Cam1" / "2024-03-05.db"};
    // Offsets in seconds, matched to the databases by index: 50400 is 14 hours ahead of UTC and
    // -36000 is 10 hours behind.
    const int zones[] = {50400, -36000, -36000};
    for (size_t i = 0; i < open.size(); ++i) {
        ASSERT_EQ(CreateSQLiteDB(handle, open[i]), 0);
        // Interval 1 runs from 100 to 200 and is still marked as recording: it has to stay with
        // the mark cleared. Interval 2 starts and ends at 300 and has to go. The file row has no
        // end time and names a file that was never created, so it has to go as well.
        Exec(open[i].string(), "INSERT INTO timeinterval(intervalserial, startrecordtime, startrecordtimemsec, "
                               "endrecordtime, endrecordtimemsec, recordtimezone, isrecording) VALUES(1, 100, 0, 200, 0, " +
                                   std::to_string(zones[i]) + ", 1), (2, 300, 0, 300, 0, " + std::to_string(zones[i]) +
                                   ", 0);"
                                   "INSERT INTO mediafilediskmap(intervalserial, pathname, startrecordtime, "
                                   "startrecordtimemsec, startcameratime, startcameratimemsec) VALUES(1, 'gone.3gp', 100, "
                                   "0, 100, 0)");
    }
    const fs::path closedDB = root("r/2024-03-04/Cam3") + "/2024-03-04.db";
    ASSERT_EQ(CreateSQLiteDB(handle, closedDB), 0);
    Exec(closedDB.string(), "INSERT INTO timeinterval(intervalserial, startrecordtime, startrecordtimemsec, "
                            "endrecordtime, endrecordtimemsec, isrecording) VALUES(1, 100, 0, 200, 0, 0)");
    // The time is moved 100 seconds into the past because it is read in whole seconds. A write
    // during recovery would set it to the present and be noticed even if the test takes less than
    // a second.
    const std::time_t closedTime = fs::last_write_time(closedDB) - 100;
    fs::last_write_time(closedDB, closedTime);
    log.clear();
    EXPECT_EQ(Zerc_ManageStorage(handle, eZercStorageRecovery, r.c_str(), nullptr), 0);
    std::vector<std::string> ends;
    for (const auto& line : log.lines())
        if (line.text.find("CStorageProviderImpl::RecoveryStorage - DeleteUnfinsihedPath: ") == 0 &&
            line.text.find("[end]") != std::string::npos)
            ends.push_back(line.text.substr(line.text.size() - 15, 10));
    EXPECT_EQ(ends, (std::vector<std::string>{"2024-03-03", "2024-03-04", "2024-03-05"})) << log.dump();
    for (const fs::path& db : open) {
        EXPECT_EQ(Query(db.string(), "SELECT intervalserial, isrecording FROM timeinterval"),
                  (std::vector<std::vector<std::string>>{{"1", "0"}}))
            << db;
        EXPECT_EQ(Query(db.string(), "SELECT COUNT(*) FROM mediafilediskmap")[0][0], "0") << db;
    }
    EXPECT_EQ(fs::last_write_time(closedDB), closedTime) << "nothing to recover: not written";

    // The newest date folder replaces "keep". A folder that does not exist leaves the variable
    // alone, so the second call still shows the earlier result.
    std::string date = "keep";
    provider().GetLatestDateFolder(r, date);
    EXPECT_EQ(date, "2024-03-05");
    provider().GetLatestDateFolder(dir.path() / "none", date);
    EXPECT_EQ(date, "2024-03-05");
}

// ---------------------------------------------------------------------------------------------------
// Names

TEST(Layout, LocationAndDateNames)
{
    EXPECT_EQ(MakeLocationFolderName("Cam1", ""), "Cam1");
    EXPECT_EQ(MakeLocationFolderName("Cam1", "Front/door\\x"), "Cam1-Front_door_x");
    // The name is split at the first '-', so "Cam1-a-b" gives "Cam1" and "a-b". This works as long
    // as a location name has no '-' of its own, which is why "a-b" is refused as a name below.
    EXPECT_EQ(GetLocationNameFromFolder("Cam1-a-b"), "Cam1");
    EXPECT_EQ(GetLocationNameFromFolder("Cam1"), "Cam1");
    EXPECT_EQ(GetLocationSuffixFromFolder("Cam1-a-b"), "a-b");
    EXPECT_EQ(GetLocationSuffixFromFolder("Cam1"), "");
    EXPECT_TRUE(IsLocationFolderName("Cam1", "Cam1"));
    EXPECT_TRUE(IsLocationFolderName("Cam1", "Cam1-2"));
    EXPECT_FALSE(IsLocationFolderName("Cam1", "Cam10"));
    EXPECT_FALSE(IsLocationFolderName("Cam1", "Cam1_2"));
    // The last entry passes its length of 3, because a plain literal would be cut at the zero byte
    // to "a", which holds nothing that is refused.
    for (const std::string& bad : {std::string(""), std::string("."), std::string(".."), std::string("a-b"),
                                   std::string("a/b"), std::string("a\\b"), std::string("a\0b", 3)})
        EXPECT_FALSE(IsUsableLocationName(bad)) << bad;
    EXPECT_TRUE(IsUsableLocationName("Cam 1.x"));
    for (const char* good : {"2024-03-05", "2024.03.05", "2024/03/05", "2024 03 05", "2024,03,05"})
        EXPECT_TRUE(MatchDateFormat(good)) << good;
    // The text must be a real day as well as have the right form: "2024-02-30" has the form but is
    // no day. "20240305xx" has the ten characters of a date but no separators.
    for (const char* bad : {"2024-3-5", "2024-02-30", "2024-03-05x", "abcd-ef-gh", "", "20240305xx", "20240305"})
        EXPECT_FALSE(MatchDateFormat(bad)) << bad;
}

TEST_F(Admin, StorageListReadsReadableRootsOfTheGroup)
{
    Exec(storagesDB(), "INSERT INTO storage(id, path, recgroupid, disable) VALUES(1, '/g1', 1, 0), (2, '/g2', 2, 0),"
                       "(3, '/off', 1, 1), (4, '/g1', 2, 0)");
    std::vector<fs::path> list;
    EXPECT_EQ(GetStorageList(handle, &handle->tDBFunctions, list), 0);
    // No group has been chosen yet, so the rows of both groups count. Three of the four are
    // enabled, and "/g1" occurs twice among them, which leaves two paths.
    EXPECT_EQ(list.size(), 2u);
    handle->dwRecGroupID = 1;
    EXPECT_EQ(GetStorageList(handle, &handle->tDBFunctions, list), 0);
    EXPECT_EQ(list, std::vector<fs::path>{"/g1"});
    handle->dwRecGroupID = 2;
    EXPECT_EQ(GetStorageList(handle, &handle->tDBFunctions, list), 0);
    // The order is that of the rows, 2 before 4, and not that of the names. The exact match also
    // shows that the list is filled anew and not extended.
    EXPECT_EQ(list, (std::vector<fs::path>{"/g2", "/g1"}));
    Exec(storagesDB(), "INSERT INTO storage(id, path, recgroupid, disable) VALUES(5, NULL, 5, 0)");
    handle->dwRecGroupID = 5;
    // The row without a path is logged and passed over, and as it was the only one in group 5 the
    // result is the same as for a group without rows. This is the first of the two "no proper
    // storage" lines counted below.
    EXPECT_EQ(GetStorageList(handle, &handle->tDBFunctions, list), E_ZERC_NOT_FOUND);
    EXPECT_EQ(log.count("GetStorageList - storage Path is NULL"), 1u);
    handle->dwRecGroupID = 9;
    EXPECT_EQ(GetStorageList(handle, &handle->tDBFunctions, list), E_ZERC_NOT_FOUND);
    EXPECT_EQ(log.count("GetStorageList - no proper storage"), 2u);
    // A single storage path takes precedence: group 9 is still set and has no storage, yet the
    // call succeeds with this one path.
    handle->strSingleStoragePath = "/single";
    EXPECT_EQ(GetStorageList(handle, &handle->tDBFunctions, list), 0);
    EXPECT_EQ(list, std::vector<fs::path>{"/single"});
}

} // namespace
