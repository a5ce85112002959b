// The frame checksum entry: its place in the extension block, its value over both H.264 forms and both
// start-code lengths, the caller's record left as it was, the check of a packet read back, and a clip
// recorded with a key whose frames all read back with matching checksums.
#include "LocationTestSupport.h"
#include "ReaderTestSupport.h"
#include "ZercFrameChecksum.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <vector>

using namespace KRVN::SDK::Zerc;
using Bytes = std::vector<uint8_t>;

namespace {

// Owns the bytes its packet points at. The packet holds raw pointers into data and extension, so
// use a Frame where it was built: a copy's packet would still point into the vectors of the first
// one.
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
        // An empty extension becomes a null pointer with length 0, which is how the tests make a
        // packet without an extension block.
        packet.extensionData = extension.empty() ? nullptr : extension.data();
        packet.extensionLength = uint32_t(extension.size());
        packet.recordSize = MEDIA_PACKET_RECORD_SIZE;
    }
};

// The reference value, computed with zlib directly, so the tests do not lean on the code they
// check. The inner call returns the CRC's start value.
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
    // The form every other spelling is reduced to: 4 + 4 + 4 + 5 = 17 bytes, with a 4-byte start
    // code before each unit.
    const Bytes fourByte = join({{0, 0, 0, 1}, sps, {0, 0, 0, 1}, kUnit});
    // The prefix goes into the sum unchanged, in front of the normalised payload.
    const uint32_t expected = Crc(join({prefix, fourByte}));
    const struct { const char* form; Bytes payload; } forms[] = {
        {"4-byte start codes", fourByte},
        {"length fields", join({{0, 0, 0, 4}, sps, {0, 0, 0, 5}, kUnit})},
        {"3-byte start codes", join({{0, 0, 1}, sps, {0, 0, 1}, kUnit})},
        {"mixed start codes", join({{0, 0, 0, 1}, sps, {0, 0, 1}, kUnit})},
    };
    // All four spellings carry the same two units, so they must give one value; otherwise a frame
    // fed with 3-byte codes or length fields would not match when read back with 4-byte ones.
    for (const auto& f : forms) {
        Frame frame(MEDIA_CODEC_H264, prefix, f.payload);
        EXPECT_EQ(CalculateFrameChecksum(state, &frame.packet), expected) << f.form;
    }
    // Behind a camera header, whose first four bytes count the packet as given: the value is that of the
    // header a reader rebuilds for the 4-byte form it hands back.
    const Bytes readBack = packettest::Header("h264", 0, 0, 1700000000, 40, {0, 0, 0, 0}, uint32_t(fourByte.size()));
    const uint32_t expectedWithHeader = Crc(join({readBack, fourByte}));
    for (const auto& f : forms) {
        // The header counts the payload as given: 17 bytes for the first two forms, 15 with 3-byte
        // codes, 16 when mixed. The sum must use 17 each time, or the shorter forms would differ
        // from the header rebuilt on reading.
        const Bytes given = packettest::Header("h264", 0, 0, 1700000000, 40, {0, 0, 0, 0}, uint32_t(f.payload.size()));
        Frame frame(MEDIA_CODEC_H264, given, f.payload);
        EXPECT_EQ(CalculateFrameChecksum(state, &frame.packet), expectedWithHeader) << f.form << " behind a camera header";
    }
    // A last length claiming more than remains: its start code counts, its bytes do not.
    Frame cut(MEDIA_CODEC_H264, {}, join({{0, 0, 0, 5}, kUnit, {0, 0, 0, 9}, {1, 2}}));
    // The second length says 9 while two bytes remain. What counts is the first unit with its
    // start code and one more start code; the bytes 1 and 2 stay out.
    EXPECT_EQ(CalculateFrameChecksum(state, &cut.packet), Crc(join({{0, 0, 0, 1}, kUnit, {0, 0, 0, 1}})));
    // Audio: the plain CRC of prefix and payload.
    Frame audio(MEDIA_CODEC_G711A, {9, 9}, {0, 0, 1, 7});
    // The audio payload holds 0, 0, 1 on purpose: it must not be taken for a start code and
    // widened to four bytes.
    EXPECT_EQ(CalculateFrameChecksum(state, &audio.packet), Crc({9, 9, 0, 0, 1, 7}));
}

