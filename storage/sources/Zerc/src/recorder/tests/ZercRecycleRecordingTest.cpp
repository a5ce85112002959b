// Recycling while a location records, across the zones of the machine and of the camera and across
// midnight: the reserve time is a span back from now, a date folder's day is read in the zone that named
// it, and the folder being written is never taken.
#include "LocationTestSupport.h"
#include "RecorderProgram.h"

#include <cstdlib>
#include <map>

using namespace KRVN::SDK::Zerc;
using namespace zerc_test;

namespace {

// The machine's zone for one test, through TZ; the zone the process had comes back at the end.
class MachineZone {
public:
    explicit MachineZone(int hours)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        // POSIX TZ counts west as positive: "UTC-14" is fourteen hours east of UTC.
        const std::string tz = "UTC" + std::string(hours >= 0 ? "-" : "+") + std::to_string(std::abs(hours));
        setenv("TZ", tz.c_str(), 1);
        tzset();
    }
    ~MachineZone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

class RecycleWhileRecording : public Location {
protected:
    void SetUp() override
    {
        Location::SetUp();
        std::string why;
        mediatest::Feed clip(0);
        if (!clip.AddVideo(0, mediatest::Clip::H264, false, 1, &why))
            GTEST_SKIP() << "missing tool: " << why;
        keyFrame = clip.Interleaved()[0]->payload;
        // Today comes from "now" in the machine's zone, as on a running system.
        Utility::SetTodaySource(nullptr);
    }
    // One key frame recorded at `utc` (record and camera clock alike) in zone `zone`.
    ZRESULT keyAt(int64_t utcMs, int32_t zone)
    {
        mediatest::Fed& f = feed.Add(0, "h264", true, uint64_t(utcMs) - feedStartMs, keyFrame, {0, 0, 0, 0});
        _TMediaDataPacketInfoV3* p = f.record();
        p->width = 640;
        p->height = 360;
        p->utcSeconds = uint32_t(utcMs / 1000);
        p->localSeconds = uint32_t(utcMs / 1000 + zone);
        p->zoneOffset = uint32_t(zone);
        return recorder_program::InputAt(loc, p, utcMs, zone);
    }
    // A closed recording of `seconds` key frames, one a second, from `utc`.
    void session(int64_t utc, int32_t zone, int seconds)
    {
        openLocation();
        for (int i = 0; i < seconds; ++i)
            ASSERT_EQ(keyAt((utc + i) * 1000, zone), ZERC_OK) << utc + i;
        ASSERT_EQ(Zerc_CloseLocation(&loc), ZERC_OK);
    }
    void recycle()
    {
        provider().DateBasedRecycle();
        provider().SpaceBasedRecycle();
        std::set<std::string> pending;
        for (int i = 0; i < 8; ++i)
            provider().SweepProtectedIntervals(pending);
    }

    packettest::Bytes keyFrame;
    mediatest::Feed feed{0};
    const uint64_t feedStartMs = 0;
};

TEST_F(RecycleWhileRecording, NothingInsideTheReserveSpanAndNeverTheFolderBeingWritten)
{
    const int64_t kMidnight = 1709683200;  // 2024-03-06 00:00:00 UTC
    struct Case {
        int machine, camera;  // zone hours
        uint32_t reserve;
        int clock;            // seconds from the machine's local midnight: -10 is 23:59:50, +10 is 00:00:10
    };
    std::vector<Case> cases;
    for (const auto& zones : std::vector<std::pair<int, int>>{{14, -10}, {-10, 14}, {0, 0}, {1, 1}})
        for (uint32_t reserve : {86400u, 300u})
            for (int clock : {-10, 10})
                cases.push_back({zones.first, zones.second, reserve, clock});

    for (const Case& c : cases) {
        SCOPED_TRACE("machine " + std::to_string(c.machine) + " h, camera " + std::to_string(c.camera) + " h, reserve " +
                     std::to_string(c.reserve) + " s, clock " + std::to_string(c.clock) + " s from midnight");
        MachineZone machine(c.machine);
        const int32_t zone = c.camera * 3600;
        const int64_t now = kMidnight - c.machine * 3600 + c.clock;
        const int64_t limit = now - c.reserve;
        TestNow() = now;
        provider().SetTimeBaseCycle(true);
        provider().SetMediaReserveTime(c.reserve);
        closed.clear();

        session(limit - 3 * 86400, zone, 3);  // long out of the reserve: recycled
        session(limit + 20, zone, 3);         // closed inside the reserve span: kept
        // Recording across the clock's midnight while the passes run, with the clock moving along.
        openLocation();
        for (int64_t s = now - 15; s <= now + 15; ++s) {
            TestNow() = s;
            ASSERT_EQ(keyAt(s * 1000, zone), ZERC_OK) << "refused at " << s - now << " s";
            if ((s - now) % 5 == 0)
                recycle();
        }
        const std::string liveDate = Utility::GetLocalDate(uint32_t(now + 15), zone, 0);
        EXPECT_TRUE(fs::exists(fs::path(storage) / liveDate / "Cam01-Front door" / (liveDate + ".db")));
        ASSERT_EQ(Zerc_CloseLocation(&loc), ZERC_OK);

        ASSERT_GE(closed.size(), 3u);
        size_t kept = 0, gone = 0;
        for (const ClosedFile& f : closed) {
            if (int64_t(f.info.tRecordEnd.dwSec) >= limit) {
                EXPECT_TRUE(fs::exists(f.path)) << f.path << " ended " << int64_t(f.info.tRecordEnd.dwSec) - now
                                                << " s from now";
                const fs::path folder = fs::path(f.path).parent_path();
                EXPECT_TRUE(fs::exists(folder / (folder.parent_path().filename().string() + ".db"))) << folder;
                ++kept;
            } else {
                gone += !fs::exists(f.path);
            }
        }
        EXPECT_GE(kept, 2u);
        EXPECT_EQ(gone, 1u) << "the recording three days before the reserve span is recycled";
        fs::remove_all(fs::path(storage));
        fs::create_directories(storage);
        ASSERT_EQ(provider().UpdateStorageRecycleDate(storage, "1970-01-01"), ZERC_OK);
    }
}

}  // namespace
