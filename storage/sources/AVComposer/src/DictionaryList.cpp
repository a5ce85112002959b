// Preset-dictionary list of the METJ tracks.

#include "DictionaryList.h"

#include <algorithm>
#include <cstring>

namespace KRVN {
namespace SDK {
namespace Quillon2 {

namespace {
// Keeps recent packets in a binary min-heap laid out in a vector and joins their payloads into one
// dictionary. Add pushes an entry and drops the smallest ones while enough bytes remain, Build
// reads the array as it lies, and Demote re-ranks the entries when a file ends. m_total has to
// match the sum of the payload lengths held, as Build sizes its output from it.
uint64_t TimeMs(const _TMediaDataPacketInfoV3& p) { return uint64_t(p.utcSeconds) * 1000 + p.milliseconds; }
}  // namespace

bool DictionaryList::Before(const Entry& a, const Entry& b) const
{
    return a.key < b.key || (a.key == b.key && TimeMs(*a.ref) < TimeMs(*b.ref));
}

void DictionaryList::Up(size_t i)
{
    while (i > 0) {
        size_t parent = (i - 1) / 2;
        if (!Before(m_heap[i], m_heap[parent]))
            break;
        std::swap(m_heap[i], m_heap[parent]);
        i = parent;
    }
}

void DictionaryList::Down(size_t i)
{
    for (;;) {
        size_t l = 2 * i + 1, r = l + 1, m = i;
        if (l < m_heap.size() && Before(m_heap[l], m_heap[m]))
            m = l;
        if (r < m_heap.size() && Before(m_heap[r], m_heap[m]))
            m = r;
        if (m == i)
            return;
        std::swap(m_heap[i], m_heap[m]);
        i = m;
    }
}

void DictionaryList::Add(PacketRef ref)
{
    if (!ref.get())
        return;
    const uint32_t length = ref->payloadLength;
    // Bit 31 marks the open file: a 100-byte packet gets key 0x80000064 and outranks any demoted
    // entry. The length was read earlier because ref is moved from here.
    m_heap.push_back(Entry{std::move(ref), 0x80000000u | length});
    Up(m_heap.size() - 1);
    m_total += length;
    while (!m_heap.empty() && m_total - m_heap.front().ref->payloadLength >= kWindow) {
        m_total -= m_heap.front().ref->payloadLength;
        m_heap.front() = std::move(m_heap.back());
        m_heap.pop_back();
        if (!m_heap.empty())
            Down(0);
    }
}

std::vector<uint8_t> DictionaryList::Build() const
{
    const uint64_t keep = std::min<uint64_t>(m_total, kWindow);
    std::vector<uint8_t> out(size_t(keep), 0);
    // With two 20,000-byte entries skip is 7,232: the first gives its last 12,768 bytes, the
    // second all 20,000, together 32,768.
    uint64_t skip = m_total - keep;  // bytes of the concatenation in front of the kept tail
    size_t at = 0;
    for (const Entry& e : m_heap) {
        const uint8_t* p = e.ref->buffer ? e.ref->buffer + e.ref->headerLength : nullptr;
        uint64_t n = e.ref->payloadLength;
        if (skip >= n) {
            skip -= n;
            continue;
        }
        if (p)
            std::memcpy(out.data() + at, p + skip, size_t(n - skip));
        at += size_t(n - skip);
        skip = 0;
    }
    return out;
}

void DictionaryList::Demote()
{
    for (Entry& e : m_heap)
        e.key &= 0x7FFFFFFFu;
    // Clearing the bit can reorder old and new entries, so the heap is rebuilt from the last
    // parent up to the root.
    for (size_t i = m_heap.size() / 2; i-- > 0;)
        Down(i);
}

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
