// Time conversions between zone forms and clocks.
#include "ZercTime.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <cmath>
#include <limits>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

namespace {

// Largest second the 32-bit fields can hold. The zone and clock conversions below work in int64_t
// and come back into 0..kMaxSec only as their last step, so a result before 1970 or past the range
// saturates instead of wrapping.
constexpr int64_t kMaxSec = 0xFFFFFFFFLL;

int64_t Clamp32(int64_t v)
{
    return v < 0 ? 0 : (v > kMaxSec ? kMaxSec : v);
}

// When it has to clamp, the returned value plus excess equals sum: -5 returns 0 with excess -5,
// and kMaxSec + 10 returns kMaxSec with excess 10. A sum in range leaves excess untouched, so the
// caller must set it beforehand.
uint32_t ClampWithExcess(int64_t sum, int64_t& excess)
{
    if (sum < 0) {
        excess = sum;
        return 0;
    }
    if (sum > kMaxSec) {
        excess = sum - kMaxSec;
        return static_cast<uint32_t>(kMaxSec);
    }
    return static_cast<uint32_t>(sum);
}

// Zone plus daylight saving of a reference, in seconds, whichever form it carries.
int64_t ZoneSeconds(uint8_t offsetForm, uint16_t zoneIndex, uint16_t dstHours, int32_t zone, int16_t dst)
{
    // The flag decides which pair of fields counts; the other pair is ignored even if it is
    // filled.
    if (offsetForm)
        return static_cast<int64_t>(zone) + dst;
    return static_cast<int64_t>(TimeZoneIndexToOffset(zoneIndex)) + DaylightSavingHoursToOffset(dstHours);
}

int64_t ZoneSeconds(const TZERC_TIMEPOINT_TZDS& p)
{
    return ZoneSeconds(p.bOffsetFormGiven, p.wTimeZoneIndex, p.wDaylightSavingHours, p.nTimeZoneOffset,
                       p.sDaylightSavingOffset);
}

int64_t ZoneSeconds(const TZERC_TIMEINTERVAL_TZDS& i)
{
    return ZoneSeconds(i.bOffsetFormGiven, i.wTimeZoneIndex, i.wDaylightSavingHours, i.nTimeZoneOffset,
                       i.sDaylightSavingOffset);
}

// The largest value, 4294967295 s and 999 ms, is far below 2^53, so the double holds each whole
// millisecond exactly.
double Milliseconds(const TZERC_TIMEPOINT& p)
{
    return static_cast<double>(p.dwSec) * 1000.0 + static_cast<double>(p.dwMSec);
}

// Truncates toward zero into int64, saturating instead of overflowing on absurd ratios.
int64_t TruncateToInt64(double v)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v))
        return 0;
    // The bounds lie just inside the int64_t range of about 9.223e18, so whatever reaches the cast
    // fits.
    if (v >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// Expects ms above zero, which both callers check first; a negative value would leave a negative
// remainder for dwMSec. 1500 gives 1 s and 500 ms. Only the seconds saturate, the remainder is
// kept.
TZERC_TIMEPOINT PointFromMilliseconds(int64_t ms)
{
    TZERC_TIMEPOINT p;
    p.dwSec = static_cast<uint32_t>(Clamp32(ms / 1000));
    p.dwMSec = static_cast<uint32_t>(ms % 1000);
    return p;
}

} // namespace

// Fills both zone forms from whichever one the caller holds, so readers of either pair find
// values.
void SetZoneColumns(bool offsetForm, int32_t zone, int16_t daylight, TZERC_TIMEPOINT_TZDS& p)
{
    if (offsetForm) {
        p.nTimeZoneOffset = zone;
        p.sDaylightSavingOffset = daylight;
        // Inverse of TimeZoneIndexToOffset: 3600 gives 48 - 4 = 44. The division drops any part
        // below a quarter hour, which then survives only in nTimeZoneOffset.
        p.wTimeZoneIndex = uint16_t(48 - zone / 900);
        p.wDaylightSavingHours = uint16_t(daylight / 3600);
    } else {
        p.wTimeZoneIndex = uint16_t(zone);
        p.wDaylightSavingHours = uint16_t(daylight);
        p.nTimeZoneOffset = TimeZoneIndexToOffset(p.wTimeZoneIndex);
        p.sDaylightSavingOffset = DaylightSavingHoursToOffset(p.wDaylightSavingHours);
    }
    // Set in both branches, because the offset fields are now valid either way; ZoneSeconds and
    // FillTZDSOffsets then rely on them.
    p.bOffsetFormGiven = 1;
    p.byReserved = 0;
}

