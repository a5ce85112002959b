// SQL condition texts for overlapping rows. Every value printed here is a number.
#include "ZercSQLCond.h"

#include "ZercStatus.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

namespace {

std::string Format(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&out[0], out.size(), format, args);
        out.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

bool IsNone(const TZERC_TIMEPOINT* after)
{
    return !after || (after->dwSec == 0 && after->dwMSec == 0);
}

} // namespace

void SQLCmdTimeTransGen(std::string& expression, bool camera, bool local, bool offsetForm)
{
    if (!local)
        return;
    const char* format;
    if (camera)
        format = offsetForm ? "%s + cameratimezone + cameradlsaving" : "%s + (48 - cameratimezone) * 900 + cameradlsaving * 3600";
    else
        format = offsetForm ? "%s + recordtimezone + recorddlsaving" : "%s + (48 - recordtimezone) * 900 + recorddlsaving * 3600";
    expression = Format(format, expression.c_str());
}

void SQLCmdSecBasedTimeTransGen(std::string& start, std::string& end, bool camera, bool local, bool offsetForm)
{
    const char* column = camera ? "cameratime" : "recordtime";
    start = Format("start%s", column);
    end = Format("end%s", column);
    SQLCmdTimeTransGen(start, camera, local, offsetForm);
    SQLCmdTimeTransGen(end, camera, local, offsetForm);
}

void SQLCmdCondGen(std::string& condition, std::string& closedCondition, bool camera, bool local, bool offsetForm,
                   bool backward, const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end,
                   const std::string& extra, const TZERC_TIMEPOINT* after)
{
    std::string s, e;
    SQLCmdSecBasedTimeTransGen(s, e, camera, local, offsetForm);
    const char* msColumn = camera ? "cameratimemsec" : "recordtimemsec";
    const std::string sms = Format("start%s", msColumn);
    const std::string ems = Format("end%s", msColumn);

    // The row starts at or before the window's end; the end test stays open for `extra`.
    const std::string m =
        Format("((%s < %u) OR ((%s = %u) AND (%s <= %u))) AND (((%s > %u) OR ((%s = %u) AND (%s >= %u)))",
               s.c_str(), end.dwSec, s.c_str(), end.dwSec, sms.c_str(), end.dwMSec, e.c_str(), start.dwSec,
               e.c_str(), start.dwSec, ems.c_str(), start.dwMSec);
    closedCondition = Format("%s)", m.c_str());
    condition = extra.empty() ? closedCondition : Format("%s OR %s)", m.c_str(), extra.c_str());

    if (!IsNone(after)) {
        const char* op = backward ? "<" : ">";
        const std::string paging =
            Format(" AND (startrecordtime %s %u OR (startrecordtime = %u AND startrecordtimemsec %s %u))", op,
                   after->dwSec, after->dwSec, op, after->dwMSec);
        condition += paging;
        closedCondition += paging;
    }
}

bool GetUTCTime(uint32_t& now)
{
    const std::time_t t = std::time(nullptr);
    if (t < 0) {
        ZERC_LOG_WARNING("GetUTCTime - time duration is negative");
        return false;
    }
    std::tm utc{};
    if (!gmtime_r(&t, &utc))
        throw std::runtime_error("could not convert calendar time to UTC time");
    now = t > static_cast<std::time_t>(0xFFFFFFFF) ? 0xFFFFFFFFu : static_cast<uint32_t>(t);
    return true;
}

void QueryIntervalSQLCmdCondGenAtTime(std::string& condition, std::string& closedCondition, bool camera,
                                      bool local, bool offsetForm, bool backward, const TZERC_TIMEPOINT& start,
                                      const TZERC_TIMEPOINT& end, const TZERC_TIMEPOINT* after, uint32_t now)
{
    // "now" on the row's clock; unsigned, so that it keeps working past 2038.
    std::string n = Format("%u%s", now, camera ? " - startrecordtime + startcameratime" : "");
    SQLCmdTimeTransGen(n, camera, local, offsetForm);
    const std::string extra = Format("((isrecording = 1) AND (%s >= %u))", n.c_str(), start.dwSec);
    SQLCmdCondGen(condition, closedCondition, camera, local, offsetForm, backward, start, end, extra, after);
}

