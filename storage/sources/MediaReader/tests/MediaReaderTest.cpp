// The media-file reader over the composer's files made from the media fixture (round trips both ways,
// headers from the companion tracks or synthesised), hand-made files for the table rules, and malformed
// or vanishing files.

#include <sys/stat.h>
#include <unistd.h>

#include <zlib.h>

#include <map>
#include <thread>

#include "FileDescriptor.h"
#include "ReaderTestSupport.h"
#include "ViewWhileRec.h"
#include "WalkDeadline.h"

using namespace readertest;
using mediatest::Clip;
using mediatest::Fed;
using KRVN::SDK::Quillon2::DataReader;
using KRVN::SDK::Quillon2::FileDescriptor;

namespace {


class ReaderRoundTrip : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_feed = new mediatest::Feed;
        if (!s_feed->AddVideo(0, Clip::H264, false, 125) || !s_feed->AddAudio(1, Clip::AAC, 5))
            return;
        s_feed->AddMetadata(2, 5);
        s_dir = new TempDir;
        Compose(s_dir->file("rt.mp4"), s_feed->Interleaved(), nullptr, "secret text");
    }
    static void TearDownTestSuite()
    {
        delete s_feed, delete s_dir;
        s_feed = nullptr, s_dir = nullptr;
    }
    void SetUp() override
    {
        if (!s_dir)
            GTEST_SKIP() << "missing tool: ffmpeg with libx264 and aac for the media fixture";
    }
    static std::string File() { return s_dir->file("rt.mp4"); }
    static mediatest::Feed* s_feed;
    static TempDir* s_dir;
};
mediatest::Feed* ReaderRoundTrip::s_feed = nullptr;
TempDir* ReaderRoundTrip::s_dir = nullptr;

}  // namespace

TEST_F(ReaderRoundTrip, ForwardsAndBackwardsEqualWhatWasFed)
{
    ReaderPtr r = Open(File());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetTrackCount(), 3u);
    EXPECT_EQ(r->GetStreamFlags(), 1u | 2u | 8u);
    EXPECT_EQ(r->GetTrackCodec(0), uint32_t(MEDIA_CODEC_H264));
    EXPECT_EQ(r->GetTrackCodec(1), uint32_t(MEDIA_CODEC_AAC));
    EXPECT_EQ(r->GetTrackCodec(2), uint32_t(MEDIA_CODEC_METJ));
    EXPECT_EQ(r->GetTrackFourCC(0), isomtest::Code("H264"));
    EXPECT_EQ(r->GetTrackWidth(0), 640u);
    EXPECT_EQ(r->GetTrackHeight(0), 360u);
    auto got = ReadAll(r.get());
    ExpectStreams(got, *s_feed, true, true);
    auto rev = ReadAll(r.get(), false);
    ASSERT_EQ(rev.size(), 0u) << "the end of the file reached forwards has nothing before it until a seek";
    r->SeekExact(1000, 0);
    rev = ReadAll(r.get(), false);
    ExpectStreams(rev, *s_feed, false, true);
}

// With headers synthesised from the file's times the interleaving shows: forwards never earlier,
// backwards never later (equal times: ReaderTables.SampleToChunkRunsAndDelayedTracks).
TEST_F(ReaderRoundTrip, InterleavedByTime)
{
    ReaderPtr r = Open(File(), 1);
    ASSERT_TRUE(r);
    for (int forwards = 1; forwards >= 0; --forwards) {
        if (!forwards)
            r->SeekExact(1000, 0);
        auto got = ReadAll(r.get(), forwards != 0);
        ASSERT_EQ(got.size(), s_feed->size());
        for (size_t i = 1; i < got.size(); ++i) {
            uint64_t a = uint64_t(got[i - 1].sec) * 1000 + got[i - 1].ms, b = uint64_t(got[i].sec) * 1000 + got[i].ms;
            if (forwards)
                EXPECT_LE(a, b) << i;
            else
                EXPECT_GE(a, b) << i;
        }
    }
}

TEST_F(ReaderRoundTrip, SynthesisedHeadersWithFlags1)
{
    ReaderPtr r = Open(File(), 1);
    ASSERT_TRUE(r);
    auto got = ReadAll(r.get());
    ExpectStreams(got, *s_feed, true, false);
    for (const Got& g : got) {
        const Bytes& h = g.header;
        ASSERT_GE(h.size(), 24u);
        EXPECT_EQ(h.size(), g.codec == MEDIA_CODEC_AAC ? 28u : 24u);
        EXPECT_EQ(Bytes(h.begin() + 9, h.begin() + 13), (Bytes{0x00, 0x20, 0x13, 0x04}));
        if (g.codec == MEDIA_CODEC_AAC) {
            const size_t L = g.payload.size();
            EXPECT_EQ(Bytes(h.begin() + 20, h.end()),
                      (Bytes{0x40, 0x01, uint8_t(L >> 8), uint8_t(L), 0x00, 0xBB, 0x80, 0x01}));
        }
    }
}

