// The growing-file reader over the composer's recordings: finished files beside the finished-file reader,
// a file growing under a writer thread, files cut short or killed mid-recording, seeking, speeds, codec
// information, decryption and inflation.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include "GrowingTestSupport.h"
#include "ZercRecovery.h"

using namespace growingtest;
using mediatest::Clip;
using mediatest::Fed;
using readertest::Bytes;
using readertest::TempDir;
using readertest::Units;

namespace {

// The payload as the readers compare it: NAL unit lists for video (the readers add start codes).
Bytes Canonical(const Got& g)
{
    if (g.codec != MEDIA_CODEC_H264 && g.codec != MEDIA_CODEC_HEVC)
        return g.payload;
    Bytes all;
    for (const Bytes& u : Units(g.payload)) {
        all.insert(all.end(), {0, 0, 1});
        all.insert(all.end(), u.begin(), u.end());
    }
    return all;
}
Bytes Canonical(const Fed& f)
{
    Got g;
    g.codec = f.codec;
    g.payload = f.payload;
    return Canonical(g);
}

// Packets grouped by codec, each group in delivery order.
std::map<uint32_t, std::vector<Got>> ByCodec(const std::vector<Got>& v)
{
    std::map<uint32_t, std::vector<Got>> m;
    for (const Got& g : v)
        m[g.codec].push_back(g);
    return m;
}

// A fed stream's packets delivered in order from its start: `got` must be a prefix of `fed` (a whole
// prefix when `whole`).
void ExpectPrefix(const std::vector<Got>& got, const std::vector<Fed*>& fed, bool whole, const std::string& where)
{
    ASSERT_LE(got.size(), fed.size()) << where;
    if (whole) {
        EXPECT_EQ(got.size(), fed.size()) << where;
    }
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(Canonical(got[i]), Canonical(*fed[i])) << where << " packet " << i;
        ASSERT_EQ(TimeMs(got[i]), fed[i]->TimeMs()) << where << " packet " << i;
        ASSERT_EQ(got[i].key, fed[i]->key) << where << " packet " << i;
    }
}

// H.264 video, A-law audio and JSON metadata: 4 s.
struct Clips {
    mediatest::Feed feed;
    std::string why;
    bool Make(size_t videoUnits = 100, double audioSeconds = 4, size_t metadata = 4)
    {
        if (!feed.AddVideo(0, Clip::H264, false, videoUnits, &why) || !feed.AddAudio(1, Clip::Alaw, audioSeconds, &why))
            return false;
        feed.AddMetadata(2, metadata);
        return true;
    }
};

std::vector<uint8_t> ReadBytes(const std::string& path) { return isomtest::ReadFile(path); }
void WriteBytes(const std::string& path, const Bytes& b, size_t n)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    if (n) {
        ASSERT_EQ(std::fwrite(b.data(), 1, n, f), n);
    }
    std::fclose(f);
}
void Append(const std::string& path, const Bytes& b, size_t from, size_t to)
{
    FILE* f = std::fopen(path.c_str(), "ab");
    ASSERT_TRUE(f);
    ASSERT_EQ(std::fwrite(b.data() + from, 1, to - from, f), to - from);
    std::fclose(f);
}

uint64_t Seed(const char* variable)
{
    const char* s = std::getenv(variable);
    uint64_t seed = s ? std::strtoull(s, nullptr, 10) : std::random_device{}();
    std::printf("%s=%llu\n", variable, static_cast<unsigned long long>(seed));
    return seed;
}

}  // namespace

