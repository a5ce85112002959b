// Name and meta filters of the interval query come from the caller and become SQL conditions. For any
// filter and stored text (7-bit, no NUL), the condition must be one valid expression; "equal" must match
// exactly the same text, "contains" exactly the texts holding the filter (ASCII letters in either case,
// as LIKE folds them), so '%', '_', '\' and quotes match only themselves.
#include "ZercQuery.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

bool Matches(sqlite3* db, const std::string& condition)
{
    const std::string sql = "SELECT count(*) FROM t WHERE " + condition;
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt, &tail) != SQLITE_OK || !stmt || (tail && *tail))
        std::abort();
    if (sqlite3_step(stmt) != SQLITE_ROW)
        std::abort();
    const bool found = sqlite3_column_int(stmt, 0) == 1;
    sqlite3_finalize(stmt);
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static sqlite3* db = [] {
        sqlite3* h = nullptr;
        sqlite3_open(":memory:", &h);
        sqlite3_exec(h, "CREATE TABLE t(name TEXT)", nullptr, nullptr, nullptr);
        return h;
    }();
    // filter, byte 0x01, stored text
    std::string input(reinterpret_cast<const char*>(data), size);
    for (char& c : input)
        c = (c & 0x7F) ? char(c & 0x7F) : 'x';
    const size_t cut = input.find('\x01');
    const std::string filter = input.substr(0, cut);
    const std::string stored = cut == std::string::npos ? filter : input.substr(cut + 1);

    sqlite3_exec(db, "DELETE FROM t", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?1)", -1, &insert, nullptr);
    sqlite3_bind_text(insert, 1, stored.data(), int(stored.size()), SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_finalize(insert);

    if (Matches(db, KRVN::SDK::Zerc::IntervalTextCondition("name", filter, false)) != (stored == filter))
        std::abort();
    const bool holds = Lower(stored).find(Lower(filter)) != std::string::npos;
    if (Matches(db, KRVN::SDK::Zerc::IntervalTextCondition("name", filter, true)) != holds)
        std::abort();
    return 0;
}