TEST_F(ReaderRoundTrip, AuthenticityTable)
{
    struct Case {
        const char* text;
        uint32_t want;
    } cases[] = {{nullptr, 0}, {"secret text", 0}, {"other text", 0x6003}};
    for (const Case& k : cases) {
        ReaderPtr r = Open(File());
        ASSERT_TRUE(r);
        if (k.text)
            r->SetAuthenticityText(k.text);
        auto got = ReadAll(r.get());
        ASSERT_FALSE(got.empty());
        for (const Got& g : got)
            ASSERT_EQ(g.result, k.want) << (k.text ? k.text : "no text");
    }
    // Synthesised headers carry no entry 'n'.
    ReaderPtr r = Open(File(), 1);
    r->SetAuthenticityText("secret text");
    auto got = ReadAll(r.get(), true, 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].result, 0x6002u);
}

TEST_F(ReaderRoundTrip, SeekRules)
{
    ReaderPtr r = Open(File());
    ASSERT_TRUE(r);
    auto first = [&] {
        _TMediaDataPacketInfoV3* p = nullptr;
        EXPECT_EQ(r->GetNextPacket(&p), 0u);
        return p ? Take(p, 0) : Got{};
    };
    // Onto a predicted frame (3.48 s): the video starts at the key frame of 3.0 s.
    r->Seek(3, 480);
    Got g = first();
    EXPECT_EQ(g.codec, uint32_t(MEDIA_CODEC_H264));
    EXPECT_TRUE(g.key);
    EXPECT_EQ(g.sec, 1700000003u);
    EXPECT_EQ(g.ms, 0u);
    // Exactly: the last sample at or before the time; the video resumes with the frame of 3.48 s.
    r->SeekExact(3, 480);
    for (const Got& x : ReadAll(r.get(), true, 10)) {
        if (x.codec == MEDIA_CODEC_H264) {
            EXPECT_EQ(uint64_t(x.sec) * 1000 + x.ms, 1700000003480u);
            break;
        }
    }
    EXPECT_EQ(r->SeekPercent(100), 0x80000003u);
    EXPECT_EQ(r->SeekPercent(0), 0u);
    g = first();
    EXPECT_EQ(g.sec, 1700000000u);
    // Key frames only: video key frames, and every audio and metadata packet (no sync table).
    r->Seek(0, 0);
    r->SetKeyFramesOnly(true);
    auto got = ReadAll(r.get());
    size_t video = 0, audio = 0;
    for (const Got& x : got) {
        if (x.codec == MEDIA_CODEC_H264) {
            EXPECT_TRUE(x.key);
            ++video;
        }
        audio += x.codec == MEDIA_CODEC_AAC;
    }
    EXPECT_EQ(video, 5u);
    EXPECT_EQ(audio, s_feed->Stream(1).size());
    // Level 4: after the key frame at 1.0 s the next is at 2.0 s or later, and no audio.
    r->SetKeyFramesOnly(false);
    r->SetSpeedLevel(4);
    r->Seek(1, 0);
    got = ReadAll(r.get());
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0].sec, 1700000001u);
    EXPECT_GE(got[1].sec, 1700000002u);
    for (const Got& x : got)
        EXPECT_EQ(x.codec, uint32_t(MEDIA_CODEC_H264));
}

TEST_F(ReaderRoundTrip, TracksRemovedAndDisabled)
{
    ReaderPtr r = Open(File());
    ASSERT_TRUE(r);
    r->DisableTrack(0);
    auto got = ReadAll(r.get());
    for (const Got& g : got)
        EXPECT_NE(g.codec, uint32_t(MEDIA_CODEC_H264));
    r->EnableTrack(0);
    r->RemoveTrack(1);
    EXPECT_EQ(r->GetTrackCount(), 2u);
    r->Seek(0, 0);
    got = ReadAll(r.get());
    EXPECT_EQ(got.size(), s_feed->Stream(0).size() + s_feed->Stream(2).size());
    // Out-of-range tracks are answered, not followed.
    EXPECT_EQ(r->GetTrackCodec(99), 0u);
    uint8_t* data = nullptr;
    uint32_t length = 0;
    EXPECT_EQ(r->GetCodecConfig(99, &data, &length), 0x80000003u);
}

TEST_F(ReaderRoundTrip, ProprietaryBoxesAndConfig)
{
    ReaderPtr r = Open(File());
    ASSERT_TRUE(r);
    uint8_t* data = reinterpret_cast<uint8_t*>(1);
    uint32_t length = 7;
    EXPECT_EQ(r->GetProprietaryBox(0x12345678, &data, &length), 0u);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(r->GetProprietaryBox(0x656C7572, &data, &length), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), length), "rule bytes");
    EXPECT_EQ(r->GetProprietaryBox(0x656C7572, nullptr, &length), 0x80000003u);
    ASSERT_EQ(r->GetCodecConfig(0, &data, &length), 0u);
    auto sets = Units(Bytes(data, data + length));
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0][0] & 31, 7);
    EXPECT_EQ(sets[1][0] & 31, 8);
    ASSERT_EQ(r->GetCodecConfig(1, &data, &length), 0u);
    EXPECT_EQ(Bytes(data, data + length), (Bytes{0x11, 0x88}));
}

