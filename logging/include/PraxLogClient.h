#pragma once
// Client binding of the logging library, shared by the host program and the plug-in libraries.
//
// A client declares each of its log modules once in one source file:
//     PRAXLOG_DEFINE_MODULE(UIFramework)
// which defines, with C linkage and default visibility, g_ptTraceInfo<M>, g_nGivenModId<M>, the holder
// AUTOLOGGER_<M> (opens the library at load time, registers the module, closes the library at exit)
// and LocalTraceOutFunc<M>. Other files declare it with PRAXLOG_DECLARE_MODULE(M) and write with
//     PRAXLOG(M, LT_LEVEL_ERROR, "%s, Did not create tunnel to plugin server!", __func__);
// The arguments are evaluated only after the library's check passed, so a disabled level costs one
// check and nothing else; that check is a bit test of the library's level words (see
// tLogTraceLevelWords) in the client itself, with no call, while the module's record is the one the
// words were bound with.

#include "PraxLogTrace.h"
#include "LibraryNames.h"

#include <dlfcn.h>
#include <stdarg.h>

#define PRAXLOG_EXPORT __attribute__((visibility("default")))

#define PRAXLOG_DECLARE_MODULE(M)                                                                        \
    extern "C" PRAXLOG_EXPORT tLogTraceInterface* g_ptTraceInfo##M;                                       \
    extern "C" PRAXLOG_EXPORT int32_t g_nGivenModId##M;                                                   \
    extern "C" PRAXLOG_EXPORT void LocalTraceOutFunc##M(const char* format, ...)                          \
        __attribute__((format(printf, 1, 2)));

namespace praxlog {

// The level words of one record. A module whose record is replaced (a test's capturing record, a
// program's own logger) no longer matches `record` and checks through the call.
struct LevelGate {
    const tLogTraceInterface* record = nullptr;
    const tLogTraceLevelWords* words = nullptr;
};

// The gate of this binary's modules: bound to the process-wide record when a module binds it (every
// module of a process binds the same record).
inline LevelGate g_moduleGate;

// Opens the library by name, fetches the process-wide record and registers `name`. Returns the
// library handle (null when it cannot be opened); *record and *modId are written when available.
inline void* BindModule(const char* name, tLogTraceInterface** record, int32_t* modId)
{
    void* lib = dlopen(KESL_LIB_PRAXLOGUTL, RTLD_LAZY);
    if (!lib)
        return nullptr;
    tLogTraceInterface* rec = nullptr;
    auto get = reinterpret_cast<LogTrace_GetGlobalObject_t>(dlsym(lib, LT_ENTRY_GET_GLOBAL_OBJECT));
    if (get)
        get(nullptr, &rec);
    if (rec && rec->LT_SetLogOption)
        rec->LT_SetLogOption(rec->handle, LT_OPT_REGISTER_MODULE, const_cast<char*>(name), modId);
    *record = rec;
    return lib;
}

inline uint64_t LevelWord(int32_t modId, int32_t level)
{
    // Built in 32-bit signed arithmetic and widened with its sign, as the library expects.
    return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>((modId << 8) | level)));
}

// The level words of `rec` from the library `lib` (a dlopen handle, or RTLD_DEFAULT in a program that
// links it); none from a library without them.
inline void BindGate(void* lib, const tLogTraceInterface* rec, LevelGate* gate)
{
    auto get = reinterpret_cast<LogTrace_GetLevelWords_t>(dlsym(lib, LT_ENTRY_GET_LEVEL_WORDS));
    gate->words = get && rec && rec->handle ? get(rec->handle) : nullptr;
    gate->record = gate->words ? rec : nullptr;
}

// True when the level is off by the gate's words: no call needed.
inline bool OffByWords(const LevelGate* gate, const tLogTraceInterface* rec, int32_t modId, int32_t level)
{
    if (!gate || gate->record != rec || !rec || static_cast<uint32_t>(level) >= 64 ||
        static_cast<uint32_t>(modId) > LT_MODULE_MAX)
        return false;
    return !((__atomic_load_n(&gate->words->pass[modId], __ATOMIC_RELAXED) >> level) & 1);
}

