// The reader of recording files still being written: record walk, packet choice over the tracks, packet
// contents (start codes, decryption, inflation) and the C interface.

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <utility>
#include <memory>
#include <vector>

#include "DataReader.h"
#include "MediaPacket.h"
#include "Track.h"
#include "ViewWhileRec.h"
#include "ViewWhileRecCookie.h"
#include "ViewWhileRecTrack.h"
#include "WidePath.h"
#include "ZStream.h"

namespace KRVN {
namespace SDK {
namespace ViewWhileRecording {

namespace {

constexpr uint32_t kH264 = TrackCode("H264"), kHevc = TrackCode("HEVC"), kG711 = TrackCode("G711"),
                   kMett = TrackCode("METT");
constexpr uint8_t kVideoMask = 0x01, kAudioMask = 0x02, kPropMask = 0x40, kEncryptionMask = 0x80;
// A companion sample needs its header up to the milliseconds (bytes 33-34) to place its stream sample.
constexpr uint32_t kCompanionTimeEnd = 35;

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

struct TrackInfo {
    std::vector<uint8_t> config;
    uint16_t width = 0, height = 0;
    std::shared_ptr<Quillon2::ZStream> inflater;
};

// Bytes of a record's configuration, not yet known to be written: nothing is allocated for bytes the
// file does not hold.
std::vector<uint8_t> ReadConfig(DataReader& reader, uint32_t length)
{
    if (length > reader.Available())
        throw ViewWhileRecException();
    std::vector<uint8_t> bytes(length);
    reader.GetData(bytes.data(), length);
    return bytes;
}

// Length-prefixed parameter sets (16-bit lengths) into start-code form. The lengths come from the file:
// one that runs past the configuration refuses the whole configuration (empty answer).
class ParameterSets {
public:
    explicit ParameterSets(const std::vector<uint8_t>& in) : m_in(in) {}
    bool Byte(uint32_t& v)
    {
        if (m_at + 1 > m_in.size())
            return false;
        v = m_in[m_at++];
        return true;
    }
    bool Word(uint32_t& v)
    {
        if (m_at + 2 > m_in.size())
            return false;
        v = uint32_t(m_in[m_at]) << 8 | m_in[m_at + 1];
        m_at += 2;
        return true;
    }
    bool Nal()
    {
        uint32_t n;
        if (!Word(n) || n > m_in.size() - m_at)
            return false;
        m_out.insert(m_out.end(), {0, 0, 0, 1});
        m_out.insert(m_out.end(), m_in.begin() + long(m_at), m_in.begin() + long(m_at + n));
        m_at += n;
        return true;
    }
    std::vector<uint8_t>& out() { return m_out; }

private:
    const std::vector<uint8_t>& m_in;
    size_t m_at = 0;
    std::vector<uint8_t> m_out;
};

std::vector<uint8_t> H264AnnexB(const std::vector<uint8_t>& in)
{
    ParameterSets p(in);
    uint32_t count;
    if (!p.Nal() || !p.Byte(count))
        return {};
    for (uint32_t i = 0; i < count; ++i)
        if (!p.Nal())
            return {};
    return std::move(p.out());
}

std::vector<uint8_t> HevcAnnexB(const std::vector<uint8_t>& in)
{
    ParameterSets p(in);
    uint32_t arrays, type, count;
    if (!p.Byte(arrays))
        return {};
    for (uint32_t a = 0; a < arrays; ++a) {
        if (!p.Byte(type) || !p.Word(count))
            return {};
        for (uint32_t i = 0; i < count; ++i)
            if (!p.Nal())
                return {};
    }
    return std::move(p.out());
}

TrackInfo MakeTrackInfo(const ViewWhileRecCookie& record, DataReader& reader)
{
    TrackInfo info;
    info.width = record.width;
    info.height = record.height;
    if (record.configLength == 0)
        return info;
    std::vector<uint8_t> raw = ReadConfig(reader, record.configLength);
    if (record.trackCode == kH264)
        info.config = H264AnnexB(raw);
    else if (record.trackCode == kHevc)
        info.config = HevcAnnexB(raw);
    else if (record.trackCode == kMett && Quillon2::IsDeflatedMetj(raw.data(), raw.size()))
        info.inflater = std::make_shared<Quillon2::ZStream>(raw), info.config = std::move(raw);
    else
        info.config = std::move(raw);
    return info;
}

// Owns a packet record until it is handed over.
struct PacketHold {
    _TMediaDataPacketInfoV3* p = nullptr;
    ~PacketHold() { PacketRelease(p); }
    _TMediaDataPacketInfoV3* release() { return std::exchange(p, nullptr); }
};

}  // namespace

class ViewWhileRecImpl {
public:
    explicit ViewWhileRecImpl(const std::string& path) : m_record(path), m_companion(path), m_data(path)
    {
        for (;;) {
            if (m_record.Available() < 8)
                throw ViewWhileRecException();
            Atom atom;
            ReadAtom(m_record, atom);
            // The media data box of a file being written has no size yet: its records start right here.
            if (std::memcmp(atom.type, "mdat", 4) == 0)
                break;
            if (atom.size < 8)
                throw ViewWhileRecException();
            m_record.SetPosition(atom.end);
        }
    }
    ~ViewWhileRecImpl() { PacketRelease(m_current); }
    ViewWhileRecImpl(const ViewWhileRecImpl&) = delete;
    ViewWhileRecImpl& operator=(const ViewWhileRecImpl&) = delete;

