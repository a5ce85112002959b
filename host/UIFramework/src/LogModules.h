#pragma once
// Log modules of the host: "UIFramework" for the host's own code, "FrameworkCommon" for the message parser.
#include "PraxLogClient.h"
#include "RecordBurst.h"

PRAXLOG_DECLARE_MODULE(UIFramework)
PRAXLOG_DECLARE_MODULE(FrameworkCommon)

#define UIF_LOG(LEVEL, ...) PRAXLOG(UIFramework, LEVEL, __VA_ARGS__)
#define UIF_FATAL(...) PRAXLOG(UIFramework, LT_LEVEL_FATAL, __VA_ARGS__)
#define UIF_ERROR(...) PRAXLOG(UIFramework, LT_LEVEL_ERROR, __VA_ARGS__)
#define UIF_INFO(...) PRAXLOG(UIFramework, LT_LEVEL_INFO, __VA_ARGS__)
#define UIF_DEBUG(...) PRAXLOG(UIFramework, LT_LEVEL_DEBUG, __VA_ARGS__)
#define UIF_TRACE(...) PRAXLOG(UIFramework, LT_LEVEL_TRACE, __VA_ARGS__)
#define UIF_SCOPE(NAME) PRAXLOG_SCOPE(UIFramework, NAME)
// For records that outside input can repeat at will: rate-limited per call site (RecordBurst.h).
#define UIF_ERROR_LIMITED(...) PRAXLOG_LIMITED(UIFramework, LT_LEVEL_ERROR, __VA_ARGS__)
#define FWC_ERROR_LIMITED(...) PRAXLOG_LIMITED(FrameworkCommon, LT_LEVEL_ERROR, __VA_ARGS__)

#define FWC_ERROR(...) PRAXLOG(FrameworkCommon, LT_LEVEL_ERROR, __VA_ARGS__)
#define FWC_INFO(...) PRAXLOG(FrameworkCommon, LT_LEVEL_INFO, __VA_ARGS__)
#define FWC_DEBUG(...) PRAXLOG(FrameworkCommon, LT_LEVEL_DEBUG, __VA_ARGS__)
#define FWC_TRACE(...) PRAXLOG(FrameworkCommon, LT_LEVEL_TRACE, __VA_ARGS__)
#define FWC_SCOPE(NAME) PRAXLOG_SCOPE(FrameworkCommon, NAME)
