// Tracks: factory, streams made with ffmpeg written through the tracks and read back with ffmpeg, the
// HEVC configuration record beside ffmpeg's, errors and sample encryption.

#include <openssl/evp.h>

#include <functional>
#include <random>

#include <zlib.h>

#include "HevcParameterSets.h"
#include "IsomTestSupport.h"
#include "PacketTestSupport.h"
#include "Track.h"

using namespace KRVN::SDK::Quillon2;
using packettest::MakePacket;
using packettest::PacketPtr;
using isomtest::Bytes;
using isomtest::File;
using isomtest::Quote;
using isomtest::RunCmd;
using isomtest::TempDir;

namespace {

// Base second for the packet times built here. A fixed value lets the expected timestamps be
// written out, such as uint64_t(540) << 32 | kSec in the timestamp test.
const uint32_t kSec = 1700000000;

// Copies four characters in memory order, so the number depends on the host's byte order: "AAC4"
// gives 0x34434141 on a little-endian machine. The pointer must have four readable bytes; a
// terminator is neither needed nor looked for.
uint32_t Code4(const char* s)
{
    uint32_t v;
    std::memcpy(&v, s, 4);
    return v;
}

// Owns one writer handle from construction to destruction. Tracks receive the raw handle, so
// declare the Recording before them: locals are destroyed in reverse order, and the tracks are
// then gone before ISOM_Release runs.
struct Recording {
    ISOM_HANDLE h = nullptr;
    explicit Recording(const std::string& path)
    {
        ISOM_INIT_PARAM p{};
        p.version = ISOM_VERSION_WORD;
        p.mode = 1;
        p.brand = ISOM_BRAND_MP4;
        p.sizeLimit = 0xFFFFFFFFu;
        EXPECT_EQ(ISOM_Initial(&h, &p), ZERC_OK);
        // Sets the size limit once more through the 64-bit option, with all bits set, because the
        // value in the parameter block above stops at 0xFFFFFFFF.
        uint64_t all = ~0ull;
        ISOM_SetOption(h, ISOM_OPT_SIZE_LIMIT64, &all);
        EXPECT_EQ(ISOM_SetOption(h, ISOM_OPT_PATH, path.c_str()), ZERC_OK);
    }
    // Hands the status back instead of checking it, so that the caller can assert on it. The two
    // output words are required by the call and dropped here.
    ZRESULT Finish()
    {
        uint32_t lo, hi;
        return ISOM_WriteToFile2(h, &lo, &hi);
    }
    ~Recording() { ISOM_Release(&h); }
};

// Wraps the factory's raw pointer so that the track is deleted with its scope. The key is the
// four-character name a track registered under, which may differ from the code the track reports.
std::unique_ptr<ITrack> Make(const char* key, void* writer, unsigned id)
{
    return std::unique_ptr<ITrack>(TrackFactory::get_const_instance().CreateObject(Code4(key), writer, id));
}

}  // namespace