TEST_F(ReaderRoundTrip, TwoReadersInTwoThreadsAgree)
{
    std::vector<Got> a, b;
    std::thread t1([&] {
        ReaderPtr r = Open(File());
        if (r)
            a = ReadAll(r.get());
    });
    std::thread t2([&] {
        ReaderPtr r = Open(File());
        if (r)
            b = ReadAll(r.get());
    });
    t1.join();
    t2.join();
    ASSERT_EQ(a.size(), s_feed->size());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i].payload, b[i].payload);
}

TEST_F(ReaderRoundTrip, TrailerFormsAndBaseOffset)
{
    Bytes media = isomtest::ReadFile(File());
    auto le = [](Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); };
    struct Case {
        const char* what;
        bool krvnFirst;
        int32_t lengthDelta;
        bool opens;
    } cases[] = {{"KRVN in the last 12 bytes", false, 0, true},
                 {"16-byte trailer starting with KRVN", true, 0, true},
                 {"wrong announced length", false, 8, false}};
    TempDir dir;
    for (const Case& k : cases) {
        Bytes f(1000, 0x5A);
        f.insert(f.end(), media.begin(), media.end());
        Bytes t;
        if (k.krvnFirst) {
            t.insert(t.end(), {'K', 'R', 'V', 'N'});
            le(t, 1000), le(t, uint32_t(media.size() + k.lengthDelta)), le(t, 0);
        } else {
            t.insert(t.end(), {'K', 'R', 'V', 'N'});
            le(t, 1000), le(t, uint32_t(media.size() + k.lengthDelta));
        }
        f.insert(f.end(), t.begin(), t.end());
        ReaderPtr r = Open(WriteFile(dir, "embedded", f));
        EXPECT_EQ(bool(r), k.opens) << k.what;
        if (r) {
            EXPECT_EQ(ReadAll(r.get()).size(), s_feed->size()) << k.what;
        }
    }
}

TEST_F(ReaderRoundTrip, FilesCutOrChangedUnderTheReader)
{
    TempDir dir;
    Bytes media = isomtest::ReadFile(File());
    // Cut after the mdat header (a recording killed before its movie box), and at random points.
    for (size_t cut : {size_t(0), size_t(44), media.size() / 3, media.size() - 100, media.size() - 1}) {
        uint32_t rc = 0;
        ReaderPtr r = Open(WriteFile(dir, "cut", Bytes(media.begin(), media.begin() + long(cut))), 0, &rc);
        EXPECT_FALSE(r) << cut;
        EXPECT_EQ(rc, 0xFFFFFFFFu) << cut;
    }
    // Truncated by another process between two reads: samples already in the reader's buffers may
    // still come, but the first read that needs bytes past the cut fails, long before the end, and
    // the next one too.
    std::string path = WriteFile(dir, "shrinking", media);
    ReaderPtr r = Open(path);
    ASSERT_TRUE(r);
    ASSERT_EQ(ReadAll(r.get(), true, 10).size(), 10u);
    ASSERT_EQ(::truncate(path.c_str(), 2000), 0);
    _TMediaDataPacketInfoV3* p = nullptr;
    size_t more = 0;
    uint32_t failed = 0;
    while (more < s_feed->size() && (failed = r->GetNextPacket(&p)) == 0)
        ++more;
    EXPECT_EQ(failed, 0xFFFFFFFFu) << "after " << more << " more packets";
    EXPECT_LT(more, s_feed->size() / 2);
    EXPECT_EQ(r->GetNextPacket(&p), 0xFFFFFFFFu);
    // Missing, a folder, empty.
    uint32_t rc = 0;
    EXPECT_FALSE(Open(dir.file("missing"), 0, &rc));
    EXPECT_EQ(rc, 0xFFFFFFFFu);
    EXPECT_FALSE(Open(dir.path(), 0, &rc));
    EXPECT_EQ(rc, 0xFFFFFFFFu);
    EXPECT_FALSE(Open(WriteFile(dir, "empty", {}), 0, &rc));
    EXPECT_EQ(rc, 0xFFFFFFFFu);
    EXPECT_EQ(AVReader_Initial(nullptr, path.c_str(), 0), 0x80000003u);
    // The wide form reaches the same file.
    std::string whole = WriteFile(dir, "wide-\xC3\xA9.mp4", media);
    std::wstring wide;
    for (char ch : dir.path() + "/wide-")
        wide += wchar_t(ch);
    wide += L"\u00E9.mp4";
    AVReader* w = nullptr;
    ASSERT_EQ(AVReader_InitialW(&w, wide.c_str(), 0), 0u) << whole;
    ReaderPtr wp(w);
    EXPECT_EQ(ReadAll(wp.get()).size(), s_feed->size());
}

