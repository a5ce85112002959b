#pragma once
// Sequential reader of a file that may still be growing: exact reads or an IOException, absolute
// positioning, and the bytes available behind the position (the file's size asked anew every time).
// Reads go through pread at the position and the size through fstat: a position change costs no call,
// a large read lands in the caller's buffer directly, and nothing is read to learn the size. Small reads
// (the records' bits, byte by byte) are served from a window read ahead, which holds only the bytes the
// file had when it was read: the writer appends behind them (its one overwrite, the media data box's
// size when it finishes, lies in the header read at the open), so no byte in it goes stale, and a byte
// not in the file then is read again from the file.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace KRVN {
namespace SDK {
namespace ViewWhileRecording {

// The file does not have the expected structure (yet).
class ViewWhileRecException : public std::exception {
public:
    const char* what() const noexcept override { return "view-while-recording structure"; }
};

// A file call failed (or a read came up short): the call's name, errno, where.
class IOException : public std::exception {
public:
    IOException(const char* call, int error, const char* function, int line);
    const char* what() const noexcept override { return m_text.c_str(); }
    const char* call() const noexcept { return m_call; }
    int error() const noexcept { return m_errno; }

protected:
    std::string m_text;

private:
    const char* m_call;
    int m_errno;
};

// The path names no regular file (a FIFO, a device, a folder): refused before a read could block.
class NotRegularFile : public IOException {
public:
    NotRegularFile(const char* function, int line);
};

class DataReader {
public:
    // Opens a regular file only (NotRegularFile otherwise), without waiting: IOException ("open").
    explicit DataReader(const std::string& path);
    ~DataReader();
    DataReader(const DataReader&) = delete;
    DataReader& operator=(const DataReader&) = delete;

    // Exactly n bytes or IOException ("fread"); the position stays where it was on failure.
    void GetData(void* buffer, size_t n);
    void SetPosition(uint64_t position);
    uint64_t Position() const { return m_position; }
    // Current file size minus the position (0 when the file is shorter than the position).
    uint64_t Available();

private:
    // Reads up to n bytes at `at` (fewer only at the end of the file): their count, or IOException.
    size_t ReadAt(uint64_t at, uint8_t* buffer, size_t n);

    int m_fd = -1;
    uint64_t m_position = 0;
    std::vector<uint8_t> m_window;  // bytes of the file from m_windowStart, as many as were there
    uint64_t m_windowStart = 0;
    size_t m_windowLength = 0;
};

}  // namespace ViewWhileRecording
}  // namespace SDK
}  // namespace KRVN
