#pragma once
// Recording into the engine from outside it, as a recorder program does: the library's own databases
// made by the set-up program (zerc_make_databases), a database handle opened the way the recorders open
// it, a camera packet of the library's block form built from its header fields and payload, and one
// packet into a location at a record time.
#include "MediaPacket.h"
#include "ZercAdmin.h"
#include "ZercLocation.h"

#include <sys/wait.h>
#include <spawn.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace zerc_record {

// The library's own databases in `folder`, made by the set-up program `program`; true when it ended with
// status 0.
inline bool MakeDatabases(const std::string& program, const std::string& folder)
{
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};
    pid_t pid = 0;
    int status = 0;
    return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0 && waitpid(pid, &status, 0) == pid &&
           WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A database handle as the recorder programs open it: interface version 14, no minimum reserved space;
// media files of the library's default size unless `maxMediaFileKB` gives one.
inline ZRESULT InitDatabase(t_zerc_db_handle** db, const uint32_t* maxMediaFileKB = nullptr)
{
    TZERC_INIT_DATABASE init;
    std::memset(&init, 0, sizeof init);
    init.wSize = ZERC_SIZE_INIT_DATABASE;
    init.wVersion[0] = 14;
    init.dwFlags = ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE;
    init.pdwMaxMediaFileSizeKB = maxMediaFileKB;
    return Zerc_InitDatabase(db, &init);
}

// One packet into a location, recorded at `utcMs` in zone `zone` (seconds, the offset form).
inline ZRESULT InputAt(t_zerc_loc_handle* location, const _TMediaDataPacketInfoV3* packet, int64_t utcMs, int32_t zone,
                       EZERC_TRACK_TYPE track = eZercTrackMainVideo)
{
    TZERC_TIMEPOINT_TZDS time{};
    time.dwSec = uint32_t(utcMs / 1000);
    time.dwMSec = uint32_t(utcMs % 1000);
    time.nTimeZoneOffset = zone;
    time.bOffsetFormGiven = 1;
    TZERC_REC_PACKET record{};
    record.wSize = ZERC_SIZE_REC_PACKET;
    record.ptPacket = packet;
    record.ptRecordTime = &time;
    return Zerc_InputOneMediaPacket(location, &record, track);
}

using Bytes = std::vector<uint8_t>;

inline void PutBe(Bytes& b, size_t at, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b[at + i] = uint8_t(v >> (8 * (n - 1 - i)));
}

// Camera packet header: packet length, tag, frame byte, flags, seconds, milliseconds, words.
inline Bytes Header(const char* tag, uint8_t frameByte, uint32_t flags, uint32_t seconds, uint16_t ms,
                    const Bytes& words, uint32_t payloadLength)
{
    Bytes h(20, 0);
    PutBe(h, 0, 20 + words.size() + payloadLength - 4, 4);
    std::memcpy(&h[4], tag, 4);
    h[8] = frameByte;
    PutBe(h, 9, flags, 4);
    PutBe(h, 13, seconds, 4);
    PutBe(h, 17, ms, 2);
    h[19] = uint8_t(words.size() / 4);
    h.resize(20 + words.size());
    if (!words.empty())
        std::memcpy(&h[20], words.data(), words.size());
    return h;
}

// Flags word: zone index, local-time bit 21, daylight bit 11, camera extension bit 3.
inline uint32_t Flags(uint32_t zone = 48, bool local = true, bool dst = false, bool cameraExt = false)
{
    return (zone & 127) << 4 | (local ? 1u << 21 : 0) | (dst ? 1u << 11 : 0) | (cameraExt ? 1u << 3 : 0);
}

struct PacketDeleter {
    void operator()(_TMediaDataPacketInfoV3* p) const { PacketRelease(p); }
};
using PacketPtr = std::unique_ptr<_TMediaDataPacketInfoV3, PacketDeleter>;

// A packet of the library's own block form holding header + the `size` payload bytes at `payload`
// (copied into the packet once: a caller holding them elsewhere needs no copy of its own first).
inline PacketPtr MakePacket(const char* tag, bool key, uint32_t seconds, uint16_t ms, const uint8_t* payload,
                            size_t size, const Bytes& words = {}, uint32_t flags = Flags(), const Bytes& extension = {})
{
    Bytes w = words;
    if (w.empty() && (std::memcmp(tag, "h26", 3) == 0 || std::memcmp(tag, "jpeg", 4) == 0 || std::memcmp(tag, "mp4v", 4) == 0))
        w = {0, 0, 0, 0};
    Bytes h = Header(tag, key ? 0x00 : 0x10, flags, seconds, ms, w, uint32_t(size));
    return PacketPtr(BuildPacketFromParts(h.data(), uint32_t(h.size()), payload, uint32_t(size), extension.data(),
                                          uint32_t(extension.size())));
}

inline PacketPtr MakePacket(const char* tag, bool key, uint32_t seconds, uint16_t ms, const Bytes& payload,
                            const Bytes& words = {}, uint32_t flags = Flags(), const Bytes& extension = {})
{
    return MakePacket(tag, key, seconds, ms, payload.data(), payload.size(), words, flags, extension);
}

} // namespace zerc_record
