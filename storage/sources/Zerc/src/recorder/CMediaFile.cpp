// Media files of a location through the recording-file composer, and the rows that describe them.

#include "CLocationImpl.h"
#include "ZercDBModule.h"
#include "ZercDayDB.h"
#include "ZercRecovery.h"

#include <boost/filesystem/operations.hpp>

#include <atomic>
#include <cinttypes>
#include <cstring>
#include <ctime>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc {

namespace {

// Atomic, as the maker may be replaced while another thread creates a composer. A null value
// selects MakeRealComposer.
std::atomic<AVComposerMaker> g_composerMaker{nullptr};

// The handle starts as null, so a creation that sets nothing yields a null composer; its status is
// not looked at here. SetAuthenticity and SetKey test for that null.
AVComposer* MakeRealComposer()
{
    AVComposer* composer = nullptr;
    AVComposer_CreateHandle(&composer, 0xFFFFFFFFu, 0xFFFFFFFFu, nullptr, nullptr);
    return composer;
}

// Declared noreturn so that the compiler knows nothing after a raise is reached. Callers put their
// state in order (rollback, Forget) before they raise.
[[noreturn]] void Raise(CRecordingFailure::Kind kind, ZRESULT status, const char* file, int line)
{
    throw CRecordingFailure(kind, status, file, line);
}
// A macro rather than a plain call, so that the file and line in the exception are those of the
// failing step and not of Raise.
#define ZERC_RAISE(kind, status) Raise(CRecordingFailure::kind, (status), __FILE__, __LINE__)

// For statements run once from a text. A null connection becomes an ordinary database failure, so
// callers need no test of their own before they log or raise it.
ZRESULT Exec(const TQUERNASO_WORKING_FN* table, void* connection, const std::string& sql)
{
    if (!connection)
        return E_ZERC_DB_ACCESS;
    return Utility::DBStatus(table->pfExecute(connection, sql.c_str(), sql.size()));
}

// "At or after t + n seconds" of the track checks (32-bit arithmetic as the clocks have it).
bool AtOrAfter(const TZERC_TIMEPOINT_TZDS& point, const TZERC_TIMEPOINT_TZDS& t, uint32_t n)
{
    // Milliseconds decide only in the limit's own second. With t = 100.500 and n = 20 the limit is
    // 120: 120.499 is still inside, 120.500 and 121.000 are at or after it.
    const uint32_t limit = t.dwSec + n;
    return point.dwSec > limit || (point.dwSec == limit && point.dwMSec >= t.dwMSec);
}

// Strictly earlier: a packet with the same time as the last one is no jump back and stays in its
// file and interval.
bool Before(const TZERC_TIMEPOINT_TZDS& point, const TZERC_TIMEPOINT_TZDS& last)
{
    return point.dwSec < last.dwSec || (point.dwSec == last.dwSec && point.dwMSec < last.dwMSec);
}

bool ZoneDiffers(const TZERC_TIMEPOINT_TZDS& a, const TZERC_TIMEPOINT_TZDS& b)
{
    return a.nTimeZoneOffset != b.nTimeZoneOffset || a.sDaylightSavingOffset != b.sDaylightSavingOffset;
}

TZERC_ZONE_FIELDS ZoneOf(const TZERC_TIMEPOINT_TZDS& t)
{
    TZERC_ZONE_FIELDS z;
    // The zone fields are copied as raw bytes from offset 8 of the time point. The layout from
    // there on must match TZERC_ZONE_FIELDS; a field added or resized before that offset breaks
    // every stored zone without a compile error.
    std::memcpy(&z, reinterpret_cast<const uint8_t*>(&t) + 8, sizeof z);
    return z;
}

} // namespace

void SetAVComposerMaker(AVComposerMaker maker)
{
    // Works for composers created from now on. A CMediaFile creates its composer in its
    // constructor and again only after a failed stop, so a maker meant for it has to be set before
    // it is built.
    g_composerMaker = maker;
}

// The deleter of every AVComposerPtr made here. The null test is needed because a shared_ptr built
// with a deleter calls it even when the pointer it holds is null.
void ReleaseAVComposer(AVComposer* composer)
{
    if (composer)
        composer->Release();
}

AVComposerPtr CreateAVComposer()
{
    // Loaded once, so that the test and the call below see the same maker even when it is replaced
    // in between.
    const AVComposerMaker maker = g_composerMaker.load();
    return AVComposerPtr(maker ? maker() : MakeRealComposer(), &ReleaseAVComposer);
}

