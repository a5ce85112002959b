// The media-file reader over files made by ffmpeg (B-frames, hev1/hvc1, AAC, G.711 in MOV, the movie box
// first or last, ffmpeg's own CENC encryption) and over the composer's encrypted files; the delayed track
// read with synthesised headers.

#include "ReaderTestSupport.h"

using namespace readertest;
using mediatest::Clip;
using mediatest::Fed;

namespace {

// The arguments go to the shell as they are, so callers pass paths through Quote. Error output is
// discarded; a failed run shows only as false.
bool Ffmpeg(const std::string& args)
{
    return std::system(("ffmpeg -v error -y " + args + " 2>/dev/null").c_str()) == 0;
}

struct ProbePacket {
    uint32_t size;
    bool key;
};

// ffprobe's packets of one stream, in file (decode) order.
std::vector<ProbePacket> Probe(const std::string& path, const char* stream)
{
    std::vector<ProbePacket> v;
    std::stringstream ss(RunCmd("ffprobe -v error -select_streams " + std::string(stream) +
                                " -show_entries packet=size,flags -of csv=p=0 " + Quote(path) + " 2>/dev/null"));
    std::string line;
    while (std::getline(ss, line)) {
        size_t c = line.find(',');
        // A line such as "1234,K__" gives size 1234 and a key packet: strtoul stops at the comma,
        // and K is looked for only from there on. Lines without a comma carry no packet.
        if (c == std::string::npos)
            continue;
        v.push_back({uint32_t(std::strtoul(line.c_str(), nullptr, 10)), line.find('K', c) != std::string::npos});
    }
    return v;
}

// Reads through ReadAll and keeps packets by codec, not by track, so two tracks of the same codec
// would come back mixed.
std::vector<Got> TrackPackets(AVReader* r, uint32_t codec)
{
    std::vector<Got> v;
    for (Got& g : ReadAll(r))
        if (g.codec == codec)
            v.push_back(std::move(g));
    return v;
}

// High nibble first, two digits a byte: 0xA0 becomes "a0", the form ffmpeg takes for its key
// options.
std::string Hex(const uint8_t* p, size_t n)
{
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += d[p[i] >> 4], s += d[p[i] & 15];
    return s;
}

class ReaderForeign : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here keeps the test body from running. libx265 is not asked for, because only
        // some cases of one test need it and they check for it themselves.
        if (!isomtest::HaveTool("ffmpeg") || !isomtest::HaveTool("ffprobe") || !mediatest::HaveEncoder("libx264"))
            GTEST_SKIP() << "missing tool: ffmpeg with libx264";
    }
    TempDir dir;
};

}  // namespace

// ffprobe serves as the independent reference: packet count, key flags and sizes are compared
// index by index. With B-frames the decode order differs from the display order, so this also
// holds the reader to decode order.
TEST_F(ReaderForeign, VideoPacketsAsFfprobeSeesThem)
{
    // The first two cases differ only in where the movie box lies. The last two differ only in the
    // sample entry's tag, and both must be reported as the same codec.
    struct Case {
        const char* name;
        const char* args;
        uint32_t codec;
    } cases[] = {
        {"bframes-moov-last.mp4", "-c:v libx264 -preset veryfast -bf 2 -g 12", MEDIA_CODEC_H264},
        {"bframes-moov-first.mp4", "-c:v libx264 -preset veryfast -bf 2 -g 12 -movflags +faststart", MEDIA_CODEC_H264},
        {"hvc1.mp4", "-c:v libx265 -preset ultrafast -x265-params log-level=error:keyint=12 -tag:v hvc1", MEDIA_CODEC_HEVC},
        {"hev1.mp4", "-c:v libx265 -preset ultrafast -x265-params log-level=error:keyint=12 -tag:v hev1", MEDIA_CODEC_HEVC},
    };
    for (const Case& k : cases) {
        if (k.codec == MEDIA_CODEC_HEVC && !mediatest::HaveEncoder("libx265")) {
            std::printf("skipped %s: no libx265\n", k.name);
            continue;
        }
        std::string path = dir.file(k.name);
        ASSERT_TRUE(Ffmpeg("-f lavfi -i testsrc2=size=320x240:rate=25 -frames:v 40 " + std::string(k.args) + " " + Quote(path)))
            << k.name;
        auto probed = Probe(path, "v:0");
        ReaderPtr r = Open(path);
        ASSERT_TRUE(r) << k.name;
        ASSERT_EQ(r->GetTrackCodec(0), k.codec) << k.name;
        uint8_t* config = nullptr;
        uint32_t configLength = 0;
        ASSERT_EQ(r->GetCodecConfig(0, &config, &configLength), 0u);
        auto sets = Units(Bytes(config, config + configLength));
        // H.264: SPS and PPS; HEVC: VPS, SPS, PPS and any prefix SEI of the configuration.
        if (k.codec == MEDIA_CODEC_H264) {
            EXPECT_EQ(sets.size(), 2u) << k.name;
        } else {
            EXPECT_GE(sets.size(), 3u) << k.name;
        }
        auto got = TrackPackets(r.get(), k.codec);
        ASSERT_EQ(got.size(), probed.size()) << k.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].key, probed[i].key) << k.name << " " << i;
            // With 4-byte length fields the start-code form has the stored size; key frames may get
            // the parameter sets in front.
            if (got[i].payload.size() != probed[i].size) {
                // The configuration's length bounds what may be added: with 40 bytes of parameter
                // sets, a key frame stored in 5000 bytes may come back with up to 5040. Another
                // frame of a different size fails.
                EXPECT_TRUE(got[i].key && got[i].payload.size() <= probed[i].size + configLength) << k.name << " " << i;
            }
        }
    }
}

