// Fuzzes the settings document: the XML reader at both capacities, then the application of the
// global part and the modules to a logger. The folder (Location) and the init calls are left out:
// they create folders and load libraries named by the document.
#include "LogSettings.h"

#include <stdint.h>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static tLogTraceInterface rec;
    static bool ready = LogTrace_Init("/tmp/praxlog-fuzz", &rec) == LT_OK;
    if (!ready)
        abort();
    tLogTraceHandle* logger = static_cast<tLogTraceHandle*>(rec.handle);

    const char* text = reinterpret_cast<const char*>(data);
    praxlog::XmlDocument init;
    if (init.Parse(text, size, 10240) && init.ElementCount() > 10240)
        abort();
    praxlog::XmlDocument doc;
    if (doc.Parse(text, size, 2048)) {
        LogSettings_ApplyGlobal(logger, doc, LT_SETTINGS_ALL & ~LT_SETTINGS_LOCATION);
        LogSettings_ApplyModules(logger, doc);
    }
    return 0;
}
