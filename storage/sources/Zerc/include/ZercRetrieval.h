#pragma once
// Reading recordings back. Two file walkers yield the media files of one location that overlap a window,
// interval after interval; the media-file information entries hand a walker out as a handle; the plain
// packet retrieval reads every packet of those files, forwards or backwards, with a track mask, a speed,
// key frames only, waiting on a file still being written and a decryption key.
//
//   t_zerc_retrieval_handle* h = nullptr;
//   TZERC_RETRIEVAL_QUERY q{}; q.wSize = 56; q.dwTrackMask = 0xFFFFFFFF; q.dwMode = 1;   // all, forwards
//   Zerc_RetrievePacketFirst(location, &q, &h, nullptr);
//   TZERC_RETRIEVAL_PACKET p; p.wSize = 112;
//   while (Zerc_RetrievePacketNext(h, &p) == 0) { ... p.ptPacket ... }     // ... 0x80431A03 at the end
//   Zerc_RetrievePacketClose(&h);

#include "AVReader.h"
#include "ZercDBModule.h"
#include "ZercFrameChecksum.h"
#include "ZercLocation.h"
#include "ZercQuery.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#define ZERC_SIZE_RETRIEVAL_QUERY 56
#define ZERC_SIZE_RETRIEVAL_CI 48

extern "C" {

typedef struct TZERC_RETRIEVAL_QUERY {
    uint16_t wSize;                 // 56
    uint8_t byReserved[14];
    uint8_t bCameraTime;            // times are camera-clock times
    uint8_t bLocalTime;             // times are local times
    uint8_t byPad[6];
    const TZERC_TIMEPOINT* ptStart; // NULL: 0.0
    uint32_t dwTrackMask;           // OR of EZERC_TRACK_TYPE, not 0
    uint32_t dwMode;                // 1 forward, 3 forward key frames, 4 backward key frames, 5 backward
    uint32_t dwReserved;
    uint32_t dwLengthSec;           // 0.0: open
    uint32_t dwLengthMSec;
    uint8_t byReserved2[4];
} TZERC_RETRIEVAL_QUERY;

typedef struct TZERC_RETRIEVAL_CI {
    uint16_t wSize;                 // 48
    uint8_t byPad[6];
    const uint8_t* pbyVideoCI;      // the reader's bytes, valid while the retrieval stays on that file
    uint32_t dwVideoCILen;
    uint32_t dwVideoFourCC;
    uint16_t wWidth;
    uint16_t wHeight;
    uint8_t byPad2[4];
    const uint8_t* pbyAudioCI;
    uint32_t dwAudioCILen;
    uint32_t dwAudioFourCC;
} TZERC_RETRIEVAL_CI;

typedef struct TZERC_RETRIEVAL_PACKET {
    uint16_t wSize;                 // 112
    uint8_t byPad[2];
    uint32_t dwRecordSec;           // record clock (UTC)
    uint32_t dwRecordMSec;
    TZERC_ZONE_FIELDS tRecordZone;
    uint32_t dwCameraSec;           // camera clock: the packet's UTC seconds
    uint32_t dwCameraMSec;
    TZERC_ZONE_FIELDS tCameraZone;
    uint8_t byReserved[12];
    _TMediaDataPacketInfoV3* ptPacket; // the reader's, valid until the next call
    uint8_t bLeadIn;                // before the window's start
    uint8_t byPad2[11];
    uint8_t bNewInterval;           // this packet's file begins a new interval
    uint8_t byPad3[3];
    const uint8_t* pbyRule;         // "rule" box, NULL when none
    uint32_t dwRuleLen;
    uint8_t byPad4[4];
    const uint8_t* pbyJsRu;         // "jsRu" box, NULL when none
    uint32_t dwJsRuLen;
    uint8_t bEncrypted;
    uint8_t byPad5[3];
} TZERC_RETRIEVAL_PACKET;

typedef struct TZERC_MEDIAFILE_INFO_QUERY {
    uint16_t wSize;                 // 88
    char szLocation[65];            // "Loc" + name; byte 66 must be 0
    uint8_t byPad;
    uint32_t dwStartSec;
    uint32_t dwStartMSec;
    uint32_t dwLengthSec;           // 0.0: open
    uint32_t dwLengthMSec;
    uint8_t bCameraTime;
    uint8_t bLocalTime;
    uint8_t bListMode;              // intervals from the interval query, each one's files at once
    uint8_t byPad2;
} TZERC_MEDIAFILE_INFO_QUERY;

} // extern "C"

