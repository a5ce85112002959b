#pragma once
// One inline record of a recording file, as the reader of files still being written holds it, and the
// readers of records, box headers and their bits.
//
// A record stands in front of every chunk in the media data: ue(type), the track code as u(32) (most
// significant byte first, so "HEVC" appears as 43 56 45 48), ue(N), N x ue(sample size), ue(configuration
// length) unless the track is KORV, ue(width) ue(height) for video, zero bits to the byte boundary, the
// configuration bytes; the chunk's N samples follow. A one-sample H.264 chunk of 1,000 bytes that is not
// its track's first is ue(0) "H264" ue(1) ue(1000) ue(0) ue(w) ue(h), align, then the 1,000 bytes.

#include <cstdint>
#include <memory>
#include <vector>

#include "DataReader.h"

namespace KRVN {
namespace SDK {
namespace ViewWhileRecording {

// A track's four-letter code as the writer holds it: bytes lowest first spell it.
constexpr uint32_t TrackCode(const char (&c)[5])
{
    return uint32_t(uint8_t(c[0])) | uint32_t(uint8_t(c[1])) << 8 | uint32_t(uint8_t(c[2])) << 16 |
           uint32_t(uint8_t(c[3])) << 24;
}

// The companion track that holds each sample's recording times.
constexpr uint32_t kKorv = TrackCode("KORV");

struct ViewWhileRecCookie {
    uint8_t typeMask = 0;        // 1 << record type, in 8 bits: 0x01 video, 0x02 audio, 0x20 KORV, 0x40 PROP, 0x80 encryption
    uint32_t trackCode = 0;      // as the writer holds it (bytes lowest first spell the code)
    uint16_t width = 0, height = 0;
    uint64_t dataStart = 0;      // first sample byte, behind the configuration bytes
    uint64_t nextRecord = 0;     // dataStart + the sum of the sample sizes
    uint32_t configLength = 0;   // 0 for KORV (no such field)
    uint32_t sampleCount = 0;
    std::shared_ptr<std::vector<uint32_t>> sampleSizes;
};

struct Atom {
    uint64_t start = 0;
    uint64_t end = 0;   // start + size
    uint64_t size = 0;
    char type[4] = {};
};

// Bit readers over a DataReader with a caller-held cache: bits waiting in the cache (most significant
// first) and their count. Each fetches one byte from the file when the cache is empty.
uint32_t GetUE(DataReader& reader, uint64_t& cache, uint32_t& count);  // > 31 leading zeros: ViewWhileRecException
uint32_t GetBits(DataReader& reader, uint64_t& cache, uint32_t& count, uint32_t n);  // n <= 32
uint32_t GetBit(DataReader& reader, uint64_t& cache, uint32_t& count);
uint32_t CopyBit(DataReader& reader, uint64_t& cache, uint32_t& count);  // the next bit, not consumed

// Reads the record at the reader's position (a byte boundary); afterwards the reader stands at the
// first configuration byte. Throws the reader's IOException at the end of the data (the record is not
// complete yet) and ViewWhileRecException for codes no writer makes.
void ReadViewWhileRecCookie(DataReader& reader, ViewWhileRecCookie& cookie);

// Reads a box header (32-bit size, type; size 1: a 64-bit size follows; "uuid": its 16 bytes are skipped).
void ReadAtom(DataReader& reader, Atom& atom);

}  // namespace ViewWhileRecording
}  // namespace SDK
}  // namespace KRVN
