#pragma once
// Packet index of one track of a file still being written, and the walk through it: seeks, single
// steps, fast-play jumps and the key-frame rule. Positions:
//   kBeforeFirst (-1): forwards the next packet is entry 0, backwards there is none;
//   kPending: forwards the seek target is not recorded yet, backwards start from the newest entry;
//   otherwise the index of the entry handed out last.
// Example, entries at 1000 (key), 1040, 1080 ms: a forward Seek(1050) on audio gives position 1 (1080
// next); on video the walk back to a key entry gives position -1 (1000 next). A backward Seek(1050)
// gives position 2, so that 1080 comes next. Seeks are binary searches, O(log n); steps are O(1).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ZercStatus.h"

namespace KRVN {
namespace SDK {
namespace ViewWhileRecording {

struct TPacketIdxInfo {
    uint64_t time = 0;        // ms, from the companion sample's header
    uint32_t index = 0;       // place in the track's list
    bool key = false;
    bool video = false;
    uint64_t position = 0;    // first sample byte in the file
    uint32_t size = 0;
    uint32_t trackCode = 0;
    std::shared_ptr<std::vector<uint8_t>> companion;  // the whole companion sample
    std::shared_ptr<std::array<uint8_t, 8>> iv;       // sample IV of an encrypted track
};

class TrackImpl {
public:
    static constexpr int64_t kBeforeFirst = -1;
    static constexpr int64_t kPending = 0xFFFFFFFFll;

    explicit TrackImpl(bool video) : m_video(video) {}

    bool video() const { return m_video; }
    const std::vector<std::shared_ptr<TPacketIdxInfo>>& packets() const { return m_packets; }
    int64_t position() const { return m_position; }
    void SetPosition(int64_t p) { m_position = p; }

    // The counter of the next appended sample; each appended entry takes a copy, then it counts up.
    void SetIv(const uint8_t iv[8]);
    // Appends in file order (times must not decrease within a track).
    void AddPacketIdx(std::shared_ptr<TPacketIdxInfo> entry);

    // direction 1 or -1; answers 0, S_ZERC_VWR_NOTHING_NEW or E_ZERC_VWR_04.
    ZRESULT Seek(int direction, uint64_t t);
    ZRESULT SeekImpl(int direction, int64_t t, bool fromCurrent);
    ZRESULT GetNewPacketIdx(int direction, uint16_t step);
    ZRESULT GetNextPacketIdx(int direction);
    // Makes the current packet: the next one in the direction, jumping `step` seconds, key packets only
    // when step != 0 or keyOnly.
    ZRESULT FetchPacket(int direction, uint16_t step, bool keyOnly);

    std::shared_ptr<TPacketIdxInfo> current;

private:
    int64_t Last() const { return int64_t(m_packets.size()) - 1; }
    int64_t TimeAt(int64_t i) const { return int64_t(m_packets[size_t(i)]->time); }

    bool m_video;
    std::vector<std::shared_ptr<TPacketIdxInfo>> m_packets;
    int64_t m_position = kBeforeFirst;
    std::shared_ptr<std::array<uint8_t, 8>> m_iv;
};

}  // namespace ViewWhileRecording
}  // namespace SDK
}  // namespace KRVN
