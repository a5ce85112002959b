// Folder choice for a location's day: existing folders, new folders, free space and writability. Space
// tests run on tmpfs mounts of a known size in the process's own mount namespace.
#include "ProviderTestSupport.h"
#include "ZercDiskSpace.h"

#include <fstream>

using namespace KRVN::SDK::Zerc;
using namespace KRVN::SDK::Zerc::Utility;
using namespace zerc_test;

namespace {

// Made before gtest starts any thread.
const bool g_privateMounts = PrivateMounts();

const char* const kDate = "2024-03-05";

class FolderChoice : public HandleFixture {
protected:
    uint32_t flags() const override { return ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE; }
    ZRESULT choose(const std::string& name, const std::string& suffix, std::string& folder)
    {
        return ZERC_StorageProvider_aux_FindAvailableFolderV2(handle, name, suffix, kDate, folder);
    }
    // A location folder that holds that day's database.
    fs::path dayFolder(const fs::path& r, const std::string& folder)
    {
        const fs::path p = r / kDate / folder;
        fs::create_directories(p);
        std::ofstream(p / (std::string(kDate) + ".db"));
        return p;
    }
    uint64_t available(const fs::path& p)
    {
        DiskSpace space;
        boost::system::error_code ec;
        QueryDiskSpace(p, space, ec);
        EXPECT_FALSE(ec) << p;
        return space.available;
    }
    Mounts mounts;
};

TEST_F(FolderChoice, NoStorageAndNoUsableStorage)
{
    std::string folder = "stale";
    EXPECT_EQ(choose("Cam1", "", folder), E_ZERC_NO_STORAGE);
    EXPECT_EQ(folder, "");
    const fs::path a = root("a"), b = root("b");
    ASSERT_EQ(add(a.string()), 0);
    ASSERT_EQ(add(b.string()), 0);
    const uint8_t off = 0;
    for (const fs::path& r : {a, b})
        ASSERT_EQ(Zerc_ManageStorage(handle, eZercStorageWrite, r.c_str(), &off), 0);
    EXPECT_EQ(choose("Cam1", "", folder), E_ZERC_NO_PROPER_STORAGE);
    EXPECT_EQ(folder, "");
    EXPECT_FALSE(fs::exists(a / kDate));
    EXPECT_FALSE(fs::exists(b / kDate));
    std::vector<std::string> forRecording;
    ZERC_StorageProvider_aux_GetStoragesForRecording(handle, forRecording);
    EXPECT_TRUE(forRecording.empty());
}

TEST_F(FolderChoice, RefusedNamesCreateNothing)
{
    const fs::path a = root("a");
    ASSERT_EQ(add(a.string()), 0);
    const std::vector<std::string> names = {"", ".", "..", "Cam-1", "../x", "a/b", "a\\b", std::string("a\0b", 3)};
    for (const std::string& name : names) {
        std::string folder = "stale";
        EXPECT_EQ(choose(name, "", folder), ERR_INVALID_ARG) << name;
        EXPECT_EQ(folder, "");
        TZERC_TIMEPOINT_TZDS t{};
        EXPECT_EQ(ZERC_StorageProvider_aux_FindAvailableFolder(handle, name, "", t, folder), ERR_INVALID_ARG);
    }
    std::string folder;
    for (const char* date : {"../../x/yy", "2024/03/05", "tomorrow"})
        EXPECT_EQ(ZERC_StorageProvider_aux_FindAvailableFolderV2(handle, "Cam1", "", date, folder), ERR_INVALID_ARG);
    EXPECT_TRUE(fs::is_empty(a));
    // The suffix is a friendly name: its separators become '_', so it stays one folder.
    EXPECT_EQ(choose("Cam1", "../Front/door", folder), 0);
    EXPECT_EQ(folder, (a / kDate / "Cam1-.._Front_door").string());
}

TEST_F(FolderChoice, NewFolderOnTheFirstStorageByIdAndItsDate)
{
    const fs::path a = root("a"), b = root("b");
    Exec(storagesDB(), "INSERT INTO storage(id, path, recgroupid, disable) VALUES(5, '" + a.string() +
                           "', 0, 0), (2, '" + b.string() + "', 0, 0)");
    ASSERT_EQ(add(a.string()), 0);
    ASSERT_EQ(add(b.string()), 0);
    std::vector<std::string> forRecording;
    ZERC_StorageProvider_aux_GetStoragesForRecording(handle, forRecording);
    EXPECT_EQ(forRecording, (std::vector<std::string>{b.string(), a.string()}));
    std::string folder;
    EXPECT_EQ(choose("Cam1", "Gate", folder), 0);
    EXPECT_EQ(folder, (b / kDate / "Cam1-Gate").string());
    EXPECT_TRUE(fs::is_directory(folder));
    // The time form: local seconds before 1970 give 1970-01-01.
    TZERC_TIMEPOINT_TZDS t{};
    t.dwSec = 100;
    t.nTimeZoneOffset = -3600;
    t.bOffsetFormGiven = 1;
    EXPECT_EQ(ZERC_StorageProvider_aux_FindAvailableFolder(handle, "Cam1", "", t, folder), 0);
    EXPECT_EQ(folder, (b / "1970-01-01" / "Cam1").string());
    t.dwSec = 1709640000; // 2024-03-05 12:00 UTC
    t.nTimeZoneOffset = 13 * 3600;
    EXPECT_EQ(ZERC_StorageProvider_aux_FindAvailableFolder(handle, "Cam1", "", t, folder), 0);
    EXPECT_EQ(folder, (b / "2024-03-06" / "Cam1").string());
}

TEST_F(FolderChoice, ExistingFolderModifiedLastWins)
{
    const fs::path a = root("a"), b = root("b");
    ASSERT_EQ(add(a.string()), 0);
    ASSERT_EQ(add(b.string()), 0);
    const fs::path onA = dayFolder(a, "Cam1-x"), onB = dayFolder(b, "Cam1-y");
    fs::last_write_time(onA, 1700000000);
    fs::last_write_time(onB, 1700000100);
    std::string folder;
    EXPECT_EQ(choose("Cam1", "z", folder), 0);
    EXPECT_EQ(folder, onB.string());
    EXPECT_EQ(log.count("CStorageProviderImpl::FindAvailableFolder - find existed folder: " + onB.string()), 1u);
    fs::last_write_time(onA, 1700000000); // the probe of the last call touched both
    fs::last_write_time(onB, 1700000000); // equal times: the lower id
    EXPECT_EQ(choose("Cam1", "z", folder), 0);
    EXPECT_EQ(folder, onA.string());
    fs::last_write_time(onA, 1700000000);
    fs::last_write_time(onB, 1600000000); // older on the higher id: the lower id by time too
    EXPECT_EQ(choose("Cam1", "z", folder), 0);
    EXPECT_EQ(folder, onA.string());
}

// A storage that recorded nothing that day has no date folder: the normal case of every storage but
// the one in use, and no warning. A date folder that cannot be listed is a fault and keeps its warning.
TEST_F(FolderChoice, StorageWithoutTheDateIsNoWarning)
{
    const fs::path a = root("a"), b = root("b");
    ASSERT_EQ(add(a.string()), 0);
    ASSERT_EQ(add(b.string()), 0);
    const fs::path onA = dayFolder(a, "Cam1");
    const auto warnings = [&] {
        size_t n = 0;
        for (const LogLine& line : log.lines())
            n += (line.level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR)) ? 1 : 0;
        return n;
    };
    log.clear();
    std::string folder;
    EXPECT_EQ(choose("Cam1", "", folder), 0);
    EXPECT_EQ(folder, onA.string());
    EXPECT_EQ(warnings(), 0u) << log.dump();

