#pragma once
// Loading of the outside database module and the two holders that open a database file through its
// function table and are sure to close it again.

#include "QUERNA_SQLite.h"
#include "ZercStatus.h"

#include <initializer_list>
#include <string>

// Database module kinds: only SQLite through libQUERNA_SQLite is offered.
enum EZERC_DBMS_TYPE { eZercDBMS_SQLite = 0 };

// Status the module's fetch entries answer when no row is left (bit 31 clear: not a failure).
#define ZERC_DB_NO_MORE_ROWS ((ZRESULT)0x004C0000)

// Column kinds of the bind and read-column entries.
#define ZERC_DB_COL_INT16 2u
#define ZERC_DB_COL_INT32 3u
#define ZERC_DB_COL_INT64 4u
#define ZERC_DB_COL_TEXT 5u

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

// A module status (32 bits) as a library status.
inline ZRESULT DBStatus(QUERNA_STATUS status)
{
    return static_cast<ZRESULT>(static_cast<uint64_t>(status));
}

// Prepares a table for the module: zeroed, size word 240.
void InitDBMSFunctionTable(TQUERNASO_WORKING_FN* table);

// Opens the module by file name (the loader's search path, lazy binding) and lets its entry point fill
// `table`. Kind other than 0: 0x80431203; module not found: 0x80431206; entry point missing: 0x80431207
// (module closed); an entry point answering a failure: that status (module closed). On success the
// library handle is stored in *library; on failure *library is not touched.
ZRESULT LoadDBMSLibrary(uint32_t kind, TQUERNASO_WORKING_FN* table, void** library);
void FreeDBMSLibrary(void* library);

// One connection (flag 1: an existing file only) for the holder's lifetime. It reports no status: test
// GetConnection() for non-NULL.
class ConnectionKeeper {
public:
    ConnectionKeeper(const TQUERNASO_WORKING_FN* table, const std::string& path);
    ~ConnectionKeeper();
    ConnectionKeeper(const ConnectionKeeper&) = delete;
    ConnectionKeeper& operator=(const ConnectionKeeper&) = delete;

    void* GetConnection() const { return m_connection; }
    const TQUERNASO_WORKING_FN* GetTable() const { return m_table; }

private:
    const TQUERNASO_WORKING_FN* m_table;
    void* m_connection;
};

// One connection and one statement for the holder's lifetime; both NULL when either could not be made.
// `connectFlags` are the module's connect flags (an existing file only, unless told otherwise).
class ConnectionStatementKeeper {
public:
    ConnectionStatementKeeper(const TQUERNASO_WORKING_FN* table, const std::string& path,
                              uint32_t connectFlags = QUERNA_CONNECT_EXISTING);
    ~ConnectionStatementKeeper();
    ConnectionStatementKeeper(const ConnectionStatementKeeper&) = delete;
    ConnectionStatementKeeper& operator=(const ConnectionStatementKeeper&) = delete;

    void* GetConnection() const { return m_connection; }
    void* GetStatement() const { return m_statement; }
    const TQUERNASO_WORKING_FN* GetTable() const { return m_table; }
    // Hands both over to the caller, who closes them from now on; the holder keeps nothing.
    void Detach(void*& connection, void*& statement);

private:
    const TQUERNASO_WORKING_FN* m_table;
    void* m_connection;
    void* m_statement;
};

// One row written by a fixed text with numbered parameters ("?1", "?2", ...; never inside a literal) on
// the connection it is given, again and again with other values. Its statement is made on that connection
// the first time and kept: the module compiles the text once, each row binds its values to it, and a
// value is stored exactly as given, whatever its characters. Release() lets the statement go; it must be
// called before the connection it was made on is closed (another connection makes another one). A module
// without the bind entry gets the values written into the text (numbers as they are, texts quoted) and
// run as plain text. Run answers the module's status, E_ZERC_DB_ACCESS for a NULL connection.
class CRowWriter {
public:
    // A value for one parameter: an integer, or a text that must outlive the Run call.
    struct Value {
        Value(int64_t n) : number(n) {}
        Value(const std::string& t) : text(&t) {}
        int64_t number = 0;
        const std::string* text = nullptr;
    };

    CRowWriter(const TQUERNASO_WORKING_FN* table, std::string sql) : m_table(table), m_sql(std::move(sql)) {}
    ~CRowWriter() { Release(); }
    CRowWriter(const CRowWriter&) = delete;
    CRowWriter& operator=(const CRowWriter&) = delete;

    // Value i for parameter i + 1.
    ZRESULT Run(void* connection, std::initializer_list<Value> values);
    void Release();
    const std::string& Text() const { return m_sql; }

private:
    const TQUERNASO_WORKING_FN* m_table;
    std::string m_sql;
    void* m_connection = nullptr;
    void* m_statement = nullptr;
};

// Whether an open day database keeps zone and daylight-saving columns in seconds: its info value
// "zerc_version_major" is above 11. A NULL connection, a missing table or key give false.
bool IsTZDSOffsetDB(const TQUERNASO_WORKING_FN* table, void* connection);

}}}} // namespace KRVN::SDK::Zerc::Utility
