#pragma once
// Inside of the player's packet reader: the handle, the interval it reads and the media file it reads.
#include "ZercAdvRetrieval.h"

#include "ZercDBModule.h"
#include "ZercFileReader.h"
#include "ZercIntervalID.h"
#include "ZercDaySpans.h"
#include "ZercReadPool.h"
#include "ZercRecordLists.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KRVN { namespace SDK { namespace Zerc { namespace AdvRetrievePacketImpl {

using Key = FileKey;
using Box = FileBox;

// The one interval nearest a sought time, by its start: the first going forward, the last going back.
constexpr const char* kNearestAscending = "ORDER BY startrecordtime ASC, startrecordtimemsec ASC LIMIT 1";
constexpr const char* kNearestDescending = "ORDER BY startrecordtime DESC, startrecordtimemsec DESC LIMIT 1";

inline int64_t Millis(uint32_t sec, uint32_t ms)
{
    return int64_t(sec) * 1000 + ms;
}

// The options of a retrieval; the handle holds the master copy, the interval and the file their own.
struct t_adv_retrieve_option {
    TZERC_TIMEPOINT seek{};
    uint8_t local = 0;
    uint8_t videoOnly = 0;
    uint8_t iframeOnly = 0;
    uint8_t backward = 0;
    uint8_t waitForStop = 0;
    uint32_t speed = 1;
    Key key;
};

class CMediaFile : private CFileReaderBase {
public:
    CMediaFile(const TZERC_TIMEINTERVAL_TZDS& record, const TZERC_TIMEINTERVAL_TZDS& camera, const std::string& path,
               bool stillRecording, const t_adv_retrieve_option& options, Box& rule, Box& jsru);

    ZRESULT RetrievePacket(TZERC_ADV_RETRIEVAL_PACKET* record, Box& rule, Box& jsru);
    ZRESULT GetCI(TZERC_RETRIEVAL_CI* ci, Box& rule, Box& jsru);
    ZRESULT Seek();
    bool HasReader() const { return m_reader || m_live; }
    bool StillRecording() const { return m_stillRecording; }
    std::chrono::steady_clock::time_point LastData() const { return m_lastData; }

    t_adv_retrieve_option& Options() { return m_options; }
    const TZERC_TIMEINTERVAL_TZDS& Record() const { return m_record; }
    const std::string& Path() const { return m_path; }

    void ApplySpeed();
    void ApplyVideoOnly();
    void ApplyIFrameOnly();
    void ApplyBackward();
    void ApplyKey();

private:
    ZRESULT OpenParser(Box& rule, Box& jsru);
    ZRESULT InitialParser(Box& rule, Box& jsru);
    ZRESULT InitViewWhileRecording();
    ZRESULT MapLiveReaderStatus(ZRESULT status, bool allowEmpty) const;

    TZERC_TIMEINTERVAL_TZDS m_record, m_camera;
    bool m_stillRecording;
    t_adv_retrieve_option m_options;
    TZERC_TIMEPOINT m_mark{};
    double m_cameraLength = 0, m_recordLength = 0;
};

class CTimeInterval {
public:
    // `skipped` (the handle's) logs the media-file rows the walk passes over; `recording`: the interval's row
    // was marked as still being recorded when it was found.
    CTimeInterval(const TQUERNASO_WORKING_FN* table, Utility::CReadConnectionPool* pool, const std::string& database,
                  uint32_t serial,
                  const TZERC_TIMEINTERVAL_TZDS& record, const TZERC_TIMEINTERVAL_TZDS& camera, bool recording,
                  const t_adv_retrieve_option& options, Utility::CUnpageableRows& skipped);

    void NextMediaFile(Box& rule, Box& jsru);
    bool NextMediaFileRow(Box& rule, Box& jsru);  // true when the row it met was passed over
    ZRESULT Seek(const TZERC_TIMEPOINT& t, bool local, Box& rule, Box& jsru);

