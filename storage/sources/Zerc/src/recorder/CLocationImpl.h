#pragma once
// The recorder of one location: decides per packet whether it is written, into which media file and
// under which time interval, and keeps the location connected to its day database.

#include "AVComposer.h"
#include "QUERNA_SQLite.h"
#include "ZercFrameChecksum.h"
#include "ZercDBHandle.h"
#include "ZercDBModule.h"
#include "ZercLocation.h"

#include <boost/filesystem/path.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
extern "C" {
struct TZERC_EVENT_RESULT;
struct TZERC_METADATA_RESULT;
}

namespace KRVN { namespace SDK { namespace Zerc {

// The three kinds of recording-path failure; the recovery differs for each.
class CRecordingFailure : public ::Zerc::CZercException {
public:
    enum Kind { Storage, Recording, Composer };
    CRecordingFailure(Kind kind, ZRESULT status, const char* file, int line)
        : ::Zerc::CZercException(status, file, line), m_kind(kind) {}
    Kind kind() const noexcept { return m_kind; }

private:
    Kind m_kind;
};

// The composer of a location. Tests replace the maker to script refusals; nullptr restores the real one.
using AVComposerPtr = std::shared_ptr<AVComposer>;
using AVComposerMaker = AVComposer* (*)();
ZERC_API void SetAVComposerMaker(AVComposerMaker maker);
ZERC_API AVComposerPtr CreateAVComposer();
ZERC_API void ReleaseAVComposer(AVComposer* composer);

// "<mfserial>_YYYY-MM-DD_HHMMSS.3gp" of the record time in its own local time.
ZERC_API std::string GetNewFileName(uint64_t mfserial, const TZERC_TIMEPOINT_TZDS& recordTime);

enum class ETrackCheck { Ok, NewFile, NewInterval, Drop };

struct TrackSlot {
    uint32_t streamType = 0;
    uint32_t width = 0, height = 0;
    uint32_t channels = 0, samplingFrequency = 0;
    TZERC_TIMEPOINT_TZDS lastRecord{};
    TZERC_TIMEPOINT_TZDS lastCamera{};
};

class CMediaFile {
public:
    CMediaFile() { Reset(true); }
    ~CMediaFile();

    void Start(const std::string& path, uint64_t byteLimit, uint32_t packetLimit);
    void InputPacket(const TZERC_TIMEPOINT_TZDS& recordTime, const TZERC_TIMEPOINT_TZDS& cameraTime,
                     const _TMediaDataPacketInfoV3* packet, uint32_t slot);
    // The file's size; the writer's status in *status (a failure with size 0: the file was not finished).
    uint32_t Close(ZRESULT* status = nullptr);
    // Everything given so far into the file, which goes on; `sync`: on the disk too. The writer's status.
    ZRESULT Flush(bool sync);
    void Reset(bool newComposer);
    void CreateDLFolder();
    ETrackCheck CheckTrackStatus(uint32_t slot, const TZERC_TIMEPOINT_TZDS& recordTime,
                                 const TZERC_TIMEPOINT_TZDS& cameraTime, const _TMediaDataPacketInfoV3* packet);
    // Whether the key frame `packet` has to go into a new file (limits, changed boxes).
    bool NeedsReplacement(const _TMediaDataPacketInfoV3* packet) const;

    void SetAuthenticity(const std::string& text);
    void SetKey(const uint8_t key[16]);
    // Options 3 and 4: false when the content did not change.
    void SetBox(int which, const uint8_t* data, uint32_t length);

    bool IsStarted() const { return m_started; }
    const std::string& Path() const { return m_path; }
    const TrackSlot& Slot(uint32_t n) const { return m_slots[n]; }
    void SetDrop(bool drop) { m_drop = drop; }

private:
    ETrackCheck CheckTrackTimeJump(uint32_t slot, const TZERC_TIMEPOINT_TZDS& recordTime,
                                   const TZERC_TIMEPOINT_TZDS& cameraTime);

