// Files written from ffmpeg-made H.264 and G.711, checked with ffprobe, ffmpeg and mediainfo.

#include "IsomTestSupport.h"
#include "isom_writer.h"

using namespace isomtest;

namespace {

struct Fed {
    std::vector<Bytes> video, audio;
};

// Writes the stream pair through the writer: video at 25 frames/s, audio in 20 ms packets of 160 bytes.
bool WriteRecording(const std::string& path, uint32_t brand, const std::vector<AccessUnit>& aus, const Bytes& sps,
                    const Bytes& pps, const Bytes& alaw, Fed& fed)
{
    ISOM_HANDLE h = nullptr;
    ISOM_INIT_PARAM p{};
    p.version = ISOM_VERSION_WORD;
    p.mode = 1;
    p.brand = brand;
    p.language = "eng";
    p.sizeLimit = 0xFFFFFFFFu;
    EXPECT_EQ(ISOM_Initial(&h, &p), ZERC_OK);
    bool ok = ISOM_SetOption(h, ISOM_OPT_PATH, path.c_str()) == ZERC_OK;
    Bytes vconf = ConfH264(1, 320, 240, sps, pps);
    Bytes aconf = ConfG711(2);
    ok = ok && ISOM_NewTrack2(h, vconf.data(), nullptr) == ZERC_OK;
    ok = ok && ISOM_NewTrack2(h, aconf.data(), nullptr) == ZERC_OK;
    const uint64_t t0 = 1700000000ull * 1000000ull;
    size_t apos = 0;
    uint64_t at = t0;
    uint32_t lo, hi;
    for (size_t i = 0; ok && i < aus.size(); ++i) {
        uint64_t vt = t0 + i * 40000;
        Bytes rec = SampleHeader("H264", 1, uint32_t(vt / 1000000), uint32_t(vt % 1000000), aus[i].key,
                                 uint32_t(aus[i].avcc.size()));
        ok = ISOM_AddSample3(h, rec.data(), aus[i].avcc.data(), &lo, &hi) == ZERC_OK;
        EXPECT_TRUE(ok) << "video " << i;
        fed.video.push_back(aus[i].avcc);
        for (; ok && at < vt + 40000 && apos + 160 <= alaw.size(); at += 20000, apos += 160) {
            Bytes a(alaw.begin() + apos, alaw.begin() + apos + 160);
            Bytes r = SampleHeader("G711", 2, uint32_t(at / 1000000), uint32_t(at % 1000000), true, 160);
            ok = ISOM_AddSample3(h, r.data(), a.data(), &lo, &hi) == ZERC_OK;
            EXPECT_TRUE(ok) << "audio at " << at;
            fed.audio.push_back(a);
        }
    }
    ok = ok && ISOM_WriteToFile2(h, &lo, &hi) == ZERC_OK;
    ISOM_Release(&h);
    return ok;
}

std::vector<std::string> Lines(const std::string& s)
{
    std::vector<std::string> v;
    std::stringstream ss(s);
    std::string line;
    while (std::getline(ss, line))
        if (!line.empty())
            v.push_back(line);
    return v;
}

class IsomMedia : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!HaveTool("ffmpeg") || !HaveTool("ffprobe"))
            return;
        s_dir = new TempDir;
        std::string v = s_dir->file("s.h264"), a = s_dir->file("s.alaw");
        if (!MakeH264(v, 100, 25) || !MakeAlaw(a, 4.2))
            return;
        s_h264 = new Bytes(ReadFile(v));
        s_alaw = new Bytes(ReadFile(a));
        s_sps = new Bytes, s_pps = new Bytes;
        s_aus = new std::vector<AccessUnit>(AccessUnits(*s_h264, s_sps, s_pps));
        s_sourceHashes = new std::vector<std::string>(
            FrameHashes(RunCmd("ffmpeg -v error -i " + Quote(v) + " -map 0:v -f framemd5 - 2>/dev/null")));
    }
    static void TearDownTestSuite()
    {
        delete s_dir, delete s_h264, delete s_alaw, delete s_sps, delete s_pps, delete s_aus, delete s_sourceHashes;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        if (!s_aus)
            GTEST_SKIP() << "missing tool: ffmpeg / ffprobe with libx264";
    }
    static TempDir* s_dir;
    static Bytes *s_h264, *s_alaw, *s_sps, *s_pps;
    static std::vector<AccessUnit>* s_aus;
    static std::vector<std::string>* s_sourceHashes;
};
TempDir* IsomMedia::s_dir = nullptr;
Bytes *IsomMedia::s_h264 = nullptr, *IsomMedia::s_alaw = nullptr, *IsomMedia::s_sps = nullptr,
      *IsomMedia::s_pps = nullptr;