TEST_F(ReaderForeign, AudioPacketsAsFfprobeSeesThem)
{
    std::string aac = dir.file("aac.mp4"), alaw = dir.file("alaw.mov");
    ASSERT_TRUE(Ffmpeg("-f lavfi -i sine=frequency=440:sample_rate=48000 -t 2 -ac 1 -c:a aac " + Quote(aac)));
    ASSERT_TRUE(Ffmpeg("-f lavfi -i sine=frequency=440:sample_rate=8000 -t 2 -ac 1 -c:a pcm_alaw " + Quote(alaw)));
    auto probed = Probe(aac, "a:0");
    ReaderPtr r = Open(aac);
    ASSERT_TRUE(r);
    uint8_t* config = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(r->GetCodecConfig(0, &config, &length), 0u);
    // Only the first two bytes are compared, since a configuration may go on with extension data.
    // 0x11 0x88 is 00010 0011 0001 000 in bits: object type 2, frequency index 3 (48 kHz), one
    // channel.
    ASSERT_GE(length, 2u);
    EXPECT_EQ(Bytes(config, config + 2), (Bytes{0x11, 0x88}));  // AAC LC, 48 kHz, mono
    auto got = TrackPackets(r.get(), MEDIA_CODEC_AAC);
    ASSERT_EQ(got.size(), probed.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].payload.size(), probed[i].size) << i;

    // QuickTime keeps G.711 as one-byte samples that ffprobe groups by chunk: the bytes agree.
    ReaderPtr q = Open(alaw);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->GetTrackCodec(0), uint32_t(MEDIA_CODEC_G711A));
    // Packet counts cannot be compared here, so the sums are. The fixed figure, 2 s at 8000
    // one-byte samples a second, keeps two equally short or empty results from passing.
    size_t bytes = 0, probedBytes = 0;
    for (const Got& g : TrackPackets(q.get(), MEDIA_CODEC_G711A))
        bytes += g.payload.size();
    for (const ProbePacket& p : Probe(alaw, "a:0"))
        probedBytes += p.size;
    EXPECT_EQ(bytes, probedBytes);
    EXPECT_EQ(bytes, 16000u);
}

