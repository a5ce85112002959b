// zerc_make_databases <folder>: makes the databases that the recording library expects but never
// creates itself: <folder>/ZercDB/storages.db, recycle.db and dbtemplate.meta, from the SQL texts shipped
// in storage/sql. Existing files keep their rows; the statements only add what is missing.
#include "ZercSetupSQL.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool Run(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s: %s\n", path.c_str(), db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return false;
    }
    char* error = nullptr;
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error ? error : "failed");
    sqlite3_free(error);
    return sqlite3_close(db) == SQLITE_OK && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/ZercDB";
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "cannot make %s: %s\n", folder.c_str(), std::strerror(errno));
        return 1;
    }
    const bool ok = Run(folder + "/storages.db", kStoragesSQL) && Run(folder + "/recycle.db", kRecycleSQL) &&
                    Run(folder + "/dbtemplate.meta", kMetaTemplateSQL);
    return ok ? 0 : 1;
}
