// Inline records read back: the record of a one-sample H.264 chunk bit for bit beside the writer's,
// Exp-Golomb limits, records cut short (not complete yet), box headers.

#include <gtest/gtest.h>

#include "IsomMediaSupport.h"
#include "PacketTestSupport.h"
#include "ViewWhileRecCookie.h"
#include "isom_internal.h"

using isomtest::Bytes;
using isomtest::TempDir;
using namespace KRVN::SDK::ViewWhileRecording;

namespace {

// ue(v) for the hand-made records.
void UE(packettest::Bits& b, uint32_t v)
{
    uint64_t x = uint64_t(v) + 1;
    int len = 0;
    while ((x >> (len + 1)) != 0)
        ++len;
    b.Put(0, len);
    b.Put(x, len + 1);
}

Bytes Aligned(const packettest::Bits& b) { return b.bytes(); }  // Put pads the last byte with zero bits

std::string WriteFile(const TempDir& dir, const std::string& name, const Bytes& bytes)
{
    std::string path = dir.file(name);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

constexpr uint32_t kH264 = 0x34363248u;  // "H264" as the writer holds it
static_assert(kKorv == 0x56524F4Bu, "the companion track's code as the writer holds it");

}  // namespace

TEST(ViewWhileRecCookie, OneSampleH264ChunkBitForBit)
{
    packettest::Bits b;
    UE(b, 0);
    b.Put(kH264, 32);
    UE(b, 1);
    UE(b, 1000);
    UE(b, 0);
    UE(b, 640);
    UE(b, 360);
    Bytes want = Aligned(b);

    // The writer's record of the same chunk (not the track's first: no configuration).
    isom::Writer w;
    isom::Track t;
    t.type = isom::kVideo;
    t.fourcc = isom::FourCC("H264");
    t.width = 640, t.height = 360;
    t.codecInfo.assign(30, 7);
    t.start = {100, 0};
    isom::PendingChunk c;
    c.first = {101, 0};
    c.sizes = {1000};
    c.count = 1;
    isom::ByteSink out;
    isom::ISOM_WriteViewWhileRec(w, t, c, 1, out);
    EXPECT_EQ(out.bytes, want);

    TempDir dir;
    Bytes file = want;
    file.resize(file.size() + 1000, 0x5A);
    std::string path = WriteFile(dir, "r", file);
    DataReader r(path);
    ViewWhileRecCookie k;
    ReadViewWhileRecCookie(r, k);
    EXPECT_EQ(k.typeMask, 0x01);
    EXPECT_EQ(k.trackCode, kH264);
    EXPECT_EQ(k.sampleCount, 1u);
    EXPECT_EQ(*k.sampleSizes, std::vector<uint32_t>{1000});
    EXPECT_EQ(k.configLength, 0u);
    EXPECT_EQ(k.width, 640);
    EXPECT_EQ(k.height, 360);
    EXPECT_EQ(k.dataStart, want.size());
    EXPECT_EQ(k.nextRecord, want.size() + 1000);
    EXPECT_EQ(r.Position(), want.size());
}

TEST(ViewWhileRecCookie, RecordShapes)
{
    struct Case {
        const char* what;
        uint32_t type, code;
        std::vector<uint32_t> sizes;
        uint32_t config;  // ~0u: no field (KORV)
        uint8_t mask;
    } cases[] = {
        {"audio with configuration", 1, 0x31313747u, {160, 160}, 4, 0x02},
        {"companion has no configuration field", 5, kKorv, {30, 31}, ~0u, 0x20},
        {"encryption record", 7, 0x56434E45u, {}, 24, 0x80},
        {"type above 7 keeps no mask bit", 9, 0x31313747u, {1}, 0, 0x00},
        {"largest sizes", 1, 0x31313747u, {0xFFFFFFFEu, 0xFFFFFFFEu}, 0, 0x02},
    };
    TempDir dir;
    for (const Case& k : cases) {
        packettest::Bits b;
        UE(b, k.type);
        b.Put(k.code, 32);
        UE(b, uint32_t(k.sizes.size()));
        for (uint32_t s : k.sizes)
            UE(b, s);
        if (k.config != ~0u)
            UE(b, k.config);
        Bytes bytes = Aligned(b);
        size_t head = bytes.size();
        bytes.resize(head + (k.config == ~0u ? 0 : k.config), 1);
        DataReader r(WriteFile(dir, "s", bytes));
        ViewWhileRecCookie c;
        ReadViewWhileRecCookie(r, c);
        EXPECT_EQ(c.typeMask, k.mask) << k.what;
        EXPECT_EQ(c.trackCode, k.code) << k.what;
        EXPECT_EQ(*c.sampleSizes, k.sizes) << k.what;
        EXPECT_EQ(c.configLength, k.config == ~0u ? 0u : k.config) << k.what;
        uint64_t sum = 0;
        for (uint32_t s : k.sizes)
            sum += s;
        EXPECT_EQ(c.dataStart, head + c.configLength) << k.what;
        EXPECT_EQ(c.nextRecord, c.dataStart + sum) << k.what;
    }
}

TEST(ViewWhileRecCookie, CodesNoWriterMakesAndRecordsCutShort)
{
    TempDir dir;
    // 31 leading zeros is the longest code; 32 throw.
    {
        packettest::Bits b;
        b.Put(0, 31);
        b.Put(1, 1);
        b.Put(0x7FFFFFFFu, 31);
        b.Put(0, 8);
        DataReader r(WriteFile(dir, "a", b.Words()));
        uint64_t cache = 0;
        uint32_t count = 0;
        EXPECT_EQ(GetUE(r, cache, count), 0xFFFFFFFEu);
    }
    {
        packettest::Bits b;
        b.Put(0, 32);
        b.Put(1, 1);
        b.Put(0, 31);
        DataReader r(WriteFile(dir, "b", b.Words()));
        ViewWhileRecCookie c;
        EXPECT_THROW(ReadViewWhileRecCookie(r, c), ViewWhileRecException);
    }
    // A sample count the rest of the file cannot hold sizes nothing: the read runs into the end of the data.
    {
        packettest::Bits b;
        UE(b, 1);
        b.Put(0x31313747u, 32);
        UE(b, 0xFFFFFFF0u);
        UE(b, 1);
        DataReader r(WriteFile(dir, "c", b.Words()));
        ViewWhileRecCookie c;
        EXPECT_THROW(ReadViewWhileRecCookie(r, c), IOException);
    }
    // Cut anywhere inside a record: the reader's I/O exception (not complete yet), then complete once it grows.
    packettest::Bits b;
    UE(b, 0);
    b.Put(kH264, 32);
    UE(b, 3);
    for (uint32_t s : {5000u, 6000u, 70000u})
        UE(b, s);
    UE(b, 25);
    UE(b, 1920);
    UE(b, 1080);
    Bytes whole = Aligned(b);
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        std::string path = WriteFile(dir, "cut", Bytes(whole.begin(), whole.begin() + long(cut)));
        DataReader r(path);
        ViewWhileRecCookie c;
        EXPECT_THROW(ReadViewWhileRecCookie(r, c), IOException) << "cut at " << cut;
        FILE* f = std::fopen(path.c_str(), "ab");
        std::fwrite(whole.data() + cut, 1, whole.size() - cut, f);
        std::fclose(f);
        r.SetPosition(0);
        ReadViewWhileRecCookie(r, c);
        EXPECT_EQ(c.width, 1920) << "cut at " << cut;
        EXPECT_EQ(c.dataStart, whole.size() + 25);
    }
}

