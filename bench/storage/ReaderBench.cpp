// Cost of reading finished recordings with the media-file reader: a 4096-frame recording (the fixture's
// 640x360 H.264 clip repeated, with G.711, companions on) written by the composer in clear and encrypted.
// Open latency; packets/s and MB/s forwards (start-code conversion), backwards, key frames only, with
// decryption; seek plus first packet; warm and cold page cache (cold after posix_fadvise DONTNEED).
// Peers in the same run: libavformat's av_read_frame with h264_mp4toannexb over the same files, ffmpeg
// as a process (-c copy -bsf:v h264_mp4toannexb -f null -), and dd after the same fadvise (cold limit).
//
// Usage: avreader_bench [folder]   (default: $TMPDIR or /var/tmp; the cold runs need a real disk)

#include <random>

#include "AVReader.h"
#include "BenchRecording.h"
#include "LibavPeer.h"

using namespace benchpeer;

namespace {

struct Count {
    uint64_t packets = 0, bytes = 0;
};

// Reads until the end in one direction; answers packets and payload bytes.
Count ReadAll(AVReader* r, bool forwards)
{
    Count c;
    _TMediaDataPacketInfoV3* p = nullptr;
    for (;;) {
        uint32_t rc = forwards ? r->GetNextPacket(&p) : r->GetPreviousPacket(&p);
        if (rc == 0x6001 || !p)
            break;
        ++c.packets;
        c.bytes += p->payloadLength;
    }
    return c;
}

std::string Hex(const uint8_t* p, size_t n)
{
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += d[p[i] >> 4], s += d[p[i] & 15];
    return s;
}

void Row(const char* name, const Run& r, const Count& c)
{
    std::printf("  %-34s %9.0f packets/s %8.1f MB/s  (%.3f s, %llu packets)\n", name, c.packets / r.wall,
                c.bytes / r.wall / 1e6, r.wall, static_cast<unsigned long long>(c.packets));
}

}  // namespace

int main(int argc, char** argv)
{
    std::string base = argc > 1 ? argv[1] : (getenv("TMPDIR") ? getenv("TMPDIR") : "/var/tmp");
    isomtest::TempDir dir(base.c_str());
    if (dir.path().empty())
        return 1;
    const std::string clear = dir.file("clear.mp4"), enc = dir.file("enc.mp4");
    t_quillon_encryption_options opt;
    for (int i = 0; i < 16; ++i)
        opt.key[i] = uint8_t(7 * i + 1), opt.keyId[i] = 0;
    std::printf("recording 4096 frames of 640x360 H.264 with G.711, clear and encrypted ...\n");
    std::fflush(stdout);
    if (!MakeRecording(clear, nullptr, 4096) || !MakeRecording(enc, &opt, 4096))
        return 1;
    std::printf("files: %.1f MB clear, %.1f MB encrypted\n", FileSize(clear) / 1e6, FileSize(enc) / 1e6);
    const int runs = 5;

    // Open latency.
    {
        Run ours = Best(runs, [&] {
            AVReader* r = nullptr;
            if (AVReader_Initial(&r, clear.c_str(), 0) != 0)
                return false;
            r->Release();
            return true;
        });
        Run theirs = Best(runs, [&] {
            AVFormatContext* ic = nullptr;
            if (avformat_open_input(&ic, clear.c_str(), nullptr, nullptr) < 0)
                return false;
            avformat_close_input(&ic);
            return true;
        });
        std::printf("\nopen: reader %.2f ms, libavformat %.2f ms\n", ours.wall * 1e3, theirs.wall * 1e3);
    }

    for (int cold = 0; cold < 2; ++cold) {
        std::printf("\n[%s page cache]\n", cold ? "cold" : "warm");
        auto prepare = [&](const std::string& f) {
            if (cold)
                DropCache(f);
        };
        Count c;
        auto readRun = [&](const std::string& f, bool forwards, bool keys, bool decrypt) {
            return Best(runs, [&] {
                prepare(f);
                AVReader* r = nullptr;
                if (AVReader_Initial(&r, f.c_str(), 0) != 0)
                    return false;
                if (decrypt)
                    for (uint32_t t = 0; t < r->GetTrackCount(); ++t)
                        r->SetTrackKey(t, opt.key, 16);
                r->SetKeyFramesOnly(keys);
                if (!forwards)
                    r->SeekExact(1000000, 0);
                c = ReadAll(r, forwards);
                r->Release();
                return c.packets > 0;
            });
        };
        Run fw = readRun(clear, true, false, false);
        Count fwCount = c;
        Row("reader forwards", fw, fwCount);
        Run bw = readRun(clear, false, false, false);
        Row("reader backwards", bw, c);
        Run keys = readRun(clear, true, true, false);
        Row("reader key frames only", keys, c);
        Run dec = readRun(enc, true, false, true);
        Row("reader forwards, decrypting", dec, c);
        ReadCount lc;
        Run lav = Best(runs, [&] {
            prepare(clear);
            lc = LibavRead(clear);
            return lc.packets > 0;
        });
        Row("libavformat + h264_mp4toannexb", lav, Count{uint64_t(lc.packets), lc.bytes});
        Run lavDec = Best(runs, [&] {
            prepare(enc);
            lc = LibavRead(enc, Hex(opt.key, 16));
            return lc.packets > 0;
        });
        Row("libavformat, decrypting", lavDec, Count{uint64_t(lc.packets), lc.bytes});
        Run proc = Best(runs, [&] {
            prepare(clear);
            return std::system(("ffmpeg -v error -i '" + clear + "' -c copy -bsf:v h264_mp4toannexb -f null - 2>/dev/null").c_str()) == 0;
        });
        Row("ffmpeg process", proc, Count{uint64_t(lc.packets), lc.bytes});
        std::printf("  forwards packets/s reader / libavformat = %.2f (goal >= 1.0)\n",
                    (fwCount.packets / fw.wall) / (double(lc.packets) / lav.wall));
        std::printf("  decryption costs %.0f %% more time than the clear read (goal <= 30 %%)\n", (dec.wall / fw.wall - 1) * 100);
        if (cold) {
            Run dd = Best(runs, [&] {
                DropCache(clear);
                return std::system(("dd if='" + clear + "' of=/dev/null bs=1M status=none").c_str()) == 0;
            });
            std::printf("  dd after fadvise: %.1f MB/s; reader forwards %.1f MB/s of file\n", FileSize(clear) / dd.wall / 1e6,
                        FileSize(clear) / fw.wall / 1e6);
        }
    }

    // Seek plus first packet, at random times.
    {
        AVReader* r = nullptr;
        if (AVReader_Initial(&r, clear.c_str(), 0) != 0)
            return 1;
        std::mt19937 rng(1);
        const int seeks = 200;
        double c0 = CpuSeconds();
        auto t0 = Clock::now();
        for (int i = 0; i < seeks; ++i) {
            uint32_t ms = std::uniform_int_distribution<uint32_t>(0, 4096 * 40 - 1)(rng);
            r->Seek(ms / 1000, ms % 1000);
            _TMediaDataPacketInfoV3* p = nullptr;
            r->GetNextPacket(&p);
        }
        double wall = Seconds(t0, Clock::now());
        std::printf("\nseek + first packet: %.1f us (CPU %.1f us)\n", wall / seeks * 1e6, (CpuSeconds() - c0) / seeks * 1e6);
        r->Release();
    }
    return 0;
}
