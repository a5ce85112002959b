#pragma once
// Shared helpers of the file-input and protection tests: a database handle over a folder the set-up
// program prepared, source media files laid out as a storage lays them out, and their file records.
#include "ProviderTestSupport.h"
#include "ZercInputFile.h"

#include <sys/stat.h>

#include <fstream>
#include <random>

namespace zerc_test {

using namespace KRVN::SDK::Zerc;

inline TZERC_INPUTFILE_OPT InputOption(const std::string& location, const std::string& root,
                                       const std::string& friendly = "", bool perFile = false)
{
    TZERC_INPUTFILE_OPT o;
    std::memset(&o, 0, sizeof o);
    o.wSize = ZERC_SIZE_INPUT_FILE_FIRST;
    std::strncpy(o.szLocation, location.c_str(), sizeof o.szLocation - 1);
    std::strncpy(o.szFriendlyName, friendly.c_str(), sizeof o.szFriendlyName - 1);
    std::strncpy(o.szStorageRoot, root.c_str(), sizeof o.szStorageRoot - 1);
    o.bCommitPerFile = perFile ? 1 : 0;
    return o;
}

// A file record: record clock [recStart, recEnd] in zone +3600, camera clock shifted by `camShift` s.
inline TZERC_FILE_INFO FileRecord(const std::string& path, uint32_t recStart, uint32_t recEnd, int64_t camShift = 3600,
                                  uint32_t size = 0)
{
    TZERC_FILE_INFO f;
    std::memset(&f, 0, sizeof f);
    f.wSize = ZERC_SIZE_MEDIA_FILE_ENTRY;
    std::strncpy(f.szPath, path.c_str(), sizeof f.szPath - 1);
    f.tRecordStart = {recStart, 100};
    f.tRecordEnd = {recEnd, 900};
    f.tRecordZone.nTimeZoneOffset = 3600;
    f.tRecordZone.wTimeZoneIndex = 44;
    f.tRecordZone.bOffsetFormGiven = 1;
    f.tCameraStart = {uint32_t(recStart + camShift), 100};
    f.tCameraEnd = {uint32_t(recEnd + camShift), 900};
    f.tCameraZone = f.tRecordZone;
    f.dwFileSize = size;
    return f;
}

inline std::string RandomBytes(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = char(rng());
    return s;
}

inline void WriteBytes(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p.string(), std::ios::binary) << bytes;
}

inline std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline struct stat StatOf(const fs::path& p)
{
    struct stat st;
    std::memset(&st, 0, sizeof st);
    ::stat(p.c_str(), &st);
    return st;
}

inline uint32_t Sec(int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    const boost::gregorian::date d(year, month, day);
    return uint32_t((d - boost::gregorian::date(1970, 1, 1)).days()) * 86400u + hour * 3600u + minute * 60u + second;
}

// A handle over a prepared folder, a source storage "src" and a target storage "dst" below it.
class InputFixture : public HandleFixture {
protected:
    void SetUp() override
    {
        HandleFixture::SetUp();
        src = root("src");
        dst = root("dst");
    }
    // <src>/<date>/<folder>/<name> holding `bytes`; returns its record.
    TZERC_FILE_INFO source(const std::string& date, const std::string& name, uint32_t recStart, uint32_t recEnd,
                           int64_t camShift = 3600, const std::string& folder = "Cam01",
                           const std::string& bytes = "media bytes")
    {
        const fs::path p = fs::path(src) / date / folder / name;
        WriteBytes(p, bytes);
        return FileRecord(p.string(), recStart, recEnd, camShift, uint32_t(bytes.size()));
    }
    std::string dayDB(const std::string& root, const std::string& date, const std::string& folder = "Cam01",
                      const char* ext = "db")
    {
        return (fs::path(root) / date / folder / (date + "." + ext)).string();
    }
    void* first(const TZERC_INPUTFILE_OPT& o)
    {
        void* h = nullptr;
        EXPECT_EQ(Zerc_InputFileFirst(handle, &h, &o), 0);
        return h;
    }

    std::string src, dst;
};

} // namespace zerc_test
