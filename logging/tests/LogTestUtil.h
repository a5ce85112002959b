#pragma once
// Helpers shared by the logging library's tests: temporary folders, file reading and a logger made
// with LogTrace_Init that is released at the end of the test.

#include "PraxLogTrace.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lt {

inline void RemoveTree(const std::string& path)
{
    std::string cmd = "rm -rf '" + path + "'";
    if (system(cmd.c_str()) != 0)
        ADD_FAILURE() << "cannot remove " << path;
}

class TempDir {
public:
    TempDir()
    {
        char tmpl[] = "/tmp/praxlog-test-XXXXXX";
        const char* made = mkdtemp(tmpl);
        if (!made)
            ADD_FAILURE() << "mkdtemp failed";
        else
            m_path = made;
    }
    ~TempDir() { RemoveTree(m_path); }
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream ss(text);
    std::string line;
    while (std::getline(ss, line))
        lines.push_back(line);
    return lines;
}

inline size_t CountOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + what.size()))
        ++n;
    return n;
}

inline std::vector<std::string> ListDir(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline uint64_t Word(int32_t module, int32_t level)
{
    return static_cast<uint64_t>((static_cast<uint64_t>(module) << 8) | static_cast<uint64_t>(level));
}

// A logger of its own, released when the object goes. Tests that read a file while the logger still
// writes it ask for a flush after each record (the default here).
class Logger {
public:
    explicit Logger(const std::string& folder, bool flushEachRecord = true)
    {
        m_initResult = LogTrace_Init(folder.c_str(), &m_rec);
        if (m_initResult == LT_OK && flushEachRecord)
            Option(LT_OPT_FLUSH_EACH_TIME, 1);
    }
    ~Logger() { Release(); }
    void Release()
    {
        if (m_rec.handle)
            LogTrace_Release(&m_rec);
    }
    int32_t initResult() const { return m_initResult; }
    tLogTraceInterface& rec() { return m_rec; }
    void* handle() { return m_rec.handle; }

    int32_t Option(int32_t code, uintptr_t value, uintptr_t extra = 0)
    {
        return m_rec.LT_SetLogOption(m_rec.handle, code, reinterpret_cast<void*>(value),
                                     reinterpret_cast<void*>(extra));
    }
    int32_t OptionText(int32_t code, const char* text, void* extra = nullptr)
    {
        return m_rec.LT_SetLogOption(m_rec.handle, code, const_cast<char*>(text), extra);
    }
    int32_t Register(const char* name)
    {
        int32_t id = -1;
        OptionText(LT_OPT_REGISTER_MODULE, name, &id);
        return id;
    }
    std::string Folder()
    {
        char buf[300] = {};
        Option(LT_OPT_GET_LOG_FOLDER, reinterpret_cast<uintptr_t>(buf), sizeof(buf) - 1);
        return buf;
    }

    // The two-step protocol, as the clients' macros use it.
    int32_t Write(uint64_t word, const char* file, int32_t line, const char* format, ...)
        __attribute__((format(printf, 5, 6)))
    {
        int32_t rc = m_rec.LT_LogTraceChk(m_rec.handle, word, nullptr, file, line);
        if (rc != LT_OK)
            return rc;
        va_list args;
        va_start(args, format);
        rc = m_rec.LT_LogTraceOutput(m_rec.handle, format, args);
        va_end(args);
        return rc;
    }

    // The output step alone, for a check that already passed.
    int32_t Output(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        int32_t rc = m_rec.LT_LogTraceOutput(m_rec.handle, format, args);
        va_end(args);
        return rc;
    }

private:
    tLogTraceInterface m_rec{};
    int32_t m_initResult = -1;
};

} // namespace lt
