// File input: the saver that links or copies media files into a location folder and writes their rows,
// and the three exported entries that hand it out as a handle.
#include "ZercInputFile.h"

#include "ZercDBHandle.h"
#include "ZercDBInfo.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"
#include "ZercStorageLayout.h"

#include <boost/filesystem/operations.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc { namespace InputFile {

using namespace Utility;
using RetrieveFile::t_retrival_file_result;

namespace {

// The three texts share one savepoint name. In SQLite, ROLLBACK TO undoes the work but leaves the
// savepoint open, so InputFile runs RELEASE after it as well. Outside a transaction SAVEPOINT
// opens one, and its RELEASE commits.
const char kSavepoint[] = "SAVEPOINT zerc_input_file";
const char kReleaseSavepoint[] = "RELEASE zerc_input_file";
const char kRollbackSavepoint[] = "ROLLBACK TO zerc_input_file";

// Both forms number their first fourteen values alike and the protected one adds protectedid as
// ?15. The value lists in InsertInterval follow this order, so a new column has to be placed in
// both.
std::string InsertIntervalText(bool withProtectedID)
{
    return std::string("INSERT INTO timeinterval(intervalserial, startrecordtime, startrecordtimemsec, endrecordtime, "
                       "endrecordtimemsec, recordtimezone, recorddlsaving, startcameratime, startcameratimemsec, "
                       "endcameratime, endcameratimemsec, cameratimezone, cameradlsaving, isrecording") +
           (withProtectedID ? ", protectedid) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)"
                            : ") VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
}

// The values are bound in this order by InputFile. pathname takes the bare file name without its
// folder.
const char kInsertFile[] =
    "INSERT INTO mediafilediskmap(mfserial, intervalserial, pathname, startrecordtime, startrecordtimemsec, "
    "endrecordtime, endrecordtimemsec, startcameratime, startcameratimemsec, endcameratime, endcameratimemsec, "
    "filesize) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)";
// Run after each file's row, so the end of an interval moves on with each file that joins it,
// while its start stays that of the first file.
const char kEndInterval[] = "UPDATE timeinterval SET endrecordtime = ?1, endrecordtimemsec = ?2, endcameratime = ?3, "
                            "endcameratimemsec = ?4, isrecording = 0 WHERE intervalserial = ?5";

// Whether `a` and `b` name the same file (same device and inode).
bool SameFile(const std::string& a, const std::string& b)
{
    // stat follows symbolic links, so a link and the file it names count as the same. A path that
    // cannot be looked up gives false.
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Copies from the current position of `in` up to its end. Both descriptors stay the caller's to
// close, `error` is set only when false is returned, and what was written up to a failure stays in
// `out` for the caller to remove.
bool CopyBytes(int in, int out, int& error)
{
    // copy_file_range lets the kernel move the data (or share extents); plain reads and writes where it
    // cannot (other file systems, old kernels).
    bool kernel = true;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n;
        if (kernel) {
            // The null offsets make the kernel use and advance the positions of both descriptors,
            // so the plain reads can take over in the middle of a file. 1 << 30 is only the limit
            // of one call: a file of 2.5 GiB takes at least three calls and one more that returns
            // 0.
            n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
            // The switch holds for the rest of this file. The continue is needed because n is -1
            // here and would be taken for a failed copy below.
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernel = false;
                continue;
            }
        } else {
            n = ::read(in, buffer, sizeof buffer);
            if (n > 0) {
                // write may take less than it was given: of 65536 bytes read it may take 40000,
                // and the next round then writes the other 25536 from buffer + 40000.
                for (ssize_t done = 0; done < n;) {
                    const ssize_t w = ::write(out, buffer + done, size_t(n - done));
                    if (w < 0) {
                        if (errno == EINTR)
                            continue;
                        error = errno;
                        return false;
                    }
                    done += w;
                }
            }
        }
        // Zero means end of file for both ways of copying; an empty source gets here in the first
        // round and gives an empty copy.
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
    }
}

// Copies `source` to `target` through a hidden name in the target's folder and one rename, so that the
// target name only ever shows a complete file; nothing is left behind on failure.
bool CopyFile(const std::string& source, const std::string& target, int& error)
{
    const fs::path t(target);
    // For a target "58_a.mp4" this is ".58_a.mp4.part". It has to be in the same folder, as rename
    // cannot cross file systems.
    const std::string temp = (t.parent_path() / ("." + t.filename().string() + ".part")).string();
    // With O_NONBLOCK the open of a pipe returns at once instead of waiting for a writer; the
    // check below then refuses it.
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) {
        error = errno;
        return false;
    }
    struct stat st;
    // The open descriptor is checked, not the path, so the answer holds for the very file that is
    // read even if the path has been given to another one since.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = EINVAL;
        ::close(in);
        return false;
    }
    const mode_t mode = st.st_mode & 0777;
    // O_TRUNC lets a ".part" file left by an interrupted run be written over. The source's
    // permission bits are applied through the umask, and only when the file is created here.
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (out < 0) {
        error = errno;
        ::close(in);
        return false;
    }
    bool ok = CopyBytes(in, out, error);
    ::close(in);
    // close can report a write error that was held back until then. It counts only if the copy
    // itself went well, so that the first error is the one reported.
    if (::close(out) != 0 && ok) {
        error = errno;
        ok = false;
    }
    // rename replaces a file that already has the target name, in one step for anyone looking at
    // the folder.
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