TEST(GrowingReader, FinishedFileMatchesTheFinishedFileReaderAndEndsFinished)
{
    Clips c;
    if (!c.Make())
        GTEST_SKIP() << c.why;
    TempDir dir;
    const std::string path = dir.file("done.mp4");
    readertest::Compose(path, c.feed.Interleaved());
    Handle h(path);
    ASSERT_TRUE(h);
    ZRESULT last = 0;
    auto got = ReadAll(h.h, &last);
    EXPECT_EQ(last, S_ZERC_VWR_FINISHED);
    for (int i = 0; i < 3; ++i) {
        _TMediaDataPacketInfoV3* p = nullptr;
        EXPECT_EQ(ViewWhileRec_OutputRawPacket(h.h, &p), S_ZERC_VWR_FINISHED);
    }
    for (size_t i = 1; i < got.size(); ++i)
        ASSERT_LE(TimeMs(got[i - 1]), TimeMs(got[i])) << i;
    // Every fed packet, each stream in order.
    auto byCodec = ByCodec(got);
    ExpectPrefix(byCodec[MEDIA_CODEC_H264], c.feed.Stream(0), true, "video");
    ExpectPrefix(byCodec[MEDIA_CODEC_G711A], c.feed.Stream(1), true, "audio");
    ExpectPrefix(byCodec[MEDIA_CODEC_METJ], c.feed.Stream(2), true, "metadata");
    // The finished-file reader (headers from the companion track) gives the same packets.
    readertest::ReaderPtr r = readertest::Open(path, 0);
    ASSERT_TRUE(r);
    auto other = ByCodec(readertest::ReadAll(r.get()));
    for (auto& [codec, list] : ByCodec(got)) {
        ASSERT_EQ(list.size(), other[codec].size()) << codec;
        for (size_t i = 0; i < list.size(); ++i) {
            ASSERT_EQ(Canonical(list[i]), Canonical(other[codec][i])) << codec << " " << i;
            ASSERT_EQ(TimeMs(list[i]), TimeMs(other[codec][i])) << codec << " " << i;
            ASSERT_EQ(list[i].key, other[codec][i].key) << codec << " " << i;
        }
    }
}

