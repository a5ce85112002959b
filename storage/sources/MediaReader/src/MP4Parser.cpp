// Box parser and sample index of the media-file reader.

#include "MP4Parser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace KRVN {
namespace SDK {
namespace Quillon2 {

namespace {

// Sends every format error through one exception type. The noreturn mark lets callers carry on
// after the call without writing a return of their own.
[[noreturn]] void Bad(const char* what) { throw MP4Parser::bad_format(what); }

// Packs each name's characters with the first one in the highest byte, the same order in which
// Get32uSwap delivers a box type. Each name needs at least four characters, because n[0] to n[3]
// are read without a length check.
bool Is(uint32_t type, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (type == (uint32_t(uint8_t(n[0])) << 24 | uint32_t(uint8_t(n[1])) << 16 | uint32_t(uint8_t(n[2])) << 8 | uint8_t(n[3])))
            return true;
    return false;
}

}  // namespace

// The order matters: parsing the whole file first means BuildIndex can rely on the movie timescale
// and on all the tables, wherever their boxes stood. MakeParameterSets likewise needs the final
// type, which ParseSinf may have replaced. A format error in any step leaves the constructor as an
// exception.
MP4Parser::MP4Parser(FileDescriptor file) : m_stream(std::move(file)), m_fileSize(m_stream.Size())
{
    ParseTop();
    // Sized once, after parsing, so that m_index[i] belongs to m_tracks[i]; the two search
    // functions take that same subscript.
    m_index.resize(m_tracks.size());
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        for (SampleDescription& d : m_tracks[i].descriptions)
            MakeParameterSets(d);
        BuildIndex(m_tracks[i], m_index[i]);
    }
}

std::vector<uint8_t> MP4Parser::ReadBytes(uint64_t n)
{
    // Nothing is sized beyond what the file can still deliver.
    const uint64_t pos = m_stream.Position();
    // Compares by subtraction because pos + n could wrap. With a 1000-byte file, position 990 and
    // n = 20, the limit is 980 and the request is refused before the vector is allocated.
    if (n > m_fileSize || pos > m_fileSize - n) {
        m_stream.Seek(std::min(pos, m_fileSize));
        uint8_t probe;
        m_stream.Read(&probe, 1);  // "end of file" at the end ...
        ThrowIo("bad read");       // ... "bad read" short of it
    }
    std::vector<uint8_t> v(static_cast<size_t>(n));
    if (n)
        m_stream.Read(v.data(), size_t(n));
    return v;
}

// To be called just after the row count was read, with the stream at the first row, since the room
// left is measured from the current position. It keeps a later resize(n) in proportion to the box:
// 100 bytes left and 12-byte rows allow at most 8 rows.
void MP4Parser::CheckTable(uint64_t count, uint64_t width, const Box& box)
{
    if (count > box.Payload(m_stream.Position()) / width)
        Bad("table larger than its box");
}

// Reads one box header and leaves the stream at the payload. The caller passes its own end as the
// limit and must seek to b.end afterwards, as the payload may be read in part or not at all.
MP4Parser::Box MP4Parser::ReadBox(uint64_t limit)
{
    Box b;
    for (;;) {
        b.start = m_stream.Position();
        uint32_t size = m_stream.Get32uSwap();
        if (size != 0) {
            b.size = size;
            break;
        }
        // Zero words in front of a box are stepped over a word at a time: stepping by single bytes would
        // read the next box's size from the middle of its first word.
        m_stream.Seek(b.start + 4);
    }
    b.type = m_stream.Get32uSwap();
    // Size 1 announces a 64-bit size after the type. The header then takes 4 + 4 + 8 = 16 bytes,
    // and since the size counts the header, anything smaller is impossible.
    if (b.size == 1) {
        b.size = m_stream.Get64uSwap();
        if (b.size < 16)
            Bad("box size < 16");
    } else if (b.size < 8) {
        Bad("box size < 8");
    }
    // Has to come before the addition: a huge 64-bit size would wrap b.end to a small value that
    // passes the parent check below.
    if (b.size > UINT64_MAX - b.start)
        Bad("box size");
    b.end = b.start + b.size;
    if (b.end > limit)
        Bad("box runs past its parent");
    // A uuid box carries a 16-byte extended type after its header; it is stepped over so that the
    // position is again at the payload.
    if (b.type == BoxType("uuid"))
        m_stream.Skip(16);
    return b;
}

// Takes moov and mdat in either order and stops once both were seen, so boxes behind the later of
// the two are not visited. The media data itself is only noted and skipped. Unlike the nested
// walks, which step over unknown boxes, this level rejects them.
void MP4Parser::ParseTop()
{
    bool moov = false, mdat = false;
    while (!(moov && mdat)) {
        Box b = ReadBox(UINT64_MAX);
        if (b.type == BoxType("moov")) {
            if (moov)
                Bad("second movie");
            ParseMovie(b);
            moov = true;
        } else if (b.type == BoxType("mdat")) {
            mdat = true;
        } else if (b.type == BoxType("skip")) {
            uint8_t tag[8] = {};
            // An 8-byte header, the 8-byte tag and one inner 8-byte header make 24 bytes, so 25 is
            // the least size with room for any inner content.
            if (b.size >= 25) {
                m_stream.Read(tag, 8);
                if (std::memcmp(tag, "MOLRIXex", 8) == 0) {
                    while (m_stream.Position() + 8 <= b.end) {
                        uint32_t size = m_stream.Get32uSwap(), type = m_stream.Get32uSwap();
                        // Testing size < 8 first keeps size - 8 from wrapping. The loop condition
                        // guarantees that the 8 header bytes just read lie inside the box, so the
                        // other subtraction cannot wrap either.
                        if (size < 8 || size - 8 > b.end - m_stream.Position())
                            Bad("proprietary box");
                        ProprietaryBox p{type, ReadBytes(size - 8)};
                        // Inserting at the front leaves the list in reverse file order: the last
                        // box read comes first.
                        m_proprietary.insert(m_proprietary.begin(), std::move(p));
                    }
                }
            }
        } else if (!Is(b.type, {"ftyp", "free", "udta", "wide", "uuid", "mfra"})) {
            Bad("unrecognized box");
        }
        m_stream.Seek(b.end);
    }
}

void MP4Parser::ParseMovie(const Box& moov)
{
    // Fewer than 8 bytes cannot hold a box header, so a short tail is ignored instead of being
    // read as a box. The nested walks below use the same test.
    while (m_stream.Position() + 8 <= moov.end) {
        Box b = ReadBox(moov.end);
        if (b.type == BoxType("mvhd")) {
            uint8_t version = m_stream.Get8u();
            m_stream.Get24uSwap();
            // Version 1 widens the two times and the duration to 64 bits, while the timescale
            // stays at 32. The value read and dropped between creation time and timescale is the
            // modification time.
            if (version == 1) {
                m_creationTime = m_stream.Get64uSwap();
                m_stream.Get64uSwap();
                m_timescale = m_stream.Get32uSwap();
                m_duration = m_stream.Get64uSwap();
            } else {
                m_creationTime = m_stream.Get32uSwap();
                m_stream.Get32uSwap();
                m_timescale = m_stream.Get32uSwap();
                m_duration = m_stream.Get32uSwap();
            }
        } else if (b.type == BoxType("trak")) {
            if (m_tracks.size() == kMaxTracks)
                Bad("more than 17 tracks");
            // The reference handed to ParseTrack stays valid because nothing adds to m_tracks
            // while that track is being parsed.
            m_tracks.emplace_back();
            ParseTrack(b, m_tracks.back());
        }
        m_stream.Seek(b.end);
    }
}

void MP4Parser::ParseTrack(const Box& trak, TrackRecord& t)
{
    // Boxes whose children are read: the walk descends into them and steps over everything else.
    struct Frame {
        uint64_t end;
    };
    std::vector<Frame> stack{{trak.end}};
    while (!stack.empty()) {
        // When the innermost container has no room for another header, the walk jumps to its end
        // and resumes in its parent. Popping the trak frame itself ends the loop.
        if (m_stream.Position() + 8 > stack.back().end) {
            m_stream.Seek(stack.back().end);
            stack.pop_back();
            continue;
        }
        Box b = ReadBox(stack.back().end);
        if (Is(b.type, {"mdia", "minf", "edts", "dinf"})) {
            stack.push_back({b.end});
            continue;
        }
        if (b.type == BoxType("stbl")) {
            ParseSampleTable(b, t);
        } else if (b.type == BoxType("tkhd")) {
            uint8_t version = m_stream.Get8u();
            m_stream.Get24uSwap();
            // Only the chosen branch reads, so the stream advances by 8 or 4 bytes to match the
            // version. The skips below make the same distinction for modification time and
            // duration.
            t.creationTime = version == 1 ? m_stream.Get64uSwap() : m_stream.Get32uSwap();
            m_stream.Skip(version == 1 ? 8 : 4);
            t.trackId = m_stream.Get32uSwap();
            m_stream.Skip(4 + (version == 1 ? 8 : 4) + 52);
            // Width and height are 16.16 fixed point; the shift keeps the whole part. 0x07800000
            // gives 0x0780 = 1920.
            t.width = uint16_t(m_stream.Get32uSwap() >> 16);
            t.height = uint16_t(m_stream.Get32uSwap() >> 16);
        } else if (b.type == BoxType("mdhd")) {
            uint8_t version = m_stream.Get8u();
            m_stream.Get24uSwap();
            m_stream.Skip(version == 1 ? 16 : 8);
            // This is the media's own clock, used for sample times. Edit durations count in the
            // movie's m_timescale instead, and BuildIndex must keep the two apart.
            t.timescale = m_stream.Get32uSwap();
        } else if (b.type == BoxType("hdlr")) {
            m_stream.Skip(8);
            t.handler = m_stream.Get32uSwap();
        } else if (b.type == BoxType("vmhd")) {
            t.video = true;
        } else if (b.type == BoxType("smhd")) {
            t.sound = true;
        } else if (b.type == BoxType("hmhd")) {
            t.hint = true;
        } else if (b.type == BoxType("elst")) {
            m_stream.Skip(4);
            uint32_t n = m_stream.Get32uSwap();
            CheckTable(n, 12, b);
            for (uint32_t i = 0; i < n; ++i) {
                TrackRecord::Edit e;
                e.duration = m_stream.Get32uSwap();
                // Read as signed so that 0xFFFFFFFF becomes -1, the mark of an empty edit, which
                // BuildIndex counts as start delay and not as duration.
                e.mediaTime = int32_t(m_stream.Get32uSwap());
                m_stream.Get32uSwap();
                t.edits.push_back(e);
            }
        }
        m_stream.Seek(b.end);
    }
}

// Only copies the tables into the track record. They depend on each other and may come in any
// order, so combining them is left to BuildIndex.
void MP4Parser::ParseSampleTable(const Box& stbl, TrackRecord& t)
{
    while (m_stream.Position() + 8 <= stbl.end) {
        Box b = ReadBox(stbl.end);
        if (b.type == BoxType("stsd")) {
            ParseDescriptions(b, t);
        } else if (b.type == BoxType("stts")) {
            m_stream.Skip(4);
            uint32_t n = m_stream.Get32uSwap();
            CheckTable(n, 8, b);
            t.stts.resize(n);
            for (auto& e : t.stts)
                e.first = m_stream.Get32uSwap(), e.second = m_stream.Get32uSwap();
        } else if (b.type == BoxType("stss")) {
            m_stream.Skip(4);
            uint32_t n = m_stream.Get32uSwap();
            CheckTable(n, 4, b);
            // Tells a missing table from an empty one: without stss every sample is a sync sample,
            // with an empty stss none is.
            t.hasStss = true;
            t.stss.resize(n);
            for (auto& e : t.stss)
                e = m_stream.Get32uSwap();
        } else if (b.type == BoxType("stsc")) {
            m_stream.Skip(4);
            uint32_t n = m_stream.Get32uSwap();
            CheckTable(n, 12, b);
            t.stsc.resize(n);
            for (auto& e : t.stsc)
                e.firstChunk = m_stream.Get32uSwap(), e.samplesPerChunk = m_stream.Get32uSwap(),
                e.description = m_stream.Get32uSwap();
        } else if (b.type == BoxType("stsz")) {
            m_stream.Skip(4);
            t.constantSize = m_stream.Get32uSwap();
            t.sampleCount = m_stream.Get32uSwap();
            // Zero means that a size per sample follows. Otherwise there is no table whose length
            // could bound sampleCount, so the file size does: at 500 bytes per sample, a
            // 1,000,000-byte file allows at most 2000. BuildIndex allocates one entry per sample
            // and relies on this.
            if (t.constantSize == 0) {
                CheckTable(t.sampleCount, 4, b);
                t.sizes.resize(t.sampleCount);
                for (auto& e : t.sizes)
                    e = m_stream.Get32uSwap();
            } else if (t.sampleCount > m_fileSize / t.constantSize) {
                Bad("more samples than the file holds");
            }
        } else if (b.type == BoxType("stco") || b.type == BoxType("co64")) {
            const bool wide = b.type == BoxType("co64");
            m_stream.Skip(4);
            uint32_t n = m_stream.Get32uSwap();
            CheckTable(n, wide ? 8 : 4, b);
            // A 32-bit table replaces whatever is there, while a 64-bit one only fills an empty
            // list. With both present and filled, the 32-bit offsets win in either order.
            if (!wide || t.chunkOffsets.empty()) {
                t.chunkOffsets.resize(n);
                for (auto& e : t.chunkOffsets)
                    e = wide ? m_stream.Get64uSwap() : m_stream.Get32uSwap();
            }
        } else if (b.type == BoxType("ctts")) {
            m_stream.Skip(4);
            uint32_t n = m_stream.Get32uSwap();
            CheckTable(n, 8, b);
            t.ctts.resize(n);
            // Composition offsets are kept signed, as a sample may be presented before its decode
            // time.
            for (auto& e : t.ctts)
                e.first = m_stream.Get32uSwap(), e.second = int32_t(m_stream.Get32uSwap());
        } else if (b.type == BoxType("saiz")) {
            uint32_t flags = m_stream.Get32uSwap() & 0xFFFFFF;
            // Flag bit 0 announces an 8-byte type and parameter pair in front of the default size.
            if (flags & 1)
                m_stream.Skip(8);
            t.saizDefault = m_stream.Get8u();
            uint32_t n = m_stream.Get32uSwap();
            if (t.saizDefault == 0) {
                CheckTable(n, 1, b);
                std::vector<uint8_t> sizes = ReadBytes(n);
                t.saizOffsets.resize(n);
                uint64_t at = 0;
                // Turns sizes into running start offsets: 16, 22, 16 become 0, 16, 38. With a
                // non-zero default size no list is stored.
                for (uint32_t i = 0; i < n; ++i)
                    t.saizOffsets[i] = at, at += sizes[i];
            }
        } else if (b.type == BoxType("senc")) {
            uint32_t flags = m_stream.Get32uSwap() & 0xFFFFFF;
            m_stream.Get32uSwap();  // sample count
            t.hasSenc = true;
            t.subsamples = (flags & 2) != 0;
            // The rest of the box is kept raw; as the count was already consumed, the first byte
            // belongs to the first sample's entry.
            t.senc = ReadBytes(b.Payload(m_stream.Position()));
        }
        m_stream.Seek(b.end);
    }
}

void MP4Parser::ParseDescriptions(const Box& stsd, TrackRecord& t)
{
    m_stream.Skip(4);
    uint32_t n = m_stream.Get32uSwap();
    CheckTable(n, 8, stsd);
    for (uint32_t i = 0; i < n && m_stream.Position() + 8 <= stsd.end; ++i) {
        Box e = ReadBox(stsd.end);
        // Added before parsing, so an entry too short or of unknown type still takes its slot and
        // the list keeps the order of the file.
        t.descriptions.emplace_back();
        ParseDescription(e, t.descriptions.back());
        m_stream.Seek(e.end);
    }
}

void MP4Parser::ParseDescription(const Box& entry, SampleDescription& d)
{
    // Both start out equal. For encrypted entries ParseSinf later overwrites type with the
    // original format, while entryType keeps the one found in the file.
    d.type = d.entryType = entry.type;
    if (entry.Payload(m_stream.Position()) < 8)
        return;
    m_stream.Skip(8);  // reserved, data-reference index
    // Walks the boxes behind the fixed fields, which must have been consumed exactly, or the first
    // header is read from the wrong place. A box missing from the wanted list is stepped over, as
    // is a listed one without a branch here, such as btrt.
    auto children = [&](std::initializer_list<const char*> wanted) {
        while (m_stream.Position() + 8 <= entry.end) {
            Box c = ReadBox(entry.end);
            const uint64_t len = c.Payload(m_stream.Position());
            if (!Is(c.type, wanted)) {
            } else if (c.type == BoxType("avcC")) {
                d.avcC = ReadBytes(len);
            } else if (c.type == BoxType("hvcC")) {
                d.hvcC = ReadBytes(len);
            } else if (c.type == BoxType("esds")) {
                ParseEsds(c, d);
            } else if (c.type == BoxType("sinf")) {
                ParseSinf(c, d);
            } else if (Is(c.type, {"729a", "729b", "d722", "damr"})) {
                d.config = ReadBytes(len);
            }
            m_stream.Seek(c.end);
        }
    };
    const uint32_t type = entry.type;
    if (Is(type, {"avc1", "hev1", "hvc1"})) {
        m_stream.Skip(16);
        d.width = m_stream.Get16uSwap(), d.height = m_stream.Get16uSwap();
        // Completes the fixed part of a video entry: 8 + 16 + 4 + 50 = 78 bytes before the first
        // child box.
        m_stream.Skip(50);
        d.objectType = type == BoxType("avc1") ? 241 : 0;
        children({"avcC", "hvcC", "btrt"});
    } else if (Is(type, {"mp4v", "avs2", "encv"})) {
        m_stream.Skip(16);
        d.width = m_stream.Get16uSwap(), d.height = m_stream.Get16uSwap();
        m_stream.Skip(8 + 42);
        if (type == BoxType("avs2"))
            d.objectType = 244;
        // An encrypted entry can wrap different codecs, so the configuration boxes of each are
        // accepted, along with sinf, which names the original format.
        if (type == BoxType("encv"))
            children({"esds", "avcC", "hvcC", "btrt", "sinf"});
        else
            children({"esds"});
    } else if (type == BoxType("s263")) {
        m_stream.Skip(16);
        d.width = m_stream.Get16uSwap(), d.height = m_stream.Get16uSwap();
        d.objectType = 242;
    } else if (Is(type, {"mp4a", "alaw", "ulaw", "g722", "g726", "g729", "enca", "samr"})) {
        // QuickTime sound descriptions of version 1 and 2 carry 16 and 36 more bytes before their boxes.
        uint16_t version = m_stream.Get16uSwap();
        m_stream.Skip(6);
        d.channels = m_stream.Get16uSwap(), d.sampleSize = m_stream.Get16uSwap();
        m_stream.Skip(4);
        // 16.16 fixed point as well: 0xBB800000 gives 48000.
        d.samplingRate = m_stream.Get32uSwap() >> 16;
        m_stream.Skip(version == 1 ? 16 : version == 2 ? 36 : 0);
        if (type == BoxType("samr"))
            children({"damr"});
        else if (type == BoxType("enca"))
            children({"729a", "729b", "d722", "esds", "damr", "sinf"});
        else
            children({"729a", "729b", "d722", "esds"});
    } else if (Is(type, {"mett", "metx"})) {
        d.config = ReadBytes(entry.Payload(m_stream.Position()));
    }
}

void MP4Parser::ParseEsds(const Box& esds, SampleDescription& d)
{
    // Reads a length of one to four bytes, seven bits each, where a set top bit means that another
    // byte follows. 0x81 0x05 gives 1 * 128 + 5 = 133.
    auto expandable = [&]() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = m_stream.Get8u();
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80))
                break;
        }
        return v;
    };
    m_stream.Skip(4);
    if (m_stream.Get8u() != 3)
        return;
    // The 4 spare bytes cover the longest length field, in case the position is taken before that
    // field is read. The end may thus lie slightly late, but never beyond the box.
    uint64_t esEnd = std::min<uint64_t>(esds.end, m_stream.Position() + expandable() + 4);
    m_stream.Skip(3);  // ES id, flags
    while (m_stream.Position() + 2 <= esEnd) {
        uint8_t tag = m_stream.Get8u();
        uint32_t len = expandable();
        uint64_t next = m_stream.Position() + len;
        if (tag == 4) {
            d.objectType = m_stream.Get8u();
            m_stream.Skip(12);  // stream type, buffer size, bit rates
            // Moving next to just behind the 13 fixed bytes, instead of past the descriptor, lets
            // this same loop meet the nested tag 5.
            next = m_stream.Position();  // the decoder-specific information follows inside
        } else if (tag == 5) {
            // ReadBytes only compares with the file size, so a length running out of this box has
            // to be caught here.
            if (len > esds.Payload(m_stream.Position()))
                Bad("esds");
            d.config = ReadBytes(len);
        }
        m_stream.Seek(next);
    }
}

