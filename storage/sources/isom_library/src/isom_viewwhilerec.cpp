// Inline (view-while-recording) records written in front of every chunk, and the small bit writer.

#include "isom_internal.h"

#include <cstring>

using namespace isom;

namespace {

// Bit string, most significant bit first, appended to a byte sink.
class BitSink {
public:
    // Bits of an unfinished byte stay here until Align, so call Align before anything else is
    // written to the same sink.
    explicit BitSink(ByteSink& out) : m_out(out) {}
    void Bit(uint32_t v)
    {
        if (v & 1)
            m_cur |= uint8_t(0x80 >> (m_count & 7));
        if ((++m_count & 7) == 0) {
            m_out.u8(m_cur);
            m_cur = 0;
        }
    }
    void Bits(uint64_t v, uint32_t n)
    {
        for (uint32_t i = n; i-- > 0;)
            Bit(uint32_t(v >> i) & 1);
    }
    // Exp-Golomb code: v + 1 in binary behind as many zeros as it has bits after its leading one.
    // 7 becomes 8 = 1000, written as 0001000. The sum is 64-bit so that 0xFFFFFFFF does not wrap
    // to 0.
    void UE(uint32_t v)
    {
        uint64_t x = uint64_t(v) + 1;
        uint32_t len = 0;
        while ((x >> (len + 1)) != 0)
            ++len;
        Bits(0, len);
        Bits(x, len + 1);
    }
    // Fills the open byte with zero bits; on a byte boundary it writes nothing.
    void Align()
    {
        if (m_count & 7) {
            m_out.u8(m_cur);
            m_cur = 0;
            m_count = (m_count + 7) & ~7u;
        }
    }

private:
    ByteSink& m_out;
    uint8_t m_cur = 0;
    uint32_t m_count = 0;
};

bool SameTime(Time a, Time b) { return a.sec == b.sec && a.usec == b.usec; }

}  // namespace

namespace isom {

void ISOM_WriteViewWhileRec(const Writer& w, const Track& t, const PendingChunk& c, uint32_t n, ByteSink& out)
{
    // The first chunk is known by its time: ChunkLogic sets the track's start and the chunk's
    // first time from the same sample.
    const bool first = SameTime(c.first, t.start);
    const uint32_t korv = FourCC("KORV");
    if (!kQuillon2 && first && t.enc && (t.type == kVideo || t.type == kAudio)) {
        BitSink b(out);
        b.UE(7);
        b.Bits(t.type == kVideo ? FourCC("ENCV") : FourCC("ENCA"), 32);
        b.UE(0);
        b.UE(24);
        b.Align();
        out.raw(t.enc->keyId, 16);
        // Works on a copy cut or padded to 8 bytes, so a track without any stored IV writes zeros
        // here.
        std::vector<uint8_t> iv = t.enc->firstIv;
        iv.resize(8, 0);
        out.raw(iv.data(), 8);
        BitSink k(out);
        k.UE(5);
        k.Bits(korv, 32);
        k.UE(0);
        k.Align();
    }
    BitSink b(out);
    b.UE(t.type);
    b.Bits(t.fourcc, 32);
    b.UE(n);
    // n is 1 even for a chunk without a complete sample, so a missing size is written as 0.
    for (uint32_t i = 0; i < n; ++i)
        b.UE(i < c.sizes.size() ? c.sizes[i] : 0);
    const uint8_t* conf = nullptr;
    uint32_t length = 0;
    // Declared at this level because conf may still point to it at the final raw write.
    uint8_t law[4];
    if (t.fourcc != korv) {
        if (first) {
            if (t.fourcc == FourCC("G711")) {
                std::memcpy(law, &t.lawMarker, 4);
                conf = law;
                length = 4;
            } else if (t.fourcc == FourCC("G726")) {
                length = 0;
            } else if (t.fourcc == FourCC("H264")) {
                // Skips the 6 bytes BuildAvcC puts before the first SPS length.
                if (t.codecInfo.size() > 6) {
                    conf = t.codecInfo.data() + 6;
                    length = uint32_t(t.codecInfo.size() - 6);
                }
            } else if (t.fourcc == FourCC("HEVC")) {
                if (t.codecInfo.size() > 22) {
                    conf = t.codecInfo.data() + 22;
                    length = uint32_t(t.codecInfo.size() - 22);
                }
            } else {
                conf = t.codecInfo.data();
                length = uint32_t(t.codecInfo.size());
            }
        }
        // Later chunks write the length as 0, so the field is present in them too.
        b.UE(length);
        if (t.type == kVideo) {
            b.UE(t.width & 0xFFFF);
            b.UE(t.height & 0xFFFF);
        }
    }
    // The configuration bypasses b, so the open byte must leave first to keep the order.
    b.Align();
    if (length)
        out.raw(conf, length);
    (void)w;
}

}  // namespace isom

