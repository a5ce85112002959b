// Quick backup: the media files of some locations over a span, oldest first across the locations, into
// the disc folders of a backup target. Whole files go through the file saver of file input (a link or a
// copy with its rows); a file crossing an end of the span is copied packet by packet through the plain
// retrieval and a recording location on the disc.
#include "ZercQuickBackup.h"
#include "ZercAdmin.h"
#include "ZercBackupSupport.h"
#include "ZercInputFile.h"
#include "ZercRetrieval.h"
#include "ZercStorageLayout.h"

#include <boost/filesystem.hpp>

#include <atomic>
#include <cstring>
#include <deque>
#include <list>
#include <memory>

namespace fs = boost::filesystem;

using namespace KRVN::SDK::Zerc;
using namespace KRVN::ZERC::backup;
using RetrieveFile::t_retrival_file_result;

namespace {

// Rows of the file list read under one read lock of a source day database.
constexpr uint32_t kListBatch = 64;

// Strict order: two equal points are not before each other, so !Before(a, b) reads as "a is at or
// after b" and the span tests below include both ends.
bool Before(const TZERC_TIMEPOINT& a, const TZERC_TIMEPOINT& b)
{
    return a.dwSec != b.dwSec ? a.dwSec < b.dwSec : a.dwMSec < b.dwMSec;
}

// The names the open of a location takes: they become folder names of the target.
bool AcceptedLocation(const TZERC_QUICKBACKUP_LOC& loc)
{
    // The names are fixed arrays that may come without a terminator; the std::string built from
    // them would then read past the array.
    if (!std::memchr(loc.szLocation, '\0', sizeof loc.szLocation) ||
        !std::memchr(loc.szFriendlyName, '\0', sizeof loc.szFriendlyName))
        return false;
    const std::string text(loc.szLocation);
    // Three prefix characters and at least one of the name are needed: "Loc" alone has size 3 and
    // is refused, and substr(3) has something to return.
    if (text.size() < 4)
        return false;
    return Utility::IsUsableLocationName(text.substr(3));
}

// One location of the backup with its queue of files still to do. A file moves from `files` to
// `current`, and `consumed` tells whether `current` has been used up.
struct LocationEntry {
    std::string location;  // "Loc" + name
    std::string friendly;
    // Starts as true so that the first round of Start takes a file from the queue before any
    // comparison looks at `current`.
    bool consumed = true;
    std::deque<t_retrival_file_result> files;
    std::unique_ptr<InputFile::CFileSaver> saver;
    // Stays readable after the copy: Start passes its path name to the failed callback.
    t_retrival_file_result current;

    // Drops the three prefix characters, so "LocCamA" gives "CamA". It relies on AcceptedLocation
    // having refused shorter names.
    std::string FolderName() const { return location.substr(3); }
};

// State of one quick backup behind the void handle. The order of use is constructor,
// CollectMediaFiles, InitZERC, then Start. The source handle is borrowed and must outlive this
// object; the disc database is owned and replaced at each disc change.
class CQuickBackupImpl {
public:
    // Must stay the first member of a class without virtual functions, because Tagged reads the
    // first four bytes behind a handle.
    uint32_t m_dwTag = ZERC_TAG_QUICK_BACKUP;

    // With a split size of 0 the unsigned threshold wraps to a huge number, so Start tests the
    // split size before it uses the threshold. m_target is declared before m_discFolder, which is
    // built from it.
    CQuickBackupImpl(t_zerc_db_handle* db, const TZERC_QUICKBACKUP_INIT& init)
        : m_source(db), m_start(init.tStart), m_end(init.tEnd), m_target(init.szTargetPath),
          m_splitSize(init.qwSplitSize), m_threshold(init.qwSplitSize - ZERC_QUICKBACKUP_DISC_MARGIN),
          m_discFolder(DiscFolder(m_target, 1))
    {
    }
    ~CQuickBackupImpl()
    {
        // Without this loop the savers would go with m_entries after the destructor body, when the
        // disc database is already released.
        for (LocationEntry& e : m_entries)
            e.saver.reset();
        if (m_discDB)
            Zerc_ReleaseDatabase(&m_discDB);
    }