std::string Unsigned(uint64_t v)
{
    return std::to_string(v);
}

// The zone block of an interval in seconds, whichever form the caller gave.
TZERC_TIMEINTERVAL_TZDS WithOffsets(const TZERC_TIMEINTERVAL_TZDS& interval)
{
    // The work is done on a copy, so the caller's interval keeps the form it was given in.
    TZERC_TIMEINTERVAL_TZDS copy = interval;
    FillTZDSOffsets(copy);
    return copy;
}

} // namespace

// Opens nothing: the first InputFile connects through InitDB. Whether the pointer protectedID is
// null decides the mode, so an empty id still means a protected database. The function table is
// used in place, so the database handle must outlive the saver. m_protected has to be declared
// before m_insertInterval, as members are initialised in the order of their declaration.
CFileSaver::CFileSaver(const t_zerc_db_handle* database, const std::string& storageRoot, const std::string& folderName,
                       const char* protectedID, bool commitPerFile)
    : m_database(database),
      m_table(database ? &database->tDBFunctions : nullptr),
      m_storageRoot(storageRoot),
      m_folderName(folderName),
      m_locationName(GetLocationNameFromFolder(folderName)),
      m_friendlyName(GetLocationSuffixFromFolder(folderName)),
      m_protectedID(protectedID ? protectedID : ""),
      m_protected(protectedID != nullptr),
      m_extension(protectedID ? szProtectedDBExtension : szDayDBExtension),
      m_commitPerFile(commitPerFile),
      m_savepoint(m_table, kSavepoint),
      m_releaseSavepoint(m_table, kReleaseSavepoint),
      m_insertInterval(m_table, InsertIntervalText(m_protected)),
      m_insertFile(m_table, kInsertFile),
      m_endInterval(m_table, kEndInterval)
{
}

// The last day is committed here if nobody has done so, but the status is lost. A caller that must
// know whether the rows were kept calls ReleaseDB first, as Zerc_InputFileClose does.
CFileSaver::~CFileSaver()
{
    ReleaseDB();
    m_dwTag = 0;
}

// Needs an open connection. Meant for texts run once or built anew each time; the statements
// repeated for each file go through the row writers.
ZRESULT CFileSaver::Execute(const std::string& sql)
{
    return DBStatus(m_table->pfExecute(m_connection, sql.c_str(), sql.size()));
}

// Opens the database of m_dateFolder, which InputFile must have set, and creates it if it is
// missing. The path is root/date/location folder/date.extension. Afterwards the serials hold the
// highest numbers in use, and in the mode without a commit per file the day's transaction is open.
ZRESULT CFileSaver::InitDB()
{
    const fs::path folder = fs::path(m_storageRoot) / m_dateFolder / m_folderName;
    const fs::path path = folder / (m_dateFolder + "." + m_extension);
    boost::system::error_code ec;
    fs::create_directories(folder, ec);
    ZRESULT sc;
    const fs::file_status status = fs::status(path, ec);
    // Remembered because the unflushed writing and the hold below are allowed only for a file that
    // was not there before. A lookup that ends in an error counts as missing too.
    const bool createdHere = ec || !fs::exists(status);
    if (createdHere) {
        if (ZERC_FAILED(sc = CreateSQLiteDB(m_database, path))) {
            ZERC_LOG_WARNING("CInputFile::InitDB - cannot create DB: %s", path.c_str());
            return sc;
        }
    }
    if (ZERC_FAILED(sc = ConnectDB(m_table, m_connection, path))) {
        ZERC_LOG_WARNING("CInputFile::InitDB - cannot connect DB: %s", path.c_str());
        return sc;
    }
    if (m_deferredSync && createdHere) {
        // Flushed by FlushToDisk when the database is released. Only a database this saver made is written
        // unflushed: a power cut can then cost this run's rows, never rows an earlier backup left in the file.
        m_unflushed = true;
        // A refusal is only logged: SQLite then goes on flushing by itself, and the flush at the
        // release is done in either case because m_unflushed is already set.
        if (ZERC_FAILED(sc = Execute("PRAGMA synchronous=OFF")))
            ZERC_LOG_WARNING("CInputFile::InitDB - DB: %s deferred sync refused scRet: %x", path.c_str(), unsigned(sc));
    }
    m_held = false;
    if (m_holdCreated && createdHere) {
        // Nobody else has this file yet. The kept journal (PERSIST) is what the release removes by going
        // back to DELETE; a refusal only costs the speed.
        m_held = !ZERC_FAILED(sc = Execute("PRAGMA locking_mode=EXCLUSIVE")) &&
                 !ZERC_FAILED(sc = Execute("PRAGMA journal_mode=PERSIST"));
        if (!m_held)
            ZERC_LOG_WARNING("CInputFile::InitDB - DB: %s hold refused scRet: %x", path.c_str(), unsigned(sc));
    }
    uint64_t value = 0;
    // InputFile counts on from these maxima: with 41 as the highest intervalserial the next new
    // interval is 42. They are read once per connection and then kept in the members.
    if (ZERC_FAILED(sc = GetQWORDValueFromDB(m_table, m_connection, "SELECT MAX(intervalserial) FROM timeinterval",
                                             &value))) {
        ZERC_LOG_WARNING("CInputFile::InitDB - cannot get intervalserial from DB: %s", path.c_str());
        DisconnectDB(m_table, m_connection);
        return sc;
    }
    m_intervalSerial = value;
    value = 0;
    if (ZERC_FAILED(sc = GetQWORDValueFromDB(m_table, m_connection, "SELECT MAX(MFSerial) FROM mediafilediskmap",
                                             &value))) {
        ZERC_LOG_WARNING("CInputFile::InitDB - cannot get mfserial from DB: %s", path.c_str());
        DisconnectDB(m_table, m_connection);
        // The first serial was already stored, so it is put back to the value that ReleaseDB
        // leaves.
        m_intervalSerial = 0;
        return sc;
    }
    m_mediaFileSerial = value;
    m_dbPath = path.string();
    // One transaction covers all files of the day, and each file gets a savepoint inside it, so a
    // failed file can be undone without losing the ones before it.
    if (!m_commitPerFile) {
        sc = DBStatus(m_table->pfBeginTrans(m_connection));
        if (ZERC_FAILED(sc)) {
            // The connection stays: each file's savepoint then commits on its own.
            ZERC_LOG_WARNING("CInputFile::InitDB - Loc: %s DB: %s begin transaction failed scRet: %x",
                             m_locationName.c_str(), m_dbPath.c_str(), unsigned(sc));
            return sc;
        }
        // Tells ReleaseDB that there is something to commit, and InputFile that new files have to
        // be listed until then.
        m_dayTransaction = true;
    }
    // Tails serve UpdateSimilarFiles alone, which is not called for a protected database. They are
    // read after the transaction has begun, because that function relies on nobody else committing
    // in between.
    if (!m_protected)
        LoadTails();
    SetLocationFriendlyName(m_table, m_connection, m_friendlyName);
    SetZercVersionToDB(m_table, m_connection);
    return ZERC_OK;
}

