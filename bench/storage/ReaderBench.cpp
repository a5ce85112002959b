// Cost of reading finished recordings with the media-file reader: a 4096-frame recording (the fixture's
// 640x360 H.264 clip repeated, with G.711, companions on) written by the composer in clear and encrypted.
// Open latency; packets/s and MB/s forwards (start-code conversion), backwards, key frames only, with
// decryption; seek plus first packet; warm and cold page cache (cold after posix_fadvise DONTNEED, with
// the share of the file that stayed cached all the same, read back with mincore). Each row is the
// median [min .. max] of interleaved rounds and the ratio of the medians.
// Peers in the same run: libavformat's av_read_frame with h264_mp4toannexb over the same files, and
// ffmpeg as a process (-c copy -bsf:v h264_mp4toannexb -f null -), labelled: its start-up is included.
//
// Usage: avreader_bench [folder]   (default: $TMPDIR or /var/tmp; the cold runs need a real disk)

#include <random>

#include <sys/mman.h>

#include <algorithm>

#include "AVReader.h"
#include "BenchPairs.h"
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

// The share of the file's pages in the page cache (0 to 1), or -1 when it cannot be told.
double Resident(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return -1;
    const size_t size = size_t(FileSize(path));
    void* map = size ? ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (map == MAP_FAILED)
        return -1;
    const size_t page = size_t(::sysconf(_SC_PAGESIZE)), pages = (size + page - 1) / page;
    std::vector<unsigned char> in(pages);
    double share = -1;
    if (::mincore(map, size, in.data()) == 0) {
        size_t n = 0;
        for (unsigned char c : in)
            n += c & 1;
        share = double(n) / double(pages);
    }
    ::munmap(map, size);
    return share;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string base = argc > 1 ? argv[1] : (getenv("TMPDIR") ? getenv("TMPDIR") : "/var/tmp");
    benchpairs::PrintLoad();
    isomtest::TempDir dir(base.c_str());
    if (dir.path().empty())
        benchpairs::Fail("cannot make a folder under " + base);
    const std::string clear = dir.file("clear.mp4"), enc = dir.file("enc.mp4");
    t_quillon_encryption_options opt;
    for (int i = 0; i < 16; ++i)
        opt.key[i] = uint8_t(7 * i + 1), opt.keyId[i] = 0;
    std::printf("recording 4096 frames of 640x360 H.264 with G.711, clear and encrypted ...\n");
    std::fflush(stdout);
    if (!MakeRecording(clear, nullptr, 4096) || !MakeRecording(enc, &opt, 4096))
        benchpairs::Fail("the recordings could not be made (is the media fixture there?)");
    std::printf("files: %.1f MB clear, %.1f MB encrypted\n", FileSize(clear) / 1e6, FileSize(enc) / 1e6);
    const int rounds = benchpairs::Rounds();
    auto ms = [](Clock::time_point t0) { return Seconds(t0, Clock::now()) * 1e3; };

    // Open latency: 20 opens per run.
    {
        std::vector<double> ours, theirs;
        benchpairs::Interleave(rounds,
                               {[&] {
                                    const auto t0 = Clock::now();
                                    for (int i = 0; i < 20; ++i) {
                                        AVReader* r = nullptr;
                                        if (AVReader_Initial(&r, clear.c_str(), 0) != 0)
                                            return -1.0;
                                        r->Release();
                                    }
                                    return ms(t0) / 20;
                                },
                                [&] {
                                    const auto t0 = Clock::now();
                                    for (int i = 0; i < 20; ++i) {
                                        AVFormatContext* ic = nullptr;
                                        if (avformat_open_input(&ic, clear.c_str(), nullptr, nullptr) < 0)
                                            return -1.0;
                                        avformat_close_input(&ic);
                                    }
                                    return ms(t0) / 20;
                                }},
                               {&ours, &theirs}, "open");
        std::printf("\n");
        benchpairs::PrintPair("open", "ms", "reader", ours, "libavformat", theirs);
    }

    for (int cold = 0; cold < 2; ++cold) {
        // The cold rows drop the file's pages with posix_fadvise(DONTNEED) before each run and say how
        // much of the file stayed in the cache anyway (some file systems and containers keep it all).
        double worstResident = 0;
        auto prepare = [&](const std::string& f) {
            if (!cold)
                return;
            DropCache(f);
            worstResident = std::max(worstResident, Resident(f));
        };
        Count fwCount, bwCount, keyCount, decCount;
        ReadCount lavCount, lavDecCount;
        auto readRun = [&](const std::string& f, bool forwards, bool keys, bool decrypt, Count& c) {
            prepare(f);
            const auto t0 = Clock::now();
            AVReader* r = nullptr;
            if (AVReader_Initial(&r, f.c_str(), 0) != 0)
                return -1.0;
            if (decrypt)
                for (uint32_t t = 0; t < r->GetTrackCount(); ++t)
                    r->SetTrackKey(t, opt.key, 16);
            r->SetKeyFramesOnly(keys);
            if (!forwards)
                r->SeekExact(1000000, 0);
            c = ReadAll(r, forwards);
            r->Release();
            return c.packets > 0 ? ms(t0) : -1.0;
        };
        std::vector<double> fw, bw, keys, dec, lav, lavDec, proc;
        benchpairs::Interleave(
            rounds,
            {[&] { return readRun(clear, true, false, false, fwCount); },
             [&] {
                 prepare(clear);
                 const auto t0 = Clock::now();
                 lavCount = LibavRead(clear);
                 return lavCount.packets > 0 ? ms(t0) : -1.0;
             },
             [&] { return readRun(clear, false, false, false, bwCount); },
             [&] { return readRun(clear, true, true, false, keyCount); },
             [&] { return readRun(enc, true, false, true, decCount); },
             [&] {
                 prepare(enc);
                 const auto t0 = Clock::now();
                 lavDecCount = LibavRead(enc, Hex(opt.key, 16));
                 return lavDecCount.packets > 0 ? ms(t0) : -1.0;
             },
             [&] {
                 prepare(clear);
                 const auto t0 = Clock::now();
                 const int rc = std::system(
                     ("ffmpeg -v error -i '" + clear + "' -c copy -bsf:v h264_mp4toannexb -f null - 2>/dev/null").c_str());
                 return rc == 0 ? ms(t0) : -1.0;
             }},
            {&fw, &lav, &bw, &keys, &dec, &lavDec, &proc}, cold ? "cold read" : "warm read");
        std::printf("\n[%s page cache]\n", cold ? "cold" : "warm");
        if (cold)
            std::printf("after posix_fadvise(DONTNEED) at most %.0f %% of a file stayed in the page cache: %s\n",
                        worstResident * 100,
                        worstResident < 0 ? "residency unknown (mincore failed)"
                        : worstResident > 0.1 ? "the drop did not take effect, these rows are warm reads"
                                              : "the drop took effect");
        std::printf("packets per run: reader %llu forwards, %llu backwards, %llu key frames, %llu decrypting; "
                    "libavformat %lld, %lld decrypting\n",
                    (unsigned long long)fwCount.packets, (unsigned long long)bwCount.packets,
                    (unsigned long long)keyCount.packets, (unsigned long long)decCount.packets,
                    (long long)lavCount.packets, (long long)lavDecCount.packets);
        if (fwCount.packets != uint64_t(lavCount.packets))
            std::printf("  (the packet counts differ: rates below are per packet)\n");
        const double r = benchpairs::PrintPair("forwards", "ms", "reader", fw, "libavformat + mp4toannexb", lav);
        benchpairs::PrintPair("forwards, decrypting", "ms", "reader", dec, "libavformat", lavDec);
        benchpairs::PrintOne("backwards", "ms", "reader", bw);
        benchpairs::PrintOne("key frames only", "ms", "reader", keys);
        benchpairs::PrintOne("ffmpeg -c copy as a process", "ms", "ffmpeg", proc, "(its start-up included)");
        // Packets per second of the medians: the reader's over libavformat's.
        const double rate = (double(fwCount.packets) / double(lavCount.packets)) / r;
        std::printf("forwards packets/s reader / libavformat = %.2f (goal >= 1.0)%s\n", rate,
                    cold ? "" : rate >= 1.0 ? "  met" : "  NOT met");
        const double decCost = benchpairs::Summarize(dec).median / benchpairs::Summarize(fw).median - 1;
        std::printf("decryption costs %.0f %% more time than the clear read (goal <= 30 %%)\n", decCost * 100);
    }

    // Seek plus first packet, at random times.
    {
        AVReader* r = nullptr;
        if (AVReader_Initial(&r, clear.c_str(), 0) != 0)
            benchpairs::Fail("cannot open " + clear);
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