std::string GetNewFileName(uint64_t mfserial, const TZERC_TIMEPOINT_TZDS& recordTime)
{
    // The zone and daylight offsets are applied first, and gmtime_r then only splits the result
    // into fields. localtime_r would add the zone of the host on top. Serial 7 at local 2024-03-05
    // 14:07:09 gives "7_2024-03-05_140709.3gp".
    const time_t local = time_t(Utility::ToLocalTime(recordTime.dwSec, recordTime.nTimeZoneOffset, recordTime.sDaylightSavingOffset));
    struct tm t;
    gmtime_r(&local, &t);
    char name[96];
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections. The serial is cut to 32
    // bits, as it is where UpdateFileName and Close bind it to find the row.
    std::snprintf(name, sizeof name, "%u_%04d-%02d-%02d_%02d%02d%02d.3gp", unsigned(mfserial), t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return name;
}

// ---------------------------------------------------------------- CMediaFile

CMediaFile::~CMediaFile() = default;

// Returns to the state between two files. The authenticity text, the key and the boxes stay, as
// they belong to the location and go into the next file too. The drop flag is cleared, so SetDrop
// holds for one file only.
void CMediaFile::Reset(bool newComposer)
{
    m_path.clear();
    m_byteLimit = m_packetLimit = 0;
    m_mainVideoPackets = m_bytesWritten = 0;
    m_drop = m_started = false;
    // Empty slots have stream type 0, which CheckTrackStatus takes as "no packet yet": the first
    // packet of each track in a new file is compared with nothing.
    m_slots.fill(TrackSlot());
    // A new composer knows neither the authenticity text nor the key; Start hands both over again.
    // The old one is released once the new one takes its place, if this was the last pointer to
    // it.
    if (newComposer)
        m_composer = CreateAVComposer();
    m_boxChanged[0] = m_boxChanged[1] = false;
}

// The text is kept as well as passed on, because a later composer has to get it from Start. Start
// skips an empty text, so clearing it reaches only the composer that exists now.
void CMediaFile::SetAuthenticity(const std::string& text)
{
    m_authenticity = text;
    if (m_composer)
        m_composer->SetAuthenticity(text.c_str());
}

void CMediaFile::SetKey(const uint8_t key[16])
{
    // A key that is set does two things: it goes to the composer as encryption options, and it
    // makes InputPacket add a checksum entry to each packet.
    m_key.assign(key, key + 16);
    t_quillon_encryption_options options;
    std::memset(&options, 0, sizeof options);
    // The key takes the first 16 bytes of the options and the rest stays zero. Start builds the
    // same structure, so a change of layout has to be made in both places.
    std::memcpy(&options, key, 16);
    if (m_composer)
        m_composer->SetEncryption(&options);
}

void CMediaFile::SetBox(int which, const uint8_t* data, uint32_t length)
{
    std::vector<uint8_t>& box = m_box[which];
    // Equal content returns before the changed flag is touched, so setting the same box repeatedly
    // does not split the recording. The length test comes before memcmp because an empty box may
    // come with no data pointer.
    if (box.size() == length && (length == 0 || std::memcmp(box.data(), data, length) == 0))
        return;
    box.assign(data, data + length);
    // Boxes are written into a file only at its start. With no file open the next Start picks the
    // new content up by itself; with one open the flag makes NeedsReplacement ask for a new file
    // at the next key frame.
    m_boxChanged[which] = m_started;
}

// Text and key are given before StartRecording, the boxes after it, when there is a file to take
// them. The text and the key are repeated for each file, since the composer may have been replaced
// since they were set.
void CMediaFile::Start(const std::string& path, uint64_t byteLimit, uint32_t packetLimit)
{
    m_path = path;
    m_byteLimit = byteLimit;
    m_packetLimit = packetLimit;
    if (!m_authenticity.empty())
        m_composer->SetAuthenticity(m_authenticity.c_str());
    if (!m_key.empty()) {
        t_quillon_encryption_options options;
        std::memset(&options, 0, sizeof options);
        std::memcpy(&options, m_key.data(), 16);
        m_composer->SetEncryption(&options);
    }
    const ZRESULT sc = ZRESULT(uint32_t(m_composer->StartRecording(path.c_str(), 5)));
    // Raised while m_started is still false: Close then only resets the members and does not ask
    // the composer to stop a file it never started.
    if (ZERC_FAILED(sc))
        ZERC_RAISE(Composer, sc);
    if (!m_box[0].empty())
        m_composer->AddProprietaryBox(ZERC_BOX_TYPE_RULE, m_box[0].data(), uint32_t(m_box[0].size()));
    if (!m_box[1].empty())
        m_composer->AddProprietaryBox(ZERC_BOX_TYPE_JSRU, m_box[1].data(), uint32_t(m_box[1].size()));
    m_started = true;
}

// Hands one packet to the composer and then notes it as the newest of its track. The slot must be
// below 12, the size of m_slots; it is not tested here.
void CMediaFile::InputPacket(const TZERC_TIMEPOINT_TZDS& recordTime, const TZERC_TIMEPOINT_TZDS& cameraTime,
                             const _TMediaDataPacketInfoV3* packet, uint32_t slot)
{
    // The composer gets a copy: with a key the copy carries the checksum entry in the location's own
    // buffer, and the caller's record stays as it was given.
    _TMediaDataPacketInfoV3 copy = *packet;
    if (!m_key.empty()) {
        // A checksum that cannot be added costs only a warning: the packet is still recorded.
        const ZRESULT sc = PutFrameChecksum(m_checksum, packet, copy);
        if (ZERC_FAILED(sc))
            ZERC_LOG_WARNING("%s - put checksum failed: %x", "InputPacket", unsigned(sc));
    }
    // The composer reports the bytes written through the last argument, and NeedsReplacement
    // measures the byte limit against that number.
    const ZRESULT sc = ZRESULT(uint32_t(m_composer->InputPacket(slot, &copy, &m_bytesWritten)));
    // Raised before the counter and the slot are touched, so a refused packet leaves the slot at
    // the last accepted one. End times taken from the slots then never name a frame the composer
    // refused.
    if (ZERC_FAILED(sc))
        ZERC_RAISE(Composer, sc);
    // Only main video counts towards the packet limit; the other tracks add to the byte limit
    // alone.
    if (slot == 0)
        ++m_mainVideoPackets;
    TrackSlot& s = m_slots[slot];
    s.streamType = packet->codec;
    s.channels = packet->channels;
    s.samplingFrequency = packet->samplingRate;
    s.width = packet->width;
    s.height = packet->height;
    s.lastRecord = recordTime;
    s.lastCamera = cameraTime;
    // Tried for each packet with this field set; once the folder exists, the call costs one
    // lookup.
    if (recordTime.wDaylightSavingHours != 0)
        CreateDLFolder();
}

// The folder lies beside the media file, so m_path must be set, that is, Start must have run. The
// error_code overloads do not throw on file system errors: a folder that cannot be made is logged
// and recording goes on.
void CMediaFile::CreateDLFolder()
{
    const fs::path folder = fs::path(m_path).parent_path() / "DL";
    boost::system::error_code ec;
    if (fs::exists(folder, ec))
        return;
    fs::create_directory(folder, ec);
    if (ec)
        ZERC_LOG_WARNING("CMediaFile::CreateDLFolder - create DL directory: %s got exception: %s", folder.c_str(),
                         ec.message().c_str());
}

bool CMediaFile::NeedsReplacement(const _TMediaDataPacketInfoV3* packet) const
{
    if (!m_started)
        return false;
    // Added in 64 bits, as the 32-bit byte count could wrap. A limit of 0 means none. With a limit
    // of 1000 and 900 bytes written, a packet of 100 bytes still fits and one of 101 goes into a
    // new file.
    if (m_byteLimit && uint64_t(m_bytesWritten) + packet->headerLength + packet->payloadLength > m_byteLimit)
        return true;
    // The packet in hand is not counted yet: with a limit of 500, a key frame that finds 500
    // packets written opens the next file.
    if (m_packetLimit && m_mainVideoPackets >= m_packetLimit)
        return true;
    return m_boxChanged[0] || m_boxChanged[1];
}

uint32_t CMediaFile::Close(ZRESULT* status)
{
    if (status)
        *status = ZERC_OK;
    // Also the way back after a failed Start: path, limits and drop flag are cleared, and the
    // composer is kept.
    if (!m_started) {
        Reset(false);
        return 0;
    }
    t_quillon_close_file_info2 info;
    // Zeroed first, so that a stop which fills nothing in reports size 0, the value the caller
    // reads together with a failure status as "not finished".
    std::memset(&info, 0, sizeof info);
    info.size = sizeof info;
    const ZRESULT sc = ZRESULT(uint32_t(m_composer->StopRecording(&info, m_drop ? 1 : 0)));
    if (sc == S_AVCOMPOSER_NOTHING_TO_FINISH)
        ZERC_LOG_WARNING("CMediaFile::Close - stopRecording error FILE: %s is zero length", m_path.c_str());
    else if (sc == E_AVCOMPOSER_TIMESTAMP)
        ZERC_LOG_WARNING("CMediaFile::Close - stopRecording error FILE: %s with invalid timestamp", m_path.c_str());
    else if (sc == E_AVCOMPOSER_PARSE_CI)
        ZERC_LOG_WARNING("CMediaFile::Close - stopRecording error FILE: %s with invalid CI", m_path.c_str());
    else if (sc != ZERC_OK)
        ZERC_LOG_WARNING("CMediaFile::Close - stopRecording error FILE: %s failed: %x", m_path.c_str(), unsigned(sc));
    // Comes after the warnings, because it clears the path they print. A composer whose stop
    // failed is replaced, so that its state cannot reach the next file; after success, or with
    // nothing to finish, it is used again.
    Reset(sc != ZERC_OK && sc != S_AVCOMPOSER_NOTHING_TO_FINISH);
    if (status)
        *status = sc;
    return info.fileSizeLow;
}

ZRESULT CMediaFile::Flush(bool sync)
{
    if (!m_started)
        return ZERC_OK;
    // The file stays open whatever the answer. A failure is logged and returned, not raised, so
    // the caller decides about recovery.
    const ZRESULT sc = ZRESULT(uint32_t(m_composer->Flush(sync ? 1 : 0)));
    if (ZERC_FAILED(sc))
        ZERC_LOG_WARNING("CMediaFile::Flush - FILE: %s not flushed: %x", m_path.c_str(), unsigned(sc));
    return sc;
}

// Looks for a clock that went back or changed its zone, even when the time itself moved forward.
// Only main video may end a file or an interval; on another track the packet is dropped.
ETrackCheck CMediaFile::CheckTrackTimeJump(uint32_t slot, const TZERC_TIMEPOINT_TZDS& recordTime,
                                           const TZERC_TIMEPOINT_TZDS& cameraTime)
{
    const TrackSlot& s = m_slots[slot];
    // The camera clock comes first because its result is the stronger one: when both clocks jump,
    // the main track gets NewFile and not NewInterval. Last record 100.500 and now 100.400 with a
    // steady camera clock gives NewInterval.
    const struct { const TZERC_TIMEPOINT_TZDS& last; const TZERC_TIMEPOINT_TZDS& now; const char* clock; ETrackCheck main; } checks[] = {
        {s.lastCamera, cameraTime, "camera", ETrackCheck::NewFile},
        {s.lastRecord, recordTime, "record", ETrackCheck::NewInterval},
    };
    for (const auto& c : checks) {
        if (Before(c.now, c.last) || ZoneDiffers(c.now, c.last)) {
            ZERC_LOG_WARNING("CMediaFile::CheckTrackTimeJump - track: %d with file: %s %s time jump: %u.%03u(%d,%d) -> "
                             "%u.%03u(%d,%d)", int(slot), m_path.c_str(), c.clock, c.last.dwSec, c.last.dwMSec,
                             c.last.nTimeZoneOffset, c.last.sDaylightSavingOffset, c.now.dwSec, c.now.dwMSec,
                             c.now.nTimeZoneOffset, c.now.sDaylightSavingOffset);
            return slot == 0 ? c.main : ETrackCheck::Drop;
        }
    }
    return ETrackCheck::Ok;
}

// Compares a packet with the last one of its track in this file and returns at the first
// difference that matters. Clock jumps are tested first, then the rules of the slot range: 0 main
// video, 1 to 4 audio, 5 to 7 further video, 8 and up analytics. It changes no state; the caller
// acts on the answer.
ETrackCheck CMediaFile::CheckTrackStatus(uint32_t slot, const TZERC_TIMEPOINT_TZDS& recordTime,
                                         const TZERC_TIMEPOINT_TZDS& cameraTime, const _TMediaDataPacketInfoV3* packet)
{
    const TrackSlot& s = m_slots[slot];
    if (s.streamType == 0)
        return ETrackCheck::Ok;
    const bool analytics = slot >= 8;
    // The jump test runs only while the codec stays the same. A changed analytics codec is left
    // out of the message here, as the end of the method logs it with its own.
    if (packet->codec == s.streamType) {
        const ETrackCheck jump = CheckTrackTimeJump(slot, recordTime, cameraTime);
        if (jump != ETrackCheck::Ok)
            return jump;
    } else if (!analytics) {
        ZERC_LOG_WARNING("CMediaFile::CheckTrackCommon - track: %d with file: %s stream type changed: %lu -> %lu",
                         int(slot), m_path.c_str(), (unsigned long)s.streamType, (unsigned long)packet->codec);
    }
    if (slot == 0) {
        // Only main video is tested for gaps. A camera gap of 20 seconds up to an hour ends the
        // interval while the file may go on; from an hour on the file ends too. So 25 seconds
        // gives NewInterval and 3700 gives NewFile.
        if (AtOrAfter(cameraTime, s.lastCamera, 3600) || AtOrAfter(cameraTime, s.lastCamera, 20)) {
            ZERC_LOG_WARNING("CMediaFile::CheckTrackStatus - main video track with file: %s camera time not during: "
                             "%u.%03u -> %u.%03u", m_path.c_str(), s.lastCamera.dwSec, s.lastCamera.dwMSec,
                             cameraTime.dwSec, cameraTime.dwMSec);
            return AtOrAfter(cameraTime, s.lastCamera, 3600) ? ETrackCheck::NewFile : ETrackCheck::NewInterval;
        }
        // Reached only when the camera clock shows no gap. A gap in the record clock alone ends
        // just the interval, however long it is.
        if (AtOrAfter(recordTime, s.lastRecord, 20)) {
            ZERC_LOG_WARNING("CMediaFile::CheckTrackStatus - main video track with file: %s record time not during: "
                             "%u.%03u -> %u.%03u", m_path.c_str(), s.lastRecord.dwSec, s.lastRecord.dwMSec,
                             recordTime.dwSec, recordTime.dwMSec);
            return ETrackCheck::NewInterval;
        }
        if (packet->width != s.width || packet->height != s.height) {
            ZERC_LOG_WARNING("CMediaFile::CheckTrackStatus - main video track with file: %s resolution changed: "
                             "%lux%lu -> %lux%lu", m_path.c_str(), (unsigned long)s.width, (unsigned long)s.height,
                             (unsigned long)packet->width, (unsigned long)packet->height);
            return ETrackCheck::NewFile;
        }
        return ETrackCheck::Ok;
    }
    if (slot <= 4) {
        const struct { uint32_t before, now; const char* what; } changes[] = {
            {s.streamType, packet->codec, "stream type"},
            {s.channels, packet->channels, "channel number"},
            {s.samplingFrequency, packet->samplingRate, "sampling frequency"},
        };
        // The first difference is enough to ask for a new file, so only that one is logged here.
        for (const auto& c : changes)
            if (c.before != c.now) {
                ZERC_LOG_WARNING("CMediaFile::CheckTrackStatus - audio track: %d with file: %s %s changed: %lu -> %lu",
                                 int(slot), m_path.c_str(), c.what, (unsigned long)c.before, (unsigned long)c.now);
                return ETrackCheck::NewFile;
            }
        return ETrackCheck::Ok;
    }
    if (slot <= 7) {
        if (packet->width != s.width || packet->height != s.height) {
            ZERC_LOG_WARNING("CMediaFile::CheckTrackStatus - video track: %d with file: %s resolution changed: "
                             "%lux%lu -> %lux%lu", int(slot), m_path.c_str(), (unsigned long)s.width,
                             (unsigned long)s.height, (unsigned long)packet->width, (unsigned long)packet->height);
            return ETrackCheck::NewFile;
        }
        return ETrackCheck::Ok;
    }
    if (packet->codec != s.streamType) {
        ZERC_LOG_WARNING("CMediaFile::CheckTrackStatus - iva track: %d with file: %s stream type changed: %lu -> %lu",
                         int(slot), m_path.c_str(), (unsigned long)s.streamType, (unsigned long)packet->codec);
        return ETrackCheck::NewFile;
    }
    return ETrackCheck::Ok;
}

// ---------------------------------------------------------------- CMediaFileDiskMap

CMediaFileDiskMap::CMediaFileDiskMap(const TQUERNASO_WORKING_FN* table)
    : m_table(table),
      m_insert(table, "INSERT INTO mediafilediskmap(intervalserial, pathname, startrecordtime, startrecordtimemsec, "
                      "startcameratime, startcameratimemsec) VALUES(?1, ?2, ?3, ?4, ?5, ?6)"),
      m_rename(table, "UPDATE mediafilediskmap SET pathname = ?1 WHERE mfserial = ?2"),
      m_end(table, "UPDATE mediafilediskmap SET endrecordtime = ?1, endrecordtimemsec = ?2, endcameratime = ?3, "
                   "endcameratimemsec = ?4, filesize = ?5 WHERE mfserial = ?6"),
      m_size(table, "UPDATE mediafilediskmap SET filesize = ?1 WHERE mfserial = ?2")
{
}

void CMediaFileDiskMap::ReleaseStatements()
{
    // Each statement kept by this class has to be in this list: one left out would still hold on
    // to the day connection when it is closed.
    for (Utility::CRowWriter* writer : {&m_insert, &m_rename, &m_end, &m_size})
        writer->Release();
}

// m_lastClosed is left alone on purpose: it names a row closed earlier, which CloseLastRowFile
// still needs after the current row is forgotten.
void CMediaFileDiskMap::Forget()
{
    m_mfserial = 0;
    m_folder.clear();
    m_fileName.clear();
    m_recordStart = m_cameraStart = TZERC_TIMEPOINT{};
}

// Inserts the row of a file, or of a further interval within it, and learns its serial. A new file
// comes with an empty name, because its name contains that serial; UpdateFileName fills it in
// afterwards. On failure the transaction is rolled back, the members are cleared and a Recording
// failure is raised.
void CMediaFileDiskMap::Open(void* connection, uint32_t intervalSerial, const std::string& folder,
                             const std::string& fileName, const TZERC_TIMEPOINT_TZDS& recordTime,
                             const TZERC_TIMEPOINT_TZDS& cameraTime)
{
    // A row of the file going on keeps the row closed before it (size 0) as the file's last one until it
    // is closed itself: when it goes without a frame on file, that row gets the file's size at its close.
    if (fileName.empty())
        m_lastClosed = 0;
    m_folder = folder;
    m_fileName = fileName;
    m_recordStart = {recordTime.dwSec, recordTime.dwMSec};
    m_cameraStart = {cameraTime.dwSec, cameraTime.dwMSec};
    ZERC_LOG_DEBUG("CMediaFileDiskMap::Open - construct intervalserial: %lu with path: %s [START]",
                   (unsigned long)intervalSerial, folder.c_str());
    ZRESULT sc = connection ? Utility::DBStatus(m_table->pfBeginTrans(connection)) : E_ZERC_DB_ACCESS;
    if (sc != ZERC_OK)
        ZERC_LOG_WARNING("CMediaFileImpl::InsertIntoDB - begin transaction scRet: %x", unsigned(sc));
    if (sc == ZERC_OK) {
        // The row gets its start only. End and size are written by Close, and DeleteFromDB of the
        // interval relies on a missing end to tell rows that were not closed.
        sc = m_insert.Run(connection, {intervalSerial, fileName, recordTime.dwSec, recordTime.dwMSec, cameraTime.dwSec,
                                       cameraTime.dwMSec});
        if (sc != ZERC_OK)
            ZERC_LOG_WARNING("CMediaFileImpl::InsertIntoDB - insert into mediafilediskmap scRet: %x", unsigned(sc));
    }
    uint64_t serial = 0;
    if (sc == ZERC_OK) {
        // Read inside the transaction of the insert, so that no row of another writer can come
        // between and the highest serial is the one just given.
        sc = Utility::GetQWORDValueFromDB(m_table, connection, "SELECT MAX(MFSerial) FROM mediafilediskmap", &serial);
        if (ZERC_FAILED(sc))
            ZERC_LOG_WARNING("CMediaFileDiskMap::Open - get MFSerial failed scRet: %x", unsigned(sc));
        else if (sc != ZERC_OK || serial == 0)
            sc = E_ZERC_DB_ACCESS;  // the row just written must be there
    }
    if (ZERC_FAILED(sc)) {
        const ZRESULT rollback = connection ? Utility::DBStatus(m_table->pfRollback(connection)) : E_ZERC_DB_ACCESS;
        ZERC_LOG_WARNING("CMediaFileDiskMap::Open - rollback DB with path: %s scRet: %x", folder.c_str(), unsigned(rollback));
        Forget();
        ZERC_RAISE(Recording, sc);
    }
    sc = Utility::DBStatus(m_table->pfCommit(connection));
    ZERC_LOG_DEBUG("CMediaFileDiskMap::Open - commit DB with media path: %s scRet: %x", folder.c_str(), unsigned(sc));
    if (ZERC_FAILED(sc)) {
        // A failed commit can leave the transaction open, and the next begin on this connection
        // would then fail.
        m_table->pfRollback(connection);
        Forget();
        ZERC_RAISE(Recording, sc);
    }
    // Set only after the commit: a serial other than 0 means a row that is in the database and has
    // to be ended or deleted by one of the Close methods.
    m_mfserial = serial;
    ZERC_LOG_DEBUG("CMediaFileDiskMap::Open - construct intervalserial: %lu mfserial: %llu with path: %s [END]",
                   (unsigned long)intervalSerial, (unsigned long long)serial, folder.c_str());
}

void CMediaFileDiskMap::UpdateFileName(void* connection, const std::string& fileName)
{
    // Kept before the update runs, so after a failure FileName() already gives the new name while
    // the row still has the old one.
    m_fileName = fileName;
    const ZRESULT sc = m_rename.Run(connection, {fileName, uint32_t(m_mfserial)});
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("CMediaFileDiskMap::UpdateFileName - MFSerial: %llu with path: %s update file name: %s scRet: %x",
                         (unsigned long long)m_mfserial, m_folder.c_str(), fileName.c_str(), unsigned(sc));
        ZERC_RAISE(Recording, sc);
    }
}