TEST_F(ReaderRoundTrip, ZeroWordsBetweenTopLevelBoxes)
{
    Bytes media = isomtest::ReadFile(File());
    isomtest::File f(File());
    const isomtest::Box* moov = f.moov();
    ASSERT_NE(moov, nullptr);
    Bytes changed(media.begin(), media.begin() + long(moov->offset));
    changed.insert(changed.end(), 4, 0);
    changed.insert(changed.end(), media.begin() + long(moov->offset), media.end());
    TempDir dir;
    ReaderPtr r = Open(WriteFile(dir, "zeros", changed));
    ASSERT_TRUE(r);
    EXPECT_EQ(ReadAll(r.get()).size(), s_feed->size());
}

// ---------------------------------------------------------------- file access

TEST(ReaderFileAccess, BaseOffsetAndEndOfFile)
{
    TempDir dir;
    Bytes b(1006, 0);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = uint8_t(i);
    std::string path = WriteFile(dir, "f", b);
    DataReader<FileDescriptor> r(FileDescriptor(path, 1000));
    EXPECT_EQ(r.Size(), 6u);
    r.Seek(0);
    EXPECT_EQ(r.Get8u(), uint8_t(1000 & 0xFF));
    EXPECT_EQ(r.Position(), 1u);
    r.Seek(6);
    try {
        r.Get32uSwap();
        ADD_FAILURE() << "read past the end";
    } catch (const std::ios_base::failure& e) {
        EXPECT_NE(std::string(e.what()).find("end of file"), std::string::npos) << e.what();
    }
    r.Seek(4);
    try {
        r.Get32uSwap();
        ADD_FAILURE() << "read past the end";
    } catch (const std::ios_base::failure& e) {
        EXPECT_NE(std::string(e.what()).find("bad read"), std::string::npos) << e.what();
    }
    EXPECT_THROW(FileDescriptor(dir.file("missing"), 0), std::ios_base::failure);
}

// A FIFO in place of a media file (no writer ever opens it) made both readers wait in open for ever; a
// folder reads as nothing. Each is refused at once as no regular file: the closed-file reader with its
// one failure status and the reason in the log, the growing-file reader with its own status.
TEST(ReaderFileAccess, SpecialFilesAreRefusedWithoutWaiting)
{
    TempDir dir;
    const std::string fifo = dir.file("fifo.mp4");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, dir.path()}) {
        SCOPED_TRACE(path);
        zerc_test::EndsWithin(std::chrono::seconds(60), "opening a special file", [&] {
            try {
                FileDescriptor f(path, 0);
                ADD_FAILURE() << "opened";
            } catch (const std::ios_base::failure& e) {
                EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
            }
            uint32_t rc = 0;
            EXPECT_FALSE(Open(path, 0, &rc));
            EXPECT_EQ(rc, 0xFFFFFFFFu);
            void* live = nullptr;
            EXPECT_EQ(ViewWhileRec_InitParser(&live, path.c_str()), E_ZERC_NOT_REGULAR_FILE);
            EXPECT_EQ(live, nullptr);
        });
    }
}

// Through a small buffer: pieces read forwards, backwards, across the window's edges and past its
// size all give the file's bytes, and a window read backwards ends where the read ends.
TEST(ReaderFileAccess, BufferedReadsInBothDirections)
{
    TempDir dir;
    Bytes b(5000);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = uint8_t(i * 7 + i / 256);
    const std::string path = WriteFile(dir, "f", b);
    DataReader<FileDescriptor> r(FileDescriptor(path, 0), 64);
    auto expectAt = [&](uint64_t at, size_t n) {
        Bytes got(n);
        r.Seek(at);
        r.Read(got.data(), n);
        EXPECT_EQ(got, Bytes(b.begin() + long(at), b.begin() + long(at + n))) << "at " << at << ", " << n;
        EXPECT_EQ(r.Position(), at + n);
    };
    for (uint64_t at = 0; at + 10 <= b.size(); at += 10)
        expectAt(at, 10);
    for (uint64_t at = b.size() - 10;; at -= 10) {
        expectAt(at, 10);
        if (at < 10)
            break;
    }
    const struct {
        uint64_t at;
        size_t n;
    } cases[] = {{60, 10}, {0, 64}, {100, 200}, {4990, 10}, {3, 63}, {4936, 64}, {1, 1}};
    for (const auto& c : cases)
        expectAt(c.at, c.n);
    r.Seek(4995);
    Bytes tail(10);
    EXPECT_THROW(r.Read(tail.data(), tail.size()), std::ios_base::failure);
}