static_assert(sizeof(TZERC_RETRIEVAL_QUERY) == ZERC_SIZE_RETRIEVAL_QUERY, "record layout");
static_assert(offsetof(TZERC_RETRIEVAL_QUERY, bCameraTime) == 16 && offsetof(TZERC_RETRIEVAL_QUERY, ptStart) == 24 &&
                  offsetof(TZERC_RETRIEVAL_QUERY, dwTrackMask) == 32 &&
                  offsetof(TZERC_RETRIEVAL_QUERY, dwLengthSec) == 44,
              "record layout");
static_assert(sizeof(TZERC_RETRIEVAL_CI) == ZERC_SIZE_RETRIEVAL_CI, "record layout");
static_assert(offsetof(TZERC_RETRIEVAL_CI, wWidth) == 24 && offsetof(TZERC_RETRIEVAL_CI, pbyAudioCI) == 32 &&
                  offsetof(TZERC_RETRIEVAL_CI, dwAudioFourCC) == 44,
              "record layout");
static_assert(sizeof(TZERC_RETRIEVAL_PACKET) == ZERC_SIZE_RETRIEVE_PACKET, "record layout");
static_assert(offsetof(TZERC_RETRIEVAL_PACKET, dwCameraSec) == 24 && offsetof(TZERC_RETRIEVAL_PACKET, ptPacket) == 56 &&
                  offsetof(TZERC_RETRIEVAL_PACKET, bLeadIn) == 64 &&
                  offsetof(TZERC_RETRIEVAL_PACKET, bNewInterval) == 76 &&
                  offsetof(TZERC_RETRIEVAL_PACKET, pbyRule) == 80 && offsetof(TZERC_RETRIEVAL_PACKET, pbyJsRu) == 96 &&
                  offsetof(TZERC_RETRIEVAL_PACKET, bEncrypted) == 108,
              "record layout");
static_assert(sizeof(TZERC_MEDIAFILE_INFO_QUERY) == ZERC_SIZE_RETRIEVE_FILE_FIRST, "record layout");
static_assert(offsetof(TZERC_MEDIAFILE_INFO_QUERY, dwStartSec) == 68 &&
                  offsetof(TZERC_MEDIAFILE_INFO_QUERY, bCameraTime) == 84,
              "record layout");

namespace KRVN { namespace SDK { namespace Zerc { namespace RetrievePacketImpl { class CRetrievalImpl; } } } }

// The retrieval handle (tag 0x2006). Abort may come from another thread while Next runs: the flag is atomic.
struct t_zerc_retrieval_handle {
    uint32_t dwTag = ZERC_TAG_PACKET_RETRIEVAL;
    std::atomic<uint8_t> byAbort{0};
    KRVN::SDK::Zerc::RetrievePacketImpl::CRetrievalImpl* pImpl = nullptr;
};

// Retrieval options.
enum EZERC_RETRIEVAL_OPTION : uint32_t {
    eZercRetOptRemoveTracks = 2,
    eZercRetOptWait = 4,
    eZercRetOptSpeed = 5,
    eZercRetOptKeyFramesOnly = 6,
    eZercRetOptDecryptionKey = 7,
};

ZERC_EXTERN_C ZERC_API ZRESULT Zerc_RetrievePacketFirst(t_zerc_loc_handle* location, const TZERC_RETRIEVAL_QUERY* query,
                                                        t_zerc_retrieval_handle** out, TZERC_RETRIEVAL_CI* ci);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_RetrievePacketNext(t_zerc_retrieval_handle* handle, TZERC_RETRIEVAL_PACKET* packet);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_RetrievePacketAbort(t_zerc_retrieval_handle* handle);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_RetrievePacketClose(t_zerc_retrieval_handle** handle);
// `value` is a number, or for option 7 the address of the key bytes with `length` their count.
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_SetRetrievalOption(t_zerc_retrieval_handle* handle, uint32_t option, uint64_t value,
                                                       uint32_t length);

ZERC_EXTERN_C ZERC_API ZRESULT Zerc_RetrieveMediaFileInfoFirst(t_zerc_db_handle* database, void** out,
                                                               const TZERC_MEDIAFILE_INFO_QUERY* query);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_RetrieveMediaFileInfoNext(void* handle, TZERC_FILE_INFO* record);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_RetrieveMediaFileInfoClose(void** handle);

