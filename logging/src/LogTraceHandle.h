#pragma once
// The logger state behind a tLogTraceInterface handle. Private to the library.

#include "PraxLogTrace.h"
#include "LogTraceLock.h"
#include "osisolate.h"

#include <pthread.h>
#include <stdio.h>
#include <time.h>

#define LT_API_INTERNAL __attribute__((visibility("hidden")))

#define LT_MESSAGE_MAX 10232            // characters of a message kept in a record
#define LT_BUFFER_SIZE 10240
#define LT_FOLDER_MAX 220               // characters of a folder path, before the trailing "/"
#define LT_PATH_SIZE 260
#define LT_LOCK_WAIT_MS 3000u
#define LT_MODULE_COUNT (LT_MODULE_MAX + 1)
#define LT_MODULE_NAME_MAX 64

typedef struct tTraceModule {
    uint64_t maxLevel;
    uint8_t levels[256];      // flag n: level n passes (read without the lock, written under it)
    uint8_t exactLevel;
    uint8_t ownLevels;        // clear: the module is tested against module 0's table
    uint32_t id;
    char name[LT_MODULE_NAME_MAX + 1];
} tTraceModule;

typedef struct tLogTraceHandle {
    // The level flags of levels 0 to 63 as clients test them (module 0's for modules without levels
    // of their own), refreshed by LogTrace_RefreshLevelWords whenever a level, ownLevels or the
    // pending settings change.
    tLogTraceLevelWords levelWords;
    // A settings document to apply again at the next check step. Written under the lock; its first
    // byte is also read without it (atomically) to see whether there is anything to do.
    char pendingSettings[256];
    // The lock word has a cache line to itself: writers waiting for it read it over and over, and
    // each one arriving or going to sleep writes it, which takes the line away from the core that
    // holds the lock. Any field beside it would be fetched back across cores inside the lock.
    alignas(64) tLogLock lock;
    alignas(64) uint64_t sequence;
    uint8_t sequenceChosen;

    // What every record writes, kept together on one cache line: with several writing threads the line
    // passes from core to core with the lock, and each further line written per record is one more
    // transfer inside the lock.
    // The thread that holds the lock between a passing check and its output (0 otherwise): only it
    // may write the record and give the lock back.
    alignas(64) uintptr_t lockHolder;
    uint64_t chkWord;
    void* chkGid;
    const char* chkFile;
    int32_t chkLine;
    int fileFd;               // the current file, when fileOpen is set
    uint8_t fileOpen;
    uint8_t fullPending;      // set by the record that filled a buffer, until its output step
    // Records wait in the buffer at most about half a second: the first record after a flush arms
    // the flusher thread (armedAtMs: when, in milliseconds of the real-time clock). Set under the
    // lock, read by the flusher without it.
    uint8_t flushArmed;
    // No room in the flusher's table: every record is written at once.
    uint8_t writeThrough;
    uint64_t armedAtMs;
    uint64_t recordsInFile;
    size_t fileUsed;
    char* fill;               // fileBuffer or spareBuffer

    // The message and header of a record, for a thread that has no room of its own for them (see
    // WriteRecord).
    char message[LT_BUFFER_SIZE];
    char header[LT_BUFFER_SIZE];
    char folder[LT_PATH_SIZE];          // always ends in "/"
    char filePath[LT_PATH_SIZE];
    char nameBase[17];
    char nameExt[4];
    tTraceModule modules[LT_MODULE_COUNT];
    uint64_t maxSequence;
    uint64_t maxOperPerFile;
    uint64_t dtFormat;
    uint64_t option10;
    uint64_t option12;
    uint8_t hideMs;
    uint8_t showPid;
    uint8_t hideTid;
    uint8_t hideGid;
    uint8_t option9;
    uint8_t option11;
    uint8_t hideLL;
    uint8_t hideLN;
    uint8_t fileWithPath;
    uint8_t lowerHex;
    uint8_t flushEachTime;
    uint64_t otherOut;        // echo targets: bit 0 stdout, bit 1 stderr
    uint64_t otherOutFlags;   // echo flags: bit 0 module name, bit 1 file and line
    uint8_t enableBackup;
    uint64_t maxBackupFiles;
    // Module 0's levels were set by a settings document or an option (not only the first table).
    uint8_t levelsSet;

    // Working state of the writer (not part of the option surface).
    time_t cachedSecond;      // second for which dtText / cachedTm hold
    uint64_t cachedForm;
    struct tm cachedTm;
    char dtText[32];
    size_t dtLen;
    char echo[LT_BUFFER_SIZE];
    // Records are gathered in one of two buffers and written with one system call when the next one
    // would not fit (or after each record with FlushEachTime). Each holds the largest record: "<Log>"
    // line, header, a cut message escaped ("&amp;" is the longest replacement, five bytes for one)
    // and the end. A full buffer is written by the thread that filled it after it has given the lock
    // back, while the other one fills; writeGate is held for that write, so full buffers reach the
    // file in the order they were filled and the file is closed only once they are out.
    // (fileUsed, fill and fullPending are with the record's other fields above.)
    pthread_mutex_t writeGate;
    const char* fullData;
    size_t fullSize;
    int fullFd;
    char fileBuffer[6 + LT_BUFFER_SIZE + LT_MESSAGE_MAX * 5 + 14 + 8192];
    char spareBuffer[sizeof(fileBuffer)];
} tLogTraceHandle;

