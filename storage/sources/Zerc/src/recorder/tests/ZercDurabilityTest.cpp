// A second process on a storage being recorded, and what a power cut leaves of a recording: the page cache is gone, so a row that gives a media file's end
// and size may only be committed once the file's bytes and its folder entry are on the disk. This program
// defines fdatasync and fsync itself (the library's calls bind to them first) and notes every sync of a
// media file and of a folder; at each media-file sync it reads the day database on a connection of its
// own, to see that no row of that file had its size committed before.
#include "LocationTestSupport.h"
#include "RecorderProgram.h"
#include "TestPaths.h"
#include "ZercQuery.h"
#include "ZercRecovery.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <mutex>

using namespace KRVN::SDK::Zerc;
using namespace zerc_test;

namespace {

struct Synced {
    std::string path;
    bool folder = false;
    long long size = -1;         // the file's size when it was synced
    long long sizedRows = -1;    // rows of the file already committed with a size, seen at the sync
    long long endedIntervals = -1;  // intervals already committed with their end, seen at the sync
};

std::mutex g_lock;
std::vector<Synced> g_synced;
std::string g_dayDB;  // the day database the sizes are read from while the syncs are noted
size_t g_dayDBSyncs = 0;
thread_local bool t_inside = false;

void Note(int fd)
{
    if (t_inside)
        return;
    char link[64], target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    struct stat st;
    if (n <= 0 || fstat(fd, &st) != 0)
        return;
    target[n] = 0;
    Synced s;
    s.path = target;
    s.folder = S_ISDIR(st.st_mode);
    s.size = st.st_size;
    const bool media = !s.folder && s.path.size() > 4 && s.path.compare(s.path.size() - 4, 4, ".3gp") == 0;
    std::lock_guard<std::mutex> guard(g_lock);
    if (!s.folder && !media) {
        // The day database's own syncs (file and journal): SQLite's, in the mode of the connection.
        if (!g_dayDB.empty() && s.path.compare(0, g_dayDB.size(), g_dayDB) == 0)
            ++g_dayDBSyncs;
        return;
    }
    if (media && !g_dayDB.empty()) {
        t_inside = true;
        const auto rows = Query(g_dayDB, "SELECT COUNT(*) FROM mediafilediskmap WHERE pathname = '" +
                                             fs::path(s.path).filename().string() + "' AND filesize > 0");
        const auto ended = Query(g_dayDB, "SELECT COUNT(*) FROM timeinterval WHERE isrecording = 0");
        t_inside = false;
        s.sizedRows = rows.size() == 1 ? std::stoll(rows[0][0]) : -1;
        s.endedIntervals = ended.size() == 1 ? std::stoll(ended[0][0]) : -1;
    }
    g_synced.push_back(s);
}

template <typename Fn>
Fn Real(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fdatasync(int fd)
{
    static const auto real = Real<int (*)(int)>("fdatasync");
    Note(fd);
    return real(fd);
}

extern "C" int fsync(int fd)
{
    static const auto real = Real<int (*)(int)>("fsync");
    Note(fd);
    return real(fd);
}

namespace {

class Durability : public Location {
protected:
    void TearDown() override
    {
        {
            std::lock_guard<std::mutex> guard(g_lock);
            g_dayDB.clear();
            g_synced.clear();
        }
        // Outside the lock: a case that failed with its location open has it closed here, and its syncs
        // are noted.
        Location::TearDown();
    }
};

// Every sync mode but OFF: each closed file's data is synced at its full size before any row of it holds a
// size, and its folder after it; the location's date folder and the storage root once; the day database's
// commits are synced. OFF syncs none of them.
TEST_F(Durability, MediaFilesReachTheDiskBeforeTheirRowsInEverySyncModeButOff)
{
    std::string why;
    mediatest::Feed feed(QuietCameraStart());
    if (!feed.AddVideo(0, mediatest::Clip::H264, false, 250, &why))
        GTEST_SKIP() << "missing tool: " << why;
    handle->dwMaxMainVideoFrames = 100;
    const uint32_t sec = feed.Interleaved()[0]->sec;
    const std::string date = Utility::GetLocalDate(sec - 3600, 3600, 0);
    const struct { const char* what; uint32_t mode; bool synced; } modes[] = {
        {"no mode set", 0, true}, {"FULL", 1, true}, {"NORMAL", 2, true}, {"OFF", 3, false},
    };
    for (size_t m = 0; m < sizeof modes / sizeof modes[0]; ++m) {
        const auto& mode = modes[m];
        SCOPED_TRACE(mode.what);
        if (mode.mode) {
            ASSERT_EQ(Zerc_SetSyncMode(handle, mode.mode), 0);
        }
        const std::string id = "Cam0" + std::to_string(m + 1);
        const fs::path folder = fs::path(storage) / date / (id + "-Front door");
        {
            std::lock_guard<std::mutex> guard(g_lock);
            g_synced.clear();
            g_dayDBSyncs = 0;
            g_dayDB = fs::absolute(folder / (date + ".db")).string();
        }
        const TZERC_LOC_OPENOPT o = OpenRecord(("Loc" + id).c_str());
        ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);
        for (mediatest::Fed* f : feed.Interleaved())
            ASSERT_EQ(input(f->record(), eZercTrackMainVideo), ZERC_OK);
        ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
        std::vector<Synced> synced;
        size_t dayDBSyncs = 0;
        {
            std::lock_guard<std::mutex> guard(g_lock);
            synced.swap(g_synced);
            dayDBSyncs = g_dayDBSyncs;
            g_dayDB.clear();
        }
        // The rows' connection runs in the handle's mode: with OFF its commits never wait for the disk.
        if (mode.synced)
            EXPECT_GT(dayDBSyncs, 0u) << "the day database's commits were never synced";
        else
            EXPECT_EQ(dayDBSyncs, 0u) << "the rows' connection is not in sync mode OFF";
        const auto files = Query((folder / (date + ".db")).string(),
                                 "SELECT pathname, filesize FROM mediafilediskmap WHERE filesize > 0 ORDER BY mfserial");
        ASSERT_EQ(files.size(), 3u);  // 250 frames at 100 a file
        for (const auto& row : files) {
            const std::string path = fs::canonical(folder / row[0]).string();
            size_t at = synced.size();
            for (size_t i = 0; i < synced.size() && at == synced.size(); ++i)
                if (synced[i].path == path)
                    at = i;
            if (!mode.synced) {
                EXPECT_EQ(at, synced.size()) << path << ": synced in sync mode OFF";
                continue;
            }
            ASSERT_LT(at, synced.size()) << path << ": its row holds size " << row[1]
                                         << " but the file was never synced: a power cut leaves it empty";
            EXPECT_EQ(std::to_string(synced[at].size), row[1]) << path << ": synced at another size than its row's";
            EXPECT_EQ(synced[at].sizedRows, 0) << path << ": its row's size was committed before its data was synced";
            const bool folderAfter = at + 1 < synced.size() && synced[at + 1].folder &&
                                     synced[at + 1].path == fs::canonical(folder).string();
            EXPECT_TRUE(folderAfter) << path << ": its folder entry was not synced after it";
        }
        for (const fs::path& above : {folder.parent_path(), fs::path(storage)}) {
            const size_t count = size_t(std::count_if(synced.begin(), synced.end(), [&](const Synced& s) {
                return s.folder && s.path == fs::canonical(above).string();
            }));
            EXPECT_EQ(count, mode.synced ? 1u : 0u) << above << ": a new folder's entry";
        }
    }
}

// The decoding times of the video frames of a finished media file, in milliseconds.
std::vector<double> FrameTimesMs(const fs::path& file)
{
    std::vector<double> times;
    const std::string cmd = "ffprobe -v error -select_streams v -show_entries packet=dts_time -of csv=p=0 " +
                            mediatest::Quote(file.string());
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe)
        return times;
    char line[64];
    while (std::fgets(line, sizeof line, pipe))
        times.push_back(std::strtod(line, nullptr) * 1000.0);
    pclose(pipe);
    return times;
}

// A gap of 25 s (no packet) ends the interval while its media file goes on: the interval's end and its file
// row's end are committed only once its last frames are in the file and, in every sync mode but OFF, on the
// disk. What a power cut leaves of the file (the bytes synced before that commit) still holds every frame
// up to the interval's end; in OFF, what a killed process leaves (the bytes written) does, and nothing of the
// media file is synced. The finished file keeps the gap between the frames around it.
TEST_F(Durability, AGapEndsItsIntervalOnlyOnceItsFramesAreInTheFile)
{
    std::string why;
    mediatest::Feed clip(QuietCameraStart());
    if (!clip.AddVideo(0, mediatest::Clip::H264, false, 120, &why))
        GTEST_SKIP() << "missing tool: " << why;
    if (!isomtest::HaveTool("ffprobe"))
        GTEST_SKIP() << "missing tool: ffprobe";
    const auto units = clip.Interleaved();
    // The gap comes before a key frame in the middle of the clip, some frames after the one before it: the
    // writer then holds the interval's last frames in its pending chunk.
    size_t gapAt = 50;
    while (gapAt < units.size() && !units[gapAt]->key)
        ++gapAt;
    ASSERT_LT(gapAt, units.size()) << "no key frame after the 50th";
    ASSERT_FALSE(units[gapAt - 1]->key);
    constexpr uint64_t kGapMs = 25000;
    const uint32_t sec = units[0]->sec;
    const std::string date = Utility::GetLocalDate(sec - 3600, 3600, 0);
    const struct { const char* what; uint32_t mode; bool synced; } modes[] = {
        {"FULL", 1, true}, {"NORMAL", 2, true}, {"OFF", 3, false},
    };
    for (size_t m = 0; m < sizeof modes / sizeof modes[0]; ++m) {
        const auto& mode = modes[m];
        SCOPED_TRACE(mode.what);
        ASSERT_EQ(Zerc_SetSyncMode(handle, mode.mode), 0);
        const std::string id = "Cam0" + std::to_string(m + 1);
        const fs::path folder = fs::path(storage) / date / (id + "-Front door");
        const std::string db = (folder / (date + ".db")).string();
        {
            std::lock_guard<std::mutex> guard(g_lock);
            g_synced.clear();
            g_dayDB = fs::absolute(db).string();
        }
        const TZERC_LOC_OPENOPT o = OpenRecord(("Loc" + id).c_str());
        ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);
        mediatest::Feed steps(units[0]->sec, units[0]->ms);
        auto feed = [&](size_t i, uint64_t atMs, bool key) {
            mediatest::Fed& f = steps.Add(0, "h264", key, atMs, units[i]->payload, {0, 0, 0, 0});
            return input(f.record(), eZercTrackMainVideo);
        };
        for (size_t i = 0; i < gapAt; ++i)
            ASSERT_EQ(feed(i, 40 * uint64_t(i), units[i]->key), ZERC_OK) << i;
        // A frame after the gap ends the interval; not a key frame, it goes nowhere (the file holds what
        // was written for the interval alone). The next key frame opens another interval in the same file.
        ASSERT_EQ(feed(gapAt + 1, 40 * uint64_t(gapAt) + kGapMs, false), S_ZERC_PACKET_IGNORED);

        const auto rows = Query(db, "SELECT t.endcameratime, t.endcameratimemsec, m.pathname, m.startcameratime, "
                                    "m.startcameratimemsec, m.endcameratime, m.endcameratimemsec FROM timeinterval t "
                                    "JOIN mediafilediskmap m ON m.intervalserial = t.intervalserial "
                                    "WHERE t.isrecording = 0");
        ASSERT_EQ(rows.size(), 1u) << "the gap ended the interval";
        const auto ms = [](const std::string& s, const std::string& msec) { return std::stoll(s) * 1000 + std::stoll(msec); };
        const long long end = ms(rows[0][0], rows[0][1]);
        EXPECT_EQ(ms(rows[0][5], rows[0][6]), end) << "the file's row ends with its interval";
        const fs::path file = folder / rows[0][2];

        // What survives the moment the end was committed.
        std::vector<Synced> synced;
        {
            std::lock_guard<std::mutex> guard(g_lock);
            synced = g_synced;
        }
        const std::string canonical = fs::canonical(file).string();
        const Synced* last = nullptr;
        for (const Synced& s : synced)
            if (s.path == canonical)
                last = &s;
        long long kept = 0;
        if (mode.synced) {
            ASSERT_NE(last, nullptr) << file << ": its interval's end was committed but none of it was ever synced: "
                                        "a power cut leaves the row naming frames that are not on the disk";
            EXPECT_EQ(last->endedIntervals, 0) << "the interval's end was committed before its frames were synced";
            kept = last->size;
            const bool folderSynced = std::any_of(synced.begin(), synced.end(), [&](const Synced& s) {
                return s.folder && s.path == fs::canonical(folder).string();
            });
            EXPECT_TRUE(folderSynced) << "the folder entry that names the file was not synced";
        } else {
            EXPECT_EQ(last, nullptr) << file << ": synced in sync mode OFF";
            kept = static_cast<long long>(fs::file_size(file));
        }
        const mediatest::Bytes bytes = isomtest::ReadFile(file.string());
        ASSERT_LE(kept, static_cast<long long>(bytes.size()));
        const fs::path survivor = dir.path() / ("kept-" + id + ".3gp");
        {
            std::ofstream out(survivor.string(), std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(kept));
        }
        TZERC_TIMEPOINT start{uint32_t(std::stoul(rows[0][3])), uint32_t(std::stoul(rows[0][4]))}, newest{};
        ASSERT_TRUE(Utility::GetUnfinishMediaEndTime(survivor.string(), start, newest)) << "no frame in what survives";
        EXPECT_GE(ms(std::to_string(newest.dwSec), std::to_string(newest.dwMSec)), end)
            << "the interval's end names frames that are not in what survives of its file";

        for (size_t i = gapAt; i < units.size(); ++i)
            ASSERT_EQ(feed(i, 40 * uint64_t(i) + kGapMs, units[i]->key), ZERC_OK) << i;
        ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
        {
            std::lock_guard<std::mutex> guard(g_lock);
            g_dayDB.clear();
        }
        const auto starts = Query(db, "SELECT pathname, startcameratime, startcameratimemsec FROM mediafilediskmap "
                                      "ORDER BY mfserial");
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_EQ(starts[1][0], rows[0][2]) << "the file goes on under the second interval";
        EXPECT_EQ(ms(starts[1][1], starts[1][2]) - end, static_cast<long long>(kGapMs + 40))
            << "the interval ends at the frame before the gap";
        // Written early, the frames before the gap keep their own times: only the gap lies between them.
        const std::vector<double> times = FrameTimesMs(file);
        ASSERT_EQ(times.size(), units.size());
        for (size_t i = gapAt - 12; i <= gapAt + 12; ++i)
            EXPECT_NEAR(times[i] - times[i - 1], i == gapAt ? kGapMs + 40.0 : 40.0, 2.0) << "frame " << i;
    }
}

} // namespace