    void CollectMediaFiles(const TZERC_QUICKBACKUP_LOC* locs, uint32_t count);
    bool HasEntries() const { return !m_entries.empty(); }
    ZRESULT InitZERC();
    ZRESULT Start(TZERC_QUICKBACKUP_RESULT& result);

    // Raised by Zerc_AbortQuickBackup, possibly from inside a status callback, and read by Start
    // between two files. Nothing clears it, so an aborted handle cannot be run again.
    std::atomic<uint8_t> m_abort{0};
    ZercQuickBackupStatusCallback m_statusCallback = nullptr;
    void* m_statusUser = nullptr;
    ZercQuickBackupFailedCallback m_failedCallback = nullptr;
    void* m_failedUser = nullptr;

private:
    std::unique_ptr<InputFile::CFileSaver> MakeSaver(const LocationEntry& e) const
    {
        // The saver is bound to the disc folder of this moment, so ChangeDisc has to make new
        // ones.
        auto saver = std::make_unique<InputFile::CFileSaver>(
            m_source, m_discFolder, Utility::MakeLocationFolderName(e.FolderName(), e.friendly), nullptr, true);
        // A backup stopped by a crash is made again: one flush per day database instead of one per file.
        saver->SetDeferredSync(true);
        // The saver keeps the day database it created open, which is why BackupMediaFile calls
        // ReleaseDB before a packet copy writes to the same database.
        saver->SetHoldCreatedDatabase(true);
        return saver;
    }
    ZRESULT BackupMediaFile(LocationEntry& entry);
    ZRESULT InputFileWithPacket(LocationEntry& entry, const TZERC_TIMEPOINT& from, const TZERC_TIMEPOINT& to,
                                uint64_t& bytes);
    ZRESULT ChangeDisc();

    t_zerc_db_handle* m_source;
    // Both ends are local times and belong to the span; BackupMediaFile converts the record times
    // before comparing.
    TZERC_TIMEPOINT m_start, m_end;
    std::string m_target;
    uint64_t m_splitSize;
    uint64_t m_threshold;
    // Keeps the caller's order of locations, which decides between files that start at the same
    // moment. Being a list, it lets Start erase one entry without moving the others.
    std::list<LocationEntry> m_entries;
    t_zerc_db_handle* m_discDB = nullptr;
    std::string m_discFolder;
    // Bytes put on the current disc: the listed size for whole files, the sum of the packets for
    // partly copied ones. Failed files add nothing.
    uint64_t m_qwCurrentDiskSize = 0;
    uint32_t m_disc = 1;
    // Outlives a single Start call, so a second run with nothing left still reports the last
    // position.
    TZERC_TIMEPOINT_TZDS m_position{};
    uint32_t m_files = 0;
    uint32_t m_taken = 0;
};

// Fixes the work list once, before the run: files finished later are not picked up. A location
// without a usable file gets no entry, and no entry at all makes the init call fail.
void CQuickBackupImpl::CollectMediaFiles(const TZERC_QUICKBACKUP_LOC* locs, uint32_t count)
{
    // The walker takes a start and a length instead of two ends.
    const TZERC_TIMEPOINT length = Utility::GenerateLastTime(m_start, m_end);
    for (uint32_t i = 0; i < count; ++i) {
        LocationEntry entry;
        entry.location = locs[i].szLocation;
        entry.friendly = locs[i].szFriendlyName;
        RetrieveFile::CFileRetriever walker(m_source, entry.FolderName(), m_start, length, false, true, false);
        // The list is taken in one go: the walk reads the rows in short batches, each under one read lock.
        walker.SetReadBatch(kListBatch);
        t_retrival_file_result file;
        while (walker.Next(file) == ZERC_OK) {
            // Only the first file of each later interval starts an interval of its own in the backup.
            const uint8_t newInterval = file.newInterval;
            // The same object goes into the next call of Next, so the flag is cleared here and put
            // back on the queued copy alone.
            file.newInterval = 0;
            if (file.isRecording)
                continue;
            entry.files.push_back(file);
            entry.files.back().newInterval = newInterval;
        }
        if (entry.files.empty())
            continue;
        entry.saver = MakeSaver(entry);
        m_entries.push_back(std::move(entry));
    }
}

// Opens a database handle for the disc and adds the current m_discFolder as its storage. It runs
// once at init and again for each further disc, so m_discFolder must be set first.
ZRESULT CQuickBackupImpl::InitZERC()
{
    ZRESULT sc = InitBackupDatabase(m_discDB);
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("CQuickBackupImpl::InitZERC - ZERC_InitDatabase failed scRet: %x", unsigned(sc));
        return sc;
    }
    boost::system::error_code ec;
    fs::create_directories(m_discFolder, ec);
    // A folder that could not be made is only logged; whether the call fails is decided by adding
    // the storage below.
    if (ec)
        ZERC_LOG_WARNING("CQuickBackupImpl::InitZERC - got exception: %s", ec.message().c_str());
    sc = Zerc_ManageStorage(m_discDB, eZercStorageAdd, m_discFolder.c_str(), nullptr);
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("CQuickBackupImpl::InitZERC - ZERC_ManageStorage addpath: %s failed scRet: %x",
                         m_discFolder.c_str(), unsigned(sc));
        return sc;
    }
    return ZERC_OK;
}

