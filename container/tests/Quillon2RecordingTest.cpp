// libQuillon2's recording class: rotation by size and duration over the fixture's clips checked with
// ffprobe, queue and write-through rules, the exceptions, the file-churn fault, the packet copy, and faults
// on disk (kill -9, a full disk, a missing folder).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/get_error_info.hpp>
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <sstream>

#include "DataReader.h"
#include "GrowingReadLines.h"
#include "IsomTestSupport.h"
#include "MediaFixture.h"
#include "Quillon2.h"
#include "ViewWhileRecCookie.h"
#include "ContainerTestPaths.h"

using namespace KRVN::SDK::Quillon2;
using isomtest::Bytes;
using isomtest::Quote;
using isomtest::RunCmd;
using isomtest::TempDir;
using mediatest::Clip;
using mediatest::Fed;
namespace vwr = KRVN::SDK::ViewWhileRecording;

extern char** environ;

namespace {

constexpr uint32_t kKorvCode = 0x56524F4Bu;  // "KORV" as the writer holds it

bool HaveProbe() { return isomtest::HaveTool("ffmpeg") && isomtest::HaveTool("ffprobe"); }

#define REQUIRE_FEED(expr)        \
    do {                          \
        std::string why_;         \
        if (!(expr))              \
            GTEST_SKIP() << why_; \
    } while (0)

uint64_t FileSize(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? uint64_t(st.st_size) : 0;
}
bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// ffprobe's packets of one file: type ("video"/"audio"/"data") and key flag, in file order per stream.
struct Probed {
    std::vector<std::string> type;
    std::vector<bool> key;
    size_t Count(const char* t) const { return size_t(std::count(type.begin(), type.end(), t)); }
    bool FirstVideoIsKey() const
    {
        for (size_t i = 0; i < type.size(); ++i)
            if (type[i] == "video")
                return key[i];
        return false;
    }
};
Probed Probe(const std::string& path)
{
    Probed p;
    std::stringstream ss(RunCmd("ffprobe -v error -show_entries packet=codec_type,flags -of csv=p=0 " + Quote(path) +
                                " 2>/dev/null"));
    std::string line;
    while (std::getline(ss, line)) {
        auto comma = line.find(',');
        if (comma == std::string::npos)
            continue;
        p.type.push_back(line.substr(0, comma));
        p.key.push_back(line.find('K', comma) != std::string::npos);
    }
    return p;
}
// ffprobe -count_packets: packets of the first video (or audio) stream; -1 when the file does not open.
// allSamples reads past the edit list, whose length the writer takes from the last sample's start, so
// that a player leaves out an audio frame running past the video's end.
long CountPackets(const std::string& path, const char* select, bool allSamples = false)
{
    int status = 0;
    std::string out = RunCmd(std::string("ffprobe -v error ") + (allSamples ? "-ignore_editlist 1 " : "") +
                                 "-select_streams " + select +
                                 " -count_packets -show_entries stream=nb_read_packets -of csv=p=0 " + Quote(path) +
                                 " 2>/dev/null",
                             &status);
    if (status != 0 || out.empty())
        return -1;
    return std::atol(out.c_str());
}
std::string StreamTypes(const std::string& path)
{
    std::string s = RunCmd("ffprobe -v error -show_entries stream=codec_type -of csv=p=0 " + Quote(path) + " 2>/dev/null");
    s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
    return s;
}

// A recording with a rotation callback that names the files <dir>/<n><ext> and keeps each call's record
// together with the finished file's size on disk at that moment.
struct Rotating {
    struct Call {
        t_quillon_close_file_info info;
        std::string finished;
        uint64_t sizeOnDisk;
    };
    std::string dir, ext;
    std::vector<std::string> files;
    std::vector<Call> calls;
    std::function<void(char*)> override;  // replaces the path the callback writes

    Rotating(std::string d, std::string e) : dir(std::move(d)), ext(std::move(e)) {}
    std::string Next()
    {
        files.push_back(dir + "/" + std::to_string(files.size()) + ext);
        return files.back();
    }
    static long Callback(void* user, char* path, t_quillon_close_file_info* info)
    {
        auto* self = static_cast<Rotating*>(user);
        self->calls.push_back(Call{*info, self->files.back(), FileSize(self->files.back())});
        if (self->override) {
            self->override(path);
        } else {
            std::string next = self->Next();
            std::snprintf(path, 1024, "%s", next.c_str());
        }
        return 0;
    }
};

void FeedAll(CQuillon2& q, const std::vector<Fed*>& packets)
{
    for (Fed* f : packets)
        q.InputPacket(f->stream, f->record());
}

std::vector<Fed*> OfStream(const std::vector<Fed*>& packets, uint32_t stream)
{
    std::vector<Fed*> v;
    for (Fed* f : packets)
        if (f->stream == stream)
            v.push_back(f);
    return v;
}

uint64_t PayloadBytes(const std::vector<Fed*>& packets)
{
    uint64_t n = 0;
    for (Fed* f : packets)
        n += f->payload.size();
    return n;
}

// What the inline records of a file say: record by record, code and sample sizes (configuration too).
struct Walked {
    uint32_t code;
    std::vector<uint32_t> sizes;
    Bytes config;
    bool operator==(const Walked& o) const { return code == o.code && sizes == o.sizes && config == o.config; }
};
enum class WalkEnd { Skip, Incomplete, Structure };

uint64_t MdatData(const std::string& path)
{
    Bytes head = isomtest::ReadFile(path);
    for (size_t i = 4; i + 4 <= head.size() && i < 256; ++i)
        if (std::memcmp(&head[i], "mdat", 4) == 0)
            return i + 4;
    return 0;
}

WalkEnd WalkRecords(const std::string& path, std::vector<Walked>& out)
{
    vwr::DataReader r(path);
    uint64_t at = MdatData(path);
    if (!at)
        return WalkEnd::Incomplete;
    for (;;) {
        try {
            r.SetPosition(at);
            if (r.Available() >= 8) {
                uint8_t h[8];
                r.GetData(h, 8);
                if (std::memcmp(h + 4, "skip", 4) == 0 || std::memcmp(h + 4, "moov", 4) == 0)
                    return WalkEnd::Skip;
                r.SetPosition(at);
            }
            vwr::ViewWhileRecCookie c;
            vwr::ReadViewWhileRecCookie(r, c);
            Walked w{c.trackCode, *c.sampleSizes, Bytes(c.configLength)};
            if (c.configLength)
                r.GetData(w.config.data(), c.configLength);
            if (r.Available() + r.Position() < c.nextRecord)  // the chunk must be there in full
                return WalkEnd::Incomplete;
            out.push_back(std::move(w));
            at = c.nextRecord;
        } catch (const vwr::IOException&) {
            return WalkEnd::Incomplete;
        } catch (const vwr::ViewWhileRecException&) {
            return WalkEnd::Structure;
        }
    }
}

// libZerc's growing-file reader over a file, run as a child process (GrowingReadDump.cpp; no one program
// can link libZerc and libQuillon2). Its lines are collected as they come, so that a test can see packets
// arrive while it is still recording. A child still running at the end is killed.
class GrowingRead {
public:
    // waitMs: how long the reader waits for something new before it gives up (0: not at all).
    GrowingRead(const std::string& file, long waitMs)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::string program = KESL_GROWING_READ_DUMP, path = file, wait = std::to_string(waitMs);
        char* argv[] = {program.data(), path.data(), wait.data(), nullptr};
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        m_fd = fds[0];
    }
    ~GrowingRead()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_fd >= 0)
            ::close(m_fd);
    }
    GrowingRead(const GrowingRead&) = delete;
    GrowingRead& operator=(const GrowingRead&) = delete;

    bool Started() const { return m_pid > 0; }

    // Takes in what the child printed, waiting for more until `until` is true or the time-out; false when
    // its output ended or the time ran out first.
    bool ReadUntil(const std::function<bool()>& until, std::chrono::seconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!until()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (m_fd < 0 || left.count() <= 0)
                return false;
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0)
                continue;
            char buf[65536];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0) {
                ::close(m_fd);
                m_fd = -1;
                continue;
            }
            m_partial.append(buf, size_t(n));
            size_t eol;
            while ((eol = m_partial.find('\n')) != std::string::npos) {
                dump.Add(m_partial.substr(0, eol));
                m_partial.erase(0, eol + 1);
            }
        }
        return true;
    }

    // Reads the rest of the output and reaps the child; true when it printed everything and exited with 0.
    bool Finish(std::chrono::seconds timeout = std::chrono::seconds(300))
    {
        if (!Started() || !ReadUntil([this] { return m_fd < 0; }, timeout))
            return false;
        int status = 0;
        const bool reaped = ::waitpid(m_pid, &status, 0) == m_pid;
        m_pid = -1;
        return reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !dump.end.empty() && m_partial.empty();
    }

    growingread::Dump dump;

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_partial;
};

