// Schema check and upgrade of day databases of earlier generations, and naming files aside.
#include "ZercDBUpgrade.h"

#include "ZercDBInfo.h"
#include "ZercDBModule.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"

#include <boost/filesystem/operations.hpp>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc {

namespace {

ZRESULT Run(const TQUERNASO_WORKING_FN* table, void* connection, const char* sql)
{
    return Utility::DBStatus(table->pfExecute(connection, sql, std::strlen(sql)));
}

// Runs the statements in order; the first non-zero status ends the chain.
ZRESULT RunAll(const TQUERNASO_WORKING_FN* table, void* connection, const char* const* statements, size_t count)
{
    for (size_t i = 0; i < count && statements[i]; ++i) {
        const ZRESULT sc = Run(table, connection, statements[i]);
        if (sc != ZERC_OK)
            return sc;
    }
    return ZERC_OK;
}

ZRESULT Count(const TQUERNASO_WORKING_FN* table, void* connection, const char* sql, uint64_t& value)
{
    value = 0;
    const ZRESULT sc = Utility::GetQWORDValueFromDB(table, connection, sql, &value);
    return sc == ZERC_DB_NO_MORE_ROWS ? ZERC_OK : sc;
}

// A failure that makes the check stop at once: the transaction may be gone, or the file cannot be read.
struct Abort {
    ZRESULT status;
};

void StopIfUnavailable(ZRESULT sc)
{
    if (sc != ZERC_OK && IsDBUnavailable(sc))
        throw Abort{sc};
}

// Steps 1 to 4 of the check on an open transaction; true when the database is good.
bool CheckSteps(const TQUERNASO_WORKING_FN* table, void* connection, const fs::path& dbPath, ZRESULT& failure)
{
    uint64_t count = 0;
    ZRESULT sc = Count(table, connection, "SELECT COUNT(type) FROM sqlite_master WHERE name = 'info'", count);
    StopIfUnavailable(sc);
    if (sc != ZERC_OK || count == 0) {
        sc = Utility::CreateInfoTable(table, connection);
        StopIfUnavailable(sc);
        if (sc != ZERC_OK)
            ZERC_LOG_WARNING("InitDB - create info table failed: 0x%x", unsigned(sc));
    }

    bool tablesGood = false;
    sc = Count(table, connection, "SELECT COUNT(type) FROM sqlite_master WHERE name = 'sqlite_sequence'", count);
    StopIfUnavailable(sc);
    if (sc != ZERC_OK || count == 0) {
        ZERC_LOG_MESSAGE("InitDB - will update following oldest type DB: %s", dbPath.c_str());
        // The transaction has written nothing to the file yet: the copy is the database as it was.
        Utility::BackupOldDB(dbPath);
        sc = UpdateDBTable(table, connection);
        StopIfUnavailable(sc);
        tablesGood = sc == ZERC_OK;
        if (!tablesGood)
            failure = sc;
    } else {
        sc = Count(table, connection, "SELECT COUNT(name) FROM sqlite_master WHERE name = 'idx_ev_eventid'", count);
        StopIfUnavailable(sc);
        if (sc == ZERC_OK && count == 0)
            StopIfUnavailable(AddEventTableTZCol(table, connection, true));  // logged; does not decide
        sc = Count(table, connection, "SELECT COUNT(status) FROM timeinterval", count);
        StopIfUnavailable(sc);
        if (sc == ZERC_OK) {
            tablesGood = true;
        } else {
            sc = RunAll(table, connection, aszAddSQLiteTimeintervakInfoColumnCmd, 4);
            StopIfUnavailable(sc);
            if (sc != ZERC_OK) {
                ZERC_LOG_WARNING("InitDB - add timeinterval info column scRet: %x", unsigned(sc));
                failure = sc;
            }
            tablesGood = sc == ZERC_OK;
        }
    }
    const bool zonesGood = UpdateTZDSToOffset(table, connection);
    if (!zonesGood && failure == ZERC_OK)
        failure = E_ZERC_UPDATE_INTERVAL;
    return tablesGood && zonesGood;
}

} // namespace

bool IsDBUnavailable(ZRESULT status)
{
    const uint32_t s = uint32_t(status);
    if (s == QUERNA_E_NO_MEMORY)
        return true;
    if ((s & 0xFFFF0000u) != QUERNA_E_SQLITE_BASE)
        return false;
    switch (s & 0xFFu) {
    case 3:   // SQLITE_PERM
    case 5:   // SQLITE_BUSY
    case 6:   // SQLITE_LOCKED
    case 7:   // SQLITE_NOMEM
    case 8:   // SQLITE_READONLY
    case 10:  // SQLITE_IOERR
    case 13:  // SQLITE_FULL
    case 14:  // SQLITE_CANTOPEN
    case 15:  // SQLITE_PROTOCOL
        return true;
    default:
        return false;
    }
}

