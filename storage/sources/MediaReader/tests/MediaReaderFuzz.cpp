// Fuzz target: a media file from arbitrary bytes opened with the reader and read both ways, with headers
// from the companion tracks and synthesised.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "AVReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One file per process, removed when the process ends.
    static const struct Scratch {
        std::string path = "/tmp/mediareader-fuzz-" + std::to_string(getpid());
        ~Scratch() { unlink(path.c_str()); }
    } scratch;
    const std::string& path = scratch.path;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    for (uint32_t flags : {0u, 1u}) {
        AVReader* r = nullptr;
        if (AVReader_Initial(&r, path.c_str(), flags) != 0)
            return 0;
        const uint8_t key[16] = {};
        for (uint32_t t = 0; t < r->GetTrackCount(); ++t) {
            uint8_t* config = nullptr;
            uint32_t length = 0;
            r->GetCodecConfig(t, &config, &length);
            if (r->IsTrackEncrypted(t) && flags)
                r->SetTrackKey(t, key, 16);
        }
        r->SetAuthenticityText("fuzz");
        _TMediaDataPacketInfoV3* p = nullptr;
        for (int i = 0; i < 2000 && r->GetNextPacket(&p) != 0x6001 && p; ++i) {
        }
        r->SeekExact(1000000, 0);
        for (int i = 0; i < 2000 && r->GetPreviousPacket(&p) != 0x6001 && p; ++i) {
        }
        r->SetSpeedLevel(5);
        r->SeekPercent(10);
        for (int i = 0; i < 100 && r->GetNextPacket(&p) != 0x6001 && p; ++i) {
        }
        r->Release();
    }
    return 0;
}
