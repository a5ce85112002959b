// One media file of the player's packet reader: the closed-file reader, or the live reader for a file
// still being written; positioned at the seek time mapped onto the camera clock; packets handed out with
// their record time mapped back, encrypted ones only with a key and a matching frame checksum.
#include "ZercAdvRetrievalImpl.h"

#include "ViewWhileRec.h"
#include "ZercSQLCond.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace KRVN { namespace SDK { namespace Zerc { namespace AdvRetrievePacketImpl {

namespace {

bool IsVideo(uint32_t codec)
{
    return codec <= 254;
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

int64_t Millis(uint32_t sec, uint32_t ms)
{
    return int64_t(sec) * 1000 + ms;
}

bool Before(uint32_t sec, uint32_t ms, const TZERC_TIMEPOINT& b)
{
    return sec < b.dwSec || (sec == b.dwSec && ms < b.dwMSec);
}

bool After(uint32_t sec, uint32_t ms, const TZERC_TIMEPOINT& b)
{
    return sec > b.dwSec || (sec == b.dwSec && ms > b.dwMSec);
}

// A proprietary box of the reader into the retrieval's copy when it differs; an absent box empties it.
void TakeBox(AVReader* reader, uint32_t type, Box& copy)
{
    uint8_t* data = nullptr;
    uint32_t length = 0;
    if (reader->GetProprietaryBox(type, &data, &length) != 0 || !data)
        length = 0;
    if (copy.size() != length || (length && std::memcmp(copy.data(), data, length) != 0))
        copy.assign(data, data + length);
}

void SetZonePart(TZERC_TIMEPOINT_TZDS& to, const TZERC_TIMEINTERVAL_TZDS& from)
{
    to.wTimeZoneIndex = from.wTimeZoneIndex;
    to.wDaylightSavingHours = from.wDaylightSavingHours;
    to.nTimeZoneOffset = from.nTimeZoneOffset;
    to.sDaylightSavingOffset = from.sDaylightSavingOffset;
    to.bOffsetFormGiven = from.bOffsetFormGiven;
    to.byReserved = 0;
}

} // namespace

TZERC_TIMEPOINT MapRecordTime(const TZERC_TIMEPOINT& recordStart, const TZERC_TIMEPOINT& cameraStart,
                              double recordLength, double cameraLength, uint32_t packetSec, uint32_t packetMs)
{
    int64_t d = Millis(packetSec, packetMs) - Millis(cameraStart.dwSec, cameraStart.dwMSec);
    if (cameraLength > 0)
        d = int32_t(std::floor(double(d) / cameraLength * recordLength + 0.5));
    int64_t t = Millis(recordStart.dwSec, recordStart.dwMSec) + d;
    if (t < 0)
        t = 0;
    const int64_t sec = std::min<int64_t>(t / 1000, 0xFFFFFFFFll);
    return {uint32_t(sec), uint32_t(t % 1000)};
}

void ApplyVideoOnlyToReader(AVReader* reader, bool on)
{
    for (uint32_t t = reader->GetTrackCount(); t-- > 0;) {
        const uint32_t number = reader->GetTrackNumber(t);
        if (on) {
            if (number >= 32 || !((0xE1u >> number) & 1))
                reader->DisableTrack(t);
        } else if (number < 12) {
            reader->EnableTrack(t);
        }
    }
}

CMediaFile::CMediaFile(const TZERC_TIMEINTERVAL_TZDS& record, const TZERC_TIMEINTERVAL_TZDS& camera,
                       const std::string& path, bool stillRecording, bool checkFirstUnit,
                       const t_adv_retrieve_option& options, Box& rule, Box& jsru)
    : m_record(record), m_camera(camera), m_path(path), m_stillRecording(stillRecording),
      m_checkFirstUnit(checkFirstUnit), m_options(options), m_lastData(std::chrono::steady_clock::now()),
      m_cameraLength(Utility::CalculateTimeLength(camera.tStart, camera.tEnd)),
      m_recordLength(Utility::CalculateTimeLength(record.tStart, record.tEnd))
{
    if (OpenParser(rule, jsru) != ZERC_OK)
        CloseReaders();
}

CMediaFile::~CMediaFile()
{
    CloseReaders();
}

void CMediaFile::CloseReaders()
{
    if (m_live)
        ViewWhileRec_ReleaseParser(&m_live);
    m_live = nullptr;
    if (m_reader)
        m_reader->Release();
    m_reader = nullptr;
    m_encrypted = false;
}

ZRESULT CMediaFile::MapLiveReaderStatus(ZRESULT status, bool allowEmpty) const
{
    if (status == S_ZERC_VWR_FINISHED || status == E_ZERC_VWR_04 || ZERC_FAILED(status))
        return E_ZERC_END_OF_SEQUENCE;
    if (status == S_ZERC_VWR_NOTHING_NEW) {
        if (allowEmpty)
            return ZERC_OK;
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_lastData);
        if (m_stillRecording && m_options.waitForStop && double(ms.count()) / 1000.0 < 5.0)
            return E_ZERC_ADV_END_OF_DATA;
        return E_ZERC_END_OF_SEQUENCE;
    }
    return ZERC_OK;
}