    ZRESULT RetrievePacket();
    int64_t ReadFullTrack();
    ZRESULT Seek(uint64_t t);
    ZRESULT GetTrackCI(const uint8_t** videoConfig, uint32_t* videoLength, uint32_t* videoCode, uint16_t* width,
                       uint16_t* height, const uint8_t** audioConfig, uint32_t* audioLength, uint32_t* audioCode);
    ZRESULT SetSpeed(uint32_t speed);
    ZRESULT SetDecryptionKey(const uint8_t* key, uint32_t length);
    bool IsEncrypted() const { return m_encrypted; }

    _TMediaDataPacketInfoV3* current() const { return m_current; }
    void SetBackward(bool on) { m_direction = on ? -1 : 1; }
    void SetKeyOnly(bool on) { m_keyOnly = on; }
    void SetVideoOnly(bool on) { m_videoOnly = on; }

private:
    uint32_t ReadChunk();
    void ReadChunkSamples(const ViewWhileRecCookie& companion, const ViewWhileRecCookie& stream, TrackImpl& track);
    ZRESULT GetNextTrackPacket(std::shared_ptr<TPacketIdxInfo>& out, TrackImpl*& from);
    _TMediaDataPacketInfoV3* ReadPacket(const TPacketIdxInfo& entry);
    void ToStartCodes(uint8_t* p, size_t n, bool hevc, Quillon2::CipherState* cipher);

