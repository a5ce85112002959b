// HEVC parameter-set parsing (H.265 clauses 7.3.2.1, 7.3.2.2, 7.3.2.3, 7.3.3, 7.3.4, 7.3.7, E.2).

#include "HevcParameterSets.h"

#include <algorithm>

#include "Track.h"

namespace KRVN {
namespace SDK {
namespace Quillon2 {

namespace {

// Drops every 03 that follows two zero bytes (emulation prevention), whatever follows it.
std::vector<uint8_t> NALUtoRBSP(const uint8_t* begin, const uint8_t* end)
{
    std::vector<uint8_t> out;
    out.reserve(size_t(end - begin));
    // Starts as all ones so that a 03 in the first two bytes is not taken as following zeros. A
    // dropped 03 still enters history, so zeros are counted anew after it: 00 00 03 00 00 03 loses
    // both 03 bytes.
    uint32_t history = 0xFFFFFFFFu;
    for (const uint8_t* p = begin; p < end; ++p) {
        history = (history << 8) | *p;
        if ((history & 0xFFFFFF) == 0x000003)
            continue;
        out.push_back(*p);
    }
    return out;
}

// Reads bits, most significant first, from a copy of the unit without its emulation prevention
// bytes. The low m_count bits of m_cache are the ones still unread. Reading past the end throws
// NALUParserException, which the parse functions here do not catch.
class BitReader {
public:
    BitReader(const uint8_t* begin, const uint8_t* end) : m_bytes(NALUtoRBSP(begin, end)) {}