void CFileSaver::NoteTails(const std::string& name)
{
    // "12_cam_7.mp4" gives "_cam_7.mp4" and "_7.mp4". Each underscore counts because
    // UpdateSimilarFiles matches by the end of a name: a later file with the tail "_7.mp4" would
    // match this row too. A searched tail starts with '_', so these are all the ends that can be
    // asked for.
    for (size_t at = name.find('_'); at != std::string::npos; at = name.find('_', at + 1))
        m_tails.insert(name.substr(at));
}

// Fills the set from all rows of the database. Any failure leaves it empty and m_tailsKnown false,
// and UpdateSimilarFiles then runs its UPDATE for each file without asking the set.
void CFileSaver::LoadTails()
{
    m_tails.clear();
    m_tailsKnown = false;
    void* stmt = nullptr;
    if (ZERC_FAILED(DBStatus(m_table->pfCreateStmt(m_connection, &stmt))) || !stmt)
        return;
    static const char kSql[] = "SELECT pathname FROM mediafilediskmap";
    const char* text = nullptr;
    ZRESULT sc = DBStatus(m_table->pfPrepareStmt(stmt, kSql, sizeof kSql - 1));
    if (!ZERC_FAILED(sc))
        sc = DBStatus(m_table->pfRunStmt(stmt));
    if (!ZERC_FAILED(sc))
        sc = DBStatus(m_table->pfBindResultCol(stmt, 1, ZERC_DB_COL_TEXT, 0, &text));
    if (!ZERC_FAILED(sc)) {
        // The prefetch delivers the first row and each fetch the next one, until no more rows are
        // reported or a call fails.
        for (sc = DBStatus(m_table->pfPreFetchStmt(stmt)); !ZERC_FAILED(sc) && sc != ZERC_DB_NO_MORE_ROWS;
             sc = DBStatus(m_table->pfFetchStmt(stmt))) {
            if (text)
                NoteTails(text);
            // Cleared so that a row for which no text is set cannot be noted with the pointer of
            // the row before.
            text = nullptr;
        }
    }
    m_table->pfReleaseStmt(&stmt);
    // The version is kept with the tails as the mark they are compared by later. Without it a
    // change by others could not be noticed, so the tails then count as unknown.
    m_tailsKnown = !ZERC_FAILED(sc) && DataVersion(m_tailsVersion);
    if (!m_tailsKnown)
        m_tails.clear();
}

bool CFileSaver::DataVersion(uint64_t& version)
{
    // Changes when another connection commits into the database (a recording location writing the same
    // day database, another import): the tails read before may then be missing some.
    version = 0;
    // In SQLite, commits of this same connection leave the value unchanged. The saver's own names
    // therefore do not cause a reload and have to be added through NoteTails.
    return !ZERC_FAILED(GetQWORDValueFromDB(m_table, m_connection, "PRAGMA data_version", &version));
}