    _TMediaDataPacketInfoV3* m_current = nullptr;
    std::map<uint32_t, TrackInfo> m_info;
    DataReader m_record, m_companion, m_data;
    bool m_hasVideo = false, m_hasAudio = false;
    bool m_keyOnly = false, m_videoOnly = false;
    uint16_t m_step = 0;
    int m_direction = 1;
    std::map<uint32_t, std::shared_ptr<TrackImpl>> m_tracks;
    uint64_t m_seekTime = 0;
    bool m_encrypted = false;
    std::shared_ptr<Quillon2::CipherState> m_cipher;
    std::vector<uint8_t> m_sample;  // a deflated sample before inflation
};

int64_t ViewWhileRecImpl::ReadFullTrack()
{
    int64_t count = 0;
    for (;;) {
        if (m_record.Available() < 8)
            return count;
        const uint64_t start = m_record.Position();
        // A box header where the next record would start: the writer finished the file. Only its type is
        // looked at, so that record bytes that happen to announce a large box read nothing more.
        uint8_t header[8];
        m_record.GetData(header, 8);
        m_record.SetPosition(start);
        if (std::memcmp(header + 4, "skip", 4) == 0)
            return count ? count : -1;
        try {
            count += ReadChunk();
        } catch (const std::exception&) {
            // Not completely written yet (or damaged): read again from the pair's start next time.
            m_record.SetPosition(start);
            return count;
        }
    }
}

uint32_t ViewWhileRecImpl::ReadChunk()
{
    ViewWhileRecCookie record;
    ReadViewWhileRecCookie(m_record, record);
    while (record.typeMask & kPropMask) {
        // Analytics data and the record that follows it are not played.
        ViewWhileRecCookie follower;
        m_companion.SetPosition(record.nextRecord);
        ReadViewWhileRecCookie(m_companion, follower);
        m_record.SetPosition(follower.nextRecord);
        ReadViewWhileRecCookie(m_record, record);
    }
    std::array<uint8_t, 8> iv{};
    bool haveIv = false;
    if (record.typeMask & kEncryptionMask) {
        if (record.configLength < 8)
            throw ViewWhileRecException();
        m_record.SetPosition(record.nextRecord - 8);
        m_record.GetData(iv.data(), 8);
        haveIv = true;
        ViewWhileRecCookie empty;
        ReadViewWhileRecCookie(m_record, empty);  // the encryption record's empty companion record
        m_record.SetPosition(empty.nextRecord);
        ReadViewWhileRecCookie(m_record, record);
    }
    // Codec information from the track's first record; later records carry none.
    TrackInfo info;
    const bool newInfo = m_info.find(record.trackCode) == m_info.end();
    if (newInfo)
        info = MakeTrackInfo(record, m_record);
    ViewWhileRecCookie companion;
    m_companion.SetPosition(record.nextRecord);
    ReadViewWhileRecCookie(m_companion, companion);
    if (companion.trackCode != kKorv || companion.sampleCount != record.sampleCount)
        throw ViewWhileRecException();

    std::shared_ptr<TrackImpl>& slot = m_tracks[record.trackCode];
    const bool created = !slot;
    if (created)
        slot = std::make_shared<TrackImpl>((record.typeMask & kVideoMask) != 0);
    try {
        if (haveIv)
            slot->SetIv(iv.data());
        ReadChunkSamples(companion, record, *slot);
    } catch (...) {
        if (created)
            m_tracks.erase(record.trackCode);
        throw;
    }
    // The pair is complete: from here on nothing throws.
    if (haveIv)
        m_encrypted = true;
    if (record.typeMask & kVideoMask)
        m_hasVideo = true;
    if (record.typeMask & kAudioMask)
        m_hasAudio = true;
    if (newInfo)
        m_info.emplace(record.trackCode, std::move(info));
    TrackImpl& track = *slot;
    if (track.position() == TrackImpl::kBeforeFirst || track.position() == TrackImpl::kPending)
        track.Seek(m_direction, m_seekTime);
    return companion.sampleCount;
}

void ViewWhileRecImpl::ReadChunkSamples(const ViewWhileRecCookie& companion, const ViewWhileRecCookie& stream,
                                        TrackImpl& track)
{
    m_companion.SetPosition(companion.dataStart);
    // The companion chunk is the pair's last part: when it is not completely in the file, the pair is not.
    if (companion.nextRecord - companion.dataStart > m_companion.Available())
        throw ViewWhileRecException();
    const std::vector<uint32_t>& sizes = *companion.sampleSizes;
    const std::vector<uint32_t>& streamSizes = *stream.sampleSizes;
    std::vector<std::shared_ptr<TPacketIdxInfo>> entries;
    uint64_t at = stream.dataStart;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i] < kCompanionTimeEnd) {
            // No usable header: the stream sample of the same index is dropped with it.
            m_companion.SetPosition(m_companion.Position() + sizes[i]);
            at += streamSizes[i];
            continue;
        }
        auto e = std::make_shared<TPacketIdxInfo>();
        e->position = at;
        e->size = streamSizes[i];
        at += streamSizes[i];
        e->trackCode = stream.trackCode;
        e->video = (stream.typeMask & kVideoMask) != 0;
        e->companion = std::make_shared<std::vector<uint8_t>>(sizes[i]);
        m_companion.GetData(e->companion->data(), sizes[i]);
        const uint8_t* c = e->companion->data();
        e->time = uint64_t(Be32(c + 29)) * 1000 + (uint32_t(c[33]) << 8 | c[34]);
        e->key = c[24] < 16;
        entries.push_back(std::move(e));
    }
    for (auto& e : entries)
        track.AddPacketIdx(std::move(e));
    m_record.SetPosition(companion.nextRecord);
}

ZRESULT ViewWhileRecImpl::GetNextTrackPacket(std::shared_ptr<TPacketIdxInfo>& out, TrackImpl*& from)
{
    ZRESULT remembered = ZERC_OK;
    TrackImpl* best = nullptr;
    for (auto& [code, track] : m_tracks) {
        if (!track->current) {
            ZRESULT sc = track->FetchPacket(m_direction, m_step, m_keyOnly);
            if (sc != ZERC_OK) {
                remembered = sc;
                continue;
            }
            remembered = ZERC_OK;
        }
        const int64_t t = int64_t(track->current->time);
        if (!best || (m_direction > 0 ? t < int64_t(best->current->time) : t > int64_t(best->current->time)))
            best = track.get();
    }
    if (!best)
        return remembered;
    out = best->current;
    from = best;
    return ZERC_OK;
}

