// Packet block, reference counting and the decoding of the camera packet header words.

#include "MediaPacket.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// MSB-first bit reader over header words; running out of bytes throws "end of stream".
class HeaderBitReader {
public:
    HeaderBitReader(const uint8_t* begin, const uint8_t* end) : m_cur(begin), m_end(end) {}

    uint32_t Read(int n)  // 1..24 bits
    {
        while (m_count < n) {
            if (m_cur >= m_end)
                throw std::runtime_error("end of stream");
            m_acc = (m_acc << 8) | *m_cur++;
            m_count += 8;
        }
        uint32_t v = (m_acc >> (m_count - n)) & ((1u << n) - 1);
        m_count -= n;
        m_acc &= m_count ? ((1u << m_count) - 1) : 0;
        return v;
    }
    uint32_t Read32() { return Read(16) << 16 | Read(16); }
    void Skip(uint64_t bits)
    {
        if (bits > RemainingBits())
            throw std::runtime_error("end of stream");
        while (bits >= 16) {
            Read(16);
            bits -= 16;
        }
        if (bits)
            Read(int(bits));
    }
    void SkipBytes(uint64_t n)
    {
        if (n > RemainingBits() / 8)
            throw std::runtime_error("end of stream");
        Skip(n * 8);
    }
    uint64_t RemainingBits() const { return uint64_t(m_end - m_cur) * 8 + uint64_t(m_count); }
    // Skips whole zero bytes at the current bit position.
    void SkipZeroBytes()
    {
        while (RemainingBits() >= 8) {
            HeaderBitReader probe = *this;
            if (probe.Read(8) != 0)
                return;
            *this = probe;
        }
    }
    uint32_t ReadBytesBE(uint32_t n)
    {
        uint32_t v = 0;
        for (uint32_t i = 0; i < n; ++i)
            v = v << 8 | Read(8);
        return v;
    }
    // Tag and length of a camera-extension entry.
    void ReadTagLength(uint32_t& tag, uint32_t& length)
    {
        uint32_t t = Read(8);
        if (t < 0x80) {
            tag = t;
        } else if (t < 0xC0) {
            tag = ReadBytesBE(t & 7);
        } else if (t < 0xE0) {
            tag = t;
            length = 1;
            return;
        } else {
            tag = t;
            length = 0;
            return;
        }
        uint32_t l = Read(8);
        if (l < 0x80)
            length = l;
        else if (l < 0xC0)
            length = ReadBytesBE(l & 0x3F);
        else if (l < 0xE0)
            length = l & 3;
        else
            length = ReadBytesBE(l & 3);
    }

private:
    const uint8_t* m_cur;
    const uint8_t* m_end;
    uint32_t m_acc = 0;
    int m_count = 0;
};

struct CodecTag {
    char tag[5];
    uint32_t codec;
    int kind;  // 0 video, 1 audio, 2 metadata
    uint32_t rate;
    uint8_t channels;
    bool rateAfterWord;
};

const CodecTag kCodecTags[] = {
    {"jpeg", MEDIA_CODEC_JPEG, 0, 0, 0, false},       {"h263", MEDIA_CODEC_H263, 0, 0, 0, false},
    {"mp4v", MEDIA_CODEC_MP4V, 0, 0, 0, false},       {"h264", MEDIA_CODEC_H264, 0, 0, 0, false},
    {"h265", MEDIA_CODEC_HEVC, 0, 0, 0, false},       {"DMYV", MEDIA_CODEC_DUMMY_VIDEO, 0, 0, 0, false},
    {"7221", MEDIA_CODEC_G722, 1, 16000, 1, false},   {"729A", MEDIA_CODEC_G729, 1, 8000, 1, false},
    {"aac ", MEDIA_CODEC_AAC, 1, 0, 0, false},        {"GAMR", MEDIA_CODEC_GAMR, 1, 8000, 1, true},
    {"SAMR", MEDIA_CODEC_SAMR, 1, 8000, 1, true},     {"G711", MEDIA_CODEC_G711U, 1, 8000, 1, false},
    {"PCMU", MEDIA_CODEC_G711U, 1, 8000, 1, false},   {"PCMA", MEDIA_CODEC_G711A, 1, 8000, 1, false},
    {"G726", MEDIA_CODEC_G726, 1, 8000, 1, false},    {"DMYA", MEDIA_CODEC_DUMMY_AUDIO, 1, 8000, 1, false},
    {"metx", MEDIA_CODEC_METX, 2, 0, 0, false},       {"metj", MEDIA_CODEC_METJ, 2, 0, 0, false},
};

