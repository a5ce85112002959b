// The interval queries: the date-by-date walk over a location's day databases, its plain and its texts
// form, and their exported entries.
#include "ZercQuery.h"

#include "ZercDBHandle.h"
#include "ZercDBModule.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"
#include "ZercDaySpans.h"
#include "ZercReadPool.h"
#include "ZercSQLCond.h"
#include "ZercStorageLayout.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc {

using Utility::tZercQueryFullTimeIntervalInfo;
using Utility::tZercQueryTimeIntervalInfo;

namespace {

const char* const kOrder = "ORDER BY startrecordtime, startrecordtimemsec";

// Day databases of the kinds a query reads: the db kind, else the protected kind.

// `text` with the day database's zone form (its info value "zerc_version_major", NULL when missing) as
// one more column; the test is the one IsTZDSOffsetDB makes (above 11: seconds form). Empty when the
// text has no column list to extend.
std::string IntervalsWithFormColumn(const std::string& text)
{
    static const std::string from = " FROM timeinterval";
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return std::string();
    std::string sql = text.substr(0, at);
    sql += ", (SELECT CAST(value AS INT) FROM info WHERE key = " +
           Utility::QuoteSQLText(KRVN::SDK::Zerc::szInfoKeyVersionMajor) + ")";
    sql += text.substr(at);
    return sql;
}

} // namespace

static_assert(sizeof(IntervalTexts::values) / sizeof(int64_t) == Utility::kBoundParameters, "one value a parameter");

void IntervalTexts::Complete()
{
    // When both zone forms ask the same (a UTC window), the form rides along as a last column: one
    // statement instead of a separate read of it. Should that statement fail (no info table, say), the
    // database is read the two-step way, with the same rows.
    for (int kind = 0; kind < 2; ++kind)
        withForm[kind] = text[kind] == text[2 + kind] ? IntervalsWithFormColumn(text[kind]) : std::string();
}

