// Media recorded through the composer from the fixture's clips: audio tracks and JSON metadata decoded
// again, sample encryption undone by ffmpeg, inline records walked with the reader of files still being
// written, the recording writer's way of using the composer, and faults on disk (kill -9, a full disk).

#include <openssl/sha.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <zlib.h>

#include <random>

#include "ComposerTestSupport.h"
#include "ViewWhileRecCookie.h"

using namespace composertest;
using mediatest::Clip;
using mediatest::Fed;
namespace vwr = KRVN::SDK::ViewWhileRecording;

namespace {

constexpr uint32_t kKorvCode = 0x56524F4Bu;  // "KORV" as the writer holds it
constexpr uint32_t kEncv = 0x56434E45u, kEnca = 0x41434E45u;

std::string Hex(const uint8_t* p, size_t n)
{
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += d[p[i] >> 4], s += d[p[i] & 15];
    return s;
}

t_quillon_encryption_options Options(uint8_t seed)
{
    t_quillon_encryption_options o;
    for (int i = 0; i < 16; ++i)
        o.key[i] = uint8_t(seed + 7 * i), o.keyId[i] = uint8_t(0xA0 + i);
    return o;
}

std::vector<std::string> Md5(const std::string& path, const char* map, const std::string& key = "")
{
    std::string cmd = "ffmpeg -v error " + (key.empty() ? std::string() : "-decryption_key " + key + " ") + "-i " +
                      Quote(path) + " -map " + map + " -f framemd5 - 2>/dev/null";
    return isomtest::FrameHashes(RunCmd(cmd));
}

// One walked record: what a reader of a growing file sees.
struct Walked {
    uint8_t typeMask;
    uint32_t code;
    uint64_t dataStart;
    std::vector<uint32_t> sizes;
    Bytes config;
    bool operator==(const Walked& o) const
    {
        return typeMask == o.typeMask && code == o.code && dataStart == o.dataStart && sizes == o.sizes && config == o.config;
    }
};

enum class WalkEnd { Skip, Incomplete, Structure };

// Walks the records from right behind the mdat header (44) to the first skip box.
WalkEnd WalkRecords(const std::string& path, std::vector<Walked>& out)
{
    vwr::DataReader r(path);
    uint64_t at = 44;
    for (;;) {
        try {
            r.SetPosition(at);
            if (r.Available() >= 8) {
                uint8_t h[8];
                r.GetData(h, 8);
                if (std::memcmp(h + 4, "skip", 4) == 0)
                    return WalkEnd::Skip;
                r.SetPosition(at);
            }
            vwr::ViewWhileRecCookie c;
            vwr::ReadViewWhileRecCookie(r, c);
            Walked w{c.typeMask, c.trackCode, c.dataStart, *c.sampleSizes, Bytes(c.configLength)};
            if (c.configLength)
                r.GetData(w.config.data(), c.configLength);
            // The chunk must be there in full before the record counts.
            if (r.Available() + r.Position() < c.nextRecord)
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

// Per stream record: its pair is the KORV record right behind it with the same count.
void ExpectPairs(const std::vector<Walked>& w, bool complete)
{
    for (size_t i = 0; i < w.size(); ++i) {
        if (w[i].code == kKorvCode)
            continue;
        if (i + 1 == w.size()) {
            EXPECT_FALSE(complete) << "record " << i << " without its companion";
            continue;
        }
        EXPECT_EQ(w[i + 1].code, kKorvCode) << "record " << i;
        EXPECT_EQ(w[i + 1].sizes.size(), w[i].sizes.size()) << "record " << i;
    }
}

}  // namespace

// ---------------------------------------------------------------- tracks through the composer

TEST(ComposerMedia, AudioTracksDecode)
{
    if (!HaveProbe())
        GTEST_SKIP() << "missing tool: ffmpeg";
    // ffmpeg's MP4 reader maps no codec to the g722 / g726 sample entries: their decoder is named.
    struct Case {
        Clip clip;
        const char* streams;  // ffprobe: codec, rate, channels
        const char* decoder;
    } cases[] = {
        {Clip::AAC, "aac,48000,1", "aac"},
        {Clip::Alaw, "pcm_alaw,8000,1", "pcm_alaw"},
        {Clip::Ulaw, "pcm_mulaw,8000,1", "pcm_mulaw"},
        {Clip::G722, "unknown,16000,1", "adpcm_g722"},
        {Clip::G726, "unknown,8000,1", "adpcm_g726"},
    };
    TempDir dir;
    for (const Case& k : cases) {
        mediatest::Feed feed;
        std::string why;
        if (!feed.AddAudio(0, k.clip, 6, &why)) {
            std::printf("skipped %s: %s\n", k.streams, why.c_str());
            continue;
        }
        std::string path = dir.file(std::string(mediatest::Describe(k.clip).name) + ".mp4");
        Record(path, 5, feed.Interleaved());
        EXPECT_EQ(AudioStreams(path), std::string(k.streams) + "\n") << path;
        EXPECT_EQ(Probe(path, "a:0").size(), feed.size()) << k.streams;
        int status = -1;
        std::string out = RunCmd("ffmpeg -v error -xerror -c:a " + std::string(k.decoder) + " -i " + Quote(path) +
                                 " -map 0:a:0 -f framemd5 - 2>&1", &status);
        EXPECT_EQ(status, 0) << k.streams << ": " << out;
        EXPECT_EQ(isomtest::FrameHashes(out).size(), feed.size()) << k.streams;
    }
}

TEST(ComposerMedia, MetadataInflatesWithTheDictionaryOfItsFile)
{
    mediatest::Feed feed;
    feed.AddMetadata(3, 600);
    auto packets = feed.Interleaved();
    TempDir dir;
    ComposerPtr c = MakeComposer();
    // Two files: the second one's dictionary comes from the metadata of the first.
    for (int file = 0; file < 2; ++file) {
        std::string path = dir.file("m" + std::to_string(file) + ".mp4");
        ASSERT_EQ(c->StartRecording(path.c_str(), 5), 0);
        for (size_t i = 300 * size_t(file); i < 300 * size_t(file + 1); ++i)
            ASSERT_EQ(c->InputPacket2(3, packets[i]->record(), nullptr, nullptr), 0);
        ASSERT_EQ(c->StopRecording(nullptr, 0), 0);

        isomtest::File f(path);
        ASSERT_TRUE(f.ok);
        const isomtest::Box* mett = f.traks()[0]->path("mdia/minf/stbl/stsd/mett");
        ASSERT_NE(mett, nullptr);
        uint64_t txtc = mett->body() + 8 + 54;
        ASSERT_EQ(std::string(f.data.begin() + long(txtc) + 4, f.data.begin() + long(txtc) + 8), "txtC");
        Bytes dict(32768 + 64);
        z_stream z{};
        inflateInit2(&z, -15);
        z.next_in = &f.data[txtc + 12];
        z.avail_in = isomtest::Be32(&f.data[txtc]) - 12;
        z.next_out = dict.data();
        z.avail_out = uInt(dict.size());
        inflate(&z, Z_SYNC_FLUSH);
        dict.resize(dict.size() - z.avail_out);
        inflateEnd(&z);
        // The first file's dictionary is its first packet; the second one's the last 32 KiB of the list.
        EXPECT_EQ(dict.size(), file == 0 ? packets[0]->payload.size() : size_t(32768));

        auto samples = isomtest::Samples(f, *f.traks()[0]);
        ASSERT_EQ(samples.size(), 300u);
        for (size_t i = 0; i < samples.size(); ++i) {
            const Bytes& want = packets[300 * size_t(file) + i]->payload;
            Bytes plain(want.size() + 64);
            Bytes s = f.Slice(samples[i].pos, samples[i].size);
            z_stream y{};
            inflateInit2(&y, -15);
            inflateSetDictionary(&y, dict.data(), uInt(dict.size()));
            y.next_in = s.data();
            y.avail_in = uInt(s.size());
            y.next_out = plain.data();
            y.avail_out = uInt(plain.size());
            EXPECT_EQ(inflate(&y, Z_FINISH), Z_STREAM_END) << "sample " << i;
            plain.resize(plain.size() - y.avail_out);
            inflateEnd(&y);
            ASSERT_EQ(plain, want) << "file " << file << " sample " << i;
        }
    }
}

// ---------------------------------------------------------------- encryption

TEST(ComposerEncryption, FfmpegDecryptsToTheClearRecording)
{
    if (!HaveProbe())
        GTEST_SKIP() << "missing tool: ffmpeg";
    struct Case {
        Clip clip;
        const char* map;
        uint32_t sencFlags;
    } cases[] = {{Clip::H264, "0:v:0", 2}, {Clip::HEVC, "0:v:0", 0}, {Clip::AAC, "0:a:0", 0}, {Clip::Alaw, "0:a:0", 0}};
    const t_quillon_encryption_options opt = Options(3);
    TempDir dir;
    for (const Case& k : cases) {
        mediatest::Feed feed;
        std::string why;
        bool video = k.clip == Clip::H264 || k.clip == Clip::HEVC;
        bool ok = video ? feed.AddVideo(0, k.clip, false, 60, &why) : feed.AddAudio(0, k.clip, 3, &why);
        if (!ok) {
            std::printf("skipped %s: %s\n", k.map, why.c_str());
            continue;
        }
        std::string name = mediatest::Describe(k.clip).name;
        std::string clear = dir.file(name + "-clear.mp4"), enc = dir.file(name + "-enc.mp4");
        Record(clear, 5, feed.Interleaved());
        Record(enc, 5, feed.Interleaved(), &opt);
        auto want = Md5(clear, k.map);
        ASSERT_EQ(want.size(), feed.size()) << name;
        EXPECT_EQ(Md5(enc, k.map, Hex(opt.key, 16)), want) << name;
        EXPECT_NE(Md5(enc, k.map, Hex(Options(4).key, 16)), want) << name;

        isomtest::File f(enc);
        ASSERT_TRUE(f.ok);
        const isomtest::Box* stbl = f.traks()[0]->path("mdia/minf/stbl");
        const isomtest::Box* senc = stbl->find("senc");
        const isomtest::Box* saiz = stbl->find("saiz");
        ASSERT_TRUE(senc && saiz) << name;
        EXPECT_EQ(f.U32(senc->body()) & 0xFFFFFF, k.sencFlags) << name;
        ASSERT_EQ(f.U32(senc->body() + 4), uint32_t(feed.size()));
        if (!video) {
            EXPECT_EQ(saiz->size, 17u);
            EXPECT_EQ(f.data[saiz->body() + 4], 8);
            // Consecutive IVs count up by one, carrying into the earlier bytes.
            for (size_t i = 1; i < feed.size(); ++i)
                EXPECT_EQ(isomtest::Be64(&f.data[senc->body() + 8 + 8 * i]),
                          isomtest::Be64(&f.data[senc->body() + 8 + 8 * (i - 1)]) + 1);
        } else if (k.sencFlags == 2) {
            EXPECT_EQ(saiz->size, 17u + feed.size());
        }
        const isomtest::Box* tenc = stbl->path(video ? "stsd/encv/sinf/schi/tenc" : "stsd/enca/sinf/schi/tenc");
        ASSERT_NE(tenc, nullptr) << name;
        EXPECT_EQ(f.Slice(tenc->body() + 8, 16), Bytes(opt.keyId, opt.keyId + 16));
    }
}

// A sample whose subsample table does not fit the writer's 255 bytes is refused; the next one records.
TEST(ComposerEncryption, SampleOf41UnitsIsRefusedAndTheNextRecords)
{
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 10, &why_));
    auto units = feed.Stream(0);
    Bytes many = units[1]->payload;
    size_t have = isomtest::SplitAnnexB(many).size();
    for (size_t i = have; i < 41; ++i)
        many.insert(many.end(), {0, 0, 0, 1, 0x0C, 0xFF, 0xFF, 0x80});  // filler data units
    ASSERT_EQ(isomtest::SplitAnnexB(many).size(), 41u);
    Fed& big = feed.Add(0, "h264", false, 50, many, {0, 0, 0, 0});
    const t_quillon_encryption_options opt = Options(9);
    TempDir dir;
    std::string path = dir.file("n.mp4");
    ComposerPtr c = MakeComposer();
    c->SetEncryption(&opt);
    ASSERT_EQ(c->StartRecording(path.c_str(), 5), 0);
    ASSERT_EQ(c->InputPacket2(0, units[0]->record(), nullptr, nullptr), 0);
    EXPECT_NE(c->InputPacket2(0, big.record(), nullptr, nullptr), 0);
    for (size_t i = 2; i < units.size(); ++i)
        EXPECT_EQ(c->InputPacket2(0, units[i]->record(), nullptr, nullptr), 0) << i;
    ASSERT_EQ(c->StopRecording(nullptr, 0), 0);
    isomtest::File f(path);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(isomtest::Samples(f, *f.traks()[0]).size(), units.size() - 1);
}

// ---------------------------------------------------------------- inline records

TEST(ComposerRecords, WalkMatchesFfprobe)
{
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 200, &why_));
    REQUIRE_FEED(feed.AddAudio(1, Clip::Alaw, 8, &why_));
    REQUIRE_FEED(feed.AddAudio(2, Clip::G726, 8, &why_));
    TempDir dir;
    std::string path = dir.file("r.mp4");
    Record(path, 5, feed.Interleaved());
    std::vector<Walked> w;
    ASSERT_EQ(WalkRecords(path, w), WalkEnd::Skip);
    ExpectPairs(w, true);

    // Every stream sample where ffprobe finds it, stream by stream, in order.
    std::map<uint32_t, std::vector<std::pair<uint64_t, uint32_t>>> walked;
    std::map<uint32_t, int> firsts;
    for (const Walked& r : w) {
        if (r.code == kKorvCode)
            continue;
        uint64_t pos = r.dataStart;
        for (uint32_t s : r.sizes) {
            walked[r.code].emplace_back(pos, s);
            pos += s;
        }
        if (r.code == isomtest::Code("G726")) {
            EXPECT_TRUE(r.config.empty());
        }
        if (r.code == isomtest::Code("G711")) {
            if (firsts[r.code]++ == 0) {
                EXPECT_EQ(r.config, (Bytes{'A', 'L', 'A', 'W'}));
            } else {
                EXPECT_TRUE(r.config.empty());
            }
        }
    }
    auto probed = Probe(path);
    std::map<std::string, std::vector<std::pair<uint64_t, uint32_t>>> byType;
    for (const ProbePacket& p : probed)
        byType[p.type + std::to_string(p.stream)].emplace_back(p.pos, p.size);
    EXPECT_EQ(walked[isomtest::Code("H264")].size(), 200u);
    size_t audioStreams = 0;
    for (auto& [key, list] : byType) {
        if (key.rfind("video", 0) == 0) {
            EXPECT_EQ(list, walked[isomtest::Code("H264")]) << key;
        }
        if (key.rfind("audio", 0) == 0) {
            ++audioStreams;
            bool g711 = list == walked[isomtest::Code("G711")], g726 = list == walked[isomtest::Code("G726")];
            EXPECT_TRUE(g711 || g726) << key;
        }
    }
    EXPECT_EQ(audioStreams, 2u);
}