// Shared between the engine, the settings document and the process-wide set-up.
// Applies one option code; the caller holds the logger's lock (or owns the logger alone).
LT_API_INTERNAL void LogTrace_ApplyOptionLocked(tLogTraceHandle* logger, int32_t option, void* value, void* extra);
// Takes the first named entry without a name for `name` (as registration does); its id, 0 when full.
LT_API_INTERNAL int32_t LogTrace_TakeFreeModule(tLogTraceHandle* logger, const char* name);
// Sets one flag of a module's level table (the table is read without the lock). The caller refreshes
// the level words when it has set all it sets.
LT_API_INTERNAL void LogTrace_SetLevelFlag(tTraceModule* module, unsigned level, uint8_t on);
// Recomputes the published level words from the modules' level tables; the caller holds the lock (or
// owns the logger alone).
LT_API_INTERNAL void LogTrace_RefreshLevelWords(tLogTraceHandle* logger);
// Reads and applies a settings document in full: init calls, then the global part and the modules.
// The caller holds the lock. Returns 0 or the code of the step that failed (nothing is applied then).
LT_API_INTERNAL int32_t LogTrace_ApplySettingsFile(tLogTraceHandle* logger, const char* path);
LT_API_INTERNAL int32_t LogTrace_ReleaseEx(tLogTraceInterface* record, int force);
LT_API_INTERNAL int32_t LogTrace_PrepareFolder(const char* folder, char out[LT_PATH_SIZE]);
// The pending settings path: set (empty clears it) and taken by the check step. The caller holds the lock.
LT_API_INTERNAL void LogTrace_SetPendingSettings(tLogTraceHandle* logger, const char* path);
// The buffered records of every logger reach the file within about half a second (a thread of the
// library writes them), and a fatal signal writes what the buffers hold before the process ends.
// Register at creation (false: no room, the logger then writes each record at once); unregister
// before the logger is freed.
LT_API_INTERNAL bool LogTrace_RegisterLogger(tLogTraceHandle* logger);
LT_API_INTERNAL void LogTrace_UnregisterLogger(tLogTraceHandle* logger);
// The first record after a flush, under the lock: the flusher writes the buffer out in a while.
LT_API_INTERNAL void LogTrace_ArmFlush(tLogTraceHandle* logger, uint64_t nowMs);
// Writes out what the buffer holds; the caller holds the lock. False when the write failed.
LT_API_INTERNAL bool LogTrace_FlushLocked(tLogTraceHandle* logger);
// Starts a thread of the library on which no signal handler ever runs (every signal blocked).
LT_API_INTERNAL bool LogTrace_StartThreadWithoutSignals(pthread_t* thread, void* (*main)(void*));
// The fatal-signal handlers (load step) and the end of the flusher and handlers (unload step).
LT_API_INTERNAL void LogTrace_StartFlushing(void);
LT_API_INTERNAL void LogTrace_StopFlushing(void);
// Live reconfiguration of the process-wide logger: started by the load step, stopped by the unload step.
LT_API_INTERNAL void LogTrace_StartReconfiguration(void);
LT_API_INTERNAL void LogTrace_StopReconfiguration(void);
