#pragma once
// Time points of the C interface, the two zone forms and the small conversions shared by the library.
// Seconds count from 1970-01-01 00:00:00 UTC as unsigned 32-bit values; sums are formed in 64-bit signed
// arithmetic and clamped where the functions say so.

#include <stdint.h>

#ifndef ZERC_TIME_RECORDS_DEFINED
#define ZERC_TIME_RECORDS_DEFINED
#ifdef __cplusplus
extern "C" {
#endif

// (0xFFFFFFFF, 999) marks an open end ("up to now").
typedef struct TZERC_TIMEPOINT {
    uint32_t dwSec;
    uint32_t dwMSec;
} TZERC_TIMEPOINT;

typedef struct TZERC_TIMEINTERVAL {
    TZERC_TIMEPOINT tStart;
    TZERC_TIMEPOINT tEnd;
} TZERC_TIMEINTERVAL;

// A time point with the zone of its clock. Old form: zone index in 15-minute steps (48 = UTC, smaller
// indexes lie east) and daylight saving in whole hours. Offset form: seconds, local = UTC + zone + dst.
typedef struct TZERC_TIMEPOINT_TZDS {
    uint32_t dwSec;
    uint32_t dwMSec;
    uint16_t wTimeZoneIndex;
    uint16_t wDaylightSavingHours;
    int32_t nTimeZoneOffset;
    int16_t sDaylightSavingOffset;
    uint8_t bOffsetFormGiven;
    uint8_t byReserved;
} TZERC_TIMEPOINT_TZDS;

// An interval with one zone for both ends.
typedef struct TZERC_TIMEINTERVAL_TZDS {
    TZERC_TIMEPOINT tStart;
    TZERC_TIMEPOINT tEnd;
    uint16_t wTimeZoneIndex;
    uint16_t wDaylightSavingHours;
    int32_t nTimeZoneOffset;
    int16_t sDaylightSavingOffset;
    uint8_t bOffsetFormGiven;
    uint8_t byReserved;
} TZERC_TIMEINTERVAL_TZDS;

#ifdef __cplusplus
}
static_assert(sizeof(TZERC_TIMEPOINT) == 8, "record layout");
static_assert(sizeof(TZERC_TIMEPOINT_TZDS) == 20, "record layout");
static_assert(sizeof(TZERC_TIMEINTERVAL_TZDS) == 28, "record layout");
#endif
#endif // ZERC_TIME_RECORDS_DEFINED

#define ZERC_OPEN_END_SEC 0xFFFFFFFFu
#define ZERC_OPEN_END_MSEC 999u

#ifdef __cplusplus
#include <string>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

// Old form to seconds: zone = (48 - index) x 900, daylight saving = hours x 3600.
int32_t TimeZoneIndexToOffset(uint16_t zoneIndex);
int16_t DaylightSavingHoursToOffset(uint16_t hours);
// Both zone forms of a point from a row's zone and daylight columns, given in seconds (offset form) or as
// zone index and daylight hours; sets the offset-form flag.
void SetZoneColumns(bool offsetForm, int32_t zone, int16_t daylight, TZERC_TIMEPOINT_TZDS& point);
// Fills the offset fields from the old-form fields when the offset-form flag is clear, and sets it.
void FillTZDSOffsets(TZERC_TIMEPOINT_TZDS& point);
void FillTZDSOffsets(TZERC_TIMEINTERVAL_TZDS& interval);

// seconds + zone + dst, clamped to 0 .. 0xFFFFFFFF. The excess form stores the sum when it is negative
// (result 0) or sum - 0xFFFFFFFF when it passes 0xFFFFFFFF (result 0xFFFFFFFF), else leaves it alone.
uint32_t ToLocalTime(uint32_t seconds, int32_t zone, int16_t dst);
uint32_t ToLocalTime(uint32_t seconds, int32_t zone, int16_t dst, int64_t& excess);
// seconds - zone - dst, clamped likewise.
uint32_t ToUTCTime(uint32_t seconds, int32_t zone, int16_t dst);
uint32_t ToUTCTime(uint32_t seconds, int32_t zone, int16_t dst, int64_t& excess);
// "YYYY-MM-DD" of the local day of ToLocalTime(seconds, zone, dst); no dependence on the machine's zone.
std::string GetLocalDate(uint32_t seconds, int32_t zone, int16_t dst);

// end - start field by field, modulo 2^32, no borrow between the fields.
TZERC_TIMEPOINT GenerateLastTime(const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end);
void GenerateLastTime(const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end, TZERC_TIMEPOINT& length);
// (0, 0) for a (0, 0) length; else point - length field by field, modulo 2^32.
TZERC_TIMEPOINT GenerateStartTime(const TZERC_TIMEPOINT& point, const TZERC_TIMEPOINT& length);
// start + length with one millisecond carry, seconds clamped to 0xFFFFFFFF; a (0, 0) length gives the open
// end. GenerateEndTime(s, GenerateLastTime(s, e)) gives e back.
void GenerateEndTime(const TZERC_TIMEPOINT& start, TZERC_TIMEPOINT& end, const TZERC_TIMEPOINT& length);
// end - start in milliseconds.
double CalculateTimeLength(const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end);

// Maps a window (time, length) given on one clock onto the target (camera, UTC) clock. The references
// are the same instant on the two clocks: ref1 on the clock of `time`, ref2 on the target clock. When
// onTarget is set `time` is already on the target clock and only the local-to-UTC step applies. A
// (0, 0) length means "open end".
void GenerateCameraUTCTimeBoundary(const TZERC_TIMEPOINT& time, bool onTarget, bool local,
                                   const TZERC_TIMEPOINT_TZDS& ref1, const TZERC_TIMEPOINT_TZDS& ref2,
                                   const TZERC_TIMEPOINT& length, TZERC_TIMEINTERVAL& out);
// The same with whole intervals as references: the two clocks may run at different speeds, so the
// window is scaled by the ratio of the interval lengths. Empty references fall back to the point form.
void GenerateCameraUTCTimeBoundary(const TZERC_TIMEPOINT& time, bool onTarget, bool local,
                                   const TZERC_TIMEINTERVAL_TZDS& ref1, const TZERC_TIMEINTERVAL_TZDS& ref2,
                                   const TZERC_TIMEPOINT& length, TZERC_TIMEINTERVAL& out);

}}}} // namespace KRVN::SDK::Zerc::Utility
#endif
