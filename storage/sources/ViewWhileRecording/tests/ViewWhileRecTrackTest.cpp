// The packet index of one growing track: seeks, steps, fast-play jumps and counters, as tables over small
// hand-made indexes (times in ms, K = key packet).

#include <gtest/gtest.h>

#include "ViewWhileRecTrack.h"

using KRVN::SDK::ViewWhileRecording::TPacketIdxInfo;
using KRVN::SDK::ViewWhileRecording::TrackImpl;

namespace {

struct Entry {
    uint64_t time;
    bool key;
};

void Fill(TrackImpl& t, const std::vector<Entry>& entries)
{
    for (const Entry& e : entries) {
        auto p = std::make_shared<TPacketIdxInfo>();
        p->time = e.time;
        p->key = e.key;
        p->video = t.video();
        t.AddPacketIdx(p);
    }
}

// Times handed out by up to n fetches, and the answer that ended them (0 when n were handed out).
std::vector<uint64_t> Fetch(TrackImpl& t, int direction, size_t n, ZRESULT* last, uint16_t step = 0)
{
    std::vector<uint64_t> v;
    *last = ZERC_OK;
    for (size_t i = 0; i < n; ++i) {
        ZRESULT sc = t.FetchPacket(direction, step, false);
        if (sc != ZERC_OK) {
            *last = sc;
            break;
        }
        v.push_back(t.current->time);
        t.current.reset();
    }
    return v;
}

const std::vector<Entry> kAudio = {{1000, true}, {1020, true}, {1040, true}, {1060, true}};
// Key packets at 0 and 3; a predicted packet at 5.
const std::vector<Entry> kVideo = {{1000, true}, {1040, false}, {1080, false}, {1120, true},
                                   {1160, false}, {1200, false}, {1240, false}};

struct SeekCase {
    const char* name;
    bool video;
    int direction;
    uint64_t target;
    ZRESULT answer;
    std::vector<uint64_t> next;  // the next two packets (fewer when the track ends first)
};

}  // namespace

TEST(GrowingTrack, SeekTable)
{
    const SeekCase cases[] = {
        {"forward between two packets", false, 1, 1030, ZERC_OK, {1040, 1060}},
        {"forward onto a packet", false, 1, 1040, ZERC_OK, {1040, 1060}},
        {"forward just after the first", false, 1, 1001, ZERC_OK, {1020, 1040}},
        {"forward after the newest", false, 1, 2000, S_ZERC_VWR_NOTHING_NEW, {}},
        {"forward onto a predicted video packet", true, 1, 1200, ZERC_OK, {1120, 1160}},
        {"forward: no key packet after index 0 above index 1", true, 1, 1080, ZERC_OK, {1000, 1040}},
        {"backward exactly onto a packet", false, -1, 1040, ZERC_OK, {1040, 1020}},
        {"backward between two packets", false, -1, 1030, ZERC_OK, {1040, 1020}},
        {"backward before the first", false, -1, 500, E_ZERC_VWR_04, {}},
        {"backward after the newest", false, -1, 5000, S_ZERC_VWR_NOTHING_NEW, {1060, 1040}},
    };
    for (const SeekCase& c : cases) {
        TrackImpl t(c.video);
        Fill(t, c.video ? kVideo : kAudio);
        EXPECT_EQ(t.Seek(c.direction, c.target), c.answer) << c.name;
        ZRESULT last;
        auto got = Fetch(t, c.direction, 2, &last);
        EXPECT_EQ(got, c.next) << c.name;
    }
}