// Borrowed reads (a pointer into the buffer) give the same bytes as copied ones, forwards, backwards,
// mixed with copied reads and across the window's edges; a read the file cannot fill, or one not smaller
// than the buffer, gives nullptr and leaves the position where it was.
TEST(ReaderFileAccess, BorrowedReadsMatchTheFile)
{
    TempDir dir;
    Bytes b(5000);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = uint8_t(i * 13 + i / 251);
    const std::string path = WriteFile(dir, "f", b);
    DataReader<FileDescriptor> r(FileDescriptor(path, 0), 64);
    auto expectAt = [&](uint64_t at, size_t n) {
        r.Seek(at);
        const uint8_t* p = r.ReadBorrowed(n);
        ASSERT_NE(p, nullptr) << "at " << at << ", " << n;
        EXPECT_EQ(Bytes(p, p + n), Bytes(b.begin() + long(at), b.begin() + long(at + n))) << "at " << at << ", " << n;
        EXPECT_EQ(r.Position(), at + n);
    };
    for (uint64_t at = 0; at + 30 <= b.size(); at += 30)
        expectAt(at, 30);
    for (uint64_t at = b.size() - 30;; at -= 30) {
        expectAt(at, 30);
        if (at < 30)
            break;
    }
    const struct {
        uint64_t at;
        size_t n;
    } cases[] = {{60, 3}, {0, 63}, {62, 5}, {4937, 63}, {4999, 1}, {1000, 40}, {990, 20}, {1, 1}};
    for (const auto& c : cases) {
        expectAt(c.at, c.n);
        Bytes copied(10);
        r.Seek(c.at / 2);
        r.Read(copied.data(), copied.size());
        EXPECT_EQ(copied, Bytes(b.begin() + long(c.at / 2), b.begin() + long(c.at / 2 + 10)));
    }
    const struct {
        uint64_t at;
        size_t n;
    } misses[] = {{4990, 11}, {5000, 1}, {6000, 1}, {0, 64}, {100, 0}};
    for (const auto& m : misses) {
        r.Seek(m.at);
        EXPECT_EQ(r.ReadBorrowed(m.n), nullptr) << "at " << m.at << ", " << m.n;
        EXPECT_EQ(r.Position(), m.at);
    }
    expectAt(4990, 10);
}

// ---------------------------------------------------------------- hand-made files

namespace {

// n A-law samples of 160 bytes, one per 20 ms, in chunks per the stsc entries given.
MiniTrack Alaw(uint32_t n, std::vector<uint32_t> stsc, std::vector<uint32_t> chunkOffsets)
{
    MiniTrack t;
    t.entry = AlawEntry();
    t.timescale = 8000;
    t.stts = {1, n, 160};
    t.stsc = stsc;
    t.stsz = {160, n};
    t.stco = chunkOffsets;
    return t;
}

}  // namespace

TEST(ReaderTables, SampleToChunkRunsAndDelayedTracks)
{
    TempDir dir;
    // stsc (1, 10, 1), (3, 5, 1): chunks 1 and 2 hold ten samples, chunks 3 and 4 five.
    const uint32_t n = 30;
    Bytes payload(n * 160);
    for (uint32_t i = 0; i < n; ++i)
        std::fill(payload.begin() + i * 160, payload.begin() + (i + 1) * 160, uint8_t(i));
    MiniTrack a = Alaw(n, {2, 1, 10, 1, 3, 5, 1}, {4, 0, 1600, 3200, 4000});
    // The same samples in a second track that starts 2 s late (an empty edit).
    MiniTrack b = Alaw(n, {1, 1, 30, 1}, {1, 0});
    b.id = 2;
    b.edits = {{2000, -1}, {600, 0}};
    std::string path = WriteFile(dir, "stsc.mp4", MiniFile(payload, {a, b}, 1000, 2600, 2082844800 + 100));
    ReaderPtr r = Open(path, 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetCreationTime(), 100u);
    r->DisableTrack(1);
    auto got = ReadAll(r.get());
    ASSERT_EQ(got.size(), n);
    for (uint32_t i = 0; i < n; ++i)
        EXPECT_EQ(got[i].payload, Bytes(160, uint8_t(i))) << i;
    // A seek to 2.5 s looks up 0.5 s in the delayed track.
    r->EnableTrack(1);
    r->DisableTrack(0);
    r->SeekExact(2, 500);
    got = ReadAll(r.get(), true, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].payload, Bytes(160, uint8_t(25)));
    EXPECT_EQ(got[0].sec, 102u);  // the movie was created at 100 s
    EXPECT_EQ(got[0].ms, 500u);
    // Two tracks with equal times: the earlier track first, forwards and backwards.
    MiniTrack c = Alaw(29, {1, 1, 29, 1}, {1, 80});
    c.id = 2;
    ReaderPtr pair = Open(WriteFile(dir, "pair.mp4", MiniFile(payload, {a, c})), 1);
    ASSERT_TRUE(pair);
    auto fw = ReadAll(pair.get());
    ASSERT_EQ(fw.size(), 59u);
    for (size_t i = 0; i + 1 < fw.size(); i += 2) {
        EXPECT_EQ(fw[i].payload, Bytes(160, uint8_t(i / 2))) << i;
        EXPECT_EQ(fw[i].sec * 1000 + fw[i].ms, fw[i + 1].sec * 1000 + fw[i + 1].ms) << i;
    }
    pair->SeekExact(10, 0);
    auto bw = ReadAll(pair.get(), false);
    ASSERT_EQ(bw.size(), 59u);
    EXPECT_EQ(bw[0].payload, Bytes(160, uint8_t(29)));  // the first track's last sample stands alone
    for (size_t i = 1; i + 1 < bw.size(); i += 2)
        EXPECT_EQ(bw[i].payload, Bytes(160, uint8_t(28 - (i - 1) / 2))) << i;
    // Creation time at the 1904 epoch or earlier gives 0.
    ReaderPtr z = Open(WriteFile(dir, "z.mp4", MiniFile(payload, {a}, 1000, 600, 2082844800)));
    ASSERT_TRUE(z);
    EXPECT_EQ(z->GetCreationTime(), 0u);
}

