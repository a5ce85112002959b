// A library named by a settings document's init calls: writes the record address it was given
// into the file named by PRAXLOG_INIT_PROBE_FILE.
#include "PraxLogTrace.h"

#include <stdio.h>
#include <stdlib.h>

extern "C" __attribute__((visibility("default"))) void PraxLogInitProbe(tLogTraceInterface* record)
{
    const char* path = getenv("PRAXLOG_INIT_PROBE_FILE");
    if (!path)
        return;
    if (FILE* f = fopen(path, "a")) {
        fprintf(f, "%p\n", static_cast<void*>(record));
        fclose(f);
    }
}
