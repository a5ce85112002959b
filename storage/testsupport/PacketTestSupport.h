#pragma once
// Builders of camera packet headers and packet records for tests.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "MediaPacket.h"

namespace packettest {

using Bytes = std::vector<uint8_t>;

// MSB-first bit string.
class Bits {
public:
    void Put(uint64_t v, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            if (m_count % 8 == 0)
                m_bytes.push_back(0);
            if ((v >> i) & 1)
                m_bytes.back() |= uint8_t(0x80 >> (m_count % 8));
            ++m_count;
        }
    }
    void Bytes8(const Bytes& b)
    {
        for (uint8_t x : b)
            Put(x, 8);
    }
    Bytes Words() const  // padded with zero bits to whole 32-bit words
    {
        Bytes b = m_bytes;
        while (b.size() % 4)
            b.push_back(0);
        return b;
    }
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
    size_t m_count = 0;
};

inline void PutBe(Bytes& b, size_t at, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b[at + i] = uint8_t(v >> (8 * (n - 1 - i)));
}

// Camera packet header: packet length, tag, frame byte, flags, seconds, milliseconds, words.
inline Bytes Header(const char* tag, uint8_t frameByte, uint32_t flags, uint32_t seconds, uint16_t ms,
                    const Bytes& words, uint32_t payloadLength)
{
    Bytes h(20, 0);
    PutBe(h, 0, 20 + words.size() + payloadLength - 4, 4);
    std::memcpy(&h[4], tag, 4);
    h[8] = frameByte;
    PutBe(h, 9, flags, 4);
    PutBe(h, 13, seconds, 4);
    PutBe(h, 17, ms, 2);
    h[19] = uint8_t(words.size() / 4);
    h.resize(20 + words.size());
    if (!words.empty())
        std::memcpy(&h[20], words.data(), words.size());
    return h;
}

// Flags word: zone index, local-time bit 21, daylight bit 11, camera extension bit 3.
inline uint32_t Flags(uint32_t zone = 48, bool local = true, bool dst = false, bool cameraExt = false)
{
    return (zone & 127) << 4 | (local ? 1u << 21 : 0) | (dst ? 1u << 11 : 0) | (cameraExt ? 1u << 3 : 0);
}

struct PacketDeleter {
    void operator()(_TMediaDataPacketInfoV3* p) const { PacketRelease(p); }
};
using PacketPtr = std::unique_ptr<_TMediaDataPacketInfoV3, PacketDeleter>;

// A packet of the library's own block form holding header + payload.
inline PacketPtr MakePacket(const char* tag, bool key, uint32_t seconds, uint16_t ms, const Bytes& payload,
                            const Bytes& words = {}, uint32_t flags = Flags(), const Bytes& extension = {})
{
    Bytes w = words;
    if (w.empty() && (std::memcmp(tag, "h26", 3) == 0 || std::memcmp(tag, "jpeg", 4) == 0 || std::memcmp(tag, "mp4v", 4) == 0))
        w = {0, 0, 0, 0};
    Bytes h = Header(tag, key ? 0x00 : 0x10, flags, seconds, ms, w, uint32_t(payload.size()));
    return PacketPtr(BuildPacketFromParts(h.data(), uint32_t(h.size()), payload.data(), uint32_t(payload.size()),
                                          extension.data(), uint32_t(extension.size())));
}

// Gives a packet of MakePacket another time: its header's seconds and milliseconds, decoded again as
// when it was built. For a test that feeds many large frames through a writer that lends each packet
// only for the call: one block retimed per frame instead of a fresh block (and a copy of its payload)
// for each.
inline void Retime(_TMediaDataPacketInfoV3* packet, uint32_t seconds, uint16_t ms)
{
    uint8_t* h = packet->buffer;
    for (int i = 0; i < 4; ++i)
        h[13 + i] = uint8_t(seconds >> (24 - 8 * i));
    h[17] = uint8_t(ms >> 8);
    h[18] = uint8_t(ms);
    DecodePacketHeader(*packet, packet->headerLength);
}

}  // namespace packettest
