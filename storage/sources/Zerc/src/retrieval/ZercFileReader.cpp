// The reader of one media file shared by both packet retrievals.
#include "ZercFileReader.h"

#include "ViewWhileRec.h"

#include <algorithm>
#include <cstring>

namespace KRVN { namespace SDK { namespace Zerc {

// Reads one media file through one of two readers: m_reader for a closed file, or m_live for one
// still being written. Both start out null, and ReadPacket uses m_reader whenever it is set and
// m_live otherwise. OpenClosedReader fills m_reader and m_encrypted, so it has to succeed before
// the box, seek and codec methods, which use m_reader without a check, and before ApplyKey can
// reach encrypted tracks. m_lastData remembers when the live reader last gave a packet, and
// MapLiveStatus decides from it between waiting and the end.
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

// The clock starts here, so a live file that has given nothing yet still gets its five seconds.
CFileReaderBase::CFileReaderBase(const std::string& path) : m_path(path), m_lastData(std::chrono::steady_clock::now())
{
}

CFileReaderBase::~CFileReaderBase()
{
    CloseReaders();
}

void CFileReaderBase::CloseReaders()
{
    // Both pointers are cleared after release, so the destructor running after an explicit call
    // releases nothing twice.
    if (m_live)
        ViewWhileRec_ReleaseParser(&m_live);
    m_live = nullptr;
    if (m_reader)
        m_reader->Release();
    m_reader = nullptr;
    // The track loop of OpenClosedReader stops once this flag is set. Left true, it would mark the
    // next file encrypted without looking at its tracks.
    m_encrypted = false;
}

bool CFileReaderBase::OpenClosedReader()
{
    AVReader* reader = nullptr;
    const uint32_t sc = AVReader_Initial(&reader, m_path.c_str(), 0);
    if (sc != 0 || !reader) {
        ZERC_LOG_WARNING("OpenAVReader - AVReader open file: %s failed: %x", m_path.c_str(), sc);
        return false;
    }
    m_reader = reader;
    // One encrypted track is enough to flag the whole file, and the loop ends there. ApplyKey asks
    // each track again.
    for (uint32_t t = 0, n = m_reader->GetTrackCount(); t < n && !m_encrypted; ++t)
        m_encrypted = m_reader->IsTrackEncrypted(t);
    return true;
}

void CFileReaderBase::TakeBoxes(FileBox& rule, FileBox& jsru)
{
    for (auto box : {std::make_pair(uint32_t(ZERC_BOX_TYPE_RULE), &rule), std::make_pair(uint32_t(ZERC_BOX_TYPE_JSRU), &jsru)}) {
        uint8_t* data = nullptr;
        uint32_t length = 0;
        // A missing box becomes length 0, so the copy ends up empty.
        if (m_reader->GetProprietaryBox(box.first, &data, &length) != 0 || !data)
            length = 0;
        FileBox& copy = *box.second;
        // The copy is rewritten only on a change, so pointers into its buffer stay valid while the
        // box is the same. The compare runs only when both sizes are equal and not zero.
        if (copy.size() != length || (length && std::memcmp(copy.data(), data, length) != 0))
            copy.assign(data, data + length);
    }
}

void CFileReaderBase::ApplySpeed(uint32_t speed)
{
    // The closed reader takes the level and the live reader the speed itself: speed 16 becomes
    // level 4 for the first and stays 16 for the second. A speed such as 3 changes neither.
    const int level = SpeedLevel(speed);
    if (level < 0)
        return;
    if (m_reader)
        m_reader->SetSpeedLevel(uint32_t(level));
    if (m_live)
        ViewWhileRec_SetSpeed(m_live, speed);
}

void CFileReaderBase::ApplyKeyFramesOnly(bool on)
{
    if (m_reader)
        m_reader->SetKeyFramesOnly(on);
    if (m_live)
        ViewWhileRec_SetIFrameOnly(m_live, on ? 1 : 0);
}

void CFileReaderBase::ApplyKey(const FileKey& key)
{
    if (!key || key->size() != 16)
        return;
    if (m_reader && m_encrypted)
        for (uint32_t t = 0, n = m_reader->GetTrackCount(); t < n; ++t)
            if (m_reader->IsTrackEncrypted(t))
                m_reader->SetTrackKey(t, key->data(), 16);
    // The live reader gets the key without a look at whether its file is encrypted; m_encrypted
    // describes the closed reader only.
    if (m_live)
        ViewWhileRec_SetDecryptionKey(m_live, key->data(), 16);
}

bool CFileReaderBase::FirstUnitSecondIsUTCTime()
{
    _TMediaDataPacketInfoV3* p = nullptr;
    // This moves the reader to the first packet, so a caller must seek again afterwards.
    m_reader->Seek(0, 0);
    const uint32_t sc = m_reader->GetNextPacket(&p);
    if (sc != 0 || !p) {
        if (sc != 0 && sc != S_AVREADER_NO_MORE_PACKETS)
            ZERC_LOG_WARNING("FirstUnitSecondIsUTCTime - ISOMParser read file: %s failed: %x", m_path.c_str(), sc);
        // Without a first packet the file counts as UTC, and SeekClosedReader then uses the target
        // unconverted.
        return true;
    }
    return p->utcSeconds == p->localSeconds;
}

uint64_t CFileReaderBase::GetISOMCreationTimeMSec()
{
    // The origin is the first packet's local time, so 100 s and 250 ms give 100250. The creation
    // time in the file, in whole seconds, serves only when no packet can be read.
    m_reader->Seek(0, 0);
    _TMediaDataPacketInfoV3* p = nullptr;
    const uint32_t sc = m_reader->GetNextPacket(&p);
    if (sc == 0 && p)
        return uint64_t(p->localSeconds) * 1000 + p->milliseconds;
    if (sc != 0)
        ZERC_LOG_WARNING("CMediaFile::GetISOMCreationTimeMSec - AVReader read file: %s failed: %x", m_path.c_str(), sc);
    return uint64_t(m_reader->GetCreationTime()) * 1000;
}

void CFileReaderBase::SeekClosedReader(const TZERC_TIMEPOINT& target, int32_t zone, int16_t daylight, bool backward)
{
    // Both helpers called here read the first packet and so move the reader; the real seek has to
    // come last.
    const uint64_t sec = FirstUnitSecondIsUTCTime() ? target.dwSec : Utility::ToLocalTime(target.dwSec, zone, daylight);
    const uint64_t wanted = sec * 1000 + target.dwMSec, origin = GetISOMCreationTimeMSec();
    // With a target of 105300 ms and an origin of 100000 the offset is 5300, split into 5 s and
    // 300 ms. A target before the origin gives 0, as the unsigned difference would wrap.
    const uint64_t offset = wanted > origin ? wanted - origin : 0;
    const uint32_t offsetSec = uint32_t(std::min<uint64_t>(offset / 1000, 0xFFFFFFFFu)), offsetMs = uint32_t(offset % 1000);
    // Backwards the reader must stand on the last sample at or before the target: its forward seek puts a
    // track whose samples all lie before the target past its end, where a backward read never finds it.
    if (backward)
        m_reader->SeekExact(offsetSec, offsetMs);
    else
        m_reader->Seek(offsetSec, offsetMs);
}

void CFileReaderBase::ClosedReaderCI(TZERC_RETRIEVAL_CI* ci)
{
    for (uint32_t t = 0, n = m_reader->GetTrackCount(); t < n; ++t) {
        uint8_t* data = nullptr;
        uint32_t length = 0;
        // The pointer goes into ci as it is, without a copy. A track skipped here or below leaves
        // the fields of ci as they were.
        if (m_reader->GetCodecConfig(t, &data, &length) != 0) {
            ZERC_LOG_WARNING("CMediaFile::GetCI - no CI with track: %lu", (unsigned long)t);
            continue;
        }
        const uint32_t codec = m_reader->GetTrackCodec(t), fourcc = m_reader->GetTrackFourCC(t);
        if (fourcc == 0) {
            ZERC_LOG_WARNING("CMediaFile::GetCI - track Idx: %lu has no mapping FourCC", (unsigned long)t);
            continue;
        }
        // With several tracks of one kind the last one wins. Codec 255 and those from 0xFF00 up
        // fill neither half.
        if (IsPictureCodec(codec)) {
            ci->pbyVideoCI = data;
            ci->dwVideoCILen = length;
            ci->dwVideoFourCC = fourcc;
            ci->wWidth = uint16_t(m_reader->GetTrackWidth(t));
            ci->wHeight = uint16_t(m_reader->GetTrackHeight(t));
        } else if (codec >= 0x100 && codec <= 0xFEFF) {
            ci->pbyAudioCI = data;
            ci->dwAudioCILen = length;
            ci->dwAudioFourCC = fourcc;
        }
    }
}

ZRESULT CFileReaderBase::MapLiveStatus(ZRESULT status, bool allowEmpty, bool recording, ZRESULT waitStatus) const
{
    if (status == S_ZERC_VWR_FINISHED || ZERC_FAILED(status))
        return E_ZERC_END_OF_SEQUENCE;
    if (status == S_ZERC_VWR_NOTHING_NEW) {
        if (allowEmpty)
            return ZERC_OK;
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_lastData);
        // A gap of 4.9 s in a recording file gives waitStatus and one of 5.0 s the end; a file no
        // longer recording ends at once.
        return recording && double(ms.count()) / 1000.0 < 5.0 ? waitStatus : E_ZERC_END_OF_SEQUENCE;
    }
    return ZERC_OK;
}

ZRESULT CFileReaderBase::ReadPacket(bool backward, bool recording, ZRESULT waitStatus,
                                    _TMediaDataPacketInfoV3*& packet, uint8_t& encrypted, bool& live)
{
    packet = nullptr;
    if (m_reader) {
        const uint32_t sc = backward ? m_reader->GetPreviousPacket(&packet) : m_reader->GetNextPacket(&packet);
        if (sc == S_AVREADER_NO_MORE_PACKETS)
            return E_ZERC_END_OF_SEQUENCE;
        if (sc != 0 || !packet) {
            ZERC_LOG_WARNING("CMediaFile::RetrievePacket - AVReader read packet failed: %x", sc);
            return E_ZERC_READ_PACKET;
        }
        // The flag belongs to the file, so packets of a clear track are marked too when another
        // track is encrypted.
        encrypted = m_encrypted ? 1 : 0;
        return ZERC_OK;
    }
    // `live` is only ever set to true here, so the caller must start it as false. `backward` has
    // no effect on this path.
    live = true;
    const ZRESULT sc = MapLiveStatus(ViewWhileRec_OutputRawPacket(m_live, &packet), false, recording, waitStatus);
    if (sc != ZERC_OK)
        return sc;
    if (!packet)
        return E_ZERC_END_OF_SEQUENCE;
    // Only a packet really received restarts the five seconds.
    m_lastData = std::chrono::steady_clock::now();
    encrypted = ViewWhileRec_IsEncrypted(m_live) ? 1 : 0;
    return ZERC_OK;
}

ZRESULT CFileReaderBase::CheckEncrypted(const _TMediaDataPacketInfoV3* packet, const FileKey& key)
{
    // The key is looked at before the checksum. Both failures give the same status, and only the
    // log tells them apart.
    if (!key || key->size() != 16) {
        ZERC_LOG_WARNING("%s - encrypted file without key", "RetrievePacket");
        return E_ZERC_DECRYPT_PACKET;
    }
    const ZRESULT sc = m_checksum.VerifyChecksum(packet);
    if (sc != ZERC_OK) {
        ZERC_LOG_WARNING("%s - ZercAuthenticator::VerifyChecksum failed: %x", "RetrievePacket", unsigned(sc));
        return E_ZERC_DECRYPT_PACKET;
    }
    return ZERC_OK;
}

}}} // namespace KRVN::SDK::Zerc
