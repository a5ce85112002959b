// The location's settings: its friendly name (info key "friendly_name" of its day databases) and the
// name, status and meta texts of single intervals.
#include "ZercQuery.h"

#include "CLocationImpl.h"
#include "ZercDBHandle.h"
#include "ZercDBModule.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"

#include <cstring>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc {

// Tries the databases in the order given and stops at the first one that yields a value. A failed
// connection, statement or bind in one database only moves the search on to the next, so
// E_ZERC_NO_FRIENDLY_NAME means that none of them had a readable name.
ZRESULT GetLocationFriendlyName(const TQUERNASO_WORKING_FN* table, const std::vector<fs::path>& databases,
                                std::string& friendlyName)
{
    if (databases.empty())
        return E_ZERC_NO_FRIENDLY_NAME;
    const std::string sql = std::string("SELECT value FROM info WHERE key = ") + Utility::QuoteSQLText(szInfoKeyFriendlyName);
    for (const fs::path& db : databases) {
        Utility::ConnectionStatementKeeper keeper(table, db.string());
        void* stmt = keeper.GetStatement();
        if (!keeper.GetConnection() || !stmt)
            continue;
        if (ZERC_FAILED(Utility::DBStatus(table->pfPrepareStmt(stmt, sql.c_str(), sql.size()))) ||
            ZERC_FAILED(Utility::DBStatus(table->pfRunStmt(stmt))))
            continue;
        const char* value = nullptr;
        if (ZERC_FAILED(Utility::DBStatus(table->pfBindResultCol(stmt, 1, ZERC_DB_COL_TEXT, 0, &value))))
            continue;
        const ZRESULT sc = Utility::DBStatus(table->pfPreFetchStmt(stmt));
        // The end-of-rows status is tested beside the failure test, since a database without this
        // key still runs the query without error. Only a null value is skipped; an empty text
        // would count as found.
        if (ZERC_FAILED(sc) || sc == ZERC_DB_NO_MORE_ROWS || !value)
            continue;
        // The text is copied while keeper still holds the statement that supplied the pointer;
        // keeper is destroyed on return.
        friendlyName = value;
        return ZERC_OK;
    }
    return E_ZERC_NO_FRIENDLY_NAME;
}

// Finds the row by interval ID: the ID is split into the path of a day database and a serial
// within it, and the update then selects the row by that serial. A status other than ZERC_OK from
// the split goes back unchanged before any database is opened.
ZRESULT UpdateTimeintervalInfo(const t_zerc_db_handle* database, const std::string& location, uint64_t intervalId,
                               const std::string& column, const std::string& value)
{
    CStorageIdPathMap ids(database);
    fs::path dayDB;
    uint32_t serial = 0;
    const ZRESULT sc = ids.DecomposeIntervalID(location, intervalId, dayDB, serial);
    if (sc != ZERC_OK)
        return sc;
    Utility::ConnectionKeeper keeper(&database->tDBFunctions, dayDB.string());
    if (!keeper.GetConnection())
        return E_ZERC_UPDATE_INTERVAL;
    return Utility::UpdateTimeintervalInfo(database, keeper.GetConnection(), column, value, serial);
}

// Finds the row by its start time when no interval ID is at hand. A retriever searches around that
// instant, and the row it returns also names the day database to open for the update.
ZRESULT UpdateTimeintervalInfo(const t_zerc_db_handle* database, std::string location, const TZERC_TIMEPOINT* start,
                               const std::string& column, const std::string& value)
{
    if (!database || !start)
        return ERR_INVALID_ARG;
    // Both ends of the window are the same instant, which keeps the search to that point instead
    // of the location's whole span.
    TZERC_OPER_BOUNDARY window{};
    window.wSize = ZERC_SIZE_OPER_BOUNDARY;
    window.tStart = *start;
    window.tEnd = *start;
    TZERC_TIMEINTERVAL_QUERY query{};
    query.wSize = ZERC_SIZE_TIMEINTERVAL_QUERY;
    query.ptBoundary = &window;
    CFullTimeIntervalRetriever retriever(database, location);
    ZRESULT sc = retriever.Init(&query);
    if (sc != ZERC_OK)
        return sc;
    Utility::tZercQueryFullTimeIntervalInfo row;
    // The retriever may return an interval that is not the one meant, so seconds and milliseconds
    // must both match: for a start of 1000 s and 500 ms, a row starting at 1000 s and 0 ms is
    // passed over. Without a match the loop ends with the status of Next, which becomes the
    // result.
    for (;;) {
        if ((sc = retriever.Next(row)) != ZERC_OK)
            return sc;
        if (row.startRecord.dwSec == start->dwSec && row.startRecord.dwMSec == start->dwMSec)
            break;
    }
    Utility::ConnectionKeeper keeper(&database->tDBFunctions, row.database);
    if (!keeper.GetConnection())
        return E_ZERC_UPDATE_INTERVAL;
    return Utility::UpdateTimeintervalInfo(database, keeper.GetConnection(), column, value, *start);
}