ZRESULT CMediaFileDiskMap::Close(void* connection, const TZERC_TIMEPOINT& endRecord, const TZERC_TIMEPOINT& endCamera,
                                 uint32_t fileSize)
{
    // With no row open there is nothing to end, so the caller may close without asking first.
    if (!m_mfserial)
        return ZERC_OK;
    const ZRESULT sc = m_end.Run(connection, {endRecord.dwSec, endRecord.dwMSec, endCamera.dwSec, endCamera.dwMSec,
                                              fileSize, uint32_t(m_mfserial)});
    ZERC_LOG_DEBUG("CMediaFileDiskMap::Close - set mfserial: %llu with path : %s update record time: %lu.%03lu camera "
                   "time: %lu.%03lu scRet: %x", (unsigned long long)m_mfserial, m_folder.c_str(),
                   (unsigned long)endRecord.dwSec, (unsigned long)endRecord.dwMSec, (unsigned long)endCamera.dwSec,
                   (unsigned long)endCamera.dwMSec, unsigned(sc));
    if (ZERC_FAILED(sc))
        ZERC_LOG_WARNING("CMediaFileDiskMap::Close - mfserial: %llu with path: %s end not written scRet: %x",
                         (unsigned long long)m_mfserial, m_folder.c_str(), unsigned(sc));
    // Size 0 says that the interval ended while the file went on. If row 12 is closed with 0 and
    // the file later ends at 5000 bytes without another row, CloseLastRowFile writes 5000 into row
    // 12. A row closed with its real size needs no such addition.
    m_lastClosed = fileSize == 0 ? m_mfserial : 0;
    Forget();
    return sc;
}

