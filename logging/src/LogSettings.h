#pragma once
// Settings document of a logger (internal to the library and its tests / fuzzer).

#include "LogTraceHandle.h"
#include "XmlEngine.h"

#include <stdint.h>

#include <string>

// Reading a document (waiting for the file first): 0, 1 (out of memory), 9 (cannot be opened, stays
// missing or empty, is not a regular file or holds more than `maxBytes`), 14 (short read) or 16
// (does not parse within `capacity` elements, or nests its elements deeper than `maxDepth`).
// `why`, when given, receives the reason of a failure in words.
LT_API_INTERNAL int32_t LogSettings_WaitAndRead(const char* path, std::string& out, size_t maxBytes = SIZE_MAX,
                                                std::string* why = nullptr);
LT_API_INTERNAL int32_t LogSettings_ReadDocument(const char* path, int32_t capacity, praxlog::XmlOwnedDocument& doc,
                                                 std::string* why = nullptr, int32_t maxDepth = 0);

// Parts of the global settings that LogSettings_ApplyGlobal applies.
#define LT_SETTINGS_LOCATION 1u
#define LT_SETTINGS_ALL 0xFFFFFFFFu

// Location, File, Format, the root Filter (module 0), OtherOut and OtherOutFlags, in this order,
// when the root element is PRAXLog. The caller holds the lock.
LT_API_INTERNAL void LogSettings_ApplyGlobal(tLogTraceHandle* logger, const tXmlDocument* doc,
                                             unsigned parts);
// The Module elements under Modules. The caller holds the lock.
LT_API_INTERNAL void LogSettings_ApplyModules(tLogTraceHandle* logger, const tXmlDocument* doc);
// The init calls under InitModules of the first element; 0.
LT_API_INTERNAL int32_t LogSettings_RunInitCalls(const tXmlDocument* doc);
// The level lists of a Filter. Names: false when an empty piece before a comma stopped the lists.
LT_API_INTERNAL bool LogSettings_ApplyLevelNames(tTraceModule* module, const std::string& text);
LT_API_INTERNAL void LogSettings_ApplyLevelNumbers(tTraceModule* module, const std::string& text);