ZRESULT CMediaFile::InitViewWhileRecording()
{
    const ZRESULT sc = MapLiveReaderStatus(ViewWhileRec_InitParser(&m_live, m_path.c_str()), false);
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("CMediaFile::InitViewWhileRecording - ViewWhileRec_InitParser: %s failed scRet: %x",
                         m_path.c_str(), unsigned(sc));
        if (m_live)
            ViewWhileRec_ReleaseParser(&m_live);
        m_live = nullptr;
        return sc;
    }
    if (!m_live)
        return E_ZERC_END_OF_SEQUENCE;
    m_lastData = std::chrono::steady_clock::now();
    return sc;
}

ZRESULT CMediaFile::InitialParser(Box& rule, Box& jsru)
{
    AVReader* reader = nullptr;
    const uint32_t sc = AVReader_Initial(&reader, m_path.c_str(), 0);
    if (sc != 0 || !reader) {
        ZERC_LOG_WARNING("OpenAVReader - AVReader open file: %s failed: %x", m_path.c_str(), sc);
        ZERC_LOG_WARNING("CMediaFile::InitialParser - OpenAVReader with mediafile: %s failed will try to use "
                         "ViewWhileRec",
                         m_path.c_str());
        return InitViewWhileRecording();
    }
    m_reader = reader;
    TakeBox(m_reader, ZERC_BOX_TYPE_RULE, rule);
    TakeBox(m_reader, ZERC_BOX_TYPE_JSRU, jsru);
    for (uint32_t t = 0, n = m_reader->GetTrackCount(); t < n; ++t)
        if (m_reader->IsTrackEncrypted(t)) {
            m_encrypted = true;
            break;
        }
    return ZERC_OK;
}

ZRESULT CMediaFile::OpenParser(Box& rule, Box& jsru)
{
    ZRESULT sc = InitialParser(rule, jsru);
    if (sc != ZERC_OK) {
        ZERC_LOG_WARNING("CMediaFile::CMediaFile - media: %s initial parser failed scRet: %x", m_path.c_str(),
                         unsigned(sc));
        return sc;
    }
    ApplyBackward();
    ApplyIFrameOnly();
    ApplyVideoOnly();
    ApplySpeed();
    ApplyKey();
    sc = Seek();
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("CMediaFile::CMediaFile - media: %s seek failed scRet: %x", m_path.c_str(), unsigned(sc));
        return sc;
    }
    return ZERC_OK;
}

void CMediaFile::ApplySpeed()
{
    const int level = SpeedLevel(m_options.speed);
    if (level < 0)
        return;
    if (m_live)
        ViewWhileRec_SetSpeed(m_live, m_options.speed);
    if (m_reader)
        m_reader->SetSpeedLevel(uint32_t(level));
}

void CMediaFile::ApplyVideoOnly()
{
    if (m_live)
        ViewWhileRec_SetVideoOnly(m_live, m_options.videoOnly);
    if (m_reader)
        ApplyVideoOnlyToReader(m_reader, m_options.videoOnly != 0);
}

void CMediaFile::ApplyIFrameOnly()
{
    if (m_live)
        ViewWhileRec_SetIFrameOnly(m_live, m_options.iframeOnly);
    if (m_reader)
        m_reader->SetKeyFramesOnly(m_options.iframeOnly != 0);
}

void CMediaFile::ApplyBackward()
{
    if (m_live)
        ViewWhileRec_SetBackward(m_live, m_options.backward);
}

void CMediaFile::ApplyKey()
{
    const Key& key = m_options.key;
    if (!key || key->size() != 16)
        return;
    if (m_live)
        ViewWhileRec_SetDecryptionKey(m_live, key->data(), 16);
    if (m_reader && m_encrypted)
        for (uint32_t t = 0, n = m_reader->GetTrackCount(); t < n; ++t)
            if (m_reader->IsTrackEncrypted(t))
                m_reader->SetTrackKey(t, key->data(), 16);
}