// ---------------------------------------------------------------- exported bit writer

extern "C" {

#ifndef ISOM_QUILLON2
// Counts bits even without a file, so the offset and size queries still work.
void H264BaseBs_PutBit(H264BaseBs* bs, uint32_t value)
{
    if (!bs)
        return;
    if (value & 1)
        bs->current |= uint8_t(1u << (7 - bs->count % 8));
    ++bs->count;
    if (bs->count % 8 == 0) {
        if (bs->file)
            std::fputc(bs->current, bs->file);
        bs->current = 0;
    }
}

void H264BsBase_ByteAlignWithZeros(H264BaseBs* bs)
{
    if (!bs || bs->count % 8 == 0)
        return;
    if (bs->file)
        std::fputc(bs->current, bs->file);
    bs->current = 0;
    bs->count = (bs->count + 7) & ~7u;
}
#else
const uint8_t* H264BsBase_GetBsBase(const H264BaseBs* bs) { return bs ? bs->base : nullptr; }

// Ones are ORed in and zeros leave the buffer untouched, so it must be zeroed beforehand.
void H264BaseBs_PutBit(H264BaseBs* bs, uint32_t value)
{
    if (!bs || !bs->base || bs->cursor >= bs->capacity)
        return;  // a full buffer drops further bits rather than writing past it
    if (value & 1)
        bs->base[bs->cursor] |= uint8_t(0x80u >> bs->bitPos);
    if (++bs->bitPos == 8) {
        bs->bitPos = 0;
        ++bs->cursor;
    }
}

void H264BsBase_ByteAlignWithZeros(H264BaseBs* bs)
{
    if (!bs || bs->bitPos == 0)
        return;
    bs->bitPos = 0;
    ++bs->cursor;
}
#endif

// Writes the low n bits, highest first; an n outside 1 to 24 writes nothing.
void H264BaseBs_PutBits(H264BaseBs* bs, uint32_t value, uint32_t n)
{
    if (n < 1 || n > 24)
        return;
    for (uint32_t i = n; i-- > 0;)
        H264BaseBs_PutBit(bs, (value >> i) & 1);
}

// Same code as BitSink::UE. Returns its length in bits: 1 for value 0, 7 for value 7.
uint32_t H264BaseBs_PutVLCCode(H264BaseBs* bs, uint32_t value)
{
    uint64_t x = uint64_t(value) + 1;
    uint32_t len = 0;
    while ((x >> (len + 1)) != 0)
        ++len;
    for (uint32_t i = 0; i < len; ++i)
        H264BaseBs_PutBit(bs, 0);
    for (uint32_t i = len + 1; i-- > 0;)
        H264BaseBs_PutBit(bs, uint32_t(x >> i) & 1);
    return 2 * len + 1;
}

uint32_t H264BsBase_GetBsOffset(const H264BaseBs* bs)
{
    if (!bs)
        return 0;
#ifndef ISOM_QUILLON2
    return bs->count;
#else
    return bs->cursor * 8 + bs->bitPos;
#endif
}

// Rounds up to whole bytes: 19 bits give 3.
uint32_t H264BsBase_GetBsSize(const H264BaseBs* bs) { return (H264BsBase_GetBsOffset(bs) + 7) / 8; }

}  // extern "C"
