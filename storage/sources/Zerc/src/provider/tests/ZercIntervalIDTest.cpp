// Interval ids and the storage id / root path map over real storages.db files.
#include "ProviderTestSupport.h"
#include "ZercIntervalID.h"

#include <fstream>

using namespace KRVN::SDK::Zerc;
using namespace KRVN::SDK::Zerc::Utility;
using namespace zerc_test;

namespace {

// Checks the 64-bit interval id from both ends. The first test pins the bit layout and the day
// numbers that go into it; the IdMap tests then let CStorageIdPathMap turn a day database path and
// a serial into such an id and back, which needs the storage's id from storages.db. A storage has
// to be added before the map can find it, except when the handle carries a single storage path,
// where id 0 is used and storages.db is left alone.
TEST(IntervalID, Layout)
{
    // The serial fills the low 32 bits, the day the next 16 and the storage id sits above them:
    // 19000 is 0x4A38, so storage 3, day 19000 and serial 7 give 0x0003 4A38 00000007.
    EXPECT_EQ(ComposeQWORDIntervalID(3, 19000, 7), 0x00034A3800000007ull);
    uint16_t day = 0, storage = 0;
    uint32_t serial = 0;
    // The six top bits are set here and must be ignored: 0xFC03 still has to come out as storage
    // 3.
    EXPECT_EQ(DecomposeQWORDIntervalID(0xFC034A3800000007ull, day, storage, serial), 0);
    EXPECT_EQ(storage, 3u);
    EXPECT_EQ(day, 19000u);
    EXPECT_EQ(serial, 7u);
    LogCapture log;
    // Serial 0 and day 0 are both refused, so neither may be given to a real interval.
    EXPECT_EQ(DecomposeQWORDIntervalID(0x00034A3800000000ull, day, storage, serial), E_ZERC_BAD_INTERVAL_ID);
    EXPECT_EQ(DecomposeQWORDIntervalID(0x0003000000000007ull, day, storage, serial), E_ZERC_BAD_INTERVAL_ID);
    EXPECT_EQ(serial, 7u); // stored in every case
    // The log prints the id in decimal: 3 * 2^48 + 7 is 844424930131975.
    EXPECT_EQ(log.count("DecomposeIntervalID - qwInterval: 844424930131975 is invalid QWORD interval serial format"), 1u)
        << log.dump();
    EXPECT_EQ(GetDateDiff("1970-01-01"), 0u);
    // Day 49710 is the last one that begins within 32 bits of seconds since 1970, and it still
    // fits the 16-bit day field.
    EXPECT_EQ(GetDateDiff("2106-02-07"), 49710u);
    EXPECT_EQ(GetDateDiff("2022-01-08"), 19000u);
    // A text that is no date gives 0, the same as 1970-01-01, and an id with day 0 is refused when
    // taken apart.
    EXPECT_EQ(GetDateDiff("not a date"), 0u);
    EXPECT_EQ(GetDateStringByDif(1), "1970-01-02");
    EXPECT_EQ(GetDateStringByDif(49710), "2106-02-07");
}

class IdMap : public HandleFixture {
protected:
    fs::path dayDB(const fs::path& r, const std::string& date, const std::string& folder)
    {
        // The date appears twice, as day folder and as file name, e.g.
        // a/2024-03-05/Cam1-front/2024-03-05.db. The file stays empty, as these tests only need it
        // to exist.
        const fs::path p = r / date / folder / (date + ".db");
        fs::create_directories(p.parent_path());
        std::ofstream(p.string());
        return p;
    }
};

TEST_F(IdMap, ComposeThenDecomposeOnEveryRoot)
{
    const fs::path a = root("a"), b = root("b");
    ASSERT_EQ(add(a.string()), 0);
    ASSERT_EQ(add(b.string()), 0);
    CStorageIdPathMap map(handle);
    for (const fs::path& r : {a, b}) {
        const fs::path db = dayDB(r, "2024-03-05", "Cam1-front");
        uint64_t id = 0;
        ASSERT_EQ(map.ComposeIntervalID(db, 42, id), 0);
        fs::path back;
        uint32_t serial = 0;
        // The id holds storage, day and serial but no folder name, so Cam1-front has to be found
        // from the location name Cam1. Cam2 has no folder on that day and is therefore not found,
        // though the id is valid.
        ASSERT_EQ(map.DecomposeIntervalID("Cam1", id, back, serial), 0);
        EXPECT_EQ(back, db);
        EXPECT_EQ(serial, 42u);
        EXPECT_EQ(map.DecomposeIntervalID("Cam2", id, back, serial), E_ZERC_NOT_FOUND);
    }
    EXPECT_EQ(map.Count(), 2u);
    uint64_t id = 0;
    EXPECT_EQ(map.ComposeIntervalID(a / "2024-03-05" / "Cam1" / "notes.db", 1, id), ERR_INVALID_ARG);
    fs::path path;
    EXPECT_EQ(map.GetStoragePathById(999, path), E_ZERC_UNKNOWN_STORAGE_ID);
    EXPECT_EQ(log.count("StorageIdPathMap::GetPathById - dbID: 999 doesn't exists"), 1u);
    EXPECT_EQ(map.GetStoragePathById(0, path), E_ZERC_UNKNOWN_STORAGE_ID);
    EXPECT_EQ(map.Count(), 2u); // failures are not remembered
}

TEST_F(IdMap, PathsAreComparedExactly)
{
    // Each pair would collide under a looser comparison: in an SQL LIKE pattern disk_1 also
    // matches diskA1 and 100% also matches 1000, and Case and case differ only in case. The quote
    // in It's would end an SQL string that is pasted together without escaping.
    const std::vector<std::string> roots = {root("disk_1"), root("diskA1"), root("100%"), root("1000"),
                                            root("It's"),   root("Case"),   root("case")};
    for (const std::string& r : roots)
        ASSERT_EQ(add(r), 0);
    std::set<uint32_t> ids;
    CStorageIdPathMap map(handle);
    for (const std::string& r : roots) {
        uint32_t id = 0;
        ASSERT_EQ(map.GetIdByPath(r, id), 0) << r;
        StorageRecord record;
        ASSERT_EQ(provider().GetStorageInfo(r, record), 0);
        EXPECT_EQ(id, record.id) << r;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), roots.size());
    uint32_t id = 0;
    EXPECT_EQ(map.GetIdByPath(dir.path() / "disk%", id), E_ZERC_NOT_STORAGE_PATH);
    EXPECT_EQ(map.GetIdByPath(dir.path() / "DISK_1", id), E_ZERC_NOT_STORAGE_PATH);
}

TEST_F(IdMap, SingleStoragePathNeedsNoDatabase)
{
    // With the folder gone, a look-up that went to storages.db could not succeed.
    fs::remove_all(dir.path() / "ZercDB");
    handle->strSingleStoragePath = root("single");
    log.clear();
    CStorageIdPathMap map(handle);
    // Starts at 7 so that the 0 expected below must have been written by the call.
    uint32_t id = 7;
    EXPECT_EQ(map.GetIdByPath(root("single"), id), 0);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(map.GetIdByPath(root("other"), id), E_ZERC_NOT_STORAGE_PATH);
    fs::path path;
    EXPECT_EQ(map.GetStoragePathById(0, path), 0);
    EXPECT_EQ(path, root("single"));
    EXPECT_FALSE(fs::exists(dir.path() / "ZercDB"));
    EXPECT_TRUE(log.lines().empty()) << log.dump();
}

} // namespace
