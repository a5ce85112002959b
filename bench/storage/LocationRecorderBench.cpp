// Cost of recording camera streams into locations: 1, 16 and 64 locations (a thread each) on one database
// handle, each fed 1080p 8 Mbit/s H.264 (main video) plus G.711 A-law (audio 1) as fast as it takes them,
// to tmpfs and to disk, day databases in synchronous FULL and NORMAL, without and with a key, and beside
// them sync mode OFF (no synchronous writes of the day database, no sync of the closed media files and
// their folders): the price of the durable writes is FULL's and NORMAL's ratio to OFF. Beside it in
// the same run: as many ffmpeg processes cutting the same H.264 into MP4 segments (-c copy, CPU from their
// rusage) and, on disk, dd conv=fsync of the same byte count (the disk's limit). Each location count starts
// with an untimed round, and the day-database template exists before the clock starts, as in service.
//
// Usage: zerc_location_bench [disk folder] [tmpfs folder] [seconds of stream, default 20] [location counts,
//   default 1,16,64] [targets: disk, tmpfs or both, default both] (defaults: $TMPDIR or /var/tmp, /dev/shm).
//
// Where the time of a slow call goes: beside its wall time each video call records the calling thread's CPU
// time and its voluntary and involuntary context switches. A call that took more than 1 ms of wall time
// but switched only involuntarily was preempted (too many runnable threads for the cores); one that
// switched voluntarily waited for something (a lock, a page, the disk).

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <thread>

#include "LibavPeer.h"
#include "TestPaths.h"
#include "MediaFixture.h"
#include "ZercAdmin.h"
#include "ZercDBHandle.h"
#include "ZercDayDB.h"
#include "ZercLocation.h"

using namespace benchpeer;