TEST(ReaderTables, SeekPercentOnALongFile)
{
    TempDir dir;
    // 3601.9 s: one A-law sample a second.
    const uint32_t n = 3602;
    MiniTrack a = Alaw(n, {1, 1, n, 1}, {1, 0});
    a.timescale = 1000;
    a.stts = {1, n, 1000};
    a.stsz = {1, n};
    ReaderPtr r = Open(WriteFile(dir, "long.mp4", MiniFile(Bytes(n, 0xD5), {a}, 1000, 3601900)));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetDuration(), 3601);
    EXPECT_EQ(r->SeekPercentExact(50), 0u);  // 1800.500 s: the sample of 1800 s
    auto got = ReadAll(r.get(), true, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].sec, 1800u);
    EXPECT_EQ(r->SeekPercent(50), 0u);  // first at or after 1800.5 s: 1801 s
    got = ReadAll(r.get(), true, 1);
    EXPECT_EQ(got[0].sec, 1801u);
    EXPECT_EQ(r->SeekPercent(100), 0x80000003u);
}

TEST(ReaderTables, KeyFrameParameterSets)
{
    TempDir dir;
    const Bytes sps = {0x67, 0x42, 0xC0, 0x1E, 0xDA}, pps = {0x68, 0xCE, 0x3C, 0x80}, sei = {0x06, 0x05, 0x01, 0xAA, 0x80},
                idr = {0x65, 0x88, 0x84, 0x00, 0x33}, slice = {0x41, 0x9A, 0x02};
    Bytes avcC = {1, 0x42, 0xC0, 0x1E, 0xFF, 0xE1, 0, uint8_t(sps.size())};
    avcC.insert(avcC.end(), sps.begin(), sps.end());
    avcC.insert(avcC.end(), {1, 0, uint8_t(pps.size())});
    avcC.insert(avcC.end(), pps.begin(), pps.end());
    auto lp = [](std::initializer_list<Bytes> units) {
        Bytes b;
        for (const Bytes& u : units) {
            U32(b, uint32_t(u.size()));
            b.insert(b.end(), u.begin(), u.end());
        }
        return b;
    };
    Bytes s0 = lp({sei, idr}), s1 = lp({slice}), s2 = lp({sps, pps, idr});
    Bytes payload = Cat({s0, s1, s2});
    MiniTrack v;
    v.video = true;
    v.entry = AvcEntry(avcC);
    v.stts = {1, 3, 40};
    v.stsc = {1, 1, 3, 1};
    v.stsz = {0, 3, uint32_t(s0.size()), uint32_t(s1.size()), uint32_t(s2.size())};
    v.stco = {1, 0};
    v.stss = {2, 1, 3};
    ReaderPtr r = Open(WriteFile(dir, "avc.mp4", MiniFile(payload, {v})), 1);
    ASSERT_TRUE(r);
    auto got = ReadAll(r.get());
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(Units(got[0].payload), (std::vector<Bytes>{sps, pps, sei, idr}));
    EXPECT_EQ(Units(got[1].payload), (std::vector<Bytes>{slice}));
    EXPECT_FALSE(got[1].key);
    EXPECT_EQ(Units(got[2].payload), (std::vector<Bytes>{sps, pps, idr}));
    // An avcC under 7 bytes: no parameter sets, the samples still read.
    v.entry = AvcEntry(Bytes{1, 0x42, 0xC0, 0x1E, 0xFF, 0xE1});
    r = Open(WriteFile(dir, "short.mp4", MiniFile(payload, {v})), 1);
    ASSERT_TRUE(r);
    got = ReadAll(r.get());
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(Units(got[0].payload), (std::vector<Bytes>{sei, idr}));
}

