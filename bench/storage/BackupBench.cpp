// Backup of recordings: quick backup of two locations (1080p H.264 + G.711, files of 10 s) to the same file
// system (hard links) beside `cp -al` of the same day folder, and to another one (/dev/shm, copies) beside
// `cp -a` (the programs a user would run, so they stay processes); export plus import of a 10-minute span of
// one location beside libavformat cutting the same span out of the same files in this process, seeking to
// the key frame at or before the span's start and copying the packets into a MOV file per file, as
// `ffmpeg -ss S -to E -i f -c copy` does without a process start-up per file. Each row's sides run in
// interleaved rounds (bench/BenchPairs.h), each round on a fresh target; warm cache.
//
// Usage: zerc_backup_bench [work folder, default $TMPDIR or /var/tmp] [minutes per location, default 17]
//                          [other file system, default /dev/shm] ["quick": quick backup figures only]
#include <algorithm>
#include <cstring>
#include <ctime>

#include "BenchPairs.h"
#include "LibavPeer.h"
#include "TestPaths.h"
#include "MediaFixture.h"
#include "RecorderProgram.h"
#include "ZercAdmin.h"
#include "ZercBackup.h"
#include "ZercDBHandle.h"
#include "ZercLocation.h"
#include "ZercQuickBackup.h"

#include <boost/filesystem.hpp>

using namespace benchpeer;
namespace bfs = boost::filesystem;

namespace {

constexpr int32_t kZone = 3600;

struct FileRow {
    std::string path;
    uint32_t start = 0, startMs = 0, end = 0, endMs = 0;
};
void OnClose(void* user, const TZERC_FILE_INFO* info)
{
    static_cast<std::vector<FileRow>*>(user)->push_back({info->szPath, info->tRecordStart.dwSec, info->tRecordStart.dwMSec, info->tRecordEnd.dwSec,
                        info->tRecordEnd.dwMSec});
}

bool Sh(const std::string& cmd)
{
    int status = -1;
    isomtest::RunCmd(cmd, &status);
    return status == 0;
}

t_zerc_db_handle* OpenDB(const std::string& work)
{
    TZERC_INIT_DATABASE init;
    std::memset(&init, 0, sizeof init);
    init.wSize = ZERC_SIZE_INIT_DATABASE;
    init.wVersion[0] = 14;
    init.dwFlags = ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE;
    t_zerc_db_handle* db = nullptr;
    if (Zerc_InitDatabase(&db, &init) != 0)
        return nullptr;
    if (Zerc_SetStoragesDBPath(db, work.c_str()) != 0 ||
        Zerc_ManageStorage(db, eZercStorageAdd, (work + "/storage").c_str(), nullptr) != 0)
        Zerc_ReleaseDatabase(&db);
    return db;
}

// Records `minutes` of the clip into each location, round by round (the locations interleave in time).
bool Record(t_zerc_db_handle* db, const std::vector<std::string>& locations, unsigned minutes, uint32_t start,
            std::vector<std::vector<FileRow>>& files)
{
    db->dwMaxMainVideoFrames = 250;  // 10 s a file
    files.assign(locations.size(), {});
    std::vector<t_zerc_loc_handle*> locs(locations.size(), nullptr);
    bool ok = true;
    for (size_t i = 0; ok && i < locations.size(); ++i) {
        TZERC_LOC_OPENOPT open;
        std::memset(&open, 0, sizeof open);
        open.wSize = ZERC_SIZE_OPEN_LOCATION;
        std::strcpy(open.szLocation, locations[i].c_str());
        open.dwFlags = ZERC_LOC_OPEN_RECORDING;
        ok = Zerc_OpenLocation(db, &locs[i], &open) == 0 &&
             Zerc_SetLocRecordingOption(locs[i], eZercLocOptCloseFileCallback, reinterpret_cast<void*>(&OnClose),
                                        uint64_t(uintptr_t(&files[i]))) == 0;
    }
    const unsigned rounds = minutes * 3;  // the clip is 20 s long
    for (unsigned r = 0; ok && r < rounds; ++r) {
        mediatest::Feed feed(start + 20 * r);
        std::string why;
        if (!feed.AddVideo(0, mediatest::Clip::H264Hd, false, 500, &why) ||
            !feed.AddAudio(1, mediatest::Clip::Alaw, 20, &why)) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return false;
        }
        for (size_t i = 0; ok && i < locs.size(); ++i) {
            for (mediatest::Fed* f : feed.Interleaved()) {
                _TMediaDataPacketInfoV3* p = f->record();
                const int64_t utcMs = (int64_t(p->localSeconds) - kZone) * 1000 + p->milliseconds;
                if (ZERC_FAILED(recorder_program::InputAt(locs[i], p, utcMs, kZone,
                                                          f->stream == 0 ? eZercTrackMainVideo : eZercTrackAudio1))) {
                    ok = false;
                    break;
                }
            }
        }
    }
    for (size_t i = 0; i < locs.size(); ++i) {
        if (locs[i])
            ok = Zerc_CloseLocation(&locs[i]) == 0 && ok;
    }
    return ok;
}

