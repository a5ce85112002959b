// The player's packet reader: the handle, the interval walk over every day database of the location and
// the exported entries.
#include "ZercAdvRetrievalImpl.h"

#include "ZercDBHandle.h"
#include "ZercDBInfo.h"
#include "ZercDBList.h"
#include "ZercDayDB.h"
#include "ZercDBSchema.h"
#include "ZercStorageLayout.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include "ZercSQLCond.h"

#include <boost/filesystem/operations.hpp>

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>

namespace fs = boost::filesystem;
namespace gr = boost::gregorian;

namespace KRVN { namespace SDK { namespace Zerc { namespace AdvRetrievePacketImpl {

namespace {

const char* const kFirstForward = "(%s > %u OR (%s = %u AND endrecordtimemsec >= %u))";
const char* const kFirstBackward = "(%s < %u OR (%s = %u AND startrecordtimemsec <= %u))";

bool IsZero(const TZERC_TIMEPOINT& t)
{
    return t.dwSec == 0 && t.dwMSec == 0;
}

// A time interval record from a start point, an end point and the start's zone part.
TZERC_TIMEINTERVAL_TZDS IntervalOf(const TZERC_TIMEPOINT_TZDS& start, const TZERC_TIMEPOINT_TZDS& end)
{
    TZERC_TIMEINTERVAL_TZDS i{};
    i.tStart = {start.dwSec, start.dwMSec};
    i.tEnd = {end.dwSec, end.dwMSec};
    i.wTimeZoneIndex = start.wTimeZoneIndex;
    i.wDaylightSavingHours = start.wDaylightSavingHours;
    i.nTimeZoneOffset = start.nTimeZoneOffset;
    i.sDaylightSavingOffset = start.sDaylightSavingOffset;
    i.bOffsetFormGiven = start.bOffsetFormGiven;
    return i;
}

// The interval condition of one zone form: the next interval after P, or the first one, reaching S.
// `recording` lets an interval still being recorded pass the end test whatever its stored end says; it
// never lets it pass the test of starting after P, so a live interval is not found again once it was read.
std::string IntervalCondition(bool backward, const TZERC_TIMEPOINT& p, const TZERC_TIMEPOINT& s,
                              const std::string& startExpr, const std::string& endExpr, bool recording)
{
    const std::string& e = backward ? startExpr : endExpr;
    std::string reach = Utility::Format(backward ? kFirstBackward : kFirstForward, e.c_str(), s.dwSec, e.c_str(), s.dwSec,
                               s.dwMSec);
    if (recording && !backward)
        reach = "(" + reach + " OR isrecording = 1)";
    if (IsZero(p))
        return reach;
    const char* after = backward ? "(startrecordtime < %u OR (startrecordtime = %u AND startrecordtimemsec < %u))"
                                 : "(startrecordtime > %u OR (startrecordtime = %u AND startrecordtimemsec > %u))";
    return Utility::Format(after, p.dwSec, p.dwSec, p.dwMSec) + " AND " + reach;
}

// Modification time in nanoseconds, -1 when the path cannot be read.
int64_t StampOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return -1;
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

} // namespace

// The same databases as Utility::GetDBList with Utility::kRecordedDaysAscending (the first location folder of each date
// folder, its "db" else its "protected"), listed once per handle: listing every date folder of every root
// cost far more than the seek itself. The list is kept while the storages are the same and no watched
// folder changed; a folder whose time lies within two seconds of the listing (coarse time stamps, e.g.
// FAT) is not trusted and the next call lists again.
bool CAdvRetrieval::ListDatabases(std::vector<fs::path>& out)
{
    Utility::DBPathList roots;
    if (Utility::GetStorageList(m_database, m_table, roots) != ZERC_OK || roots.empty()) {
        m_dbList.valid = false;
        return false;
    }
    std::vector<std::string> storages;
    for (const fs::path& r : roots)
        storages.push_back(r.string());
    bool valid = m_dbList.valid && storages == m_dbList.storages;
    for (size_t i = 0; valid && i < m_dbList.watched.size(); ++i)
        valid = StampOf(m_dbList.watched[i].first) == m_dbList.watched[i].second;
    if (!valid) {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const int64_t trusted = (int64_t(now.tv_sec) - 2) * 1000000000 + now.tv_nsec;
        DBList list;
        list.storages = storages;
        auto watch = [&list](const fs::path& folder) {
            list.watched.emplace_back(folder.string(), StampOf(folder.string()));
        };
        for (const fs::path& root : roots) {
            watch(root);
            if (!Utility::IsExistingFolder(root))
                continue;
            boost::system::error_code ec;
            for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
                const std::string name = it->path().filename().string();
                if (!Utility::MatchDateFormat(name) || !Utility::IsExistingFolder(it->path()) || name < szZercMinDate)
                    continue;
                Utility::DBPathList found;
                fs::path locationFolder;
                boost::system::error_code dateEc;
                for (fs::directory_iterator d(it->path(), dateEc), dend; !dateEc && d != dend; d.increment(dateEc)) {
                    if (Utility::IsLocationFolderName(m_location, d->path().filename())) {
                        locationFolder = d->path();
                        Utility::GetLocDBList(locationFolder, Utility::kRecordedDaysAscending, found);
                        break;
                    }
                }
                // A date folder without the location's day database may get one when recording starts.
                if (found.empty() || found.front().extension().string() != std::string(".") + szDayDBExtension) {
                    watch(it->path());
                    if (!locationFolder.empty())
                        watch(locationFolder);
                }
                list.databases.insert(list.databases.end(), found.begin(), found.end());
            }
            if (ec)
                list.watched.emplace_back(std::string(), 0); // unreadable now: never trusted
        }
        std::stable_sort(list.databases.begin(), list.databases.end(), Utility::DBDateCompareWithAscending);
        list.valid = true;
        for (const auto& w : list.watched)
            if (w.first.empty() || w.second >= trusted)
                list.valid = false;
        m_dbList = std::move(list);
    }
    out = m_dbList.databases;
    return !out.empty();
}

CAdvRetrieval::CAdvRetrieval(t_zerc_db_handle* database, const std::string& location)
    : m_database(database), m_table(&database->tDBFunctions), m_location(location), m_storageIds(database)
{
}

void CAdvRetrieval::NextTimeInterval()
{
    m_interval.reset();
    std::vector<fs::path> databases;
    if (!ListDatabases(databases))
        return;
    const bool backward = m_options.backward != 0, local = m_options.local != 0;
    const TZERC_TIMEPOINT s = m_options.seek;
    // Index form (A) and seconds form (B), plain and with the still-recording alternative.
    std::string statements[2][2];
    for (int form = 0; form < 2; ++form) {
        std::string startExpr, endExpr;
        Utility::SQLCmdSecBasedTimeTransGen(startExpr, endExpr, false, local, form == 1);
        for (int recording = 0; recording < 2; ++recording) {
            const std::string condition =
                IntervalCondition(backward, m_previousStart, s, startExpr, endExpr, recording == 1) + " AND " +
                Utility::kPageableStart;
            Utility::QuerySQLCmdGen(Utility::kIntervalSelect, condition, backward ? kNearestDescending : kNearestAscending,
                                    statements[form][recording]);
        }
    }
    const std::string today = Utility::GetTodayString();
    std::vector<Utility::tZercQueryTimeIntervalInfo> rows, todays;
    // A day database holds the intervals that started on its (local) date. Forwards the earliest start wins,
    // so once a date has given a candidate, databases more than two days later (any zone) cannot beat it;
    // an interval starting after P lies in a database at most two days before P's date. Backwards the same
    // mirrored, with the start at or before S. Databases outside those dates are not opened.
    auto dateOf = [](const fs::path& path, gr::date& d) { return Utility::ReadDateText(path.stem().string(), d); };
    gr::date low(gr::neg_infin), high(gr::pos_infin);
    if (!backward && !IsZero(m_previousStart))
        low = Utility::GetDateByTimeStamp(m_previousStart.dwSec) - gr::days(2);
    if (backward) {
        uint32_t bound = s.dwSec;
        if (!IsZero(m_previousStart))
            bound = std::min(bound, m_previousStart.dwSec);
        high = Utility::GetDateByTimeStamp(bound) + gr::days(2);
    }
    if (backward)
        std::reverse(databases.begin(), databases.end());
    bool found = false;
    gr::date foundDate;
    for (const fs::path& database : databases) {
        gr::date d;
        if (dateOf(database, d)) {
            if (d < low || d > high)
                continue;
            if (found && (backward ? d < foundDate - gr::days(2) : d > foundDate + gr::days(2)))
                break;
        }
        const bool isToday = database.stem().string() == today;
        const std::string path = database.string();
        Utility::FileIdentity identity;
        if (!Utility::ReadFileIdentity(path, identity)) {
            // Removed since it was listed: list again next time.
            m_dbList.valid = false;
            continue;
        }
        // A database none of whose intervals reaches the seek time cannot hold the next interval forwards.
        // What each database's intervals reach is kept by the handle for every reader while its file is
        // unchanged, so a player opened later does not read those dates again. Today's database is always
        // read: its intervals are still being recorded.
        Utility::CDaySpanCache* spans = m_database->pDaySpans;
        if (!backward && !isToday && spans && spans->Outside(path, identity, false, local, s.dwSec, UINT32_MAX))
            continue;
        // Through the handle's kept read connections: a seek reads two or three dates, and opening each
        // (with its schema read) cost more than the query. A kept connection serves a path only while it
        // names the file it has open.
        const Utility::CReadLease keeper =
            m_database->pReadPool ? m_database->pReadPool->Acquire(path, true, identity)
                                  : Utility::CReadConnectionPool::Lease(nullptr, m_table, path);
        void* stmt = keeper.GetStatement();
        if (!keeper.GetConnection() || !stmt)
            continue;
        if (!isToday && spans)
            spans->Learn(m_table, keeper.GetConnection(), path, identity);
        m_skipped.Report(m_table, keeper.GetConnection(), database.string(), "timeinterval", std::string(),
                         "CAdvRetrieval::NextTimeInterval");
        const bool offsetForm = Utility::IsTZDSOffsetDB(m_table, keeper.GetConnection());
        const std::string& sql = statements[offsetForm ? 1 : 0][isToday ? 1 : 0];
        m_table->pfPrepareStmt(stmt, sql.c_str(), sql.size());
        m_table->pfRunStmt(stmt);
        Utility::CIntervalRowReader reader(m_table, stmt, database.string(), offsetForm);
        for (Utility::tZercQueryFullTimeIntervalInfo row; reader.Next(row);) {
            (isToday ? todays : rows).push_back(row);
            gr::date d;
            if (!found && dateOf(database, d)) {
                found = true;
                foundDate = d;
            }
        }
    }
    rows.insert(rows.end(), todays.begin(), todays.end());
    if (rows.empty())
        return;
    Utility::SortByStart(rows, !backward);
    const Utility::tZercQueryTimeIntervalInfo& r = rows.front();
    m_previousStart = {r.startRecord.dwSec, r.startRecord.dwMSec};
    m_interval = std::make_shared<CTimeInterval>(m_table, m_database->pReadPool, r.database, r.intervalSerial,
                                                 IntervalOf(r.startRecord, r.endRecord),
                                                 IntervalOf(r.startCamera, r.endCamera), r.isRecording != 0,
                                                 m_options, m_skipped);
}

template <class Fn> ZRESULT CAdvRetrieval::Walk(Fn&& read, uint8_t* newInterval)
{
    for (;;) {
        if (!m_interval) {
            NextTimeInterval();
            if (!m_interval)
                return E_ZERC_END_OF_SEQUENCE;
            if (newInterval)
                *newInterval = 1;
        }
        if (!m_interval->File()) {
            m_interval->NextMediaFile(m_rule, m_jsru);
            if (!m_interval->File()) {
                // Following a recording: the writer closed its file and has not listed the next one yet.
                if (m_interval->WaitingForNextLiveFile())
                    return E_ZERC_ADV_END_OF_DATA;
                m_interval.reset();
                continue;
            }
        }
        const ZRESULT sc = read(*m_interval->File());
        if (sc == E_ZERC_END_OF_SEQUENCE) {
            if (m_interval->File()->StillRecording())
                m_interval->LiveFileEnded(m_interval->File()->LastData());
            else if (m_interval->Recording() && m_options.waitForStop)
                // A closed file of an interval still being recorded: the writer may have closed it and not
                // listed its successor yet. Wait for that as after a live file, from now (this file's data
                // came long ago), so a killed writer's last file still ends the walk after the same wait.
                m_interval->LiveFileEnded(std::chrono::steady_clock::now());
            m_interval->DropFile();
            continue;
        }
        return sc;
    }
}

ZRESULT CAdvRetrieval::Next(TZERC_ADV_RETRIEVAL_PACKET* record)
{
    record->bNewInterval = 0;
    const ZRESULT sc = Walk([&](CMediaFile& f) { return f.RetrievePacket(record, m_rule, m_jsru); },
                            &record->bNewInterval);
    if (sc != E_ZERC_END_OF_SEQUENCE) {
        record->pbyRuleBox = m_rule.empty() ? nullptr : m_rule.data();
        record->dwRuleBoxLen = uint32_t(m_rule.size());
        record->pbyJsRuBox = m_jsru.empty() ? nullptr : m_jsru.data();
        record->dwJsRuBoxLen = uint32_t(m_jsru.size());
    }
    return sc;
}

ZRESULT CAdvRetrieval::GetCI(TZERC_RETRIEVAL_CI* ci)
{
    return Walk([&](CMediaFile& f) { return f.GetCI(ci, m_rule, m_jsru); }, nullptr);
}

ZRESULT CAdvRetrieval::Seek(const TZERC_TIMEPOINT& t, bool local)
{
    m_options.seek = t;
    m_options.local = local ? 1 : 0;
    if (m_interval) {
        const ZRESULT sc = m_interval->Seek(t, local, m_rule, m_jsru);
        if (sc != E_ZERC_END_OF_SEQUENCE)
            return sc;
    }
    m_interval.reset();
    m_previousStart = {0, 0};
    NextTimeInterval();
    return m_interval ? ZERC_OK : E_ZERC_END_OF_SEQUENCE;
}

ZRESULT CAdvRetrieval::SeekInterval(uint64_t id)
{
    fs::path database;
    uint32_t serial = 0;
    if (m_storageIds.DecomposeIntervalID(m_location, id, database, serial) != ZERC_OK)
        return E_ZERC_END_OF_SEQUENCE;
    std::string sql;
    Utility::QuerySQLCmdGen(Utility::kIntervalSelect,
                            Utility::Format("intervalserial = %u AND %s", serial, Utility::kPageableStart),
                            m_options.backward ? kNearestDescending : kNearestAscending, sql);
    std::vector<Utility::tZercQueryTimeIntervalInfo> rows;
    if (Utility::GetIntervalList(m_table, {database}, sql, sql, rows, true) != ZERC_OK || rows.empty())
        return E_ZERC_END_OF_SEQUENCE;
    const Utility::tZercQueryTimeIntervalInfo& r = rows.front();
    const TZERC_TIMEPOINT start{r.startRecord.dwSec, r.startRecord.dwMSec};
    m_options.seek = m_options.backward ? TZERC_TIMEPOINT{r.endRecord.dwSec, r.endRecord.dwMSec} : start;
    m_options.local = 0;
    m_previousStart = start;
    m_interval.reset();
    m_interval = std::make_shared<CTimeInterval>(m_table, m_database->pReadPool, database.string(), serial,
                                                 IntervalOf(r.startRecord, r.endRecord),
                                                 IntervalOf(r.startCamera, r.endCamera), r.isRecording != 0,
                                                 m_options, m_skipped);
    return ZERC_OK;
}

template <class Set, class Apply> void CAdvRetrieval::Propagate(Set&& set, Apply&& apply)
{
    set(m_options);
    if (!m_interval)
        return;
    set(m_interval->Options());
    if (const std::shared_ptr<CMediaFile>& f = m_interval->File()) {
        set(f->Options());
        apply(*f);
    }
}

void CAdvRetrieval::SetDecryptionKey(const uint8_t* key, uint32_t length)
{
    const Key k = std::make_shared<const std::vector<uint8_t>>(DeriveRetrievalKey(key, length));
    Propagate([&](t_adv_retrieve_option& o) { o.key = k; }, [](CMediaFile& f) { f.ApplyKey(); });
}

void CAdvRetrieval::SetSpeed(uint32_t speed)
{
    Propagate([&](t_adv_retrieve_option& o) { o.speed = speed; }, [](CMediaFile& f) { f.ApplySpeed(); });
}

void CAdvRetrieval::SetWaitForStop(bool on)
{
    Propagate([&](t_adv_retrieve_option& o) { o.waitForStop = on ? 1 : 0; }, [](CMediaFile&) {});
}

void CAdvRetrieval::SetVideoOnly(bool on)
{
    Propagate([&](t_adv_retrieve_option& o) { o.videoOnly = on ? 1 : 0; }, [](CMediaFile& f) { f.ApplyVideoOnly(); });
}

void CAdvRetrieval::SetIFrameOnly(bool on)
{
    Propagate([&](t_adv_retrieve_option& o) { o.iframeOnly = on ? 1 : 0; }, [](CMediaFile& f) { f.ApplyIFrameOnly(); });
}

void CAdvRetrieval::SetBackward(bool on)
{
    Propagate([&](t_adv_retrieve_option& o) { o.backward = on ? 1 : 0; }, [](CMediaFile& f) { f.ApplyBackward(); });
}

}}}} // namespace KRVN::SDK::Zerc::AdvRetrievePacketImpl