namespace {

TEST(TrackFactory, EveryKeyAndItsTrackCode)
{
    // Pairs each registration key with the code its track reports. They differ for three keys:
    // IVA1 reports PROP, METJ reports METT and AVC1 reports H264, so comparing the code with the
    // key alone would fail there.
    struct Key {
        const char* key;
        const char* code;
        bool* flag;
    } keys[] = {{"AAC4", "AAC4", &bRegisteredAAC4}, {"G711", "G711", &bRegisteredG711}, {"G722", "G722", &bRegisteredG722},
                {"G726", "G726", &bRegisteredG726}, {"G729", "G729", &bRegisteredG729}, {"GAMR", "GAMR", &bRegisteredGAMR},
                {"H263", "H263", &bRegisteredH263}, {"H264", "H264", &bRegisteredH264}, {"HEVC", "HEVC", &bRegisteredHEVC},
                {"IVA1", "PROP", &bRegisteredIVA1}, {"JPEG", "JPEG", &bRegisteredJPEG}, {"METJ", "METT", &bRegisteredMETJ},
                {"METX", "METX", &bRegisteredMETX}, {"MP4V", "MP4V", &bRegisteredMP4V}, {"TEXT", "TEXT", &bRegisteredTEXT},
                {"KORV", "KORV", &bRegisteredKORV}, {"AVC1", "H264", &bRegisteredAVC1}};
    // Stands in for a writer: its address only has to be a non-null pointer, since the tracks in
    // this test are never opened or given a packet, just asked for their initial values.
    int dummy = 0;
    uint32_t id = 7;
    for (const Key& k : keys) {
        EXPECT_TRUE(*k.flag) << k.key;
        auto t = Make(k.key, &dummy, id);
        ASSERT_TRUE(t) << k.key;
        EXPECT_EQ(t->GetTrackId(), id);
        EXPECT_EQ(t->GetFourCC(), Code4(k.code)) << k.key;
        EXPECT_EQ(t->GetFirstTimestamp(), 0u);
        EXPECT_EQ(t->GetDuration(), 0u);
        ++id;
    }
    // An unknown key yields a null pointer, not an exception, which is why the loop above asserts
    // on the pointer before using it.
    EXPECT_EQ(TrackFactory::get_const_instance().CreateObject(Code4("XXXX"), nullptr, 1), nullptr);
}

// ---------------------------------------------------------------- stream helpers

// Access units of an Annex-B stream with delimiters (type 9 for H.264, 35 for HEVC), kept in Annex-B form.
struct AnnexBUnit {
    Bytes bytes;
    // Set when at least one NAL unit in the access unit is a random access picture; later slices
    // of the same unit do not clear it.
    bool key = false;
};

// Cuts the stream at access unit delimiters. The encoder must therefore write them: without
// delimiters the whole stream ends up in a single unit. NAL units in front of the first delimiter
// open a unit of their own through the v.empty() test.
std::vector<AnnexBUnit> SplitAccessUnits(const Bytes& s, bool hevc)
{
    std::vector<AnnexBUnit> v;
    auto nals = isomtest::SplitAnnexB(s);
    for (size_t i = 0; i < nals.size(); ++i) {
        const auto& n = nals[i];
        // The NAL type sits in different bits: H.264 has it in the low five, so 0x65 gives 5,
        // while HEVC has it in the six bits above the lowest, so 0x26 gives 19.
        uint8_t type = hevc ? (s[n.begin] >> 1) & 63 : s[n.begin] & 31;
        bool aud = hevc ? type == 35 : type == 9;
        if (aud || v.empty())
            v.emplace_back();
        AnnexBUnit& u = v.back();
        // n.begin is the first byte behind the start code, so the code starts three bytes earlier,
        // or four if another zero precedes it. For 00 00 00 01 at the start of the stream begin is
        // 4, from becomes 1 and then 0.
        size_t from = n.begin - 3;
        if (from > 0 && s[from - 1] == 0)
            --from;
        // The end is found by the same rule as the next unit's start, so neighbouring pieces meet
        // exactly: no byte is lost or copied twice. The last piece runs to the end of the stream.
        size_t to = i + 1 < nals.size() ? nals[i + 1].begin - 3 : s.size();
        if (i + 1 < nals.size() && to > 0 && s[to - 1] == 0)
            --to;
        u.bytes.insert(u.bytes.end(), s.begin() + from, s.begin() + to);
        // H.264 type 5 is an IDR slice; HEVC types 16 to 21 are the BLA, IDR and CRA pictures at
        // which decoding can begin.
        if (hevc ? (type >= 16 && type <= 21) : type == 5)
            u.key = true;
    }
    return v;
}

// Replaces each start code by a four-byte big-endian length, so an 8-byte NAL unit is led by 00 00
// 00 08. The result serves both as input for the AVC1 track and as the sample bytes expected in
// the file.
Bytes ToLengthPrefixed(const Bytes& annexB)
{
    Bytes out;
    for (const auto& n : isomtest::SplitAnnexB(annexB)) {
        uint32_t len = uint32_t(n.end - n.begin);
        out.insert(out.end(), {uint8_t(len >> 24), uint8_t(len >> 16), uint8_t(len >> 8), uint8_t(len)});
        out.insert(out.end(), annexB.begin() + n.begin, annexB.begin() + n.end);
    }
    return out;
}

// Builds the audio words of a G.711 packet. The size is big-endian, so 160 becomes 00 A0, and the
// three rate bytes 00 1F 40 read as 0x1F40, which is 8000.
Bytes G711Word(uint16_t size)
{
    return {0xC0, 0x01, uint8_t(size >> 8), uint8_t(size), 0x00, 0x1F, 0x40, 0x01};  // 8000 Hz, 1 channel
}

// Both tools are needed: ffmpeg makes the streams and decodes the results, ffprobe checks the
// finished files.
bool HaveFfmpeg() { return isomtest::HaveTool("ffmpeg") && isomtest::HaveTool("ffprobe"); }

// Writes units through a video track (key) and G.711 through a G711 track, finishes the file.
void WriteStream(const std::string& path, const char* key, const char* tag, const std::vector<Bytes>& units,
                 const std::vector<bool>& keys, const t_quillon_encryption_options* enc = nullptr,
                 uint32_t width = 320, uint32_t height = 240)
{
    // Declared ahead of both tracks so that it is destroyed after them, since they were created
    // with its handle.
    Recording rec(path);
    auto video = Make(key, rec.h, 1);
    auto audio = Make("G711", rec.h, 2);
    for (size_t i = 0; i < units.size(); ++i) {
        // Units are 40 ms apart, matching the 25 frames per second of the encoded streams, and the
        // time is split into seconds and milliseconds. Unit 26 lies at 1040 ms and so gets kSec +
        // 1 and 40 ms.
        uint16_t ms = uint16_t((i * 40) % 1000);
        uint32_t sec = kSec + uint32_t(i * 40 / 1000);
        PacketPtr p = MakePacket(tag, keys[i], sec, ms, units[i]);
        p->width = width, p->height = height;
        // The first packet is used twice: Open takes the track's configuration from it, and
        // AddPacket then stores it as the first sample.
        if (i == 0)
            video->Open(*p, enc);
        video->AddPacket(*p);
        // Two audio packets cover one video interval: 160 one-byte samples at 8000 Hz last 20 ms.
        // The milliseconds peak at 960 + 20 = 980, so the addition never has to carry into the
        // seconds.
        for (int k = 0; k < 2; ++k) {
            PacketPtr a = MakePacket("PCMA", true, sec, uint16_t(ms + 20 * k), Bytes(160, uint8_t(0xD5 + k)), G711Word(160));
            if (i == 0 && k == 0)
                audio->Open(*a, nullptr);
            audio->AddPacket(*a);
        }
    }
    // The duration runs from the first packet to the last, in whole seconds. For 60 units it is 59
    // * 40 = 2360 ms, hence 2; for 12 units it is 440 ms, hence 0.
    EXPECT_EQ(video->GetDuration(), uint32_t((units.size() - 1) * 40 / 1000));
    // A failed ASSERT returns from this helper alone, not from the test that called it; the caller
    // then goes on to its own checks on the file.
    ASSERT_EQ(rec.Finish(), ZERC_OK);
}

// Encodes the shared H.264 and HEVC streams once for the suite, because running the encoders per
// test would be slow. A null s_dir means that the tools are missing and makes SetUp skip; a null
// stream pointer means that this one encoding failed. The raw streams also stay on disk in s_dir,
// where SourceHashes decodes them again.
class TrackStreams : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!HaveFfmpeg())
            return;
        s_dir = new TempDir;
        std::string h264 = s_dir->file("s.h264"), hevc = s_dir->file("s.hevc");
        if (isomtest::MakeH264(h264, 60, 25))
            s_h264 = new Bytes(isomtest::ReadFile(h264));
        // The encoder options serve the tests: aud=1 gives SplitAccessUnits its cutting points,
        // repeat-headers=1 puts the parameter sets into the stream in front of key frames,
        // bframes=0 keeps decoding order equal to display order, as the steadily rising packet
        // times need, and keyint=25 makes unit 25 a key frame.
        std::string cmd = "ffmpeg -v error -y -f lavfi -i testsrc2=size=320x240:rate=25 -frames:v 60 -c:v libx265 "
                          "-preset ultrafast -x265-params log-level=error:bframes=0:repeat-headers=1:aud=1:keyint=25 "
                          "-f hevc " + Quote(hevc) + " 2>&1";
        // Without libx265 the command fails and s_hevc stays null, so the HEVC tests skip while
        // the others still run.
        if (std::system(cmd.c_str()) == 0)
            s_hevc = new Bytes(isomtest::ReadFile(hevc));
    }
    static void TearDownTestSuite()
    {
        // Deleting a null pointer does nothing, so this also holds when the setup returned early.
        // The pointers are cleared so that a repeated run of the suite starts from the same state.
        delete s_h264, delete s_hevc, delete s_dir;
        s_h264 = s_hevc = nullptr;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        if (!s_dir)
            GTEST_SKIP() << "missing tool: ffmpeg";
    }
    // Decodes the raw stream with ffmpeg and returns one hash per frame. The format is named
    // explicitly because an elementary stream has no container to announce it.
    static std::vector<std::string> SourceHashes(const std::string& name, const char* format)
    {
        return isomtest::FrameHashes(RunCmd("ffmpeg -v error -f " + std::string(format) + " -i " +
                                            Quote(s_dir->file(name)) + " -map 0:v -f framemd5 - 2>/dev/null"));
    }
    // Accepts the file if ffprobe prints nothing at error level, ffmpeg decodes it with exit
    // status 0 and the frame hashes equal those of the source. With -xerror ffmpeg stops with a
    // failure on a decoding error instead of carrying on, and stderr is merged into the output so
    // that a failure shows its text.
    static void ExpectDecodesLikeSource(const std::string& path, const std::vector<std::string>& want)
    {
        EXPECT_EQ(RunCmd("ffprobe -v error " + Quote(path) + " 2>&1"), "");
        int status = 0;
        std::string md5 = RunCmd("ffmpeg -v error -xerror -i " + Quote(path) + " -f framemd5 - 2>&1", &status);
        EXPECT_EQ(status, 0) << md5.substr(0, 300);
        EXPECT_EQ(isomtest::FrameHashes(md5, 0), want);
        // Guards against an empty pass: if decoding failed for the source and the file alike, two
        // empty lists would compare equal.
        EXPECT_FALSE(want.empty());
    }
    static TempDir* s_dir;
    static Bytes *s_h264, *s_hevc;
};
TempDir* TrackStreams::s_dir = nullptr;
Bytes* TrackStreams::s_h264 = nullptr;
Bytes* TrackStreams::s_hevc = nullptr;

TEST_F(TrackStreams, H264AnnexBAndLengthPrefixedDecodeLikeTheSource)
{
    ASSERT_TRUE(s_h264);
    auto aus = SplitAccessUnits(*s_h264, false);
    // One unit per encoded frame. A different number means the delimiters were not found where the
    // splitter expects them, and the later comparisons by index would be pointless.
    ASSERT_EQ(aus.size(), 60u);
    std::vector<Bytes> annexB, avcc;
    std::vector<bool> keys;
    for (auto& u : aus) {
        annexB.push_back(u.bytes);
        avcc.push_back(ToLengthPrefixed(u.bytes));
        keys.push_back(u.key);
    }
    auto want = SourceHashes("s.h264", "h264");
    ASSERT_EQ(want.size(), 60u);
    std::string a = s_dir->file("annexb.mp4"), b = s_dir->file("avc1.mp4");
    // The same pictures go in twice, with start codes through the H264 key and with length fields
    // through the AVC1 key. Both files must hold identical samples, which the loop below checks
    // byte by byte.
    WriteStream(a, "H264", "h264", annexB, keys);
    WriteStream(b, "AVC1", "h264", avcc, keys);
    ExpectDecodesLikeSource(a, want);
    ExpectDecodesLikeSource(b, want);
    // the samples of both files are the length-prefixed access units
    File fa(a), fb(b);
    ASSERT_TRUE(fa.ok && fb.ok);
    auto sa = isomtest::Samples(fa, *fa.traks()[0]), sb = isomtest::Samples(fb, *fb.traks()[0]);
    ASSERT_EQ(sa.size(), 60u);
    ASSERT_EQ(sb.size(), 60u);
    // Each expected sample is the whole access unit, so delimiters and in-band parameter sets must
    // stay in the sample; the H264 track exchanges the start codes for lengths and drops nothing.
    for (size_t i = 0; i < 60; ++i) {
        EXPECT_EQ(fa.Slice(sa[i].pos, sa[i].size), avcc[i]) << i;
        EXPECT_EQ(fb.Slice(sb[i].pos, sb[i].size), avcc[i]) << i;
    }
    // avcC profile / level from the SPS
    const isomtest::Box* avcC = fa.traks()[0]->path("mdia/minf/stbl/stsd/avc1/avcC");
    ASSERT_NE(avcC, nullptr);
    Bytes sps, pps;
    isomtest::AccessUnits(*s_h264, &sps, &pps);
    // After the version byte, avcC repeats bytes 1 to 3 of the SPS: profile, compatibility flags
    // and level. The SPS itself begins at offset 8, behind the length-size byte, the SPS count and
    // a two-byte length.
    EXPECT_EQ(fa.Slice(avcC->body() + 1, 3), Bytes(sps.begin() + 1, sps.begin() + 4));
    EXPECT_EQ(fa.Slice(avcC->body() + 8, sps.size()), sps);
}