void CFileSaver::RemoveCreated(std::vector<std::string>& targets)
{
    for (const std::string& target : targets) {
        // A file that is already gone counts as removed. Where the target is a hard link, only
        // this name goes and the source keeps its data.
        if (::unlink(target.c_str()) != 0 && errno != ENOENT)
            ZERC_LOG_WARNING("CInputFile - Loc: %s remove %s failed: %s", m_locationName.c_str(), target.c_str(),
                             std::strerror(errno));
    }
    targets.clear();
}

// Ends the work on the current database: commit, statements, hold, connection, flush, in that
// order. Only the commit decides the status; later failures are logged. Without a connection it
// just resets the state and gives ZERC_OK, so a second call does no harm.
ZRESULT CFileSaver::ReleaseDB()
{
    ZRESULT sc = ZERC_OK;
    if (m_connection) {
        if (m_dayTransaction) {
            sc = DBStatus(m_table->pfCommit(m_connection));
            if (ZERC_FAILED(sc)) {
                ZERC_LOG_WARNING("CInputFile::ReleaseDB - Loc: %s DB: %s end transaction pfCommit failed scRet: %x",
                                 m_locationName.c_str(), m_dbPath.c_str(), unsigned(sc));
                // The failed commit can leave the transaction open, so it is ended before the
                // connection is closed.
                m_table->pfRollback(m_connection);
                // The rows of these files are gone: so are the files brought in for them.
                RemoveCreated(m_pendingTargets);
            }
            m_dayTransaction = false;
        }
        // The statements belong to this connection and have to go before it is closed. The writers
        // themselves stay and serve the next day's connection.
        ReleaseWriters();
        if (m_held) {
            // Normal locking first: the journal mode's change then removes the kept journal while the
            // lock is still held. Should it stay, its zeroed header makes it harmless to every later open.
            const ZRESULT released = Execute("PRAGMA locking_mode=NORMAL; PRAGMA journal_mode=DELETE");
            if (ZERC_FAILED(released))
                ZERC_LOG_WARNING("CInputFile::ReleaseDB - Loc: %s DB: %s release of the hold failed scRet: %x",
                                 m_locationName.c_str(), m_dbPath.c_str(), unsigned(released));
        }
        DisconnectDB(m_table, m_connection);
    }
    m_held = false;
    // Comes after the disconnect, so that whatever closing the database still wrote is flushed
    // too. m_dbPath is still set at this point.
    if (m_unflushed)
        FlushToDisk();
    // After a good commit the rows exist, so the files stay and only the list is dropped. After a
    // failed one RemoveCreated has emptied it already.
    m_pendingTargets.clear();
    m_tailsKnown = false;
    m_tails.clear();
    m_intervalSerial = 0;
    m_mediaFileSerial = 0;
    // Interval serials count per database. With no previous file the first file of the next
    // database cannot join an interval of this one.
    m_previousFile.clear();
    return sc;
}

void CFileSaver::ReleaseWriters()
{
    for (CRowWriter* writer : {&m_savepoint, &m_releaseSavepoint, &m_insertInterval, &m_insertFile, &m_endInterval})
        writer->Release();
}

