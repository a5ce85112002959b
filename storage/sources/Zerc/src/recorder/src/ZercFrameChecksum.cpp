/*
 * Computes a CRC-32 over a frame and puts it in front of the packet's extension entries.
 * PutFrameChecksum checks the packet, has CalculateFrameChecksum hash it, then rebuilds the
 * extension block in the caller's ZercAuthenticator buffer. H.264 payloads are hashed unit by unit
 * in one common form, so the same units give the same sum with start codes or length fields. The
 * running CRC is handed from helper to helper, so the feeding order is part of the result.
 */
#include "ZercFrameChecksum.h"

#include <zlib.h>

#include <cstring>

namespace KRVN { namespace SDK { namespace Zerc {

namespace {

const uint8_t kStartCode[4] = {0, 0, 0, 1};

uLong Feed(uLong crc, const uint8_t* data, size_t length)
{
    // zlib takes lengths of up to 4 GiB at a time; frames are far smaller, the loop keeps it exact.
    while (length) {
        const uInt part = length > 0x40000000u ? 0x40000000u : uInt(length);
        crc = crc32(crc, data, part);
        data += part;
        length -= part;
    }
    return crc;
}

// Position of the next 00 00 01 at or after `from`, or `size`.
size_t NextStartCode(const uint8_t* p, size_t from, size_t size)
{
    // Adding to i, not subtracting from size, keeps sizes below 3 from wrapping around.
    for (size_t i = from; i + 3 <= size; ++i)
        if (p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 1)
            return i;
    return size;
}

// Units in start-code form: each behind 00 00 00 01, the zero byte of a following 4-byte code not part of
// the unit. A stream of 4-byte codes only gives back its own bytes.
uLong FeedStartCodeUnits(uLong crc, const uint8_t* p, size_t size)
{
    size_t at = NextStartCode(p, 0, size);
    if (at > 0)  // bytes before the first code: kept as given
        crc = Feed(crc, p, at > 0 && p[at - 1] == 0 ? at - 1 : at);
    while (at < size) {
        const size_t begin = at + 3;
        size_t next = NextStartCode(p, begin, size);
        size_t end = next;
        // For 00 00 01 65 00 00 00 01 41 the next code is found at 5; the zero at 4 belongs to it,
        // so the unit is just 65. Zeros ending the last unit stay.
        if (next < size && end > begin && p[end - 1] == 0)
            --end;
        crc = Feed(crc, kStartCode, 4);
        crc = Feed(crc, p + begin, end - begin);
        at = next;
    }
    return crc;
}

uLong FeedLengthPrefixedUnits(uLong crc, const uint8_t* p, size_t size)
{
    size_t at = 0;
    // at never passes size, so the unsigned difference cannot wrap.
    while (size - at >= 4) {
        const uint32_t length = uint32_t(p[at]) << 24 | uint32_t(p[at + 1]) << 16 | uint32_t(p[at + 2]) << 8 | p[at + 3];
        crc = Feed(crc, kStartCode, 4);
        at += 4;
        if (length > size - at)
            break;
        crc = Feed(crc, p + at, length);
        at += length;
    }
    return crc;
}

bool IsStartCodeForm(const uint8_t* p, size_t size)
{
    return (size >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 1) ||
           (size >= 3 && p[0] == 0 && p[1] == 0 && p[2] == 1);
}

} // namespace

uint32_t CalculateFrameChecksum(const ZercAuthenticator&, const _TMediaDataPacketInfoV3* packet)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    if (!packet || !packet->buffer)
        return uint32_t(crc);
    const uint8_t* prefix = packet->buffer;
    const uint8_t* payload = packet->buffer + packet->headerLength;
    crc = Feed(crc, prefix, packet->headerLength);
    if (packet->codec != MEDIA_CODEC_H264)
        return uint32_t(Feed(crc, payload, packet->payloadLength));
    if (IsStartCodeForm(payload, packet->payloadLength))
        return uint32_t(FeedStartCodeUnits(crc, payload, packet->payloadLength));
    return uint32_t(FeedLengthPrefixedUnits(crc, payload, packet->payloadLength));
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
    // The leading length field, most significant byte first, leaves out its own 4 bytes: with n =
    // 20 the new block has 26 bytes and the field says 22.
    const uint32_t rest = n + 2;
    b[0] = uint8_t(rest >> 24);
    b[1] = uint8_t(rest >> 16);
    b[2] = uint8_t(rest >> 8);
    b[3] = uint8_t(rest);
    b[4] = ZERC_CHECKSUM_TAG;
    b[5] = 4;
    for (int i = 0; i < 4; ++i)
        b[6 + i] = uint8_t(checksum >> (8 * i));
    // Skips the old length field, replaced above; n is at least 4 here.
    std::memcpy(b.data() + 10, packet->extensionData + 4, n - 4);
    out = *packet;
    out.functionTable = nullptr;
    // Borrowed from the state: the next call with the same state overwrites or moves these bytes,
    // so out must be used up before it.
    out.extensionData = b.data();
    out.extensionLength = n + 6;
    return ZERC_OK;
}

}}} // namespace KRVN::SDK::Zerc