// Moves to the next disc folder. The caller has released m_discDB already, since InitZERC opens a
// new handle into it.
ZRESULT CQuickBackupImpl::ChangeDisc()
{
    m_qwCurrentDiskSize = 0;
    ++m_disc;
    m_discFolder = DiscFolder(m_target, m_disc);
    for (LocationEntry& e : m_entries) {
        // The old saver is destroyed before its successor is made, and m_discFolder already names
        // the new disc, because MakeSaver reads it.
        e.saver.reset();
        e.saver = MakeSaver(e);
    }
    return InitZERC();
}

// Merges the queues of the locations: each round refills the used-up entries, picks the earliest
// file, copies it and then looks at the disc size. It runs on the caller's thread until the queues
// are empty, an abort is seen or a disc change fails.
ZRESULT CQuickBackupImpl::Start(TZERC_QUICKBACKUP_RESULT& result)
{
    m_files = 0;
    // Total for the percentage: queued files, plus files taken from a queue but not yet copied,
    // plus those done by an earlier call.
    for (const LocationEntry& e : m_entries)
        m_files += uint32_t(e.files.size()) + (e.consumed ? 0u : 1u);
    m_files += m_taken;
    while (!m_abort.load()) {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (!it->consumed) {
                ++it;
                continue;
            }
            // Checked only for consumed entries, so a location leaves the list after its last file
            // has been handled.
            if (it->files.empty()) {
                it->saver.reset();
                it = m_entries.erase(it);
                continue;
            }
            it->current = it->files.front();
            it->files.pop_front();
            it->consumed = false;
            ++it;
        }
        if (m_entries.empty())
            break;
        LocationEntry* chosen = nullptr;
        // The strict comparison leaves the earlier location of the list in front on a tie: with
        // equal starts A1 goes before B1.
        for (LocationEntry& e : m_entries)
            if (!chosen || Before(e.current.record.tStart, chosen->current.record.tStart))
                chosen = &e;
        // Counted before the copy, so the last file reports 100 while it is still to be done. With
        // six files the calls give 16, 33, 50, 66, 83 and 100, as the fraction is cut off.
        ++m_taken;
        if (m_statusCallback)
            m_statusCallback(m_statusUser, long(float(m_taken) / float(m_files) * 100.0f));
        // A failed file does not end the run and is not tried again. The callback gets one fixed
        // code, whatever the cause was.
        const ZRESULT sc = BackupMediaFile(*chosen);
        if (ZERC_FAILED(sc) && m_failedCallback)
            m_failedCallback(m_failedUser, chosen->current.pathname.c_str(), uint32_t(E_ZERC_BACKUP_SETUP_06));
        // Tested after a file, so a disc may end above the threshold by part of that file. With a
        // threshold of 51 MiB and files of 20 MiB, the disc changes after the third one, at 60
        // MiB.
        if (m_splitSize != 0 && m_qwCurrentDiskSize >= m_threshold) {
            Zerc_ReleaseDatabase(&m_discDB);
            ZERC_LOG_MESSAGE("CQuickBackupImpl::Start - Change Disk m_qwCurrentDiskSize: %llu splitSize: %llu",
                             (unsigned long long)m_qwCurrentDiskSize, (unsigned long long)m_threshold);
            const ZRESULT next = ChangeDisc();
            if (ZERC_FAILED(next)) {
                ZERC_LOG_WARNING("CQuickBackupImpl::Start - InitZERC failed scRet: %x", unsigned(next));
                return next;
            }
        }
    }
    // Filled in after an abort too: it tells how far the backup came.
    result.tPosition = m_position;
    return m_abort.load() ? E_ZERC_USER_ABORT : ZERC_OK;
}

