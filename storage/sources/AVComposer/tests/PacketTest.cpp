// Packet record layout, header decoding, packet blocks and reference counting.

#include <gtest/gtest.h>

#include <cstddef>
#include <thread>

#include "PacketTestSupport.h"

using namespace packettest;

namespace {

using R = _TMediaDataPacketInfoV3;
// These checks pin the record's binary layout, so adding, moving or resizing a field stops the
// build. The numbers assume 8-byte pointers: buffer takes bytes 0 to 7, and polygonWindows at 240
// ends the record at 248.
static_assert(sizeof(R) == 248, "record size");
static_assert(offsetof(R, buffer) == 0 && offsetof(R, headerLength) == 8 && offsetof(R, payloadLength) == 12, "");
static_assert(offsetof(R, codec) == 16 && offsetof(R, frameCount) == 20 && offsetof(R, frameType) == 24, "");
static_assert(offsetof(R, localSeconds) == 28 && offsetof(R, milliseconds) == 32 && offsetof(R, audioLayout) == 36, "");
static_assert(offsetof(R, samplingRate) == 40 && offsetof(R, channels) == 44 && offsetof(R, frameSubType) == 48, "");
static_assert(offsetof(R, frameFlags) == 52 && offsetof(R, windows) == 56 && offsetof(R, headerDecoded) == 90, "");
static_assert(offsetof(R, flagBit20) == 91 && offsetof(R, windowExtraBit) == 92 && offsetof(R, extensionData) == 96, "");
static_assert(offsetof(R, extensionLength) == 104 && offsetof(R, recordSize) == 108 && offsetof(R, functionTable) == 112, "");
static_assert(offsetof(R, width) == 128 && offsetof(R, height) == 132 && offsetof(R, zoneDecoded) == 152, "");
static_assert(offsetof(R, daylightCorrection) == 160 && offsetof(R, zoneOffset) == 168 && offsetof(R, utcSeconds) == 176, "");
static_assert(offsetof(R, extensionSelector) == 184 && offsetof(R, tag16Present) == 192 && offsetof(R, tag16Values) == 194, "");
static_assert(offsetof(R, tag24Value) == 208 && offsetof(R, windowBlockPointer) == 216 && offsetof(R, cameraExtension) == 224, "");
static_assert(offsetof(R, cameraExtensionLength) == 232 && offsetof(R, tag227Present) == 236, "");
static_assert(offsetof(R, polygonWindowCount) == 237 && offsetof(R, polygonWindows) == 240, "");
// The video and audio views overlap: rect and bitRate both start at byte 10, so a block holds one
// view at a time.
static_assert(offsetof(TPacketWindowBlock, video.rect) == 10 && offsetof(TPacketWindowBlock, audio.bitRate) == 10, "");
static_assert(offsetof(TPacketWindowBlock, audio.audioFlag) == 14, "");

R Decode(Bytes& header)
{
    // Zeroed first, so a field the decoder leaves alone reads as 0. The record points into header
    // and does not own it, so header must outlive the result; the non-const reference keeps
    // temporaries out.
    R r{};
    r.buffer = header.data();
    DecodePacketHeader(r, header.size());
    return r;
}

TEST(PacketHeader, TimeAndZoneTable)
{
    // Zones count quarter hours from 48: 56 is (56 - 48) * 900 = 7200 seconds, and 0 is -43200.
    // The local flag says whether the stamp S is local time or UTC, and the other one is derived.
    // In every row utc = local - zone offset + daylight correction, the correction being -3600
    // when dst is set. For zone 60 with both flags that gives S - 10800 - 3600.
    const uint32_t S = 1700000000;
    struct Case {
        uint32_t zone;
        bool local, dst;
        uint32_t wantLocal, wantUtc;
        int64_t wantDst, wantZone;
    } cases[] = {
        {48, true, false, S, S, 0, 0},
        {56, false, true, S + 7200 + 3600, S, -3600, 7200},
        {40, true, false, S, S + 7200, 0, -7200},
        {48, false, true, S + 3600, S, -3600, 0},
        {60, true, true, S, S - 3600 - 10800, -3600, 10800},
        {0, false, false, S - 43200, S, 0, -43200},
    };
    for (const Case& c : cases) {
        Bytes h = Header("h264", 0x00, Flags(c.zone, c.local, c.dst), S, 999, {0, 0, 0, 0}, 10);
        R r = Decode(h);
        EXPECT_EQ(r.localSeconds, c.wantLocal) << c.zone;
        EXPECT_EQ(r.utcSeconds, c.wantUtc) << c.zone;
        EXPECT_EQ(r.daylightCorrection, c.wantDst);
        EXPECT_EQ(r.zoneOffset, c.wantZone);
        EXPECT_EQ(r.milliseconds, 999u);
        EXPECT_EQ(r.zoneDecoded, 1);
        EXPECT_EQ(r.headerDecoded, 1);
        // 20 fixed bytes plus the one extra word passed to Header.
        EXPECT_EQ(r.headerLength, 24u);
        EXPECT_EQ(r.payloadLength, 10u);
    }
    // no extra words, unknown tag: codec 0, time still decoded
    Bytes h = Header("zzzz", 0x35, Flags(48, true) | 1u << 17 | 0x5u << 13 | 1u << 20 | 3u << 22 | 2u << 18, S, 7, {}, 0);
    // Type byte 0x35 splits into frame type 3 and sub type 5. The flag bits from 13 up carry 5 as
    // well, which is why the sub type is expected as 5 | 5.
    R r = Decode(h);
    EXPECT_EQ(r.headerLength, 20u);
    EXPECT_EQ(r.codec, 0u);
    EXPECT_EQ(r.frameCount, 0u);
    EXPECT_EQ(r.frameType, 3u);
    EXPECT_EQ(r.frameSubType, 5u | 5u);
    EXPECT_EQ(r.flagBit20, 1);
    EXPECT_EQ(r.frameFlags, 3u | 8u);
    EXPECT_EQ(r.utcSeconds, S);
}

Bytes AudioWord(bool layout, bool rate, bool bitRate, uint32_t frames, std::vector<uint16_t> sizes, uint32_t sr = 0,
                uint8_t ch = 0, uint32_t br = 0)
{
    // Layout of the audio word: three presence flags, a set bit, four zero bits, the frame count,
    // then 16 bits per frame size. frames and sizes are independent, so a test can announce more
    // frames than it supplies.
    Bits b;
    b.Put(layout, 1), b.Put(rate, 1), b.Put(bitRate, 1), b.Put(1, 1), b.Put(0, 4);
    b.Put(frames, 8);
    for (uint16_t s : sizes)
        b.Put(s, 16);
    // The comma keeps both Put calls under the if. The first G711 row comes to 1 + 1 + 2 + 4 = 8
    // bytes, two header words.
    if (rate)
        b.Put(sr, 24), b.Put(ch, 8);
    if (bitRate)
        b.Put(br, 24);
    return b.Words();
}

TEST(PacketHeader, AudioWordsOfEachCodec)
{
    // Rows without a rate field show the rate and channels expected from the codec alone, such as
    // 8000 and 1 for PCMU. "aac " takes them from the word, while GAMR carries 16000 and 2 but
    // must still report 8000 and 1.
    struct Case {
        const char* tag;
        Bytes words;
        uint32_t codec, frames, rate, channels, layout, bitRate;
    } cases[] = {
        {"G711", AudioWord(true, true, false, 1, {160}, 8000, 1), 8192, 1, 8000, 1, 1, 0},
        {"PCMU", AudioWord(true, false, false, 1, {160}), 8192, 1, 8000, 1, 1, 0},
        {"PCMA", AudioWord(true, false, false, 2, {320}), 16384, 2, 8000, 1, 1, 0},
        {"7221", {0x80, 0x04, 0x01, 0x40}, 256, 4, 16000, 1, 1, 0},  // G.722 as the reader writes it
        {"729A", AudioWord(true, false, false, 1, {20}), 512, 1, 8000, 1, 1, 0},
        {"aac ", AudioWord(false, true, true, 3, {100, 110, 120}, 44100, 2, 64000), 1024, 3, 44100, 2, 0, 64000},
        {"GAMR", AudioWord(true, true, false, 1, {32}, 16000, 2), 2048, 1, 8000, 1, 1, 0},  // fixed after the word
        {"SAMR", AudioWord(true, false, false, 1, {32}), 4096, 1, 8000, 1, 1, 0},
        {"G726", AudioWord(true, false, true, 1, {80}, 0, 0, 32000), 32768, 1, 8000, 1, 1, 32000},
        {"DMYA", AudioWord(true, false, false, 1, {1}), 65280, 1, 8000, 1, 1, 0},
    };
    for (const Case& c : cases) {
        Bytes h = Header(c.tag, 0, Flags(), 100, 0, c.words, 8);
        R r = Decode(h);
        EXPECT_EQ(r.codec, c.codec) << c.tag;
        EXPECT_EQ(r.frameCount, c.frames) << c.tag;
        EXPECT_EQ(r.samplingRate, c.rate) << c.tag;
        EXPECT_EQ(r.channels, c.channels) << c.tag;
        EXPECT_EQ(r.audioLayout, c.layout) << c.tag;
        EXPECT_EQ(GetAudioBitRate(r), c.bitRate) << c.tag;
    }
    // a word shorter than its layout: "end of stream"
    Bytes h = Header("aac ", 0, Flags(), 100, 0, AudioWord(false, true, false, 3, {1}), 8);
    // Three frames are announced but only one size is written, in 8 bytes. Cutting 4 bytes and
    // lowering the word count in h[19] together keeps the header length consistent, so the failure
    // comes from the audio word running out and not from a length mismatch.
    h.resize(h.size() - 4);
    h[19] -= 1;
    try {
        Decode(h);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "end of stream");
    }
}