struct Tree {
    uint64_t files = 0, bytes = 0;
};
Tree Count(const std::string& root)
{
    Tree t;
    for (bfs::recursive_directory_iterator it(root), end; it != end; ++it)
        if (bfs::is_regular_file(it->path())) {
            ++t.files;
            t.bytes += bfs::file_size(it->path());
        }
    return t;
}

// Quick backup of both locations over everything; wall seconds, or a negative value on failure.
// `setup` gets the seconds of Zerc_InitQuickBackup (file lists, disc database) within the whole.
double QuickBackup(t_zerc_db_handle* db, const std::string& target, uint32_t fromLocal, uint32_t toLocal,
                   double& setup)
{
    Sh("rm -rf '" + target + "' && mkdir -p '" + target + "'");
    TZERC_QUICKBACKUP_LOC locs[2];
    std::memset(locs, 0, sizeof locs);
    std::strcpy(locs[0].szLocation, "LocBenchA");
    std::strcpy(locs[1].szLocation, "LocBenchB");
    TZERC_QUICKBACKUP_INIT init;
    std::memset(&init, 0, sizeof init);
    init.wSize = ZERC_SIZE_QUICK_BACKUP;
    init.dwLocCount = 2;
    init.ptLocs = locs;
    std::strncpy(init.szTargetPath, target.c_str(), sizeof init.szTargetPath - 1);
    init.tStart = {fromLocal, 0};
    init.tEnd = {toLocal, 0};
    const auto t0 = Clock::now();
    void* h = nullptr;
    ZRESULT sc = Zerc_InitQuickBackup(db, &h, &init);
    setup = Seconds(t0, Clock::now());
    if (sc == 0) {
        TZERC_QUICKBACKUP_RESULT r{};
        r.wSize = ZERC_SIZE_QUICKBACKUP_RESULT;
        sc = Zerc_StartQuickBackup(h, &r);
        Zerc_ReleaseQuickBackup(&h);
    }
    const double wall = Seconds(t0, Clock::now());
    if (sc != 0)
        std::fprintf(stderr, "quick backup failed: 0x%llx\n", (unsigned long long)sc);
    return sc == 0 ? wall : -1;
}

double Timed(const std::string& cmd)
{
    const auto t0 = Clock::now();
    const bool ok = Sh(cmd);
    return ok ? Seconds(t0, Clock::now()) : -1;
}