// The growing-file reader over a file that no longer changes: what it reads up to its first "nothing new".
growingread::Dump ReadGrowing(const std::string& file)
{
    GrowingRead r(file, 0);
    EXPECT_TRUE(r.Started()) << KESL_GROWING_READ_DUMP;
    EXPECT_TRUE(r.Finish()) << "the reader of " << file << " did not end cleanly";
    return r.dump;
}

// The line the reader prints for a packet it hands out, made from what was fed.
std::string FedLine(const Fed& f)
{
    return growingread::PacketLine(f.codec, f.TimeMs(), f.key, f.payload.data(), f.payload.size());
}
std::vector<std::string> FedLines(const std::vector<Fed*>& packets)
{
    std::vector<std::string> v;
    for (const Fed* f : packets)
        v.push_back(FedLine(*f));
    return v;
}

// `got` is `full` or the beginning of it (all of it when `whole`), line by line.
void ExpectLines(const std::vector<std::string>& got, const std::vector<std::string>& full, bool whole,
                 const std::string& what)
{
    if (whole) {
        EXPECT_EQ(got.size(), full.size()) << what;
    }
    ASSERT_LE(got.size(), full.size()) << what << ": more packets than expected";
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], full[i]) << what << " packet " << i;
}

// Runs f and answers what() of the exception it throws ("" for none), its error-info text in *info.
std::string Thrown(const std::function<void()>& f, std::string* info = nullptr, bool* notSupported = nullptr)
{
    try {
        f();
    } catch (const NotSupportedException& e) {
        if (notSupported)
            *notSupported = dynamic_cast<const boost::exception*>(&e) != nullptr;
        return e.what();
    } catch (const KRVN::SDK::Utility::Exception& e) {
        if (info) {
            const std::string* text = boost::get_error_info<KRVN::SDK::Utility::ErrorInfo>(e);
            *info = text ? *text : "";
        }
        return e.what();
    } catch (const std::exception& e) {
        return std::string("other: ") + e.what();
    }
    return "";
}

}  // namespace

// ---------------------------------------------------------------- rotation over the fixture's clips

// Queue mode rotating by size: every file starts at a video key frame and holds whole groups of pictures;
// all files together hold every fed frame once; each callback describes the file it follows.
TEST(Quillon2Rotation, BySizeInQueueMode)
{
    if (!HaveProbe())
        GTEST_SKIP() << "missing tool: ffmpeg / ffprobe";
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 0, &why_));
    REQUIRE_FEED(feed.AddAudio(1, Clip::AAC, 30, &why_));
    auto packets = feed.Interleaved();
    auto video = OfStream(packets, 0), audio = OfStream(packets, 1);
    TempDir dir;
    Rotating r(dir.path(), ".mp4");
    const uint32_t limit = uint32_t(PayloadBytes(packets) / 5);
    {
        CQuillon2 q(limit, ~0u, &Rotating::Callback, &r);
        q.StartRecording(r.Next(), 1);
        FeedAll(q, packets);
        t_quillon_close_file_info last{};
        last.size = sizeof last;
        EXPECT_TRUE(q.StopRecording(&last, false));
        r.calls.push_back(Rotating::Call{last, r.files.back(), FileSize(r.files.back())});
    }
    ASSERT_GE(r.files.size(), 4u);
    ASSERT_EQ(r.calls.size(), r.files.size());

    size_t videoAt = 0, audioTotal = 0;
    for (size_t k = 0; k < r.files.size(); ++k) {
        const std::string& f = r.files[k];
        SCOPED_TRACE(f);
        const long v = CountPackets(f, "v:0"), a = CountPackets(f, "a:0", true);
        ASSERT_GT(v, 0);
        ASSERT_GE(a, 0);
        EXPECT_TRUE(Probe(f).FirstVideoIsKey());
        if (k + 1 < r.files.size()) {
            EXPECT_EQ(v % 25, 0) << "a rotation leaves the last key frame and what follows for the next file";
        }
        const Rotating::Call& c = r.calls[k];
        EXPECT_EQ(c.finished, f);
        EXPECT_EQ(c.info.written, 1);
        EXPECT_EQ(uint64_t(c.info.fileSize), FileSize(f));
        EXPECT_EQ(uint64_t(c.info.fileSize), c.sizeOnDisk);
        ASSERT_LE(videoAt + size_t(v), video.size());
        const Fed* first = video[videoAt];
        const Fed* lastFed = video[videoAt + size_t(v) - 1];
        EXPECT_EQ(c.info.firstSeconds, first->sec);
        EXPECT_EQ(c.info.firstMilliseconds, first->ms);
        EXPECT_EQ(c.info.lastSeconds, lastFed->sec);
        EXPECT_EQ(c.info.lastMilliseconds, lastFed->ms);
        videoAt += size_t(v);
        audioTotal += size_t(a);
    }
    EXPECT_EQ(videoAt, video.size()) << "every frame once, from the first key frame";
    EXPECT_EQ(audioTotal, audio.size());
}