void MP4Parser::ParseSinf(const Box& sinf, SampleDescription& d)
{
    while (m_stream.Position() + 8 <= sinf.end) {
        Box c = ReadBox(sinf.end);
        if (c.type == BoxType("frma")) {
            d.type = m_stream.Get32uSwap();
        } else if (c.type == BoxType("schi")) {
            while (m_stream.Position() + 8 <= c.end) {
                Box e = ReadBox(c.end);
                if (e.type == BoxType("tenc")) {
                    m_stream.Skip(4 + 2);
                    d.hasTenc = true;
                    d.protectedFlag = m_stream.Get8u();
                    d.ivSize = m_stream.Get8u();
                    m_stream.Read(d.keyId, 16);
                }
                m_stream.Seek(e.end);
            }
        }
        m_stream.Seek(c.end);
    }
}

// Rewrites the parameter sets of avcC or hvcC as one byte run, each set preceded by a 00 00 00 01
// start code. It goes by type, not entryType, so encrypted tracks whose original format is known
// are covered too.
void MP4Parser::MakeParameterSets(SampleDescription& d)
{
    static const uint8_t kStart[4] = {0, 0, 0, 1};
    auto append = [&](const uint8_t* p, size_t n) {
        d.parameterSets.insert(d.parameterSets.end(), kStart, kStart + 4);
        d.parameterSets.insert(d.parameterSets.end(), p, p + n);
    };
    if (d.type == BoxType("avc1") && !d.avcC.empty()) {
        const std::vector<uint8_t>& a = d.avcC;
        if (a.size() < 7) {
            d.avcC.clear();
            return;
        }
        // The code is the length field's size minus one: 3 stands for 4-byte lengths in front of
        // the NAL units.
        d.lengthSizeCode = a[4] & 3;
        size_t at = 5;
        for (int list = 0; list < 2 && at < a.size(); ++list) {
            // The sequence-set count shares its byte with reserved bits, hence the mask: 0xE1
            // means one set. The picture-set count uses its whole byte.
            unsigned count = list == 0 ? (a[at] & 31) : a[at];
            ++at;
            for (unsigned i = 0; i < count && at + 2 <= a.size(); ++i) {
                size_t len = size_t(a[at]) << 8 | a[at + 1];
                at += 2;
                if (len > a.size() - at)
                    return;  // what is complete is kept
                append(&a[at], len);
                at += len;
            }
        }
    } else if ((d.type == BoxType("hev1") || d.type == BoxType("hvc1")) && !d.hvcC.empty()) {
        const std::vector<uint8_t>& h = d.hvcC;
        // The fixed part takes 23 bytes, with the number of arrays in the last one, h[22]. A
        // shorter record is dropped as a whole.
        if (h.size() < 23) {
            d.hvcC.clear();
            return;
        }
        d.lengthSizeCode = h[21] & 3;
        size_t at = 23;
        for (unsigned array = 0; array < h[22] && at + 3 <= h.size(); ++array) {
            unsigned type = h[at] & 63, count = unsigned(h[at + 1]) << 8 | h[at + 2];
            at += 3;
            for (unsigned i = 0; i < count && at + 2 <= h.size(); ++i) {
                size_t len = size_t(h[at]) << 8 | h[at + 1];
                at += 2;
                if (len > h.size() - at)
                    return;
                // Types 32 to 34 are the video, sequence and picture parameter sets. Sets of 24,
                // 40 and 8 bytes count as 28 + 44 + 12 = 84 with their start codes. Type 39, an
                // SEI message, is appended but not counted, so hevcParameterBytes can be less than
                // the size of parameterSets.
                if (type >= 32 && type <= 34) {
                    append(&h[at], len);
                    d.hevcParameterBytes += uint32_t(len + 4);
                } else if (type == 39) {
                    append(&h[at], len);
                }
                at += len;
            }
        }
    }
}

