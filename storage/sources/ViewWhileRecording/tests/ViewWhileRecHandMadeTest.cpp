// The growing-file reader over hand-made record sequences, for the rules a composer's file does not show
// on its own: ties between tracks, unusable companion samples, parameter-set configurations (also
// damaged ones), stored metadata, encrypted HEVC length fields, and seeks through the C interface.

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>

#include "GrowingTestSupport.h"
#include "PacketTestSupport.h"
#include "Track.h"

using namespace growingtest;
using readertest::Bytes;
using readertest::TempDir;

namespace {

void UE(packettest::Bits& b, uint32_t v)
{
    uint64_t x = uint64_t(v) + 1;
    int len = 0;
    while ((x >> (len + 1)) != 0)
        ++len;
    b.Put(0, len);
    b.Put(x, len + 1);
}

uint32_t Code(const char* c) { return uint32_t(uint8_t(c[0])) | uint32_t(uint8_t(c[1])) << 8 | uint32_t(uint8_t(c[2])) << 16 | uint32_t(uint8_t(c[3])) << 24; }

void Be32(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}); }

// A companion sample carrying the camera header of a packet (tag, key flag, time).
Bytes Companion(const char* tag, bool key, uint32_t sec, uint16_t ms)
{
    const bool audio = std::strcmp(tag, "PCMA") == 0;
    auto p = packettest::MakePacket(tag, key, sec, ms, Bytes(4, 0), audio ? mediatest::AudioWord(8000, 1, 160) : Bytes{});
    Bytes c(8, 0);
    Be32(c, p->headerLength);
    Be32(c, 0);
    c.insert(c.end(), p->buffer, p->buffer + p->headerLength);
    return c;
}

// A length-prefixed sample of NAL units.
Bytes Nals(std::initializer_list<Bytes> units)
{
    Bytes s;
    for (const Bytes& u : units) {
        Be32(s, uint32_t(u.size()));
        s.insert(s.end(), u.begin(), u.end());
    }
    return s;
}

// The media data of a recording being written: an mdat header without size, then record pairs.
class HandFile {
public:
    HandFile() : m_bytes({0, 0, 0, 0, 'm', 'd', 'a', 't'}) {}

    void Record(uint32_t type, const char* code, const std::vector<uint32_t>& sizes, const Bytes& config = {},
                uint16_t w = 64, uint16_t h = 48)
    {
        packettest::Bits b;
        UE(b, type);
        b.Put(Code(code), 32);
        UE(b, uint32_t(sizes.size()));
        for (uint32_t s : sizes)
            UE(b, s);
        if (std::strncmp(code, "KORV", 4) != 0) {
            UE(b, uint32_t(config.size()));
            if (type == 0)
                UE(b, w), UE(b, h);
        }
        m_bytes.insert(m_bytes.end(), b.bytes().begin(), b.bytes().end());
        m_bytes.insert(m_bytes.end(), config.begin(), config.end());
    }
    // A stream chunk and its companion chunk.
    void Pair(uint32_t type, const char* code, const std::vector<std::pair<Bytes, Bytes>>& samples, const Bytes& config = {})
    {
        std::vector<uint32_t> sizes, companionSizes;
        for (const auto& s : samples)
            sizes.push_back(uint32_t(s.second.size())), companionSizes.push_back(uint32_t(s.first.size()));
        Record(type, code, sizes, config);
        for (const auto& s : samples)
            m_bytes.insert(m_bytes.end(), s.second.begin(), s.second.end());
        Record(5, "KORV", companionSizes);
        for (const auto& s : samples)
            m_bytes.insert(m_bytes.end(), s.first.begin(), s.first.end());
    }
    void Encryption(const char* code, const uint8_t iv[8])
    {
        Bytes config(16, 0xEE);
        config.insert(config.end(), iv, iv + 8);
        Record(7, code, {}, config);
        Record(5, "KORV", {});
    }
    void Finish() { m_bytes.insert(m_bytes.end(), {0, 0, 0, 8, 's', 'k', 'i', 'p'}); }
    std::string Write(const TempDir& dir, const std::string& name) const
    {
        std::string path = dir.file(name);
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(m_bytes.data(), 1, m_bytes.size(), f);
        std::fclose(f);
        return path;
    }

private:
    Bytes m_bytes;
};

