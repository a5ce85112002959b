// One time interval of the player's packet reader: finds its media files one query at a time, in either
// direction, and positions itself when the caller seeks inside it.
#include "ZercAdvRetrievalImpl.h"

#include "ZercDayDB.h"
#include "ZercSQLCond.h"

#include <boost/filesystem/path.hpp>

#include <cstdio>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc { namespace AdvRetrievePacketImpl {

namespace {

// Takes seven values: the cursor's seconds twice and its milliseconds, the seek time the same way,
// then the open-file clause. The strict comparison with the cursor keeps the last row from being
// found again.
const char* const kNextForward =
    "(startrecordtime > %u OR (startrecordtime = %u AND startrecordtimemsec > %u)) AND (endrecordtime > %u OR "
    "(endrecordtime = %u AND endrecordtimemsec >= %u)%s)";
const char* const kNextBackward =
    "(startrecordtime < %u OR (startrecordtime = %u AND startrecordtimemsec < %u)) AND (startrecordtime < %u OR "
    "(startrecordtime = %u AND startrecordtimemsec <= %u)%s)";
// Used while there is no cursor. The end is tested, not the start, so that a file already running
// at the seek time is found.
const char* const kReachForward = "(endrecordtime > %u OR (endrecordtime = %u AND endrecordtimemsec >= %u)%s)";
const char* const kReachBackward = "(startrecordtime < %u OR (startrecordtime = %u AND startrecordtimemsec <= %u)%s)";

} // namespace

CTimeInterval::CTimeInterval(const TQUERNASO_WORKING_FN* table, Utility::CReadConnectionPool* pool,
                             const std::string& database, uint32_t serial, const TZERC_TIMEINTERVAL_TZDS& record,
                             const TZERC_TIMEINTERVAL_TZDS& camera, bool recording,
                             const t_adv_retrieve_option& options, Utility::CUnpageableRows& skipped)
    : m_table(table), m_database(database), m_pool(pool), m_serial(serial), m_record(record),
      m_camera(camera), m_recording(recording), m_options(options), m_skipped(skipped)
{
}

void CTimeInterval::NextMediaFile(Box& rule, Box& jsru)
{
    // A row whose file lies outside the storage is passed over: the walk goes on after its start.
    while (NextMediaFileRow(rule, jsru)) {
    }
}

