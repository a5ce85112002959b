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

// Both tests are strict, so a time equal to the bound is neither before nor after it. A packet
// exactly on the seek mark or on the file's end therefore counts as inside.
bool Before(uint32_t sec, uint32_t ms, const TZERC_TIMEPOINT& b)
{
    return sec < b.dwSec || (sec == b.dwSec && ms < b.dwMSec);
}

bool After(uint32_t sec, uint32_t ms, const TZERC_TIMEPOINT& b)
{
    return sec > b.dwSec || (sec == b.dwSec && ms > b.dwMSec);
}

// Copies the zone fields only. The seconds and milliseconds of the target stay as they are, so
// callers may set them before or after.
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

// Inverse of the mapping in Seek: the packet's distance from the camera start is stretched by
// recordLength / cameraLength and added to the record start. With a record length of 2000 ms and a
// camera length of 1000 ms, a packet 500 ms after the camera start lands 1000 ms after the record
// start.
TZERC_TIMEPOINT MapRecordTime(const TZERC_TIMEPOINT& recordStart, const TZERC_TIMEPOINT& cameraStart,
                              double recordLength, double cameraLength, uint32_t packetSec, uint32_t packetMs)
{
    int64_t d = Millis(packetSec, packetMs) - Millis(cameraStart.dwSec, cameraStart.dwMSec);
    // Without a positive camera length there is no ratio to form, and the distance is carried over
    // unscaled. Adding 0.5 before floor rounds to the nearest millisecond.
    if (cameraLength > 0)
        d = int32_t(std::floor(double(d) / cameraLength * recordLength + 0.5));
    int64_t t = Millis(recordStart.dwSec, recordStart.dwMSec) + d;
    if (t < 0)
        t = 0;
    // Only the seconds are clamped to 32 bits; the millisecond part still comes from the unclamped
    // sum.
    const int64_t sec = std::min<int64_t>(t / 1000, 0xFFFFFFFFll);
    return {uint32_t(sec), uint32_t(t % 1000)};
}

// Switching on only disables tracks and switching off only enables them; tracks outside the tested
// numbers keep their state. The numbers tested are those the reader assigns, not the loop index.
void ApplyVideoOnlyToReader(AVReader* reader, bool on)
{
    for (uint32_t t = reader->GetTrackCount(); t-- > 0;) {
        const uint32_t number = reader->GetTrackNumber(t);
        if (on) {
            // The mask 0xE1 has bits 0, 5, 6 and 7 set, so tracks with those numbers stay as they
            // are and the others are disabled. The test for 32 comes first because shifting a
            // 32-bit value that far is undefined.
            if (number >= 32 || !((0xE1u >> number) & 1))
                reader->DisableTrack(t);
        } else if (number < 12) {
            reader->EnableTrack(t);
        }
    }
}

// A failed open does not throw. The object is left with its readers closed, and RetrievePacket and
// GetCI try the open again and report the status.
CMediaFile::CMediaFile(const TZERC_TIMEINTERVAL_TZDS& record, const TZERC_TIMEINTERVAL_TZDS& camera,
                       const std::string& path, bool stillRecording, const t_adv_retrieve_option& options,
                       Box& rule, Box& jsru)
    : CFileReaderBase(path), m_record(record), m_camera(camera), m_stillRecording(stillRecording), m_options(options), m_cameraLength(Utility::CalculateTimeLength(camera.tStart, camera.tEnd)),
      m_recordLength(Utility::CalculateTimeLength(record.tStart, record.tEnd))
{
    if (OpenParser(rule, jsru) != ZERC_OK)
        CloseReaders();
}

// Waiting for the recording to stop applies only if the file was still being recorded and the
// caller asked for it.
ZRESULT CMediaFile::MapLiveReaderStatus(ZRESULT status, bool allowEmpty) const
{
    return MapLiveStatus(status, allowEmpty, m_stillRecording && m_options.waitForStop, E_ZERC_ADV_END_OF_DATA);
}