TEST(GrowingReader, FollowsAWriterThread)
{
    Clips c;
    if (!c.Make(150, 6, 6))
        GTEST_SKIP() << c.why;
    TempDir dir;
    const std::string path = dir.file("live.mp4");
    auto packets = c.feed.Interleaved();
    AVComposer* composer = nullptr;
    ASSERT_EQ(AVComposer_CreateHandle2(&composer, ~0ull, ~0u, nullptr, nullptr), 0);
    ASSERT_EQ(composer->StartRecording(path.c_str(), 5), 0);
    std::atomic<size_t> fed{0};
    std::atomic<bool> stopped{false};
    std::thread writer([&] {
        for (Fed* f : packets) {
            composer->InputPacket2(f->stream, f->record(), nullptr, nullptr);
            ++fed;
            if (fed % 16 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        composer->StopRecording(nullptr, 0);
        stopped = true;
    });
    Handle h;
    std::vector<Got> got;
    size_t nothingNew = 0;
    ZRESULT sc = 0;
    for (size_t polls = 0; polls < 200000; ++polls) {
        if (!h) {
            ZRESULT init = ViewWhileRec_InitParser(&h.h, path.c_str());
            if (init != ZERC_OK) {
                EXPECT_TRUE(init == S_ZERC_VWR_NOTHING_NEW || init == E_ZERC_VWR_02) << std::hex << init;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
        }
        _TMediaDataPacketInfoV3* p = nullptr;
        sc = ViewWhileRec_OutputRawPacket(h.h, &p);
        if (sc == ZERC_OK) {
            got.push_back(readertest::Take(p, 0));
            continue;
        }
        if (sc == S_ZERC_VWR_FINISHED)
            break;
        ASSERT_EQ(sc, S_ZERC_VWR_NOTHING_NEW);
        ++nothingNew;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    writer.join();
    composer->Release();
    EXPECT_EQ(sc, S_ZERC_VWR_FINISHED);
    _TMediaDataPacketInfoV3* p = nullptr;
    EXPECT_EQ(ViewWhileRec_OutputRawPacket(h.h, &p), S_ZERC_VWR_FINISHED);
    auto byCodec = ByCodec(got);
    ExpectPrefix(byCodec[MEDIA_CODEC_H264], c.feed.Stream(0), true, "video");
    ExpectPrefix(byCodec[MEDIA_CODEC_G711A], c.feed.Stream(1), true, "audio");
    ExpectPrefix(byCodec[MEDIA_CODEC_METJ], c.feed.Stream(2), true, "metadata");
    size_t inversions = 0;
    for (size_t i = 1; i < got.size(); ++i)
        inversions += TimeMs(got[i]) < TimeMs(got[i - 1]) ? 1 : 0;
    std::printf("polls answered 0x00432102: %zu, packets earlier than the one before: %zu\n", nothingNew, inversions);
}

TEST(GrowingReader, HeadOnlyAndHalfWrittenChunks)
{
    Clips c;
    if (!c.Make(50, 2, 2))
        GTEST_SKIP() << c.why;
    TempDir dir;
    const std::string full = dir.file("full.mp4"), path = dir.file("cut.mp4");
    readertest::Compose(full, c.feed.Interleaved(), nullptr, nullptr, 5, false);
    const Bytes bytes = ReadBytes(full);
    ASSERT_GT(bytes.size(), 1000u);

    // Only the head (the media data box's header included): nothing to read yet, no handle.
    for (size_t n : {size_t(0), size_t(20), size_t(36)}) {
        WriteBytes(path, bytes, n);
        void* h = reinterpret_cast<void*>(1);
        h = nullptr;
        EXPECT_EQ(ViewWhileRec_InitParser(&h, path.c_str()), S_ZERC_VWR_NOTHING_NEW) << n;
        EXPECT_EQ(h, nullptr);
    }
    EXPECT_EQ(ViewWhileRec_InitParser(nullptr, path.c_str()), ERR_INVALID_ARG);
    void* none = nullptr;
    EXPECT_EQ(ViewWhileRec_InitParser(&none, dir.file("missing.mp4").c_str()), E_ZERC_VWR_02);

    // The file grows in uneven steps: every step gives the complete pairs so far, then 0x00432102.
    std::mt19937_64 random(Seed("KESL_VWR_GROW_SEED"));
    WriteBytes(path, bytes, 44);
    Handle h(path);
    ASSERT_TRUE(h);
    std::vector<Got> got;
    size_t at = 44;
    while (at < bytes.size()) {
        size_t next = std::min(bytes.size(), at + 1 + size_t(random() % 6000));
        Append(path, bytes, at, next);
        at = next;
        ZRESULT last = 0;
        auto more = ReadAll(h.h, &last);
        ASSERT_EQ(last, S_ZERC_VWR_NOTHING_NEW) << at;
        got.insert(got.end(), more.begin(), more.end());
    }
    // The same packets as one read of the whole file; a prefix of what was fed (the composer released
    // without stopping still held its last group of pictures).
    Handle whole(path);
    auto once = ReadAll(whole.h);
    auto byCodec = ByCodec(got), onceByCodec = ByCodec(once);
    ASSERT_EQ(byCodec.size(), onceByCodec.size());
    for (auto& [codec, list] : byCodec) {
        ASSERT_EQ(list.size(), onceByCodec[codec].size()) << codec;
        for (size_t i = 0; i < list.size(); ++i)
            ASSERT_TRUE(list[i].payload == onceByCodec[codec][i].payload &&
                        TimeMs(list[i]) == TimeMs(onceByCodec[codec][i])) << codec << " " << i;
    }
    ASSERT_FALSE(byCodec[MEDIA_CODEC_H264].empty());
    ExpectPrefix(byCodec[MEDIA_CODEC_H264], c.feed.Stream(0), false, "video");
    ExpectPrefix(byCodec[MEDIA_CODEC_G711A], c.feed.Stream(1), false, "audio");

    // A tail overwritten with zeros stops the reader there.
    Bytes zeroed = bytes;
    std::fill(zeroed.begin() + long(zeroed.size() / 2), zeroed.end(), 0);
    WriteBytes(path, zeroed, zeroed.size());
    Handle z(path);
    ZRESULT last = 0;
    auto part = ReadAll(z.h, &last);
    EXPECT_EQ(last, S_ZERC_VWR_NOTHING_NEW);
    EXPECT_LT(part.size(), got.size());
    auto zb = ByCodec(part);
    ExpectPrefix(zb[MEDIA_CODEC_H264], c.feed.Stream(0), false, "zeroed video");
}

// A child records with the composer and is killed with SIGKILL after a seeded number of packets: the
// reader gives a prefix of every stream, the finished-file reader refuses the file and the recovery finds
// the newest video packet.
TEST(GrowingReader, RecordingKilledMidway)
{
    Clips c;
    if (!c.Make(750, 30, 30))
        GTEST_SKIP() << c.why;
    auto packets = c.feed.Interleaved();
    std::mt19937_64 random(Seed("KESL_VWR_KILL_SEED"));
    TempDir dir;
    for (int run = 0; run < 5; ++run) {
        const std::string path = dir.file("killed" + std::to_string(run) + ".mp4");
        const size_t killAt = packets.size() / 3 + size_t(random() % (packets.size() * 2 / 3));
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            AVComposer* composer = nullptr;
            if (AVComposer_CreateHandle2(&composer, ~0ull, ~0u, nullptr, nullptr) != 0 ||
                composer->StartRecording(path.c_str(), 5) != 0)
                _exit(3);
            for (size_t i = 0; i < packets.size(); ++i) {
                if (i == killAt)
                    kill(getpid(), SIGKILL);
                composer->InputPacket2(packets[i]->stream, packets[i]->record(), nullptr, nullptr);
            }
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "run " << run;

        ZRESULT init = 0;
        Handle h(path, &init);
        TZERC_TIMEPOINT end{};
        const TZERC_TIMEPOINT start{c.feed.Stream(0)[0]->sec, 0};
        if (!h) {
            // The writer's buffers had not reached the file: nothing to read, no end found.
            EXPECT_EQ(init, S_ZERC_VWR_NOTHING_NEW) << "run " << run;
            EXPECT_FALSE(KRVN::SDK::Zerc::Utility::GetUnfinishMediaEndTime(path, start, end));
            std::printf("run %d: killed before packet %zu, nothing in the file yet\n", run, killAt);
            continue;
        }
        ZRESULT last = 0;
        auto got = ReadAll(h.h, &last);
        EXPECT_EQ(last, S_ZERC_VWR_NOTHING_NEW);
        auto byCodec = ByCodec(got);
        ExpectPrefix(byCodec[MEDIA_CODEC_H264], c.feed.Stream(0), false, "video run " + std::to_string(run));
        ExpectPrefix(byCodec[MEDIA_CODEC_G711A], c.feed.Stream(1), false, "audio run " + std::to_string(run));
        ASSERT_FALSE(byCodec[MEDIA_CODEC_H264].empty());
        uint32_t rc = 0;
        EXPECT_FALSE(readertest::Open(path, 0, &rc));
        EXPECT_EQ(rc, 0xFFFFFFFFu);
        const Got& newest = byCodec[MEDIA_CODEC_H264].back();
        std::printf("run %d: killed before packet %zu, %zu video packets readable\n", run, killAt,
                    byCodec[MEDIA_CODEC_H264].size());
        EXPECT_TRUE(KRVN::SDK::Zerc::Utility::GetUnfinishMediaEndTime(path, start, end));
        EXPECT_EQ(end.dwSec, newest.sec);
        EXPECT_EQ(end.dwMSec, newest.ms);
    }
}

TEST(GrowingReader, SpeedsKeyFramesAndVideoOnly)
{
    Clips c;
    if (!c.Make(200, 8, 8))
        GTEST_SKIP() << c.why;
    TempDir dir;
    const std::string path = dir.file("speed.mp4");
    readertest::Compose(path, c.feed.Interleaved());
    auto video = c.feed.Stream(0);
    {
        Handle h(path);
        EXPECT_EQ(ViewWhileRec_SetSpeed(h.h, 3), ERR_INVALID_ARG);
        EXPECT_EQ(ViewWhileRec_SetSpeed(nullptr, 8), ERR_INVALID_ARG);
        ASSERT_EQ(ViewWhileRec_SetSpeed(h.h, 8), ZERC_OK);
        EXPECT_EQ(ReadAll(h.h).size(), c.feed.size());
    }
    {
        // 16: one key video packet a second (the clip has one every second).
        Handle h(path);
        ASSERT_EQ(ViewWhileRec_SetSpeed(h.h, 16), ZERC_OK);
        auto got = ReadAll(h.h);
        ASSERT_EQ(got.size(), 8u);
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].codec, uint32_t(MEDIA_CODEC_H264));
            EXPECT_TRUE(got[i].key);
            EXPECT_EQ(TimeMs(got[i]), video[0]->TimeMs() + 1000 * i);
        }
    }
    {
        Handle h(path);
        ASSERT_EQ(ViewWhileRec_SetIFrameOnly(h.h, 1), ZERC_OK);
        ASSERT_EQ(ViewWhileRec_SetVideoOnly(h.h, 1), ZERC_OK);
        auto got = ReadAll(h.h);
        ASSERT_EQ(got.size(), 8u);
        for (const Got& g : got)
            EXPECT_TRUE(g.key && g.codec == MEDIA_CODEC_H264);
    }
    {
        // Backwards from the newest packet, every packet in reverse order.
        Handle h(path);
        ASSERT_EQ(ViewWhileRec_SetBackward(h.h, 1), ZERC_OK);
        _TMediaDataPacketInfoV3* p = nullptr;
        EXPECT_EQ(ViewWhileRec_OutputRawPacket(h.h, &p), E_ZERC_VWR_04);  // seek time 0: before every packet
        EXPECT_EQ(ViewWhileRec_Seek(h.h, ~0ull), S_ZERC_VWR_FINISHED);
        ZRESULT last = 0;
        auto got = ReadAll(h.h, &last);
        EXPECT_EQ(last, E_ZERC_VWR_04);
        ASSERT_EQ(got.size(), c.feed.size());
        for (size_t i = 1; i < got.size(); ++i)
            ASSERT_GE(TimeMs(got[i - 1]), TimeMs(got[i]));
        EXPECT_EQ(TimeMs(got[0]), c.feed.Interleaved().back()->TimeMs());
    }
}

TEST(GrowingReader, CodecInformation)
{
    mediatest::Feed feed;
    std::string why;
    if (!feed.AddVideo(0, Clip::H264, false, 30, &why) || !feed.AddAudio(1, Clip::Ulaw, 1, &why))
        GTEST_SKIP() << why;
    TempDir dir;
    const std::string path = dir.file("ci.mp4"), videoOnly = dir.file("vo.mp4");
    readertest::Compose(path, feed.Interleaved());
    readertest::Compose(videoOnly, feed.Stream(0));
    const uint8_t* vc = nullptr;
    const uint8_t* ac = nullptr;
    uint32_t vl = 0, vcode = 0, al = 0, acode = 0;
    uint16_t w = 0, hgt = 0;
    {
        Handle h(path);
        ASSERT_EQ(ViewWhileRec_GetTrackCI(h.h, &vc, &vl, &vcode, &w, &hgt, &ac, &al, &acode), ZERC_OK);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&vcode), 4), "H264");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&acode), 4), "ULAW");
        EXPECT_EQ(w, 640);
        EXPECT_EQ(hgt, 360);
        // Start-code form: SPS then PPS, as the clip's first access unit carries them.
        ASSERT_GT(vl, 8u);
        Bytes config(vc, vc + vl);
        EXPECT_EQ(Bytes(config.begin(), config.begin() + 4), (Bytes{0, 0, 0, 1}));
        auto units = Units(config);
        ASSERT_EQ(units.size(), 2u);
        EXPECT_EQ(units[0][0] & 31, 7);
        EXPECT_EQ(units[1][0] & 31, 8);
        EXPECT_EQ(ViewWhileRec_GetTrackCI(h.h, nullptr, &vl, &vcode, &w, &hgt, &ac, &al, &acode), ERR_INVALID_ARG);
    }
    {
        Handle h(videoOnly);
        acode = 0;
        ASSERT_EQ(ViewWhileRec_GetTrackCI(h.h, &vc, &vl, &vcode, &w, &hgt, &ac, &al, &acode), ZERC_OK);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&vcode), 4), "H264");
        EXPECT_EQ(acode, 0u);
    }
}

