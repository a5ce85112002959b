// SQL condition texts: exact strings, and the same conditions run against a real table.
#include "DBTestSupport.h"
#include "ZercSQLCond.h"

#include <random>
#include <set>

using namespace KRVN::SDK::Zerc::Utility;
using namespace zerc_test;

namespace {

// Tests whether text finishes with tail. The size check has to come first: for a tail longer than
// text the subtraction would wrap to a huge position and compare would throw std::out_of_range
// instead of giving false.
bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Pins the generated SQL character by character, so a changed space or bracket fails here even
// when SQLite would read both texts the same way.
TEST(SQLCond, ExactTexts)
{
    const TZERC_TIMEPOINT start{100, 0}, end{200, 500};
    std::string cond, closed;
    SQLCmdCondGen(cond, closed, false, false, false, false, start, end, "", nullptr);
    // A row matches when it starts no later than 200.500 and ends no earlier than 100.000, both
    // limits included. Milliseconds count only when the seconds are equal. The second half carries
    // one extra pair of brackets, which leaves room for a further alternative.
    const std::string expected =
        "((startrecordtime < 200) OR ((startrecordtime = 200) AND (startrecordtimemsec <= 500))) AND "
        "(((endrecordtime > 100) OR ((endrecordtime = 100) AND (endrecordtimemsec >= 0))))";
    EXPECT_EQ(closed, expected);
    EXPECT_EQ(cond, expected);

    SQLCmdCondGen(cond, closed, false, false, false, false, start, end, "X", nullptr);
    EXPECT_EQ(closed, expected);
    // The extra text joins the end-time half inside its last bracket, so the start-time half still
    // applies to it. Placed after that bracket, the OR would let X match rows that start after the
    // window. The closed text stays without X.
    EXPECT_EQ(cond, expected.substr(0, expected.size() - 1) + " OR X)");
    EXPECT_TRUE(EndsWith(cond, "(endrecordtimemsec >= 0))) OR X)")) << cond;

    // A paging point of 0.000 gives the same text as a null pointer. The point 150.007 adds a
    // strict comparison, so a row starting at exactly 150.007 is not returned again on the next
    // page.
    const TZERC_TIMEPOINT none{0, 0}, after{150, 7};
    SQLCmdCondGen(cond, closed, false, false, false, false, start, end, "", &none);
    EXPECT_EQ(closed, expected);
    SQLCmdCondGen(cond, closed, false, false, false, false, start, end, "", &after);
    const std::string paging = " AND (startrecordtime > 150 OR (startrecordtime = 150 AND startrecordtimemsec > 7))";
    EXPECT_EQ(closed, expected + paging);
    EXPECT_EQ(cond, expected + paging);
    // With the last flag set, paging runs downwards and the comparison turns to "less than". It
    // still uses the record start although the window itself is on camera time.
    SQLCmdCondGen(cond, closed, true, true, true, true, start, end, "", &after);
    EXPECT_TRUE(EndsWith(closed, ")) AND (startrecordtime < 150 OR (startrecordtime = 150 AND startrecordtimemsec < 7))"))
        << closed;

    std::string s, e;
    // The flags are camera clock, local time, and zones stored as seconds. With the third one
    // false, the SQL turns the stored index back into seconds: index 16 gives (48 - 16) * 900 =
    // 28800, and a daylight saving of 1 gives 3600.
    SQLCmdSecBasedTimeTransGen(s, e, true, true, false);
    EXPECT_EQ(s, "startcameratime + (48 - cameratimezone) * 900 + cameradlsaving * 3600");
    EXPECT_EQ(e, "endcameratime + (48 - cameratimezone) * 900 + cameradlsaving * 3600");
    SQLCmdSecBasedTimeTransGen(s, e, false, true, true);
    EXPECT_EQ(s, "startrecordtime + recordtimezone + recorddlsaving");
    // Without local time no zone columns are added, whichever form they are stored in.
    SQLCmdSecBasedTimeTransGen(s, e, true, false, true);
    EXPECT_EQ(s, "startcameratime");
    std::string x = "X";
    SQLCmdTimeTransGen(x, false, true, false);
    EXPECT_EQ(x, "X + (48 - recordtimezone) * 900 + recorddlsaving * 3600");
    // The function extends the string it is given, so x has to be reset before the second call.
    x = "X";
    SQLCmdTimeTransGen(x, true, true, true);
    EXPECT_EQ(x, "X + cameratimezone + cameradlsaving");

    SQLCmdCondGen(cond, closed, true, true, false, false, start, end, "", nullptr);
    // rfind with position 0 can match only at the beginning, which makes this a prefix test. The
    // next check makes sure that the millisecond column moves to the camera clock together with
    // the seconds.
    EXPECT_EQ(closed.rfind("((startcameratime + (48 - cameratimezone) * 900 + cameradlsaving * 3600 < 200) OR", 0), 0u);
    EXPECT_NE(closed.find("(startcameratimemsec <= 500)"), std::string::npos);

    // The largest 32-bit second has to be printed unsigned. As a signed number it would read -1,
    // and "startrecordtime < -1" would match no ordinary row.
    SQLCmdCondGen(cond, closed, false, false, true, false, start, TZERC_TIMEPOINT{0xFFFFFFFFu, 999}, "", nullptr);
    EXPECT_EQ(closed.rfind("((startrecordtime < 4294967295) OR ((startrecordtime = 4294967295) AND "
                           "(startrecordtimemsec <= 999)))", 0),
              0u);
}

TEST(SQLCond, OpenIntervalsRunUntilNowPrintedUnsigned)
{
    const TZERC_TIMEPOINT start{100, 0}, end{200, 500};
    std::string cond, closed;
    // 3000000000 lies above the signed 32-bit maximum of 2147483647, so a signed format would show
    // up as a negative number. The clause lets a row still being recorded count as reaching up to
    // now, and it appears in the open text alone.
    QueryIntervalSQLCmdCondGenAtTime(cond, closed, false, false, false, false, start, end, nullptr, 3000000000u);
    EXPECT_NE(cond.find(" OR ((isrecording = 1) AND (3000000000 >= 100)))"), std::string::npos) << cond;
    EXPECT_EQ(closed.find("isrecording"), std::string::npos);
    // On the camera clock, now is moved by the row's own difference between camera and record
    // start, then by zone and daylight saving. For a row with record start 1000 and camera start
    // 1010, a now of 1300 becomes 1310 before the zone is added.
    QueryIntervalSQLCmdCondGenAtTime(cond, closed, true, true, true, false, start, end, nullptr, 4294967295u);
    EXPECT_NE(cond.find("((isrecording = 1) AND (4294967295 - startrecordtime + startcameratime + cameratimezone + "
                        "cameradlsaving >= 100))"),
              std::string::npos)
        << cond;

    // With the system clock: the same text as for the current second.
    uint32_t now = 0;
    ASSERT_TRUE(GetUTCTime(now));
    QueryIntervalSQLCmdCondGen(cond, closed, false, false, false, false, start, end, nullptr);
    // The check stops just before the printed time, because the clock may move to the next second
    // between two calls.
    EXPECT_NE(cond.find("((isrecording = 1) AND ("), std::string::npos);

    std::string statement, closedStatement;
    QueryIntervalSQLCmdGen(statement, closedStatement, "SELECT * FROM timeinterval", "ORDER BY startrecordtime",
                           false, false, false, false, start, end, nullptr);
    // The closed text holds no clock value, so it can be compared in full with the one from the
    // earlier call. The open statement is checked by its prefix.
    EXPECT_EQ(closedStatement, "SELECT * FROM timeinterval WHERE " + closed + " ORDER BY startrecordtime");
    EXPECT_EQ(statement.rfind("SELECT * FROM timeinterval WHERE ((startrecordtime < 200)", 0), 0u);
}

TEST(SQLCond, InfoConditions)
{
    std::string out;
    QueryIntervalSQLCmdCondAddInfoCond("C", {"x", "y"}, out);
    // A space follows the condition first, then each entry brings its own " AND ", hence the two
    // spaces. An empty list still leaves the single trailing space.
    EXPECT_EQ(out, "C  AND x AND y");
    QueryIntervalSQLCmdCondAddInfoCond("C", {}, out);
    EXPECT_EQ(out, "C ");
    QueryIntervalSQLCmdGenAddInfoCond("H", "C", "T", {"x"}, out);
    EXPECT_EQ(out, "H WHERE C  AND x T");
    QueryIntervalSQLCmdGenAddInfoCond("H", "C", "T", {}, out);
    // With an empty list there is one space between condition and tail, not two.
    EXPECT_EQ(out, "H WHERE C T");
    QuerySQLCmdGen("H", "C", "", out);
    EXPECT_EQ(out, "H WHERE C ");

    const TZERC_TIMEPOINT start{100, 0}, end{200, 500};
    std::string cond, closed, plain, plainClosed;
    QueryIntervalSQLCmdCondGenWithInfoCond(cond, closed, false, false, true, start, end, {"(status = 3)"}, nullptr);
    SQLCmdCondGen(plain, plainClosed, false, false, true, false, start, end, "", nullptr);
    // Extra conditions are joined with AND after the whole time condition, so they narrow it
    // without changing its brackets.
    EXPECT_EQ(closed, plainClosed + "  AND (status = 3)");
    std::string statement, closedStatement;
    QueryIntervalSQLCmdGenWithInfoCond(statement, closedStatement, "SELECT 1 FROM timeinterval", "", false, false, true,
                                       start, end, {"(status = 3)"}, nullptr);
    // The final space is the separator before the tail, and it remains when the tail is empty.
    EXPECT_EQ(closedStatement, "SELECT 1 FROM timeinterval WHERE " + plainClosed + "  AND (status = 3) ");
    QueryIntervalSQLCmdGenWithInfoCond(statement, closedStatement, "SELECT 1 FROM timeinterval", "", false, false, true,
                                       start, end, {}, nullptr);
    EXPECT_EQ(closedStatement, "SELECT 1 FROM timeinterval WHERE " + plainClosed + " ");
}

// The conditions on a real table select exactly the rows that overlap the window.
TEST(SQLCond, ConditionsSelectExactlyTheOverlappingRows)
{
    TempDir dir;
    // The same rows twice: zones in seconds, and zones in the old index form (15-minute steps, hours).
    const std::string db = dir.file("overlap.db");
    const std::string oldDb = dir.file("overlap-old.db");
    // One table row, with fields in column order because the INSERT statements are positional.
    // Zones and daylight saving are kept in seconds here, and only the old-form INSERT converts
    // them.
    struct Row {
        int64_t serial, ss, sms, es, ems, zone, dst, cs, cms, ce, cems, czone, cdst, recording;
    };
    std::vector<Row> rows;
    // A fixed seed repeats the same sequence on each run, so a failing window can be reproduced.
    // Adding or moving a draw changes all the values drawn after it.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> base(0, 400), len(0, 60), ms(0, 999), shift(-30, 30), rec(0, 4);
    // Each zone is a multiple of 900 seconds, so the old index form holds it without loss: 28800
    // becomes 16, -18000 becomes 68.
    const int zones[] = {28800, -18000, 0, 19800};
    const std::string create = "CREATE TABLE timeinterval(intervalserial INTEGER PRIMARY KEY, startrecordtime NUMERIC, "
                          "startrecordtimemsec NUMERIC, endrecordtime NUMERIC, endrecordtimemsec NUMERIC, recordtimezone "
                          "NUMERIC, recorddlsaving NUMERIC, startcameratime NUMERIC, startcameratimemsec NUMERIC, "
                          "endcameratime NUMERIC, endcameratimemsec NUMERIC, cameratimezone NUMERIC, cameradlsaving "
                          "NUMERIC, isrecording NUMERIC);";
    std::string inserts = create, oldInserts = create;
    for (int i = 1; i <= 300; ++i) {
        Row r;
        r.serial = i;
        r.ss = 1000 + base(rng);
        r.sms = ms(rng);
        r.es = r.ss + len(rng);
        r.ems = ms(rng);
        // A zero-length draw could end before it starts, such as 1200.700 to 1200.300. Raising the
        // end to the start's milliseconds keeps each interval valid.
        if (r.es == r.ss && r.ems < r.sms)
            r.ems = r.sms;
        r.zone = zones[i % 4];
        r.dst = (i % 3 == 0) ? 3600 : 0;
        r.cs = r.ss + shift(rng);
        r.cms = r.sms;
        r.ce = r.cs + (r.es - r.ss);
        r.cems = r.ems;
        // The camera zone is one step ahead in the list, so it differs from the record zone in
        // every row and a mix-up of the two column sets can change the result.
        r.czone = zones[(i + 1) % 4];
        r.cdst = (i % 5 == 0) ? 3600 : 0;
        r.recording = rec(rng) == 0 ? 1 : 0;
        rows.push_back(r);
        char sql[512];
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO timeinterval VALUES(%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld);",
                      (long long)r.serial, (long long)r.ss, (long long)r.sms, (long long)r.es, (long long)r.ems,
                      (long long)r.zone, (long long)r.dst, (long long)r.cs, (long long)r.cms, (long long)r.ce,
                      (long long)r.cems, (long long)r.czone, (long long)r.cdst, (long long)r.recording);
        inserts += sql;
        // The same row in the old form. The index is the inverse of the SQL formula: -18000 is
        // stored as 68, and (48 - 68) * 900 gives -18000 again.
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO timeinterval VALUES(%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld);",
                      (long long)r.serial, (long long)r.ss, (long long)r.sms, (long long)r.es, (long long)r.ems,
                      (long long)(48 - r.zone / 900), (long long)(r.dst / 3600), (long long)r.cs, (long long)r.cms,
                      (long long)r.ce, (long long)r.cems, (long long)(48 - r.czone / 900), (long long)(r.cdst / 3600),
                      (long long)r.recording);
        oldInserts += sql;
    }
    Exec(db, inserts);
    Exec(oldDb, oldInserts);

    // Joins seconds and milliseconds into one number. Since milliseconds stay below 1000,
    // comparing these numbers gives the same answer as the SQL comparison in two steps.
    auto ms64 = [](int64_t s, int64_t m) { return s * 1000 + m; };
    const uint32_t now = 1300;
    // Windows begin from 900 to 1500 while rows start from 1000 to 1400, so some windows fall
    // outside the data and expect an empty result.
    std::uniform_int_distribution<int> wbase(900, 1500), wlen(0, 80);
    std::string boundTexts[16];
    for (int w = 0; w < 40; ++w) {
        for (int flags = 0; flags < 8; ++flags) {
            // Bit 0 picks the camera clock, bit 1 local time, bit 2 the old zone form. Flags 5,
            // for example, means camera clock, no zone shift, old database.
            const bool camera = flags & 1, local = flags & 2, offsetForm = !(flags & 4);
            TZERC_TIMEPOINT start{static_cast<uint32_t>(wbase(rng) + (local ? 28800 : 0)), static_cast<uint32_t>(ms(rng))};
            // With a drawn length of 0 the end may lie before the start by milliseconds. The
            // expectation still holds, because both sides apply the two limits separately.
            TZERC_TIMEPOINT end{start.dwSec + static_cast<uint32_t>(wlen(rng)), static_cast<uint32_t>(ms(rng))};
            std::string cond, closed;
            QueryIntervalSQLCmdCondGenAtTime(cond, closed, camera, local, offsetForm, false, start, end, nullptr, now);
            std::set<std::string> expectOpen, expectClosed;
            for (const auto& r : rows) {
                const int64_t shiftSec = local ? (camera ? r.czone + r.cdst : r.zone + r.dst) : 0;
                const int64_t rs = (camera ? r.cs : r.ss) + shiftSec, rsm = camera ? r.cms : r.sms;
                const int64_t re = (camera ? r.ce : r.es) + shiftSec, rem = camera ? r.cems : r.ems;
                const bool startsBeforeEnd = ms64(rs, rsm) <= ms64(end.dwSec, end.dwMSec);
                const bool endsAfterStart = ms64(re, rem) >= ms64(start.dwSec, start.dwMSec);
                // Mirrors the SQL for now on the row's clock: with record start 1200, camera start
                // 1215 and a camera shift of 28800, 1300 becomes 30115.
                int64_t nowOnClock = now + (camera ? r.cs - r.ss : 0) + shiftSec;
                // Whole seconds are compared, as in the generated clause, so a window starting at
                // 1300.999 still counts as reached when now is 1300.
                const bool running = r.recording == 1 && nowOnClock >= start.dwSec;
                if (startsBeforeEnd && endsAfterStart)
                    expectClosed.insert(std::to_string(r.serial));
                // A recording row with stored end 1240 misses a window from 1280 to 1290 in the
                // closed set but belongs to the open one, since 1300 is past 1280. It must still
                // start before the window ends.
                if (startsBeforeEnd && (endsAfterStart || running))
                    expectOpen.insert(std::to_string(r.serial));
            }
            auto select = [&](const std::string& c) {
                std::set<std::string> got;
                // The zone form of the condition and of the database must agree, otherwise an
                // index would be added as if it were seconds.
                for (const auto& row : Query(offsetForm ? db : oldDb, "SELECT intervalserial FROM timeinterval WHERE " + c))
                    got.insert(row[0]);
                return got;
            };
            EXPECT_EQ(select(closed), expectClosed) << closed;
            EXPECT_EQ(select(cond), expectOpen) << cond;

            // The bound form (every eighth window), without and with a paging point (a row's start, so
            // that it cuts the set): the same rows as the texts with numbers.
            if (w % 8 != 0)
                continue;
            // The pivot comes from the loop counters, not from the generator, so this part does
            // not disturb the random sequence.
            const Row& pivot = rows[size_t(w * 7 + flags) % rows.size()];
            const TZERC_TIMEPOINT pages[] = {{0, 0}, {uint32_t(pivot.ss), uint32_t(pivot.sms)}};
            for (const TZERC_TIMEPOINT& after : pages) {
                const bool paging = BoundWindowPaging(&after);
                std::string bound, boundClosed;
                QueryIntervalBoundSQLGen(bound, boundClosed, "SELECT intervalserial FROM timeinterval", "", camera,
                                         local, offsetForm, {}, paging);
                // One text for every window of the same kind.
                std::string& first = boundTexts[flags * 2 + (paging ? 1 : 0)];
                if (first.empty())
                    first = bound + boundClosed;
                EXPECT_EQ(bound + boundClosed, first);
                int64_t values[kBoundParameters];
                BoundWindowValues(start, end, &after, now, values);
                auto rowsOf = [&](const std::string& sql, bool statement) {
                    std::set<std::string> got;
                    // Just the leading part of the values is bound, so their order in the array
                    // matters. The count depends on paging and on which of the two statements
                    // runs.
                    const std::vector<int64_t> bind(values, values + BoundParameterCount(paging, statement));
                    for (const auto& row : Query(offsetForm ? db : oldDb, sql, bind))
                        got.insert(row[0]);
                    return got;
                };
                std::set<std::string> wantClosed = expectClosed, wantOpen = expectOpen;
                if (paging) {
                    std::string pagedCond, pagedClosed;
                    // With paging, the expected rows come from the text with numbers, whose window
                    // part was checked against the computed sets above and whose paging text is
                    // pinned in ExactTexts.
                    QueryIntervalSQLCmdCondGenAtTime(pagedCond, pagedClosed, camera, local, offsetForm, false, start,
                                                     end, &after, now);
                    wantClosed = select(pagedClosed);
                    wantOpen = select(pagedCond);
                }
                EXPECT_EQ(rowsOf(boundClosed, false), wantClosed) << boundClosed;
                EXPECT_EQ(rowsOf(bound, true), wantOpen) << bound;
            }
        }
    }
}

} // namespace
