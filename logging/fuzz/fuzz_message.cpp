// Fuzzes the live-reconfiguration message, which any process that may write to the queue can send:
// its decoding (texts that fill their fields, short and long messages) and the numbers applied to
// a logger. The folder and the settings path are left out: they create folders and load libraries.
#include "LogTraceMessage.h"

#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static tLogTraceInterface rec;
    static bool ready = LogTrace_Init("/tmp/praxlog-fuzz", &rec) == LT_OK;
    if (!ready)
        abort();
    tLogTraceHandle* logger = static_cast<tLogTraceHandle*>(rec.handle);

    tLogTraceReconfig m;
    memset(&m, 0x5A, sizeof(m));
    LogTrace_DecodeMessage(reinterpret_cast<const char*>(data), size, &m);
    if (strnlen(m.settingsPath, sizeof(m.settingsPath)) >= sizeof(m.settingsPath) ||
        strnlen(m.folder, sizeof(m.folder)) >= sizeof(m.folder))
        abort();
    if (m.level >= 0)
        LogTrace_ApplyOptionLocked(logger, LT_OPT_MODULE_MAX_LEVEL, reinterpret_cast<void*>(static_cast<intptr_t>(m.level)),
                                   nullptr);
    if (m.maxSequence > 0)
        LogTrace_ApplyOptionLocked(logger, LT_OPT_MAX_SEQUENCE,
                                   reinterpret_cast<void*>(static_cast<intptr_t>(m.maxSequence)), nullptr);
    if (m.maxOperPerFile > 0)
        LogTrace_ApplyOptionLocked(logger, LT_OPT_MAX_OPER_PER_FILE,
                                   reinterpret_cast<void*>(static_cast<intptr_t>(m.maxOperPerFile)), nullptr);
    if (logger->maxSequence < 1 || logger->maxOperPerFile < 100 || logger->modules[0].maxLevel > 255)
        abort();
    return 0;
}