TEST(ComposerRecords, EncryptedTrackStartsWithItsEncryptionRecord)
{
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 30, &why_));
    REQUIRE_FEED(feed.AddAudio(1, Clip::Alaw, 1.2, &why_));
    const t_quillon_encryption_options opt = Options(1);
    TempDir dir;
    std::string path = dir.file("e.mp4");
    Record(path, 5, feed.Interleaved(), &opt);
    std::vector<Walked> w;
    ASSERT_EQ(WalkRecords(path, w), WalkEnd::Skip);
    isomtest::File f(path);
    int seen = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        if (w[i].typeMask != 0x80)
            continue;
        ++seen;
        ASSERT_LT(i + 2, w.size());
        EXPECT_TRUE(w[i].code == kEncv || w[i].code == kEnca);
        EXPECT_TRUE(w[i].sizes.empty());
        ASSERT_EQ(w[i].config.size(), 24u);
        EXPECT_EQ(Bytes(w[i].config.begin(), w[i].config.begin() + 16), Bytes(opt.keyId, opt.keyId + 16));
        EXPECT_EQ(w[i + 1].code, kKorvCode);
        EXPECT_TRUE(w[i + 1].sizes.empty());
        // The track's first chunk follows at once, and its first sample carries the announced IV.
        EXPECT_EQ(w[i + 2].typeMask, w[i].code == kEncv ? 0x01 : 0x02);
        EXPECT_FALSE(w[i + 2].config.empty());
        const isomtest::Box* senc = f.traks()[w[i].code == kEncv ? 0 : 2]->path("mdia/minf/stbl/senc");
        ASSERT_NE(senc, nullptr);
        EXPECT_EQ(f.Slice(senc->body() + 8, 8), Bytes(w[i].config.begin() + 16, w[i].config.end()));
    }
    EXPECT_EQ(seen, 2);
}