// Copies entry.current in one of three ways: whole, from its start to the span's end, or from the
// span's start. The position moves only when the copy succeeded.
ZRESULT CQuickBackupImpl::BackupMediaFile(LocationEntry& entry)
{
    // Set before any return, so a failed or skipped file is not offered again.
    entry.consumed = true;
    const t_retrival_file_result& file = entry.current;
    // Works on a copy: the record of the file itself keeps its offsets as listed and is read again
    // for the position.
    TZERC_TIMEINTERVAL_TZDS rec = file.record;
    Utility::FillTZDSOffsets(rec);
    const TZERC_TIMEPOINT localStart{Utility::ToLocalTime(rec.tStart.dwSec, rec.nTimeZoneOffset,
                                                          rec.sDaylightSavingOffset),
                                     rec.tStart.dwMSec};
    const TZERC_TIMEPOINT localEnd{Utility::ToLocalTime(rec.tEnd.dwSec, rec.nTimeZoneOffset, rec.sDaylightSavingOffset),
                                   rec.tEnd.dwMSec};
    TZERC_TIMEPOINT position{};
    ZRESULT sc;
    // Both ends on the same side of the span: there is nothing to copy. This counts as success and
    // leaves size and position as they were.
    if ((Before(localStart, m_start) && Before(localEnd, m_start)) ||
        (Before(m_end, localStart) && Before(m_end, localEnd))) {
        ZERC_LOG_WARNING("CQuickBackupImpl::BackupMediaFile - recordtime and cameratime have a huge inaccuracy");
        return ZERC_OK;
    }
    // A file that begins exactly at m_start or ends exactly at m_end is still taken whole.
    if (!Before(localStart, m_start) && !Before(m_end, localEnd)) {
        sc = entry.saver->InputFile(file);
        if (ZERC_FAILED(sc)) {
            ZERC_LOG_WARNING("CQuickBackupImpl::BackupMediaFile - InputFile: %s failed scRet: %x", file.pathname.c_str(),
                             unsigned(sc));
            return sc;
        }
        // The size comes from the row of the source database, not from the file on disk.
        m_qwCurrentDiskSize += file.fileSize;
        position = file.record.tStart;
    } else if (!Before(localStart, m_start)) {
        // The packets' copy writes the same day database through a recording location: the saver lets
        // go of it first (it opens it again for a later file).
        entry.saver->ReleaseDB();
        uint64_t bytes = 0;
        sc = InputFileWithPacket(entry, localStart, m_end, bytes);
        if (ZERC_FAILED(sc)) {
            ZERC_LOG_WARNING("CQuickBackupImpl::BackupMediaFile - isEndTimeOutOfBoundary Input File: %s failed scRet: %x",
                             file.pathname.c_str(), unsigned(sc));
            return sc;
        }
        m_qwCurrentDiskSize += bytes;
        // The rest of the file was not copied, so the position is the span's end and not the
        // file's start.
        position = m_end;
    } else {
        // The file's audio may go on past its end time (its last video packet) up to the next file: the
        // copy reaches to just before the next file, or to the span's end after the last one. A file that
        // also crosses the span's end is copied to its own end.
        TZERC_TIMEPOINT to = localEnd;
        if (!Before(m_end, localEnd)) {
            to = m_end;
            if (!entry.files.empty()) {
                TZERC_TIMEINTERVAL_TZDS next = entry.files.front().record;
                Utility::FillTZDSOffsets(next);
                // In milliseconds the step back by one needs no borrow: a next start of 11.000
                // gives 10999 ms, which becomes second 10 and 999 ms.
                const uint64_t nextMs =
                    uint64_t(Utility::ToLocalTime(next.tStart.dwSec, next.nTimeZoneOffset, next.sDaylightSavingOffset)) *
                        1000 + next.tStart.dwMSec;
                const uint64_t localEndMs = uint64_t(localEnd.dwSec) * 1000 + localEnd.dwMSec;
                const uint64_t endMs = uint64_t(m_end.dwSec) * 1000 + m_end.dwMSec;
                // The first test also keeps nextMs - 1 from wrapping at 0; the second keeps the
                // copy inside the span.
                if (nextMs > localEndMs && nextMs - 1 < endMs)
                    to = TZERC_TIMEPOINT{uint32_t((nextMs - 1) / 1000), uint32_t((nextMs - 1) % 1000)};
            }
        }
        entry.saver->ReleaseDB();
        uint64_t bytes = 0;
        sc = InputFileWithPacket(entry, m_start, to, bytes);
        if (ZERC_FAILED(sc)) {
            ZERC_LOG_WARNING(
                "CQuickBackupImpl::BackupMediaFile - isStartTimeOutOfBoundary Input File: %s failed scRet: %x",
                file.pathname.c_str(), unsigned(sc));
            return sc;
        }
        m_qwCurrentDiskSize += bytes;
        position = file.record.tStart;
    }
    m_position.dwSec = position.dwSec;
    m_position.dwMSec = position.dwMSec;
    // Copies the 12 bytes of zone data that follow the two 8-byte points of the record to the
    // place after the single point of the position. Both layouts must keep these offsets.
    std::memcpy(reinterpret_cast<uint8_t*>(&m_position) + 8, reinterpret_cast<const uint8_t*>(&file.record) + 16, 12);
    return sc;
}

