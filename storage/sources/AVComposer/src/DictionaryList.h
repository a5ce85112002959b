#pragma once
// Recent JSON metadata kept by the composer as the preset dictionary of the next METJ track: the newest
// packets whose payloads together just pass 32 KiB. Held as a min-heap so that the smallest entry leaves
// first; entries of earlier files rank below those of the open file.
//
//   Add 20,000 / 20,000 / 10,000 bytes: total 50,000; the 10,000 entry is on top and 50,000 - 10,000 is
//   still at least 32,768, so it leaves (total 40,000); a 20,000 entry is next and 40,000 - 20,000 is
//   below 32,768, so both 20,000 entries stay.
//
// Cost: Add is O(log n) for n entries (a handful); Build copies at most the total once.

#include <cstdint>
#include <vector>

#include "PacketRef.h"

namespace KRVN {
namespace SDK {
namespace Quillon2 {

class DictionaryList {
public:
    static constexpr uint32_t kWindow = 32768;

    void Add(PacketRef ref);
    // The last min(total, 32 KiB) bytes of the payloads in the heap's array order.
    std::vector<uint8_t> Build() const;
    // The open file ends: its entries now rank with the earlier files' ones.
    void Demote();
    uint64_t Total() const { return m_total; }
    size_t Count() const { return m_heap.size(); }
    uint32_t PayloadAt(size_t i) const { return m_heap[i].ref->payloadLength; }

private:
    struct Entry {
        PacketRef ref;
        uint32_t key;
    };
    bool Before(const Entry& a, const Entry& b) const;
    void Up(size_t i);
    void Down(size_t i);

    std::vector<Entry> m_heap;
    uint64_t m_total = 0;
};

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