using KRVN::SDK::Zerc::AdvRetrievePacketImpl::CAdvRetrieval;

namespace {

// The handle's first u32 is its tag.
bool BadTag(const void* handle)
{
    return *static_cast<const uint32_t*>(handle) != ZERC_TAG_ADV_PACKET_RETRIEVAL;
}

CAdvRetrieval* Impl(void* handle)
{
    return static_cast<CAdvRetrieval*>(handle);
}

// Exceptions (no memory, file system) end at the C boundary as a status.
template <class Fn> ZRESULT Guarded(const char* where, Fn&& fn)
{
    try {
        return fn();
    } catch (const std::bad_alloc&) {
        ZERC_LOG_WARNING("%s - no memory", where);
        return ERR_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("%s - got exception: %s", where, e.what());
        return E_ZERC_END_OF_SEQUENCE;
    }
}

// The checks of the setters: NULL handle, then the tag.
ZRESULT CheckSetter(void* handle, const char* name)
{
    if (!handle) {
        ZERC_LOG_WARNING("%s - ERR_INVALID_ARG", name);
        return ERR_INVALID_ARG;
    }
    if (BadTag(handle)) {
        ZERC_LOG_WARNING("%s - ERR_INVALID_HANDLE", name);
        return ERR_INVALID_HANDLE;
    }
    return ZERC_OK;
}

} // namespace

