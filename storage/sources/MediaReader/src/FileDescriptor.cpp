// File access of the media-file reader.

#include "FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace KRVN {
namespace SDK {
namespace Quillon2 {

void ThrowIo(const char* what)
{
    throw std::ios_base::failure(what, std::make_error_code(std::io_errc::stream));
}

FileDescriptor::Impl::~Impl()
{
    if (fd >= 0)
        ::close(fd);
}

void FileDescriptor::open(const std::string& path, int64_t baseOffset)
{
    auto impl = std::make_shared<Impl>();
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    impl->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (impl->fd < 0)
        ThrowIo("failed opening file");
    struct stat st;
    if (::fstat(impl->fd, &st) != 0)
        ThrowIo("failed opening file");
    if (!S_ISREG(st.st_mode))
        ThrowIo("not a regular file (a FIFO, a device or a folder is no media file)");
    if (baseOffset < 0 || baseOffset > st.st_size)
        ThrowIo("failed seeking");
    impl->base = baseOffset;
    m_impl = std::move(impl);
}

size_t FileDescriptor::pread(void* buffer, size_t n, uint64_t position) const
{
    if (!is_open())
        ThrowIo("failed reading");
    if (position > uint64_t(INT64_MAX) - uint64_t(m_impl->base))
        return 0;
    for (;;) {
        ssize_t r = ::pread(m_impl->fd, buffer, n, off_t(position + uint64_t(m_impl->base)));
        if (r >= 0)
            return size_t(r);
        if (errno != EINTR)
            ThrowIo("failed reading");
    }
}

uint64_t FileDescriptor::size() const
{
    if (!is_open())
        ThrowIo("failed seeking");
    struct stat st;
    if (::fstat(m_impl->fd, &st) != 0)
        ThrowIo("failed seeking");
    return uint64_t(st.st_size) > uint64_t(m_impl->base) ? uint64_t(st.st_size) - uint64_t(m_impl->base) : 0;
}

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
