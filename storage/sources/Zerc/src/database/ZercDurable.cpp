// fdatasync of files and fsync of folders.
#include "ZercDurable.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

namespace {

bool SyncPath(const std::string& path, int flags, bool dataOnly, std::string& error)
{
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = std::string("open: ") + std::strerror(errno);
        return false;
    }
    // Syncing through a descriptor of our own writes out every dirty page of the file, whoever wrote it.
    const int rc = dataOnly ? ::fdatasync(fd) : ::fsync(fd);
    const int syncErrno = errno;
    ::close(fd);
    if (rc != 0) {
        error = std::string(dataOnly ? "fdatasync: " : "fsync: ") + std::strerror(syncErrno);
        return false;
    }
    return true;
}

} // namespace

bool SyncFileData(const std::string& path, std::string& error)
{
    return SyncPath(path, O_RDONLY, true, error);
}

bool SyncFolder(const std::string& path, std::string& error)
{
    return SyncPath(path, O_RDONLY | O_DIRECTORY, false, error);
}

}}}} // namespace KRVN::SDK::Zerc::Utility