std::vector<AccessUnit>* IsomMedia::s_aus = nullptr;
std::vector<std::string>* IsomMedia::s_sourceHashes = nullptr;

TEST_F(IsomMedia, SourceStreamIsAsExpected)
{
    ASSERT_EQ(s_aus->size(), 100u);
    EXPECT_TRUE((*s_aus)[0].key);
    EXPECT_TRUE((*s_aus)[25].key);
    EXPECT_FALSE((*s_aus)[1].key);
    EXPECT_FALSE(s_sps->empty());
    EXPECT_FALSE(s_pps->empty());
    EXPECT_EQ(s_sourceHashes->size(), 100u);
}

TEST_F(IsomMedia, EveryBrandReadsBackWithIndependentTools)
{
    const struct {
        uint32_t brand;
        const char* name;
    } brands[] = {{ISOM_BRAND_MP4, "r.mp4"}, {ISOM_BRAND_3GP, "r.3gp"}, {ISOM_BRAND_QT, "r.mov"}};
    for (const auto& b : brands) {
        SCOPED_TRACE(b.name);
        std::string path = s_dir->file(b.name);
        Fed fed;
        ASSERT_TRUE(WriteRecording(path, b.brand, *s_aus, *s_sps, *s_pps, *s_alaw, fed));
        File f(path);
        ASSERT_TRUE(f.ok);
        auto traks = f.traks();
        ASSERT_EQ(traks.size(), 2u);
        auto vs = Samples(f, *traks[0]), as = Samples(f, *traks[1]);
        ASSERT_EQ(vs.size(), fed.video.size());
        ASSERT_EQ(as.size(), fed.audio.size());
        for (size_t i = 0; i < vs.size(); ++i)
            ASSERT_EQ(f.Slice(vs[i].pos, vs[i].size), fed.video[i]) << "video sample " << i;
        for (size_t i = 0; i < as.size(); ++i)
            ASSERT_EQ(f.Slice(as[i].pos, as[i].size), fed.audio[i]) << "audio sample " << i;

        // no complaint at all
        EXPECT_EQ(RunCmd("ffprobe -v error " + Quote(path) + " 2>&1"), "");

        // packet sizes and positions as fed and as the chunk offsets say
        for (int s = 0; s < 2; ++s) {
            auto lines = Lines(RunCmd("ffprobe -v error -select_streams " + std::to_string(s) +
                                   " -show_entries packet=size,pos -of csv=p=0 " + Quote(path) + " 2>&1"));
            const auto& loc = s == 0 ? vs : as;
            ASSERT_EQ(lines.size(), loc.size()) << "stream " << s;
            for (size_t i = 0; i < loc.size(); ++i)
                ASSERT_EQ(lines[i], std::to_string(loc[i].size) + "," + std::to_string(loc[i].pos))
                    << "stream " << s << " packet " << i;
        }

        // decoded pictures equal those of the source stream
        int status = 0;
        std::string md5 = RunCmd("ffmpeg -v error -xerror -i " + Quote(path) + " -f framemd5 - 2>&1", &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(md5.find("rror"), std::string::npos) << md5.substr(0, 400);
        EXPECT_EQ(FrameHashes(md5, 0), *s_sourceHashes);
        EXPECT_EQ(FrameHashes(md5, 1).size(), fed.audio.size());
    }
}

TEST_F(IsomMedia, MediaInfoSeesTheCodecsAndFrameCounts)
{
    if (!HaveTool("mediainfo"))
        GTEST_SKIP() << "missing tool: mediainfo";
    std::string path = s_dir->file("mi.mp4");
    Fed fed;
    ASSERT_TRUE(WriteRecording(path, ISOM_BRAND_MP4, *s_aus, *s_sps, *s_pps, *s_alaw, fed));
    // The frame count is the sample count: the edit list runs from the first sample to the end of the last.
    EXPECT_EQ(RunCmd("mediainfo --Inform='Video;%Format%|%CodecID%|%FrameCount%|%Width%x%Height%' " + Quote(path)),
              "AVC|avc1|100|320x240\n");
    // For PCM mediainfo derives the stream size from the duration, which holds every packet fed.
    size_t audioBytes = fed.audio.size() * 160;
    EXPECT_EQ(RunCmd("mediainfo --Inform='Audio;%Format%|%Format_Profile%|%CodecID%|%SamplingRate%|%StreamSize%' " +
                     Quote(path)),
              "ADPCM|A-Law|alaw|8000|" + std::to_string(audioBytes) + "\n");
    EXPECT_EQ(RunCmd("mediainfo --Inform='General;%Format%' " + Quote(path)), "MPEG-4\n");
}

}  // namespace
