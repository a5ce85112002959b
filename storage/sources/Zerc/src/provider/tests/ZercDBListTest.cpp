// Discovery of day databases over folder trees in temporary folders.
#include "ProviderTestSupport.h"
#include "ZercDBList.h"
#include "ZercFolderCache.h"
#include "ZercStorageCache.h"
#include "ZercStorageLayout.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

using namespace KRVN::SDK::Zerc;
using namespace KRVN::SDK::Zerc::Utility;
using namespace zerc_test;

namespace {

const t_get_db_files_option kDBOnly{true, false, true, false, false};

class DBList : public HandleFixture {
protected:
    void SetUp() override
    {
        HandleFixture::SetUp();
        a = root("a");
        b = root("b");
        Exec(storagesDB(), "INSERT INTO storage(id, path, recgroupid, disable) VALUES(1, '" + a.string() +
                               "', 0, 0), (2, '" + b.string() + "', 0, 0)");
    }
    // Creates <root>/<date folder>/<location folder>/<date>.<kind> for each kind.
    fs::path file(const fs::path& r, const std::string& dateFolder, const std::string& folder,
                  const std::string& kind = "db")
    {
        const fs::path p = r / dateFolder / folder / (dateFolder + "." + kind);
        fs::create_directories(p.parent_path());
        std::ofstream(p.string());
        return p;
    }
    std::vector<std::string> stems(const DBPathList& list)
    {
        std::vector<std::string> out;
        for (const fs::path& p : list)
            out.push_back(p.stem().string());
        return out;
    }
    ZRESULT range(const std::string& first, const std::string& last, DBPathList& out,
                  const t_get_db_files_option& option = kDBOnly)
    {
        return GetDBList(handle, &handle->tDBFunctions, "Cam1", option, first, last, out);
    }
    fs::path a, b;
};

TEST_F(DBList, ShortRangesProbeDatesLongRangesListRoots)
{
    for (int day = 1; day <= 9; ++day) {
        char date[16];
        std::snprintf(date, sizeof date, "2024-03-%02d", day);
        file(a, date, "Cam1");
    }
    // Only the listing walk takes "2024.03.05"; byte-wise it lies above every "2024-..." bound.
    file(a, "2024.03.05", "Cam1");
    fs::create_directories(a / "2024-03-10" / "Cam1"); // no database in it
    DBPathList out;
    ASSERT_EQ(range("2024-03-01", "2024-03-08", out), 0);
    EXPECT_EQ(out.size(), 8u);
    ASSERT_EQ(range("2024-03-01", "2024-03-09", out), 0);
    EXPECT_EQ(out.size(), 9u);
    ASSERT_EQ(range("1970-01-01", "1970-01-01", out), 0);
    EXPECT_EQ(out.size(), 10u);
    EXPECT_EQ(stems(out).back(), "2024.03.05");
    ASSERT_EQ(range("1970-01-01", "2024-03-05", out), 0);
    EXPECT_EQ(stems(out), (std::vector<std::string>{"2024-03-01", "2024-03-02", "2024-03-03", "2024-03-04",
                                                    "2024-03-05"}));
}

TEST_F(DBList, KindsAndStorages)
{
    file(a, "2024-03-05", "Cam1", "db");
    file(a, "2024-03-05", "Cam1", "protected");
    file(b, "2024-03-05", "Cam1-x", "db");
    file(b, "2024-03-05", "Cam10", "db");
    DBPathList out;
    ASSERT_EQ(range("2024-03-05", "2024-03-05", out, {true, false, true, true, false}), 0);
    EXPECT_EQ(out.size(), 2u); // db on a, db on b
    for (const fs::path& p : out)
        EXPECT_EQ(p.extension(), ".db");
    ASSERT_EQ(range("2024-03-05", "2024-03-05", out, {true, false, false, true, false}), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].extension(), ".protected");
    ASSERT_EQ(range("2024-03-05", "2024-03-05", out, {true, true, true, true, true}), 0);
    EXPECT_EQ(out.size(), 3u);
}

