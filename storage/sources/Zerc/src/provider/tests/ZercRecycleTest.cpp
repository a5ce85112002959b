// Recycling: removal of date folders around protected databases, the protected-interval sweep against
// recycle.db, the date and space policies (today and the free space come from the test seams), and the
// recycle thread's start and stop.
#include "ProviderTestSupport.h"
#include "ZercDBSchema.h"
#include "ZercDiskSpace.h"
#include "ZercProtectedText.h"

#include "AVComposer.h"
#include "PacketTestSupport.h"

#include <signal.h>

#include <chrono>
#include <random>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

using namespace KRVN::SDK::Zerc;
using namespace KRVN::SDK::Zerc::Utility;
using namespace zerc_test;

namespace {

const bool g_privateMounts = PrivateMounts();

// Free space per storage root as the tests set it; roots not listed have plenty.
std::mutex g_spaceLock;
std::map<std::string, uint64_t> g_available;
void TestSpace(const fs::path& path, DiskSpace& space, boost::system::error_code& error)
{
    std::lock_guard<std::mutex> lock(g_spaceLock);
    const auto it = g_available.find(path.string());
    if (it != g_available.end() && it->second == UINT64_MAX) {
        error.assign(EIO, boost::system::system_category());
        return;
    }
    space.capacity = 1ull << 40;
    space.available = space.free = it == g_available.end() ? (1ull << 39) : it->second;
}
void SetAvailable(const std::string& root, uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(g_spaceLock);
    g_available[root] = bytes;
}

void WriteFile(const fs::path& p, const std::string& text = "x")
{
    fs::create_directories(p.parent_path());
    std::ofstream(p.string()) << text;
}

class Recycle : public HandleFixture {
protected:
    void SetUp() override
    {
        HandleFixture::SetUp();
        SetDiskSpaceSource(&TestSpace);
        std::lock_guard<std::mutex> lock(g_spaceLock);
        g_available.clear();
    }
    void TearDown() override
    {
        if (handle)
            provider().StopRecycle();
        SetDiskSpaceSource(nullptr);
        HandleFixture::TearDown();
    }
    // A location folder with its day database and one media file.
    fs::path location(const std::string& storage, const std::string& date, const std::string& folder)
    {
        const fs::path loc = fs::path(storage) / date / folder;
        fs::create_directories(loc);
        EXPECT_EQ(CreateSQLiteDB(handle, loc / (date + ".db")), 0);
        WriteFile(loc / "media1.mp4");
        return loc;
    }
    // A protected database listing `files` under intervals carrying `ids` (one interval per id).
    fs::path protect(const fs::path& loc, const std::string& date, const std::vector<std::string>& ids,
                     const std::vector<std::vector<std::string>>& files)
    {
        const fs::path db = loc / (date + ".protected");
        EXPECT_EQ(CreateSQLiteDB(handle, db), 0);
        for (size_t i = 0; i < ids.size(); ++i) {
            Exec(db.string(), "INSERT INTO timeinterval(intervalserial, protectedid) VALUES(" + std::to_string(i + 1) +
                                  ", " + QuoteSQLText(ids[i]) + ")");
            for (const std::string& f : files[i]) {
                WriteFile(loc / f);
                Exec(db.string(), "INSERT INTO mediafilediskmap(intervalserial, pathname) VALUES(" +
                                      std::to_string(i + 1) + ", " + QuoteSQLText(f) + ")");
            }
        }
        WriteFile(loc / (date + ".meta"));
        return db;
    }
    std::string recycleDB() const { return (dir.path() / "ZercDB" / "recycle.db").string(); }
    void validProtection(const std::string& id, const std::string& locationName, const std::string& date)
    {
        Exec(recycleDB(), "INSERT INTO protectedmediafile(filename, protectedid, locationid, localdate) VALUES('f', " +
                              QuoteSQLText(id) + ", " + QuoteSQLText(locationName) + ", " + QuoteSQLText(date) + ")");
    }
    std::string recycledDate(const std::string& root)
    {
        StorageRecord record;
        EXPECT_EQ(provider().GetStorageInfo(root, record), 0);
        return record.recycledDate;
    }
    void setRecycled(const std::string& root, const std::string& date)
    {
        ASSERT_EQ(provider().UpdateStorageRecycleDate(root, date), 0);
    }
};

bool Exists(const fs::path& p)
{
    boost::system::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// ---- removal ----

TEST_F(Recycle, DateFolderWithoutProtectionGoesWhole)
{
    const std::string s = root("s");
    location(s, "2024-01-01", "cam1-a");
    WriteFile(fs::path(s) / "2024-01-01" / "stray.txt"); // a plain file counts as a location
    EXPECT_TRUE(provider().RecycleStorage(fs::path(s) / "2024-01-01"));
    EXPECT_FALSE(Exists(fs::path(s) / "2024-01-01"));
}

TEST_F(Recycle, ProtectedLocationKeepsListedFiles)
{
    const std::string s = root("s");
    const fs::path loc = location(s, "2024-01-01", "cam1-a");
    protect(loc, "2024-01-01", {"p1"}, {{"kept.mp4"}});
    EXPECT_TRUE(provider().RecycleStorage(fs::path(s) / "2024-01-01"));
    EXPECT_FALSE(Exists(loc / "2024-01-01.db"));
    EXPECT_FALSE(Exists(loc / "media1.mp4"));
    EXPECT_TRUE(Exists(loc / "kept.mp4"));
    EXPECT_TRUE(Exists(loc / "2024-01-01.protected"));
    EXPECT_TRUE(Exists(loc / "2024-01-01.meta"));
}

TEST_F(Recycle, ProtectedDatabaseWithoutFilesOrUnreadable)
{
    const std::string s = root("s");
    const fs::path empty = location(s, "2024-01-01", "cam1-a");
    protect(empty, "2024-01-01", {}, {});
    const fs::path garbage = location(s, "2024-01-01", "cam2-a");
    WriteFile(garbage / "2024-01-01.protected", std::string(4096, '\x5a'));
    EXPECT_TRUE(provider().RecycleStorage(fs::path(s) / "2024-01-01"));
    EXPECT_FALSE(Exists(empty));
    EXPECT_FALSE(Exists(garbage / "2024-01-01.db"));
    EXPECT_TRUE(Exists(garbage / "media1.mp4")) << "an unreadable protection keeps the folder";
    EXPECT_TRUE(Exists(garbage / "2024-01-01.protected"));
}

TEST_F(Recycle, LinksAreRemovedNotFollowed)
{
    const std::string s = root("s");
    const fs::path outside = dir.path() / "outside" / "precious.mp4";
    WriteFile(outside);
    const fs::path loc = location(s, "2024-01-01", "cam1-a");
    fs::create_symlink(outside.parent_path(), loc / "folderlink");
    fs::create_symlink(outside, loc / "filelink");
    const fs::path kept = location(s, "2024-01-02", "cam1-a");
    protect(kept, "2024-01-02", {"p"}, {{"k.mp4"}});
    fs::create_symlink(outside, kept / "otherlink");
    provider().RecycleStorage(fs::path(s) / "2024-01-01");
    provider().RecycleStorage(fs::path(s) / "2024-01-02");
    EXPECT_FALSE(Exists(loc));
    EXPECT_FALSE(Exists(kept / "otherlink"));
    EXPECT_TRUE(Exists(outside));
}

TEST_F(Recycle, RangeKeepsBoundsAndMovesRecycledDate)
{
    const std::string s = root("s");
    ASSERT_EQ(add(s), 0);
    for (const char* d : {"2024-01-01", "2024-01-02", "2024-01-03", "2024-01-04"})
        location(s, d, "cam1-a");
    provider().RemoveDataBeforeSpecifiedDate("2024-01-02", "2024-01-03");
    EXPECT_TRUE(Exists(fs::path(s) / "2024-01-01"));
    EXPECT_FALSE(Exists(fs::path(s) / "2024-01-02"));
    EXPECT_FALSE(Exists(fs::path(s) / "2024-01-03"));
    EXPECT_TRUE(Exists(fs::path(s) / "2024-01-04"));
    EXPECT_EQ(recycledDate(s), "2024-01-03");
    EXPECT_EQ(rows("SELECT recycleddate FROM storage")[0][0], "2024-01-03");
}

TEST_F(Recycle, UndeletableDayDatabaseHoldsRecycledDate)
{
    Mounts mounts;
    const fs::path s = dir.path() / "ro";
    if (!mounts.tmpfs(s, 8 << 20))
        GTEST_SKIP() << "needs root: tmpfs mounts in a private namespace";
    ASSERT_EQ(add(s.string()), 0);
    location(s.string(), "2024-01-01", "cam1-a");
    location(s.string(), "2024-01-02", "cam1-a");
    ASSERT_TRUE(Mounts::remountReadOnly(s));
    EXPECT_FALSE(provider().RecycleStorage(s / "2024-01-02"));
    provider().RemoveDataBeforeSpecifiedDate("1970-01-01", "2024-01-02");
    EXPECT_EQ(recycledDate(s.string()), "2023-12-31");
    std::vector<StorageRecord> list{StorageRecord{}};
    ASSERT_EQ(provider().GetStorageInfo(s, list[0]), 0);
    provider().RemoveDataBeforeSpecifiedDate("2024-01-01", list);
    EXPECT_EQ(recycledDate(s.string()), "2023-12-31") << "the one-day form keeps the date too";
}

// ---- GetProtectedText ----

TEST_F(Recycle, ProtectedTextAnswers)
{
    std::set<std::string> texts{"stale"};
    EXPECT_EQ(GetProtectedText(nullptr, "SELECT 1", texts), ERR_INVALID_ARG);
    EXPECT_EQ(log.count("GetProtectedText - ptDBHandle is NULL"), 1u);
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(GetProtectedText(handle, "SELECT NULL UNION ALL SELECT NULL", texts), E_ZERC_NOT_FOUND);
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(GetProtectedText(handle, "SELECT 'a' UNION ALL SELECT NULL UNION ALL SELECT 'a' UNION ALL SELECT 'b'",
                               texts),
              0);
    EXPECT_EQ(texts, (std::set<std::string>{"a", "b"}));
    fs::remove(recycleDB());
    EXPECT_EQ(GetProtectedText(handle, "SELECT 'a'", texts), E_ZERC_DB_ACCESS);
    EXPECT_EQ(log.count("GetProtectedText - connect DB: " + recycleDB() + " got null handle"), 1u) << log.dump();
}

TEST(RecycleConditions, QuotedAndJoined)
{
    EXPECT_EQ(MakeProtectedIDCondition({"a", "o'b"}), "(protectedID = 'a' OR protectedID = 'o''b')");
    EXPECT_EQ(MakeIntervalExclusionCondition({1, 7}), "(intervalserial != 1 AND intervalserial != 7)");
}

// ---- sweep ----

class Sweep : public Recycle {
protected:
    void SetUp() override
    {
        Recycle::SetUp();
        s = root("s");
        ASSERT_EQ(add(s), 0);
        setRecycled(s, "2024-03-03");
    }
    fs::path protectedLocation(const std::string& date, const std::string& folder, const std::vector<std::string>& ids)
    {
        const fs::path loc = fs::path(s) / date / folder;
        fs::create_directories(loc);
        std::vector<std::vector<std::string>> files;
        for (size_t i = 0; i < ids.size(); ++i)
            files.push_back({"f-" + std::to_string(i) + ".mp4"});
        protect(loc, date, ids, files);
        return loc;
    }
    std::string s;
};

TEST_F(Sweep, ProtectionsDecideWhatStays)
{
    const std::string d = "2024-03-01";
    const fs::path noRow = protectedLocation(d, "cam1-a", {"p1"});
    const fs::path withdrawn = protectedLocation(d, "cam2-a", {"p1", "gone"});
    WriteFile(withdrawn / "unlisted.mp4");
    const fs::path bothValid = protectedLocation(d, "cam3-a", {"p1", "p2"});
    const fs::path noInterval = protectedLocation(d, "cam4-a", {"other"});
    const fs::path quoted = protectedLocation(d, "o'cam-a", {"it's", "gone"});
    const fs::path noProtectedDB = fs::path(s) / d / "cam5-a";
    WriteFile(noProtectedDB / "media.mp4");
    validProtection("p1", "cam2", d);
    validProtection("p1", "cam3", d);
    validProtection("p2", "cam3", d);
    validProtection("p1", "cam4", d);
    validProtection("it's", "o'cam", d);

    provider().SweepLocationProtectedInterval(s, d);

    EXPECT_FALSE(Exists(noRow));
    EXPECT_FALSE(Exists(noInterval));
    EXPECT_FALSE(Exists(noProtectedDB));
    EXPECT_TRUE(Exists(withdrawn / "f-0.mp4"));
    EXPECT_FALSE(Exists(withdrawn / "f-1.mp4"));
    EXPECT_FALSE(Exists(withdrawn / "unlisted.mp4"));
    EXPECT_EQ(Query((withdrawn / (d + ".protected")).string(), "SELECT protectedid FROM timeinterval"),
              (std::vector<std::vector<std::string>>{{"p1"}}));
    EXPECT_EQ(Query((withdrawn / (d + ".protected")).string(), "SELECT pathname FROM mediafilediskmap"),
              (std::vector<std::vector<std::string>>{{"f-0.mp4"}}));
    EXPECT_TRUE(Exists(bothValid / "f-0.mp4"));
    EXPECT_TRUE(Exists(bothValid / "f-1.mp4"));
    EXPECT_TRUE(Exists(quoted / "f-0.mp4"));
    EXPECT_FALSE(Exists(quoted / "f-1.mp4"));
}

TEST_F(Sweep, EmptyDateFolderIsRemoved)
{
    const fs::path loc = protectedLocation("2024-03-01", "cam1-a", {"p1"});
    provider().SweepLocationProtectedInterval(s, "2024-03-01");
    EXPECT_FALSE(Exists(loc.parent_path()));
}

TEST_F(Sweep, TurnsWalkDatesInOrder)
{
    setRecycled(s, "2024-01-02");
    const std::string other = root("t"); // has recycled 01-01 only
    ASSERT_EQ(add(other), 0);
    setRecycled(other, "2024-01-01");
    for (const char* d : {"2024-01-01", "2024-01-02", "2024-01-03"}) {
        protectedLocation(d, "cam1-a", {"p"});
        WriteFile(fs::path(other) / d / "cam1-a" / "m.mp4");
    }
    std::set<std::string> pending;
    provider().SweepProtectedIntervals(pending);
    EXPECT_FALSE(Exists(fs::path(s) / "2024-01-01"));
    EXPECT_FALSE(Exists(fs::path(other) / "2024-01-01"));
    EXPECT_EQ(pending, (std::set<std::string>{"2024-01-02", "2024-01-03"}));
    provider().SweepProtectedIntervals(pending);
    EXPECT_FALSE(Exists(fs::path(s) / "2024-01-02"));
    EXPECT_TRUE(Exists(fs::path(other) / "2024-01-02")) << "not recycled there yet";
    EXPECT_EQ(pending, (std::set<std::string>{"2024-01-03"}));
    provider().SweepProtectedIntervals(pending);
    EXPECT_TRUE(Exists(fs::path(s) / "2024-01-03"));
    EXPECT_TRUE(pending.empty()) << "no storage has recycled 01-03: the walk ends";
    provider().SweepProtectedIntervals(pending);
    EXPECT_EQ(pending, (std::set<std::string>{"2024-01-03"})) << "refilled from the smallest date folder";
}

TEST_F(Sweep, TodayEndsTheWalkYesterdayIsSwept)
{
    setRecycled(s, "2024-03-04");
    const fs::path today = protectedLocation("2024-03-05", "cam1-a", {"p"});
    const fs::path yesterday = protectedLocation("2024-03-04", "cam1-a", {"p"});
    std::set<std::string> pending{"2024-03-05"};
    provider().SweepProtectedIntervals(pending);
    EXPECT_TRUE(pending.empty());
    EXPECT_TRUE(Exists(today));
    pending = {"2024-03-04"};
    provider().SweepProtectedIntervals(pending);
    EXPECT_FALSE(Exists(yesterday));
}

// ---- policies ----

TEST_F(Recycle, DateCutOff)
{
    struct Case {
        uint64_t reserve;
        const char* oldest;
        bool out;
        const char* cutOff;
    } cases[] = {
        // Now is 2024-03-05 18:00 UTC. The cut-off is the newest date whose day can be over at now minus the
        // reserve in the easternmost zone (UTC+14); each folder up to it is then looked at on its own calendar.
        {86400, "2024-01-01", true, "2024-03-04"},      {300, "2024-01-01", true, "2024-03-05"},
        {0, "2024-03-04", true, "2024-03-05"},          {86400 * 3, "2024-03-01", true, "2024-03-02"},
        {86400 * 3, "2024-03-03", false, ""},           {0x7FFFFFFFFFFFFFFFull, "2024-01-01", false, ""},
        {86400, "not-a-date", false, ""},
    };
    for (const Case& c : cases) {
        provider().SetMediaReserveTime(c.reserve);
        std::string cutOff = "x";
        EXPECT_EQ(provider().OutOfDate(c.oldest, cutOff), c.out) << c.reserve << " " << c.oldest;
        EXPECT_EQ(cutOff, c.cutOff) << c.reserve << " " << c.oldest;
    }
    EXPECT_GE(log.countPrefix("CStorageProviderImpl::OutOfDate - got boost::gregorian::date exception:"), 2u);
}

TEST_F(Recycle, ShortReserveKeepsToday)
{
    const std::string s = root("s");
    ASSERT_EQ(add(s), 0);
    location(s, "2024-03-04", "cam1-a");
    const fs::path today = location(s, "2024-03-05", "cam1-a");
    provider().SetTimeBaseCycle(true);
    provider().SetMediaReserveTime(300);
    provider().DateBasedRecycle();
    EXPECT_FALSE(Exists(fs::path(s) / "2024-03-04"));
    EXPECT_TRUE(Exists(today / "2024-03-05.db"));
    EXPECT_TRUE(Exists(today / "media1.mp4"));
    provider().SetTimeBaseCycle(false);
    location(s, "2024-03-04", "cam1-a");
    provider().DateBasedRecycle();
    EXPECT_TRUE(Exists(fs::path(s) / "2024-03-04")) << "time-base cycle off";
}

TEST_F(Recycle, SpaceDecision)
{
    const std::string a = root("a"), b = root("b"), c = root("c");
    for (const std::string& r : {a, b, c})
        ASSERT_EQ(add(r), 0);
    for (const std::string& r : {a, b, c})
        ASSERT_EQ(provider().SetReserveSize(r, 1000), 0);
    ASSERT_EQ(provider().ManageStorageWrite(c, false), 0);
    std::vector<StorageRecord> list;
    SetAvailable(a, 500);
    SetAvailable(b, 5000);
    EXPECT_FALSE(provider().OutOfSpace(list)) << "b has room";
    EXPECT_TRUE(list.empty());
    provider().RecLocationCount() = 2; // 2 x 51200 KiB x 2 = 209,715,200 bytes more each
    SetAvailable(b, 1000 + 209715200);
    ASSERT_TRUE(provider().OutOfSpace(list));
    ASSERT_EQ(list.size(), 3u) << "the non-writable c too";
    SetAvailable(b, 1001 + 209715200);
    EXPECT_FALSE(provider().OutOfSpace(list));
    SetAvailable(b, UINT64_MAX); // unreadable: takes no part
    ASSERT_TRUE(provider().OutOfSpace(list));
    EXPECT_EQ(list.size(), 2u);
    ASSERT_EQ(provider().ManageStorageRecycle(c, false), 0);
    ASSERT_TRUE(provider().OutOfSpace(list));
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(Recycle, SpacePassFreesOldestDayFirstNeverToday)
{
    const std::string s = root("s"), off = root("off");
    ASSERT_EQ(add(s), 0);
    ASSERT_EQ(add(off), 0);
    ASSERT_EQ(provider().ManageStorageRecycle(off, false), 0);
    for (const char* d : {"2024-03-03", "2024-03-04", "2024-03-05"}) {
        location(s, d, "cam1-a");
        location(off, d, "cam1-a");
    }
    SetAvailable(s, 0);
    SetAvailable(off, 0);
    provider().SpaceBasedRecycle();
    EXPECT_FALSE(Exists(fs::path(s) / "2024-03-03"));
    EXPECT_FALSE(Exists(fs::path(s) / "2024-03-04"));
    EXPECT_TRUE(Exists(fs::path(s) / "2024-03-05" / "cam1-a" / "2024-03-05.db"));
    EXPECT_EQ(recycledDate(s), "2024-03-04");
    EXPECT_TRUE(Exists(fs::path(off) / "2024-03-03")) << "recycling off";
}

TEST_F(Recycle, SpacePassStopsWhenRoomIsBack)
{
    const std::string s = root("s");
    ASSERT_EQ(add(s), 0);
    location(s, "2024-03-02", "cam1-a");
    location(s, "2024-03-03", "cam1-a");
    SetAvailable(s, 0);
    // Room comes back once the first day is gone.
    SetDiskSpaceSource([](const fs::path& p, DiskSpace& space, boost::system::error_code&) {
        space.available = Exists(p / "2024-03-02" / "cam1-a") ? 0 : (1ull << 39);
    });
    provider().SpaceBasedRecycle();
    EXPECT_FALSE(Exists(fs::path(s) / "2024-03-02"));
    EXPECT_TRUE(Exists(fs::path(s) / "2024-03-03"));
}

TEST_F(Recycle, DamagedRecycledDateSkipsTheSpaceTurn)
{
    const std::string s = root("s");
    ASSERT_EQ(add(s), 0);
    location(s, "2024-03-02", "cam1-a");
    setRecycled(s, "1999-13-45"); // only a damaged storages.db holds such a text
    SetAvailable(s, 0);
    provider().SpaceBasedRecycle();
    EXPECT_TRUE(Exists(fs::path(s) / "2024-03-02"));
    EXPECT_EQ(log.countPrefix("CStorageProviderImpl::SpaceBasedRecycle - storage: " + s), 1u) << log.dump();
}

// ---- thread ----

TEST_F(Recycle, ThreadStartsOnceAndStopsPromptly)
{
    const std::string s = root("s");
    ASSERT_EQ(add(s), 0);
    location(s, "2024-03-01", "cam1-a");
    SetAvailable(s, 0);
    EXPECT_EQ(ZERC_StorageProvider_aux_SetCycleRecording(handle, true), 0);
    EXPECT_EQ(ZERC_StorageProvider_aux_SetCycleRecording(handle, true), 0);
    EXPECT_TRUE(provider().IsRecycling());
    // The first turn runs at once.
    for (int i = 0; i < 600 && Exists(fs::path(s) / "2024-03-01"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(Exists(fs::path(s) / "2024-03-01"));
    // Wait for the pass to finish (the recycled date is written at its end), then stop during the wait.
    for (int i = 0; i < 600 && recycledDate(s) != "2024-03-01"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ZERC_StorageProvider_aux_SetCycleRecording(handle, false), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << "woken, not timed out";
    EXPECT_FALSE(provider().IsRecycling());
    EXPECT_EQ(ZERC_StorageProvider_aux_SetCycleRecording(handle, false), 0);
}

TEST_F(Recycle, StopDuringAPassLetsThePassFinish)
{
    const std::string s = root("s");
    ASSERT_EQ(add(s), 0);
    const fs::path loc = location(s, "2024-03-01", "cam1-a");
    for (int i = 0; i < 10; ++i)
        WriteFile(loc / ("m" + std::to_string(i) + ".mp4")); // about 1.3 s of pauses
    SetAvailable(s, 0);
    EXPECT_EQ(ZERC_StorageProvider_aux_SetCycleRecording(handle, true), 0);
    for (int i = 0; i < 600 && Exists(loc / "2024-03-01.db"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ZERC_StorageProvider_aux_SetCycleRecording(handle, false), 0);
    EXPECT_FALSE(provider().IsRecycling());
    EXPECT_FALSE(Exists(fs::path(s) / "2024-03-01")) << "the pass ran to its end";
    EXPECT_EQ(recycledDate(s), "2024-03-01");
}

TEST_F(Recycle, ReleaseStopsTheThread)
{
    const std::string s = root("s");
    ASSERT_EQ(add(s), 0);
    EXPECT_EQ(ZERC_StorageProvider_aux_SetCycleRecording(handle, true), 0);
    EXPECT_EQ(Zerc_ReleaseDatabase(&handle), 0);
    EXPECT_EQ(handle, nullptr);
}

TEST_F(Recycle, StorageChangesWhileRecycling)
{
    const std::string s = root("s"), keep = root("keep");
    ASSERT_EQ(add(s), 0);
    for (const char* d : {"2024-02-01", "2024-02-02", "2024-02-03"})
        location(s, d, "cam1-a");
    location(keep, "2024-03-05", "cam1-a"); // today: never recycled
    SetAvailable(s, 0);
    EXPECT_EQ(ZERC_StorageProvider_aux_SetCycleRecording(handle, true), 0);
    std::thread changer([&] {
        for (int i = 0; i < 20; ++i) {
            add(keep);
            provider().ManageStorageRecycle(keep, false);
            provider().ManageStorageWrite(s, i % 2 == 0);
            provider().RemoveStorage(keep);
        }
    });
    changer.join();
    for (int i = 0; i < 600 && Exists(fs::path(s) / "2024-02-03"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ZERC_StorageProvider_aux_SetCycleRecording(handle, false), 0);
    EXPECT_FALSE(Exists(fs::path(s) / "2024-02-03"));
    EXPECT_TRUE(Exists(fs::path(keep) / "2024-03-05" / "cam1-a" / "media1.mp4"));
}

} // namespace

// ---- faults on disk ----

namespace {

// Room comes back once the unprotected location of 2024-03-02 is gone.
void RoomAfterSecondDay(const fs::path& p, DiskSpace& space, boost::system::error_code&)
{
    space.capacity = 1ull << 40;
    space.available = Exists(p / "2024-03-02" / "cam1-a") ? 0 : (1ull << 39);
}

TEST_F(Recycle, KilledSpacePassIsFinishedByTheNext)
{
    const std::string s = root("s");
    ASSERT_EQ(add(s), 0);
    const uint32_t seeds[] = {3, 17, 91};
    for (uint32_t seed : seeds) {
        for (const char* d : {"2024-03-01", "2024-03-02", "2024-03-03"}) {
            const fs::path plain = location(s, d, "cam1-a");
            for (int i = 0; i < 4; ++i)
                WriteFile(plain / ("m" + std::to_string(i) + ".mp4"));
            const fs::path kept = location(s, d, "cam2-a");
            protect(kept, d, {"p"}, {{"kept.mp4"}});
        }
        setRecycled(s, "1970-01-01");
        SetDiskSpaceSource(&RoomAfterSecondDay);
        std::mt19937 random(seed);
        const int killAfterMs = 100 + static_cast<int>(random() % 1500);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            provider().SpaceBasedRecycle();
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        EXPECT_EQ(Query(storagesDB(), "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
        // Restart: a new handle, the host adds its storage again and gets the stored recycled date back.
        open(0);
        ASSERT_EQ(add(s), 0);
        provider().SpaceBasedRecycle();
        for (const char* d : {"2024-03-01", "2024-03-02"}) {
            EXPECT_FALSE(Exists(fs::path(s) / d / "cam1-a")) << seed << " " << d;
            EXPECT_FALSE(Exists(fs::path(s) / d / "cam2-a" / (std::string(d) + ".db"))) << seed << " " << d;
            EXPECT_TRUE(Exists(fs::path(s) / d / "cam2-a" / "kept.mp4")) << seed << " " << d;
        }
        EXPECT_TRUE(Exists(fs::path(s) / "2024-03-03" / "cam1-a" / "m3.mp4")) << seed;
        EXPECT_TRUE(Exists(fs::path(s) / "2024-03-03" / "cam1-a" / "2024-03-03.db")) << seed;
        // Killed after a day was gone but before its date was written: that date is simply not counted.
        EXPECT_LE(recycledDate(s), "2024-03-02") << seed;
        EXPECT_EQ(rows("SELECT recycleddate FROM storage")[0][0], recycledDate(s)) << seed;
        fs::remove_all(fs::path(s) / "2024-03-01");
        fs::remove_all(fs::path(s) / "2024-03-02");
        fs::remove_all(fs::path(s) / "2024-03-03");
    }
}

TEST_F(Recycle, LostStorageDoesNotStopTheOthers)
{
    const std::string gone = root("gone"), unreadable = root("unreadable"), s = root("s");
    for (const std::string& r : {gone, unreadable, s})
        ASSERT_EQ(add(r), 0);
    for (const std::string& r : {gone, unreadable, s})
        location(r, "2024-03-01", "cam1-a");
    fs::remove_all(gone);
    SetAvailable(unreadable, UINT64_MAX);
    SetAvailable(s, 0);
    provider().SpaceBasedRecycle();
    EXPECT_FALSE(Exists(fs::path(s) / "2024-03-01"));
    EXPECT_TRUE(Exists(fs::path(unreadable) / "2024-03-01"));
    EXPECT_GE(log.count("CStorageProviderImpl::OutOfSpace - get path: " + unreadable + " space info failed"), 1u);
}

} // namespace

// ---- a live recording in today's folder ----

namespace {

TEST_F(Recycle, ShortReserveLeavesTheFileBeingRecorded)
{
    const std::string s = root("s");
    ASSERT_EQ(add(s), 0);
    location(s, "2024-03-04", "cam1-a");
    const fs::path today = location(s, "2024-03-05", "cam1-a");
    const fs::path live = today / "live.mp4";
    AVComposer* composer = nullptr;
    ASSERT_EQ(AVComposer_CreateHandle2(&composer, ~0ull, ~0u, nullptr, nullptr), 0);
    ASSERT_EQ(composer->StartRecording(live.c_str(), AVCOMPOSER_WRITE_THROUGH), 0);
    std::atomic<bool> recycled{false};
    std::atomic<int> failures{0};
    std::thread writer([&] {
        const packettest::Bytes audio(160, 0xD5);
        // Camera header word of 8 kHz mono audio in 160-byte packets.
        const packettest::Bytes word = {0xC0, 0x01, 0x00, 160, 0x00, 0x1F, 0x40, 1};
        for (uint32_t i = 0; !recycled.load() || i < 100; ++i) {
            packettest::PacketPtr p = packettest::MakePacket("PCMA", true, 1709596800u + i / 50, uint16_t(20 * (i % 50)),
                                                             audio, word);
            if (composer->InputPacket2(0, p.get(), nullptr, nullptr) != 0)
                ++failures;
        }
    });
    provider().SetTimeBaseCycle(true);
    provider().SetMediaReserveTime(300);
    provider().DateBasedRecycle();
    recycled = true;
    writer.join();
    EXPECT_EQ(composer->StopRecording(nullptr, 0), 0);
    composer->Release();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_FALSE(Exists(fs::path(s) / "2024-03-04"));
    EXPECT_TRUE(Exists(today / "2024-03-05.db"));
    EXPECT_GT(fs::file_size(live), 1000u) << "the finished file is still there";
}

} // namespace