// ---------------------------------------------------------------- the recording writer's use

TEST(ComposerWriterUse, BoxesAndEncryptionAsTheRecordingWriterSetsThem)
{
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 50, &why_));
    REQUIRE_FEED(feed.AddAudio(1, Clip::Alaw, 2, &why_));
    const std::string locationKey = "location key bytes";
    uint8_t digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const uint8_t*>(locationKey.data()), locationKey.size(), digest);
    t_quillon_encryption_options opt{};
    std::memcpy(opt.key, digest, 16);
    const std::string rule = "{\"rule\":1}", jsRu = "{\"js\":[1,2]}";
    TempDir dir;
    for (int finish = 1; finish >= 0; --finish) {
        std::string path = dir.file(finish ? "w.mp4" : "abandoned.mp4");
        AVComposer* c = nullptr;
        ASSERT_EQ(AVComposer_CreateHandle(&c, 0xFFFFFFFFu, 0xFFFFFFFFu, nullptr, nullptr), 0);
        c->SetAuthenticity("checksum text");
        c->SetEncryption(&opt);
        ASSERT_EQ(c->StartRecording(path.c_str(), 5), 0);
        ASSERT_EQ(c->AddProprietaryBox(0x656C7572, reinterpret_cast<const uint8_t*>(rule.data()), uint32_t(rule.size())), 0);
        ASSERT_EQ(c->AddProprietaryBox(0x7552736A, reinterpret_cast<const uint8_t*>(jsRu.data()), uint32_t(jsRu.size())), 0);
        for (Fed* p : feed.Interleaved())
            ASSERT_EQ(c->InputPacket(p->stream, p->record(), nullptr), 0);
        if (finish) {
            ASSERT_EQ(c->StopRecording(nullptr, 0), 0);
        }
        EXPECT_EQ(c->Release(), 0);

        isomtest::File f(path);
        ASSERT_TRUE(f.ok);
        const isomtest::Box* mdat = f.find("mdat");
        ASSERT_NE(mdat, nullptr);
        if (!finish) {
            EXPECT_EQ(f.U32(mdat->offset), 0u);
            EXPECT_EQ(f.moov(), nullptr);
            std::vector<Walked> w;
            EXPECT_EQ(WalkRecords(path, w), WalkEnd::Incomplete);
            ExpectPairs(w, false);
            EXPECT_GT(w.size(), 4u);
            continue;
        }
        // The proprietary skip box holds both boxes, type bytes in memory order.
        std::string all(f.data.begin(), f.data.end());
        size_t tag = all.find("MOLRIXexrule");
        bool found = false;
        for (size_t i = 0; i < f.top.size(); ++i) {
            const isomtest::Box& b = f.top[i];
            if (b.type != "skip" || b.size < 16 || f.Slice(b.body(), 8) != Bytes{'M', 'O', 'L', 'R', 'I', 'X', 'e', 'x'})
                continue;
            uint64_t at = b.body() + 8;
            if (f.Slice(at + 4, 4) != Bytes{'r', 'u', 'l', 'e'})
                continue;
            found = true;
            EXPECT_EQ(f.U32(at), rule.size() + 8);
            EXPECT_EQ(f.Slice(at + 8, rule.size()), Bytes(rule.begin(), rule.end()));
            at += 8 + rule.size();
            EXPECT_EQ(f.Slice(at + 4, 4), (Bytes{'j', 's', 'R', 'u'}));
            EXPECT_EQ(f.Slice(at + 8, jsRu.size()), Bytes(jsRu.begin(), jsRu.end()));
        }
        EXPECT_TRUE(found) << (tag == std::string::npos ? "no rule box" : "rule box outside a skip box");
        const isomtest::Box* tenc = f.traks()[0]->path("mdia/minf/stbl/stsd/encv/sinf/schi/tenc");
        ASSERT_NE(tenc, nullptr);
        EXPECT_EQ(f.Slice(tenc->body() + 8, 16), Bytes(16, 0));
        if (HaveProbe()) {
            EXPECT_EQ(Md5(path, "0:v:0", Hex(digest, 16)).size(), 50u);
        }
    }
}