TEST_F(DBList, BoundsOrderAndWarnings)
{
    file(a, "2024-03-04", "Cam1");
    file(b, "2024-03-06", "Cam1");
    DBPathList out{"/stale"};
    EXPECT_EQ(range("2024-03-06", "2024-03-04", out), E_ZERC_NOT_FOUND);
    EXPECT_EQ(log.count("GetDBList - no more DB for location: Cam1 from: 2024-03-06 to 2024-03-04"), 1u);
    // An empty answer is no fault (a window without recordings): told below warning level.
    for (const LogLine& line : log.lines())
        EXPECT_FALSE(line.level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) << log.dump();
    EXPECT_EQ(range("2024-3-4", "2024-03-04", out), ERR_INVALID_ARG);
    EXPECT_EQ(log.count("GetDBList - Start date: 2024-3-4 doesn't match date format"), 1u);
    EXPECT_EQ(range("2024-03-04", "x", out), ERR_INVALID_ARG);
    EXPECT_EQ(log.count("GetDBList - End date: x doesn't match date format"), 1u);
    log.clear();
    ASSERT_EQ(range("2024-03-04", "2024-03-06", out), 0);
    EXPECT_EQ(stems(out), (std::vector<std::string>{"2024-03-04", "2024-03-06"}));
    // Dates missing from a storage are the usual case and say nothing; a date path that cannot be
    // read as a folder is a fault and is logged.
    EXPECT_EQ(log.countPrefix("GetDBList - iterate date path: "), 0u) << log.dump();
    { std::ofstream((b / "2024-03-05").string()) << "not a folder"; }
    ASSERT_EQ(range("2024-03-04", "2024-03-06", out), 0);
    EXPECT_EQ(log.count("GetDBList - iterate date path: " + (b / "2024-03-05").string() +
                        " got exception: Not a directory"),
              1u)
        << log.dump();
    ASSERT_EQ(range("2024-03-04", "2024-03-06", out, {false, false, true, false, false}), 0);
    EXPECT_EQ(stems(out), (std::vector<std::string>{"2024-03-06", "2024-03-04"}));
}