    std::string m_path;
    uint64_t m_byteLimit = 0;
    uint32_t m_packetLimit = 0;
    AVComposerPtr m_composer;
    uint32_t m_mainVideoPackets = 0;
    uint32_t m_bytesWritten = 0;
    bool m_drop = false;
    bool m_started = false;
    std::string m_authenticity;
    std::array<TrackSlot, 12> m_slots;
    std::vector<uint8_t> m_box[2];
    bool m_boxChanged[2] = {false, false};
    ZercAuthenticator m_checksum;
    std::vector<uint8_t> m_key;
};

class CMediaFileDiskMap {
public:
    explicit CMediaFileDiskMap(const TQUERNASO_WORKING_FN* table);
    void Open(void* connection, uint32_t intervalSerial, const std::string& folder, const std::string& fileName,
              const TZERC_TIMEPOINT_TZDS& recordTime, const TZERC_TIMEPOINT_TZDS& cameraTime);
    void UpdateFileName(void* connection, const std::string& fileName);
    // Writes the row's end and size and forgets the row; the statement's status (the row is forgotten
    // either way: the file it names is closed).
    ZRESULT Close(void* connection, const TZERC_TIMEPOINT& endRecord, const TZERC_TIMEPOINT& endCamera,
                  uint32_t fileSize);
    void Close(void* connection);
    // The size of a file closed after its row was (at an interval's end, the file going on, then no row
    // for it again): written into that row, the file's last. 0 when there is no such row.
    ZRESULT CloseLastRowFile(void* connection, uint32_t fileSize);
    // Lets the statements kept on the day connection go: called before that connection is closed.
    void ReleaseStatements();

    uint64_t Serial() const { return m_mfserial; }
    const std::string& Folder() const { return m_folder; }
    const std::string& FileName() const { return m_fileName; }
    const TZERC_TIMEPOINT& RecordStart() const { return m_recordStart; }
    const TZERC_TIMEPOINT& CameraStart() const { return m_cameraStart; }

private:
    void Forget();

    const TQUERNASO_WORKING_FN* m_table;
    uint64_t m_mfserial = 0;
    uint64_t m_lastClosed = 0;  // the row closed last while its file went on
    std::string m_folder;
    std::string m_fileName;
    TZERC_TIMEPOINT m_recordStart{};
    TZERC_TIMEPOINT m_cameraStart{};
    // The rows' statements, kept on the day connection: each row binds its values.
    Utility::CRowWriter m_insert;
    Utility::CRowWriter m_rename;
    Utility::CRowWriter m_end;
    Utility::CRowWriter m_size;
};

class CTimeInterval {
public:
    CTimeInterval(const TQUERNASO_WORKING_FN* table, uint16_t mark);
    void Open(void* connection, const std::string& folder, const TZERC_TIMEPOINT_TZDS& recordTime,
              const TZERC_TIMEPOINT_TZDS& cameraTime);
    ZRESULT UpdateEndTime(void* connection, const TZERC_TIMEPOINT& endRecord, const TZERC_TIMEPOINT& endCamera,
                          uint16_t isRecording);
    void DeleteFromDB(void* connection);
    void Forget();
    // Lets the statements kept on the day connection go: called before that connection is closed.
    void ReleaseStatements();

    uint32_t Serial() const { return m_serial; }
    uint16_t Mark() const { return m_mark; }
    // Whether `end` lies before the interval's start: the end of packets of an earlier interval, as when
    // the key frame that opened this one failed before it was written.
    bool EndsBeforeStart(const TZERC_TIMEPOINT& end) const
    {
        return end.dwSec < m_recordStart.dwSec || (end.dwSec == m_recordStart.dwSec && end.dwMSec < m_recordStart.dwMSec);
    }
    const TZERC_ZONE_FIELDS& RecordZone() const { return m_recordZone; }
    const TZERC_ZONE_FIELDS& CameraZone() const { return m_cameraZone; }

private:
    const TQUERNASO_WORKING_FN* m_table;
    uint16_t m_mark;
    uint32_t m_serial = 0;
    std::string m_folder;
    TZERC_TIMEPOINT m_recordStart{};
    TZERC_ZONE_FIELDS m_recordZone{};
    TZERC_ZONE_FIELDS m_cameraZone{};
    // The interval row's statements, kept on the day connection: each row binds its values.
    Utility::CRowWriter m_insert;
    Utility::CRowWriter m_end;
};

class CLocationImpl {
public:
    CLocationImpl(t_zerc_db_handle* database, const std::string& location, const std::string& friendlyName,
                  bool seamless);
    ~CLocationImpl();
    CLocationImpl(const CLocationImpl&) = delete;
    CLocationImpl& operator=(const CLocationImpl&) = delete;