std::string TimeText(uint32_t sec)
{
    const time_t t = time_t(sec);
    struct tm tm {};
    gmtime_r(&t, &tm);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string base = argc > 1 ? argv[1] : (getenv("TMPDIR") ? getenv("TMPDIR") : "/var/tmp");
    const unsigned minutes = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 17;
    const std::string other = argc > 3 ? argv[3] : "/dev/shm";
    const bool quickOnly = argc > 4 && std::strcmp(argv[4], "quick") == 0;
    isomtest::TempDir dir(base.c_str());
    isomtest::TempDir otherDir(other.c_str());
    if (dir.path().empty() || otherDir.path().empty()) {
        std::fprintf(stderr, "cannot make temp folders under %s and %s\n", base.c_str(), other.c_str());
        return 1;
    }
    uint32_t start = uint32_t(std::time(nullptr)) - 60 * minutes - 120 + kZone;
    if (start % 86400 > 86400 - 60 * minutes - 300)
        start -= 60 * minutes + 300;  // one date folder
    const std::string work = dir.path() + "/source";
    if (!Sh("mkdir -p '" + work + "/storage' && '" + std::string(ZERC_MAKE_DATABASES) + "' '" + work + "' >/dev/null"))
        return 1;
    t_zerc_db_handle* db = OpenDB(work);
    std::vector<std::vector<FileRow>> files;
    std::printf("recording %u min of 1080p H.264 (8 Mbit/s) and G.711 into two locations ...\n", minutes);
    std::fflush(stdout);
    if (!db || !Record(db, {"LocBenchA", "LocBenchB"}, minutes, start, files)) {
        std::fprintf(stderr, "recording failed\n");
        return 1;
    }
    const Tree source = Count(work + "/storage");
    std::printf("source: %llu files, %.1f MB\n", (unsigned long long)source.files, double(source.bytes) / 1e6);
    Sh("cat $(find '" + work + "/storage' -type f) > /dev/null");  // warm cache
    const std::string days = "'" + work + "/storage/'*";

    benchpairs::PrintLoad();
    const int rounds = benchpairs::Rounds();
    const uint32_t fromLocal = start - 60, toLocal = start + 60 * minutes + 60;
    // Each side of a round starts on a fresh target: the previous round's tree is removed before the
    // clock, and a copied tree right after it, so that /dev/shm holds one copy at a time.
    auto fresh = [](const std::string& path) { return Sh("rm -rf '" + path + "' && mkdir -p '" + path + "'"); };
    auto quickRounds = [&](const std::string& ours, const std::string& peer, const char* cp, bool removeAfter,
                           std::vector<double>& oursMs, std::vector<double>& peerMs, std::vector<double>& oursRate,
                           std::vector<double>& peerRate, std::vector<double>& setupMs, Tree& result) {
        benchpairs::Interleave(
            rounds,
            {[&] {
                 double setup = 0;
                 const double wall = QuickBackup(db, ours, fromLocal, toLocal, setup);
                 if (wall < 0)
                     return -1.0;
                 result = Count(ours);
                 if (removeAfter)
                     Sh("rm -rf '" + ours + "'");
                 if (result.files == 0)
                     benchpairs::Fail("the quick backup to " + ours + " holds no file");
                 oursRate.push_back(double(result.files) / wall);
                 setupMs.push_back(setup * 1e3);
                 return wall * 1e3;
             },
             [&] {
                 if (!fresh(peer))
                     return -1.0;
                 const double wall = Timed(std::string(cp) + " " + days + " '" + peer + "'");
                 if (removeAfter)
                     Sh("rm -rf '" + peer + "'");
                 if (wall < 0)
                     return -1.0;
                 peerRate.push_back(double(source.files) / wall);
                 return wall * 1e3;
             }},
            {&oursMs, &peerMs}, cp);
    };

    // Same file system: links.
    const std::string linkPeer = dir.path() + "/cp-al", linkOurs = dir.path() + "/quick-links";
    std::vector<double> qlMs, cpalMs, qlRate, cpalRate, qlSetup;
    Tree linked;
    quickRounds(linkOurs, linkPeer, "cp -al", false, qlMs, cpalMs, qlRate, cpalRate, qlSetup, linked);
    // Another file system: copies.
    const std::string copyPeer = otherDir.path() + "/cp-a", copyOurs = otherDir.path() + "/quick-copies";
    std::vector<double> qcMs, cpaMs, qcRate, cpaRate, qcSetup;
    Tree copied;
    quickRounds(copyOurs, copyPeer, "cp -a", true, qcMs, cpaMs, qcRate, cpaRate, qcSetup, copied);

    std::printf("\nquick backup: %llu files (%.1f MB) linked, %llu files (%.1f MB) copied; cp: %llu files\n",
                (unsigned long long)linked.files, double(linked.bytes) / 1e6, (unsigned long long)copied.files,
                double(copied.bytes) / 1e6, (unsigned long long)source.files);
    benchpairs::PrintPair("links, files/s", "files/s", "quick backup", qlRate, "cp -al", cpalRate,
                          "(higher is better; goal >= 0.5)");
    benchpairs::PrintPair("links, time", "ms", "quick backup", qlMs, "cp -al", cpalMs, "(lower is better)");
    benchpairs::PrintOne("  of which set-up (Init)", "ms", "quick backup", qlSetup);
    benchpairs::PrintPair(("copies to " + other + ", time").c_str(), "ms", "quick backup", qcMs, "cp -a", cpaMs,
                          "(lower is better; goal <= 1.2)");
    benchpairs::PrintPair(("copies to " + other + ", files/s").c_str(), "files/s", "quick backup", qcRate, "cp -a",
                          cpaRate, "(higher is better)");
    benchpairs::PrintOne("  of which set-up (Init)", "ms", "quick backup", qcSetup);
    if (quickOnly) {
        Zerc_ReleaseDatabase(&db);
        return 0;
    }

    // Export plus import of 10 minutes from the middle of location A, beside libavformat cutting the same
    // span out of each of its files in this process, with the packets copied as `ffmpeg -c copy` does.
    const uint32_t recStart = start - kZone;
    const uint32_t spanLength = std::min(600u, 60 * minutes);
    const uint32_t s = recStart + (60 * minutes - spanLength) / 2, e = s + spanLength;
    struct Cut {
        std::string in, out;
        double from, to;
    };
    const std::string importTarget = dir.path() + "/import", cutDir = dir.path() + "/libav-cut";
    std::vector<Cut> cuts;
    for (const FileRow& f : files[0]) {
        if (f.end < s || f.start >= e)
            continue;
        const double fileStart = f.start + f.startMs / 1000.0;
        cuts.push_back({f.path, cutDir + "/" + std::to_string(cuts.size()) + ".mov",
                        std::max(0.0, double(s) - fileStart), double(e) - fileStart});
    }
    if (cuts.empty())
        benchpairs::Fail("no recorded file of location A lies in the span");
    av_log_set_level(AV_LOG_ERROR);  // as `ffmpeg -v error`: the muxer's notes are not the benchmark's output
    std::vector<double> eiRate, cutRate, syncedCutRate;
    Tree imported, cut;
    uint64_t packets = 0, cutPackets = 0, cutPacketBytes = 0;
    // The peer's cut; `synced`: each output made durable at its close (fdatasync), as the import makes
    // each file it closes durable before its row, so that the two rows show what the disk's flushes cost.
    auto cutSide = [&](bool synced) {
        if (!fresh(cutDir))
            return -1.0;
        cutPackets = cutPacketBytes = 0;
        const auto t0 = Clock::now();
        for (const Cut& c : cuts) {
            const ReadCount rc = LibavCut(c.in, c.out, c.from, c.to);
            if (rc.packets < 0)
                benchpairs::Fail("libavformat could not cut " + c.in);
            if (synced && !DataSync(c.out))
                benchpairs::Fail("could not flush " + c.out);
            cutPackets += uint64_t(rc.packets);
            cutPacketBytes += rc.bytes;
        }
        const double wall = Seconds(t0, Clock::now());
        cut = Count(cutDir);
        if (cutPackets == 0 || cutPacketBytes == 0 || cut.bytes == 0)
            benchpairs::Fail("libavformat's cut of the span wrote no packet");
        return double(cut.bytes) / 1e6 / wall;
    };
    benchpairs::Interleave(
        rounds,
        {[&] {
             Sh("rm -rf '" + importTarget + "'");
             const auto t0 = Clock::now();
             KRVN::ZERC::CExporter exporter;
             KRVN::ZERC::CImporter importer;
             std::map<std::string, std::string> names{{"LocBenchA", ""}};
             long long sc = importer.Init(importTarget, "", nullptr, nullptr, names, 0);
             sc = sc == 0 ? exporter.Init(db,
                                          std::vector<KRVN::ZERC::t_zerc_export_init_info>{
                                              {"LocBenchA", TimeText(s), TimeText(e)}},
                                          nullptr, nullptr, nullptr)
                          : sc;
             packets = 0;
             KRVN::ZERC::t_export_packet p;
             while (sc == 0 && (sc = exporter.GetPacket(&p)) == 0) {
                 ++packets;
                 if ((sc = importer.InputPacket(&p)) != 0)
                     break;
             }
             importer.Release();
             const double wall = Seconds(t0, Clock::now());
             if (sc != E_ZERC_EXPORT_NOTHING) {
                 std::fprintf(stderr, "export/import failed: 0x%llx\n", (unsigned long long)sc);
                 return -1.0;
             }
             imported = Count(importTarget);
             if (packets == 0 || imported.bytes == 0)
                 benchpairs::Fail("export + import wrote nothing");
             return double(imported.bytes) / 1e6 / wall;
         },
         [&] { return cutSide(false); }, [&] { return cutSide(true); }},
        {&eiRate, &cutRate, &syncedCutRate}, "export + import");
    std::printf("\nexport + import: %llu files, %.1f MB, %llu packets; libavformat cut: %zu files, %.1f MB, %llu "
                "packets\n",
                (unsigned long long)imported.files, double(imported.bytes) / 1e6, (unsigned long long)packets,
                cuts.size(), double(cut.bytes) / 1e6, (unsigned long long)cutPackets);
    benchpairs::PrintPair("export + import (10 min span)", "MB/s", "ours", eiRate, "libavformat cut -c copy", cutRate,
                          "(higher is better; goal >= 1)");
    benchpairs::PrintPair("  the cut's files synced", "MB/s", "ours", eiRate, "libavformat cut, fdatasync a file",
                          syncedCutRate, "(no goal: the peer made as durable as the import's files)");
    std::printf("goals: copies within 1.2 x cp -a's time; links >= 0.5 x cp -al's files/s; export+import >= "
                "libavformat's MB/s\n");
    Zerc_ReleaseDatabase(&db);
    return 0;
}