ZRESULT CMediaFileDiskMap::CloseLastRowFile(void* connection, uint32_t fileSize)
{
    const uint64_t serial = m_lastClosed;
    // Cleared before anything else, so the size is written at most once, and a later file cannot
    // put its size into this row.
    m_lastClosed = 0;
    if (!serial || !fileSize)
        return ZERC_OK;
    const ZRESULT sc = m_size.Run(connection, {fileSize, int64_t(serial)});
    if (ZERC_FAILED(sc))
        ZERC_LOG_WARNING("CMediaFileDiskMap::CloseLastRowFile - mfserial: %llu size not written scRet: %x",
                         (unsigned long long)serial, unsigned(sc));
    return sc;
}

// Removes the current row instead of ending it. The row is forgotten whether or not the delete
// worked, and m_lastClosed stays, so that the row before it can still get the file's size.
void CMediaFileDiskMap::Close(void* connection)
{
    if (!m_mfserial)
        return;
    Exec(m_table, connection, "DELETE FROM mediafilediskmap WHERE mfserial = " + std::to_string(uint32_t(m_mfserial)));
    ZERC_LOG_WARNING("CMediaFileDiskMap::Close - delete mfserial: %llu with path: %s", (unsigned long long)m_mfserial,
                     m_folder.c_str());
    Forget();
}

