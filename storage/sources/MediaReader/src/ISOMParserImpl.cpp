// The media-file reader: probe, track states, packet order, seeking, speed, sample conversion,
// decryption, inflation, packet headers and the authenticity check.

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AVReader.h"
#include "Authenticity.h"
#include "MP4Parser.h"
#include "Track.h"
#include "WidePath.h"
#include "ZStream.h"

namespace KRVN {
namespace SDK {
namespace Quillon2 {

namespace {

constexpr uint32_t kMacEpoch = 2082844800u;

[[noreturn]] void BadFormat(const char* what) { throw MP4Parser::bad_format(what); }

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Box sequence of the file: a plain media file, or one embedded behind a "KRVN" trailer.
FileDescriptor Probe(const std::string& path)
{
    FileDescriptor fd(path, 0);
    const uint64_t size = fd.size();
    bool moov = false, mdat = false;
    uint64_t at = 0;
    for (;;) {
        uint8_t h[16];
        if (fd.pread(h, 8, at) != 8)
            break;
        uint64_t boxSize = Be32(h);
        const uint32_t type = Be32(h + 4);
        if (boxSize == 0 && type != BoxType("mdat")) {
            at += 4;  // zero words between boxes are stepped over, as the parser does
            continue;
        }
        if (!(type == BoxType("ftyp") || type == BoxType("free") || type == BoxType("skip") || type == BoxType("udta") ||
              type == BoxType("uuid") || type == BoxType("wide") || type == BoxType("moov") || type == BoxType("mdat") ||
              type == BoxType("mfra")))
            break;
        if (boxSize == 1) {
            if (fd.pread(h + 8, 8, at + 8) != 8)
                break;
            boxSize = uint64_t(Be32(h + 8)) << 32 | Be32(h + 12);
            if (boxSize < 16)
                break;
        } else if (boxSize < 8) {
            break;
        }
        moov |= type == BoxType("moov");
        mdat |= type == BoxType("mdat");
        if (moov && mdat)
            return fd;
        if (boxSize > UINT64_MAX - at)
            break;
        at += boxSize;
    }
    uint8_t t[16];
    if (size < 16 || fd.pread(t, 16, size - 16) != 16)
        ThrowIo("bad read");
    uint64_t start, length, trailer;
    if (std::memcmp(t + 4, "KRVN", 4) == 0)
        start = Le32(t + 8), length = Le32(t + 12), trailer = size - 12;
    else if (std::memcmp(t, "KRVN", 4) == 0)
        start = Le32(t + 4), length = Le32(t + 8), trailer = size - 16;
    else
        BadFormat("bad format");
    // The boxes from the announced start up to the trailer must add up to the announced length.
    uint64_t total = 0;
    for (at = start; at < trailer;) {
        uint8_t h[16];
        if (fd.pread(h, 8, at) != 8)
            ThrowIo("bad read");
        uint64_t boxSize = Be32(h);
        if (boxSize == 1) {
            if (fd.pread(h + 8, 8, at + 8) != 8)
                ThrowIo("bad read");
            boxSize = uint64_t(Be32(h + 8)) << 32 | Be32(h + 12);
            if (boxSize < 16)
                BadFormat("bad format");
        } else if (boxSize < 8) {
            BadFormat("bad format");
        }
        if (boxSize > UINT64_MAX - at)
            BadFormat("bad format");
        total += boxSize;
        at += boxSize;
    }
    if (total != length)
        BadFormat("bad format");
    return FileDescriptor(path, int64_t(start));
}

struct CodecEntry {
    const char* entry;
    uint32_t codec;
    const char fourcc[5];
    const char tag[5];
};
const CodecEntry kCodecs[] = {
    {"avc1", MEDIA_CODEC_H264, "H264", "h264"}, {"hev1", MEDIA_CODEC_HEVC, "HEVC", "h265"},
    {"hvc1", MEDIA_CODEC_HEVC, "HEVC", "h265"}, {"s263", MEDIA_CODEC_H263, "H263", "h263"},
    {"g722", MEDIA_CODEC_G722, "G722", "7221"}, {"g729", MEDIA_CODEC_G729, "G729", "729A"},
    {"mp4a", MEDIA_CODEC_AAC, "AAC4", "aac "},  {"samr", MEDIA_CODEC_SAMR, "GAMR", "SAMR"},
    {"ulaw", MEDIA_CODEC_G711U, "ULAW", "PCMU"}, {"alaw", MEDIA_CODEC_G711A, "ALAW", "PCMA"},
    {"g726", MEDIA_CODEC_G726, "G726", "G726"}, {"metx", MEDIA_CODEC_METX, "METX", "metx"},
    {"mett", MEDIA_CODEC_METJ, "METJ", "metj"}, {"mp4v", MEDIA_CODEC_MP4V, "MP4V", "mp4v"},
    {"jpeg", MEDIA_CODEC_JPEG, "JPEG", "jpeg"},
};
const CodecEntry* ByCodec(uint32_t codec)
{
    for (const CodecEntry& c : kCodecs)
        if (c.codec == codec)
            return &c;
    return nullptr;
}


// The codec bit of a description (0: not delivered); *deflated for a deflated JSON metadata track.
uint32_t CodecOf(const SampleDescription& d, bool* deflated)
{
    *deflated = false;
    if (d.type == BoxType("mp4v"))
        return d.objectType == 0x6C ? uint32_t(MEDIA_CODEC_JPEG) : d.objectType == 0x20 ? uint32_t(MEDIA_CODEC_MP4V) : 0u;
    if (d.type == BoxType("mett")) {
        const std::vector<uint8_t>& a = d.config;
        if (a.size() >= 23 && a[0] == 0 && std::memcmp(&a[1], kMetj, 22) == 0)
            return MEDIA_CODEC_METJ;
        if (IsDeflatedMetj(a.data(), a.size())) {
            *deflated = true;
            return MEDIA_CODEC_METJ;
        }
        return 0;
    }
    for (const CodecEntry& c : kCodecs)
        if (d.type == Be32(reinterpret_cast<const uint8_t*>(c.entry)) && c.codec != MEDIA_CODEC_MP4V && c.codec != MEDIA_CODEC_JPEG)
            return c.codec;
    return 0;
}

struct TrackState {
    uint32_t codec = 0;
    int32_t trackIndex = 0;
    int32_t companionIndex = -1;
    uint32_t trackNumber = 0;
    uint32_t sampleCount = 0;
    std::shared_ptr<ZStream> inflater;
    int64_t position = 0;
    bool enabled = true;
};

class ISOMParserImpl final : public AVReader {
public:
    ISOMParserImpl(FileDescriptor file, bool attach);
    ~ISOMParserImpl() { PacketRelease(m_last); }