    log.clear();
    std::ofstream(b / kDate) << "not a folder";
    EXPECT_EQ(choose("Cam1", "", folder), 0);
    EXPECT_EQ(folder, onA.string());
    EXPECT_EQ(log.countPrefix("CStorageProviderImpl::FindExistedFolder - boost::filesystem::directory_iterator dir: " +
                              (b / kDate).string()),
              1u)
        << log.dump();
}

TEST_F(FolderChoice, SuffixFolderCountsOnlyWithTheDayDatabase)
{
    const fs::path a = root("a");
    ASSERT_EQ(add(a.string()), 0);
    fs::create_directories(a / kDate / "Cam1-old");              // no day database
    std::ofstream(a / kDate / "Cam1-old" / "2024-03-04.db");      // another day's
    fs::create_directories(a / kDate / "Cam10");
    std::ofstream(a / kDate / "Cam10" / (std::string(kDate) + ".db"));
    std::string folder;
    EXPECT_EQ(choose("Cam1", "new", folder), 0);
    EXPECT_EQ(folder, (a / kDate / "Cam1-new").string());
    const fs::path existing = dayFolder(a, "Cam1-old");
    EXPECT_EQ(choose("Cam1", "other", folder), 0);
    EXPECT_EQ(folder, existing.string());
}

TEST_F(FolderChoice, RemovedRootIsSkippedWithItsWarning)
{
    const fs::path a = root("a"), b = root("b");
    ASSERT_EQ(add(a.string()), 0);
    ASSERT_EQ(add(b.string()), 0);
    fs::remove_all(a);
    std::string folder;
    EXPECT_EQ(choose("Cam1", "", folder), 0);
    EXPECT_EQ(folder, (b / kDate / "Cam1").string());
    EXPECT_EQ(log.count("CStorageProviderImpl::FindExistedFolder - dir: " + a.string() + " is invalid directory"), 1u);
    EXPECT_EQ(log.count("CStorageProviderImpl::FindFreeFolder - dir: " + a.string() + " is invalid directory"), 1u);
}