ZRESULT CMediaFile::InitViewWhileRecording()
{
    const ZRESULT sc = MapLiveReaderStatus(ViewWhileRec_InitParser(&m_live, m_path.c_str()), false);
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("CMediaFile::InitViewWhileRecording - ViewWhileRec_InitParser: %s failed scRet: %x",
                         m_path.c_str(), unsigned(sc));
        // A failed start may still have left a parser object behind, which has to be released here
        // before the pointer is cleared.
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

// The closed-file reader is tried first whatever m_stillRecording says; the live reader is the
// fallback. The boxes are exchanged only on the closed-file path.
ZRESULT CMediaFile::InitialParser(Box& rule, Box& jsru)
{
    if (!OpenClosedReader()) {
        ZERC_LOG_WARNING("CMediaFile::InitialParser - OpenAVReader with mediafile: %s failed will try to use "
                         "ViewWhileRec",
                         m_path.c_str());
        return InitViewWhileRecording();
    }
    TakeBoxes(rule, jsru);
    return ZERC_OK;
}

// Every open starts with a fresh reader, so all options are applied again each time. Seek comes
// last because on a live reader it already asks for a packet.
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
    CFileReaderBase::ApplySpeed(m_options.speed);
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
    ApplyKeyFramesOnly(m_options.iframeOnly != 0);
}

// Only the live reader keeps a direction. The closed reader is given it with each seek and read.
void CMediaFile::ApplyBackward()
{
    if (m_live)
        ViewWhileRec_SetBackward(m_live, m_options.backward);
}

void CMediaFile::ApplyKey()
{
    CFileReaderBase::ApplyKey(m_options.key);
}

// Sets m_mark, the seek time on the camera clock, and positions the reader there. If the record
// interval lasts 10 s and the camera interval 20 s, a seek 4 s into the record gives a delta of
// 4000 ms, scaled to 8000 ms after the camera start.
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
    // Each direction clamps only at the edge where reading would begin. A mark beyond the opposite
    // edge is kept, and RetrievePacket ends the sequence at the first picture past that edge. An
    // end with 0 seconds is not used as a limit.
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
        // If no packet can be had, the assumption of UTC stands.
        if (ViewWhileRec_OutputRawPacket(m_live, &p) == ZERC_OK && p)
            utc = p->utcSeconds == p->localSeconds;
        // Held in 64 bits because the product with 1000 below would overflow 32 bits for
        // present-day times.
        const uint64_t sec = utc ? m_mark.dwSec : Utility::ToLocalTime(m_mark.dwSec, zone, daylight);
        const ZRESULT sc = ViewWhileRec_Seek(m_live, sec * 1000 + m_mark.dwMSec);
        ZERC_LOG_MESSAGE("CMediaFile::Seek - media: %s ViewWhileRec_Seek scRet: %x", m_path.c_str(), unsigned(sc));
        return MapLiveReaderStatus(sc, backward);
    }
    if (m_reader)
        SeekClosedReader(m_mark, zone, daylight, backward);
    return ZERC_OK;
}

// Delivers the next acceptable packet, reopening the file first if no reader is open. A nonzero
// status from reading or from the encryption check is returned before ptPacket is set.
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
        bool live = false;
        ZRESULT sc = ReadPacket(backward, m_stillRecording && m_options.waitForStop, E_ZERC_ADV_END_OF_DATA, p,
                                encrypted, live);
        if (sc != ZERC_OK)
            return sc;
        // Key frames only means pictures only: the readers let audio and metadata through in that mode.
        if (m_options.iframeOnly && !(IsPictureCodec(p->codec) && p->frameType == 0))
            continue;
        // Packets skipped above never reach the key check, so an encrypted audio packet cannot
        // stop key-frame playback.
        record->bEncrypted = encrypted;
        if (encrypted && (sc = CheckEncrypted(p, m_options.key)) != ZERC_OK)
            return sc;
        record->ptPacket = p;
        const uint32_t sec = p->utcSeconds, ms = p->milliseconds;
        // The flag is only set here, never cleared, so the caller must pass a record in which it
        // is already 0. It marks packets delivered ahead of the wanted time when reading forward.
        if (!backward && Before(sec, ms, m_mark))
            record->bBeforeSeekPoint = 1;
        // Only pictures end the sequence. Audio or metadata slightly outside the camera interval
        // is still delivered.
        if (IsPictureCodec(p->codec)) {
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

// Like RetrievePacket, opens the file on demand. A successful live answer also renews m_lastData,
// just as opening the live reader does.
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
    ClosedReaderCI(ci);
    return ZERC_OK;
}

}}}} // namespace KRVN::SDK::Zerc::AdvRetrievePacketImpl