// The encrypted file is a stream copy of the clear one, so both hold the same coded samples and
// the clear file's packets are the expected result of decryption.
TEST_F(ReaderForeign, FfmpegsOwnEncryption)
{
    std::string clear = dir.file("clear.mp4"), enc = dir.file("enc.mp4");
    ASSERT_TRUE(Ffmpeg("-f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i sine=sample_rate=48000 -t 2 -c:v libx264 "
                       "-preset ultrafast -c:a aac -ac 1 " + Quote(clear)));
    const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const uint8_t kid[16] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};
    ASSERT_TRUE(Ffmpeg("-i " + Quote(clear) + " -c copy -encryption_scheme cenc-aes-ctr -encryption_key " + Hex(key, 16) +
                       " -encryption_kid " + Hex(kid, 16) + " " + Quote(enc)));
    ReaderPtr c = Open(clear), e = Open(enc);
    ASSERT_TRUE(c && e);
    ASSERT_EQ(e->GetTrackCount(), 2u);
    auto want = ReadAll(c.get());
    // Without the key: ciphertext, length-prefixed as stored.
    EXPECT_TRUE(e->IsTrackEncrypted(0));
    uint8_t* id = nullptr;
    uint32_t idLength = 0;
    ASSERT_EQ(e->GetTrackKeyId(0, &id, &idLength), 0u);
    EXPECT_EQ(Bytes(id, id + idLength), Bytes(kid, kid + 16));
    // One packet is read before any key is set, to see what the reader hands out for an encrypted
    // track.
    auto raw = ReadAll(e.get(), true, 1);
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_NE(raw[0].payload, want[0].payload);
    // In start-code form the fourth byte is 1 (00 00 00 01). A length field can end in 1 as well,
    // for instance 00 00 01 01 for 257 bytes, so the packet must also split into several units to
    // count as start-code form.
    EXPECT_FALSE(isomtest::SplitAnnexB(raw[0].payload).size() > 1 && raw[0].payload[3] == 1);
    // A key that is too short and a null key are refused with the same code. The right key must
    // still be accepted after these refusals.
    EXPECT_EQ(e->SetTrackKey(0, key, 15), 0x80000003u);
    EXPECT_EQ(e->SetTrackKey(0, nullptr, 16), 0x80000003u);
    ASSERT_EQ(e->SetTrackKey(0, key, 16), 0u);
    ASSERT_EQ(e->SetTrackKey(1, key, 16), 0u);
    // The packet read above has moved the reader on; without going back to the start, the
    // comparison with the clear file would come out short.
    e->Seek(0, 0);
    // Decrypted samples get no parameter sets in front (the clear file's key frames do).
    auto withoutSets = [](const Got& g) {
        // Audio is compared whole. For H.264 the low five bits of a unit's first byte are its
        // type: 0x67 gives 7 (SPS) and 0x68 gives 8 (PPS), and both are dropped on either side of
        // the comparison.
        if (g.codec != MEDIA_CODEC_H264)
            return std::vector<Bytes>{g.payload};
        std::vector<Bytes> v;
        for (Bytes& u : Units(g.payload))
            if ((u[0] & 31) != 7 && (u[0] & 31) != 8)
                v.push_back(std::move(u));
        return v;
    };
    auto got = ReadAll(e.get());
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(withoutSets(got[i]), withoutSets(want[i])) << i;
}

// Round trip through the composer: what was fed in must come back after decryption, for a video
// and an audio track under one key.
TEST(ReaderComposer, EncryptedRecordingDecryptsToTheFedPayloads)
{
    mediatest::Feed feed;
    std::string why;
    if (!feed.AddVideo(0, Clip::H264, false, 50, &why) || !feed.AddAudio(1, Clip::Alaw, 2, &why))
        GTEST_SKIP() << why;
    TempDir dir;
    std::string path = dir.file("enc.mp4");
    t_quillon_encryption_options opt;
    // The key runs 1, 4, 7 up to 46 and the key id 0x40 to 0x4F, so the two cannot be mistaken for
    // each other unnoticed.
    for (int i = 0; i < 16; ++i)
        opt.key[i] = uint8_t(3 * i + 1), opt.keyId[i] = uint8_t(0x40 + i);
    {
        // Encryption is set before the recording starts, and the recording is stopped and the
        // composer released before the file is opened for reading.
        AVComposer* c = nullptr;
        ASSERT_EQ(AVComposer_CreateHandle2(&c, ~0ull, ~0u, nullptr, nullptr), 0);
        c->SetEncryption(&opt);
        ASSERT_EQ(c->StartRecording(path.c_str(), 5), 0);
        for (Fed* f : feed.Interleaved())
            ASSERT_EQ(c->InputPacket2(f->stream, f->record(), nullptr, nullptr), 0);
        ASSERT_EQ(c->StopRecording(nullptr, 0), 0);
        c->Release();
    }
    ReaderPtr r = Open(path);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->IsTrackEncrypted(0));
    EXPECT_TRUE(r->IsTrackEncrypted(1));
    ASSERT_EQ(r->SetTrackKey(0, opt.key, 16), 0u);
    ASSERT_EQ(r->SetTrackKey(1, opt.key, 16), 0u);
    auto video = feed.Stream(0), audio = feed.Stream(1);
    // The tracks come back interleaved, so each has its own counter into its own feed. The checks
    // inside the loop stop surplus packets from indexing past the feed; the two after it catch
    // missing ones. The counter has already moved on when a message is printed, so messages count
    // from 1.
    size_t v = 0, a = 0;
    for (const Got& g : ReadAll(r.get())) {
        if (g.codec == MEDIA_CODEC_H264) {
            ASSERT_LT(v, video.size());
            EXPECT_EQ(Units(g.payload), Units(video[v++]->payload)) << "video " << v;
        } else {
            ASSERT_LT(a, audio.size());
            EXPECT_EQ(g.payload, audio[a++]->payload) << "audio " << a;
        }
    }
    EXPECT_EQ(v, video.size());
    EXPECT_EQ(a, audio.size());

    // A subsample table that runs past its sample fails that read, and nothing is overrun.
    isomtest::File f(path);
    const isomtest::Box* senc = f.traks()[0]->path("mdia/minf/stbl/senc");
    ASSERT_NE(senc, nullptr);
    Bytes bad = f.data;
    // The first 8 bytes are version, flags and sample count. A subsample entry is 2 bytes of clear
    // length and 4 of protected length, so the byte at +2 is the highest of the protected length.
    // 0x7F there makes it at least 0x7F000000, about 2 GB, far beyond the sample.
    const uint64_t firstEntry = senc->body() + 8 + 8 + 2;  // behind sample count, IV and subsample count
    bad[firstEntry + 2] = 0x7F;                            // protected bytes of the first subsample
    std::string badPath = dir.file("bad.mp4");
    FILE* out = std::fopen(badPath.c_str(), "wb");
    std::fwrite(bad.data(), 1, bad.size(), out);
    std::fclose(out);
    ReaderPtr b = Open(badPath);
    // Opening must still succeed: the damaged length is expected to show only when the sample
    // itself is read.
    ASSERT_TRUE(b);
    ASSERT_EQ(b->SetTrackKey(0, opt.key, 16), 0u);
    // With the audio track left on, its packet could come first and the read would succeed without
    // touching the damaged video table.
    b->DisableTrack(1);
    _TMediaDataPacketInfoV3* p = nullptr;
    EXPECT_EQ(b->GetNextPacket(&p), 0xFFFFFFFFu);
}

