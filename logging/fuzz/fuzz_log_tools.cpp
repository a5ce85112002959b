// Fuzzes the offline log tools with mutated log files and filter documents through the three
// entries. Input: byte 0 the flags (bit 0 create, bit 1 close), then the log file, a NUL byte and
// the filter document (no filter when there is none). A document that the filter wrote whole must
// read back.
#include "PraxLogTrace.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace {

const char* const kFiles[] = {"log.xml", "filter.xml", "out.txt", "out.xml"};

const std::string& Folder();

void RemoveFolder()
{
    for (const char* name : kFiles)
        unlink((Folder() + "/" + name).c_str());
    rmdir(Folder().c_str());
}

// A folder of this run's own, removed when the fuzzer exits.
const std::string& Folder()
{
    static const std::string folder = [] {
        char tmpl[] = "/tmp/praxlog-fuzz-tools-XXXXXX";
        const char* made = mkdtemp(tmpl);
        if (!made)
            abort();
        return std::string(made);
    }();
    static const bool cleanup = atexit(RemoveFolder) == 0;
    (void)cleanup;
    return folder;
}

void Write(const std::string& path, const char* data, size_t size)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f || fwrite(data, 1, size, f) != size || fclose(f) != 0)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t flags = data[0];
    const char* text = reinterpret_cast<const char*>(data + 1);
    size_t rest = size - 1;
    const char* nul = static_cast<const char*>(memchr(text, '\0', rest));
    size_t logSize = nul ? static_cast<size_t>(nul - text) : rest;
    size_t filterSize = nul ? rest - logSize - 1 : 0;
    // An empty file is waited for a quarter of a second: not worth the time here.
    if (logSize == 0)
        return 0;
    const std::string log = Folder() + "/" + kFiles[0], filter = Folder() + "/" + kFiles[1];
    const std::string txt = Folder() + "/" + kFiles[2], xml = Folder() + "/" + kFiles[3];
    Write(log, text, logSize);
    const char* filterPath = nullptr;
    if (filterSize) {
        Write(filter, nul + 1, filterSize);
        filterPath = filter.c_str();
    }

    LogTrace_ConvertXmlToLog(log.c_str(), txt.c_str(), 1);
    if (filterPath)
        LogTrace_TransFilterXmlToLog(log.c_str(), filterPath, txt.c_str(), 1);
    int32_t rc = LogTrace_FilterXml(log.c_str(), filterPath, xml.c_str(), flags & 1, flags & 2);
    if (rc == 0 && (flags & 3) == 3) {
        int32_t again = LogTrace_ConvertXmlToLog(xml.c_str(), txt.c_str(), 1);
        if (again != 0 && again != 15)
            abort();   // the filter wrote a document that does not read back
    }
    return 0;
}
