// Loading of the database module and the connection holders.
#include "ZercDBModule.h"

#include "LibraryNames.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"

#include <dlfcn.h>

#include <cstring>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

void InitDBMSFunctionTable(TQUERNASO_WORKING_FN* table)
{
    std::memset(table, 0, sizeof *table);
    table->wSize = QUERNA_WORKING_FN_SIZE;
}

ZRESULT LoadDBMSLibrary(uint32_t kind, TQUERNASO_WORKING_FN* table, void** library)
{
    if (kind != eZercDBMS_SQLite)
        return E_ZERC_DBMS_KIND;
    if (!table || !library)
        return ERR_INVALID_ARG;

    char fileName[257] = {};
    char entryName[257] = {};
    std::strncpy(fileName, KESL_LIB_QUERNA_SQLITE, sizeof fileName - 1);
    std::strncpy(entryName, QUERNA_ENTRY_POINT_NAME, sizeof entryName - 1);

    void* module = dlopen(fileName, RTLD_LAZY);
    if (!module) {
        ZERC_LOG_WARNING("LoadDBMSLibrary(!win32) - dlopen Failed");
        return E_ZERC_DBMS_LOAD;
    }
    dlerror();
    void* symbol = dlsym(module, entryName);
    if (dlerror() != nullptr || !symbol) {
        ZERC_LOG_WARNING("LoadDBMSLibrary(!win32) - dlsym Failed");
        dlclose(module);
        return E_ZERC_DBMS_ENTRY;
    }
    PFN_GET_QUERNA_INTERFACE entry = nullptr;
    std::memcpy(&entry, &symbol, sizeof entry);
    const QUERNA_STATUS status = entry(table, QUERNA_INTERFACE_VERSION, 0);
    if (status != QUERNA_S_OK) {
        dlclose(module);
        return DBStatus(status);
    }
    *library = module;
    return ZERC_OK;
}

void FreeDBMSLibrary(void* library)
{
    if (library)
        dlclose(library);
}

ConnectionKeeper::ConnectionKeeper(const TQUERNASO_WORKING_FN* table, const std::string& path)
    : m_table(table), m_connection(nullptr)
{
    if (!table || !table->pfInitConnection)
        return;
    ZRESULT sc = DBStatus(table->pfInitConnection(0, &m_connection, 0));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("ConnectionKeeper - DB: %s Init Connection failed scRet: %x", path.c_str(),
                         static_cast<unsigned>(sc));
        m_connection = nullptr;
        return;
    }
    sc = DBStatus(table->pfConnect(m_connection, path.c_str(), "", "", QUERNA_CONNECT_EXISTING));
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("ConnectionKeeper - DB: %s Connect failed scRet: %x", path.c_str(),
                         static_cast<unsigned>(sc));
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
    m_connection = m_statement = nullptr;
}

bool IsTZDSOffsetDB(const TQUERNASO_WORKING_FN* table, void* connection)
{
    if (!table || !connection)
        return false;
    const std::string sql = "SELECT CAST(value AS INT) FROM info WHERE key = " +
                            QuoteSQLText(KRVN::SDK::Zerc::szInfoKeyVersionMajor);
    uint64_t version = 0;
    const ZRESULT sc = GetQWORDValueFromDB(table, connection, sql.c_str(), &version);
    // The value is a signed SQL integer: a negative version is no offset-form database.
    return sc == ZERC_OK && static_cast<int64_t>(version) > 11;
}

}}}} // namespace KRVN::SDK::Zerc::Utility