ZRESULT AddEventTableTZCol(const TQUERNASO_WORKING_FN* table, void* connection, bool createIndex)
{
    ZRESULT sc = RunAll(table, connection, aszAddSQLiteEventTZDSColumnCmd, 4);
    if (sc != ZERC_OK) {
        ZERC_LOG_WARNING("CLocationImpl::UpdateEventTable - add TZDS column scRet: %x", unsigned(sc));
        return sc;
    }
    if (createIndex && (sc = Run(table, connection, "CREATE INDEX idx_ev_eventid ON event (eventid ASC)")) != ZERC_OK) {
        ZERC_LOG_WARNING("CLocationImpl::UpdateEventTable - create index scRet: %x", unsigned(sc));
        return sc;
    }
    if ((sc = RunAll(table, connection, aszUpdateSQLiteEventTZDSColumnCmd, 4)) != ZERC_OK) {
        ZERC_LOG_WARNING("CLocationImpl::UpdateEventTable - update TZDS column scRet: %x", unsigned(sc));
        return sc;
    }
    return ZERC_OK;
}

ZRESULT AddTimeintervalTableInfoCol(const TQUERNASO_WORKING_FN* table, void* connection)
{
    const ZRESULT sc = RunAll(table, connection, aszAddSQLiteTimeintervakInfoColumnCmd, 4);
    if (sc != ZERC_OK)
        ZERC_LOG_WARNING("AddTimeintervalTableInfoCol - add timeinterval info column scRet: %x", unsigned(sc));
    return sc;
}

ZRESULT UpdateDBTable(const TQUERNASO_WORKING_FN* table, void* connection)
{
    ZRESULT sc = RunAll(table, connection, aszCreateSQLiteTableCmd, 4);
    if (sc != ZERC_OK) {
        ZERC_LOG_WARNING("CLocationImpl::UpdateDBTable - create table scRet: %x", unsigned(sc));
        return sc;
    }
    if ((sc = RunAll(table, connection, aszCreateSQLiteIndexCmd, 6)) != ZERC_OK) {
        ZERC_LOG_WARNING("CLocationImpl::UpdateDBTable - create index scRet: %x", unsigned(sc));
        return sc;
    }
    if ((sc = AddEventTableTZCol(table, connection, false)) != ZERC_OK) {
        ZERC_LOG_WARNING("CLocationImpl::UpdateDBTable - update event table scRet: %x", unsigned(sc));
        return sc;
    }
    if ((sc = AddTimeintervalTableInfoCol(table, connection)) != ZERC_OK) {
        ZERC_LOG_WARNING("CLocationImpl::UpdateDBTable - update timeinterval table scRet: %x", unsigned(sc));
        return sc;
    }
    if ((sc = RunAll(table, connection, aszCopySQLiteTableCmd, 4)) != ZERC_OK) {
        ZERC_LOG_WARNING("CLocationImpl::UpdateDBTable - copy table scRet: %x", unsigned(sc));
        return sc;
    }
    if ((sc = RunAll(table, connection, aszDropSQLiteTableDBCmd, 4)) != ZERC_OK) {
        ZERC_LOG_WARNING("CLocationImpl::UpdateDBTable - drop table scRet: %x", unsigned(sc));
        return sc;
    }
    if ((sc = RunAll(table, connection, aszRenameSQLiteTableDBCmd, 4)) != ZERC_OK) {
        ZERC_LOG_WARNING("CLocationImpl::UpdateDBTable - rename table scRet: %x", unsigned(sc));
        return sc;
    }
    return ZERC_OK;
}

bool UpdateTZDSToOffset(const TQUERNASO_WORKING_FN* table, void* connection)
{
    if (Utility::IsTZDSOffsetDB(table, connection))
        return true;
    ZRESULT sc = Run(table, connection, aszZoneIndexToOffsetCmd[0]);
    if (sc != ZERC_OK) {
        ZERC_LOG_WARNING("UpdateTZDSToOffset - update timeinterval TZDS failed scRet: %x", unsigned(sc));
        return false;
    }
    sc = Run(table, connection, aszZoneIndexToOffsetCmd[1]);
    if (sc != ZERC_OK) {
        ZERC_LOG_WARNING("UpdateTZDSToOffset - update event TZDS failed scRet: %x", unsigned(sc));
        return false;
    }
    return true;
}