// The duration limit compares whole seconds of the longest main track: a file is finished only after its
// duration has passed the limit, so each holds limit + 1 whole seconds (groups of one second).
TEST(Quillon2Rotation, ByDurationInWholeSeconds)
{
    if (!HaveProbe())
        GTEST_SKIP() << "missing tool: ffmpeg / ffprobe";
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 500, &why_));
    auto packets = feed.Interleaved();
    TempDir dir;
    Rotating r(dir.path(), ".3gp");
    const uint32_t limit = 3;
    {
        CQuillon2 q(~0u, limit, &Rotating::Callback, &r);
        q.StartRecording(r.Next(), 0);
        FeedAll(q, packets);
        q.StopRecording(nullptr, false);
    }
    ASSERT_GE(r.calls.size(), 3u);
    for (const auto& c : r.calls) {
        SCOPED_TRACE(c.finished);
        EXPECT_EQ(c.info.lastSeconds - c.info.firstSeconds, limit + 1);
        EXPECT_EQ(CountPackets(c.finished, "v:0"), long(25 * (limit + 2)));
    }
    long total = 0;
    for (const auto& f : r.files)
        total += CountPackets(f, "v:0");
    EXPECT_EQ(total, long(packets.size()));
}

// Write-through: packets of a track before its first key frame in each file are dropped, so every file
// still begins with a key frame.
TEST(Quillon2Rotation, WriteThroughDropsUntilEachFilesKeyFrame)
{
    if (!HaveProbe())
        GTEST_SKIP() << "missing tool: ffmpeg / ffprobe";
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 400, &why_));
    auto all = feed.Interleaved();
    std::vector<Fed*> packets(all.begin() + 5, all.end());  // begins with predicted frames
    TempDir dir;
    Rotating r(dir.path(), ".mp4");
    {
        CQuillon2 q(uint32_t(PayloadBytes(packets) / 4), ~0u, &Rotating::Callback, &r);
        q.StartRecording(r.Next(), 4);
        FeedAll(q, packets);
        q.StopRecording(nullptr, false);
    }
    ASSERT_GE(r.files.size(), 3u);
    long total = 0;
    for (const auto& f : r.files) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(Probe(f).FirstVideoIsKey());
        total += CountPackets(f, "v:0");
    }
    EXPECT_LT(total, long(packets.size()) - 19) << "the 20 frames before the first key frame are dropped";
    EXPECT_GE(total, long(packets.size()) - 20 - 24 * long(r.calls.size()));
}

// ---------------------------------------------------------------- one file

// A length-prefixed H.264 stream is written by the "AVC1" track writer and decodes.
TEST(Quillon2File, LengthPrefixedH264GetsTheAvc1Writer)
{
    if (!HaveProbe())
        GTEST_SKIP() << "missing tool: ffmpeg / ffprobe";
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, true, 100, &why_));
    TempDir dir;
    std::string path = dir.file("avc1.3gp");
    {
        CQuillon2 q(~0u, ~0u, nullptr, nullptr);
        q.StartRecording(path, 1);
        FeedAll(q, feed.Interleaved());
        EXPECT_TRUE(q.StopRecording(nullptr, false));
    }
    // The same frames as the start-code form decodes to: the H.264 writer would have refused the stream.
    mediatest::Feed annexB;
    REQUIRE_FEED(annexB.AddVideo(0, Clip::H264, false, 100, &why_));
    std::string reference = dir.file("annexb.3gp");
    {
        CQuillon2 q(~0u, ~0u, nullptr, nullptr);
        q.StartRecording(reference, 1);
        FeedAll(q, annexB.Interleaved());
        q.StopRecording(nullptr, false);
    }
    EXPECT_EQ(CountPackets(path, "v:0"), 100);
    auto md5 = [](const std::string& f) {
        return isomtest::FrameHashes(RunCmd("ffmpeg -v error -i " + Quote(f) + " -map 0:v:0 -f framemd5 - 2>/dev/null"));
    };
    EXPECT_EQ(md5(path).size(), 100u);
    EXPECT_EQ(md5(path), md5(reference));
}

// ".MOV" in capitals: QuickTime, no companion tracks and no inline records, whatever the flags.
TEST(Quillon2File, CapitalMovIsQuickTimeWithoutCompanionsOrRecords)
{
    if (!HaveProbe())
        GTEST_SKIP() << "missing tool: ffmpeg / ffprobe";
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 50, &why_));
    TempDir dir;
    for (unsigned flags : {1u, 5u}) {
        std::string path = dir.file("clip" + std::to_string(flags) + ".MOV");
        {
            CQuillon2 q(~0u, ~0u, nullptr, nullptr);
            q.StartRecording(path.c_str(), flags);
            FeedAll(q, feed.Interleaved());
            q.StopRecording(nullptr, false);
        }
        isomtest::File f(path);
        const isomtest::Box* ftyp = f.find("ftyp");
        ASSERT_NE(ftyp, nullptr);
        EXPECT_EQ(f.Slice(ftyp->body(), 4), (Bytes{'q', 't', ' ', ' '}));
        EXPECT_EQ(f.traks().size(), 1u) << "no companion track";
        EXPECT_EQ(StreamTypes(path), "video");
        std::vector<Walked> w;
        EXPECT_NE(WalkRecords(path, w), WalkEnd::Skip) << "no inline records";
        EXPECT_EQ(CountPackets(path, "v:0"), 50);
    }
}

// Queue mode without video: nothing reaches the file before StopRecording with keep-pending clear; with it
// set the file has no track: false and the written byte 0.
TEST(Quillon2File, AudioOnlyQueueWaitsForTheStop)
{
    if (!HaveProbe())
        GTEST_SKIP() << "missing tool: ffmpeg / ffprobe";
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddAudio(1, Clip::Alaw, 4, &why_));
    TempDir dir;
    auto packets = feed.Interleaved();
    const size_t half = packets.size() / 2;
    std::string empty = dir.file("empty.mp4"), path = dir.file("audio.mp4");
    CQuillon2 q(~0u, ~0u, nullptr, nullptr);
    q.StartRecording(empty, 1);
    const uint64_t head = FileSize(empty);
    FeedAll(q, std::vector<Fed*>(packets.begin(), packets.begin() + long(half)));
    EXPECT_EQ(FileSize(empty), head) << "nothing written before the stop";
    t_quillon_close_file_info info{};
    info.size = sizeof info;
    info.written = 7;
    EXPECT_FALSE(q.StopRecording(&info, true));
    EXPECT_EQ(info.written, 0);

    q.StartRecording(path, 1);  // the queue kept for this file
    FeedAll(q, std::vector<Fed*>(packets.begin() + long(half), packets.end()));
    EXPECT_TRUE(q.StopRecording(&info, false));
    EXPECT_EQ(info.written, 1);
    EXPECT_EQ(CountPackets(path, "a:0", true), long(packets.size()));
}

