#pragma once
// A recording made by the recorder test program (ZERC_RECORDER), read back the way the retrieval tests
// compare it: each accepted packet line paired with the payload the program fed (the same clips, made
// again here) and the close-file lines.
#include "IsomMediaSupport.h"
#include "MediaFixture.h"
#include "RecorderProgram.h"

#include <boost/filesystem/path.hpp>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace recorder_program {

struct FedPacket {
    unsigned track = 0; // 1 video, 2 audio
    unsigned sec = 0, ms = 0; // camera clock
    bool key = false;
    isomtest::Bytes units; // video: the picture units; audio: the payload
};

// One packet as fed or as read back, on both clocks; a test that reads one clock leaves the other 0.
struct RecordedPkt {
    uint32_t track = 0;
    uint32_t camSec = 0, camMs = 0, recSec = 0, recMs = 0;
    bool key = false;
    isomtest::Bytes units; // video: the picture units; audio: the payload
    int64_t Ms() const { return int64_t(camSec) * 1000 + camMs; }
    bool operator==(const RecordedPkt& o) const
    {
        return track == o.track && camSec == o.camSec && camMs == o.camMs && recSec == o.recSec && recMs == o.recMs &&
               key == o.key && units == o.units;
    }
};

inline std::ostream& operator<<(std::ostream& os, const RecordedPkt& p)
{
    return os << "track " << p.track << " cam " << p.camSec << "." << p.camMs << " rec " << p.recSec << "." << p.recMs
              << " key " << p.key << " bytes " << p.units.size();
}

// A video packet fed from this process, on the camera clock.
inline RecordedPkt FedVideo(const mediatest::Fed& f)
{
    return RecordedPkt{1, f.sec, f.ms, 0, 0, f.key, isomtest::PictureUnits(f.payload.data(), f.payload.size())};
}

// A packet the engine read back, on the camera clock the reader gives; the record clock, which only some
// readers give, is the caller's to fill.
inline RecordedPkt ReadBack(const _TMediaDataPacketInfoV3& p, uint32_t camSec, uint32_t camMs)
{
    RecordedPkt out;
    out.track = p.codec < 0xFF ? 1 : 2;
    out.camSec = camSec;
    out.camMs = camMs;
    out.key = out.track == 1 && p.frameType == 0;
    const uint8_t* payload = p.buffer + p.headerLength;
    out.units = out.track == 1 ? isomtest::PictureUnits(payload, p.payloadLength)
                               : isomtest::Bytes(payload, payload + p.payloadLength);
    return out;
}

struct RecorderRun {
    int rc = -1; // the program's exit status; 77 when the clips cannot be made
    std::vector<FedPacket> fed;     // accepted packets in feeding order
    std::vector<std::string> closed; // the close-file lines without "closed "
};

// Records 250 video units of H.264 with AAC (or A-law: `audio` "alaw") into `location` of the work folder,
// 100 frames a file, encrypted with `key` unless it is empty.
inline RecorderRun RecordClip(const boost::filesystem::path& work, const char* location, const char* audio,
                              const char* key)
{
    RecorderRun run;
    const std::string out = (work / "recorder.out").string();
    run.rc = RunProgram(ZERC_RECORDER, {work.string(), location, "100", "250", audio, key}, out);
    if (run.rc != 0)
        return run;
    mediatest::Feed feed(0);
    const bool alaw = std::string(audio) == "alaw";
    if (!feed.AddVideo(0, mediatest::Clip::H264, false, 250) ||
        !feed.AddAudio(1, alaw ? mediatest::Clip::Alaw : mediatest::Clip::AAC, 10.0)) {
        run.rc = 77;
        return run;
    }
    const std::vector<mediatest::Fed*> fed = feed.Interleaved();
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
        size_t n = 0;
        unsigned track = 0, sec = 0, ms = 0;
        unsigned long long sc = 0;
        if (std::sscanf(line.c_str(), "packet %zu track %u %u.%u status 0x%llx", &n, &track, &sec, &ms, &sc) == 5) {
            if (sc != 0 || n >= fed.size())
                continue;
            FedPacket p;
            p.track = track;
            p.sec = sec;
            p.ms = ms;
            p.key = track == 1 && fed[n]->key;
            p.units = track == 1 ? isomtest::PictureUnits(fed[n]->payload.data(), fed[n]->payload.size())
                                 : fed[n]->payload;
            run.fed.push_back(std::move(p));
        } else if (line.compare(0, 7, "closed ") == 0) {
            run.closed.push_back(line.substr(7));
        }
    }
    return run;
}

// The clocks a test compares the fed packets on: the camera's alone, or the camera's and the record clock
// the program recorded with (its zone is +3600: the camera's seconds less an hour).
enum class Clocks { camera, cameraAndRecord };

// A clip recorded into a location of a work folder, with its accepted packets as the tests compare them; a
// test keeps what it reads of the files besides (derive from it).
struct RecordedLocation {
    boost::filesystem::path work; // set by the caller before recording
    std::string location;
    std::vector<RecordedPkt> fed;        // accepted packets in feeding order
    std::vector<std::string> closeLines; // the close-file lines without "closed "
    int rc = -1;                         // the program's exit status; 77 when the clips cannot be made
};

// Records the clip of RecordClip into `location` of r.work; false when the program failed (r.rc says why).
inline bool RecordInto(RecordedLocation& r, const char* location, const char* audio, const char* key, Clocks clocks)
{
    r.location = location;
    RecorderRun run = RecordClip(r.work, location, audio, key);
    r.rc = run.rc;
    if (r.rc != 0)
        return false;
    const bool record = clocks == Clocks::cameraAndRecord;
    for (FedPacket& f : run.fed)
        r.fed.push_back(RecordedPkt{f.track, f.sec, f.ms, record ? f.sec - 3600 : 0, record ? f.ms : 0, f.key,
                                    std::move(f.units)});
    r.closeLines = std::move(run.closed);
    return true;
}

inline std::vector<RecordedPkt> OfTrack(const std::vector<RecordedPkt>& all, uint32_t track)
{
    std::vector<RecordedPkt> out;
    for (const RecordedPkt& p : all)
        if (p.track == track)
            out.push_back(p);
    return out;
}

} // namespace recorder_program