// A nonzero interval ID takes precedence, and the start time is then ignored. With an ID of 0 the
// start time is used, and the overload for it rejects a null pointer.
ZRESULT SetIntervalInfo(const t_zerc_loc_handle* location, const TZERC_TIMEINTERVAL_MANAGEOPT* option,
                        const std::string& column, const std::string& value)
{
    if (option->qwIntervalID)
        return UpdateTimeintervalInfo(location->pDatabase, location->strLocation, option->qwIntervalID, column, value);
    return UpdateTimeintervalInfo(location->pDatabase, location->strLocation, option->ptStartTime, column, value);
}

}}} // namespace KRVN::SDK::Zerc

// Reports a failed listing and a failed lookup alike as E_ZERC_NO_FRIENDLY_NAME. Exceptions are
// not caught here, so callers need their own handler.
ZRESULT ZERC_aux_GetLocFriendlyName(const t_zerc_db_handle* database, const std::string& location, char* buffer,
                                    uint32_t size)
{
    if (!database || !buffer)
        return ERR_INVALID_ARG;
    KRVN::SDK::Zerc::Utility::DBPathList list;
    if (KRVN::SDK::Zerc::Utility::GetLatestDateDBList(database, location, list) != ZERC_OK)
        return E_ZERC_NO_FRIENDLY_NAME;
    std::string name;
    if (KRVN::SDK::Zerc::GetLocationFriendlyName(&database->tDBFunctions, list, name) != ZERC_OK)
        return E_ZERC_NO_FRIENDLY_NAME;
    // A name that does not fit whole is refused, never cut.
    if (name.size() >= size)
        return E_ZERC_NAME_BUFFER_TOO_SMALL;
    // The terminator is copied too: a name of 9 characters needs a size of at least 10. A size of
    // 0 has already been refused, even for an empty name.
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return ZERC_OK;
}

// Kind 1 reads the friendly name into buffer, kind 2 sets it from buffer. The size matters only
// for reading; for setting, buffer is passed on without a length.
ZRESULT Zerc_ManageLocSetting(t_zerc_loc_handle* location, int32_t kind, char* buffer, uint64_t size)
{
    if (!location)
        return ERR_INVALID_ARG;
    if (location->dwTag != ZERC_TAG_LOCATION || !location->pDatabase)
        return ERR_INVALID_HANDLE;
    if (!buffer || (kind != 1 && kind != 2))
        return ERR_INVALID_ARG;
    try {
        if (kind == 2)
            return ZERC_aux_SetLocFriendlyName(location, location->strLocation, buffer);
        return ZERC_aux_GetLocFriendlyName(location->pDatabase, location->strLocation, buffer, uint32_t(size));
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("ZERC_ManageLocSetting - got exception: %s", e.what());
        return E_ZERC_FILE_EXCEPTION;
    }
}

// The meaning of value depends on kind: for 1 and 3 it carries the address of a text, for 2 it is
// the status number itself.
ZRESULT Zerc_ManageTimeintervalSetting(t_zerc_loc_handle* location, const TZERC_TIMEINTERVAL_MANAGEOPT* option,
                                       uint32_t kind, uint64_t value)
{
    if (!location || !option)
        return ERR_INVALID_ARG;
    // The option must name the interval in at least one way, by ID or by start time, because
    // SetIntervalInfo has nothing else to find the row with.
    if (option->wSize != ZERC_SIZE_OPTION_RECORD || (!option->qwIntervalID && !option->ptStartTime))
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (location->dwTag != ZERC_TAG_LOCATION || !location->pDatabase)
        return ERR_INVALID_HANDLE;
    std::string column, text;
    switch (kind) {
    case 1:
    case 3: {
        const char* given = reinterpret_cast<const char*>(uintptr_t(value));
        if (!given)
            return ERR_INVALID_ARG;
        // The text must be null-terminated, since its length is taken from the terminator. With
        // the limit below, 1,022 bytes pass and 1,023 are refused.
        text = given;
        // The field holds 1,024 characters with the two quotes of the statement text.
        if (text.size() + 2 > 1024)
            return E_ZERC_INTERVAL_TEXT_TOO_LONG;
        column = kind == 1 ? "name" : "meta";
        break;
    }
    case 2:
        // A status of 0 is refused, so this call cannot reset a status to zero. Other numbers are
        // written as decimal text, 5 as "5".
        if (value == 0)
            return ERR_INVALID_ARG;
        column = "status";
        text = std::to_string(value);
        break;
    // Refusing other kinds keeps column to the three fixed names set above, so no text from the
    // caller becomes a column name.
    default:
        return ERR_INVALID_ARG;
    }
    try {
        return KRVN::SDK::Zerc::SetIntervalInfo(location, option, column, text);
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("ZERC_ManageTimeintervalSetting - got exception: %s", e.what());
        return E_ZERC_FILE_EXCEPTION;
    }
}