// A stale packet in a queued batch loses only itself: the track's exception still reaches the caller, from
// the key frame that wrote the batch, but the rest of the batch and that key frame are recorded.
TEST(Quillon2File, StalePacketInABatchLosesOnlyItself)
{
    if (!HaveProbe())
        GTEST_SKIP() << "missing tool: ffmpeg / ffprobe";
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 100, &why_));
    REQUIRE_FEED(feed.AddAudio(1, Clip::Alaw, 4, &why_));
    auto packets = feed.Interleaved();
    // An audio packet 1 s older than the audio before it, in the group that starts at frame 50.
    Fed& stale = feed.Add(1, "PCMA", true, 1100, Bytes(160, 0xD5), mediatest::AudioWord(8000, 1, 160));
    auto at = std::find_if(packets.begin(), packets.end(), [](Fed* f) { return f->TimeMs() >= 1700000002100ull; });
    packets.insert(at, &stale);
    TempDir dir;
    std::string path = dir.file("b.mp4");
    CQuillon2 q(~0u, ~0u, nullptr, nullptr);
    q.StartRecording(path, 1);
    std::vector<size_t> failed;
    for (size_t i = 0; i < packets.size(); ++i) {
        try {
            q.InputPacket(packets[i]->stream, packets[i]->record());
        } catch (const TimestampException&) {
            failed.push_back(i);
        }
    }
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(packets[failed[0]]->key) << "reported by the key frame that wrote the batch";
    EXPECT_TRUE(q.StopRecording(nullptr, false));
    EXPECT_EQ(CountPackets(path, "v:0"), 100);
    EXPECT_EQ(CountPackets(path, "a:0", true), long(feed.Stream(1).size() - 1));
}

// The three path forms reach the same start; the ending chooses the brand whatever its case.
TEST(Quillon2File, PathFormsAndBrands)
{
    TempDir dir;
    struct Case {
        std::function<void(CQuillon2&)> start;
        std::string file;
        const char* brandPrefix;
    };
    const std::string wideName = dir.file("caf\xc3\xa9.Mp4");
    const std::vector<Case> cases = {
        {[&](CQuillon2& q) { q.StartRecording(std::string(dir.file("a.MP4")), 0); }, dir.file("a.MP4"), "mp"},
        {[&](CQuillon2& q) { q.StartRecording(dir.file("b.3gp").c_str(), 0); }, dir.file("b.3gp"), "3g"},
        {[&](CQuillon2& q) { q.StartRecording(dir.file("c").c_str(), 0); }, dir.file("c"), "3g"},
        {[&](CQuillon2& q) { q.StartRecording(dir.file("d.mov").c_str(), 1); }, dir.file("d.mov"), "qt"},
        {[&](CQuillon2& q) {
             const std::string folder = dir.path();  // ASCII
             std::wstring w(folder.begin(), folder.end());
             w += L"/caf\u00e9.Mp4";
             q.StartRecording(w.c_str(), 0);
         },
         wideName, "mp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CQuillon2 q(~0u, ~0u, nullptr, nullptr);
        c.start(q);
        EXPECT_FALSE(q.StopRecording(nullptr, false));
        Bytes head = isomtest::ReadFile(c.file);
        ASSERT_GE(head.size(), 12u);
        EXPECT_EQ(std::string(head.begin() + 4, head.begin() + 8), "ftyp");
        EXPECT_EQ(std::string(head.begin() + 8, head.begin() + 10), c.brandPrefix);
    }
    CQuillon2 q(~0u, ~0u, nullptr, nullptr);
    const wchar_t lone[] = {L'/', L't', 0xD800, 0};
    EXPECT_EQ(Thrown([&] { q.StartRecording(lone, 0); }), "invalid argument");
}

// A proprietary box given during the recording lands in the finished file.
TEST(Quillon2File, ProprietaryBoxInTheFinishedFile)
{
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 25, &why_));
    TempDir dir;
    std::string path = dir.file("box.mp4");
    CQuillon2 q(~0u, ~0u, nullptr, nullptr);
    q.StartRecording(path, 0);
    FeedAll(q, feed.Interleaved());
    const char type[4] = {'r', 'u', 'l', 'e'};
    const std::string data = "{\"rule\":1}";
    EXPECT_EQ(q.AddProprietaryBox(type, reinterpret_cast<const uint8_t*>(data.data()), uint32_t(data.size())), 0);
    EXPECT_TRUE(q.StopRecording(nullptr, false));
    Bytes file = isomtest::ReadFile(path);
    std::string needle = "rule" + data;
    EXPECT_NE(std::search(file.begin(), file.end(), needle.begin(), needle.end()), file.end());
}

// ---------------------------------------------------------------- exceptions

