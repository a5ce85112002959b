#pragma once
// The recording that the crash harness and its recorder program both build from the same numbers: which
// locations record, in which camera zones, with which recorder-clock offset, in which stretches (gaps
// between them make new intervals), and the order in which their packets reach the recorder.
//
// Around one day D (its UTC midnight M), from T0 = M + 10 h - 40 s (camera clock, UTC):
//   LocCam01 "North gate"  zone UTC-10, recorder clock 2.250 s ahead of the camera: stretches of 9.6 s, 28 s
//                          (across its local midnight, 23:59:58.250 recorder time) and 6 s, 20 s gaps between;
//   LocCam02 "South gate"  zone UTC+10, recorder clock 4.250 s behind: 26.5 s and 10 s around 20:00 of D;
//   LocCam04 "East gate"   zone UTC+5:30, recorder clock 0.730 s ahead, video only: 88 s without a gap;
// all at the same time (packets interleaved by recorder time), so two date folders are written at once, and
// the gap and the midnight of one location fall while the others record. Files hold 50 frames (2 s); the
// three locations change files 1 s and 0.8 s apart, so at every kill point some location has a file
// with frames on disk and its row still open.
// Earlier runs of the program leave the storage's other contents: LocCam01 on D-3 (older than the reserve
// time: the recycler's to remove) and LocCam03 "West gate" on D+1 (inside the reserve: nobody's to touch).
// "Now" is M + 2 days + 12 h and the reserve time one day: D-1 and D are out of the reserve too and only
// kept because they are being recorded into.
#include "MediaFixture.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace crashplan {

struct Stretch {
    int64_t cameraStartMs;  // camera clock, UTC
    size_t frames;          // 25 a second, a key frame every 25
};

struct LocationPlan {
    std::string text, friendly, folder;  // location text, friendly name, folder name below a date
    int32_t zone = 0;                    // seconds east of UTC, camera and recorder alike
    int64_t recordOffsetMs = 0;          // recorder clock minus camera clock
    std::vector<Stretch> stretches;
    bool withAudio = true;
};

struct Packet {
    size_t location = 0;
    mediatest::Fed* fed = nullptr;
    int64_t cameraMs = 0, recordMs = 0;
    bool video() const { return fed->stream == 0; }
};

struct Plan {
    int64_t midnight = 0;  // M
    int64_t now = 0;
    uint32_t reserveSeconds = 0;
    uint32_t framesPerFile = 50;
    std::vector<LocationPlan> locations;
    std::vector<std::unique_ptr<mediatest::Feed>> feeds;
    std::vector<Packet> packets;  // in the order they are fed
    size_t recycleBefore = SIZE_MAX;  // the recycler's date pass runs before this packet
};

// The UTC midnight two days before `now`: recent enough for the machine's calendar, old enough that the
// recording lies wholly in the past.
inline int64_t MidnightBefore(int64_t now)
{
    return (now / 86400 - 2) * 86400;
}

// Fills feeds and packets from the locations; false (reason in *why) when a clip cannot be made.
inline bool Build(Plan& plan, std::string* why)
{
    plan.feeds.clear();
    plan.packets.clear();
    for (size_t l = 0; l < plan.locations.size(); ++l) {
        const LocationPlan& loc = plan.locations[l];
        for (const Stretch& s : loc.stretches) {
            plan.feeds.emplace_back(new mediatest::Feed(uint32_t(s.cameraStartMs / 1000), uint16_t(s.cameraStartMs % 1000)));
            mediatest::Feed& feed = *plan.feeds.back();
            if (!feed.AddVideo(0, mediatest::Clip::H264, false, s.frames, why) ||
                (loc.withAudio && !feed.AddAudio(1, mediatest::Clip::AAC, double(s.frames) * 0.04, why)))
                return false;
            for (mediatest::Fed* f : feed.Interleaved()) {
                // The camera's zone travels in the packet; its clock stays UTC.
                _TMediaDataPacketInfoV3* p = f->record();
                p->utcSeconds = f->sec;
                p->localSeconds = uint32_t(int64_t(f->sec) + loc.zone);
                p->zoneOffset = uint32_t(loc.zone);
                Packet packet;
                packet.location = l;
                packet.fed = f;
                packet.cameraMs = int64_t(f->TimeMs());
                packet.recordMs = packet.cameraMs + loc.recordOffsetMs;
                plan.packets.push_back(packet);
            }
        }
    }
    std::stable_sort(plan.packets.begin(), plan.packets.end(),
                     [](const Packet& a, const Packet& b) { return a.recordMs < b.recordMs; });
    return true;
}

inline LocationPlan Location(const char* text, const char* friendly, int32_t zone, int64_t offsetMs)
{
    LocationPlan l;
    l.text = text;
    l.friendly = friendly;
    l.folder = std::string(text + 3) + "-" + friendly;
    l.zone = zone;
    l.recordOffsetMs = offsetMs;
    return l;
}

inline void SetClock(Plan& plan, int64_t midnight)
{
    plan.midnight = midnight;
    plan.now = midnight + 2 * 86400 + 12 * 3600;
    plan.reserveSeconds = 86400;
}

// The recording the crash runs make (and are killed in).
inline Plan MainPlan(int64_t midnight)
{
    Plan plan;
    SetClock(plan, midnight);
    // T0: 40 s before LocCam01's local midnight.
    const int64_t t0 = (midnight + 10 * 3600 - 40) * 1000;
    LocationPlan a = Location("LocCam01", "North gate", -10 * 3600, 2250);
    a.stretches = {{t0, 240}, {t0 + 32000, 700}, {t0 + 80000, 150}};
    LocationPlan b = Location("LocCam02", "South gate", 10 * 3600, -4250);
    b.stretches = {{t0 + 13500, 662}, {t0 + 60000, 250}};
    LocationPlan e = Location("LocCam04", "East gate", 5 * 3600 + 1800, 730);
    e.withAudio = false;
    e.stretches = {{t0 - 1680, 750}, {t0 + 28320, 750}, {t0 + 58320, 700}};
    plan.locations = {a, b, e};
    return plan;
}

// The recycle pass: 6 s into the recording, when both locations have closed files and before any midnight.
inline void PlaceRecycle(Plan& plan)
{
    const int64_t at = (plan.midnight + 10 * 3600 - 40) * 1000 + 6000;
    for (size_t i = 0; i < plan.packets.size(); ++i)
        if (plan.packets[i].recordMs >= at) {
            plan.recycleBefore = i;
            return;
        }
}

// What the storage holds before a crash run: an old day and a newer day of other recordings.
inline Plan EarlierPlan(int64_t midnight)
{
    Plan plan;
    SetClock(plan, midnight);
    LocationPlan old = Location("LocCam01", "North gate", 0, 0);
    old.stretches = {{(midnight - 3 * 86400 + 12 * 3600) * 1000, 100}};
    LocationPlan other = Location("LocCam03", "West gate", 0, 0);
    other.stretches = {{(midnight + 86400 + 12 * 3600) * 1000, 100}};
    plan.locations = {old, other};
    return plan;
}

}  // namespace crashplan
