// Protected intervals over a storage filled by file input: what Add writes (protected databases, rows of
// recycle.db, the range handed back), what Del takes away, the refusals, and the recycler sparing the
// protected files of an old day until the protection is lifted, also while Add and Del run beside it.
#include "InputTestSupport.h"
#include "ZercDiskSpace.h"
#include "ZercLocation.h"

#include <atomic>
#include <thread>

namespace zerc_test {
namespace {

using Rows = std::vector<std::vector<std::string>>;
const std::string kDate = "2024-03-01";

void PlentyOfSpace(const fs::path&, Utility::DiskSpace& space, boost::system::error_code&)
{
    space.capacity = 1ull << 40;
    space.available = space.free = 1ull << 39;
}
void NoSpace(const fs::path&, Utility::DiskSpace& space, boost::system::error_code&)
{
    space.capacity = 1ull << 40;
    space.available = space.free = 0;
}

TZERC_PROTECTED_INTERVAL Range(uint32_t start, uint32_t startMs, uint32_t end, uint32_t endMs, const char* id)
{
    TZERC_PROTECTED_INTERVAL r;
    std::memset(&r, 0, sizeof r);
    r.wSize = ZERC_SIZE_DEL_PROTECTED;
    r.dwStartSec = start;
    r.dwStartMSec = startMs;
    r.dwEndSec = end;
    r.dwEndMSec = endMs;
    r.pszProtectedID = id;
    return r;
}

class Protect : public InputFixture {
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        Utility::SetDiskSpaceSource(&PlentyOfSpace);
        s = root("s");
        ASSERT_EQ(add(s), 0);
        t = Sec(2024, 3, 1, 12);
    }
    void TearDown() override
    {
        if (handle)
            provider().StopRecycle();
        for (t_zerc_loc_handle*& l : locations)
            EXPECT_EQ(Zerc_CloseLocation(&l), 0);
        Utility::SetDiskSpaceSource(nullptr);
        InputFixture::TearDown();
    }
    // Four files of `name` on storage s: two joined (t .. t+20), one at t+100, one at t+200.
    void record(const std::string& name, const std::string& date = kDate)
    {
        void* h = first(InputOption("Loc" + name, s));
        boost::gregorian::date d;
        ASSERT_TRUE(Utility::ReadDateText(date, d));
        const uint32_t day = Sec(int(d.year()), int(d.month()), int(d.day()), 12);
        const uint32_t starts[] = {day, day + 10, day + 100, day + 200};
        for (int i = 0; i < 4; ++i) {
            const std::string file = std::to_string(i + 1) + "_" + name + "_" + std::to_string(i) + ".3gp";
            const TZERC_FILE_INFO f = source(date, file, starts[i], starts[i] + 10, 3600, name);
            EXPECT_EQ(Zerc_InputFileNext(h, &f), 0);
        }
        EXPECT_EQ(Zerc_InputFileClose(&h), 0);
    }
    t_zerc_loc_handle* open(const std::string& name)
    {
        TZERC_LOC_OPENOPT o;
        std::memset(&o, 0, sizeof o);
        o.wSize = ZERC_SIZE_OPEN_LOCATION;
        std::strncpy(o.szLocation, ("Loc" + name).c_str(), sizeof o.szLocation - 1);
        t_zerc_loc_handle* l = nullptr;
        EXPECT_EQ(Zerc_OpenLocation(handle, &l, &o), 0);
        locations.push_back(l);
        return l;
    }
    fs::path folder(const std::string& name = "Cam01", const std::string& date = kDate) const
    {
        return fs::path(s) / date / name;
    }
    std::string protectedDB(const std::string& name = "Cam01", const std::string& date = kDate) const
    {
        return (folder(name, date) / (date + ".protected")).string();
    }
    std::string recycleDB() const { return (dir.path() / "ZercDB" / "recycle.db").string(); }
    Rows recycleRows()
    {
        return Query(recycleDB(), "SELECT filename, protectedid, locationid, localdate FROM protectedmediafile "
                                  "ORDER BY protectedid, filename");
    }
    size_t entries(const fs::path& p) const
    {
        size_t n = 0;
        for (fs::directory_iterator it(p), end; it != end; ++it)
            ++n;
        return n;
    }