const CodecTag* FindTag(const uint8_t* p)
{
    for (const CodecTag& t : kCodecTags)
        if (std::memcmp(t.tag, p, 4) == 0)
            return &t;
    return nullptr;
}

bool IsVideoTag(const uint8_t* p)
{
    const CodecTag* t = FindTag(p);
    return t && t->kind == 0;
}

void DecodeVideoWindows(HeaderBitReader& r, _TMediaDataPacketInfoV3* rec)
{
    for (int w = 0; w < 3; ++w) {
        uint32_t present = r.Read(1);
        if (rec)
            rec->windows.video.present[w] = uint8_t(present);
        if (!present)
            continue;
        uint32_t triggered = r.Read(1), level = r.Read(7);
        uint16_t c[4];
        for (auto& v : c)
            v = uint16_t(r.Read(10));
        if (rec) {
            rec->windows.video.triggered[w] = uint8_t(triggered);
            rec->windows.video.level[w] = uint8_t(level);
            std::memcpy(rec->windows.video.rect[w], c, sizeof c);
        }
    }
    uint32_t extra = r.Read(1);
    if (rec)
        rec->windowExtraBit = uint8_t(extra);
    r.Skip(4);
}

void DecodeCameraExtension(HeaderBitReader& r, _TMediaDataPacketInfoV3& rec)
{
    r.SkipZeroBytes();
    uint32_t bytes = uint32_t((r.RemainingBits() + 7) / 8);
    rec.cameraExtensionLength = bytes;
    rec.cameraExtension = rec.buffer + rec.headerLength - bytes;
    while (r.RemainingBits() >= 8) {
        uint32_t tag = 0, length = 0;
        r.ReadTagLength(tag, length);
        switch (tag) {
        case 16:
            rec.tag16Present = 1;
            for (auto& v : rec.tag16Values)
                v = uint16_t(r.Read(16));
            break;
        case 17: {
            uint32_t n = r.Read(8);
            for (uint32_t i = 0; i < n; ++i) {
                uint32_t number = r.Read(8), triggered = r.Read(1), level = r.Read(7);
                uint16_t c[4];
                for (auto& v : c)
                    v = uint16_t(r.Read(16));
                if (number >= 1 && number <= 3) {
                    rec.windows.video.present[number - 1] = 1;
                    rec.windows.video.triggered[number - 1] = uint8_t(triggered);
                    rec.windows.video.level[number - 1] = uint8_t(level);
                    std::memcpy(rec.windows.video.rect[number - 1], c, sizeof c);
                }
            }
            break;
        }
        case 18: {
            r.Skip(8);
            uint32_t value = 0;
            if (length == 2) {
                value = r.Read(8);
            } else if (length >= 3) {
                uint32_t n = length >= 5 ? 4 : length - 1;
                for (uint32_t i = 0; i < n; ++i)
                    value |= r.Read(8) << (8 * i);
                if (length > 5)
                    r.SkipBytes(length - 5);
            }
            if (length >= 2)
                rec.frameFlags = value;
            break;
        }
        case 24:
            rec.tag24Value = 0x10000 + r.Read(1);
            r.Skip(7);
            break;
        case 224:
        case 225:
            rec.extensionSelector = 0x10000 + (tag - 224);
            break;
        case 227:
            rec.tag227Present = 1;
            break;
        default:
            r.SkipBytes(length);
            break;
        }
    }
}

void DecodeAudioWords(HeaderBitReader& r, _TMediaDataPacketInfoV3& rec)
{
    rec.audioLayout = uint8_t(r.Read(1));
    uint32_t hasRate = r.Read(1), hasBitRate = r.Read(1);
    rec.windows.audio.audioFlag = uint8_t(r.Read(1));
    r.Skip(4);
    rec.frameCount = r.Read(8);
    r.Skip(16);
    if (rec.audioLayout == 0 && rec.frameCount >= 2)
        r.Skip(uint64_t(rec.frameCount - 1) * 16);
    if (hasRate) {
        rec.samplingRate = r.Read(24);
        rec.channels = uint8_t(r.Read(8));
    }
    if (hasBitRate) {
        uint32_t v = r.Read(24);
        std::memcpy(rec.windows.audio.bitRate, &v, 4);
    }
}

// ---------------------------------------------------------------- packet block