namespace {

// Binds the window's values to the parameters of a bound text; today's text also has "now".
ZRESULT BindWindow(const TQUERNASO_WORKING_FN* table, void* stmt, const IntervalTexts& texts, bool today)
{
    const int count = Utility::BoundParameterCount(texts.paging, today);
    for (int i = 0; i < count; ++i) {
        const ZRESULT sc =
            Utility::DBStatus(table->pfBindParam(stmt, uint32_t(i + 1), ZERC_DB_COL_INT64, 0, &texts.values[i]));
        if (ZERC_FAILED(sc))
            return sc;
    }
    return ZERC_OK;
}

// Prepares and runs one text of `texts` (today's or the other days' form) on the statement.
ZRESULT RunText(const TQUERNASO_WORKING_FN* table, void* stmt, const std::string& sql, const IntervalTexts& texts,
                bool today)
{
    ZRESULT sc = Utility::DBStatus(table->pfPrepareStmt(stmt, sql.c_str(), sql.size()));
    if (!ZERC_FAILED(sc) && texts.bound)
        sc = BindWindow(table, stmt, texts, today);
    if (!ZERC_FAILED(sc))
        sc = Utility::DBStatus(table->pfRunStmt(stmt));
    return sc;
}

// The window a walk compares rows with, for passing over day databases none of whose intervals can
// overlap it (see CDaySpanCache). `learn`: spans of the databases read are read too. Only short windows
// learn: most of their dates are there for the zones' sake and hold nothing of the window, where a long
// window's dates nearly all overlap it (a year would pay a statement more for each of 365 databases).
struct SpanWindow {
    Utility::CDaySpanCache* spans;
    bool camera, local;
    uint32_t startSec, endSec;
    bool learn;
};

constexpr uint32_t kLearningWindowSec = 8 * 86400;

constexpr size_t kRowsAtOnce = 32;

// Reads the rows of one text per database (index or seconds form, today or other days), through the
// pool's kept connections when there is a pool. A database that cannot be opened or whose statement fails
// gives no rows and a warning; the others still count. With `window`, a database other than today's
// whose unchanged file is known to hold no interval reaching into the window is not read at all, and the
// reach of each database read is learnt for the next query. With `looks`, a database that the listing
// looked at a moment ago is passed over by that look, without a second one. With `skipped`, the rows of
// each database read that the texts pass over for want of a pageable start are logged (once each).
void ReadIntervals(const TQUERNASO_WORKING_FN* table, Utility::CReadConnectionPool* pool,
                   const std::vector<fs::path>& databases, const IntervalTexts& texts, bool withTexts,
                   std::vector<tZercQueryFullTimeIntervalInfo>& rows, uint64_t* opens,
                   const SpanWindow* window = nullptr, const Utility::CFileLooks* looks = nullptr,
                   Utility::CUnpageableRows* skipped = nullptr)
{
    for (const fs::path& database : databases) {
        const std::string path = database.string();
        const bool today = Utility::IsToday(database.stem().string());
        Utility::FileIdentity identity;
        const bool spanned = pool && window && window->spans && !today;
        const bool looked = spanned && looks && looks->Find(path, identity);
        bool identified = looked || (spanned && Utility::ReadFileIdentity(path, identity));
        if (identified &&
            window->spans->Outside(path, identity, window->camera, window->local, window->startSec, window->endSec))
            continue;
        // A database to be read is looked at now: a kept connection must not serve a file recycled or
        // replaced since the listing, however short ago.
        if (looked)
            identified = Utility::ReadFileIdentity(path, identity);
        Utility::CReadLease keeper = spanned ? pool->Acquire(path, identified, identity)
                                             : Utility::CReadConnectionPool::Lease(pool, table, path);
        void* stmt = keeper.GetStatement();
        if (opens)
            ++*opens;
        if (!keeper.GetConnection() || !stmt) {
            ZERC_LOG_WARNING("CZercQueryTimeInterval - cannot open day database: %s", database.c_str());
            continue;
        }
        // The rows the walk cannot page on are looked for after the database's rows are read: a span
        // learnt then counts them in its own pass, and a database found to have none needs no look.
        bool allPageable = false;
        auto reportSkipped = [&] {
            if (skipped && !allPageable)
                skipped->Report(table, keeper.GetConnection(), path, "timeinterval", std::string(),
                                "CZercQueryTimeInterval");
        };
        const int kind = today ? 0 : 1;
        bool formInRow = false, offsetForm = false;
        ZRESULT sc = E_ZERC_NOT_FOUND;
        if (!texts.withForm[kind].empty()) {
            sc = RunText(table, stmt, texts.withForm[kind], texts, today);
            formInRow = !ZERC_FAILED(sc);
        }
        if (!formInRow) {
            offsetForm = Utility::IsTZDSOffsetDB(table, keeper.GetConnection());
            sc = RunText(table, stmt, texts.text[(offsetForm ? 2 : 0) + kind], texts, today);
        }
        if (ZERC_FAILED(sc)) {
            reportSkipped();
            ZERC_LOG_WARNING("CZercQueryTimeInterval - query day database: %s failed scRet: %x", database.c_str(),
                             unsigned(sc));
            continue;
        }
        Utility::CIntervalRowReader reader(table, stmt, path, offsetForm, withTexts, formInRow);
        for (tZercQueryFullTimeIntervalInfo row; reader.Next(row);)
            rows.push_back(std::move(row));
        sc = reader.Status();
        if (!ZERC_FAILED(sc) && identified && window->learn)
            window->spans->Learn(table, keeper.GetConnection(), path, identity, &allPageable);
        else if (identified)
            allPageable = window->spans->AllPageable(path, identity);
        reportSkipped();
        if (ZERC_FAILED(sc))
            ZERC_LOG_WARNING("CZercQueryTimeInterval - read day database: %s failed scRet: %x", database.c_str(),
                             unsigned(sc));
    }
}

// A still-recording interval ends now; its camera end moves by the same amount.
void LiveEnd(const tZercQueryTimeIntervalInfo& row, TZERC_TIMEPOINT_TZDS& endRecord, TZERC_TIMEPOINT_TZDS& endCamera)
{
    endRecord = row.endRecord;
    endCamera = row.endCamera;
    uint32_t now = 0;
    if (row.isRecording == 1 && Utility::GetUTCTime(now) && now > endRecord.dwSec) {
        endCamera.dwSec += now - endRecord.dwSec;
        endRecord.dwSec = now;
    }
}

// The walk's next row into a caller's record of either family: cleared, the ends of a still-recording
// interval now, the starts and the id; `family` fills the family's own fields.
template <class Record, class Family>
ZRESULT NextRecord(CIntervalWalk& walk, Record& record, Family&& family)
{
    ZRESULT sc = ZERC_OK;
    const tZercQueryFullTimeIntervalInfo* row = walk.NextRow(sc);
    if (!row)
        return sc;
    std::memset(&record, 0, sizeof record);
    LiveEnd(*row, record.tEndRecord, record.tEndCamera);
    record.tStartRecord = row->startRecord;
    record.tStartCamera = row->startCamera;
    record.qwIntervalID = row->intervalID;
    family(*row);
    return ZERC_OK;
}

// A query that runs out of memory says so; anything else thrown is the interface's exception status.
template <class F>
ZRESULT GuardedQuery(const char* entry, F&& body)
{
    return ::Zerc::Guarded(entry, [&]() -> ZRESULT {
        try {
            return body();
        } catch (const std::bad_alloc&) {
            ZERC_LOG_WARNING("%s - out of memory", entry);
            return ERR_OUT_OF_MEMORY;
        }
    });
}

ZRESULT CheckLocation(const t_zerc_loc_handle* location)
{
    if (location->dwTag != ZERC_TAG_LOCATION || !location->pDatabase)
        return ERR_INVALID_HANDLE;
    return ZERC_OK;
}

} // namespace