// Video word with one legacy window, then a camera extension with tags 16, 17, 18, 24, 224/225, 227.
Bytes CameraWords(uint8_t selectorTag)
{
    Bits b;
    // Presence, trigger, a 7-bit level and four 10-bit coordinates, 49 bits for the first window.
    b.Put(1, 1), b.Put(1, 1), b.Put(100, 7), b.Put(10, 10), b.Put(20, 10), b.Put(300, 10), b.Put(400, 10);
    b.Put(0, 1), b.Put(0, 1);  // windows 2, 3 absent
    b.Put(1, 1), b.Put(0, 4);  // extra bit, 4 skipped: 56 bits in all
    // Entries are tag, length, data, except the last two tags, which stand alone without a length.
    // Tag 0x11 has length 21: a count byte plus two windows of 10 bytes.
    Bytes ext = {0x00,  // zero byte skipped
                 0x10, 12, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0xFF, 0xFE,
                 0x11, 21, 2,
                 2, 0x85, 0, 1, 0, 2, 0, 3, 0, 4,    // window 2: triggered, level 5
                 4, 0xFF, 9, 9, 9, 9, 9, 9, 9, 9,    // window 4: skipped whole
                 0x12, 4, 0xAA, 0x01, 0x02, 0x03,    // frame flags 0x030201
                 0x18, 1, 0x80,                      // tag 24 bit 1
                 selectorTag, 0xE3};
    // Tag 0x30 fills the extension up to a whole word, since the header counts words. Here 7 + 49
    // + 2 = 58 bytes leave a remainder of 2, so pad is 2 and the total 60; the outer % 4 turns a
    // pad of 4 into 0. Adding or removing a tag needs no change here.
    size_t pad = (4 - (7 + ext.size() + 2) % 4) % 4;
    ext.push_back(0x30);
    ext.push_back(uint8_t(pad));
    ext.insert(ext.end(), pad, 0x77);
    b.Bytes8(ext);
    return b.Words();
}