TEST(ReaderTables, MalformedFilesAreRefused)
{
    TempDir dir;
    const Bytes payload(30 * 160, 0xD5);
    MiniTrack good = Alaw(30, {1, 1, 30, 1}, {1, 0});
    struct Case {
        const char* what;
        std::function<void(std::vector<MiniTrack>&)> change;
        bool opens;  // false: creation fails; true: opens but reading fails or stops
    } cases[] = {
        {"stsz count beyond the file", [](auto& t) { t[0].stsz = {160, 1000000}; }, false},
        {"stsz table larger than its box", [](auto& t) { t[0].stsz = {0, 5000000, 1, 2}; }, false},
        {"stco count larger than its box", [](auto& t) { t[0].stco = {100000, 0}; }, false},
        {"stsc count larger than its box", [](auto& t) { t[0].stsc = {70000, 1, 1, 1}; }, false},
        {"stts count larger than its box", [](auto& t) { t[0].stts = {1u << 30, 1, 1}; }, false},
        {"18 tracks", [&](auto& t) { t.assign(18, good); }, false},
        {"chunk offset beyond the file", [](auto& t) { t[0].stco = {1, 0x7FFFFFF0}; }, true},
        {"stsc with a huge run", [](auto& t) { t[0].stsc = {1, 1, 0xFFFFFFFF, 1}; }, true},
        {"stts for fewer samples", [](auto& t) { t[0].stts = {1, 5, 160}; }, true},
    };
    for (const Case& k : cases) {
        std::vector<MiniTrack> tracks = {good};
        k.change(tracks);
        uint32_t rc = 0;
        ReaderPtr r = Open(WriteFile(dir, "bad.mp4", MiniFile(payload, tracks)), 0, &rc);
        EXPECT_EQ(bool(r), k.opens) << k.what;
        if (!r) {
            EXPECT_EQ(rc, 0xFFFFFFFFu) << k.what;
            continue;
        }
        auto got = ReadAll(r.get());
        EXPECT_LE(got.size(), 30u) << k.what;
    }
    // Box sizes below 8 and unknown top-level boxes.
    Bytes file = MiniFile(payload, {good});
    Bytes small = file;
    small[3] = 4;  // ftyp size 4
    uint32_t rc = 0;
    EXPECT_FALSE(Open(WriteFile(dir, "small.mp4", small), 0, &rc));
    Bytes unknown = Cat({Box("zzzz", Bytes(4, 0)), file});
    EXPECT_FALSE(Open(WriteFile(dir, "unknown.mp4", unknown), 0, &rc));
}

TEST(ReaderTables, HevcConfigurationKeepsParameterSetsAndPrefixSei)
{
    TempDir dir;
    Bytes hvcC(22, 0);
    hvcC[0] = 1;
    hvcC[21] = 0x03;
    hvcC.push_back(4);  // arrays
    const Bytes vps = {0x40, 0x01, 0x0C}, sps = {0x42, 0x01, 0x01}, pps = {0x44, 0x01, 0xC1}, suffix = {0x50, 0x01, 0x05};
    for (const Bytes* u : {&vps, &sps, &pps, &suffix}) {
        hvcC.push_back(uint8_t(((*u)[0] >> 1) & 63));
        U16(hvcC, 1);
        U16(hvcC, uint32_t(u->size()));
        hvcC.insert(hvcC.end(), u->begin(), u->end());
    }
    Bytes entry(6, 0);
    U16(entry, 1);
    entry.insert(entry.end(), 16, 0);
    U16(entry, 64), U16(entry, 64);
    entry.insert(entry.end(), 50, 0);
    MiniTrack v;
    v.video = true;
    v.entry = Box("hvc1", Cat({entry, Box("hvcC", hvcC)}));
    v.stts = {1, 1, 40};
    v.stsc = {1, 1, 1, 1};
    Bytes sample = {0, 0, 0, 3, 0x26, 0x01, 0xAF};  // IDR_W_RADL
    v.stsz = {0, 1, uint32_t(sample.size())};
    v.stco = {1, 0};
    ReaderPtr r = Open(WriteFile(dir, "hevc.mp4", MiniFile(sample, {v})));
    ASSERT_TRUE(r);
    uint8_t* data = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(r->GetCodecConfig(0, &data, &length), 0u);
    EXPECT_EQ(Units(Bytes(data, data + length)), (std::vector<Bytes>{vps, sps, pps}));
    auto got = ReadAll(r.get());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Units(got[0].payload), (std::vector<Bytes>{vps, sps, pps, Bytes{0x26, 0x01, 0xAF}}));
    // An hvcC under 23 bytes: no sets, the sample still reads.
    v.entry = Box("hvc1", Cat({entry, Box("hvcC", Bytes(hvcC.begin(), hvcC.begin() + 22))}));
    r = Open(WriteFile(dir, "short.mp4", MiniFile(sample, {v})));
    ASSERT_TRUE(r);
    got = ReadAll(r.get());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Units(got[0].payload), (std::vector<Bytes>{Bytes{0x26, 0x01, 0xAF}}));
}

TEST(ReaderTables, DeflatedMetadataAndTheInflationCap)
{
    TempDir dir;
    auto compress = [](const Bytes& in) {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        Bytes out(deflateBound(&z, uLong(in.size())) + 16);
        z.next_in = const_cast<uint8_t*>(in.data());
        z.avail_in = uInt(in.size());
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        ::deflate(&z, Z_FINISH);
        out.resize(out.size() - z.avail_out);
        deflateEnd(&z);
        return out;
    };
    const std::string json = "{\"a\":1}";
    Bytes small = compress(Bytes(json.begin(), json.end())), bomb = compress(Bytes(17u << 20, 0));
    std::string area = std::string("application/vnd.korvane.deflate") + '\0' + "text/vnd.korvane.metj" + '\0';
    Bytes entry(6, 0);
    U16(entry, 1);
    entry.insert(entry.end(), area.begin(), area.end());
    MiniTrack m;
    m.handler = "meta";
    m.entry = Box("mett", entry);
    m.stts = {1, 2, 1000};
    m.stsc = {1, 1, 2, 1};
    m.stsz = {0, 2, uint32_t(small.size()), uint32_t(bomb.size())};
    m.stco = {1, 0};
    ReaderPtr r = Open(WriteFile(dir, "metj.mp4", MiniFile(Cat({small, bomb}), {m})));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetTrackCodec(0), uint32_t(MEDIA_CODEC_METJ));
    _TMediaDataPacketInfoV3* p = nullptr;
    ASSERT_EQ(r->GetNextPacket(&p), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p->buffer + p->headerLength), p->payloadLength), json);
    EXPECT_EQ(r->GetNextPacket(&p), 0xFFFFFFFFu);
}