namespace KRVN { namespace SDK { namespace Zerc {
namespace Utility {
class CRowMediaPaths;
}
namespace RetrieveFile {

// One media file as a walker yields it.
struct t_retrival_file_result {
    std::string pathname;           // a relative row path is joined to the day database's folder
    TZERC_TIMEINTERVAL_TZDS record{}; // the row's record-clock start and end, the interval's record zone
    TZERC_TIMEINTERVAL_TZDS camera{}; // the row's camera-clock start and end (end 0.0 while written)
    uint8_t newInterval = 0;        // set by the walker when it moved on; the caller clears it
    uint8_t isRecording = 0;
    uint8_t checkFirstUnit = 0;     // the day database comes from a library version below 3
    uint32_t fileSize = 0;
};

class IFileRetriever {
public:
    IFileRetriever() = default;
    IFileRetriever(const IFileRetriever&) = delete;
    IFileRetriever& operator=(const IFileRetriever&) = delete;
    virtual ~IFileRetriever() = default;
    // The next file, 0; 0x80431A03 when the walk is over.
    virtual ZRESULT Next(t_retrival_file_result& file) = 0;

    uint32_t m_dwTag = ZERC_TAG_FILE_RETRIEVER; // the first field after the virtual table
};

// The interval steps of a file walk over intervals of type I: the walk makes each next current interval
// (Walk::NextInterval, none when the walk is over) and asks it for files; Next goes on to the next
// interval when one has no more, marking the first file of each later interval as new.
template <class Walk, class I>
class CIntervalSteps {
public:
    bool HasInterval() const { return bool(m_interval); }
    ZRESULT IntervalNext(t_retrival_file_result& file) { return m_interval ? m_interval->Next(file) : E_ZERC_END_OF_SEQUENCE; }
    void DropInterval() { m_interval.reset(); }

protected:
    ZRESULT NextFile(t_retrival_file_result& file)
    {
        for (;;) {
            if (!m_interval)
                static_cast<Walk*>(this)->NextInterval();
            if (!m_interval)
                return E_ZERC_END_OF_SEQUENCE;
            const ZRESULT sc = m_interval->Next(file);
            if (sc != E_ZERC_END_OF_SEQUENCE)
                return sc;
            m_interval.reset();
            file.newInterval = 1;
        }
    }

    std::shared_ptr<I> m_interval;
};

// One interval of a CFileRetriever: pages through its files one row per query; `skipped` (the walker's)
// logs the rows it passes over.
class CTimeInterval {
public:
    CTimeInterval(const TQUERNASO_WORKING_FN* table, const std::string& database, uint32_t serial,
                  const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end, const TZERC_TIMEPOINT_TZDS& recordZone,
                  const TZERC_TIMEPOINT_TZDS& cameraZone, bool camera, bool backward, bool checkFirstUnit,
                  Utility::CUnpageableRows& skipped);
    ZRESULT Next(t_retrival_file_result& file);
    // Up to `files` rows (0 or 1: one) read ahead in one read transaction, bounded in time as well; see
    // CFileRetriever::SetReadBatch.
    void SetReadBatch(uint32_t files, std::chrono::milliseconds longest)
    {
        m_batch = files;
        m_batchLongest = longest;
    }

private:
    void NextMediaFile();
    void ReadBatch();
    bool NextMediaFileRow();  // true when the row it met was passed over