// Reads the stretch from the source and records it into the disc database. A break from the do
// block leads to the shared clean-up, and `bytes` holds what was written until then.
ZRESULT CQuickBackupImpl::InputFileWithPacket(LocationEntry& entry, const TZERC_TIMEPOINT& from,
                                              const TZERC_TIMEPOINT& to, uint64_t& bytes)
{
    bytes = 0;
    const std::string folder = entry.FolderName();
    t_zerc_loc_handle* read = nullptr;
    t_zerc_loc_handle* write = nullptr;
    t_zerc_retrieval_handle* retrieval = nullptr;
    ZRESULT sc;
    do {
        TZERC_LOC_OPENOPT open;
        std::memset(&open, 0, sizeof open);
        open.wSize = ZERC_SIZE_OPEN_LOCATION;
        std::strncpy(open.szLocation, entry.location.c_str(), 64);
        if (ZERC_FAILED(sc = Zerc_OpenLocation(m_source, &read, &open))) {
            ZERC_LOG_WARNING("CQuickBackupImpl::InputFileWithPacket - ZERC_OpenLocation open read only loc: %s failed "
                             "scRet: %x", folder.c_str(), unsigned(sc));
            break;
        }
        TZERC_RETRIEVAL_QUERY q;
        std::memset(&q, 0, sizeof q);
        q.wSize = ZERC_SIZE_RETRIEVAL_QUERY;
        // `from` is a local time, like the ends of the span.
        q.bLocalTime = 1;
        q.ptStart = &from;
        q.dwTrackMask = 0xFFFFFFFFu;
        q.dwMode = 1;
        TZERC_TIMEPOINT length = Utility::GenerateLastTime(from, to);
        if (length.dwSec == 0 && length.dwMSec == 0)
            length.dwMSec = 1;  // 0.0 would mean "open end"
        q.dwLengthSec = length.dwSec;
        q.dwLengthMSec = length.dwMSec;
        if (ZERC_FAILED(sc = Zerc_RetrievePacketFirst(read, &q, &retrieval, nullptr))) {
            ZERC_LOG_WARNING("CQuickBackupImpl::InputFileWithPacket - ZERC_RetrievePacketFirst loc: %s failed scRet: %x",
                             folder.c_str(), unsigned(sc));
            break;
        }
        // Opened only after the retrieval has been set up, so a stretch that cannot be read does
        // not open a location on the disc.
        const TZERC_LOC_OPENOPT writeOpen = WriteOpen(entry.location, entry.friendly);
        if (ZERC_FAILED(sc = Zerc_OpenLocation(m_discDB, &write, &writeOpen))) {
            ZERC_LOG_WARNING("CQuickBackupImpl::InputFileWithPacket - ZERC_OpenLocation open write only loc: %s failed "
                             "scRet: %x", folder.c_str(), unsigned(sc));
            break;
        }
        TZERC_RETRIEVAL_PACKET p;
        std::memset(&p, 0, sizeof p);
        p.wSize = ZERC_SIZE_RETRIEVE_PACKET;
        bool failedWrite = false;
        // The normal end of the data also arrives as a failing status, so failedWrite has to tell
        // it from an error while writing.
        while (!ZERC_FAILED(sc = Zerc_RetrievePacketNext(retrieval, &p))) {
            // The lead-in before the span belongs to the recording outside it: the backup holds the span only.
            if (p.bLeadIn)
                continue;
            TZERC_REC_PACKET record;
            TZERC_TIMEPOINT_TZDS recordTime;
            // The record time with its zone data starts at byte 4 of the retrieval packet.
            std::memcpy(&recordTime, reinterpret_cast<const uint8_t*>(&p) + 4, sizeof recordTime);
            sc = HoldPacket(p.ptPacket, recordTime, record);
            if (ZERC_FAILED(sc)) {
                failedWrite = true;
                break;
            }
            EZERC_TRACK_TYPE track = eZercTrackMainVideo;
            sc = TrackTypeOf(record.ptPacket->codec, track);
            if (!ZERC_FAILED(sc))
                sc = Zerc_InputOneMediaPacket(write, &record, track);
            if (ZERC_FAILED(sc)) {
                ZERC_LOG_WARNING("CQuickBackupImpl::InputFileWithPacket - ZERC_InputOneMediaPacket loc: %s failed "
                                 "scRet: %x", folder.c_str(), unsigned(sc));
                // A packet held by HoldPacket is dropped on both ways out of the loop body.
                DropPacket(record);
                failedWrite = true;
                break;
            }
            // Counted before DropPacket, as the packet is read here for the last time.
            bytes += PacketBytes(*record.ptPacket);
            DropPacket(record);
        }
        // An end without one written packet stays an error, so Start reports the file as failed.
        if (!failedWrite && sc == E_ZERC_END_OF_SEQUENCE && bytes > 0)
            sc = ZERC_OK;
    } while (false);
    // The retrieval is closed before the source location it reads from.
    if (retrieval)
        Zerc_RetrievePacketClose(&retrieval);
    if (read)
        Zerc_CloseLocation(&read);
    if (write) {
        const ZRESULT closed = Zerc_CloseLocation(&write);
        // Rows that could not be written leave the copy incomplete.
        if (sc == ZERC_OK && ZERC_FAILED(closed))
            sc = closed;
    }
    return sc;
}

