// The host's two log modules. Both are bound to the logging library when the program is loaded,
// "UIFramework" first, then "FrameworkCommon" (definition order within this unit).
#include "PraxLogClient.h"

PRAXLOG_DEFINE_MODULE(UIFramework)
PRAXLOG_DEFINE_MODULE(FrameworkCommon)
