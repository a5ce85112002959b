// The media files of one interval, found by its id or by its exact recorder start.
#include "ZercQuery.h"

#include "ZercDBHandle.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc {

// Finds the media files of one interval and hands them out one at a time through an opaque handle.
// Zerc_GetMediaFileFirst checks its arguments, builds a CMediafileRetriever and runs Init, which
// turns an interval id or a start time into a day database and interval serial and loads that
// interval's rows. Next then walks the loaded rows with a cursor, without going back to the
// database. The caller goes from First to repeated Next calls until E_ZERC_NOT_FOUND, then Close,
// which frees the retriever; Next, Abort and Close check the handle's tag before using it.
ZRESULT GetTimeintervalDBInfo(const t_zerc_db_handle* database, const std::string& location, const TZERC_TIMEPOINT* start,
                              fs::path& dayDB, uint32_t& serial)
{
    if (!database || !start)
        return ERR_INVALID_ARG;
    TZERC_OPER_BOUNDARY window{};
    window.wSize = ZERC_SIZE_OPER_BOUNDARY;
    // Both ends are the same instant, so the retriever is asked about that single moment rather
    // than a range.
    window.tStart = *start;
    window.tEnd = *start;
    CTimeIntervalRetriever retriever(database, location);
    ZRESULT sc = retriever.Init(&window);
    if (sc != ZERC_OK)
        return sc;
    Utility::tZercQueryTimeIntervalInfo row;
    while ((sc = retriever.Next(row)) == ZERC_OK) {
        // Seconds and milliseconds must both match: for a start of 100 s 250 ms, a row starting at
        // 100 s 0 ms is passed over. The first match wins.
        if (row.startRecord.dwSec == start->dwSec && row.startRecord.dwMSec == start->dwMSec) {
            dayDB = row.database;
            serial = row.intervalSerial;
            return ZERC_OK;
        }
    }
    // Without a match, the code that ended the loop is returned, and dayDB and serial stay
    // untouched.
    return sc;
}

namespace FetchMediaFileByTimeInterval {

CMediafileRetriever::CMediafileRetriever(const t_zerc_loc_handle* location)
    : m_location(location), m_ids(location->pDatabase)
{
}

ZRESULT CMediafileRetriever::Init(const TZERC_MEDIAFILE_QUERY* query)
{
    fs::path database;
    uint32_t serial = 0;
    // A nonzero id takes precedence, and ptStartTime is then ignored. It is read only when the id
    // is 0.
    const ZRESULT sc = query->qwIntervalID
                           ? m_ids.DecomposeIntervalID(m_location->strLocation, query->qwIntervalID, database, serial)
                           : GetTimeintervalDBInfo(m_location->pDatabase, m_location->strLocation, query->ptStartTime,
                                                   database, serial);
    if (sc != ZERC_OK) {
        ZERC_LOG_WARNING("CMediafileRetriever::Init - GetDB failed: %x timeinterval ID: %llu", unsigned(sc),
                         (unsigned long long)query->qwIntervalID);
        // The caller sees one code for every lookup failure; the original one survives only in the
        // log.
        return E_ZERC_NOT_FOUND;
    }
    // The only inserted value is a 32-bit number of at most 10 digits, so the text fits the buffer
    // and needs no quoting.
    char sql[512];
    std::snprintf(sql, sizeof sql,
                  "SELECT mfserial, pathname, startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, "
                  "startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, filesize, CASE WHEN "
                  "endcameratime IS NULL THEN '1' ELSE '0' END FROM mediafilediskmap WHERE intervalserial = %u",
                  serial);
    m_rows.clear();
    m_cursor = 0;
    return Utility::GetMediaFileList(&m_location->pDatabase->tDBFunctions, {database}, sql, m_rows, true);
}

ZRESULT CMediafileRetriever::Next(TZERC_LOC_MEDIAFILE_INFO& record)
{
    if (m_cursor >= m_rows.size())
        return E_ZERC_NOT_FOUND;
    // The cursor moves before the length check, so a path that is too long is reported once and
    // the following call goes on to the next file.
    const std::string& path = m_rows[m_cursor++].path;
    if (path.size() > 256)
        return E_ZERC_RESULT_PATH_TOO_LONG;
    std::memcpy(record.szPath, path.c_str(), path.size() + 1);
    return ZERC_OK;
}

// Shares the cursor with the other overload, but copies the whole row and sets no limit on the
// path length.
ZRESULT CMediafileRetriever::Next(Utility::t_retrival_file_result_V2& row)
{
    if (m_cursor >= m_rows.size())
        return E_ZERC_NOT_FOUND;
    row = m_rows[m_cursor++];
    return ZERC_OK;
}

} // namespace FetchMediaFileByTimeInterval
}}} // namespace KRVN::SDK::Zerc

