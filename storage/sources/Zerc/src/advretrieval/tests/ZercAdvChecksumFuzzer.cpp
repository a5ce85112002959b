// The frame-checksum walk over a packet's extension data (bytes from a media file): whatever the bytes,
// one of the known answers and no read outside the block.
#include "ZercFrameChecksum.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using KRVN::SDK::Zerc::ZercAuthenticator;
    // A copy of exactly `size` bytes, so that the sanitizer sees any read past the block.
    std::vector<uint8_t> extension(data, data + size);
    static const uint8_t frame[] = {0x41, 0x9A, 0x10, 0x20, 0x30};
    _TMediaDataPacketInfoV3 p{};
    p.buffer = const_cast<uint8_t*>(frame);
    p.payloadLength = sizeof frame;
    p.codec = 0x40; // not H.264/H.265: the bytes are summed as they stand
    p.extensionData = size ? extension.data() : nullptr;
    p.extensionLength = uint32_t(size);
    ZercAuthenticator verifier;
    const ZRESULT sc = verifier.VerifyChecksum(&p);
    if (sc != ZERC_OK && sc != E_ZERC_AUTH_NO_EXTENSION && sc != E_ZERC_CHECKSUM_ENTRY && sc != E_ZERC_CHECKSUM_MISMATCH)
        std::abort();
    if (size < 4 && sc != E_ZERC_AUTH_NO_EXTENSION)
        std::abort();
    return 0;
}