TEST(FrameChecksum, EntryInFrontOfTheBlockOnACopy)
{
    // An entry takes six bytes: tag, length and four of checksum. So the length field goes from 0
    // to 6 and from 8 to 14 (0x0E), and the whole block from 4 to 10 and from 12 to 18 bytes.
    const struct { Bytes block; Bytes expectedHead; size_t size; } cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 6}, 10},
        {{0, 0, 0, 8, 'a', 2, 1, 2, 'b', 2, 3, 4}, {0, 0, 0, 0x0E}, 18},
    };
    ZercAuthenticator state;
    for (const auto& c : cases) {
        Frame frame(MEDIA_CODEC_H264, {}, Bytes{0, 0, 0, 1, 0x65, 1, 2}, c.block);
        // Taken before the call, so the two comparisons below show that neither the record nor its
        // extension bytes were touched.
        const _TMediaDataPacketInfoV3 before = frame.packet;
        const Bytes blockBefore = frame.extension;
        _TMediaDataPacketInfoV3 out{};
        ASSERT_EQ(PutFrameChecksum(state, &frame.packet, out), 0);
        EXPECT_EQ(std::memcmp(&before, &frame.packet, sizeof before), 0);
        EXPECT_EQ(frame.extension, blockBefore);
        ASSERT_EQ(out.extensionLength, c.size);
        const Bytes got(out.extensionData, out.extensionData + out.extensionLength);
        EXPECT_EQ(Bytes(got.begin(), got.begin() + 4), c.expectedHead);
        // 0x6F is the letter o, the tag that VerifyFindsTheFirstEntryAndComparesIt builds its
        // checksum entries with.
        EXPECT_EQ(got[4], 0x6F);
        EXPECT_EQ(got[5], 4);
        const uint32_t sum = CalculateFrameChecksum(state, &frame.packet);
        // The value is stored with its lowest byte first, unlike the length field of the block,
        // which has its highest byte first.
        EXPECT_EQ(uint32_t(got[6]) | uint32_t(got[7]) << 8 | uint32_t(got[8]) << 16 | uint32_t(got[9]) << 24, sum);
        // The old entries follow unchanged from byte 10 on; only the old four-byte length field is
        // replaced.
        EXPECT_EQ(Bytes(got.begin() + 10, got.end()), Bytes(c.block.begin() + 4, c.block.end()));
        EXPECT_EQ(out.functionTable, nullptr);
        // Fed again, the caller's record still gets exactly one entry.
        _TMediaDataPacketInfoV3 again{};
        // Had the first call written into the caller's block, this one would add a second entry
        // and the size would be six more, 16 or 24.
        ASSERT_EQ(PutFrameChecksum(state, &frame.packet, again), 0);
        EXPECT_EQ(again.extensionLength, c.size);
    }
}

TEST(FrameChecksum, RefusedPacketsLeaveTheOutputAlone)
{
    ZercAuthenticator state;
    Frame empty(MEDIA_CODEC_H264, {}, {});
    Frame noExtension(MEDIA_CODEC_H264, {}, {0, 0, 0, 1, 0x65}, {});
    // Three bytes cannot even hold the block's length field, so this counts as no extension and is
    // refused like a null one.
    Frame shortExtension(MEDIA_CODEC_H264, {}, {0, 0, 0, 1, 0x65}, {0, 0, 0});
    const struct { const _TMediaDataPacketInfoV3* packet; ZRESULT status; } cases[] = {
        {nullptr, E_ZERC_AUTH_NO_PACKET},
        {&empty.packet, E_ZERC_AUTH_NO_DATA},
        {&noExtension.packet, E_ZERC_AUTH_NO_EXTENSION},
        {&shortExtension.packet, E_ZERC_AUTH_NO_EXTENSION},
    };
    for (const auto& c : cases) {
        _TMediaDataPacketInfoV3 out{};
        // A marker value: it must still be there after the refusal, since a caller may go on using
        // its output record.
        out.codec = 77;
        EXPECT_EQ(PutFrameChecksum(state, c.packet, out), c.status);
        EXPECT_EQ(out.codec, 77u);
    }
}