    void Release() override { delete this; }
    uint32_t GetStreamFlags() override { return m_streamFlags; }
    uint32_t GetCreationTime() override
    {
        return m_parser.creationTime() > kMacEpoch ? uint32_t(m_parser.creationTime() - kMacEpoch) : 0;
    }
    int64_t GetDuration() override
    {
        return m_parser.timescale() ? int64_t(m_parser.duration() / m_parser.timescale()) : 0;
    }
    uint32_t GetTrackCount() override { return uint32_t(m_states.size()); }
    uint32_t GetTrackFourCC(uint32_t track) override
    {
        const CodecEntry* c = Valid(track) ? ByCodec(m_states[track].codec) : nullptr;
        return c ? Le32(reinterpret_cast<const uint8_t*>(c->fourcc)) : 0;
    }
    uint32_t GetTrackCodec(uint32_t track) override { return Valid(track) ? m_states[track].codec : 0; }
    uint32_t GetTrackNumber(uint32_t track) override { return Valid(track) ? m_states[track].trackNumber : 0; }
    uint32_t GetTrackSampleCount(uint32_t track) override { return Valid(track) ? m_states[track].sampleCount : 0; }
    int64_t GetTrackDuration(uint32_t track) override
    {
        return Valid(track) ? int64_t(m_parser.index()[size_t(m_states[track].trackIndex)].duration) : 0;
    }
    uint32_t GetTrackWidth(uint32_t track) override { return Valid(track) ? Desc(track).width : 0; }
    uint32_t GetTrackHeight(uint32_t track) override { return Valid(track) ? Desc(track).height : 0; }
    uint32_t GetCodecConfig(uint32_t track, uint8_t** data, uint32_t* length) override;
    uint32_t GetProprietaryBox(uint32_t fourcc, uint8_t** data, uint32_t* length) override;
    uint32_t GetNextPacket(_TMediaDataPacketInfoV3** packet) override { return Deliver(packet, +1); }
    uint32_t GetPreviousPacket(_TMediaDataPacketInfoV3** packet) override { return Deliver(packet, -1); }
    void RemoveTrack(uint32_t track) override
    {
        if (Valid(track))
            m_states.erase(m_states.begin() + track);
    }
    uint32_t SeekPercent(uint32_t percent) override { return SeekByPercent(percent, false); }
    uint32_t SeekPercentExact(uint32_t percent) override { return SeekByPercent(percent, true); }
    void Seek(uint32_t seconds, uint32_t milliseconds) override;
    void SeekExact(uint32_t seconds, uint32_t milliseconds) override;
    void SetSpeedLevel(uint32_t level) override { m_speed = level; }
    void SetKeyFramesOnly(bool on) override { m_keyFramesOnly = on; }
    void SetAuthenticityText(const char* text) override { m_authenticity = text ? text : ""; }
    void DisableTrack(uint32_t track) override
    {
        if (Valid(track))
            m_states[track].enabled = false;
    }
    void EnableTrack(uint32_t track) override
    {
        if (Valid(track))
            m_states[track].enabled = true;
    }
    bool IsTrackEncrypted(uint32_t track) override { return Valid(track) && Desc(track).hasTenc && Desc(track).protectedFlag != 0; }
    uint32_t GetTrackKeyId(uint32_t track, uint8_t** data, uint32_t* length) override
    {
        if (!data || !length || !Valid(track))
            return uint32_t(ERR_INVALID_ARG);
        *data = Desc(track).keyId;
        *length = 16;
        return 0;
    }
    uint32_t SetTrackKey(uint32_t track, const uint8_t* key, int32_t length) override;

private:
    bool Valid(uint32_t track) const { return track < m_states.size(); }
    TrackRecord& Record(const TrackState& s) { return m_parser.tracks()[size_t(s.trackIndex)]; }
    TrackIndex& Index(const TrackState& s) { return m_parser.index()[size_t(s.trackIndex)]; }
    SampleDescription& Desc(uint32_t track) { return Record(m_states[track]).descriptions[0]; }
    int64_t Limit(const TrackState& s) { return std::min<int64_t>(s.sampleCount, Index(s).usable); }
    // Time of a sample from the start of the file (the track's delay beyond the earliest track's included),
    // the scale of seeks and of the packet order.
    double TimeOf(const TrackState& s, int64_t i)
    {
        return (*Index(s).entries)[size_t(i)].Time() + Index(s).startDelay - m_parser.smallestStartDelay();
    }

