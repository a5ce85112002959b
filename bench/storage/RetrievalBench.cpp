// Reading a location back through the plain packet retrieval: packets/s and MB/s of Zerc_RetrievePacketNext
// over minutes of 1080p H.264 plus G.711 recorded through a location (several files, warm cache), forwards,
// backwards, key frames only and with a key; the slowest Next (where the walk switches files). Beside it in
// the same run: a libavformat av_read_frame loop with h264_mp4toannexb over the same files in the same
// order, and the ffmpeg program reading them as one concat list with -c copy into the null muxer.
//
// Usage: zerc_retrieval_bench [work folder, default $TMPDIR or /var/tmp] [minutes, default 10]
// ZERC_BENCH_REPEAT=<n> runs every measured loop n times (3).
#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <vector>

#include "LibavPeer.h"
#include "TestPaths.h"
#include "MediaFixture.h"
#include "RecorderProgram.h"
#include "ZercAdmin.h"
#include "ZercDBHandle.h"
#include "ZercLocation.h"
#include "ZercRetrieval.h"

using namespace benchpeer;

namespace {

// Seconds that local time runs ahead of UTC: main adds them to the start time, and Record takes
// them off again to get each packet's UTC time.
constexpr int32_t kZone = 3600;
// Both the recording and the retrieval take its length with strlen, so the two sides use the same
// bytes and the terminator is not part of the key.
const char* const kKey = "bench key 0123456789";

// Where OnClose puts its paths. Record points it at the caller's vector before registering the
// callback, because OnClose dereferences it unchecked.
std::vector<std::string>* g_files = nullptr;

// Collects paths in the order the files close. The libavformat loop and the ffmpeg list later read
// the files in this same order.
void OnClose(void*, const TZERC_FILE_INFO* info)
{
    g_files->push_back(info->szPath);
}

bool Sh(const std::string& cmd)
{
    // Starts as a failure, so a command whose status is never filled in does not count as a
    // success.
    int status = -1;
    isomtest::RunCmd(cmd, &status);
    return status == 0;
}

// Records `minutes` of the clip (repeated, times running on) into a fresh work folder; the files in order.
bool Record(const std::string& work, unsigned minutes, uint32_t start, bool withKey,
            std::vector<std::string>& files)
{
    Sh("rm -rf '" + work + "'");
    const std::string storage = work + "/storage";
    // Making the storage folder with -p also makes the work folder above it, which the database
    // tool is then given as its argument.
    if (!Sh("mkdir -p '" + storage + "' && '" + std::string(ZERC_MAKE_DATABASES) + "' '" + work + "' >/dev/null"))
        return false;
    TZERC_INIT_DATABASE init;
    std::memset(&init, 0, sizeof init);
    init.wSize = ZERC_SIZE_INIT_DATABASE;
    init.wVersion[0] = 14;
    init.dwFlags = ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE;
    t_zerc_db_handle* db = nullptr;
    if (Zerc_InitDatabase(&db, &init) != 0)
        return false;
    // From here on a failure only clears ok: the later steps are skipped, but the code still
    // reaches the close and release at the end.
    bool ok = Zerc_SetStoragesDBPath(db, work.c_str()) == 0 &&
              Zerc_ManageStorage(db, eZercStorageAdd, storage.c_str(), nullptr) == 0;
    db->dwMaxMainVideoFrames = 2500; // 100 s a file
    TZERC_LOC_OPENOPT open;
    std::memset(&open, 0, sizeof open);
    open.wSize = ZERC_SIZE_OPEN_LOCATION;
    std::strcpy(open.szLocation, "LocBench");
    open.dwFlags = ZERC_LOC_OPEN_RECORDING;
    t_zerc_loc_handle* loc = nullptr;
    ok = ok && Zerc_OpenLocation(db, &loc, &open) == 0;
    g_files = &files;
    // Registered before the first packet goes in, so that no file can close without being listed.
    ok = ok && Zerc_SetLocRecordingOption(loc, eZercLocOptCloseFileCallback, reinterpret_cast<void*>(&OnClose), 0) == 0;
    if (ok && withKey) {
        TZERC_LOC_ENCRYPTOPT k{};
        k.wSize = ZERC_SIZE_OPTION_RECORD;
        k.pbyKey = reinterpret_cast<const uint8_t*>(kKey);
        k.dwKeyLen = uint32_t(std::strlen(kKey));
        ok = Zerc_SetLocRecordingOption(loc, eZercLocOptEncryption, &k, 0) == 0;
    }
    // The clip again and again, each round a feed of its own so that the packets' headers carry its times.
    const unsigned rounds = minutes * 3; // the clip is 20 s long
    // Ten minutes give 30 rounds of 500 frames, 15000 in all, which at 2500 frames a file makes
    // about six files. Round r starts 20 * r seconds after start, so the last one begins at 580 s
    // and the times neither overlap nor leave a gap.
    for (unsigned r = 0; ok && r < rounds; ++r) {
        mediatest::Feed feed(start + 20 * r);
        std::string why;
        if (!feed.AddVideo(0, mediatest::Clip::H264Hd, false, 500, &why) ||
            !feed.AddAudio(1, mediatest::Clip::Alaw, 20, &why)) {
            std::fprintf(stderr, "%s\n", why.c_str());
            ok = false;
            break;
        }
        for (mediatest::Fed* f : feed.Interleaved()) {
            _TMediaDataPacketInfoV3* p = f->record();
            // The packet carries local seconds. They are widened to 64 bits before the
            // multiplication, since milliseconds since 1970 do not fit in 32: 1700003600 s and 40
            // ms become 1700000000040.
            const int64_t utcMs = (int64_t(p->localSeconds) - kZone) * 1000 + p->milliseconds;
            const ZRESULT sc =
                recorder_program::InputAt(loc, p, utcMs, kZone, f->stream == 0 ? eZercTrackMainVideo : eZercTrackAudio1);
            if (ZERC_FAILED(sc)) {
                std::fprintf(stderr, "recording failed: 0x%llx\n", (unsigned long long)sc);
                ok = false;
                // Leaves the packet loop only; the cleared ok then ends the loop over the rounds.
                break;
            }
        }
    }
    // The close stands left of the && so that it runs even when ok is already false. It comes
    // before the release of the database the location was opened from.
    if (loc)
        ok = Zerc_CloseLocation(&loc) == 0 && ok;
    Zerc_ReleaseDatabase(&db);
    return ok;
}

// Result of one measured loop, with times in seconds. The libavformat row fills only packets,
// bytes and wall, so its file count and Next times print as zero.
struct Figures {
    uint64_t packets = 0, bytes = 0, files = 0;
    double wall = 0, slowest = 0;
    double switchMedian = 0; // the file switches: the `files` slowest Next calls, their median
    std::vector<double> nexts;
};

// Reads the whole location once through handles of its own and times it. If the database cannot be
// opened, all figures stay zero; other failures are reported on stderr and leave the packet count
// short.
Figures Retrieve(const std::string& work, uint32_t mode, bool withKey)
{
    Figures f;
    TZERC_INIT_DATABASE init;
    std::memset(&init, 0, sizeof init);
    init.wSize = ZERC_SIZE_INIT_DATABASE;
    init.wVersion[0] = 14;
    init.dwFlags = ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE;
    t_zerc_db_handle* db = nullptr;
    if (Zerc_InitDatabase(&db, &init) != 0 || Zerc_SetStoragesDBPath(db, work.c_str()) != 0)
        return f;
    TZERC_LOC_OPENOPT open;
    std::memset(&open, 0, sizeof open);
    open.wSize = ZERC_SIZE_OPEN_LOCATION;
    std::strcpy(open.szLocation, "LocBench");
    t_zerc_loc_handle* loc = nullptr;
    const ZRESULT opened = Zerc_OpenLocation(db, &loc, &open);
    if (opened != 0)
        std::fprintf(stderr, "Zerc_OpenLocation failed: 0x%llx\n", (unsigned long long)opened);
    if (opened == 0) {
        TZERC_MEDIAFILE_INFO_QUERY iq{};
        iq.wSize = ZERC_SIZE_RETRIEVE_FILE_FIRST;
        std::strcpy(iq.szLocation, "LocBench");
        void* w = nullptr;
        // Counts the files before the clock starts, so this walk does not add to the wall time.
        // The count later decides how many slow calls are taken as file switches.
        if (Zerc_RetrieveMediaFileInfoFirst(db, &w, &iq) == 0) {
            TZERC_FILE_INFO info{};
            info.wSize = ZERC_SIZE_MEDIA_FILE_ENTRY;
            while (Zerc_RetrieveMediaFileInfoNext(w, &info) == 0)
                ++f.files;
            Zerc_RetrieveMediaFileInfoClose(&w);
        }
        TZERC_RETRIEVAL_QUERY q{};
        q.wSize = ZERC_SIZE_RETRIEVAL_QUERY;
        q.dwMode = mode;
        q.dwTrackMask = 0xFFFFFFFFu;
        // The wall time covers the First call, the setting of the key, every Next and the close of
        // the retrieval, but not the opening of the database and location.
        const auto t0 = Clock::now();
        t_zerc_retrieval_handle* h = nullptr;
        const ZRESULT first = Zerc_RetrievePacketFirst(loc, &q, &h, nullptr);
        if (first != 0)
            std::fprintf(stderr, "Zerc_RetrievePacketFirst failed: 0x%llx\n", (unsigned long long)first);
        if (first == 0) {
            // Set between First and the first Next, so the key is there before any packet is asked
            // for. The option value is an integer, hence the pointer cast; the length travels
            // separately.
            if (withKey)
                Zerc_SetRetrievalOption(h, eZercRetOptDecryptionKey, uint64_t(uintptr_t(kKey)), uint32_t(std::strlen(kKey)));
            TZERC_RETRIEVAL_PACKET p{};
            p.wSize = ZERC_SIZE_RETRIEVE_PACKET;
            for (;;) {
                const auto c0 = Clock::now();
                const ZRESULT sc = Zerc_RetrievePacketNext(h, &p);
                const double took = Seconds(c0, Clock::now());
                f.slowest = std::max(f.slowest, took);
                // The call that reports the end is timed as well, so a complete read leaves one
                // more entry here than there are packets.
                f.nexts.push_back(took);
                if (sc != 0) {
                    if (sc != E_ZERC_END_OF_SEQUENCE)
                        std::fprintf(stderr, "retrieval failed: 0x%llx\n", (unsigned long long)sc);
                    break;
                }
                ++f.packets;
                f.bytes += p.ptPacket->payloadLength;
            }
            Zerc_RetrievePacketClose(&h);
        }
        f.wall = Seconds(t0, Clock::now());
        Zerc_CloseLocation(&loc);
        // Each file's first Next opens it: the slowest `files` calls are those switches.
        const size_t n = std::min<size_t>(f.files, f.nexts.size());
        // Puts the n largest times in front, slowest first, without sorting the rest, and takes
        // the middle one: with 6 files that is index 3, the fourth slowest call. The min above
        // keeps the range inside the vector when a read stopped early.
        if (n > 0) {
            std::partial_sort(f.nexts.begin(), f.nexts.begin() + long(n), f.nexts.end(), std::greater<double>());
            f.switchMedian = f.nexts[n / 2];
        }
        // The times are no longer needed, and clearing them keeps the copies made by best small.
        f.nexts.clear();
    }
    Zerc_ReleaseDatabase(&db);
    return f;
}

// Prints one row. The ratio is this row's packets per second over the peer's, so above 1 means
// faster than libavformat; a zero wall time or peer rate prints 0 instead of dividing.
void Print(const char* name, const Figures& f, double peerPacketsPerSecond)
{
    const double pps = f.wall > 0 ? double(f.packets) / f.wall : 0;
    std::printf("%-28s %3llu files %8llu packets %8.1f MB %8.3f s %10.0f packets/s %8.1f MB/s  slowest Next %.2f ms  "
                "switch median %.2f ms  ratio %.2f\n",
                name, (unsigned long long)f.files, (unsigned long long)f.packets, double(f.bytes) / 1e6, f.wall, pps,
                f.wall > 0 ? double(f.bytes) / 1e6 / f.wall : 0, f.slowest * 1e3, f.switchMedian * 1e3,
                peerPacketsPerSecond > 0 ? pps / peerPacketsPerSecond : 0);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string base = argc > 1 ? argv[1] : (getenv("TMPDIR") ? getenv("TMPDIR") : "/var/tmp");
    const unsigned minutes = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 10;
    isomtest::TempDir dir(base.c_str());
    if (dir.path().empty()) {
        std::fprintf(stderr, "cannot make a temp folder under %s\n", base.c_str());
        return 1;
    }
    // Local time, set so that the recording ends two minutes before now: for 10 minutes it starts
    // 720 s back and runs for 600 s.
    uint32_t start = uint32_t(std::time(nullptr)) - 60 * minutes - 120 + kZone;
    // Moves a start that would come too close to local midnight. For 10 minutes the limit is
    // second 85500 (23:45): a start at 23:50 goes back 900 s to 23:35 and the recording ends at
    // 23:45.
    if (start % 86400 > 86400 - 60 * minutes - 300)
        start -= 60 * minutes + 300; // one date folder
    std::printf("recording %u min of 1080p H.264 (8 Mbit/s clip) and G.711 twice (clear, with a key) ...\n", minutes);
    std::fflush(stdout);
    std::vector<std::string> clear, keyed;
    const std::string clearWork = dir.path() + "/clear", keyedWork = dir.path() + "/keyed";
    // Both recordings use the same start and clip, so the row with a key differs from the clear
    // forward row only by the encryption.
    if (!Record(clearWork, minutes, start, false, clear) || !Record(keyedWork, minutes, start, true, keyed)) {
        std::fprintf(stderr, "recording failed\n");
        return 1;
    }
    uint64_t total = 0;
    for (const std::string& f : clear)
        total += FileSize(f);
    std::printf("%zu files, %.1f MB\n", clear.size(), double(total) / 1e6);

    // Warm the cache, then the peers. Every loop runs `repeat` times on this shared machine: the fastest
    // run gives the rate, the slowest Next is the worst of all runs.
    const char* repeatText = getenv("ZERC_BENCH_REPEAT");
    // A zero or a text that is no number becomes one run, because the figures below need at least
    // one.
    const unsigned repeat = std::max(1u, repeatText ? unsigned(std::strtoul(repeatText, nullptr, 10)) : 3u);
    Retrieve(clearWork, 1, false);
    Figures av;
    for (unsigned run = 0; run < repeat; ++run) {
        ReadCount lib;
        lib.packets = 0;
        const auto l0 = Clock::now();
        for (const std::string& f : clear) {
            const ReadCount r = LibavRead(f);
            // A negative count is how LibavRead reports a file it cannot read. The benchmark stops
            // there, as every ratio is taken against this loop.
            if (r.packets < 0) {
                std::fprintf(stderr, "libavformat cannot read %s\n", f.c_str());
                return 1;
            }
            lib.packets += r.packets;
            lib.bytes += r.bytes;
        }
        const double wall = Seconds(l0, Clock::now());
        // The first run is taken unconditionally, since av.wall starts at 0 and no measured time
        // would be below it.
        if (run == 0 || wall < av.wall) {
            av.wall = wall;
            av.packets = uint64_t(lib.packets);
            av.bytes = lib.bytes;
        }
    }
    const double peer = double(av.packets) / av.wall;
    // Wall time, packets and bytes come from the fastest run. The slowest Next is the worst of all
    // runs and the switch figure the median of the runs' medians, so both are written over the
    // copied result after the loop.
    auto best = [repeat](const std::string& work, uint32_t mode, bool withKey) {
        Figures b;
        double slowest = 0;
        std::vector<double> switches;
        for (unsigned run = 0; run < repeat; ++run) {
            const Figures f = Retrieve(work, mode, withKey);
            slowest = std::max(slowest, f.slowest);
            switches.push_back(f.switchMedian);
            if (run == 0 || f.wall < b.wall)
                b = f;
        }
        b.slowest = slowest;
        std::sort(switches.begin(), switches.end());
        b.switchMedian = switches[switches.size() / 2];
        return b;
    };
    {
        // The enclosing block closes the stream, which flushes the list to disk before ffmpeg
        // opens it.
        std::ofstream list(dir.path() + "/list.txt");
        for (const std::string& f : clear)
            list << "file '" << f << "'\n";
    }
    const auto f0 = Clock::now();
    // The concat demuxer refuses absolute paths unless safe is 0.
    const bool ffOk = Sh("ffmpeg -v error -f concat -safe 0 -i '" + dir.path() + "/list.txt' -c copy -f null -");
    Figures ff;
    ff.wall = Seconds(f0, Clock::now());

    Print("libavformat read+annexb", av, peer);
    // Without a working ffmpeg only this row is left out; no ratio depends on it.
    if (ffOk)
        std::printf("%-28s %8s %8s %8.3f s (whole program, concat -c copy -f null)\n", "ffmpeg concat", "", "", ff.wall);
    // Each best call does its runs while the arguments are evaluated, so these reads happen one
    // after another here, after both peers have finished.
    Print("zerc forward (mode 1)", best(clearWork, 1, false), peer);
    Print("zerc backward (mode 5)", best(clearWork, 5, false), peer);
    // The ratio compares packets per second, not time for the same footage: this mode returns
    // fewer packets, while the peer rate counts all of them.
    Print("zerc key frames (mode 3)", best(clearWork, 3, false), peer);
    // The peer rate is still that of the clear files, so this ratio includes the cost of
    // decryption.
    Print("zerc forward with key", best(keyedWork, 1, true), peer);
    std::printf("best of %u runs each (ZERC_BENCH_REPEAT)\n", repeat);
    std::printf("goal: forward ratio >= 0.8 against the libavformat loop; slowest Next (file switch) under 5 ms\n");
    return 0;
}
