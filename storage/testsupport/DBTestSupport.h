#pragma once
// Shared helpers of the database tests: temporary folders, captured GLib log lines, the loaded module
// and direct SQLite reads for checking what the library wrote.

#include "ZercDBModule.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include <mutex>
#include <string>
#include <vector>

namespace zerc_test {

namespace fs = boost::filesystem;

// A fresh folder under /tmp, removed with everything in it at the end.
class TempDir {
public:
    TempDir()
    {
        char pattern[] = "/tmp/zerc_db_test_XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempDir()
    {
        boost::system::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

// Works inside a temporary folder for the lifetime of the object.
class TempWorkingDir : public TempDir {
public:
    TempWorkingDir() : m_previous(fs::current_path()) { fs::current_path(path()); }
    ~TempWorkingDir() { fs::current_path(m_previous); }

private:
    fs::path m_previous;
};

struct LogLine {
    GLogLevelFlags level;
    std::string text;
};

// Collects the library's log lines (domain "zerc") while it lives.
class LogCapture {
public:
    LogCapture()
    {
        m_id = g_log_set_handler("zerc",
                                 static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                                 &LogCapture::handler, this);
    }
    ~LogCapture() { g_log_remove_handler("zerc", m_id); }

    const std::vector<LogLine>& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }
    size_t count(const std::string& text) const
    {
        size_t n = 0;
        for (const auto& l : m_lines)
            n += l.text == text ? 1 : 0;
        return n;
    }
    size_t countPrefix(const std::string& prefix) const
    {
        size_t n = 0;
        for (const auto& l : m_lines)
            n += l.text.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
        return n;
    }
    std::string dump() const
    {
        std::string all;
        for (const auto& l : m_lines)
            all += "  [" + std::to_string(l.level) + "] " + l.text + "\n";
        return all;
    }

private:
    static void handler(const gchar*, GLogLevelFlags level, const gchar* message, gpointer self)
    {
        // Library calls may log from several threads at once.
        LogCapture* capture = static_cast<LogCapture*>(self);
        std::lock_guard<std::mutex> lock(capture->m_lock);
        capture->m_lines.push_back({level, message ? message : ""});
    }
    guint m_id = 0;
    std::mutex m_lock;
    std::vector<LogLine> m_lines;
};

// The database module, loaded the way the library loads it.
class LoadedModule {
public:
    LoadedModule()
    {
        KRVN::SDK::Zerc::Utility::InitDBMSFunctionTable(&table);
        status = KRVN::SDK::Zerc::Utility::LoadDBMSLibrary(0, &table, &library);
    }
    ~LoadedModule() { KRVN::SDK::Zerc::Utility::FreeDBMSLibrary(library); }
    const TQUERNASO_WORKING_FN* fn() const { return &table; }

    TQUERNASO_WORKING_FN table;
    void* library = nullptr;
    ZRESULT status = -1;
};

// Direct SQLite access for checking results; `bound` holds the values of "?1", "?2" ... when the text has
// parameters.
inline std::vector<std::vector<std::string>> Query(const std::string& path, const std::string& sql,
                                                   const std::vector<int64_t>& bound = {})
{
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    // Read-write (never create): a transaction that a killed writer left in the journal is rolled back
    // here, as the file's next user would do; a read-only connection cannot read such a file at all.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << path;
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot prepare " << sql << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return rows;
    }
    for (size_t i = 0; i < bound.size(); ++i) {
        if (sqlite3_bind_int64(stmt, int(i) + 1, bound[i]) != SQLITE_OK)
            ADD_FAILURE() << "cannot bind ?" << i + 1 << " of " << sql;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const unsigned char* t = sqlite3_column_text(stmt, i);
            row.push_back(t ? reinterpret_cast<const char*>(t) : "<NULL>");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

inline void Exec(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Whether the database module is loaded in this process right now.
inline bool ModuleIsLoaded();

} // namespace zerc_test

#include <dlfcn.h>
inline bool zerc_test::ModuleIsLoaded()
{
    void* h = dlopen("libQUERNA_SQLite.so", RTLD_LAZY | RTLD_NOLOAD);
    if (!h)
        return false;
    dlclose(h);
    return true;
}