CQuickBackupImpl* Of(void* handle)
{
    return static_cast<CQuickBackupImpl*>(handle);
}

// Expects a non-null handle; the callers test that first and use Of only after this check.
bool Tagged(const void* handle)
{
    return *static_cast<const uint32_t*>(handle) == ZERC_TAG_QUICK_BACKUP;
}

} // namespace

// Checks the arguments from cheap to costly and stores the handle last, so a failed call leaves
// *handle null and the unique_ptr cleans up.
ZRESULT Zerc_InitQuickBackup(t_zerc_db_handle* db, void** handle, const TZERC_QUICKBACKUP_INIT* init)
{
    if (!db || !handle || !init)
        return ERR_INVALID_ARG;
    if (init->wSize != ZERC_SIZE_QUICK_BACKUP)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (init->dwLocCount == 0 || !init->ptLocs)
        return E_ZERC_BACKUP_FIELD_EMPTY;
    // Overwriting a handle still in use would lose the backup it points to.
    if (*handle)
        return E_ZERC_NOT_NULL_HANDLE;
    if (!std::memchr(init->szTargetPath, '\0', sizeof init->szTargetPath))
        return ERR_INVALID_ARG;
    boost::system::error_code ec;
    // The target must exist already; the init makes only the disc folder below it.
    if (!*init->szTargetPath || !fs::is_directory(init->szTargetPath, ec))
        return E_ZERC_BACKUP_TARGET;
    if (db->dwTag != ZERC_TAG_DB_HANDLE)
        return ERR_INVALID_HANDLE;
    for (uint32_t i = 0; i < init->dwLocCount; ++i)
        if (!AcceptedLocation(init->ptLocs[i])) {
            ZERC_LOG_WARNING("ZERC_InitQuickBackup - ERR_INVALID_ARG");
            return ERR_INVALID_ARG;
        }
    try {
        auto impl = std::make_unique<CQuickBackupImpl>(db, *init);
        impl->CollectMediaFiles(init->ptLocs, init->dwLocCount);
        if (!impl->HasEntries())
            return E_ZERC_BACKUP_SETUP_04;
        // Comes after the collection, so an empty span is reported first, and before InitZERC, so
        // a refused split size creates no folder.
        if (init->qwSplitSize != 0 && init->qwSplitSize < ZERC_QUICKBACKUP_MIN_SPLIT)
            return E_ZERC_BACKUP_SETUP_05;
        const ZRESULT sc = impl->InitZERC();
        if (ZERC_FAILED(sc))
            return sc;
        *handle = impl.release();
        return ZERC_OK;
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("ZERC_InitQuickBackup - got std::exception: %s", e.what());
        return E_ZERC_FILE_EXCEPTION;
    }
}