void CFileSaver::FlushToDisk()
{
    // Cleared first, so a flush that fails is logged once and not tried again.
    m_unflushed = false;
    if (m_dbPath.empty())
        return;
    // The database file, then the folders from the location's up to the storage root: their entries
    // (the links and copies, the database itself, folders made for them) are made durable as well.
    const fs::path db(m_dbPath);
    // For root/date/folder/date.extension this gives the file, root/date/folder, root/date and,
    // with the next line, root. Syncing a folder makes the names in it durable, which syncing a
    // file does not promise.
    std::vector<fs::path> paths{db, db.parent_path(), db.parent_path().parent_path()};
    paths.push_back(fs::path(m_storageRoot));
    for (const fs::path& p : paths) {
        const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
        // One path that cannot be flushed does not keep the others from being tried.
        if (fd < 0 || ::fsync(fd) != 0)
            ZERC_LOG_WARNING("CInputFile::ReleaseDB - Loc: %s flush %s failed: %s", m_locationName.c_str(), p.c_str(),
                             std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
    }
}

// Gives the file its new name in the location folder, by hard link if possible and by copy
// otherwise. `created` tells the caller whether this call made the target: it may remove the
// target on a later failure only then.
ZRESULT CFileSaver::BringIn(const t_retrival_file_result& file, const std::string& target, bool& created)
{
    created = false;
    // Only a regular file is brought in: a folder, device or pipe is no media file (and a pipe would block
    // the copy); a symbolic link stands for the file it names.
    struct stat st;
    if (::stat(file.pathname.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno;
        ZERC_LOG_WARNING("CInputFile::InputFile - Loc: %s DB: %s source %s is no regular file: %s",
                         m_locationName.c_str(), m_dbPath.c_str(), file.pathname.c_str(),
                         std::strerror(S_ISREG(st.st_mode) ? error : EINVAL));
        return E_ZERC_FILE_COPY;
    }
    // A link needs no second copy of the data. AT_SYMLINK_FOLLOW makes it point to the file behind
    // a symbolic link instead of to the symbolic link itself.
    if (::linkat(AT_FDCWD, file.pathname.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        created = true;
        return ZERC_OK;
    }
    // Kept at once, since the stat calls in SameFile and the logging may change errno.
    const int linkError = errno;
    // `created` stays false here, so a later rollback does not delete a file that was there
    // before. If the name belongs to a different file, the copy below replaces it.
    if (linkError == EEXIST && SameFile(file.pathname, target))
        return ZERC_OK; // already this very file
    // A target on another file system is copied to: the normal path of a backup onto another disc, not a
    // fault. Any other refusal (permissions, a file system without links, too many links) is one.
    if (linkError == EXDEV)
        ZERC_LOG_DEBUG("CInputFile::InputFile - Loc: %s %s is on another file system than %s: copied",
                       m_locationName.c_str(), target.c_str(), file.pathname.c_str());
    else
        ZERC_LOG_WARNING("CInputFile::InputFile - Loc: %s make %s hard link %s failed: %s", m_locationName.c_str(),
                         file.pathname.c_str(), target.c_str(), std::strerror(linkError));
    int error = 0;
    if (!CopyFile(file.pathname, target, error)) {
        ZERC_LOG_WARNING("CInputFile::InputFile - Loc: %s DB: %s copy %s to %s failed: %s", m_locationName.c_str(),
                         m_dbPath.c_str(), file.pathname.c_str(), target.c_str(), std::strerror(error));
        return E_ZERC_FILE_COPY;
    }
    created = true;
    return ZERC_OK;
}

ZRESULT CFileSaver::InsertInterval(const t_retrival_file_result& file, uint64_t intervalSerial)
{
    const TZERC_TIMEINTERVAL_TZDS rec = WithOffsets(file.record), cam = WithOffsets(file.camera);
    // kEndInterval sets this column to 0 once the file's row is written, in the same transaction
    // or savepoint.
    const int64_t recording = file.isRecording;
    const ZRESULT sc =
        m_protected
            ? m_insertInterval.Run(m_connection,
                                   {int64_t(intervalSerial), rec.tStart.dwSec, rec.tStart.dwMSec, rec.tEnd.dwSec,
                                    rec.tEnd.dwMSec, rec.nTimeZoneOffset, rec.sDaylightSavingOffset, cam.tStart.dwSec,
                                    cam.tStart.dwMSec, cam.tEnd.dwSec, cam.tEnd.dwMSec, cam.nTimeZoneOffset,
                                    cam.sDaylightSavingOffset, recording, m_protectedID})
            : m_insertInterval.Run(m_connection,
                                   {int64_t(intervalSerial), rec.tStart.dwSec, rec.tStart.dwMSec, rec.tEnd.dwSec,
                                    rec.tEnd.dwMSec, rec.nTimeZoneOffset, rec.sDaylightSavingOffset, cam.tStart.dwSec,
                                    cam.tStart.dwMSec, cam.tEnd.dwSec, cam.tEnd.dwMSec, cam.nTimeZoneOffset,
                                    cam.sDaylightSavingOffset, recording});
    if (ZERC_FAILED(sc)) {
        ZERC_LOG_WARNING("CInputFile::InputFile - Loc: %s DB: %s insert into timeinterval failed scRet: %x",
                         m_locationName.c_str(), m_dbPath.c_str(), unsigned(sc));
        return sc;
    }
    return ZERC_OK;
}

// Brings in one file as a unit: the interval row if needed, the file itself, its row, the new end
// of the interval and the re-pointing of older rows either all stay or are undone. The path must
// have the form root/date/folder/name, as the date folder picks the database. After a failure the
// database is closed, and the next call opens it again.
ZRESULT CFileSaver::InputFile(const t_retrival_file_result& file)
{
    const fs::path source(file.pathname);
    const std::string sourceName = source.filename().string();
    const std::string date = source.parent_path().parent_path().filename().string();
    // The date folder and the name's tail become folder and file names here: only a date and one plain
    // name are taken. The current date folder (none before the first file) has passed already.
    if ((m_dateFolder.empty() || date != m_dateFolder) && !MatchDateFormat(date)) {
        ZERC_LOG_WARNING("CInputFile::InputFile - Loc: %s source: %s is not in a date folder", m_locationName.c_str(),
                         file.pathname.c_str());
        return ERR_INVALID_ARG;
    }
    // What stands before the first underscore is replaced by the new serial, the rest is kept:
    // "12_a_b.mp4" brought in as file 58 becomes "58_a_b.mp4".
    const size_t underscore = sourceName.find('_');
    if (underscore == std::string::npos || sourceName == "." || sourceName == "..") {
        ZERC_LOG_WARNING("CInputFile::InputFile - Loc: %s source: %s has no \"_\" in its name", m_locationName.c_str(),
                         file.pathname.c_str());
        return ERR_INVALID_ARG;
    }
    const std::string tail = sourceName.substr(underscore);

    ZRESULT sc;
    // A new date ends the work on the old database. If its commit fails, that is no fault of the
    // present file, so the first such failure is kept aside and Zerc_InputFileClose reports it.
    if (date != m_dateFolder) {
        const ZRESULT released = ReleaseDB();
        if (ZERC_FAILED(released) && !ZERC_FAILED(m_earlierCommitFailure))
            m_earlierCommitFailure = released;
        m_dateFolder = date;
    }
    // There is no connection for the first file, after a change of date and after a failed file.
    if (!m_connection && ZERC_FAILED(sc = InitDB()))
        return sc;

    if (m_commitPerFile) {
        sc = DBStatus(m_table->pfBeginTrans(m_connection));
        if (ZERC_FAILED(sc)) {
            ZERC_LOG_WARNING("CInputFile::InputFile - Loc: %s DB: %s begin transaction failed scRet: %x",
                             m_locationName.c_str(), m_dbPath.c_str(), unsigned(sc));
            return sc;
        }
    } else if (ZERC_FAILED(sc = m_savepoint.Run(m_connection, {}))) {
        ZERC_LOG_WARNING("CInputFile::InputFile - Loc: %s DB: %s savepoint failed scRet: %x", m_locationName.c_str(),
                         m_dbPath.c_str(), unsigned(sc));
        // Commits the day's earlier files and closes, so the next file starts on a new connection.
        ReleaseDB();
        return sc;
    }

    const uint64_t mediaFileSerial = m_mediaFileSerial + 1;
    // Widened to 64 bits so that adding 5 to an end time below cannot wrap around.
    const uint64_t recStart = file.record.tStart.dwSec, camStart = file.camera.tStart.dwSec;
    const uint64_t prevRecEnd = m_previous.record.tEnd.dwSec, prevCamEnd = m_previous.camera.tEnd.dwSec;
    // A file continues the interval if it starts 0 to 5 seconds after the previous end on both
    // clocks. With a previous end of 1000, starts from 1000 to 1005 join; 999 (an overlap) and
    // 1006 open a new interval. Milliseconds are not looked at, and a set newInterval forces a new
    // one.
    const bool joins = !m_previousFile.empty() && file.newInterval == 0 && recStart >= prevRecEnd &&
                       recStart <= prevRecEnd + 5 && camStart >= prevCamEnd && camStart <= prevCamEnd + 5;
    const uint64_t intervalSerial = joins ? m_intervalSerial : m_intervalSerial + 1;

    std::string target, targetName;
    // Protected files stay where they are: the row takes the source's own name, and nothing is
    // linked, copied or renamed.
    if (m_protected) {
        target = file.pathname;
        targetName = sourceName;
    } else {
        targetName = Unsigned(mediaFileSerial) + tail;
        target = (fs::path(m_storageRoot) / m_dateFolder / m_folderName / targetName).string();
    }
    bool created = false;
    const TZERC_TIMEINTERVAL_TZDS rec = WithOffsets(file.record), cam = WithOffsets(file.camera);

    // A joining file needs no new interval row; the update further down extends the one that is
    // there.
    sc = joins ? ZERC_OK : InsertInterval(file, intervalSerial);
    // The file comes before its row. If a later step fails, the rows are rolled back and the file
    // is removed below, so neither is left without the other.
    if (!ZERC_FAILED(sc) && !m_protected) {
        sc = BringIn(file, target, created);
        // An existing "DL" folder is no error, and a failure to make it does not fail the file, as
        // ec is not looked at.
        if (!ZERC_FAILED(sc) && file.record.wDaylightSavingHours != 0) {
            boost::system::error_code ec;
            fs::create_directory(fs::path(target).parent_path() / "DL", ec);
        }
    }
    if (!ZERC_FAILED(sc)) {
        // The size is the one the caller gave; it is not measured on the file.
        sc = m_insertFile.Run(m_connection, {int64_t(mediaFileSerial), int64_t(intervalSerial), targetName,
                                             rec.tStart.dwSec, rec.tStart.dwMSec, rec.tEnd.dwSec, rec.tEnd.dwMSec,
                                             cam.tStart.dwSec, cam.tStart.dwMSec, cam.tEnd.dwSec, cam.tEnd.dwMSec,
                                             int64_t(file.fileSize)});
        if (ZERC_FAILED(sc))
            ZERC_LOG_WARNING("CInputFile::InputFile - Loc: %s DB: %s insert into mediafilediskmap failed scRet: %x",
                             m_locationName.c_str(), m_dbPath.c_str(), unsigned(sc));
    }
    if (!ZERC_FAILED(sc)) {
        sc = m_endInterval.Run(m_connection, {rec.tEnd.dwSec, rec.tEnd.dwMSec, cam.tEnd.dwSec, cam.tEnd.dwMSec,
                                              int64_t(intervalSerial)});
        if (ZERC_FAILED(sc))
            ZERC_LOG_WARNING("CInputFile::InputFile - Loc: %s DB: %s update timeinterval failed scRet: %x",
                             m_locationName.c_str(), m_dbPath.c_str(), unsigned(sc));
    }
    if (!ZERC_FAILED(sc)) {
        // A protected database names the protected files themselves: re-pointing its rows at another
        // file of the same tail would leave the original unprotected.
        if (!m_protected)
            UpdateSimilarFiles(targetName);
        if (m_commitPerFile) {
            sc = DBStatus(m_table->pfCommit(m_connection));
            if (ZERC_FAILED(sc))
                ZERC_LOG_WARNING("CInputFile::InputFile - Loc: %s DB: %s end transaction pfCommit failed scRet: %x",
                                 m_locationName.c_str(), m_dbPath.c_str(), unsigned(sc));
        } else {
            // Merges the file's rows into the day's transaction. If that one could not be begun,
            // this release is what commits them.
            sc = m_releaseSavepoint.Run(m_connection, {});
        }
    }
    if (ZERC_FAILED(sc)) {
        const ZRESULT rollback = m_commitPerFile ? DBStatus(m_table->pfRollback(m_connection))
                                                 : Execute(kRollbackSavepoint);
        // The rollback has undone the changes but not closed the savepoint; this removes it before
        // the day is committed.
        if (!m_commitPerFile)
            m_releaseSavepoint.Run(m_connection, {});
        ZERC_LOG_MESSAGE("CInputFile::InputFile - rollback Loc: %s DB: %s  scRet: %x", m_locationName.c_str(),
                         m_dbPath.c_str(), unsigned(rollback));
        // This file has not been added to m_pendingTargets yet, so ReleaseDB would not remove it.
        if (created && ::unlink(target.c_str()) != 0 && errno != ENOENT)
            ZERC_LOG_WARNING("CInputFile - Loc: %s remove %s failed: %s", m_locationName.c_str(), target.c_str(),
                             std::strerror(errno));
        // The earlier files of the day keep their rows: the day's transaction is committed here.
        ReleaseDB();
        // The caller gets the reason this file failed, not the status of the commit just made.
        return sc;
    }
    // Needed only while the rows wait for the day's commit. Otherwise they are committed by now
    // and the file must stay.
    if (created && m_dayTransaction)
        m_pendingTargets.push_back(target);
    // The members change only after success, so the next file counts and joins from the last file
    // that really has its rows.
    m_intervalSerial = intervalSerial;
    m_mediaFileSerial = mediaFileSerial;
    m_previousFile = file.pathname;
    m_previous = file;
    m_lastTarget = target;
    return sc;
}

// Makes all rows of the day database whose name ends in the same tail name the new file: after
// "58_a.mp4" a row "12_a.mp4" reads "58_a.mp4" too. It runs inside the file's transaction or
// savepoint and is undone with it.
void CFileSaver::UpdateSimilarFiles(const std::string& name)
{
    const size_t underscore = name.find('_');
    if (underscore == std::string::npos)
        return;
    // The length is used as a count of bytes, which fits the comparison of BLOBs below, where
    // substr counts bytes and not characters: "_a.mp4" is compared with the last 6 bytes.
    const std::string tail = name.substr(underscore);
    // The day's transaction (begun before the tails were read) holds the write lock: no other connection
    // can commit into the database until it ends, so the tails are only checked between transactions.
    uint64_t version = 0;
    // A version that cannot be read also leads to a reload. The reload sees the row just inserted,
    // so the tail is then found and the UPDATE runs, which only costs time.
    if (m_tailsKnown && !m_dayTransaction && (!DataVersion(version) || version != m_tailsVersion))
        LoadTails();
    // Saves the UPDATE, which has to look at each row because its condition works on the end of
    // the name.
    if (m_tailsKnown && !m_tails.count(tail)) {
        NoteTails(name);
        return; // no row of this day database ends in it
    }
    // The end of the name is compared byte for byte: LIKE would let a '%' or '_' of the tail match other
    // files' names.
    const std::string sql = "UPDATE mediafilediskmap SET pathname = " + QuoteSQLText(name) +
                            " WHERE substr(CAST(pathname AS BLOB), -" + std::to_string(tail.size()) +
                            ") = CAST(" + QuoteSQLText(tail) + " AS BLOB)";
    // The result is only logged: older rows that keep their old name do not make the new file
    // fail.
    const ZRESULT sc = Execute(sql);
    // Tails of names that were re-pointed stay in the set. That costs at most an UPDATE that finds
    // nothing.
    if (m_tailsKnown)
        NoteTails(name);
    ZERC_LOG_MESSAGE("CInputFile::UpdateSimilarFiles - update LocID: %s DB: %s file like: %s to %s scRet: %x",
                     m_locationName.c_str(), m_dbPath.c_str(), tail.c_str(), name.c_str(), unsigned(sc));
}

}}}} // namespace KRVN::SDK::Zerc::InputFile