void QueryIntervalSQLCmdCondGen(std::string& condition, std::string& closedCondition, bool camera, bool local,
                                bool offsetForm, bool backward, const TZERC_TIMEPOINT& start,
                                const TZERC_TIMEPOINT& end, const TZERC_TIMEPOINT* after)
{
    uint32_t now = 0;
    if (!GetUTCTime(now)) {
        SQLCmdCondGen(condition, closedCondition, camera, local, offsetForm, backward, start, end, std::string(),
                      after);
        return;
    }
    QueryIntervalSQLCmdCondGenAtTime(condition, closedCondition, camera, local, offsetForm, backward, start, end,
                                     after, now);
}

void QuerySQLCmdGen(const std::string& head, const std::string& condition, const std::string& tail,
                    std::string& out)
{
    out = Format("%s WHERE %s %s", head.c_str(), condition.c_str(), tail.c_str());
}

void QueryIntervalSQLCmdGen(std::string& statement, std::string& closedStatement, const std::string& head,
                            const std::string& tail, bool camera, bool local, bool offsetForm, bool backward,
                            const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end, const TZERC_TIMEPOINT* after)
{
    std::string condition, closedCondition;
    QueryIntervalSQLCmdCondGen(condition, closedCondition, camera, local, offsetForm, backward, start, end, after);
    QuerySQLCmdGen(head, condition, tail, statement);
    QuerySQLCmdGen(head, closedCondition, tail, closedStatement);
}

void QueryIntervalSQLCmdCondAddInfoCond(const std::string& condition, const std::vector<std::string>& info,
                                        std::string& out)
{
    std::string added;
    for (const std::string& i : info)
        added = Format("%s AND %s", added.c_str(), i.c_str());
    out = Format("%s %s", condition.c_str(), added.c_str());
}

void QueryIntervalSQLCmdCondGenWithInfoCond(std::string& condition, std::string& closedCondition, bool camera,
                                            bool local, bool offsetForm, const TZERC_TIMEPOINT& start,
                                            const TZERC_TIMEPOINT& end, const std::vector<std::string>& info,
                                            const TZERC_TIMEPOINT* after)
{
    std::string c, cc;
    QueryIntervalSQLCmdCondGen(c, cc, camera, local, offsetForm, false, start, end, after);
    QueryIntervalSQLCmdCondAddInfoCond(c, info, condition);
    QueryIntervalSQLCmdCondAddInfoCond(cc, info, closedCondition);
}

void QueryIntervalSQLCmdGenWithInfoCond(std::string& statement, std::string& closedStatement,
                                        const std::string& head, const std::string& tail, bool camera, bool local,
                                        bool offsetForm, const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end,
                                        const std::vector<std::string>& info, const TZERC_TIMEPOINT* after)
{
    if (info.empty()) {
        QueryIntervalSQLCmdGen(statement, closedStatement, head, tail, camera, local, offsetForm, false, start, end,
                               after);
        return;
    }
    std::string condition, closedCondition;
    QueryIntervalSQLCmdCondGenWithInfoCond(condition, closedCondition, camera, local, offsetForm, start, end, info,
                                           after);
    QuerySQLCmdGen(head, condition, tail, statement);
    QuerySQLCmdGen(head, closedCondition, tail, closedStatement);
}

void QueryIntervalSQLCmdGenAddInfoCond(const std::string& head, const std::string& condition,
                                       const std::string& tail, const std::vector<std::string>& info,
                                       std::string& out)
{
    if (info.empty()) {
        QuerySQLCmdGen(head, condition, tail, out);
        return;
    }
    std::string withInfo;
    QueryIntervalSQLCmdCondAddInfoCond(condition, info, withInfo);
    QuerySQLCmdGen(head, withInfo, tail, out);
}

}}}} // namespace KRVN::SDK::Zerc::Utility