TEST(GrowingTrack, PendingSeeksAndTheEnds)
{
    ZRESULT last;
    // A forward seek past the newest packet is fulfilled once its packet is indexed (the reader seeks the
    // pending track again after each pair).
    TrackImpl t(false);
    Fill(t, kAudio);
    EXPECT_EQ(t.Seek(1, 1100), S_ZERC_VWR_NOTHING_NEW);
    EXPECT_TRUE(Fetch(t, 1, 1, &last).empty());
    EXPECT_EQ(last, S_ZERC_VWR_NOTHING_NEW);
    Fill(t, {{1080, true}, {1100, true}, {1120, true}});
    ASSERT_EQ(t.position(), TrackImpl::kPending);
    EXPECT_EQ(t.Seek(1, 1100), ZERC_OK);
    EXPECT_EQ(Fetch(t, 1, 5, &last), (std::vector<uint64_t>{1100, 1120}));
    EXPECT_EQ(last, S_ZERC_VWR_NOTHING_NEW);

    // Backwards before the first packet: every further fetch says there is none.
    TrackImpl b(false);
    Fill(b, kAudio);
    EXPECT_EQ(b.Seek(-1, 10), E_ZERC_VWR_04);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Fetch(b, -1, 1, &last).empty());
        EXPECT_EQ(last, E_ZERC_VWR_04);
    }
    // A fresh track read backwards has no packet before the seek time 0; after the all-ones seek it starts
    // with the newest and ends at the first.
    TrackImpl f(false);
    Fill(f, kAudio);
    EXPECT_EQ(f.Seek(-1, ~0ull), S_ZERC_VWR_NOTHING_NEW);
    EXPECT_EQ(Fetch(f, -1, 9, &last), (std::vector<uint64_t>{1060, 1040, 1020, 1000}));
    EXPECT_EQ(last, E_ZERC_VWR_04);

    TrackImpl empty(true);
    EXPECT_EQ(empty.Seek(1, 0), S_ZERC_VWR_NOTHING_NEW);
    EXPECT_EQ(empty.FetchPacket(-1, 0, false), S_ZERC_VWR_NOTHING_NEW);
}

TEST(GrowingTrack, FastPlayJumps)
{
    // Key packets once a second (with one-second gaps of predicted packets) and one lonely key packet
    // 3 s later.
    std::vector<Entry> v;
    for (uint64_t s = 0; s < 4; ++s) {
        v.push_back({10000 + 1000 * s, true});
        v.push_back({10000 + 1000 * s + 500, false});
    }
    v.push_back({17000, true});
    ZRESULT last;
    TrackImpl fwd(true);
    Fill(fwd, v);
    EXPECT_EQ(Fetch(fwd, 1, 9, &last, 1), (std::vector<uint64_t>{10000, 11000, 12000, 13000, 17000}));
    EXPECT_EQ(last, S_ZERC_VWR_NOTHING_NEW);
    TrackImpl two(true);
    Fill(two, v);
    EXPECT_EQ(Fetch(two, 1, 9, &last, 2), (std::vector<uint64_t>{10000, 12000, 17000}));

    // Backwards from the newest packet: its predecessor (13500) lies more than the step earlier, so the
    // jump's range holds nothing after its target: 0x00432102 and the track stays where it is.
    TrackImpl back(true);
    Fill(back, v);
    back.Seek(-1, ~0ull);
    EXPECT_EQ(Fetch(back, -1, 9, &last, 1), (std::vector<uint64_t>{17000}));
    EXPECT_EQ(last, S_ZERC_VWR_NOTHING_NEW);
    const int64_t at = back.position();
    EXPECT_TRUE(Fetch(back, -1, 1, &last, 1).empty());
    EXPECT_EQ(last, S_ZERC_VWR_NOTHING_NEW);
    EXPECT_EQ(back.position(), at);
    // Sought back to 13000, the first jump already applies: 12000, 11000, 10000, then nothing earlier.
    EXPECT_EQ(back.Seek(-1, 13000), ZERC_OK);
    EXPECT_EQ(Fetch(back, -1, 9, &last, 1), (std::vector<uint64_t>{12000, 11000, 10000}));
    EXPECT_EQ(last, E_ZERC_VWR_04);
}

TEST(GrowingTrack, SampleCountersCountUpBigEndian)
{
    TrackImpl t(true);
    const uint8_t iv[8] = {0, 0, 0, 0, 0, 0, 0xFF, 0xFE};
    t.SetIv(iv);
    Fill(t, kVideo);
    const auto& fifth = *t.packets()[4]->iv;
    EXPECT_EQ(std::vector<uint8_t>(fifth.begin(), fifth.end()), (std::vector<uint8_t>{0, 0, 0, 0, 0, 1, 0, 2}));
    const auto& first = *t.packets()[0]->iv;
    EXPECT_EQ(std::vector<uint8_t>(first.begin(), first.end()), std::vector<uint8_t>(iv, iv + 8));
}