TEST(PacketHeader, CameraExtensionTags)
{
    for (uint8_t sel : {uint8_t(0xE0), uint8_t(0xE1)}) {
        Bytes words = CameraWords(sel);
        // The fourth Flags argument is set in each test here whose words carry a camera extension.
        Bytes h = Header("h264", 0x12, Flags(48, true, false, true), 100, 0, words, 4);
        R r = Decode(h);
        EXPECT_EQ(r.codec, 8u);
        EXPECT_EQ(r.frameCount, 1u);
        EXPECT_EQ(r.frameType, 1u);
        EXPECT_EQ(r.frameSubType, 2u);
        EXPECT_EQ(r.windows.video.present[0], 1);
        EXPECT_EQ(r.windows.video.triggered[0], 1);
        EXPECT_EQ(r.windows.video.level[0], 100);
        EXPECT_EQ(r.windows.video.rect[0][0], 10);
        EXPECT_EQ(r.windows.video.rect[0][3], 400);
        EXPECT_EQ(r.windowExtraBit, 1);
        EXPECT_EQ(r.tag16Present, 1);
        EXPECT_EQ(r.tag16Values[0], 1);
        EXPECT_EQ(r.tag16Values[5], 0xFFFE);
        // Window numbers start at 1 and array slots at 0, so window 2 from tag 17 lands in slot 1.
        // Its byte 0x85 gives the trigger in the top bit and level 5 in the rest.
        EXPECT_EQ(r.windows.video.present[1], 1);
        EXPECT_EQ(r.windows.video.triggered[1], 1);
        EXPECT_EQ(r.windows.video.level[1], 5);
        EXPECT_EQ(r.windows.video.rect[1][3], 4);
        EXPECT_EQ(r.windows.video.present[2], 0);
        EXPECT_EQ(r.frameFlags, 0x030201u);
        EXPECT_EQ(r.tag24Value, 0x10001u);
        // Bit 16 marks the value as present, so selector 0xE0, whose value is 0, still differs
        // from a record without one. The tag 24 value above has the same form.
        EXPECT_EQ(r.extensionSelector, 0x10000u + (sel - 0xE0));
        EXPECT_EQ(r.tag227Present, 1);
        ASSERT_NE(r.cameraExtension, nullptr);
        EXPECT_EQ(r.cameraExtensionLength, words.size() - 8);  // behind the video word and the zero byte
        EXPECT_EQ(r.cameraExtension[0], 0x10);
        EXPECT_EQ(r.windowBlockPointer, r.windows.bytes);
    }
    // a video word of one zero byte: no windows, 8 bits
    Bytes h = Header("h265", 0, Flags(), 1, 0, {0, 0, 0, 0}, 0);
    R r = Decode(h);
    EXPECT_EQ(r.codec, 16u);
    EXPECT_EQ(r.windows.video.present[0], 0);
    EXPECT_EQ(r.cameraExtension, nullptr);
}