    ZRESULT InputPacket(const TZERC_TIMEPOINT_TZDS& recordTime, const TZERC_TIMEPOINT_TZDS& cameraTime,
                        const TZERC_REC_PACKET* packet, EZERC_TRACK_TYPE track);
    // Closes or removes what is open; the first failure of writing the ends into the rows.
    ZRESULT StopRecording();
    // StopRecording for the close of the location: also tells of a file that a failure closed without its
    // last chunk while nothing was recorded after it (E_ZERC_FILE_EXCEPTION).
    ZRESULT Close(bool drop);
    ZRESULT DropAndStopRecording();
    ZRESULT GetFailStorage(char* buffer, uint32_t size) const;
    // Events and metadata samples, written into the day databases of their local dates.
    ZRESULT InputEvents(uint32_t count, const ::TZERC_EVENT_RESULT* events);
    ZRESULT InputMetadata(uint32_t count, const ::TZERC_METADATA_RESULT* samples);

    void SetCloseFileCallback(ZercCloseFileCallback callback, void* user);
    void SetFriendlyName(const std::string& name) { m_friendlyName = name; }
    CMediaFile& MediaFile() { return m_mediaFile; }

    void CheckDBConnection(const TZERC_TIMEPOINT_TZDS& time);
    ZRESULT SetupDBConnection(const TZERC_TIMEPOINT_TZDS& time);
    // Closes what is open and lets both day connections go; the next key frame connects again.
    void CloseAll();
    bool HasDayConnection() const { return m_dayConnection != nullptr; }
    const boost::filesystem::path& DayFolder() const { return m_dayFolder; }
    // The current day's metadata database, kept open by the metadata input; empty after every drop.
    std::shared_ptr<sqlite3>& MetaConnection() { return m_metaConnection; }
    // Rebuilds the current day database into a fresh file and reconnects to it (a connected location first
    // stops recording and drops its connection). The old file stays as ".Fail" (".Fail.1", ... when taken). Nothing is swapped
    // unless every row reached the fresh file: on any failure the current file stays and the day
    // connection stays empty (the next key frame reconnects through the check). 0 when swapped.
    ZRESULT ChangeDB();

private:
    void InputMainVideoIPacketImpl(const TZERC_TIMEPOINT_TZDS& recordTime, const TZERC_TIMEPOINT_TZDS& cameraTime,
                                   const _TMediaDataPacketInfoV3* packet);
    bool InputPacketImpl(uint32_t slot, const TZERC_TIMEPOINT_TZDS& recordTime, const TZERC_TIMEPOINT_TZDS& cameraTime,
                         const _TMediaDataPacketInfoV3* packet);
    // Ends what a track check asked to end; NewFile also closes the media file. A failed row update is
    // raised as a recording error, a file the writer could not finish as a composer error.
    void EndFor(ETrackCheck result);
    // Closes the media file; `record` and `camera` get the end of its current row (its newest video packet)
    // and `size` its size. A file the writer could not finish (a full disk: its last chunk and its index
    // never reached it) ends at its newest frame on disk instead, as the start-up recovery would find it,
    // with its size on disk, and a current row none of whose frames reached it goes; the answer is then
    // E_ZERC_FILE_EXCEPTION (the packets reported written since the last chunk are lost), else 0.
    ZRESULT CloseMediaFile(TZERC_TIMEPOINT& record, TZERC_TIMEPOINT& camera, uint32_t& size);
    // Puts a closed media file's data and its folder entries on the disk (not in sync mode OFF): its row's
    // end and size are committed after this, and must never describe bytes a power cut takes back.
    void SyncClosedFile(const std::string& path);
    // The folder entries that name the media file at `path` (its folder; the two above it once per day
    // connection).
    void SyncFolders(const std::string& path);
    // An interval ends while its media file goes on (a gap): the interval's last frames still wait in the
    // writer. They are written (and synced, but in sync mode OFF) before the end is committed; a writer
    // that cannot is a composer failure, whose recovery ends the rows with what the file holds.
    void FlushOpenFile();
    void EndTimes(TZERC_TIMEPOINT& record, TZERC_TIMEPOINT& camera) const;
    ZRESULT CloseTimeInterval(const TZERC_TIMEPOINT& endRecord, const TZERC_TIMEPOINT& endCamera, uint32_t fileSize);
    void CheckFile(const TZERC_TIMEPOINT_TZDS& recordTime, const TZERC_TIMEPOINT_TZDS& cameraTime);
    // Writes the closed file's end and size into its row, then tells the close-file callback: a caller
    // that reads the day database on "closed" finds the row complete.
    ZRESULT CloseFileRow(const TZERC_TIMEPOINT& endRecord, const TZERC_TIMEPOINT& endCamera, uint32_t fileSize);
    bool CheckRecFail(const _TMediaDataPacketInfoV3* packet);
    void DisconnectDay();
    // Tells the recycler which date this location records into (empty: none).
    void HoldDate(const std::string& date);
    ZRESULT Recover(const CRecordingFailure& failure, const TZERC_TIMEPOINT_TZDS& recordTime,
                    const TZERC_TIMEPOINT_TZDS& cameraTime, const _TMediaDataPacketInfoV3* packet);