// Returns true only when a row was found but its path did not resolve, which makes NextMediaFile
// query again. With false, m_file tells whether a file was opened.
bool CTimeInterval::NextMediaFileRow(Box& rule, Box& jsru)
{
    // Emptied before the first early return, because Seek reads an empty m_file as nothing found.
    m_file.reset();
    const Utility::CReadLease lease = Utility::CReadConnectionPool::Lease(m_pool, m_table, m_database);
    void* connection = lease.GetConnection();
    if (!connection)
        return false;
    TZERC_TIMEPOINT s = m_options.seek;
    // Rows are compared in UTC, so a local 11:00 at offset 3600 is searched as 10:00. Only the
    // copy changes; m_options keeps the time as the caller gave it.
    if (m_options.local)
        s.dwSec = Utility::ToUTCTime(s.dwSec, m_record.nTimeZoneOffset, m_record.sDaylightSavingOffset);
    const bool backward = m_options.backward != 0;
    // A file still being written has no end to compare, so going forward it must match through
    // this clause. Going backward only starts are compared.
    const char* open = backward ? "" : " OR endcameratime IS NULL";
    char condition[640];
    // A cursor of {0, 0} means no row has been taken yet. Forward from 1000 s, with files at
    // 990-1005 and 1005-1020, the first query finds the file at 990; the cursor becomes 990 and
    // the next query finds the one at 1005.
    if (m_cursor.dwSec || m_cursor.dwMSec)
        std::snprintf(condition, sizeof condition, backward ? kNextBackward : kNextForward, m_cursor.dwSec,
                      m_cursor.dwSec, m_cursor.dwMSec, s.dwSec, s.dwSec, s.dwMSec, open);
    else
        std::snprintf(condition, sizeof condition, backward ? kReachBackward : kReachForward, s.dwSec, s.dwSec,
                      s.dwMSec, open);
    char scope[40];
    std::snprintf(scope, sizeof scope, "intervalserial = %u", m_serial);
    // The query below leaves out rows without a pageable start, so they are reported here or would
    // vanish silently.
    m_skipped.Report(m_table, connection, m_database, "mediafilediskmap", scope, "CTimeInterval::NextMediaFile");
    std::string sql;
    Utility::QuerySQLCmdGen(Utility::kMediaFileSelect,
                            std::string(condition) + " AND " + scope + " AND " + Utility::kPageableStart,
                            backward ? kNearestDescending : kNearestAscending, sql);

    bool skipped = false;
    Utility::FirstMediaFileRow(
        m_table, connection, m_database, sql, "CTimeInterval::NextMediaFile", [&](const Utility::MediaFileRow* row) {
            // No row is the end of the interval's files, where every walk through it ends: the caller moves
            // on to the next interval. A statement that failed has been logged by FirstMediaFileRow.
            if (!row)
                return;
            if (!row->pathname || !row->recording) {
                ZERC_LOG_WARNING("CTimeInterval::NextMediaFile - DB: %s MFSerial: %llu got pszPathName or "
                                 "pszIsRecording is NULL",
                                 m_database.c_str(), (unsigned long long)row->serial);
                return;
            }
            // Every file switch of a playback passes here: a detail for debugging, not a state change.
            ZERC_LOG_DEBUG("CTimeInterval::NextMediaFile - MediaFilePathname: %s IsRecording: %s", row->pathname,
                           row->recording);
            fs::path path;
            skipped = Utility::ResolveRowMediaPath(m_database, row->pathname, path) != ZERC_OK;
            // Copied from the interval to keep its zone and daylight-saving values; only the times
            // are the file's own.
            TZERC_TIMEINTERVAL_TZDS record = m_record, camera = m_camera;
            record.tStart = row->startRecord;
            record.tEnd = row->endRecord;
            camera.tStart = row->startCamera;
            camera.tEnd = row->endCamera;
            // Moves on for a skipped row too; otherwise NextMediaFile would fetch that row for
            // ever.
            m_cursor = record.tStart;
            if (!skipped)
                m_file = std::make_shared<CMediaFile>(record, camera, path.string(), row->recording[0] != '0',
                                                      m_options, rule, jsru);
        });
    return skipped;
}

ZRESULT CTimeInterval::Seek(const TZERC_TIMEPOINT& t, bool local, Box& rule, Box& jsru)
{
    const int64_t target = Millis(t.dwSec, t.dwMSec);
    // Here the bounds go to local time instead of the target to UTC: a start of 10:00 UTC at
    // offset 3600 is compared as 11:00.
    auto bound = [local](const TZERC_TIMEPOINT& p, const TZERC_TIMEINTERVAL_TZDS& zone) {
        const uint32_t sec =
            local ? Utility::ToLocalTime(p.dwSec, zone.nTimeZoneOffset, zone.sDaylightSavingOffset) : p.dwSec;
        return Millis(sec, p.dwMSec);
    };
    if (target < bound(m_record.tStart, m_record) || target > bound(m_record.tEnd, m_record))
        return E_ZERC_END_OF_SEQUENCE;
    // Stored only after the range check, so a refused seek changes nothing, and before the search,
    // which reads it.
    m_options.seek = t;
    m_options.local = local ? 1 : 0;
    if (m_file) {
        const TZERC_TIMEINTERVAL_TZDS& r = m_file->Record();
        TZERC_TIMEPOINT end = r.tEnd;
        // A file without an end counts as reaching up to now.
        if (end.dwSec == 0) {
            uint32_t now = 0;
            Utility::GetUTCTime(now);
            end = {now, 0};
        }
        if (target >= bound(r.tStart, r) && target <= bound(end, r)) {
            m_file->Options().seek = t;
            m_file->Options().local = local ? 1 : 0;
            if (!m_file->HasReader())
                return ZERC_OK;
            const ZRESULT sc = m_file->Seek();
            // The file has nothing at that time, so the search below takes over; any other result,
            // success or failure, goes to the caller.
            if (sc != E_ZERC_END_OF_SEQUENCE)
                return sc;
        }
        m_file.reset();
    }
    // Restarts the walk from the seek time. With the cursor left at 1005, a forward seek to 992
    // could never find the file starting at 990.
    m_cursor = {0, 0};
    NextMediaFile(rule, jsru);
    return m_file ? ZERC_OK : E_ZERC_END_OF_SEQUENCE;
}

}}}} // namespace KRVN::SDK::Zerc::AdvRetrievePacketImpl