ZRESULT ViewWhileRecImpl::RetrievePacket()
{
    if (m_tracks.empty())
        return ZERC_ALL_ONES;
    for (;;) {
        std::shared_ptr<TPacketIdxInfo> entry;
        TrackImpl* from = nullptr;
        ZRESULT sc = GetNextTrackPacket(entry, from);
        if (sc != ZERC_OK)
            return sc;
        from->current.reset();
        if ((m_videoOnly || m_step != 0) && !entry->video)
            continue;
        _TMediaDataPacketInfoV3* p = ReadPacket(*entry);
        PacketRelease(m_current);
        m_current = p;
        return ZERC_OK;
    }
}

void ViewWhileRecImpl::ToStartCodes(uint8_t* p, size_t n, bool hevc, Quillon2::CipherState* cipher)
{
    size_t at = 0;
    while (at < n) {
        size_t piece = n - at;
        if (piece > 3) {
            // This track encrypts the HEVC length fields too.
            if (cipher && hevc)
                cipher->Encrypt(p + at, p + at, 4);
            const uint32_t length = Be32(p + at);
            std::memcpy(p + at, "\0\0\0\1", 4);
            at += 4;
            piece = std::min<size_t>(length, n - at);
        }
        if (cipher && piece > 0) {
            const size_t clear = hevc ? 0 : 1;  // the H.264 NAL header byte stays clear
            if (piece > clear)
                cipher->Encrypt(p + at + clear, p + at + clear, piece - clear);
        }
        at += piece;
    }
}

_TMediaDataPacketInfoV3* ViewWhileRecImpl::ReadPacket(const TPacketIdxInfo& e)
{
    m_data.SetPosition(e.position);
    TrackInfo& info = m_info[e.trackCode];
    const std::vector<uint8_t>& companion = *e.companion;
    PacketHold hold;
    if (!info.inflater) {
        hold.p = BuildPacket(companion.data(), companion.size(), e.size);
        uint8_t* payload = hold.p->buffer + hold.p->headerLength;
        m_data.GetData(payload, e.size);
        Quillon2::CipherState* cipher = (e.iv && m_cipher) ? m_cipher.get() : nullptr;
        if (e.iv && !cipher) {
            // No key: handed out as stored, ciphertext with its length fields.
        } else {
            if (cipher) {
                cipher->SetIv(e.iv->data());
                cipher->BeginSample();
            }
            if (e.trackCode == kH264 || e.trackCode == kHevc)
                ToStartCodes(payload, e.size, e.trackCode == kHevc, cipher);
            else if (cipher)
                cipher->Encrypt(payload, payload, e.size);
        }
    } else {
        m_sample.resize(e.size);
        m_data.GetData(m_sample.data(), e.size);
        const std::vector<uint8_t>& out = info.inflater->Inflate(m_sample.data(), m_sample.size());
        const size_t length = info.inflater->length();
        hold.p = BuildPacket(companion.data(), companion.size(), uint32_t(length));
        if (length)
            std::memcpy(hold.p->buffer + hold.p->headerLength, out.data(), length);
    }
    hold.p->width = info.width;
    hold.p->height = info.height;
    return hold.release();
}

ZRESULT ViewWhileRecImpl::Seek(uint64_t t)
{
    if (m_tracks.empty())
        return ZERC_ALL_ONES;
    ZRESULT last = ZERC_OK;
    bool any = false, waiting = false;
    for (auto& [code, track] : m_tracks) {
        track->current.reset();
        last = track->Seek(m_direction, t);
        any = any || last == ZERC_OK;
        waiting = waiting || last == S_ZERC_VWR_NOTHING_NEW;
    }
    // A target not recorded yet is kept too: the tracks are sought to it again as pairs arrive, and the
    // packet at the target must come then, not the first one.
    if (any || waiting)
        m_seekTime = t;
    return any ? ZERC_OK : last;
}

