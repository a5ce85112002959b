// SQL condition texts for overlapping rows. Every value printed here is a number or a parameter.
#include "ZercSQLCond.h"

#include "ZercStatus.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

const char* const kPageableStart =
    "(typeof(startrecordtime) = 'integer' AND typeof(startrecordtimemsec) = 'integer' AND startrecordtime BETWEEN 0 "
    "AND 4294967295 AND startrecordtimemsec BETWEEN 0 AND 4294967295 AND (startrecordtime > 0 OR "
    "startrecordtimemsec > 0))";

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

namespace {

bool IsNone(const TZERC_TIMEPOINT* after)
{
    return !after || (after->dwSec == 0 && after->dwMSec == 0);
}

// The values of a condition as its text holds them: decimal numbers, or parameters bound later.
struct Terms {
    std::string startSec, startMSec, endSec, endMSec, afterSec, afterMSec;
    bool paging;
};

Terms Numbers(const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end, const TZERC_TIMEPOINT* after)
{
    Terms t{std::to_string(start.dwSec), std::to_string(start.dwMSec), std::to_string(end.dwSec),
            std::to_string(end.dwMSec), std::string(), std::string(), !IsNone(after)};
    if (t.paging) {
        t.afterSec = std::to_string(after->dwSec);
        t.afterMSec = std::to_string(after->dwMSec);
    }
    return t;
}

Terms Parameters(bool paging)
{
    return Terms{"?" + std::to_string(kBoundStartSec + 1), "?" + std::to_string(kBoundStartMSec + 1),
                 "?" + std::to_string(kBoundEndSec + 1),   "?" + std::to_string(kBoundEndMSec + 1),
                 "?" + std::to_string(kBoundAfterSec + 1), "?" + std::to_string(kBoundAfterMSec + 1),
                 paging};
}

void CondGen(std::string& condition, std::string& closedCondition, bool camera, bool local, bool offsetForm,
             bool backward, const Terms& t, const std::string& extra)
{
    std::string s, e;
    SQLCmdSecBasedTimeTransGen(s, e, camera, local, offsetForm);
    const char* msColumn = camera ? "cameratimemsec" : "recordtimemsec";
    const std::string sms = Format("start%s", msColumn);
    const std::string ems = Format("end%s", msColumn);

    // The row starts at or before the window's end; the end test stays open for `extra`.
    const std::string m =
        Format("((%s < %s) OR ((%s = %s) AND (%s <= %s))) AND (((%s > %s) OR ((%s = %s) AND (%s >= %s)))",
               s.c_str(), t.endSec.c_str(), s.c_str(), t.endSec.c_str(), sms.c_str(), t.endMSec.c_str(), e.c_str(),
               t.startSec.c_str(), e.c_str(), t.startSec.c_str(), ems.c_str(), t.startMSec.c_str());
    closedCondition = Format("%s)", m.c_str());
    condition = extra.empty() ? closedCondition : Format("%s OR %s)", m.c_str(), extra.c_str());

    if (t.paging) {
        const char* op = backward ? "<" : ">";
        const std::string paging =
            Format(" AND (startrecordtime %s %s OR (startrecordtime = %s AND startrecordtimemsec %s %s))", op,
                   t.afterSec.c_str(), t.afterSec.c_str(), op, t.afterMSec.c_str());
        condition += paging;
        closedCondition += paging;
    }
}

// Still-recording intervals run until `now` (a term on the recorder clock).
std::string RunningCondition(const std::string& now, const std::string& startSec, bool camera, bool local,
                             bool offsetForm)
{
    std::string n = now + (camera ? " - startrecordtime + startcameratime" : "");
    SQLCmdTimeTransGen(n, camera, local, offsetForm);
    return Format("((isrecording = 1) AND (%s >= %s))", n.c_str(), startSec.c_str());
}

// "<head> WHERE <condition>[  AND info...] <tail>" for both conditions.
void Statements(std::string& statement, std::string& closedStatement, const std::string& head,
                const std::string& tail, const std::string& condition, const std::string& closedCondition,
                const std::vector<std::string>& info)
{
    if (info.empty()) {
        QuerySQLCmdGen(head, condition, tail, statement);
        QuerySQLCmdGen(head, closedCondition, tail, closedStatement);
        return;
    }
    std::string withInfo, closedWithInfo;
    QueryIntervalSQLCmdCondAddInfoCond(condition, info, withInfo);
    QueryIntervalSQLCmdCondAddInfoCond(closedCondition, info, closedWithInfo);
    QuerySQLCmdGen(head, withInfo, tail, statement);
    QuerySQLCmdGen(head, closedWithInfo, tail, closedStatement);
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
    CondGen(condition, closedCondition, camera, local, offsetForm, backward, Numbers(start, end, after), extra);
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
    const Terms terms = Numbers(start, end, after);
    CondGen(condition, closedCondition, camera, local, offsetForm, backward, terms,
            RunningCondition(std::to_string(now), terms.startSec, camera, local, offsetForm));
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
    std::string condition, closedCondition;
    QueryIntervalSQLCmdCondGen(condition, closedCondition, camera, local, offsetForm, false, start, end, after);
    Statements(statement, closedStatement, head, tail, condition, closedCondition, info);
}

void QueryIntervalBoundSQLGen(std::string& statement, std::string& closedStatement, const std::string& head,
                              const std::string& tail, bool camera, bool local, bool offsetForm,
                              const std::vector<std::string>& info, bool paging)
{
    const Terms terms = Parameters(paging);
    std::string condition, closedCondition;
    CondGen(condition, closedCondition, camera, local, offsetForm, false, terms,
            RunningCondition("?" + std::to_string(kBoundNow + 1), terms.startSec, camera, local, offsetForm));
    Statements(statement, closedStatement, head, tail, condition, closedCondition, info);
}

void BoundWindowValues(const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end, const TZERC_TIMEPOINT* after,
                       uint32_t now, int64_t (&values)[kBoundParameters])
{
    values[kBoundStartSec] = start.dwSec;
    values[kBoundStartMSec] = start.dwMSec;
    values[kBoundEndSec] = end.dwSec;
    values[kBoundEndMSec] = end.dwMSec;
    values[kBoundNow] = now;
    values[kBoundAfterSec] = after ? after->dwSec : 0;
    values[kBoundAfterMSec] = after ? after->dwMSec : 0;
}

void SQLCmdBoundCondGen(std::string& condition, bool camera, bool local, bool offsetForm, bool backward,
                        const std::string& extra, bool paging)
{
    std::string closedCondition;
    CondGen(condition, closedCondition, camera, local, offsetForm, backward, Parameters(paging), extra);
}

bool BoundWindowPaging(const TZERC_TIMEPOINT* after)
{
    return !IsNone(after);
}

int BoundParameterCount(bool paging, bool statement)
{
    return paging ? kBoundParameters : statement ? kBoundNow + 1 : kBoundNow;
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
