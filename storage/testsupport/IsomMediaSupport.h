#pragma once
// Support for tests and benchmarks of media files (no test framework needed): temp folders, Annex-B
// splitting, and helpers that run ffmpeg / ffprobe / mediainfo.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace isomtest {

using Bytes = std::vector<uint8_t>;

inline uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
inline uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
inline uint64_t Be64(const uint8_t* p) { return uint64_t(Be32(p)) << 32 | Be32(p + 4); }

inline std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

inline std::string RunCmd(const std::string& cmd, int* status = nullptr)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int st = pclose(p);
    if (status)
        *status = st;
    return out;
}

inline bool HaveTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A temp folder removed at the end of the test.
class TempDir {
public:
    explicit TempDir(const char* base = nullptr)
    {
        std::string tmpl = std::string(base ? base : (getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp")) + "/isomtest-XXXXXX";
        std::vector<char> b(tmpl.begin(), tmpl.end());
        b.push_back(0);
        if (mkdtemp(b.data()))
            m_path = b.data();
    }
    ~TempDir()
    {
        if (!m_path.empty())
            std::system(("rm -rf " + Quote(m_path)).c_str());
    }
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// In one read of the file's size: a byte at a time, the clips of the media fixture took seconds of every
// sanitizer test that reads them.
inline Bytes ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f)
        return {};
    const std::streamoff size = f.tellg();
    Bytes data(size > 0 ? size_t(size) : 0);
    f.seekg(0);
    if (!data.empty() && !f.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size())))
        data.resize(size_t(f.gcount()));
    return data;
}

// ---------------------------------------------------------------- H.264 helpers

struct Nal {
    size_t begin, end;
};

inline std::vector<Nal> SplitAnnexB(const Bytes& s, size_t from = 0, size_t to = SIZE_MAX)
{
    if (to > s.size())
        to = s.size();
    std::vector<Nal> v;
    size_t i = from, start = SIZE_MAX;
    while (i + 3 <= to) {
        if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
            if (start != SIZE_MAX) {
                size_t e = i;
                while (e > start && s[e - 1] == 0)
                    --e;
                v.push_back({start, e});
            }
            i += 3;
            start = i;
        } else {
            ++i;
        }
    }
    if (start != SIZE_MAX && start < to)
        v.push_back({start, to});
    return v;
}

// The picture units of an Annex-B payload, each behind a start code, without delimiters and parameter
// sets: how recorded video compares with what was fed (the readers put parameter sets in front of key
// frames and the recorder keeps no delimiters, neither of which changes the picture).
inline Bytes PictureUnits(const uint8_t* data, size_t size)
{
    const Bytes s(data, data + size);
    Bytes out;
    for (const Nal& n : SplitAnnexB(s)) {
        const uint8_t type = n.end > n.begin ? s[n.begin] & 0x1F : 0;
        if (type == 9 || type == 7 || type == 8)
            continue;
        out.insert(out.end(), {0, 0, 0, 1});
        out.insert(out.end(), s.begin() + long(n.begin), s.begin() + long(n.end));
    }
    return out;
}

struct AccessUnit {
    Bytes avcc;      // length-prefixed
    bool key = false;
};

// Splits an Annex-B stream with access-unit delimiters into length-prefixed access units.
inline std::vector<AccessUnit> AccessUnits(const Bytes& s, Bytes* sps, Bytes* pps)
{
    std::vector<AccessUnit> aus;
    for (const Nal& n : SplitAnnexB(s)) {
        uint8_t type = s[n.begin] & 31;
        if (type == 9 || aus.empty())
            aus.emplace_back();
        AccessUnit& au = aus.back();
        uint32_t len = uint32_t(n.end - n.begin);
        au.avcc.push_back(uint8_t(len >> 24)), au.avcc.push_back(uint8_t(len >> 16));
        au.avcc.push_back(uint8_t(len >> 8)), au.avcc.push_back(uint8_t(len));
        au.avcc.insert(au.avcc.end(), s.begin() + n.begin, s.begin() + n.end);
        if (type == 5)
            au.key = true;
        if (type == 7 && sps && sps->empty())
            sps->assign(s.begin() + n.begin, s.begin() + n.end);
        if (type == 8 && pps && pps->empty())
            pps->assign(s.begin() + n.begin, s.begin() + n.end);
    }
    return aus;
}

// Test media made with ffmpeg at test time: H.264 without B-frames, headers at every key frame and
// access-unit delimiters; G.711 A-law at 8 kHz.
inline bool MakeH264(const std::string& path, int frames, int gop, const char* size = "320x240", int rate = 25,
                     const char* extra = "")
{
    std::string cmd = "ffmpeg -v error -y -f lavfi -i testsrc2=size=" + std::string(size) + ":rate=" +
                      std::to_string(rate) + " -frames:v " + std::to_string(frames) +
                      " -c:v libx264 -preset ultrafast -bf 0 -g " + std::to_string(gop) +
                      " -x264-params repeat-headers=1:aud=1 " + extra + " -f h264 " + Quote(path) + " 2>&1";
    return std::system(cmd.c_str()) == 0;
}

inline bool MakeAlaw(const std::string& path, double seconds)
{
    std::string cmd = "ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=8000 -t " +
                      std::to_string(seconds) + " -ac 1 -c:a pcm_alaw -f alaw " + Quote(path) + " 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// The hash column of framemd5 lines of one stream.
inline std::vector<std::string> FrameHashes(const std::string& out, int stream = 0)
{
    std::vector<std::string> v;
    std::stringstream ss(out);
    std::string line;
    while (std::getline(ss, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (std::atoi(line.c_str()) != stream)
            continue;
        size_t c = line.rfind(',');
        if (c != std::string::npos)
            v.push_back(line.substr(c + 1));
    }
    return v;
}

}  // namespace isomtest
