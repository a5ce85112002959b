#pragma once
// Builders of camera packet headers and packet records for tests.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "MediaPacket.h"
#include "ZercRecordInput.h"

namespace packettest {

// The packet builders the recorders use too.
using zerc_record::Bytes;
using zerc_record::Flags;
using zerc_record::Header;
using zerc_record::MakePacket;
using zerc_record::PacketDeleter;
using zerc_record::PacketPtr;
using zerc_record::PutBe;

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
