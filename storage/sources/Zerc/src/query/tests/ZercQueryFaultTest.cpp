// Failing database steps under the queries: the fault-injecting database module fails chosen calls; the
// queries answer a status or fewer rows, log why, and never crash or change stored rows.
#include "QueryTestSupport.h"

#include <algorithm>
#include <cstdlib>

namespace zerc_test {
namespace {

class QueryFaults : public QueryFixture {
protected:
    void SetUp() override
    {
        unsetenv("QUERNA_SQLITE_FAULT");
        QueryFixture::SetUp();
        d1 = makeDB(s1, "2024-03-01", "Cam01", 14, "Yard");
        d2 = makeDB(s2, "2024-03-02");
        d3 = makeDB(s1, "2024-03-05");
        InsertInterval(d1, {Sec(2024, 3, 1, 1), Sec(2024, 3, 1, 2)});
        InsertInterval(d1, {Sec(2024, 3, 1, 3), Sec(2024, 3, 1, 4)});
        serial = InsertInterval(d2, {Sec(2024, 3, 2, 1), Sec(2024, 3, 2, 2)});
        InsertInterval(d2, {Sec(2024, 3, 2, 3), Sec(2024, 3, 2, 4)});
        InsertInterval(d3, {Sec(2024, 3, 5, 1), Sec(2024, 3, 5, 2)});
        const std::string file = (d2.parent_path() / "1.3gp").string();
        std::ofstream(file) << "0123456789";
        InsertMediaFile(d2, serial, "1.3gp", Sec(2024, 3, 2, 1), Sec(2024, 3, 2, 2), 10);
    }
    void TearDown() override
    {
        unsetenv("QUERNA_SQLITE_FAULT");
        QueryFixture::TearDown();
    }
    void fault(const std::string& rules)
    {
        const std::string value = "#" + std::to_string(++m_generation) + ";" + rules;
        setenv("QUERNA_SQLITE_FAULT", value.c_str(), 1);
    }
    uint64_t id2() const { return ComposeQWORDIntervalID(2, GetDateDiff("2024-03-02"), serial); }

    fs::path d1, d2, d3;
    uint32_t serial = 0;
    int m_generation = 0;
};

TEST_F(QueryFaults, WalksGiveFewerRowsAndWarningsWhenStepsFail)
{
    struct Case {
        const char* rules;
        size_t rows;  // of the five
        const char* warning;
    } cases[] = {
        // First, while the queries have no connection kept from an earlier one.
        {"connect@*", 0, nullptr},
        {"", 5, nullptr},
        {"sql~FROM timeinterval WHERE", 0, "CZercQueryTimeInterval - query day database: "},
        // The zone form cannot be read: the rows still come (read as the index form).
        {"sql~zerc_version_major", 5, nullptr},
        // Each database hands out its first row, the failed step ends that database's rows only; the
        // storage list read from storages.db keeps only its first storage (s1: 2024-03-01 and today).
        {"fetch_next@*", 2, "CZercQueryTimeInterval - read day database: "},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        fault(c.rules);
        ZRESULT first = -1;
        const auto plain = starts(nullptr, &first);
        const auto texts = full(nullptr);
        unsetenv("QUERNA_SQLITE_FAULT");
        EXPECT_TRUE(first == 0 || (c.rows == 0 && first == E_ZERC_NOT_FOUND)) << c.rules << " " << std::hex << first;
        EXPECT_EQ(plain.size(), c.rows) << c.rules;
        EXPECT_EQ(texts.size(), c.rows) << c.rules;
        EXPECT_TRUE(std::is_sorted(plain.begin(), plain.end())) << c.rules;
        if (c.warning) {
            EXPECT_GE(capture.countPrefix(c.warning), 1u) << c.rules << capture.dump();
        }
    }
    EXPECT_EQ(starts(nullptr).size(), 5u) << "nothing stored was changed";
}

TEST_F(QueryFaults, OtherEntriesAnswerAStatusAndKeepTheRows)
{
    TZERC_MEDIAFILE_QUERY q{};
    q.wSize = ZERC_SIZE_OPTION_RECORD;
    q.qwIntervalID = id2();
    ASSERT_EQ(mediaFiles(q).size(), 1u);
    fault("sql~FROM mediafilediskmap WHERE intervalserial");
    ZRESULT first = 0;
    EXPECT_TRUE(mediaFiles(q, &first).empty());
    EXPECT_EQ(first, E_ZERC_NOT_FOUND);

    {
        LogCapture capture;
        fault("sql~SELECT m.pathname");
        uint64_t bytes = 99;
        EXPECT_EQ(Zerc_GetLocationSize(loc, nullptr, nullptr, 0, 0, &bytes), 0);
        EXPECT_EQ(bytes, 0u);
        EXPECT_EQ(capture.countPrefix("Zerc_GetLocationSize - connect to db: "), 3u) << capture.dump();
        unsetenv("QUERNA_SQLITE_FAULT");
        EXPECT_EQ(Zerc_GetLocationSize(loc, nullptr, nullptr, 0, 0, &bytes), 0);
        EXPECT_EQ(bytes, 10u);
    }

    TZERC_TIMEINTERVAL_MANAGEOPT o{};
    o.wSize = ZERC_SIZE_OPTION_RECORD;
    o.qwIntervalID = id2();
    fault("sql~UPDATE timeinterval");
    EXPECT_TRUE(ZERC_FAILED(Zerc_ManageTimeintervalSetting(loc, &o, 2, 5)));
    // storages.db's read connection is kept from the call just above (the id's storage is looked up
    // through it); the interval's day database, opened for writing, cannot connect.
    fault("connect@*");
    EXPECT_EQ(Zerc_ManageTimeintervalSetting(loc, &o, 2, 5), E_ZERC_UPDATE_INTERVAL);
    unsetenv("QUERNA_SQLITE_FAULT");
    EXPECT_EQ(Query(d2.string(), "SELECT status FROM timeinterval ORDER BY intervalserial"),
              (std::vector<std::vector<std::string>>{{"0"}, {"0"}}));

    char name[32] = "unchanged";
    fault("sql~friendly_name");
    EXPECT_EQ(Zerc_ManageLocSetting(loc, 1, name, sizeof name), E_ZERC_NO_FRIENDLY_NAME);
    EXPECT_EQ(std::string(name), "unchanged");
    char gate[] = "Gate";
    EXPECT_EQ(Zerc_ManageLocSetting(loc, 2, gate, 0), E_ZERC_WRITE_FRIENDLY_NAME);

    fault("sql~LIMIT 1");
    TZERC_LOC_TIMEINTERVAL_TZDS span;
    span.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT;
    EXPECT_EQ(Zerc_GetLocationTimeInterval(loc, &span), 0);
    EXPECT_EQ(span.tStartRecord.dwSec, 0u) << "no readable row: zero points";
    unsetenv("QUERNA_SQLITE_FAULT");
    ASSERT_EQ(Zerc_GetLocationTimeInterval(loc, &span), 0);
    EXPECT_EQ(span.tStartRecord.dwSec, Sec(2024, 3, 1, 1));
    EXPECT_EQ(span.tEndRecord.dwSec, Sec(2024, 3, 5, 2));
}

} // namespace
} // namespace zerc_test