TEST(ViewWhileRecCookie, BoxHeaders)
{
    Bytes b = {0, 0, 0, 16, 'f', 'r', 'e', 'e', 0, 0, 0, 0, 0, 0, 0, 0,          // 16-byte box
               0, 0, 0, 1, 'm', 'd', 'a', 't', 0, 0, 0, 1, 0, 0, 0, 0,             // 64-bit size
               0, 0, 0, 40, 'u', 'u', 'i', 'd'};
    b.resize(b.size() + 16, 0xCC);
    TempDir dir;
    DataReader r(WriteFile(dir, "boxes", b));
    Atom a;
    ReadAtom(r, a);
    EXPECT_EQ(std::string(a.type, 4), "free");
    EXPECT_EQ(a.start, 0u);
    EXPECT_EQ(a.end, 16u);
    r.SetPosition(a.end);
    ReadAtom(r, a);
    EXPECT_EQ(std::string(a.type, 4), "mdat");
    EXPECT_EQ(a.size, uint64_t(1) << 32);
    EXPECT_EQ(a.end, 16 + (uint64_t(1) << 32));
    EXPECT_EQ(r.Position(), 32u);
    r.SetPosition(32);
    ReadAtom(r, a);
    EXPECT_EQ(std::string(a.type, 4), "uuid");
    EXPECT_EQ(r.Position(), 32u + 8 + 16);
    EXPECT_THROW(ReadAtom(r, a), IOException);
}

TEST(ViewWhileRecCookie, DataReaderFailures)
{
    TempDir dir;
    EXPECT_THROW(DataReader(dir.file("missing")), IOException);
    DataReader r(WriteFile(dir, "small", Bytes{1, 2, 3}));
    uint8_t buf[4];
    EXPECT_THROW(r.GetData(buf, 4), IOException);
    EXPECT_EQ(r.Position(), 0u);
    r.GetData(buf, 3);
    EXPECT_EQ(buf[2], 3);
    EXPECT_EQ(r.Available(), 0u);
    r.SetPosition(100);
    EXPECT_EQ(r.Available(), 0u);
}