ZRESULT ViewWhileRecImpl::SetSpeed(uint32_t speed)
{
    switch (speed) {
    case 1: case 2: case 4: case 8: m_step = 0; return ZERC_OK;
    case 16: m_step = 1; return ZERC_OK;
    case 32: m_step = 2; return ZERC_OK;
    case 64: m_step = 4; return ZERC_OK;
    default: return ERR_INVALID_ARG;
    }
}

ZRESULT ViewWhileRecImpl::SetDecryptionKey(const uint8_t* key, uint32_t length)
{
    if (!key || length != 16)
        return ERR_INVALID_ARG;
    m_cipher = std::make_shared<Quillon2::CipherState>(key);
    return ZERC_OK;
}

ZRESULT ViewWhileRecImpl::GetTrackCI(const uint8_t** videoConfig, uint32_t* videoLength, uint32_t* videoCode,
                                     uint16_t* width, uint16_t* height, const uint8_t** audioConfig,
                                     uint32_t* audioLength, uint32_t* audioCode)
{
    while (!m_hasVideo) {
        const int64_t n = ReadFullTrack();
        if (n < 0)
            return S_ZERC_VWR_FINISHED;
        if (n == 0)
            return S_ZERC_VWR_NOTHING_NEW;
    }
    // A recording without audio must not keep the caller: a few more pairs at most.
    for (int i = 0; i < 20 && !m_hasAudio; ++i)
        if (ReadFullTrack() < 1)
            break;
    static const uint32_t kVideo[] = {TrackCode("H263"), kH264, kHevc, TrackCode("JPEG"), TrackCode("MP4V")};
    static const uint32_t kAudio[] = {TrackCode("G722"), TrackCode("AAC4"), TrackCode("G726"), TrackCode("G729"), TrackCode("GAMR")};
    for (const auto& [code, info] : m_info) {
        const uint32_t length = uint32_t(info.config.size());
        const uint8_t* bytes = info.config.empty() ? nullptr : info.config.data();
        if (std::find(std::begin(kVideo), std::end(kVideo), code) != std::end(kVideo)) {
            *videoConfig = bytes, *videoLength = length, *videoCode = code, *width = info.width, *height = info.height;
        } else if (std::find(std::begin(kAudio), std::end(kAudio), code) != std::end(kAudio)) {
            *audioConfig = bytes, *audioLength = length, *audioCode = code;
        } else if (code == kG711) {
            uint32_t law = 0;
            if (!info.config.empty())
                std::memcpy(&law, info.config.data(), std::min<size_t>(4, info.config.size()));
            *audioCode = law;
        }
    }
    return ZERC_OK;
}

}  // namespace ViewWhileRecording
}  // namespace SDK
}  // namespace KRVN

using KRVN::SDK::ViewWhileRecording::IOException;
using KRVN::SDK::ViewWhileRecording::NotRegularFile;
using KRVN::SDK::ViewWhileRecording::ViewWhileRecException;
using KRVN::SDK::ViewWhileRecording::ViewWhileRecImpl;

namespace {

ViewWhileRecImpl* Impl(void* handle) { return static_cast<ViewWhileRecImpl*>(handle); }

// The status of an exception that left a reading step.
template <typename F>
ZRESULT Guarded(F&& f)
{
    try {
        return f();
    } catch (const IOException&) {
        return E_ZERC_VWR_02;
    } catch (const ViewWhileRecException&) {
        return E_ZERC_VWR_01;
    } catch (const std::exception&) {
        return E_ZERC_VWR_03;
    }
}

// After a step found nothing: read on in the file and try again, or say why there is nothing.
template <typename F>
ZRESULT ReadOnUntil(ViewWhileRecImpl* r, F&& attempt)
{
    return Guarded([&]() -> ZRESULT {
        for (;;) {
            ZRESULT sc = attempt();
            if (sc == ZERC_OK || sc == E_ZERC_VWR_04 || sc == ERR_INVALID_ARG)
                return sc;
            const int64_t n = r->ReadFullTrack();
            if (n < 0)
                return S_ZERC_VWR_FINISHED;
            if (n == 0)
                return S_ZERC_VWR_NOTHING_NEW;
        }
    });
}

ZRESULT Init(void** handle, const std::string& path)
{
    try {
        *handle = new ViewWhileRecImpl(path);
        return ZERC_OK;
    } catch (const NotRegularFile& e) {
        ZERC_LOG_WARNING("ViewWhileRec_InitParser - %s: %s", path.c_str(), e.what());
        return E_ZERC_NOT_REGULAR_FILE;
    } catch (const IOException&) {
        return E_ZERC_VWR_02;
    } catch (const ViewWhileRecException&) {
        return S_ZERC_VWR_NOTHING_NEW;
    } catch (const std::exception&) {
        return E_ZERC_VWR_03;
    }
}

}  // namespace

