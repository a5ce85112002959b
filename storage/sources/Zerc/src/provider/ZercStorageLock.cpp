// Advisory lock files of storage roots.
#include "ZercStorageLock.h"

#include <boost/filesystem/operations.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = boost::filesystem;

namespace KRVN { namespace SDK { namespace Zerc {

namespace {

std::string Key(const fs::path& root)
{
    return fs::absolute(root).lexically_normal().string();
}

// The pid written into the lock file by its holder, or "unknown".
std::string HolderOf(int fd)
{
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    const long pid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
    return pid > 0 ? std::to_string(pid) : std::string("unknown");
}

} // namespace

CStorageLocks::~CStorageLocks()
{
    for (const auto& held : m_held)
        ::close(held.second);  // closing the last descriptor of the open file lets the lock go
}

ZRESULT CStorageLocks::Take(const fs::path& root)
{
    const std::string key = Key(root);
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_held.count(key))
        return ZERC_OK;
    const std::string file = (fs::path(key) / ZERC_STORAGE_LOCK_FILE).string();
    // The lock is held on a read-only descriptor: a storage whose file system is remounted read-only while
    // recorded (a failing disk) must not be kept writable by it. The pid is written through a second one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        ZERC_LOG_WARNING("CStorageLocks::Take - storage %s: lock file %s cannot be made or opened: %s", key.c_str(),
                         file.c_str(), std::strerror(errno));
        return ZERC_OK;
    }
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        const std::string holder = HolderOf(fd);
        ::close(fd);
        if (error == EWOULDBLOCK) {
            ZERC_LOG_WARNING("CStorageLocks::Take - storage %s is in use by process %s (lock file %s)", key.c_str(),
                             holder.c_str(), file.c_str());
            return E_ZERC_STORAGE_IN_USE;
        }
        ZERC_LOG_WARNING("CStorageLocks::Take - storage %s: lock file %s cannot be locked: %s", key.c_str(),
                         file.c_str(), std::strerror(error));
        return ZERC_OK;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    const int writer = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (writer < 0 || ::ftruncate(writer, 0) != 0 || ::pwrite(writer, pid.data(), pid.size(), 0) != ssize_t(pid.size()))
        ZERC_LOG_WARNING("CStorageLocks::Take - storage %s: pid not written into %s: %s", key.c_str(), file.c_str(),
                         std::strerror(errno));
    if (writer >= 0)
        ::close(writer);
    m_held.emplace(key, fd);
    return ZERC_OK;
}

void CStorageLocks::Release(const fs::path& root)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_held.find(Key(root));
    if (it == m_held.end())
        return;
    ::close(it->second);
    m_held.erase(it);
}

}}} // namespace KRVN::SDK::Zerc