    t_adv_retrieve_option& Options() { return m_options; }
    const std::shared_ptr<CMediaFile>& File() const { return m_file; }
    void DropFile() { m_file.reset(); }
    const TZERC_TIMEINTERVAL_TZDS& Record() const { return m_record; }
    const TZERC_TIMEINTERVAL_TZDS& Camera() const { return m_camera; }
    const std::string& Database() const { return m_database; }
    bool Recording() const { return m_recording; }
    // A file that was still being written ended: its successor's row may not be there yet.
    // The wait runs from the file's last data, as the file's own wait does.
    void LiveFileEnded(std::chrono::steady_clock::time_point lastData)
    {
        m_liveEnded = lastData;
        m_hadLiveFile = true;
    }
    bool WaitingForNextLiveFile() const
    {
        return m_hadLiveFile && m_options.waitForStop &&
               std::chrono::steady_clock::now() - m_liveEnded < std::chrono::seconds(5);
    }

private:
    const TQUERNASO_WORKING_FN* m_table;
    std::string m_database;
    // The handle's kept read connections: each file switch leases one for its query (a connection of its own
    // when the handle keeps none).
    Utility::CReadConnectionPool* m_pool;
    uint32_t m_serial;
    TZERC_TIMEINTERVAL_TZDS m_record, m_camera;
    bool m_recording;
    t_adv_retrieve_option m_options;
    Utility::CUnpageableRows& m_skipped;
    std::shared_ptr<CMediaFile> m_file;
    TZERC_TIMEPOINT m_cursor{};
    std::chrono::steady_clock::time_point m_liveEnded;
    bool m_hadLiveFile = false;
};

class CAdvRetrieval {
public:
    CAdvRetrieval(t_zerc_db_handle* database, const std::string& location);

    ZRESULT Next(TZERC_ADV_RETRIEVAL_PACKET* record);
    ZRESULT GetCI(TZERC_RETRIEVAL_CI* ci);
    ZRESULT Seek(const TZERC_TIMEPOINT& t, bool local);
    ZRESULT SeekInterval(uint64_t id);
    void SetDecryptionKey(const uint8_t* key, uint32_t length);
    void SetSpeed(uint32_t speed);
    void SetWaitForStop(bool on);
    void SetVideoOnly(bool on);
    void SetIFrameOnly(bool on);
    void SetBackward(bool on);

    void NextTimeInterval();

    uint32_t m_dwTag = ZERC_TAG_ADV_PACKET_RETRIEVAL; // the first field: the handle is this record

private:
    template <class Fn> ZRESULT Walk(Fn&& read, uint8_t* newInterval);
    // Writes one option into the handle, the interval and the file, then lets the file's reader apply it.
    template <class Set, class Apply> void Propagate(Set&& set, Apply&& apply);

    t_zerc_db_handle* m_database;
    const TQUERNASO_WORKING_FN* m_table;
    std::string m_location;
    Utility::CUnpageableRows m_skipped; // before the interval, which refers to it
    t_adv_retrieve_option m_options;
    TZERC_TIMEPOINT m_previousStart{};
    std::shared_ptr<CTimeInterval> m_interval;
    CStorageIdPathMap m_storageIds;
    Box m_rule, m_jsru;
    // The location's day databases as last listed, kept while the storages and every folder whose change
    // could alter the list keep their modification time: the storage roots (a new date folder) and the date
    // and location folders that held no day database of the location (a recording starting there).
    struct DBList {
        std::vector<std::string> storages;
        std::vector<std::pair<std::string, int64_t>> watched; // folder, modification time in ns (-1: missing)
        std::vector<boost::filesystem::path> databases;
        bool valid = false;
    };
    DBList m_dbList;
    bool ListDatabases(std::vector<boost::filesystem::path>& out);
};

}}}} // namespace KRVN::SDK::Zerc::AdvRetrievePacketImpl