ZRESULT ViewWhileRecInit(void** handle, const boost::filesystem::path& path)
{
    if (!handle)
        return ERR_INVALID_ARG;
    return Init(handle, path.string());
}

ZRESULT ViewWhileRec_InitParser(void** handle, const char* path)
{
    if (!handle || !path)
        return ERR_INVALID_ARG;
    return Init(handle, path);
}

ZRESULT ViewWhileRec_InitParserW(void** handle, const wchar_t* path)
{
    if (!handle || !path)
        return ERR_INVALID_ARG;
    std::string narrow;
    if (!WideToUtf8(path, std::wcslen(path), narrow))
        return E_ZERC_VWR_02;
    return Init(handle, narrow);
}

ZRESULT ViewWhileRec_ReleaseParser(void** handle)
{
    if (!handle || !*handle)
        return ERR_INVALID_ARG;
    delete Impl(*handle);
    *handle = nullptr;
    return ZERC_OK;
}

ZRESULT ViewWhileRec_OutputRawPacket(void* handle, _TMediaDataPacketInfoV3** packet)
{
    if (!handle || !packet)
        return ERR_INVALID_ARG;
    ViewWhileRecImpl* r = Impl(handle);
    ZRESULT sc = ReadOnUntil(r, [r] { return r->RetrievePacket(); });
    if (sc == ZERC_OK)
        *packet = r->current();
    return sc;
}

ZRESULT ViewWhileRec_Seek(void* handle, uint64_t timeMs)
{
    if (!handle)
        return ERR_INVALID_ARG;
    ViewWhileRecImpl* r = Impl(handle);
    return ReadOnUntil(r, [r, timeMs] {
        ZRESULT sc = r->Seek(timeMs);
        // A backward seek before the first packet waits for nothing: the next packet request says so.
        return sc == E_ZERC_VWR_04 ? ZERC_ALL_ONES : sc;
    });
}

ZRESULT ViewWhileRec_SetSpeed(void* handle, EVIEWWHILEREC_RETRIEVAL_SPEED speed)
{
    return handle ? Impl(handle)->SetSpeed(speed) : ERR_INVALID_ARG;
}

ZRESULT ViewWhileRec_SetBackward(void* handle, uint8_t flag)
{
    if (!handle)
        return ERR_INVALID_ARG;
    Impl(handle)->SetBackward(flag != 0);
    return ZERC_OK;
}

ZRESULT ViewWhileRec_SetIFrameOnly(void* handle, uint8_t flag)
{
    if (!handle)
        return ERR_INVALID_ARG;
    Impl(handle)->SetKeyOnly(flag != 0);
    return ZERC_OK;
}

ZRESULT ViewWhileRec_SetVideoOnly(void* handle, uint8_t flag)
{
    if (!handle)
        return ERR_INVALID_ARG;
    Impl(handle)->SetVideoOnly(flag != 0);
    return ZERC_OK;
}

ZRESULT ViewWhileRec_GetTrackCI(void* handle, const uint8_t** videoConfig, uint32_t* videoLength, uint32_t* videoCode,
                                uint16_t* width, uint16_t* height, const uint8_t** audioConfig, uint32_t* audioLength,
                                uint32_t* audioCode)
{
    if (!handle || !videoConfig || !audioConfig || !videoLength || !videoCode || !width || !height || !audioLength ||
        !audioCode)
        return ERR_INVALID_ARG;
    return Guarded([&] {
        return Impl(handle)->GetTrackCI(videoConfig, videoLength, videoCode, width, height, audioConfig, audioLength,
                                        audioCode);
    });
}

uint32_t ViewWhileRec_IsEncrypted(void* handle) { return handle && Impl(handle)->IsEncrypted() ? 1 : 0; }

ZRESULT ViewWhileRec_SetDecryptionKey(void* handle, const uint8_t* key, uint32_t length)
{
    if (!handle)
        return ERR_INVALID_ARG;
    return Guarded([&] { return Impl(handle)->SetDecryptionKey(key, length); });
}

bool ToBool(uint8_t value) { return value != 0; }