std::string IntervalTextCondition(const char* column, const std::string& text, bool contains)
{
    if (!contains)
        return std::string(column) + " = " + Utility::QuoteSQLText(text);
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    return std::string(column) + " LIKE " + Utility::QuoteSQLText(pattern) + " ESCAPE '\\'";
}

ZRESULT GetFullIntervalList(const TQUERNASO_WORKING_FN* table, const std::vector<fs::path>& databases,
                            const std::string& indexToday, const std::string& indexOther,
                            const std::string& secondsToday, const std::string& secondsOther,
                            std::vector<tZercQueryFullTimeIntervalInfo>& rows, bool ascending)
{
    IntervalTexts texts;
    texts.text[0] = indexToday;
    texts.text[1] = indexOther;
    texts.text[2] = secondsToday;
    texts.text[3] = secondsOther;
    texts.Complete();
    const size_t before = rows.size();
    ReadIntervals(table, nullptr, databases, texts, true, rows, nullptr);
    if (rows.size() == before)
        return E_ZERC_NOT_FOUND;
    Utility::SortByStart(rows, ascending);
    return ZERC_OK;
}

// ---------------------------------------------------------------- CIntervalWalk

namespace {

// The bound texts of the kinds of query this thread asked last, newest first; `make` fills the texts of
// a kind not among them. A copy is returned: the walk keeps its own.
template <class Make>
IntervalTexts KeptTexts(const std::string& key, Make&& make)
{
    constexpr size_t kKinds = 8;
    struct Kind {
        std::string key;
        IntervalTexts texts;
    };
    static thread_local std::vector<Kind> kept;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].key != key)
            continue;
        std::rotate(kept.begin(), kept.begin() + std::ptrdiff_t(i), kept.begin() + std::ptrdiff_t(i) + 1);
        return kept.front().texts;
    }
    Kind kind{key, IntervalTexts()};
    make(kind.texts);
    if (kept.size() == kKinds)
        kept.pop_back();
    kept.insert(kept.begin(), std::move(kind));
    return kept.front().texts;
}

} // namespace

// The walk's texts carry no ORDER BY: the rows of a date's databases are put in order by their start
// once they are all read (GetInterval), and the stored schema has no index on the start, so that each
// statement would only sort the same rows once more.
CIntervalWalk::CIntervalWalk(const t_zerc_db_handle* database, const std::string& location, bool withTexts)
    : m_database(database), m_location(location), m_withTexts(withTexts), m_select(withTexts ? Utility::kIntervalTextsSelect : Utility::kIntervalSelect),
      m_ids(database)
{
    // The walk pages on the record start of the last row it read: a row whose start reads back as another
    // time than the one the database orders by (NULL, text, ...) would be met again and again.
    m_extra.push_back(Utility::kPageableStart);
}