    uint32_t Deliver(_TMediaDataPacketInfoV3** out, int direction);
    uint32_t SeekByPercent(uint32_t percent, bool exact);
    size_t ReadSample(const TrackState& s, int64_t index, std::vector<uint8_t>& out);
    // The buffered stream a track's samples are read through.
    DataReader<FileDescriptor>& SampleStream(int32_t trackIndex);
    size_t Convert(const TrackState& s, const uint8_t* in, size_t n, std::vector<uint8_t>& out, bool insertSets);
    std::vector<uint8_t> SynthesisedSource(const TrackState& s, int64_t index, size_t length);
    uint32_t CheckAuthenticity(_TMediaDataPacketInfoV3* p);

    MP4Parser m_parser;
    // One buffered stream per track (companions included): the tracks' chunks lie apart in the file,
    // and through one buffer each sample of another track would evict the data the next sample of
    // this one is read from, costing a system call per packet where one per buffer's worth will do.
    // Each reads 128 KB at once: several pictures of a 640x360 stream, a second or more of sound.
    static constexpr size_t kSampleWindow = 131072;
    std::vector<std::unique_ptr<DataReader<FileDescriptor>>> m_sampleStreams;
    std::vector<TrackState> m_states;
    std::vector<uint8_t> m_main, m_header, m_scratch;
    _TMediaDataPacketInfoV3* m_last = nullptr;
    uint32_t m_streamFlags = 0;
    uint32_t m_speed = 0;
    bool m_keyFramesOnly = false;
    std::string m_authenticity;
};

ISOMParserImpl::ISOMParserImpl(FileDescriptor file, bool attach) : m_parser(std::move(file))
{
    auto& tracks = m_parser.tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        TrackRecord& t = tracks[i];
        if (t.descriptions.empty() || t.handler == BoxType("korv"))
            continue;
        bool deflated = false;
        const uint32_t codec = CodecOf(t.descriptions[0], &deflated);
        if (!codec)
            continue;
        TrackState s;
        s.codec = codec;
        s.trackIndex = int32_t(i);
        s.trackNumber = t.trackId - 1;
        s.sampleCount = t.sampleCount;
        if (deflated)
            s.inflater = std::make_shared<ZStream>(t.descriptions[0].config);
        if (t.video)
            m_streamFlags |= 2;
        else if (t.sound)
            m_streamFlags |= 1;
        else if (codec == MEDIA_CODEC_METX || codec == MEDIA_CODEC_METJ)
            m_streamFlags |= 8;
        if (i + 1 < tracks.size() && tracks[i + 1].handler == BoxType("korv")) {
            if (attach && tracks[i + 1].sampleCount == t.sampleCount)
                s.companionIndex = int32_t(i + 1);
            ++i;
        }
        m_states.push_back(std::move(s));
    }
}

uint32_t ISOMParserImpl::GetCodecConfig(uint32_t track, uint8_t** data, uint32_t* length)
{
    if (!data || !length || !Valid(track))
        return uint32_t(ERR_INVALID_ARG);
    SampleDescription& d = Desc(track);
    std::vector<uint8_t>& v =
        (d.type == BoxType("avc1") || d.type == BoxType("hev1") || d.type == BoxType("hvc1")) ? d.parameterSets : d.config;
    *data = v.empty() ? nullptr : v.data();
    *length = uint32_t(v.size());
    return 0;
}

uint32_t ISOMParserImpl::GetProprietaryBox(uint32_t fourcc, uint8_t** data, uint32_t* length)
{
    if (!data || !length)
        return uint32_t(ERR_INVALID_ARG);
    *data = nullptr;
    *length = 0;
    // The caller's value holds the characters in memory order; the parser keeps them big-endian.
    const uint32_t type = (fourcc & 0xFF) << 24 | (fourcc >> 8 & 0xFF) << 16 | (fourcc >> 16 & 0xFF) << 8 | fourcc >> 24;
    for (const ProprietaryBox& b : m_parser.proprietary()) {
        if (b.type == type) {
            *data = const_cast<uint8_t*>(b.payload.data());
            *length = uint32_t(b.payload.size());
            break;
        }
    }
    return 0;
}

uint32_t ISOMParserImpl::SetTrackKey(uint32_t track, const uint8_t* key, int32_t length)
{
    if (!key || length != 16 || !Valid(track))
        return uint32_t(ERR_INVALID_ARG);
    try {
        Index(m_states[track]).cipher = std::make_shared<CipherState>(key);
    } catch (const std::exception&) {
        return 0xFFFFFFFFu;
    }
    return 0;
}

void ISOMParserImpl::Seek(uint32_t seconds, uint32_t milliseconds)
{
    const double t = seconds + milliseconds / 1000.0;
    for (TrackState& s : m_states) {
        int64_t p = m_parser.FirstAtOrAfter(size_t(s.trackIndex), t);
        const int64_t n = Limit(s);
        if (p > 0 && p < n) {
            const auto& e = *Index(s).entries;
            int64_t k = p;
            while (k > 0 && !e[size_t(k)].sync)
                --k;
            p = k;
        }
        s.position = p;
    }
}

void ISOMParserImpl::SeekExact(uint32_t seconds, uint32_t milliseconds)
{
    const double t = seconds + milliseconds / 1000.0;
    for (TrackState& s : m_states)
        s.position = m_parser.LastAtOrBefore(size_t(s.trackIndex), t);
}

uint32_t ISOMParserImpl::SeekByPercent(uint32_t percent, bool exact)
{
    if (percent > 99)
        return uint32_t(ERR_INVALID_ARG);
    const uint64_t m = uint64_t(std::max<int64_t>(GetDuration(), 0)) * percent * 10;
    if (exact)
        SeekExact(uint32_t(m / 1000), uint32_t(m % 1000));
    else
        Seek(uint32_t(m / 1000), uint32_t(m % 1000));
    return 0;
}

size_t ISOMParserImpl::Convert(const TrackState& s, const uint8_t* in, size_t n, std::vector<uint8_t>& out, bool insertSets)
{
    const SampleDescription& d = Record(s).descriptions[0];
    const bool hevc = s.codec == MEDIA_CODEC_HEVC;
    const size_t field = d.lengthSizeCode == 0 ? 1 : d.lengthSizeCode == 1 ? 2 : 4;
    std::vector<uint8_t> sets;
    if (insertSets) {
        // HEVC: VPS, SPS and PPS only (prefix SEI units of the configuration stay out of key frames).
        sets = d.parameterSets;
        if (hevc) {
            sets.clear();
            const std::vector<uint8_t>& p = d.parameterSets;
            for (size_t at = 0; at + 4 < p.size();) {
                size_t next = at + 4;
                while (next + 4 <= p.size() && !(p[next] == 0 && p[next + 1] == 0 && p[next + 2] == 0 && p[next + 3] == 1))
                    ++next;
                if (next + 4 > p.size())
                    next = p.size();
                unsigned type = (p[at + 4] >> 1) & 63;
                if (type >= 32 && type <= 34)
                    sets.insert(sets.end(), p.begin() + long(at), p.begin() + long(next));
                at = next;
            }
        }
        insertSets = !sets.empty();
    }
    out.clear();
    out.reserve(n + sets.size() + n / 16 + 64);
    bool written = false, rest = !insertSets;
    size_t at = 0;
    while (n - at >= field) {
        uint64_t len = 0;
        for (size_t i = 0; i < field; ++i)
            len = len << 8 | in[at + i];
        at += field;
        len = std::min<uint64_t>(len, n - at);
        const uint8_t* unit = in + at;
        at += size_t(len);
        bool copy = true;
        if (!rest && len > 0) {
            const unsigned type = hevc ? (unit[0] >> 1) & 63 : unit[0] & 31;
            const bool trigger = hevc ? (type == 19 || type == 20 || type == 39) : (type == 1 || type == 5 || type == 6 || type == 14);
            const bool picture = hevc ? (type == 19 || type == 20) : (type == 1 || type == 5);
            const bool ownSets = hevc ? type == 32 : type == 7;
            const bool dropped = hevc ? (type == 33 || type == 34) : type == 8;
            if (ownSets && !written) {
                rest = true;  // the sample brings its own sets
            } else if (dropped || ownSets) {
                copy = false;
            } else if (trigger && !written) {
                out.insert(out.end(), sets.begin(), sets.end());
                written = true;
            }
            if (picture)
                rest = true;
        }
        if (copy) {
            out.insert(out.end(), {0, 0, 0, 1});
            out.insert(out.end(), unit, unit + len);
        }
    }
    return out.size();
}

// 4-byte length fields become start codes where they stand; bytes too few for a field at the end go.
size_t StartCodesInPlace(std::vector<uint8_t>& b)
{
    size_t at = 0;
    while (b.size() - at >= 4) {
        const uint64_t len = Be32(&b[at]);
        b[at] = 0, b[at + 1] = 0, b[at + 2] = 0, b[at + 3] = 1;
        at += 4 + size_t(std::min<uint64_t>(len, b.size() - at - 4));
    }
    b.resize(at);
    return at;
}

DataReader<FileDescriptor>& ISOMParserImpl::SampleStream(int32_t trackIndex)
{
    const size_t i = size_t(trackIndex);
    if (i >= m_sampleStreams.size())
        m_sampleStreams.resize(i + 1);
    if (!m_sampleStreams[i])
        m_sampleStreams[i] = std::make_unique<DataReader<FileDescriptor>>(m_parser.stream().device(), kSampleWindow);
    return *m_sampleStreams[i];
}

// Samples go through the stream's buffered read: small ones (audio, metadata, small pictures) lie one
// after another in their chunks and come from memory instead of one system call each, while samples of
// the buffer's size or more are still read where they lie.
size_t ISOMParserImpl::ReadSample(const TrackState& s, int64_t index, std::vector<uint8_t>& out)
{
    const TrackRecord& t = Record(s);
    const TrackIndex& x = Index(s);
    const IndexEntry& e = (*x.entries)[size_t(index)];
    auto& stream = SampleStream(s.trackIndex);
    const bool nal = s.codec == MEDIA_CODEC_H264 || s.codec == MEDIA_CODEC_HEVC;
    // A sample cannot be larger than the file that holds it.
    if (e.size > m_parser.fileSize() || e.offset > m_parser.fileSize() - e.size)
        ThrowIo("bad read");
    stream.Seek(e.offset);
    const bool inPlace = nal && Record(s).descriptions[0].lengthSizeCode == 3;
    if (t.hasSenc && x.cipher) {
        // Decrypted on the way out of the stream's buffer (the copy and the decryption in one pass) when
        // the sample is smaller than the buffer, else read where it lies and decrypted in place; 4-byte
        // length fields then turn into start codes in the same buffer.
        std::vector<uint8_t>& buf = (nal && !inPlace) ? m_scratch : out;
        buf.resize(e.size);
        const uint8_t* src = stream.ReadBorrowed(e.size);
        if (!src) {
            if (e.size)
                stream.Read(buf.data(), e.size);
            src = buf.data();
        }
        uint8_t* dst = buf.data();
        uint64_t aux = t.saizDefault ? uint64_t(t.saizDefault) * uint64_t(index)
                                     : (size_t(index) < t.saizOffsets.size() ? t.saizOffsets[size_t(index)] : 0);
        const std::vector<uint8_t>& senc = t.senc;
        if (aux > senc.size() || senc.size() - aux < 8)
            BadFormat("sample encryption data");
        CipherState& c = *x.cipher;
        c.SetIv(&senc[size_t(aux)]);
        c.BeginSample();
        if (t.subsamples) {
            if (senc.size() - aux < 10)
                BadFormat("sample encryption data");
            const uint32_t count = uint32_t(senc[size_t(aux) + 8]) << 8 | senc[size_t(aux) + 9];
            if (uint64_t(count) * 6 > senc.size() - aux - 10)
                BadFormat("subsample table runs past its data");
            uint64_t at = 0;
            for (uint32_t i = 0; i < count; ++i) {
                const uint8_t* p = &senc[size_t(aux) + 10 + 6 * i];
                const uint64_t clear = uint32_t(p[0]) << 8 | p[1], protectedBytes = Be32(p + 2);
                if (clear > e.size - at || protectedBytes > e.size - at - clear)
                    BadFormat("subsamples run past the sample");
                if (src != dst && clear)
                    std::memcpy(dst + at, src + at, size_t(clear));
                at += clear;
                if (protectedBytes)
                    c.Encrypt(src + at, dst + at, size_t(protectedBytes));
                at += protectedBytes;
            }
            if (src != dst && at < e.size)
                std::memcpy(dst + at, src + at, size_t(e.size - at));
        } else if (e.size) {
            c.Encrypt(src, dst, e.size);
        }
        if (inPlace)
            return StartCodesInPlace(out);
        if (nal)
            return Convert(s, m_scratch.data(), m_scratch.size(), out, false);
        return out.size();
    }
    if (inPlace && !t.hasSenc && !(e.sync && !Record(s).descriptions[0].parameterSets.empty())) {
        // Nothing to insert and 4-byte length fields: the start codes take their places in the buffer.
        out.resize(e.size);
        if (e.size)
            stream.Read(out.data(), e.size);
        return StartCodesInPlace(out);
    }
    if (nal && !t.hasSenc) {
        m_scratch.resize(e.size);
        if (e.size)
            stream.Read(m_scratch.data(), e.size);
        return Convert(s, m_scratch.data(), m_scratch.size(), out, e.sync != 0);
    }
    out.resize(e.size);
    if (e.size)
        stream.Read(out.data(), e.size);
    return e.size;
}

std::vector<uint8_t> ISOMParserImpl::SynthesisedSource(const TrackState& s, int64_t index, size_t L)
{
    const SampleDescription& d = Record(s).descriptions[0];
    const IndexEntry& e = (*Index(s).entries)[size_t(index)];
    const bool audioWords = s.codec == MEDIA_CODEC_AAC || s.codec == MEDIA_CODEC_SAMR || s.codec == MEDIA_CODEC_G711A ||
                            s.codec == MEDIA_CODEC_G711U || s.codec == MEDIA_CODEC_G726;
    const uint32_t headerLength = audioWords ? 28 : 24;
    std::vector<uint8_t> src(44, 0);
    src[8] = 0, src[9] = 0, src[10] = 0, src[11] = uint8_t(headerLength);
    const CodecEntry* c = ByCodec(s.codec);
    std::memcpy(&src[20], c ? c->tag : "    ", 4);
    src[24] = (Record(s).video && !e.sync) ? 16 : 0;
    src[25] = 0x00, src[26] = 0x20, src[27] = 0x13, src[28] = 0x04;
    // Seconds from the movie's creation time (the earliest track's start): each track's own creation
    // time is already its start, and the sample time carries the track's delay.
    const uint64_t created = std::max<uint64_t>(m_parser.creationTime() & 0xFFFFFFFFu, kMacEpoch);
    const double time = e.Time() + Index(s).startDelay;
    const uint64_t m = uint64_t(std::llround(std::max(0.0, time) * 1000));
    const uint32_t seconds = uint32_t(created + m / 1000 - kMacEpoch);
    src[29] = uint8_t(seconds >> 24), src[30] = uint8_t(seconds >> 16), src[31] = uint8_t(seconds >> 8), src[32] = uint8_t(seconds);
    src[33] = uint8_t((m % 1000) >> 8), src[34] = uint8_t(m % 1000);
    src[35] = uint8_t(headerLength == 24 ? 1 : 2);
    uint8_t* w = &src[36];
    const uint32_t rate = d.samplingRate;
    auto rateCh = [&]() { w[4] = uint8_t(rate >> 16), w[5] = uint8_t(rate >> 8), w[6] = uint8_t(rate), w[7] = uint8_t(d.channels); };
    auto len16 = [&](size_t v) { w[2] = uint8_t(v >> 8), w[3] = uint8_t(v); };
    switch (s.codec) {
    case MEDIA_CODEC_G729:
        w[0] = 0x80, w[1] = uint8_t(L / 11), w[2] = 0, w[3] = 0x0B;
        break;
    case MEDIA_CODEC_G722:
        w[0] = 0x80, w[1] = 0x04, len16(L / 4);
        break;
    case MEDIA_CODEC_G726: {
        w[0] = 0xB0, w[1] = 0x01, len16(L);
        const uint32_t bits = uint32_t(d.sampleSize) * 8000;
        w[4] = uint8_t(bits >> 16), w[5] = uint8_t(bits >> 8), w[6] = uint8_t(bits), w[7] = 0;
        break;
    }
    case MEDIA_CODEC_G711A:
    case MEDIA_CODEC_G711U:
        w[0] = 0xC0, w[1] = 0x01, len16(L), rateCh();
        break;
    case MEDIA_CODEC_AAC:
        w[0] = 0x40, w[1] = 0x01, len16(L), rateCh();
        break;
    case MEDIA_CODEC_SAMR: {
        static const uint8_t sizes[16] = {12, 13, 15, 17, 19, 20, 26, 31, 5, 0, 0, 0, 0, 0, 0, 5};
        const uint32_t F = 1 + (m_main.empty() || L == 0 ? 0 : sizes[(m_main[0] >> 3) & 15]);
        w[0] = 0xC0, w[1] = uint8_t(L / F), len16(F), rateCh();
        break;
    }
    default:
        break;
    }
    return src;
}

uint32_t ISOMParserImpl::CheckAuthenticity(_TMediaDataPacketInfoV3* p)
{
    if (!p)
        return uint32_t(E_ZERC_AUTH_NO_PACKET);
    if (!p->buffer || p->headerLength + p->payloadLength == 0)
        return uint32_t(E_ZERC_AUTH_NO_DATA);
    if (!p->extensionData || p->extensionLength < 4)
        return uint32_t(E_ZERC_AUTH_NO_EXTENSION);
    if (m_authenticity.empty())
        return 0;
    if (p->extensionLength < 5)
        return uint32_t(S_AVREADER_AUTH_MISSING);
    const uint8_t* e = p->extensionData;
    size_t at = 4;
    while (at < p->extensionLength) {
        if (p->extensionLength - at < 2)
            return uint32_t(S_AVREADER_AUTH_MISSING);
        const uint8_t tag = e[at];
        uint32_t len = e[at + 1];
        size_t head = 2;
        if (len >= 0x80) {
            if (len == 0x80 || len > 0x84)
                throw std::runtime_error("bad extension length");
            const size_t bytes = len - 0x80;
            if (p->extensionLength - at < 2 + bytes)
                return uint32_t(S_AVREADER_AUTH_MISSING);
            len = 0;
            for (size_t i = 0; i < bytes; ++i)
                len = len << 8 | e[at + 2 + i];
            head += bytes;
        }
        if (len > p->extensionLength - at - head)
            return uint32_t(S_AVREADER_AUTH_MISSING);
        if (tag == 0x6E) {
            if (len != 4 || Le32(e + at + head) == 0)
                return uint32_t(S_AVREADER_AUTH_MISSING);
            return Le32(e + at + head) == AuthenticityValue(*p, m_authenticity) ? 0 : uint32_t(S_AVREADER_AUTH_MISMATCH);
        }
        at += head + len;
    }
    return uint32_t(S_AVREADER_AUTH_MISSING);
}

uint32_t ISOMParserImpl::Deliver(_TMediaDataPacketInfoV3** out, int dir)
{
    if (!out)
        return uint32_t(ERR_INVALID_ARG);
    try {
        for (;;) {
            // The candidate: forwards the earliest sample, backwards the latest; ties to the earlier track.
            int chosen = -1;
            double best = 0;
            for (size_t i = 0; i < m_states.size(); ++i) {
                TrackState& s = m_states[i];
                if (s.position < 0 || s.position >= Limit(s))
                    continue;
                double t = TimeOf(s, s.position);
                if (chosen < 0 || (dir > 0 ? t < best : t > best))
                    chosen = int(i), best = t;
            }
            if (chosen < 0) {
                *out = nullptr;
                return uint32_t(S_AVREADER_NO_MORE_PACKETS);
            }
            TrackState& s = m_states[size_t(chosen)];
            const IndexEntry& e = (*Index(s).entries)[size_t(s.position)];
            const bool fast = m_speed >= 4 && m_speed <= 6;
            if (!s.enabled || (fast && !Record(s).video) || (fast && !e.sync) || (m_keyFramesOnly && !e.sync)) {
                s.position += dir;
                continue;
            }
            const int64_t index = s.position;
            size_t L = ReadSample(s, index, m_main);
            const uint8_t* payload = m_main.data();
            if (s.inflater) {
                payload = s.inflater->Inflate(m_main.data(), L).data();
                L = s.inflater->length();
            }
            if (s.companionIndex >= 0) {
                TrackState companion = s;
                companion.trackIndex = s.companionIndex;
                companion.codec = 0;
                companion.inflater.reset();
                ReadSample(companion, index, m_header);
            } else {
                m_header = SynthesisedSource(s, index, L);
            }
            // Advance before building: a failed read above leaves the position where it was.
            if (fast) {
                const double step = m_speed == 6 ? 4 : m_speed == 5 ? 2 : 1;
                double t = TimeOf(s, index) + dir * step;
                const int64_t next = index + dir;
                if (next >= 0 && next < Limit(s))
                    t = dir > 0 ? std::max(t, TimeOf(s, next)) : std::min(t, TimeOf(s, next));
                for (TrackState& o : m_states)
                    o.position = dir > 0 ? m_parser.FirstAtOrAfter(size_t(o.trackIndex), t)
                                         : m_parser.LastAtOrBefore(size_t(o.trackIndex), t);
            } else {
                s.position += dir;
            }
            _TMediaDataPacketInfoV3* p = BuildPacket(m_header.data(), m_header.size(), uint32_t(L));
            if (L)
                std::memcpy(p->buffer + p->headerLength, payload, L);
            p->width = Record(s).descriptions[0].width;
            p->height = Record(s).descriptions[0].height;
            PacketRelease(m_last);
            m_last = p;
            *out = p;
            uint32_t a = CheckAuthenticity(p);
            return a == uint32_t(E_ZERC_AUTH_NO_TEXT) ? 0 : a;
        }
    } catch (const std::exception&) {
        return 0xFFFFFFFFu;
    }
}

}  // namespace

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN

using namespace KRVN::SDK::Quillon2;

namespace {
uint32_t Open(AVReader** out, const std::string& path, uint32_t flags)
{
    if (!out)
        return uint32_t(ERR_INVALID_ARG);
    try {
        *out = new ISOMParserImpl(Probe(path), (flags & 0xFF) == 0);
        return 0;
    } catch (const std::exception& e) {
        ZercLogStatus("AVReader_Initial", e.what(), ZERC_ALL_ONES);
        return 0xFFFFFFFFu;
    }
}
}  // namespace

uint32_t AVReader_Initial(AVReader** out, const char* path, uint32_t flags)
{
    return path ? Open(out, path, flags) : (out ? 0xFFFFFFFFu : uint32_t(ERR_INVALID_ARG));
}

uint32_t AVReader_InitialW(AVReader** out, const wchar_t* path, uint32_t flags)
{
    std::string narrow;
    if (!out)
        return uint32_t(ERR_INVALID_ARG);
    if (!path || !WideToUtf8(path, std::wcslen(path), narrow))
        return 0xFFFFFFFFu;
    return Open(out, narrow, flags);
}
