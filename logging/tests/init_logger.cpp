// A library named by a settings document's init calls that logs through the record it is given
// (a fatal record, which the process-wide logger passes by default) and writes the result code
// into the file named by PRAXLOG_INIT_LOGGER_FILE.
#include "PraxLogTrace.h"

#include <stdio.h>
#include <stdlib.h>

extern "C" __attribute__((visibility("default"))) void PraxLogInitLogger(tLogTraceInterface* record)
{
    const char* path = getenv("PRAXLOG_INIT_LOGGER_FILE");
    if (!path || !record || !record->LT_LogTrace)
        return;
    int32_t rc = record->LT_LogTrace(record->handle, LT_LEVEL_FATAL, "%s", "init function logging");
    if (FILE* f = fopen(path, "a")) {
        fprintf(f, "%d\n", rc);
        fclose(f);
    }
}
