#pragma once
// HEVC parameter sets (VPS, SPS, PPS) parsed far enough to build the HEVC decoder configuration record
// (the hvcC payload) of a track.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

namespace KRVN {
namespace SDK {
namespace Quillon2 {

class NALUParserException : public std::exception {
public:
    const char* what() const noexcept override { return "NAL unit ended early"; }
};

struct HevcNalArray {
    uint8_t type;  // 32 VPS, 33 SPS, 34 PPS
    std::vector<std::pair<const uint8_t*, size_t>> units;
};

struct HevcDecoderConfig {
    uint8_t profileSpace = 0;
    uint8_t tierFlag = 0;
    uint8_t profileIdc = 0;
    uint32_t compatibilityFlags = 0xFFFFFFFFu;
    uint64_t constraintFlags = 0xFFFFFFFFFFFFull;
    uint8_t levelIdc = 0;
    uint32_t minSpatialSegmentation = 4097;  // not set
    uint8_t parallelismType = 0;
    uint8_t chromaFormat = 0;
    uint8_t bitDepthLumaMinus8 = 0;
    uint8_t bitDepthChromaMinus8 = 0;
    uint8_t numTemporalLayers = 0;
    uint8_t temporalIdNested = 0;
    std::vector<HevcNalArray> arrays;
};

// Each answers 0, or -1 when the SPS hits one of its limits; NALUParserException when the unit ends early.
int ParseHevcVps(const uint8_t* begin, const uint8_t* end, HevcDecoderConfig& config);
int ParseHevcSps(const uint8_t* begin, const uint8_t* end, HevcDecoderConfig& config);
int ParseHevcPps(const uint8_t* begin, const uint8_t* end, HevcDecoderConfig& config);

// Walks an Annex-B payload, parses its parameter sets and appends the configuration record to out.
// NALUParserException from the parsers passes on.
void BuildHevcConfigurationRecord(const uint8_t* payload, size_t length, std::vector<uint8_t>& out);

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