// The date form and the other callers without a pool of their own read storages.db through the handle's:
// its roots are kept while the file is unchanged, and a storage added is seen by the next call.
TEST_F(DBList, CallersWithoutAPoolKeepTheRootsWhileStoragesDBIsUnchanged)
{
    delete handle->pStorageCache;
    auto* cache = new CStorageListCache(std::chrono::milliseconds(40));
    handle->pStorageCache = cache;
    file(a, "2024-03-05", "Cam1");
    DBPathList out;
    const auto day = [&] { return GetDBList(handle, &handle->tDBFunctions, "Cam1", kDBOnly, "2024-03-05", out); };
    // storages.db was written just now: its roots are kept once its times have settled.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (cache->Kept() == 0 && std::chrono::steady_clock::now() < deadline) {
        ASSERT_EQ(day(), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(cache->Kept(), 0u) << "storages.db read afresh by every call";
    const uint64_t kept = cache->Kept();
    ASSERT_EQ(day(), 0);
    EXPECT_EQ(cache->Kept(), kept) << "answered from the kept roots";
    EXPECT_EQ(out, DBPathList{a / "2024-03-05" / "Cam1" / "2024-03-05.db"});

    // Another storage with the date, written into storages.db as another process would.
    const fs::path c = root("c");
    file(c, "2024-03-05", "Cam1");
    Exec(storagesDB(), "INSERT INTO storage(id, path, recgroupid, disable) VALUES(3, '" + c.string() + "', 0, 0)");
    ASSERT_EQ(day(), 0);
    EXPECT_EQ(out.size(), 2u);
    ASSERT_EQ(GetLatestDateDBList(handle, "Cam1", out), 0);
    EXPECT_EQ(out.size(), 2u);
}

TEST_F(DBList, LatestTodayAndSelect)
{
    file(a, "2024-03-04", "Cam1");
    file(a, "2024-03-05", "Cam1");
    file(b, "2024-03-05", "Cam1");
    DBPathList out;
    ASSERT_EQ(GetLatestDateDBList(handle, "Cam1", out), 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(stems(out), (std::vector<std::string>{"2024-03-05", "2024-03-05"}));
    ASSERT_EQ(GetTodayDBList(handle, &handle->tDBFunctions, "Cam1", kDBOnly, out), 0);
    EXPECT_EQ(out.size(), 2u);
    TestToday() = boost::gregorian::date(2024, 3, 4); // across midnight, backwards
    ASSERT_EQ(GetTodayDBList(handle, &handle->tDBFunctions, "Cam1", kDBOnly, out), 0);
    EXPECT_EQ(stems(out), std::vector<std::string>{"2024-03-04"});
    DBPathList sorted{"/x/2024-03-05.db", "/y/2024-03-04.db", "/z/2024-03-05.db", "/w/2024-03-05.db"};
    SelectDBList(sorted, "2024-03-05", out);
    EXPECT_EQ(out, (DBPathList{"/w/2024-03-05.db", "/z/2024-03-05.db"}));
}

TEST_F(DBList, SingleStorageModeNeverOpensStoragesDB)
{
    fs::remove_all(dir.path() / "ZercDB");
    handle->strSingleStoragePath = a.string();
    file(a, "2024-03-05", "Cam1");
    DBPathList out;
    ASSERT_EQ(range("2024-03-05", "2024-03-05", out), 0);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_FALSE(fs::exists(dir.path() / "ZercDB"));
}

TEST_F(DBList, DamagedTreesNeverStopTheWalk)
{
    fs::create_directories(a);
    std::ofstream((a / "2024-03-03").string()); // a date "folder" that is a file
    file(b, "2024-03-03", "Cam1");
    fs::remove_all(root("gone"));
    Exec(storagesDB(), "INSERT INTO storage(id, path, recgroupid, disable) VALUES(3, '" + (dir.path() / "gone").string() +
                           "', 0, 0)");
    DBPathList out;
    ASSERT_EQ(range("2024-03-03", "2024-03-03", out), 0);
    EXPECT_EQ(out.size(), 1u);
    ASSERT_EQ(range("1970-01-01", "1970-01-01", out), 0);
    EXPECT_EQ(out.size(), 1u);
}

// The lists follow date and location folders added, removed and renamed between calls, for short ranges
// (dates probed) and long ones (roots listed), through the handle's kept listings.
TEST_F(DBList, ListsFollowFoldersAddedRemovedAndRenamed)
{
    file(a, "2024-03-04", "Cam1");
    file(b, "2024-03-05", "Cam1");
    const std::pair<const char*, const char*> ranges[] = {{"2024-03-03", "2024-03-06"}, {"1970-01-01", "1970-01-01"}};
    auto both = [&](const std::vector<std::string>& expected) {
        for (const auto& r : ranges) {
            DBPathList out;
            const ZRESULT sc = range(r.first, r.second, out);
            EXPECT_EQ(sc, expected.empty() ? E_ZERC_NOT_FOUND : ZERC_OK) << r.first;
            EXPECT_EQ(stems(out), expected) << r.first;
        }
    };
    both({"2024-03-04", "2024-03-05"});
    file(a, "2024-03-06", "Cam1");
    both({"2024-03-04", "2024-03-05", "2024-03-06"});
    fs::remove_all(b / "2024-03-05");
    both({"2024-03-04", "2024-03-06"});
    fs::rename(a / "2024-03-04" / "Cam1", a / "2024-03-04" / "Cam2");
    both({"2024-03-06"});
    fs::rename(a / "2024-03-04" / "Cam2", a / "2024-03-04" / "Cam1-front");
    both({"2024-03-04", "2024-03-06"});
    fs::remove_all(a);
    fs::remove_all(b);
    both({});
}

// A kept listing answers only while its folder is unchanged and settled; every change between two calls
// is seen, whether the listing was kept or read again.
TEST(DBListOrder, DatesCompareAsTheFileNamesStemsDo)
{
    const char* const paths[] = {
        "/r/2024-03-02/Cam1/2024-03-02.db", "/r/2024-03-01/Cam1/2024-03-01.protected", "rel/2024-03-01.db",
        "2024-03-01", "/r/2024-03-01.tar.gz", "/r/.db", "/r/dir/", "/r/..", "/r/.", "", "/", "a.b.c", "a.b",
    };
    for (const char* a : paths) {
        for (const char* b : paths) {
            const bool byStem = fs::path(a).stem().string() < fs::path(b).stem().string();
            EXPECT_EQ(DBDateCompareWithAscending(a, b), byStem) << a << " / " << b;
            EXPECT_EQ(DBDateCompareWithDescending(b, a), byStem) << a << " / " << b;
        }
    }
}

TEST_F(DBList, FileLooksHoldWhatTheListingSawForAShortWhile)
{
    const fs::path db1 = file(a, "2024-03-01", "Cam1"), db2 = file(b, "2024-03-02", "Cam1");
    const fs::path other = file(a, "2024-03-02", "Cam2");
    // Trusted for longer than any stall of a busy machine between the listing and the checks; the
    // while's end is tried with a short trust.
    CFileLooks looks(std::chrono::hours(1)), brief(std::chrono::milliseconds(20));
    DBPathList out;
    ASSERT_EQ(GetDBList(handle, &handle->tDBFunctions, "Cam1", kDBOnly, "2024-03-01", "2024-03-03", out,
                        handle->pReadPool, &looks),
              ZERC_OK);
    ASSERT_EQ(out.size(), 2u);
    const std::string storages = storagesDB();
    // The files found, and storages.db read for the roots, each with the identity the pool compares.
    for (const std::string& path : {db1.string(), db2.string(), storages}) {
        FileIdentity seen, now;
        ASSERT_TRUE(looks.Find(path, seen)) << path;
        ASSERT_TRUE(ReadFileIdentity(path, now));
        EXPECT_TRUE(seen == now) << path;
    }
    FileIdentity unused;
    EXPECT_FALSE(looks.Find(other.string(), unused)) << "not listed: another location";
    EXPECT_FALSE(looks.Find((a / "2024-03-02").string(), unused)) << "folders are not among them";
    // Past the trusted while, nothing is answered.
    ASSERT_EQ(GetDBList(handle, &handle->tDBFunctions, "Cam1", kDBOnly, "2024-03-01", "2024-03-03", out,
                        handle->pReadPool, &brief),
              ZERC_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_FALSE(brief.Find(db1.string(), unused));
    // A new listing starts afresh.
    ASSERT_EQ(GetDBList(handle, &handle->tDBFunctions, "Cam1", kDBOnly, "2024-03-02", "2024-03-02", out,
                        handle->pReadPool, &looks),
              ZERC_OK);
    EXPECT_FALSE(looks.Find(db1.string(), unused)) << "not listed this time";
    EXPECT_TRUE(looks.Find(db2.string(), unused));
}

TEST(FolderCache, ListingsFollowEveryChangeOfTheirFolder)
{
    TempDir dir;
    const fs::path d = dir.path() / "d";
    fs::create_directories(d / "a");
    std::ofstream((d / "b").string()) << "file";
    fs::create_directory_symlink(d / "a", d / "l");
    const std::chrono::milliseconds settle(50);
    CFolderListCache cache(16, settle);
    auto names = [&](const fs::path& folder) {
        int error = -1;
        const CFolderListCache::Listing listing = cache.List(folder.string(), error);
        std::vector<std::string> out;
        if (!listing)
            return std::vector<std::string>{"error " + std::to_string(error)};
        for (const CFolderListCache::Entry& e : *listing)
            out.push_back(e.name + (e.folder ? "/" : ""));
        std::sort(out.begin(), out.end());
        return out;
    };
    auto settled = [&] { std::this_thread::sleep_for(settle * 3); };

    // Changed within the settle time: read again on every call.
    EXPECT_EQ(names(d), (std::vector<std::string>{"a/", "b", "l/"}));
    EXPECT_EQ(names(d), (std::vector<std::string>{"a/", "b", "l/"}));
    EXPECT_EQ(cache.Reads(), 2u);
    settled();
    EXPECT_EQ(names(d), (std::vector<std::string>{"a/", "b", "l/"}));
    EXPECT_EQ(names(d), (std::vector<std::string>{"a/", "b", "l/"}));
    EXPECT_EQ(cache.Reads(), 3u); // settled: kept

    const struct {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> expected;
    } changes[] = {
        {"folder added", [&] { fs::create_directory(d / "c"); }, {"a/", "b", "c/", "l/"}},
        {"file removed", [&] { fs::remove(d / "b"); }, {"a/", "c/", "l/"}},
        {"folder renamed", [&] { fs::rename(d / "a", d / "z"); }, {"c/", "l", "z/"}},
        {"folder replaced by a file", [&] { fs::remove(d / "c"), std::ofstream((d / "c").string()); }, {"c", "l", "z/"}},
        {"folder made anew", [&] { fs::remove_all(d), fs::create_directories(d / "n"); }, {"n/"}},
        {"folder gone", [&] { fs::remove_all(d); }, {"error " + std::to_string(ENOENT)}},
        {"a file in its place", [&] { std::ofstream(d.string()) << "x"; }, {"error " + std::to_string(ENOTDIR)}},
    };
    // Has agrees with the listing once the folder settled (each name it lists, none of the names that
    // went). Just after a change it does not answer (-1), unless a slow machine let the settle time pass
    // meanwhile; a wrong answer is never right.
    auto agrees = [&](const std::vector<std::string>& expected, bool fresh) {
        for (const char* name : {"a", "b", "c", "l", "n", "z"}) {
            int error = 0;
            const int has = cache.Has(d.string(), name, error);
            const bool listed = std::any_of(expected.begin(), expected.end(), [&](const std::string& e) {
                return e == name || e == std::string(name) + "/";
            });
            const int right = expected.front().rfind("error", 0) == 0 ? -1 : listed ? 1 : 0;
            if (fresh && has == -1)
                continue;
            EXPECT_EQ(has, right) << name;
        }
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        agrees(c.expected, true);
        EXPECT_EQ(names(d), c.expected);
        settled();
        EXPECT_EQ(names(d), c.expected);
        agrees(c.expected, false);
    }
    // More folders than are kept: every one still answers right.
    CFolderListCache small(2, std::chrono::milliseconds(0));
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 4; ++i) {
            const fs::path f = dir.path() / ("f" + std::to_string(i));
            fs::create_directories(f / std::to_string(i));
            int error = -1;
            const CFolderListCache::Listing listing = small.List(f.string(), error);
            ASSERT_TRUE(listing);
            ASSERT_EQ(listing->size(), 1u);
            EXPECT_EQ(listing->front().name, std::to_string(i));
        }
    }
}

} // namespace