// Blocks as a reader hands them back, each checked against the frame it came with.
TEST(FrameChecksum, VerifyFindsTheFirstEntryAndComparesIt)
{
    ZercAuthenticator state;
    const Bytes payload = {0, 0, 0, 1, 0x65, 1, 2};
    Frame plain(MEDIA_CODEC_H264, {}, payload);
    const uint32_t sum = CalculateFrameChecksum(state, &plain.packet);
    // The checksum in the byte order of the entry, lowest first. The sum covers prefix and payload
    // and not the extension, so one value serves for all the blocks below.
    const Bytes v = {uint8_t(sum), uint8_t(sum >> 8), uint8_t(sum >> 16), uint8_t(sum >> 24)};
    auto block = [](std::initializer_list<Bytes> entries) {
        Bytes b = {0, 0, 0, 0};
        for (const Bytes& e : entries)
            b.insert(b.end(), e.begin(), e.end());
        // Only the last byte of the length field is set, so the entries of one block may take up
        // to 255 bytes together.
        b[3] = uint8_t(b.size() - 4);
        return b;
    };
    // The length bytes are passed separately from the value, which lets a case state a length that
    // does not fit what follows.
    auto entry = [](uint8_t tag, const Bytes& head, const Bytes& value) {
        Bytes e = {tag};
        e.insert(e.end(), head.begin(), head.end());
        e.insert(e.end(), value.begin(), value.end());
        return e;
    };
    const Bytes other = entry('n', {3}, {7, 7, 7});
    // A length byte below 0x80 is the length itself; 0x82, 0, 2 means two length bytes giving 2,
    // and 0x81, 4 means one giving 4. The second block is thus 5 + 6 + 7 = 18 bytes of entries.
    // Five length bytes, a length other than 4, a stored value of 0 or an entry running past the
    // end count as no usable checksum entry, which has a status other than that of a wrong value.
    const struct { const char* what; Bytes block; ZRESULT status; } cases[] = {
        {"entry first", block({entry('o', {4}, v)}), ZERC_OK},
        {"behind other entries, long length forms", block({other, entry('a', {0x82, 0, 2}, {1, 2}), entry('o', {0x81, 4}, v)}), ZERC_OK},
        {"the first of two counts", block({entry('o', {4}, {1, 2, 3, 4}), entry('o', {4}, v)}), E_ZERC_CHECKSUM_MISMATCH},
        {"length field only", block({}), E_ZERC_CHECKSUM_ENTRY},
        {"no checksum entry", block({other}), E_ZERC_CHECKSUM_ENTRY},
        {"length 5", block({entry('o', {5}, {v[0], v[1], v[2], v[3], 0})}), E_ZERC_CHECKSUM_ENTRY},
        {"value 0", block({entry('o', {4}, {0, 0, 0, 0})}), E_ZERC_CHECKSUM_ENTRY},
        {"length byte 0x85", block({entry('o', {0x85, 0, 0, 0, 0, 4}, v)}), E_ZERC_CHECKSUM_ENTRY},
        {"entry past the end", block({entry('n', {40}, {1})}), E_ZERC_CHECKSUM_ENTRY},
        {"wrong value", block({entry('o', {4}, {uint8_t(v[0] ^ 1), v[1], v[2], v[3]})}), E_ZERC_CHECKSUM_MISMATCH},
    };
    for (const auto& c : cases) {
        Frame frame(MEDIA_CODEC_H264, {}, payload, c.block);
        EXPECT_EQ(state.VerifyChecksum(&frame.packet), c.status) << c.what;
    }
    Frame noExtension(MEDIA_CODEC_H264, {}, payload, {});
    EXPECT_EQ(state.VerifyChecksum(&noExtension.packet), E_ZERC_AUTH_NO_EXTENSION);
    EXPECT_EQ(state.VerifyChecksum(nullptr), E_ZERC_AUTH_NO_PACKET);
}

} // namespace