TEST(ReaderTables, ExactSeekBeforeATracksFirstSampleSilencesIt)
{
    TempDir dir;
    Bytes payload(30 * 160, 0xD5);
    MiniTrack a = Alaw(30, {1, 1, 30, 1}, {1, 0});
    MiniTrack b = Alaw(30, {1, 1, 30, 1}, {1, 0});
    b.id = 2;
    b.edits = {{2000, -1}, {600, 0}};
    ReaderPtr r = Open(WriteFile(dir, "late.mp4", MiniFile(payload, {a, b})), 1);
    ASSERT_TRUE(r);
    r->SeekExact(0, 300);  // the second track starts at 2 s
    auto got = ReadAll(r.get());
    ASSERT_EQ(got.size(), 30u - 15u);
    for (const Got& g : got)
        EXPECT_LT(g.sec * 1000 + g.ms, 2000u);
}

// Headers synthesised for the audio codecs: the words each codec's packets carry.
TEST(ReaderComposerWords, SynthesisedAudioWords)
{
    struct Case {
        Clip clip;
        uint32_t codec;
        std::function<Bytes(size_t L)> words;
    } cases[] = {
        {Clip::Alaw, MEDIA_CODEC_G711A, [](size_t L) { return Bytes{0xC0, 0x01, uint8_t(L >> 8), uint8_t(L), 0x00, 0x1F, 0x40, 0x01}; }},
        {Clip::Ulaw, MEDIA_CODEC_G711U, [](size_t L) { return Bytes{0xC0, 0x01, uint8_t(L >> 8), uint8_t(L), 0x00, 0x1F, 0x40, 0x01}; }},
        {Clip::G722, MEDIA_CODEC_G722, [](size_t L) { return Bytes{0x80, 0x04, uint8_t((L / 4) >> 8), uint8_t(L / 4)}; }},
        {Clip::G726, MEDIA_CODEC_G726, [](size_t L) { return Bytes{0xB0, 0x01, uint8_t(L >> 8), uint8_t(L), 0x00, 0x7D, 0x00, 0x00}; }},
    };
    TempDir dir;
    for (const Case& k : cases) {
        mediatest::Feed feed;
        std::string why;
        if (!feed.AddAudio(0, k.clip, 1, &why)) {
            std::printf("skipped: %s\n", why.c_str());
            continue;
        }
        std::string path = dir.file(std::string(mediatest::Describe(k.clip).name) + ".mp4");
        Compose(path, feed.Interleaved());
        ReaderPtr r = Open(path, 1);
        ASSERT_TRUE(r) << path;
        auto got = ReadAll(r.get());
        ASSERT_EQ(got.size(), feed.size()) << path;
        for (const Got& g : got) {
            ASSERT_EQ(g.codec, k.codec) << path;
            EXPECT_EQ(Bytes(g.header.begin() + 20, g.header.end()), k.words(g.payload.size())) << path;
        }
    }
}

// The stamps checked on files changed after recording.
TEST_F(ReaderRoundTrip, ChangedBytesAndBrokenExtensionData)
{
    isomtest::File f(File());
    ASSERT_TRUE(f.ok);
    auto video = isomtest::Samples(f, *f.traks()[0]), korv = isomtest::Samples(f, *f.traks()[1]);
    ASSERT_FALSE(video.empty());
    TempDir dir;
    // A changed byte in the third picture.
    Bytes changed = f.data;
    changed[video[2].pos + video[2].size - 1] ^= 0x01;
    ReaderPtr r = Open(WriteFile(dir, "changed.mp4", changed));
    ASSERT_TRUE(r);
    r->SetAuthenticityText("secret text");
    r->DisableTrack(1);
    r->DisableTrack(2);
    auto got = ReadAll(r.get(), true, 4);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].result, 0u);
    EXPECT_EQ(got[2].result, 0x6003u);
    EXPECT_EQ(got[3].result, 0u);
    // An extension entry whose length byte is 0x80 fails the read.
    Bytes broken = f.data;
    const uint64_t at = korv[0].pos;
    const uint32_t h = isomtest::Be32(&broken[at + 8]);
    ASSERT_EQ(broken[at + 16 + h], 0x6E);
    broken[at + 16 + h + 1] = 0x80;
    r = Open(WriteFile(dir, "broken.mp4", broken));
    ASSERT_TRUE(r);
    r->SetAuthenticityText("secret text");
    _TMediaDataPacketInfoV3* p = nullptr;
    EXPECT_EQ(r->GetNextPacket(&p), 0xFFFFFFFFu);
}
