#pragma once
// Read-only file access of the media-file reader: a POSIX descriptor that can present a file from a base
// offset on (an ISO box sequence embedded in a larger file then looks like a whole file), and a big-endian
// data reader over it with its own position counter. Every failure is a std::ios_base::failure naming the
// failed step ("failed opening file", "not a regular file", "failed seeking", "failed reading", "bad read",
// "end of file"); only a regular file is opened, and the open never waits (a FIFO without a writer).

#include <cstdint>
#include <ios>
#include <memory>
#include <string>
#include <vector>

namespace KRVN {
namespace SDK {
namespace Quillon2 {

class FileDescriptor {
public:
    FileDescriptor() = default;
    FileDescriptor(const std::string& path, int64_t baseOffset) { open(path, baseOffset); }
    void open(const std::string& path, int64_t baseOffset);
    // Up to n bytes at position (relative to the base); 0 at the end of the file.
    size_t pread(void* buffer, size_t n, uint64_t position) const;
    // Bytes from the base to the end of the file.
    uint64_t size() const;
    int64_t baseOffset() const { return m_impl ? m_impl->base : 0; }
    bool is_open() const { return m_impl && m_impl->fd >= 0; }

private:
    struct Impl {
        int fd = -1;
        int64_t base = 0;
        ~Impl();
    };
    std::shared_ptr<Impl> m_impl;
};

[[noreturn]] void ThrowIo(const char* what);

template <class Device>
class DataReader {
public:
    // bufferSize: the bytes read at once for reads smaller than it; larger ones are read where they lie.
    explicit DataReader(Device device, size_t bufferSize = kBuffer)
        : m_device(std::move(device)), m_buffer(bufferSize)
    {
    }

    uint64_t Position() const { return m_position; }
    void Seek(uint64_t position) { m_position = position; }
    void Skip(uint64_t n) { m_position += n; }
    uint64_t Size() const { return m_device.size(); }
    const Device& device() const { return m_device; }

    // Exactly n bytes: "end of file" when none are left, "bad read" when fewer than n arrive.
    void Read(void* out, size_t n)
    {
        uint8_t* p = static_cast<uint8_t*>(out);
        size_t got = 0;
        while (got < n) {
            size_t step;
            if (n - got >= m_buffer.size()) {
                // Large blocks (samples) bypass the buffer: they are read where they lie, now.
                step = m_device.pread(p + got, n - got, m_position + got);
            } else {
                step = FromBuffer(p + got, n - got, m_position + got);
            }
            if (step == 0)
                break;
            got += step;
        }
        if (got < n)
            ThrowIo(got == 0 ? "end of file" : "bad read");
        m_position += n;
    }

    // Exactly n bytes read where they lie, past the buffer (samples: each is read once, and reading ahead
    // of one would only fetch bytes of other tracks).
    void ReadDirect(void* out, size_t n)
    {
        uint8_t* p = static_cast<uint8_t*>(out);
        size_t got = 0;
        while (got < n) {
            size_t step = m_device.pread(p + got, n - got, m_position + got);
            if (step == 0)
                break;
            got += step;
        }
        if (got < n)
            ThrowIo(got == 0 ? "end of file" : "bad read");
        m_position += n;
    }

    // The next n bytes (0 < n < the buffer's size) as a pointer into the buffer, which is filled from
    // the position when they are not all in it; they stay valid until the next read. nullptr, with the
    // position unmoved, when the file ends before them (Read then tells which error it is).
    const uint8_t* ReadBorrowed(size_t n)
    {
        if (n == 0 || n >= m_buffer.size())
            return nullptr;
        const uint64_t at = m_position;
        if (at < m_bufferAt || at - m_bufferAt > m_bufferLength || n > m_bufferLength - size_t(at - m_bufferAt)) {
            // Placed as FromBuffer places it: reading backwards, the window ends where this read ends.
            uint64_t from = at;
            if (m_bufferLength > 0 && at < m_bufferAt && m_bufferAt - at <= m_buffer.size())
                from = at + n > m_buffer.size() ? at + n - m_buffer.size() : 0;
            m_bufferAt = from;
            m_bufferLength = m_device.pread(m_buffer.data(), m_buffer.size(), from);
            if (n > m_bufferLength || at - from > m_bufferLength - n)
                return nullptr;
        }
        m_position += n;
        return m_buffer.data() + size_t(at - m_bufferAt);
    }

    uint8_t Get8u()
    {
        uint8_t b;
        Read(&b, 1);
        return b;
    }
    uint16_t Get16uSwap() { return uint16_t(Be(2)); }
    uint32_t Get24uSwap() { return uint32_t(Be(3)); }
    uint32_t Get32uSwap() { return uint32_t(Be(4)); }
    uint64_t Get64uSwap() { return Be(8); }

private:
    static constexpr size_t kBuffer = 16384;

    uint64_t Be(int n)
    {
        uint8_t b[8];
        Read(b, size_t(n));
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | b[i];
        return v;
    }

    size_t FromBuffer(uint8_t* out, size_t n, uint64_t at)
    {
        if (at < m_bufferAt || at >= m_bufferAt + m_bufferLength) {
            // Reading backwards from the last window: the new one ends where this read ends, so that
            // the data before it (the previous samples) comes from it too.
            uint64_t from = at;
            if (m_bufferLength > 0 && at < m_bufferAt && m_bufferAt - at <= m_buffer.size())
                from = at + n > m_buffer.size() ? at + n - m_buffer.size() : 0;
            m_bufferAt = from;
            m_bufferLength = m_device.pread(m_buffer.data(), m_buffer.size(), from);
            if (m_bufferLength == 0 || at >= m_bufferAt + m_bufferLength) {
                m_bufferLength = 0;
                return 0;
            }
        }
        size_t from = size_t(at - m_bufferAt);
        size_t step = std::min(n, m_bufferLength - from);
        std::copy(m_buffer.begin() + long(from), m_buffer.begin() + long(from + step), out);
        return step;
    }

    Device m_device;
    std::vector<uint8_t> m_buffer;
    uint64_t m_bufferAt = 0;
    size_t m_bufferLength = 0;
    uint64_t m_position = 0;
};

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