    const TQUERNASO_WORKING_FN* m_table;
    std::string m_database;
    uint32_t m_serial;
    TZERC_TIMEPOINT m_start, m_end;
    TZERC_TIMEPOINT_TZDS m_recordZone, m_cameraZone;
    bool m_camera, m_backward, m_checkFirstUnit;
    Utility::ConnectionKeeper m_connection;
    Utility::CUnpageableRows& m_skipped;
    TZERC_TIMEPOINT m_lastStart{};
    std::shared_ptr<t_retrival_file_result> m_pending;
    uint32_t m_batch = 0;
    std::chrono::milliseconds m_batchLongest{0};
    std::deque<std::shared_ptr<t_retrival_file_result>> m_ahead;  // the batch's files not handed out yet
    bool m_locked = false;  // inside a batch's read transaction, which has looked for passed-over rows
    bool m_offsetForm;
    std::string m_boundText[2];  // the row query's bound text, without and with paging
    std::shared_ptr<Utility::CRowMediaPaths> m_paths;
};

// Finds each next interval itself over every day database of the date window (the earliest, or the
// latest backwards), paging on from the interval last taken, so that intervals added later are found.
class CFileRetriever : public IFileRetriever, public CIntervalSteps<CFileRetriever, CTimeInterval> {
public:
    CFileRetriever(const t_zerc_db_handle* database, const std::string& location, const TZERC_TIMEPOINT& start,
                   const TZERC_TIMEPOINT& length, bool camera, bool local, bool backward);
    ZRESULT Next(t_retrival_file_result& file) override { return NextFile(file); }
    // Step by step: make the next current interval (none when the walk is over) and ask it for a file.
    void NextInterval();
    // For a caller that takes the whole walk at once (a backup's file list): each day-database query
    // otherwise takes and drops its own read lock and looks for a crash's journal. With `files` > 1 an
    // interval reads up to that many rows ahead inside one read transaction, ended once `longest` has
    // passed and always before Next returns, since a recorder's commit to the same database waits while
    // it lasts. The rows are the ones single queries would give, taken from one
    // state of the database; a follower that waits between files keeps the default (one row a query).
    void SetReadBatch(uint32_t files, std::chrono::milliseconds longest = std::chrono::milliseconds(2))
    {
        m_batch = files;
        m_batchLongest = longest;
    }

private:
    const t_zerc_db_handle* m_database;
    const TQUERNASO_WORKING_FN* m_table;
    std::string m_location;
    TZERC_TIMEPOINT m_start{}, m_end{};
    bool m_camera, m_local, m_backward;
    TZERC_TIMEPOINT m_lastIntervalStart{};
    uint32_t m_batch = 0;
    std::chrono::milliseconds m_batchLongest{2};
    Utility::CUnpageableRows m_skipped;
};

// One interval of a CCurrentFileRetriever: all its files read at once, handed out in ascending order;
// `skipped` (the walker's) logs the rows it passes over.
class CAdvTimeInterval {
public:
    CAdvTimeInterval(const TQUERNASO_WORKING_FN* table, const std::string& database, uint32_t serial,
                     const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end, const TZERC_TIMEPOINT_TZDS& recordZone,
                     const TZERC_TIMEPOINT_TZDS& cameraZone, bool camera, bool backward, bool checkFirstUnit,
                     Utility::CUnpageableRows& skipped);
    ZRESULT Next(t_retrival_file_result& file);

private:
    TZERC_TIMEPOINT_TZDS m_recordZone, m_cameraZone;
    bool m_checkFirstUnit;
    std::vector<Utility::t_retrival_file_result_V2> m_files;
    size_t m_cursor = 0;
};

// Takes the intervals from the interval query and reads each one's files with one query.
class CCurrentFileRetriever : public IFileRetriever, public CIntervalSteps<CCurrentFileRetriever, CAdvTimeInterval> {
public:
    CCurrentFileRetriever(const t_zerc_db_handle* database, const std::string& location, const TZERC_TIMEPOINT& start,
                          const TZERC_TIMEPOINT& length, bool camera, bool local, bool backward);
    ZRESULT Next(t_retrival_file_result& file) override { return NextFile(file); }
    void NextInterval();

private:

    const TQUERNASO_WORKING_FN* m_table;
    TZERC_TIMEPOINT m_start{}, m_end{};
    bool m_camera, m_local, m_backward;
    bool m_initialised = false;
    CTimeIntervalRetriever m_intervals;
    Utility::CUnpageableRows m_skipped;
};

// The text of one interval's media-file rows overlapping [start, end] that have a pageable start; `after`
// NULL: no paging.
std::string MediaFileQuerySQLCmdGen(const std::string& head, const std::string& tail, bool camera, bool offsetForm,
                                    bool backward, const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end,
                                    const TZERC_TIMEPOINT* after, uint32_t serial);

} // namespace RetrieveFile

// The SHA-1 of a caller's key cut to the 16 bytes the readers decrypt with.
std::vector<uint8_t> DeriveRetrievalKey(const uint8_t* key, uint32_t length);

}}} // namespace KRVN::SDK::Zerc