namespace {

using namespace zerc_test;

// Access units of an Annex-B H.264 stream exactly as the encoder wrote them: cut before each delimiter,
// every start code kept in its own length.
std::vector<Bytes> RawAccessUnits(const Bytes& s, bool hevc, size_t most, size_t& threeByteCodes)
{
    // Positions where a delimiter's start code begins. Bytes in front of the first one belong to
    // no unit and are dropped.
    std::vector<size_t> cuts;
    threeByteCodes = 0;
    // Stops three bytes before the end, so the byte behind the start code, which carries the unit
    // type, can always be read.
    for (size_t i = 0; i + 3 < s.size(); ++i) {
        if (s[i] != 0 || s[i + 1] != 0 || s[i + 2] != 1)
            continue;
        // A zero in front makes it a 4-byte start code. The cut then moves back by one, so that
        // this zero opens the new unit instead of trailing the one before.
        const bool four = i > 0 && s[i - 1] == 0;
        // The access unit delimiter is type 35 in HEVC, held in bits 1 to 6 of the byte, and type
        // 9 in H.264, held in the low five bits.
        if (hevc ? ((s[i + 3] >> 1) & 63) == 35 : (s[i + 3] & 31) == 9)
            cuts.push_back(four ? i - 1 : i);
        else if (!four && cuts.size() <= most)
            ++threeByteCodes;
    }
    // The end of the stream closes the last unit; n cuts give n - 1 units, of which no more than
    // most are kept.
    cuts.push_back(s.size());
    std::vector<Bytes> units;
    for (size_t k = 0; k + 1 < cuts.size() && units.size() < most; ++k)
        units.emplace_back(s.begin() + long(cuts[k]), s.begin() + long(cuts[k + 1]));
    return units;
}

bool HasKeySlice(const Bytes& unit, bool hevc)
{
    // Looking for 0, 0, 1 finds both start code lengths, since the longer one ends in the same
    // three bytes. Key slices are H.264 type 5 and the HEVC random access types 16 to 21.
    for (size_t i = 0; i + 3 < unit.size(); ++i)
        if (unit[i] == 0 && unit[i + 1] == 0 && unit[i + 2] == 1 &&
            (hevc ? ((unit[i + 3] >> 1) & 63) >= 16 && ((unit[i + 3] >> 1) & 63) <= 21 : (unit[i + 3] & 31) == 5))
            return true;
    return false;
}

// Clips as the encoders wrote them (x264 and x265 put 3-byte start codes before most slices) with AAC,
// recorded with a key: every packet of every file, read back with the key the composer got, carries a
// checksum entry that matches the frame as read.
TEST_F(Location, KeyedClipsReadBackWithMatchingChecksums)
{
    const struct { mediatest::Clip clip; const char* tag; bool hevc; const char* location; } clips[] = {
        {mediatest::Clip::H264, "h264", false, "LocCam01"},
        {mediatest::Clip::HEVC, "h265", true, "LocCam02"},
    };
    // SHA-1("secret")[0..16], the key the composer is given
    const uint8_t trackKey[16] = {0xe5, 0xe9, 0xfa, 0x1b, 0xa3, 0x1e, 0xcd, 0x1a, 0xe8, 0x4f, 0x75, 0xca, 0xaa, 0x47, 0x4f, 0x3a};
    for (const auto& c : clips) {
        SCOPED_TRACE(c.tag);
        std::string why;
        const std::string clip = mediatest::ClipPath(c.clip, &why);
        // Both the video and the audio clip are needed; without either the test is skipped with
        // the reason, not failed.
        if (clip.empty() || mediatest::ClipPath(mediatest::Clip::AAC, &why).empty())
            GTEST_SKIP() << why;
        mediatest::Feed feed(QuietCameraStart());
        size_t threeByteCodes = 0;
        const std::vector<Bytes> units = RawAccessUnits(isomtest::ReadFile(clip), c.hevc, 250, threeByteCodes);
        ASSERT_EQ(units.size(), 250u);
        // Makes sure the clip really holds many 3-byte start codes. Without them the checksums
        // would match even if the codes were not normalised.
        ASSERT_GT(threeByteCodes, 100u);
        for (size_t i = 0; i < units.size(); ++i) {
            mediatest::Fed& f = feed.Add(0, c.tag, HasKeySlice(units[i], c.hevc), 40 * uint64_t(i), units[i], {0, 0, 0, 0});
            f.packet->width = f.plain.width = 640;
            f.packet->height = f.plain.height = 360;
        }
        // The first video frame has to be a key frame for the recording to start with it.
        ASSERT_TRUE(feed.Stream(0)[0]->key);
        ASSERT_TRUE(feed.AddAudio(1, mediatest::Clip::AAC, 10, &why)) << why;
        // 250 video frames at no more than 100 a file need at least three files, so the entries
        // are also checked across file changes.
        handle->dwMaxMainVideoFrames = 100;
        const TZERC_LOC_OPENOPT o = OpenRecord(c.location);
        ASSERT_EQ(Zerc_OpenLocation(handle, &loc, &o), 0);
        const uint8_t userKey[] = {'s', 'e', 'c', 'r', 'e', 't'};
        TZERC_LOC_ENCRYPTOPT key{};
        key.wSize = ZERC_SIZE_OPTION_RECORD;
        key.pbyKey = userKey;
        key.dwKeyLen = sizeof userKey;
        // Set before the first frame is fed, so the very first file is already written with the
        // key.
        ASSERT_EQ(Zerc_SetLocRecordingOption(loc, eZercLocOptEncryption, &key, 0), 0);
        for (mediatest::Fed* f : feed.Interleaved())
            ASSERT_EQ(input(f->record(), f->stream == 0 ? eZercTrackMainVideo : eZercTrackAudio1), ZERC_OK);
        // The files are read only once the location is closed and its last file is finished.
        ASSERT_EQ(Zerc_CloseLocation(&loc), 0);

        const uint32_t sec = feed.Interleaved()[0]->sec;
        // The feed's seconds include the local hour; it is taken off because GetLocalDate() adds
        // the offset again.
        const std::string date = Utility::GetLocalDate(sec - 3600, 3600, 0);
        // Adding 3 skips the leading Loc of the location name: LocCam01 has its folder under
        // Cam01-Front door.
        const fs::path folder = fs::path(storage) / date / (std::string(c.location + 3) + "-Front door");
        const auto files = Query((folder / (date + ".db")).string(), "SELECT pathname FROM mediafilediskmap ORDER BY mfserial");
        ASSERT_GE(files.size(), 3u);
        ZercAuthenticator verifier;
        size_t read = 0, failed = 0;
        for (const auto& row : files) {
            auto reader = readertest::Open((folder / row[0]).string());
            ASSERT_TRUE(reader) << row[0];
            // Track 0 is the video and track 1 the audio. Both get the key, since the checksum can
            // only match on the decrypted frame.
            for (uint32_t track = 0; track < 2; ++track)
                ASSERT_EQ(reader->SetTrackKey(track, trackKey, 16), 0u) << row[0];
            _TMediaDataPacketInfoV3* p = nullptr;
            uint32_t rc = 0;
            // 0x6001 ends the loop. Any other status must come with a packet; without one the
            // assertion stops the test and prints the status.
            while ((rc = reader->GetNextPacket(&p)) != 0x6001) {
                ASSERT_NE(p, nullptr) << row[0] << " status " << std::hex << rc;
                const ZRESULT sc = verifier.VerifyChecksum(p);
                // The counter goes up for each failing packet, but only the first three are
                // reported one by one, which keeps the output short when a whole clip fails.
                if (sc != ZERC_OK && ++failed <= 3)
                    ADD_FAILURE() << row[0] << " packet " << read << " codec " << p->codec << " status " << std::hex << sc;
                ++read;
            }
        }
        EXPECT_EQ(failed, 0u);
        // As many packets must come back as were fed, video and audio together, so a frame lost or
        // doubled at a file change fails here even if every checksum matches.
        EXPECT_EQ(read, feed.size());
    }
}

} // namespace
