#include "ZercFrameChecksum.h"

#include <zlib.h>

#include <cstring>

namespace KRVN { namespace SDK { namespace Zerc {

namespace {

const uint8_t kStartCode[4] = {0, 0, 0, 1};

// A running CRC and the number of bytes it covers.
struct Sum {
    uLong crc = crc32(0L, Z_NULL, 0);
    uint64_t length = 0;

    void Feed(const uint8_t* data, size_t n)
    {
        length += n;
        // zlib takes lengths of up to 4 GiB at a time; frames are far smaller, the loop keeps it exact.
        while (n) {
            const uInt part = n > 0x40000000u ? 0x40000000u : uInt(n);
            crc = crc32(crc, data, part);
            data += part;
            n -= part;
        }
    }
};

// Position of the next 00 00 01 at or after `from`, or `size`.
size_t NextStartCode(const uint8_t* p, size_t from, size_t size)
{
    while (from + 3 <= size) {
        // The zero bytes are rare in coded slices: memchr skips to the next one at memory speed.
        const void* zero = std::memchr(p + from, 0, size - from - 2);
        if (!zero)
            return size;
        const size_t i = size_t(static_cast<const uint8_t*>(zero) - p);
        if (p[i + 1] == 0 && p[i + 2] == 1)
            return i;
        from = i + 1;
    }
    return size;
}

// Units in start-code form: each behind 00 00 00 01, the zero byte of a following 4-byte code not part of
// the unit. A stream of 4-byte codes only gives back its own bytes.
void FeedStartCodeUnits(Sum& sum, const uint8_t* p, size_t size)
{
    size_t at = NextStartCode(p, 0, size);
    if (at > 0)  // bytes before the first code: kept as given
        sum.Feed(p, at < size && p[at - 1] == 0 ? at - 1 : at);
    while (at < size) {
        const size_t begin = at + 3;
        size_t next = NextStartCode(p, begin, size);
        size_t end = next;
        if (next < size && end > begin && p[end - 1] == 0)
            --end;
        sum.Feed(kStartCode, 4);
        sum.Feed(p + begin, end - begin);
        at = next;
    }
}

void FeedLengthPrefixedUnits(Sum& sum, const uint8_t* p, size_t size)
{
    size_t at = 0;
    while (size - at >= 4) {
        const uint32_t length = uint32_t(p[at]) << 24 | uint32_t(p[at + 1]) << 16 | uint32_t(p[at + 2]) << 8 | p[at + 3];
        sum.Feed(kStartCode, 4);
        at += 4;
        if (length > size - at)
            break;
        sum.Feed(p + at, length);
        at += length;
    }
}

bool IsStartCodeForm(const uint8_t* p, size_t size)
{
    return (size >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 1) ||
           (size >= 3 && p[0] == 0 && p[1] == 0 && p[2] == 1);
}

// A camera header (20 bytes and its words) is what the readers rebuild: they write the packet length of
// the frame as they hand it back into its first four bytes.
bool IsCameraHeader(const uint8_t* prefix, uint32_t length)
{
    return length >= 20 && length == 20u + 4u * prefix[19];
}

} // namespace

uint32_t CalculateFrameChecksum(const ZercAuthenticator&, const _TMediaDataPacketInfoV3* packet)
{
    Sum whole;
    if (!packet || !packet->buffer)
        return uint32_t(whole.crc);
    const uint8_t* prefix = packet->buffer;
    const uint8_t* payload = packet->buffer + packet->headerLength;
    Sum body;
    // H.265 is handed back by the readers in the same start-code form as H.264.
    if (packet->codec != MEDIA_CODEC_H264 && packet->codec != MEDIA_CODEC_HEVC)
        body.Feed(payload, packet->payloadLength);
    else if (IsStartCodeForm(payload, packet->payloadLength))
        FeedStartCodeUnits(body, payload, packet->payloadLength);
    else
        FeedLengthPrefixedUnits(body, payload, packet->payloadLength);
    if (IsCameraHeader(prefix, packet->headerLength)) {
        const uint32_t packetLength = uint32_t(packet->headerLength + body.length - 4);
        const uint8_t field[4] = {uint8_t(packetLength >> 24), uint8_t(packetLength >> 16), uint8_t(packetLength >> 8),
                                  uint8_t(packetLength)};
        whole.Feed(field, 4);
        whole.Feed(prefix + 4, packet->headerLength - 4);
    } else {
        whole.Feed(prefix, packet->headerLength);
    }
    return uint32_t(crc32_combine(whole.crc, body.crc, z_off_t(body.length)));
}

ZRESULT ZercAuthenticator::VerifyChecksum(const _TMediaDataPacketInfoV3* packet) const
{
    if (!packet)
        return E_ZERC_AUTH_NO_PACKET;
    if (!packet->buffer || packet->headerLength + packet->payloadLength == 0)
        return E_ZERC_AUTH_NO_DATA;
    if (!packet->extensionData || packet->extensionLength < 4)
        return E_ZERC_AUTH_NO_EXTENSION;
    const uint8_t* e = packet->extensionData;
    const size_t size = packet->extensionLength;
    size_t at = 4;
    while (at + 2 <= size) {
        const uint8_t tag = e[at];
        size_t length = e[at + 1];
        size_t head = 2;
        if (length >= 0x80) {
            const size_t bytes = length - 0x80;
            if (bytes < 1 || bytes > 4 || size - at < 2 + bytes)
                return E_ZERC_CHECKSUM_ENTRY;
            length = 0;
            for (size_t i = 0; i < bytes; ++i)
                length = length << 8 | e[at + 2 + i];
            head += bytes;
        }
        if (length > size - at - head)
            return E_ZERC_CHECKSUM_ENTRY;
        if (tag == ZERC_CHECKSUM_TAG) {
            if (length != 4)
                return E_ZERC_CHECKSUM_ENTRY;
            const uint8_t* v = e + at + head;
            const uint32_t stored = uint32_t(v[0]) | uint32_t(v[1]) << 8 | uint32_t(v[2]) << 16 | uint32_t(v[3]) << 24;
            if (stored == 0)
                return E_ZERC_CHECKSUM_ENTRY;
            return stored == CalculateFrameChecksum(*this, packet) ? ZERC_OK : E_ZERC_CHECKSUM_MISMATCH;
        }
        at += head + length;
    }
    return E_ZERC_CHECKSUM_ENTRY;
}

ZRESULT PutFrameChecksum(ZercAuthenticator& state, const _TMediaDataPacketInfoV3* packet, _TMediaDataPacketInfoV3& out)
{
    if (!packet)
        return E_ZERC_AUTH_NO_PACKET;
    if (!packet->buffer || packet->headerLength + packet->payloadLength == 0)
        return E_ZERC_AUTH_NO_DATA;
    if (!packet->extensionData || packet->extensionLength < 4)
        return E_ZERC_AUTH_NO_EXTENSION;
    const uint32_t checksum = CalculateFrameChecksum(state, packet);
    const uint32_t n = packet->extensionLength;
    std::vector<uint8_t>& b = state.Buffer();
    if (b.size() < size_t(n) + 6)
        b.resize(size_t(n) + 6);
    const uint32_t rest = n + 2;
    b[0] = uint8_t(rest >> 24);
    b[1] = uint8_t(rest >> 16);
    b[2] = uint8_t(rest >> 8);
    b[3] = uint8_t(rest);
    b[4] = ZERC_CHECKSUM_TAG;
    b[5] = 4;
    for (int i = 0; i < 4; ++i)
        b[6 + i] = uint8_t(checksum >> (8 * i));
    std::memcpy(b.data() + 10, packet->extensionData + 4, n - 4);
    out = *packet;
    out.functionTable = nullptr;
    out.extensionData = b.data();
    out.extensionLength = n + 6;
    return ZERC_OK;
}

}}} // namespace KRVN::SDK::Zerc