// Index 48 is offset zero and each step is a quarter hour, counted downwards: 44 gives 3600, 52
// gives -3600. The signed cast is what allows indexes above 48 to come out negative.
int32_t TimeZoneIndexToOffset(uint16_t zoneIndex)
{
    return (48 - static_cast<int32_t>(zoneIndex)) * 900;
}

// The result fits int16_t for up to 9 hours, which is 32400 seconds.
int16_t DaylightSavingHoursToOffset(uint16_t hours)
{
    return static_cast<int16_t>(static_cast<int32_t>(hours) * 3600);
}

void FillTZDSOffsets(TZERC_TIMEPOINT_TZDS& point)
{
    // Offsets that were given must not be recomputed from the index, which is coarser. The flag
    // set at the end also makes a second call do nothing.
    if (point.bOffsetFormGiven)
        return;
    point.nTimeZoneOffset = TimeZoneIndexToOffset(point.wTimeZoneIndex);
    point.sDaylightSavingOffset = DaylightSavingHoursToOffset(point.wDaylightSavingHours);
    point.bOffsetFormGiven = 1;
}

void FillTZDSOffsets(TZERC_TIMEINTERVAL_TZDS& interval)
{
    if (interval.bOffsetFormGiven)
        return;
    interval.nTimeZoneOffset = TimeZoneIndexToOffset(interval.wTimeZoneIndex);
    interval.sDaylightSavingOffset = DaylightSavingHoursToOffset(interval.wDaylightSavingHours);
    interval.bOffsetFormGiven = 1;
}

// Widening before the addition keeps a negative zone from wrapping: second 1800 at zone -3600
// becomes 0.
uint32_t ToLocalTime(uint32_t seconds, int32_t zone, int16_t dst)
{
    return static_cast<uint32_t>(Clamp32(static_cast<int64_t>(seconds) + zone + dst));
}

uint32_t ToLocalTime(uint32_t seconds, int32_t zone, int16_t dst, int64_t& excess)
{
    return ClampWithExcess(static_cast<int64_t>(seconds) + zone + dst, excess);
}

uint32_t ToUTCTime(uint32_t seconds, int32_t zone, int16_t dst)
{
    return static_cast<uint32_t>(Clamp32(static_cast<int64_t>(seconds) - zone - dst));
}

uint32_t ToUTCTime(uint32_t seconds, int32_t zone, int16_t dst, int64_t& excess)
{
    return ClampWithExcess(static_cast<int64_t>(seconds) - zone - dst, excess);
}

// The day number is the local second divided by 86400. Second 86399 at zone 3600 is local 89999,
// day 1, so the text is 1970-01-02. A local time before 1970 has been clamped to 0 and gives
// 1970-01-01.
std::string GetLocalDate(uint32_t seconds, int32_t zone, int16_t dst)
{
    const uint32_t local = ToLocalTime(seconds, zone, dst);
    const boost::gregorian::date day =
        boost::gregorian::date(1970, 1, 1) + boost::gregorian::days(static_cast<long>(local / 86400u));
    return boost::gregorian::to_iso_extended_string(day);
}

TZERC_TIMEPOINT GenerateLastTime(const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end)
{
    TZERC_TIMEPOINT length;
    length.dwSec = end.dwSec - start.dwSec;
    length.dwMSec = end.dwMSec - start.dwMSec;
    return length;
}

void GenerateLastTime(const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end, TZERC_TIMEPOINT& length)
{
    length = GenerateLastTime(start, end);
}

