#pragma once
// Raw-deflate decompressor of a JSON metadata track, shared by the reader of finished files and the reader
// of files still being written. The track's text area (its sample entry's configuration, the same bytes
// the first inline record carries) names the deflate form and holds a "txtC" box whose deflated bytes are
// the preset dictionary of every sample.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KRVN {
namespace SDK {
namespace Quillon2 {

inline constexpr char kDeflated[] = "application/vnd.korvane.deflate";
inline constexpr char kMetj[] = "text/vnd.korvane.metj";
// One metadata sample never inflates beyond this: a deflate bomb in an imported file fails its read.
inline constexpr size_t kInflateCap = 16u << 20;

// Whether a text area names the deflated JSON form (both names with their terminating zero bytes).
bool IsDeflatedMetj(const uint8_t* area, size_t n);

class ZStream {
public:
    // Takes the dictionary from the area's "txtC" box when it has one (else samples inflate without one).
    explicit ZStream(const std::vector<uint8_t>& textArea);
    ~ZStream();
    ZStream(const ZStream&) = delete;
    ZStream& operator=(const ZStream&) = delete;

    // Inflates one sample into the reused output buffer (its first length() bytes count); a sample that
    // would inflate beyond kInflateCap throws std::length_error. Inflater errors end the output early.
    const std::vector<uint8_t>& Inflate(const uint8_t* data, size_t n);
    size_t length() const { return m_length; }

private:
    z_stream m_z;
    std::vector<uint8_t> m_dictionary;
    std::vector<uint8_t> m_out;
    size_t m_length = 0;
};

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