inline bool Check(tLogTraceInterface* rec, int32_t modId, int32_t level, const char* file, int line,
                  const LevelGate* gate = nullptr)
{
    if (OffByWords(gate, rec, modId, level))
        return false;
    return rec && rec->handle && rec->LT_LogTraceChk &&
           rec->LT_LogTraceChk(rec->handle, LevelWord(modId, level), nullptr, file, line) == 0;
}

inline void OutputV(tLogTraceInterface* rec, const char* format, va_list args)
{
    if (rec && rec->handle && rec->LT_LogTraceOutput)
        rec->LT_LogTraceOutput(rec->handle, format, args);
}

// The per-module holder: binds at load time, closes the library at process exit / unload.
struct ModuleHolder {
    void* lib = nullptr;
    ModuleHolder(const char* name, tLogTraceInterface** record, int32_t* modId)
    {
        lib = BindModule(name, record, modId);
        if (*record)
            BindGate(lib, *record, &g_moduleGate);
    }
    ~ModuleHolder()
    {
        if (lib)
            dlclose(lib);
    }
    ModuleHolder(const ModuleHolder&) = delete;
    ModuleHolder& operator=(const ModuleHolder&) = delete;
};

} // namespace praxlog

#define PRAXLOG_DEFINE_MODULE(M)                                                                         \
    PRAXLOG_DECLARE_MODULE(M)                                                                             \
    extern "C" {                                                                                          \
    PRAXLOG_EXPORT tLogTraceInterface* g_ptTraceInfo##M = nullptr;                                         \
    PRAXLOG_EXPORT int32_t g_nGivenModId##M = 0;                                                           \
    }                                                                                                     \
    extern "C" PRAXLOG_EXPORT void LocalTraceOutFunc##M(const char* format, ...)                          \
    {                                                                                                     \
        va_list args;                                                                                     \
        va_start(args, format);                                                                           \
        praxlog::OutputV(g_ptTraceInfo##M, format, args);                                                 \
        va_end(args);                                                                                     \
    }                                                                                                     \
    praxlog::ModuleHolder AUTOLOGGER_##M(#M, &g_ptTraceInfo##M, &g_nGivenModId##M);

// Check-then-write: the arguments are evaluated only when the check passed.
#define PRAXLOG(M, LEVEL, ...)                                                                            \
    do {                                                                                                  \
        if (praxlog::Check(g_ptTraceInfo##M, g_nGivenModId##M, (LEVEL), __FILE__, __LINE__, &praxlog::g_moduleGate)) \
            LocalTraceOutFunc##M(__VA_ARGS__);                                                            \
    } while (0)

namespace praxlog {
// "%s, Enter" at the start of an operation (its source line), "%s, Leave" on every way out (line 0).
template <tLogTraceInterface** Rec, int32_t* ModId, void (*Out)(const char*, ...), const LevelGate* Gate = &g_moduleGate>
class ScopeTrace {
public:
    ScopeTrace(const char* name, const char* file, int line) : m_name(name), m_file(file)
    {
        if (Check(*Rec, *ModId, LT_LEVEL_TRACE, file, line, Gate))
            Out("%s, Enter", m_name);
    }
    ~ScopeTrace()
    {
        if (Check(*Rec, *ModId, LT_LEVEL_TRACE, m_file, 0, Gate))
            Out("%s, Leave", m_name);
    }
    ScopeTrace(const ScopeTrace&) = delete;
    ScopeTrace& operator=(const ScopeTrace&) = delete;

private:
    const char* m_name;
    const char* m_file;
};
} // namespace praxlog

#define PRAXLOG_SCOPE(M, NAME)                                                                            \
    praxlog::ScopeTrace<&g_ptTraceInfo##M, &g_nGivenModId##M, &LocalTraceOutFunc##M> _praxlogScope##M(      \
        (NAME), __FILE__, __LINE__)
