// Throughput of the ISO media writer: a 60 s 1080p 8 Mbit/s H.264 stream (made with ffmpeg/libx264 at
// start) plus G.711, written to tmpfs and to disk; beside it ffmpeg's MP4 muxer remuxing the same stream
// and dd writing the same byte count (the disk's limit). Prints MB/s, packets/s and the ratios.
//
// Usage: isom_writer_bench [disk folder] [tmpfs folder]   (defaults: the build's temp folder, /dev/shm)

#include "IsomMediaSupport.h"
#include "isom_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace isomtest;
using Clock = std::chrono::steady_clock;

namespace {

struct Media {
    std::vector<AccessUnit> video;
    std::vector<Bytes> audio;
    Bytes sps, pps;
    size_t packets() const { return video.size() + audio.size(); }
};

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void SyncFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

uint64_t FileSize(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? uint64_t(st.st_size) : 0;
}

// One recording through the writer; returns seconds (including fsync when asked).
double WriteOnce(const Media& m, const std::string& path, bool sync)
{
    ::unlink(path.c_str());
    auto t0 = Clock::now();
    ISOM_HANDLE h = nullptr;
    ISOM_INIT_PARAM p{};
    p.version = ISOM_VERSION_WORD;
    p.mode = 1;
    p.brand = ISOM_BRAND_MP4;
    p.sizeLimit = 0xFFFFFFFFu;
    if (ISOM_Initial(&h, &p) != ZERC_OK || ISOM_SetOption(h, ISOM_OPT_PATH, path.c_str()) != ZERC_OK)
        return -1;
    Bytes vconf = ConfH264(1, 1920, 1080, m.sps, m.pps), aconf = ConfG711(2);
    ISOM_NewTrack2(h, vconf.data(), nullptr);
    ISOM_NewTrack2(h, aconf.data(), nullptr);
    const uint64_t base = 1700000000ull * 1000000ull;
    uint32_t lo, hi;
    size_t a = 0;
    Bytes rec;
    for (size_t i = 0; i < m.video.size(); ++i) {
        uint64_t vt = base + i * 40000;
        rec = SampleHeader("H264", 1, uint32_t(vt / 1000000), uint32_t(vt % 1000000), m.video[i].key,
                           uint32_t(m.video[i].avcc.size()));
        if (ISOM_AddSample3(h, rec.data(), m.video[i].avcc.data(), &lo, &hi) != ZERC_OK)
            return -1;
        for (int k = 0; k < 2 && a < m.audio.size(); ++k, ++a) {
            uint64_t at = vt + k * 20000;
            rec = SampleHeader("G711", 2, uint32_t(at / 1000000), uint32_t(at % 1000000), true, 160);
            if (ISOM_AddSample3(h, rec.data(), m.audio[a].data(), &lo, &hi) != ZERC_OK)
                return -1;
        }
    }
    if (ISOM_WriteToFile2(h, &lo, &hi) != ZERC_OK)
        return -1;
    ISOM_Release(&h);
    if (sync)
        SyncFile(path);
    return Seconds(t0, Clock::now());
}

double Timed(const std::string& cmd)
{
    auto t0 = Clock::now();
    if (std::system(cmd.c_str()) != 0)
        return -1;
    return Seconds(t0, Clock::now());
}

template <class F>
double Best(int runs, F f)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        double s = f();
        if (s < 0)
            return -1;
        best = std::min(best, s);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string diskBase = argc > 1 ? argv[1] : (getenv("TMPDIR") ? getenv("TMPDIR") : "/var/tmp");
    std::string shmBase = argc > 2 ? argv[2] : "/dev/shm";
    TempDir work(shmBase.c_str()), disk(diskBase.c_str());
    if (work.path().empty() || disk.path().empty()) {
        std::fprintf(stderr, "cannot make temp folders under %s and %s\n", shmBase.c_str(), diskBase.c_str());
        return 1;
    }
    std::string src = work.file("s.h264"), alawPath = work.file("s.alaw");
    std::printf("making 60 s of 1080p H.264 at 8 Mbit/s and G.711 with ffmpeg ...\n");
    std::fflush(stdout);
    if (!MakeH264(src, 1500, 50, "1920x1080", 25, "-threads 4 -b:v 8M -maxrate 8M -bufsize 8M") ||
        !MakeAlaw(alawPath, 60.0)) {
        std::fprintf(stderr, "ffmpeg with libx264 is needed\n");
        return 1;
    }
    Media m;
    m.video = AccessUnits(ReadFile(src), &m.sps, &m.pps);
    Bytes alaw = ReadFile(alawPath);
    for (size_t at = 0; at + 160 <= alaw.size(); at += 160)
        m.audio.emplace_back(alaw.begin() + at, alaw.begin() + at + 160);
    uint64_t inputBytes = FileSize(src) + alaw.size();
    std::printf("input: %zu video + %zu audio packets, %.1f MB\n", m.video.size(), m.audio.size(), inputBytes / 1e6);

    const int runs = 3;
    struct Target {
        const char* name;
        std::string dir;
        bool sync;
    } targets[] = {{"tmpfs", work.path(), false}, {"disk", disk.path(), true}};
    for (const Target& t : targets) {
        std::string out = t.dir + "/w.mp4", ff = t.dir + "/f.mp4", dd = t.dir + "/dd.bin";
        double w = Best(runs, [&] { return WriteOnce(m, out, t.sync); });
        uint64_t bytes = FileSize(out);
        std::string ffcmd = "ffmpeg -v error -y -f h264 -i " + Quote(src) + " -c copy -f mp4 " + Quote(ff) +
                            (t.sync ? " && sync -d " + Quote(ff) : std::string());
        double f = Best(runs, [&] { return Timed(ffcmd); });
        uint64_t ffBytes = FileSize(ff);
        std::string ddcmd = "dd if=/dev/zero of=" + Quote(dd) + " bs=1M count=" + std::to_string(bytes >> 20) +
                            " status=none" + (t.sync ? " conv=fsync" : "");
        double d = Best(runs, [&] { return Timed(ddcmd); });
        double ddBytes = double((bytes >> 20) << 20);
        if (w < 0 || f < 0 || d < 0) {
            std::fprintf(stderr, "%s: a run failed\n", t.name);
            return 1;
        }
        double wMBs = bytes / w / 1e6, fMBs = ffBytes / f / 1e6, dMBs = ddBytes / d / 1e6;
        std::printf("\n[%s]%s\n", t.name, t.sync ? " (each run ends with fsync)" : "");
        std::printf("  writer          %8.1f MB/s  %10.0f packets/s  (%.3f s, %.1f MB)\n", wMBs, m.packets() / w, w,
                    bytes / 1e6);
        std::printf("  ffmpeg mp4 mux  %8.1f MB/s  %10.0f packets/s  (%.3f s, video only, process included)\n", fMBs,
                    m.video.size() / f, f);
        std::printf("  dd same bytes   %8.1f MB/s                        (%.3f s)\n", dMBs, d);
        std::printf("  writer / ffmpeg = %.2fx (MB/s), writer / dd = %.2f\n", wMBs / fMBs, wMBs / dMBs);
    }
    return 0;
}
