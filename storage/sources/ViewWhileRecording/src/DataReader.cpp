// File access of the growing-file reader.

#include "DataReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace KRVN {
namespace SDK {
namespace ViewWhileRecording {

IOException::IOException(const char* call, int error, const char* function, int line)
    : m_call(call), m_errno(error)
{
    m_text = std::string(call) + " failed (errno " + std::to_string(error) + ": " + std::strerror(error) + ") in " +
             function + ", ViewWhileRecording/src/DataReader:" + std::to_string(line);
}

NotRegularFile::NotRegularFile(const char* function, int line) : IOException("open", EINVAL, function, line)
{
    m_text = "not a regular file (a FIFO, a device or a folder is no recording) in " + std::string(function) +
             ", ViewWhileRecording/src/DataReader:" + std::to_string(line);
}

namespace {

// Bytes read ahead for small reads; a read of at least this many goes to the caller's buffer directly.
constexpr size_t kWindow = 4096;

// A descriptor of a regular file. O_NONBLOCK: opening a FIFO would wait for a writer that may never
// come; for a regular file it changes nothing.
int OpenRegular(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw IOException("open", errno, __PRETTY_FUNCTION__, __LINE__);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        throw IOException("fstat", e, __PRETTY_FUNCTION__, __LINE__);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw NotRegularFile(__PRETTY_FUNCTION__, __LINE__);
    }
    return fd;
}

}  // namespace

DataReader::DataReader(const std::string& path) : m_fd(OpenRegular(path)) {}

DataReader::~DataReader() { ::close(m_fd); }

size_t DataReader::ReadAt(uint64_t at, uint8_t* buffer, size_t n)
{
    if (at > uint64_t(INT64_MAX) || n > uint64_t(INT64_MAX) - at)
        throw IOException("fread", EINVAL, __PRETTY_FUNCTION__, __LINE__);
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(m_fd, buffer + got, n - got, off_t(at + got));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            throw IOException("fread", errno, __PRETTY_FUNCTION__, __LINE__);
        }
        if (r == 0)
            break;  // the end of what the writer has written so far
        got += size_t(r);
    }
    return got;
}

void DataReader::GetData(void* buffer, size_t n)
{
    if (n == 0)
        return;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    if (m_position >= m_windowStart && m_position - m_windowStart <= m_windowLength &&
        n <= m_windowLength - (m_position - m_windowStart)) {
        std::memcpy(out, m_window.data() + (m_position - m_windowStart), n);
        m_position += n;
        return;
    }
    if (n >= kWindow) {
        // A short read leaves the position where it was: the bytes got are read again once the file holds
        // the rest.
        if (ReadAt(m_position, out, n) < n)
            throw IOException("fread", 0, __PRETTY_FUNCTION__, __LINE__);
        m_position += n;
        return;
    }
    m_window.resize(kWindow);
    m_windowLength = 0;  // empty until the read below succeeds
    const size_t got = ReadAt(m_position, m_window.data(), kWindow);
    m_windowStart = m_position;
    m_windowLength = got;
    if (got < n)
        throw IOException("fread", 0, __PRETTY_FUNCTION__, __LINE__);
    std::memcpy(out, m_window.data(), n);
    m_position += n;
}

void DataReader::SetPosition(uint64_t p)
{
    if (p > uint64_t(INT64_MAX))
        throw IOException("fseek", EINVAL, __PRETTY_FUNCTION__, __LINE__);
    m_position = p;
}

uint64_t DataReader::Available()
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        throw IOException("fstat", errno, __PRETTY_FUNCTION__, __LINE__);
    const uint64_t size = st.st_size > 0 ? uint64_t(st.st_size) : 0;
    return size > m_position ? size - m_position : 0;
}

}  // namespace ViewWhileRecording
}  // namespace SDK
}  // namespace KRVN