// Joins the separate tables into one entry per sample: sizes and sync marks first, since offsets
// add up sizes, then times. x.usable ends up as the number of leading samples with complete times,
// and searches stay within it.
void MP4Parser::BuildIndex(TrackRecord& t, TrackIndex& x)
{
    const uint32_t n = t.sampleCount;
    x.entries = std::make_shared<std::vector<IndexEntry>>(n);
    std::vector<IndexEntry>& e = *x.entries;
    for (uint32_t i = 0; i < n; ++i) {
        e[i].size = t.constantSize ? t.constantSize : (i < t.sizes.size() ? t.sizes[i] : 0);
        e[i].sync = t.hasStss ? 0 : 1;
    }
    // Sample numbers in stss start at 1; zero and numbers beyond the last sample are ignored.
    for (uint32_t s : t.stss)
        if (s >= 1 && s <= n)
            e[s - 1].sync = 1;

    // Offsets: chunk by chunk with the sample-to-chunk entry in force.
    uint32_t s = 0;
    size_t cur = 0;
    // k is the chunk number, counted from 1 as in stsc, and s runs on across chunks. With rows
    // (first chunk 1, 3 samples) and (first chunk 5, 2 samples), chunks 1 to 4 take samples 0 to
    // 11 and chunk 5 starts at sample 12.
    for (uint64_t k = 1; k <= t.chunkOffsets.size() && s < n && !t.stsc.empty(); ++k) {
        while (cur + 1 < t.stsc.size() && t.stsc[cur + 1].firstChunk <= k)
            ++cur;
        // Chunks before the first row's firstChunk have no sample count, so they are passed over
        // without using up samples.
        if (t.stsc[cur].firstChunk > k)
            continue;
        uint64_t offset = t.chunkOffsets[size_t(k - 1)];
        for (uint32_t j = 0; j < t.stsc[cur].samplesPerChunk && s < n; ++j, ++s) {
            e[s].offset = offset;
            offset += e[s].size;
        }
    }

    // Times.
    const uint32_t T = t.timescale;
    // Without a timescale the divisions below have no meaning. With usable at 0 the searches
    // report no sample, and the track does not affect m_smallestDelay.
    if (T == 0) {
        x.usable = 0;
        return;
    }
    for (const TrackRecord::Edit& ed : t.edits) {
        // Edit durations are in movie units: an empty edit of 300 at timescale 600 adds 0.5
        // seconds of start delay.
        double seconds = m_timescale ? double(ed.duration) / m_timescale : 0;
        if (ed.mediaTime != -1)
            x.duration += seconds;
        else
            x.startDelay += seconds;
    }
    const bool ctts = !t.ctts.empty();
    uint64_t ticks = 0;
    uint32_t timed = 0;
    for (const auto& run : t.stts) {
        for (uint32_t c = 0; c < run.first && timed < n; ++c, ++timed) {
            // With composition offsets, raw ticks are parked in both fields until the pass over
            // ctts converts them. Otherwise the time is final at once, and decode = -1 marks that
            // there is no separate decode time.
            if (ctts) {
                e[timed].presentation = e[timed].decode = double(ticks);
            } else {
                e[timed].presentation = double(ticks) / T;
                e[timed].decode = -1;
            }
            ticks += run.second;
        }
        if (timed >= n)
            break;
    }
    // Without a duration from the edits, the sum of the sample durations is used.
    if (x.duration == 0)
        x.duration = double(ticks) / T;
    uint32_t usable = timed;
    if (ctts) {
        uint32_t i = 0;
        for (const auto& run : t.ctts) {
            for (uint32_t c = 0; c < run.first && i < timed; ++c, ++i) {
                double raw = e[i].decode;
                // Offsets are in ticks, so they are added before dividing: at T = 90000, raw 3000
                // with offset 6000 gives presentation 0.1 and decode 0.033.
                e[i].presentation = (raw + run.second) / T;
                e[i].decode = raw / T;
            }
            if (i >= timed)
                break;
        }
        // Samples the composition offsets do not reach have no usable times.
        usable = i;
    }
    x.usable = std::min(usable, n);
    // Tracks without usable samples do not count here. The minimum is final only after the
    // constructor has indexed the last track, so it must not be read while indexes are still being
    // built.
    if (x.usable > 0)
        m_smallestDelay = std::min(m_smallestDelay, x.startDelay);
}