TEST_F(TrackStreams, HevcDecodesLikeTheSource)
{
    if (!s_hevc)
        GTEST_SKIP() << "missing tool: ffmpeg with libx265";
    auto aus = SplitAccessUnits(*s_hevc, true);
    ASSERT_EQ(aus.size(), 60u);
    std::vector<Bytes> units;
    std::vector<bool> keys;
    for (auto& u : aus)
        units.push_back(u.bytes), keys.push_back(u.key);
    EXPECT_TRUE(keys[0]);
    // Follows from keyint=25 in the encoder command. A failure here would point to the type test
    // in SplitAccessUnits or the encoder settings, not to the track.
    EXPECT_TRUE(keys[25]);
    std::string path = s_dir->file("hevc.mp4");
    WriteStream(path, "HEVC", "h265", units, keys);
    ExpectDecodesLikeSource(path, SourceHashes("s.hevc", "hevc"));
}

// Splits a byte stream before every occurrence of a start pattern (the first unit starts at 0).
std::vector<Bytes> SplitAt(const Bytes& s, const std::function<bool(const uint8_t*, size_t)>& isStart)
{
    // The scan starts at 1, so a pattern at offset 0 does not produce an empty first piece. The
    // bound i + 4 leaves at least four readable bytes for the predicate, which looks as far as
    // p[3]. Bytes between two patterns stay with the earlier piece, and empty input gives one
    // empty piece.
    std::vector<Bytes> v;
    size_t from = 0;
    for (size_t i = 1; i + 4 <= s.size(); ++i)
        if (isStart(&s[i], s.size() - i)) {
            v.emplace_back(s.begin() + from, s.begin() + i);
            from = i;
        }
    v.emplace_back(s.begin() + from, s.end());
    return v;
}

