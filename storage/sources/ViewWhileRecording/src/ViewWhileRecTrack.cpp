// Packet index of a growing track: seeks, steps and fast-play jumps in both directions.

#include "ViewWhileRecTrack.h"

#include <algorithm>
#include <cstring>

namespace KRVN {
namespace SDK {
namespace ViewWhileRecording {

// Entries appended before this call keep a null iv, since nothing fills it in afterwards.
void TrackImpl::SetIv(const uint8_t iv[8])
{
    m_iv = std::make_shared<std::array<uint8_t, 8>>();
    std::memcpy(m_iv->data(), iv, 8);
}

void TrackImpl::AddPacketIdx(std::shared_ptr<TPacketIdxInfo> entry)
{
    entry->index = uint32_t(m_packets.size());
    if (m_iv) {
        // The copy comes before the increment because the counter is changed in place. A last byte
        // of FF wraps to 00 and carries into the byte before it.
        entry->iv = std::make_shared<std::array<uint8_t, 8>>(*m_iv);
        // The next sample's counter: one more, as a 64-bit big-endian number.
        for (int i = 7; i >= 0 && ++(*m_iv)[size_t(i)] == 0; --i) {
        }
    }
    m_packets.push_back(std::move(entry));
}

// Both directions binary-search by time, so the list must stay in time order. A jump from the
// current entry that finds nothing leaves the position alone, while a plain seek records kPending
// or kBeforeFirst.
ZRESULT TrackImpl::SeekImpl(int direction, int64_t t, bool fromCurrent)
{
    const auto begin = m_packets.begin();
    if (direction > 0) {
        if (fromCurrent && m_position == Last())
            return S_ZERC_VWR_NOTHING_NEW;
        auto first = fromCurrent ? begin + (m_position + 1) : begin;
        auto lo = std::lower_bound(first, m_packets.end(), t,
                                   [](const std::shared_ptr<TPacketIdxInfo>& e, int64_t v) { return int64_t(e->time) < v; });
        if (lo == m_packets.end()) {
            if (!fromCurrent)
                m_position = kPending;
            return S_ZERC_VWR_NOTHING_NEW;
        }
        // A match on entry 0 gives -1, which is kBeforeFirst, so the next forward step still lands
        // on it.
        m_position = int64_t(lo - begin) - 1;
        return ZERC_OK;
    }
    if (fromCurrent && m_position == 0)
        return E_ZERC_VWR_04;
    auto end = fromCurrent ? begin + m_position : m_packets.end();
    auto hi = std::upper_bound(begin, end, t,
                               [](int64_t v, const std::shared_ptr<TPacketIdxInfo>& e) { return v < int64_t(e->time); });
    if (hi == end) {
        if (!fromCurrent)
            m_position = kPending;
        return S_ZERC_VWR_NOTHING_NEW;
    }
    if (hi == begin) {
        if (!fromCurrent)
            m_position = kBeforeFirst;
        return E_ZERC_VWR_04;
    }
    const int64_t h = hi - begin;
    // An exact match sits just before hi. With entries at 1000, 1040 and 1080, t = 1040 gives h =
    // 2 and position 2, so the step back hands out 1040.
    if (TimeAt(h - 1) == t) {
        m_position = h;
        return ZERC_OK;
    }
    // In a plain seek h + 1 would be past the list, so kPending stands in and the backward fetch
    // starts at Last(), which is hi. In a jump the position already equals h + 1.
    if (hi + 1 == end) {
        if (!fromCurrent)
            m_position = kPending;
        return ZERC_OK;
    }
    m_position = h + 1;
    return ZERC_OK;
}

ZRESULT TrackImpl::Seek(int direction, uint64_t t)
{
    if (m_packets.empty()) {
        m_position = kBeforeFirst;
        return S_ZERC_VWR_NOTHING_NEW;
    }
    // Clamped so that a huge time does not turn negative in the signed comparison.
    const int64_t target = t > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(t);
    ZRESULT sc = SeekImpl(direction, target, false);
    if (sc != ZERC_OK || direction < 0 || !m_video || m_position == kBeforeFirst || m_position == kPending)
        return sc;
    // Start at the nearest key packet at or before the target's packet (entry 0 when none is found
    // above index 1).
    int64_t p = m_position;
    // The packet tested is p + 1, the one handed out next. With keys at 0 and 3 and target entry
    // 5, p goes from 4 to 2 and entry 3 comes next.
    for (;;) {
        if (p == 0) {
            p = kBeforeFirst;
            break;
        }
        if (m_packets[size_t(p + 1)]->key)
            break;
        --p;
    }
    m_position = p;
    return ZERC_OK;
}

// Expects a real index, or kBeforeFirst when going forwards; GetNewPacketIdx resolves the other
// cases first.
ZRESULT TrackImpl::GetNextPacketIdx(int direction)
{
    if (direction > 0) {
        if (m_position == Last())
            return S_ZERC_VWR_NOTHING_NEW;
        ++m_position;
        return ZERC_OK;
    }
    if (m_position == 0)
        return E_ZERC_VWR_04;
    --m_position;
    return ZERC_OK;
}

ZRESULT TrackImpl::GetNewPacketIdx(int direction, uint16_t step)
{
    if (direction > 0) {
        // Appending entries does not clear kPending, so forward fetches keep giving this answer
        // until the position is set anew.
        if (m_position == kPending)
            return S_ZERC_VWR_NOTHING_NEW;
        if (m_position == kBeforeFirst) {
            m_position = 0;
            return ZERC_OK;
        }
    } else {
        if (m_position == kBeforeFirst)
            return E_ZERC_VWR_04;
        if (m_position == kPending) {
            m_position = Last();
            return ZERC_OK;
        }
    }
    if (step != 0) {
        // Signed arithmetic matters here: one second back from 500 ms is -500.
        ZRESULT sc = SeekImpl(direction, TimeAt(m_position) + direction * int64_t(step) * 1000, true);
        if (sc != ZERC_OK)
            return sc;
        // The jump leaves the position one step short of the entry it found; a jump from the current
        // position never makes it pending.
    }
    return GetNextPacketIdx(direction);
}

ZRESULT TrackImpl::FetchPacket(int direction, uint16_t step, bool keyOnly)
{
    if (m_packets.empty())
        return S_ZERC_VWR_NOTHING_NEW;
    ZRESULT sc = GetNewPacketIdx(direction, step);
    if (sc != ZERC_OK)
        return sc;
    if (step != 0 || keyOnly) {
        // If the entries run out, the position stays on the last one tried and current keeps the
        // earlier packet.
        while (!m_packets[size_t(m_position)]->key) {
            if ((sc = GetNextPacketIdx(direction)) != ZERC_OK)
                return sc;
        }
    }
    current = m_packets[size_t(m_position)];
    return ZERC_OK;
}

}  // namespace ViewWhileRecording
}  // namespace SDK
}  // namespace KRVN
