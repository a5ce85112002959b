#pragma once
// Sequential reader of a file that may still be growing: exact reads or an IOException, absolute
// positioning, and the bytes available behind the position (the file's size asked anew every time).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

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
    FILE* m_file = nullptr;
    FILE* m_sizer = nullptr;  // only asked for the file's size
    uint64_t m_position = 0;
    bool m_streamAhead = false;  // a short read moved the stream past the position
};

}  // namespace ViewWhileRecording
}  // namespace SDK
}  // namespace KRVN
