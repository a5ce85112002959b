// ISO media writer: file layout, tables, edge cases and errors, checked with a box walker.

#include "IsomTestSupport.h"
#include "isom_internal.h"

#include <sys/mount.h>
#include <sys/time.h>

#include <algorithm>
#include <sys/stat.h>

using namespace isomtest;

namespace {

// Parameter sets as raw NAL units without a length prefix: 0x67 is NAL type 7 (SPS) and 0x68 type
// 8 (PPS). Their lengths, 10 and 4 bytes, enter the size sums for avcC below, so those sums use
// sizeof and follow if the bytes change.
const uint8_t kSps[] = {0x67, 0x42, 0xC0, 0x1E, 0xDA, 0x02, 0x80, 0xBF, 0xE5, 0x84};
const uint8_t kPps[] = {0x68, 0xCE, 0x3C, 0x80};

Bytes SpsBytes() { return Bytes(std::begin(kSps), std::end(kSps)); }
Bytes PpsBytes() { return Bytes(std::begin(kPps), std::end(kPps)); }

// Owns one writer handle for a test: the constructor creates it and the destructor releases it.
// Open, Track, Add and Finish are thin calls on that handle and pass back its status, so a test
// can expect an error as easily as a success. A file must be open before Add is accepted, whereas
// Track also works without one. After Finish the file is closed, and a second Finish answers
// E_ISOM_NO_FILE.
class Writer {
public:
    // The limit argument has two modes. The default 0xFFFFFFFF means no practical limit and is
    // followed by the 64-bit option; any other value stays in force as given, which the size guard
    // test needs. EXPECT is used because the ASSERT macros return from the function, which a
    // constructor cannot do.
    explicit Writer(uint32_t brand = ISOM_BRAND_MP4, uint8_t noRecords = 0, uint32_t limit = 0xFFFFFFFFu)
    {
        ISOM_INIT_PARAM p{};
        p.version = ISOM_VERSION_WORD;
        p.mode = 1;
        p.brand = brand;
        p.language = "und";
        p.sizeLimit = limit;
        p.noViewWhileRec = noRecords;
        EXPECT_EQ(ISOM_Initial(&h, &p), ZERC_OK);
        // The 32-bit sizeLimit field cannot express more than 4 GiB - 1, so the limit is raised
        // through the 64-bit option. Without this the tests that go past 4 GiB would run into the
        // size guard.
        uint64_t all = ~0ull;
        if (limit == 0xFFFFFFFFu) {
            EXPECT_EQ(ISOM_SetOption(h, ISOM_OPT_SIZE_LIMIT64, &all), ZERC_OK);
        }
    }
    ~Writer() { ISOM_Release(&h); }
    ZRESULT Open(const std::string& path) { return ISOM_SetOption(h, ISOM_OPT_PATH, path.c_str()); }
    ZRESULT Track(const Bytes& conf, const void* enc = nullptr) { return ISOM_NewTrack2(h, conf.data(), enc); }
    // Splits the time into whole seconds and the microsecond remainder, as the record has separate
    // fields for them: T0 + 40000 becomes 1700000000 and 40000. The payload travels through its
    // own pointer and the record holds just its size, while the auxiliary bytes in extra go into
    // the record itself.
    ZRESULT Add(const char* code, uint32_t id, uint64_t usec, bool sync, const Bytes& data, const Bytes& extra = {})
    {
        Bytes rec = SampleHeader(code, id, uint32_t(usec / 1000000), uint32_t(usec % 1000000), sync,
                                 uint32_t(data.size()), extra);
        uint32_t lo = 0, hi = 0;
        return ISOM_AddSample3(h, rec.data(), data.data(), &lo, &hi);
    }
    // The writer reports the final size as two 32-bit halves, which are joined here; the cast
    // comes before the shift because shifting a 32-bit value by 32 is undefined. Size is stored
    // even when the status is an error, so callers check the status first.
    ZRESULT Finish(uint64_t* size = nullptr)
    {
        uint32_t lo = 0, hi = 0;
        ZRESULT r = ISOM_WriteToFile2(h, &lo, &hi);
        if (size)
            *size = uint64_t(hi) << 32 | lo;
        return r;
    }
    // Public so that tests can reach the C functions which have no wrapper here, such as the
    // options, getters and proprietary boxes.
    ISOM_HANDLE h = nullptr;
};

// Repeatable filler: seed 1 gives 1, 8, 15 and so on, modulo 256. Different seeds give different
// bytes, so a sample read back from a wrong offset does not match by chance.
Bytes Payload(size_t n, uint8_t seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(seed + i * 7);
    return b;
}

// A length-prefixed slice NAL of the given size (type 5 key or type 1 predicted).
Bytes Frame(size_t n, bool key, uint8_t seed)
{
    // The size n includes the four-byte big-endian prefix, so the prefix holds n - 4: for n = 500
    // it is 496, stored as 00 00 01 F0. Since bytes 0 to 4 are overwritten, n must be at least 5.
    // The low five bits of 0x65 and 0x41 give the NAL types 5 and 1.
    Bytes b = Payload(n, seed);
    uint32_t len = uint32_t(n - 4);
    b[0] = uint8_t(len >> 24), b[1] = uint8_t(len >> 16), b[2] = uint8_t(len >> 8), b[3] = uint8_t(len);
    b[4] = key ? 0x65 : 0x41;
    return b;
}

// Microseconds since 1970 with no fraction of a second, so small offsets added by the tests show
// up directly in the microsecond field. The value needs 64 bits.
const uint64_t T0 = 1700000000ull * 1000000ull;

TEST(IsomWriter, HeadBytesPerBrand)
{
    // In each brand the boxes ahead of mdat fill exactly 36 bytes. MP4 and 3GP have a 28-byte ftyp
    // and an 8-byte free box; QuickTime has a 20-byte ftyp and two 8-byte wide boxes. The box at
    // bytes 28-35 is the room that a 64-bit mdat header takes over later, as the wide offset test
    // shows.
    struct Case {
        uint32_t brand;
        const char* head;  // bytes 0-35 in hex
    } cases[] = {
        {ISOM_BRAND_MP4, "0000001c667479706d70343200010000"
                         "6d7034323367703569736f6d00000008"
                         "66726565"},
        {ISOM_BRAND_3GP, "0000001c667479703367703500000100"
                         "33677035336770346973 6f6d00000008"
                         "66726565"},
        {ISOM_BRAND_QT, "00000014667479707174202000000200"
                        "71742020000000087769646500000008"
                        "77696465"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string path = dir.file("a.mp4");
        {
            Writer w(c.brand);
            ASSERT_EQ(w.Open(path), ZERC_OK);
            ASSERT_EQ(w.Track(ConfG711(1)), ZERC_OK);
            ASSERT_EQ(w.Add("G711", 1, T0, true, Payload(160, 1)), ZERC_OK);
            ASSERT_EQ(w.Finish(), ZERC_OK);
        }
        File f(path);
        ASSERT_TRUE(f.ok);
        std::string hex;
        char b[3];
        for (int i = 0; i < 36; ++i) {
            std::snprintf(b, sizeof b, "%02x", f.data[i]);
            hex += b;
        }
        std::string want = c.head;
        // The expected strings may contain spaces for reading, and these are taken out before the
        // comparison.
        want.erase(std::remove(want.begin(), want.end(), ' '), want.end());
        EXPECT_EQ(hex, want) << "brand " << c.brand;
        // With mdat starting at 36, its type is at 40 and its content starts at 44. Other tests
        // rely on that 44.
        EXPECT_EQ(std::string(f.data.begin() + 40, f.data.begin() + 44), "mdat");
        const Box* mdat = f.find("mdat");
        ASSERT_NE(mdat, nullptr);
        EXPECT_EQ(mdat->offset, 36u);
        // mdat runs to the first vendor box
        EXPECT_EQ(f.top.back().type, "moov");
        // MP4 and 3GP give ftyp, free, mdat, two skip boxes and moov; QuickTime has one wide box
        // more. Counting from the end therefore finds the first skip box in both layouts, at index
        // 3 of 6 or 4 of 7.
        EXPECT_EQ(f.top.size(), c.brand == ISOM_BRAND_QT ? 7u : 6u);
        EXPECT_EQ(f.top[f.top.size() - 3].type, "skip");
        EXPECT_EQ(f.top[f.top.size() - 3].offset, mdat->offset + mdat->size);
    }
}

TEST(IsomWriter, VendorBoxesAreByteExact)
{
    // No QuickTime here, so the indexes into top are fixed: 0 ftyp, 1 free, 2 mdat, 3 version, 4
    // time marks, 5 proprietary boxes, 6 moov. The proprietary box is there because two of them
    // are added before Finish; otherwise moov would be at 5.
    TempDir dir;
    std::string path = dir.file("v.mp4");
    const uint32_t sec = 1700000000, usec = 250000;
    // Taken before the writer sees its first sample, as the lower reference for the wall clock
    // stored in rect.
    struct timeval before;
    gettimeofday(&before, nullptr);
    {
        Writer w;
        ASSERT_EQ(w.Open(path), ZERC_OK);
        ASSERT_EQ(w.Track(ConfG711(1)), ZERC_OK);
        ASSERT_EQ(w.Add("G711", 1, uint64_t(sec) * 1000000 + usec, true, Payload(160, 1)), ZERC_OK);
        const char rule[] = "{\"a\":1}";
        // The type word holds its first character in the low byte: 0x656C7572 is stored as 72 75
        // 6C 65, which reads "rule", and 0x7552736A reads "jsRu". The length 7 leaves out the
        // terminating zero of the array. Both entries end up in one skip box in the order of the
        // calls.
        ISOM_PROPRIETARY_BOX b1{0x656C7572, rule, 7};
        ISOM_PROPRIETARY_BOX b2{0x7552736A, "xyz", 3};
        ASSERT_EQ(ISOM_AddProprietaryBox(w.h, &b1), ZERC_OK);
        ASSERT_EQ(ISOM_AddProprietaryBox(w.h, &b2), ZERC_OK);
        ASSERT_EQ(w.Finish(), ZERC_OK);
    }
    File f(path);
    ASSERT_TRUE(f.ok);
    ASSERT_GE(f.top.size(), 7u);
    const uint8_t ver[] = {0, 0, 0, 0x10, 's', 'k', 'i', 'p', 'v', 'e', 'r', '.', 3, 6, 0, 0};
    EXPECT_EQ(f.Slice(f.top[3].offset, 16), Bytes(std::begin(ver), std::end(ver)));

    const Box& marks = f.top[4];
    ASSERT_EQ(marks.size, 48u);
    Bytes m = f.Slice(marks.offset, 48);
    // ISO media files count seconds from 1904, and 2,082,844,800 seconds lie between that and
    // 1970. The sum here, 3,782,844,800, still fits an unsigned 32-bit field.
    const uint32_t mac = sec + 2082844800u;
    Bytes want = {0, 0, 0, 0x30, 's', 'k', 'i', 'p', 'M', 'O', 'L', 'R', 'I', 'X', 'e', 'x',
                  0, 0, 0, 0x10, 's', 'r', 'v', 't'};
    for (uint32_t v : {mac, usec})
        for (int s = 24; s >= 0; s -= 8)
            want.push_back(uint8_t(v >> s));
    want.insert(want.end(), {0, 0, 0, 0x10, 'r', 'e', 'c', 't'});
    // Compares the part that can be predicted: 16 bytes of box header and tag, the 16-byte srvt
    // entry and the first 8 bytes of rect. The remaining 8 bytes are checked separately because
    // they depend on the clock.
    EXPECT_EQ(Bytes(m.begin(), m.begin() + 40), want);
    // rect: the wall clock at the first sample, on the 1904 epoch
    uint32_t rect = Be32(&m[40]);
    // The five seconds allow for a slow run. The conversion to double keeps a small negative
    // difference from wrapping around as it would with unsigned numbers.
    EXPECT_NEAR(double(rect), double(uint32_t(before.tv_sec) + 2082844800u), 5.0);
    // The two halves of rect have different sources: the seconds come from the wall clock, but the
    // microseconds equal those of the sample, 250000.
    EXPECT_EQ(Be32(&m[44]), usec);

    const Box& prop = f.top[5];
    // Each entry counts its own 8-byte header: 8 + 7 = 15 and 8 + 3 = 11. With the 16 bytes of
    // skip header and tag the whole box is 42 bytes long.
    Bytes wantProp = {0, 0, 0, 16 + 15 + 11, 's', 'k', 'i', 'p', 'M', 'O', 'L', 'R', 'I', 'X', 'e', 'x',
                      0, 0, 0, 15, 'r', 'u', 'l', 'e', '{', '"', 'a', '"', ':', '1', '}',
                      0, 0, 0, 11, 'j', 's', 'R', 'u', 'x', 'y', 'z'};
    EXPECT_EQ(f.Slice(prop.offset, prop.size), wantProp);
    EXPECT_EQ(f.top[6].type, "moov");
}

// A file with H.264 video and G.711 audio; every box size must add up.
TEST(IsomWriter, MoovBoxSizesAddUpAndFixedBoxes)
{
    TempDir dir;
    std::string path = dir.file("m.mp4");
    {
        Writer w;
        ASSERT_EQ(w.Open(path), ZERC_OK);
        ASSERT_EQ(w.Track(ConfH264(1, 320, 240, SpsBytes(), PpsBytes())), ZERC_OK);
        ASSERT_EQ(w.Track(ConfG711(2, true)), ZERC_OK);
        // Fifty pictures 40 ms apart, with a key frame at i = 0, 10, 20, 30 and 40, and two audio
        // samples of unequal size per picture. That yields 5 sync entries, numbered from 1 as 1,
        // 11, 21, 31 and 41, and 100 audio sizes that cannot be collapsed into one.
        for (int i = 0; i < 50; ++i) {
            uint64_t t = T0 + uint64_t(i) * 40000;
            ASSERT_EQ(w.Add("H264", 1, t, i % 10 == 0, Frame(500 + i, i % 10 == 0, uint8_t(i))), ZERC_OK);
            ASSERT_EQ(w.Add("G711", 2, t, true, Payload(320, uint8_t(i))), ZERC_OK);
            ASSERT_EQ(w.Add("G711", 2, t + 20000, true, Payload(160, uint8_t(i))), ZERC_OK);
        }
        uint64_t size = 0;
        ASSERT_EQ(w.Finish(&size), ZERC_OK);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(size, uint64_t(st.st_size));
    }
    File f(path);
    ASSERT_TRUE(f.ok);
    const Box* moov = f.moov();
    ASSERT_NE(moov, nullptr);
    // The moov box must end exactly at the end of the file; a wrong size in it, or bytes left
    // behind it, would show here.
    EXPECT_EQ(moov->offset + moov->size, f.data.size());
    const Box* mvhd = moov->find("mvhd");
    ASSERT_NE(mvhd, nullptr);
    EXPECT_EQ(mvhd->size, 108u);
    EXPECT_EQ(f.U32(mvhd->offset + 104), 0xFFFFFFFFu);  // next track id
    // A box body starts behind the 8-byte size and type, so in mvhd the offset 12 skips version
    // and flags, creation time and modification time, four bytes each.
    EXPECT_EQ(f.U32(mvhd->body() + 12), 300u);          // timescale of the video track
    auto traks = f.traks();
    ASSERT_EQ(traks.size(), 2u);
    for (const Box* t : traks) {
        EXPECT_EQ(t->find("tkhd")->size, 92u);
        EXPECT_EQ(t->path("mdia/mdhd")->size, 32u);
        EXPECT_EQ(t->path("mdia/hdlr")->size, 33u);
        EXPECT_EQ(t->path("mdia/minf/dinf")->size, 36u);
        const Box* elst = t->path("edts/elst");
        // 16 bytes of header, version and count, then two rows of 12. In the first row the media
        // time 0xFFFFFFFF is -1, the mark of an empty edit.
        EXPECT_EQ(elst->size, 16u + 24u);
        EXPECT_EQ(f.U32(elst->body() + 8), 0u);            // empty edit first, even with gap 0
        EXPECT_EQ(f.U32(elst->body() + 12), 0xFFFFFFFFu);
    }
    // video: avc1 entry 86 + avcC; stss present (predicted frames); language "und"
    const Box* vstbl = traks[0]->path("mdia/minf/stbl");
    EXPECT_NE(traks[0]->path("mdia/minf/vmhd"), nullptr);
    EXPECT_EQ(traks[0]->path("mdia/minf/vmhd")->size, 20u);
    const Box* avc1 = vstbl->path("stsd/avc1");
    ASSERT_NE(avc1, nullptr);
    const Box* avcC = avc1->find("avcC");
    ASSERT_NE(avcC, nullptr);
    EXPECT_EQ(avc1->size, 86u + avcC->size);
    // 8 header bytes, 6 fixed bytes, the SPS with a 2-byte length, one count byte and the PPS with
    // a 2-byte length: 8 + 6 + 12 + 1 + 6 = 33.
    EXPECT_EQ(avcC->size, 8u + 6u + 2u + sizeof kSps + 1u + 2u + sizeof kPps);
    EXPECT_EQ(f.data[avcC->body()], 1);
    // The low two bits are the NAL length size minus one, so 3 stands for the four-byte prefix
    // that Frame writes. In the next byte, 0xE1, the low five bits count one SPS. The upper bits
    // are reserved and set.
    EXPECT_EQ(f.data[avcC->body() + 4], 0xFF);
    EXPECT_EQ(f.data[avcC->body() + 5], 0xE1);
    const Box* stss = vstbl->find("stss");
    ASSERT_NE(stss, nullptr);
    EXPECT_EQ(f.U32(stss->body() + 4), 5u);
    EXPECT_EQ(f.U32(stss->body() + 8), 1u);
    EXPECT_EQ(f.U32(stss->body() + 12), 11u);
    // Three letters in five bits each, counted from a = 1: u = 21, n = 14, d = 4, and 21 * 1024 +
    // 14 * 32 + 4 = 0x55C4.
    EXPECT_EQ(Be16(&f.data[traks[0]->path("mdia/mdhd")->body() + 20]), 0x55C4);
    // audio: ulaw entry of 36 bytes, smhd, sample sizes differ so stsz has a table, no stss
    const Box* astbl = traks[1]->path("mdia/minf/stbl");
    ASSERT_NE(astbl->path("stsd/ulaw"), nullptr);
    EXPECT_EQ(astbl->path("stsd/ulaw")->size, 36u);
    EXPECT_EQ(traks[1]->path("mdia/minf/smhd")->size, 16u);
    EXPECT_EQ(astbl->find("stss"), nullptr);
    EXPECT_EQ(astbl->find("stsz")->size, 20u + 4u * 100u);
    // Volume is 8.8 fixed point, so 0x0100 means 1.0.
    EXPECT_EQ(Be16(&f.data[traks[1]->find("tkhd")->body() + 36]), 0x0100);  // volume
}

TEST(IsomWriter, ConstantSizesAndKeyFramesOnly)
{
    TempDir dir;
    std::string path = dir.file("c.mp4");
    {
        Writer w;
        ASSERT_EQ(w.Open(path), ZERC_OK);
        ASSERT_EQ(w.Track(ConfH264(1, 320, 240, SpsBytes(), PpsBytes())), ZERC_OK);
        ASSERT_EQ(w.Track(ConfG711(2)), ZERC_OK);
        for (int i = 0; i < 40; ++i) {
            ASSERT_EQ(w.Add("H264", 1, T0 + i * 40000ull, true, Frame(300 + i, true, 1)), ZERC_OK);
            ASSERT_EQ(w.Add("G711", 2, T0 + i * 40000ull, true, Payload(320, 2)), ZERC_OK);
        }
        ASSERT_EQ(w.Finish(), ZERC_OK);
    }
    File f(path);
    ASSERT_TRUE(f.ok);
    auto traks = f.traks();
    ASSERT_EQ(traks.size(), 2u);
    const Box* vstbl = traks[0]->path("mdia/minf/stbl");
    // A track without stss counts as having nothing but sync samples, so the box is left out when
    // no predicted frame was added.
    EXPECT_EQ(vstbl->find("stss"), nullptr);  // key frames only
    // key frames only: a chunk is flushed when its span passes 500 ms
    EXPECT_GT(f.U32(vstbl->find("stco")->body() + 4), 2u);
    const Box* stsz = traks[1]->path("mdia/minf/stbl/stsz");
    // The audio samples are all 320 bytes, so the common size is in the header, the count follows
    // it and no table comes after: 20 bytes in place of 20 + 4 * 40.
    EXPECT_EQ(stsz->size, 20u);
    EXPECT_EQ(f.U32(stsz->body() + 4), 320u);
    EXPECT_EQ(f.U32(stsz->body() + 8), 40u);
}

// The gap rule: an audio sample 200,001 us after the previous one closes the chunk and gives the
// previous sample the gap as a fixed duration; 200,000 us does not.
TEST(IsomWriter, AudioGapRule)
{
    // The two values lie on either side of the limit, so a change from "greater than" to "at
    // least" in the writer would fail one of the rounds.
    for (uint32_t gap : {200000u, 200001u}) {
        TempDir dir;
        std::string path = dir.file("g.mp4");
        {
            Writer w;
            ASSERT_EQ(w.Open(path), ZERC_OK);
            ASSERT_EQ(w.Track(ConfG711(1)), ZERC_OK);
            uint64_t t = T0;
            for (int i = 0; i < 3; ++i, t += 20000)
                ASSERT_EQ(w.Add("G711", 1, t, true, Payload(160, 1)), ZERC_OK);
            // The third sample was at T0 + 40000, so this puts the fourth exactly gap microseconds
            // behind it.
            t = T0 + 40000 + gap;
            for (int i = 0; i < 3; ++i, t += 20000)
                ASSERT_EQ(w.Add("G711", 1, t, true, Payload(160, 1)), ZERC_OK);
            ASSERT_EQ(w.Finish(), ZERC_OK);
        }
        File f(path);
        ASSERT_TRUE(f.ok);
        const Box* stbl = f.traks()[0]->path("mdia/minf/stbl");
        const Box* stts = stbl->find("stts");
        const Box* stco = stbl->find("stco");
        if (gap == 200000u) {
            // One chunk and one duration row: the 200,000 us step is spread over the chunk and
            // gets no row of its own.
            EXPECT_EQ(f.U32(stco->body() + 4), 1u);
            EXPECT_EQ(f.U32(stts->body() + 4), 1u);
        } else {
            EXPECT_EQ(f.U32(stco->body() + 4), 2u);
            ASSERT_EQ(f.U32(stts->body() + 4), 3u);
            // {2, 160}, {1, gap in 8 kHz units}, {3, 160}
            EXPECT_EQ(f.U32(stts->body() + 8), 2u);
            EXPECT_NEAR(double(f.U32(stts->body() + 12)), 160.0, 1.0);
            EXPECT_EQ(f.U32(stts->body() + 16), 1u);
            // An stts row is a count and a duration, so the rows are at offsets 8, 16 and 24. The
            // middle row belongs to the third sample, which lasts until the fourth: 200,001 us at
            // 8 kHz is 1600 units.
            EXPECT_EQ(f.U32(stts->body() + 20), isom::ScaleMicro(gap, 8000u * 4295u));
            EXPECT_NEAR(double(f.U32(stts->body() + 20)), 1600.0, 1.0);
            EXPECT_EQ(f.U32(stts->body() + 24), 3u);
        }
    }
}

TEST(IsomWriter, OlderSampleIsRestamped)
{
    TempDir dir;
    std::string path = dir.file("r.mp4");
    {
        Writer w;
        ASSERT_EQ(w.Open(path), ZERC_OK);
        ASSERT_EQ(w.Track(ConfH264(1, 320, 240, SpsBytes(), PpsBytes())), ZERC_OK);
        // Half a second into T0's second, so the older sample, at T0 + 240000 us, does not fall
        // back into the second before.
        const uint64_t base = T0 + 500000;
        ASSERT_EQ(w.Add("H264", 1, base, true, Frame(100, true, 1)), ZERC_OK);
        ASSERT_EQ(w.Add("H264", 1, base + 40000, true, Frame(100, true, 2)), ZERC_OK);
        // 0.3 s older than the previous sample: lands 40 ms / 8 after it
        ASSERT_EQ(w.Add("H264", 1, base + 40000 - 300000, true, Frame(100, true, 3)), ZERC_OK);
        ASSERT_EQ(w.Finish(), ZERC_OK);
    }
    File f(path);
    ASSERT_TRUE(f.ok);
    const Box* trak = f.traks()[0];
    // span of the track = 45 ms = 13 units of 1/300 s; elst second row = span + the last sample's
    // duration (the stts delta, 6) + 1
    const Box* elst = trak->path("edts/elst");
    // Offset 8 passes version and row count, and 12 more pass the empty edit. The sum is 13 + 6 +
    // 1 = 20, where 6 is the 13 units shared by the two intervals between three samples, rounded
    // down.
    EXPECT_EQ(f.U32(elst->body() + 8 + 12), 20u);
    const Box* stts = trak->path("mdia/minf/stbl/stts");
    EXPECT_EQ(f.U32(stts->body() + 8), 3u);
    // One row covers all three samples. Had the older time been kept, the track would have run
    // backwards and had no usable common duration.
    EXPECT_EQ(f.U32(stts->body() + 12), 6u);
}

TEST(IsomWriter, ErrorsOfSamplesAndFinish)
{
    TempDir dir;
    // no file: samples and finish answer 0x8006000A
    {
        Writer w;
        // A track may be created before a path is set; the missing file is reported by the first
        // sample.
        ASSERT_EQ(w.Track(ConfG711(1)), ZERC_OK);
        EXPECT_EQ(w.Add("G711", 1, T0, true, Payload(10, 1)), E_ISOM_NO_FILE);
        EXPECT_EQ(w.Finish(), E_ISOM_NO_FILE);
    }
    // first piece not a sync piece; unknown track; empty sample; empty finish
    {
        Writer w;
        ASSERT_EQ(w.Open(dir.file("e1.mp4")), ZERC_OK);
        ASSERT_EQ(w.Track(ConfH264(1, 16, 16, SpsBytes(), PpsBytes())), ZERC_OK);
        ASSERT_EQ(w.Track(ConfG711(2)), ZERC_OK);
        EXPECT_EQ(w.Add("H264", 1, T0, false, Frame(50, false, 1)), E_ISOM_FIRST_NOT_SYNC);
        EXPECT_EQ(w.Add("H264", 9, T0, true, Frame(50, true, 1)), E_ISOM_NO_TRACK);
        // Track 2 exists, but as G711. A sample finds its track by code and id together, so a
        // matching id with another code is not enough.
        EXPECT_EQ(w.Add("G722", 2, T0, true, Payload(10, 1)), E_ISOM_NO_TRACK);
        EXPECT_EQ(w.Add("G711", 2, T0, true, Bytes()), E_ISOM_EMPTY_SAMPLE);
        EXPECT_EQ(w.Finish(), E_ISOM_NO_SAMPLE);
        EXPECT_EQ(w.Finish(), E_ISOM_NO_FILE);  // the file was closed
    }
    // size guard: bytes written + 40,960 + bytes written / 32 above the limit
    {
        // The guard adds 40,960 and 1/32 of the bytes written, here 44 / 32 = 1, which makes
        // 41,005. A limit of exactly that still passes because the sum must be above it; the later
        // limit of 41,004 is one too low.
        Writer w(ISOM_BRAND_MP4, 0, 44 + 40960 + 1);
        ASSERT_EQ(w.Open(dir.file("e2.mp4")), ZERC_OK);
        ASSERT_EQ(w.Track(ConfG711(1)), ZERC_OK);
        EXPECT_EQ(w.Add("G711", 1, T0, true, Payload(10, 1)), ZERC_OK);  // 44 + 40960 + 1 = limit
        uint32_t limit = 44 + 40960;
        ASSERT_EQ(ISOM_SetOption(w.h, ISOM_OPT_SIZE_LIMIT, &limit), ZERC_OK);
        EXPECT_EQ(w.Add("G711", 1, T0 + 20000, true, Payload(10, 1)), E_ISOM_SIZE_LIMIT);
        ASSERT_EQ(ISOM_SetOption(w.h, ISOM_OPT_GROW_LIMIT, nullptr), ZERC_OK);
        // The same sample is accepted once the limit has grown, so the refusal did not use it up
        // or close the file.
        EXPECT_EQ(w.Add("G711", 1, T0 + 20000, true, Payload(10, 1)), ZERC_OK);
        EXPECT_EQ(w.Finish(), ZERC_OK);  // the file stayed open
    }
    // option 0 after the first sample, empty path, option 5
    {
        Writer w;
        EXPECT_EQ(ISOM_SetOption(w.h, ISOM_OPT_PATH, ""), E_ISOM_BAD_ARG);
        EXPECT_EQ(ISOM_SetOption(w.h, ISOM_OPT_PATH, nullptr), E_ISOM_BAD_ARG);
        ASSERT_EQ(w.Open(dir.file("e3.mp4")), ZERC_OK);
        // The answer to this query depends on the state: not implemented before the first sample,
        // bad argument after it. The path is likewise fixed from the first sample on.
        EXPECT_EQ(ISOM_SetOption(w.h, ISOM_OPT_QUERY_WRITTEN, nullptr), ERR_NOT_IMPLEMENT);
        ASSERT_EQ(w.Track(ConfG711(1)), ZERC_OK);
        ASSERT_EQ(w.Add("G711", 1, T0, true, Payload(10, 1)), ZERC_OK);
        EXPECT_EQ(ISOM_SetOption(w.h, ISOM_OPT_QUERY_WRITTEN, nullptr), E_ISOM_BAD_ARG);
        EXPECT_EQ(w.Open(dir.file("e4.mp4")), E_ISOM_BAD_ARG);
        EXPECT_EQ(ISOM_SetOption(w.h, 2, nullptr), ZERC_OK);
        EXPECT_EQ(w.Finish(), ZERC_OK);
    }
    // a non-empty existing file is refused; an unreachable path too
    {
        std::string p = dir.file("old.mp4");
        std::FILE* fp = std::fopen(p.c_str(), "wb");
        std::fputs("old", fp);
        std::fclose(fp);
        Writer w;
        EXPECT_EQ(w.Open(p), E_ISOM_OPEN_FILE);
        // The refused file still has its three bytes, so Open must not truncate before it has
        // looked at the size.
        EXPECT_EQ(ReadFile(p).size(), 3u);
        EXPECT_EQ(w.Open(dir.file("no/such/dir.mp4")), E_ISOM_OPEN_FILE);
    }
    // version word
    {
        ISOM_HANDLE h = nullptr;
        ISOM_INIT_PARAM p{};
        // Read as low byte, then next byte, these words are 3.7, 4.6 and 3.6 with an extra third
        // byte. ISOM_GetVersionInfo reports 3.6. A caller with the lower 3.3 is accepted below.
        for (uint32_t v : {0x0703u, 0x0604u, 0x010603u}) {
            p.version = v;
            EXPECT_EQ(ISOM_Initial(&h, &p), ERR_UNSUPPORTED_VERSION) << std::hex << v;
        }
        p.version = 0x0303;
        ASSERT_EQ(ISOM_Initial(&h, &p), ZERC_OK);
        EXPECT_EQ(ISOM_GetRecordingMode(h), 0);
        ISOM_Release(&h);
        EXPECT_EQ(h, nullptr);
    }
}

TEST(IsomWriter, BadConfigurationsAndGetters)
{
    Writer w;
    Bytes noConf = ConfG711(1);
    std::memcpy(&noConf[4], "CONX", 4);
    Bytes unknown = Conf("XYZW", 1, 44);
    Bytes short16 = Conf("G711", 1, 16);  // codec fields missing
    // 0x06 is NAL type 6, placed where the PPS belongs; the configuration must be refused for its
    // type even though its lengths are right.
    Bytes sei = {0x06, 0x05, 0x01};
    Bytes spsThenSei = ConfH264(1, 16, 16, SpsBytes(), sei);
    Bytes truncated = ConfH264(1, 16, 16, SpsBytes(), PpsBytes());
    // Two bytes are cut off and the size field is corrected to match, so the record's own length
    // is consistent and the error is found when the parameter sets are parsed.
    truncated.resize(truncated.size() - 2);
    Put32(truncated, 0, uint32_t(truncated.size()));
    // The two bytes at the end are the big-endian SPS length, 10. The SPS follows and the record
    // ends there, without a PPS.
    Bytes noPps = Conf("H264", 1, 56, {0, uint8_t(sizeof kSps)});
    noPps.insert(noPps.end(), std::begin(kSps), std::end(kSps));
    Put32(noPps, 0, uint32_t(noPps.size()));
    Bytes aacZeroRate = Conf("AAC4", 1, 56, {0x12, 0x10});
    for (const Bytes* b : {&noConf, &unknown, &short16, &spsThenSei, &truncated, &noPps, &aacZeroRate})
        EXPECT_EQ(w.Track(*b), E_ISOM_BAD_ARG);
    EXPECT_EQ(ISOM_NewTrack2(w.h, nullptr, nullptr), E_ISOM_BAD_ARG);

    // All eight slots are still free after the refused configurations, so a refusal must not use
    // up a slot.
    for (uint32_t id = 1; id <= 8; ++id)
        ASSERT_EQ(w.Track(ConfG711(id)), ZERC_OK);
    EXPECT_EQ(w.Track(ConfG711(9)), E_ISOM_BAD_ARG);  // a ninth track

    uint32_t v = 0, s = 0, us = 0;
    // The getters number tracks from 1. Zero, one past the eighth and very large numbers must be
    // refused before they are used as an index.
    for (uint32_t n : {0u, 9u, 1000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(ISOM_GetTrackSampleCnt(w.h, n, &v), E_ISOM_BAD_ARG);
        EXPECT_EQ(ISOM_GetTrackType(w.h, n, &v), E_ISOM_BAD_ARG);
        EXPECT_EQ(ISOM_GetTrkOpenTime(w.h, n, &s, &us), E_ISOM_BAD_ARG);
    }
    EXPECT_EQ(ISOM_GetTrackType(w.h, 8, &v), ZERC_OK);
    EXPECT_EQ(v, Code("G711"));
    EXPECT_EQ(ISOM_GetTrackSampleCnt(w.h, 1, &v), ZERC_OK);
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(ISOM_SetOption(nullptr, 0, "x"), E_ISOM_BAD_ARG);
    EXPECT_EQ(ISOM_AddSample3(nullptr, nullptr, nullptr, nullptr, nullptr), E_ISOM_BAD_ARG);
}

TEST(IsomWriter, RecreatedAndEmptyTracksLeaveTheMovie)
{
    TempDir dir;
    std::string path = dir.file("d.mp4");
    {
        Writer w;
        ASSERT_EQ(w.Open(path), ZERC_OK);
        ASSERT_EQ(w.Track(ConfG711(1)), ZERC_OK);
        // The same code and id disable the earlier slot, and new samples go to the later one. That
        // track is numbered 2 in the getters, while number 1 stays refused. The second
        // configuration is the one that yields ulaw, so the ulaw entry in the file proves which of
        // the two was kept.
        ASSERT_EQ(w.Track(ConfG711(1, true)), ZERC_OK);  // replaces the first
        ASSERT_EQ(w.Track(ConfH264(2, 16, 16, SpsBytes(), PpsBytes())), ZERC_OK);  // never fed
        uint32_t n = 0;
        EXPECT_EQ(ISOM_GetTrackType(w.h, 1, &n), E_ISOM_BAD_ARG);  // disabled slot
        ASSERT_EQ(w.Add("G711", 1, T0, true, Payload(160, 1)), ZERC_OK);
        ASSERT_EQ(w.Add("G711", 1, T0 + 20000, true, Payload(160, 1)), ZERC_OK);
        ASSERT_EQ(w.Finish(), ZERC_OK);
        uint32_t a = 0, b = 0;
        // The clip period can still be read after Finish; its first value is the start in whole
        // seconds.
        EXPECT_EQ(ISOM_GetClipPeriod(w.h, &a, &b), ZERC_OK);
        EXPECT_EQ(a, uint32_t(T0 / 1000000));
    }
    File f(path);
    ASSERT_TRUE(f.ok);
    auto traks = f.traks();
    ASSERT_EQ(traks.size(), 1u);
    EXPECT_NE(traks[0]->path("mdia/minf/stbl/stsd/ulaw"), nullptr);
    // audio only: the movie timescale is the audio track's
    EXPECT_EQ(f.U32(f.moov()->find("mvhd")->body() + 12), 8000u);
}

// Sample entries of the other codecs: sizes from the entry table and the walker agree.
TEST(IsomWriter, SampleEntriesOfEveryCode)
{
    TempDir dir;
    std::string path = dir.file("all.3gp");
    // Conf builds the common record and the Put32 calls and byte writes fill the codec fields,
    // which are little-endian. The sizes in the table below are those of the sample entries these
    // fields lead to.
    Bytes g722 = Conf("G722", 1, 52, {0x14, 0x10});
    Put32(g722, 44, 1), Put32(g722, 48, 1);
    Bytes g726 = Conf("G726", 2, 48);
    Put32(g726, 44, 32000);
    Bytes g729 = Conf("G729", 3, 56);
    std::memcpy(&g729[44], "729A", 4), Put32(g729, 52, 1);
    Bytes amr = Conf("GAMR", 4, 60);
    Put32(amr, 44, 8000), amr[54] = 0xFF, amr[55] = 0x81, amr[57] = 4;
    Bytes mp4v = Conf("MP4V", 5, 56, {0, 0, 1, 0xB0, 1});
    Put32(mp4v, 44, 176), Put32(mp4v, 48, 144);
    Bytes text = Conf("TEXT", 6, 72);
    Put32(text, 44, 10), Put32(text, 48, 10), Put32(text, 52, 600), Put32(text, 56, 20);
    text[64] = 0xFF, text[65] = 0x9B, text[66] = 0x9B, text[67] = 0xFF, text[68] = 1, text[69] = 1, text[70] = 14;
    // The id equals that of the text track except for the top bit, so the two must be kept apart
    // by the full 32-bit value.
    Bytes korv = Conf("KORV", 0x80000006u, 44);
    Bytes prop = Conf("PROP", 8, 44, Bytes(16, 0));
    struct Entry {
        const Bytes* conf;
        const char* code;
        uint32_t id;
        const char* type;
        uint32_t size;
    } entries[] = {
        {&g722, "G722", 1, "g722", 48}, {&g726, "G726", 2, "g726", 36}, {&g729, "G729", 3, "g729", 52},
        {&amr, "GAMR", 4, "samr", 53},  {&mp4v, "MP4V", 5, "mp4v", 103 + 5 + 32},
        {&text, "TEXT", 6, "tx3g", 113}, {&korv, "KORV", 0x80000006u, "korv", 16}, {&prop, "PROP", 8, "prop", 24},
    };
    {
        Writer w(ISOM_BRAND_3GP);
        ASSERT_EQ(w.Open(path), ZERC_OK);
        for (auto& e : entries)
            ASSERT_EQ(w.Track(*e.conf), ZERC_OK) << e.code;
        for (int i = 0; i < 3; ++i)
            for (auto& e : entries)
                ASSERT_EQ(w.Add(e.code, e.id, T0 + i * 100000ull, true, Payload(20, uint8_t(i))), ZERC_OK) << e.code;
        ASSERT_EQ(w.Finish(), ZERC_OK);
    }
    File f(path);
    ASSERT_TRUE(f.ok);
    auto traks = f.traks();
    ASSERT_EQ(traks.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        const Box* stsd = traks[i]->path("mdia/minf/stbl/stsd");
        ASSERT_NE(stsd, nullptr);
        const Box* e = stsd->find(entries[i].type);
        ASSERT_NE(e, nullptr) << entries[i].type;
        EXPECT_EQ(e->size, entries[i].size) << entries[i].type;
        // 8 header bytes, 4 of version and flags and 4 of entry count come before the one entry.
        EXPECT_EQ(stsd->size, 16u + entries[i].size);
    }
    EXPECT_NE(traks[2]->path("mdia/minf/stbl/stsd/g729/729a"), nullptr);
    // The five decoder configuration bytes given in the record are carried inside esds; the text
    // track has none and stays at 49.
    EXPECT_EQ(traks[4]->path("mdia/minf/stbl/stsd/mp4v/esds")->size, 49u + 5u);
    EXPECT_EQ(traks[5]->path("mdia/minf/stbl/stsd/tx3g/esds")->size, 49u);
    EXPECT_EQ(traks[5]->path("mdia/minf/nmhd")->size, 16u);
    // text track: layer 0xFFFF, position in the matrix, 600x20
    uint64_t tk = traks[5]->find("tkhd")->body();
    // The layer is at 32 and the matrix starts at 40. Its seventh value, 24 bytes in, is the
    // horizontal position, and the width behind the matrix at 76 is 16.16 fixed point, hence the
    // shift by 16.
    EXPECT_EQ(Be16(&f.data[tk + 32]), 0xFFFF);
    EXPECT_EQ(f.U32(tk + 40 + 24), 10u);
    EXPECT_EQ(f.U32(tk + 76), 600u << 16);
    // samr / damr body
    const Box* damr = traks[3]->path("mdia/minf/stbl/stsd/samr/damr");
    ASSERT_NE(damr, nullptr);
    // Four vendor bytes, the decoder version, the mode set, the mode change period and the frames
    // per sample. The record has the mode set low byte first, FF 81, and the box has it
    // big-endian, 81 FF.
    EXPECT_EQ(f.Slice(damr->body(), 9), Bytes({0, 0, 0, 0, 0, 0x81, 0xFF, 0, 4}));
    // companion tkhd id keeps its top bit
    EXPECT_EQ(f.U32(traks[6]->find("tkhd")->body() + 12), 0x80000006u);
    // timescales: G722 16 kHz
    EXPECT_EQ(f.U32(traks[0]->path("mdia/mdhd")->body() + 12), 16000u);
}

// Encrypted tracks: protected entries, senc / saio / saiz.
TEST(IsomWriter, EncryptedTrackBoxes)
{
    TempDir dir;
    std::string path = dir.file("enc.mp4");
    uint8_t keyId[16];
    for (int i = 0; i < 16; ++i)
        keyId[i] = uint8_t(0xA0 + i);
    {
        Writer w;
        ASSERT_EQ(w.Open(path), ZERC_OK);
        ASSERT_EQ(w.Track(ConfH264(1, 320, 240, SpsBytes(), PpsBytes()), keyId), ZERC_OK);
        ASSERT_EQ(w.Track(ConfG711(2), keyId), ZERC_OK);
        for (int i = 0; i < 3; ++i) {
            Bytes iv = {0, 0, 0, 0, 0, 0, 0, uint8_t(i)};
            Bytes vex = iv;
            // The subsample part behind the 8-byte IV: one entry with 5 clear and 95 protected
            // bytes, together the 100 bytes of the frame. The clear bytes are the length prefix
            // and the NAL header. Video thus has 16 auxiliary bytes per sample, audio just the 8
            // of the IV.
            vex.insert(vex.end(), {0, 1, 0, 5, 0, 0, 0, 95});
            ASSERT_EQ(w.Add("H264", 1, T0 + i * 40000ull, true, Frame(100, true, 1), vex), ZERC_OK);
            ASSERT_EQ(w.Add("G711", 2, T0 + i * 40000ull, true, Payload(160, 1), iv), ZERC_OK);
        }
        // an auxiliary area longer than saiz's one-byte size is refused before the sample is taken
        EXPECT_EQ(w.Add("H264", 1, T0 + 200000, true, Frame(100, true, 1), Bytes(256, 0)), E_ISOM_BAD_ARG);
        ASSERT_EQ(w.Finish(), ZERC_OK);
    }
    File f(path);
    ASSERT_TRUE(f.ok);
    auto traks = f.traks();
    ASSERT_EQ(traks.size(), 2u);
    const Box* stbl = traks[0]->path("mdia/minf/stbl");
    const Box* encv = stbl->path("stsd/encv");
    ASSERT_NE(encv, nullptr);
    // The entry is the normal 86 bytes plus avcC, with an 80-byte sinf added. Inside it frma keeps
    // the original type, avc1, that encv replaces.
    EXPECT_EQ(encv->size, 86u + encv->find("avcC")->size + 80u);
    const Box* frma = encv->path("sinf/frma");
    ASSERT_NE(frma, nullptr);
    EXPECT_EQ(f.Slice(frma->body(), 4), Bytes({'a', 'v', 'c', '1'}));
    const Box* tenc = encv->path("sinf/schi/tenc");
    ASSERT_NE(tenc, nullptr);
    // The last two of these bytes say that samples are protected and that each IV has 8 bytes; the
    // key id follows directly.
    EXPECT_EQ(f.Slice(tenc->body() + 4, 4), Bytes({0, 0, 1, 8}));
    EXPECT_EQ(f.Slice(tenc->body() + 8, 16), Bytes(keyId, keyId + 16));
    const Box* senc = stbl->find("senc");
    ASSERT_NE(senc, nullptr);
    // Flag 2 announces subsample entries, which the audio track lacks and so has 0. The count is 3
    // because the sample with 256 auxiliary bytes left no trace.
    EXPECT_EQ(f.U32(senc->body()), 2u);
    EXPECT_EQ(f.U32(senc->body() + 4), 3u);
    EXPECT_EQ(senc->size, 16u + 3u * 16u);
    const Box* saio = stbl->find("saio");
    EXPECT_EQ(saio->size, 20u);
    // The saio offset is a position in the file and must point at the first IV, which lies behind
    // the flags and the count of senc.
    EXPECT_EQ(f.U32(saio->body() + 8), senc->body() + 8);
    const Box* saiz = stbl->find("saiz");
    EXPECT_EQ(saiz->size, 17u + 3u);
    // A default size of 0 means that one size byte per sample follows, the first at offset 9. The
    // audio track states its common size 8 here and needs no table.
    EXPECT_EQ(f.data[saiz->body() + 4], 0);
    EXPECT_EQ(f.data[saiz->body() + 9], 16);
    // audio: enca, senc flags 0, saiz 17 bytes with default size 8
    const Box* astbl = traks[1]->path("mdia/minf/stbl");
    EXPECT_NE(astbl->path("stsd/enca/sinf"), nullptr);
    EXPECT_EQ(f.U32(astbl->find("senc")->body()), 0u);
    EXPECT_EQ(astbl->find("saiz")->size, 17u);
    EXPECT_EQ(f.data[astbl->find("saiz")->body() + 4], 8);
    // the first inline record is the encryption record: ue(7) "ENCV" ue(0) ue(24), key id and first IV
    const uint8_t* r = &f.data[44];
    EXPECT_EQ(r[0], 0x10);  // ue(7) = 0001000, then the first bit of 0x56
    // The fields ahead of the key id take 7 + 32 + 1 + 9 = 49 bits, padded to 56, which is 7
    // bytes. The announced length 24 is the 16-byte key id and the 8-byte IV.
    EXPECT_EQ(f.Slice(44 + 7, 16), Bytes(keyId, keyId + 16));
    EXPECT_EQ(f.Slice(44 + 23, 8), Bytes({0, 0, 0, 0, 0, 0, 0, 0}));
}

// Inline records on and no companion tracks: two consecutive flushes of one track stay two chunks
// because a record stands between them.
TEST(IsomWriter, ConsecutiveFlushesWithRecordsAreNotMerged)
{
    for (uint8_t noRecords : {0, 1}) {
        TempDir dir;
        std::string path = dir.file("n.mp4");
        std::vector<Bytes> fed;
        {
            Writer w(ISOM_BRAND_MP4, noRecords);
            ASSERT_EQ(w.Open(path), ZERC_OK);
            ASSERT_EQ(w.Track(ConfH264(1, 320, 240, SpsBytes(), PpsBytes())), ZERC_OK);
            for (int i = 0; i < 30; ++i) {
                // Sizes and contents differ from frame to frame, so a chunk offset or size that is
                // off by one sample is noticed in the comparison below.
                fed.push_back(Frame(200 + i, i % 5 == 0, uint8_t(i)));
                ASSERT_EQ(w.Add("H264", 1, T0 + i * 40000ull, i % 5 == 0, fed.back()), ZERC_OK);
            }
            ASSERT_EQ(w.Finish(), ZERC_OK);
        }
        File f(path);
        ASSERT_TRUE(f.ok);
        const Box* trak = f.traks()[0];
        uint32_t chunks = f.U32(trak->path("mdia/minf/stbl/stco")->body() + 4);
        // Thirty frames with a key frame at every fifth make six groups, cut at the key frames.
        // With records these remain six chunks; without them the groups lie end to end in the file
        // and become one.
        EXPECT_EQ(chunks, noRecords ? 1u : 6u);
        auto s = Samples(f, *trak);
        ASSERT_EQ(s.size(), fed.size());
        for (size_t i = 0; i < fed.size(); ++i)
            EXPECT_EQ(f.Slice(s[i].pos, s[i].size), fed[i]) << i;
        if (HaveTool("ffprobe")) {
            std::string err = RunCmd("ffprobe -v error -show_packets -of csv=p=0 -show_entries packet=pos,size " + Quote(path) + " 2>/dev/null");
            std::stringstream ss(err);
            std::string line;
            size_t i = 0;
            while (std::getline(ss, line) && i < s.size()) {
                // ffprobe prints the size before the position, whatever the order in the request.
                // This checks the tables with a reader that shares no code with the test's walker.
                EXPECT_EQ(line, std::to_string(s[i].size) + "," + std::to_string(s[i].pos)) << i;
                ++i;
            }
            EXPECT_EQ(i, s.size());
        }
    }
}

// With records a cut chunk is on disk at once, for a reader of the growing file in another process;
// without records (nobody follows the file) the stream's buffer keeps it.
TEST(IsomWriter, CutChunksWithRecordsReachTheFileAtOnce)
{
    for (uint8_t noRecords : {0, 1}) {
        SCOPED_TRACE(int(noRecords));
        TempDir dir;
        std::string path = dir.file("g.mp4");
        // Declared after dir, so it is destroyed first and the handle is released before the
        // folder goes away.
        Writer w(ISOM_BRAND_MP4, noRecords);
        ASSERT_EQ(w.Open(path), ZERC_OK);
        ASSERT_EQ(w.Track(ConfH264(1, 320, 240, SpsBytes(), PpsBytes())), ZERC_OK);
        // Two groups of small pictures: the second key frame cuts the first group's chunk.
        size_t firstGroup = 0;
        for (int i = 0; i < 11; ++i) {
            const Bytes frame = Frame(200, i % 10 == 0, uint8_t(i));
            if (i < 10)
                firstGroup += frame.size();
            ASSERT_EQ(w.Add("H264", 1, T0 + i * 40000ull, i % 10 == 0, frame), ZERC_OK);
        }
        struct stat st {};
        // Measured before Finish, as that would flush both variants. The first group is 10 * 200 =
        // 2000 bytes, and the eleventh sample is what cuts it.
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        if (noRecords)
            EXPECT_LT(size_t(st.st_size), firstGroup);
        else
            EXPECT_GT(size_t(st.st_size), firstGroup);
        ASSERT_EQ(w.Finish(), ZERC_OK);
    }
}

// White-box: the counter of written bytes just below 4 GiB makes the offsets need 64 bits (and the
// auxiliary data of an encrypted track a 64-bit saio).
TEST(IsomWriter, WideOffsetsAndMdatHeader)
{
    TempDir dir;
    std::string path = dir.file("w.mp4");
    const uint64_t fake = 0xFFFFFF00ull;
    uint8_t keyId[16] = {};
    {
        Writer w;
        ASSERT_EQ(w.Open(path), ZERC_OK);
        ASSERT_EQ(w.Track(ConfG711(1), keyId), ZERC_OK);
        // Set before the first sample, 256 bytes below 4 GiB, so the first chunk still starts
        // below the border and later ones above it. The real file stays small, so the stored
        // offsets do not match positions in it and samples cannot be read back through them.
        ISOM_Test_SetBytesWritten(w.h, fake);
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(w.Add("G711", 1, T0 + i * 100000ull, true, Payload(160, 1), Bytes(8, uint8_t(i))), ZERC_OK);
        ASSERT_EQ(w.Finish(), ZERC_OK);
    }
    Bytes d = ReadFile(path);
    ASSERT_GT(d.size(), 44u);
    // The 64-bit header starts 8 bytes earlier than the short one, over the free box. A size of 1
    // refers to the 64-bit size behind the type, at byte 36, and the content still starts at 28 +
    // 16 = 44.
    EXPECT_EQ(Bytes(d.begin() + 28, d.begin() + 36), Bytes({0, 0, 0, 1, 'm', 'd', 'a', 't'}));
    const uint64_t total = Be64(&d[36]) + 28;
    EXPECT_GT(total - 36, 0xFFFFFFFFull);
    // moov lies right behind the real chunks: find it by type and walk it
    size_t at = 0;
    // The size in mdat points far past the end of this small file, so a walk from the start would
    // fail. Comparing the size with the rest of the file keeps a chance "moov" in the payload from
    // being taken for the box.
    for (size_t i = 44; i + 8 < d.size(); ++i)
        if (std::memcmp(&d[i + 4], "moov", 4) == 0 && Be32(&d[i]) == d.size() - i) {
            at = i;
            break;
        }
    ASSERT_NE(at, 0u);
    bool ok = true;
    auto top = Walk(d, at, d.size(), &ok);
    ASSERT_TRUE(ok);
    const Box* stbl = top[0].find("trak")->path("mdia/minf/stbl");
    ASSERT_NE(stbl->find("co64"), nullptr);
    EXPECT_EQ(stbl->find("stco"), nullptr);
    const Box* co64 = stbl->find("co64");
    uint32_t chunks = Be32(&d[co64->body() + 4]);
    ASSERT_GT(chunks, 1u);
    EXPECT_EQ(co64->size, 16u + 8u * chunks);
    // Checks both sides of the border: the first offset would fit 32 bits, the last does not, and
    // a single one of that kind moves the whole table to co64.
    EXPECT_LT(Be64(&d[co64->body() + 8]), 0x100000000ull);
    EXPECT_GT(Be64(&d[co64->body() + 8 + 8 * (chunks - 1)]), 0xFFFFFFFFull);
    const Box* saio = stbl->find("saio");
    ASSERT_NE(saio, nullptr);
    EXPECT_EQ(saio->size, 24u);
    EXPECT_EQ(d[saio->body()], 1);  // version 1: 64-bit offset
    EXPECT_GT(Be64(&d[saio->body() + 8]), 0xFFFFFFFFull);
}

// A real file past 4 GiB (tmpfs when it has room, else the temp folder).
TEST(IsomWriterSlow, FilePast4GiB)
{
    const char* base = "/dev/shm";
    TempDir dir(access(base, W_OK) == 0 ? base : nullptr);
    std::string path = dir.file("big.mp4");
    const size_t frame = 4 << 20;
    Bytes payload = Frame(frame, true, 3);
    // 1024 frames of 4 MiB make 4 GiB; four more make sure that the last frame starts above the
    // border.
    int frames = int((4ull << 30) / frame) + 4;
    {
        Writer w;
        ASSERT_EQ(w.Open(path), ZERC_OK);
        ASSERT_EQ(w.Track(ConfH264(1, 320, 240, SpsBytes(), PpsBytes())), ZERC_OK);
        for (int i = 0; i < frames; ++i) {
            ZRESULT r = w.Add("H264", 1, T0 + i * 40000ull, true, payload);
            // A write error here means a lack of space, not a fault of the writer, so the test is
            // skipped; other errors fail it.
            if (r == E_ISOM_WRITE)
                GTEST_SKIP() << "not enough room for a 4 GiB file";
            ASSERT_EQ(r, ZERC_OK);
        }
        ASSERT_EQ(w.Finish(), ZERC_OK);
    }
    std::FILE* fp = std::fopen(path.c_str(), "rb");
    uint8_t head[44];
    ASSERT_EQ(std::fread(head, 1, 44, fp), 44u);
    std::fclose(fp);
    EXPECT_EQ(Bytes(head + 28, head + 36), Bytes({0, 0, 0, 1, 'm', 'd', 'a', 't'}));
    if (HaveTool("ffprobe")) {
        std::string out = RunCmd("ffprobe -v error -select_streams v -show_entries packet=pos -of csv=p=0 " +
                              Quote(path) + " 2>/dev/null | awk 'END { print NR \" \" $1 }'");
        std::stringstream ss(out);
        uint64_t count = 0, lastPos = 0;
        ss >> count >> lastPos;
        EXPECT_EQ(count, uint64_t(frames));
        EXPECT_GT(lastPos, 0xFFFFFFFFull);
    }
}

// Disk full while a chunk is written: 0x80060005 and the file is closed.
// The same samples handed over whole and as slices (cut at changing places, empty slices included), with
// chunks both below and above the size written past the stream buffer, give the same file. A slice list
// that does not add up to the record's size is refused and leaves the file as it was.
TEST(IsomWriter, SlicedSamplesAndLargeChunksGiveTheSameFile)
{
    TempDir dir;
    // A lambda without a result, as the ASSERT macros need. A failure in it ends just this call,
    // which is why both files are checked again below.
    auto write = [](const std::string& path, bool sliced) {
        Writer w;
        ASSERT_EQ(w.Open(path), ZERC_OK);
        ASSERT_EQ(w.Track(ConfH264(1, 320, 240, SpsBytes(), PpsBytes())), ZERC_OK);
        ASSERT_EQ(w.Track(ConfG711(2)), ZERC_OK);
        uint32_t lo = 0, hi = 0;
        for (int i = 0; i < 300; ++i) {
            // groups of 25 pictures; every third group large enough for chunks of more than 64 KiB
            const bool key = i % 25 == 0;
            const Bytes frame = Frame((i / 25) % 3 == 2 ? 9000 + i : 200 + i, key, uint8_t(i));
            const uint64_t t = T0 + i * 40000ull;
            if (!sliced) {
                ASSERT_EQ(w.Add("H264", 1, t, key, frame), ZERC_OK);
            } else {
                Bytes rec = SampleHeader("H264", 1, uint32_t(t / 1000000), uint32_t(t % 1000000), key,
                                         uint32_t(frame.size()), {});
                // The list starts with an empty slice. The steps for i = 0 are 1, 6, 31, 156 and
                // then 781, cut down to the 6 bytes left of a 200-byte frame. The added 1 keeps a
                // step from becoming 0, which would loop forever.
                std::vector<isom::SampleSlice> slices{{frame.data(), 0}};
                for (size_t at = 0, step = 1 + i % 7; at < frame.size(); at += step, step = step * 5 % 4093 + 1)
                    slices.push_back({frame.data() + at, std::min(step, frame.size() - at)});
                // Without its last slice, which is never empty, the list falls short of the size
                // in the record. The right list must work directly afterwards, and the comparison
                // of the files shows that the refused one left nothing behind.
                std::vector<isom::SampleSlice> wrong(slices.begin(), slices.end() - 1);
                ASSERT_EQ(isom::AddSampleSlices(w.h, rec.data(), wrong.data(), wrong.size(), &lo, &hi), E_ISOM_BAD_ARG);
                ASSERT_EQ(isom::AddSampleSlices(w.h, rec.data(), slices.data(), slices.size(), &lo, &hi), ZERC_OK);
            }
            ASSERT_EQ(w.Add("G711", 2, t, true, Payload(320, uint8_t(i))), ZERC_OK);
        }
        ASSERT_EQ(w.Finish(), ZERC_OK);
    };
    const std::string whole = dir.file("whole.mp4"), sliced = dir.file("sliced.mp4");
    write(whole, false);
    write(sliced, true);
    File a(whole), b(sliced);
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(b.ok);
    ASSERT_GE(a.top.size(), 5u);
    ASSERT_EQ(a.top[4].size, 48u);
    // Makes sure the large groups were really written. Four of the twelve groups have frames of
    // 9000 bytes or more, so at least 900,000 bytes are expected.
    ASSERT_GT(a.data.size(), 3u * 25 * 9000);
    // rect holds the wall clock at the first sample: the two files may have been started a second apart
    for (File* f : {&a, &b})
        std::fill_n(f->data.begin() + long(f->top[4].offset + 40), 4, 0);
    EXPECT_TRUE(a.data == b.data);
}

TEST(IsomWriter, DiskFull)
{
    TempDir dir;
    std::string mnt = dir.file("small");
    mkdir(mnt.c_str(), 0700);
    // Mounting needs privileges; without them /dev/full, which fails writes for lack of space,
    // takes its place.
    bool mounted = mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=256k") == 0;
    std::string path = mounted ? mnt + "/full.mp4" : "/dev/full";
    if (!mounted && access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no small tmpfs and no /dev/full";
    ZRESULT last = ZERC_OK;
    {
        Writer w;
        ASSERT_EQ(w.Open(path), ZERC_OK);
        ASSERT_EQ(w.Track(ConfH264(1, 320, 240, SpsBytes(), PpsBytes())), ZERC_OK);
        int i = 0;
        // The error shows up when a chunk is written, not at a fixed sample, so samples are added
        // until one fails, with 400 as the upper bound. Afterwards the file is closed, and both
        // Add and Finish report that there is none.
        for (; i < 400 && last == ZERC_OK; ++i)
            last = w.Add("H264", 1, T0 + i * 40000ull, true, Frame(20000, true, uint8_t(i)));
        EXPECT_EQ(last, E_ISOM_WRITE);
        EXPECT_EQ(w.Add("H264", 1, T0 + i * 40000ull, true, Frame(100, true, 1)), E_ISOM_NO_FILE);
        EXPECT_EQ(w.Finish(), E_ISOM_NO_FILE);
    }
    // Runs after the block above has released the writer, since a file still open would keep the
    // mount busy.
    if (mounted)
        umount(mnt.c_str());
}

TEST(IsomWriter, BitWriterAndHelpers)
{
    TempDir dir;
    std::string p = dir.file("bits");
    std::FILE* fp = std::fopen(p.c_str(), "wb");
    H264BaseBs bs{0, 0, fp};
    // The return value is the number of bits written. An Exp-Golomb code for v is v + 1 in binary
    // behind one zero fewer than it has digits: 3 becomes 4, or 100, with two zeros ahead, 5 bits.
    // With the 3 plain bits the offset is 9, and alignment takes it to 16.
    EXPECT_EQ(H264BaseBs_PutVLCCode(&bs, 0), 1u);   // 1
    EXPECT_EQ(H264BaseBs_PutVLCCode(&bs, 3), 5u);   // 00100
    H264BaseBs_PutBits(&bs, 0x5, 3);                 // 101
    EXPECT_EQ(H264BsBase_GetBsOffset(&bs), 9u);
    H264BsBase_ByteAlignWithZeros(&bs);
    EXPECT_EQ(H264BsBase_GetBsOffset(&bs), 16u);
    EXPECT_EQ(H264BsBase_GetBsSize(&bs), 2u);
    // The stream may still hold the bytes in its buffer, so it is closed before the file is read.
    std::fclose(fp);
    EXPECT_EQ(ReadFile(p), Bytes({0x92, 0x80}));  // 1 00100 10 | 1 0000000

    const uint8_t vo[] = {0xFF, 0, 0, 1, 0xB5, 0, 0, 1, 0xB6, 7};
    // The start code 00 00 01 B5 at index 1 is passed over; the result points at the first byte of
    // 00 00 01 B6, at index 5. Three bytes cannot hold a start code with its type, so the answer
    // is null.
    EXPECT_EQ(ISOM_MPEG_StripVideoData(vo, sizeof vo), vo + 5);
    EXPECT_EQ(ISOM_MPEG_StripVideoData(vo, 3), nullptr);
    uint8_t v[4];
    ISOM_GetVersionInfo(&v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(Bytes(v, v + 4), Bytes({3, 6, 0, 0}));
    EXPECT_EQ(ISOM_QueryMoovUdtaBoxSize(), 17u + 24u);
    // 4295 / 2^32 approximates 1 / 10^6 from below
    EXPECT_EQ(isom::ScaleMicro(1000000, 300 * 4295), 299u);
    EXPECT_EQ(isom::ScaleMicro(40000, 300 * 4295), 11u);
    EXPECT_EQ(isom::ScaleMicro(1000000, 8000 * 4295), 7999u);
}

}  // namespace
