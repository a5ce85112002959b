// The pool of read connections: hand-out after a check of the path's file, return, the idle limit.
#include "ZercReadPool.h"

#include "ZercDBModule.h"

#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <system_error>
#include <utility>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

bool ReadFileIdentity(const std::string& path, FileIdentity& out, bool folder, int* error)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        if (error)
            *error = errno;
        return false;
    }
    if (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode)) {
        if (error)
            *error = folder ? ENOTDIR : EISDIR;
        return false;
    }
    out.device = info.st_dev;
    out.inode = info.st_ino;
    out.size = info.st_size;
    out.modifiedNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    out.changedNs = int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return true;
}

// ---------------------------------------------------------------- CReadLease

CReadLease::CReadLease(const TQUERNASO_WORKING_FN* table, CReadConnectionPool* pool, std::string path)
    : m_table(table), m_pool(pool), m_path(std::move(path))
{
}

CReadLease::CReadLease(CReadLease&& other) noexcept
    : m_table(other.m_table), m_pool(other.m_pool), m_path(std::move(other.m_path)), m_identity(other.m_identity),
      m_keepable(other.m_keepable), m_connection(other.m_connection), m_statement(other.m_statement)
{
    other.m_connection = other.m_statement = nullptr;
}

CReadLease::~CReadLease()
{
    // Releasing the statement ends its read: from here on the connection holds no lock.
    if (m_statement)
        m_table->pfReleaseStmt(&m_statement);
    if (!m_connection)
        return;
    if (m_pool && m_keepable) {
        m_pool->Return(m_path, m_identity, m_connection);
        return;
    }
    m_table->pfDisconnect(m_connection);
    m_table->pfReleaseConnection(&m_connection);
}

// ---------------------------------------------------------------- CReadConnectionPool

CReadConnectionPool::CReadConnectionPool(const TQUERNASO_WORKING_FN* table, size_t capacity,
                                         std::chrono::milliseconds idleLimit)
    : m_table(table), m_capacity(capacity), m_idleLimit(idleLimit)
{
}

CReadConnectionPool::~CReadConnectionPool()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_sweeper.joinable())
        m_sweeper.join();
    std::vector<void*> closing;
    for (const Idle& idle : m_idle)
        closing.push_back(idle.connection);
    m_idle.clear();
    CloseAll(closing);
}

CReadLease CReadConnectionPool::Lease(CReadConnectionPool* pool, const TQUERNASO_WORKING_FN* table,
                                      const std::string& path)
{
    if (pool)
        return pool->Acquire(path);
    return Open(table, nullptr, path, false, FileIdentity{});
}

CReadLease CReadConnectionPool::Acquire(const std::string& path)
{
    FileIdentity now;
    const bool identified = ReadFileIdentity(path, now);
    return Acquire(path, identified, now);
}

CReadLease CReadConnectionPool::Acquire(const std::string& path, bool identified, const FileIdentity& now)
{
    void* kept = nullptr;
    std::vector<void*> stale;
    const size_t pathHash = std::hash<std::string>()(path);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (size_t i = m_idle.size(); i-- > 0;) {
            if (m_idle[i].pathHash != pathHash || m_idle[i].path != path)
                continue;
            if (identified && m_idle[i].identity.SameFile(now)) {
                if (kept)
                    continue; // another good one stays for the next query
                kept = m_idle[i].connection;
            } else {
                stale.push_back(m_idle[i].connection);
            }
            m_idle.erase(m_idle.begin() + std::ptrdiff_t(i));
        }
    }
    // Connections to a file the path no longer names (deleted, replaced, set aside) are closed.
    CloseAll(stale);
    if (kept) {
        CReadLease lease(m_table, this, path);
        void* statement = nullptr;
        if (!QUERNA_FAILED(m_table->pfCreateStmt(kept, &statement))) {
            lease.m_connection = kept;
            lease.m_statement = statement;
            lease.m_identity = now;
            lease.m_keepable = true;
            return lease;
        }
        stale.assign(1, kept);
        CloseAll(stale);
    }
    return Open(m_table, this, path, identified, now);
}

CReadLease CReadConnectionPool::Open(const TQUERNASO_WORKING_FN* table, CReadConnectionPool* pool,
                                     const std::string& path, bool identified, const FileIdentity& identity)
{
    CReadLease lease(table, pool, path);
    // A lease is used by one thread, and a connection passes between threads only through the pool's
    // lock (a lease's end, the next hand-out, the sweeper's close): SQLite's own mutex around every call
    // on it would guard nothing.
    ConnectionStatementKeeper keeper(table, path, QUERNA_CONNECT_EXISTING | QUERNA_CONNECT_ONE_THREAD);
    if (!keeper.GetConnection())
        return lease;
    // Kept afterwards only when the path named the same file before and after the open: the connection
    // surely has the file that the identity describes.
    FileIdentity after;
    lease.m_keepable = pool && identified && ReadFileIdentity(path, after) && after.SameFile(identity);
    lease.m_identity = identity;
    keeper.Detach(lease.m_connection, lease.m_statement);
    return lease;
}

void CReadConnectionPool::Return(const std::string& path, const FileIdentity& identity, void* connection)
{
    std::vector<void*> closing;
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_sweeper.joinable() && !m_stopping) {
            try {
                m_sweeper = std::thread(&CReadConnectionPool::Sweep, this);
            } catch (const std::system_error&) {
                // No thread to close idle connections: none is kept.
            }
        }
        if (m_stopping || m_capacity == 0 || !m_sweeper.joinable()) {
            closing.push_back(connection);
        } else {
            while (m_idle.size() >= m_capacity) {
                closing.push_back(m_idle.front().connection);
                m_idle.erase(m_idle.begin());
            }
            // The sweeper sleeps without a deadline only while nothing is kept; otherwise it wakes when
            // the oldest connection is due, and one added now is due after it. Waking it for every
            // returned connection would cost a thread switch per day database and query.
            wake = m_idle.empty();
            m_idle.push_back(Idle{std::hash<std::string>()(path), path, identity, connection, Clock::now()});
        }
    }
    if (wake)
        m_wake.notify_all();
    CloseAll(closing);
}

size_t CReadConnectionPool::IdleCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_idle.size();
}

void CReadConnectionPool::CloseAll(std::vector<void*>& connections) const
{
    for (void*& connection : connections) {
        m_table->pfDisconnect(connection);
        m_table->pfReleaseConnection(&connection);
    }
    connections.clear();
}

// The pool's thread: closes what has been idle for the idle limit (the list is oldest first).
void CReadConnectionPool::Sweep()
{
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_stopping) {
        if (m_idle.empty()) {
            m_wake.wait(lock);
            continue;
        }
        const Clock::time_point due = m_idle.front().since + m_idleLimit;
        if (Clock::now() < due) {
            m_wake.wait_until(lock, due);
            continue;
        }
        std::vector<void*> closing;
        const Clock::time_point cutoff = Clock::now() - m_idleLimit;
        while (!m_idle.empty() && m_idle.front().since <= cutoff) {
            closing.push_back(m_idle.front().connection);
            m_idle.erase(m_idle.begin());
        }
        lock.unlock();
        CloseAll(closing);
        lock.lock();
    }
}

}}}} // namespace KRVN::SDK::Zerc::Utility
