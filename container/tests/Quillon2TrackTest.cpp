// The tracks as built inside libQuillon2: no encryption, local seconds in the samples, ISOM_AddSample2,
// METJ without deflate.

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

const uint32_t kSec = 1700000000;

struct Recording {
    ISOM_HANDLE h = nullptr;
    explicit Recording(const std::string& path)
    {
        ISOM_INIT_PARAM p{};
        p.version = ISOM_VERSION_WORD;
        p.mode = 1;
        p.sizeLimit = 0xFFFFFFFFu;
        EXPECT_EQ(ISOM_Initial(&h, &p), ZERC_OK);
        EXPECT_EQ(ISOM_OpenNewFile(h, path.c_str()), ZERC_OK);
    }
    ~Recording() { ISOM_Release(&h); }
};

uint32_t Code4(const char* s)
{
    uint32_t v;
    std::memcpy(&v, s, 4);
    return v;
}

std::unique_ptr<ITrack> Make(const char* key, void* writer, unsigned id)
{
    return std::unique_ptr<ITrack>(TrackFactory::get_const_instance().CreateObject(Code4(key), writer, id));
}

TEST(Quillon2Tracks, H264StreamWithLocalSecondsAndPlainMetadata)
{
    if (!isomtest::HaveTool("ffmpeg"))
        GTEST_SKIP() << "missing tool: ffmpeg";
    TempDir dir;
    std::string src = dir.file("s.h264"), path = dir.file("q.mp4");
    ASSERT_TRUE(isomtest::MakeH264(src, 30, 10));
    Bytes stream = isomtest::ReadFile(src);
    // access units in Annex-B form, split before each delimiter
    std::vector<Bytes> units;
    auto nals = isomtest::SplitAnnexB(stream);
    std::vector<bool> keys;
    for (size_t i = 0; i < nals.size(); ++i) {
        uint8_t type = stream[nals[i].begin] & 31;
        if (type == 9 || units.empty())
            units.emplace_back(), keys.push_back(false);
        units.back().insert(units.back().end(), {0, 0, 0, 1});
        units.back().insert(units.back().end(), stream.begin() + nals[i].begin, stream.begin() + nals[i].end);
        if (type == 5)
            keys.back() = true;
    }
    ASSERT_EQ(units.size(), 30u);
    const uint32_t zone56 = packettest::Flags(56, false);  // UTC seconds, zone +2 h
    Bytes meta = {'{', '}'};
    {
        Recording rec(path);
        auto video = Make("H264", rec.h, 1);
        auto metj = Make("METJ", rec.h, 2);
        for (size_t i = 0; i < units.size(); ++i) {
            PacketPtr p = MakePacket("h264", keys[i], kSec + uint32_t(i / 25), uint16_t((i % 25) * 40), units[i],
                                     {0, 0, 0, 0}, zone56);
            p->width = 320, p->height = 240;
            EXPECT_EQ(p->localSeconds, p->utcSeconds + 7200);
            PacketPtr m = MakePacket("metj", true, kSec + uint32_t(i / 25), uint16_t((i % 25) * 40), meta, {}, zone56);
            if (i == 0) {
                video->Open(*p);
                metj->Open(*m);
            }
            EXPECT_GT(video->AddPacket(*p), 0u);
            metj->AddPacket(*m);
        }
        EXPECT_EQ(video->GetFirstTimestamp() & 0xFFFFFFFFu, kSec);  // the kept times stay in UTC
        PacketPtr none = MakePacket("h264", false, kSec + 5, 0, Bytes({1, 2, 3, 4}), {0, 0, 0, 0}, zone56);
        try {
            video->AddPacket(*none);
            ADD_FAILURE() << "accepted";
        } catch (const KRVN::SDK::Utility::Exception& e) {
            EXPECT_STREQ(e.what(), "ISOM_AddSample2() failed");
        }
        uint32_t size = 0;
        ASSERT_EQ(ISOM_WriteToFile(rec.h, &size), ZERC_OK);
    }
    File f(path);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(RunCmd("ffprobe -v error " + Quote(path) + " 2>&1"), "");
    std::string want = RunCmd("ffmpeg -v error -i " + Quote(src) + " -map 0:v -f framemd5 - 2>&1");
    std::string got = RunCmd("ffmpeg -v error -xerror -i " + Quote(path) + " -map 0:v -f framemd5 - 2>&1");
    EXPECT_EQ(isomtest::FrameHashes(got, 0), isomtest::FrameHashes(want, 0));
    auto traks = f.traks();
    ASSERT_EQ(traks.size(), 2u);
    // creation time from the first sample's local seconds
    EXPECT_EQ(f.U32(traks[0]->find("tkhd")->body() + 4), kSec + 7200 + 2082844800u);
    const isomtest::Box* mett = traks[1]->path("mdia/minf/stbl/stsd/mett");
    ASSERT_NE(mett, nullptr);
    EXPECT_EQ(mett->size, 16u + 23u);
    EXPECT_EQ(f.data[mett->body() + 8], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f.data[mett->body() + 9])), "text/vnd.korvane.metj");
    auto ms = isomtest::Samples(f, *traks[1]);
    ASSERT_EQ(ms.size(), 30u);
    EXPECT_EQ(f.Slice(ms[3].pos, ms[3].size), meta);
}

}  // namespace
