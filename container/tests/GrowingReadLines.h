#pragma once
// The text the growing-file dump (GrowingReadDump.cpp) prints: one line for every packet the growing-file
// reader of libZerc hands out, one for the codec information, one for the answer that ended the reading.
// libQuillon2's tests cannot link libZerc (both export the ISO writer's names), so they run the dump as a
// child process and compare its lines with the lines of the packets they fed, made here the same way.
//
//   P 00000010 1700000000040 1 15012 6c1f0e2a9b3d4471   packet: codec, time in ms, key, size, payload hash
//   C 43564548 640 360 57414c41 0b1e..,7c2d..,51aa..     codec information: video code, width, height,
//                                                        audio code, hash of each video parameter set
//   E 00432101                                           the reader's last answer
//
// H.264 and HEVC payloads are compared as their NAL units (the reader hands them out with start codes of
// its own choosing); every other payload byte for byte.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "IsomMediaSupport.h"
#include "MediaPacket.h"

namespace growingread {

using isomtest::Bytes;

inline uint64_t Fnv1a(const uint8_t* p, size_t n, uint64_t h = 0xcbf29ce484222325ull)
{
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// Size and hash of a payload as compared: for H.264 and HEVC each NAL unit counts with a 4-byte length in
// front of it, so that the start-code and the length-prefixed forms of one access unit agree.
struct Digest {
    uint64_t size = 0;
    uint64_t hash = 0;
};
inline Digest DigestPayload(uint32_t codec, const uint8_t* p, size_t n)
{
    Digest d;
    d.hash = Fnv1a(nullptr, 0);
    if (codec != MEDIA_CODEC_H264 && codec != MEDIA_CODEC_HEVC) {
        d.size = n;
        d.hash = Fnv1a(p, n, d.hash);
        return d;
    }
    const Bytes b(p, p + n);
    for (const auto& nal : isomtest::SplitAnnexB(b)) {
        const uint32_t length = uint32_t(nal.end - nal.begin);
        const uint8_t prefix[4] = {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)};
        d.hash = Fnv1a(b.data() + nal.begin, length, Fnv1a(prefix, 4, d.hash));
        d.size += 4 + length;
    }
    return d;
}

inline std::string PacketLine(uint32_t codec, uint64_t timeMs, bool key, const uint8_t* payload, size_t n)
{
    const Digest d = DigestPayload(codec, payload, n);
    char line[96];
    std::snprintf(line, sizeof line, "P %08" PRIx32 " %" PRIu64 " %d %" PRIu64 " %016" PRIx64, codec, timeMs, key ? 1 : 0,
                  d.size, d.hash);
    return line;
}

// Hashes of the NAL units of a start-code configuration (the reader's form of the parameter sets).
inline std::string NalHashes(const uint8_t* p, size_t n)
{
    std::string s;
    const Bytes b(p, p + n);
    for (const auto& nal : isomtest::SplitAnnexB(b)) {
        char h[24];
        std::snprintf(h, sizeof h, "%s%016" PRIx64, s.empty() ? "" : ",", Fnv1a(b.data() + nal.begin, nal.end - nal.begin));
        s += h;
    }
    return s;
}

inline std::string ConfigLine(uint32_t videoCode, uint16_t width, uint16_t height, uint32_t audioCode,
                              const std::string& nalHashes)
{
    char line[64];
    std::snprintf(line, sizeof line, "C %08" PRIx32 " %u %u %08" PRIx32 " ", videoCode, unsigned(width), unsigned(height),
                  audioCode);
    return line + nalHashes;
}

inline std::string EndLine(uint32_t status)
{
    char line[16];
    std::snprintf(line, sizeof line, "E %08" PRIx32, status);
    return line;
}

// A dump's lines sorted by kind: packet lines in order, and grouped by codec.
struct Dump {
    std::vector<std::string> packets;
    std::map<uint32_t, std::vector<std::string>> byCodec;
    std::string config;  // the C line without its "C "; empty when none
    std::string end;     // the E line; empty when the dump did not get that far
    std::vector<std::string> other;

    void Add(const std::string& line)
    {
        if (line.rfind("P ", 0) == 0) {
            packets.push_back(line);
            byCodec[uint32_t(std::strtoul(line.c_str() + 2, nullptr, 16))].push_back(line);
        } else if (line.rfind("C ", 0) == 0 && config.empty()) {
            config = line.substr(2);
        } else if (line.rfind("E ", 0) == 0 && end.empty()) {
            end = line;
        } else {
            other.push_back(line);
        }
    }
};

}  // namespace growingread
