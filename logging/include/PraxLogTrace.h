#pragma once
// Public interface of the logging library libPraxLogUtl.
//
// Clients never link the library: they open it by name (KESL_LIB_PRAXLOGUTL), look up
// LogTrace_GetGlobalObject, fetch the process-wide interface record and write through its entry points.
// Writing a record in two steps: LT_LogTraceChk answers 0 and then holds the logger's lock;
// LT_LogTraceOutput must follow exactly once and releases it. Any other answer holds nothing.

#include <stdarg.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Levels of the level word: (module id << 8) | level.
#define LT_LEVEL_FATAL 1
#define LT_LEVEL_ERROR 2
#define LT_LEVEL_INFO 3
#define LT_LEVEL_DEBUG 4
#define LT_LEVEL_TRACE 5
#define LT_LEVEL_CUSTOM 6

#define LT_MODULE_MAX 4096
#define LT_MODULE_FIRST_NAMED 2049

// Option codes of LT_SetLogOption.
#define LT_OPT_FILE_BASE 1
#define LT_OPT_FILE_EXT 2
#define LT_OPT_MAX_SEQUENCE 3
#define LT_OPT_MAX_OPER_PER_FILE 4
#define LT_OPT_DT_FORMAT 5
#define LT_OPT_SHOW_MS 6
#define LT_OPT_SHOW_PID 7
#define LT_OPT_SHOW_TID 8
#define LT_OPT_RESERVED_9 9
#define LT_OPT_RESERVED_10 10
#define LT_OPT_RESERVED_11 11
#define LT_OPT_RESERVED_12 12
#define LT_OPT_SHOW_LEVEL 13
#define LT_OPT_FULL_PATH 14
#define LT_OPT_LOWER_HEX 15
#define LT_OPT_SETTINGS_FILE 16
#define LT_OPT_LOG_FOLDER 17
#define LT_OPT_ECHO 18
#define LT_OPT_REGISTER_MODULE 19
#define LT_OPT_SHOW_GID 20
#define LT_OPT_SHOW_LINE 21
#define LT_OPT_GET_LOG_FOLDER 22
#define LT_OPT_GET_LOG_FOLDER_LEN 23
#define LT_OPT_MAX_BACKUP_FILES 24
#define LT_OPT_ENABLE_BACKUP 25
#define LT_OPT_FLUSH_EACH_TIME 26
#define LT_OPT_MODULE_MAX_LEVEL 101
#define LT_OPT_MODULE_EXACT_LEVEL 102
#define LT_OPT_MODULE_OWN_LEVELS 103

// Return codes.
#define LT_OK 0
#define LT_ERR_NO_MEMORY 1
#define LT_ERR_MKDIR 2
#define LT_ERR_NULL_ARG 3
#define LT_ERR_GETCWD 4
#define LT_ERR_PATH_TOO_LONG 5
#define LT_ERR_LOCK_CREATE 6
#define LT_ERR_NO_HANDLE 7
#define LT_ERR_LOCK_TIMEOUT 8
#define LT_ERR_FILE_OPEN 9
#define LT_ERR_FILE_WRITE 10
#define LT_ERR_NO_TARGET 11           // live reconfiguration: the signal could not be sent to the process
#define LT_ERR_MSGQ_FOREIGN 12        // live reconfiguration: the queue is not the target user's own (0600)
#define LT_ERR_MSGQ_SEND 13           // live reconfiguration: sending the message failed
#define LT_ERR_SHORT_READ 14
#define LT_ERR_ELEMENT_MISSING 15
#define LT_ERR_PARSE 16
#define LT_ERR_NO_FILTER_ROOT 17
#define LT_ERR_FILTER_TOKEN 18
#define LT_ERR_FILTER_RANGE 19
#define LT_ERR_FILTER_TOO_MANY 20
#define LT_ERR_FILTER_NOT_NUMBER 21
#define LT_ERR_MSGQ_CREATE 22
#define LT_ERR_MSGQ_TIMEOUT 23
#define LT_ERR_MSGQ_TYPE 24
#define LT_ERR_LEVEL_OFF 25

typedef int32_t (*LT_LogTrace_t)(void* handle, uint64_t word, const char* format, ...);
typedef int32_t (*LT_LogTraceFileLine_t)(void* handle, uint64_t word, const char* file, int32_t line,
                                         const char* format, ...);
