// Fuzzes the HEVC parameter-set parsers: the input is an Annex-B payload, and also one bare SPS / VPS / PPS.

#include <exception>
#include <vector>

#include "HevcParameterSets.h"
#include "Track.h"

using namespace KRVN::SDK::Quillon2;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> out;
    try {
        BuildHevcConfigurationRecord(data, size, out);
    } catch (const NALUParserException&) {
    } catch (const ParseCIException&) {
    }
    HevcDecoderConfig c;
    const uint8_t* end = data + size;
    try {
        ParseHevcSps(data, end, c);
    } catch (const NALUParserException&) {
    }
    try {
        ParseHevcVps(data, end, c);
    } catch (const NALUParserException&) {
    }
    try {
        ParseHevcPps(data, end, c);
    } catch (const NALUParserException&) {
    }
    return 0;
}