// ---------------------------------------------------------------- faults on disk

// A child records with flags 5 and is killed with SIGKILL after a chosen packet; the inline records of
// what reached the disk are a prefix of the complete recording's, every pair complete.
TEST(ComposerFaults, KilledRecordingLeavesAWalkablePrefix)
{
    mediatest::Feed feed;
    REQUIRE_FEED(feed.AddVideo(0, Clip::H264, false, 300, &why_));
    REQUIRE_FEED(feed.AddAudio(1, Clip::Alaw, 12, &why_));
    auto packets = feed.Interleaved();
    TempDir dir;
    std::string full = dir.file("full.mp4");
    Record(full, 5, packets);
    std::vector<Walked> reference;
    ASSERT_EQ(WalkRecords(full, reference), WalkEnd::Skip);

    unsigned seed = std::random_device()();
    if (const char* s = std::getenv("KESL_KILL_SEED"))
        seed = unsigned(std::strtoul(s, nullptr, 10));
    std::printf("kill seed %u (KESL_KILL_SEED)\n", seed);
    std::mt19937 rng(seed);
    for (int round = 0; round < 5; ++round) {
        size_t killAt = std::uniform_int_distribution<size_t>(1, packets.size() - 1)(rng);
        std::string path = dir.file("killed" + std::to_string(round) + ".mp4");
        std::fflush(nullptr);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AVComposer* c = nullptr;
            AVComposer_CreateHandle2(&c, ~0ull, ~0u, nullptr, nullptr);
            if (c->StartRecording(path.c_str(), 5) != 0)
                _exit(2);
            for (size_t i = 0; i < killAt; ++i)
                c->InputPacket2(packets[i]->stream, packets[i]->record(), nullptr, nullptr);
            raise(SIGKILL);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;
        std::vector<Walked> w;
        WalkEnd end = WalkRecords(path, w);
        EXPECT_NE(end, WalkEnd::Structure) << "round " << round << " killed after " << killAt;
        ASSERT_LE(w.size(), reference.size());
        for (size_t i = 0; i < w.size(); ++i)
            ASSERT_EQ(w[i], reference[i]) << "round " << round << " record " << i;
        // Drop a stream record whose companion did not reach the disk, then every pair is complete.
        if (!w.empty() && w.back().code != kKorvCode)
            w.pop_back();
        ExpectPairs(w, true);
    }
}

