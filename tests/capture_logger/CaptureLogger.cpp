// Capture logger: implements the logging library's client contract and appends one line per event to
// the file named by PRAX_CAPTURE_FILE:
//   REGISTER <name> <id>
//   OPTION <code> <text value or ->
//   REC <level> <module id> <file name>:<line> <text, newlines written as \n>
//   ERROR check-without-output      a passing check was followed by another check, not by its output
//   ERROR output-without-check      an output call without a passing check before it
// PRAX_CAPTURE_OFF lists levels (comma-separated) whose checks answer 25 (level off).
#include "PraxLogTrace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Guards the state below. The entry points hold it while they call append, so lines from different
// threads do not mix.
std::mutex g_mutex;
// True from a passing check until its output. The check stores word, file and line because the
// output call receives only the format and its arguments.
bool g_pending = false;
uint64_t g_word = 0;
std::string g_file;
int g_line = 0;
std::vector<std::string> g_modules; // index i holds id 2049 + i

// The file is opened and closed for each line, so lines already written survive if the process
// dies later.
void append(const std::string& line)
{
    const char* path = std::getenv("PRAX_CAPTURE_FILE");
    if (!path || !*path)
        return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

bool levelOff(int level)
{
    const char* off = std::getenv("PRAX_CAPTURE_OFF");
    if (!off)
        return false;
    std::string s(off);
    size_t pos = 0;
    // For "10,,20" pos runs 0, 3, 4 and then 7, which ends the loop. The empty item at 3 would
    // read as level 0, so comma > pos keeps it from matching.
    while (pos <= s.size()) {
        size_t comma = s.find(',', pos);
        if (comma == std::string::npos)
            comma = s.size();
        if (std::atoi(s.substr(pos, comma - pos).c_str()) == level && comma > pos)
            return true;
        pos = comma + 1;
    }
    return false;
}

int32_t chk(void* handle, uint64_t word, void*, const char* file, int32_t line)
{
    if (!handle)
        return LT_ERR_NO_HANDLE;
    std::lock_guard<std::mutex> lock(g_mutex);
    // A level that is off returns before the pending state is touched, so no output is expected
    // for it and an earlier check stays pending.
    if (levelOff(static_cast<int>(word & 0xFF)))
        return LT_ERR_LEVEL_OFF;
    if (g_pending)
        append("ERROR check-without-output");
    g_pending = true;
    g_word = word;
    // Keeps what follows the last slash: "src/a/Log.cpp" becomes "Log.cpp". A null file gives an
    // empty name.
    const char* base = file ? std::strrchr(file, '/') : nullptr;
    g_file = base ? base + 1 : (file ? file : "");
    g_line = line;
    return LT_OK;
}

int32_t output(void* handle, const char* format, va_list args)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_pending) {
        append("ERROR output-without-check");
        return LT_OK;
    }
    g_pending = false;
    char text[10234];
    // Text longer than 10233 characters is cut; the last byte is for the terminator.
    vsnprintf(text, sizeof(text), format, args);
    std::string escaped;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n')
            escaped += "\\n";
        else
            escaped += *p;
    }
    // The low 8 bits of the word are the level, the next 13 the module id: 0x80102 gives level 2
    // and module 2049.
    append("REC " + std::to_string(g_word & 0xFF) + " " + std::to_string((g_word >> 8) & 0x1FFF) + " " + g_file +
           ":" + std::to_string(g_line) + " " + escaped);
    return LT_OK;
}

int32_t setOption(void* handle, int32_t option, void* value, void* extra)
{
    if (!handle)
        return LT_ERR_NO_HANDLE;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (option == LT_OPT_REGISTER_MODULE) {
        const std::string name = value ? static_cast<const char*>(value) : "";
        int32_t id = 0;
        for (size_t i = 0; i < g_modules.size(); ++i) {
            // A stored name matches any name that begins with it: after "Core", "CoreNet" gets the
            // same id. This also finds names again that were cut to 64 characters.
            if (!g_modules[i].empty() && name.compare(0, g_modules[i].size(), g_modules[i]) == 0) {
                id = static_cast<int32_t>(2049 + i);
                break;
            }
        }
        if (!id && !name.empty()) {
            g_modules.push_back(name.substr(0, 64));
            // The size is read after the push, so the first module gets 2048 + 1 = 2049, in step
            // with the lookup above.
            id = static_cast<int32_t>(2048 + g_modules.size());
        }
        if (extra)
            *static_cast<int32_t*>(extra) = id;
        append("REGISTER " + name + " " + std::to_string(id));
    } else if (option == LT_OPT_SETTINGS_FILE || option == LT_OPT_LOG_FOLDER) {
        append("OPTION " + std::to_string(option) + " " + (value ? static_cast<const char*>(value) : "-"));
    } else {
        // The value is not read here, since only the two options above are known to carry text.
        append("OPTION " + std::to_string(option) + " -");
    }
    return LT_OK;
}

// Only its address matters: it gives callers a handle that is not null, which chk and setOption
// require.
int g_handleStorage = 1;

} // namespace

extern "C" {

// The initialisers are positional, so their order has to follow the fields of tLogTraceInterface.
__attribute__((visibility("default"))) tLogTraceInterface g_tGlobalInterface = {
    &g_handleStorage, nullptr, nullptr, nullptr, nullptr, nullptr, &setOption,
    nullptr,          nullptr, nullptr, nullptr, &chk,    &output};

// Hands out the one static record, which the caller must not free. A folder given here goes
// through setOption and so leaves an OPTION line in the capture.
__attribute__((visibility("default"))) int32_t LogTrace_GetGlobalObject(const char* folder,
                                                                      tLogTraceInterface** record)
{
    if (record)
        *record = &g_tGlobalInterface;
    if (folder)
        setOption(g_tGlobalInterface.handle, LT_OPT_LOG_FOLDER, const_cast<char*>(folder), nullptr);
    return 0;
}
}
