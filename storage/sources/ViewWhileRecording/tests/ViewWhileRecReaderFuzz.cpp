// Fuzz target: the growing-file reader over arbitrary files (truncated, zero-filled, mutated recordings):
// open, codec information, every packet forwards, then backwards from the newest with a key, key frames
// only and fast play.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "ViewWhileRec.h"

namespace {

void Drain(void* h, int limit)
{
    _TMediaDataPacketInfoV3* p = nullptr;
    for (int i = 0; i < limit && ViewWhileRec_OutputRawPacket(h, &p) == 0; ++i) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const struct Scratch {
        std::string path = "/tmp/viewwhilerec-reader-fuzz-" + std::to_string(getpid());
        ~Scratch() { unlink(path.c_str()); }
    } scratch;
    FILE* f = std::fopen(scratch.path.c_str(), "wb");
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    void* h = nullptr;
    if (ViewWhileRec_InitParser(&h, scratch.path.c_str()) != 0)
        return 0;
    const uint8_t* vc = nullptr;
    const uint8_t* ac = nullptr;
    uint32_t vl, vcode, al, acode;
    uint16_t w, hh;
    ViewWhileRec_GetTrackCI(h, &vc, &vl, &vcode, &w, &hh, &ac, &al, &acode);
    Drain(h, 4000);
    static const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ViewWhileRec_SetDecryptionKey(h, key, 16);
    ViewWhileRec_SetBackward(h, 1);
    ViewWhileRec_Seek(h, ~0ull);
    Drain(h, 4000);
    ViewWhileRec_SetIFrameOnly(h, 1);
    ViewWhileRec_SetSpeed(h, 64);
    ViewWhileRec_Seek(h, ~0ull);
    Drain(h, 4000);
    ViewWhileRec_SetBackward(h, 0);
    ViewWhileRec_Seek(h, 0);
    Drain(h, 4000);
    ViewWhileRec_ReleaseParser(&h);
    return 0;
}
