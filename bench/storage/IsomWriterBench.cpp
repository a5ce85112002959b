// Throughput of the ISO media writer: a 60 s 1080p 8 Mbit/s H.264 stream (made with ffmpeg/libx264 at
// start) plus G.711, written to tmpfs and to disk; beside it, in the same process and on the same file
// system, libavformat's muxer fed the same samples from memory, and dd writing the same byte count (the
// disk's limit; its target removed before the clock starts, as ours is). Prints MB/s, packets/s, ratios.
//
// Usage: isom_writer_bench [disk folder] [tmpfs folder]   (defaults: the build's temp folder, /dev/shm)

#include "IsomRecordSupport.h"
#include "LibavPeer.h"
#include "isom_writer.h"
#include "Track.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace isomtest;
using benchpeer::Clock;
using benchpeer::Seconds;

namespace {

// Builds all test media once in memory, then times repeated recordings of it on two targets and
// prints the speeds. main fills Media with length-prefixed video samples and fixed-size audio
// frames, and derives from it a packet list for the muxer and camera-style packets for the tracks.
// For each target, Best calls a run function several times and keeps the shortest time; WriteOnce
// and TracksOnce return seconds, or -1 on failure, which Best passes on. The derived lists follow
// one timeline of a video frame every 40 ms with up to two audio packets beside it, so results can
// be compared.
struct Media {
    std::vector<AccessUnit> video;
    std::vector<Bytes> audio;
    Bytes sps, pps;
    size_t packets() const { return video.size() + audio.size(); }
};

using benchpeer::FileSize;
using benchpeer::SyncFile;

// One recording through the writer; returns seconds (including fsync when asked).
double WriteOnce(const Media& m, const std::string& path, bool sync)
{
    ::unlink(path.c_str());
    // The clock starts after the old output is removed, so deleting the previous run's file is not
    // counted.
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
    // The numbers 1 and 2 given to the two configurations are repeated in every sample header
    // below, which is how a sample finds its track.
    ISOM_NewTrack2(h, vconf.data(), nullptr);
    ISOM_NewTrack2(h, aconf.data(), nullptr);
    const uint64_t base = 1700000000ull * 1000000ull;
    uint32_t lo, hi;
    size_t a = 0;
    Bytes rec;
    for (size_t i = 0; i < m.video.size(); ++i) {
        // Times are in microseconds, 40000 per frame (25 a second), and are split into seconds and
        // remainder for the header. Frame 30 lies 1200000 after base, giving 1700000001 s and
        // 200000 us.
        uint64_t vt = base + i * 40000;
        rec = SampleHeader("H264", 1, uint32_t(vt / 1000000), uint32_t(vt % 1000000), m.video[i].key,
                           uint32_t(m.video[i].avcc.size()));
        if (ISOM_AddSample3(h, rec.data(), m.video[i].avcc.data(), &lo, &hi) != ZERC_OK)
            return -1;
        // Two 160-byte G.711 packets of 20 ms each fill one 40 ms frame. The index a runs on
        // across frames, so audio stays interleaved with video and simply stops when it runs out.
        for (int k = 0; k < 2 && a < m.audio.size(); ++k, ++a) {
            uint64_t at = vt + k * 20000;
            rec = SampleHeader("G711", 2, uint32_t(at / 1000000), uint32_t(at % 1000000), true, 160);
            if (ISOM_AddSample3(h, rec.data(), m.audio[a].data(), &lo, &hi) != ZERC_OK)
                return -1;
        }
    }
    // Finishing the file and releasing the handle both fall inside the measured time, as does the
    // optional fsync.
    if (ISOM_WriteToFile2(h, &lo, &hi) != ZERC_OK)
        return -1;
    ISOM_Release(&h);
    if (sync)
        SyncFile(path);
    return Seconds(t0, Clock::now());
}

// The same recording through the tracks: Annex-B access units (converted to length-prefixed samples by
// the H.264 track) and G.711 packets. Packet records are built before the clock starts.
double TracksOnce(const std::vector<_TMediaDataPacketInfoV3*>& video, const std::vector<_TMediaDataPacketInfoV3*>& audio,
                  const std::string& path, bool sync)
{
    using namespace KRVN::SDK::Quillon2;
    ::unlink(path.c_str());
    auto t0 = Clock::now();
    ISOM_HANDLE h = nullptr;
    ISOM_INIT_PARAM p{};
    p.version = ISOM_VERSION_WORD;
    p.mode = 1;
    p.sizeLimit = 0xFFFFFFFFu;
    if (ISOM_Initial(&h, &p) != ZERC_OK || ISOM_SetOption(h, ISOM_OPT_PATH, path.c_str()) != ZERC_OK)
        return -1;
    try {
        // The tracks live only inside the try block, so both are destroyed before
        // ISOM_WriteToFile2 is called on the handle they were created with.
        std::unique_ptr<ITrack> v(TrackFactory::get_const_instance().CreateObject(KRVN::SDK::Quillon2::Code("H264"), h, 1));
        std::unique_ptr<ITrack> a(TrackFactory::get_const_instance().CreateObject(KRVN::SDK::Quillon2::Code("G711"), h, 2));
        // Open takes the first packet of each stream, and the loop then adds that same packet as
        // the first sample. Both lists must therefore hold at least one packet.
        v->Open(*video[0], nullptr);
        a->Open(*audio[0], nullptr);
        size_t k = 0;
        for (size_t i = 0; i < video.size(); ++i) {
            v->AddPacket(*video[i]);
            for (int n = 0; n < 2 && k < audio.size(); ++n, ++k)
                a->AddPacket(*audio[k]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tracks: %s\n", e.what());
        return -1;
    }
    uint32_t lo, hi;
    if (ISOM_WriteToFile2(h, &lo, &hi) != ZERC_OK)
        return -1;
    ISOM_Release(&h);
    if (sync)
        SyncFile(path);
    return Seconds(t0, Clock::now());
}

// Stores v with its highest byte first: 0x01020304 becomes 01 02 03 04.
void PutBe32(uint8_t* p, uint32_t v) { p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v); }

// Camera packet header (UTC seconds, zone index 48) with the given tag and extra words.
std::vector<uint8_t> CameraHeader(const char* tag, bool key, uint64_t usec, const std::vector<uint8_t>& words, uint32_t payload)
{
    std::vector<uint8_t> h(20 + words.size(), 0);
    // The length field leaves out its own four bytes. With 4 bytes of words and a payload of 1000,
    // the header is 24 bytes and the field holds 1020.
    PutBe32(&h[0], uint32_t(h.size() + payload - 4));
    std::memcpy(&h[4], tag, 4);
    h[8] = key ? 0x00 : 0x10;
    PutBe32(&h[9], 48u << 4);
    PutBe32(&h[13], uint32_t(usec / 1000000));
    // Milliseconds within the second, as 16 bits with the high byte first: 999 is stored as 03 E7.
    // Anything finer than a millisecond is dropped.
    h[17] = uint8_t((usec / 1000 % 1000) >> 8), h[18] = uint8_t(usec / 1000 % 1000);
    // The extra words are counted in units of four bytes, so their size must be a multiple of
    // four.
    h[19] = uint8_t(words.size() / 4);
    std::copy(words.begin(), words.end(), h.begin() + 20);
    return h;
}

// Shortest time of the runs, since the quickest one is least disturbed by other load. One negative
// result ends the series and makes the whole answer -1.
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
    // Only whole 160-byte frames are taken and a shorter tail is dropped. 60 s at 8000 bytes a
    // second gives 3000 frames, two for each of the 1500 pictures.
    for (size_t at = 0; at + 160 <= alaw.size(); at += 160)
        m.audio.emplace_back(alaw.begin() + at, alaw.begin() + at + 160);
    uint64_t inputBytes = FileSize(src) + alaw.size();
    // The peer gets the very samples the writer gets: length-prefixed video with its avcC, G.711 frames.
    Bytes avcC = {1, m.sps.size() > 3 ? m.sps[1] : uint8_t(0), m.sps.size() > 3 ? m.sps[2] : uint8_t(0),
                  m.sps.size() > 3 ? m.sps[3] : uint8_t(0), 0xFF, 0xE1, uint8_t(m.sps.size() >> 8), uint8_t(m.sps.size())};
    // The bytes above end with the SPS length, so the SPS itself must follow directly, then a
    // count of one, the PPS length and the PPS.
    avcC.insert(avcC.end(), m.sps.begin(), m.sps.end());
    avcC.insert(avcC.end(), {1, uint8_t(m.pps.size() >> 8), uint8_t(m.pps.size())});
    avcC.insert(avcC.end(), m.pps.begin(), m.pps.end());
    // These packets only point into m, so m must stay alive and unchanged while they are in use.
    std::vector<benchpeer::Packet> peer;
    for (size_t i = 0, a = 0; i < m.video.size(); ++i) {
        peer.push_back({0, m.video[i].avcc.data(), m.video[i].avcc.size(), int64_t(i) * 40, m.video[i].key});
        for (int k = 0; k < 2 && a < m.audio.size(); ++k, ++a)
            peer.push_back({1, m.audio[a].data(), m.audio[a].size(), int64_t(i) * 40 + 20 * k, true});
    }
    std::printf("input: %zu video + %zu audio packets, %.1f MB\n", m.video.size(), m.audio.size(), inputBytes / 1e6);

    // packet records for the track path (Annex-B access units as the camera sends them)
    std::vector<_TMediaDataPacketInfoV3*> vpk, apk;
    {
        Bytes stream = ReadFile(src);
        auto nals = SplitAnnexB(stream);
        size_t auStart = 0;
        bool key = false;
        size_t index = 0;
        // Emits the access unit from auStart up to end, using the key flag gathered so far. Its
        // time comes from index, 40 ms a unit, matching the other paths.
        auto flush = [&](size_t end) {
            uint64_t t = 1700000000ull * 1000000ull + index * 40000;
            std::vector<uint8_t> h = CameraHeader("h264", key, t, {0, 0, 0, 0}, uint32_t(end - auStart));
            vpk.push_back(BuildPacketFromParts(h.data(), uint32_t(h.size()), stream.data() + auStart, uint32_t(end - auStart)));
            vpk.back()->width = 1920, vpk.back()->height = 1080;
            ++index;
        };
        for (size_t i = 0; i < nals.size(); ++i) {
            // Steps back over the three-byte start code, and over a fourth byte if it is zero.
            // With begin at 104 and a four-byte code, 101 becomes 100, so that zero goes with the
            // new unit and not the previous one.
            size_t start = nals[i].begin - 3;
            if (start > 0 && stream[start - 1] == 0)
                --start;
            // NAL type 9, the access unit delimiter, opens a new unit and so closes the one
            // before. The first NAL has nothing before it to close. The split depends on the
            // encoder writing these delimiters.
            if ((stream[nals[i].begin] & 31) == 9 && i > 0) {
                flush(start);
                auStart = start;
                key = false;
            }
            // One IDR slice (type 5) makes the whole unit a key frame.
            if ((stream[nals[i].begin] & 31) == 5)
                key = true;
        }
        // No delimiter follows the last unit, so it is emitted here.
        flush(stream.size());
        const std::vector<uint8_t> word = {0xC0, 0x01, 0x00, 0xA0, 0x00, 0x1F, 0x40, 0x01};
        for (size_t k = 0; k < m.audio.size(); ++k) {
            uint64_t t = 1700000000ull * 1000000ull + k * 20000;
            std::vector<uint8_t> h = CameraHeader("PCMA", true, t, word, 160);
            apk.push_back(BuildPacketFromParts(h.data(), uint32_t(h.size()), m.audio[k].data(), 160));
        }
    }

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
        double f = Best(runs, [&] {
            auto t0 = Clock::now();
            return benchpeer::LibavMux(ff, peer, 1920, 1080, avcC, t.sync) ? Seconds(t0, Clock::now()) : -1.0;
        });
        uint64_t ffBytes = FileSize(ff);
        double d = benchpeer::Dd(dd, bytes, t.sync, runs).wall;
        // dd writes whole MiB only, so its speed must use the rounded count: 61500000 bytes become
        // 58 MiB, or 60817408.
        double ddBytes = double((bytes >> 20) << 20);
        // Checked before the divisions below, because a failed run reports a negative time.
        if (w < 0 || f < 0 || d < 0) {
            std::fprintf(stderr, "%s: a run failed\n", t.name);
            return 1;
        }
        std::string tout = t.dir + "/t.mp4";
        // A failure on the track path is not fatal: its line is left out and the other figures are
        // still printed.
        double tr = Best(runs, [&] { return TracksOnce(vpk, apk, tout, t.sync); });
        // Each speed uses the size of its own output, as the two containers differ in overhead.
        double wMBs = bytes / w / 1e6, fMBs = ffBytes / f / 1e6, dMBs = ddBytes / d / 1e6;
        std::printf("\n[%s]%s\n", t.name, t.sync ? " (each run ends with fsync)" : "");
        std::printf("  writer          %8.1f MB/s  %10.0f packets/s  (%.3f s, %.1f MB)\n", wMBs, m.packets() / w, w,
                    bytes / 1e6);
        if (tr > 0)
            std::printf("  tracks+writer   %8.1f MB/s  %10.0f packets/s  (%.3f s, Annex-B input converted by the H.264 track)\n",
                        FileSize(tout) / tr / 1e6, m.packets() / tr, tr);
        std::printf("  libavformat     %8.1f MB/s  %10.0f packets/s  (%.3f s, same samples from memory)\n", fMBs,
                    m.packets() / f, f);
        std::printf("  dd same bytes   %8.1f MB/s                        (%.3f s)\n", dMBs, d);
        std::printf("  writer / libavformat = %.2fx (MB/s), writer / dd = %.2f\n", wMBs / fMBs, wMBs / dMBs);
    }
    // Every run on both targets reuses these packets, so they are released only after the last
    // one.
    for (auto* p : vpk)
        PacketRelease(p);
    for (auto* p : apk)
        PacketRelease(p);
    return 0;
}
