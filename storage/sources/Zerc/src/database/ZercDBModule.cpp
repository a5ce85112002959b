// Loading of the database module and the connection holders.
#include "ZercDBModule.h"

#include "LibraryNames.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"

#include <dlfcn.h>

#include <cstring>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

// Must run before LoadDBMSLibrary, which hands the table to the module as it is. The size is set
// after the zeroing, which would wipe it. Entries that the module does not fill stay null, and
// later code tests for that, as CRowWriter does with pfBindParam.
void InitDBMSFunctionTable(TQUERNASO_WORKING_FN* table)
{
    std::memset(table, 0, sizeof *table);
    table->wSize = QUERNA_WORKING_FN_SIZE;
}

ZRESULT LoadDBMSLibrary(uint32_t kind, TQUERNASO_WORKING_FN* table, void** library)
{
    // The kind is checked before the pointers, so a wrong kind with null pointers still reports
    // the kind.
    if (kind != eZercDBMS_SQLite)
        return E_ZERC_DBMS_KIND;
    if (!table || !library)
        return ERR_INVALID_ARG;

    char fileName[257] = {};
    char entryName[257] = {};
    // One byte less than the zeroed buffer is copied, so a terminator remains even if the name is
    // cut at 256 characters.
    std::strncpy(fileName, KESL_LIB_QUERNA_SQLITE, sizeof fileName - 1);
    std::strncpy(entryName, QUERNA_ENTRY_POINT_NAME, sizeof entryName - 1);

    void* module = dlopen(fileName, RTLD_LAZY);
    if (!module) {
        ZERC_LOG_WARNING("LoadDBMSLibrary(!win32) - dlopen Failed");
        return E_ZERC_DBMS_LOAD;
    }
    // Clears any earlier loader error, so that the dlerror call after dlsym speaks of this lookup
    // alone.
    dlerror();
    void* symbol = dlsym(module, entryName);
    if (dlerror() != nullptr || !symbol) {
        ZERC_LOG_WARNING("LoadDBMSLibrary(!win32) - dlsym Failed");
        dlclose(module);
        return E_ZERC_DBMS_ENTRY;
    }
    PFN_GET_QUERNA_INTERFACE entry = nullptr;
    // Copies the bits because C++ does not guarantee a cast from an object pointer to a function
    // pointer.
    std::memcpy(&entry, &symbol, sizeof entry);
    const QUERNA_STATUS status = entry(table, QUERNA_INTERFACE_VERSION, 0);
    if (status != QUERNA_S_OK) {
        dlclose(module);
        return DBStatus(status);
    }
    *library = module;
    return ZERC_OK;
}

// Accepts null. The function table points into the module's code, so connections and statements
// must be closed and the table no longer used before this call.
void FreeDBMSLibrary(void* library)
{
    if (library)
        dlclose(library);
}

// Opens in two steps, init and then connect, and undoes the first when the second fails. A
// non-null m_connection therefore means connected, and the destructor relies on that.
ConnectionKeeper::ConnectionKeeper(const TQUERNASO_WORKING_FN* table, const std::string& path)
    : m_table(table), m_connection(nullptr)
{
    if (!table || !table->pfInitConnection)
        return;
    ZRESULT sc = DBStatus(table->pfInitConnection(0, &m_connection, 0));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("ConnectionKeeper - DB: %s Init Connection failed scRet: %x", path.c_str(),
                         static_cast<unsigned>(sc));
        // Whatever a failed init left in the pointer is dropped, so that the destructor does not
        // disconnect it.
        m_connection = nullptr;
        return;
    }
    sc = DBStatus(table->pfConnect(m_connection, path.c_str(), "", "", QUERNA_CONNECT_EXISTING));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("ConnectionKeeper - DB: %s Connect failed scRet: %x", path.c_str(),
                         static_cast<unsigned>(sc));
        // Never connected, so it is released without a disconnect.
        table->pfReleaseConnection(&m_connection);
        m_connection = nullptr;
    }
}

ConnectionKeeper::~ConnectionKeeper()
{
    if (m_connection) {
        m_table->pfDisconnect(m_connection);
        m_table->pfReleaseConnection(&m_connection);
    }
}

// Takes the same steps as ConnectionKeeper and then makes a statement. Either both pointers are
// set at the end or both are null, so callers may test just one.
ConnectionStatementKeeper::ConnectionStatementKeeper(const TQUERNASO_WORKING_FN* table, const std::string& path,
                                                     uint32_t connectFlags)
    : m_table(table), m_connection(nullptr), m_statement(nullptr)
{
    if (!table || !table->pfInitConnection)
        return;
    ZRESULT sc = DBStatus(table->pfInitConnection(0, &m_connection, 0));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("ConnectionStatementKeeper - DB: %s Init Connection failed scRet: %x", path.c_str(),
                         static_cast<unsigned>(sc));
        m_connection = nullptr;
        return;
    }
    sc = DBStatus(table->pfConnect(m_connection, path.c_str(), "", "", connectFlags));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("ConnectionStatementKeeper - DB: %s Connect failed scRet: %x", path.c_str(),
                         static_cast<unsigned>(sc));
        table->pfReleaseConnection(&m_connection);
        m_connection = nullptr;
        return;
    }
    sc = DBStatus(table->pfCreateStmt(m_connection, &m_statement));
    if (ZERC_FAILED(sc)) {
        // Here the connection is open, so it is disconnected before its release, unlike in the
        // failed connect above.
        table->pfDisconnect(m_connection);
        table->pfReleaseConnection(&m_connection);
        m_connection = nullptr;
        m_statement = nullptr;
        ZERC_LOG_WARNING("ConnectionStatementKeeper - DB: %s Create stmt failed scRet: %x", path.c_str(),
                         static_cast<unsigned>(sc));
    }
}

