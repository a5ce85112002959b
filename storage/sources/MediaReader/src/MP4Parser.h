#pragma once
// Box parser and sample index of the media-file reader: reads a finished media file (the top level, the
// movie with at most 17 tracks, sample descriptions, sample tables, encryption boxes, the proprietary skip
// box) and builds for every track an index of its samples (offset, size, times, sync flag).
//
// Tables are checked against the bytes of their boxes before anything is sized by their counts, so a
// malformed file costs at most what it holds. Cost: the index holds every sample of every track (40 bytes
// each); time lookups start from an interpolated guess and touch few entries.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FileDescriptor.h"

namespace KRVN {
namespace SDK {
namespace Quillon2 {

class CipherState;

struct SampleDescription {
    uint32_t type = 0;  // big-endian characters; an encrypted entry's original format
    uint32_t entryType = 0;  // as stored ("encv" / "enca" for encrypted entries)
    uint16_t width = 0, height = 0;
    uint16_t channels = 0, sampleSize = 0;
    uint32_t samplingRate = 0;
    uint8_t objectType = 0;
    std::vector<uint8_t> config;      // decoder-specific information, d722 / 729a payload, text area, damr
    std::vector<uint8_t> avcC, hvcC;  // kept payloads
    uint8_t lengthSizeCode = 3;
    std::vector<uint8_t> parameterSets;  // start-code form (H.264: SPS+PPS; HEVC: VPS/SPS/PPS/prefix SEI)
    uint32_t hevcParameterBytes = 0;     // VPS+SPS+PPS bytes of parameterSets (start codes included)
    bool hasTenc = false;
    uint8_t protectedFlag = 0, ivSize = 0;
    uint8_t keyId[16] = {};
};

struct IndexEntry {
    uint64_t offset = 0;
    double presentation = -1;
    double decode = -1;
    uint32_t size = 0;
    uint32_t sync = 0;
    double Time() const { return decode >= 0 ? decode : presentation; }
};

struct TrackRecord {
    uint32_t trackId = 0;
    uint64_t creationTime = 0;
    uint16_t width = 0, height = 0;
    uint32_t timescale = 0;
    uint32_t handler = 0;
    bool video = false, sound = false, hint = false;
    std::vector<SampleDescription> descriptions;
    std::vector<std::pair<uint32_t, uint32_t>> stts;  // count, delta
    std::vector<uint32_t> stss;
    bool hasStss = false;
    struct Stsc {
        uint32_t firstChunk, samplesPerChunk, description;
    };
    std::vector<Stsc> stsc;
    uint32_t constantSize = 0, sampleCount = 0;
    std::vector<uint32_t> sizes;
    std::vector<uint64_t> chunkOffsets;
    std::vector<std::pair<uint32_t, int32_t>> ctts;
    bool hasSenc = false, subsamples = false;
    std::vector<uint8_t> senc;
    uint8_t saizDefault = 0;
    std::vector<uint64_t> saizOffsets;  // running offsets when saiz lists sizes
    struct Edit {
        uint32_t duration;
        int32_t mediaTime;
    };
    std::vector<Edit> edits;
};

struct TrackIndex {
    std::shared_ptr<std::vector<IndexEntry>> entries;
    uint32_t usable = 0;
    double duration = 0;
    double startDelay = 0;
    std::shared_ptr<CipherState> cipher;
};

struct ProprietaryBox {
    uint32_t type;  // big-endian characters
    std::vector<uint8_t> payload;
};

class MP4Parser {
public:
    class bad_format : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static constexpr size_t kMaxTracks = 17;

    explicit MP4Parser(FileDescriptor file);

    DataReader<FileDescriptor>& stream() { return m_stream; }
    uint64_t fileSize() const { return m_fileSize; }  // at opening; a later truncation fails the reads
    uint64_t creationTime() const { return m_creationTime; }
    uint32_t timescale() const { return m_timescale; }
    uint64_t duration() const { return m_duration; }
    std::vector<TrackRecord>& tracks() { return m_tracks; }
    std::vector<TrackIndex>& index() { return m_index; }
    const std::vector<ProprietaryBox>& proprietary() const { return m_proprietary; }
    double smallestStartDelay() const { return m_smallestDelay; }

    // Index of the first sample at or after t (seconds from the file's start; n when none), and of the
    // last at or before t (-1 when none).
    int64_t FirstAtOrAfter(size_t track, double t) const;
    int64_t LastAtOrBefore(size_t track, double t) const;

private:
    struct Box {
        uint64_t start = 0, end = 0, size = 0;
        uint32_t type = 0;
        uint64_t Payload(uint64_t at) const { return end > at ? end - at : 0; }
    };
    Box ReadBox(uint64_t limit);
    void ParseTop();
    void ParseMovie(const Box& moov);
    void ParseTrack(const Box& trak, TrackRecord& t);
    void ParseSampleTable(const Box& stbl, TrackRecord& t);
    void ParseDescriptions(const Box& stsd, TrackRecord& t);
    void ParseDescription(const Box& entry, SampleDescription& d);
    void ParseEsds(const Box& esds, SampleDescription& d);
    void ParseSinf(const Box& sinf, SampleDescription& d);
    void MakeParameterSets(SampleDescription& d);
    void BuildIndex(TrackRecord& t, TrackIndex& x);
    std::vector<uint8_t> ReadBytes(uint64_t n);
    // A table of count entries of width bytes must fit in what is left of its box.
    void CheckTable(uint64_t count, uint64_t width, const Box& box);

    DataReader<FileDescriptor> m_stream;
    uint64_t m_fileSize;
    uint64_t m_creationTime = 0;
    uint32_t m_timescale = 0;
    uint64_t m_duration = 0;
    std::vector<TrackRecord> m_tracks;
    std::vector<TrackIndex> m_index;
    std::vector<ProprietaryBox> m_proprietary;
    double m_smallestDelay = 1.7976931348623157e308;
};

constexpr uint32_t BoxType(const char (&s)[5])
{
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 | uint8_t(s[3]);
}

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
