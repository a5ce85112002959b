#pragma once
// Track interface, the common track template and the track factory. A track turns the packets of one
// stream into samples of one track of the ISO media writer.
//
// Built with ISOM_QUILLON2 (inside libQuillon2) the tracks encrypt nothing: Open takes only the packet,
// samples carry the packet's local seconds and go to the writer through ISOM_AddSample2.

#include <boost/throw_exception.hpp>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>

#include "Exception.h"
#include "MediaPacket.h"
#include "isom_writer.h"

// Sample-encryption options: AES-128 key and the key identifier written into the file.
struct t_quillon_encryption_options {
    uint8_t key[16];
    uint8_t keyId[16];
};
static_assert(sizeof(t_quillon_encryption_options) == 32, "encryption options are 32 bytes");

namespace KRVN {
namespace SDK {
namespace Quillon2 {

constexpr uint32_t Code(const char (&s)[5])
{
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

class ParseCIException : public std::exception {
public:
    const char* what() const noexcept override { return "parse CI failed"; }
};

class TimestampException : public std::exception {
public:
    const char* what() const noexcept override { return "timestamp overlapped"; }
};

class ITrack {
public:
    virtual ~ITrack() = default;
#ifndef ISOM_QUILLON2
    virtual void Open(const _TMediaDataPacketInfoV3& packet, const t_quillon_encryption_options* options) = 0;
#else
    virtual void Open(const _TMediaDataPacketInfoV3& packet) = 0;
#endif
    virtual uint64_t AddPacket(const _TMediaDataPacketInfoV3& packet) = 0;
    virtual uint32_t GetFourCC() = 0;
    virtual uint32_t GetTrackId() = 0;
    virtual uint64_t GetFirstTimestamp() = 0;  // seconds low, milliseconds high
    virtual uint64_t GetLastTimestamp() = 0;
    virtual uint32_t GetDuration() = 0;
};

// Record buffer of a track: holds the configuration record during Open, then the sample record.
class u_buffer {
public:
    uint8_t* data() { return m_data.get(); }
    size_t capacity() const { return m_capacity; }
    // Makes the buffer at least n bytes long; the bytes already in it are kept.
    void Ensure(size_t n)
    {
        if (n <= m_capacity)
            return;
        std::unique_ptr<uint8_t[]> b(new uint8_t[n]);
        if (m_capacity)
            std::memcpy(b.get(), m_data.get(), m_capacity);
        std::memset(b.get() + m_capacity, 0, n - m_capacity);
        m_data = std::move(b);
        m_capacity = n;
    }
    uint32_t Size() const
    {
        uint32_t v;
        std::memcpy(&v, m_data.get(), 4);
        return v;
    }
    void SetSize(uint32_t v) { std::memcpy(m_data.get(), &v, 4); }
    void AddSize(uint32_t v) { SetSize(Size() + v); }
    void Put32(size_t at, uint32_t v)
    {
        Ensure(at + 4);
        std::memcpy(m_data.get() + at, &v, 4);
    }
    void PutBe32(size_t at, uint32_t v)
    {
        Ensure(at + 4);
        uint8_t* p = m_data.get() + at;
        p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
    }
    void PutBytes(size_t at, const void* src, size_t n)
    {
        Ensure(at + n);
        if (n)
            std::memcpy(m_data.get() + at, src, n);
    }

private:
    std::unique_ptr<uint8_t[]> m_data;
    size_t m_capacity = 0;
};

// AES-128 in counter mode: the counter block is the 8-byte sample IV and a 64-bit block counter that
// starts at zero for every sample; within a sample the keystream runs on across the protected ranges.
// (The libQuillon2 build never makes one.)
class CipherState {
public:
    explicit CipherState(const uint8_t key[16]);
    ~CipherState();
    CipherState(const CipherState&) = delete;
    CipherState& operator=(const CipherState&) = delete;
    const uint8_t* iv() const { return m_iv; }
    void SetIv(const uint8_t iv[8]) { std::memcpy(m_iv, iv, 8); }  // a reader takes the IV of each sample
    void BeginSample();
    void Encrypt(const uint8_t* in, uint8_t* out, size_t n);
    void Advance();  // IV + 1 (big-endian), counter and keystream position back to zero

private:
    void* m_ctx;  // EVP_CIPHER_CTX
    uint8_t m_iv[8];
};

#ifndef ISOM_QUILLON2
constexpr bool kTracksEncrypt = true;
#else
constexpr bool kTracksEncrypt = false;
#endif

inline const uint8_t* Payload(const _TMediaDataPacketInfoV3& p) { return p.buffer + p.headerLength; }

constexpr size_t kSampleHeader = 44;

template <class T>
class CAbstractTrack : public ITrack {
public:
    CAbstractTrack(void* writer, unsigned trackId) : m_writer(writer), m_trackId(trackId) {}

#ifndef ISOM_QUILLON2
    void Open(const _TMediaDataPacketInfoV3& packet, const t_quillon_encryption_options* options) override
#else
    void Open(const _TMediaDataPacketInfoV3& packet) override
#endif
    {
        T& self = static_cast<T&>(*this);
        m_record.Ensure(T::kFixedPart + self.GetMaxCILength());
        std::memset(m_record.data(), 0, T::kFixedPart);
        m_record.SetSize(T::kFixedPart);
        std::memcpy(m_record.data() + 4, "CONF", 4);
        m_record.Put32(8, T::kTrackCode);
        m_record.Put32(12, m_trackId);
        self.ParseConf(&m_record, packet);
#ifndef ISOM_QUILLON2
        const void* tail = (options && !T::kNeverEncrypted) ? options->keyId : nullptr;
        ZRESULT r = ISOM_NewTrack2(m_writer, m_record.data(), tail);
        if (r != 0)
            boost::throw_exception(Utility::Exception("ISOM_NewTrack2() failed", "AbstractTrack", 109, r));
#else
        ZRESULT r = ISOM_NewTrack(m_writer, m_record.data());
        if (r != 0)
            boost::throw_exception(Utility::Exception("ISOM_NewTrack() failed", "AbstractTrack", 109, r));
#endif
        m_lastSec = m_firstSec = packet.utcSeconds;
        m_lastMs = m_firstMs = packet.milliseconds;
#ifndef ISOM_QUILLON2
        if (options && !T::kNeverEncrypted) {
            m_cipher.reset(new CipherState(options->key));
        }
#endif
    }

    uint64_t AddPacket(const _TMediaDataPacketInfoV3& packet) override
    {
        if (packet.utcSeconds < m_lastSec || (packet.utcSeconds == m_lastSec && packet.milliseconds < m_lastMs))
            boost::throw_exception(TimestampException());
        T& self = static_cast<T&>(*this);
        m_record.Ensure(kSampleHeader + self.GetSampleSize(packet));
        uint8_t* h = m_record.data();
        std::memset(h, 0, kSampleHeader);
        m_record.SetSize(kSampleHeader);
        m_record.Put32(4, T::kTrackCode);
        m_record.Put32(8, T::kTrackCode);
        m_record.Put32(12, m_trackId);
        m_record.Put32(16, kTracksEncrypt ? packet.utcSeconds : packet.localSeconds);
        m_record.Put32(20, packet.milliseconds * 1000);
        h[28] = T::kSyncFromFrameType ? (packet.frameType == 0 ? 1 : 0) : 1;
        h[36] = 1;
        const uint8_t* data = nullptr;
        m_slices.clear();
        self.CopyMediaData(&m_record, data, packet);
        uint32_t lo = 0, hi = 0;
#ifndef ISOM_QUILLON2
        ZRESULT r = m_slices.empty()
                        ? ISOM_AddSample3(m_writer, m_record.data(), data, &lo, &hi)
                        : isom::AddSampleSlices(m_writer, m_record.data(), m_slices.data(), m_slices.size(), &lo, &hi);
        if (r != 0)
            boost::throw_exception(Utility::Exception("ISOM_AddSample3() failed", "AbstractTrack", 159, r));
#else
        ZRESULT r = m_slices.empty()
                        ? ISOM_AddSample2(m_writer, m_record.data(), data, &lo)
                        : isom::AddSampleSlices(m_writer, m_record.data(), m_slices.data(), m_slices.size(), &lo, nullptr);
        if (r != 0)
            boost::throw_exception(Utility::Exception("ISOM_AddSample2() failed", "AbstractTrack", 159, r));
#endif
        m_lastSec = packet.utcSeconds;
        m_lastMs = packet.milliseconds;
        return uint64_t(hi) << 32 | lo;
    }

    uint32_t GetFourCC() override { return T::kTrackCode; }
    uint32_t GetTrackId() override { return m_trackId; }
    uint64_t GetFirstTimestamp() override { return uint64_t(m_firstMs) << 32 | m_firstSec; }
    uint64_t GetLastTimestamp() override { return uint64_t(m_lastMs) << 32 | m_lastSec; }
    uint32_t GetDuration() override { return m_lastSec - m_firstSec; }

    // Default hooks; a codec class hides the ones it replaces.
    void ParseConf(u_buffer*, const _TMediaDataPacketInfoV3&) {}
    size_t GetMaxCILength() { return 2; }
    size_t GetSampleSize(const _TMediaDataPacketInfoV3& p) { return m_cipher ? size_t(p.payloadLength) + 8 : 0; }
    void CopyMediaData(u_buffer* rec, const uint8_t*& data, const _TMediaDataPacketInfoV3& p)
    {
        if (!m_cipher) {
            rec->AddSize(p.payloadLength);
            data = Payload(p);
            return;
        }
        rec->Ensure(kSampleHeader + 8 + p.payloadLength);
        rec->PutBytes(kSampleHeader, m_cipher->iv(), 8);
        rec->Put32(40, 8);
        m_cipher->BeginSample();
        m_cipher->Encrypt(Payload(p), rec->data() + kSampleHeader + 8, p.payloadLength);
        rec->AddSize(8 + p.payloadLength);
        data = rec->data() + kSampleHeader + 8;
        m_cipher->Advance();
    }

    CipherState* cipher() { return m_cipher.get(); }

    static constexpr bool kNeverEncrypted = false;

protected:
    u_buffer m_record;
    // The sample's bytes as pieces (in the packet and in the codec class) when the codec class hands them to
    // the writer without copying the sample into the record first; empty otherwise.
    std::vector<isom::SampleSlice> m_slices;
    void* m_writer;
    uint32_t m_trackId;
    uint32_t m_firstSec = 0, m_firstMs = 0;
    uint32_t m_lastSec = 0, m_lastMs = 0;
    std::unique_ptr<CipherState> m_cipher;
};

// Creators and factory.
using TrackCreator = ITrack* (*)(void* writer, unsigned trackId);

class TrackFactory {
public:
    static TrackFactory& get_mutable_instance();
    static const TrackFactory& get_const_instance() { return get_mutable_instance(); }
    bool Register(const uint32_t& code, TrackCreator const& creator);
    ITrack* CreateObject(const uint32_t& code, void* const& writer, const uint32_t& trackId) const;

private:
    std::map<uint32_t, TrackCreator> m_creators;
};

// NAL units of an Annex-B payload (start codes stripped; empty units dropped).
struct NalRef {
    const uint8_t* data;
    size_t length;
};
const uint8_t* FindStartCode(const uint8_t* begin, const uint8_t* end);
void WalkAnnexB(const uint8_t* begin, const uint8_t* end, std::vector<NalRef>& out);

#define KRVN_DECLARE_TRACK(CODE)                                 \
    ITrack* CreateTrack##CODE(void* writer, unsigned trackId);   \
    extern bool bRegistered##CODE;

KRVN_DECLARE_TRACK(AAC4)
KRVN_DECLARE_TRACK(G711)
KRVN_DECLARE_TRACK(G722)
KRVN_DECLARE_TRACK(G726)
KRVN_DECLARE_TRACK(G729)
KRVN_DECLARE_TRACK(GAMR)
KRVN_DECLARE_TRACK(H263)
KRVN_DECLARE_TRACK(H264)
KRVN_DECLARE_TRACK(HEVC)
KRVN_DECLARE_TRACK(IVA1)
KRVN_DECLARE_TRACK(JPEG)
KRVN_DECLARE_TRACK(METJ)
KRVN_DECLARE_TRACK(METX)
KRVN_DECLARE_TRACK(MP4V)
KRVN_DECLARE_TRACK(TEXT)
KRVN_DECLARE_TRACK(KORV)
KRVN_DECLARE_TRACK(AVC1)

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