ZRESULT Zerc_AdvRetrievePacketInit(t_zerc_loc_handle* location, void** handle)
{
    if (!location || !handle) {
        ZERC_LOG_WARNING("Zerc_AdvRetrievePacketInit - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (location->dwTag != ZERC_TAG_LOCATION || !location->pDatabase) {
        ZERC_LOG_WARNING("Zerc_AdvRetrievePacketInit - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    if (*handle) {
        ZERC_LOG_WARNING("Zerc_AdvRetrievePacketInit - E_ZERC_NOT_NULL_HANDLE");
        return E_ZERC_NOT_NULL_HANDLE;
    }
    return Guarded("Zerc_AdvRetrievePacketInit", [&] {
        *handle = new CAdvRetrieval(location->pDatabase, location->strLocation);
        return ZERC_OK;
    });
}

ZRESULT Zerc_AdvRetrievePacketNext(void* handle, TZERC_ADV_RETRIEVAL_PACKET* packet)
{
    if (!handle || !packet) {
        ZERC_LOG_WARNING("Zerc_AdvRetrievePacketNext - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (packet->wSize != ZERC_SIZE_ADV_RETRIEVE_PACKET)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (BadTag(handle)) {
        ZERC_LOG_WARNING("Zerc_AdvRetrievePacketNext - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    return Guarded("Zerc_AdvRetrievePacketNext", [&] { return Impl(handle)->Next(packet); });
}

ZRESULT Zerc_AdvRetrievePacketGetCI(void* handle, TZERC_RETRIEVAL_CI* ci)
{
    if (!handle || !ci) {
        ZERC_LOG_WARNING("Zerc_AdvRetrievePacketGetCI - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (ci->wSize != ZERC_SIZE_ADV_CODEC_INFO)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (BadTag(handle)) {
        ZERC_LOG_WARNING("Zerc_AdvRetrievePacketGetCI - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    return Guarded("Zerc_AdvRetrievePacketGetCI", [&] { return Impl(handle)->GetCI(ci); });
}

ZRESULT Zerc_AdvRetrievePacketSetSpeed(void* handle, uint32_t speed)
{
    ZRESULT sc = CheckSetter(handle, "Zerc_AdvRetrievePacketSetSpeed");
    if (sc != ZERC_OK)
        return sc;
    // 1, 2, 4, 8, 16, 32 and 64: bit speed - 1 of the mask.
    if (speed - 1 >= 64 || !((0x800000008000808Bull >> (speed - 1)) & 1))
        return ERR_INVALID_ARG;
    return Guarded("Zerc_AdvRetrievePacketSetSpeed", [&] { Impl(handle)->SetSpeed(speed); return ZERC_OK; });
}

#define ZERC_ADV_FLAG_SETTER(name, method)                                                                         \
    ZRESULT name(void* handle, uint8_t on)                                                                         \
    {                                                                                                              \
        ZRESULT sc = CheckSetter(handle, #name);                                                                   \
        if (sc != ZERC_OK)                                                                                         \
            return sc;                                                                                             \
        return Guarded(#name, [&] { Impl(handle)->method(on != 0); return ZERC_OK; });                            \
    }

ZERC_ADV_FLAG_SETTER(Zerc_AdvRetrievePacketSetWaitForStop, SetWaitForStop)
ZERC_ADV_FLAG_SETTER(Zerc_AdvRetrievePacketSetVideoOnly, SetVideoOnly)
ZERC_ADV_FLAG_SETTER(Zerc_AdvRetrievePacketSetIFrameOnly, SetIFrameOnly)
ZERC_ADV_FLAG_SETTER(Zerc_AdvRetrievePacketSetBackward, SetBackward)

ZRESULT Zerc_AdvRetrievePacketSeek(void* handle, const TZERC_TIMEPOINT* time, uint8_t local)
{
    if (!handle || !time) {
        ZERC_LOG_WARNING("Zerc_AdvRetrievePacketSeek - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (BadTag(handle)) {
        ZERC_LOG_WARNING("Zerc_AdvRetrievePacketSeek - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    return Guarded("Zerc_AdvRetrievePacketSeek", [&] { return Impl(handle)->Seek(*time, local != 0); });
}

ZRESULT Zerc_AdvRetrievePacketSeekInterval(void* handle, uint64_t intervalId)
{
    ZRESULT sc = CheckSetter(handle, "Zerc_AdvRetrievePacketSeekInterval");
    if (sc != ZERC_OK)
        return sc;
    return Guarded("Zerc_AdvRetrievePacketSeekInterval", [&] { return Impl(handle)->SeekInterval(intervalId); });
}

ZRESULT Zerc_AdvRetrievePacketSetDecryptionKey(void* handle, const uint8_t* key, uint32_t length)
{
    if (!handle) {
        ZERC_LOG_WARNING("Zerc_AdvRetrievePacketSetDecryptionKey - invalid handle");
        return ERR_INVALID_ARG;
    }
    if (!key || length == 0) {
        ZERC_LOG_WARNING("Zerc_AdvRetrievePacketSetDecryptionKey - invalid key");
        return ERR_INVALID_ARG;
    }
    if (BadTag(handle)) {
        ZERC_LOG_WARNING("Zerc_AdvRetrievePacketSetDecryptionKey - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    return Guarded("Zerc_AdvRetrievePacketSetDecryptionKey", [&] {
        Impl(handle)->SetDecryptionKey(key, length);
        return ZERC_OK;
    });
}

ZRESULT Zerc_AdvRetrievePacketRelease(void** handle)
{
    if (!handle || !*handle)
        return ERR_INVALID_ARG;
    if (BadTag(*handle)) {
        ZERC_LOG_WARNING("Zerc_AdvRetrievePacketRelease - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    delete Impl(*handle);
    *handle = nullptr;
    return ZERC_OK;
}
