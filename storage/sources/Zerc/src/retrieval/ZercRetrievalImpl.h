#pragma once
// Inside of the plain packet retrieval: the per-file reader and the retrieval behind the handle.
#include "ZercFileReader.h"
#include "ZercRetrieval.h"

#include <chrono>
#include <memory>
#include <vector>

// The zone fields of an interval, as a walker hands them out with each of its points.
inline TZERC_ZONE_FIELDS ZoneOf(const TZERC_TIMEINTERVAL_TZDS& i)
{
    TZERC_ZONE_FIELDS z{};
    z.wTimeZoneIndex = i.wTimeZoneIndex;
    z.wDaylightSavingHours = i.wDaylightSavingHours;
    z.nTimeZoneOffset = i.nTimeZoneOffset;
    z.sDaylightSavingOffset = i.sDaylightSavingOffset;
    z.bOffsetFormGiven = i.bOffsetFormGiven;
    return z;
}

namespace KRVN { namespace SDK { namespace Zerc { namespace RetrievePacketImpl {

using Key = FileKey;
using Box = FileBox;

// One media file of the retrieval, read with the closed-file reader or, while it is still being written,
// the live reader; opened lazily on the first request.
class CMediaFile : private CFileReaderBase {
public:
    CMediaFile(uint32_t mask, const RetrieveFile::t_retrival_file_result& file, const TZERC_TIMEPOINT& windowStart,
               const TZERC_TIMEPOINT& windowEnd, uint32_t speed, bool keyFramesOnly, bool backward, ZRESULT waitStatus,
               Key key);

    ZRESULT GetCI(TZERC_RETRIEVAL_CI* ci, Box& rule, Box& jsru);
    ZRESULT RetrievePacket(TZERC_RETRIEVAL_PACKET* packet, bool& live, Box& rule, Box& jsru);
    ZRESULT RemoveTracks(uint32_t mask, Box& rule, Box& jsru);

    void SetSpeed(uint32_t speed);
    void SetKeyFramesOnly(bool on);
    void SetWaitStatus(ZRESULT status) { m_waitStatus = status; }
    void SetKey(Key key);
    const std::string& Path() const { return m_file.pathname; }

private:
    ZRESULT InitialParser(Box& rule, Box& jsru);
    bool InitAVReader();
    ZRESULT OpenLiveReader();
    TZERC_TIMEPOINT SeekTarget() const;
    ZRESULT MapLiveReaderStatus(ZRESULT status) const;
    bool WaitingForData() const;
    void RemoveUnwantedTracks();

    uint32_t m_mask;
    RetrieveFile::t_retrival_file_result m_file;
    TZERC_TIMEPOINT m_windowStart, m_windowEnd;
    uint32_t m_speed;
    bool m_keyFramesOnly, m_backward;
    ZRESULT m_waitStatus;
    Key m_key;
    bool m_firstSeen = false, m_done = false;
};

class CRetrievalImpl {
public:
    CRetrievalImpl(t_zerc_db_handle* database, const std::string& location, uint32_t mask,
                   const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& length, bool camera, bool local,
                   bool keyFramesOnly, bool backward);
    ZRESULT GetCI(TZERC_RETRIEVAL_CI* ci);
    ZRESULT Next(TZERC_RETRIEVAL_PACKET* packet);
    ZRESULT SetOption(uint32_t option, uint64_t value, uint32_t length);

private:
    // The next file of the walk as the current one; false when the walk is over.
    bool OpenNextMediaFile(bool& newInterval);

    std::string m_location;
    uint32_t m_mask;
    TZERC_TIMEPOINT m_start{}, m_length{};
    bool m_camera, m_local, m_keyFramesOnly, m_backward;
    std::unique_ptr<CMediaFile> m_file;
    TZERC_TIMEINTERVAL_TZDS m_record{}, m_cameraClock{};
    double m_recordLength = 0, m_cameraLength = 0;
    RetrieveFile::CFileRetriever m_walker;
    uint32_t m_speed = 1;
    ZRESULT m_waitStatus = E_ZERC_END_OF_SEQUENCE;
    Box m_rule, m_jsru;
    Key m_key;
    bool m_pendingNewInterval = false; // the first file's interval, reported on the first packet
};

}}}} // namespace KRVN::SDK::Zerc::RetrievePacketImpl
