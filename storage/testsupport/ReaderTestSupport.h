#pragma once
// Reader tests: an owned reader, reading every packet, and a small builder of hand-made media files whose
// tables a test sets field by field.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include "AVComposer.h"
#include "AVReader.h"
#include "IsomTestSupport.h"
#include "MediaFixture.h"

namespace readertest {

using isomtest::Bytes;
using isomtest::Quote;
using isomtest::RunCmd;
using isomtest::TempDir;

struct ReaderDeleter {
    void operator()(AVReader* r) const
    {
        if (r)
            r->Release();
    }
};
using ReaderPtr = std::unique_ptr<AVReader, ReaderDeleter>;

inline ReaderPtr Open(const std::string& path, uint32_t flags = 0, uint32_t* result = nullptr)
{
    AVReader* r = nullptr;
    uint32_t rc = AVReader_Initial(&r, path.c_str(), flags);
    if (result)
        *result = rc;
    return ReaderPtr(rc == 0 ? r : nullptr);
}

// What one delivered packet held.
struct Got {
    uint32_t codec = 0;
    bool key = false;
    uint32_t sec = 0, ms = 0;
    Bytes payload;
    Bytes header;
    uint32_t result = 0;
};

inline Got Take(const _TMediaDataPacketInfoV3* p, uint32_t result)
{
    Got g;
    g.result = result;
    g.codec = p->codec;
    g.key = p->frameType == 0;
    g.sec = p->utcSeconds;
    g.ms = p->milliseconds;
    g.payload.assign(p->buffer + p->headerLength, p->buffer + p->headerLength + p->payloadLength);
    g.header.assign(p->buffer, p->buffer + p->headerLength);
    return g;
}

// Every packet in one direction until 0x6001 (or a failure, which ends the list with an empty codec).
inline std::vector<Got> ReadAll(AVReader* r, bool forwards = true, size_t limit = 1000000)
{
    std::vector<Got> v;
    for (size_t i = 0; i < limit; ++i) {
        _TMediaDataPacketInfoV3* p = nullptr;
        uint32_t rc = forwards ? r->GetNextPacket(&p) : r->GetPreviousPacket(&p);
        if (rc == 0x6001)
            break;
        if (!p) {
            Got g;
            g.result = rc;
            v.push_back(g);
            break;
        }
        v.push_back(Take(p, rc));
    }
    return v;
}

// NAL units of a start-code payload (start codes dropped).
inline std::vector<Bytes> Units(const Bytes& annexB)
{
    std::vector<Bytes> v;
    for (const auto& n : isomtest::SplitAnnexB(annexB))
        v.emplace_back(annexB.begin() + long(n.begin), annexB.begin() + long(n.end));
    return v;
}

// ---------------------------------------------------------------- hand-made files

inline void U32(Bytes& b, uint32_t v)
{
    b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}
inline void U16(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)}); }
inline Bytes Box(const char* type, const Bytes& body)
{
    Bytes b;
    U32(b, uint32_t(body.size() + 8));
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}
inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes b;
    for (const Bytes& p : parts)
        b.insert(b.end(), p.begin(), p.end());
    return b;
}
inline Bytes Full(uint32_t versionFlags, const std::vector<uint32_t>& words)
{
    Bytes b;
    U32(b, versionFlags);
    for (uint32_t w : words)
        U32(b, w);
    return b;
}

// One track of a hand-made file: sample entry, tables (as word lists after version/flags), timing.
struct MiniTrack {
    uint32_t id = 1;
    uint32_t timescale = 1000;
    uint32_t creation = 0;
    bool video = false;
    Bytes entry;                      // whole sample entry box
    std::vector<uint32_t> stts, stsc, stsz, stco;  // word lists after version/flags (count first)
    std::vector<uint32_t> stss;       // empty: no box
    std::vector<std::pair<uint32_t, int32_t>> edits;
    const char* handler = nullptr;    // default vide/soun
};

inline Bytes AlawEntry()
{
    Bytes e(6, 0);
    U16(e, 1);
    e.insert(e.end(), 8, 0);
    U16(e, 1), U16(e, 16);
    e.insert(e.end(), 4, 0);
    U32(e, 8000u << 16);
    return Box("alaw", e);
}

inline Bytes AvcEntry(const Bytes& avcC, uint16_t w = 64, uint16_t h = 64)
{
    Bytes e(6, 0);
    U16(e, 1);
    e.insert(e.end(), 16, 0);
    U16(e, w), U16(e, h);
    e.insert(e.end(), 50, 0);
    e = Cat({e, Box("avcC", avcC)});
    return Box("avc1", e);
}