TZERC_TIMEPOINT GenerateStartTime(const TZERC_TIMEPOINT& point, const TZERC_TIMEPOINT& length)
{
    if (length.dwSec == 0 && length.dwMSec == 0)
        return TZERC_TIMEPOINT{0, 0};
    return TZERC_TIMEPOINT{point.dwSec - length.dwSec, point.dwMSec - length.dwMSec};
}

void GenerateEndTime(const TZERC_TIMEPOINT& start, TZERC_TIMEPOINT& end, const TZERC_TIMEPOINT& length)
{
    // A length of zero means that the end is open, not that start and end coincide.
    if (length.dwSec == 0 && length.dwMSec == 0) {
        end.dwSec = ZERC_OPEN_END_SEC;
        end.dwMSec = ZERC_OPEN_END_MSEC;
        return;
    }
    // With both inputs at most 999 the sum is at most 1998, so one carry is enough: 10.700 plus
    // 2.500 gives 1200 ms, which becomes 13.200.
    uint32_t ms = start.dwMSec + length.dwMSec;
    int64_t carry = 0;
    if (ms > 999) {
        carry = 1;
        ms -= 1000;
    }
    const int64_t sec = static_cast<int64_t>(start.dwSec) + length.dwSec + carry;
    end.dwSec = static_cast<uint32_t>(sec > kMaxSec ? kMaxSec : sec);
    end.dwMSec = ms;
}

// Result in milliseconds, negative when end lies before start. The interval form of
// GenerateCameraUTCTimeBoundary uses the sign to reject unusable references.
double CalculateTimeLength(const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end)
{
    return Milliseconds(end) - Milliseconds(start);
}

// Takes ref1 and ref2 as one moment read on the source clock and on the target clock, and carries
// the distance from ref1 over to ref2. With onTarget the time is already on the target clock and
// only its zone is removed.
void GenerateCameraUTCTimeBoundary(const TZERC_TIMEPOINT& time, bool onTarget, bool local,
                                   const TZERC_TIMEPOINT_TZDS& ref1, const TZERC_TIMEPOINT_TZDS& ref2,
                                   const TZERC_TIMEPOINT& length, TZERC_TIMEINTERVAL& out)
{
    // 1. Local to UTC, with the zone of the clock the time is given on.
    int64_t x = time.dwSec;
    if (local)
        x -= onTarget ? ZoneSeconds(ref2) : ZoneSeconds(ref1);

    // 2. Move onto the target clock.
    int64_t seconds;
    int64_t ms;
    if (onTarget) {
        seconds = x;
        ms = time.dwMSec;
    } else {
        // A negative millisecond difference borrows one second. With ref1 100.900, ref2 200.100
        // and time 105.200, d is -700, so seconds is 200 + 5 - 1 = 204 and ms is 100 - 700 + 1000
        // = 400. Without a borrow ms can reach 1998, hence the carry after it.
        const int64_t d = static_cast<int64_t>(time.dwMSec) - ref1.dwMSec;
        seconds = static_cast<int64_t>(ref2.dwSec) + (x - ref1.dwSec) - (d < 0 ? 1 : 0);
        ms = static_cast<int64_t>(ref2.dwMSec) + d + (d < 0 ? 1000 : 0);
        if (ms >= 1000) {
            seconds += 1;
            ms -= 1000;
        }
    }

    // 3. Start.
    if (seconds < 0) {
        out.tStart.dwSec = 0;
        out.tStart.dwMSec = 0;
    } else {
        out.tStart.dwSec = static_cast<uint32_t>(seconds > kMaxSec ? kMaxSec : seconds);
        out.tStart.dwMSec = static_cast<uint32_t>(ms);
    }

    // 4. End.
    if (length.dwSec == 0 && length.dwMSec == 0) {
        out.tEnd.dwSec = ZERC_OPEN_END_SEC;
        out.tEnd.dwMSec = ZERC_OPEN_END_MSEC;
        return;
    }
    int64_t endMs = static_cast<int64_t>(length.dwMSec) + ms;
    int64_t carry = 0;
    if (endMs > 999) {
        carry = 1;
        endMs -= 1000;
    }
    // Only the upper bound is applied here. A start before zero keeps its negative value, so the
    // end stays where it belongs: start -5 with length 10 ends at 5, not at 10.
    const int64_t base = seconds > kMaxSec ? kMaxSec : seconds;
    const int64_t endSec = base + length.dwSec + carry;
    out.tEnd.dwSec = static_cast<uint32_t>(endSec > kMaxSec ? kMaxSec : (endSec < 1 ? 0 : endSec));
    out.tEnd.dwMSec = static_cast<uint32_t>(endMs);
}

