#pragma once
// What both packet retrievals do with one media file: read it with the closed-file reader or, while it is
// still being written, with the live reader; set their options; seek the closed reader in the file's own
// clock; hand out the codec information and the packets, encrypted ones only with a key and a matching
// frame checksum. Each retrieval's file class builds on it with its own seek rules and windows.
#include "ZercRetrieval.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace KRVN { namespace SDK { namespace Zerc {

using FileKey = std::shared_ptr<const std::vector<uint8_t>>;
using FileBox = std::vector<uint8_t>;

// The closed reader's speed level of a speed (1, 2, 4 ... 64); -1 for any other.
int SpeedLevel(uint32_t speed);
// Codecs up to 254 are pictures.
inline bool IsPictureCodec(uint32_t codec)
{
    return codec <= 254;
}

class CFileReaderBase {
public:
    CFileReaderBase(const CFileReaderBase&) = delete;
    CFileReaderBase& operator=(const CFileReaderBase&) = delete;

protected:
    explicit CFileReaderBase(const std::string& path);
    ~CFileReaderBase();

    // Both readers released.
    void CloseReaders();
    // The closed-file reader on the file, and whether any of its tracks is encrypted; false (logged) when
    // the file cannot be read that way.
    bool OpenClosedReader();
    // The reader's rule and JSON-rule boxes into the retrieval's copies when they differ; none empties them.
    void TakeBoxes(FileBox& rule, FileBox& jsru);
    void ApplySpeed(uint32_t speed);
    void ApplyKeyFramesOnly(bool on);
    // A 16-byte key to the live reader and to the closed reader's encrypted tracks; another is ignored.
    void ApplyKey(const FileKey& key);
    // The closed reader at `target` (UTC): in the file's clock (local time with the camera zone unless its
    // first packet carries UTC), relative to its first packet; backwards on the last sample at or before it.
    void SeekClosedReader(const TZERC_TIMEPOINT& target, int32_t zone, int16_t daylight, bool backward);
    // The closed reader's codec information of its video and audio tracks.
    void ClosedReaderCI(TZERC_RETRIEVAL_CI* ci);
    // The live reader's status as a retrieval answers it: finished or failed is the end; nothing new is
    // nothing (`allowEmpty`), `waitStatus` while a recording file had data in the last five seconds, else
    // the end.
    ZRESULT MapLiveStatus(ZRESULT status, bool allowEmpty, bool recording, ZRESULT waitStatus) const;
    // The next packet of the open reader, forwards or backwards, and whether it is encrypted; `live` tells
    // which reader gave it. The closed reader's end and failure are E_ZERC_END_OF_SEQUENCE and
    // E_ZERC_READ_PACKET, the live reader's status goes through MapLiveStatus with the caller's terms.
    ZRESULT ReadPacket(bool backward, bool recording, ZRESULT waitStatus, _TMediaDataPacketInfoV3*& packet,
                       uint8_t& encrypted, bool& live);
    // An encrypted packet needs a 16-byte key and its frame checksum.
    ZRESULT CheckEncrypted(const _TMediaDataPacketInfoV3* packet, const FileKey& key);
    bool FirstUnitSecondIsUTCTime();
    uint64_t GetISOMCreationTimeMSec();

    std::string m_path;
    void* m_live = nullptr;
    AVReader* m_reader = nullptr;
    bool m_encrypted = false;
    std::chrono::steady_clock::time_point m_lastData;
    ZercAuthenticator m_checksum;
};

}}} // namespace KRVN::SDK::Zerc
