// The process-wide logger: made when the library is loaded, released when it is unloaded, and
// handed to every client through LogTrace_GetGlobalObject.
#include "LogTraceHandle.h"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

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

// ---- the load-time folder -----------------------------------------------------------------------
// Records written before a program names its own folder (early errors of its command line, say)
// need a folder that only this user can write into and nobody else can replace: a shared name under
// /tmp could be another user's folder (the records would be dropped) or a link planted there.

bool Directory(const char* path, bool followLink, struct stat* st)
{
    int rc = followLink ? stat(path, st) : lstat(path, st);
    return rc == 0 && S_ISDIR(st->st_mode);
}

// A folder the user may take as the base of the log folder: an absolute path to a folder of this
// user (a link to it is fine: the user made it). Runtime folders must also be closed to others.
bool UsableBase(const char* path, bool closed)
{
    struct stat st;
    return path && path[0] == '/' && Directory(path, true, &st) && st.st_uid == geteuid() &&
           (st.st_mode & (closed ? 077 : 022)) == 0;
}

// `path` made (mode 0700) when missing, and then checked to be a real folder of this user that
// others cannot write into (`closed`: nor read or enter).
bool OwnFolder(const char* path, bool closed)
{
    mkdir(path, 0700);
    struct stat st;
    return Directory(path, false, &st) && st.st_uid == geteuid() && (st.st_mode & (closed ? 077 : 022)) == 0;
}

bool Compose(char* out, size_t size, const char* a, const char* b)
{
    int n = snprintf(out, size, "%s%s", a, b);
    return n > 0 && static_cast<size_t>(n) <= LT_FOLDER_MAX;
}

// The user's state folder ($XDG_STATE_HOME, or ~/.local/state), else its runtime folder
// ($XDG_RUNTIME_DIR), each with a folder "praxlog" of its own; else "praxlog-<uid>" under $TMPDIR or
// /tmp, when it is this user's own with mode 0700; else a fresh folder made there for this process.
bool DefaultFolder(char out[LT_PATH_SIZE])
{
    const char* state = getenv("XDG_STATE_HOME");
    if (UsableBase(state, false) && Compose(out, LT_PATH_SIZE, state, "/praxlog") && OwnFolder(out, false))
        return true;
    const char* home = getenv("HOME");
    if (UsableBase(home, false) && Compose(out, LT_PATH_SIZE, home, "/.local")) {
        mkdir(out, 0700);
        if (Compose(out, LT_PATH_SIZE, home, "/.local/state")) {
            mkdir(out, 0700);
            if (UsableBase(out, false) && Compose(out, LT_PATH_SIZE, home, "/.local/state/praxlog") &&
                OwnFolder(out, false))
                return true;
        }
    }
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (UsableBase(runtime, true) && Compose(out, LT_PATH_SIZE, runtime, "/praxlog") && OwnFolder(out, true))
        return true;

    const char* tmp = getenv("TMPDIR");
    if (!tmp || tmp[0] != '/')
        tmp = "/tmp";
    char name[48];
    snprintf(name, sizeof(name), "/praxlog-%u", static_cast<unsigned>(geteuid()));
    if (Compose(out, LT_PATH_SIZE, tmp, name) && OwnFolder(out, true))
        return true;
    // Someone else holds the name (or it is not a folder of ours): a folder of this process's own.
    char fresh[LT_PATH_SIZE];
    int n = snprintf(fresh, sizeof(fresh), "%s%s-XXXXXX", tmp, name);
    if (n <= 0 || static_cast<size_t>(n) > LT_FOLDER_MAX || !mkdtemp(fresh))
        return false;
    fprintf(stderr, "praxlog: %s%s is not a folder of this user's own with mode 0700; logging into %s\n", tmp,
            name, fresh);
    memcpy(out, fresh, static_cast<size_t>(n) + 1);
    return true;
}

__attribute__((constructor)) void LoadStep()
{
    char folder[LT_PATH_SIZE];
    if (DefaultFolder(folder))
        LogTrace_Init(folder, &g_tGlobalInterface);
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