TEST(Quillon2Errors, Table)
{
    mediatest::Feed feed;
    Fed& key = feed.Add(0, "h264", true, 0, {0, 0, 0, 1, 0x65, 0x88, 0x80, 0x40}, {0, 0, 0, 0});
    Fed& odd = feed.Add(0, "h264", true, 40, {0, 0, 0, 1, 0x65, 0x88}, {0, 0, 0, 0});
    odd.packet->codec = 0x80000;
    odd.plain.codec = 0x80000;
    TempDir dir;
    int serial = 0;
    auto fresh = [&] { return dir.file("f" + std::to_string(serial++) + ".mp4"); };
    const char box[4] = {'a', 'b', 'c', 'd'};

    struct Case {
        const char* name;
        std::function<void(CQuillon2&)> setUp;  // runs before the call; may be empty
        std::function<void(CQuillon2&)> call;
        const char* what;
    };
    const std::vector<Case> cases = {
        {"second start", [&](CQuillon2& q) { q.StartRecording(fresh(), 0); },
         [&](CQuillon2& q) { q.StartRecording(fresh(), 0); }, "already started"},
        {"input before", nullptr, [&](CQuillon2& q) { q.InputPacket(0, key.record()); }, "recording not started"},
        {"input after", [&](CQuillon2& q) { q.StartRecording(fresh(), 0), q.StopRecording(nullptr, false); },
         [&](CQuillon2& q) { q.InputPacket(0, key.record()); }, "recording not started"},
        {"box before", nullptr, [&](CQuillon2& q) { q.AddProprietaryBox(box, nullptr, 0); }, "recording not started"},
        {"box after", [&](CQuillon2& q) { q.StartRecording(fresh(), 0), q.StopRecording(nullptr, false); },
         [&](CQuillon2& q) { q.AddProprietaryBox(box, nullptr, 0); }, "recording not started"},
        {"stop before", nullptr, [&](CQuillon2& q) { q.StopRecording(nullptr, false); }, "recording not started"},
        {"second stop", [&](CQuillon2& q) { q.StartRecording(fresh(), 0), q.StopRecording(nullptr, false); },
         [&](CQuillon2& q) { q.StopRecording(nullptr, false); }, "recording not started"},
        {"info size 27", [&](CQuillon2& q) { q.StartRecording(fresh(), 0); },
         [&](CQuillon2& q) {
             t_quillon_close_file_info i{};
             i.size = 27;
             q.StopRecording(&i, false);
         },
         "invalid argument"},
        {"track type 12", [&](CQuillon2& q) { q.StartRecording(fresh(), 4); },
         [&](CQuillon2& q) { q.InputPacket(12, key.record()); }, "invalid argument"},
        {"codec 0x80000", [&](CQuillon2& q) { q.StartRecording(fresh(), 0); },
         [&](CQuillon2& q) { q.InputPacket(0, odd.record()); }, "not supported"},
        {"authenticity", nullptr, [&](CQuillon2& q) { q.PutAuthenticity("x"); }, "not supported"},
        {"authenticity string", nullptr, [&](CQuillon2& q) { q.PutAuthenticity(std::string("x")); }, "not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQuillon2 q(~0u, ~0u, nullptr, nullptr);
        if (c.setUp)
            c.setUp(q);
        bool boostToo = false;
        EXPECT_EQ(Thrown([&] { c.call(q); }, nullptr, &boostToo), c.what);
        if (std::string(c.what) == "not supported") {
            EXPECT_TRUE(boostToo) << "also a boost::exception";
        }
    }

    // Track type 12 queues nothing: the stop has no track to write.
    {
        CQuillon2 q(~0u, ~0u, nullptr, nullptr);
        q.StartRecording(fresh(), 0);
        EXPECT_EQ(Thrown([&] { q.InputPacket(12, key.record()); }), "invalid argument");
        EXPECT_FALSE(q.StopRecording(nullptr, false));
    }
}

// A writer failure carries its status and place; an existing non-empty file is refused, not overwritten.
TEST(Quillon2Errors, WriterStatusInTheErrorInfo)
{
    TempDir dir;
    std::string path = dir.file("taken.mp4");
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("someone else's data", f);
        std::fclose(f);
    }
    CQuillon2 q(~0u, ~0u, nullptr, nullptr);
    std::string info;
    EXPECT_EQ(Thrown([&] { q.StartRecording(path, 0); }, &info), "ISOM_SetOption() failed");
    EXPECT_TRUE(std::regex_match(info, std::regex(R"(\(scRet=0x0000000080060004 CQuillon2\.cpp=\d+\))"))) << info;
    EXPECT_EQ(isomtest::ReadFile(path).size(), 19u);
    try {
        q.StartRecording(path, 0);
    } catch (const boost::exception& e) {
        EXPECT_NE(boost::diagnostic_information(e).find("scRet=0x0000000080060004"), std::string::npos);
    }
    // Nothing runs after the failure; a later start on a free path works.
    EXPECT_EQ(Thrown([&] { q.StopRecording(nullptr, false); }, &info), "recording not started");
    EXPECT_TRUE(std::regex_match(info, std::regex(R"(\(CQuillon2\.cpp=\d+\))"))) << info;
    q.StartRecording(dir.file("free.mp4"), 0);
    EXPECT_FALSE(q.StopRecording(nullptr, false));
}

// The rotation's own refusals: no callback, a path without its NUL, an empty path, a missing folder.
TEST(Quillon2Errors, RotationRefusals)
{
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 100, &why_));
    auto packets = feed.Interleaved();
    TempDir dir;

    // No callback: refused before anything stops; the file is still open and can be stopped.
    {
        std::string path = dir.file("nocb.mp4");
        CQuillon2 q(10000, ~0u, nullptr, nullptr);
        q.StartRecording(path, 4);
        std::string what;
        size_t i = 0;
        for (; i < packets.size() && what.empty(); ++i)
            what = Thrown([&] { q.InputPacket(0, packets[i]->record()); });
        EXPECT_EQ(what, "invalid argument");
        EXPECT_TRUE(q.StopRecording(nullptr, false));
        if (HaveProbe()) {
            EXPECT_EQ(CountPackets(path, "v:0"), long(i));
        }
    }

    struct Case {
        const char* name;
        std::function<void(char*)> path;
        const char* what;
        const char* status;  // in the error info, or null
    };
    const std::string missing = dir.file("missing");
    const std::vector<Case> cases = {
        {"no NUL", [](char* p) { std::memset(p, 'a', 1024); }, "invalid argument", nullptr},
        {"empty", [](char*) {}, "ISOM_SetOption() failed", "scRet=0xffffffffffffffff"},
        {"missing folder", [&](char* p) { std::snprintf(p, 1024, "%s/next.mp4", missing.c_str()); },
         "ISOM_SetOption() failed", "scRet=0x0000000080060004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir sub;
        Rotating r(sub.path(), ".mp4");
        r.override = c.path;
        CQuillon2 q(10000, ~0u, &Rotating::Callback, &r);
        q.StartRecording(r.Next(), 4);
        std::string what, info;
        for (size_t i = 0; i < packets.size() && what.empty(); ++i)
            what = Thrown([&] { q.InputPacket(0, packets[i]->record()); }, &info);
        EXPECT_EQ(what, c.what);
        if (c.status) {
            EXPECT_NE(info.find(c.status), std::string::npos) << info;
        }
        ASSERT_EQ(r.calls.size(), 1u);
        EXPECT_EQ(r.calls[0].info.written, 1) << "the finished file was handed over";
        if (HaveProbe()) {
            EXPECT_GT(CountPackets(r.files[0], "v:0"), 0);
        }
        EXPECT_EQ(Thrown([&] { q.InputPacket(0, packets[0]->record()); }), "recording not started");
        EXPECT_FALSE(Exists(missing));
    }
}

// ---------------------------------------------------------------- the churn fault

// Queue mode where the queued bytes alone pass the limit: no file without tracks, no callback per packet.
TEST(Quillon2Churn, QueuedBytesAloneDoNotRotate)
{
    mediatest::Feed audioFeed;
    REQUIRE_FEED(audioFeed.AddAudio(1, Clip::Alaw, 10, &why_));
    mediatest::Feed videoFeed;
    REQUIRE_FEED(videoFeed.AddVideo(0, Clip::H264, false, 250, &why_));
    TempDir dir;

    // Audio only: it all waits for the stop, which writes one file.
    {
        Rotating r(dir.path(), ".mp4");
        CQuillon2 q(2000, ~0u, &Rotating::Callback, &r);
        q.StartRecording(r.Next(), 0);
        FeedAll(q, audioFeed.Interleaved());
        EXPECT_LE(r.calls.size(), 1u);
        EXPECT_TRUE(q.StopRecording(nullptr, false));
        EXPECT_EQ(r.files.size(), 1u);
        if (HaveProbe()) {
            EXPECT_EQ(CountPackets(r.files[0], "a:0", true), long(audioFeed.size()));
        }
    }

    // A group of pictures larger than the limit: one file per group.
    {
        Rotating r(dir.path(), ".3gp");
        CQuillon2 q(5000, ~0u, &Rotating::Callback, &r);
        q.StartRecording(r.Next(), 0);
        FeedAll(q, videoFeed.Interleaved());
        q.StopRecording(nullptr, false);
        EXPECT_EQ(r.files.size(), 10u);
        for (const auto& c : r.calls) {
            EXPECT_EQ(c.info.written, 1) << c.finished;
            if (HaveProbe()) {
                EXPECT_EQ(CountPackets(c.finished, "v:0"), 25) << c.finished;
            }
        }
    }
}