const Bytes kSps = {0x67, 0x42, 0x00, 0x1E, 0xAB}, kPps1 = {0x68, 0xCE, 0x01}, kPps2 = {0x68, 0xCE, 0x02, 0x03};
const Bytes kIdr = {0x65, 0x88, 0x84, 0x00, 0x10}, kSlice = {0x41, 0x9A, 0x02};

// avcC from its seventh byte: SPS, PPS count, PPSs.
Bytes AvcConfig(const std::vector<Bytes>& pps, int ppsLengthSlack = 0)
{
    Bytes c = {0, uint8_t(kSps.size())};
    c.insert(c.end(), kSps.begin(), kSps.end());
    c.push_back(uint8_t(pps.size()));
    for (const Bytes& p : pps) {
        c.push_back(0);
        c.push_back(uint8_t(p.size() + size_t(ppsLengthSlack)));
        c.insert(c.end(), p.begin(), p.end());
    }
    return c;
}

Bytes StartCodes(std::initializer_list<Bytes> units)
{
    Bytes s;
    for (const Bytes& u : units) {
        s.insert(s.end(), {0, 0, 0, 1});
        s.insert(s.end(), u.begin(), u.end());
    }
    return s;
}

}  // namespace

TEST(GrowingHandMade, TiesCompanionsAndStoredMetadata)
{
    HandFile f;
    // H264 (code 0x34363248) is written first, G711 (0x31313747) second, at the same times: G711 first.
    f.Pair(0, "H264",
           {{Companion("h264", true, 100, 0), Nals({kIdr})},
            {Bytes(19, 0), Nals({kSlice})},  // no usable header: dropped with its sample
            {Companion("h264", false, 100, 80), Nals({kSlice})}},
           AvcConfig({kPps1, kPps2}));
    f.Pair(1, "G711", {{Companion("PCMA", true, 100, 0), Bytes(160, 0xD5)}, {Companion("PCMA", true, 100, 80), Bytes(160, 0x55)}},
           {'A', 'L', 'A', 'W'});
    f.Pair(3, "METX", {{Companion("metj", true, 100, 40), Bytes{'{', '}'}}});
    f.Finish();
    TempDir dir;
    const std::string path = f.Write(dir, "hand.mp4");
    Handle h(path);
    ASSERT_TRUE(h);
    ZRESULT last = 0;
    auto got = ReadAll(h.h, &last);
    EXPECT_EQ(last, S_ZERC_VWR_FINISHED);
    ASSERT_EQ(got.size(), 5u);
    const std::vector<std::pair<uint32_t, uint64_t>> want = {{MEDIA_CODEC_G711A, 100000}, {MEDIA_CODEC_H264, 100000},
                                                             {MEDIA_CODEC_METJ, 100040}, {MEDIA_CODEC_G711A, 100080},
                                                             {MEDIA_CODEC_H264, 100080}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].codec, want[i].first) << i;
        EXPECT_EQ(TimeMs(got[i]), want[i].second) << i;
    }
    EXPECT_EQ(got[1].payload, StartCodes({kIdr}));
    EXPECT_EQ(got[4].payload, StartCodes({kSlice}));
    EXPECT_EQ(got[2].payload, (Bytes{'{', '}'}));  // METX: as stored

    // Backwards the lower track code also goes first.
    ASSERT_EQ(ViewWhileRec_SetBackward(h.h, 1), 0);
    EXPECT_EQ(ViewWhileRec_Seek(h.h, ~0ull), S_ZERC_VWR_FINISHED);
    auto back = ReadAll(h.h, &last);
    EXPECT_EQ(last, E_ZERC_VWR_04);
    ASSERT_EQ(back.size(), 5u);
    EXPECT_EQ(back[0].codec, uint32_t(MEDIA_CODEC_G711A));
    EXPECT_EQ(back[1].codec, uint32_t(MEDIA_CODEC_H264));

    // The configuration in start-code form: one SPS, two PPS; the G711 law as the audio code.
    const uint8_t* vc = nullptr;
    const uint8_t* ac = nullptr;
    uint32_t vl = 0, vcode = 0, al = 0, acode = 0;
    uint16_t w = 0, hh = 0;
    ASSERT_EQ(ViewWhileRec_GetTrackCI(h.h, &vc, &vl, &vcode, &w, &hh, &ac, &al, &acode), 0);
    EXPECT_EQ(Bytes(vc, vc + vl), StartCodes({kSps, kPps1, kPps2}));
    EXPECT_EQ(acode, Code("ALAW"));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(hh, 48);
}