ZRESULT CIntervalWalk::Init(const TZERC_OPER_BOUNDARY* window)
{
    if (window)
        m_window = *window;
    m_allDates = !window || window->bCameraTime;
    if (m_window.tEnd.dwSec == 0)
        m_window.tEnd.dwSec = ZERC_OPEN_END_SEC;
    const TQUERNASO_WORKING_FN* table = &m_database->tDBFunctions;
    // The ids of the rows' storages come from storages.db, which the listing looks at first.
    m_ids.UseLooks(&m_looks);
    ZRESULT sc;
    if (m_allDates) {
        sc = Utility::GetDBList(m_database, table, m_location, Utility::kRecordedDaysAscending, m_databases, m_database->pReadPool,
                                &m_looks);
    } else {
        std::string first, last;
        Utility::WindowDateRange(m_window.tStart.dwSec, m_window.tEnd.dwSec, m_window.bLocalTime != 0, first, last);
        const std::string today = Utility::GetTodayString();
        if (last < today || today < first)
            m_todayPending = false;
        sc = Utility::GetDBList(m_database, table, m_location, Utility::kRecordedDaysAscending, first, last, m_databases,
                                m_database->pReadPool, &m_looks);
    }
    if (sc != ZERC_OK) {
        ZERC_LOG_WARNING("CZercQueryTimeInterval::Init - GetDBList failed: %x", unsigned(sc));
        return E_ZERC_NOT_FOUND;
    }
    m_dbCursor = 0;
    return ZERC_OK;
}

ZRESULT CIntervalWalk::GetDB(std::vector<fs::path>& group)
{
    group.clear();
    const TQUERNASO_WORKING_FN* table = &m_database->tDBFunctions;
    if (m_dbCursor >= m_databases.size()) {
        if (!m_todayPending)
            return E_ZERC_NOT_FOUND;
        if (Utility::GetTodayDBList(m_database, table, m_location, Utility::kRecordedDaysAscending, group, m_database->pReadPool) !=
            ZERC_OK) {
            // No database of today to look at again: the walk is over.
            m_todayPending = false;
            return E_ZERC_NOT_FOUND;
        }
        m_todayPolled = true;
        return ZERC_OK;
    }
    if (m_withTexts)
        m_todayPolled = false;
    const std::string today = Utility::GetTodayString();
    const std::string next = m_databases[m_dbCursor].stem().string();
    if (m_todayPending && m_groupDate <= today && today < next) {
        if (Utility::GetTodayDBList(m_database, table, m_location, Utility::kRecordedDaysAscending, group, m_database->pReadPool) ==
            ZERC_OK) {
            m_todayPolled = true;
            return ZERC_OK;
        }
        group.clear();
    }
    m_groupDate = next;
    while (m_dbCursor < m_databases.size() && m_databases[m_dbCursor].stem().string() == m_groupDate)
        group.push_back(m_databases[m_dbCursor++]);
    return ZERC_OK;
}

ZRESULT CIntervalWalk::GetInterval()
{
    for (;;) {
        std::vector<fs::path> group;
        const ZRESULT sc = GetDB(group);
        if (sc == E_ZERC_NOT_FOUND)
            return E_ZERC_NOT_FOUND;
        if (sc != ZERC_OK)
            continue;
        m_rows.clear();
        // Room for a short window's rows at once: grown one by one, the rows (each with its texts) would
        // be moved to new memory several times a query.
        m_rows.reserve(kRowsAtOnce);
        m_rowCursor = 0;
        const IntervalTexts& texts = Texts();
        const uint32_t startSec = m_window.tStart.dwSec, endSec = m_window.tEnd.dwSec;
        const SpanWindow window{m_database->pDaySpans, m_window.bCameraTime != 0, m_window.bLocalTime != 0, startSec,
                                endSec, endSec >= startSec && endSec - startSec < kLearningWindowSec};
        ReadIntervals(&m_database->tDBFunctions, m_database->pReadPool, group, texts, m_withTexts, m_rows,
                      &m_opens, &window, &m_looks, &m_skipped);
        if (m_rows.empty()) {
            if (m_todayPolled) {
                m_todayPending = false;
                if (m_withTexts)
                    m_todayPolled = false;
            }
            continue;
        }
        Utility::SortByStart(m_rows, true);
        m_lastStart = {m_rows.back().startRecord.dwSec, m_rows.back().startRecord.dwMSec};
        return ZERC_OK;
    }
}