// ---------------------------------------------------------------- the packet copy

// A packet without a function table is copied into one block: head, record, extension data, prefix ending
// at the payload's 16-byte boundary, the 32 zero bytes, the motion windows; the record's pointers aimed
// into the copy.
TEST(Quillon2Clone, OneBlockWithThePointersReaimed)
{
    struct Shape {
        uint32_t prefix, extension, payload, windows;
    };
    const Shape shapes[] = {{20, 0, 0, 0}, {24, 3, 37, 2}, {36, 16, 64, 1}, {20, 7, 1001, 5}, {52, 0, 15, 0}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.prefix << "/" << s.extension << "/" << s.payload << "/" << s.windows);
        Bytes buffer(s.prefix + s.payload), extension(s.extension);
        for (size_t i = 0; i < buffer.size(); ++i)
            buffer[i] = uint8_t(i * 7 + 1);
        for (size_t i = 0; i < extension.size(); ++i)
            extension[i] = uint8_t(0xE0 + i);
        std::vector<TMotionTriggerInfoEx> windows(s.windows);
        for (size_t i = 0; i < windows.size(); ++i)
            windows[i].windowId = uint8_t(i + 1), windows[i].points[7] = uint16_t(900 + i);
        _TMediaDataPacketInfoV3 src{};
        src.buffer = buffer.data();
        src.headerLength = s.prefix;
        src.payloadLength = s.payload;
        src.codec = MEDIA_CODEC_H264;
        src.frameType = 0;
        src.recordSize = MEDIA_PACKET_RECORD_SIZE;
        src.extensionData = s.extension ? extension.data() : nullptr;
        src.extensionLength = s.extension;
        src.windowBlockPointer = src.windows.bytes;
        src.cameraExtension = buffer.data() + s.prefix - 4;
        src.cameraExtensionLength = 4;
        src.polygonWindowCount = uint8_t(s.windows);
        src.polygonWindows = s.windows ? windows.data() : nullptr;

        _TMediaDataPacketInfoV3* c = CloneMediaDataPacket(&src);
        ASSERT_NE(c, nullptr);
        const uint8_t* block = reinterpret_cast<const uint8_t*>(c) - 16;
        uint32_t refs;
        uint64_t units;
        std::memcpy(&refs, block, 4);
        std::memcpy(&units, block + 8, 8);
        EXPECT_EQ(refs, 1u);
        const uint64_t size = (326 + s.prefix + s.extension + s.payload + 20 * s.windows) & ~uint64_t(15);
        EXPECT_EQ(units * 16, size);

        // The record, byte for byte but for its pointers and function table.
        _TMediaDataPacketInfoV3 cmp = *c;
        cmp.buffer = src.buffer, cmp.extensionData = src.extensionData, cmp.functionTable = nullptr;
        cmp.windowBlockPointer = src.windowBlockPointer, cmp.cameraExtension = src.cameraExtension;
        cmp.polygonWindows = src.polygonWindows;
        EXPECT_EQ(std::memcmp(&cmp, &src, sizeof src), 0);
        EXPECT_NE(c->functionTable, nullptr);

        const uint8_t* at = block + 16 + MEDIA_PACKET_RECORD_SIZE;
        if (s.extension) {
            EXPECT_EQ(c->extensionData, at);
            EXPECT_EQ(std::memcmp(c->extensionData, extension.data(), s.extension), 0);
        } else {
            EXPECT_EQ(c->extensionData, nullptr);
        }
        const uint8_t* payload = c->buffer + s.prefix;
        EXPECT_EQ((payload - block) % 16, 0);
        EXPECT_GE(c->buffer, at + s.extension);
        EXPECT_LT(c->buffer, at + s.extension + 16);
        EXPECT_EQ(std::memcmp(c->buffer, buffer.data(), buffer.size()), 0);
        const uint8_t* zero = payload + (s.payload & ~3u);
        for (uint32_t i = s.payload & 3u; i < 32; ++i)
            ASSERT_EQ(zero[i], 0) << i;
        if (s.windows) {
            EXPECT_EQ(reinterpret_cast<const uint8_t*>(c->polygonWindows), zero + 32);
            EXPECT_EQ(std::memcmp(c->polygonWindows, windows.data(), 20 * s.windows), 0);
        }
        EXPECT_LE(zero + 32 + 20 * s.windows, block + size);
        EXPECT_EQ(c->windowBlockPointer, reinterpret_cast<const uint8_t*>(c) + 56);
        EXPECT_EQ(c->cameraExtension, payload - c->cameraExtensionLength);
        PacketRelease(c);  // the one reference: frees the block (ASan finds a second free or a leak)
    }
}

// A packet without a function table queued by the class survives the caller's buffer.
TEST(Quillon2Clone, QueuedPlainRecordsOutliveTheirBuffers)
{
    if (!HaveProbe())
        GTEST_SKIP() << "missing tool: ffmpeg / ffprobe";
    mediatest::Feed feed;
    feed.SetWithoutTable(true);
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 60, &why_));
    TempDir dir;
    std::string path = dir.file("plain.mp4");
    CQuillon2 q(~0u, ~0u, nullptr, nullptr);
    q.StartRecording(path, 1);
    for (Fed* f : feed.Interleaved()) {
        _TMediaDataPacketInfoV3 lent = *f->record();
        Bytes copy(lent.buffer, lent.buffer + lent.headerLength + lent.payloadLength);
        lent.buffer = copy.data();
        q.InputPacket(0, &lent);
        std::fill(copy.begin(), copy.end(), 0xEE);  // the caller reuses its buffer
    }
    EXPECT_TRUE(q.StopRecording(nullptr, false));
    std::vector<Walked> w;
    ASSERT_EQ(WalkRecords(path, w), WalkEnd::Skip);
    EXPECT_EQ(CountPackets(path, "v:0"), 60);
    auto hashes = isomtest::FrameHashes(RunCmd("ffmpeg -v error -i " + Quote(path) + " -f framemd5 - 2>/dev/null"));
    EXPECT_EQ(hashes.size(), 60u);
}

// ---------------------------------------------------------------- reading while recording

