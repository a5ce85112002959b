// Time points, zone forms and boundaries. This program runs once per TZ (UTC, Asia/Taipei,
// America/New_York): none of the conversions may depend on the machine's zone, and the date texts of
// "today" must follow it.
#include "ZercDayDB.h"
#include "ZercTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

using namespace KRVN::SDK::Zerc::Utility;

// Found by argument lookup for the C record, so they live beside it in the global namespace.
static bool operator==(const TZERC_TIMEPOINT& a, const TZERC_TIMEPOINT& b)
{
    return a.dwSec == b.dwSec && a.dwMSec == b.dwMSec;
}
static std::ostream& operator<<(std::ostream& os, const TZERC_TIMEPOINT& p)
{
    return os << "(" << p.dwSec << ", " << p.dwMSec << ")";
}

namespace {

TZERC_TIMEPOINT_TZDS Point(uint32_t s, uint32_t ms, int32_t zone = 0, int16_t dst = 0)
{
    TZERC_TIMEPOINT_TZDS p{};
    p.dwSec = s;
    p.dwMSec = ms;
    p.nTimeZoneOffset = zone;
    p.sDaylightSavingOffset = dst;
    p.bOffsetFormGiven = 1;
    return p;
}

TZERC_TIMEPOINT_TZDS OldFormPoint(uint32_t s, uint32_t ms, uint16_t index, uint16_t hours)
{
    TZERC_TIMEPOINT_TZDS p{};
    p.dwSec = s;
    p.dwMSec = ms;
    p.wTimeZoneIndex = index;
    p.wDaylightSavingHours = hours;
    p.nTimeZoneOffset = 12345; // not valid while the flag is clear
    return p;
}

TZERC_TIMEINTERVAL_TZDS Interval(TZERC_TIMEPOINT start, TZERC_TIMEPOINT end, int32_t zone = 0, int16_t dst = 0)
{
    TZERC_TIMEINTERVAL_TZDS i{};
    i.tStart = start;
    i.tEnd = end;
    i.nTimeZoneOffset = zone;
    i.sDaylightSavingOffset = dst;
    i.bOffsetFormGiven = 1;
    return i;
}

// The process really runs in the zone its ctest entry names (the zone data is installed).
TEST(ZercTime, RunsInTheNamedZone)
{
    const char* tz = getenv("TZ");
    const std::string zone = tz ? tz : "";
    time_t summer = 1718000000; // 2024-06-10
    std::tm local{};
    ASSERT_NE(localtime_r(&summer, &local), nullptr);
    if (zone == "Asia/Taipei")
        EXPECT_EQ(local.tm_gmtoff, 28800);
    else if (zone == "America/New_York")
        EXPECT_EQ(local.tm_gmtoff, -14400);
    else if (zone == "UTC") {
        EXPECT_EQ(local.tm_gmtoff, 0);
    }
}

TEST(ZercTime, ClampsAndExcess)
{
    EXPECT_EQ(ToLocalTime(100, -3600, 0), 0u);
    int64_t excess = 1;
    EXPECT_EQ(ToLocalTime(100, -3600, 0, excess), 0u);
    EXPECT_EQ(excess, -3500);
    excess = 1;
    EXPECT_EQ(ToLocalTime(100, 3600, 3600, excess), 7300u);
    EXPECT_EQ(excess, 1); // untouched inside the range
    EXPECT_EQ(ToLocalTime(0xFFFFFFF0u, 3600, 0), 0xFFFFFFFFu);

    EXPECT_EQ(ToUTCTime(0xFFFFFFF0u, -3600, 0), 0xFFFFFFFFu);
    EXPECT_EQ(ToUTCTime(0xFFFFFFF0u, -3600, 0, excess), 0xFFFFFFFFu);
    EXPECT_EQ(excess, 3585);
    EXPECT_EQ(ToUTCTime(10, 28800, 0, excess), 0u);
    EXPECT_EQ(excess, -28790);
    EXPECT_EQ(ToUTCTime(1710054000 - 18000 + 3600, -18000, 3600), 1710054000u);
}

TEST(ZercTime, ZoneForms)
{
    TZERC_TIMEPOINT_TZDS p = OldFormPoint(0, 0, 48, 1);
    FillTZDSOffsets(p);
    EXPECT_EQ(p.nTimeZoneOffset, 0);
    EXPECT_EQ(p.sDaylightSavingOffset, 3600);
    EXPECT_EQ(p.bOffsetFormGiven, 1);
    EXPECT_EQ(TimeZoneIndexToOffset(16), 28800);  // UTC+8
    EXPECT_EQ(TimeZoneIndexToOffset(68), -18000); // UTC-5
    // A record that already carries offsets keeps them.
    TZERC_TIMEPOINT_TZDS q = Point(0, 0, -18000, 3600);
    q.wTimeZoneIndex = 16;
    FillTZDSOffsets(q);
    EXPECT_EQ(q.nTimeZoneOffset, -18000);
    TZERC_TIMEINTERVAL_TZDS i{};
    i.wTimeZoneIndex = 68;
    FillTZDSOffsets(i);
    EXPECT_EQ(i.nTimeZoneOffset, -18000);
    EXPECT_EQ(i.sDaylightSavingOffset, 0);
}

TEST(ZercTime, LocalDatesOfZonesAndDaylightSaving)
{
    struct Case {
        uint32_t utc;
        int32_t zone;
        int16_t dst;
        const char* date;
    } cases[] = {
        {1710046799, -18000, 0, "2024-03-09"},    // New York, 23:59:59 before the spring change
        {1710053999, -18000, 0, "2024-03-10"},    // 01:59:59 EST
        {1710054000, -18000, 3600, "2024-03-10"}, // 03:00:00 EDT
        {1730608200, -18000, 3600, "2024-11-03"}, // 00:30 EDT on the autumn change day
        {1730608200, -18000, 0, "2024-11-02"},    // the same instant without daylight saving
        {1709308800, 28800, 0, "2024-03-02"},     // Taipei midnight
        {1709308799, 28800, 0, "2024-03-01"},
        {0, -3600, 0, "1970-01-01"},              // clamped at 0
        {0xFFFFFFFFu, 3600, 0, "2106-02-07"},     // clamped at the top
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetLocalDate(c.utc, c.zone, c.dst), c.date) << c.utc << " " << c.zone << " " << c.dst;
}

TEST(ZercTime, LocalDateAgreesWithTheMachineZone)
{
    // Around the daylight-saving changes of 2024 in the northern hemisphere and a plain day.
    const time_t instants[] = {1710046799, 1710053999, 1710054000, 1710057600, 1730608200, 1730611800,
                               1730615400, 1709308799, 1709308800, 1718000000};
    for (time_t t : instants) {
        std::tm local{};
        ASSERT_NE(localtime_r(&t, &local), nullptr);
        const int16_t dst = local.tm_isdst > 0 ? 3600 : 0;
        const int32_t zone = static_cast<int32_t>(local.tm_gmtoff) - dst;
        char expected[16];
        std::strftime(expected, sizeof expected, "%Y-%m-%d", &local);
        EXPECT_EQ(GetLocalDate(static_cast<uint32_t>(t), zone, dst), expected) << t;
    }
}

TEST(ZercTime, TodayAndYesterdayFollowTheMachineZone)
{
    auto localDate = [](time_t t) {
        std::tm local{};
        localtime_r(&t, &local);
        char text[16];
        std::strftime(text, sizeof text, "%Y-%m-%d", &local);
        return std::string(text);
    };
    const time_t before = std::time(nullptr);
    const std::string today = GetTodayString();
    const std::string yesterday = GetYesterdayString();
    const time_t after = std::time(nullptr);
    EXPECT_TRUE(today == localDate(before) || today == localDate(after)) << today;
    EXPECT_EQ(GetPreviousDateString(today), yesterday);
}

TEST(ZercTime, LengthsStartsAndEnds)
{
    const TZERC_TIMEPOINT s{10, 900}, e{12, 100};
    const TZERC_TIMEPOINT last = GenerateLastTime(s, e);
    EXPECT_EQ(last, (TZERC_TIMEPOINT{2, 0xFFFFFCE0u}));
    TZERC_TIMEPOINT out{};
    GenerateLastTime(s, e, out);
    EXPECT_EQ(out, last);
    GenerateEndTime(s, out, last);
    EXPECT_EQ(out, e);
    GenerateEndTime(s, out, TZERC_TIMEPOINT{0, 0});
    EXPECT_EQ(out, (TZERC_TIMEPOINT{0xFFFFFFFFu, 999}));
    GenerateEndTime(TZERC_TIMEPOINT{0xFFFFFFF0u, 500}, out, TZERC_TIMEPOINT{100, 600});
    EXPECT_EQ(out, (TZERC_TIMEPOINT{0xFFFFFFFFu, 100}));
    // Round trips of start and length.
    const TZERC_TIMEPOINT pairs[][2] = {{{100, 0}, {100, 1}}, {{5, 999}, {6, 0}}, {{0, 0}, {0xFFFFFFFFu, 999}},
                                        {{1710053999, 500}, {1710054000, 499}}};
    for (const auto& p : pairs) {
        GenerateEndTime(p[0], out, GenerateLastTime(p[0], p[1]));
        EXPECT_EQ(out, p[1]);
        EXPECT_EQ(GenerateStartTime(p[1], GenerateLastTime(p[0], p[1])), p[0]);
    }
    EXPECT_EQ(GenerateStartTime(TZERC_TIMEPOINT{50, 5}, TZERC_TIMEPOINT{0, 0}), (TZERC_TIMEPOINT{0, 0}));
    EXPECT_DOUBLE_EQ(CalculateTimeLength(s, e), 1200.0);
    EXPECT_DOUBLE_EQ(CalculateTimeLength(e, s), -1200.0);
}

TEST(ZercTime, CameraBoundaryPointForm)
{
    struct Case {
        const char* what;
        TZERC_TIMEPOINT time;
        bool onTarget, local;
        TZERC_TIMEPOINT_TZDS p1, p2;
        TZERC_TIMEPOINT length, start, end;
    } cases[] = {
        {"shift with millisecond carry", {1000, 200}, false, false, Point(900, 100), Point(5000, 950), {10, 900},
         {5101, 50}, {5111, 950}},
        {"shift with borrow, open end", {1000, 50}, false, false, Point(900, 100), Point(5000, 20), {0, 0},
         {5099, 970}, {0xFFFFFFFFu, 999}},
        {"local time in Taipei", {1000 + 28800, 0}, false, true, Point(1000, 0, 28800), Point(2000, 0, -18000),
         {5, 0}, {2000, 0}, {2005, 0}},
        {"local time on the target clock, old-form New York summer", {50000, 7}, true, true, Point(1, 1, 28800),
         OldFormPoint(0, 0, 68, 1), {1, 995}, {64400, 7}, {64402, 2}},
        {"before 1970 on the target clock", {100, 0}, true, true, Point(0, 0), Point(0, 0, 28800), {30000, 0},
         {0, 0}, {1300, 0}},
        {"end still before 1970", {100, 0}, true, true, Point(0, 0), Point(0, 0, 28800), {100, 0}, {0, 0}, {0, 0}},
        {"past the last second", {0xFFFFFFF0u, 0}, true, true, Point(0, 0), Point(0, 0, -36000), {1, 0},
         {0xFFFFFFFFu, 0}, {0xFFFFFFFFu, 0}},
        {"New York daylight-saving day", {1710054000 - 14400, 250}, true, true, Point(0, 0),
         Point(0, 0, -18000, 3600), {3600, 0}, {1710054000, 250}, {1710057600, 250}},
    };
    for (const auto& c : cases) {
        TZERC_TIMEINTERVAL out{{1, 1}, {1, 1}};
        GenerateCameraUTCTimeBoundary(c.time, c.onTarget, c.local, c.p1, c.p2, c.length, out);
        EXPECT_EQ(out.tStart, c.start) << c.what;
        EXPECT_EQ(out.tEnd, c.end) << c.what;
    }
}

TEST(ZercTime, CameraBoundaryIntervalForm)
{
    struct Case {
        const char* what;
        TZERC_TIMEPOINT time;
        bool onTarget, local;
        TZERC_TIMEINTERVAL_TZDS i1, i2;
        TZERC_TIMEPOINT length, start, end;
    } cases[] = {
        {"zero-length reference falls back to the point form", {1010, 500}, false, false,
         Interval({1000, 0}, {1000, 0}), Interval({5000, 0}, {6000, 0}), {2, 0}, {5010, 500}, {5012, 500}},
        {"camera clock runs twice as fast", {1010, 0}, false, false, Interval({1000, 0}, {1100, 0}),
         Interval({5000, 0}, {5200, 0}), {5, 250}, {5020, 0}, {5030, 500}},
        {"local Taipei time on the recorder clock", {1010 + 28800, 0}, false, true,
         Interval({1000, 0}, {1100, 0}, 28800), Interval({5000, 0}, {5200, 0}, -18000, 3600), {5, 250}, {5020, 0},
         {5030, 500}},
        {"on the target clock, open end", {5100, 123}, true, false, Interval({1, 0}, {2, 0}),
         Interval({5000, 0}, {5200, 0}), {0, 0}, {5100, 123}, {0xFFFFFFFFu, 123}},
        {"window before the interval", {900, 0}, false, false, Interval({1000, 0}, {1100, 0}),
         Interval({5, 0}, {205, 0}), {50, 0}, {0, 0}, {0, 0}},
        {"window reaching into the interval", {900, 0}, false, false, Interval({1000, 0}, {1100, 0}),
         Interval({5, 0}, {205, 0}), {200, 0}, {0, 0}, {205, 0}},
        {"absurd ratio saturates", {4000000, 0}, false, false, Interval({1000, 0}, {1000, 1}),
         Interval({0, 0}, {0xFFFFFFFFu, 0}), {1, 0}, {0xFFFFFFFFu, 807}, {0xFFFFFFFFu, 807}},
    };
    for (const auto& c : cases) {
        TZERC_TIMEINTERVAL out{{1, 1}, {1, 1}};
        GenerateCameraUTCTimeBoundary(c.time, c.onTarget, c.local, c.i1, c.i2, c.length, out);
        EXPECT_EQ(out.tStart, c.start) << c.what;
        EXPECT_EQ(out.tEnd, c.end) << c.what;
    }
}

} // namespace