struct BlockHead {
    uint32_t refs;
    uint32_t unused;
    uint64_t units;  // block size in 16-byte units
};
static_assert(sizeof(BlockHead) == 16, "block head is 16 bytes");

BlockHead* HeadOf(_TMediaDataPacketInfoV3* p) { return reinterpret_cast<BlockHead*>(reinterpret_cast<uint8_t*>(p) - 16); }

uint64_t PacketAddRefImpl(_TMediaDataPacketInfoV3* p)
{
    if (p)
        __atomic_fetch_add(&HeadOf(p)->refs, 1u, __ATOMIC_RELAXED);
    return 0;
}

uint64_t PacketReleaseImpl(_TMediaDataPacketInfoV3* p)
{
    if (!p)
        return 0;
    BlockHead* head = HeadOf(p);
    if (__atomic_fetch_sub(&head->refs, 1u, __ATOMIC_ACQ_REL) == 1)
        ::operator delete(static_cast<void*>(head), std::align_val_t(16));
    return 0;
}

thread_local std::vector<TMotionTriggerInfoEx> t_windows;

}  // namespace

namespace KRVN {
namespace SDK {
namespace Utility {

template <class Alloc>
const ::MediaDataPacketFunctionTable* MediaDataPacketFunctionTable<Alloc>::GetInstance()
{
    static const ::MediaDataPacketFunctionTable table{&PacketAddRefImpl, &PacketReleaseImpl};
    return &table;
}

template class MediaDataPacketFunctionTable<std::allocator<unsigned char>>;
template class MediaDataPacketFunctionTable<std::allocator<void>>;

const std::vector<TMotionTriggerInfoEx>& DataPacket_GetPolygonMotion(const uint8_t* header, size_t headerBytes)
{
    std::vector<TMotionTriggerInfoEx>& list = t_windows;
    list.clear();
    if (!header || headerBytes < 20)
        return list;
    size_t end = std::min<size_t>(headerBytes, 20 + 4 * size_t(header[19]));
    HeaderBitReader r(header + 4, header + end);
    uint8_t tag[4];
    uint32_t code = r.Read32();
    for (int i = 0; i < 4; ++i)
        tag[i] = uint8_t(code >> (24 - 8 * i));
    if (!IsVideoTag(tag))
        return list;
    r.Skip(36);
    if (r.Read(1) == 0)
        return list;
    HeaderBitReader w(header + 20, header + end);
    DecodeVideoWindows(w, nullptr);
    w.SkipZeroBytes();
    while (w.RemainingBits() >= 8) {
        uint32_t t = 0, length = 0;
        w.ReadTagLength(t, length);
        if (t == 20) {
            uint32_t n = w.Read(8);
            list.resize(n);
            for (auto& m : list) {
                m.windowId = uint8_t(w.Read(8));
                m.present = 1;
                m.triggered = uint8_t(w.Read(1));
                m.level = uint8_t(w.Read(7));
                for (auto& v : m.points)
                    v = uint16_t(w.Read(16));
            }
        } else {
            w.SkipBytes(length);
        }
    }
    return list;
}

}  // namespace Utility
}  // namespace SDK
}  // namespace KRVN

void DecodePacketHeader(_TMediaDataPacketInfoV3& rec, size_t available)
{
    const uint8_t* h = rec.buffer;
    if (!h || available < 20)
        throw std::runtime_error("end of stream");
    rec.windowBlockPointer = rec.windows.bytes;
    rec.headerLength = 20 + 4 * uint32_t(h[19]);
    if (available < rec.headerLength)
        throw std::runtime_error("end of stream");
    rec.payloadLength = Be32(h) + 4 - rec.headerLength;
    const uint32_t flags = Be32(h + 9);

    if (const CodecTag* t = FindTag(h + 4)) {
        rec.codec = t->codec;
        HeaderBitReader r(h + 20, h + rec.headerLength);
        if (t->kind == 0) {
            rec.frameCount = 1;
            DecodeVideoWindows(r, &rec);
            if (flags & (1u << 3))
                DecodeCameraExtension(r, rec);
        } else if (t->kind == 1) {
            if (!t->rateAfterWord && t->rate) {
                rec.samplingRate = t->rate;
                rec.channels = t->channels;
            }
            DecodeAudioWords(r, rec);
            if (t->rateAfterWord) {
                rec.samplingRate = t->rate;
                rec.channels = t->channels;
            }
        }
    }

    rec.frameType = h[8] >> 4;
    rec.frameSubType = h[8] & 15;
    rec.frameFlags |= ((flags >> 22) & 3) | ((flags >> 16) & 12);
    rec.headerDecoded = 1;
    rec.flagBit20 = uint8_t((flags >> 20) & 1);
    if (flags & (1u << 17))
        rec.frameSubType |= (flags >> 13) & 15;

    const uint32_t seconds = Be32(h + 13);
    const int32_t zone = int32_t((flags >> 4) & 127) * 900 - 43200;
    rec.localSeconds = seconds;
    rec.milliseconds = uint32_t(h[17]) << 8 | h[18];
    rec.zoneDecoded = 1;
    if (flags & (1u << 11))
        rec.daylightCorrection = -3600;
    rec.zoneOffset = zone;
    if (!(flags & (1u << 21)))
        rec.localSeconds = uint32_t(seconds + uint32_t(zone) - uint32_t(rec.daylightCorrection));
    rec.utcSeconds = uint32_t(uint32_t(rec.daylightCorrection) + rec.localSeconds - uint32_t(zone));
}