bool CMediaFile::FirstUnitSecondIsUTCTime()
{
    _TMediaDataPacketInfoV3* p = nullptr;
    m_reader->Seek(0, 0);
    const uint32_t sc = m_reader->GetNextPacket(&p);
    if (sc != 0 || !p) {
        if (sc != 0 && sc != S_AVREADER_NO_MORE_PACKETS)
            ZERC_LOG_WARNING("FirstUnitSecondIsUTCTime - ISOMParser read file: %s failed: %x", m_path.c_str(), sc);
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
    ZERC_LOG_WARNING("CMediaFile::GetISOMCreationTimeMSec - AVReader read file: %s failed: %x", m_path.c_str(), sc);
    return uint64_t(m_reader->GetCreationTime()) * 1000;
}

ZRESULT CMediaFile::Seek()
{
    TZERC_TIMEPOINT s = m_options.seek;
    if (m_options.local)
        s.dwSec = Utility::ToUTCTime(s.dwSec, m_record.nTimeZoneOffset, m_record.sDaylightSavingOffset);
    double delta = double(Millis(s.dwSec, s.dwMSec) - Millis(m_record.tStart.dwSec, m_record.tStart.dwMSec));
    if (m_recordLength > 0 && m_cameraLength > 0)
        delta = std::floor(m_cameraLength / m_recordLength * delta + 0.5);
    const int64_t t = Millis(m_camera.tStart.dwSec, m_camera.tStart.dwMSec) + int64_t(delta);
    // Before 1970 the mark is the beginning of time; the forward clamp below moves it to the file's start.
    m_mark = t < 0 ? TZERC_TIMEPOINT{0, 0}
                   : TZERC_TIMEPOINT{uint32_t(std::min<int64_t>(t / 1000, 0xFFFFFFFFll)), uint32_t(t % 1000)};
    const bool backward = m_options.backward != 0;
    if (backward && m_camera.tEnd.dwSec != 0 && After(m_mark.dwSec, m_mark.dwMSec, m_camera.tEnd))
        m_mark = m_camera.tEnd;
    if (!backward && Before(m_mark.dwSec, m_mark.dwMSec, m_camera.tStart))
        m_mark = m_camera.tStart;

    const int32_t zone = m_camera.nTimeZoneOffset;
    const int16_t daylight = m_camera.sDaylightSavingOffset;
    if (m_live) {
        // The file's own clock: camera seconds with its zone unless its first packet carries UTC.
        bool utc = true;
        _TMediaDataPacketInfoV3* p = nullptr;
        if (ViewWhileRec_OutputRawPacket(m_live, &p) == ZERC_OK && p)
            utc = p->utcSeconds == p->localSeconds;
        const uint64_t sec = utc ? m_mark.dwSec : Utility::ToLocalTime(m_mark.dwSec, zone, daylight);
        const ZRESULT sc = ViewWhileRec_Seek(m_live, sec * 1000 + m_mark.dwMSec);
        ZERC_LOG_MESSAGE("CMediaFile::Seek - media: %s ViewWhileRec_Seek scRet: %x", m_path.c_str(), unsigned(sc));
        return MapLiveReaderStatus(sc, backward);
    }
    if (!m_reader)
        return ZERC_OK;
    const uint64_t sec = FirstUnitSecondIsUTCTime() ? m_mark.dwSec : Utility::ToLocalTime(m_mark.dwSec, zone, daylight);
    const uint64_t target = sec * 1000 + m_mark.dwMSec, base = GetISOMCreationTimeMSec();
    const uint64_t offset = target > base ? target - base : 0;
    const uint32_t offsetSec = uint32_t(std::min<uint64_t>(offset / 1000, 0xFFFFFFFFu)), offsetMs = uint32_t(offset % 1000);
    // Backwards the reader must stand on the last sample at or before the target: its forward seek puts a
    // track whose samples all lie before the target past its end, where a backward read never finds it.
    if (backward)
        m_reader->SeekExact(offsetSec, offsetMs);
    else
        m_reader->Seek(offsetSec, offsetMs);
    return ZERC_OK;
}

ZRESULT CMediaFile::RetrievePacket(TZERC_ADV_RETRIEVAL_PACKET* record, Box& rule, Box& jsru)
{
    if (!m_reader && !m_live) {
        const ZRESULT sc = OpenParser(rule, jsru);
        if (sc != ZERC_OK) {
            CloseReaders();
            return sc;
        }
    }
    const bool backward = m_options.backward != 0;
    for (;;) {
        _TMediaDataPacketInfoV3* p = nullptr;
        uint8_t encrypted = 0;
        if (m_reader) {
            const uint32_t sc = backward ? m_reader->GetPreviousPacket(&p) : m_reader->GetNextPacket(&p);
            if (sc == S_AVREADER_NO_MORE_PACKETS)
                return E_ZERC_END_OF_SEQUENCE;
            if (sc != 0 || !p) {
                ZERC_LOG_WARNING("CMediaFile::RetrievePacket - AVReader packet failed: %x", sc);
                return E_ZERC_READ_PACKET;
            }
            encrypted = m_encrypted ? 1 : 0;
        } else {
            const ZRESULT sc = MapLiveReaderStatus(ViewWhileRec_OutputRawPacket(m_live, &p), false);
            if (sc != ZERC_OK)
                return sc;
            if (!p)
                return E_ZERC_END_OF_SEQUENCE;
            m_lastData = std::chrono::steady_clock::now();
            encrypted = ViewWhileRec_IsEncrypted(m_live) ? 1 : 0;
        }
        // Key frames only means pictures only: the readers let audio and metadata through in that mode.
        if (m_options.iframeOnly && !(IsVideo(p->codec) && p->frameType == 0))
            continue;
        record->bEncrypted = encrypted;
        if (encrypted) {
            if (!m_options.key || m_options.key->size() != 16) {
                ZERC_LOG_WARNING("%s - encrypted file without key", "RetrievePacket");
                return E_ZERC_DECRYPT_PACKET;
            }
            const ZRESULT sc = m_checksum.VerifyChecksum(p);
            if (sc != ZERC_OK) {
                ZERC_LOG_WARNING("%s - ZercAuthenticator::VerifyChecksum failed: %x", "RetrievePacket", unsigned(sc));
                return E_ZERC_DECRYPT_PACKET;
            }
        }
        record->ptPacket = p;
        const uint32_t sec = p->utcSeconds, ms = p->milliseconds;
        if (!backward && Before(sec, ms, m_mark))
            record->bBeforeSeekPoint = 1;
        if (IsVideo(p->codec)) {
            if (backward && Before(sec, ms, m_camera.tStart))
                return E_ZERC_END_OF_SEQUENCE;
            if (!backward && m_camera.tEnd.dwSec != 0 && After(sec, ms, m_camera.tEnd))
                return E_ZERC_END_OF_SEQUENCE;
        }
        record->tCameraTime = TZERC_TIMEPOINT_TZDS{};
        record->tCameraTime.dwSec = sec;
        record->tCameraTime.dwMSec = ms;
        SetZonePart(record->tCameraTime, m_camera);
        const TZERC_TIMEPOINT r =
            MapRecordTime(m_record.tStart, m_camera.tStart, m_recordLength, m_cameraLength, sec, ms);
        record->tRecordTime = TZERC_TIMEPOINT_TZDS{};
        record->tRecordTime.dwSec = r.dwSec;
        record->tRecordTime.dwMSec = r.dwMSec;
        SetZonePart(record->tRecordTime, m_record);
        return ZERC_OK;
    }
}

ZRESULT CMediaFile::GetCI(TZERC_RETRIEVAL_CI* ci, Box& rule, Box& jsru)
{
    if (!m_reader && !m_live) {
        const ZRESULT sc = OpenParser(rule, jsru);
        if (sc != ZERC_OK) {
            CloseReaders();
            return sc;
        }
    }
    if (m_live) {
        const ZRESULT sc = MapLiveReaderStatus(
            ViewWhileRec_GetTrackCI(m_live, &ci->pbyVideoCI, &ci->dwVideoCILen, &ci->dwVideoFourCC, &ci->wWidth,
                                    &ci->wHeight, &ci->pbyAudioCI, &ci->dwAudioCILen, &ci->dwAudioFourCC),
            false);
        if (!ZERC_FAILED(sc))
            m_lastData = std::chrono::steady_clock::now();
        return sc;
    }
    for (uint32_t t = 0, n = m_reader->GetTrackCount(); t < n; ++t) {
        uint8_t* data = nullptr;
        uint32_t length = 0;
        const uint32_t sc = m_reader->GetCodecConfig(t, &data, &length);
        if (sc != 0) {
            ZERC_LOG_WARNING("CMediaFile::GetCI - get track: %lu CI faield: %x", (unsigned long)t, sc);
            continue;
        }
        const uint32_t codec = m_reader->GetTrackCodec(t), fourcc = m_reader->GetTrackFourCC(t);
        if (fourcc == 0) {
            ZERC_LOG_WARNING("CMediaFile::GetCI - track Idx: %lu has no mapping FourCC", (unsigned long)t);
            continue;
        }
        if (codec <= 254) {
            ci->pbyVideoCI = data;
            ci->dwVideoCILen = length;
            ci->dwVideoFourCC = fourcc;
            ci->wWidth = uint16_t(m_reader->GetTrackWidth(t));
            ci->wHeight = uint16_t(m_reader->GetTrackHeight(t));
        } else if (codec != 255 && codec <= 0xFEFF) {
            ci->pbyAudioCI = data;
            ci->dwAudioCILen = length;
            ci->dwAudioFourCC = fourcc;
        }
    }
    return ZERC_OK;
}

}}}} // namespace KRVN::SDK::Zerc::AdvRetrievePacketImpl
