// The seventeen track classes (video, audio, metadata, text, proprietary and companion tracks) and their
// registration with the track factory.

#ifndef ISOM_QUILLON2
#include <zlib.h>
#endif

#include <algorithm>
#include <cstdio>

#include "HevcParameterSets.h"
#include "Track.h"

namespace KRVN {
namespace SDK {
namespace Quillon2 {

namespace {

// Builds the codec-specific part of configuration records and samples for each media format. A
// creator registered in the factory makes a track; its ParseConf fills a configuration record from
// byte 44 on, and its CopyMediaData describes one sample. A sample leaves in one of three ways:
// built inside the record, left in the packet with data pointing at it, or listed as slices over
// the packet. NAL-based tracks first split the payload into NalRef entries that point into the
// packet, so the packet must outlive their use. Where a cipher state exists, the H.264, AVC1 and
// HEVC tracks write the IV ahead of the sample, encrypt, then advance the IV.
void ThrowParseCI() { boost::throw_exception(ParseCIException()); }

// Used for samples that cannot be written; bad configuration data goes through ThrowParseCI
// instead.
void ThrowRefused(const char* what) { boost::throw_exception(Utility::Exception(what, "Track", __LINE__, ERR_INVALID_ARG)); }

// Keeps only the low 16 bits of v, so callers bound the value first. For example 300 is stored as
// 01 2C.
void PutBe16(u_buffer* rec, size_t at, size_t v)
{
    uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
    rec->PutBytes(at, b, 2);
}

// Writes NAL units behind 4-byte big-endian lengths from record byte `at`; returns the bytes written.
size_t WriteLengthPrefixed(u_buffer* rec, size_t at, const std::vector<NalRef>& nals)
{
    size_t total = 0;
    for (const NalRef& n : nals)
        total += 4 + n.length;
    // Room is made before data() is taken, because growing the record could move its bytes. The
    // record's size is not changed here; the caller adds the returned total.
    rec->Ensure(at + total);
    uint8_t* out = rec->data() + at;
    for (const NalRef& n : nals) {
        uint32_t l = uint32_t(n.length);
        out[0] = uint8_t(l >> 24), out[1] = uint8_t(l >> 16), out[2] = uint8_t(l >> 8), out[3] = uint8_t(l);
        std::memcpy(out + 4, n.data, n.length);
        out += 4 + n.length;
    }
    return total;
}

// The same length-prefixed form without copying the units: each unit's length word (kept in words) and the
// unit where it lies in the packet become slices for the writer, which copies them into its chunk once.
// Answers the bytes described.
size_t LengthPrefixedSlices(const std::vector<NalRef>& nals, std::vector<uint8_t>& words,
                            std::vector<isom::SampleSlice>& slices)
{
    // Sized once before the loop, since the slices hold pointers into words and a later growth
    // would leave them dangling. The slices therefore stay valid only until words is next changed
    // or the packet goes away. Units of 10 and 300 bytes give length words 00 00 00 0A and 00 00
    // 01 2C, four slices and a total of 318.
    words.resize(4 * nals.size());
    slices.clear();
    slices.reserve(2 * nals.size());
    size_t total = 0;
    uint8_t* w = words.data();
    for (const NalRef& n : nals) {
        uint32_t l = uint32_t(n.length);
        w[0] = uint8_t(l >> 24), w[1] = uint8_t(l >> 16), w[2] = uint8_t(l >> 8), w[3] = uint8_t(l);
        slices.push_back({w, 4});
        slices.push_back({n.data, n.length});
        w += 4;
        total += 4 + n.length;
    }
    return total;
}

// The last SPS and PPS of a list of NAL units as H.264 codec information at record byte 56.
void WriteAvcParameterSets(u_buffer* rec, const std::vector<NalRef>& nals)
{
    const NalRef* sps = nullptr;
    const NalRef* pps = nullptr;
    for (const NalRef& n : nals) {
        // The low five bits of the first byte are the H.264 unit type: 0x67 gives 7 (SPS) and 0x68
        // gives 8 (PPS). Reading data[0] relies on the list holding no empty units, which both
        // splitters ensure.
        uint8_t type = n.data[0] & 31;
        if (type == 7)
            sps = &n;
        else if (type == 8)
            pps = &n;
    }
    // The SPS needs four bytes because its bytes 1 to 3 are copied into the fixed part below.
    if (!sps || !pps || sps->length < 4)
        ThrowParseCI();
    // room of the codec information: 256 bytes
    if (sps->length + pps->length + 4 > 256)
        ThrowParseCI();
    // Each set follows its own 16-bit length. With a 20-byte SPS and a 4-byte PPS, the lengths lie
    // at 56 and 78, the sets at 58 and 80, and the record grows by 28 bytes.
    PutBe16(rec, 56, sps->length);
    rec->PutBytes(58, sps->data, sps->length);
    PutBe16(rec, 58 + sps->length, pps->length);
    rec->PutBytes(60 + sps->length, pps->data, pps->length);
    rec->AddSize(uint32_t(sps->length + pps->length + 4));
    // Profile, constraint flags and level, taken from the SPS bytes right after the NAL header.
    rec->data()[52] = sps->data[1];
    rec->data()[53] = sps->data[2];
    rec->data()[54] = sps->data[3];
}

// Length-prefixed NAL units of an AVC1 payload; a length running past the payload is refused.
bool SplitLengthPrefixed(const uint8_t* p, size_t n, std::vector<NalRef>& out)
{
    // Empty input leaves an empty list and counts as success, so a caller that needs units must
    // check for that itself. On failure the list may hold the units found before the bad length.
    out.clear();
    size_t at = 0;
    while (at < n) {
        // One to three stray bytes at the end cannot hold a length word and make the whole payload
        // invalid.
        if (n - at < 4)
            return false;
        size_t len = size_t(p[at]) << 24 | size_t(p[at + 1]) << 16 | size_t(p[at + 2]) << 8 | p[at + 3];
        // Compared against the bytes left rather than by adding to the offset, so a huge length
        // cannot wrap the sum. The check above keeps the subtraction from going below zero.
        if (len > n - at - 4)
            return false;
        // Empty units are dropped: later code reads the first byte of each unit and computes
        // length - 1, which would wrap for zero.
        if (len)
            out.push_back(NalRef{p + at + 4, len});
        at += 4 + len;
    }
    return true;
}

void WriteSize(u_buffer* rec, const _TMediaDataPacketInfoV3& p)
{
    rec->Put32(44, p.width);
    rec->Put32(48, p.height);
}

// Sample of an H.264 / AVC1 track with a cipher state: IV and subsample table at 44, the sample from 300;
// per NAL unit 5 bytes stay clear (length and NAL header).
void EncryptAvcSample(u_buffer* rec, CipherState& c, const std::vector<NalRef>& nals, const uint8_t*& data)
{
    // 10 + 6 x 40 = 250 bytes: the largest table whose size still fits the one-byte entry of saiz
    // (41 entries would fill the 256-byte room but could not be described in the file).
    if (nals.size() > 40)
        ThrowRefused("too many NAL units for the subsample table");
    // The exact size is summed first, so the record grows once and the pointers taken from data()
    // below stay good through the loop.
    size_t total = 0;
    for (const NalRef& n : nals)
        total += 4 + n.length;
    // The sample starts at 300, that is 44 plus 256 bytes of room for the table, however many
    // units there are.
    rec->Ensure(300 + total);
    rec->PutBytes(44, c.iv(), 8);
    // Starts at 10 for the 8-byte IV and the 2-byte entry count; the first entry therefore lands
    // at byte 54.
    uint32_t extra = 10;
    uint8_t* out = rec->data() + 300;
    // Restarts the counter block from the current IV, once per sample. The key stream then runs on
    // from unit to unit, so the units must be encrypted in file order.
    c.BeginSample();
    for (const NalRef& n : nals) {
        uint32_t l = uint32_t(n.length);
        out[0] = uint8_t(l >> 24), out[1] = uint8_t(l >> 16), out[2] = uint8_t(l >> 8), out[3] = uint8_t(l);
        out[4] = n.data[0];
        c.Encrypt(n.data + 1, out + 5, n.length - 1);
        uint8_t* e = rec->data() + 44 + extra;
        // A 101-byte unit takes 105 bytes in the sample: 5 clear (four of length, one NAL header)
        // and 100 encrypted. Its entry reads 00 05 00 00 00 64.
        uint32_t enc = l - 1;
        e[0] = 0, e[1] = 5;
        e[2] = uint8_t(enc >> 24), e[3] = uint8_t(enc >> 16), e[4] = uint8_t(enc >> 8), e[5] = uint8_t(enc);
        extra += 6;
        out += 4 + n.length;
    }
    // Moves on only after the IV has been stored at 44 and used. Encrypting two samples under the
    // same key and IV would repeat the CTR key stream.
    c.Advance();
    // Recovered from the table size: three units give extra = 28 and a count of 3.
    uint32_t count = (extra - 10) / 6;
    rec->data()[52] = uint8_t(count >> 8);
    rec->data()[53] = uint8_t(count);
    // Byte 40 holds the size of the data that precedes the sample: here the IV, count and entries.
    // HEVC stores 8 there for a bare IV.
    rec->Put32(40, extra);
    // Counts the table and the sample but not the unused gap between the end of the table and byte
    // 300; data tells where the sample really begins.
    rec->AddSize(uint32_t(extra + total));
    data = rec->data() + 300;
}

}  // namespace

// ---------------------------------------------------------------- the codec data of a track class

// What a track class tells its base besides its hooks: the code written in its records, the size of the
// configuration record's fixed part, and whether a sample is a sync sample by the packet's frame type
// (else every sample is one).
template <class T, uint32_t TrackCode, size_t FixedPart, bool SyncFromFrameType>
class CCodecTrack : public CAbstractTrack<T> {
public:
    using CAbstractTrack<T>::CAbstractTrack;
    static constexpr uint32_t kTrackCode = TrackCode;
    static constexpr size_t kFixedPart = FixedPart;
    static constexpr bool kSyncFromFrameType = SyncFromFrameType;
};

// Video whose codec information is the picture size and the marker 0xFFFF after the fixed part.
template <class T, uint32_t TrackCode, size_t FixedPart>
class CMarkerTrack : public CCodecTrack<T, TrackCode, FixedPart, true> {
public:
    using CCodecTrack<T, TrackCode, FixedPart, true>::CCodecTrack;
    // The marker goes directly behind the fixed part, at byte 60 for H263 and 68 for JPEG, so
    // FixedPart decides both the offset and where the codec information starts.
    void ParseConf(u_buffer* rec, const _TMediaDataPacketInfoV3& p)
    {
        WriteSize(rec, p);
        const uint8_t ff[2] = {0xFF, 0xFF};
        rec->PutBytes(FixedPart, ff, 2);
        rec->AddSize(2);
    }
};

// ---------------------------------------------------------------- video

class CTrackH264 : public CCodecTrack<CTrackH264, Code("H264"), 56, true> {
public:
    using CCodecTrack::CCodecTrack;
    size_t GetMaxCILength() { return 256; }
    // An estimate rather than a bound: a three-byte start code becomes a four-byte length, so many
    // small units can outgrow it. EncryptAvcSample makes room for the exact size. The 256 is the
    // room for its table.
    size_t GetSampleSize(const _TMediaDataPacketInfoV3& p) { return p.payloadLength + (kTracksEncrypt ? 16 : 4) + (m_cipher ? 256 : 0); }
    void ParseConf(u_buffer* rec, const _TMediaDataPacketInfoV3& p)
    {
        WriteSize(rec, p);
        const uint8_t* b = Payload(p);
        WalkAnnexB(b, b + p.payloadLength, m_nals);
        WriteAvcParameterSets(rec, m_nals);
    }
    void CopyMediaData(u_buffer* rec, const uint8_t*& data, const _TMediaDataPacketInfoV3& p)
    {
        const uint8_t* b = Payload(p);
        WalkAnnexB(b, b + p.payloadLength, m_nals);
        if (m_cipher) {
            EncryptAvcSample(rec, *m_cipher, m_nals, data);
            return;
        }
        // Nothing is copied and data is left as it came; the sample is described by m_slices,
        // which point into m_words and the packet.
        rec->AddSize(uint32_t(LengthPrefixedSlices(m_nals, m_words, m_slices)));
    }

private:
    // Entries point into the payload of the packet last walked and mean nothing once that packet
    // is gone.
    std::vector<NalRef> m_nals;
    std::vector<uint8_t> m_words;  // length words of the current sample's slices
};

// Takes payloads whose units already carry 4-byte lengths, and writes the same record code and
// configuration layout as CTrackH264. Without a cipher the payload is already in sample form.
class CTrackAVC1 : public CCodecTrack<CTrackAVC1, Code("H264"), 56, true> {
public:
    using CCodecTrack::CCodecTrack;
    size_t GetMaxCILength() { return 256; }
    // Zero without a cipher, since the sample stays in the packet and needs no room in the record.
    size_t GetSampleSize(const _TMediaDataPacketInfoV3& p) { return m_cipher ? p.payloadLength + 256 : 0; }
    void ParseConf(u_buffer* rec, const _TMediaDataPacketInfoV3& p)
    {
        WriteSize(rec, p);
        if (p.payloadLength == 0 || !SplitLengthPrefixed(Payload(p), p.payloadLength, m_nals))
            ThrowParseCI();
        WriteAvcParameterSets(rec, m_nals);
    }
    void CopyMediaData(u_buffer* rec, const uint8_t*& data, const _TMediaDataPacketInfoV3& p)
    {
        // The payload is handed on by pointer and its lengths are not checked here; the split is
        // needed only for encryption, which must find each NAL header.
        if (!m_cipher) {
            rec->AddSize(p.payloadLength);
            data = Payload(p);
            return;
        }
        if (!SplitLengthPrefixed(Payload(p), p.payloadLength, m_nals))
            ThrowRefused("a NAL length runs past the payload");
        EncryptAvcSample(rec, *m_cipher, m_nals, data);
    }

private:
    std::vector<NalRef> m_nals;
};

// Encrypts a sample as a whole, unlike the H.264 tracks, so it needs only an IV and no subsample
// table. Without a cipher it describes the sample through slices in the same way as CTrackH264.
class CTrackHEVC : public CCodecTrack<CTrackHEVC, Code("HEVC"), 52, true> {
public:
    using CCodecTrack::CCodecTrack;
    static constexpr size_t kRoom = 32768;
    size_t GetMaxCILength() { return kRoom; }
    size_t GetSampleSize(const _TMediaDataPacketInfoV3& p) { return p.payloadLength + (kTracksEncrypt ? 16 : 4) + (m_cipher ? 8 : 0); }
    void ParseConf(u_buffer* rec, const _TMediaDataPacketInfoV3& p)
    {
        WriteSize(rec, p);
        std::vector<uint8_t> hvcc;
        BuildHevcConfigurationRecord(Payload(p), p.payloadLength, hvcc);
        // The built record has no fixed size, so it is checked against the room announced by
        // GetMaxCILength before being copied.
        if (hvcc.size() > kRoom)
            ThrowParseCI();
        rec->PutBytes(52, hvcc.data(), hvcc.size());
        rec->AddSize(uint32_t(hvcc.size()));
    }
    void CopyMediaData(u_buffer* rec, const uint8_t*& data, const _TMediaDataPacketInfoV3& p)
    {
        const uint8_t* b = Payload(p);
        WalkAnnexB(b, b + p.payloadLength, m_nals);
        if (!m_cipher) {
            rec->AddSize(uint32_t(LengthPrefixedSlices(m_nals, m_words, m_slices)));
            return;
        }
        // The units are copied into the record first because encryption works in place and the
        // packet must stay unchanged. The sample begins at 52, right behind the 8-byte IV at 44.
        size_t n = WriteLengthPrefixed(rec, 52, m_nals);
        rec->PutBytes(44, m_cipher->iv(), 8);
        rec->Put32(40, 8);
        m_cipher->BeginSample();
        // Covers the length words and NAL headers too, so units cannot be found in the sample
        // before it is decrypted.
        m_cipher->Encrypt(rec->data() + 52, rec->data() + 52, n);
        m_cipher->Advance();
        rec->AddSize(uint32_t(8 + n));
        data = rec->data() + 52;
    }

private:
    std::vector<NalRef> m_nals;
    std::vector<uint8_t> m_words;  // length words of the current sample's slices
};

class CTrackH263 : public CMarkerTrack<CTrackH263, Code("H263"), 60> {
public:
    using CMarkerTrack::CMarkerTrack;
};

// Its codec information is everything in the payload ahead of the first group-of-VOP or VOP start
// code.
class CTrackMP4V : public CCodecTrack<CTrackMP4V, Code("MP4V"), 56, true> {
public:
    using CCodecTrack::CCodecTrack;
    size_t GetMaxCILength() { return 256; }
    void ParseConf(u_buffer* rec, const _TMediaDataPacketInfoV3& p)
    {
        WriteSize(rec, p);
        const uint8_t* b = Payload(p);
        // A sliding window over the last four bytes. Starting with all ones means that fewer than
        // four bytes can never match a start code.
        uint32_t reg = 0xFFFFFFFFu;
        for (uint32_t i = 0; i < p.payloadLength; ++i) {
            reg = reg << 8 | b[i];
            if (reg == 0x000001B3 || reg == 0x000001B6) {
                // i is the last byte of the four-byte code, so i - 3 is where the code begins and
                // also the length of what precedes it. A code at byte 30 is matched at i = 33 and
                // gives 30 bytes.
                uint32_t len = i - 3;
                if (len > 256)
                    ThrowParseCI();
                rec->PutBytes(56, b, len);
                rec->AddSize(len);
                return;
            }
        }
        // Reached when the payload, possibly empty, holds neither code.
        ThrowParseCI();
    }
};

class CTrackJPEG : public CMarkerTrack<CTrackJPEG, Code("JPEG"), 68> {
public:
    using CMarkerTrack::CMarkerTrack;
};

// ---------------------------------------------------------------- audio

class CTrackAAC4 : public CCodecTrack<CTrackAAC4, Code("AAC4"), 56, false> {
public:
    using CCodecTrack::CCodecTrack;
    void ParseConf(u_buffer* rec, const _TMediaDataPacketInfoV3& p)
    {
        // The position in this table is the MPEG-4 sampling frequency index, so the order must not
        // change.
        static const uint32_t rates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                         22050, 16000, 12000, 11025, 8000,  7350};
        rec->Put32(44, p.channels);
        rec->Put32(48, p.samplingRate);
        int index = -1;
        for (int i = 0; i < 13; ++i)
            if (rates[i] == p.samplingRate)
                index = i;
        // The index stays -1 for a rate outside the table. Seven channels are refused because
        // configuration value 7 means eight channels.
        if (index < 0 || p.channels == 0 || p.channels == 7 || p.channels > 8)
            ThrowParseCI();
        uint32_t chan = p.channels == 8 ? 7 : p.channels;
        // AudioSpecificConfig: object type 2 (AAC LC) in five bits, the rate index in four, the
        // channel configuration in four. 48000 Hz stereo has index 3 and gives 0x1190.
        uint16_t asc = uint16_t(2 << 11 | index << 7 | chan << 3);
        PutBe16(rec, 56, asc);
        rec->AddSize(2);
    }
};

class CTrackG711 : public CCodecTrack<CTrackG711, Code("G711"), 52, false> {
public:
    using CCodecTrack::CCodecTrack;
    void ParseConf(u_buffer* rec, const _TMediaDataPacketInfoV3& p)
    {
        // Any codec other than MEDIA_CODEC_G711A is written as ULAW.
        rec->PutBytes(44, p.codec == MEDIA_CODEC_G711A ? "ALAW" : "ULAW", 4);
        rec->Put32(48, p.channels);
    }
};

class CTrackG722 : public CCodecTrack<CTrackG722, Code("G722"), 52, false> {
public:
    using CCodecTrack::CCodecTrack;
    void ParseConf(u_buffer* rec, const _TMediaDataPacketInfoV3& p)
    {
        rec->Put32(44, 1);
        rec->Put32(48, p.channels);
        const uint8_t ci[2] = {0x14, 0x10};
        rec->PutBytes(52, ci, 2);
        rec->AddSize(2);
    }
};

class CTrackG726 : public CCodecTrack<CTrackG726, Code("G726"), 48, false> {
public:
    using CCodecTrack::CCodecTrack;
    void ParseConf(u_buffer* rec, const _TMediaDataPacketInfoV3& p) { rec->Put32(44, GetAudioBitRate(p)); }
};

class CTrackG729 : public CCodecTrack<CTrackG729, Code("G729"), 56, false> {
public:
    using CCodecTrack::CCodecTrack;
    void ParseConf(u_buffer* rec, const _TMediaDataPacketInfoV3& p)
    {
        rec->PutBytes(44, "729A", 4);
        rec->Put32(52, p.channels);
    }
};

class CTrackGAMR : public CCodecTrack<CTrackGAMR, Code("GAMR"), 60, false> {
public:
    using CCodecTrack::CCodecTrack;
    void ParseConf(u_buffer* rec, const _TMediaDataPacketInfoV3& p)
    {
        rec->Put32(44, p.samplingRate);
        uint16_t modeSet = 0x81FF;
        // Copied in the machine's own byte order, so a little-endian machine stores FF at 54 and
        // 81 at 55.
        rec->PutBytes(54, &modeSet, 2);
        rec->data()[57] = 4;
    }
};

// ---------------------------------------------------------------- metadata, text, proprietary, companion

namespace {
#ifndef ISOM_QUILLON2
const char kMetjEncoding[] = "application/vnd.korvane.deflate";  // 31 characters + zero = 32 bytes
static_assert(sizeof kMetjEncoding == 32, "field size");
#endif
const char kMetjMime[] = "text/vnd.korvane.metj";             // 21 characters + zero = 22 bytes
const char kOnvifNamespace[] = "http://www.onvif.org/ver10/schema";
// The record offsets below are plain numbers that depend on these sizes: 45 + 34 = 79 for the
// namespace, 76 + 22 = 98 for the type name. A changed string needs changed offsets.
static_assert(sizeof kMetjMime == 22 && sizeof kOnvifNamespace == 34, "field sizes");
}  // namespace

#ifdef ISOM_QUILLON2
// The older build keeps no dictionary and compresses nothing: the samples are the payload unchanged.
class CTrackMETJ : public CCodecTrack<CTrackMETJ, Code("METT"), 44, false> {
public:
    using CCodecTrack::CCodecTrack;
    // One zero byte and the 22-byte type name, from 44 up to the record size of 67.
    size_t GetMaxCILength() { return 23; }
    void ParseConf(u_buffer* rec, const _TMediaDataPacketInfoV3&)
    {
        rec->data()[44] = 0;
        rec->PutBytes(45, kMetjMime, sizeof kMetjMime);
        rec->SetSize(67);
    }
};
#else
// Compresses each sample as a separate raw deflate stream, primed with a dictionary taken from the
// configuration payload. ParseConf must run before the samples that are to use that dictionary,
// and it stores the dictionary, itself compressed, in the configuration record. One z_stream
// serves both, so it is reset after each use.
class CTrackMETJ : public CCodecTrack<CTrackMETJ, Code("METT"), 44, false> {
public:
    CTrackMETJ(void* writer, unsigned id) : CCodecTrack(writer, id)
    {
        std::memset(&m_stream, 0, sizeof m_stream);
        // Negative window bits select raw deflate with a 32 KB window and no zlib header or
        // checksum. The zeroed stream above makes zlib use its default allocator.
        if (deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    ~CTrackMETJ() override { deflateEnd(&m_stream); }
    // The 66 extra bytes are the two strings (32 + 22) and the 12-byte head of the txtC box.
    size_t GetMaxCILength() { return deflateBound(&m_stream, 32768) + 66; }
    size_t GetSampleSize(const _TMediaDataPacketInfoV3& p) { return deflateBound(&m_stream, p.payloadLength); }
    void ParseConf(u_buffer* rec, const _TMediaDataPacketInfoV3& p)
    {
        rec->PutBytes(44, kMetjEncoding, sizeof kMetjEncoding);
        rec->PutBytes(76, kMetjMime, sizeof kMetjMime);
        rec->SetSize(98);
        // Cleared first, so an empty configuration payload also drops an earlier dictionary and
        // later samples are compressed without one.
        m_dictLength = 0;
        if (p.payloadLength == 0)
            return;
        m_dictLength = std::min<uint32_t>(p.payloadLength, 32768);
        // Takes the end of the payload when it is longer than 32768 bytes: a 40000-byte payload
        // gives bytes 7232 to 39999.
        std::memcpy(m_dict, Payload(p) + p.payloadLength - m_dictLength, m_dictLength);
        size_t room = deflateBound(&m_stream, m_dictLength) + 16;
        rec->Ensure(110 + room);
        m_stream.next_in = m_dict;
        m_stream.avail_in = m_dictLength;
        m_stream.next_out = rec->data() + 110;
        m_stream.avail_out = uInt(room);
        // A sync flush writes out all input up to a byte boundary but sets no final block, so the
        // stored stream has no end mark.
        deflate(&m_stream, Z_SYNC_FLUSH);
        uint32_t n = uint32_t(room - m_stream.avail_out);
        // The box size counts its own 12-byte head: size at 98, type at 102, a zero word at 106
        // and the compressed dictionary from 110.
        rec->PutBe32(98, n + 12);
        rec->PutBytes(102, "txtC", 4);
        rec->Put32(106, 0);
        rec->AddSize(n + 12);
        // Forgets the unfinished stream, so the first sample starts afresh.
        deflateReset(&m_stream);
    }
    void CopyMediaData(u_buffer* rec, const uint8_t*& data, const _TMediaDataPacketInfoV3& p)
    {
        // Set again for each sample because deflateReset drops it. Inflating a sample needs the
        // same dictionary bytes.
        if (m_dictLength)
            deflateSetDictionary(&m_stream, m_dict, m_dictLength);
        size_t room = deflateBound(&m_stream, p.payloadLength) + 16;
        rec->Ensure(44 + room);
        // zlib's next_in is not const by default; deflate only reads through it.
        m_stream.next_in = const_cast<uint8_t*>(Payload(p));
        m_stream.avail_in = p.payloadLength;
        m_stream.next_out = rec->data() + 44;
        m_stream.avail_out = uInt(room);
        // Ends the stream within this sample, so that with the dictionary it can be inflated
        // without its neighbours.
        deflate(&m_stream, Z_FINISH);
        rec->AddSize(uint32_t(room - m_stream.avail_out));
        deflateReset(&m_stream);
        data = rec->data() + 44;
    }

private:
    z_stream m_stream;
    uint32_t m_dictLength = 0;
    uint8_t m_dict[32768];
};
#endif

class CTrackMETX : public CCodecTrack<CTrackMETX, Code("METX"), 44, false> {
public:
    using CCodecTrack::CCodecTrack;
    // A zero byte, the 34-byte namespace with its terminator and another zero byte: 44 to 79.
    size_t GetMaxCILength() { return 36; }
    void ParseConf(u_buffer* rec, const _TMediaDataPacketInfoV3&)
    {
        rec->data()[44] = 0;
        rec->PutBytes(45, kOnvifNamespace, sizeof kOnvifNamespace);
        rec->data()[79] = 0;
        rec->SetSize(80);
    }
};

// Ignores the payload and writes the packet's time as text, behind a 16-bit length.
class CTrackTEXT : public CCodecTrack<CTrackTEXT, Code("TEXT"), 72, false> {
public:
    using CCodecTrack::CCodecTrack;
    static constexpr bool kNeverEncrypted = false;
    size_t GetSampleSize(const _TMediaDataPacketInfoV3&) { return 1026; }
    void ParseConf(u_buffer* rec, const _TMediaDataPacketInfoV3&)
    {
        rec->Put32(44, 10);
        rec->Put32(48, 10);
        rec->Put32(52, 600);
        rec->Put32(56, 20);
        rec->Put32(60, 0);
        const uint8_t colour[4] = {0xFF, 0x9B, 0x9B, 0xFF};
        rec->PutBytes(64, colour, 4);
        rec->data()[68] = 1;
        rec->data()[69] = 1;
        rec->data()[70] = 14;
    }
    void CopyMediaData(u_buffer* rec, const uint8_t*& data, const _TMediaDataPacketInfoV3& p)
    {
        rec->Ensure(44 + 1026);
        char* text = reinterpret_cast<char*>(rec->data() + 46);
        // The milliseconds are shown as microseconds, so 250 becomes 250000. With both numbers
        // within ten columns the text is 41 characters and the record grows by 43.
        int n = std::snprintf(text, 1024, "Video >> Sec: %10d, USec %10d", int(p.localSeconds), int(p.milliseconds * 1000));
        // snprintf returns the untruncated length or a negative error, so it is clamped to what
        // the buffer can hold without the terminating zero, which is not counted in the sample.
        uint32_t len = uint32_t(std::min(std::max(n, 0), 1023));
        PutBe16(rec, 44, len);
        rec->AddSize(2 + len);
        data = rec->data() + 44;
    }
};

class CTrackIVA1 : public CCodecTrack<CTrackIVA1, Code("PROP"), 44, false> {
public:
    using CCodecTrack::CCodecTrack;
    static constexpr bool kNeverEncrypted = true;
    size_t GetMaxCILength() { return 16; }
    size_t GetSampleSize(const _TMediaDataPacketInfoV3&) { return 16; }
    void ParseConf(u_buffer* rec, const _TMediaDataPacketInfoV3&)
    {
        std::memset(rec->data() + 44, 0, 16);
        rec->SetSize(60);
    }
    void CopyMediaData(u_buffer* rec, const uint8_t*& data, const _TMediaDataPacketInfoV3& p)
    {
        rec->Put32(44, 1);
        std::memset(rec->data() + 48, 0, 12);
        // Announces the 16 bytes at 44 as data ahead of the sample, in the same field the
        // encrypting tracks use.
        rec->Put32(40, 16);
        // The size includes the payload although it is not copied into the record; data points at
        // it in the packet.
        rec->SetSize(60 + p.payloadLength);
        data = Payload(p);
    }
};

// Stores the packet's header and extension data instead of its payload, behind a 16-byte head of
// two zero words and two big-endian lengths.
class CTrackKORV : public CCodecTrack<CTrackKORV, Code("KORV"), 44, false> {
public:
    using CCodecTrack::CCodecTrack;
    size_t GetSampleSize(const _TMediaDataPacketInfoV3& p) { return size_t(p.headerLength) + p.extensionLength + 16; }
    void CopyMediaData(u_buffer* rec, const uint8_t*& data, const _TMediaDataPacketInfoV3& p)
    {
        // The first four extension bytes are skipped, so an extension of four bytes or fewer
        // counts as absent. A 40-byte header with a 20-byte extension stores lengths 40 and 16 and
        // adds 72 bytes.
        uint32_t ext = (p.extensionData && p.extensionLength >= 5) ? p.extensionLength - 4 : 0;
        rec->Ensure(60 + size_t(p.headerLength) + ext);
        rec->Put32(44, 0);
        rec->Put32(48, 0);
        rec->PutBe32(52, p.headerLength);
        rec->PutBe32(56, ext);
        rec->PutBytes(60, p.buffer, p.headerLength);
        if (ext)
            rec->PutBytes(60 + p.headerLength, p.extensionData + 4, ext);
        rec->AddSize(16 + p.headerLength + ext);
        data = rec->data() + 44;
    }
};

// ---------------------------------------------------------------- creators and registration

#define KRVN_DEFINE_TRACK(CODE)                                                                   \
    ITrack* CreateTrack##CODE(void* writer, unsigned trackId) { return new CTrack##CODE(writer, trackId); } \
    bool bRegistered##CODE = false;

// Each line defines a creator function and its flag. The flags start as constants, before any
// constructor runs, so the registration below is not overwritten by their initialisation.
KRVN_DEFINE_TRACK(AAC4)
KRVN_DEFINE_TRACK(G711)
KRVN_DEFINE_TRACK(G722)
KRVN_DEFINE_TRACK(G726)
KRVN_DEFINE_TRACK(G729)
KRVN_DEFINE_TRACK(GAMR)
KRVN_DEFINE_TRACK(H263)
KRVN_DEFINE_TRACK(H264)
KRVN_DEFINE_TRACK(HEVC)
KRVN_DEFINE_TRACK(IVA1)
KRVN_DEFINE_TRACK(JPEG)
KRVN_DEFINE_TRACK(METJ)
KRVN_DEFINE_TRACK(METX)
KRVN_DEFINE_TRACK(MP4V)
KRVN_DEFINE_TRACK(TEXT)
KRVN_DEFINE_TRACK(KORV)
KRVN_DEFINE_TRACK(AVC1)

namespace {

// Fills the factory while static objects are being constructed; looking up a track before that
// finds no creator. The factory is a function-local static, so it exists by the time it is used
// here.
struct RegisterAllTracks {
    RegisterAllTracks()
    {
        TrackFactory& f = TrackFactory::get_mutable_instance();
// The lookup key is the class suffix, which can differ from the code written in records: AVC1
// writes H264, METJ writes METT and IVA1 writes PROP. A new track needs a line in both macro
// lists.
#define KRVN_REGISTER(CODE) bRegistered##CODE = f.Register(Code(#CODE), &CreateTrack##CODE);
        KRVN_REGISTER(AAC4)
        KRVN_REGISTER(G711)
        KRVN_REGISTER(G722)
        KRVN_REGISTER(G726)
        KRVN_REGISTER(G729)
        KRVN_REGISTER(GAMR)
        KRVN_REGISTER(H263)
        KRVN_REGISTER(H264)
        KRVN_REGISTER(HEVC)
        KRVN_REGISTER(IVA1)
        KRVN_REGISTER(JPEG)
        KRVN_REGISTER(METJ)
        KRVN_REGISTER(METX)
        KRVN_REGISTER(MP4V)
        KRVN_REGISTER(TEXT)
        KRVN_REGISTER(KORV)
        KRVN_REGISTER(AVC1)
#undef KRVN_REGISTER
    }
} g_registerAllTracks;

}  // namespace

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
