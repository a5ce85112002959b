#pragma once
// Bringing media files that already exist into a storage, and protecting recorded time ranges from the
// recycler.
//
// File input: each file is hard-linked (or copied when no link can be made) into
// <storage root>/<date folder>/<location folder>/<serial>_<tail of the source name>, and its
// `timeinterval` / `mediafilediskmap` rows are written into that day's database. Files whose times join
// within 5 s on both clocks share one interval.
//
//   void* h = nullptr;
//   TZERC_INPUTFILE_OPT o{}; o.wSize = 1606; strcpy(o.szLocation, "LocCam01"); strcpy(o.szStorageRoot, "/mnt/b");
//   Zerc_InputFileFirst(db, &h, &o);
//   for (each TZERC_FILE_INFO f listed by Zerc_RetrieveMediaFileInfoNext on another storage)
//       Zerc_InputFileNext(h, &f);        // 0, or the status of that file (the others are not affected)
//   Zerc_InputFileClose(&h);              // commits the last day; its status
//
// Protection: Zerc_AddProtectedInterval lists the files of a range in "<date>.protected" databases beside
// the day databases and in recycle.db's `protectedmediafile`; the recycler spares them until
// Zerc_DelProtectedInterval lifts the protection again.

#include "ZercRetrieval.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

struct t_zerc_db_handle;
struct t_zerc_loc_handle;

extern "C" {

#pragma pack(push, 1)
typedef struct TZERC_INPUTFILE_OPT {
    uint16_t wSize;              // 1606
    char szLocation[65];         // "Loc" + location name; byte 66 must be 0
    char szFriendlyName[1025];   // may be empty; byte 1091 must be 0
    char szStorageRoot[513];     // an existing folder, NUL-terminated
    uint8_t bCommitPerFile;      // non-zero: a transaction per file; 0: one per day database
} TZERC_INPUTFILE_OPT;
#pragma pack(pop)

typedef struct TZERC_PROTECTED_INTERVAL {
    uint16_t wSize;              // 32
    uint8_t byReserved[2];
    uint32_t dwStartSec;         // Add: in, and out (the first protected file's start)
    uint32_t dwStartMSec;
    uint32_t dwEndSec;           // Add: in, and out (the last protected file's end)
    uint32_t dwEndMSec;
    uint8_t bLocalTime;          // Add: start and end are local times
    uint8_t byReserved2[3];
    const char* pszProtectedID;  // NUL-terminated, not NULL
} TZERC_PROTECTED_INTERVAL;

} // extern "C"

static_assert(sizeof(TZERC_INPUTFILE_OPT) == ZERC_SIZE_INPUT_FILE_FIRST, "record layout");
static_assert(offsetof(TZERC_INPUTFILE_OPT, szFriendlyName) == 67 &&
                  offsetof(TZERC_INPUTFILE_OPT, szStorageRoot) == 1092 &&
                  offsetof(TZERC_INPUTFILE_OPT, bCommitPerFile) == 1605,
              "record layout");
static_assert(sizeof(TZERC_PROTECTED_INTERVAL) == ZERC_SIZE_DEL_PROTECTED, "record layout");
static_assert(offsetof(TZERC_PROTECTED_INTERVAL, bLocalTime) == 20 &&
                  offsetof(TZERC_PROTECTED_INTERVAL, pszProtectedID) == 24,
              "record layout");

ZERC_EXTERN_C ZERC_API ZRESULT Zerc_InputFileFirst(t_zerc_db_handle* database, void** handle,
                                                   const TZERC_INPUTFILE_OPT* option);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_InputFileNext(void* handle, const TZERC_FILE_INFO* file);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_InputFileClose(void** handle);

ZERC_EXTERN_C ZERC_API ZRESULT Zerc_AddProtectedInterval(t_zerc_loc_handle* location, TZERC_PROTECTED_INTERVAL* range);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_DelProtectedInterval(t_zerc_loc_handle* location, TZERC_PROTECTED_INTERVAL* range);

namespace KRVN { namespace SDK { namespace Zerc {

namespace InputFile {

// One import into one location folder name of one storage root (log lines name it "CInputFile").
//
// Made with no connection. The first file of a date opens "<date>.<ext>" of that date folder (creating it
// with its folders); a file of another date closes it and opens the next. With commitPerFile each file is
// committed on its own; otherwise the day database's rows are committed when the date changes, on
// ReleaseDB and in the destructor, each file inside a savepoint so that a failing file takes back only
// its own rows. A file that fails leaves no rows and no target behind; the saver goes on with the next.
//
// With a protection id the saver writes "<date>.protected" databases, stamps the id on the interval rows
// and neither links nor copies: the rows name the source file itself.
//
// Used by quick backup (commitPerFile = true): after each successful InputFile, LastTargetPath() is the
// file brought in, DatabasePath() the day database that lists it.
class CFileSaver {
public:
    CFileSaver(const t_zerc_db_handle* database, const std::string& storageRoot, const std::string& folderName,
               const char* protectedID, bool commitPerFile);
    ~CFileSaver();
    CFileSaver(const CFileSaver&) = delete;
    CFileSaver& operator=(const CFileSaver&) = delete;

