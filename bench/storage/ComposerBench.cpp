// Cost of recording through the composer: 20 s of 1080p 8 Mbit/s H.264 plus G.711 from the media fixture,
// fed as camera packets with flags 5 (companions, inline records, write-through), encryption off and on,
// to tmpfs and to disk (each disk run ends with fsync). Beside it, in the same process and on the same
// file system, libavformat's MP4 muxer fed the same packets from memory (with its CENC encryption in the
// encrypted rows), and dd writing the same byte count. Prints CPU per packet, MB/s and the ratios.
//
// Usage: avcomposer_bench [disk folder] [tmpfs folder] [keep folder]   (defaults: $TMPDIR or /var/tmp,
// /dev/shm, none). With a keep folder the composer's file of every row is copied there.

#include "AVComposer.h"
#include "LibavPeer.h"
#include "MediaFixture.h"

using namespace benchpeer;

namespace {

std::string Hex(const uint8_t* p, size_t n)
{
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += d[p[i] >> 4], s += d[p[i] & 15];
    return s;
}

bool Compose(const std::vector<mediatest::Fed*>& packets, const std::string& path, bool sync,
             const t_quillon_encryption_options* enc)
{
    ::unlink(path.c_str());
    AVComposer* c = nullptr;
    if (AVComposer_CreateHandle2(&c, ~0ull, ~0u, nullptr, nullptr) != 0)
        return false;
    if (enc)
        c->SetEncryption(enc);
    bool ok = c->StartRecording(path.c_str(), 5) == 0;
    for (size_t i = 0; ok && i < packets.size(); ++i)
        ok = c->InputPacket2(packets[i]->stream, packets[i]->record(), nullptr, nullptr) == 0;
    ok = ok && c->StopRecording(nullptr, 0) == 0;
    c->Release();
    if (ok && sync)
        SyncFile(path);
    return ok;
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
    std::printf("media: 20 s of 1080p H.264 at 8 Mbit/s and G.711 (made with ffmpeg on first use) ...\n");
    std::fflush(stdout);
    mediatest::Feed feed;
    std::string why;
    if (!feed.AddVideo(0, mediatest::Clip::H264Hd, false, 0, &why) || !feed.AddAudio(1, mediatest::Clip::Alaw, 20, &why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    auto packets = feed.Interleaved();
    std::vector<Packet> peer;
    uint64_t payloadBytes = 0;
    for (mediatest::Fed* f : packets) {
        peer.push_back(Packet{int(f->stream), f->payload.data(), f->payload.size(),
                              int64_t(f->TimeMs() - feed.Stream(0)[0]->TimeMs()), f->key});
        payloadBytes += f->payload.size();
    }
    std::vector<uint8_t> extradata = ParameterSets(feed.Stream(0)[0]->payload);
    std::printf("input: %zu packets (%zu video), %.1f MB of payload\n", packets.size(), feed.Stream(0).size(),
                payloadBytes / 1e6);

    t_quillon_encryption_options opt;
    for (int i = 0; i < 16; ++i)
        opt.key[i] = uint8_t(0x11 * i + 3), opt.keyId[i] = uint8_t(0xA0 + i);
    const std::string keyHex = Hex(opt.key, 16), kidHex = Hex(opt.keyId, 16);

    const int runs = 5;  // best of five: the machine is shared
    const double n = double(packets.size());
    struct Target {
        const char* name;
        std::string dir;
        bool sync;
    } targets[] = {{"tmpfs", shm.path(), false}, {"disk", disk.path(), true}};
    for (const Target& t : targets) {
        for (int enc = 0; enc < 2; ++enc) {
            std::string ours = t.dir + "/c.mp4", theirs = t.dir + "/l.mp4", dd = t.dir + "/dd.bin";
            Run c = Best(runs, [&] { return Compose(packets, ours, t.sync, enc ? &opt : nullptr); },
                         [&] { ::unlink(ours.c_str()); });
            uint64_t bytes = FileSize(ours);
            if (!Keep(keep, ours, std::string(t.name) + (enc ? "-enc.mp4" : "-clear.mp4"))) {
                std::fprintf(stderr, "cannot copy %s to %s\n", ours.c_str(), keep.c_str());
                return 1;
            }
            Run l = Best(runs, [&] {
                return LibavMux(theirs, peer, 1920, 1080, extradata, t.sync, enc ? keyHex : "", enc ? kidHex : "");
            }, [&] { ::unlink(theirs.c_str()); });
            uint64_t lBytes = FileSize(theirs);
            Run d = Dd(dd, bytes, t.sync, runs);
            if (c.wall < 0 || l.wall < 0 || d.wall < 0) {
                std::fprintf(stderr, "%s: a run failed\n", t.name);
                return 1;
            }
            double cMBs = bytes / c.wall / 1e6, lMBs = lBytes / l.wall / 1e6, dMBs = double((bytes >> 20) << 20) / d.wall / 1e6;
            std::printf("\n[%s, encryption %s]%s\n", t.name, enc ? "on" : "off", t.sync ? " (each run ends with fsync)" : "");
            std::printf("  composer        %7.2f us CPU/packet  %8.1f MB/s  (%.3f s, %.1f MB)\n", c.cpu / n * 1e6, cMBs, c.wall,
                        bytes / 1e6);
            std::printf("  libavformat     %7.2f us CPU/packet  %8.1f MB/s  (%.3f s, %.1f MB)\n", l.cpu / n * 1e6, lMBs, l.wall,
                        lBytes / 1e6);
            std::printf("  dd same bytes                         %8.1f MB/s  (%.3f s)\n", dMBs, d.wall);
            std::printf("  CPU per packet composer / libavformat = %.2f (goal <= 1.0)\n", c.cpu / l.cpu);
            if (!t.sync)
                std::printf("  throughput composer / libavformat = %.2fx (goal >= 2x)\n", cMBs / lMBs);
            else
                std::printf("  throughput composer / dd = %.2f (goal >= 0.90)\n", cMBs / dMBs);
        }
    }
    return 0;
}