namespace {

constexpr int32_t kZone = 3600;

// One video call: wall and thread CPU time in microseconds, context switches during it.
struct Call {
    float wall = 0, cpu = 0;
    uint16_t voluntary = 0, involuntary = 0;
};

double ThreadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

struct Stream {
    std::vector<_TMediaDataPacketInfoV3*> records;
    std::vector<EZERC_TRACK_TYPE> tracks;
    std::vector<bool> keyVideo;  // main video key frame
    uint64_t payload = 0;
    size_t video = 0;
};


void OnClose(void* user, const TZERC_FILE_INFO* info) { *static_cast<uint64_t*>(user) += info->dwFileSize; }

// One location fed the whole stream; the times of the video packets' calls go to nonKey and keyed.
bool RecordOne(t_zerc_db_handle* db, int index, const Stream& s, const std::string* key, uint64_t* bytes,
               std::vector<Call>* nonKey, std::vector<Call>* keyed)
{
    TZERC_LOC_OPENOPT open;
    std::memset(&open, 0, sizeof open);
    open.wSize = ZERC_SIZE_OPEN_LOCATION;
    std::snprintf(open.szLocation, sizeof open.szLocation, "LocBench%02d", index);
    std::snprintf(open.szFriendlyName, sizeof open.szFriendlyName, "Bench %d", index);
    open.dwFlags = ZERC_LOC_OPEN_RECORDING;
    t_zerc_loc_handle* loc = nullptr;
    if (Zerc_OpenLocation(db, &loc, &open) != 0)
        return false;
    bool ok = Zerc_SetLocRecordingOption(loc, eZercLocOptCloseFileCallback, reinterpret_cast<void*>(&OnClose),
                                         uint64_t(reinterpret_cast<uintptr_t>(bytes))) == 0;
    if (ok && key) {
        TZERC_LOC_ENCRYPTOPT k{};
        k.wSize = ZERC_SIZE_OPTION_RECORD;
        k.pbyKey = reinterpret_cast<const uint8_t*>(key->data());
        k.dwKeyLen = uint32_t(key->size());
        ok = Zerc_SetLocRecordingOption(loc, eZercLocOptEncryption, &k, 0) == 0;
    }
    for (size_t i = 0; ok && i < s.records.size(); ++i) {
        const _TMediaDataPacketInfoV3* p = s.records[i];
        TZERC_TIMEPOINT_TZDS t{};
        t.dwSec = p->localSeconds - kZone;
        t.dwMSec = p->milliseconds;
        t.nTimeZoneOffset = kZone;
        t.bOffsetFormGiven = 1;
        TZERC_REC_PACKET r{};
        r.wSize = ZERC_SIZE_REC_PACKET;
        r.ptPacket = const_cast<_TMediaDataPacketInfoV3*>(p);
        r.ptRecordTime = &t;
        const bool video = s.tracks[i] == eZercTrackMainVideo;
        rusage u0{}, u1{};
        double c0 = 0;
        if (video) {
            getrusage(RUSAGE_THREAD, &u0);
            c0 = ThreadCpuUs();
        }
        auto t0 = Clock::now();
        ZRESULT sc = Zerc_InputOneMediaPacket(loc, &r, s.tracks[i]);
        const double us = Seconds(t0, Clock::now()) * 1e6;
        if (video) {
            Call c;
            c.cpu = float(ThreadCpuUs() - c0);
            getrusage(RUSAGE_THREAD, &u1);
            c.wall = float(us);
            c.voluntary = uint16_t(std::min<long>(u1.ru_nvcsw - u0.ru_nvcsw, 65535));
            c.involuntary = uint16_t(std::min<long>(u1.ru_nivcsw - u0.ru_nivcsw, 65535));
            (s.keyVideo[i] ? keyed : nonKey)->push_back(c);
        }
        if (sc != 0) {
            std::fprintf(stderr, "location %d packet %zu: 0x%llx\n", index, i, (unsigned long long)sc);
            ok = false;
        }
    }
    return Zerc_CloseLocation(&loc) == 0 && ok;
}

// A shell command; true when it exits with 0.
bool Sh(const std::string& cmd)
{
    int status = -1;
    isomtest::RunCmd(cmd, &status);
    return status == 0;
}

double Percentile(std::vector<double>& v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

struct Result {
    Run run;
    uint64_t bytes = 0;
    double p50 = 0, p99 = 0, p99key = 0;
    double p99cpu = 0;           // thread CPU of the non-key calls
    size_t slow = 0;             // non-key calls over 1 ms of wall time
    size_t preempted = 0;        // ... of which switched only involuntarily
    size_t waited = 0;           // ... of which switched voluntarily
    double slowCpu = 0;          // mean CPU of the slow calls, microseconds
    double p99keyLater = 0;      // key frames after each location's first (which sets up its day database)
    double firstKeyMean = 0;     // the first key frames: mean wall and CPU, microseconds
    double firstKeyCpu = 0;
    size_t firstKeyWaited = 0;   // ... of which switched voluntarily
};

// A fresh work folder with its storage; n threads recording; CPU of the whole process; with flush the
// file system is synced before the clock stops.
Result Record(const std::string& work, int n, uint32_t sync, bool withKey, bool flush, const Stream& s)
{
    Result res;
    Sh("rm -rf '" + work + "'");
    const std::string storage = work + "/storage";
    if (!Sh("mkdir -p '" + storage + "' && '" + std::string(ZERC_MAKE_DATABASES) + "' '" + work + "' >/dev/null"))
        return res;
    TZERC_INIT_DATABASE init;
    std::memset(&init, 0, sizeof init);
    init.wSize = ZERC_SIZE_INIT_DATABASE;
    init.wVersion[0] = 14;
    init.dwFlags = ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE;
    t_zerc_db_handle* db = nullptr;
    if (Zerc_InitDatabase(&db, &init) != 0)
        return res;
    if (Zerc_SetStoragesDBPath(db, work.c_str()) != 0 || Zerc_ManageStorage(db, eZercStorageAdd, storage.c_str(), nullptr) != 0 ||
        Zerc_SetSyncMode(db, sync) != 0) {
        Zerc_ReleaseDatabase(&db);
        return res;
    }
    // A running recorder has its day-database template from its first day on: made here before the clock
    // starts, the locations' first key frames copy it as they would in service.
    if (KRVN::SDK::Zerc::Utility::CreateSQLiteDB(db, work + "/first-day.db") != 0) {
        Zerc_ReleaseDatabase(&db);
        return res;
    }
    const std::string key = "bench key 0123456789";
    std::vector<uint64_t> bytes(size_t(n), 0);
    std::vector<std::vector<Call>> nonKey(static_cast<size_t>(n)), keyed(static_cast<size_t>(n));
    std::vector<char> ok(size_t(n), 0);
    const double c0 = CpuSeconds();
    auto t0 = Clock::now();
    {
        std::vector<std::thread> threads;
        for (int i = 0; i < n; ++i)
            threads.emplace_back([&, i] {
                ok[size_t(i)] = RecordOne(db, i, s, withKey ? &key : nullptr, &bytes[size_t(i)], &nonKey[size_t(i)],
                                          &keyed[size_t(i)]);
            });
        for (auto& t : threads)
            t.join();
    }
    if (flush)  // on disk the clock stops when the files are on the disk, as dd's does
        Sh("sync -f '" + work + "'");
    Run r{Seconds(t0, Clock::now()), CpuSeconds() - c0};
    Zerc_ReleaseDatabase(&db);
    if (std::count(ok.begin(), ok.end(), 0) != 0)
        return res;
    std::vector<double> all, allKey, allCpu, laterKey;
    for (int i = 0; i < n; ++i) {
        res.bytes += bytes[size_t(i)];
        for (const Call& c : nonKey[size_t(i)]) {
            all.push_back(c.wall);
            allCpu.push_back(c.cpu);
            if (c.wall <= 1000)
                continue;
            ++res.slow;
            res.slowCpu += c.cpu;
            if (c.voluntary)
                ++res.waited;
            else if (c.involuntary)
                ++res.preempted;
        }
        for (size_t k = 0; k < keyed[size_t(i)].size(); ++k) {
            const Call& c = keyed[size_t(i)][k];
            allKey.push_back(c.wall);
            if (k > 0) {
                laterKey.push_back(c.wall);
                continue;
            }
            res.firstKeyMean += c.wall / n;
            res.firstKeyCpu += c.cpu / n;
            res.firstKeyWaited += c.voluntary != 0;
        }
    }
    if (res.slow)
        res.slowCpu /= double(res.slow);
    res.p99keyLater = Percentile(laterKey, 0.99);
    res.p50 = Percentile(all, 0.5);
    res.p99 = Percentile(all, 0.99);
    res.p99key = Percentile(allKey, 0.99);
    res.p99cpu = Percentile(allCpu, 0.99);
    res.run = r;
    return res;
}

// n ffmpeg processes at once, each cutting the input into MP4 segments in its own folder; CPU from their
// rusage; on disk every segment fsynced by the process's waiter before the clock stops.
Run Ffmpegs(const std::string& input, const std::string& dir, int n, bool sync)
{
    Sh("rm -rf '" + dir + "'");
    for (int i = 0; i < n; ++i)
        Sh("mkdir -p '" + dir + "/" + std::to_string(i) + "'");
    auto t0 = Clock::now();
    std::vector<pid_t> children;
    for (int i = 0; i < n; ++i) {
        pid_t child = fork();
        if (child < 0)
            return Run{};
        if (child == 0) {
            std::string out = dir + "/" + std::to_string(i) + "/f%03d.mp4";
            execlp("ffmpeg", "ffmpeg", "-v", "error", "-nostdin", "-f", "h264", "-i", input.c_str(), "-c", "copy", "-f",
                   "segment", "-segment_time", "164", "-segment_format", "mp4", out.c_str(), (char*)nullptr);
            _exit(127);
        }
        children.push_back(child);
    }
    double cpu = 0;
    bool ok = true;
    for (pid_t c : children) {
        int status = 0;
        rusage u{};
        ok = wait4(c, &status, 0, &u) == c && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
        cpu += double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }
    if (sync)
        Sh("sync -f '" + dir + "'");
    Run r{Seconds(t0, Clock::now()), cpu};
    Sh("rm -rf '" + dir + "'");
    return ok ? r : Run{};
}

}  // namespace

int main(int argc, char** argv)
{
    std::string diskBase = argc > 1 ? argv[1] : (getenv("TMPDIR") ? getenv("TMPDIR") : "/var/tmp");
    std::string shmBase = argc > 2 ? argv[2] : "/dev/shm";
    const unsigned seconds = argc > 3 ? unsigned(std::strtoul(argv[3], nullptr, 10)) : 20;
    std::vector<int> counts;
    for (const char* c = argc > 4 ? argv[4] : "1,16,64"; *c;) {
        char* end = nullptr;
        const long v = std::strtol(c, &end, 10);
        if (end == c || v < 1 || v > 1024) {
            std::fprintf(stderr, "location counts: a comma-separated list of numbers from 1 to 1024\n");
            return 1;
        }
        counts.push_back(int(v));
        c = *end == ',' ? end + 1 : end;
    }
    const std::string only = argc > 5 ? argv[5] : "both";
    if (only != "disk" && only != "tmpfs" && only != "both") {
        std::fprintf(stderr, "targets: disk, tmpfs or both\n");
        return 1;
    }
    isomtest::TempDir shm(shmBase.c_str()), disk(diskBase.c_str());
    if (shm.path().empty() || disk.path().empty()) {
        std::fprintf(stderr, "cannot make temp folders under %s and %s\n", shmBase.c_str(), diskBase.c_str());
        return 1;
    }
    std::printf("media: 1080p H.264 at 8 Mbit/s and G.711 A-law, %u s (made with ffmpeg on first use) ...\n", seconds);
    std::fflush(stdout);
    // Camera time starting two minutes ago (moved back where it would cross a local midnight).
    uint32_t start = uint32_t(std::time(nullptr)) - 120 + kZone;
    if (start % 86400 > 86400 - 60 - seconds)
        start -= 120 + seconds;
    mediatest::Feed feed(start);
    std::string why;
    if (!feed.AddVideo(0, mediatest::Clip::H264Hd, false, size_t(seconds) * 25, &why) ||
        !feed.AddAudio(1, mediatest::Clip::Alaw, double(seconds), &why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    Stream s;
    for (mediatest::Fed* f : feed.Interleaved()) {
        s.records.push_back(f->record());
        s.tracks.push_back(f->stream == 0 ? eZercTrackMainVideo : eZercTrackAudio1);
        s.keyVideo.push_back(f->stream == 0 && f->key);
        s.payload += f->payload.size();
        s.video += f->stream == 0;
    }
    // ffmpeg's input: the same H.264 elementary stream.
    const std::string input = shm.file("s.h264");
    {
        std::ofstream out(input, std::ios::binary);
        for (mediatest::Fed* f : feed.Stream(0))
            out.write(reinterpret_cast<const char*>(f->payload.data()), std::streamsize(f->payload.size()));
    }
    std::printf("input per location: %zu packets (%zu video), %.1f MB of payload\n", s.records.size(), s.video,
                s.payload / 1e6);

    struct Target {
        const char* name;
        std::string dir;
        bool disk;
    } targets[] = {{"tmpfs", shm.path(), false}, {"disk", disk.path(), true}};
    for (const Target& t : targets)
        for (int n : counts) {
            if (only != "both" && only != t.name)
                continue;
            Run f = Ffmpegs(input, t.dir + "/ff", n, t.disk);
            if (f.wall < 0) {
                std::fprintf(stderr, "ffmpeg failed\n");
                return 1;
            }
            const double ffCpuPacket = f.cpu / (double(n) * double(s.video));
            std::printf("\n[%s, %d location%s]  ffmpeg x%d: %.3f s, %.2f us CPU/packet (video only)\n", t.name, n,
                        n > 1 ? "s" : "", n, f.wall, ffCpuPacket * 1e6);
            // An untimed round first: the heap of a recorder in service has grown to its buffers already.
            if (Record(t.dir + "/zerc", n, 2, false, false, s).run.wall < 0) {
                std::fprintf(stderr, "%s: the warm-up recording failed\n", t.name);
                return 1;
            }
            Sh("rm -rf '" + t.dir + "/zerc'");
            static const char* const kModes[] = {nullptr, "FULL", "NORMAL", "OFF"};
            Run runs[4][2];  // by sync mode, without and with a key
            for (uint32_t sync : {1u, 2u, 3u})
                for (bool withKey : {false, true}) {
                    Result r = Record(t.dir + "/zerc", n, sync, withKey, t.disk, s);
                    runs[sync][withKey] = r.run;
                    if (r.run.wall < 0) {
                        std::fprintf(stderr, "%s: a recording failed\n", t.name);
                        return 1;
                    }
                    const double packets = double(n) * double(s.records.size());
                    const double cpuPacket = r.run.cpu / packets;
                    const double mbs = r.bytes / r.run.wall / 1e6;
                    std::printf("  %-6s %-8s %9.0f packets/s %8.1f MB/s %6.3f s CPU/stream %6.2f us CPU/packet"
                                "  p50 %6.1f us p99 %7.1f us (key p99 %7.1f)  CPU/packet / ffmpeg = %.2f\n",
                                kModes[sync], withKey ? "key" : "no key", packets / r.run.wall, mbs,
                                r.run.cpu / n, cpuPacket * 1e6, r.p50, r.p99, r.p99key, cpuPacket / ffCpuPacket);
                    std::printf("         non-key calls: CPU p99 %6.1f us; over 1 ms: %zu, preempted %zu, waited %zu, "
                                "mean CPU %.1f us\n",
                                r.p99cpu, r.slow, r.preempted, r.waited, r.slowCpu);
                    std::printf("         key frames: first of each location %.1f ms wall, %.1f ms CPU, %zu of %d waited; "
                                "later ones p99 %.1f ms\n",
                                r.firstKeyMean / 1e3, r.firstKeyCpu / 1e3, r.firstKeyWaited, n, r.p99keyLater / 1e3);
                    if (t.disk && n == 64) {
                        Run d = Dd(t.dir + "/dd.bin", r.bytes, true, 1);
                        ::unlink((t.dir + "/dd.bin").c_str());
                        if (d.wall > 0) {
                            const double dMBs = double((r.bytes >> 20) << 20) / d.wall / 1e6;
                            std::printf("         dd conv=fsync same bytes %8.1f MB/s; recorder / dd = %.2f (goal >= 0.90)\n",
                                        dMBs, mbs / dMBs);
                        }
                    }
                    Sh("rm -rf '" + t.dir + "/zerc'");
                }
            // The durable writes' price: wall time (the inverse of the throughput) and CPU against OFF.
            for (uint32_t sync : {1u, 2u})
                for (int withKey : {0, 1})
                    std::printf("  %-6s / OFF %-6s  wall %.3f  CPU %.3f  (goal: wall <= 1.10)\n", kModes[sync],
                                withKey ? "key" : "no key", runs[sync][withKey].wall / runs[3][withKey].wall,
                                runs[sync][withKey].cpu / runs[3][withKey].cpu);
        }
    return 0;
}