using KRVN::SDK::Zerc::InputFile::CFileSaver;
using KRVN::SDK::Zerc::RetrieveFile::t_retrival_file_result;

namespace {

// Takes over both forms of the zone along with the flag for the form given; WithOffsets settles
// them later, when the rows are written.
TZERC_TIMEINTERVAL_TZDS IntervalOf(const TZERC_TIMEPOINT& start, const TZERC_TIMEPOINT& end, const TZERC_ZONE_FIELDS& z)
{
    TZERC_TIMEINTERVAL_TZDS i{};
    i.tStart = start;
    i.tEnd = end;
    i.wTimeZoneIndex = z.wTimeZoneIndex;
    i.wDaylightSavingHours = z.wDaylightSavingHours;
    i.nTimeZoneOffset = z.nTimeZoneOffset;
    i.sDaylightSavingOffset = z.sDaylightSavingOffset;
    i.bOffsetFormGiven = z.bOffsetFormGiven;
    return i;
}

} // namespace

// Checks the options and makes the saver, without touching a database yet. On success the caller
// owns *handle and gives it back through Zerc_InputFileClose.
ZRESULT Zerc_InputFileFirst(t_zerc_db_handle* database, void** handle, const TZERC_INPUTFILE_OPT* option)
{
    using namespace KRVN::SDK::Zerc::Utility;
    if (!database || !handle || !option)
        return ERR_INVALID_ARG;
    // A pointer that is already set may be a saver still in use, which would be lost if it were
    // overwritten.
    if (*handle)
        return E_ZERC_NOT_NULL_HANDLE;
    if (option->wSize != ZERC_SIZE_INPUT_FILE_FIRST)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    // The fixed byte offsets fit only the struct layout whose size was checked just before, so
    // that check has to come first. Both bytes must be zero before the texts are read as strings.
    if (reinterpret_cast<const uint8_t*>(option)[66] != 0)
        return E_ZERC_LOC_NAME_UNTERMINATED;
    if (reinterpret_cast<const uint8_t*>(option)[1091] != 0)
        return E_ZERC_LOC_PATH_UNTERMINATED;
    if (database->dwTag != ZERC_TAG_DB_HANDLE)
        return ERR_INVALID_HANDLE;
    try {
        const std::string id(option->szLocation);
        // The first three characters are dropped: "abcNorth" gives "North". An id of three
        // characters or fewer leaves nothing and is refused.
        const std::string name = id.size() > 3 ? id.substr(3) : std::string();
        if (name.empty())
            return E_ZERC_LOC_NAME_EMPTY;
        if (!IsUsableLocationName(name)) {
            ZERC_LOG_WARNING("Zerc_InputFileFirst - invalid location name: %s", name.c_str());
            return ERR_INVALID_ARG;
        }
        // strnlen returns the full size when there is no terminating zero. This has to be known
        // before the std::string below reads up to one.
        if (::strnlen(option->szStorageRoot, sizeof option->szStorageRoot) == sizeof option->szStorageRoot)
            return ERR_INVALID_ARG;
        const std::string root(option->szStorageRoot);
        // The storage root must exist already; only folders under it are made later.
        if (root.empty() || !IsExistingFolder(root))
            return E_ZERC_IMPORT_CHECK_0B;
        const std::string folder = MakeLocationFolderName(name, option->szFriendlyName);
        *handle = new CFileSaver(database, root, folder, nullptr, option->bCommitPerFile != 0);
        return ZERC_OK;
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("Zerc_InputFileFirst - got std::exception: %s", e.what());
        *handle = nullptr;
        return E_ZERC_FILE_EXCEPTION;
    }
}

