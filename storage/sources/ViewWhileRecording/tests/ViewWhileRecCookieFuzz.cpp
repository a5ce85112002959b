// Fuzz target: inline records and box headers parsed from arbitrary bytes, walked record by record as
// the reader of a growing file does.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "ViewWhileRecCookie.h"

using namespace KRVN::SDK::ViewWhileRecording;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One file per process, removed when the process ends.
    static const struct Scratch {
        std::string path = "/tmp/viewwhilerec-fuzz-" + std::to_string(getpid());
        ~Scratch() { unlink(path.c_str()); }
    } scratch;
    const std::string& path = scratch.path;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        DataReader r(path);
        Atom a;
        ReadAtom(r, a);
        uint64_t at = r.Position();
        for (int i = 0; i < 1000; ++i) {
            r.SetPosition(at);
            ViewWhileRecCookie c;
            ReadViewWhileRecCookie(r, c);
            if (c.nextRecord <= at || c.sampleSizes->size() != c.sampleCount)
                break;
            at = c.nextRecord;
        }
    } catch (const IOException&) {
    } catch (const ViewWhileRecException&) {
    }
    return 0;
}