const IntervalTexts& CIntervalWalk::Texts()
{
    const bool camera = m_window.bCameraTime != 0, local = m_window.bLocalTime != 0;
    uint32_t now = 0;
    // Bound where the database module binds parameters: the texts stay the same from database to database
    // and from query to query, so that kept connections run them without compiling them again. The
    // clock before 1970 leaves out the still-recording test, which the texts with numbers handle.
    if (m_database->tDBFunctions.pfBindParam && Utility::GetUTCTime(now)) {
        const bool paging = Utility::BoundWindowPaging(&m_lastStart);
        IntervalTexts& texts = m_bound[paging ? 1 : 0];
        if (!texts.bound) {
            // Every query with the same form and conditions has the same texts: made once per thread
            // and kept among its last few kinds, instead of written out again for each query.
            // Each text of the key goes with its length: conditions hold a caller's text, which may
            // contain any character.
            std::string key;
            key += camera ? 'c' : '-';
            key += local ? 'l' : '-';
            key += paging ? 'p' : '-';
            for (const std::string* part : {&m_select, &m_order})
                key += std::to_string(part->size()) + ':' + *part;
            for (const std::string& condition : m_extra)
                key += std::to_string(condition.size()) + ':' + condition;
            texts = KeptTexts(key, [&](IntervalTexts& made) {
                for (int form = 0; form < 2; ++form)
                    Utility::QueryIntervalBoundSQLGen(made.text[form * 2], made.text[form * 2 + 1], m_select,
                                                      m_order, camera, local, form == 1, m_extra, paging);
                made.Complete();
                made.bound = true;
                made.paging = paging;
            });
        }
        Utility::BoundWindowValues(m_window.tStart, m_window.tEnd, &m_lastStart, now, texts.values);
        return texts;
    }
    IntervalTexts& texts = m_bound[0];
    texts = IntervalTexts();
    for (int form = 0; form < 2; ++form)
        Utility::QueryIntervalSQLCmdGenWithInfoCond(texts.text[form * 2], texts.text[form * 2 + 1], m_select, m_order,
                                                    camera, local, form == 1, m_window.tStart, m_window.tEnd, m_extra,
                                                    &m_lastStart);
    texts.Complete();
    return texts;
}

ZRESULT CIntervalWalk::SingleShot(const fs::path& database, const std::string& statement)
{
    m_singleShot = true;
    m_rows.clear();
    m_rowCursor = 0;
    const ZRESULT sc = GetFullIntervalList(&m_database->tDBFunctions, {database}, statement, statement, statement,
                                           statement, m_rows, true);
    ++m_opens;
    return sc;
}

const tZercQueryFullTimeIntervalInfo* CIntervalWalk::NextRow(ZRESULT& status)
{
    if (m_rowCursor >= m_rows.size()) {
        status = E_ZERC_NOT_FOUND;
        if (m_singleShot)
            return nullptr;
        m_rows.clear();
        m_rowCursor = 0;
        if (GetInterval() != ZERC_OK)
            return nullptr;
    }
    tZercQueryFullTimeIntervalInfo& current = m_rows[m_rowCursor++];
    // The storage and day part of the id is the same for every row of one database: composed once.
    if (current.database != m_idDatabase) {
        m_idDatabase = current.database;
        uint64_t prefix = 0;
        m_idPrefixKnown = m_ids.ComposeIntervalID(current.database, 0, prefix) == ZERC_OK;
        m_idPrefix = prefix & 0xFFFFFFFF00000000ull;
    }
    if (m_idPrefixKnown)
        current.intervalID = m_idPrefix | current.intervalSerial;
    status = ZERC_OK;
    return &current;
}

ZRESULT CIntervalWalk::Next(tZercQueryFullTimeIntervalInfo& row)
{
    ZRESULT sc = ZERC_OK;
    const tZercQueryFullTimeIntervalInfo* current = NextRow(sc);
    if (current)
        row = *current;
    return sc;
}

// ---------------------------------------------------------------- the two retrievers

CTimeIntervalRetriever::CTimeIntervalRetriever(const t_zerc_db_handle* database, const std::string& location)
    : m_walk(database, location, false)
{
}

ZRESULT CTimeIntervalRetriever::Next(tZercQueryTimeIntervalInfo& row)
{
    tZercQueryFullTimeIntervalInfo full;
    const ZRESULT sc = m_walk.Next(full);
    if (sc == ZERC_OK)
        row = full;
    return sc;
}

