// Fuzzes the settings document: the engine's parse at both capacities, then the application of the
// global part and the modules to a logger. The folder (Location) and the init calls are left out:
// they create folders and load libraries named by the document.
#include "LogSettings.h"

#include <stdint.h>
#include <stdlib.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static tLogTraceInterface rec;
    static bool ready = LogTrace_Init("/tmp/praxlog-fuzz", &rec) == LT_OK;
    if (!ready)
        abort();
    tLogTraceHandle* logger = static_cast<tLogTraceHandle*>(rec.handle);

    std::string text(reinterpret_cast<const char*>(data), size);
    praxlog::XmlOwnedDocument init;
    if (init.Parse(text, 10240) == XML_OK && init.doc()->iPosFree > 10241)
        abort();
    praxlog::XmlOwnedDocument doc;
    if (doc.Parse(text, 2048) == XML_OK) {
        LogSettings_ApplyGlobal(logger, doc.doc(), LT_SETTINGS_ALL & ~LT_SETTINGS_LOCATION);
        LogSettings_ApplyModules(logger, doc.doc());
    }
    return 0;
}