TEST(GrowingReader, DecryptionAndInflation)
{
    mediatest::Feed feed;
    std::string why;
    if (!feed.AddVideo(0, Clip::H264, false, 50, &why) || !feed.AddAudio(1, Clip::Alaw, 2, &why))
        GTEST_SKIP() << why;
    feed.AddMetadata(2, 2);
    TempDir dir;
    const std::string path = dir.file("enc.mp4");
    t_quillon_encryption_options opt;
    for (int i = 0; i < 16; ++i)
        opt.key[i] = uint8_t(7 * i + 3), opt.keyId[i] = uint8_t(0x50 + i);
    readertest::Compose(path, feed.Interleaved(), &opt, nullptr, 5, false);
    {
        Handle h(path);
        auto raw = ByCodec(ReadAll(h.h));
        EXPECT_EQ(ViewWhileRec_IsEncrypted(h.h), 1u);
        ASSERT_FALSE(raw[MEDIA_CODEC_H264].empty());
        // Without the key: stored form, length fields in front of ciphertext.
        const Bytes& first = raw[MEDIA_CODEC_H264][0].payload;
        const Bytes& clear = feed.Stream(0)[0]->payload;
        EXPECT_NE(first, clear);
        EXPECT_FALSE(first[0] == 0 && first[1] == 0 && first[2] == 0 && first[3] == 1);
        EXPECT_EQ(ViewWhileRec_SetDecryptionKey(h.h, opt.key, 15), ERR_INVALID_ARG);
        EXPECT_EQ(ViewWhileRec_SetDecryptionKey(h.h, nullptr, 16), ERR_INVALID_ARG);
    }
    Handle h(path);
    ASSERT_EQ(ViewWhileRec_SetDecryptionKey(h.h, opt.key, 16), ZERC_OK);
    auto got = ByCodec(ReadAll(h.h));
    // The last pairs of a recording released without stopping may still sit in the writer's buffers.
    ExpectPrefix(got[MEDIA_CODEC_H264], feed.Stream(0), false, "video");
    ExpectPrefix(got[MEDIA_CODEC_G711A], feed.Stream(1), false, "audio");
    ExpectPrefix(got[MEDIA_CODEC_METJ], feed.Stream(2), false, "metadata");
    EXPECT_GE(got[MEDIA_CODEC_H264].size(), 25u);
    EXPECT_EQ(ViewWhileRec_IsEncrypted(nullptr), 0u);
}