typedef int32_t (*LT_LogTraceVaList_t)(void* handle, uint64_t word, const char* format, va_list args);
typedef int32_t (*LT_LogTraceVaListFileLine_t)(void* handle, uint64_t word, const char* file, int32_t line,
                                               const char* format, va_list args);
typedef char* (*LT_LogTraceFormatBinary_t)(void* handle, const void* bytes, int64_t count, char* text,
                                           uint64_t flags);
typedef int32_t (*LT_SetLogOption_t)(void* handle, int32_t option, void* value, void* extra);
typedef int32_t (*LT_LogTraceGID_t)(void* handle, uint64_t word, void* gid, const char* format, ...);
typedef int32_t (*LT_LogTraceFileLineGID_t)(void* handle, uint64_t word, void* gid, const char* file,
                                            int32_t line, const char* format, ...);
typedef int32_t (*LT_LogTraceVaListGID_t)(void* handle, uint64_t word, void* gid, const char* format,
                                          va_list args);
typedef int32_t (*LT_LogTraceVaListFileLineGID_t)(void* handle, uint64_t word, void* gid, const char* file,
                                                  int32_t line, const char* format, va_list args);
typedef int32_t (*LT_LogTraceChk_t)(void* handle, uint64_t word, void* gid, const char* file, int32_t line);
typedef int32_t (*LT_LogTraceOutput_t)(void* handle, const char* format, va_list args);

// The interface record: a logger handle and twelve entry points, in this order.
typedef struct tLogTraceInterface {
    void* handle;
    LT_LogTrace_t LT_LogTrace;
    LT_LogTraceFileLine_t LT_LogTraceFileLine;
    LT_LogTraceVaList_t LT_LogTraceVaList;
    LT_LogTraceVaListFileLine_t LT_LogTraceVaListFileLine;
    LT_LogTraceFormatBinary_t LT_LogTraceFormatBinary;
    LT_SetLogOption_t LT_SetLogOption;
    LT_LogTraceGID_t LT_LogTraceGID;
    LT_LogTraceFileLineGID_t LT_LogTraceFileLineGID;
    LT_LogTraceVaListGID_t LT_LogTraceVaListGID;
    LT_LogTraceVaListFileLineGID_t LT_LogTraceVaListFileLineGID;
    LT_LogTraceChk_t LT_LogTraceChk;
    LT_LogTraceOutput_t LT_LogTraceOutput;
} tLogTraceInterface;

// The exported entry point looked up by name; always returns 0.
typedef int32_t (*LogTrace_GetGlobalObject_t)(const char* folder, tLogTraceInterface** record);
#define LT_ENTRY_GET_GLOBAL_OBJECT "LogTrace_GetGlobalObject"

// The levels that pass, published for a test in the client before any call: most records of a
// running program are of a level that is off, and answering those costs a load and a bit test
// instead of a call through the record. Levels above 63 and module ids above LT_MODULE_MAX are
// not in the words and go through LT_LogTraceChk; while the check step has work to do (a pending
// settings document) every word is all ones, so that every record comes to it.
// LogTrace_GetLevelWords, looked up by name, answers a logger's words; they stay valid as long as
// the logger. A library without that entry (an older one, a test's stand-in) leaves clients calling.
// Example: module 2049 at its default maximum level 1 has pass[2049] == 0x2, so a debug record
// (level 4) is off without a call: (pass[2049] >> 4) & 1 == 0.
typedef struct tLogTraceLevelWords {
    uint64_t pass[LT_MODULE_MAX + 1]; // bit n: level n of that module id passes (read without a lock)
} tLogTraceLevelWords;
typedef const tLogTraceLevelWords* (*LogTrace_GetLevelWords_t)(void* handle);
#define LT_ENTRY_GET_LEVEL_WORDS "LogTrace_GetLevelWords"

// ---- Exported by the library itself -------------------------------------------------------------
// Clients that open the library by name use only the entry point above; programs that link the
// library (tests, tools) may use these directly.
#ifndef LT_API
#define LT_API __attribute__((visibility("default")))
#endif