using KRVN::SDK::Zerc::FetchMediaFileByTimeInterval::CMediafileRetriever;

ZRESULT Zerc_GetMediaFileFirst(t_zerc_loc_handle* location, const TZERC_MEDIAFILE_QUERY* query, void** handle)
{
    if (!location || !query || !handle || (!query->qwIntervalID && !query->ptStartTime))
        return ERR_INVALID_ARG;
    if (query->wSize != ZERC_SIZE_OPTION_RECORD)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (*handle)
        return E_ZERC_NOT_NULL_HANDLE;
    if (location->dwTag != ZERC_TAG_LOCATION || !location->pDatabase)
        return ERR_INVALID_HANDLE;
    try {
        // Owns the retriever until release(), so a failed Init or an exception frees it and leaves
        // *handle null.
        std::unique_ptr<CMediafileRetriever> r(new CMediafileRetriever(location));
        const ZRESULT sc = r->Init(query);
        if (sc != ZERC_OK)
            return sc;
        *handle = r.release();
        return ZERC_OK;
    } catch (const std::bad_alloc&) {
        // Must precede the std::exception handler, which would otherwise catch bad_alloc too.
        return ERR_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("ZERC_GetMediaFileFirst - got exception: %s", e.what());
        return E_ZERC_FILE_EXCEPTION;
    }
}

ZRESULT Zerc_GetMediaFileNext(void* handle, TZERC_LOC_MEDIAFILE_INFO* record)
{
    if (!handle || !record) {
        ZERC_LOG_WARNING("ZERC_GetMediaFileNext - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (record->wSize != ZERC_SIZE_MEDIAFILE_RESULT) {
        ZERC_LOG_WARNING("ZERC_GetMediaFileNext - E_ZERC_INCOMPATIBLE_STRUCT");
        return E_ZERC_INCOMPATIBLE_STRUCT;
    }
    // A void pointer carries no type, so the tag has to be checked before the cast below.
    if (TARVIK_CheckHandle(handle, ZERC_TAG_MEDIAFILE_QUERY) != ZERC_OK) {
        ZERC_LOG_WARNING("ZERC_GetMediaFileNext - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    return static_cast<CMediafileRetriever*>(handle)->Next(*record);
}

// Only validates the handle: the cursor and rows stay as they are, and Close is still needed.
ZRESULT Zerc_GetMediaFileAbort(void* handle)
{
    if (!handle) {
        ZERC_LOG_WARNING("ZERC_GetMediaFileAbort - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (TARVIK_CheckHandle(handle, ZERC_TAG_MEDIAFILE_QUERY) != ZERC_OK) {
        ZERC_LOG_WARNING("ZERC_GetMediaFileAbort - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    return ZERC_OK;
}

ZRESULT Zerc_GetMediaFileClose(void** handle)
{
    if (!handle) {
        ZERC_LOG_WARNING("ZERC_GetMediaFileClose - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (TARVIK_CheckHandle(*handle, ZERC_TAG_MEDIAFILE_QUERY) != ZERC_OK) {
        ZERC_LOG_WARNING("ZERC_GetMediaFileClose - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    CMediafileRetriever* r = static_cast<CMediafileRetriever*>(*handle);
    r->m_dwTag = 0;
    delete r;
    *handle = nullptr;
    return ZERC_OK;
}
