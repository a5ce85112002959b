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

// A stream on a regular file. O_NONBLOCK: opening a FIFO would wait for a writer that may never come;
// for a regular file it changes nothing.
FILE* OpenRegular(const std::string& path)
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
    FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        const int e = errno;
        ::close(fd);
        throw IOException("fdopen", e, __PRETTY_FUNCTION__, __LINE__);
    }
    return f;
}

}  // namespace

DataReader::DataReader(const std::string& path)
{
    m_file = OpenRegular(path);
    try {
        m_sizer = OpenRegular(path);
    } catch (...) {
        std::fclose(m_file);
        throw;
    }
}

DataReader::~DataReader()
{
    std::fclose(m_file);
    std::fclose(m_sizer);
}

void DataReader::GetData(void* buffer, size_t n)
{
    if (m_streamAhead) {
        // A short read left the stream behind the bytes it did get: bring it back to the position.
        if (fseeko(m_file, off_t(m_position), SEEK_SET) != 0)
            throw IOException("fseek", errno, __PRETTY_FUNCTION__, __LINE__);
        m_streamAhead = false;
    }
    if (n == 0)
        return;
    size_t got = std::fread(buffer, 1, n, m_file);
    if (got < n) {
        int e = std::ferror(m_file) ? errno : 0;
        std::clearerr(m_file);  // the file may grow: later reads must try again
        m_streamAhead = true;
        throw IOException("fread", e, __PRETTY_FUNCTION__, __LINE__);
    }
    m_position += n;
}

void DataReader::SetPosition(uint64_t p)
{
    if (p == m_position && !m_streamAhead)
        return;
    if (p > uint64_t(INT64_MAX))
        throw IOException("fseek", EINVAL, __PRETTY_FUNCTION__, __LINE__);
    int r = (p > m_position && !m_streamAhead) ? fseeko(m_file, off_t(p - m_position), SEEK_CUR)
                                                : fseeko(m_file, off_t(p), SEEK_SET);
    if (r != 0)
        throw IOException("fseek", errno, __PRETTY_FUNCTION__, __LINE__);
    m_streamAhead = false;
    m_position = p;
}

uint64_t DataReader::Available()
{
    if (fseeko(m_sizer, 0, SEEK_END) != 0)
        throw IOException("fseek", errno, __PRETTY_FUNCTION__, __LINE__);
    off_t size = ftello(m_sizer);
    if (size < 0)
        throw IOException("ftell", errno, __PRETTY_FUNCTION__, __LINE__);
    return uint64_t(size) > m_position ? uint64_t(size) - m_position : 0;
}

}  // namespace ViewWhileRecording
}  // namespace SDK
}  // namespace KRVN