inline Bytes Trak(const MiniTrack& t)
{
    Bytes tkhd = Full(0, {t.creation, 0, t.id, 0, 0});
    tkhd.insert(tkhd.end(), 52, 0);
    U32(tkhd, 64u << 16), U32(tkhd, 64u << 16);
    Bytes mdhd = Full(0, {t.creation, 0, t.timescale, 0});
    U32(mdhd, 0);
    Bytes hdlr = Full(0, {0});
    const char* h = t.handler ? t.handler : (t.video ? "vide" : "soun");
    hdlr.insert(hdlr.end(), h, h + 4);
    hdlr.insert(hdlr.end(), 13, 0);
    Bytes stsd = Cat({Full(0, {1}), t.entry});
    Bytes stbl = Cat({Box("stsd", stsd), Box("stts", Full(0, t.stts)), Box("stsc", Full(0, t.stsc)),
                      Box("stsz", Full(0, t.stsz)), Box("stco", Full(0, t.stco))});
    if (!t.stss.empty())
        stbl = Cat({stbl, Box("stss", Full(0, t.stss))});
    Bytes minf = Cat({t.video ? Box("vmhd", Full(1, {0, 0})) : Box("smhd", Full(0, {0})), Box("stbl", stbl)});
    Bytes mdia = Cat({Box("mdhd", mdhd), Box("hdlr", hdlr), Box("minf", minf)});
    Bytes trak = Box("tkhd", tkhd);
    if (!t.edits.empty()) {
        std::vector<uint32_t> w = {uint32_t(t.edits.size())};
        for (auto& e : t.edits)
            w.insert(w.end(), {e.first, uint32_t(e.second), 0x00010000});
        trak = Cat({trak, Box("edts", Box("elst", Full(0, w)))});
    }
    return Box("trak", Cat({trak, Box("mdia", mdia)}));
}

// ftyp, mdat (the payload), moov with the tracks; chunk offsets are relative to the payload's start
// unless absolute is set.
inline Bytes MiniFile(const Bytes& payload, std::vector<MiniTrack> tracks, uint32_t movieTimescale = 1000,
                      uint32_t movieDuration = 0, uint32_t creation = 0)
{
    Bytes ftyp = Box("ftyp", Bytes{'i', 's', 'o', 'm', 0, 0, 0, 1, 'i', 's', 'o', 'm'});
    const uint32_t base = uint32_t(ftyp.size() + 8);
    for (MiniTrack& t : tracks)
        for (size_t i = 1; i < t.stco.size(); ++i)
            t.stco[i] += base;
    Bytes mvhd = Full(0, {creation, 0, movieTimescale, movieDuration});
    mvhd.insert(mvhd.end(), 76, 0);
    U32(mvhd, 99);
    Bytes moov = Box("mvhd", mvhd);
    for (const MiniTrack& t : tracks)
        moov = Cat({moov, Trak(t)});
    return Cat({ftyp, Box("mdat", payload), Box("moov", moov)});
}

inline std::string WriteFile(const TempDir& dir, const std::string& name, const Bytes& bytes)
{
    std::string path = dir.file(name);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

// Records the feed with the composer (flags 5) and keeps the fed packets for comparison. Without finish the
// composer is released before StopRecording: the file stays as a crash leaves it, without its movie box.
inline void Compose(const std::string& path, const std::vector<mediatest::Fed*>& packets,
                    const t_quillon_encryption_options* enc = nullptr, const char* authenticity = nullptr,
                    uint32_t flags = 5, bool finish = true)
{
    AVComposer* c = nullptr;
    ASSERT_EQ(AVComposer_CreateHandle2(&c, ~0ull, ~0u, nullptr, nullptr), 0);
    if (enc)
        c->SetEncryption(enc);
    if (authenticity)
        c->SetAuthenticity(authenticity);
    ASSERT_EQ(c->StartRecording(path.c_str(), flags), 0);
    for (mediatest::Fed* f : packets)
        ASSERT_EQ(c->InputPacket2(f->stream, f->record(), nullptr, nullptr), 0);
    if (!finish) {
        c->Release();
        return;
    }
    const std::string rule = "rule bytes";
    ASSERT_EQ(c->AddProprietaryBox(0x656C7572, reinterpret_cast<const uint8_t*>(rule.data()), uint32_t(rule.size())), 0);
    ASSERT_EQ(c->StopRecording(nullptr, 0), 0);
    c->Release();
}

// The writer spreads a chunk's duration evenly over its samples, so the times a file holds (and the
// headers synthesised from them) are the fed ones within a chunk's rounding.
constexpr int64_t kFileTimeSlackMs = 100;

inline void ExpectSame(const Got& g, const mediatest::Fed& f, const std::string& where, bool exactTime = true)
{
    EXPECT_EQ(g.codec, f.codec) << where;
    EXPECT_EQ(g.key, f.key) << where;
    if (exactTime) {
        EXPECT_EQ(g.sec, f.sec) << where;
        EXPECT_EQ(g.ms, f.ms) << where;
    } else {
        EXPECT_LE(std::llabs(int64_t(g.sec) * 1000 + g.ms - int64_t(f.TimeMs())), kFileTimeSlackMs) << where;
    }
    if (f.codec == MEDIA_CODEC_H264)
        EXPECT_EQ(Units(g.payload), Units(f.payload)) << where;
    else
        EXPECT_EQ(g.payload, f.payload) << where;
}

// Packets of each stream in the order read, against the fed ones of that stream.
inline void ExpectStreams(const std::vector<Got>& got, mediatest::Feed& feed, bool forwards, bool exactTime)
{
    std::map<uint32_t, std::vector<const Got*>> byCodec;
    for (const Got& g : got)
        byCodec[g.codec].push_back(&g);
    size_t total = 0;
    for (uint32_t stream = 0; stream < 3; ++stream) {
        auto fed = feed.Stream(stream);
        if (fed.empty())
            continue;
        if (!forwards)
            std::reverse(fed.begin(), fed.end());
        auto& list = byCodec[fed[0]->codec];
        ASSERT_EQ(list.size(), fed.size()) << "stream " << stream;
        for (size_t i = 0; i < fed.size(); ++i)
            ExpectSame(*list[i], *fed[i], "stream " + std::to_string(stream) + " packet " + std::to_string(i), exactTime);
        total += fed.size();
    }
    EXPECT_EQ(got.size(), total);
}

}  // namespace readertest