ConnectionStatementKeeper::~ConnectionStatementKeeper()
{
    // The statement belongs to the connection and has to go first.
    if (m_statement)
        m_table->pfReleaseStmt(&m_statement);
    if (m_connection) {
        m_table->pfDisconnect(m_connection);
        m_table->pfReleaseConnection(&m_connection);
    }
}

void ConnectionStatementKeeper::Detach(void*& connection, void*& statement)
{
    connection = m_connection;
    statement = m_statement;
    // With both pointers null the destructor does nothing. The caller needs the same function
    // table to close what it received, statement first.
    m_connection = m_statement = nullptr;
}

// Binds the values to a kept statement, or writes them into the text when the module has no bind
// entry. Both ways number the parameters from 1.
ZRESULT CRowWriter::Run(void* connection, std::initializer_list<Value> values)
{
    if (!connection)
        return E_ZERC_DB_ACCESS;
    if (!m_table->pfBindParam) {
        std::string sql;
        sql.reserve(m_sql.size() + 16 * values.size());
        for (size_t i = 0; i < m_sql.size(); ++i) {
            size_t end = i + 1;
            // Takes all the digits after the question mark, so "?12" is parameter 12 and not
            // parameter 1 followed by a 2.
            while (m_sql[i] == '?' && end < m_sql.size() && m_sql[end] >= '0' && m_sql[end] <= '9')
                ++end;
            const size_t index = end > i + 1 ? std::stoul(m_sql.substr(i + 1, end - i - 1)) : 0;
            // Ordinary characters, a lone "?" and numbers without a value are copied as they
            // stand.
            if (index == 0 || index > values.size()) {
                sql += m_sql[i];
                continue;
            }
            const Value& v = values.begin()[index - 1];
            // Goes to the output, while the loop reads only m_sql, so a value that itself contains
            // "?1" is not replaced again.
            sql += v.text ? QuoteSQLText(*v.text) : std::to_string(v.number);
            // The loop's own increment then lands on the first character after the digits: for
            // "?2" at position 10, end is 12 and i becomes 11.
            i = end - 1;
        }
        return DBStatus(m_table->pfExecute(connection, sql.c_str(), sql.size()));
    }
    // The old statement is released through its own connection, which must therefore still be open
    // at this point.
    if (m_statement && m_connection != connection)
        Release();
    ZRESULT sc = ZERC_OK;
    if (!m_statement) {
        sc = DBStatus(m_table->pfCreateStmt(connection, &m_statement));
        // A success status without a statement counts as a failure too, since there would be
        // nothing to prepare.
        if (ZERC_FAILED(sc) || !m_statement) {
            m_statement = nullptr;
            return ZERC_FAILED(sc) ? sc : E_ZERC_DB_ACCESS;
        }
        m_connection = connection;
    }
    // Prepared again for every row: the module keeps the compiled text on the statement that holds it,
    // and the row starts with nothing of the last one bound.
    sc = DBStatus(m_table->pfPrepareStmt(m_statement, m_sql.c_str(), m_sql.size()));
    uint32_t index = 0;
    for (const Value& v : values) {
        // Catches a failed prepare before the first bind as well as a failed bind, and keeps that
        // first error for the caller.
        if (ZERC_FAILED(sc))
            break;
        ++index;
        // The module is given addresses, of the caller's text or of the number inside `values`;
        // both outlive the run below.
        sc = v.text ? DBStatus(m_table->pfBindParam(m_statement, index, ZERC_DB_COL_TEXT, 0, v.text->c_str()))
                    : DBStatus(m_table->pfBindParam(m_statement, index, ZERC_DB_COL_INT64, 0, &v.number));
    }
    if (!ZERC_FAILED(sc))
        sc = DBStatus(m_table->pfRunStmt(m_statement));
    return sc;
}

// May be called repeatedly, since both pointers are cleared; the destructor calls it as well.
void CRowWriter::Release()
{
    if (m_statement)
        m_table->pfReleaseStmt(&m_statement);
    m_statement = nullptr;
    m_connection = nullptr;
}

bool IsTZDSOffsetDB(const TQUERNASO_WORKING_FN* table, void* connection)
{
    if (!table || !connection)
        return false;
    // The cast matters because the column is TEXT: as text "9" sorts after "11", while as a number
    // 9 is not above 11 and gives false.
    const std::string sql = "SELECT CAST(value AS INT) FROM info WHERE key = " +
                            QuoteSQLText(KRVN::SDK::Zerc::szInfoKeyVersionMajor);
    uint64_t version = 0;
    const ZRESULT sc = GetQWORDValueFromDB(table, connection, sql.c_str(), &version);
    // The value is a signed SQL integer: a negative version is no offset-form database.
    return sc == ZERC_OK && static_cast<int64_t>(version) > 11;
}

}}}} // namespace KRVN::SDK::Zerc::Utility
