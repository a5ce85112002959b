// The writer as built inside libQuillon2: no placeholder, 32-bit sizes only, companion tracks without a
// sample entry, records assembled in memory.

#include "IsomTestSupport.h"
#include "isom_internal.h"

using namespace isomtest;

namespace {

static_assert(isom::kQuillon2, "this test runs against the libQuillon2 build");

const uint64_t T0 = 1700000000ull * 1000000ull;

struct Writer {
    explicit Writer(uint32_t clip = 0)
    {
        ISOM_INIT_PARAM p{};
        p.version = ISOM_VERSION_WORD;
        p.mode = 1;
        p.brand = ISOM_BRAND_MP4;
        p.sizeLimit = 0xFFFFFFFFu;
        p.clipLength = clip;
        EXPECT_EQ(ISOM_Initial(&h, &p), ZERC_OK);
    }
    ~Writer() { ISOM_Release(&h); }
    ZRESULT Add(const char* code, uint32_t id, uint64_t usec, bool sync, const Bytes& data)
    {
        Bytes rec = SampleHeader(code, id, uint32_t(usec / 1000000), uint32_t(usec % 1000000), sync, uint32_t(data.size()));
        uint32_t lo = 0;
        return ISOM_AddSample2(h, rec.data(), data.data(), &lo);
    }
    ISOM_HANDLE h = nullptr;
};

TEST(Quillon2Writer, HeadWithoutPlaceholderAndCompanionWithoutEntry)
{
    TempDir dir;
    std::string path = dir.file("q.mp4");
    uint32_t size = 0;
    {
        Writer w;
        ASSERT_EQ(ISOM_OpenNewFile(w.h, path.c_str()), ZERC_OK);
        Bytes g711 = ConfG711(1);
        Bytes korv = Conf("KORV", 0x80000000u, 44);
        ASSERT_EQ(ISOM_NewTrack(w.h, g711.data()), ZERC_OK);
        ASSERT_EQ(ISOM_NewTrack(w.h, korv.data()), ZERC_OK);
        for (int i = 0; i < 40; ++i) {
            ASSERT_EQ(w.Add("G711", 1, T0 + i * 20000ull, true, Bytes(160, uint8_t(i))), ZERC_OK);
            ASSERT_EQ(w.Add("KORV", 0x80000000u, T0 + i * 20000ull, true, Bytes(36, 1)), ZERC_OK);
        }
        ASSERT_EQ(ISOM_WriteToFile(w.h, &size), ZERC_OK);
    }
    File f(path);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(size, f.data.size());
    const uint8_t ftyp[] = {0, 0, 0, 0x1C, 'f', 't', 'y', 'p', 'm', 'p', '4', '2', 0, 1, 0, 0,
                            'm', 'p', '4', '2', '3', 'g', 'p', '5', 'i', 's', 'o', 'm'};
    EXPECT_EQ(f.Slice(0, 28), Bytes(std::begin(ftyp), std::end(ftyp)));
    ASSERT_EQ(f.top.size(), 5u);
    EXPECT_EQ(f.top[1].type, "mdat");
    EXPECT_EQ(f.top[1].offset, 28u);
    EXPECT_EQ(f.top[2].type, "skip");
    // the first record starts at 36: ue(1) (audio) = 010, then "G711" as a number, most significant first
    EXPECT_EQ(f.data[36] >> 5, 0x2);
    auto traks = f.traks();
    ASSERT_EQ(traks.size(), 2u);
    const Box* stsd = traks[1]->path("mdia/minf/stbl/stsd");
    ASSERT_NE(stsd, nullptr);
    EXPECT_EQ(stsd->size, 16u);
    EXPECT_EQ(f.U32(stsd->body() + 4), 1u);
    EXPECT_TRUE(stsd->children.empty());
    // samples are where the tables say
    auto s = Samples(f, *traks[0]);
    ASSERT_EQ(s.size(), 40u);
    EXPECT_EQ(f.Slice(s[7].pos, 160), Bytes(160, 7));
}

// The size limit is 32 bits wide, so the size guard stops a file before 4 GiB; offsets stay in stco and
// the mdat size is a 32-bit value at offset 28.
TEST(Quillon2Writer, ThirtyTwoBitSizesOnly)
{
    TempDir dir;
    std::string path = dir.file("w.mp4");
    const uint64_t fake = 0xF0000000ull;
    {
        Writer w;
        ASSERT_EQ(ISOM_OpenNewFile(w.h, path.c_str()), ZERC_OK);
        Bytes g711 = ConfG711(1);
        ASSERT_EQ(ISOM_NewTrack(w.h, g711.data()), ZERC_OK);
        uint64_t all = ~0ull;
        ASSERT_EQ(ISOM_SetOption(w.h, ISOM_OPT_SIZE_LIMIT64, &all), ZERC_OK);  // no such option here
        ISOM_Test_SetBytesWritten(w.h, 0xFFFFFF00ull);
        EXPECT_EQ(w.Add("G711", 1, T0, true, Bytes(160, 1)), E_ISOM_SIZE_LIMIT);
        ISOM_Test_SetBytesWritten(w.h, fake);
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(w.Add("G711", 1, T0 + i * 100000ull, true, Bytes(160, 1)), ZERC_OK);
        uint32_t size = 0;
        ASSERT_EQ(ISOM_WriteToFile(w.h, &size), ZERC_OK);
    }
    Bytes d = ReadFile(path);
    EXPECT_EQ(Bytes(d.begin() + 32, d.begin() + 36), Bytes({'m', 'd', 'a', 't'}));
    size_t at = 0;
    for (size_t i = 36; i + 8 < d.size(); ++i)
        if (std::memcmp(&d[i + 4], "moov", 4) == 0 && Be32(&d[i]) == d.size() - i) {
            at = i;
            break;
        }
    ASSERT_NE(at, 0u);
    // mdat size = bytes written - 28, bytes written = the fake count plus the real records and chunks
    bool ok = true;
    auto top = Walk(d, at, d.size(), &ok);
    ASSERT_TRUE(ok);
    uint64_t realMedia = at - 36 - 16 - 48;  // records and chunks between the head and the skip boxes
    EXPECT_EQ(Be32(&d[28]), uint32_t(fake + realMedia - 28));
    const Box* stbl = top[0].find("trak")->path("mdia/minf/stbl");
    EXPECT_EQ(stbl->find("co64"), nullptr);
    ASSERT_NE(stbl->find("stco"), nullptr);
    EXPECT_GT(Be32(&d[stbl->find("stco")->body() + 8]), uint32_t(fake));
}

TEST(Quillon2Writer, OptionsOfTheOlderBuild)
{
    Writer w(60);
    uint64_t big = 1ull << 40;
    EXPECT_EQ(ISOM_SetOption(w.h, ISOM_OPT_SIZE_LIMIT64, &big), ZERC_OK);  // ignored
    uint32_t window[3] = {100, 150, 0};
    EXPECT_EQ(ISOM_SetOption(w.h, ISOM_OPT_TIME_WINDOW, window), ZERC_OK);
    window[1] = 161;
    EXPECT_EQ(ISOM_SetOption(w.h, ISOM_OPT_TIME_WINDOW, window), E_ISOM_BAD_ARG);
    EXPECT_EQ(ISOM_SetOption(w.h, ISOM_OPT_QUERY_WRITTEN, nullptr), ERR_NOT_IMPLEMENT);
}

TEST(Quillon2Writer, BitWriterInMemory)
{
    uint8_t buf[2] = {};
    H264BaseBs bs{buf, sizeof buf, 0, 0};
    EXPECT_EQ(H264BaseBs_PutVLCCode(&bs, 0), 1u);
    EXPECT_EQ(H264BaseBs_PutVLCCode(&bs, 3), 5u);
    H264BaseBs_PutBits(&bs, 0x5, 3);
    EXPECT_EQ(H264BsBase_GetBsOffset(&bs), 9u);
    H264BsBase_ByteAlignWithZeros(&bs);
    EXPECT_EQ(H264BsBase_GetBsSize(&bs), 2u);
    EXPECT_EQ(H264BsBase_GetBsBase(&bs), buf);
    EXPECT_EQ(buf[0], 0x92);
    EXPECT_EQ(buf[1], 0x80);
    H264BaseBs_PutBits(&bs, 0xFFFFFF, 24);  // the buffer is full: nothing is written past it
    EXPECT_EQ(H264BsBase_GetBsSize(&bs), 2u);
}

TEST(Quillon2Writer, H264AndG711ReadBackWithFfmpeg)
{
    if (!HaveTool("ffmpeg") || !HaveTool("ffprobe"))
        GTEST_SKIP() << "missing tool: ffmpeg / ffprobe";
    TempDir dir;
    std::string src = dir.file("s.h264"), path = dir.file("q.mp4");
    ASSERT_TRUE(MakeH264(src, 50, 25));
    Bytes sps, pps;
    auto aus = AccessUnits(ReadFile(src), &sps, &pps);
    ASSERT_EQ(aus.size(), 50u);
    {
        Writer w;
        ASSERT_EQ(ISOM_OpenNewFile(w.h, path.c_str()), ZERC_OK);
        Bytes v = ConfH264(1, 320, 240, sps, pps), a = ConfG711(2);
        ASSERT_EQ(ISOM_NewTrack(w.h, v.data()), ZERC_OK);
        ASSERT_EQ(ISOM_NewTrack(w.h, a.data()), ZERC_OK);
        for (size_t i = 0; i < aus.size(); ++i) {
            ASSERT_EQ(w.Add("H264", 1, T0 + i * 40000, aus[i].key, aus[i].avcc), ZERC_OK);
            ASSERT_EQ(w.Add("G711", 2, T0 + i * 40000, true, Bytes(320, 0xD5)), ZERC_OK);
        }
        uint32_t size = 0;
        ASSERT_EQ(ISOM_WriteToFile(w.h, &size), ZERC_OK);
    }
    File f(path);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(RunCmd("ffprobe -v error " + Quote(path) + " 2>&1"), "");
    std::string want = RunCmd("ffmpeg -v error -i " + Quote(src) + " -map 0:v -f framemd5 - 2>&1");
    std::string got = RunCmd("ffmpeg -v error -xerror -i " + Quote(path) + " -f framemd5 - 2>&1");
    EXPECT_EQ(FrameHashes(got, 0), FrameHashes(want, 0));
    EXPECT_EQ(FrameHashes(got, 0).size(), 50u);
}

}  // namespace