ZRESULT CTimeIntervalRetriever::Next(TZERC_LOC_TIMEINTERVAL_TZDS& record)
{
    return NextRecord(m_walk, record, [&record](const tZercQueryFullTimeIntervalInfo& row) {
        record.dwIntervalSerial = row.intervalSerial;
        record.wIsRecording = row.isRecording;
    });
}

CFullTimeIntervalRetriever::CFullTimeIntervalRetriever(const t_zerc_db_handle* database, const std::string& location)
    : m_walk(database, location, true)
{
}

ZRESULT CFullTimeIntervalRetriever::Init(const TZERC_TIMEINTERVAL_QUERY* query)
{
    if (!query)
        return m_walk.Init(nullptr);
    std::vector<std::string>& extra = m_walk.ExtraConditions();
    if (query->pszName && *query->pszName)
        extra.push_back(IntervalTextCondition("name", query->pszName, query->bNameContains != 0));
    if (query->dwStatus)
        extra.push_back("status = " + std::to_string(query->dwStatus));
    if (query->pszMeta && *query->pszMeta)
        extra.push_back(IntervalTextCondition("meta", query->pszMeta, query->bMetaContains != 0));
    if (query->qwIntervalID) {
        fs::path database;
        uint32_t serial = 0;
        ZRESULT sc = m_walk.IdMap().DecomposeIntervalID(m_walk.Location(), query->qwIntervalID, database, serial);
        if (sc != ZERC_OK)
            return sc;
        std::string statement;
        Utility::QueryIntervalSQLCmdGenAddInfoCond(Utility::kIntervalTextsSelect, "intervalserial = " + std::to_string(serial), kOrder,
                                                   extra, statement);
        if ((sc = m_walk.SingleShot(database, statement)) != ZERC_OK)
            return sc;
    }
    return m_walk.Init(query->ptBoundary);
}

ZRESULT CFullTimeIntervalRetriever::Next(TZERC_LOC_TIMEINTERVAL_INFO& record)
{
    return NextRecord(m_walk, record, [&record](const tZercQueryFullTimeIntervalInfo& row) {
        record.bIsRecording = uint8_t(row.isRecording);
        std::memcpy(record.szName, row.name.data(), std::min<size_t>(row.name.size(), sizeof record.szName));
        record.dwStatus = row.status;
        std::memcpy(record.szMeta, row.meta.data(), std::min<size_t>(row.meta.size(), sizeof record.szMeta));
    });
}

// ---------------------------------------------------------------- the entries of both families

namespace {

// The log names of one family's entries; the texts family also logs a missing argument.
struct FamilyNames {
    const char* first;
    const char* next;
    const char* abort;
    const char* close;
    bool logMissing;
};

const FamilyNames kPlainNames{"ZERC_GetTimeIntervalFirst", "ZERC_GetTimeIntervalNext", "ZERC_GetTimeIntervalAbort",
                              "ZERC_GetTimeIntervalClose", false};
const FamilyNames kTextsNames{"ZERC_GetTimeIntervalFirstV2", "ZERC_GetTimeIntervalNextV2",
                              "ZERC_GetTimeIntervalAbortV2", "ZERC_GetTimeIntervalCloseV2", true};

// A missing argument of an entry.
ZRESULT Missing(const FamilyNames& names, const char* entry)
{
    if (names.logMissing)
        ZERC_LOG_WARNING("%s - ERR_INVALID_ARG", entry);
    return ERR_INVALID_ARG;
}

// Whether a handle is not one of the family's retrievers (logged).
template <class R>
bool WrongHandle(void* handle, const char* entry)
{
    if (TARVIK_CheckHandle(handle, R::kTag) == ZERC_OK)
        return false;
    ZERC_LOG_WARNING("%s - ERR_INVALID_HANDLE", entry);
    return true;
}

// After the family's own checks of its argument: a new retriever R of the location, started with `arg`.
template <class R, class Arg>
ZRESULT QueryFirst(t_zerc_loc_handle* location, const Arg* arg, void** handle, const FamilyNames& names)
{
    if (*handle)
        return E_ZERC_NOT_NULL_HANDLE;
    if (CheckLocation(location) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    return GuardedQuery(names.first, [&]() -> ZRESULT {
        std::unique_ptr<R> r(new R(location->pDatabase, location->strLocation));
        const ZRESULT sc = r->Init(arg);
        if (sc != ZERC_OK)
            return sc;
        *handle = r.release();
        return ZERC_OK;
    });
}

template <class R, class Record>
ZRESULT QueryNext(void* handle, Record* record, uint16_t size, const FamilyNames& names)
{
    if (!handle || !record)
        return Missing(names, names.next);
    if (record->wSize != size) {
        ZERC_LOG_WARNING("%s - E_ZERC_INCOMPATIBLE_STRUCT", names.next);
        return E_ZERC_INCOMPATIBLE_STRUCT;
    }
    if (WrongHandle<R>(handle, names.next))
        return ERR_INVALID_HANDLE;
    R* r = static_cast<R*>(handle);
    return GuardedQuery(names.next, [&] { return r->Next(*record); });
}

template <class R>
ZRESULT QueryAbort(void* handle, const FamilyNames& names)
{
    if (!handle)
        return Missing(names, names.abort);
    return WrongHandle<R>(handle, names.abort) ? ERR_INVALID_HANDLE : ZERC_OK;
}

template <class R>
ZRESULT QueryClose(void** handle, const FamilyNames& names)
{
    if (!handle)
        return Missing(names, names.close);
    if (WrongHandle<R>(*handle, names.close))
        return ERR_INVALID_HANDLE;
    R* r = static_cast<R*>(*handle);
    r->m_dwTag = 0;
    delete r;
    *handle = nullptr;
    return ZERC_OK;
}

} // namespace

}}} // namespace KRVN::SDK::Zerc