// A track that starts 2 s after the first, read with synthesised headers, is stamped with its fed times.
TEST(ReaderComposer, DelayedTrackKeepsItsTimes)
{
    mediatest::Feed feed;
    std::string why;
    if (!feed.AddVideo(0, Clip::H264, false, 125, &why))
        GTEST_SKIP() << why;
    // The start time belongs to the Feed, so the late track needs a Feed of its own; the number is
    // its start in seconds.
    mediatest::Feed late(1700000002u);
    if (!late.AddAudio(1, Clip::Alaw, 3, &why))
        GTEST_SKIP() << why;
    std::vector<Fed*> packets = feed.Interleaved();
    for (Fed* f : late.Interleaved())
        packets.push_back(f);
    // The audio was appended behind all the video, while a recording receives packets in time
    // order. A stable sort merges them and keeps the feeding order of packets with equal times.
    std::stable_sort(packets.begin(), packets.end(), [](const Fed* a, const Fed* b) { return a->TimeMs() < b->TimeMs(); });
    TempDir dir;
    std::string path = dir.file("late.mp4");
    {
        AVComposer* c = nullptr;
        ASSERT_EQ(AVComposer_CreateHandle2(&c, ~0ull, ~0u, nullptr, nullptr), 0);
        ASSERT_EQ(c->StartRecording(path.c_str(), 5), 0);
        for (Fed* f : packets)
            ASSERT_EQ(c->InputPacket2(f->stream, f->record(), nullptr, nullptr), 0);
        ASSERT_EQ(c->StopRecording(nullptr, 0), 0);
        c->Release();
    }
    // The second argument selects the synthesised headers, from which the seconds and milliseconds
    // compared below are taken.
    ReaderPtr r = Open(path, 1);
    ASSERT_TRUE(r);
    auto audio = late.Stream(1);
    size_t a = 0;
    for (const Got& g : ReadAll(r.get())) {
        if (g.codec != MEDIA_CODEC_G711A)
            continue;
        // Seconds are widened before the multiplication, because 1700000002 * 1000 does not fit 32
        // bits, and the difference is taken signed since a stamp may lie on either side. A delay
        // counted twice would be off by 2000 ms, well outside the 50 allowed.
        ASSERT_LT(a, audio.size());
        // Within the writer's spreading of a chunk's duration; the delay of 2 s is not counted twice.
        EXPECT_LE(std::llabs(int64_t(uint64_t(g.sec) * 1000 + g.ms) - int64_t(audio[a]->TimeMs())), 50) << "audio " << a;
        ++a;
    }
    // Without this check a reader that dropped the end of the track, or returned no audio at all,
    // would pass.
    EXPECT_EQ(a, audio.size());
}
