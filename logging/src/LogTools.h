#pragma once
// The offline log tools' filter (internal to the library and its tests / fuzzer): one set per
// record field that a PRAXLogFilter document can select on.

#include "LogTraceHandle.h"
#include "XmlEngine.h"

#include <stdint.h>

#include <string>

#define LT_FILTER_TOKENS_MAX 255
#define LT_FILTER_NAME_MAX 64

// Modes of a set.
#define LT_FILTER_OFF 0
#define LT_FILTER_INCLUDE 1
#define LT_FILTER_EXCLUDE 2

// A numeric list: inclusive ranges.
typedef struct tFilterSet {
    uint8_t mode;
    uint32_t count;
    uint32_t ranges[LT_FILTER_TOKENS_MAX][2];
} tFilterSet;

// A name list: a record's name matches a name that equals its first characters.
typedef struct tFilterSetNL {
    uint8_t mode;
    uint32_t count;
    char names[LT_FILTER_TOKENS_MAX][LT_FILTER_NAME_MAX + 1];
} tFilterSetNL;

typedef struct tLogFilter {
    tFilterSet processId;   // PID, hexadecimal
    tFilterSet threadId;    // TID, hexadecimal
    tFilterSet moduleId;    // MID, decimal
    tFilterSet groupId;     // GID, hexadecimal (after an optional "0x")
    tFilterSet logLevel;    // LL, hexadecimal, at most 255
    tFilterSetNL moduleName;     // MNAME
    tFilterSetNL logLevelName;   // LN, or the name of LL
} tLogFilter;

// Digits of one kind from `p` (hexadecimal or decimal); the value saturates just above `largest`.
// False when there is no digit at `p`.
LT_API_INTERNAL bool LogFilter_Digits(const std::string& text, size_t& p, bool hex, uint64_t largest, uint64_t& value);
// Parses one list into `set` (mode given); 0, or 18, 19 or 20 for the first bad token, which
// leaves the set off.
LT_API_INTERNAL int32_t LogFilter_ParseNumbers(const std::string& list, uint64_t largest, uint8_t mode, tFilterSet& set);
LT_API_INTERNAL int32_t LogFilter_ParseNames(const std::string& list, uint8_t mode, tFilterSetNL& set);
// Reads the lists of a PRAXLogFilter document; 0 or 17 when the root is something else.
LT_API_INTERNAL int32_t LogFilter_Read(const tXmlDocument* doc, tLogFilter& filter);