// The inline records of a file still being written walk cleanly, the first HEVC record carrying a
// configuration larger than the writer's 1,024-byte record buffer intact; libZerc's growing-file reader,
// following the file from a child process, hands out every fed packet and that configuration whole.
TEST(Quillon2LiveRead, LargeHevcConfigurationIntact)
{
    std::string why;
    std::string clip = mediatest::ClipPath(Clip::HEVC, &why);
    if (clip.empty())
        GTEST_SKIP() << why;
    auto units = mediatest::SplitUnits(isomtest::ReadFile(clip), true);
    ASSERT_GT(units.size(), 100u);
    // A second picture parameter set, 1,200 bytes long, behind the first one.
    Bytes big = {0x44, 0x01};
    for (int i = 0; i < 1200; ++i)
        big.push_back(uint8_t(0x5A + i % 3));
    Bytes first = units[0].data;
    auto nals = isomtest::SplitAnnexB(first);
    size_t insertAt = 0;
    for (const auto& n : nals)
        if (((first[n.begin] >> 1) & 63) == 34)
            insertAt = n.end;
    ASSERT_NE(insertAt, 0u) << "no picture parameter set in the first unit";
    Bytes withStart = {0, 0, 0, 1};
    withStart.insert(withStart.end(), big.begin(), big.end());
    first.insert(first.begin() + long(insertAt), withStart.begin(), withStart.end());

    mediatest::Feed feed;
    feed.Add(0, "h265", true, 0, first, {0, 0, 0, 0});
    for (size_t i = 1; i < units.size(); ++i)
        feed.Add(0, "h265", units[i].key, 40 * i, units[i].data, {0, 0, 0, 0});
    REQUIRE_FEED(feed.AddAudio(1, Clip::Alaw, 30, &why_));
    feed.AddMetadata(2, 30);  // this library stores it without deflating: the reader must hand it out as stored
    auto packets = feed.Interleaved();
    TempDir dir;
    std::string path = dir.file("live.mp4");
    CQuillon2 q(~0u, ~0u, nullptr, nullptr);
    q.StartRecording(path, 1);

    // libZerc's growing-file reader follows the file from a child once a whole record pair is on disk
    // (the writer holds 1 MiB before it writes); its first packets must come while the recording runs.
    size_t fed = 0;
    bool pairOnDisk = false;
    for (uint64_t size = FileSize(path); !pairOnDisk && fed < packets.size() / 2;) {
        q.InputPacket(packets[fed]->stream, packets[fed]->record());
        ++fed;
        if (FileSize(path) != size) {
            size = FileSize(path);
            std::vector<Walked> w;
            WalkRecords(path, w);
            pairOnDisk = w.size() >= 2;
        }
    }
    ASSERT_TRUE(pairOnDisk) << "no whole record pair on disk after half the clip";
    GrowingRead reader(path, 60000);  // gives up only when the recording stalls for a minute
    ASSERT_TRUE(reader.Started()) << KESL_GROWING_READ_DUMP;
    ASSERT_TRUE(reader.ReadUntil([&] { return !reader.dump.packets.empty(); }, std::chrono::seconds(120)))
        << "the reader found no packet in the file being written";
    const size_t readLive = reader.dump.packets.size();
    std::printf("%zu packets read while recording\n", readLive);
    FeedAll(q, std::vector<Fed*>(packets.begin() + long(fed), packets.end()));  // the writer's buffer reached the disk

    auto check = [&](WalkEnd expected) {
        std::vector<Walked> w;
        EXPECT_EQ(WalkRecords(path, w), expected);
        if (w.empty()) {
            ADD_FAILURE() << "no record";
            return size_t(0);
        }
        EXPECT_EQ(w[0].code, isomtest::Code("HEVC"));
        EXPECT_GT(w[0].config.size(), 1024u);
        auto found = std::search(w[0].config.begin(), w[0].config.end(), big.begin(), big.end());
        EXPECT_NE(found, w[0].config.end()) << "the large parameter set whole in the record";
        size_t samples = 0;
        for (const Walked& r : w)
            if (r.code == isomtest::Code("HEVC"))
                samples += r.sizes.size();
        return samples;
    };
    const size_t live = check(WalkEnd::Incomplete);
    EXPECT_GE(live, 1u);
    EXPECT_LT(live, units.size());
    EXPECT_TRUE(q.StopRecording(nullptr, false));
    EXPECT_EQ(check(WalkEnd::Skip), units.size());

    // The reader followed the file to its end: every packet as fed, then "finished".
    ASSERT_TRUE(reader.Finish()) << "the reader did not end cleanly";
    const growingread::Dump& d = reader.dump;
    EXPECT_EQ(d.end, growingread::EndLine(S_ZERC_VWR_FINISHED));
    EXPECT_LT(readLive, d.packets.size()) << "packets written after the reader started reached it";
    auto read = d.byCodec;
    EXPECT_EQ(read.size(), 3u);
    ExpectLines(read[MEDIA_CODEC_HEVC], FedLines(feed.Stream(0)), true, "video");
    ExpectLines(read[MEDIA_CODEC_G711A], FedLines(feed.Stream(1)), true, "audio");
    ExpectLines(read[MEDIA_CODEC_METJ], FedLines(feed.Stream(2)), true, "metadata");
    // Its codec information: every parameter set of the first unit, the large one whole.
    Bytes sets;  // video, sequence and picture parameter sets
    for (const auto& n : isomtest::SplitAnnexB(first)) {
        const int type = (first[n.begin] >> 1) & 63;
        if (type >= 32 && type <= 34) {
            sets.insert(sets.end(), {0, 0, 0, 1});
            sets.insert(sets.end(), first.begin() + long(n.begin), first.begin() + long(n.end));
        }
    }
    std::istringstream config(d.config);
    std::string videoCode, width, height, audioCode, hashes;
    config >> videoCode >> width >> height >> audioCode >> hashes;
    EXPECT_EQ(videoCode, "43564548") << "HEVC";
    EXPECT_EQ(audioCode, "57414c41") << "ALAW";
    EXPECT_EQ(hashes, growingread::NalHashes(sets.data(), sets.size()));
}

// ---------------------------------------------------------------- faults on disk