TEST(GrowingHandMade, SeeksThroughTheInterface)
{
    HandFile f;
    f.Pair(1, "G711", {{Companion("PCMA", true, 200, 0), Bytes(8, 1)}, {Companion("PCMA", true, 200, 20), Bytes(8, 2)},
                       {Companion("PCMA", true, 200, 40), Bytes(8, 3)}});
    TempDir dir;
    const std::string path = f.Write(dir, "seek.mp4");
    _TMediaDataPacketInfoV3* p = nullptr;
    {
        // Backwards before the first packet: the seek waits, every packet request says there is none.
        Handle h(path);
        ASSERT_EQ(ViewWhileRec_SetBackward(h.h, 1), 0);
        EXPECT_EQ(ViewWhileRec_Seek(h.h, 199000), S_ZERC_VWR_NOTHING_NEW);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ViewWhileRec_OutputRawPacket(h.h, &p), E_ZERC_VWR_04);
        // After the newest: nothing new, then the newest.
        EXPECT_EQ(ViewWhileRec_Seek(h.h, 300000), S_ZERC_VWR_NOTHING_NEW);
        ASSERT_EQ(ViewWhileRec_OutputRawPacket(h.h, &p), 0);
        EXPECT_EQ(p->milliseconds, 40u);
        // Exactly onto a packet, and between two (the later one comes first).
        ASSERT_EQ(ViewWhileRec_Seek(h.h, 200020), 0);
        ASSERT_EQ(ViewWhileRec_OutputRawPacket(h.h, &p), 0);
        EXPECT_EQ(p->milliseconds, 20u);
        ASSERT_EQ(ViewWhileRec_Seek(h.h, 200010), 0);
        ASSERT_EQ(ViewWhileRec_OutputRawPacket(h.h, &p), 0);
        EXPECT_EQ(p->milliseconds, 20u);
    }
    {
        // Forwards after the newest: pending until the packet is recorded.
        Handle h(path);
        EXPECT_EQ(ViewWhileRec_Seek(h.h, 200060), S_ZERC_VWR_NOTHING_NEW);
        EXPECT_EQ(ViewWhileRec_OutputRawPacket(h.h, &p), S_ZERC_VWR_NOTHING_NEW);
        HandFile more;
        more.Pair(1, "G711", {{Companion("PCMA", true, 200, 60), Bytes(8, 4)}});
        FILE* out = std::fopen(path.c_str(), "ab");
        const std::string extra = more.Write(dir, "more.mp4");
        Bytes tail = isomtest::ReadFile(extra);
        std::fwrite(tail.data() + 8, 1, tail.size() - 8, out);  // without its own mdat header
        std::fclose(out);
        ASSERT_EQ(ViewWhileRec_OutputRawPacket(h.h, &p), 0);
        EXPECT_EQ(p->milliseconds, 60u);
        EXPECT_EQ(ViewWhileRec_OutputRawPacket(h.h, &p), S_ZERC_VWR_NOTHING_NEW);
    }
}

TEST(GrowingHandMade, DamagedConfigurationsAreRefused)
{
    // Lengths that run past the configuration: the track has no configuration, its samples still play.
    for (int slack : {1, 200}) {
        HandFile f;
        f.Pair(0, "H264", {{Companion("h264", true, 300, 0), Nals({kIdr})}}, AvcConfig({kPps1}, slack));
        f.Finish();
        TempDir dir;
        Handle h(f.Write(dir, "bad.mp4"));
        const uint8_t* vc = reinterpret_cast<const uint8_t*>(1);
        const uint8_t* ac = nullptr;
        uint32_t vl = 9, vcode = 0, al = 0, acode = 0;
        uint16_t w = 0, hh = 0;
        ASSERT_EQ(ViewWhileRec_GetTrackCI(h.h, &vc, &vl, &vcode, &w, &hh, &ac, &al, &acode), 0);
        EXPECT_EQ(vcode, Code("H264"));
        EXPECT_EQ(vl, 0u) << slack;
        auto got = ReadAll(h.h);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].payload, StartCodes({kIdr}));
    }
}

