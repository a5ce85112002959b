#pragma once
// SQL condition texts for "which timeinterval / mediafilediskmap rows overlap a window", on the recorder
// or the camera clock, in UTC or local time, for databases with zones in seconds or in the old index
// form. Only numbers (or, in the bound form, numbered parameters) and the library's own column
// expressions go into these texts; the callers add their SELECT head and ORDER tail, and the info
// conditions they pass are their own composed texts.

#include "ZercTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

// The condition every walk puts on the interval or media-file rows it pages through: a record start it can
// page on. The walks read the start as 32-bit numbers and ask for the rows after the last one taken,
// with (0, 0) for "none taken yet": a start that is NULL, text, a blob, a fraction, out of 32 bits or
// (0, 0) reads back as another time than the one the database orders by, and the walk would meet the
// same rows again and again.
extern const char* const kPageableStart;

// printf into a string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Adds the row's zone to a column expression when `local` is set.
void SQLCmdTimeTransGen(std::string& expression, bool camera, bool local, bool offsetForm);
// The start and end column expressions of the chosen clock.
void SQLCmdSecBasedTimeTransGen(std::string& start, std::string& end, bool camera, bool local, bool offsetForm);
// Overlap of a row with [start, end]; `extra` widens the end test; `after` (NULL or (0, 0) = none) pages
// on the recorder clock, towards earlier rows when backward.
void SQLCmdCondGen(std::string& condition, std::string& closedCondition, bool camera, bool local, bool offsetForm,
                   bool backward, const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end,
                   const std::string& extra, const TZERC_TIMEPOINT* after);
// As SQLCmdCondGen, where intervals still being recorded (isrecording = 1) run until now.
void QueryIntervalSQLCmdCondGen(std::string& condition, std::string& closedCondition, bool camera, bool local,
                                bool offsetForm, bool backward, const TZERC_TIMEPOINT& start,
                                const TZERC_TIMEPOINT& end, const TZERC_TIMEPOINT* after);
// The same with a given "now" (UTC seconds) instead of the system clock.
void QueryIntervalSQLCmdCondGenAtTime(std::string& condition, std::string& closedCondition, bool camera,
                                      bool local, bool offsetForm, bool backward, const TZERC_TIMEPOINT& start,
                                      const TZERC_TIMEPOINT& end, const TZERC_TIMEPOINT* after, uint32_t now);
// "<head> WHERE <condition> <tail>"
void QuerySQLCmdGen(const std::string& head, const std::string& condition, const std::string& tail,
                    std::string& out);
void QueryIntervalSQLCmdGen(std::string& statement, std::string& closedStatement, const std::string& head,
                            const std::string& tail, bool camera, bool local, bool offsetForm, bool backward,
                            const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end, const TZERC_TIMEPOINT* after);
// "<condition> AND i1 AND i2 ..."
void QueryIntervalSQLCmdCondAddInfoCond(const std::string& condition, const std::vector<std::string>& info,
                                        std::string& out);
void QueryIntervalSQLCmdCondGenWithInfoCond(std::string& condition, std::string& closedCondition, bool camera,
                                            bool local, bool offsetForm, const TZERC_TIMEPOINT& start,
                                            const TZERC_TIMEPOINT& end, const std::vector<std::string>& info,
                                            const TZERC_TIMEPOINT* after);
void QueryIntervalSQLCmdGenWithInfoCond(std::string& statement, std::string& closedStatement,
                                        const std::string& head, const std::string& tail, bool camera, bool local,
                                        bool offsetForm, const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end,
                                        const std::vector<std::string>& info, const TZERC_TIMEPOINT* after);
void QueryIntervalSQLCmdGenAddInfoCond(const std::string& head, const std::string& condition,
                                       const std::string& tail, const std::vector<std::string>& info,
                                       std::string& out);

// The bound form: the texts of QueryIntervalSQLCmdGenWithInfoCond with the window's values as numbered
// parameters ("?1" is kBoundStartSec), so that one prepared text serves every window. The paging test is
// in the texts when `paging` is set; the still-recording test ("now") only in `statement`. Bound with
// BoundWindowValues, they select the same rows as the texts with numbers.
enum BoundParameter {
    kBoundStartSec,
    kBoundStartMSec,
    kBoundEndSec,
    kBoundEndMSec,
    kBoundNow,
    kBoundAfterSec,
    kBoundAfterMSec,
    kBoundParameters
};
void QueryIntervalBoundSQLGen(std::string& statement, std::string& closedStatement, const std::string& head,
                              const std::string& tail, bool camera, bool local, bool offsetForm,
                              const std::vector<std::string>& info, bool paging);
// The values of the parameters (index 0 is "?1"); `now` in UTC seconds.
void BoundWindowValues(const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end, const TZERC_TIMEPOINT* after,
                       uint32_t now, int64_t (&values)[kBoundParameters]);
// The bound form of SQLCmdCondGen's `condition`: the window's values and the paging point as the
// parameters above; `extra` may take them too ("?1" is the window's start).
void SQLCmdBoundCondGen(std::string& condition, bool camera, bool local, bool offsetForm, bool backward,
                        const std::string& extra, bool paging);
// Whether a paging point pages (the texts with numbers leave out NULL and (0, 0)).
bool BoundWindowPaging(const TZERC_TIMEPOINT* after);
// How many parameters from "?1" on a bound text takes: `statement` (with the still-recording test) or
// `closedStatement`.
int BoundParameterCount(bool paging, bool statement);

// Current UTC time in whole seconds (clamped to 32 bits); false, after a log line, when the clock is
// before 1970.
bool GetUTCTime(uint32_t& now);

}}}} // namespace KRVN::SDK::Zerc::Utility