// Here each reference is a span measured on its own clock, so a difference in clock speed is
// corrected as well as the shift. Times are scaled by the ratio of the two span lengths.
void GenerateCameraUTCTimeBoundary(const TZERC_TIMEPOINT& time, bool onTarget, bool local,
                                   const TZERC_TIMEINTERVAL_TZDS& ref1, const TZERC_TIMEINTERVAL_TZDS& ref2,
                                   const TZERC_TIMEPOINT& length, TZERC_TIMEINTERVAL& out)
{
    int64_t x = time.dwSec;
    if (local)
        x -= onTarget ? ZoneSeconds(ref2) : ZoneSeconds(ref1);

    const double d2 = CalculateTimeLength(ref2.tStart, ref2.tEnd);
    const double d1 = CalculateTimeLength(ref1.tStart, ref1.tEnd);
    // An empty or reversed span gives no usable ratio, and d1 of zero would be a division by zero.
    // Only the span starts are used then, through the point form.
    if (!(d2 > 0) || !(d1 > 0)) {
        auto startOf = [](const TZERC_TIMEINTERVAL_TZDS& i) {
            TZERC_TIMEPOINT_TZDS p{};
            p.dwSec = i.tStart.dwSec;
            p.dwMSec = i.tStart.dwMSec;
            p.wTimeZoneIndex = i.wTimeZoneIndex;
            p.wDaylightSavingHours = i.wDaylightSavingHours;
            p.nTimeZoneOffset = i.nTimeZoneOffset;
            p.sDaylightSavingOffset = i.sDaylightSavingOffset;
            p.bOffsetFormGiven = i.bOffsetFormGiven;
            return p;
        };
        // Passes the original time and local flag, not x, because the point form subtracts the
        // zone itself.
        GenerateCameraUTCTimeBoundary(time, onTarget, local, startOf(ref1), startOf(ref2), length, out);
        return;
    }

    // If ref1 spans 1000 s and ref2 1001 s, the ratio is 1.001, and a time 500 s after the start
    // of ref1 lands 500.5 s after the start of ref2. With onTarget the ratio is 1 and ref is ref2,
    // so the formula gives back the time itself.
    const double ratio = onTarget ? 1.0 : d2 / d1;
    const TZERC_TIMEINTERVAL_TZDS& ref = onTarget ? ref2 : ref1;
    const double given = static_cast<double>(x) * 1000.0 + static_cast<double>(time.dwMSec);
    const int64_t s = TruncateToInt64(Milliseconds(ref2.tStart) + (given - Milliseconds(ref.tStart)) * ratio);

    // A start or end at or before zero keeps this 0.0 value. The end is still counted from the
    // unclamped s.
    out = TZERC_TIMEINTERVAL{{0, 0}, {0, 0}};
    if (s > 0)
        out.tStart = PointFromMilliseconds(s);

    // A zero length stands for the whole 32-bit range of seconds in milliseconds here, and is
    // scaled and added like any other length.
    const double lengthMs = (length.dwSec == 0 && length.dwMSec == 0)
                                ? 4294967295000.0
                                : static_cast<double>(length.dwSec) * 1000.0 + static_cast<double>(length.dwMSec);
    const int64_t scaled = TruncateToInt64(lengthMs * ratio);
    int64_t e;
    // Length and ratio are not negative, so the sum can only overflow upwards and the maximum is
    // the right limit.
    if (__builtin_add_overflow(scaled, s, &e))
        e = std::numeric_limits<int64_t>::max();
    if (e > 0)
        out.tEnd = PointFromMilliseconds(e);
}

}}}} // namespace KRVN::SDK::Zerc::Utility
