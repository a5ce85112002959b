// Cost of the growing-file reader: packets/s over a finished 4096-frame recording (the fixture's 640x360
// H.264 clip repeated with G.711, companions on), beside the finished-file reader and, as the goal's peer,
// libavformat reading the same file in this process (what `ffmpeg -i f -c copy -f null -` does, without
// its process start-up), in interleaved rounds; then the latency from InputPacket to
// the packet's availability to a reader that polls every 10 ms while the composer records at 1 and
// 8 Mbit/s in real time.
//
// Usage: growing_reader_bench [folder]   (default: $TMPDIR or /var/tmp)

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "AVReader.h"
#include "BenchPairs.h"
#include "BenchRecording.h"
#include "LibavPeer.h"
#include "ViewWhileRec.h"

using namespace benchpeer;

namespace {

// Packets until the reader has nothing more.
uint64_t ReadGrowing(const std::string& path)
{
    void* h = nullptr;
    if (ViewWhileRec_InitParser(&h, path.c_str()) != 0)
        return 0;
    uint64_t n = 0;
    _TMediaDataPacketInfoV3* p = nullptr;
    while (ViewWhileRec_OutputRawPacket(h, &p) == 0)
        ++n;
    ViewWhileRec_ReleaseParser(&h);
    return n;
}

uint64_t ReadFinished(const std::string& path)
{
    AVReader* r = nullptr;
    if (AVReader_Initial(&r, path.c_str(), 0) != 0)
        return 0;
    uint64_t n = 0;
    _TMediaDataPacketInfoV3* p = nullptr;
    while (r->GetNextPacket(&p) != 0x6001 && p)
        ++n;
    r->Release();
    return n;
}

// The composer records `clip` in real time (40 ms a frame) while a reader polls every 10 ms; answers the
// delays from each InputPacket to the poll that delivered the packet, in ms.
std::vector<double> Latency(const std::string& path, mediatest::Clip clip, size_t frames)
{
    mediatest::Feed feed;
    std::string why;
    if (!feed.AddVideo(0, clip, false, frames, &why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return {};
    }
    auto units = feed.Stream(0);
    std::mutex lock;
    std::map<uint64_t, Clock::time_point> fedAt;  // packet time (ms) -> when InputPacket returned
    std::atomic<bool> done{false};
    AVComposer* c = nullptr;
    AVComposer_CreateHandle2(&c, ~0ull, ~0u, nullptr, nullptr);
    ::unlink(path.c_str());
    if (c->StartRecording(path.c_str(), 5) != 0)
        return {};
    std::thread writer([&] {
        auto next = Clock::now();
        for (mediatest::Fed* f : units) {
            std::this_thread::sleep_until(next);
            next += std::chrono::milliseconds(40);
            c->InputPacket2(0, f->record(), nullptr, nullptr);
            std::lock_guard<std::mutex> g(lock);
            fedAt[f->TimeMs()] = Clock::now();
        }
        c->StopRecording(nullptr, 0);
        done = true;
    });
    std::vector<double> delays;
    void* h = nullptr;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!h && ViewWhileRec_InitParser(&h, path.c_str()) != 0)
            continue;
        _TMediaDataPacketInfoV3* p = nullptr;
        ZRESULT sc;
        while ((sc = ViewWhileRec_OutputRawPacket(h, &p)) == 0) {
            const auto now = Clock::now();
            std::lock_guard<std::mutex> g(lock);
            auto it = fedAt.find(uint64_t(p->utcSeconds) * 1000 + p->milliseconds);
            if (it != fedAt.end())
                delays.push_back(Seconds(it->second, now) * 1e3);
        }
        if (sc == S_ZERC_VWR_FINISHED || (done && sc != S_ZERC_VWR_NOTHING_NEW))
            break;
    }
    writer.join();
    c->Release();
    ViewWhileRec_ReleaseParser(&h);
    return delays;
}

void Report(const char* name, std::vector<double> d, size_t fed)
{
    if (d.empty()) {
        std::printf("  %-24s no packets\n", name);
        return;
    }
    std::sort(d.begin(), d.end());
    double sum = 0;
    for (double x : d)
        sum += x;
    std::printf("  %-24s %zu of %zu packets: mean %.1f ms, median %.1f ms, 95%% %.1f ms, max %.1f ms\n", name, d.size(),
                fed, sum / double(d.size()), d[d.size() / 2], d[d.size() * 95 / 100], d.back());
}

}  // namespace

int main(int argc, char** argv)
{
    std::string base = argc > 1 ? argv[1] : (getenv("TMPDIR") ? getenv("TMPDIR") : "/var/tmp");
    isomtest::TempDir dir(base.c_str());
    if (dir.path().empty())
        return 1;
    const std::string file = dir.file("clear.mp4");
    std::printf("recording 4096 frames of 640x360 H.264 with G.711 ...\n");
    std::fflush(stdout);
    if (!MakeRecording(file, nullptr, 4096))
        return 1;
    std::printf("file: %.1f MB\n\n[packets/s, warm page cache, interleaved rounds]\n", FileSize(file) / 1e6);
    std::fflush(stdout);
    // The peer reads the same file in this process through libavformat, as `ffmpeg -c copy -f null`
    // does without its process start-up; every side must read packets or the benchmark fails.
    uint64_t growing = 0, finished = 0;
    long long peerPackets = 0;
    const auto rate = [](uint64_t packets, Clock::time_point t0) {
        return packets > 0 ? double(packets) / Seconds(t0, Clock::now()) : -1.0;
    };
    std::vector<double> ours, finishedRates, peer;
    benchpairs::Interleave(benchpairs::Rounds(),
                           {[&] {
                                const auto t0 = Clock::now();
                                growing = ReadGrowing(file);
                                return rate(growing, t0);
                            },
                            [&] {
                                const auto t0 = Clock::now();
                                finished = ReadFinished(file);
                                return rate(finished, t0);
                            },
                            [&] {
                                const auto t0 = Clock::now();
                                peerPackets = LibavRead(file).packets;
                                return rate(uint64_t(std::max(peerPackets, 0LL)), t0);
                            }},
                           {&ours, &finishedRates, &peer}, "packets/s");
    const double ratio = benchpairs::PrintPair("growing-file reader", "packets/s", "growing", ours, "libavformat", peer,
                                               "goal >= 0.5");
    benchpairs::PrintPair("finished-file reader", "packets/s", "finished", finishedRates, "libavformat", peer);
    std::printf("  packets per run: growing %llu, finished %llu, libavformat %lld; goal (growing >= 0.5x): %s\n",
                static_cast<unsigned long long>(growing), static_cast<unsigned long long>(finished), peerPackets,
                ratio >= 0.5 ? "met" : "NOT met");

    std::printf("\n[latency from InputPacket to a reader polling every 10 ms, 6 s recorded in real time]\n");
    std::fflush(stdout);
    Report("1 Mbit/s (640x360)", Latency(dir.file("l1.mp4"), mediatest::Clip::H264, 150), 150);
    Report("8 Mbit/s (1920x1080)", Latency(dir.file("l8.mp4"), mediatest::Clip::H264Hd, 150), 150);
    return 0;
}