namespace {

// Recorder A (the recorder program, another process) records; this process B starts on the same storage as
// a second recorder would: its recovery and its opening to record are refused, the log names A's pid, and
// reading needs no lock. A goes on to its end and loses nothing: every packet accepted, every file it
// closed has its row with the file's size. Once A has ended, B owns the storage.
TEST_F(Durability, SecondProcessOnARecordingStorageIsRefusedAndTheRecorderLosesNothing)
{
    const fs::path work = dir.path() / "two";
    const std::string media = (work / "storage").string();
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        // Six passes of the clip: its lines fill the pipe while this process is busy, so A is still
        // recording (blocked on its output) while B tries.
        setenv("ZERC_RECORDER_LOOPS", "6", 1);
        execl(ZERC_RECORDER, ZERC_RECORDER, work.c_str(), "LocCam01", "100", "250", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::FILE* lines = fdopen(out[0], "r");
    char* line = nullptr;
    size_t capacity = 0;
    std::vector<std::string> closed;
    size_t packets = 0, refusedPackets = 0;
    auto readLine = [&] {
        if (getline(&line, &capacity, lines) <= 0)
            return false;
        unsigned long long status = 0;
        size_t n = 0;
        unsigned track = 0, sec = 0, ms = 0;
        if (std::sscanf(line, "packet %zu track %u %u.%u status 0x%llx", &n, &track, &sec, &ms, &status) == 5) {
            ++packets;
            refusedPackets += status != 0;
        } else if (std::strncmp(line, "closed ", 7) == 0) {
            // "closed <path> <record start> <record end> <size>": the path holds a blank.
            std::string rest(line + 7);
            for (int field = 0; field < 3; ++field)
                rest.erase(rest.rfind(' '));
            closed.push_back(rest);
        }
        return true;
    };
    while (closed.empty() && readLine()) {
    }
    ASSERT_FALSE(closed.empty()) << "the recorder program ended before closing a file";

    t_zerc_db_handle* b = nullptr;
    ASSERT_EQ(recorder_program::InitDatabase(&b), 0);
    ASSERT_EQ(Zerc_SetStoragesDBPath(b, work.c_str()), 0);
    ASSERT_EQ(Zerc_ManageStorage(b, eZercStorageAdd, media.c_str(), nullptr), 0);
    log.clear();
    EXPECT_EQ(Zerc_ManageStorage(b, eZercStorageRecovery, media.c_str(), nullptr), E_ZERC_STORAGE_IN_USE);
    const std::string named = "CStorageLocks::Take - storage " + fs::absolute(media).lexically_normal().string() +
                              " is in use by process " + std::to_string(pid) + " ";
    EXPECT_EQ(log.countPrefix(named), 1u) << log.dump();
    t_zerc_loc_handle* recording = nullptr;
    const TZERC_LOC_OPENOPT o = OpenRecord("LocCam02");
    EXPECT_EQ(Zerc_OpenLocation(b, &recording, &o), E_ZERC_STORAGE_IN_USE);
    EXPECT_EQ(recording, nullptr);
    t_zerc_loc_handle* reading = nullptr;
    const TZERC_LOC_OPENOPT r = OpenRecord("LocCam01", "", 0);
    ASSERT_EQ(Zerc_OpenLocation(b, &reading, &r), 0);
    void* intervals = nullptr;
    EXPECT_EQ(Zerc_GetTimeIntervalFirst(reading, nullptr, &intervals), 0) << "reading needs no lock";
    if (intervals)
        Zerc_GetTimeIntervalClose(&intervals);
    EXPECT_EQ(Zerc_CloseLocation(&reading), 0);

    while (readLine()) {
    }
    free(line);
    std::fclose(lines);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GT(packets, 6u * 250u);
    EXPECT_EQ(refusedPackets, 0u) << "the first is a key frame: every packet is accepted";
    ASSERT_GE(closed.size(), 6u * 250u / 100u);  // 100 frames a file
    for (const std::string& path : closed) {
        const fs::path file(path);
        const fs::path db = file.parent_path() / (file.parent_path().parent_path().filename().string() + ".db");
        boost::system::error_code ec;
        const uintmax_t size = fs::file_size(file, ec);
        ASSERT_FALSE(ec) << path;
        EXPECT_EQ(Query(db.string(), "SELECT filesize FROM mediafilediskmap WHERE pathname = '" +
                                         file.filename().string() + "' AND endrecordtime IS NOT NULL AND filesize > 0"),
                  (std::vector<std::vector<std::string>>{{std::to_string(size)}}))
            << path << ": a file the recorder closed lost its row";
    }
    // The lock went with A's process: B owns the storage now.
    EXPECT_EQ(Zerc_ManageStorage(b, eZercStorageRecovery, media.c_str(), nullptr), 0);
    EXPECT_EQ(Zerc_OpenLocation(b, &recording, &o), 0);
    EXPECT_EQ(Zerc_CloseLocation(&recording), 0);
    EXPECT_EQ(Zerc_ReleaseDatabase(&b), 0);
}

} // namespace
