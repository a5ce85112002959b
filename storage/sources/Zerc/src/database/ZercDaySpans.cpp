// Spans of day databases kept against the file's identity.
#include "ZercDaySpans.h"

#include "ZercDBModule.h"
#include "ZercSQLCond.h"

#include <ctime>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

namespace {

// Stand-ins for a clock without a single non-NULL value: no row can overlap any window on it, as a NULL
// time compares neither smaller nor larger in the queries' tests.
constexpr int64_t kNoStart = 1000000000000000000;
constexpr int64_t kNoEnd = -1000000000000000000;

int64_t NowNs()
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// One statement for the four clocks: 8 bounds, then 1 when each bound is a whole number or NULL, then the
// number of rows without a pageable record start. Local
// clocks take the smaller start and the larger end of the two zone forms, as the database's form is
// not looked at.
const std::string& SpanText()
{
    static const std::string text = [] {
        std::string bounds, check;
        for (int clock = 0; clock < 4; ++clock) {
            const bool camera = clock >= 2, local = (clock & 1) != 0;
            std::string s[2], e[2];
            for (int form = 0; form < 2; ++form)
                SQLCmdSecBasedTimeTransGen(s[form], e[form], camera, local, form == 1);
            const std::string start = local ? "MIN(min(" + s[0] + ", " + s[1] + "))" : "MIN(" + s[0] + ")";
            const std::string end = local ? "MAX(max(" + e[0] + ", " + e[1] + "))" : "MAX(" + e[0] + ")";
            bounds += (clock ? ", " : "") + ("IFNULL(" + start + ", " + std::to_string(kNoStart) + "), ") +
                      ("IFNULL(" + end + ", " + std::to_string(kNoEnd) + ")");
            for (const std::string* bound : {&start, &end})
                check += (check.empty() ? "" : " AND ") + ("typeof(" + *bound + ") IN ('integer', 'null')");
        }
        // Rows the walks' WHERE NOT kPageableStart would find (a NULL test finds none there either).
        const std::string unpageable = std::string("COUNT(CASE WHEN NOT ") + kPageableStart + " THEN 1 END)";
        return "SELECT " + bounds + ", (" + check + "), " + unpageable + " FROM timeinterval";
    }();
    return text;
}

} // namespace

CDaySpanCache::CDaySpanCache(size_t capacity, std::chrono::milliseconds settle) : m_capacity(capacity), m_settle(settle)
{
}

bool CDaySpanCache::Outside(const std::string& path, const FileIdentity& identity, bool camera, bool local,
                            uint32_t startSec, uint32_t endSec) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_spans.find(path);
    if (it == m_spans.end() || !it->second.settled || !(it->second.identity == identity))
        return false;
    it->second.used = ++m_clock;
    const int clock = (camera ? 2 : 0) + (local ? 1 : 0);
    // A row overlaps only when it starts at or before the window's end second and ends at or after its
    // start second (the milliseconds decide only between rows on those very seconds).
    return it->second.minStart[clock] > int64_t(endSec) || it->second.maxEnd[clock] < int64_t(startSec);
}

bool CDaySpanCache::AllPageable(const std::string& path, const FileIdentity& identity) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_spans.find(path);
    return it != m_spans.end() && it->second.settled && it->second.identity == identity && it->second.allPageable;
}

void CDaySpanCache::Learn(const TQUERNASO_WORKING_FN* table, void* connection, const std::string& path,
                          const FileIdentity& identity, bool* allPageable)
{
    if (allPageable)
        *allPageable = false;
    if (m_capacity == 0 || !connection)
        return;
    const int64_t now = NowNs();
    const int64_t settleNs = int64_t(m_settle.count()) * 1000000;
    const bool settled = now - identity.modifiedNs > settleNs && now - identity.changedNs > settleNs;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto it = m_spans.find(path);
        // Read again only when the file changed, or when a span read while the file was fresh could
        // now be one to rely on.
        if (it != m_spans.end() && it->second.identity == identity && (it->second.settled || !settled)) {
            // A span read while the file was fresh may predate a write that left the identity as it was.
            if (allPageable)
                *allPageable = it->second.settled && it->second.allPageable;
            return;
        }
    }
    void* stmt = nullptr;
    if (ZERC_FAILED(DBStatus(table->pfCreateStmt(connection, &stmt))) || !stmt)
        return;
    Span span{identity, settled, {}, {}, false, 0};
    int64_t wholeNumbers = 0, unpageable = -1;
    bool read = false;
    const std::string& sql = SpanText();
    if (!ZERC_FAILED(DBStatus(table->pfPrepareStmt(stmt, sql.c_str(), sql.size()))) &&
        !ZERC_FAILED(DBStatus(table->pfRunStmt(stmt)))) {
        bool bound = true;
        for (uint32_t clock = 0; clock < 4 && bound; ++clock) {
            bound = !ZERC_FAILED(DBStatus(
                        table->pfBindResultCol(stmt, clock * 2 + 1, ZERC_DB_COL_INT64, 0, &span.minStart[clock]))) &&
                    !ZERC_FAILED(DBStatus(
                        table->pfBindResultCol(stmt, clock * 2 + 2, ZERC_DB_COL_INT64, 0, &span.maxEnd[clock])));
        }
        bound = bound && !ZERC_FAILED(DBStatus(table->pfBindResultCol(stmt, 9, ZERC_DB_COL_INT64, 0, &wholeNumbers))) &&
                !ZERC_FAILED(DBStatus(table->pfBindResultCol(stmt, 10, ZERC_DB_COL_INT64, 0, &unpageable)));
        const ZRESULT sc = bound ? DBStatus(table->pfPreFetchStmt(stmt)) : ZRESULT(E_ZERC_DB_ACCESS);
        read = !ZERC_FAILED(sc) && sc != ZERC_DB_NO_MORE_ROWS && wholeNumbers == 1;
        span.allPageable = read && unpageable == 0;
    }
    table->pfReleaseStmt(&stmt);
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_reads;
    if (!read) {
        m_spans.erase(path);
        return;
    }
    if (m_spans.size() >= m_capacity && m_spans.find(path) == m_spans.end()) {
        // The least recently used span makes room.
        auto oldest = m_spans.begin();
        for (auto it = m_spans.begin(); it != m_spans.end(); ++it) {
            if (it->second.used < oldest->second.used)
                oldest = it;
        }
        m_spans.erase(oldest);
    }
    span.used = ++m_clock;
    m_spans[path] = span;
    if (allPageable)
        *allPageable = span.allPageable;
}

uint64_t CDaySpanCache::Reads() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_reads;
}

}}}} // namespace KRVN::SDK::Zerc::Utility