// A child records through the class (queue mode, rotating) and is killed with SIGKILL at a seeded moment:
// every finished file reads in ffprobe and in libZerc's growing-file reader as in a complete run; the open
// one's inline records are a prefix of the same file of a complete run, every record whole, and the
// growing-file reader hands out a prefix of that file's packets.
TEST(Quillon2Faults, KilledRecording)
{
    if (!HaveProbe())
        GTEST_SKIP() << "missing tool: ffmpeg / ffprobe";
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 0, &why_));
    REQUIRE_FEED(feed.AddAudio(1, Clip::Alaw, 30, &why_));
    auto packets = feed.Interleaved();
    // Files of a few MiB: more than the writer's 1 MiB buffer reaches the disk before a kill.
    const uint32_t limit = uint32_t(PayloadBytes(packets) / 3);
    TempDir refDir;
    Rotating ref(refDir.path(), ".mp4");
    {
        CQuillon2 q(limit, ~0u, &Rotating::Callback, &ref);
        q.StartRecording(ref.Next(), 1);
        FeedAll(q, packets);
        q.StopRecording(nullptr, false);
    }
    std::vector<std::vector<Walked>> reference(ref.files.size());
    for (size_t k = 0; k < ref.files.size(); ++k)
        ASSERT_EQ(WalkRecords(ref.files[k], reference[k]), WalkEnd::Skip);
    // The complete run through the growing-file reader: the files together hand out every fed packet once.
    std::vector<growingread::Dump> referenceRead;
    std::map<uint32_t, std::vector<std::string>> readAll;
    for (const std::string& f : ref.files) {
        referenceRead.push_back(ReadGrowing(f));
        EXPECT_EQ(referenceRead.back().end, growingread::EndLine(S_ZERC_VWR_FINISHED)) << f;
        for (const auto& [codec, lines] : referenceRead.back().byCodec)
            readAll[codec].insert(readAll[codec].end(), lines.begin(), lines.end());
    }
    EXPECT_EQ(readAll.size(), 2u);
    ExpectLines(readAll[MEDIA_CODEC_H264], FedLines(feed.Stream(0)), true, "video");
    ExpectLines(readAll[MEDIA_CODEC_G711A], FedLines(feed.Stream(1)), true, "audio");

    unsigned seed = std::random_device()();
    if (const char* s = std::getenv("KESL_KILL_SEED"))
        seed = unsigned(std::strtoul(s, nullptr, 10));
    std::printf("kill seed %u (KESL_KILL_SEED)\n", seed);
    std::mt19937 rng(seed);
    // Where each file of the complete run ends among the fed packets (files split the feed by time).
    std::vector<size_t> fileEnds;
    for (const growingread::Dump& d : referenceRead)
        fileEnds.push_back((fileEnds.empty() ? 0 : fileEnds.back()) + d.packets.size());
    for (int round = 0; round < 3; ++round) {
        // The first kill falls anywhere; the others in the last third of a file, where the writer has
        // already written part of it, so that the open file has whole records for the reader to find.
        size_t killAt = std::uniform_int_distribution<size_t>(1, packets.size() - 1)(rng);
        if (round > 0) {
            const size_t k = std::uniform_int_distribution<size_t>(0, fileEnds.size() - 1)(rng);
            const size_t begin = k ? fileEnds[k - 1] : 0, end = std::min(fileEnds[k], packets.size() - 1);
            killAt = std::uniform_int_distribution<size_t>(end - (end - begin) / 3, end)(rng);
        }
        SCOPED_TRACE(testing::Message() << "round " << round << " killed after packet " << killAt);
        TempDir dir;
        std::fflush(nullptr);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Rotating r(dir.path(), ".mp4");
            CQuillon2 q(limit, ~0u, &Rotating::Callback, &r);
            q.StartRecording(r.Next(), 1);
            for (size_t i = 0; i < killAt; ++i)
                q.InputPacket(packets[i]->stream, packets[i]->record());
            raise(SIGKILL);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        size_t files = 0;
        while (Exists(dir.file(std::to_string(files) + ".mp4")))
            ++files;
        ASSERT_GE(files, 1u);
        ASSERT_LE(files, ref.files.size());
        for (size_t k = 0; k + 1 < files; ++k) {
            std::string f = dir.file(std::to_string(k) + ".mp4");
            EXPECT_EQ(CountPackets(f, "v:0"), CountPackets(ref.files[k], "v:0")) << f;
            EXPECT_EQ(CountPackets(f, "a:0"), CountPackets(ref.files[k], "a:0")) << f;
            const growingread::Dump d = ReadGrowing(f);
            ExpectLines(d.packets, referenceRead[k].packets, true, f);
            EXPECT_EQ(d.end, growingread::EndLine(S_ZERC_VWR_FINISHED)) << f;
        }
        std::vector<Walked> w;
        WalkEnd end = WalkRecords(dir.file(std::to_string(files - 1) + ".mp4"), w);
        EXPECT_NE(end, WalkEnd::Structure);
        const auto& full = reference[files - 1];
        std::printf("round %d: killed after packet %zu, %zu finished files, %zu whole records in the open one\n", round,
                    killAt, files - 1, w.size());
        ASSERT_LE(w.size(), full.size());
        for (size_t i = 0; i < w.size(); ++i)
            EXPECT_EQ(w[i], full[i]) << "record " << i;

        // The open file through the growing-file reader: a prefix of each stream of the same file of the
        // complete run, and then "nothing new yet", never a failure.
        const std::string open = dir.file(std::to_string(files - 1) + ".mp4");
        const growingread::Dump d = ReadGrowing(open);
        std::printf("round %d: %zu packets read from the open file\n", round, d.packets.size());
        EXPECT_EQ(d.end, growingread::EndLine(S_ZERC_VWR_NOTHING_NEW)) << open;
        EXPECT_TRUE(d.other.empty()) << d.other.front();
        for (const auto& [codec, lines] : d.byCodec)
            ExpectLines(lines, referenceRead[files - 1].byCodec[codec], false, "codec " + std::to_string(codec));
        // Every stream chunk whose companion chunk is whole too is handed out, no more.
        size_t walked = 0;
        for (size_t i = 0; i + 1 < w.size(); ++i)
            if (w[i].code != kKorvCode && w[i + 1].code == kKorvCode)
                walked += w[i].sizes.size();
        EXPECT_EQ(d.packets.size(), walked);
    }
}

// On a full 1 MiB file system InputPacket throws with the writer's write-failure status, and the files
// finished before stay intact. Needs a private mount namespace (root).
TEST(Quillon2Faults, FullDisk)
{
    if (!HaveProbe())
        GTEST_SKIP() << "missing tool: ffmpeg / ffprobe";
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 0, &why_));
    auto packets = feed.Interleaved();
    TempDir dir;
    std::string mnt = dir.file("small");
    ASSERT_EQ(::mkdir(mnt.c_str(), 0755), 0);
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipefd[0]);
        auto report = [&](const std::string& s) { (void)!write(pipefd[1], s.data(), s.size()); };
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=1m") != 0)
            _exit(77);
        Rotating r(mnt, ".mp4");
        std::string what, info;
        {
            CQuillon2 q(300000, ~0u, &Rotating::Callback, &r);
            q.StartRecording(r.Next(), 0);
            for (size_t i = 0; i < packets.size() && what.empty(); ++i)
                what = Thrown([&] { q.InputPacket(0, packets[i]->record()); }, &info);
        }
        report(what + "|" + info + "|" + std::to_string(r.calls.size()) + "|");
        for (const auto& c : r.calls)
            report(std::to_string(CountPackets(c.finished, "v:0")) + "," + std::to_string(c.info.fileSize) + "," +
                   std::to_string(FileSize(c.finished)) + ";");
        _exit(0);
    }
    close(pipefd[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0)
        out.append(buf, size_t(n));
    close(pipefd[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child crashed with signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "needs root: no private mount namespace";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    SCOPED_TRACE(out);
    EXPECT_NE(out.find("scRet=0x0000000080060005"), std::string::npos);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(\|(\d+)\|)")));
    const int finished = std::atoi(m[1].str().c_str());
    EXPECT_GE(finished, 1) << "files were finished before the disk filled";
    std::regex file(R"((-?\d+),(\d+),(\d+);)");
    int seen = 0;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), file); it != std::sregex_iterator(); ++it, ++seen) {
        EXPECT_GT(std::atol((*it)[1].str().c_str()), 0) << "a finished file reads";
        EXPECT_EQ((*it)[2].str(), (*it)[3].str()) << "its size as reported";
    }
    EXPECT_EQ(seen, finished);
}