// ---------------------------------------------------------------- CTimeInterval

CTimeInterval::CTimeInterval(const TQUERNASO_WORKING_FN* table, uint16_t mark)
    : m_table(table), m_mark(mark),
      m_insert(table, "INSERT INTO timeinterval(startrecordtime, startrecordtimemsec, endrecordtime, endrecordtimemsec, "
                      "recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, endcameratime, "
                      "endcameratimemsec, cameratimezone, cameradlsaving, isrecording) VALUES(?1, ?2, ?3, ?4, ?5, ?6, "
                      "?7, ?8, ?9, ?10, ?11, ?12, ?13)"),
      m_end(table, "UPDATE timeinterval SET endrecordtime = ?1, endrecordtimemsec = ?2, endcameratime = ?3, "
                   "endcameratimemsec = ?4, isrecording = ?5 WHERE intervalserial = ?6")
{
}

void CTimeInterval::ReleaseStatements()
{
    m_insert.Release();
    m_end.Release();
}

// Only the members are cleared; the row in the database stays as it is. Mark and statements are
// kept for the next interval.
void CTimeInterval::Forget()
{
    m_serial = 0;
    m_folder.clear();
    m_recordStart = TZERC_TIMEPOINT{};
    m_recordZone = m_cameraZone = TZERC_ZONE_FIELDS{};
}

