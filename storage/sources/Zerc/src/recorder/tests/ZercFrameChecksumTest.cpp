// The frame checksum entry: its place in the extension block, its value over both H.264 forms and both
// start-code lengths, and the caller's record left as it was.
#include "ZercFrameChecksum.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <vector>

using namespace KRVN::SDK::Zerc;
using Bytes = std::vector<uint8_t>;

namespace {

struct Frame {
    Bytes data;  // prefix, then payload
    uint32_t prefix = 0;
    Bytes extension;
    _TMediaDataPacketInfoV3 packet{};
    Frame(uint32_t codec, const Bytes& prefixBytes, const Bytes& payload, const Bytes& ext = {0, 0, 0, 0})
        : extension(ext)
    {
        data = prefixBytes;
        data.insert(data.end(), payload.begin(), payload.end());
        packet.buffer = data.data();
        packet.headerLength = uint32_t(prefixBytes.size());
        packet.payloadLength = uint32_t(payload.size());
        packet.codec = codec;
        packet.extensionData = extension.empty() ? nullptr : extension.data();
        packet.extensionLength = uint32_t(extension.size());
        packet.recordSize = MEDIA_PACKET_RECORD_SIZE;
    }
};

uint32_t Crc(const Bytes& b)
{
    return uint32_t(crc32(crc32(0L, Z_NULL, 0), b.data(), uInt(b.size())));
}

const Bytes kUnit = {0x65, 0x88, 0x84, 0x00, 0x21};

TEST(FrameChecksum, ValueOverBothFormsAndStartCodeLengths)
{
    ZercAuthenticator state;
    const Bytes prefix = {1, 2, 3};
    const Bytes sps = {0x67, 0x42, 0x00, 0x1e};
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const Bytes fourByte = join({{0, 0, 0, 1}, sps, {0, 0, 0, 1}, kUnit});
    const uint32_t expected = Crc(join({prefix, fourByte}));
    const struct { const char* form; Bytes payload; } forms[] = {
        {"4-byte start codes", fourByte},
        {"length fields", join({{0, 0, 0, 4}, sps, {0, 0, 0, 5}, kUnit})},
        {"3-byte start codes", join({{0, 0, 1}, sps, {0, 0, 1}, kUnit})},
        {"mixed start codes", join({{0, 0, 0, 1}, sps, {0, 0, 1}, kUnit})},
    };
    for (const auto& f : forms) {
        Frame frame(MEDIA_CODEC_H264, prefix, f.payload);
        EXPECT_EQ(CalculateFrameChecksum(state, &frame.packet), expected) << f.form;
    }
    // A last length claiming more than remains: its start code counts, its bytes do not.
    Frame cut(MEDIA_CODEC_H264, {}, join({{0, 0, 0, 5}, kUnit, {0, 0, 0, 9}, {1, 2}}));
    EXPECT_EQ(CalculateFrameChecksum(state, &cut.packet), Crc(join({{0, 0, 0, 1}, kUnit, {0, 0, 0, 1}})));
    // Audio: the plain CRC of prefix and payload.
    Frame audio(MEDIA_CODEC_G711A, {9, 9}, {0, 0, 1, 7});
    EXPECT_EQ(CalculateFrameChecksum(state, &audio.packet), Crc({9, 9, 0, 0, 1, 7}));
}

TEST(FrameChecksum, EntryInFrontOfTheBlockOnACopy)
{
    const struct { Bytes block; Bytes expectedHead; size_t size; } cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 6}, 10},
        {{0, 0, 0, 8, 'a', 2, 1, 2, 'b', 2, 3, 4}, {0, 0, 0, 0x0E}, 18},
    };
    ZercAuthenticator state;
    for (const auto& c : cases) {
        Frame frame(MEDIA_CODEC_H264, {}, Bytes{0, 0, 0, 1, 0x65, 1, 2}, c.block);
        const _TMediaDataPacketInfoV3 before = frame.packet;
        const Bytes blockBefore = frame.extension;
        _TMediaDataPacketInfoV3 out{};
        ASSERT_EQ(PutFrameChecksum(state, &frame.packet, out), 0);
        EXPECT_EQ(std::memcmp(&before, &frame.packet, sizeof before), 0);
        EXPECT_EQ(frame.extension, blockBefore);
        ASSERT_EQ(out.extensionLength, c.size);
        const Bytes got(out.extensionData, out.extensionData + out.extensionLength);
        EXPECT_EQ(Bytes(got.begin(), got.begin() + 4), c.expectedHead);
        EXPECT_EQ(got[4], 0x6F);
        EXPECT_EQ(got[5], 4);
        const uint32_t sum = CalculateFrameChecksum(state, &frame.packet);
        EXPECT_EQ(uint32_t(got[6]) | uint32_t(got[7]) << 8 | uint32_t(got[8]) << 16 | uint32_t(got[9]) << 24, sum);
        EXPECT_EQ(Bytes(got.begin() + 10, got.end()), Bytes(c.block.begin() + 4, c.block.end()));
        EXPECT_EQ(out.functionTable, nullptr);
        // Fed again, the caller's record still gets exactly one entry.
        _TMediaDataPacketInfoV3 again{};
        ASSERT_EQ(PutFrameChecksum(state, &frame.packet, again), 0);
        EXPECT_EQ(again.extensionLength, c.size);
    }
}

TEST(FrameChecksum, RefusedPacketsLeaveTheOutputAlone)
{
    ZercAuthenticator state;
    Frame empty(MEDIA_CODEC_H264, {}, {});
    Frame noExtension(MEDIA_CODEC_H264, {}, {0, 0, 0, 1, 0x65}, {});
    Frame shortExtension(MEDIA_CODEC_H264, {}, {0, 0, 0, 1, 0x65}, {0, 0, 0});
    const struct { const _TMediaDataPacketInfoV3* packet; ZRESULT status; } cases[] = {
        {nullptr, E_ZERC_AUTH_NO_PACKET},
        {&empty.packet, E_ZERC_AUTH_NO_DATA},
        {&noExtension.packet, E_ZERC_AUTH_NO_EXTENSION},
        {&shortExtension.packet, E_ZERC_AUTH_NO_EXTENSION},
    };
    for (const auto& c : cases) {
        _TMediaDataPacketInfoV3 out{};
        out.codec = 77;
        EXPECT_EQ(PutFrameChecksum(state, c.packet, out), c.status);
        EXPECT_EQ(out.codec, 77u);
    }
}

} // namespace