EDayDBCheck CheckDayDB(const TQUERNASO_WORKING_FN* table, const fs::path& dbPath, ZRESULT& status)
{
    status = ZERC_OK;
    void* connection = nullptr;
    ZRESULT sc = Utility::DBStatus(table->pfInitConnection(0, &connection, 0));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("InitDB - DB: %s init connection failed scRet: %x", dbPath.c_str(), unsigned(sc));
        status = sc;
        return EDayDBCheck::Unavailable;
    }
    EDayDBCheck result = EDayDBCheck::Bad;
    sc = Utility::DBStatus(table->pfConnect(connection, dbPath.c_str(), "", "", QUERNA_CONNECT_EXISTING));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("InitDB - DB: %s connect failed scRet: %x", dbPath.c_str(), unsigned(sc));
        status = sc;
        // Only a file that SQLite calls no database (or damaged) is given up; any other refusal to open
        // may pass, and the file is left alone.
        const uint32_t code = uint32_t(sc) & 0xFFu;
        const bool notADatabase = (uint32_t(sc) & 0xFFFF0000u) == QUERNA_E_SQLITE_BASE && (code == 26 || code == 11);
        result = notADatabase ? EDayDBCheck::Bad : EDayDBCheck::Unavailable;
        table->pfReleaseConnection(&connection);
        return result;
    }
    bool inTransaction = false;
    try {
        sc = Utility::DBStatus(table->pfBeginTrans(connection));
        if (sc != ZERC_OK) {
            // Not a word about the content yet: whatever kept the transaction from starting may pass.
            status = sc;
            ZERC_LOG_WARNING("InitDB - DB: %s begin transaction failed scRet: %x", dbPath.c_str(), unsigned(sc));
            table->pfDisconnect(connection);
            table->pfReleaseConnection(&connection);
            return EDayDBCheck::Unavailable;
        }
        inTransaction = true;
        ZRESULT failure = ZERC_OK;
        if (!CheckSteps(table, connection, dbPath, failure)) {
            status = failure ? failure : E_ZERC_UPDATE_INTERVAL;
            result = EDayDBCheck::Bad;
        } else if (!Utility::SetZercVersionToDB(table, connection)) {
            // Without the stamp the zones would be converted again at the next open.
            status = E_ZERC_UPDATE_INTERVAL;
            result = EDayDBCheck::Bad;
        } else {
            sc = Utility::DBStatus(table->pfCommit(connection));
            if (sc != ZERC_OK)
                throw Abort{sc};
            inTransaction = false;
            result = EDayDBCheck::Good;
        }
    } catch (const Abort& abort) {
        status = abort.status;
        result = IsDBUnavailable(abort.status) ? EDayDBCheck::Unavailable : EDayDBCheck::Bad;
    }
    if (inTransaction)
        table->pfRollback(connection);
    if (result != EDayDBCheck::Good)
        ZERC_LOG_WARNING("InitDB - check of DB: %s failed scRet: %x (%s), nothing changed", dbPath.c_str(),
                         unsigned(status), result == EDayDBCheck::Unavailable ? "unavailable" : "not usable");
    table->pfDisconnect(connection);
    table->pfReleaseConnection(&connection);
    return result;
}

bool NameAside(const fs::path& path, const std::string& suffix, bool firstPlain, bool keep, fs::path& aside,
               std::string& error)
{
    const fs::path journal = path.string() + "-journal";
    for (unsigned n = firstPlain ? 0 : 1; n < 10000; ++n) {
        const fs::path candidate = path.string() + suffix + (n ? "." + std::to_string(n) : std::string());
        boost::system::error_code ec;
        if (fs::exists(fs::symlink_status(candidate, ec)))
            continue;
        if (::link(path.c_str(), candidate.c_str()) == 0) {
            if (!keep) {
                // A journal left beside the old name would be played back into the next file of that name.
                if (fs::exists(journal, ec))
                    fs::rename(journal, candidate.string() + "-journal", ec);
                if (::unlink(path.c_str()) != 0) {
                    error = std::strerror(errno);
                    ::unlink(candidate.c_str());
                    return false;
                }
            }
            aside = candidate;
            return true;
        }
        const int e = errno;
        if (e == EEXIST)
            continue;
        if (keep || (e != EPERM && e != ENOTSUP && e != EXDEV && e != EMLINK)) {
            error = std::strerror(e);
            return false;
        }
        // A file system without hard links: a rename to the free name.
        if (fs::exists(journal, ec))
            fs::rename(journal, candidate.string() + "-journal", ec);
        if (::rename(path.c_str(), candidate.c_str()) != 0) {
            error = std::strerror(errno);
            return false;
        }
        aside = candidate;
        return true;
    }
    error = "no free name";
    return false;
}

}}} // namespace KRVN::SDK::Zerc