// H.263, MPEG-4 visual and JPEG streams: the samples are the frames unchanged.
TEST_F(TrackStreams, H263Mpeg4AndJpegDecodeLikeTheSource)
{
    // The encoder column also carries options: -bf 0 avoids reordered frames and -g 10 places
    // several key frames within the 30. H.263 runs at 352x288 because its encoder takes only a few
    // fixed picture sizes, and 320x240 is not among them.
    struct Case {
        const char* key;
        const char* tag;
        const char* encoder;
        const char* format;
        const char* file;
        uint32_t w, h;
    } cases[] = {
        {"H263", "h263", "h263", "h263", "s.h263", 352, 288},
        {"MP4V", "mp4v", "mpeg4 -bf 0 -g 10", "m4v", "s.m4v", 320, 240},
        {"JPEG", "jpeg", "mjpeg", "mjpeg", "s.mjpeg", 320, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string src = s_dir->file(c.file);
        std::string cmd = "ffmpeg -v error -y -f lavfi -i testsrc2=size=" + std::to_string(c.w) + "x" +
                          std::to_string(c.h) + ":rate=25 -frames:v 30 -c:v " + c.encoder + " -f " + c.format + " " +
                          Quote(src) + " 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        Bytes s = isomtest::ReadFile(src);
        std::vector<Bytes> frames;
        std::vector<bool> keys;
        if (std::string(c.key) == "H263") {
            // The picture start code is 22 bits long: sixteen zeros and then 100000. The mask 0xFC
            // keeps the six bits in the third byte, as its two low bits already belong to the
            // temporal reference.
            frames = SplitAt(s, [](const uint8_t* p, size_t) { return p[0] == 0 && p[1] == 0 && (p[2] & 0xFC) == 0x80; });
            for (const Bytes& f : frames)
                keys.push_back(((f[4] >> 1) & 1) == 0);  // picture coding type bit (bit 38): 0 intra
        } else if (std::string(c.key) == "MP4V") {
            // Cuts at VOP start codes only. Headers standing between two VOPs therefore remain at
            // the end of the earlier unit.
            frames = SplitAt(s, [](const uint8_t* p, size_t) { return p[0] == 0 && p[1] == 0 && p[2] == 1 && p[3] == 0xB6; });
            // the stream headers in front of the first VOP travel with the first frame
            if (frames.size() > 1 && !(frames[0].size() >= 4 && frames[0][3] == 0xB6)) {
                // Since the first piece starts at offset 0, it holds just the headers and no
                // picture. Merging it into the next one brings the count back to 30 and gives Open
                // a first packet with both headers and a VOP. The condition leaves a stream alone
                // that already begins with a VOP.
                frames[1].insert(frames[1].begin(), frames[0].begin(), frames[0].end());
                frames.erase(frames.begin());
            }
            for (const Bytes& f : frames) {
                size_t v = 0;
                // The first unit carries headers, so its VOP is not at offset 0 and has to be
                // searched for. The coding type is in the top two bits of the byte behind the
                // start code.
                while (v + 4 < f.size() && !(f[v] == 0 && f[v + 1] == 0 && f[v + 2] == 1 && f[v + 3] == 0xB6))
                    ++v;
                keys.push_back((f[v + 4] >> 6) == 0);  // vop_coding_type 0: I
            }
        } else {
            // An image starts with FF D8 followed by the FF of its next marker; asking for the
            // third byte makes a chance match inside the data less likely. Every JPEG decodes on
            // its own, so all frames count as keys.
            frames = SplitAt(s, [](const uint8_t* p, size_t) { return p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF; });
            keys.assign(frames.size(), true);
        }
        ASSERT_EQ(frames.size(), 30u);
        EXPECT_TRUE(keys[0]);
        std::string path = s_dir->file(std::string(c.key) + ".mp4");
        WriteStream(path, c.key, c.tag, frames, keys, nullptr, c.w, c.h);
        ExpectDecodesLikeSource(path, SourceHashes(c.file, c.format));
        File f(path);
        ASSERT_TRUE(f.ok);
        auto samples = isomtest::Samples(f, *f.traks()[0]);
        ASSERT_EQ(samples.size(), frames.size());
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(f.Slice(samples[i].pos, samples[i].size), frames[i]) << i;
    }
}

// Our hvcC beside the one ffmpeg writes for the same stream.
TEST_F(TrackStreams, HevcConfigurationMatchesFfmpeg)
{
    if (!s_hevc)
        GTEST_SKIP() << "missing tool: ffmpeg with libx265";
    std::string ref = s_dir->file("ref.mp4");
    // ffmpeg copies the stream without encoding it again, so its record is built from the same
    // parameter sets. The hvc1 tag fixes the sample entry name that the box path below looks for.
    ASSERT_EQ(std::system(("ffmpeg -v error -y -f hevc -i " + Quote(s_dir->file("s.hevc")) +
                           " -c copy -tag:v hvc1 " + Quote(ref) + " 2>&1").c_str()), 0);
    File f(ref);
    ASSERT_TRUE(f.ok);
    const isomtest::Box* box = f.traks()[0]->path("mdia/minf/stbl/stsd/hvc1/hvcC");
    ASSERT_NE(box, nullptr);
    // The box size includes the eight bytes of size and type, which are not part of the record.
    Bytes theirs = f.Slice(box->body(), box->size - 8);
    auto aus = SplitAccessUnits(*s_hevc, true);
    std::vector<uint8_t> ours;
    // The first access unit is enough, because repeat-headers puts the VPS, SPS and PPS in front
    // of the first picture.
    BuildHevcConfigurationRecord(aus[0].bytes.data(), aus[0].bytes.size(), ours);
    // A record has 23 fixed bytes in front of its NAL arrays. Both sizes are asserted first
    // because the ranges below index into that part. Bytes 19 and 20, the average frame rate, are
    // the only ones left out of the comparison.
    ASSERT_GE(ours.size(), 23u);
    ASSERT_GE(theirs.size(), 23u);
    // profile space, tier, idc, compatibility, constraint flags, level
    EXPECT_EQ(Bytes(ours.begin(), ours.begin() + 13), Bytes(theirs.begin(), theirs.begin() + 13));
    // chroma format, bit depths (reserved bits included)
    EXPECT_EQ(Bytes(ours.begin() + 16, ours.begin() + 19), Bytes(theirs.begin() + 16, theirs.begin() + 19));
    // temporal layers, nesting and length size (ffmpeg writes constantFrameRate 0 as well)
    EXPECT_EQ(ours[21], theirs[21]);
    // min spatial segmentation / parallelism: both 0 for a stream without bitstream restriction
    EXPECT_EQ(Bytes(ours.begin() + 13, ours.begin() + 16), Bytes(theirs.begin() + 13, theirs.begin() + 16));
    // NAL arrays: the same VPS, SPS, PPS in the same order
    EXPECT_EQ(Bytes(ours.begin() + 22, ours.end()), Bytes(theirs.begin() + 22, theirs.end()));
}

// ---------------------------------------------------------------- errors

Bytes Nal(std::initializer_list<uint8_t> b) { return Bytes(b); }

// Puts a four-byte start code in front of each unit; the NAL header has to be part of the unit
// passed in.
Bytes AnnexB(const std::vector<Bytes>& nals)
{
    Bytes out;
    for (const Bytes& n : nals) {
        out.insert(out.end(), {0, 0, 0, 1});
        out.insert(out.end(), n.begin(), n.end());
    }
    return out;
}

TEST(TrackErrors, ParseConfigurationAndTimestamps)
{
    TempDir dir;
    Recording rec(dir.file("e.mp4"));
    const Bytes sps = {0x67, 0x42, 0xC0, 0x1E, 0xDA, 0x02, 0x80, 0xBF}, pps = {0x68, 0xCE, 0x3C, 0x80};
    const Bytes idr = {0x65, 0x88, 0x84, 0x00, 0x10};
    // a first packet without SPS/PPS
    {
        // Each refused Open runs on a new track object, so a failed attempt leaves no track state
        // behind for the next case.
        auto t = Make("H264", rec.h, 1);
        PacketPtr p = MakePacket("h264", true, kSec, 0, AnnexB({idr}));
        try {
            t->Open(*p, nullptr);
            ADD_FAILURE() << "opened";
        } catch (const ParseCIException& e) {
            EXPECT_STREQ(e.what(), "parse CI failed");
        }
    }
    // oversized parameter sets, AVC1 lengths past the payload, empty AVC1, MPEG-4 without VOP
    {
        Bytes bigSps = sps;
        bigSps.resize(300, 0x11);
        PacketPtr p = MakePacket("h264", true, kSec, 0, AnnexB({bigSps, pps, idr}));
        EXPECT_THROW(Make("H264", rec.h, 1)->Open(*p, nullptr), ParseCIException);
        Bytes bad = {0, 0, 0, 8, 0x67, 0x42, 0xC0, 0x1E, 0, 0, 0, 200, 0x68};
        PacketPtr q = MakePacket("h264", true, kSec, 0, bad);
        EXPECT_THROW(Make("AVC1", rec.h, 1)->Open(*q, nullptr), ParseCIException);
        PacketPtr e = MakePacket("h264", true, kSec, 0, Bytes());
        EXPECT_THROW(Make("AVC1", rec.h, 1)->Open(*e, nullptr), ParseCIException);
        // Holds the start codes B0 and B5 but no B6, so there are headers and no picture to end
        // them.
        PacketPtr m = MakePacket("mp4v", true, kSec, 0, Bytes({0, 0, 1, 0xB0, 1, 0, 0, 1, 0xB5}));
        EXPECT_THROW(Make("MP4V", rec.h, 1)->Open(*m, nullptr), ParseCIException);
        PacketPtr a = MakePacket("aac ", true, kSec, 0, Bytes(10, 1), Bytes({0x40, 1, 0, 10, 0x00, 0xAC, 0x44, 7}));
        EXPECT_THROW(Make("AAC4", rec.h, 1)->Open(*a, nullptr), ParseCIException);  // 7 channels
    }
    // timestamps: equal accepted, 1 ms older refused, next newer accepted
    {
        auto t = Make("H264", rec.h, 3);
        PacketPtr first = MakePacket("h264", true, kSec, 500, AnnexB({sps, pps, idr}));
        t->Open(*first, nullptr);
        EXPECT_GT(t->AddPacket(*first), 0u);
        // The same packet again carries the same time, so the check has to be "older than the
        // last", not "not newer".
        EXPECT_NO_THROW(t->AddPacket(*first));
        PacketPtr older = MakePacket("h264", false, kSec, 499, AnnexB({Nal({0x41, 0x9A, 0x02})}));
        try {
            t->AddPacket(*older);
            ADD_FAILURE() << "accepted";
        } catch (const TimestampException& e) {
            EXPECT_STREQ(e.what(), "timestamp overlapped");
        }
        PacketPtr newer = MakePacket("h264", false, kSec, 540, AnnexB({Nal({0x41, 0x9A, 0x02})}));
        EXPECT_NO_THROW(t->AddPacket(*newer));
        // The packed time has the milliseconds in the upper half and the seconds in the lower.
        // Such values must not be compared as plain numbers: 500 ms in one second packs larger
        // than 0 ms in the next. The value also shows that the refused packet did not move the
        // last timestamp.
        EXPECT_EQ(t->GetLastTimestamp(), uint64_t(540) << 32 | kSec);
        EXPECT_EQ(t->GetFirstTimestamp(), uint64_t(500) << 32 | kSec);
        // a packet without any start code makes an empty sample that the writer refuses
        PacketPtr none = MakePacket("h264", false, kSec, 600, Bytes({1, 2, 3, 4, 5}));
        try {
            t->AddPacket(*none);
            ADD_FAILURE() << "accepted";
        } catch (const KRVN::SDK::Utility::Exception& e) {
            EXPECT_STREQ(e.what(), "ISOM_AddSample3() failed");
            EXPECT_EQ(e.status(), E_ISOM_EMPTY_SAMPLE);
            // The text is compared as a whole, so both the status in hex and the number behind
            // AbstractTrack belong to the expectation; a change to either in the track code has to
            // be repeated here.
            EXPECT_EQ(e.errorInfo(), "(scRet=0x0000000080060009 AbstractTrack=159)");
        }
    }
    // many start codes: grown, not overrun (without encryption)
    {
        auto t = Make("H264", rec.h, 4);
        PacketPtr first = MakePacket("h264", true, kSec, 0, AnnexB({sps, pps, idr}));
        t->Open(*first, nullptr);
        t->AddPacket(*first);
        // Two-byte units behind three-byte start codes grow when converted: the payload is 200 * 5
        // = 1000 bytes, the sample 200 * 6 = 1200. An output buffer of the payload's size would be
        // too small.
        std::vector<Bytes> many(200, Nal({0x41, 0x01}));
        Bytes payload;
        for (auto& n : many)
            payload.insert(payload.end(), {0, 0, 1, n[0], n[1]});
        PacketPtr p = MakePacket("h264", false, kSec, 40, payload);
        EXPECT_NO_THROW(t->AddPacket(*p));
    }
}

TEST(TrackErrors, HevcParameterSetLimits)
{
    TempDir dir;
    Recording rec(dir.file("h.mp4"));
    // truncated SPS: the parser runs out of bits
    Bytes sps = {0x42, 0x01, 0x01, 0x01, 0x60};
    // The exception comes from the bit parser and is of another type than the ParseCIException
    // that the next case expects.
    PacketPtr p = MakePacket("h265", true, kSec, 0, AnnexB({sps}));
    EXPECT_THROW(Make("HEVC", rec.h, 1)->Open(*p, nullptr), NALUParserException);
    // parameter sets that do not fit the 32 KiB room
    std::vector<Bytes> big(40, Bytes(1000, 0x80));
    // The header byte 34 << 1 makes each unit a PPS. Together they take 40 * 1000 = 40000 bytes,
    // more than the 32768 available, although each single one would fit.
    for (auto& b : big)
        b[0] = 34 << 1, b[1] = 1;
    PacketPtr q = MakePacket("h265", true, kSec, 0, AnnexB(big));
    EXPECT_THROW(Make("HEVC", rec.h, 1)->Open(*q, nullptr), ParseCIException);
    // no parameter sets: a record without arrays, flags all ones
    std::vector<uint8_t> out;
    // 0x26 >> 1 is 19, a slice type, and there is no start code either, so nothing in the input
    // counts as a parameter set.
    Bytes slice = {0x26, 0x01, 0xAF};
    BuildHevcConfigurationRecord(slice.data(), slice.size(), out);
    ASSERT_EQ(out.size(), 23u);
    EXPECT_EQ(Bytes(out.begin() + 2, out.begin() + 12), Bytes(10, 0xFF));
    // Only the two low bits are set: they hold the length size minus one, so 3 stands for
    // four-byte lengths. The layer count and the nesting flag in the same byte stay 0 without an
    // SPS.
    EXPECT_EQ(out[21], 3);
    EXPECT_EQ(out[22], 0);
}

TEST(TrackErrors, EncryptedLimits)
{
    TempDir dir;
    Recording rec(dir.file("x.mp4"));
    t_quillon_encryption_options opt{};
    const Bytes sps = {0x67, 0x42, 0xC0, 0x1E, 0xDA, 0x02, 0x80, 0xBF}, pps = {0x68, 0xCE, 0x3C, 0x80};
    auto t = Make("H264", rec.h, 1);
    PacketPtr first = MakePacket("h264", true, kSec, 0, AnnexB({sps, pps, Nal({0x65, 1, 2})}));
    t->Open(*first, &opt);
    t->AddPacket(*first);
    // 40 NAL units fit the subsample table (250 bytes), 41 do not fit saiz's one-byte size
    std::vector<Bytes> many(40, Nal({0x41, 0x01, 0x02}));
    // An entry takes 8 bytes of IV, 2 of count and 6 per NAL unit. With 40 units that is 10 + 240
    // = 250, with 41 it is 256, one more than a byte can hold.
    PacketPtr ok = MakePacket("h264", false, kSec, 40, AnnexB(many));
    EXPECT_NO_THROW(t->AddPacket(*ok));
    many.push_back(Nal({0x41, 0x01, 0x02}));
    PacketPtr p = MakePacket("h264", false, kSec, 80, AnnexB(many));
    EXPECT_THROW(t->AddPacket(*p), KRVN::SDK::Utility::Exception);
    auto a = Make("AVC1", rec.h, 2);
    Bytes avcc = {0, 0, 0, 8, 0x67, 0x42, 0xC0, 0x1E, 0xDA, 0x02, 0x80, 0xBF, 0, 0, 0, 4, 0x68, 0xCE, 0x3C, 0x80};
    PacketPtr ap = MakePacket("h264", true, kSec, 0, avcc);
    a->Open(*ap, &opt);
    // The length field claims 50 bytes while two follow. The walk that builds the subsample table
    // has to notice this before it reads past the payload.
    Bytes bad = {0, 0, 0, 50, 0x41, 1};
    PacketPtr bp = MakePacket("h264", false, kSec, 40, bad);
    EXPECT_THROW(a->AddPacket(*bp), KRVN::SDK::Utility::Exception);
}

// ---------------------------------------------------------------- encryption

Bytes CtrDecrypt(const uint8_t key[16], const uint8_t iv[8], const std::vector<std::pair<const uint8_t*, size_t>>& ranges)
{
    // A single context handles all ranges, so the key stream runs on from one range into the next,
    // even in the middle of a block. Clear bytes between the ranges use up no key stream, and a
    // new context per range would give wrong bytes from the second one on.
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // The 8-byte IV fills the upper half of the counter block; the lower half counts blocks and
    // starts at 0 for each sample.
    uint8_t counter[16] = {};
    std::memcpy(counter, iv, 8);
    EVP_DecryptInit_ex(ctx, EVP_aes_128_ctr(), nullptr, key, counter);
    Bytes out;
    for (auto& r : ranges) {
        Bytes o(r.second);
        int n = 0;
        EVP_DecryptUpdate(ctx, o.data(), &n, r.first, int(r.second));
        out.insert(out.end(), o.begin(), o.end());
    }
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

TEST_F(TrackStreams, EncryptedH264SamplesDecryptWithTheirIvs)
{
    ASSERT_TRUE(s_h264);
    auto aus = SplitAccessUnits(*s_h264, false);
    std::vector<Bytes> units;
    std::vector<bool> keys;
    for (size_t i = 0; i < 12; ++i)
        units.push_back(aus[i].bytes), keys.push_back(aus[i].key);
    t_quillon_encryption_options opt;
    // The key and the key id get different, non-repeating bytes, so mixing up the two or shifting
    // one of them would show.
    for (int i = 0; i < 16; ++i)
        opt.key[i] = uint8_t(i * 3 + 1), opt.keyId[i] = uint8_t(0xF0 + i);
    std::string path = s_dir->file("enc.mp4");
    WriteStream(path, "H264", "h264", units, keys, &opt);
    File f(path);
    ASSERT_TRUE(f.ok);
    const isomtest::Box* stbl = f.traks()[0]->path("mdia/minf/stbl");
    ASSERT_NE(stbl->path("stsd/encv/sinf/schi/tenc"), nullptr);
    const isomtest::Box* senc = stbl->find("senc");
    ASSERT_NE(senc, nullptr);
    // Flag value 2 says that subsample entries follow each IV; without it the walk below would
    // misread the box.
    EXPECT_EQ(f.U32(senc->body()), 2u);
    ASSERT_EQ(f.U32(senc->body() + 4), 12u);
    auto samples = isomtest::Samples(f, *f.traks()[0]);
    ASSERT_EQ(samples.size(), 12u);
    // The first entry lies behind four bytes of version and flags and four bytes of sample count.
    uint64_t at = senc->body() + 8;
    uint64_t prevIv = 0;
    for (size_t i = 0; i < 12; ++i) {
        const uint8_t* iv = &f.data[at];
        uint64_t ivValue = isomtest::Be64(iv);
        if (i) {
            // Read as a big-endian number, the IV grows by one per sample, so no two samples share
            // a key stream. The starting value is not checked.
            EXPECT_EQ(ivValue, prevIv + 1) << i;
        }
        prevIv = ivValue;
        uint16_t count = isomtest::Be16(&f.data[at + 8]);
        Bytes clear = ToLengthPrefixed(units[i]);
        size_t nals = isomtest::SplitAnnexB(units[i]).size();
        // Every NAL unit has an entry of its own, delimiters and parameter sets included.
        EXPECT_EQ(count, nals);
        // walk the sample: 5 clear bytes, then the protected bytes of each NAL unit
        std::vector<std::pair<const uint8_t*, size_t>> ranges;
        Bytes sample = f.Slice(samples[i].pos, samples[i].size);
        size_t pos = 0;
        for (uint16_t k = 0; k < count; ++k) {
            uint16_t c = isomtest::Be16(&f.data[at + 10 + 6 * k]);
            uint32_t e = isomtest::Be32(&f.data[at + 12 + 6 * k]);
            EXPECT_EQ(c, 5);
            // The five clear bytes are the four-byte length and the one-byte NAL header, so a
            // reader can walk the units without the key. The same offset works in both buffers
            // because counter mode leaves sizes unchanged.
            EXPECT_EQ(Bytes(sample.begin() + pos, sample.begin() + pos + 5), Bytes(clear.begin() + pos, clear.begin() + pos + 5));
            ranges.emplace_back(sample.data() + pos + 5, e);
            pos += 5 + e;
        }
        // The entries must cover the sample to its last byte; a table that stopped short would
        // leave a tail whose state nobody knows.
        EXPECT_EQ(pos, sample.size());
        Bytes plain = CtrDecrypt(opt.key, iv, ranges);
        Bytes wantPlain;
        // Walks the table a second time over the clear sample and gathers just the protected
        // parts, in the order in which CtrDecrypt joined its ranges.
        pos = 0;
        for (uint16_t k = 0; k < count; ++k) {
            uint32_t e = isomtest::Be32(&f.data[at + 12 + 6 * k]);
            wantPlain.insert(wantPlain.end(), clear.begin() + pos + 5, clear.begin() + pos + 5 + e);
            pos += 5 + e;
        }
        EXPECT_EQ(plain, wantPlain) << "sample " << i;
        // Entries differ in length with their number of NAL units, so the next one can be reached
        // only by stepping over this one: 8 + 2 + 6 * count bytes.
        at += 10 + 6 * count;
    }
}

}  // namespace

namespace {

TEST(NalWalk, StartCodesAndStrayBytes)
{
    // In the third row four zeros stand in front of the 1. The last three bytes of that run, 0 0
    // 1, are the start code, the zero before it counts as a four-byte code's first byte, and the
    // remaining one stays in the unit, giving 41 07 00.
    struct Case {
        Bytes payload;
        std::vector<Bytes> nals;
    } cases[] = {
        // four-byte start code, SPS, three-byte start code, PPS, three-byte start code, IDR
        {{0, 0, 0, 1, 0x67, 1, 2, 0, 0, 1, 0x68, 3, 0, 0, 1, 0x65, 4, 5}, {{0x67, 1, 2}, {0x68, 3}, {0x65, 4, 5}}},
        // bytes in front of the first start code are dropped
        {{9, 9, 0, 0, 1, 0x41, 7}, {{0x41, 7}}},
        // of two zero bytes in front of a start code only one leaves the unit before it
        {{0, 0, 1, 0x41, 7, 0, 0, 0, 0, 1, 0x41, 8}, {{0x41, 7, 0}, {0x41, 8}}},
        // a start code in the last three bytes is not one
        {{0, 0, 1, 0x41, 0, 0, 1}, {{0x41, 0, 0, 1}}},
        // no start code at all, an empty unit between two start codes
        {{1, 2, 3, 4, 5}, {}},
        {{0, 0, 1, 0, 0, 1, 0x41, 1}, {{0x41, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<NalRef> out;
        WalkAnnexB(c.payload.data(), c.payload.data() + c.payload.size(), out);
        std::vector<Bytes> got;
        for (const NalRef& n : out)
            got.emplace_back(n.data, n.data + n.length);
        EXPECT_EQ(got, c.nals);
    }
}

// Two SPS in one first packet: the configuration takes the second; three NAL units of an encrypted
// sample give extra length 28 with three entries of 5 clear bytes.
TEST(TrackRecords, SecondSpsAndSubsampleTable)
{
    TempDir dir;
    std::string path = dir.file("r.mp4");
    // The two SPS differ in length and in profile, compatibility and level bytes, so the record
    // shows without doubt which one was taken.
    const Bytes sps1 = {0x67, 0x42, 0xC0, 0x1E, 0xDA}, sps2 = {0x67, 0x4D, 0x40, 0x28, 0xEE, 0x11};
    const Bytes pps = {0x68, 0xCE, 0x3C, 0x80}, idr = {0x65, 1, 2, 3, 4, 5, 6, 7};
    t_quillon_encryption_options opt{};
    {
        Recording rec(path);
        auto t = Make("H264", rec.h, 1);
        // This packet only opens the track and is never added, so the file holds the second packet
        // as its single sample.
        PacketPtr p = MakePacket("h264", true, kSec, 0, AnnexB({sps1, sps2, pps}));
        PacketPtr s = MakePacket("h264", true, kSec, 0, AnnexB({pps, idr, idr}));
        t->Open(*p, &opt);
        t->AddPacket(*s);
        ASSERT_EQ(rec.Finish(), ZERC_OK);
    }
    File f(path);
    ASSERT_TRUE(f.ok);
    const isomtest::Box* stbl = f.traks()[0]->path("mdia/minf/stbl");
    const isomtest::Box* avcC = stbl->path("stsd/encv/avcC");
    ASSERT_NE(avcC, nullptr);
    EXPECT_EQ(f.Slice(avcC->body() + 1, 3), Bytes({0x4D, 0x40, 0x28}));
    // The upper three bits are reserved and set, the lower five count the SPS: 0xE1 means one, so
    // the first SPS is replaced and not kept beside the second.
    EXPECT_EQ(f.data[avcC->body() + 5], 0xE1);
    EXPECT_EQ(f.Slice(avcC->body() + 8, sps2.size()), sps2);
    const isomtest::Box* senc = stbl->find("senc");
    ASSERT_NE(senc, nullptr);
    // 16 bytes are the box header, version with flags, and the sample count; the 28 are 8 of IV, 2
    // of count and 3 * 6 of entries.
    EXPECT_EQ(senc->size, 16u + 28u);
    EXPECT_EQ(isomtest::Be16(&f.data[senc->body() + 16]), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(isomtest::Be16(&f.data[senc->body() + 18 + 6 * k]), 5);
    // At body + 8 the IV begins, at + 16 the count, at + 18 the first entry, whose protected
    // length is at + 20. The PPS has 4 bytes, its header stays clear, so 3 are protected.
    EXPECT_EQ(isomtest::Be32(&f.data[senc->body() + 20]), uint32_t(pps.size() - 1));
    auto samples = isomtest::Samples(f, *f.traks()[0]);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].size, 4 + pps.size() + 2 * (4 + idr.size()));
}

}  // namespace

namespace {

// Writes an unsigned Exp-Golomb code: v + 1 in binary, led by one zero less than it has digits.
// For 4 that is 101 with two zeros in front, 00101. The 64-bit copy keeps v + 1 from wrapping at
// the largest 32-bit value.
void UE(packettest::Bits& b, uint32_t v)
{
    uint64_t x = uint64_t(v) + 1;
    int len = 0;
    while ((x >> (len + 1)) != 0)
        ++len;
    b.Put(0, len);
    b.Put(x, len + 1);
}

// Writes the 96 bits of profile, tier and level. No sub-layer part follows, which is right only
// because both callers announce a single temporal layer.
void PTL(packettest::Bits& b, uint32_t tier, uint32_t level)
{
    b.Put(0, 2), b.Put(tier, 1), b.Put(1, 5);  // Main profile
    b.Put(0x60000000, 32);                    // compatibility: Main, Main 10
    b.Put(0x900000000000ull, 48);             // progressive, frame-only
    b.Put(level, 8);
}

// Adds the stop bit that closes the payload, so call it once, after the last field.
Bytes Trailing(packettest::Bits& b)
{
    b.Put(1, 1);
    Bytes out = b.bytes();
    return out;
}

// The header 0x4001 is type 32 in layer 0. The 17 ones are the nesting flag and sixteen reserved
// bits that must be set. The set ends after the level, and the tests expect the parser to accept
// that.
Bytes Vps(uint32_t tier, uint32_t level)
{
    packettest::Bits b;
    b.Put(0x4001, 16);
    b.Put(0xFFF, 12);  // id 15, base-layer flags, max layers
    b.Put(0, 3);       // max sub-layers - 1
    b.Put(0x1FFFF, 17);
    PTL(b, tier, level);
    return Trailing(b);
}

// Field order is fixed by the syntax, so a new field has to go into its exact place. Keep chroma
// below 3: the value 3 would need one more flag behind it, which is not written here.
Bytes Sps(uint32_t tier, uint32_t level, uint32_t chroma, uint32_t nesting)
{
    packettest::Bits b;
    b.Put(0x4201, 16);
    b.Put(0, 4), b.Put(0, 3), b.Put(nesting, 1);
    PTL(b, tier, level);
    UE(b, 0), UE(b, chroma), UE(b, 320), UE(b, 240), b.Put(0, 1);
    UE(b, 2), UE(b, 2), UE(b, 4);  // bit depths 10 / 10, log2 poc lsb
    // Ordering information is announced and given for the one layer: buffer size minus one,
    // reordering and latency.
    b.Put(1, 1), UE(b, 1), UE(b, 0), UE(b, 0);
    // Six block-structure fields in a row: the coding and transform block sizes with their
    // differences, then the two transform depths.
    for (int i = 0; i < 6; ++i)
        UE(b, 1);
    b.Put(0, 1), b.Put(0, 2), b.Put(0, 1);  // no scaling lists, amp, sao, pcm
    UE(b, 0);                               // no short-term sets
    b.Put(0, 1), b.Put(0, 2), b.Put(0, 1);  // no long-term, two flags, no VUI
    return Trailing(b);
}

Bytes Pps()
{
    packettest::Bits b;
    b.Put(0x4401, 16);
    UE(b, 0), UE(b, 0), b.Put(0, 7), UE(b, 0), UE(b, 0), UE(b, 0), b.Put(0, 2), b.Put(0, 1);
    UE(b, 0), UE(b, 0), b.Put(0, 4), b.Put(0, 1), b.Put(1, 1);  // entropy coding sync only
    return Trailing(b);
}

TEST(HevcParameterSets, MergeRulesAndRecordBytes)
{
    struct Case {
        uint32_t spsTier, spsLevel, vpsTier, vpsLevel, wantTier, wantLevel;
    } cases[] = {
        {0, 153, 1, 120, 1, 120},  // a higher tier brings its own level
        {0, 90, 0, 120, 0, 120},   // equal tiers: the larger level
        {1, 150, 0, 153, 1, 153},
    };
    for (const Case& c : cases) {
        // Both sets are parsed into the same object, the SPS first, so the VPS has to merge with
        // what is there. In the third row its tier is lower but its level larger: the tier stays 1
        // and the level still rises from 150 to 153.
        HevcDecoderConfig cfg;
        Bytes sps = Sps(c.spsTier, c.spsLevel, 1, 1), vps = Vps(c.vpsTier, c.vpsLevel);
        EXPECT_EQ(ParseHevcSps(sps.data(), sps.data() + sps.size(), cfg), 0);
        EXPECT_EQ(ParseHevcVps(vps.data(), vps.data() + vps.size(), cfg), 0);
        EXPECT_EQ(cfg.tierFlag, c.wantTier);
        EXPECT_EQ(cfg.levelIdc, c.wantLevel);
        EXPECT_EQ(cfg.chromaFormat, 1);
        EXPECT_EQ(cfg.bitDepthLumaMinus8, 2);
        EXPECT_EQ(cfg.compatibilityFlags, 0x60000000u);
    }
    // two SPS: chroma from the second, both kept; PPS before SPS gives the PPS array first
    Bytes sps1 = Sps(0, 93, 1, 1), sps2 = Sps(0, 93, 2, 1), pps = Pps(), vps = Vps(0, 93);
    std::vector<uint8_t> rec;
    Bytes payload = AnnexB({pps, vps, sps1, sps2, Nal({0x26, 0x01, 0xAF})});
    BuildHevcConfigurationRecord(payload.data(), payload.size(), rec);
    ASSERT_GE(rec.size(), 23u);
    EXPECT_EQ(rec[16], 0xFC | 2);
    // The PPS alone would suggest wavefront parallelism, as it switches entropy coding sync on.
    // Since the minimum segmentation is 0, the record must leave the type at 0 too, with its six
    // reserved bits set.
    EXPECT_EQ(rec[15], 0xFC);  // no bitstream restriction: parallelism 0
    EXPECT_EQ(rec[21], 0x0F);  // one temporal layer, nested, 4-byte lengths
    EXPECT_EQ(rec[22], 3);
    EXPECT_EQ(rec[23], 0x80 | 34);
    // An array has a three-byte head, type and a two-byte unit count, and then a two-byte length
    // before each unit. The first array thus ends 3 + 2 + pps.size() bytes behind offset 23.
    size_t at = 23 + 3 + 2 + pps.size();
    EXPECT_EQ(rec[at], 0x80 | 32);
    at += 3 + 2 + vps.size();
    EXPECT_EQ(rec[at], 0x80 | 33);
    EXPECT_EQ(isomtest::Be16(&rec[at + 1]), 2);
    // The end follows directly behind the second SPS, which shows that the slice in the payload
    // was left out.
    EXPECT_EQ(rec.size(), at + 3 + 2 + sps1.size() + 2 + sps2.size());

    // an emulation-prevention byte is dropped for parsing but kept in the record
    Bytes epb = Vps(0, 93);
    epb.insert(epb.end(), {0, 0, 3, 1});
    HevcDecoderConfig cfg;
    EXPECT_EQ(ParseHevcVps(epb.data(), epb.data() + epb.size(), cfg), 0);
    rec.clear();
    Bytes p2 = AnnexB({epb});
    BuildHevcConfigurationRecord(p2.data(), p2.size(), rec);
    // The VPS is the only unit, so its raw bytes close the record and the 3 must still be there.
    EXPECT_EQ(Bytes(rec.end() - 4, rec.end()), Bytes({0, 0, 3, 1}));
}

}  // namespace

namespace {

// Same layout as G711Word with a free rate and channel count. The rate is a 24-bit big-endian
// number: 48000 is 00 BB 80.
Bytes AudioWordRate(uint32_t rate, uint8_t channels, uint16_t size)
{
    return {0xC0, 0x01, uint8_t(size >> 8), uint8_t(size), uint8_t(rate >> 16), uint8_t(rate >> 8), uint8_t(rate), channels};
}

struct FedTrack {
    const char* key;
    const char* tag;
    Bytes words;
    const char* entry;  // sample entry type in the file
};

// Audio, metadata, text, proprietary and companion tracks: configuration and sample bytes in the file.
TEST(OtherTracks, ConfigurationsAndSamples)
{
    TempDir dir;
    std::string path = dir.file("o.mp4");
    t_quillon_encryption_options opt{};
    // Longer than 32768 bytes on purpose, so that the track has to choose which part becomes the
    // dictionary. The repeated text has 38 characters, and the modulus keeps the literal's closing
    // zero out.
    Bytes json(40000);
    for (size_t i = 0; i < json.size(); ++i)
        json[i] = uint8_t("{\"objects\":[{\"id\":1,\"box\":[0.1,0.2]}]}"[i % 38]);
    Bytes korvExt = {'o', 4, 9, 8, 7, 6};  // entries; the packet block puts the count in front
    {
        Recording rec(path);
        auto aac = Make("AAC4", rec.h, 1);
        auto ulaw = Make("G711", rec.h, 2);
        auto g726 = Make("G726", rec.h, 3);
        auto metj = Make("METJ", rec.h, 4);
        auto text = Make("TEXT", rec.h, 5);
        auto iva = Make("IVA1", rec.h, 6);
        auto korv = Make("KORV", rec.h, 7);
        PacketPtr a = MakePacket("aac ", true, kSec, 0, Bytes(50, 1), AudioWordRate(48000, 1, 50));
        PacketPtr u = MakePacket("PCMU", true, kSec, 0, Bytes(160, 2), G711Word(160));
        Bytes w726 = {0xA0, 0x01, 0, 80, 0x00, 0x7D, 0x00, 0};  // bit rate 32000
        PacketPtr g = MakePacket("G726", true, kSec, 0, Bytes(80, 3), w726);
        // Only Open sees this large message and takes the dictionary from it; the samples come
        // from the 500-byte message below.
        PacketPtr m0 = MakePacket("metj", true, kSec, 0, json);
        Bytes msg(json.begin(), json.begin() + 500);
        PacketPtr m = MakePacket("metj", true, kSec, 0, msg);
        Bytes local = packettest::Header("h264", 0, packettest::Flags(48, true), 5, 250, {0, 0, 0, 0}, 4);
        PacketPtr t(BuildPacketFromParts(local.data(), uint32_t(local.size()), Bytes(4, 0).data(), 4));
        PacketPtr i = MakePacket("zzzz", true, kSec, 0, Bytes(30, 4));
        PacketPtr k = MakePacket("h264", true, kSec, 0, Bytes(20, 5), {}, packettest::Flags(), korvExt);
        aac->Open(*a, &opt);
        ulaw->Open(*u, nullptr);
        g726->Open(*g, nullptr);
        metj->Open(*m0, nullptr);
        text->Open(*t, nullptr);
        // Opened with encryption options although the track is expected to ignore them; the
        // missing senc box is checked further down.
        iva->Open(*i, &opt);
        korv->Open(*k, nullptr);
        // Both rounds send the same packets with the same times, which the tracks accept. For METJ
        // this also gives two equal inputs whose compressed samples can be compared.
        for (int n = 0; n < 2; ++n) {
            aac->AddPacket(*a), ulaw->AddPacket(*u), g726->AddPacket(*g), metj->AddPacket(*m);
            iva->AddPacket(*i), korv->AddPacket(*k);
        }
        text->AddPacket(*t);
        ASSERT_EQ(rec.Finish(), ZERC_OK);
    }
    File f(path);
    ASSERT_TRUE(f.ok);
    auto traks = f.traks();
    ASSERT_EQ(traks.size(), 7u);
    auto entry = [&](size_t n, const char* type) { return traks[n]->path(std::string("mdia/minf/stbl/stsd/") + type); };
    // AAC at 48000 Hz mono: AudioSpecificConfig 11 88, encrypted as a whole
    const isomtest::Box* esds = entry(0, "enca/esds");
    ASSERT_NE(esds, nullptr);
    // 11 88 reads as five bits of object type 2, four bits of rate index 3 for 48000 and four bits
    // of channel configuration 1. The two bytes are addressed from the end of the box, in front of
    // the last six.
    EXPECT_EQ(f.Slice(esds->offset + esds->size - 6 - 2, 2), Bytes({0x11, 0x88}));  // then the SL descriptor
    // G.711 mu-law, G.726 at 32 kbit/s: 4 bits per sample
    EXPECT_NE(entry(1, "ulaw"), nullptr);
    ASSERT_NE(entry(2, "g726"), nullptr);
    // Offset 18 is the sample size field of an audio sample entry. 32000 bits per second at 8000
    // samples per second are 4 bits each.
    EXPECT_EQ(isomtest::Be16(&f.data[entry(2, "g726")->body() + 18]), 4);
    // METJ: the samples inflate, with the dictionary recovered from txtC, to the payload
    const isomtest::Box* mett = entry(3, "mett");
    ASSERT_NE(mett, nullptr);
    uint64_t txtc = mett->body() + 8 + 54;
    ASSERT_EQ(std::string(f.data.begin() + txtc + 4, f.data.begin() + txtc + 8), "txtC");
    uint32_t txtcSize = isomtest::Be32(&f.data[txtc]);
    // The 100 spare bytes would let a dictionary that is too long show itself in the comparison
    // instead of being cut to the right size.
    Bytes dict(32768 + 100);
    z_stream z{};
    // Negative window bits select raw deflate data without a zlib header, with the full 32 KiB
    // window.
    inflateInit2(&z, -15);
    z.next_in = &f.data[txtc + 12];
    z.avail_in = txtcSize - 12;
    z.next_out = dict.data();
    z.avail_out = uInt(dict.size());
    // Sync flush returns as much output as possible without asking for an end-of-stream mark, so
    // the return value is not tested; the comparison with the payload's last 32768 bytes decides.
    inflate(&z, Z_SYNC_FLUSH);
    dict.resize(dict.size() - z.avail_out);
    inflateEnd(&z);
    EXPECT_EQ(dict, Bytes(json.end() - 32768, json.end()));
    auto ms = isomtest::Samples(f, *traks[3]);
    ASSERT_EQ(ms.size(), 2u);
    // Equal output for equal input means that each sample starts from the dictionary alone. If
    // compression state ran on from one sample to the next, a reader could not seek.
    EXPECT_EQ(f.Slice(ms[0].pos, ms[0].size), f.Slice(ms[1].pos, ms[1].size));
    Bytes plain(1000);
    z_stream y{};
    inflateInit2(&y, -15);
    // With raw data the dictionary has to be supplied before inflating, since the stream carries
    // no request for it.
    inflateSetDictionary(&y, dict.data(), uInt(dict.size()));
    Bytes sample = f.Slice(ms[0].pos, ms[0].size);
    y.next_in = sample.data();
    y.avail_in = uInt(sample.size());
    y.next_out = plain.data();
    y.avail_out = uInt(plain.size());
    // Finishing in one call proves that the sample is a complete stream on its own. The output
    // buffer holds twice the 500 bytes expected.
    EXPECT_EQ(inflate(&y, Z_FINISH), Z_STREAM_END);
    plain.resize(plain.size() - y.avail_out);
    inflateEnd(&y);
    EXPECT_EQ(plain, Bytes(json.begin(), json.begin() + 500));
    // TEXT: local seconds 5 and 250 ms, each right-aligned in ten columns
    auto ts = isomtest::Samples(f, *traks[4]);
    ASSERT_EQ(ts.size(), 1u);
    // The text is led by a 16-bit big-endian length, here 41: 13 + 11 + 6 + 11 characters. The 250
    // ms appear as 250000 microseconds.
    Bytes want = {0, 41};
    std::string s = "Video >> Sec:          5, USec     250000";
    want.insert(want.end(), s.begin(), s.end());
    EXPECT_EQ(f.Slice(ts[0].pos, ts[0].size), want);
    // IVA1: proprietary entry with 16 zero bytes, never encrypted
    const isomtest::Box* prop = entry(5, "prop");
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->size, 24u);
    EXPECT_EQ(traks[5]->path("mdia/minf/stbl/senc"), nullptr);
    auto is = isomtest::Samples(f, *traks[5]);
    EXPECT_EQ(f.Slice(is[0].pos, is[0].size), Bytes(30, 4));
    // KORV: u32 0, u32 0, header length, extension length, header, extension entries
    auto ks = isomtest::Samples(f, *traks[6]);
    ASSERT_EQ(ks.size(), 2u);
    Bytes korv = f.Slice(ks[0].pos, ks[0].size);
    // 16 bytes of counters and lengths, 24 of header and 6 of extension add up to the whole
    // sample, so the packet's 20 payload bytes are not stored.
    ASSERT_EQ(korv.size(), 16u + 24u + 6u);
    EXPECT_EQ(isomtest::Be32(&korv[8]), 24u);
    EXPECT_EQ(isomtest::Be32(&korv[12]), 6u);
    EXPECT_EQ(Bytes(korv.end() - 6, korv.end()), Bytes({'o', 4, 9, 8, 7, 6}));
    // The packet header starts at 16, and its tag sits four bytes further in.
    EXPECT_EQ(Bytes(korv.begin() + 20, korv.begin() + 24), Bytes({'h', '2', '6', '4'}));
}

TEST(OtherTracks, AacConfigurationsAndRefusals)
{
    TempDir dir;
    std::string path = dir.file("a.mp4");
    // Eight channels are coded as configuration 7: type 2, rate index 11 and 7 give 15 B8. Seven
    // or no channels have no such code, and 12345 Hz is not in the table of rates, so these are
    // refused.
    struct Case {
        uint32_t rate;
        uint8_t channels;
        Bytes asc;  // empty: refused
    } cases[] = {{48000, 1, {0x11, 0x88}}, {8000, 8, {0x15, 0xB8}}, {44100, 2, {0x12, 0x10}},
                 {8000, 7, {}},           {8000, 0, {}},           {12345, 1, {}}};
    std::vector<Bytes> want;
    {
        Recording rec(path);
        // Holds the accepted tracks until Finish has run; a track left in the loop's scope would
        // be destroyed after its only packet.
        std::vector<std::unique_ptr<ITrack>> keep;
        uint32_t id = 1;
        for (const Case& c : cases) {
            auto t = Make("AAC4", rec.h, id++);
            PacketPtr p = MakePacket("aac ", true, kSec, 0, Bytes(10, 1), AudioWordRate(c.rate, c.channels, 10));
            if (c.asc.empty()) {
                EXPECT_THROW(t->Open(*p, nullptr), ParseCIException) << c.rate << "/" << int(c.channels);
                continue;
            }
            t->Open(*p, nullptr);
            t->AddPacket(*p);
            want.push_back(c.asc);
            keep.push_back(std::move(t));
        }
        ASSERT_EQ(rec.Finish(), ZERC_OK);
    }
    File f(path);
    ASSERT_TRUE(f.ok);
    auto traks = f.traks();
    // Refused configurations must leave nothing in the file, so just the three accepted ones
    // appear, in the order in which they were opened.
    ASSERT_EQ(traks.size(), want.size());
    for (size_t n = 0; n < traks.size(); ++n) {
        const isomtest::Box* esds = traks[n]->path("mdia/minf/stbl/stsd/mp4a/esds");
        ASSERT_NE(esds, nullptr);
        EXPECT_EQ(f.Slice(esds->offset + esds->size - 6 - 2, 2), want[n]);
    }
}

}  // namespace

// The start-code scan against the plain definition, on buffers rich in zeros and ones: short ones, and
// longer ones starting at any alignment, where the code falls anywhere among many positions scanned at
// once, on their edges or in the last bytes behind them.
TEST(TrackAnnexB, StartCodeScanFindsTheFirstCode)
{
    // The fixed seed makes every run use the same buffers, so the round number in a failure
    // message is enough to find the case again.
    std::mt19937 rng(11);
    const struct {
        size_t longest;   // bytes scanned
        size_t shift;     // first byte, below this
        unsigned others;  // one byte in this many is any byte, the rest 0, 1 or 2
    } shapes[] = {{24, 1, 4}, {200, 16, 4}, {200, 16, 2}};
    for (const auto& shape : shapes) {
        for (int round = 0; round < 20000; ++round) {
            // Room for the longest scan plus the largest shift: begin moves by less than shift and
            // n is at most longest, so end stays inside the buffer.
            Bytes b(shape.longest + shape.shift);
            for (auto& x : b)
                x = uint8_t(rng() % shape.others == 0 ? rng() : rng() % 3);
            const size_t n = rng() % (shape.longest + 1);
            const uint8_t* begin = b.data() + rng() % shape.shift;
            const uint8_t* end = begin + n;
            // Without a start code the scan must return end, which also covers n = 0.
            const uint8_t* want = end;
            // At least one byte has to follow the code, so 0 0 1 in the last three bytes does not
            // count: with n = 3 nothing is found, with n = 4 offset 0 can match.
            for (size_t i = 0; i + 3 < n; ++i)
                if (begin[i] == 0 && begin[i + 1] == 0 && begin[i + 2] == 1) {
                    want = begin + i;
                    break;
                }
            ASSERT_EQ(KRVN::SDK::Quillon2::FindStartCode(begin, end), want)
                << "round " << round << " of " << shape.longest << " bytes";
        }
    }
}