TEST_F(FolderChoice, LeftoverDummyFolderIsRemoved)
{
    const fs::path a = root("a");
    ASSERT_EQ(add(a.string()), 0);
    const fs::path existing = dayFolder(a, "Cam1");
    fs::create_directories(existing / "dummy");
    std::string folder;
    EXPECT_EQ(choose("Cam1", "", folder), 0);
    EXPECT_EQ(folder, existing.string());
    EXPECT_FALSE(fs::exists(existing / "dummy"));
}

TEST_F(FolderChoice, ReadOnlyMountIsNeverChosen)
{
    const fs::path ro = dir.path() / "ro", rw = root("rw");
    if (!mounts.tmpfs(ro, 16 << 20))
        GTEST_SKIP() << "no private mount namespace (needs root)";
    const fs::path existing = dayFolder(ro, "Cam1");
    fs::create_directories(ro / kDate / "Cam2");
    ASSERT_TRUE(Mounts::remountReadOnly(ro));
    ASSERT_EQ(add(ro.string()), 0);
    ASSERT_EQ(add(rw.string()), 0);
    for (const char* name : {"Cam1", "Cam2", "Cam3"}) {
        std::string folder;
        EXPECT_EQ(choose(name, "", folder), 0) << name;
        EXPECT_EQ(folder, (rw / kDate / name).string());
    }
    // Probed once by the existing-folder walk and once by the free-folder walk.
    EXPECT_EQ(log.countPrefix("CStorageProviderImpl::IsReadOnlyDirectory - create dummy directory: " +
                              (existing / "dummy").string()),
              2u)
        << log.dump();
    ASSERT_EQ(Zerc_ManageStorage(handle, eZercStorageRemove, rw.c_str(), nullptr), 0);
    std::string folder;
    EXPECT_EQ(choose("Cam3", "", folder), E_ZERC_NO_PROPER_STORAGE);
}

// Available space must be strictly above the reserve plus one media file per recording location.
TEST_F(FolderChoice, SpaceMustExceedReserveAndLocationRoom)
{
    const fs::path t = dir.path() / "t";
    if (!mounts.tmpfs(t, 1ull << 30))
        GTEST_SKIP() << "no private mount namespace (needs root)";
    open(0); // reserve sizes count
    ASSERT_EQ(add(t.string()), 0);
    struct Case {
        int locations;
        int64_t slack; // reserve = available - room - slack
        bool chosen;
    } cases[] = {{0, 0, false}, {0, 1, true}, {10, 0, false}, {10, 1, true}, {1, 0, false}};
    for (const Case& c : cases) {
        provider().RecLocationCount() = c.locations;
        const uint64_t room = uint64_t(c.locations) * 51200 * 1024;
        if (c.locations == 10) {
            EXPECT_EQ(room, 524288000u);
        }
        const uint64_t reserve = available(t) - room - c.slack;
        ASSERT_EQ(provider().SetReserveSize(t, reserve), 0);
        std::string folder;
        const std::string name = "Cam" + std::to_string(c.locations) + "s" + std::to_string(c.slack);
        EXPECT_EQ(choose(name, "", folder), c.chosen ? 0 : E_ZERC_NO_PROPER_STORAGE) << name;
        EXPECT_EQ(fs::exists(t / kDate / name), c.chosen) << name;
        uint32_t status = 0;
        ASSERT_EQ(Zerc_GetStorageStatus(handle, t.c_str(), &status), 0);
        EXPECT_EQ(status, c.locations == 0 && c.slack == 0 ? ZERC_STORAGE_STATUS_FULL : ZERC_STORAGE_STATUS_OK);
    }
    EXPECT_GE(log.countPrefix("CStorageProviderImpl::hasEnoughSpace - dir: " + t.string() + " free: "), 3u);
    provider().RecLocationCount() = 0;
}

TEST_F(FolderChoice, FullStorageFallsToTheNext)
{
    const fs::path small = dir.path() / "small", big = dir.path() / "big";
    if (!mounts.tmpfs(small, 1 << 20) || !mounts.tmpfs(big, 64 << 20))
        GTEST_SKIP() << "no private mount namespace (needs root)";
    ASSERT_EQ(add(small.string()), 0);
    ASSERT_EQ(add(big.string()), 0);
    provider().RecLocationCount() = 1; // one media file (50 MiB) does not fit the small one
    std::string folder;
    EXPECT_EQ(choose("Cam1", "", folder), 0);
    EXPECT_EQ(folder, (big / kDate / "Cam1").string());
    provider().RecLocationCount() = 2; // nor the big one now
    EXPECT_EQ(choose("Cam2", "", folder), E_ZERC_NO_PROPER_STORAGE);
    EXPECT_FALSE(fs::exists(big / kDate / "Cam2"));
    provider().RecLocationCount() = 0;
}

} // namespace
