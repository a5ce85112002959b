#pragma once
// Read connections to database files kept open between queries, so that a query over a few day databases
// does not open and close (and read the schema of) every one of them each time.
//
// A kept connection is handed out again only while its path still names the file it has open: the path's
// device and inode are compared on every hand-out. A file deleted by the recycler, replaced by a rebuild
// (the fresh file renamed over the old name) or set aside under another name is therefore never read
// through an old connection; the connection is closed and the path opened anew (or not at all). The inode
// of an open file cannot be reused while the connection holds it, so an equal pair of device and inode is
// the same file. Writes into that file (the recorder's rows, another process's) keep the connection:
// SQLite reads the file's change counter when each read begins and drops the pages it cached from before
// a change (a changed schema makes its statements prepare again), as for any connection left open, so
// today's database, written every few seconds while a camera records, is not opened anew for each query.
//
// A lease is for the thread that took it: connections are opened without SQLite's per-connection mutex,
// and one passes to another thread only through the pool's lock.
//
// Kept connections hold no lock: the statement is released when a lease ends, which ends its read
// transaction (day databases use a rollback journal, where an idle connection takes no lock), so the
// recorder, the recycler, a rebuild and the checks of a busy file never wait for one. Leases are for
// reading only: no transaction may be left open on a leased connection. Connections idle for longer than
// the idle limit are closed by the pool's own thread, so that a deleted file's space is given back soon;
// at most `capacity` connections are kept idle (the oldest is closed first).

#include "QUERNA_SQLite.h"

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

// What a path names at one moment: the file (or folder) and the state of its contents and entry.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    bool operator==(const FileIdentity& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs &&
               changedNs == o.changedNs;
    }
    // The same file, whatever has been written into it since.
    bool SameFile(const FileIdentity& o) const { return device == o.device && inode == o.inode; }
};

// Whether `path` names a file (a folder with `folder` set) now; its identity into `out`. Otherwise false,
// with the errno value in `*error` when given (ENOTDIR or EISDIR for the other kind).
bool ReadFileIdentity(const std::string& path, FileIdentity& out, bool folder = false, int* error = nullptr);

class CReadConnectionPool;

// One connection to a database file (an existing file only) and one fresh statement on it, for the
// lease's lifetime; both NULL when the file could not be opened (logged as ConnectionStatementKeeper
// logs it). At its end the statement is released and the connection goes back to its pool, or is closed.
class CReadLease {
public:
    CReadLease(CReadLease&& other) noexcept;
    CReadLease& operator=(CReadLease&&) = delete;
    CReadLease(const CReadLease&) = delete;
    ~CReadLease();

    void* GetConnection() const { return m_connection; }
    void* GetStatement() const { return m_statement; }

private:
    friend class CReadConnectionPool;
    CReadLease(const TQUERNASO_WORKING_FN* table, CReadConnectionPool* pool, std::string path);

    const TQUERNASO_WORKING_FN* m_table;
    CReadConnectionPool* m_pool;
    std::string m_path;
    FileIdentity m_identity;
    bool m_keepable = false;
    void* m_connection = nullptr;
    void* m_statement = nullptr;
};

class CReadConnectionPool {
public:
    CReadConnectionPool(const TQUERNASO_WORKING_FN* table, size_t capacity, std::chrono::milliseconds idleLimit);
    ~CReadConnectionPool();
    CReadConnectionPool(const CReadConnectionPool&) = delete;
    CReadConnectionPool& operator=(const CReadConnectionPool&) = delete;

    // A kept connection to `path` that still has the file the path names, else a new one.
    CReadLease Acquire(const std::string& path);
    // The same with the path's identity just read by the caller (`identified` false: the path names no
    // file), so that a caller that looked at the file first does not look twice.
    CReadLease Acquire(const std::string& path, bool identified, const FileIdentity& now);
    // Through `pool` when there is one; without, a connection of the lease's own, closed at its end.
    static CReadLease Lease(CReadConnectionPool* pool, const TQUERNASO_WORKING_FN* table, const std::string& path);

    // Connections kept idle now.
    size_t IdleCount() const;

private:
    friend class CReadLease;
    using Clock = std::chrono::steady_clock;
    struct Idle {
        size_t pathHash; // compared before the path: a year's window keeps hundreds of paths of one length
        std::string path;
        FileIdentity identity;
        void* connection;
        Clock::time_point since;
    };

    static CReadLease Open(const TQUERNASO_WORKING_FN* table, CReadConnectionPool* pool, const std::string& path,
                           bool identified, const FileIdentity& identity);
    void Return(const std::string& path, const FileIdentity& identity, void* connection);
    void CloseAll(std::vector<void*>& connections) const;
    void Sweep();

    const TQUERNASO_WORKING_FN* m_table;
    const size_t m_capacity;
    const std::chrono::milliseconds m_idleLimit;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<Idle> m_idle; // oldest first
    bool m_stopping = false;
    std::thread m_sweeper;
};

}}}} // namespace KRVN::SDK::Zerc::Utility
