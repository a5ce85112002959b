#pragma once
// Test support for recording files: the media helpers plus a box walker that checks every box size.

#include <gtest/gtest.h>

#include "IsomRecordSupport.h"

namespace isomtest {

// ---------------------------------------------------------------- box walker

struct Box {
    std::string type;
    uint64_t offset = 0;  // of the header
    uint64_t size = 0;
    uint32_t header = 8;
    std::vector<Box> children;
    const Box* find(const std::string& t, size_t nth = 0) const
    {
        for (const Box& c : children)
            if (c.type == t && nth-- == 0)
                return &c;
        return nullptr;
    }
    size_t count(const std::string& t) const
    {
        size_t n = 0;
        for (const Box& c : children)
            n += c.type == t;
        return n;
    }
    // Path such as "mdia/minf/stbl/stsz".
    const Box* path(const std::string& p) const
    {
        const Box* b = this;
        std::stringstream ss(p);
        std::string part;
        while (b && std::getline(ss, part, '/'))
            b = b->find(part);
        return b;
    }
    uint64_t body() const { return offset + header; }
};

// Bytes in front of the child boxes of a container, by type (0 = leaf).
inline int ChildOffset(const std::string& t)
{
    static const std::map<std::string, int> k = {
        {"moov", 0}, {"trak", 0}, {"edts", 0}, {"mdia", 0}, {"minf", 0}, {"dinf", 0}, {"stbl", 0},
        {"sinf", 0}, {"schi", 0}, {"stsd", 8}, {"dref", 8},
        {"avc1", 78}, {"hvc1", 78}, {"mp4v", 78}, {"s263", 78}, {"encv", 78},
        {"mp4a", 28}, {"alaw", 28}, {"ulaw", 28}, {"g722", 28}, {"g726", 28}, {"g729", 28}, {"samr", 28},
        {"enca", 28}, {"tx3g", 38}, {"skip", -2}};
    auto it = k.find(t);
    return it == k.end() ? -1 : it->second;
}

// Walks [begin, end) of data; every box must fit its parent and the children must fill the parent's
// body exactly. Failures are reported through gtest.
inline std::vector<Box> Walk(const Bytes& d, uint64_t begin, uint64_t end, bool* ok, int depth = 0)
{
    std::vector<Box> out;
    uint64_t at = begin;
    while (at < end) {
        if (end - at < 8) {
            ADD_FAILURE() << "trailing " << (end - at) << " bytes at " << at;
            *ok = false;
            break;
        }
        Box b;
        b.offset = at;
        b.size = Be32(&d[at]);
        b.type.assign(reinterpret_cast<const char*>(&d[at + 4]), 4);
        if (b.size == 1) {
            b.size = Be64(&d[at + 8]);
            b.header = 16;
        }
        if (b.size < b.header || b.size > end - at) {
            // mdat of a file being written (size 0) runs to the end.
            if (depth == 0 && b.size == 0 && b.type == "mdat") {
                b.size = end - at;
            } else {
                ADD_FAILURE() << "box " << b.type << " at " << at << " size " << b.size << " exceeds parent end " << end;
                *ok = false;
                break;
            }
        }
        int co = ChildOffset(b.type);
        if (co >= 0 && b.type != "mdat")
            b.children = Walk(d, b.body() + co, b.offset + b.size, ok, depth + 1);
        out.push_back(std::move(b));
        at = out.back().offset + out.back().size;
    }
    return out;
}

struct File {
    Bytes data;
    std::vector<Box> top;
    bool ok = true;
    explicit File(const std::string& path) : data(ReadFile(path)) { top = Walk(data, 0, data.size(), &ok); }
    const Box* find(const std::string& t, size_t nth = 0) const
    {
        for (const Box& c : top)
            if (c.type == t && nth-- == 0)
                return &c;
        return nullptr;
    }
    const Box* moov() const { return find("moov"); }
    std::vector<const Box*> traks() const
    {
        std::vector<const Box*> v;
        if (const Box* m = moov())
            for (const Box& c : m->children)
                if (c.type == "trak")
                    v.push_back(&c);
        return v;
    }
    uint32_t U32(uint64_t at) const { return Be32(&data[at]); }
    Bytes Slice(uint64_t at, uint64_t n) const { return Bytes(data.begin() + at, data.begin() + at + n); }
};

// Sample positions and sizes of a track from its stsz / stsc / stco|co64.
struct SampleLoc {
    uint64_t pos;
    uint32_t size;
};
inline std::vector<SampleLoc> Samples(const File& f, const Box& trak)
{
    std::vector<SampleLoc> v;
    const Box* stbl = trak.path("mdia/minf/stbl");
    if (!stbl)
        return v;
    const Box* stsz = stbl->find("stsz");
    const Box* stsc = stbl->find("stsc");
    const Box* stco = stbl->find("stco");
    const Box* co64 = stbl->find("co64");
    uint64_t b = stsz->body();
    uint32_t fixed = f.U32(b + 4), n = f.U32(b + 8);
    std::vector<uint32_t> sizes(n);
    for (uint32_t i = 0; i < n; ++i)
        sizes[i] = fixed ? fixed : f.U32(b + 12 + 4 * i);
    std::vector<uint64_t> offs;
    const Box* co = stco ? stco : co64;
    uint32_t nc = f.U32(co->body() + 4);
    for (uint32_t i = 0; i < nc; ++i)
        offs.push_back(stco ? f.U32(co->body() + 8 + 4 * i) : Be64(&f.data[co->body() + 8 + 8 * i]));
    uint32_t ne = f.U32(stsc->body() + 4);
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    for (uint32_t i = 0; i < ne; ++i)
        runs.emplace_back(f.U32(stsc->body() + 8 + 12 * i), f.U32(stsc->body() + 12 + 12 * i));
    uint32_t s = 0;
    for (uint32_t c = 0; c < nc; ++c) {
        uint32_t per = 0;
        for (auto& r : runs)
            if (r.first <= c + 1)
                per = r.second;
        uint64_t pos = offs[c];
        for (uint32_t k = 0; k < per && s < n; ++k, ++s) {
            v.push_back({pos, sizes[s]});
            pos += sizes[s];
        }
    }
    return v;
}

}  // namespace isomtest
