#pragma once
// The settings message of live reconfiguration, as it travels on the System V queue of its target
// process: the native long type field (the target's process id), then 536 bytes of text in host
// byte order.
//   0   4    maximum level of module 0 (negative: unchanged)
//   4   4    MaxSequence (0 or less: unchanged)
//   8   4    MaxOperPerFile (0 or less: unchanged)
//   12  256  settings document path, NUL-terminated, empty for none
//   268 256  log folder, NUL-terminated, empty: unchanged
//   524 12   reserved, zero

#include "LogTraceHandle.h"

#include <stddef.h>
#include <sys/types.h>

#define LT_MSGQ_KEY 0x4B764C47          // "KvLG"
// Each target waits on a queue of its own, the key "KvLG" plus its process id, for a message of
// its own process id: two processes reconfigured at the same time never share a queue, and a
// message never reaches a process it was not sent to.
#define LT_MSGQ_KEY_OF(pid) (static_cast<key_t>(LT_MSGQ_KEY + static_cast<uint32_t>(pid)))
#define LT_MSGQ_TEXT_SIZE 536
#define LT_MSGQ_USED_SIZE 524
#define LT_MSGQ_PATH_SIZE 256

typedef struct tLogTraceMessage {
    long type;
    char text[LT_MSGQ_TEXT_SIZE];
} tLogTraceMessage;

// A received message, its texts always terminated.
typedef struct tLogTraceReconfig {
    int32_t level;
    int32_t maxSequence;
    int32_t maxOperPerFile;
    char settingsPath[LT_MSGQ_PATH_SIZE];
    char folder[LT_MSGQ_PATH_SIZE];
} tLogTraceReconfig;

// Type `target` (the process it is for), the numbers, and each text cut to 255 characters (a null
// text: empty).
LT_API_INTERNAL void LogTrace_EncodeMessage(int32_t target, int32_t level, int32_t maxSequence, int32_t maxOperPerFile,
                                            const char* settingsPath, const char* folder, tLogTraceMessage* msg);
// Reads the first 524 of `size` received bytes (missing bytes count as zero); a text that fills its
// 256 bytes is cut to 255.
LT_API_INTERNAL void LogTrace_DecodeMessage(const char* text, size_t size, tLogTraceReconfig* out);