_TMediaDataPacketInfoV3* BuildPacket(const uint8_t* source, size_t sourceBytes, uint32_t payloadLength,
                                     const MediaDataPacketFunctionTable* table)
{
    if (!source || sourceBytes < 16)
        throw std::runtime_error("bad packet source");
    const uint64_t H = Be32(source + 8), E = Be32(source + 12);
    if (16 + H + E > sourceBytes)
        throw std::runtime_error("bad packet source");
    const uint8_t* header = source + 16;
    // The header's own word count must match its length, or the payload would land elsewhere than the
    // record says.
    if (H < 20 || H != 20 + 4 * uint64_t(header[19]))
        throw std::runtime_error("bad packet header");
    const auto& windows = KRVN::SDK::Utility::DataPacket_GetPolygonMotion(header, size_t(H));
    const uint64_t W = std::min<size_t>(windows.size(), 255);

    const uint64_t extEnd = 16 + MEDIA_PACKET_RECORD_SIZE + 4 + E;
    const uint64_t payloadAt = (extEnd + H + 15) & ~uint64_t(15);
    const uint64_t bufferAt = payloadAt - H;
    const uint64_t zeroAt = bufferAt + ((H + payloadLength) & ~uint64_t(3));
    const uint64_t windowsAt = zeroAt + 32;
    const uint64_t total = (windowsAt + 20 * W + 15) & ~uint64_t(15);
    if (total > (uint64_t(1) << 40))
        throw std::bad_alloc();

    uint8_t* block = static_cast<uint8_t*>(::operator new(size_t(total), std::align_val_t(16)));
    std::memset(block, 0, size_t(std::min<uint64_t>(total, payloadAt)));
    BlockHead* head = reinterpret_cast<BlockHead*>(block);
    head->units = total / 16;
    __atomic_store_n(&head->refs, 1u, __ATOMIC_RELEASE);
    auto* rec = reinterpret_cast<_TMediaDataPacketInfoV3*>(block + 16);

    uint8_t* ext = block + 16 + MEDIA_PACKET_RECORD_SIZE;
    std::memcpy(ext, source + 12, 4);
    if (E)
        std::memcpy(ext + 4, header + H, size_t(E));
    rec->extensionData = ext;
    rec->extensionLength = uint32_t(E + 4);
    rec->recordSize = MEDIA_PACKET_RECORD_SIZE;
    rec->functionTable =
        table ? table : KRVN::SDK::Utility::MediaDataPacketFunctionTable<std::allocator<unsigned char>>::GetInstance();

    rec->buffer = block + bufferAt;
    std::memcpy(rec->buffer, header, size_t(H));
    const uint32_t packetLength = uint32_t(H + payloadLength - 4);
    rec->buffer[0] = uint8_t(packetLength >> 24), rec->buffer[1] = uint8_t(packetLength >> 16);
    rec->buffer[2] = uint8_t(packetLength >> 8), rec->buffer[3] = uint8_t(packetLength);
    std::memset(block + zeroAt, 0, 32);

    try {
        DecodePacketHeader(*rec, size_t(H));
    } catch (...) {
        PacketReleaseImpl(rec);
        throw;
    }
    rec->polygonWindowCount = uint8_t(W);
    if (W) {
        rec->polygonWindows = reinterpret_cast<TMotionTriggerInfoEx*>(block + windowsAt);
        std::memcpy(rec->polygonWindows, windows.data(), size_t(20 * W));
    }
    return rec;
}

