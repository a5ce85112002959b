// Sample descriptions (stsd) with their codec configuration boxes, the elementary stream descriptor and
// the protection boxes of encrypted entries.

#include "isom_internal.h"

#include <cstring>

using namespace isom;

namespace {

// Descriptor length, always in the four-byte form.
bool DescLength(ByteSink& s, uint32_t n)
{
    // Four groups of 7 bits hold at most 28 bits, so a larger length cannot be expressed; nothing
    // is written in that case.
    if (n > 0x0FFFFFFF)
        return false;
    // The top bit marks that another length byte follows, so the first three bytes carry it even
    // when their value is zero. A length of 300 becomes 80 80 82 2C.
    s.u8(0x80 | ((n >> 21) & 0x7F));
    s.u8(0x80 | ((n >> 14) & 0x7F));
    s.u8(0x80 | ((n >> 7) & 0x7F));
    s.u8(n & 0x7F);
    return true;
}

// The four descriptors of an esds box (without the box header).
ZRESULT ISOM_MPEG_ESDesc(ByteSink& s, const Track& t, const uint8_t* dsi, uint32_t d)
{
    // These values stay for any codec not matched below, which is how text entries normally get
    // through.
    uint8_t objectType = 0xFE, streamType = 0xFD;
    if (t.fourcc == FourCC("AAC4"))
        objectType = 0x40, streamType = 0x15;
    else if (t.fourcc == FourCC("MP4V"))
        objectType = 0x20, streamType = 0x11;
    else if (t.fourcc == FourCC("JPEG"))
        objectType = 0x6C, streamType = 0x11;
    // Checked before any byte goes out. The headroom keeps d + 32 from wrapping and within 28
    // bits, so the DescLength results below need no check.
    if (d > 0x0FFFFFFF - 32)
        return E_ISOM_BAD_ARG;
    s.u8(0x03);
    // 32 is everything in this descriptor besides the d bytes: 3 for id and flags, 5 for the next
    // tag and length, 13 fixed decoder fields, 5 for the tag and length of the codec data, 6 for
    // the closing descriptor. Changing any field means changing this sum.
    DescLength(s, d + 32);
    s.u16(t.number);
    s.u8(0);
    s.u8(0x04);
    // 13 bytes of fixed fields (1 + 1 + 3 + 4 + 4) plus the 5-byte header of the nested codec
    // data.
    DescLength(s, d + 18);
    s.u8(objectType), s.u8(streamType);
    s.u24(81920), s.u32(160000), s.u32(160000);
    s.u8(0x05);
    DescLength(s, d);
    if (d)
        s.raw(dsi, d);
    s.u8(0x06);
    DescLength(s, 1);
    s.u8(0x02);
    return ZERC_OK;
}

// The box is closed even on failure, so its size field matches what was written; the error goes up
// to the caller.
ZRESULT WriteEsds(ByteSink& s, const Track& t, const uint8_t* dsi, uint32_t d)
{
    size_t box = s.OpenFull(FourCC("esds"), 0);
    ZRESULT r = ISOM_MPEG_ESDesc(s, t, dsi, d);
    s.Close(box);
    return r;
}

// Requires t.enc. The entry itself is named encv or enca, so frma is where a reader finds the real
// codec type.
void ISOM_WriteSINFBox(ByteSink& s, const Track& t, uint32_t originalType)
{
    size_t sinf = s.Open(FourCC("sinf"));
    size_t frma = s.Open(FourCC("frma"));
    s.fourcc(originalType);
    s.Close(frma);
    size_t schm = s.OpenFull(FourCC("schm"), 0);
    s.fourcc(FourCC("cenc"));
    s.u32(0x00010000);
    s.Close(schm);
    size_t schi = s.Open(FourCC("schi"));
    size_t tenc = s.OpenFull(FourCC("tenc"), 0);
    // Two zero bytes, the protected flag, then a per-sample IV size of 8 bytes; the key id must
    // follow directly.
    s.u8(0), s.u8(0), s.u8(1), s.u8(8);
    s.raw(t.enc->keyId, 16);
    s.Close(tenc);
    s.Close(schi);
    s.Close(sinf);
}

uint32_t AudioEntryType(const Track& t)
{
    const uint32_t f = t.fourcc;
    // Any marker other than ULAW, including an unset one, counts as A-law.
    if (f == FourCC("G711"))
        return t.lawMarker == FourCC("ULAW") ? FourCC("ulaw") : FourCC("alaw");
    if (f == FourCC("G722"))
        return FourCC("g722");
    if (f == FourCC("G726"))
        return FourCC("g726");
    if (f == FourCC("G729"))
        return FourCC("g729");
    if (f == FourCC("GAMR"))
        return FourCC("samr");
    if (f == FourCC("AAC4"))
        return FourCC("mp4a");
    return FourCC("ukwn");
}

uint32_t VisualEntryType(const Track& t)
{
    const uint32_t f = t.fourcc;
    if (f == FourCC("H263"))
        return FourCC("s263");
    if (f == FourCC("H264"))
        return FourCC("avc1");
    if (f == FourCC("HEVC"))
        return FourCC("hvc1");
    // Both share one entry type; the object type in the esds tells them apart (0x20 against 0x6C).
    return FourCC("mp4v");  // MP4V and JPEG
}

ZRESULT WriteVisualEntry(ByteSink& s, const Track& t)
{
    // With kQuillon2 the encryption context is ignored here: the entry keeps its plain type and
    // gets no sinf.
    const bool prot = !kQuillon2 && t.enc;
    const uint32_t base = VisualEntryType(t);
    size_t entry = s.Open(prot ? FourCC("encv") : base);
    s.zeros(6), s.u16(1), s.zeros(16);
    s.u16(t.width & 0xFFFF), s.u16(t.height & 0xFFFF);
    // Resolution is 16.16 fixed point, so 0x00480000 is 72 dpi; the final 1 is the frame count per
    // sample.
    s.u32(0x00480000), s.u32(0x00480000), s.u32(0), s.u16(1);
    s.zeros(32);
    s.u16(0x0018), s.u16(0xFFFF);
    const uint8_t* ci = t.codecInfo.data();
    const uint32_t l = uint32_t(t.codecInfo.size());
    ZRESULT r = ZERC_OK;
    if (base == FourCC("s263")) {
        size_t box = s.Open(FourCC("d263"));
        // The body is 7 bytes whatever the codec info holds: 4 bytes are followed by 3 zeros, and
        // 10 are cut to 7.
        uint8_t seven[7] = {};
        std::memcpy(seven, ci, l < 7 ? l : 7);
        s.raw(seven, 7);
        s.Close(box);
    } else if (base == FourCC("avc1") || base == FourCC("hvc1")) {
        size_t box = s.Open(base == FourCC("avc1") ? FourCC("avcC") : FourCC("hvcC"));
        s.raw(ci, l);
        s.Close(box);
    } else {
        r = WriteEsds(s, t, ci, l);
    }
    // Must come before the entry is closed, or its bytes would fall outside the entry's size.
    if (prot)
        ISOM_WriteSINFBox(s, t, base);
    s.Close(entry);
    return r;
}

ZRESULT WriteAudioEntry(ByteSink& s, const Track& t)
{
    const bool prot = !kQuillon2 && t.enc;
    const uint32_t base = AudioEntryType(t);
    size_t entry = s.Open(prot ? FourCC("enca") : base);
    uint32_t bits = 16;
    if (t.fourcc == FourCC("G711") || t.fourcc == FourCC("G722"))
        bits = 8;
    else if (t.fourcc == FourCC("G726"))
        bits = t.bitsPerSample;
    s.zeros(6), s.u16(1), s.zeros(8);
    // The sample rate is 16.16 fixed point with the rate in the upper half: 8000 is stored as
    // 0x1F400000.
    s.u16(t.channels), s.u16(bits), s.u32(0), s.u32((t.timescale & 0xFFFF) << 16);
    const uint8_t* ci = t.codecInfo.data();
    const uint32_t l = uint32_t(t.codecInfo.size());
    ZRESULT r = ZERC_OK;
    // Entry types missing from both branches, such as ulaw, alaw and g726, get no configuration
    // box, and their codec info is not written.
    if (base == FourCC("g722") || base == FourCC("g729") || base == FourCC("samr")) {
        uint32_t type = FourCC("d722");
        // The length test comes first so that short codec info is not read past its end. The
        // marker only selects the box type; it is still written as part of the body.
        if (base == FourCC("g729"))
            type = (l >= 4 && std::memcmp(ci, "729A", 4) == 0) ? FourCC("729a") : FourCC("729b");
        else if (base == FourCC("samr"))
            type = FourCC("damr");
        size_t box = s.Open(type);
        s.raw(ci, l);
        s.Close(box);
    } else if (base == FourCC("mp4a")) {
        r = WriteEsds(s, t, ci, l);
    }
    if (prot)
        ISOM_WriteSINFBox(s, t, base);
    s.Close(entry);
    return r;
}

void WriteTextEntry(ByteSink& s, const Track& t)
{
    size_t entry = s.Open(FourCC("tx3g"));
    s.zeros(6), s.u16(1);
    s.u32(0);
    s.u8(t.styleB[1]), s.u8(t.styleB[0]);
    // Written lowest byte first, the reverse of u32(); style2 below follows the same order.
    s.u8(t.style1), s.u8(t.style1 >> 8), s.u8(t.style1 >> 16), s.u8(t.style1 >> 24);
    s.zeros(8);
    s.u16(0), s.u16(0);
    s.u16(1);
    s.u8(0), s.u8(t.styleB[2]);
    s.u8(t.style2), s.u8(t.style2 >> 8), s.u8(t.style2 >> 16), s.u8(t.style2 >> 24);
    size_t ftab = s.Open(FourCC("ftab"));
    s.u16(1), s.u16(0), s.u8(5);
    s.raw("Serif", 5);
    s.Close(ftab);
    // With no codec data the length check cannot fail, so the result is dropped.
    WriteEsds(s, t, nullptr, 0);
    s.Close(entry);
}

}  // namespace