// On a 1 MiB file system the write that finds it full answers the writer's code; the finish fails and
// nothing crashes. Needs a private mount namespace (root).
TEST(ComposerFaults, FullDisk)
{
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
        auto report = [&](long v) { (void)!write(pipefd[1], &v, sizeof v); };
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=1m") != 0)
            _exit(77);
        AVComposer* c = nullptr;
        AVComposer_CreateHandle2(&c, ~0ull, ~0u, nullptr, nullptr);
        std::string path = mnt + "/full.mp4";
        report(c->StartRecording(path.c_str(), 5));
        long first = 0;
        size_t i = 0;
        for (; i < packets.size() && first == 0; ++i)
            first = c->InputPacket2(packets[i]->stream, packets[i]->record(), nullptr, nullptr);
        report(first);
        report(long(i < packets.size()));
        for (; i < packets.size() && i < 50000; ++i)  // later packets fail but do not crash
            c->InputPacket2(packets[i]->stream, packets[i]->record(), nullptr, nullptr);
        report(c->StopRecording(nullptr, 0));
        c->Release();
        _exit(0);
    }
    close(pipefd[1]);
    long v[4] = {};
    ssize_t got = 0, n;
    while (got < ssize_t(sizeof v) && (n = read(pipefd[0], reinterpret_cast<char*>(v) + got, sizeof v - size_t(got))) > 0)
        got += n;
    close(pipefd[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child crashed with signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "needs root: no private mount namespace";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(got, ssize_t(sizeof v));
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0x80060005);
    EXPECT_EQ(v[2], 1) << "the clip fitted into 1 MiB";
    EXPECT_NE(v[3], 0);
    EXPECT_NE(v[3], 0x00510001);
}