Bytes PolygonWords(uint8_t count)
{
    Bits b;
    b.Put(0, 8);  // video word: no windows
    // The length covers the count byte and 18 bytes per window: id, trigger with level, and eight
    // 16-bit points. Two windows give 37. It has to fit one byte, so count may be at most 14
    // (253).
    Bytes ext = {0x14, uint8_t(1 + 18 * count), count};
    for (uint8_t i = 0; i < count; ++i) {
        ext.push_back(uint8_t(7 + i));
        ext.push_back(uint8_t(0x80 | (50 + i)));
        for (int k = 0; k < 8; ++k) {
            ext.push_back(0);
            ext.push_back(uint8_t(k + 10 * i));
        }
    }
    size_t pad = (4 - (1 + ext.size() + 2) % 4) % 4;
    ext.push_back(0x30);
    ext.push_back(uint8_t(pad));
    ext.insert(ext.end(), pad, 0);
    b.Bytes8(ext);
    return b.Words();
}

TEST(PacketBlock, BuildPutsPayloadOnBoundaryAndCopiesPolygonWindows)
{
    for (uint8_t windows : {uint8_t(0), uint8_t(2)}) {
        // The sizes cover an empty payload, ends off the 4-byte boundary (1 and 37) and one that
        // fills whole words.
        for (size_t n : {size_t(0), size_t(1), size_t(37), size_t(1000)}) {
            Bytes payload(n, 0xAB);
            Bytes ext = {'o', 4, 1, 2, 3, 4};
            PacketPtr p = MakePacket("h264", true, 1700000000, 5, payload, PolygonWords(windows),
                                     Flags(48, true, false, true), ext);
            ASSERT_TRUE(p);
            const uint8_t* data = p->buffer + p->headerLength;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
            EXPECT_EQ(p->payloadLength, n);
            EXPECT_EQ(Bytes(data, data + n), payload);
            // 32 zero bytes from the payload end rounded down to 4 (the payload is copied in afterwards)
            const uint8_t* z = p->buffer + ((p->headerLength + n) & ~size_t(3));
            // The header length is a multiple of 4, so for n = 37 z lies 36 bytes into the payload
            // area and 31 zero bytes are checked. For n = 1000 it is the full 32.
            EXPECT_EQ(Bytes(data + n, z + 32), Bytes(z + 32 - (data + n), 0));
            EXPECT_EQ(p->recordSize, 248u);
            EXPECT_EQ(p->extensionLength, 10u);
            // The block puts a 4-byte big-endian length, 6, ahead of the six extension bytes,
            // hence 10 in all.
            EXPECT_EQ(Bytes(p->extensionData, p->extensionData + 10), Bytes({0, 0, 0, 6, 'o', 4, 1, 2, 3, 4}));
            EXPECT_EQ(p->polygonWindowCount, windows);
            if (windows) {
                ASSERT_NE(p->polygonWindows, nullptr);
                // The window list must start behind the zero bytes, or the two would overlap.
                EXPECT_GE(reinterpret_cast<const uint8_t*>(p->polygonWindows), z + 32);
                EXPECT_EQ(p->polygonWindows[1].windowId, 8);
                EXPECT_EQ(p->polygonWindows[1].present, 1);
                EXPECT_EQ(p->polygonWindows[1].triggered, 1);
                EXPECT_EQ(p->polygonWindows[1].level, 51);
                // Point k of window i is k + 10 * i, so the last point of the second window is 7 +
                // 10 = 17.
                EXPECT_EQ(p->polygonWindows[1].points[7], 17);
            } else {
                EXPECT_EQ(p->polygonWindows, nullptr);
            }
        }
    }
    // an area whose header length disagrees with its word count is refused
    Bytes h = Header("h264", 0, Flags(), 1, 0, {0, 0, 0, 0}, 0);
    // The area has 16 bytes ahead of the header, with the low byte of the header length at 11. The
    // header is 24 bytes but 28 is stored; the 4 spare bytes make room for 28, so the buffer is
    // long enough and only the disagreement is left to refuse.
    Bytes src(16 + h.size() + 4, 0);
    src[11] = uint8_t(h.size() + 4);
    std::memcpy(&src[16], h.data(), h.size());
    EXPECT_THROW(BuildPacket(src.data(), src.size(), 0), std::runtime_error);
    EXPECT_THROW(BuildPacket(src.data(), 10, 0), std::runtime_error);
}