using KRVN::SDK::Zerc::CFullTimeIntervalRetriever;
using KRVN::SDK::Zerc::CTimeIntervalRetriever;
using KRVN::SDK::Zerc::kPlainNames;
using KRVN::SDK::Zerc::kTextsNames;
using KRVN::SDK::Zerc::QueryAbort;
using KRVN::SDK::Zerc::QueryClose;
using KRVN::SDK::Zerc::QueryFirst;
using KRVN::SDK::Zerc::QueryNext;

// ---------------------------------------------------------------- exported entries

ZRESULT Zerc_GetTimeIntervalFirst(t_zerc_loc_handle* location, const TZERC_OPER_BOUNDARY* window, void** handle)
{
    if (!location || !handle)
        return ERR_INVALID_ARG;
    if (window && window->wSize != ZERC_SIZE_OPER_BOUNDARY)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    return QueryFirst<CTimeIntervalRetriever>(location, window, handle, kPlainNames);
}

ZRESULT Zerc_GetFullTimeIntervalFirst(t_zerc_loc_handle* location, const TZERC_TIMEINTERVAL_QUERY* query, void** handle)
{
    if (!location || !handle)
        return ERR_INVALID_ARG;
    if (query && (query->wSize != ZERC_SIZE_TIMEINTERVAL_QUERY ||
                  (query->ptBoundary && query->ptBoundary->wSize != ZERC_SIZE_OPER_BOUNDARY)))
        return E_ZERC_INCOMPATIBLE_STRUCT;
    return QueryFirst<CFullTimeIntervalRetriever>(location, query, handle, kTextsNames);
}

ZRESULT Zerc_GetTimeIntervalNext(void* handle, TZERC_LOC_TIMEINTERVAL_TZDS* record)
{
    return QueryNext<CTimeIntervalRetriever>(handle, record, ZERC_SIZE_TIMEINTERVAL_RESULT, kPlainNames);
}

ZRESULT Zerc_GetFullTimeIntervalNext(void* handle, TZERC_LOC_TIMEINTERVAL_INFO* record)
{
    return QueryNext<CFullTimeIntervalRetriever>(handle, record, ZERC_SIZE_FULL_TIMEINTERVAL_RESULT, kTextsNames);
}

ZRESULT Zerc_GetTimeIntervalAbort(void* handle)
{
    return QueryAbort<CTimeIntervalRetriever>(handle, kPlainNames);
}

ZRESULT Zerc_GetFullTimeIntervalAbort(void* handle)
{
    return QueryAbort<CFullTimeIntervalRetriever>(handle, kTextsNames);
}

ZRESULT Zerc_GetTimeIntervalClose(void** handle)
{
    return QueryClose<CTimeIntervalRetriever>(handle, kPlainNames);
}

ZRESULT Zerc_GetFullTimeIntervalClose(void** handle)
{
    return QueryClose<CFullTimeIntervalRetriever>(handle, kTextsNames);
}