ZRESULT Zerc_StartQuickBackup(void* handle, TZERC_QUICKBACKUP_RESULT* result)
{
    if (!handle || !result) {
        ZERC_LOG_WARNING("ZERC_StartQuickBackup - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (result->wSize != ZERC_SIZE_QUICKBACKUP_RESULT)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (!Tagged(handle)) {
        ZERC_LOG_WARNING("ZERC_StartQuickBackup - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    try {
        return Of(handle)->Start(*result);
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("ZERC_StartQuickBackup - got std::exception: %s", e.what());
        return E_ZERC_FILE_EXCEPTION;
    }
}

// Returns at once; the file being copied is finished before Start sees the flag.
ZRESULT Zerc_AbortQuickBackup(void* handle)
{
    if (!handle) {
        ZERC_LOG_WARNING("ZERC_AbortQuickBackup - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (!Tagged(handle)) {
        ZERC_LOG_WARNING("ZERC_AbortQuickBackup - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    Of(handle)->m_abort.store(1);
    return ZERC_OK;
}

ZRESULT Zerc_SetQuickBackupStatusCallback(void* handle, ZercQuickBackupStatusCallback callback, void* user)
{
    // A null callback is refused, so one that is set can be replaced but not removed.
    if (!handle || !callback) {
        ZERC_LOG_WARNING("ZERC_SetQuickBackupStatusCallback - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (!Tagged(handle)) {
        ZERC_LOG_WARNING("ZERC_SetQuickBackupStatusCallback - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    Of(handle)->m_statusCallback = callback;
    Of(handle)->m_statusUser = user;
    return ZERC_OK;
}

ZRESULT Zerc_SetQuickBackupFailedCallback(void* handle, ZercQuickBackupFailedCallback callback, void* user)
{
    if (!handle || !callback) {
        ZERC_LOG_WARNING("ZERC_SetQuickBackupFailedCallback - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (!Tagged(handle)) {
        ZERC_LOG_WARNING("ZERC_SetQuickBackupFailedCallback - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    Of(handle)->m_failedCallback = callback;
    Of(handle)->m_failedUser = user;
    return ZERC_OK;
}

// Start must have returned before this call, since the object it works on is deleted here.
ZRESULT Zerc_ReleaseQuickBackup(void** handle)
{
    if (!handle) {
        ZERC_LOG_WARNING("ZERC_ReleaseQuickBackup - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (!*handle || !Tagged(*handle)) {
        ZERC_LOG_WARNING("ZERC_ReleaseQuickBackup - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    delete Of(*handle);
    *handle = nullptr;
    return ZERC_OK;
}
