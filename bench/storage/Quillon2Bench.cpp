// Cost of recording through libQuillon2's recording class: 60 s of 1080p 8 Mbit/s H.264 (the fixture's
// 20 s clip three times) plus AAC, fed as camera packets in queue mode (flags 0) and write-through
// (flags 4), rotating every 50 MiB, to tmpfs and to disk (every finished file fsynced). Beside it in the
// same run: ffmpeg cutting the same H.264 into 50 s MP4 segments (-c copy, CPU from its rusage; every
// segment fsynced on disk), libavformat's MP4 muxer in this process fed the same video packets from memory
// (the ffmpeg figures are mostly the program's start-up), and dd conv=fsync of our byte count on the disk. Last, the queue's peak
// memory while it holds a 250-frame group of pictures at 16 Mbit/s, with packets the caller lends
// (copied) and packets with a function table (referenced).
//
// Usage: quillon2_bench [disk folder] [tmpfs folder] [keep folder]   (defaults: $TMPDIR or /var/tmp, /dev/shm,
// none). With a keep folder the recording class's files of every row are copied there.

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fstream>

#include "LibavPeer.h"
#include "MediaFixture.h"
#include "Quillon2.h"

using namespace benchpeer;
using KRVN::SDK::Quillon2::CQuillon2;

namespace {

constexpr uint32_t kRotateBytes = 50u << 20;

struct Files {
    std::string dir;
    bool sync = false;
    unsigned serial = 0;
    std::vector<std::string> names;
    uint64_t bytes = 0;
    std::string Next()
    {
        names.push_back(dir + "/q" + std::to_string(serial++) + ".mp4");
        return names.back();
    }
    void Finished()
    {
        if (sync)
            SyncFile(names.back());
        bytes += FileSize(names.back());
    }
    static long Callback(void* user, char* path, t_quillon_close_file_info*)
    {
        auto* self = static_cast<Files*>(user);
        self->Finished();
        std::snprintf(path, 1024, "%s", self->Next().c_str());
        return 0;
    }
};

// Removes the previous run's files (before the clock starts).
void Clear(Files& files)
{
    for (const auto& n : files.names)
        ::unlink(n.c_str());
    files.names.clear();
    files.bytes = 0;
}

bool Record(const std::vector<mediatest::Fed*>& packets, Files& files, unsigned flags)
{
    Clear(files);
    try {
        CQuillon2 q(kRotateBytes, ~0u, &Files::Callback, &files);
        q.StartRecording(files.Next(), flags);
        for (mediatest::Fed* f : packets)
            q.InputPacket(f->stream, f->record());
        q.StopRecording(nullptr, false);
        files.Finished();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "recording failed: %s\n", e.what());
        return false;
    }
    return true;
}