namespace isom {

ZRESULT ISOM_WriteSampleDescBox(const Writer& w, Track& t, ByteSink& s)
{
    (void)w;
    size_t stsd = s.OpenFull(FourCC("stsd"), 0);
    s.u32(1);
    ZRESULT r = ZERC_OK;
    switch (t.type) {
    case kVideo:
        r = WriteVisualEntry(s, t);
        break;
    case kAudio:
        r = WriteAudioEntry(s, t);
        break;
    case kText:
        WriteTextEntry(s, t);
        break;
    case kCompanion:
        if (!kQuillon2) {
            size_t e = s.Open(FourCC("korv"));
            s.zeros(8);
            s.Close(e);
        }
        break;
    // The codec info is the whole body here, without the 8 leading zero bytes that metadata
    // entries get.
    case kProprietary: {
        size_t e = s.Open(FourCC("prop"));
        s.raw(t.codecInfo.data(), t.codecInfo.size());
        s.Close(e);
        break;
    }
    // Also takes kType2 and unknown track types; a fourcc that is neither METT nor METX is used
    // unchanged as the entry type.
    default: {  // metadata
        uint32_t type = t.fourcc == FourCC("METT") ? FourCC("mett")
                        : t.fourcc == FourCC("METX") ? FourCC("metx")
                                                     : t.fourcc;
        size_t e = s.Open(type);
        s.zeros(8);
        s.raw(t.codecInfo.data(), t.codecInfo.size());
        s.Close(e);
        break;
    }
    }
    // Reached on errors too, so a failed call still leaves a closed but incomplete box in s; the
    // caller has to check the result before using it.
    s.Close(stsd);
    return r;
}

}  // namespace isom