TEST(PacketBlock, ReferenceCountAcrossThreads)
{
    PacketPtr p = MakePacket("h264", true, 1, 0, Bytes(100, 1));
    _TMediaDataPacketInfoV3* raw = p.get();
    // The count sits 16 bytes ahead of the record, so this test depends on the block layout as
    // well as on the functions.
    const uint32_t* refs = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(raw) - 16);
    EXPECT_EQ(*refs, 1u);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([raw] {
            for (int i = 0; i < 20000; ++i) {
                raw->functionTable->AddRef(raw);
                raw->functionTable->Release(raw);
            }
            // The pairs in the loop cancel out; this extra reference is what each thread leaves
            // behind, giving 1 + 8 = 9.
            raw->functionTable->AddRef(raw);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(__atomic_load_n(refs, __ATOMIC_ACQUIRE), 9u);
    // The joined thread objects must go before the vector is reused, as joining them again below
    // would throw.
    threads.clear();
    // The owner's reference keeps the count at 1 or more, so none of these releases frees the
    // block while raw is still needed.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([raw] { raw->functionTable->Release(raw); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(__atomic_load_n(refs, __ATOMIC_ACQUIRE), 1u);
    // the last Release (through the owner) frees the block; ASan reports a second free or a leak
    EXPECT_EQ(raw->functionTable,
              KRVN::SDK::Utility::MediaDataPacketFunctionTable<std::allocator<unsigned char>>::GetInstance());
    // Both calls return 0 and not the new count. They are paired, so p still holds the last
    // reference at the end.
    EXPECT_EQ(raw->functionTable->AddRef(raw), 0u);
    EXPECT_EQ(raw->functionTable->Release(raw), 0u);
}

TEST(PacketBlock, PolygonListIsPerThreadAndEmptyForOtherCodecs)
{
    Bytes h = Header("h264", 0, Flags(48, true, false, true), 1, 0, PolygonWords(2), 0);
    // Bound by reference and not copied, so the size check after the thread looks at the live
    // list.
    const auto& mine = KRVN::SDK::Utility::DataPacket_GetPolygonMotion(h.data(), h.size());
    EXPECT_EQ(mine.size(), 2u);
    std::thread([&] {
        Bytes z = Header("h264", 0, Flags(48, true, false, true), 1, 0, PolygonWords(0), 0);
        EXPECT_EQ(KRVN::SDK::Utility::DataPacket_GetPolygonMotion(z.data(), z.size()).size(), 0u);
    }).join();
    EXPECT_EQ(mine.size(), 2u);  // the other thread's call left this list alone
    // This call runs on the same thread as the first one, so mine is checked before it and not
    // read afterwards. The words hold two windows, yet an audio tag must give an empty list.
    Bytes a = Header("PCMA", 0, Flags(48, true, false, true), 1, 0, PolygonWords(2), 0);
    EXPECT_EQ(KRVN::SDK::Utility::DataPacket_GetPolygonMotion(a.data(), a.size()).size(), 0u);
}

}  // namespace