TEST(GrowingReader, HevcInClearAndEncrypted)
{
    mediatest::Feed feed;
    std::string why;
    if (!feed.AddVideo(0, Clip::HEVC, false, 60, &why))
        GTEST_SKIP() << why;
    TempDir dir;
    const std::string clear = dir.file("hevc.mp4"), enc = dir.file("hevc-enc.mp4");
    t_quillon_encryption_options opt;
    for (int i = 0; i < 16; ++i)
        opt.key[i] = uint8_t(5 * i + 2), opt.keyId[i] = uint8_t(i);
    readertest::Compose(clear, feed.Interleaved());
    readertest::Compose(enc, feed.Interleaved(), &opt);
    for (const std::string& path : {clear, enc}) {
        Handle h(path);
        ASSERT_TRUE(h);
        if (path == enc) {
            ASSERT_EQ(ViewWhileRec_SetDecryptionKey(h.h, opt.key, 16), 0);
        }
        const uint8_t* vc = nullptr;
        const uint8_t* ac = nullptr;
        uint32_t vl = 0, vcode = 0, al = 0, acode = 0;
        uint16_t w = 0, hh = 0;
        ASSERT_EQ(ViewWhileRec_GetTrackCI(h.h, &vc, &vl, &vcode, &w, &hh, &ac, &al, &acode), 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&vcode), 4), "HEVC");
        // VPS, SPS and PPS in start-code form.
        auto sets = Units(Bytes(vc, vc + vl));
        ASSERT_GE(sets.size(), 3u) << path;
        EXPECT_EQ((sets[0][0] >> 1) & 63, 32);
        EXPECT_EQ((sets[1][0] >> 1) & 63, 33);
        EXPECT_EQ((sets[2][0] >> 1) & 63, 34);
        ZRESULT last = 0;
        auto got = ByCodec(ReadAll(h.h, &last));
        EXPECT_EQ(last, S_ZERC_VWR_FINISHED);
        ExpectPrefix(got[MEDIA_CODEC_HEVC], feed.Stream(0), true, path);
    }
}
