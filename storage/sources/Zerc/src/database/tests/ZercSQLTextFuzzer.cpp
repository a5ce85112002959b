// Texts from outside reach SQL only as literals made by QuoteSQLText, and dates are read by
// GetPreviousDateString. For any text without a NUL byte, the literal must read back as exactly that
// text and nothing more; the date reader must answer a date text or nothing, never fail.
#include "ZercDayDB.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace KRVN::SDK::Zerc::Utility;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static sqlite3* db = [] {
        sqlite3* h = nullptr;
        sqlite3_open(":memory:", &h);
        return h;
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    const size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);

    const std::string previous = GetPreviousDateString(text);
    if (!previous.empty() && (previous.size() != 10 || previous[4] != '-' || previous[7] != '-'))
        std::abort();

    const std::string sql = "SELECT " + QuoteSQLText(text);
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail) != SQLITE_OK || !stmt)
        std::abort(); // a quoted literal is always one valid statement
    if (tail && *tail)
        std::abort(); // nothing may follow the literal
    if (sqlite3_step(stmt) != SQLITE_ROW)
        std::abort();
    const unsigned char* back = sqlite3_column_text(stmt, 0);
    const int bytes = sqlite3_column_bytes(stmt, 0);
    if (static_cast<size_t>(bytes) != text.size() || (bytes > 0 && std::memcmp(back, text.data(), bytes) != 0))
        std::abort();
    sqlite3_finalize(stmt);
    return 0;
}