    std::string s;
    uint32_t t = 0;
    std::vector<t_zerc_loc_handle*> locations;
};

TEST_F(Protect, AddListsTheFilesOfTheRangeAndHandsBackTheirSpan)
{
    record("Cam01");
    t_zerc_loc_handle* loc = open("Cam01");
    const size_t before = entries(folder());
    TZERC_PROTECTED_INTERVAL r = Range(t + 5, 0, t + 15, 0, "case 1");
    ASSERT_EQ(Zerc_AddProtectedInterval(loc, &r), 0);
    // The range grows to the first file's start and the last file's end.
    EXPECT_EQ(r.dwStartSec, t);
    EXPECT_EQ(r.dwStartMSec, 100u);
    EXPECT_EQ(r.dwEndSec, t + 20);
    EXPECT_EQ(r.dwEndMSec, 900u);
    EXPECT_EQ(Query(protectedDB(), "SELECT intervalserial, protectedid, startrecordtime, endrecordtime FROM timeinterval"),
              (Rows{{"1", "case 1", std::to_string(t), std::to_string(t + 20)}}));
    EXPECT_EQ(Query(protectedDB(), "SELECT intervalserial, pathname FROM mediafilediskmap ORDER BY mfserial"),
              (Rows{{"1", "1_Cam01_0.3gp"}, {"1", "2_Cam01_1.3gp"}}));
    EXPECT_EQ(recycleRows(), (Rows{{"1_Cam01_0.3gp", "case 1", "Cam01", kDate}, {"2_Cam01_1.3gp", "case 1", "Cam01", kDate}}));
    EXPECT_EQ(entries(folder()), before + 1) << "only the protected database is new: no file is copied";

    // One instant: the files overlapping it (two when it falls where they meet).
    struct Case {
        uint32_t sec, ms;
        Rows files;
    } cases[] = {{t + 105, 0, {{"3_Cam01_2.3gp"}}}, {t + 10, 500, {{"1_Cam01_0.3gp"}, {"2_Cam01_1.3gp"}}}};
    for (const Case& c : cases) {
        const std::string id = "instant " + std::to_string(c.sec - t);
        TZERC_PROTECTED_INTERVAL i = Range(c.sec, c.ms, c.sec, c.ms, id.c_str());
        ASSERT_EQ(Zerc_AddProtectedInterval(loc, &i), 0) << id;
        EXPECT_EQ(Query(recycleDB(), "SELECT filename FROM protectedmediafile WHERE protectedid = '" + id +
                                         "' ORDER BY filename"),
                  c.files)
            << id;
    }
    EXPECT_EQ(Query(protectedDB(), "SELECT intervalserial, protectedid FROM timeinterval ORDER BY intervalserial"),
              (Rows{{"1", "case 1"}, {"2", "instant 105"}, {"3", "instant 10"}}));
}

TEST_F(Protect, RangeWithoutRecordingsWritesNothing)
{
    record("Cam01");
    t_zerc_loc_handle* loc = open("Cam01");
    for (uint32_t start : {t + 40, t - 86400 * 3}) {
        TZERC_PROTECTED_INTERVAL r = Range(start, 0, start + 30, 0, "none");
        EXPECT_EQ(Zerc_AddProtectedInterval(loc, &r), E_ZERC_NOT_FOUND);
        EXPECT_EQ(r.dwStartSec, start);
    }
    EXPECT_FALSE(fs::exists(protectedDB()));
    EXPECT_TRUE(recycleRows().empty());
}

TEST_F(Protect, DelTakesOneIdAwayAndTheDatabaseWithItsLastInterval)
{
    record("Cam01");
    record("Cam02");
    t_zerc_loc_handle* loc = open("Cam01");
    t_zerc_loc_handle* other = open("Cam02");
    TZERC_PROTECTED_INTERVAL p1 = Range(t, 0, t + 15, 0, "p1"), p2 = Range(t + 100, 0, t + 105, 0, "p2");
    ASSERT_EQ(Zerc_AddProtectedInterval(loc, &p1), 0);
    ASSERT_EQ(Zerc_AddProtectedInterval(loc, &p2), 0);
    TZERC_PROTECTED_INTERVAL p2Elsewhere = Range(0, 0, 0, 0, "p2");
    EXPECT_EQ(Zerc_DelProtectedInterval(other, &p2Elsewhere), E_ZERC_NOT_FOUND) << "p2 holds no file of Cam02";
    TZERC_PROTECTED_INTERVAL unknown = Range(0, 0, 0, 0, "p3");
    EXPECT_EQ(Zerc_DelProtectedInterval(loc, &unknown), E_ZERC_NOT_FOUND);

    TZERC_PROTECTED_INTERVAL del = Range(0, 0, 0, 0, "p1");
    ASSERT_EQ(Zerc_DelProtectedInterval(loc, &del), 0);
    EXPECT_EQ(Query(protectedDB(), "SELECT protectedid FROM timeinterval"), (Rows{{"p2"}}));
    EXPECT_EQ(Query(protectedDB(), "SELECT pathname FROM mediafilediskmap"), (Rows{{"3_Cam01_2.3gp"}}));
    EXPECT_EQ(recycleRows(), (Rows{{"3_Cam01_2.3gp", "p2", "Cam01", kDate}}));
    EXPECT_TRUE(fs::exists(folder() / "1_Cam01_0.3gp")) << "Del never deletes media files";

    del.pszProtectedID = "p2";
    ASSERT_EQ(Zerc_DelProtectedInterval(loc, &del), 0);
    EXPECT_FALSE(fs::exists(protectedDB()));
    EXPECT_TRUE(recycleRows().empty());
    EXPECT_EQ(Zerc_DelProtectedInterval(loc, &del), E_ZERC_NOT_FOUND);
}

TEST_F(Protect, QuotesInIdsAndLocationNames)
{
    record("O'Cam");
    t_zerc_loc_handle* loc = open("O'Cam");
    TZERC_PROTECTED_INTERVAL a = Range(t, 0, t + 300, 0, "it's mine'); DROP TABLE protectedmediafile; --");
    ASSERT_EQ(Zerc_AddProtectedInterval(loc, &a), 0);
    EXPECT_EQ(Query(recycleDB(), "SELECT COUNT(*), MIN(protectedid), MIN(locationid) FROM protectedmediafile"),
              (Rows{{"4", a.pszProtectedID, "O'Cam"}}));
    EXPECT_EQ(Query(protectedDB("O'Cam"), "SELECT COUNT(*) FROM mediafilediskmap"), (Rows{{"4"}}));
    ASSERT_EQ(Zerc_DelProtectedInterval(loc, &a), 0);
    EXPECT_FALSE(fs::exists(protectedDB("O'Cam")));
    EXPECT_TRUE(recycleRows().empty());
}

TEST_F(Protect, Refusals)
{
    record("Cam01");
    t_zerc_loc_handle* loc = open("Cam01");
    struct Case {
        const char* what;
        TZERC_PROTECTED_INTERVAL range;
        ZRESULT add, del;
        const char* addLog;
        const char* delLog;
    } cases[] = {
        {"start after end", Range(t + 10, 1, t + 10, 0, "x"), ERR_INVALID_ARG, E_ZERC_NOT_FOUND, nullptr, nullptr},
        {"size 31", Range(t, 0, t + 10, 0, "x"), E_ZERC_INCOMPATIBLE_STRUCT, E_ZERC_INCOMPATIBLE_STRUCT, nullptr, nullptr},
        {"no id", Range(t, 0, t + 10, 0, nullptr), ERR_INVALID_ARG, ERR_INVALID_ARG,
         "Zerc_AddProtectedInterval - zero protected ID ", "Zerc_DelProtectedInterval - zero protected ID "},
    };
    cases[1].range.wSize = 31;
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        EXPECT_EQ(Zerc_AddProtectedInterval(loc, &c.range), c.add);
        EXPECT_EQ(Zerc_DelProtectedInterval(loc, &c.range), c.del);
        if (c.addLog) {
            EXPECT_EQ(log.count(c.addLog), 1u) << log.dump();
            EXPECT_EQ(log.count(c.delLog), 1u) << log.dump();
        }
    }
    const std::string when = std::to_string(uint64_t(t + 10) * 1000 + 1), until = std::to_string(uint64_t(t + 10) * 1000);
    log.clear();
    EXPECT_EQ(Zerc_AddProtectedInterval(loc, &cases[0].range), ERR_INVALID_ARG);
    EXPECT_EQ(log.count("Zerc_AddProtectedInterval - start time: " + when + " > end time: " + until), 1u) << log.dump();
    TZERC_PROTECTED_INTERVAL r = Range(t, 0, t + 10, 0, "x");
    EXPECT_EQ(Zerc_AddProtectedInterval(nullptr, &r), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_AddProtectedInterval(loc, nullptr), ERR_INVALID_ARG);
    EXPECT_EQ(Zerc_DelProtectedInterval(nullptr, &r), ERR_INVALID_ARG);
    loc->dwTag = ZERC_TAG_DB_HANDLE;
    EXPECT_EQ(Zerc_AddProtectedInterval(loc, &r), ERR_INVALID_HANDLE);
    EXPECT_EQ(Zerc_DelProtectedInterval(loc, &r), ERR_INVALID_HANDLE);
    loc->dwTag = ZERC_TAG_LOCATION;
    EXPECT_FALSE(fs::exists(protectedDB()));
    EXPECT_TRUE(recycleRows().empty());
}