// The process-wide interface record, filled when the library is loaded. Its folder until a program
// names its own: "praxlog" in the user's state folder ($XDG_STATE_HOME, else ~/.local/state), else in
// its runtime folder ($XDG_RUNTIME_DIR), else "praxlog-<uid>" under $TMPDIR or /tmp when that is the
// user's own folder with mode 0700 (else a fresh "praxlog-<uid>-XXXXXX" there).
LT_API extern tLogTraceInterface g_tGlobalInterface;
// Level names, index 0 "Other" to index 6 "Custom".
LT_API extern const char* g_pszLogLevelName[7];

LT_API int32_t LogTrace_GetGlobalObject(const char* folder, tLogTraceInterface** record);
// The level words of a logger made by this library (its record's handle); null for a null handle.
LT_API const tLogTraceLevelWords* LogTrace_GetLevelWords(void* handle);
// Creates a logger writing into `folder` and fills `record`; 0 or a return code (2, 3, 4, 5, 1, 6).
LT_API int32_t LogTrace_Init(const char* folder, tLogTraceInterface* record);
// Releases a logger made by LogTrace_Init; for the process-wide record it does nothing. 0 or 3.
LT_API int32_t LogTrace_Release(tLogTraceInterface* record);
// Applies a settings document to the process-wide logger: global part, init calls, modules.
// Returns the init calls' code (0 for a null or empty path).
LT_API int32_t LogTrace_SetInitCaller(const char* path);

// Offline log tools. They read a closed log file whole (a file still being written has no
// "</Logs>" and gives 16) and return 0, 1, 3, 9, 10, 14, 15, 16 or 17; an error inside the records
// ends the output at that record, the records before it stay written.
// Writes each record as a header line ("DT LN PID TID [MID] {GID} MNAME FILE f, LINE n", the parts
// that are present) and its message lines after a tab. A low byte of `create` other than 0
// empties the text file first; 0 appends.
LT_API int32_t LogTrace_ConvertXmlToLog(const char* logPath, const char* textPath, int32_t create);
// Copies the records that pass the PRAXLogFilter document at `filterPath` (every record when it
// is null) as XML: `create` starts the output with "<Logs>", `close` ends it with "</Logs>".
LT_API int32_t LogTrace_FilterXml(const char* logPath, const char* filterPath, const char* outPath, int32_t create,
                                  int32_t close);
// The records that pass the filter, in the converter's text form; a null filter path gives 9.
LT_API int32_t LogTrace_TransFilterXmlToLog(const char* logPath, const char* filterPath, const char* outPath,
                                            int32_t create);

// ---- Live reconfiguration -----------------------------------------------------------------------
// Another process sends SIGUSR2 and one message on the System V queue with key "KvLG" plus the
// target's process id; the library receives it within 2 seconds on a thread of its own and applies
// it to the process-wide logger.

// The disposition of SIGUSR2 before the library installed its handler (SIG_DFL, SIG_IGN or a
// handler; one installed with SA_SIGINFO is called in that form).
LT_API extern void (*g_pfPrevHandler)(int);
// Receives one settings message on the calling thread (waiting up to 2 seconds) and applies it.
// 0; 22 (no queue of its own), 23 (no message) or 24 (wrong type), and nothing changes; or the code of
// applying it: 7 (no logger), 8 (lock not had in time), or that of a settings document's init calls.
LT_API int32_t LogTrace_HandleSignal(void);
// Sends SIGUSR2 to `pid` and the message: module 0's maximum level (negative: unchanged),
// MaxSequence and MaxOperPerFile (0 or less: unchanged), a settings document (applied at once and
// again at the next check step) and a log folder (null or empty: none, each cut to 255
// characters). Waits up to 2 seconds for the target's queue (key "KvLG" plus the target's pid) and
// sends only into one that belongs to the target's user with mode 0600 (the caller's user, unless
// the caller is root). Returns 0 when the message is in the queue; 3 (a pid of 0 or less), 11 (no
// such process, or not allowed to signal it), 12 (the queue under the key is someone else's or open
// to others: nothing is sent), 13 (sending failed) or 23 (no queue came within the window: the
// process has no library loaded, or is stuck).
LT_API int32_t LogTrace_InjectOtherProcessEx(int32_t pid, int32_t level, int32_t maxSequence, int32_t maxOperPerFile,
                                             const char* settingsPath, const char* folder);
// The same, for callers that do not look at the result.
LT_API void LogTrace_InjectOtherProcess(int32_t pid, int32_t level, int32_t maxSequence, int32_t maxOperPerFile,
                                        const char* settingsPath, const char* folder);

#ifdef __cplusplus
}
#endif