// Writes a new interval row and learns its serial, all in one transaction. Start and zones are
// stored beforehand, so the failure path has to Forget them before it raises.
void CTimeInterval::Open(void* connection, const std::string& folder, const TZERC_TIMEPOINT_TZDS& recordTime,
                         const TZERC_TIMEPOINT_TZDS& cameraTime)
{
    m_recordZone = ZoneOf(recordTime);
    m_cameraZone = ZoneOf(cameraTime);
    m_recordStart = {recordTime.dwSec, recordTime.dwMSec};
    m_folder = folder;
    ZERC_LOG_DEBUG("CTimeInterval::Open - with path: %s [START]", folder.c_str());
    ZRESULT sc = connection ? Utility::DBStatus(m_table->pfBeginTrans(connection)) : E_ZERC_DB_ACCESS;
    if (sc != ZERC_OK)
        ZERC_LOG_WARNING("CTimeInterval::Open - begin transaction scRet: %x", unsigned(sc));
    // With mark 1 the flag is taken from all the rows before the new one gets it, so one interval
    // at most carries it. Being in the same transaction, the old flags come back if the insert
    // fails.
    if (sc == ZERC_OK && m_mark == 1) {
        sc = Exec(m_table, connection, "UPDATE timeinterval SET isrecording = 0");
        if (sc != ZERC_OK)
            ZERC_LOG_WARNING("CTimeInterval::Open - update timeinterval(isrecording) with path: %s failed scRet: %x",
                             folder.c_str(), unsigned(sc));
    }
    if (sc == ZERC_OK) {
        // The end is bound to the same values as the start. Such a row stands for an interval with
        // nothing recorded, and DeleteFromDB recognises it by that equality.
        sc = m_insert.Run(connection, {recordTime.dwSec, recordTime.dwMSec, recordTime.dwSec, recordTime.dwMSec,
                                       recordTime.nTimeZoneOffset, recordTime.sDaylightSavingOffset, cameraTime.dwSec,
                                       cameraTime.dwMSec, cameraTime.dwSec, cameraTime.dwMSec,
                                       cameraTime.nTimeZoneOffset, cameraTime.sDaylightSavingOffset, m_mark});
        if (sc != ZERC_OK)
            ZERC_LOG_WARNING("CTimeInterval::Open - insert into timeinterval with path: %s failed scRet: %x",
                             folder.c_str(), unsigned(sc));
    }
    uint64_t serial = 0;
    if (sc == ZERC_OK) {
        sc = Utility::GetQWORDValueFromDB(m_table, connection, "SELECT MAX(intervalserial) FROM timeinterval", &serial);
        if (sc != ZERC_OK) {
            ZERC_LOG_WARNING("CTimeInterval::Open - get intervalserial with path:%s failed scRet: %x", folder.c_str(),
                             unsigned(sc));
            // A status that is neither OK nor a failure would pass the test below and commit with
            // serial 0, so it is turned into a failure here.
            if (!ZERC_FAILED(sc))
                sc = E_ZERC_DB_ACCESS;  // the row just written must be there
        }
    }
    if (!ZERC_FAILED(sc)) {
        sc = Utility::DBStatus(m_table->pfCommit(connection));
        ZERC_LOG_DEBUG("CTimeInterval::Open - commit DB with path: %s scRet: %x", folder.c_str(), unsigned(sc));
    }
    // Begin, insert, serial and commit all fail into this one place, which leaves no open
    // transaction and no half-filled interval behind.
    if (ZERC_FAILED(sc)) {
        const ZRESULT rollback = connection ? Utility::DBStatus(m_table->pfRollback(connection)) : E_ZERC_DB_ACCESS;
        ZERC_LOG_WARNING("CTimeInterval::Open - rollback DB with path: %s scRet: %x", folder.c_str(), unsigned(rollback));
        Forget();
        ZERC_RAISE(Recording, sc);
    }
    m_serial = uint32_t(serial);
    ZERC_LOG_DEBUG("CTimeInterval::Open - intervalSerial: %llu with path: %s [END]", (unsigned long long)serial,
                   folder.c_str());
}