    // Brings in one file: 0, or the failing step's status (0x80000003 for a source whose date folder is
    // not a date or whose name has no "_", 0x80431114 when neither a link nor a copy could be made).
    ZRESULT InputFile(const RetrieveFile::t_retrival_file_result& file);
    // Opens the day database of the current date folder; its status.
    ZRESULT InitDB();
    // Commits what is pending and closes the day database; the commit's status (0 when nothing was
    // pending). A refused commit is rolled back and the targets of the files it held are removed.
    ZRESULT ReleaseDB();
    ZRESULT EarlierCommitFailure() const { return m_earlierCommitFailure; }
    // Points the day database's older rows whose file name ends in the same "_" tail as `name` at `name`.
    void UpdateSimilarFiles(const std::string& name);
    // Quick backup: a file's commit is not flushed to the disk on its own. A killed process still leaves
    // every committed file whole (the journal reaches the file system before the database pages do); the
    // database and the folders holding its files are flushed once, when the day database is released. A day
    // database that existed before keeps a flush per commit, so earlier backups in it never ride on this run.
    void SetDeferredSync(bool deferred) { m_deferredSync = deferred; }
    // Quick backup: a day database this saver creates is held by its connection until it is released. The
    // connection keeps its lock and its journal file between the per-file commits (a commit zeroes the
    // journal's header) instead of taking and dropping the lock, looking for a journal left by a crash,
    // and making and removing the journal for every file; each file is still committed on its own. Other
    // connections wait for the release, which returns to normal locking and removes the journal. A killed
    // process leaves either a zeroed journal, which no open rolls back, or, inside a file's transaction, a
    // valid one that the next open rolls back. A day database that existed before is shared as usual.
    void SetHoldCreatedDatabase(bool hold) { m_holdCreated = hold; }

    const std::string& LocationName() const { return m_locationName; }
    const std::string& FriendlyName() const { return m_friendlyName; }
    const std::string& DatabasePath() const { return m_dbPath; }
    const std::string& LastTargetPath() const { return m_lastTarget; }
    uint64_t IntervalSerial() const { return m_intervalSerial; }
    uint64_t MediaFileSerial() const { return m_mediaFileSerial; }

    uint32_t m_dwTag = ZERC_TAG_INPUT_FILE; // tested by every Zerc_InputFile entry

private:
    ZRESULT Execute(const std::string& sql);
    ZRESULT BringIn(const RetrieveFile::t_retrival_file_result& file, const std::string& target, bool& created);
    ZRESULT InsertInterval(const RetrieveFile::t_retrival_file_result& file, uint64_t intervalSerial);
    void RemoveCreated(std::vector<std::string>& targets);
    void NoteTails(const std::string& name);
    void LoadTails();
    bool DataVersion(uint64_t& version);
    void FlushToDisk();
    void ReleaseWriters();

    const t_zerc_db_handle* m_database;
    const TQUERNASO_WORKING_FN* m_table;
    std::string m_storageRoot;
    std::string m_folderName;
    std::string m_locationName;
    std::string m_friendlyName;
    std::string m_protectedID;
    bool m_protected;
    std::string m_extension;
    bool m_commitPerFile;
    bool m_deferredSync = false;
    bool m_unflushed = false; // written with the deferred sync since the last flush
    bool m_holdCreated = false;
    bool m_held = false;      // the open day database is held (exclusive locking, kept journal)
    void* m_connection = nullptr;
    bool m_dayTransaction = false;
    // The first refused commit of an earlier day: Close reports it even when the last day commits, since
    // files Next answered 0 for lost their rows with it.
    ZRESULT m_earlierCommitFailure = ZERC_OK;
    uint64_t m_intervalSerial = 0;
    uint64_t m_mediaFileSerial = 0;
    std::string m_previousFile;
    RetrieveFile::t_retrival_file_result m_previous;
    std::string m_dateFolder;
    std::string m_dbPath;
    std::string m_lastTarget;
    std::vector<std::string> m_pendingTargets; // made in the open day transaction, not yet committed
    // Every "_" tail the day database's rows' names end in: the re-pointing statement (a scan of all rows)
    // only runs for a tail that is there. Read again when another connection has written the database
    // since (its data version, m_tailsVersion when read, has changed).
    bool m_tailsKnown = false;
    std::unordered_set<std::string> m_tails;
    uint64_t m_tailsVersion = 0;
    // The statements run for every file, compiled once per day database and given each file's values.
    Utility::CRowWriter m_savepoint;
    Utility::CRowWriter m_releaseSavepoint;
    Utility::CRowWriter m_insertInterval;
    Utility::CRowWriter m_insertFile;
    Utility::CRowWriter m_endInterval;
};

} // namespace InputFile

namespace Utility {

// One row of recycle.db's `protectedmediafile`.
struct tZercRecycleMFDMInfo {
    std::string filename;
    std::string protectedid;
    std::string locationid;
    std::string localdate;
};

} // namespace Utility

// Every file the walker yields; 0 with at least one, 0x80431905 with none.
ZRESULT GetProtectedFiles(RetrieveFile::CFileRetriever& walker, std::vector<RetrieveFile::t_retrival_file_result>& files);
// Writes the files' rows into the protected databases of their date and location folders and collects
// the recycle.db rows for them.
ZRESULT ConstructProtectedDB(const t_zerc_loc_handle* location, const char* protectedID,
                             const std::vector<RetrieveFile::t_retrival_file_result>& files,
                             std::vector<Utility::tZercRecycleMFDMInfo>& rows);
// Inserts the rows into recycle.db in one transaction; 0x80431601 when any of it fails (nothing kept).
ZRESULT InsertIntoProtectedMediaFile(const t_zerc_db_handle* database,
                                     const std::vector<Utility::tZercRecycleMFDMInfo>& rows);

}}} // namespace KRVN::SDK::Zerc