    t_zerc_db_handle* m_database;
    const TQUERNASO_WORKING_FN* m_table;
    std::string m_location;
    std::string m_friendlyName;
    bool m_seamless;
    CTimeInterval m_interval;
    CMediaFileDiskMap m_diskMap;
    CMediaFile m_mediaFile;
    TZERC_TIMEPOINT m_lastStorageCheck{};
    void* m_dayConnection = nullptr;
    boost::filesystem::path m_dayFolder;
    bool m_dayFolderSynced = false;  // the day folder's and its date folder's entries synced
    std::string m_currentDate;
    std::string m_heldDate;
    boost::filesystem::path m_failRoot;
    uint32_t m_failTime = 0;
    // The failure-class status of the failure that stopped recording, until a packet is recorded again:
    // the packets that then find no interval open are not stored, and are refused with it (not "ignored").
    ZRESULT m_stoppedBy = ZERC_OK;
    // A media file a failure closed without its writer's last chunk (a full disk): the packets reported
    // written since that chunk are lost. Closing the location tells it, unless recording went on after it.
    ZRESULT m_lostAtStop = ZERC_OK;
    ZercCloseFileCallback m_callback = nullptr;
    void* m_user = nullptr;
    std::shared_ptr<sqlite3> m_metaConnection;
};

// Finds or creates the location's day database for the local day of `time`; `dbPath` is the file.
ZERC_API ZRESULT InitAvailableDB(const t_zerc_db_handle* handle, const TQUERNASO_WORKING_FN* table,
                                 const std::string& locationId, const std::string& friendlyName,
                                 const TZERC_TIMEPOINT_TZDS& time, boost::filesystem::path& dbPath);
// Leaves a usable day database at `dbPath` with the friendly name and the format version written.
ZERC_API ZRESULT InitDB(const t_zerc_db_handle* handle, const TQUERNASO_WORKING_FN* table,
                        const boost::filesystem::path& dbPath, const std::string& friendlyName);
// Writes the friendly name into every database of the list that can be connected.
ZERC_API ZRESULT SetLocFriendlyName(const TQUERNASO_WORKING_FN* table, const std::vector<boost::filesystem::path>& databases,
                                    const std::string& friendlyName);
// The texts of a packet for the open interval (serial), on the day connection.
ZERC_API ZRESULT UpdateTimeintervalInfo(const t_zerc_db_handle* database, void* connection,
                                        const TZERC_TIMEINTERVAL_INFO* info, uint32_t intervalSerial);

}}} // namespace KRVN::SDK::Zerc

// The recorder behind a location handle of the C interface, once the handle is checked.
inline ZRESULT RecorderOf(const t_zerc_loc_handle* location, KRVN::SDK::Zerc::CLocationImpl*& recorder)
{
    if (!location)
        return ERR_INVALID_ARG;
    if (location->dwTag != ZERC_TAG_LOCATION)
        return ERR_INVALID_HANDLE;
    if (!location->pLocationImpl)
        return E_ZERC_LOCATION_CLOSED;
    recorder = location->pLocationImpl;
    return ZERC_OK;
}
