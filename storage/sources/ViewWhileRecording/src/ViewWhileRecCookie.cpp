// Inline records: bit readers, record and box-header parsing.

#include "ViewWhileRecCookie.h"

#include <algorithm>
#include <cstring>

namespace KRVN {
namespace SDK {
namespace ViewWhileRecording {

namespace {

void Fill(DataReader& reader, uint64_t& cache, uint32_t& count)
{
    uint8_t b;
    reader.GetData(&b, 1);
    cache = cache << 8 | b;
    count += 8;
}

uint64_t Be(const uint8_t* p, int n)
{
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | p[i];
    return v;
}

}  // namespace

uint32_t GetBits(DataReader& reader, uint64_t& cache, uint32_t& count, uint32_t n)
{
    if (n == 0)
        return 0;
    if (n > 32)
        throw ViewWhileRecException();
    while (count < n)
        Fill(reader, cache, count);
    count -= n;
    uint32_t v = uint32_t((cache >> count) & ((uint64_t(1) << n) - 1));
    cache &= (uint64_t(1) << count) - 1;
    return v;
}

uint32_t GetBit(DataReader& reader, uint64_t& cache, uint32_t& count) { return GetBits(reader, cache, count, 1); }

uint32_t CopyBit(DataReader& reader, uint64_t& cache, uint32_t& count)
{
    if (count == 0)
        Fill(reader, cache, count);
    return uint32_t(cache >> (count - 1)) & 1;
}

uint32_t GetUE(DataReader& reader, uint64_t& cache, uint32_t& count)
{
    uint32_t zeros = 0;
    while (GetBit(reader, cache, count) == 0) {
        if (++zeros > 31)
            throw ViewWhileRecException();
    }
    if (zeros == 0)
        return 0;
    // 2^N - 1 + suffix stays below 2^32 for N <= 31.
    return uint32_t((uint64_t(1) << zeros) - 1 + GetBits(reader, cache, count, zeros));
}

void ReadViewWhileRecCookie(DataReader& reader, ViewWhileRecCookie& cookie)
{
    uint64_t cache = 0;
    uint32_t count = 0;
    const uint32_t type = GetUE(reader, cache, count);
    ViewWhileRecCookie c;
    c.typeMask = uint8_t(1u << (type % 32));
    c.trackCode = GetBits(reader, cache, count, 32);
    const uint32_t n = GetUE(reader, cache, count);
    // Every size takes at least one bit: the list grows with what the file holds, so a count no file can
    // back (or one whose sizes are not written yet) sizes no allocation; the read runs into the end of
    // the data instead.
    const uint64_t bitsLeft = reader.Available() * 8 + count;
    auto sizes = std::make_shared<std::vector<uint32_t>>();
    sizes->reserve(size_t(std::min<uint64_t>({n, bitsLeft, 65536})));
    uint64_t sum = 0;
    for (uint32_t i = 0; i < n; ++i) {
        sizes->push_back(GetUE(reader, cache, count));
        sum += sizes->back();
    }
    c.sampleCount = n;
    c.sampleSizes = std::move(sizes);
    if (c.trackCode != kKorv) {
        c.configLength = GetUE(reader, cache, count);
        if (c.typeMask & 1) {
            c.width = uint16_t(GetUE(reader, cache, count));
            c.height = uint16_t(GetUE(reader, cache, count));
        }
    }
    // What is left in the cache is the alignment.
    c.dataStart = reader.Position() + c.configLength;
    c.nextRecord = c.dataStart + sum;
    cookie = std::move(c);
}

void ReadAtom(DataReader& reader, Atom& atom)
{
    Atom a;
    a.start = reader.Position();
    uint8_t h[8];
    reader.GetData(h, 8);
    a.size = Be(h, 4);
    std::memcpy(a.type, h + 4, 4);
    if (a.size == 1) {
        uint8_t l[8];
        reader.GetData(l, 8);
        a.size = Be(l, 8);
    }
    if (std::memcmp(a.type, "uuid", 4) == 0) {
        uint8_t ext[16];
        reader.GetData(ext, 16);
    }
    if (a.size > UINT64_MAX - a.start)
        throw ViewWhileRecException();
    a.end = a.start + a.size;
    atom = a;
}

}  // namespace ViewWhileRecording
}  // namespace SDK
}  // namespace KRVN