// The space pass takes the old day but the protected files; they stay through the sweeps while the
// protection holds, and the first sweep after Del takes them.
TEST_F(Protect, RecyclerSparesProtectedFilesUntilDel)
{
    record("Cam01");
    t_zerc_loc_handle* loc = open("Cam01");
    TZERC_PROTECTED_INTERVAL r = Range(t, 0, t + 15, 0, "keep");
    ASSERT_EQ(Zerc_AddProtectedInterval(loc, &r), 0);
    Utility::SetDiskSpaceSource(&NoSpace);
    provider().SpaceBasedRecycle();
    Utility::SetDiskSpaceSource(&PlentyOfSpace);
    EXPECT_TRUE(fs::exists(folder() / "1_Cam01_0.3gp"));
    EXPECT_TRUE(fs::exists(folder() / "2_Cam01_1.3gp"));
    EXPECT_FALSE(fs::exists(folder() / "3_Cam01_2.3gp"));
    EXPECT_FALSE(fs::exists(folder() / "4_Cam01_3.3gp"));
    EXPECT_FALSE(fs::exists(folder() / (kDate + ".db")));
    for (int pass = 0; pass < 2; ++pass) {
        provider().SweepLocationProtectedInterval(s, kDate);
        EXPECT_TRUE(fs::exists(folder() / "1_Cam01_0.3gp")) << pass;
        EXPECT_TRUE(fs::exists(folder() / "2_Cam01_1.3gp")) << pass;
    }
    ASSERT_EQ(Zerc_DelProtectedInterval(loc, &r), 0);
    provider().SweepLocationProtectedInterval(s, kDate);
    EXPECT_FALSE(fs::exists(folder()));
}

