#pragma once
// libQuillon2's recording class: records the packets of up to twelve tracks (video, audio, metadata) into
// ISO base media files and starts the next file by itself when the file passes a size or duration limit.
//
//   long Next(void* user, char* path, t_quillon_close_file_info* done)   // done describes the file just
//   { std::snprintf(path, 1024, "/rec/%u.mp4", ++*(unsigned*)user); return 0; }   // finished
//
//   KRVN::SDK::Quillon2::CQuillon2 rec(50u << 20, 600, Next, &serial);   // 50 MiB or 10 minutes a file
//   rec.StartRecording("/rec/0.mp4", 1);        // companion "KORV" tracks and inline records, queued
//   rec.InputPacket(0, video);                  // ... every packet of every track, in time order
//   rec.InputPacket(1, audio);
//   rec.StopRecording(nullptr, false);          // writes what is queued and the movie box
//
// The file type follows the name: ".mp4" MP4, ".mov" QuickTime (no companion tracks, no inline records),
// anything else 3GP. Without write-through (flag 4) packets wait until the next video key frame, so every
// file begins with one; a recording without video is written only by StopRecording.
//
// One object is used from one thread at a time. Failures are exceptions: Utility::Exception (what() is the
// message, its error info "(scRet=0x<status> <file>=<line>)") and NotSupportedException; exceptions of the
// track writers pass unchanged. Cost: a queued packet without a function table is copied once, into one
// allocation; the queue holds a group of pictures of every track at most.

#include <cstdint>
#include <exception>
#include <string>

#include "Exception.h"
#include "HevcParameterSets.h"  // NALUParserException,
#include "MediaPacket.h"
#include "Track.h"              // TimestampException and ParseCIException of the track writers reach the caller
#include "ZercStatus.h"

// Filled by StopRecording and handed to the close-file callback. size must be 28. Offsets 4 to 23 are
// filled only when written is 1.
struct t_quillon_close_file_info {
    uint16_t size;
    uint8_t reserved2[2];
    uint32_t fileSize;           // bytes of the finished file
    uint32_t firstSeconds;       // first and last times of the main track with the lowest track type
    uint32_t firstMilliseconds;
    uint32_t lastSeconds;
    uint32_t lastMilliseconds;
    uint8_t written;             // 1 when the file had tracks and was finished
    uint8_t reserved25[3];
};
static_assert(sizeof(t_quillon_close_file_info) == 28, "close-file info is 28 bytes");

// The caller's index of a track, 0 to 11.
typedef uint32_t EQUILLON_TRACK_TYPE;

namespace KRVN {
namespace SDK {
namespace Quillon2 {

// Thrown (through Boost's wrapper, so also a boost::exception) for a codec this library does not write
// and for authenticity stamps, which it does not make.
class ZERC_API NotSupportedException : public std::exception {
public:
    const char* what() const noexcept override { return "not supported"; }
};

// StartRecording flags.
constexpr unsigned QUILLON_COMPANION_TRACKS = 1;  // a "KORV" track beside every track, with inline records
constexpr unsigned QUILLON_NO_RECORDS = 2;        // no inline records for reading while recording
constexpr unsigned QUILLON_WRITE_THROUGH = 4;     // packets are written at once, never queued

// A copy of a packet record that has no function table, in one block the library's function table
// manages (one reference, held by the caller). Throws std::invalid_argument for a record whose lengths
// have no bytes behind them.
ZERC_API _TMediaDataPacketInfoV3* CloneMediaDataPacket(const _TMediaDataPacketInfoV3* packet);

class ZERC_API CQuillon2 {
public:
    // Asked for the next path at every rotation: the path goes into the 1,024-byte buffer, NUL-terminated;
    // info describes the file just finished. The result is not used.
    typedef long (*CloseFileCallback)(void* user, char* path, t_quillon_close_file_info* info);

    // maxSize in bytes, maxDuration in seconds; the callback may be null when no limit will be reached.
    CQuillon2(uint32_t maxSize, uint32_t maxDuration, CloseFileCallback callback, void* user);
    // A recording not stopped is left as written so far (no movie box): readable while-recording style.
    ~CQuillon2();
    CQuillon2(const CQuillon2&) = delete;
    CQuillon2& operator=(const CQuillon2&) = delete;

    void StartRecording(const std::string& path, unsigned flags);
    void StartRecording(const wchar_t* path, unsigned flags);
    void StartRecording(const char* path, unsigned flags);
    // Answers the queued bytes plus the writer's size estimate after the packet. The caller keeps its own
    // reference to the packet.
    int32_t InputPacket(EQUILLON_TRACK_TYPE type, _TMediaDataPacketInfoV3* packet);
    // Writes the queue unless keepPending, finishes the file; true when it had at least one track.
    bool StopRecording(t_quillon_close_file_info* info, bool keepPending);
    // A box kept for the movie box the finish writes; answers 0.
    int AddProprietaryBox(const char (&type)[4], const uint8_t* data, uint32_t length);
    [[noreturn]] void PutAuthenticity(const std::string& text);
    [[noreturn]] void PutAuthenticity(const char* text);

    class Impl;

private:
    Impl* m_impl;
};

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
