// Format-version and friendly-name rows of the info table.
#include "ZercDBInfo.h"

#include "ZercDBModule.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"

#include <cstring>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

namespace {

// The log wording of one caller, one text per step that can fail, so that both setters share a
// single write path and their log lines still tell them apart.
struct InfoTexts {
    const char* where;
    const char* checkTable;
    const char* createTable;
    const char* checkKey;
    const char* modifyKey;
};

// Looks the key up, creating the info table when it is missing, then updates or inserts `sqlValue` (an
// SQL literal).
bool WriteInfoKey(const TQUERNASO_WORKING_FN* table, void* connection, const char* key,
                  const std::string& sqlValue, const InfoTexts& texts)
{
    if (!table || !connection)
        return false;
    // COUNT answers 0 for a missing table instead of failing, so an error here means that the
    // database itself could not be queried.
    uint64_t count = 0;
    ZRESULT sc = GetQWORDValueFromDB(table, connection,
                                     "SELECT COUNT(type) FROM sqlite_master WHERE name = 'info'", &count);
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("%s - %s scRet: %x", texts.where, texts.checkTable, static_cast<unsigned>(sc));
        return false;
    }
    if (count == 0) {
        // A table made here is not undone by this function when a later step fails; the next call
        // then finds it and goes on from the key lookup.
        sc = CreateInfoTable(table, connection);
        if (ZERC_FAILED(sc)) {
            ZERC_LOG_WARNING("%s - %s scRet: %x", texts.where, texts.createTable, static_cast<unsigned>(sc));
            return false;
        }
    }
    const std::string quotedKey = QuoteSQLText(key);
    // Cleared so that the answer about the table cannot pass for the answer about the key.
    count = 0;
    const std::string countSql = "SELECT COUNT(value) FROM info WHERE key = " + quotedKey;
    sc = GetQWORDValueFromDB(table, connection, countSql.c_str(), &count);
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("%s - %s scRet: %x", texts.where, texts.checkKey, static_cast<unsigned>(sc));
        return false;
    }
    // The info table has no unique key, so the lookup decides between the two statements;
    // inserting every time would pile up rows for one key. UPDATE changes every row that has the
    // key.
    const std::string sql = count != 0
                                ? "UPDATE info SET value = " + sqlValue + " WHERE key = " + quotedKey
                                : "INSERT INTO info(key, value) VALUES(" + quotedKey + ", " + sqlValue + ")";
    sc = DBStatus(table->pfExecute(connection, sql.c_str(), sql.size()));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("%s - %s scRet: %x", texts.where, texts.modifyKey, static_cast<unsigned>(sc));
        return false;
    }
    return true;
}

} // namespace

bool SetZercVersionToDB(const TQUERNASO_WORKING_FN* table, void* connection)
{
    ZERC_LOG_MESSAGE("SetZercVersionToDB - %u", ZERC_DB_FORMAT_VERSION);
    static const InfoTexts texts = {"SetZercVersionToDB", "check info table failed", "create info table failed",
                                    "check version key failed", "modify version key failed"};
    // The value column is TEXT, so the number is written as the literal '14'; readers cast it back
    // to an integer.
    return WriteInfoKey(table, connection, szInfoKeyVersionMajor, "'" + std::to_string(ZERC_DB_FORMAT_VERSION) + "'",
                        texts);
}

bool SetLocationFriendlyName(const TQUERNASO_WORKING_FN* table, void* connection, const std::string& name)
{
    ZERC_LOG_MESSAGE("SetLocationFriendlyName - %s", name.c_str());
    static const InfoTexts texts = {"SetLocationFriendlyName", "check info table failed", "create info table failed",
                                    "check friendlyname key failed", "modify friendlyname key failed"};
    // The name is free text, so it is quoted here: WriteInfoKey puts the value into the statement
    // unchanged.
    return WriteInfoKey(table, connection, szInfoKeyFriendlyName, QuoteSQLText(name), texts);
}

bool IsNeedCheckFirstUnitSec(const TQUERNASO_WORKING_FN* table, const boost::filesystem::path& path)
{
    // Opens an existing file only, so asking about a missing database does not create one; the
    // connection closes on every return.
    ConnectionKeeper keeper(table, path.string());
    if (!keeper.GetConnection())
        return false;
    uint64_t version = 0;
    const std::string sql = "SELECT CAST(value AS INT) FROM info WHERE key = " + QuoteSQLText(szInfoKeyVersionMajor);
    // The status is not needed: version starts at 0, and a query that stores nothing leaves it
    // there, which counts as an old database.
    GetQWORDValueFromDB(table, keeper.GetConnection(), sql.c_str(), &version);
    // Compared as signed: a stored -1 arrives as a huge unsigned number, but is below 3 again
    // after the cast.
    return static_cast<int64_t>(version) < 3;
}

}}}} // namespace KRVN::SDK::Zerc::Utility
