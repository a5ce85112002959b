// Authenticity stamp.

#include "Authenticity.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace KRVN {
namespace SDK {
namespace Quillon2 {

namespace {
// Computes a checksum over a packet's header and payload that also depends on a text, and writes
// it into the packet's extension data. StampAuthenticity checks the packet, takes the value from
// AuthenticityValue and rebuilds the extension in the caller's buffer. The packet then points into
// that buffer, so it must stay alive and unchanged while the packet is used. The extension bytes
// are not part of the value.
uint32_t Crc(uint32_t crc, const uint8_t* p, size_t n)
{
    while (n) {
        uInt step = uInt(std::min<size_t>(n, 1u << 30));
        crc = uint32_t(crc32(crc, p, step));
        p += step, n -= step;
    }
    return crc;
}

const uint8_t kStartCode[4] = {0, 0, 0, 1};
}  // namespace

uint32_t AuthenticityValue(const _TMediaDataPacketInfoV3& p, const std::string& text)
{
    uint32_t c = uint32_t(crc32(0, nullptr, 0));
    const uint8_t* payload = p.buffer + p.headerLength;
    const size_t n = p.payloadLength;
    if (p.codec == MEDIA_CODEC_H264 && !(n >= 4 && std::memcmp(payload, kStartCode, 4) == 0)) {
        // Length-prefixed units are counted as the same frame in start-code form.
        c = Crc(c, p.buffer, p.headerLength);
        size_t at = 0;
        while (n - at >= 4) {
            const uint64_t len = uint64_t(payload[at]) << 24 | payload[at + 1] << 16 | payload[at + 2] << 8 | payload[at + 3];
            at += 4;
            c = Crc(c, kStartCode, 4);
            // A length beyond the payload ends the walk before the read, so at never passes n and
            // n - at in the loop test cannot wrap.
            if (len > n - at)
                break;
            c = Crc(c, payload + at, size_t(len));
            at += size_t(len);
        }
    } else {
        c = Crc(c, p.buffer, size_t(p.headerLength) + n);
    }
    char hex[9];
    // There is no zero padding: 0x00AB12CD becomes "ab12cd", and a checker must format it the same
    // way.
    std::snprintf(hex, sizeof hex, "%x", c);
    std::string s = hex + text;
    return Crc(uint32_t(crc32(0, nullptr, 0)), reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

ZRESULT StampAuthenticity(_TMediaDataPacketInfoV3* p, const std::string& text, std::vector<uint8_t>& buffer)
{
    if (!p)
        return E_ZERC_AUTH_NO_PACKET;
    if (!p->buffer || (p->headerLength == 0 && p->payloadLength == 0))
        return E_ZERC_AUTH_NO_DATA;
    if (!p->extensionData || p->extensionLength < 4)
        return E_ZERC_AUTH_NO_EXTENSION;
    if (text.empty())
        return E_ZERC_AUTH_NO_TEXT;
    const uint32_t value = AuthenticityValue(*p, text);
    const uint32_t old = p->extensionLength;
    buffer.resize(size_t(old) + 6);
    // The leading big-endian count leaves out its own four bytes: with old = 20 there are 16 entry
    // bytes plus 6 new ones, so count is 22 and the whole length 26.
    const uint32_t count = old + 2;
    buffer[0] = uint8_t(count >> 24), buffer[1] = uint8_t(count >> 16), buffer[2] = uint8_t(count >> 8), buffer[3] = uint8_t(count);
    buffer[4] = 0x6E;
    buffer[5] = 4;
    for (int i = 0; i < 4; ++i)
        buffer[6 + i] = uint8_t(value >> (8 * i));
    if (old > 4)
        std::memcpy(buffer.data() + 10, p->extensionData + 4, old - 4);
    p->extensionData = buffer.data();
    p->extensionLength = old + 6;
    return ZERC_OK;
}

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
