// Fuzzes the camera packet header decoder, the polygon motion decoder and the packet block builder.

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "MediaPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    _TMediaDataPacketInfoV3 rec{};
    std::vector<uint8_t> header(data, data + size);
    rec.buffer = header.data();
    // Only std::runtime_error counts as a normal refusal; another exception type escapes and ends
    // the fuzz run.
    try {
        DecodePacketHeader(rec, header.size());
    } catch (const std::runtime_error&) {
    }
    try {
        KRVN::SDK::Utility::DataPacket_GetPolygonMotion(header.data(), header.size());
    } catch (const std::runtime_error&) {
    }
    if (size >= 20) {
        // Byte 19 counts the 4-byte words behind the 20 fixed bytes: 3 gives h = 32, and 255 gives
        // at most 1040. The test against size keeps extLen from wrapping below zero.
        uint32_t h = 20 + 4 * uint32_t(data[19]);
        if (h <= size) {
            const uint8_t* ext = data + h;
            uint32_t extLen = uint32_t(size - h);
            try {
                // The payload is the input's own first 64 bytes or fewer, overlapping the header.
                _TMediaDataPacketInfoV3* p = BuildPacketFromParts(data, h, data, uint32_t(std::min<size_t>(size, 64)),
                                                                  ext, extLen);
                PacketRelease(p);
            } catch (const std::runtime_error&) {
            }
        }
    }
    return 0;
}