TEST(GrowingHandMade, EncryptedHevcLengthFields)
{
    const uint8_t key[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    const uint8_t iv[8] = {0, 0, 0, 0, 0, 0, 0, 0xFE};
    const Bytes vps = {0x40, 0x01, 0x0C}, slice1 = {0x26, 0x01, 0xAF, 0x11, 0x22}, slice2 = {0x02, 0x01, 0xD0};
    const Bytes clear[2] = {Nals({vps, slice1}), Nals({slice2})};
    KRVN::SDK::Quillon2::CipherState cipher(key);
    uint8_t counter[8];
    std::memcpy(counter, iv, 8);
    std::vector<std::pair<Bytes, Bytes>> samples;
    for (int i = 0; i < 2; ++i) {
        Bytes s = clear[i];
        cipher.SetIv(counter);
        cipher.BeginSample();
        cipher.Encrypt(s.data(), s.data(), s.size());  // the whole sample, length fields included
        cipher.Advance();
        std::memcpy(counter, cipher.iv(), 8);
        samples.push_back({Companion("h265", i == 0, 400, uint16_t(40 * i)), s});
    }
    HandFile f;
    f.Encryption("ENCV", iv);
    f.Pair(0, "HEVC", samples, {0});  // no arrays
    f.Finish();
    TempDir dir;
    const std::string path = f.Write(dir, "hevc.mp4");
    {
        Handle h(path);
        auto raw = ReadAll(h.h);
        EXPECT_EQ(ViewWhileRec_IsEncrypted(h.h), 1u);
        ASSERT_EQ(raw.size(), 2u);
        EXPECT_EQ(raw[0].payload, samples[0].second);  // as stored without a key
    }
    Handle h(path);
    ASSERT_EQ(ViewWhileRec_SetDecryptionKey(h.h, key, 16), 0);
    auto got = ReadAll(h.h);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].payload, StartCodes({vps, slice1}));
    EXPECT_EQ(got[1].payload, StartCodes({slice2}));
}

namespace {

Bytes RawDeflate(const Bytes& in)
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&z, uLong(in.size())));
    z.next_in = const_cast<uint8_t*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

}  // namespace

TEST(GrowingHandMade, DeflatedMetadataAndTheInflationCap)
{
    std::string text = "application/vnd.korvane.deflate";
    Bytes config(text.begin(), text.end());
    config.push_back(0);
    text = "text/vnd.korvane.metj";
    config.insert(config.end(), text.begin(), text.end());
    config.push_back(0);
    const std::string json = "{\"UtcTime\":500}";
    const Bytes small = RawDeflate(Bytes(json.begin(), json.end()));
    const Bytes bomb = RawDeflate(Bytes((16u << 20) + 1, '0'));  // one byte past the cap
    HandFile f;
    f.Pair(3, "METT",
           {{Companion("metj", true, 500, 0), small}, {Companion("metj", true, 500, 10), bomb},
            {Companion("metj", true, 500, 20), small}},
           config);
    f.Finish();
    TempDir dir;
    Handle h(f.Write(dir, "mett.mp4"));
    _TMediaDataPacketInfoV3* p = nullptr;
    ASSERT_EQ(ViewWhileRec_OutputRawPacket(h.h, &p), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p->buffer + p->headerLength), p->payloadLength), json);
    EXPECT_EQ(ViewWhileRec_OutputRawPacket(h.h, &p), E_ZERC_VWR_03);
    ASSERT_EQ(ViewWhileRec_OutputRawPacket(h.h, &p), 0);
    EXPECT_EQ(p->milliseconds, 20u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p->buffer + p->headerLength), p->payloadLength), json);
    EXPECT_EQ(ViewWhileRec_OutputRawPacket(h.h, &p), S_ZERC_VWR_FINISHED);
}