ZRESULT CTimeInterval::UpdateEndTime(void* connection, const TZERC_TIMEPOINT& endRecord,
                                     const TZERC_TIMEPOINT& endCamera, uint16_t isRecording)
{
    // Nothing of this interval was written yet: its row keeps its start as its end.
    if (EndsBeforeStart(endRecord))
        return ZERC_OK;
    // An end equal to the start is still written, as only earlier ends return above. The members
    // stay as they are: ending the interval for good takes a separate call to Forget.
    const ZRESULT sc = m_end.Run(connection, {endRecord.dwSec, endRecord.dwMSec, endCamera.dwSec, endCamera.dwMSec,
                                              isRecording, m_serial});
    if (ZERC_FAILED(sc))
        ZERC_LOG_WARNING("CTimeInterval::UpdateEndTime - update timeinterval set isrecording = 0 intervalSerial: %lu "
                         "RecTime: %lu.%03lu CamTime: %lu.%03lu with path: %s scRet: %x", (unsigned long)m_serial,
                         (unsigned long)endRecord.dwSec, (unsigned long)endRecord.dwMSec, (unsigned long)endCamera.dwSec,
                         (unsigned long)endCamera.dwMSec, m_folder.c_str(), unsigned(sc));
    return sc;
}

// Works in two steps: an interval with closed file rows is first stretched to the newest of them,
// then the row is deleted if it is still empty and no file row names it. An empty file row of this
// interval must therefore be deleted first, or it keeps the interval alive.
void CTimeInterval::DeleteFromDB(void* connection)
{
    // Rows of files written in this interval keep it: when its own end could not be written (a failed
    // update at a file's rotation), it reaches its newest row instead. Deleted, its serial would be given
    // to the next interval after a rebuild, and those rows would belong to a later time.
    const std::string serial = std::to_string(m_serial);
    const std::string named = "EXISTS (SELECT 1 FROM mediafilediskmap m WHERE m.intervalserial = " + serial + ")";
    // Limited to intervals with at least one row that has an end, since a row without one gives no
    // time to reach.
    ZRESULT sc = Exec(m_table, connection,
                      Utility::IntervalsToNewestRow("intervalserial = " + serial + " AND EXISTS (SELECT 1 FROM "
                                                    "mediafilediskmap m WHERE m.intervalserial = " + serial +
                                                    " AND m.endrecordtime IS NOT NULL)"));
    if (ZERC_FAILED(sc))
        ZERC_LOG_WARNING("CTimeInterval::DeleteFromDB - intervalSerial: %lu with path: %s not extended to its rows "
                         "scRet: %x", (unsigned long)m_serial, m_folder.c_str(), unsigned(sc));
    // The test for file rows is needed besides the equal times: if the update above failed, or the
    // rows have no end yet, start and end are still equal although files belong to the interval.
    sc = Exec(m_table, connection, "DELETE FROM timeinterval WHERE intervalserial = " + serial + " AND startrecordtime "
                                   "= endrecordtime AND startrecordtimemsec = endrecordtimemsec AND NOT " + named);
    if (ZERC_FAILED(sc))
        ZERC_LOG_WARNING("CTimeInterval::DeleteFromDB - delete intervalSerial: %lu with path: %s failed scRet: %x",
                         (unsigned long)m_serial, m_folder.c_str(), unsigned(sc));
}

}}} // namespace KRVN::SDK::Zerc