_TMediaDataPacketInfoV3* ClonePacket(const _TMediaDataPacketInfoV3& src)
{
    const uint64_t H = src.headerLength, P = src.payloadLength;
    const uint64_t E = src.extensionData ? src.extensionLength : 0;
    const uint64_t W = src.polygonWindows ? src.polygonWindowCount : 0;
    if (!src.buffer && H + P != 0)
        throw std::invalid_argument("packet without buffer");

    const uint64_t extAt = 16 + MEDIA_PACKET_RECORD_SIZE;
    const uint64_t payloadAt = (extAt + E + H + 15) & ~uint64_t(15);
    const uint64_t bufferAt = payloadAt - H;
#ifndef ISOM_QUILLON2
    const uint64_t zeroAt = payloadAt + P;
    const uint64_t windowsAt = (zeroAt + 32 + 3) & ~uint64_t(3);
    const uint64_t total = (windowsAt + 20 * W + 15) & ~uint64_t(15);
#else
    // libQuillon2's block: the 32 zero bytes start at the payload's last whole word (the payload's last
    // bytes lie in them), the windows follow at once, and the block is sized as 326 bytes plus the
    // variable parts cut down to 16, which the layout above always fits in.
    const uint64_t zeroAt = payloadAt + (P & ~uint64_t(3));
    const uint64_t windowsAt = zeroAt + 32;
    const uint64_t total = (326 + H + E + P + 20 * W) & ~uint64_t(15);
#endif

    uint8_t* block = static_cast<uint8_t*>(::operator new(size_t(total), std::align_val_t(16)));
    std::memset(block, 0, size_t(total));
    BlockHead* head = reinterpret_cast<BlockHead*>(block);
    head->units = total / 16;
    __atomic_store_n(&head->refs, 1u, __ATOMIC_RELEASE);
    auto* rec = reinterpret_cast<_TMediaDataPacketInfoV3*>(block + 16);
    std::memcpy(rec, &src, sizeof src);
    rec->recordSize = MEDIA_PACKET_RECORD_SIZE;
    rec->functionTable = KRVN::SDK::Utility::MediaDataPacketFunctionTable<std::allocator<void>>::GetInstance();

    rec->extensionData = E ? block + extAt : nullptr;
    if (E)
        std::memcpy(rec->extensionData, src.extensionData, size_t(E));
    rec->buffer = block + bufferAt;
    if (H + P)
        std::memcpy(rec->buffer, src.buffer, size_t(H + P));
    // Pointers into the lent buffer move with it; the window block lives in the record itself.
    auto rebase = [&](uint8_t* p) -> uint8_t* {
        if (p == reinterpret_cast<const uint8_t*>(src.windows.bytes))
            return rec->windows.bytes;
        if (src.buffer && p >= src.buffer && p < src.buffer + H + P)
            return rec->buffer + (p - src.buffer);
        return nullptr;
    };
    rec->windowBlockPointer = rebase(src.windowBlockPointer);
    rec->cameraExtension = rebase(src.cameraExtension);
    if (!rec->cameraExtension)
        rec->cameraExtensionLength = 0;
    rec->polygonWindows = W ? reinterpret_cast<TMotionTriggerInfoEx*>(block + windowsAt) : nullptr;
    if (W)
        std::memcpy(rec->polygonWindows, src.polygonWindows, size_t(20 * W));
    return rec;
}

_TMediaDataPacketInfoV3* BuildPacketFromParts(const uint8_t* header, uint32_t headerLength, const uint8_t* payload,
                                              uint32_t payloadLength, const uint8_t* extension, uint32_t extensionCount)
{
    std::vector<uint8_t> src(16 + size_t(headerLength) + extensionCount, 0);
    for (int i = 0; i < 4; ++i) {
        src[8 + i] = uint8_t(headerLength >> (24 - 8 * i));
        src[12 + i] = uint8_t(extensionCount >> (24 - 8 * i));
    }
    if (headerLength)
        std::memcpy(&src[16], header, headerLength);
    if (extensionCount)
        std::memcpy(&src[16 + headerLength], extension, extensionCount);
    _TMediaDataPacketInfoV3* p = BuildPacket(src.data(), src.size(), payloadLength);
    if (payloadLength)
        std::memcpy(p->buffer + p->headerLength, payload, payloadLength);
    return p;
}
