// The file walkers over hand-made day databases: which databases a window reaches, the order of
// intervals and files, paths, files still being written and databases of early library versions.
#include "QueryTestSupport.h"
#include "ZercRetrieval.h"

#include <ctime>

namespace zerc_test {
namespace {

using RetrieveFile::CCurrentFileRetriever;
using RetrieveFile::CFileRetriever;
using RetrieveFile::IFileRetriever;
using RetrieveFile::t_retrival_file_result;

class Walker : public QueryFixture {
protected:
    // The files of a walk: path names relative to the storage roots, with each one's new-interval byte.
    std::vector<std::string> walk(IFileRetriever&& w, std::vector<int>* newInterval = nullptr,
                                  std::vector<int>* checkFirstUnit = nullptr)
    {
        std::vector<std::string> out;
        t_retrival_file_result f;
        while (w.Next(f) == ZERC_OK) {
            std::string p = f.pathname;
            for (const std::string& root : {s1, s2})
                if (p.compare(0, root.size() + 1, root + "/") == 0)
                    p = p.substr(root.size() + 1);
            out.push_back(p);
            if (newInterval)
                newInterval->push_back(f.newInterval);
            if (checkFirstUnit)
                checkFirstUnit->push_back(f.checkFirstUnit);
            f.newInterval = 0;
            if (out.size() > 100)
                break;
        }
        return out;
    }
    std::vector<std::string> both(uint32_t start, uint32_t length, bool camera = false, bool local = false,
                                  bool backward = false)
    {
        const std::vector<std::string> paged =
            walk(CFileRetriever(handle, "Cam01", {start, 0}, {length, 0}, camera, local, backward));
        const std::vector<std::string> listed =
            walk(CCurrentFileRetriever(handle, "Cam01", {start, 0}, {length, 0}, camera, local, backward));
        if (!backward) {
            EXPECT_EQ(paged, listed) << "both walkers agree forwards";
        }
        return paged;
    }
};

const uint32_t kDay = Sec(2024, 3, 10);

TEST_F(Walker, IntervalsOfTwoDatabasesInOneSecondComeInMillisecondOrder)
{
    const fs::path a = makeDB(s1, "2024-03-10"), b = makeDB(s2, "2024-03-10");
    IntervalRow late{kDay + 100, kDay + 200};
    late.startMs = 500;
    IntervalRow early{kDay + 100, kDay + 150};
    early.startMs = 200;
    InsertMediaFile(a, InsertInterval(a, late), "late.mp4", kDay + 100, kDay + 200, 10);
    const uint32_t e = InsertInterval(b, early);
    InsertMediaFile(b, e, "early1.mp4", kDay + 100, kDay + 120, 10);
    InsertMediaFile(b, e, "early2.mp4", kDay + 120, kDay + 150, 10);

    std::vector<int> fresh;
    EXPECT_EQ(walk(CFileRetriever(handle, "Cam01", {kDay, 0}, {3600, 0}, false, false, false), &fresh),
              (std::vector<std::string>{"2024-03-10/Cam01/early1.mp4", "2024-03-10/Cam01/early2.mp4",
                                        "2024-03-10/Cam01/late.mp4"}));
    // The byte marks a move to a further interval; the first interval is no move.
    EXPECT_EQ(fresh, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(both(kDay, 3600).size(), 3u);
    // Backwards the paging walker turns everything round; the listing one takes the intervals as the
    // interval query lists them and each interval's files ascending.
    EXPECT_EQ(both(kDay, 3600, false, false, true),
              (std::vector<std::string>{"2024-03-10/Cam01/late.mp4", "2024-03-10/Cam01/early2.mp4",
                                        "2024-03-10/Cam01/early1.mp4"}));
    EXPECT_EQ(walk(CCurrentFileRetriever(handle, "Cam01", {kDay, 0}, {3600, 0}, false, false, true)),
              (std::vector<std::string>{"2024-03-10/Cam01/early1.mp4", "2024-03-10/Cam01/early2.mp4",
                                        "2024-03-10/Cam01/late.mp4"}));
}

TEST_F(Walker, DateWindowReachesTheDatabasesItShould)
{
    // Each database's folder date differs from its rows' date (kDay + 1 h), as after a clock change:
    // which folders a window reaches decides what it finds.
    struct Case {
        const char* folderDate;
        bool camera;
        bool found;
    } cases[] = {
        {"2024-03-07", false, false}, // three days before: outside
        {"2024-03-08", false, true},  // two days before (one for UTC, one always)
        {"2024-03-11", false, true},  // one day after the end date
        {"2024-03-12", false, false},
        {"2024-03-01", true, true},   // camera times: every date
        {"2024-03-01", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folderDate) + (c.camera ? " camera" : " record"));
        const fs::path db = makeDB(s1, c.folderDate);
        InsertMediaFile(db, InsertInterval(db, IntervalRow{kDay + 3600, kDay + 3700}), "f.mp4", kDay + 3600,
                        kDay + 3700, 10);
        const std::vector<std::string> files = both(kDay + 3000, 3600, c.camera);
        EXPECT_EQ(files.size(), c.found ? 1u : 0u);
        fs::remove_all(fs::path(s1) / c.folderDate);
    }
    // No database at all: the walk ends at once.
    EXPECT_TRUE(both(kDay, 3600).empty());
}

TEST_F(Walker, FileStillBeingWrittenCountsOnceNowReachesTheWindow)
{
    const uint32_t now = uint32_t(std::time(nullptr));
    const std::string today = DateOf(now);
    TestToday() = boost::gregorian::from_simple_string(today);
    const fs::path db = makeDB(s1, today);
    IntervalRow live{now - 600, now - 300};
    live.recording = 1;
    InsertMediaFile(db, InsertInterval(db, live), "open.mp4", now - 600, 0, 0, true);
    struct Case {
        uint32_t start;
        bool found;
    } cases[] = {{now - 60, true}, {now - 1000, true}, {now + 3600, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start - now);
        t_retrival_file_result f;
        CFileRetriever w(handle, "Cam01", {c.start, 0}, {600, 0}, false, false, false);
        ASSERT_EQ(w.Next(f), c.found ? ZERC_OK : E_ZERC_END_OF_SEQUENCE);
        if (c.found) {
            EXPECT_EQ(f.isRecording, 1);
            EXPECT_EQ(f.camera.tEnd.dwSec, 0u);
        }
    }
}

TEST_F(Walker, EarlyLibraryVersionsAskForTheFirstUnitCheck)
{
    for (int version : {2, 3, 14}) {
        SCOPED_TRACE(version);
        const fs::path db = makeDB(s1, "2024-03-10", "Cam01", version);
        InsertMediaFile(db, InsertInterval(db, IntervalRow{kDay + 100, kDay + 200}), "f.mp4", kDay + 100, kDay + 200, 1);
        std::vector<int> check;
        ASSERT_EQ(walk(CFileRetriever(handle, "Cam01", {kDay, 0}, {3600, 0}, false, false, false), nullptr, &check).size(),
                  1u);
        EXPECT_EQ(check[0], version < 3 ? 1 : 0);
        fs::remove_all(fs::path(s1) / "2024-03-10");
    }
}

// An interval row whose record start cannot be paged on, in today's database: the listing walker's
// interval query polls today again for intervals after the last one it gave, and a text start read back
// as (0, 0) made it start over, endlessly on the camera clock. Both walkers pass the row over.
TEST_F(Walker, TodaysIntervalWithoutAPageableStartIsPassedOver)
{
    TestToday() = boost::gregorian::date(2024, 3, 10);
    const fs::path a = makeDB(s1, "2024-03-10");
    InsertMediaFile(a, InsertInterval(a, IntervalRow{kDay + 100, kDay + 200}), "one.mp4", kDay + 100, kDay + 200, 10);
    const uint32_t bad = InsertInterval(a, IntervalRow{kDay + 300, kDay + 400});
    InsertMediaFile(a, bad, "bad.mp4", kDay + 300, kDay + 400, 10);
    for (const char* start : {"NULL", "'abc'", "X'00'", "0"}) {
        SCOPED_TRACE(start);
        Exec(a.string(), std::string("UPDATE timeinterval SET startrecordtime = ") + start +
                             ", startrecordtimemsec = 0 WHERE intervalserial = " + std::to_string(bad));
        for (const bool camera : {false, true})
            EXPECT_EQ(both(kDay, 3600, camera), std::vector<std::string>{"2024-03-10/Cam01/one.mp4"}) << camera;
    }
}

// A walk reading its rows in batches (a backup's file list) takes each batch from one state of the day
// database and lets go of the read lock before it hands out a file: a recorder's commit between two files
// goes through at once. A row changed after its batch was read is listed as the batch read it; row by row
// (and in a later batch) the change shows.
TEST_F(Walker, BatchedWalkTakesItsRowsFromOneStateAndHoldsNoLockBetweenFiles)
{
    const fs::path a = makeDB(s1, "2024-03-10");
    const uint32_t interval = InsertInterval(a, IntervalRow{kDay + 100, kDay + 200});
    for (int k = 0; k < 10; ++k)
        InsertMediaFile(a, interval, "f" + std::to_string(k) + ".mp4", kDay + 100 + 10 * k, kDay + 110 + 10 * k, 10);
    const struct {
        uint32_t batch;
        bool readBeforeChange;
    } cases[] = {{0, false}, {1, false}, {3, false}, {64, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("batch " + std::to_string(c.batch));
        CFileRetriever w(handle, "Cam01", {kDay, 0}, {3600, 0}, false, false, false);
        // Time enough for the whole batch on a slow (sanitizer) build: the bound in time is not under test.
        w.SetReadBatch(c.batch, std::chrono::seconds(10));
        t_retrival_file_result f;
        ASSERT_EQ(w.Next(f), ZERC_OK);
        EXPECT_EQ(fs::path(f.pathname).filename().string(), "f0.mp4");
        // A writer that does not wait: the walk holds no lock now.
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open(a.c_str(), &writer), SQLITE_OK);
        sqlite3_busy_timeout(writer, 0);
        EXPECT_EQ(sqlite3_exec(writer,
                               "BEGIN IMMEDIATE; UPDATE mediafilediskmap SET pathname = 'new-' || pathname "
                               "WHERE pathname = 'f5.mp4'; COMMIT",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(writer);
        std::vector<std::string> rest;
        while (w.Next(f) == ZERC_OK)
            rest.push_back(fs::path(f.pathname).filename().string());
        EXPECT_EQ(sqlite3_exec(writer, "UPDATE mediafilediskmap SET pathname = 'f5.mp4' WHERE pathname = 'new-f5.mp4'",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(writer);
        std::vector<std::string> expected;
        for (int k = 1; k < 10; ++k)
            expected.push_back((k == 5 && !c.readBeforeChange ? "new-f" : "f") + std::to_string(k) + ".mp4");
        EXPECT_EQ(rest, expected);
    }
}

} // namespace
} // namespace zerc_test
