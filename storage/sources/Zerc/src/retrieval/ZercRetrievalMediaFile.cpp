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

bool IsZero(const TZERC_TIMEPOINT& t)
{
    return t.dwSec == 0 && t.dwMSec == 0;
}

} // namespace

CMediaFile::CMediaFile(uint32_t mask, const RetrieveFile::t_retrival_file_result& file,
                       const TZERC_TIMEPOINT& windowStart, const TZERC_TIMEPOINT& windowEnd, uint32_t speed,
                       bool keyFramesOnly, bool backward, ZRESULT waitStatus, Key key)
    : CFileReaderBase(file.pathname), m_mask(mask), m_file(file), m_windowStart(windowStart), m_windowEnd(windowEnd),
      m_speed(speed), m_keyFramesOnly(keyFramesOnly), m_backward(backward), m_waitStatus(waitStatus),
      m_key(std::move(key))
{
}

void CMediaFile::SetSpeed(uint32_t speed)
{
    m_speed = speed;
    ApplySpeed(speed);
}

void CMediaFile::SetKeyFramesOnly(bool on)
{
    m_keyFramesOnly = on;
    ApplyKeyFramesOnly(on);
}

// A new key reaches the open reader at once: a file opened before the key was set (the codec information
// of First opens the first file) must not stay unreadable.
void CMediaFile::SetKey(Key key)
{
    m_key = std::move(key);
    ApplyKey(m_key);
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

void CMediaFile::RemoveUnwantedTracks()
{
    for (uint32_t t = m_reader->GetTrackCount(); t-- > 0;) {
        const uint32_t slot = m_reader->GetTrackNumber(t);
        if (slot >= 32 || !(m_mask & (1u << slot)))
            m_reader->RemoveTrack(t);
    }
}

bool CMediaFile::InitAVReader()
{
    if (!OpenClosedReader())
        return false;
    ApplySpeed(m_speed);
    ApplyKeyFramesOnly(m_keyFramesOnly);
    // The key before the first read: the seek reads the file's first packet.
    ApplyKey(m_key);
    RemoveUnwantedTracks();
    // Seek: the target in the file's own clock, relative to the file's first packet.
    SeekClosedReader(SeekTarget(), m_file.camera.nTimeZoneOffset, m_file.camera.sDaylightSavingOffset, m_backward);
    return true;
}

bool CMediaFile::WaitingForData() const
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_lastData);
    return m_file.isRecording && double(ms.count()) / 1000.0 < 5.0;
}

ZRESULT CMediaFile::MapLiveReaderStatus(ZRESULT status) const
{
    return MapLiveStatus(status, false, m_file.isRecording, m_waitStatus);
}

ZRESULT CMediaFile::OpenLiveReader()
{
    ZRESULT sc = ViewWhileRec_InitParser(&m_live, m_path.c_str());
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
    TakeBoxes(rule, jsru);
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
        ClosedReaderCI(ci);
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
    if (m_reader)
        RemoveUnwantedTracks();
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
        ZRESULT sc = ReadPacket(m_backward, m_file.isRecording, m_waitStatus, p, encrypted, live);
        if (sc != ZERC_OK)
            return sc;
        // Key frames only means pictures only: the readers pass audio and metadata through.
        if (m_keyFramesOnly && !(IsPictureCodec(p->codec) && p->frameType == 0))
            continue;
        record->ptPacket = p;
        record->bEncrypted = encrypted;
        if (encrypted && (sc = CheckEncrypted(p, m_key)) != ZERC_OK)
            return sc;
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
        if (IsPictureCodec(p->codec)) {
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
        if (m_backward && leadIn && IsPictureCodec(p->codec) && p->frameType == 0)
            m_done = true;
        return ZERC_OK;
    }
}

}}}} // namespace KRVN::SDK::Zerc::RetrievePacketImpl