// The recycle thread sweeps an old day against recycle.db while Add and Del change recycle.db and a newer
// day's protected database here.
TEST_F(Protect, AddAndDelBesideTheRecycleThread)
{
    const std::string old = "2024-02-20";
    record("Cam01", old);
    record("Cam01");
    t_zerc_loc_handle* loc = open("Cam01");
    TZERC_PROTECTED_INTERVAL keep = Range(Sec(2024, 2, 20, 12), 0, Sec(2024, 2, 20, 12) + 15, 0, "held");
    ASSERT_EQ(Zerc_AddProtectedInterval(loc, &keep), 0);
    ASSERT_EQ(provider().UpdateStorageRecycleDate(s, old), 0);
    provider().StartRecycle();
    for (int i = 0; i < 20; ++i) {
        const std::string id = "round " + std::to_string(i);
        TZERC_PROTECTED_INTERVAL r = Range(t + 100, 0, t + 105, 0, id.c_str());
        ASSERT_EQ(Zerc_AddProtectedInterval(loc, &r), 0) << id;
        ASSERT_EQ(Zerc_DelProtectedInterval(loc, &r), 0) << id;
    }
    // Let one more pass run with nothing changing, then stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    provider().StopRecycle();
    provider().SweepLocationProtectedInterval(s, old);
    EXPECT_EQ(recycleRows(), (Rows{{"1_Cam01_0.3gp", "held", "Cam01", old}, {"2_Cam01_1.3gp", "held", "Cam01", old}}));
    EXPECT_TRUE(fs::exists(folder("Cam01", old) / "1_Cam01_0.3gp"));
    EXPECT_TRUE(fs::exists(folder("Cam01", old) / "2_Cam01_1.3gp"));
    EXPECT_FALSE(fs::exists(folder("Cam01", old) / "3_Cam01_2.3gp")) << "the old day is swept";
    EXPECT_FALSE(fs::exists(protectedDB())) << "every round's protection is lifted";
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(fs::exists(folder() / (std::to_string(i + 1) + "_Cam01_" + std::to_string(i) + ".3gp")));
}

} // namespace
} // namespace zerc_test