    void RefillBitCache()
    {
        if (m_pos >= m_bytes.size())
            throw NALUParserException();
        // Above 56 unread bits another byte would push some of them out of the 64-bit cache.
        while (m_pos < m_bytes.size() && m_count <= 56) {
            m_cache = (m_cache << 8) | m_bytes[m_pos++];
            m_count += 8;
        }
    }
    uint32_t U(int n)  // n <= 32
    {
        if (n == 0)
            return 0;
        if (m_count < n)
            RefillBitCache();
        if (m_count < n)
            throw NALUParserException();
        uint32_t v = uint32_t((m_cache >> (m_count - n)) & ((uint64_t(1) << n) - 1));
        m_count -= n;
        return v;
    }
    void Skip(uint32_t n)
    {
        // U takes at most 32 bits, so a skip of 88 runs as 32, 32 and 24.
        while (n > 32) {
            U(32);
            n -= 32;
        }
        U(int(n));
    }
    uint32_t UE()
    {
        int zeros = 0;
        while (U(1) == 0) {
            // With 31 zeros the largest result is 2^32 - 2; one more zero could overflow the
            // 32-bit return value.
            if (++zeros > 31)
                throw NALUParserException();
        }
        // Bits 00101 have two leading zeros, then the 1, then 01: 4 - 1 + 1 = 4.
        return uint32_t((uint64_t(1) << zeros) - 1 + U(zeros));
    }
    int32_t SE()
    {
        uint32_t k = UE();
        // Codes 1, 2, 3, 4 stand for 1, -1, 2, -2.
        return (k & 1) ? int32_t((uint64_t(k) + 1) / 2) : -int32_t(k / 2);
    }
    void SkipUE() { UE(); }
    void SkipSE() { SE(); }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_pos = 0;
    uint64_t m_cache = 0;
    int m_count = 0;
};

// Merges one set's general profile, tier and level into c, so that the result covers all sets
// parsed into it: profile and tier only rise, and a compatibility or constraint bit survives only
// if this set has it too. The sub-layer data is stepped over just to leave the reader at the next
// field.
void ProfileTierLevel(BitReader& r, uint32_t maxSubLayersMinus1, HevcDecoderConfig& c)
{
    uint8_t space = uint8_t(r.U(2)), tier = uint8_t(r.U(1)), idc = uint8_t(r.U(5));
    uint32_t compat = r.U(32);
    uint64_t constraint = uint64_t(r.U(32)) << 16;
    constraint |= r.U(16);
    uint8_t level = uint8_t(r.U(8));
    c.profileSpace = space;
    // Must run before c.tierFlag is raised below. A higher tier replaces the level, otherwise the
    // higher level wins: tier 0 level 120 followed by tier 1 level 93 gives 93.
    if (tier > c.tierFlag)
        c.levelIdc = level;
    else
        c.levelIdc = std::max(c.levelIdc, level);
    c.tierFlag = std::max(c.tierFlag, tier);
    c.profileIdc = std::max(c.profileIdc, idc);
    c.compatibilityFlags &= compat;
    c.constraintFlags &= constraint;
    bool profilePresent[8] = {}, levelPresent[8] = {};
    for (uint32_t i = 0; i < maxSubLayersMinus1; ++i) {
        profilePresent[i] = r.U(1);
        levelPresent[i] = r.U(1);
    }
    // When there are sub-layers, the two-bit presence pairs are padded to eight: with
    // maxSubLayersMinus1 = 2, two pairs are read and six skipped.
    if (maxSubLayersMinus1 > 0)
        for (uint32_t i = maxSubLayersMinus1; i < 8; ++i)
            r.Skip(2);
    for (uint32_t i = 0; i < maxSubLayersMinus1; ++i) {
        // A sub-layer profile has the widths of the general one without its level: 2 + 1 + 5 + 32
        // + 48 = 88 bits.
        if (profilePresent[i])
            r.Skip(88);
        if (levelPresent[i])
            r.Skip(8);
    }
}

void ScalingListData(BitReader& r)
{
    for (int sizeId = 0; sizeId < 4; ++sizeId) {
        for (int matrixId = 0; matrixId < (sizeId == 3 ? 2 : 6); ++matrixId) {
            if (r.U(1) == 0) {
                r.SkipUE();
            } else {
                // Gives 16 coefficients for sizeId 0 and 64 for the others; the two larger sizes
                // carry a separate DC value in front.
                int coefNum = std::min(64, 1 << (4 + 2 * sizeId));
                if (sizeId > 1)
                    r.SkipSE();
                for (int i = 0; i < coefNum; ++i)
                    r.SkipSE();
            }
        }
    }
}

// Steps over one short-term reference picture set and notes its number of pictures in
// numDeltaPocs[idx], because a following set predicted from it needs that number to know how many
// flags to read.
int StRefPicSet(BitReader& r, uint32_t idx, uint32_t numSets, std::vector<uint32_t>& numDeltaPocs)
{
    bool inter = false;
    if (idx != 0)
        inter = r.U(1);
    if (inter) {
        if (idx == numSets)
            return -1;
        r.Skip(1);
        r.SkipUE();
        uint32_t count = 0;
        // The bound is inclusive: a predecessor with 3 pictures is followed by 4 groups of flags,
        // one for each picture and one for the predecessor itself.
        for (uint64_t j = 0; j <= numDeltaPocs[idx - 1]; ++j) {
            uint32_t used = r.U(1), useDelta = 0;
            if (!used)
                useDelta = r.U(1);
            if (used || useDelta)
                ++count;
        }
        numDeltaPocs[idx] = count;
    } else {
        uint32_t neg = r.UE(), pos = r.UE();
        numDeltaPocs[idx] = neg + pos;
        // The sum is taken in 64 bits so that it cannot wrap; an oversized count ends in the
        // reader's exception once the data runs out.
        for (uint64_t i = 0; i < uint64_t(neg) + pos; ++i) {
            r.SkipUE();
            r.Skip(1);
        }
    }
    return 0;
}

void SubLayerHrd(BitReader& r, uint32_t cpbCntMinus1, bool subPic)
{
    for (uint32_t i = 0; i <= cpbCntMinus1; ++i) {
        r.SkipUE();
        r.SkipUE();
        if (subPic) {
            r.SkipUE();
            r.SkipUE();
        }
        r.Skip(1);
    }
}

// Steps over the HRD parameters, which have no length field, so every conditional field must be
// followed exactly to reach what comes after them in the VUI.
void HrdParameters(BitReader& r, bool commonInf, uint32_t maxSubLayersMinus1)
{
    bool nal = false, vcl = false, subPic = false;
    if (commonInf) {
        nal = r.U(1);
        vcl = r.U(1);
        if (nal || vcl) {
            subPic = r.U(1);
            if (subPic)
                r.Skip(19);
            r.Skip(8);
            if (subPic)
                r.Skip(4);
            r.Skip(15);
        }
    }
    for (uint32_t i = 0; i <= maxSubLayersMinus1; ++i) {
        bool fixedGeneral = r.U(1);
        // A rate fixed in general is also fixed within the sequence, so the second flag is present
        // only when the first is 0.
        bool fixedWithin = true;
        if (!fixedGeneral)
            fixedWithin = r.U(1);
        bool lowDelay = false;
        if (fixedWithin)
            r.SkipUE();
        else
            lowDelay = r.U(1);
        uint32_t cpb = 0;
        if (!lowDelay) {
            cpb = r.UE();
            if (cpb > 31)
                return;
        }
        if (nal)
            SubLayerHrd(r, cpb, subPic);
        if (vcl)
            SubLayerHrd(r, cpb, subPic);
    }
}

// Walks the VUI for a single value, the minimum spatial segmentation near its end; the smallest
// one seen stays in c.
void VuiParameters(BitReader& r, uint32_t maxSubLayersMinus1, HevcDecoderConfig& c)
{
    if (r.U(1)) {
        // Aspect ratio code 255 means an explicit ratio follows, as two 16-bit numbers.
        if (r.U(8) == 255)
            r.Skip(32);
    }
    if (r.U(1))
        r.Skip(1);
    if (r.U(1)) {
        r.Skip(4);
        if (r.U(1))
            r.Skip(24);
    }
    if (r.U(1)) {
        r.SkipUE();
        r.SkipUE();
    }
    r.Skip(3);
    if (r.U(1))
        for (int i = 0; i < 4; ++i)
            r.SkipUE();
    if (r.U(1)) {
        r.Skip(32);
        r.Skip(32);
        if (r.U(1))
            r.SkipUE();
        if (r.U(1))
            HrdParameters(r, true, maxSubLayersMinus1);
    }
    if (r.U(1)) {
        r.Skip(3);
        uint32_t minSpatial = r.UE();
        if (minSpatial < c.minSpatialSegmentation)
            c.minSpatialSegmentation = minSpatial;
        for (int i = 0; i < 4; ++i)
            r.SkipUE();
    }
}

}  // namespace

int ParseHevcVps(const uint8_t* begin, const uint8_t* end, HevcDecoderConfig& c)
{
    BitReader r(begin, end);
    // Fields that are not needed are skipped by their summed width: 16 bits of NAL header, then 4
    // + 1 + 1 + 6 bits up to the sub-layer count.
    r.Skip(16);
    r.Skip(12);
    uint32_t maxSub = r.U(3);
    c.numTemporalLayers = std::max<uint8_t>(c.numTemporalLayers, uint8_t(maxSub + 1));
    r.Skip(17);
    ProfileTierLevel(r, maxSub, c);
    return 0;
}

// Reads the sequence parameter set in bitstream order, since the VUI at its end can only be found
// by decoding all that precedes it. A -1 or an exception leaves in c what was merged up to then.
int ParseHevcSps(const uint8_t* begin, const uint8_t* end, HevcDecoderConfig& c)
{
    BitReader r(begin, end);
    r.Skip(16);
    r.Skip(4);
    uint32_t maxSub = r.U(3);
    c.numTemporalLayers = std::max<uint8_t>(c.numTemporalLayers, uint8_t(maxSub + 1));
    c.temporalIdNested = uint8_t(r.U(1));
    ProfileTierLevel(r, maxSub, c);
    r.SkipUE();
    uint32_t chroma = r.UE();
    c.chromaFormat = uint8_t(chroma & 3);
    if (chroma == 3)
        r.Skip(1);
    r.SkipUE();
    r.SkipUE();
    if (r.U(1))
        for (int i = 0; i < 4; ++i)
            r.SkipUE();
    c.bitDepthLumaMinus8 = uint8_t(r.UE());
    c.bitDepthChromaMinus8 = uint8_t(r.UE());
    uint32_t log2MaxPocLsbMinus4 = r.UE();
    bool orderingInfo = r.U(1);
    // Without per-layer ordering info only one group is present: with maxSub = 2 the loop runs
    // three times if the flag is set, otherwise once.
    for (uint32_t i = orderingInfo ? 0 : maxSub; i <= maxSub; ++i) {
        r.SkipUE();
        r.SkipUE();
        r.SkipUE();
    }
    for (int i = 0; i < 6; ++i)
        r.SkipUE();
    if (r.U(1)) {
        if (r.U(1))
            ScalingListData(r);
    }
    r.Skip(2);
    if (r.U(1)) {
        r.Skip(8);
        r.SkipUE();
        r.SkipUE();
        r.Skip(1);
    }
    uint32_t numSets = r.UE();
    // The limit also bounds the allocation below.
    if (numSets > 64)
        return -1;
    std::vector<uint32_t> numDeltaPocs(numSets + 1, 0);
    for (uint32_t i = 0; i < numSets; ++i) {
        int a = StRefPicSet(r, i, numSets, numDeltaPocs);
        if (a < 0)
            return a;
    }
    if (r.U(1)) {
        uint32_t numLongTerm = r.UE();
        if (numLongTerm > 31)
            return -1;
        // A long-term picture number is as wide as the order count's low bits: a coded 4 means 8
        // bits. The 64-bit sum cannot wrap before the cap is applied.
        uint32_t bits = std::min<uint64_t>(uint64_t(log2MaxPocLsbMinus4) + 4, 16);
        for (uint32_t i = 0; i < numLongTerm; ++i) {
            r.Skip(bits);
            r.Skip(1);
        }
    }
    r.Skip(2);
    if (r.U(1))
        VuiParameters(r, maxSub, c);
    return 0;
}

int ParseHevcPps(const uint8_t* begin, const uint8_t* end, HevcDecoderConfig& c)
{
    BitReader r(begin, end);
    r.Skip(16);
    r.SkipUE();
    r.SkipUE();
    r.Skip(7);
    r.SkipUE();
    r.SkipUE();
    r.SkipSE();
    r.Skip(2);
    if (r.U(1))
        r.SkipUE();
    r.SkipSE();
    r.SkipSE();
    r.Skip(4);
    bool tiles = r.U(1), entropy = r.U(1);
    // Both tools together give 0 (mixed), tiles alone 2, wavefronts alone 3, neither 1 (slices).
    // The last picture parameter set parsed decides.
    c.parallelismType = (tiles && entropy) ? 0 : tiles ? 2 : entropy ? 3 : 1;
    return 0;
}

// Builds the decoder configuration record from the parameter sets in a start-code payload. One
// pass groups the units by type and merges their fields into c, then the record is appended to
// out, which is not cleared. The arrays only point into payload until their bytes are copied at
// the end.
void BuildHevcConfigurationRecord(const uint8_t* payload, size_t length, std::vector<uint8_t>& out)
{
    HevcDecoderConfig c;
    std::vector<NalRef> nals;
    WalkAnnexB(payload, payload + length, nals);
    for (const NalRef& n : nals) {
        // The type sits in bits 1 to 6 of the first byte: 0x42 gives 33. Types 32, 33 and 34 are
        // the video, sequence and picture parameter sets.
        uint8_t type = (n.data[0] >> 1) & 63;
        if (type < 32 || type > 34)
            continue;
        auto it = std::find_if(c.arrays.begin(), c.arrays.end(), [&](const HevcNalArray& a) { return a.type == type; });
        if (it == c.arrays.end()) {
            c.arrays.push_back(HevcNalArray{type, {}});
            it = c.arrays.end() - 1;
        }
        it->units.emplace_back(n.data, n.length);
        if (type == 32)
            ParseHevcVps(n.data, n.data + n.length, c);
        else if (type == 33)
            ParseHevcSps(n.data, n.data + n.length, c);
        else
            ParseHevcPps(n.data, n.data + n.length, c);
    }
    if (c.minSpatialSegmentation > 4096) {
        c.minSpatialSegmentation = 0;
        c.parallelismType = 0;
    }
    // The parallelism type only has meaning along with a segmentation value, so it is 0 without
    // one.
    if (c.minSpatialSegmentation == 0)
        c.parallelismType = 0;

    out.push_back(1);
    out.push_back(uint8_t(c.profileSpace << 6 | c.tierFlag << 5 | (c.profileIdc & 31)));
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(uint8_t(c.compatibilityFlags >> s));
    for (int s = 40; s >= 0; s -= 8)
        out.push_back(uint8_t(c.constraintFlags >> s));
    out.push_back(c.levelIdc);
    // The upper four bits are reserved and written as ones, as are the 0xFC and 0xF8 bits below.
    uint16_t seg = uint16_t(0xF000 | (c.minSpatialSegmentation & 0xFFF));
    out.push_back(uint8_t(seg >> 8));
    out.push_back(uint8_t(seg));
    out.push_back(uint8_t(0xFC | c.parallelismType));
    out.push_back(uint8_t(0xFC | c.chromaFormat));
    out.push_back(uint8_t(0xF8 | (c.bitDepthLumaMinus8 & 7)));
    out.push_back(uint8_t(0xF8 | (c.bitDepthChromaMinus8 & 7)));
    out.push_back(0);
    out.push_back(0);
    // The low two bits hold the unit length size minus one, so 3 announces four-byte lengths in
    // the samples. One temporal layer with nesting gives 8 + 4 + 3 = 0x0F.
    out.push_back(uint8_t((c.numTemporalLayers & 7) << 3 | (c.temporalIdNested & 1) << 2 | 3));
    out.push_back(uint8_t(c.arrays.size()));
    for (const HevcNalArray& a : c.arrays) {
        // Bit 7 declares the array complete, meaning that no further sets of this type are found
        // in the samples.
        out.push_back(uint8_t(0x80 | a.type));
        out.push_back(uint8_t(a.units.size() >> 8));
        out.push_back(uint8_t(a.units.size()));
        for (const auto& u : a.units) {
            // The length field has 16 bits. The exception leaves out partly written, so a caller
            // that catches it must discard what was appended.
            if (u.second > 0xFFFF)
                boost::throw_exception(ParseCIException());
            out.push_back(uint8_t(u.second >> 8));
            out.push_back(uint8_t(u.second));
            out.insert(out.end(), u.first, u.first + u.second);
        }
    }
}

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