// Returns the first usable sample whose time is not before t, or the usable count if all are
// earlier. The search relies on Time() not decreasing from one sample to the next.
int64_t MP4Parser::FirstAtOrAfter(size_t track, double t) const
{
    const TrackIndex& x = m_index[track];
    const int64_t n = x.usable;
    if (n == 0)
        return 0;
    const std::vector<IndexEntry>& e = *x.entries;
    // Only the delay beyond the smallest one shifts a track. With delays of 0.5 and 0.2, t = 1.0
    // becomes 0.7 on the first track and stays 1.0 on the second.
    const double target = t - (x.startDelay - m_smallestDelay);
    const double first = e[0].Time(), last = e[size_t(n - 1)].Time();
    if (target <= first)
        return 0;
    if (target > last)
        return n;
    // Guesses the position as if samples were evenly spaced, then walks to the exact one. 100
    // samples from 0 to 9.9 seconds and target 5.0 give about 50; the walk also makes up for
    // rounding and uneven spacing.
    int64_t i = last > first ? int64_t((target - first) * double(n - 1) / (last - first)) : 0;
    i = std::max<int64_t>(0, std::min<int64_t>(i, n - 1));
    if (target <= e[size_t(i)].Time()) {
        // Using >= here steps back through equal times to the first of them.
        while (i > 0 && e[size_t(i - 1)].Time() >= target)
            --i;
    } else {
        while (i < n && target > e[size_t(i)].Time())
            ++i;
    }
    return i;
}

// Counterpart of FirstAtOrAfter: the last usable sample not later than t, or -1 if there is none.
// Callers must check for -1 before using the result as a subscript.
int64_t MP4Parser::LastAtOrBefore(size_t track, double t) const
{
    const TrackIndex& x = m_index[track];
    const int64_t n = x.usable;
    if (n == 0)
        return -1;
    const std::vector<IndexEntry>& e = *x.entries;
    const double target = t - (x.startDelay - m_smallestDelay);
    const double first = e[0].Time(), last = e[size_t(n - 1)].Time();
    if (target < first)
        return -1;
    if (target >= last)
        return n - 1;
    int64_t i = last > first ? int64_t((target - first) * double(n - 1) / (last - first)) : 0;
    i = std::max<int64_t>(0, std::min<int64_t>(i, n - 1));
    if (e[size_t(i)].Time() <= target) {
        // Using <= moves on through equal times to the last of them, where FirstAtOrAfter would
        // stop at the first.
        while (i + 1 < n && e[size_t(i + 1)].Time() <= target)
            ++i;
    } else {
        while (i >= 0 && e[size_t(i)].Time() > target)
            --i;
    }
    return i;
}

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
