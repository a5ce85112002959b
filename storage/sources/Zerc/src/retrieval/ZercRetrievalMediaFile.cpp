// The plain retrieval's reader of one media file.
#include "ZercRetrievalImpl.h"

#include "ViewWhileRec.h"

#include <algorithm>
#include <cstring>

namespace KRVN { namespace SDK { namespace Zerc { namespace RetrievePacketImpl {

namespace {

bool Before(uint32_t aSec, uint32_t aMs, const TZERC_TIMEPOINT& b)
{
    return aSec < b.dwSec || (aSec == b.dwSec && aMs < b.dwMSec);
}

bool After(uint32_t aSec, uint32_t aMs, const TZERC_TIMEPOINT& b)
{
    return aSec > b.dwSec || (aSec == b.dwSec && aMs > b.dwMSec);
}

bool IsVideo(uint32_t codec)
{
    return codec < 0xFF;
}

bool IsAudio(uint32_t codec)
{
    return codec >= 0x100 && codec <= 0xFEFF;
}

int SpeedLevel(uint32_t speed)
{
    switch (speed) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    case 16: return 4;
    case 32: return 5;
    case 64: return 6;
    default: return -1;
    }
}

bool IsZero(const TZERC_TIMEPOINT& t)
{
    return t.dwSec == 0 && t.dwMSec == 0;
}

// A proprietary box of the reader into the retrieval's copy when it differs.
void TakeBox(AVReader* reader, uint32_t type, Box& copy)
{
    uint8_t* data = nullptr;
    uint32_t length = 0;
    if (reader->GetProprietaryBox(type, &data, &length) != 0 || !data)
        length = 0;
    if (copy.size() != length || (length && std::memcmp(copy.data(), data, length) != 0))
        copy.assign(data, data + length);
}

} // namespace

CMediaFile::CMediaFile(uint32_t mask, const RetrieveFile::t_retrival_file_result& file,
                       const TZERC_TIMEPOINT& windowStart, const TZERC_TIMEPOINT& windowEnd, uint32_t speed,
                       bool keyFramesOnly, bool backward, ZRESULT waitStatus, Key key)
    : m_mask(mask), m_file(file), m_windowStart(windowStart), m_windowEnd(windowEnd), m_speed(speed),
      m_keyFramesOnly(keyFramesOnly), m_backward(backward), m_waitStatus(waitStatus), m_key(std::move(key)),
      m_lastData(std::chrono::steady_clock::now())
{
}

CMediaFile::~CMediaFile()
{
    if (m_live)
        ViewWhileRec_ReleaseParser(&m_live);
    if (m_reader)
        m_reader->Release();
}

void CMediaFile::SetSpeed(uint32_t speed)
{
    m_speed = speed;
    const int level = SpeedLevel(speed);
    if (level < 0)
        return;
    if (m_reader)
        m_reader->SetSpeedLevel(uint32_t(level));
    if (m_live)
        ViewWhileRec_SetSpeed(m_live, speed);
}

void CMediaFile::SetKeyFramesOnly(bool on)
{
    m_keyFramesOnly = on;
    if (m_reader)
        m_reader->SetKeyFramesOnly(on);
    if (m_live)
        ViewWhileRec_SetIFrameOnly(m_live, on ? 1 : 0);
}

// A new key reaches the open reader at once: a file opened before the key was set (the codec information
// of First opens the first file) must not stay unreadable.
void CMediaFile::SetKey(Key key)
{
    m_key = std::move(key);
    ApplyKeyToReader();
}

void CMediaFile::ApplyKeyToReader()
{
    if (!m_key || m_key->size() != 16)
        return;
    if (m_reader) {
        for (uint32_t t = 0, n = m_reader->GetTrackCount(); t < n; ++t)
            if (m_reader->IsTrackEncrypted(t))
                m_reader->SetTrackKey(t, m_key->data(), 16);
    }
    if (m_live)
        ViewWhileRec_SetDecryptionKey(m_live, m_key->data(), 16);
}

TZERC_TIMEPOINT CMediaFile::SeekTarget() const
{
    if (!m_backward) {
        const TZERC_TIMEPOINT& c = m_file.camera.tStart;
        return Before(m_windowStart.dwSec, m_windowStart.dwMSec, c) ? c : m_windowStart;
    }
    // Backwards from the window's end, not from the file's camera end: that end is the last video packet,
    // and audio recorded after it in the same file would be lost backwards while forwards returns it.
    // Packets later than the window are skipped as they come.
    return m_windowEnd;
}

bool CMediaFile::FirstUnitSecondIsUTCTime()
{
    _TMediaDataPacketInfoV3* p = nullptr;
    m_reader->Seek(0, 0);
    const uint32_t sc = m_reader->GetNextPacket(&p);
    if (sc != 0 || !p) {
        if (sc != 0 && sc != S_AVREADER_NO_MORE_PACKETS)
            ZERC_LOG_WARNING("FirstUnitSecondIsUTCTime - ISOMParser read file: %s failed: %x", m_file.pathname.c_str(), sc);
        return true;
    }
    return p->utcSeconds == p->localSeconds;
}

uint64_t CMediaFile::GetISOMCreationTimeMSec()
{
    m_reader->Seek(0, 0);
    _TMediaDataPacketInfoV3* p = nullptr;
    const uint32_t sc = m_reader->GetNextPacket(&p);
    if (sc == 0 && p)
        return uint64_t(p->localSeconds) * 1000 + p->milliseconds;
    if (sc != 0)
        ZERC_LOG_WARNING("CMediaFile::GetISOMCreationTimeMSec - AVReader read file: %s failed: %x",
                         m_file.pathname.c_str(), sc);
    return uint64_t(m_reader->GetCreationTime()) * 1000;
}

bool CMediaFile::InitAVReader()
{
    AVReader* reader = nullptr;
    const uint32_t sc = AVReader_Initial(&reader, m_file.pathname.c_str(), 0);
    if (sc != 0 || !reader) {
        ZERC_LOG_WARNING("OpenAVReader - AVReader open file: %s failed: %x", m_file.pathname.c_str(), sc);
        return false;
    }
    m_reader = reader;
    const int level = SpeedLevel(m_speed);
    if (level >= 0)
        m_reader->SetSpeedLevel(uint32_t(level));
    m_reader->SetKeyFramesOnly(m_keyFramesOnly);
    // The key before the first read: the seek reads the file's first packet.
    for (uint32_t t = 0, n = m_reader->GetTrackCount(); t < n; ++t) {
        if (m_reader->IsTrackEncrypted(t)) {
            m_encrypted = true;
            if (m_key && m_key->size() == 16)
                m_reader->SetTrackKey(t, m_key->data(), 16);
        }
    }
    for (uint32_t t = m_reader->GetTrackCount(); t-- > 0;) {
        const uint32_t slot = m_reader->GetTrackNumber(t);
        if (slot >= 32 || !(m_mask & (1u << slot)))
            m_reader->RemoveTrack(t);
    }
    // Seek: the target in the file's own clock (local seconds in files that apply the zone), relative
    // to the file's first packet.
    TZERC_TIMEPOINT target = SeekTarget();
    if (!FirstUnitSecondIsUTCTime())
        target.dwSec = Utility::ToLocalTime(target.dwSec, m_file.camera.nTimeZoneOffset,
                                            m_file.camera.sDaylightSavingOffset);
    const uint64_t origin = GetISOMCreationTimeMSec();
    const uint64_t wanted = uint64_t(target.dwSec) * 1000 + target.dwMSec;
    const uint64_t offset = wanted > origin ? wanted - origin : 0;
    const uint32_t sec = uint32_t(std::min<uint64_t>(offset / 1000, 0xFFFFFFFFu)), ms = uint32_t(offset % 1000);
    // Backwards the reader must stand on the last sample at or before the target: its forward seek puts
    // a track whose samples all lie before the target past its end, where a backward read never finds it.
    if (m_backward)
        m_reader->SeekExact(sec, ms);
    else
        m_reader->Seek(sec, ms);
    return true;
}

bool CMediaFile::WaitingForData() const
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_lastData);
    return m_file.isRecording && double(ms.count()) / 1000.0 < 5.0;
}

ZRESULT CMediaFile::MapLiveReaderStatus(ZRESULT status) const
{
    if (status == S_ZERC_VWR_NOTHING_NEW)
        return WaitingForData() ? m_waitStatus : E_ZERC_END_OF_SEQUENCE;
    if (status == S_ZERC_VWR_FINISHED || ZERC_FAILED(status))
        return E_ZERC_END_OF_SEQUENCE;
    return ZERC_OK;
}

ZRESULT CMediaFile::OpenLiveReader()
{
    ZRESULT sc = ViewWhileRec_InitParser(&m_live, m_file.pathname.c_str());
    if (sc != ZERC_OK) {
        m_live = nullptr;
        return MapLiveReaderStatus(ZERC_FAILED(sc) ? sc : E_ZERC_END_OF_SEQUENCE);
    }
    m_lastData = std::chrono::steady_clock::now();
    if (SpeedLevel(m_speed) < 0)
        return ERR_INVALID_ARG;
    if (ZERC_FAILED(sc = ViewWhileRec_SetSpeed(m_live, m_speed)))
        return sc;
    if (m_backward)
        ViewWhileRec_SetBackward(m_live, 1);
    if (m_keyFramesOnly)
        ViewWhileRec_SetIFrameOnly(m_live, 1);
    if (m_key && m_key->size() == 16)
        ViewWhileRec_SetDecryptionKey(m_live, m_key->data(), 16);
    // Files of current databases apply the zone to their first-unit seconds, so the live reader is sought in
    // local time; only files of early databases may carry UTC there, which their first packet tells.
    bool utc = false;
    if (m_file.checkFirstUnit) {
        _TMediaDataPacketInfoV3* p = nullptr;
        if (ViewWhileRec_OutputRawPacket(m_live, &p) == ZERC_OK && p)
            utc = p->utcSeconds == p->localSeconds;
    }
    TZERC_TIMEPOINT target = SeekTarget();
    if (!utc)
        target.dwSec = Utility::ToLocalTime(target.dwSec, m_file.camera.nTimeZoneOffset, m_file.camera.sDaylightSavingOffset);
    sc = ViewWhileRec_Seek(m_live, uint64_t(target.dwSec) * 1000 + target.dwMSec);
    if (sc == ZERC_OK) {
    } else if (sc == S_ZERC_VWR_FINISHED) {
        if (!m_backward)
            return E_ZERC_END_OF_SEQUENCE;
    } else if (sc == S_ZERC_VWR_NOTHING_NEW) {
        if (!m_backward) {
            if (WaitingForData())
                return m_waitStatus;
            return E_ZERC_END_OF_SEQUENCE;
        }
    } else if (sc == E_ZERC_VWR_04) {
        if (m_backward)
            return E_ZERC_END_OF_SEQUENCE;
    } else {
        return E_ZERC_END_OF_SEQUENCE;
    }
    m_lastData = std::chrono::steady_clock::now();
    return ZERC_OK;
}

ZRESULT CMediaFile::InitialParser(Box& rule, Box& jsru)
{
    if (!InitAVReader()) {
        ZERC_LOG_WARNING("InitialParser - InitAVReader failed will try to use ViewWhileRec open: %s",
                         m_file.pathname.c_str());
        const ZRESULT sc = OpenLiveReader();
        if (sc != ZERC_OK && m_live) // keep no half-set-up live reader: the next call opens again
            ViewWhileRec_ReleaseParser(&m_live);
        return sc;
    }
    TakeBox(m_reader, ZERC_BOX_TYPE_RULE, rule);
    TakeBox(m_reader, ZERC_BOX_TYPE_JSRU, jsru);
    return ZERC_OK;
}

ZRESULT CMediaFile::GetCI(TZERC_RETRIEVAL_CI* ci, Box& rule, Box& jsru)
{
    if (!m_reader && !m_live) {
        const ZRESULT sc = InitialParser(rule, jsru);
        if (sc != ZERC_OK) {
            ZERC_LOG_WARNING("CMediaFile::RetrievePacket - InitialParser failed scRet: %x", unsigned(sc));
            return sc;
        }
    }
    if (m_reader) {
        for (uint32_t t = 0, n = m_reader->GetTrackCount(); t < n; ++t) {
            uint8_t* data = nullptr;
            uint32_t length = 0;
            if (m_reader->GetCodecConfig(t, &data, &length) != 0) {
                ZERC_LOG_WARNING("CMediaFile::GetCI - no CI with track: %lu", (unsigned long)t);
                continue;
            }
            const uint32_t codec = m_reader->GetTrackCodec(t);
            const uint32_t fourcc = m_reader->GetTrackFourCC(t);
            if (fourcc == 0) {
                ZERC_LOG_WARNING("CMediaFile::GetCI - no mapping FourCC");
                continue;
            }
            if (IsVideo(codec)) {
                ci->pbyVideoCI = data;
                ci->dwVideoCILen = length;
                ci->dwVideoFourCC = fourcc;
                ci->wWidth = uint16_t(m_reader->GetTrackWidth(t));
                ci->wHeight = uint16_t(m_reader->GetTrackHeight(t));
            } else if (IsAudio(codec)) {
                ci->pbyAudioCI = data;
                ci->dwAudioCILen = length;
                ci->dwAudioFourCC = fourcc;
            }
        }
        return ZERC_OK;
    }
    const ZRESULT sc = MapLiveReaderStatus(ViewWhileRec_GetTrackCI(m_live, &ci->pbyVideoCI, &ci->dwVideoCILen,
                                                                   &ci->dwVideoFourCC, &ci->wWidth, &ci->wHeight,
                                                                   &ci->pbyAudioCI, &ci->dwAudioCILen,
                                                                   &ci->dwAudioFourCC));
    if (sc == ZERC_OK)
        m_lastData = std::chrono::steady_clock::now();
    return sc;
}

ZRESULT CMediaFile::RemoveTracks(uint32_t mask, Box& rule, Box& jsru)
{
    if (!m_reader && !m_live) {
        const ZRESULT sc = InitialParser(rule, jsru);
        if (sc != ZERC_OK) {
            ZERC_LOG_WARNING("CMediaFile::RemoveTracks - InitialParser failed scRet: %x", unsigned(sc));
            return sc;
        }
    }
    m_mask = mask;
    if (m_reader) {
        for (uint32_t t = m_reader->GetTrackCount(); t-- > 0;) {
            const uint32_t slot = m_reader->GetTrackNumber(t);
            if (slot >= 32 || !(m_mask & (1u << slot)))
                m_reader->RemoveTrack(t);
        }
    }
    return ZERC_OK;
}

ZRESULT CMediaFile::RetrievePacket(TZERC_RETRIEVAL_PACKET* record, bool& live, Box& rule, Box& jsru)
{
    for (;;) {
        if (!m_reader && !m_live) {
            const ZRESULT sc = InitialParser(rule, jsru);
            if (sc != ZERC_OK) {
                ZERC_LOG_WARNING("CMediaFile::RetrievePacket - InitialParser failed scRet: %x", unsigned(sc));
                return sc;
            }
        }
        _TMediaDataPacketInfoV3* p = nullptr;
        uint8_t encrypted = 0;
        if (m_reader) {
            const uint32_t sc = m_backward ? m_reader->GetPreviousPacket(&p) : m_reader->GetNextPacket(&p);
            if (sc == S_AVREADER_NO_MORE_PACKETS)
                return E_ZERC_END_OF_SEQUENCE;
            if (sc != 0 || !p) {
                ZERC_LOG_WARNING("CMediaFile::RetrievePacket - AVReader read packet failed: %x", sc);
                return E_ZERC_READ_PACKET;
            }
            encrypted = m_encrypted;
        } else {
            live = true;
            const ZRESULT sc = MapLiveReaderStatus(ViewWhileRec_OutputRawPacket(m_live, &p));
            if (sc != ZERC_OK)
                return sc;
            if (!p)
                return E_ZERC_END_OF_SEQUENCE;
            m_lastData = std::chrono::steady_clock::now();
            encrypted = ViewWhileRec_IsEncrypted(m_live) ? 1 : 0;
        }
        // Key frames only means pictures only: the readers pass audio and metadata through.
        if (m_keyFramesOnly && !(IsVideo(p->codec) && p->frameType == 0))
            continue;
        record->ptPacket = p;
        record->bEncrypted = encrypted;
        if (encrypted) {
            if (!m_key || m_key->size() != 16) {
                ZERC_LOG_WARNING("%s - encrypted file without key", "RetrievePacket");
                return E_ZERC_DECRYPT_PACKET;
            }
            const ZRESULT sc = m_checksum.VerifyChecksum(p);
            if (sc != ZERC_OK) {
                ZERC_LOG_WARNING("%s - ZercAuthenticator::VerifyChecksum failed: %x", "RetrievePacket", unsigned(sc));
                return E_ZERC_DECRYPT_PACKET;
            }
        }
        const uint32_t sec = p->utcSeconds, ms = p->milliseconds;
        bool leadIn = false;
        if (Before(sec, ms, m_windowStart)) {
            leadIn = true;
        } else if (After(sec, ms, m_windowEnd)) {
            if (!m_backward)
                return E_ZERC_END_OF_SEQUENCE;
            continue;
        }
        record->bLeadIn = leadIn ? 1 : 0;
        if (IsVideo(p->codec)) {
            if (!m_backward && !IsZero(m_file.camera.tEnd) && After(sec, ms, m_file.camera.tEnd))
                return E_ZERC_END_OF_SEQUENCE;
            if (m_backward && Before(sec, ms, m_file.camera.tStart))
                return E_ZERC_END_OF_SEQUENCE;
        }
        if (!m_firstSeen) {
            m_firstSeen = true;
            if (m_backward && leadIn)
                return E_ZERC_END_OF_SEQUENCE;
        }
        if (m_done)
            return E_ZERC_END_OF_SEQUENCE;
        if (m_backward && leadIn && IsVideo(p->codec) && p->frameType == 0)
            m_done = true;
        return ZERC_OK;
    }
}

}}}} // namespace KRVN::SDK::Zerc::RetrievePacketImpl
