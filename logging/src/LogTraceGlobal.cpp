// The process-wide logger: made when the library is loaded, released when it is unloaded, and
// handed to every client through LogTrace_GetGlobalObject.
#include "LogTraceHandle.h"

#include <stddef.h>

extern "C" {

tLogTraceInterface g_tGlobalInterface;

const char* g_pszLogLevelName[7] = {"Other", "Fatal", "Error", "Info", "Debug", "Trace", "Custom"};

int32_t LogTrace_GetGlobalObject(const char* folder, tLogTraceInterface** record)
{
    if (record)
        *record = &g_tGlobalInterface;
    if (folder && g_tGlobalInterface.LT_SetLogOption)
        g_tGlobalInterface.LT_SetLogOption(g_tGlobalInterface.handle, LT_OPT_LOG_FOLDER,
                                           const_cast<char*>(folder), nullptr);
    return 0;
}

} // extern "C"

namespace {

__attribute__((constructor)) void LoadStep()
{
    LogTrace_Init("/tmp/praxlog", &g_tGlobalInterface);
    LogTrace_StartFlushing();
    LogTrace_StartReconfiguration();
}

// The signals go back to their previous owners and the library's threads end before the logger they
// work on;
// the current file gets its closing line when the library leaves the process.
__attribute__((destructor)) void UnloadStep()
{
    LogTrace_StopReconfiguration();
    LogTrace_StopFlushing();
    LogTrace_ReleaseEx(&g_tGlobalInterface, 1);
}

} // namespace
