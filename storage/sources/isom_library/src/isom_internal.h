#pragma once
// Internal state of the ISO media writer, shared by its source files (and by white-box tests).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "isom_writer.h"

namespace isom {

#ifdef ISOM_QUILLON2
constexpr bool kQuillon2 = true;
#else
constexpr bool kQuillon2 = false;
#endif

constexpr uint32_t kMaxTracks = 8;
constexpr uint32_t kMacEpochOffset = 2082844800u;  // 1904-01-01 to 1970-01-01

enum TrackType : uint32_t {
    kVideo = 0,
    kAudio = 1,
    kType2 = 2,
    kMeta = 3,
    kText = 4,
    kCompanion = 5,
    kProprietary = 6,
};

constexpr uint32_t FourCC(const char (&s)[5])
{
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

// Byte buffer that writes big-endian fields (box bodies are built in memory, then written at once).
class ByteSink {
public:
    std::vector<uint8_t> bytes;
    size_t size() const { return bytes.size(); }
    void u8(uint32_t v) { bytes.push_back(uint8_t(v)); }
    void u16(uint32_t v) { u8(v >> 8); u8(v); }
    void u24(uint32_t v) { u8(v >> 16); u8(v >> 8); u8(v); }
    void u32(uint32_t v) { u8(v >> 24); u8(v >> 16); u8(v >> 8); u8(v); }
    void u64(uint64_t v) { u32(uint32_t(v >> 32)); u32(uint32_t(v)); }
    void fourcc(uint32_t code) { u8(code); u8(code >> 8); u8(code >> 16); u8(code >> 24); }
    void raw(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    // Opens a box; Close() patches its size.
    size_t Open(uint32_t type)
    {
        size_t at = size();
        u32(0);
        fourcc(type);
        return at;
    }
    size_t OpenFull(uint32_t type, uint32_t versionFlags)
    {
        size_t at = Open(type);
        u32(versionFlags);
        return at;
    }
    void Close(size_t at)
    {
        uint32_t n = uint32_t(size() - at);
        bytes[at] = uint8_t(n >> 24);
        bytes[at + 1] = uint8_t(n >> 16);
        bytes[at + 2] = uint8_t(n >> 8);
        bytes[at + 3] = uint8_t(n);
    }
};

struct Time {
    uint32_t sec = 0;
    uint32_t usec = 0;
};

struct PendingChunk {
    Time first, last;
    uint32_t count = 0;               // complete samples
    std::vector<uint32_t> sizes;      // size of each sample (the last may be partial)
    std::vector<uint8_t> data;
    bool firstSync = false;
    bool endsFixed = false;
    bool lastComplete = true;
    // Its bytes were written ahead of their time (ISOM_FlushPending): its times stay, the next sample
    // opens a new chunk.
    bool flushed = false;
    bool HasData() const { return !data.empty(); }
};

struct SttsRun {
    uint32_t count;
    uint32_t delta;
    uint32_t startDecode;
    bool fixed;
    uint32_t fixedDuration;
    bool split;
};

struct StscEntry {
    uint32_t firstChunk;
    uint32_t samples;
    uint64_t offset;
    uint64_t end;  // file offset just behind the chunk's bytes
};

struct EditEntry {
    uint32_t gap;
    uint32_t duration;
};

struct EncryptionContext {
    uint8_t keyId[16] = {};
    std::vector<uint8_t> aux;
    uint32_t count = 0;
    std::vector<uint8_t> sizes;  // per-sample aux sizes, once an area of 9 bytes or more appeared
    bool hasSizes = false;
    std::vector<uint8_t> firstIv;  // IV of the track's first sample (for the encryption record)
};

struct Track {
    bool enabled = true;
    uint32_t number = 0;  // slot + 1
    uint32_t trackId = 0;
    uint32_t type = 0;
    uint32_t fourcc = 0;
    uint32_t width = 0, height = 0;
    uint32_t channels = 0;
    uint32_t timescale = 0;
    uint32_t tsScaled = 0;  // timescale * 4295
    uint32_t ts100 = 0;     // timescale / 100
    uint32_t bitsPerSample = 0;
    uint32_t duration = 0, durSec = 0, durUsec = 0;
    uint16_t language = 0;
    std::vector<uint8_t> codecInfo;
    uint32_t lawMarker = 0;  // G711
    bool hasNonSync = false;
    uint32_t lastInterval = 0;  // microseconds
    uint32_t fixedDuration = 0; // timescale units
    bool cutFlag = false;
    Time start{0xFFFFFFFFu, 0xFFFFFFFFu};
    Time lastSample{};  // time of the last sample flushed
    bool hasLastSample = false;
    uint32_t decodeTime = 0;
    uint32_t sampleCount = 0;
    PendingChunk chunk;
    std::vector<EditEntry> edits{EditEntry{0, 0}};
    uint32_t editFirstField = 0;
    std::vector<SttsRun> stts;
    std::vector<StscEntry> stsc;
    std::vector<uint32_t> sampleSizes;
    std::vector<uint32_t> syncSamples;
    // text track fields
    uint32_t posX = 0, posY = 0, style1 = 0, style2 = 0;
    uint8_t styleB[3] = {};
    std::unique_ptr<EncryptionContext> enc;
    std::vector<uint8_t> assembly;
    bool assemblyActive = false;
    uint32_t assemblyNumber = 0;
    uint8_t assemblyHeader[ISOM_SAMPLE_HEADER_SIZE] = {};
};

struct PropBox {
    uint32_t type;
    std::vector<uint8_t> payload;
};

struct Writer {
    uint32_t mode = 1;
    uint32_t brand = 0;
    uint64_t sizeLimit = 0;
    uint32_t clipLength = 0;
    uint16_t language = 0x55C4;
    bool assembly = false;
    bool noRecords = false;
    std::unique_ptr<Track> tracks[kMaxTracks];
    uint32_t trackCount = 0;
    bool hasVideo = false;
    uint32_t refTrack = 0;
    uint32_t lastFlushed = 0;  // track number of the chunk flushed last, 0 none
    uint64_t bytesWritten = 0;
    FILE* file = nullptr;
    std::vector<char> fileBuffer;
    uint64_t writebackFrom = 0;   // file offset up to which writeback was started
    uint64_t sinceWriteback = 0;  // bytes written straight to the file since
    uint64_t startPos = 0;
    bool dataWritten = false;
    uint32_t earliest = 0;
    uint32_t clipStart = 0, clipEnd = 0;
    uint32_t wallClockOffset = 0;
    std::vector<PropBox> propBoxes;
    uint32_t timeWindow[3] = {};  // libQuillon2 option 1
};

// Sample-description entry of one track (stsd body after the entry count) appended to out.
ZRESULT ISOM_WriteSampleDescBox(const Writer& w, Track& t, ByteSink& out);
// Inline record(s) in front of one chunk; appended to out.
void ISOM_WriteViewWhileRec(const Writer& w, const Track& t, const PendingChunk& c, uint32_t sampleCount,
                       ByteSink& out);
// Microsecond scaling: m microseconds in units of a timescale whose scaled value is b = timescale * 4295.
uint32_t ScaleMicro(uint32_t m, uint32_t b);

}  // namespace isom

// White-box hooks for tests (not part of the interface).
extern "C" ZERC_API void ISOM_Test_SetBytesWritten(ISOM_HANDLE handle, uint64_t bytes);
