#pragma once
// Records of the ISO media writer (configuration and sample records) for its tests and benchmarks.

#include "IsomMediaSupport.h"

namespace isomtest {

inline void Put32(Bytes& b, size_t at, uint32_t v)
{
    if (b.size() < at + 4)
        b.resize(at + 4);
    std::memcpy(&b[at], &v, 4);
}
inline uint32_t Code(const char* s) { uint32_t v; std::memcpy(&v, s, 4); return v; }

// Configuration record: header + codec fields (fixed part) + codec information.
inline Bytes Conf(const char* code, uint32_t trackId, uint32_t fixed, const Bytes& info = {})
{
    Bytes b(fixed, 0);
    std::memcpy(&b[4], "CONF", 4);
    std::memcpy(&b[8], code, 4);
    Put32(b, 12, trackId);
    b.insert(b.end(), info.begin(), info.end());
    Put32(b, 0, uint32_t(b.size()));
    return b;
}

inline Bytes ConfG711(uint32_t id, bool ulaw = false)
{
    Bytes b = Conf("G711", id, 52);
    std::memcpy(&b[44], ulaw ? "ULAW" : "ALAW", 4);
    Put32(b, 48, 1);
    return b;
}

inline Bytes ConfH264(uint32_t id, uint32_t w, uint32_t h, const Bytes& sps, const Bytes& pps)
{
    Bytes info;
    for (const Bytes* ps : {&sps, &pps}) {
        info.push_back(uint8_t(ps->size() >> 8));
        info.push_back(uint8_t(ps->size()));
        info.insert(info.end(), ps->begin(), ps->end());
    }
    Bytes b = Conf("H264", id, 56, info);
    Put32(b, 44, w);
    Put32(b, 48, h);
    b[52] = sps.size() > 1 ? sps[1] : 0;
    b[53] = sps.size() > 2 ? sps[2] : 0;
    b[54] = sps.size() > 3 ? sps[3] : 0;
    return b;
}

// Sample record header (44 bytes) + extra area; the sample bytes are passed separately.
inline Bytes SampleHeader(const char* code, uint32_t id, uint32_t sec, uint32_t usec, bool sync, uint32_t length,
                          const Bytes& extra = {}, uint32_t number = 0, bool complete = true)
{
    Bytes b(44, 0);
    Put32(b, 0, uint32_t(44 + extra.size() + length));
    std::memcpy(&b[4], code, 4);
    std::memcpy(&b[8], code, 4);
    Put32(b, 12, id);
    Put32(b, 16, sec);
    Put32(b, 20, usec);
    Put32(b, 24, number);
    b[28] = sync ? 1 : 0;
    b[36] = complete ? 1 : 0;
    Put32(b, 40, uint32_t(extra.size()));
    b.insert(b.end(), extra.begin(), extra.end());
    return b;
}

}  // namespace isomtest