// ffmpeg as the named peer: wall time and the CPU of the child from its rusage.
Run Ffmpeg(const std::string& input, const std::string& dir, bool sync, int runs)
{
    Run best;
    for (int i = 0; i < runs; ++i) {
        isomtest::RunCmd("rm -f '" + dir + "'/f*.mp4");
        auto t0 = Clock::now();
        pid_t child = fork();
        if (child < 0)
            return Run{};
        if (child == 0) {
            std::string out = dir + "/f%03d.mp4";
            execlp("ffmpeg", "ffmpeg", "-v", "error", "-nostdin", "-f", "h264", "-i", input.c_str(), "-c", "copy", "-f",
                   "segment", "-segment_time", "50", "-segment_format", "mp4", out.c_str(), (char*)nullptr);
            _exit(127);
        }
        int status = 0;
        rusage u{};
        if (wait4(child, &status, 0, &u) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return Run{};
        if (sync)
            for (int k = 0; k < 100; ++k) {
                char name[32];
                std::snprintf(name, sizeof name, "/f%03d.mp4", k);
                if (FileSize(dir + name) == 0)
                    break;
                SyncFile(dir + name);
            }
        Run r{Seconds(t0, Clock::now()), double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                                             double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6};
        if (best.wall < 0 || r.wall < best.wall)
            best = r;
    }
    return best;
}

// Peak heap bytes in use while a queue-mode recording holds one group of pictures of 250 frames at
// 16 Mbit/s (80 kB a frame); the file itself gets nothing until the next key frame.
void QueueMemory(const std::string& dir)
{
    const size_t frames = 250, frameBytes = 16000000 / 8 / 25;
    mediatest::Feed gop;
    mediatest::Bytes payload(frameBytes, 0x5A);
    payload[0] = payload[1] = payload[2] = 0, payload[3] = 1;
    for (size_t i = 0; i < frames; ++i)
        gop.Add(0, "h264", i == 0, 40 * i, payload, {0, 0, 0, 0});
    for (bool lent : {true, false}) {
        auto packets = gop.Interleaved();
        for (mediatest::Fed* f : packets)
            f->withTable = !lent;
        const size_t base = mallinfo2().uordblks;
        size_t peak = base;
        {
            CQuillon2 q(~0u, ~0u, nullptr, nullptr);
            q.StartRecording(dir + "/gop.mp4", 0);
            for (mediatest::Fed* f : packets) {
                q.InputPacket(0, f->record());
                peak = std::max(peak, size_t(mallinfo2().uordblks));
            }
            q.StopRecording(nullptr, true);  // the group stays queued; the destructor releases it
        }
        ::unlink((dir + "/gop.mp4").c_str());
        const double payloadMB = double(frames * frameBytes) / 1e6;
        std::printf("  %-34s peak %7.2f MB for %.1f MB of payload (%.3f x)\n",
                    lent ? "lent records (copied into the queue)" : "records with a function table", (peak - base) / 1e6,
                    payloadMB, (peak - base) / 1e6 / payloadMB);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::string diskBase = argc > 1 ? argv[1] : (getenv("TMPDIR") ? getenv("TMPDIR") : "/var/tmp");
    std::string shmBase = argc > 2 ? argv[2] : "/dev/shm";
    std::string keep = argc > 3 ? argv[3] : "";
    isomtest::TempDir shm(shmBase.c_str()), disk(diskBase.c_str());
    if (shm.path().empty() || disk.path().empty()) {
        std::fprintf(stderr, "cannot make temp folders under %s and %s\n", shmBase.c_str(), diskBase.c_str());
        return 1;
    }
    std::printf("media: 1080p H.264 at 8 Mbit/s and AAC, 20 s three times (made with ffmpeg on first use) ...\n");
    std::fflush(stdout);
    mediatest::Feed base;
    std::string why;
    if (!base.AddVideo(0, mediatest::Clip::H264Hd, false, 0, &why) || !base.AddAudio(1, mediatest::Clip::AAC, 20, &why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    const int laps = 3;
    const uint64_t start = base.Interleaved().front()->TimeMs();
    mediatest::Feed feed;
    for (int lap = 0; lap < laps; ++lap)
        for (mediatest::Fed* f : base.Interleaved()) {
            const bool video = f->stream == 0;
            feed.Add(f->stream, video ? "h264" : "aac ", f->key, f->TimeMs() - start + 20000u * lap, f->payload,
                     video ? mediatest::Bytes{0, 0, 0, 0} : mediatest::AudioWord(48000, 1, uint16_t(f->payload.size())));
        }
    auto packets = feed.Interleaved();
    uint64_t payloadBytes = 0;
    for (mediatest::Fed* f : packets)
        payloadBytes += f->payload.size();
    // ffmpeg's input: the same H.264 elementary stream, three times.
    const std::string input = shm.file("s.h264");
    {
        mediatest::Bytes clip = isomtest::ReadFile(mediatest::ClipPath(mediatest::Clip::H264Hd));
        std::ofstream out(input, std::ios::binary);
        for (int lap = 0; lap < laps; ++lap)
            out.write(reinterpret_cast<const char*>(clip.data()), std::streamsize(clip.size()));
    }
    std::vector<Packet> video;
    for (mediatest::Fed* f : feed.Stream(0))
        video.push_back(Packet{0, f->payload.data(), f->payload.size(), int64_t(f->TimeMs() - start), f->key});
    const std::vector<uint8_t> extradata = ParameterSets(feed.Stream(0)[0]->payload);
    std::printf("input: %zu packets (%zu video), %.1f MB of payload; rotation every 50 MiB\n", packets.size(),
                feed.Stream(0).size(), payloadBytes / 1e6);

    const int runs = 3;  // best of three: the machine is shared
    const double n = double(packets.size()), nVideo = double(feed.Stream(0).size());
    struct Target {
        const char* name;
        std::string dir;
        bool sync;
    } targets[] = {{"tmpfs", shm.path(), false}, {"disk", disk.path(), true}};
    for (const Target& t : targets) {
        Run f = Ffmpeg(input, t.dir, t.sync, runs);
        Run l = Best(runs, [&] { return LibavMux(t.dir + "/l.mp4", video, 1920, 1080, extradata, t.sync); },
                     [&] { ::unlink((t.dir + "/l.mp4").c_str()); });
        ::unlink((t.dir + "/l.mp4").c_str());
        if (f.wall < 0 || l.wall < 0) {
            std::fprintf(stderr, "%s: a peer failed\n", t.name);
            return 1;
        }
        for (unsigned flags : {0u, 4u}) {
            Files files;
            files.dir = t.dir;
            files.sync = t.sync;
            Run q = Best(runs, [&] { return Record(packets, files, flags); }, [&] { Clear(files); });
            if (q.wall < 0) {
                std::fprintf(stderr, "%s: a run failed\n", t.name);
                return 1;
            }
            for (size_t i = 0; i < files.names.size(); ++i) {
                std::string name = std::string(t.name) + (flags ? "-through-" : "-queue-") + std::to_string(i) + ".mp4";
                if (!Keep(keep, files.names[i], name)) {
                    std::fprintf(stderr, "cannot copy %s to %s\n", files.names[i].c_str(), keep.c_str());
                    return 1;
                }
            }
            const double qMBs = files.bytes / q.wall / 1e6;
            std::printf("\n[%s, %s]%s\n", t.name, flags ? "write-through" : "queue mode",
                        t.sync ? " (every file fsynced)" : "");
            std::printf("  CQuillon2   %9.0f packets/s  %6.2f us CPU/packet  %8.1f MB/s  (%.3f s, %zu files, %.1f MB)\n",
                        n / q.wall, q.cpu / n * 1e6, qMBs, q.wall, files.names.size(), files.bytes / 1e6);
            std::printf("  ffmpeg      %9.0f packets/s  %6.2f us CPU/packet               (%.3f s, video only)\n",
                        nVideo / f.wall, f.cpu / nVideo * 1e6, f.wall);
            std::printf("  libavformat %9.0f packets/s  %6.2f us CPU/packet               (%.3f s, video only, in process)\n",
                        nVideo / l.wall, l.cpu / nVideo * 1e6, l.wall);
            std::printf("  CPU per packet CQuillon2 / ffmpeg = %.2f (goal <= 1.0), / libavformat = %.2f\n",
                        (q.cpu / n) / (f.cpu / nVideo), (q.cpu / n) / (l.cpu / nVideo));
            if (t.sync) {
                Run d = Dd(t.dir + "/dd.bin", files.bytes, true, runs);
                if (d.wall < 0) {
                    std::fprintf(stderr, "dd failed\n");
                    return 1;
                }
                const double dMBs = double((files.bytes >> 20) << 20) / d.wall / 1e6;
                std::printf("  dd conv=fsync same bytes                                %8.1f MB/s  (%.3f s)\n", dMBs, d.wall);
                std::printf("  throughput CQuillon2 / dd = %.2f (goal >= 0.90)\n", qMBs / dMBs);
                ::unlink((t.dir + "/dd.bin").c_str());
            }
            for (const auto& name : files.names)
                ::unlink(name.c_str());
        }
    }
    std::printf("\n[queue memory, 250-frame group of pictures at 16 Mbit/s]\n");
    QueueMemory(shm.path());
    return 0;
}
