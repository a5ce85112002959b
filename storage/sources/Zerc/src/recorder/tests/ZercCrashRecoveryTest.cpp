// kill -9 while recording: the recorder test program records the fixture clip in a loop and is killed at a
// seeded packet (some runs right at a file rotation); the host's start-up then recovers the storage, and
// everything the program reported finished is there as it was fed, the unfinished file's row is closed at
// its real end (or gone), the day databases are consistent, and recording goes on in the same day.
//
// ZERC_CRASH_SEED repeats a set of runs; ZERC_CRASH_RUNS changes their number (20).
#include "LocationTestSupport.h"
#include "TestPaths.h"
#include "ReaderTestSupport.h"
#include "ViewWhileRec.h"
#include "ZercRetrieval.h"

#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

using namespace zerc_test;

namespace {

using Rows = std::vector<std::vector<std::string>>;

const char kKey[] = "secret";
// The track key the composer derives from it (SHA-1 of the text, first 16 bytes).
const uint8_t kTrackKey[16] = {0xe5, 0xe9, 0xfa, 0x1b, 0xa3, 0x1e, 0xcd, 0x1a,
                               0xe8, 0x4f, 0x75, 0xca, 0xaa, 0x47, 0x4f, 0x3a};

struct ClosedLine {
    std::string path;
    std::string recordEnd;
    uint64_t size = 0;
};

struct ChildRun {
    std::vector<uint32_t> loopStarts;
    std::vector<uint32_t> status;  // per packet fed, in order
    std::vector<ClosedLine> closed;
    bool killedAtRotation = false;
    size_t killedAfterPacket = 0;
};

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p.string(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Starts the recorder program and kills it at the chosen moment; every line it wrote before is read.
ChildRun RecordAndKill(const fs::path& work, bool keyed, int sync, bool atRotation, size_t packetsAfterSecondClose)
{
    ChildRun run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        setenv("ZERC_RECORDER_LOOPS", "1000", 1);
        setenv("ZERC_RECORDER_SYNC", std::to_string(sync).c_str(), 1);
        if (keyed)
            setenv("ZERC_RECORDER_KEY", kKey, 1);
        else
            unsetenv("ZERC_RECORDER_KEY");
        const std::string workText = work.string();
        execl(ZERC_RECORDER, ZERC_RECORDER, workText.c_str(), "LocCam01", "100", "250", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::FILE* lines = fdopen(out[0], "r");
    char* line = nullptr;
    size_t capacity = 0;
    bool killed = false;
    size_t packetsSinceSecond = 0;
    while (getline(&line, &capacity, lines) > 0) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "loop") {
            std::string startWord;
            uint32_t index = 0, start = 0;
            words >> index >> startWord >> start;
            run.loopStarts.push_back(start);
        } else if (word == "packet") {
            size_t n = 0;
            std::string trackWord, time, statusWord, status;
            unsigned track = 0;
            words >> n >> trackWord >> track >> time >> statusWord >> status;
            run.status.push_back(uint32_t(std::strtoul(status.c_str(), nullptr, 16)));
            if (!killed && run.closed.size() >= 2 && !atRotation && ++packetsSinceSecond > packetsAfterSecondClose) {
                kill(pid, SIGKILL);
                killed = true;
                run.killedAfterPacket = run.status.size();
            }
        } else if (word == "closed") {
            // "closed <path> <record start> <record end> <size>": the path may hold blanks.
            ClosedLine c;
            std::string rest(line + 7);
            while (!rest.empty() && (rest.back() == '\n' || rest.back() == ' '))
                rest.pop_back();
            const size_t sizeAt = rest.rfind(' '), endAt = rest.rfind(' ', sizeAt - 1),
                         startAt = rest.rfind(' ', endAt - 1);
            c.path = rest.substr(0, startAt);
            c.recordEnd = rest.substr(endAt + 1, sizeAt - endAt - 1);
            c.size = std::strtoull(rest.c_str() + sizeAt + 1, nullptr, 10);
            run.closed.push_back(c);
            if (!killed && atRotation && run.closed.size() >= 3) {
                kill(pid, SIGKILL);
                killed = true;
                run.killedAtRotation = true;
                run.killedAfterPacket = run.status.size();
            }
        }
    }
    free(line);
    std::fclose(lines);
    int status = 0;
    waitpid(pid, &status, 0);
    return run;
}

// Every .db below a folder, and every file of a kind.
std::vector<fs::path> FilesEnding(const fs::path& root, const std::string& ending)
{
    std::vector<fs::path> found;
    for (fs::recursive_directory_iterator it(root), end; it != end; ++it) {
        const std::string name = it->path().filename().string();
        if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            found.push_back(it->path());
    }
    return found;
}

// The packets of a file still being written, read forwards with the growing-file reader.
std::vector<readertest::Got> ReadGrowing(const fs::path& path, bool keyed)
{
    std::vector<readertest::Got> got;
    void* h = nullptr;
    if (ViewWhileRec_InitParser(&h, path.c_str()) != 0)
        return got;
    if (keyed)
        ViewWhileRec_SetDecryptionKey(h, kTrackKey, 16);
    for (int i = 0; i < 100000; ++i) {
        _TMediaDataPacketInfoV3* p = nullptr;
        if (ViewWhileRec_OutputRawPacket(h, &p) != 0 || !p)
            break;
        got.push_back(readertest::Take(p, 0));
    }
    ViewWhileRec_ReleaseParser(&h);
    return got;
}

// A work folder in memory when the machine has one: a process killed with SIGKILL leaves what it wrote in
// the page cache, so the disk adds nothing to the test but the time of every fsync.
class WorkDir {
public:
    WorkDir()
    {
        char pattern[] = "/dev/shm/zerc_crash_XXXXXX";
        char fallback[] = "/tmp/zerc_crash_XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            made = mkdtemp(fallback);
        if (!made)
            throw std::runtime_error("mkdtemp failed");
        m_path = made;
    }
    ~WorkDir()
    {
        boost::system::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

TEST(CrashRecovery, KilledRecorderLosesNothingFinished)
{
    // The clips, made once here so that the recorder program finds them ready.
    std::string why;
    {
        mediatest::Feed probe(1000);
        if (!probe.AddVideo(0, mediatest::Clip::H264, false, 250, &why) ||
            !probe.AddAudio(1, mediatest::Clip::AAC, 10, &why))
            GTEST_SKIP() << "missing tool: " << why;
    }
    if (!isomtest::HaveTool("ffprobe"))
        GTEST_SKIP() << "missing tool: ffprobe";
    const char* seedText = getenv("ZERC_CRASH_SEED");
    const unsigned seed = seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : unsigned(std::random_device{}());
    const char* runsText = getenv("ZERC_CRASH_RUNS");
    const int runs = runsText ? std::atoi(runsText) : 20;
    std::printf("crash seed: %u (set ZERC_CRASH_SEED to repeat)\n", seed);
    std::mt19937 random(seed);

    for (int r = 0; r < runs; ++r) {
        const bool keyed = r % 2 == 1;
        const int sync = 1 + r % 3;
        const bool atRotation = random() % 4 == 0;
        const size_t after = std::uniform_int_distribution<size_t>(0, 400)(random);
        SCOPED_TRACE("run " + std::to_string(r) + (keyed ? " with a key" : " without a key") + " sync " +
                     std::to_string(sync) + (atRotation ? " killed at a rotation" : " killed " + std::to_string(after) +
                                                                                         " packets after the second close"));
        WorkDir work;
        const ChildRun run = RecordAndKill(work.path(), keyed, sync, atRotation, after);
        ASSERT_FALSE(run.loopStarts.empty());
        ASSERT_GE(run.closed.size(), 2u);

        // What was fed and accepted, per stream, in order.
        std::vector<std::unique_ptr<mediatest::Feed>> feeds;
        std::map<uint32_t, std::vector<mediatest::Fed*>> accepted;
        size_t n = 0;
        for (uint32_t start : run.loopStarts) {
            feeds.emplace_back(new mediatest::Feed(start));
            ASSERT_TRUE(feeds.back()->AddVideo(0, mediatest::Clip::H264, false, 250, &why));
            ASSERT_TRUE(feeds.back()->AddAudio(1, mediatest::Clip::AAC, 10, &why));
            for (mediatest::Fed* f : feeds.back()->Interleaved()) {
                if (n < run.status.size() && run.status[n] == 0)
                    accepted[f->stream].push_back(f);
                ++n;
            }
        }

        // The host's start-up: init, storages path, add the storage, recovery, then open the location.
        const fs::path storage = work.path() / "storage";
        TZERC_INIT_DATABASE init = InitRecord(ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE);
        t_zerc_db_handle* handle = nullptr;
        ASSERT_EQ(Zerc_InitDatabase(&handle, &init), 0);
        ASSERT_EQ(Zerc_SetStoragesDBPath(handle, work.path().c_str()), 0);
        Zerc_ManageStorage(handle, eZercStorageAdd, storage.c_str(), nullptr);  // known already
        ASSERT_EQ(Zerc_ManageStorage(handle, eZercStorageRecovery, storage.c_str(), nullptr), 0);

        const std::vector<fs::path> dbs = FilesEnding(storage, ".db");
        ASSERT_EQ(dbs.size(), 1u);
        const fs::path db = dbs[0], folder = db.parent_path();
        for (const fs::path& d : dbs)
            EXPECT_EQ(Query(d.string(), "PRAGMA integrity_check"), (Rows{{"ok"}})) << d;
        EXPECT_TRUE(FilesEnding(storage, ".new").empty());
        EXPECT_EQ(Query(db.string(), "SELECT COUNT(*) FROM mediafilediskmap WHERE endrecordtime IS NULL OR "
                                     "endcameratime IS NULL"),
                  (Rows{{"0"}}));
        EXPECT_EQ(Query(db.string(), "SELECT COUNT(*) FROM timeinterval WHERE endrecordtime IS NULL OR isrecording <> 0"),
                  (Rows{{"0"}}));
        // Intervals one after the other.
        const Rows intervals = Query(db.string(), "SELECT startrecordtime * 1000 + startrecordtimemsec, endrecordtime * "
                                                  "1000 + endrecordtimemsec FROM timeinterval ORDER BY 1");
        for (size_t i = 1; i < intervals.size(); ++i)
            EXPECT_LE(std::stoll(intervals[i - 1][1]), std::stoll(intervals[i][0])) << "interval " << i;
        // No row names a missing file.
        const Rows files = Query(db.string(), "SELECT mfserial, pathname, filesize, endrecordtime || '.' || "
                                              "printf('%03d', endrecordtimemsec) FROM mediafilediskmap ORDER BY mfserial");
        for (const auto& row : files)
            EXPECT_TRUE(fs::exists(folder / row[1])) << row[1];

        // Every file reported closed: its row, its end, its size, and its packets as fed.
        std::map<std::string, std::vector<std::string>> byName;
        for (const auto& row : files)
            byName[row[1]] = row;
        std::map<uint32_t, size_t> read;  // per codec, packets matched so far
        std::map<uint32_t, uint32_t> codecOf = {{0, MEDIA_CODEC_H264}, {1, MEDIA_CODEC_AAC}};
        auto matchPrefix = [&](const std::vector<readertest::Got>& got, const std::string& where) {
            for (const readertest::Got& g : got) {
                const uint32_t stream = g.codec == MEDIA_CODEC_H264 ? 0 : 1;
                const size_t i = read[stream]++;
                ASSERT_LT(i, accepted[stream].size()) << where;
                readertest::ExpectSame(g, *accepted[stream][i], where + " stream " + std::to_string(stream) + " packet " +
                                                                    std::to_string(i));
            }
        };
        std::map<uint32_t, size_t> inClosed;  // per stream, packets of the closed files (filled below)
        for (const ClosedLine& c : run.closed) {
            const fs::path file(c.path);
            const std::string name = file.filename().string();
            ASSERT_TRUE(byName.count(name)) << name;
            const auto& row = byName[name];
            EXPECT_EQ(row[2], std::to_string(c.size)) << name;
            EXPECT_EQ(fs::file_size(file), c.size) << name;
            EXPECT_EQ(row[3], c.recordEnd) << name;
            auto reader = readertest::Open(c.path);
            ASSERT_TRUE(reader) << name;
            for (uint32_t track = 0; keyed && track < 2; ++track)
                ASSERT_EQ(reader->SetTrackKey(track, kTrackKey, 16), 0u) << name;
            matchPrefix(readertest::ReadAll(reader.get()), name);
            const std::string probe = "ffprobe -v error -show_entries format=nb_streams -of csv=p=0 " +
                                      mediatest::Quote(c.path) + " >/dev/null 2>&1";
            EXPECT_EQ(std::system(probe.c_str()), 0) << name << " does not play";
            byName.erase(name);
        }

        inClosed = read;

        // The unfinished file: at most one row left, closed at the newest video packet the file holds.
        std::string unfinishedBytes;
        fs::path unfinished;
        for (const fs::path& media : FilesEnding(folder, ".3gp")) {
            bool reported = false;
            for (const ClosedLine& c : run.closed)
                reported = reported || fs::path(c.path).filename() == media.filename();
            if (reported)
                continue;
            EXPECT_TRUE(unfinished.empty()) << "a second unfinished file: " << media;
            unfinished = media;
        }
        EXPECT_LE(byName.size(), 1u);
        if (!unfinished.empty()) {
            unfinishedBytes = Slurp(unfinished);
            const auto got = ReadGrowing(unfinished, keyed);
            matchPrefix(got, "unfinished " + unfinished.filename().string());
            if (byName.count(unfinished.filename().string())) {
                uint64_t lastVideo = 0;
                for (const readertest::Got& g : got)
                    if (g.codec == MEDIA_CODEC_H264)
                        lastVideo = uint64_t(g.sec) * 1000 + g.ms;
                const Rows end = Query(db.string(), "SELECT endcameratime * 1000 + endcameratimemsec FROM mediafilediskmap "
                                                    "WHERE pathname = '" + unfinished.filename().string() + "'");
                ASSERT_EQ(end.size(), 1u);
                EXPECT_EQ(end[0][0], std::to_string(lastVideo)) << unfinished;
            }
        } else {
            EXPECT_TRUE(byName.empty());
        }

        // Playback after the restart: the plain retrieval of the whole location gives, per stream, the fed
        // packets in order with both clocks, the closed files whole and then a prefix of the unfinished file,
        // and then the end.
        {
            SCOPED_TRACE("playback");
            boost::gregorian::date today;
            ASSERT_TRUE(Utility::ReadDateText(folder.parent_path().filename().string(), today));
            TestToday() = today;
            Utility::SetTodaySource(&TestTodaySource);
            const TZERC_LOC_OPENOPT ro = OpenRecord("LocCam01", "Front door", 0);
            t_zerc_loc_handle* reading = nullptr;
            ASSERT_EQ(Zerc_OpenLocation(handle, &reading, &ro), 0);
            TZERC_RETRIEVAL_QUERY q{};
            q.wSize = ZERC_SIZE_RETRIEVAL_QUERY;
            q.dwMode = 1;
            q.dwTrackMask = 0xFFFFFFFFu;
            t_zerc_retrieval_handle* h = nullptr;
            ASSERT_EQ(Zerc_RetrievePacketFirst(reading, &q, &h, nullptr), 0);
            if (keyed) {
                ASSERT_EQ(Zerc_SetRetrievalOption(h, eZercRetOptDecryptionKey, uint64_t(uintptr_t(kKey)),
                                                  uint32_t(std::strlen(kKey))),
                          0);
            }
            std::map<uint32_t, size_t> played;
            TZERC_RETRIEVAL_PACKET p{};
            p.wSize = ZERC_SIZE_RETRIEVE_PACKET;
            ZRESULT sc;
            size_t total = 0;
            const bool failedBefore = HasFailure();
            while ((sc = Zerc_RetrievePacketNext(h, &p)) == ZERC_OK) {
                const readertest::Got g = readertest::Take(p.ptPacket, 0);
                const uint32_t stream = g.codec == MEDIA_CODEC_H264 ? 0 : 1;
                const size_t i = played[stream]++;
                const std::string where = "played stream " + std::to_string(stream) + " packet " + std::to_string(i);
                ASSERT_LT(i, accepted[stream].size()) << where;
                const mediatest::Fed& f = *accepted[stream][i];
                readertest::ExpectSame(g, f, where);
                EXPECT_EQ(p.dwCameraSec, f.sec) << where;
                EXPECT_EQ(p.dwCameraMSec, f.ms) << where;
                EXPECT_EQ(p.dwRecordSec, f.sec - 3600) << where;
                EXPECT_EQ(p.dwRecordMSec, f.ms) << where;
                EXPECT_EQ(p.bNewInterval, total == 0 ? 1 : 0) << where;
                EXPECT_EQ(p.bLeadIn, 0) << where;
                ++total;
                if (HasFailure() && !failedBefore)
                    break;  // one mismatch is enough to see
            }
            EXPECT_EQ(sc, E_ZERC_END_OF_SEQUENCE) << std::hex << sc;
            EXPECT_EQ(Zerc_RetrievePacketNext(h, &p), E_ZERC_END_OF_SEQUENCE);
            for (uint32_t stream : {0u, 1u}) {
                EXPECT_GE(played[stream], inClosed[stream]) << "stream " << stream << ": the closed files whole";
                EXPECT_LE(played[stream], read[stream]) << "stream " << stream << ": no more than the files hold";
            }
            std::printf("run %d: played %zu video, %zu audio (closed files %zu, %zu)\n", r, played[0], played[1],
                        inClosed[0], inClosed[1]);
            EXPECT_EQ(Zerc_RetrievePacketClose(&h), 0);
            EXPECT_EQ(Zerc_CloseLocation(&reading), 0);
            Utility::SetTodaySource(nullptr);
        }

        // Recording again in the same day: a new interval and a higher file serial; the unfinished file
        // stays as it was.
        const uint64_t lastSerial = files.empty() ? 0 : std::stoull(files.back()[0]);
        const size_t intervalsBefore = intervals.size();
        const TZERC_LOC_OPENOPT o = OpenRecord("LocCam01");
        t_zerc_loc_handle* loc = nullptr;
        ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);
        mediatest::Feed more(run.loopStarts.back() + 40);
        ASSERT_TRUE(more.AddVideo(0, mediatest::Clip::H264, false, 30, &why));
        for (mediatest::Fed* f : more.Interleaved()) {
            _TMediaDataPacketInfoV3* p = f->record();
            const recorder_program::HourBehindRecord rpHb(p);
            EXPECT_EQ(Zerc_InputOneMediaPacket(loc, &rpHb.record, eZercTrackMainVideo), 0);
        }
        ASSERT_EQ(Zerc_CloseLocation(&loc), 0);
        EXPECT_EQ(Query(db.string(), "SELECT COUNT(*) FROM timeinterval"), (Rows{{std::to_string(intervalsBefore + 1)}}));
        const Rows newest = Query(db.string(), "SELECT MAX(mfserial) FROM mediafilediskmap");
        EXPECT_GT(std::stoull(newest[0][0]), lastSerial);
        if (!unfinished.empty()) {
            EXPECT_TRUE(Slurp(unfinished) == unfinishedBytes);
        }
        EXPECT_EQ(Query(db.string(), "PRAGMA integrity_check"), (Rows{{"ok"}}));
        ASSERT_EQ(Zerc_ReleaseDatabase(&handle), 0);
        if (HasFailure()) {
            std::printf("run %d failed (seed %u)\n", r, seed);
            break;
        }
    }
}

} // namespace