// Brings in one file. A failure does not end the handle: later files can still be given to it, and
// it still has to be closed.
ZRESULT Zerc_InputFileNext(void* handle, const TZERC_FILE_INFO* file)
{
    if (!handle || !file) {
        ZERC_LOG_WARNING("Zerc_InputFileNext - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    if (file->wSize != ZERC_SIZE_MEDIA_FILE_ENTRY)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    CFileSaver* saver = static_cast<CFileSaver*>(handle);
    if (saver->m_dwTag != ZERC_TAG_INPUT_FILE) {
        ZERC_LOG_WARNING("Zerc_InputFileNext - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    try {
        // Refuses a path without a terminating zero before it is read as a string.
        if (::strnlen(file->szPath, sizeof file->szPath) == sizeof file->szPath)
            return ERR_INVALID_ARG;
        t_retrival_file_result r;
        r.pathname = file->szPath;
        r.record = IntervalOf(file->tRecordStart, file->tRecordEnd, file->tRecordZone);
        r.camera = IntervalOf(file->tCameraStart, file->tCameraEnd, file->tCameraZone);
        // With 0 the times alone decide whether the file joins the interval before it.
        r.newInterval = 0;
        r.isRecording = 0;
        r.fileSize = file->dwFileSize;
        return saver->InputFile(r);
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("Zerc_InputFileNext - got std::exception: %s", e.what());
        return E_ZERC_FILE_EXCEPTION;
    }
}

// Ends the saver and frees it whatever the commit gives, so a failing status does not mean that
// the handle can be closed again.
ZRESULT Zerc_InputFileClose(void** handle)
{
    if (!handle) {
        ZERC_LOG_WARNING("Zerc_InputFileClose - ERR_INVALID_ARG");
        return ERR_INVALID_ARG;
    }
    CFileSaver* saver = static_cast<CFileSaver*>(*handle);
    if (!saver || saver->m_dwTag != ZERC_TAG_INPUT_FILE) {
        ZERC_LOG_WARNING("Zerc_InputFileClose - ERR_INVALID_HANDLE");
        return ERR_INVALID_HANDLE;
    }
    // The last day's rows are committed here. An earlier day's refused commit outranks it: the caller must
    // learn that files reported as brought in have no rows.
    ZRESULT sc = saver->ReleaseDB();
    if (ZERC_FAILED(saver->EarlierCommitFailure()))
        sc = saver->EarlierCommitFailure();
    // ReleaseDB has run already, so the destructor finds no connection. The handle is set to null
    // afterwards, and a second close through the same pointer gets ERR_INVALID_HANDLE.
    delete saver;
    *handle = nullptr;
    return sc;
}
