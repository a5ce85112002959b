// Raw-deflate decompressor of JSON metadata samples.

#include "ZStream.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace KRVN {
namespace SDK {
namespace Quillon2 {

// Both names are compared with their closing zero byte, 32 and 22 bytes, so a longer name with the
// same beginning does not match. The length test comes first and keeps both compares inside the 54
// bytes they need.
bool IsDeflatedMetj(const uint8_t* a, size_t n)
{
    return n >= 54 && std::memcmp(a, kDeflated, 32) == 0 && std::memcmp(a + 32, kMetj, 22) == 0;
}

ZStream::ZStream(const std::vector<uint8_t>& textArea)
{
    std::memset(&m_z, 0, sizeof m_z);
    if (inflateInit2(&m_z, -15) != Z_OK)
        throw std::bad_alloc();
    // At least 67 bytes means at least one deflated byte behind the four zero bytes that end at
    // offset 66.
    if (textArea.size() >= 67 && std::memcmp(&textArea[58], "txtC", 4) == 0 &&
        std::memcmp(&textArea[62], "\0\0\0\0", 4) == 0) {
        // Deflate looks back at most 32768 bytes, so a longer dictionary would bring nothing.
        m_dictionary.resize(32768);
        m_z.next_in = const_cast<uint8_t*>(&textArea[66]);
        m_z.avail_in = uInt(textArea.size() - 66);
        m_z.next_out = m_dictionary.data();
        m_z.avail_out = uInt(m_dictionary.size());
        inflate(&m_z, Z_SYNC_FLUSH);
        m_dictionary.resize(m_dictionary.size() - m_z.avail_out);
        inflateReset(&m_z);
    }
}

ZStream::~ZStream() { inflateEnd(&m_z); }

const std::vector<uint8_t>& ZStream::Inflate(const uint8_t* data, size_t n)
{
    // The reset that ends each call also empties the window, so the dictionary must be loaded
    // again before every sample.
    if (!m_dictionary.empty())
        inflateSetDictionary(&m_z, m_dictionary.data(), uInt(m_dictionary.size()));
    if (m_out.size() < 32768)
        m_out.resize(32768);
    m_z.next_in = const_cast<uint8_t*>(data);
    m_z.avail_in = uInt(n);
    size_t produced = 0;
    for (;;) {
        m_z.next_out = m_out.data() + produced;
        m_z.avail_out = uInt(m_out.size() - produced);
        int r = inflate(&m_z, Z_NO_FLUSH);
        produced = m_out.size() - m_z.avail_out;
        if (r == Z_NEED_DICT && !m_dictionary.empty()) {
            inflateSetDictionary(&m_z, m_dictionary.data(), uInt(m_dictionary.size()));
            continue;
        }
        // Room left in the output means that the input is used up; a full buffer with Z_OK means
        // that more may follow.
        if (r == Z_STREAM_END || (r != Z_OK) || m_z.avail_out != 0)
            break;
        // The buffer grows in steps of 32768 up to exactly 16 MiB. The reset before the throw
        // leaves the stream ready for the next sample.
        if (m_out.size() + 32768 > kInflateCap) {
            inflateReset(&m_z);
            throw std::length_error("metadata sample inflates beyond the cap");
        }
        m_out.resize(m_out.size() + 32768);
    }
    inflateReset(&m_z);
    m_length = produced;
    return m_out;
}

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
