// ISO media writer: file head, per-track chunk logic and sample tables, finish with vendor boxes and moov.

#include "isom_internal.h"

#include <fcntl.h>
#include <sys/time.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstring>
#include <new>

using namespace isom;

namespace {

// Size of the stdio buffer that OpenFile hands to the stream.
constexpr uint32_t kBufferSize = 1u << 20;
constexpr uint32_t kUsecPerSec = 1000000u;

// Record and configuration fields are read byte by byte as little-endian, so they need no
// alignment.
uint32_t Rd32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t RdBe16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

Writer* W(ISOM_HANDLE h) { return static_cast<Writer*>(h); }

// An empty write succeeds without looking at p, which may be null for an empty vector.
bool WriteAll(FILE* f, const void* p, size_t n) { return n == 0 || std::fwrite(p, 1, n, f) == n; }

// Chunks at least this long skip the stream's buffer: copying them into it first would only add a pass
// over every sample byte.
constexpr size_t kDirectWrite = 64u << 10;
// Written bytes after which the kernel is asked to start writing them back, so a recording's dirty pages
// drain while it goes on instead of piling up for the final sync.
constexpr uint64_t kWritebackStep = 4u << 20;

// Writes a then b behind what the stream holds. Answers how many bytes reached the file: an + bn unless
// a write failed (disk full included).
size_t WritePair(Writer& w, const void* a, size_t an, const void* b, size_t bn)
{
    // Small pairs go through the stream: a 40-byte record with 50000 data bytes stays below the
    // 65536 limit and is copied into the buffer.
    if (an + bn < kDirectWrite) {
        if (!WriteAll(w.file, a, an))
            return 0;
        return WriteAll(w.file, b, bn) ? an + bn : an;
    }
    // What the stream holds goes first. Afterwards the stream only appends behind these bytes or seeks to
    // an absolute position (the mdat size), both of which stay right beside writes made on its descriptor.
    if (std::fflush(w.file) != 0)
        return 0;
    const int fd = fileno(w.file);
    // writev only reads from these buffers; the casts are there because iovec has no const form.
    iovec v[2] = {{const_cast<void*>(a), an}, {const_cast<void*>(b), bn}};
    iovec* next = v;
    int left = 2;
    size_t total = 0;
    while (left > 0) {
        // Passes over empty or used-up entries. Without this, a call with nothing left to write
        // would return 0 and be taken for a failure below.
        if (next->iov_len == 0) {
            ++next, --left;
            continue;
        }
        ssize_t n = ::writev(fd, next, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return total;
        total += size_t(n);
        // Takes a partial write off the entries. With 40 and 100000 bytes and n = 60000, the first
        // entry is used up and the second advances by 59960, leaving 40040 for the next round.
        for (size_t done = size_t(n); done > 0;) {
            size_t step = std::min(done, next->iov_len);
            next->iov_base = static_cast<char*>(next->iov_base) + step;
            next->iov_len -= step;
            done -= step;
            if (next->iov_len == 0 && done > 0)
                ++next, --left;
        }
    }
    w.sinceWriteback += total;
    if (w.sinceWriteback >= kWritebackStep) {
        // The stream was flushed and writev moved the descriptor, so its position is the end of
        // the data written so far.
        off_t end = ::lseek(fd, 0, SEEK_CUR);
        // Only a hint: where the call is not supported the final sync does all the work.
        if (end > off_t(w.writebackFrom))
            ::sync_file_range(fd, off_t(w.writebackFrom), end - off_t(w.writebackFrom), SYNC_FILE_RANGE_WRITE);
        // The next request starts where this one ended; if the position could not be read it
        // starts from 0 again.
        w.writebackFrom = uint64_t(end < 0 ? 0 : end);
        w.sinceWriteback = 0;
    }
    return total;
}

// Time difference a - b as (seconds, microseconds), 32-bit wrapping like the rest of the tables.
Time Diff(Time a, Time b)
{
    // Borrows one second when the microseconds of a are smaller: (10, 200000) - (8, 900000) gives
    // (1, 300000). If a is earlier than b, the seconds wrap.
    Time d;
    if (a.usec >= b.usec) {
        d.sec = a.sec - b.sec;
        d.usec = a.usec - b.usec;
    } else {
        d.sec = a.sec - b.sec - 1;
        d.usec = a.usec + kUsecPerSec - b.usec;
    }
    return d;
}

// Result modulo 2^32. A negative difference turns into a very large number, which ChunkLogic then
// sees as a long gap: -2 s gives 4292967296.
uint32_t DiffUsec(Time a, Time b)
{
    int64_t d = (int64_t(a.sec) - int64_t(b.sec)) * kUsecPerSec + (int64_t(a.usec) - int64_t(b.usec));
    return uint32_t(uint64_t(d));
}

// (seconds, microseconds) in timescale units.
uint32_t Units(const Track& t, Time d) { return d.sec * t.timescale + ScaleMicro(d.usec, t.tsScaled); }

bool Earlier(Time a, Time b) { return a.sec < b.sec || (a.sec == b.sec && a.usec < b.usec); }

// Packs three lower-case letters into 5 bits each, counting from a = 1: "eng" is 5, 14, 7 and
// gives 0x15C7. Null or any other character gives 0x55C4, which is "und" in the same packing.
uint16_t PackLanguage(const char* lang)
{
    if (lang == nullptr)
        return 0x55C4;
    uint16_t v = 0;
    for (int i = 0; i < 3; ++i) {
        // The first character out of range ends the loop, so a string shorter than three letters
        // is not read past its terminator.
        unsigned char c = static_cast<unsigned char>(lang[i]);
        if (c < 0x61 || c > 0x7A)
            return 0x55C4;
        v = uint16_t(v << 5 | (c - 0x60));
    }
    return v;
}

// Empties the tables of one file but keeps the track's configuration. The pending chunk, the start
// time and a sample being assembled are dropped in mode 1 alone; with another mode they carry
// over.
void ClearTrackForNextFile(Track& t, uint32_t mode)
{
    t.sampleCount = 0;
    t.decodeTime = 0;
    t.stts.clear();
    t.stsc.clear();
    t.sampleSizes.clear();
    t.syncSamples.clear();
    // One entry must remain: Finish writes the initial gap to the front entry and
    // FinishTrackTables the duration to the last.
    t.edits.assign(1, EditEntry{0, 0});
    t.editFirstField = 0;
    t.hasNonSync = false;
    t.lastInterval = 0;
    t.fixedDuration = 0;
    t.cutFlag = false;
    t.hasLastSample = false;
    t.lastSample = Time{};
    if (t.enc) {
        t.enc->aux.clear();
        t.enc->sizes.clear();
        t.enc->hasSizes = false;
        t.enc->count = 0;
        t.enc->firstIv.clear();
    }
    if (mode == 1) {
        t.chunk = PendingChunk{};
        // The latest possible time, so that a real start compares as earlier.
        t.start = Time{0xFFFFFFFFu, 0xFFFFFFFFu};
        t.assembly.clear();
        t.assemblyActive = false;
    }
}

void CloseFile(Writer& w)
{
    if (w.file) {
        std::fclose(w.file);
        w.file = nullptr;
    }
}

// Closes the file without finishing it and makes the tracks ready for a next file.
void ResetTracks(Writer& w, uint32_t mode)
{
    CloseFile(w);
    for (auto& t : w.tracks)
        if (t)
            ClearTrackForNextFile(*t, mode);
    w.bytesWritten = 0;
    w.lastFlushed = 0;
    // Allows ISOM_OPT_PATH again, which is refused once a sample has been handed in.
    w.dataWritten = false;
}

// Writes the file type box and an open mdat header. For all brands the part before the 8-byte
// spare box is 28 bytes long; Finish relies on these positions when it patches the mdat size.
ZRESULT WriteHead(Writer& w)
{
    ByteSink s;
    switch (w.brand) {
    case ISOM_BRAND_3GP:
        s.u32(28), s.fourcc(FourCC("ftyp")), s.fourcc(FourCC("3gp5")), s.u32(0x00000100);
        s.fourcc(FourCC("3gp5")), s.fourcc(FourCC("3gp4")), s.fourcc(FourCC("isom"));
        break;
    case ISOM_BRAND_QT:
        // 20 bytes of ftyp and an 8-byte wide box add up to the same 28 bytes as the longer ftyp
        // of the other brands.
        s.u32(20), s.fourcc(FourCC("ftyp")), s.fourcc(FourCC("qt  ")), s.u32(0x00000200);
        s.fourcc(FourCC("qt  ")), s.u32(8), s.fourcc(FourCC("wide"));
        break;
    default:
        s.u32(28), s.fourcc(FourCC("ftyp")), s.fourcc(FourCC("mp42")), s.u32(0x00010000);
        s.fourcc(FourCC("mp42")), s.fourcc(FourCC("3gp5")), s.fourcc(FourCC("isom"));
        break;
    }
    // These 8 bytes leave room for a 64-bit mdat header: Finish overwrites them together with the
    // 32-bit header when the data outgrows 4 GiB.
    if (!kQuillon2) {
        s.u32(8);
        s.fourcc(w.brand == ISOM_BRAND_QT ? FourCC("wide") : FourCC("free"));
    }
    // Size 0 means that the box runs to the end of the file; it stands until Finish writes the
    // real size.
    s.u32(0);
    s.fourcc(FourCC("mdat"));
    if (!WriteAll(w.file, s.bytes.data(), s.size()))
        return E_ISOM_WRITE;
    // The head counts too, so bytesWritten doubles as the file position of the next byte: 36 or 44
    // at this point, depending on the spare box.
    w.bytesWritten = s.size();
    return ZERC_OK;
}

// Closes a file that is still open without finishing it, then opens the new one and writes its
// head. On failure the writer is left without a file.
ZRESULT OpenFile(Writer& w, const char* path)
{
    CloseFile(w);
    // Opens an existing file without truncating it, so that the check below can still see its
    // content; w+b is the fallback that creates a missing one.
    FILE* f = std::fopen(path, "r+b");
    if (!f)
        f = std::fopen(path, "w+b");
    if (!f) {
        ZercLogStatus("ISOM_OpenNewFile", "cannot open the file", E_ISOM_OPEN_FILE);
        return E_ISOM_OPEN_FILE;
    }
    // The stream uses this memory until it is closed, so the buffer belongs to the writer and is
    // touched only while no file is open.
    if (w.fileBuffer.size() != kBufferSize)
        w.fileBuffer.assign(kBufferSize, 0);
    // Must come before any other operation on the stream.
    std::setvbuf(f, w.fileBuffer.data(), _IOFBF, kBufferSize);
    if (fseeko(f, 0, SEEK_END) != 0) {
        std::fclose(f);
        return E_ISOM_OPEN_FILE;
    }
    off_t pos = ftello(f);
    // Chunk offsets and the mdat size count from the start of the file: appending to existing content
    // would make every offset wrong, so a non-empty file is refused.
    if (pos != 0) {
        std::fclose(f);
        ZercLogStatus("ISOM_OpenNewFile", "the file is not empty", E_ISOM_OPEN_FILE);
        return E_ISOM_OPEN_FILE;
    }
    w.file = f;
    w.startPos = 0;
    w.writebackFrom = 0;
    w.sinceWriteback = 0;
    w.lastFlushed = 0;
    ZRESULT r = WriteHead(w);
    if (r != ZERC_OK) {
        CloseFile(w);
        return r;
    }
    return ZERC_OK;
}

// ---------------------------------------------------------------- track creation

struct ConfReader {
    // Bounds-checked view of a configuration record that the caller keeps. A read past its end
    // yields 0 and clears ok, so FillTrack can read a whole group of fields and test once at the
    // end.
    const uint8_t* p;
    uint32_t size;
    bool ok = true;
    uint32_t U32(uint32_t at)
    {
        if (at + 4 > size) {
            ok = false;
            return 0;
        }
        return Rd32(p + at);
    }
    uint8_t U8(uint32_t at)
    {
        if (at + 1 > size) {
            ok = false;
            return 0;
        }
        return p[at];
    }
    // Starting exactly at the end is accepted and gives an empty vector; starting behind it clears
    // ok.
    std::vector<uint8_t> Tail(uint32_t from)
    {
        if (from > size) {
            ok = false;
            return {};
        }
        return std::vector<uint8_t>(p + from, p + size);
    }
};

// AVC decoder configuration record from a list of parameter sets, each behind a 16-bit big-endian length.
// Any unit that is not an SPS (7) or PPS (8), a length running past the list, or a list without both
// kinds is refused.
bool BuildAvcC(ConfReader& r, std::vector<uint8_t>& out)
{
    // The three bytes behind the common fields go unchanged into the record; the parameter sets
    // start at 56.
    uint8_t profile = r.U8(52), compat = r.U8(53), level = r.U8(54);
    if (!r.ok || r.size < 56)
        return false;
    // Offsets and lengths into the record, not copies: the sets may come in mixed order, while the
    // output needs all SPS before the PPS.
    std::vector<std::pair<uint32_t, uint32_t>> sps, pps;
    uint32_t at = 56;
    while (at < r.size) {
        if (at + 2 > r.size)
            return false;
        uint32_t len = RdBe16(r.p + at);
        at += 2;
        if (len == 0 || at + len > r.size)
            return false;
        // The low five bits of the first byte are the NAL unit type.
        uint8_t type = r.p[at] & 31;
        if (type == 7)
            sps.emplace_back(at, len);
        else if (type == 8)
            pps.emplace_back(at, len);
        else
            return false;
        at += len;
    }
    // The output holds the SPS count in 5 bits and the PPS count in 8.
    if (sps.empty() || pps.empty() || sps.size() > 31 || pps.size() > 255)
        return false;
    // Version 1, the three profile bytes, 0xFF for 4-byte sample lengths, then the SPS count below
    // three set bits: one SPS gives 0xE1.
    out = {1, profile, compat, level, 0xFF, uint8_t(0xE0 | sps.size())};
    for (auto& s : sps) {
        out.push_back(uint8_t(s.second >> 8));
        out.push_back(uint8_t(s.second));
        out.insert(out.end(), r.p + s.first, r.p + s.first + s.second);
    }
    out.push_back(uint8_t(pps.size()));
    for (auto& s : pps) {
        out.push_back(uint8_t(s.second >> 8));
        out.push_back(uint8_t(s.second));
        out.insert(out.end(), r.p + s.first, r.p + s.first + s.second);
    }
    return true;
}

// Sets type, timescale and codec data according to the fourcc. Short records show up in r.ok at
// the end, so intermediate values may be 0 until then. The field offsets differ from format to
// format.
bool FillTrack(Track& t, ConfReader& r)
{
    const uint32_t f = t.fourcc;
    auto be32 = [](std::vector<uint8_t>& v, uint32_t x) {
        v.push_back(uint8_t(x >> 24)), v.push_back(uint8_t(x >> 16)), v.push_back(uint8_t(x >> 8)),
            v.push_back(uint8_t(x));
    };
    if (f == FourCC("G711")) {
        t.type = kAudio;
        t.lawMarker = r.U32(44);
        t.channels = r.U32(48);
        t.timescale = 8000;
    } else if (f == FourCC("G722")) {
        t.type = kAudio;
        t.channels = r.U32(48);
        t.timescale = 16000;
        be32(t.codecInfo, r.U32(44));
    } else if (f == FourCC("G726")) {
        t.type = kAudio;
        t.channels = 1;
        t.timescale = 8000;
        // Bits per sample at 8000 samples a second: 32000 in the record gives 4.
        t.bitsPerSample = r.U32(44) / 8000;
    } else if (f == FourCC("G729")) {
        t.type = kAudio;
        t.channels = r.U32(52);
        t.timescale = 8000;
        uint32_t v1 = r.U32(44);
        t.codecInfo.assign(reinterpret_cast<uint8_t*>(&v1), reinterpret_cast<uint8_t*>(&v1) + 4);
        // Puts the four bytes back in the order they have in the record, whatever the byte order
        // of the host; the check keeps the copy inside the record.
        if (r.ok)
            std::memcpy(t.codecInfo.data(), r.p + 44, 4);
        be32(t.codecInfo, r.U32(48));
    } else if (f == FourCC("AAC4")) {
        t.type = kAudio;
        t.channels = r.U32(44);
        t.timescale = r.U32(48);
        t.codecInfo = r.Tail(56);
    } else if (f == FourCC("GAMR")) {
        t.type = kAudio;
        t.channels = 1;
        t.timescale = r.U32(44);
        // vendor, decoder version, mode set (big-endian), mode change period, frames per sample
        uint32_t vendor = r.U32(48);
        uint8_t version = r.U8(52);
        // Read as little-endian here and stored high byte first below.
        uint16_t modeSet = uint16_t(r.U8(54) | r.U8(55) << 8);
        uint8_t period = r.U8(56), frames = r.U8(57);
        t.codecInfo.assign(reinterpret_cast<uint8_t*>(&vendor), reinterpret_cast<uint8_t*>(&vendor) + 4);
        t.codecInfo.push_back(version);
        t.codecInfo.push_back(uint8_t(modeSet >> 8));
        t.codecInfo.push_back(uint8_t(modeSet));
        t.codecInfo.push_back(period);
        t.codecInfo.push_back(frames);
    } else if (f == FourCC("H263")) {
        t.type = kVideo;
        t.width = r.U32(44), t.height = r.U32(48);
        t.timescale = 300;
        uint8_t level = uint8_t(r.U32(52)), profile = uint8_t(r.U32(56));
        t.codecInfo = {0, 0, 0, 0, 0, level, profile};
    } else if (f == FourCC("H264")) {
        t.type = kVideo;
        t.width = r.U32(44), t.height = r.U32(48);
        t.timescale = 300;
        // BuildAvcC may run only after the fields before the list were read successfully.
        if (!r.ok || !BuildAvcC(r, t.codecInfo))
            return false;
    } else if (f == FourCC("HEVC")) {
        t.type = kVideo;
        t.width = r.U32(44), t.height = r.U32(48);
        t.timescale = 300;
        t.codecInfo = r.Tail(52);
    } else if (f == FourCC("JPEG")) {
        t.type = kVideo;
        t.width = r.U32(44), t.height = r.U32(48);
        t.timescale = 300;
        uint32_t a = r.U32(52), b = r.U32(56), c = r.U32(60);
        uint8_t d = r.U8(64);
        // Three 16-bit values from the low halves, high byte first, and one single byte: 7 bytes
        // in all.
        t.codecInfo = {uint8_t(a >> 8), uint8_t(a), uint8_t(b >> 8), uint8_t(b), uint8_t(c >> 8), uint8_t(c), d};
    } else if (f == FourCC("MP4V")) {
        t.type = kVideo;
        t.width = r.U32(44), t.height = r.U32(48);
        t.timescale = 300;
        t.codecInfo = r.Tail(56);
    } else if (f == FourCC("KORV")) {
        t.type = kCompanion;
        t.timescale = 300;
    } else if (f == FourCC("PROP")) {
        t.type = kProprietary;
        t.timescale = 300;
        t.codecInfo = r.Tail(44);
    } else if (f == FourCC("METT") || f == FourCC("METX")) {
        t.type = kMeta;
        t.timescale = 300;
        t.codecInfo = r.Tail(44);
    } else if (f == FourCC("TEXT")) {
        t.type = kText;
        t.posX = r.U32(44), t.posY = r.U32(48);
        t.width = r.U32(52), t.height = r.U32(56);
        t.style1 = r.U32(60), t.style2 = r.U32(64);
        t.styleB[0] = r.U8(68), t.styleB[1] = r.U8(69), t.styleB[2] = r.U8(70);
        t.timescale = 300;
    } else {
        return false;
    }
    // A timescale below 100 would divide by zero in the duration and edit-list conversions.
    return r.ok && t.timescale >= 100;
}

// Checks the record, fills a local track and moves it into the next slot as the last step, so a
// refused configuration leaves the writer's tracks unchanged. At least the first 16 bytes must be
// readable; the first four hold the total size.
ZRESULT NewTrack(Writer& w, const void* conf, const void* encryption)
{
    const uint8_t* p = static_cast<const uint8_t*>(conf);
    if (!p)
        return E_ISOM_BAD_ARG;
    ConfReader r{p, Rd32(p)};
    if (r.size < 16 || std::memcmp(p + 4, "CONF", 4) != 0 || w.trackCount >= kMaxTracks) {
        ZercLogStatus("ISOM_NewTrack2", "configuration refused", E_ISOM_BAD_ARG);
        return E_ISOM_BAD_ARG;
    }
    std::unique_ptr<Track> t(new (std::nothrow) Track);
    if (!t)
        return ERR_OUT_OF_MEMORY;
    t->fourcc = Rd32(p + 8);
    t->trackId = Rd32(p + 12);
    t->language = w.language;
    try {
        if (!FillTrack(*t, r)) {
            ZercLogStatus("ISOM_NewTrack2", "configuration record not usable", E_ISOM_BAD_ARG);
            return E_ISOM_BAD_ARG;
        }
        // 4295 is 2^32 / 1000000 rounded up. ScaleMicro multiplies by this product and drops 32
        // bits, which turns microseconds into timescale units without a division.
        t->tsScaled = t->timescale * 4295u;
        // Units per hundredth of a second: 3 at timescale 300, 80 at 8000. It is used as a
        // divisor, hence the lower limit in FillTrack.
        t->ts100 = t->timescale / 100;
        size_t reserve = t->type == kVideo ? 40960 : (t->type == kAudio || t->type == kText) ? 10240 : 4096;
        t->chunk.data.reserve(reserve);
        t->chunk.sizes.reserve(40);
        t->sampleSizes.reserve(1000);
        if (!kQuillon2 && encryption) {
            t->enc.reset(new EncryptionContext);
            // Takes 16 bytes as the key ID; the IVs come later with the samples.
            std::memcpy(t->enc->keyId, encryption, 16);
        }
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    }
    // A track created again replaces the old one in the finished file.
    for (auto& o : w.tracks)
        if (o && o->enabled && o->trackId == t->trackId && o->fourcc == t->fourcc)
            o->enabled = false;
    if (t->type == kVideo)
        w.hasVideo = true;
    // Numbers start at 1, one above the slot index. 0 is thus free to mean "no track" in
    // lastFlushed.
    t->number = w.trackCount + 1;
    w.tracks[w.trackCount++] = std::move(t);
    return ZERC_OK;
}

// ---------------------------------------------------------------- chunk logic and tables

// Table step 1: sample-to-chunk entry and chunk offset; a chunk directly behind the previous chunk of
// the same track (nothing written between them) extends it.
void SetupSampleChunk(Writer& w, Track& t, uint32_t n, uint64_t offset, uint64_t length)
{
    // A chunk at 44 with 1000 bytes ends at 1044; the next chunk of the same track joins it if it
    // starts there. A record written in between moves the offset on and so forces a new entry.
    if (w.lastFlushed == t.number && !t.stsc.empty() && t.stsc.back().end == offset) {
        t.stsc.back().samples += n;
        t.stsc.back().end += length;
        return;
    }
    uint32_t number = t.stsc.empty() ? 1 : t.stsc.back().firstChunk + 1;
    t.stsc.push_back(StscEntry{number, n, offset, offset + length});
}

// Table step 4: the previous run's delta is fixed by this chunk's first sample; a new run starts.
void SetupDecTimeSample(Track& t, const PendingChunk& c, uint32_t n)
{
    // Spreads the time up to this chunk evenly over the samples of the previous one. At 300 units
    // a second, 15 samples over 300 units get 20 each.
    if (!t.stts.empty()) {
        SttsRun& run = t.stts.back();
        uint32_t elapsed = Units(t, Diff(c.first, t.start)) - run.startDecode;
        // A long gap followed this run's last sample. That sample keeps the gap as its own
        // duration and the others share the rest: 3 samples over 620 units with a gap of 600 give
        // 2 of 10 and 1 of 600.
        if (run.fixed && run.count >= 2) {
            elapsed -= run.fixedDuration;
            run.split = true;
            run.delta = elapsed / (run.count - 1);
            t.decodeTime += (run.count - 1) * run.delta + run.fixedDuration;
        } else {
            run.delta = elapsed / run.count;
            // Adds what the table really says, not the elapsed time. 3 samples over 100 units
            // advance by 99, and the missing unit falls to the next run, so rounding does not add
            // up.
            t.decodeTime += run.count * run.delta;
        }
    }
    // The delta stays 0 until the next chunk, or FinishTrackTables for the last run, supplies the
    // end time.
    t.stts.push_back(SttsRun{n, 0, t.decodeTime, c.endsFixed, t.fixedDuration, false});
}

// Table step 3.
void SetupSyncSample(Track& t, const PendingChunk& c)
{
    // Takes the 1-based number of the chunk's first sample from the size table, so it has to run
    // before SetupSampleSize adds this chunk's entries.
    if (c.firstSync)
        t.syncSamples.push_back(uint32_t(t.sampleSizes.size() + 1));
}

// Table step 2.
void SetupSampleSize(Track& t, const PendingChunk& c, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        t.sampleSizes.push_back(i < c.sizes.size() ? c.sizes[i] : 0);
}

// Writes the pending chunk (in mode 1) and enters it in the tables. It does not clear the chunk;
// the callers do that after success. A failed write resets all tracks and closes the file.
ZRESULT FlushChunk(Writer& w, Track& t)
{
    PendingChunk& c = t.chunk;
    uint32_t n = c.count ? c.count : 1;  // a chunk without a complete sample counts as one sample
    t.sampleCount += n;
    if (w.mode == 1) {
        ByteSink rec;
        if (!w.noRecords)
            ISOM_WriteViewWhileRec(w, t, c, n, rec);
        size_t written = WritePair(w, rec.bytes.data(), rec.size(), c.data.data(), c.data.size());
        if (written < rec.size()) {
            ZercLogStatus("ISOM_AddSample3", "write of the record failed", E_ISOM_WRITE);
            ResetTracks(w, w.mode);
            return kQuillon2 ? E_ISOM_BAD_ARG : E_ISOM_WRITE;
        }
        // The record is counted before the offset is taken, so the table points to the samples
        // behind it: with 44 bytes written and a 30-byte record, 1000 data bytes get offset 74 and
        // the count ends at 1074.
        w.bytesWritten += rec.size();
        if (written < rec.size() + c.data.size()) {
            ZercLogStatus("ISOM_AddSample3", "write of the chunk failed", E_ISOM_WRITE);
            ResetTracks(w, w.mode);
            return E_ISOM_WRITE;
        }
        // A chunk with its record is what a reader of the growing file follows: it leaves the stream's
        // buffer now (one write a chunk), not once a megabyte has piled up, which a slow stream takes
        // minutes to fill.
        if (!w.noRecords && std::fflush(w.file) != 0) {
            ZercLogStatus("ISOM_AddSample3", "write of the chunk failed", E_ISOM_WRITE);
            ResetTracks(w, w.mode);
            return E_ISOM_WRITE;
        }
    }
    uint64_t offset = w.bytesWritten;
    SetupSampleChunk(w, t, n, offset, c.data.size());
    // Uses t.fixedDuration, which ChunkLogic sets for a long gap before it calls this method.
    SetupDecTimeSample(t, c, n);
    SetupSyncSample(t, c);
    SetupSampleSize(t, c, n);
    w.bytesWritten += c.data.size();
    // Lets SetupSampleChunk see whether another track wrote in between.
    w.lastFlushed = t.number;
    t.lastSample = c.last;
    t.hasLastSample = true;
    return ZERC_OK;
}

// One delivery of sample data, either a whole sample or a part of one; complete marks the last
// part. The pointers are borrowed from the caller and need to last for the call only.
struct Piece {
    Time time;
    uint32_t number;
    bool sync;
    bool complete;
    const SampleSlice* slices;  // the sample's bytes, in file order
    size_t sliceCount;
    uint32_t length;            // sum of the slices' lengths
    // Per-sample encryption data; its first 8 bytes are the IV.
    const uint8_t* extra;
    uint32_t extraLength;
};

void AppendSlices(std::vector<uint8_t>& out, const SampleSlice* slices, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out.insert(out.end(), slices[i].data, slices[i].data + slices[i].length);
}

// Collects the data later written as senc and saiz. Fewer than 8 bytes, or a track without
// encryption, add nothing.
ZRESULT AppendEncryption(Track& t, const Piece& s)
{
    if (!t.enc || s.extraLength < 8)
        return ZERC_OK;
    try {
        EncryptionContext& e = *t.enc;
        // Kept apart for the record in front of the track's first chunk.
        if (e.count == 0)
            e.firstIv.assign(s.extra, s.extra + 8);
        // While all entries are 8 bytes long, one common size is enough. The first longer one
        // starts a size table and fills in the past: three entries of 8 and then one of 14 give 8,
        // 8, 8, 14.
        if (s.extraLength >= 9 && !e.hasSizes) {
            e.hasSizes = true;
            e.sizes.assign(e.count, 8);  // earlier samples carried only their IV
        }
        e.aux.insert(e.aux.end(), s.extra, s.extra + s.extraLength);
        if (e.hasSizes)
            e.sizes.push_back(uint8_t(s.extraLength));
        ++e.count;
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    }
    return ZERC_OK;
}

// Formats whose chunks are cut behind each complete sample in ChunkLogic, without waiting for the
// half second.
bool IsFlushEverySample(uint32_t fourcc)
{
    return fourcc == FourCC("JPEG") || fourcc == FourCC("METX") || fourcc == FourCC("METT");
}

// Decides whether the sample joins the pending chunk or starts a new one. A cut writes the pending
// chunk first, and the new sample is never part of what is written. The decision is left in
// cutFlag for the companion track.
ZRESULT ChunkLogic(Writer& w, Track& t, Piece s)
{
    PendingChunk& c = t.chunk;
    w.dataWritten = true;
    // Checked between samples and before the chunk is changed, so the caller can still finish the
    // file. The margin is 40960 bytes plus 1/32 of what is written: 3200000 bytes need a limit of
    // at least 3340960.
    if (t.type != kType2 && c.lastComplete && w.mode == 1 &&
        w.sizeLimit < w.bytesWritten + 40960 + w.bytesWritten / 32)
        return E_ISOM_SIZE_LIMIT;

    // Samples of the chunk, pending or written ahead of their time: the decisions below see them alike.
    const bool held = c.HasData() || c.flushed;
    uint32_t span = 0, interval = 0;
    if (held) {
        const Time last = c.last;
        // A time slightly behind the last one, within the same second or in the second before it,
        // is moved just past it. After (100, 900000) with an interval of 40000, a sample at (100,
        // 880000) becomes (100, 905000). Larger steps back stay as they are and wrap to a huge
        // interval.
        bool restamp = (s.time.sec + 1 == last.sec) || (s.time.sec == last.sec && s.time.usec < last.usec);
        if (restamp) {
            uint64_t us = uint64_t(last.usec) + t.lastInterval / 8;
            s.time.sec = last.sec + uint32_t(us / kUsecPerSec);
            s.time.usec = uint32_t(us % kUsecPerSec);
        }
        span = DiffUsec(s.time, c.first);
        interval = DiffUsec(s.time, last);
        // A made-up time must not become the measure for the next one, or repeated corrections
        // would shrink towards zero.
        if (!restamp)
            t.lastInterval = interval;
    } else {
        t.lastInterval = 0;
    }
    // Until this is set, all samples count as sync points: they cause no cuts below, and WriteTrak
    // leaves out stss.
    if (!s.sync)
        t.hasNonSync = true;

    bool cut = false;
    if (t.type == kCompanion) {
        // The stream's own track (one slot below) took the same packet first: follow its decision.
        const Track* main = t.number >= 2 ? w.tracks[t.number - 2].get() : nullptr;
        // Works only if the main track has already handled its sample of the same packet, because
        // cutFlag is overwritten with each sample.
        cut = main && main->cutFlag && held;
        if (cut && interval > 1000000u) {
            c.endsFixed = true;
            t.fixedDuration = ScaleMicro(interval, t.tsScaled);
        }
    } else {
        // A gap of more than 1 s in video or 200 ms in audio ends the chunk, and its last sample
        // gets the gap as duration. Other types have no such limit.
        uint32_t threshold = t.type == kVideo ? 1000000u : t.type == kAudio ? 200000u : 0xFFFFFFFFu;
        if (threshold != 0xFFFFFFFFu && interval > threshold) {
            // A gap inside a sample that is still incomplete does not cut, since a chunk must not
            // split it here.
            if (c.lastComplete) {
                cut = true;
                c.endsFixed = true;
                t.fixedDuration = ScaleMicro(interval, t.tsScaled);
            }
        } else if (!IsFlushEverySample(t.fourcc) && span <= 500000u) {
            // In the first half second a cut comes only before a sync sample, and only in tracks
            // that also have other samples.
            cut = t.hasNonSync && s.sync && held && c.lastComplete;
        } else {
            // After half a second any sample boundary will do. Video frames 40 ms apart are cut at
            // 520 ms, so the chunk holds the 13 frames from 0 to 480 ms.
            cut = c.lastComplete && held;
        }
    }
    t.cutFlag = cut;

    try {
        // A chunk that FlushPending has written is closed as well: the sample starts a new one
        // even if nothing asks for a cut.
        if (cut || c.flushed) {
            if (!c.flushed) {
                ZRESULT r = FlushChunk(w, t);
                if (r != ZERC_OK)
                    return r;
            } else if (cut && c.endsFixed && !t.stts.empty()) {
                // The chunk written early did not know the gap behind it: its run learns it now, as it
                // would have at its flush.
                t.stts.back().fixed = true;
                t.stts.back().fixedDuration = t.fixedDuration;
            }
            c.flushed = false;
            // Read before the chunk is emptied: the memory of earlier chunks is kept, and a large
            // sample gets an eighth on top so that the next ones do not reallocate at once.
            size_t keep = std::max<size_t>(c.data.capacity(), s.length + s.length / 8);
            c.data.clear();
            c.data.reserve(keep);
            c.first = c.last = s.time;
            c.firstSync = s.sync;
            c.endsFixed = false;
            AppendSlices(c.data, s.slices, s.sliceCount);
            c.sizes.assign(1, s.length);
            // While a sample is incomplete, sizes has one entry more than count; the code that
            // joins later parts depends on this.
            c.count = s.complete ? 1 : 0;
            c.lastComplete = s.complete;
        } else {
            if (!c.HasData()) {
                // A file has to start at a sample that can be decoded on its own. Nothing has been
                // stored at this point, so the caller can go on with the next sample.
                if (!s.sync)
                    return E_ISOM_FIRST_NOT_SYNC;
                // The zero point for this track's decode times and, in Finish, for the gap against
                // the other tracks.
                t.start = s.time;
                struct timeval tv;
                gettimeofday(&tv, nullptr);
                // Seconds from sample time to system time. Finish adds it to the start to write
                // the recording's wall-clock time; the track that started last sets the value.
                w.wallClockOffset = uint32_t(tv.tv_sec) - s.time.sec;
                c.first = s.time;
                c.firstSync = s.sync;
                c.sizes.clear();
                c.count = 0;
            }
            c.last = s.time;
            AppendSlices(c.data, s.slices, s.sliceCount);
            // Without an open entry a new sample begins; otherwise this part adds to it. With
            // count 2 and 2 sizes, a first part makes 3 sizes; the next part is added to the
            // third, and complete raises count to 3.
            if (c.sizes.size() <= c.count)
                c.sizes.push_back(s.length);
            else
                c.sizes.back() += s.length;
            if (s.complete)
                ++c.count;
            c.lastComplete = s.complete;
        }
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    }
    // Comes last, so that a refused sample leaves no encryption entry behind.
    return AppendEncryption(t, s);
}

// slices: the sample's bytes when the caller hands them over in pieces; otherwise data, or the bytes
// behind the record's extra area.
ZRESULT AddSample(Writer& w, const void* record, const void* data, const SampleSlice* slices, size_t sliceCount,
                  uint32_t* low, uint32_t* high)
{
    const uint8_t* rec = static_cast<const uint8_t*>(record);
    if (!rec)
        return E_ISOM_BAD_ARG;
    if (!w.file) {
        ResetTracks(w, w.mode);
        return E_ISOM_NO_FILE;
    }
    // The first word is the whole record size: header, extra area and sample data. That holds for
    // data passed separately as well.
    uint32_t size = Rd32(rec), extra = Rd32(rec + 40);
    // The header is checked first so that the subtraction cannot wrap. A record that leaves no
    // sample byte behind the extra area is refused.
    if (size < ISOM_SAMPLE_HEADER_SIZE || size - ISOM_SAMPLE_HEADER_SIZE <= extra)
        return E_ISOM_EMPTY_SAMPLE;
    uint32_t length = size - ISOM_SAMPLE_HEADER_SIZE - extra;
    SampleSlice whole{data ? static_cast<const uint8_t*>(data) : rec + ISOM_SAMPLE_HEADER_SIZE + extra, length};
    if (slices) {
        // Summed in 64 bits and compared with the record's length, so the pieces must match the
        // header exactly.
        uint64_t sum = 0;
        for (size_t i = 0; i < sliceCount; ++i)
            sum += slices[i].length;
        if (sum != length)
            return E_ISOM_BAD_ARG;
    } else {
        slices = &whole;
        sliceCount = 1;
    }
    uint32_t fourcc = Rd32(rec + 4), id = Rd32(rec + 12);

    uint64_t sum = 0;
    Track* t = nullptr;
    for (auto& o : w.tracks) {
        if (!o)
            continue;
        // Rough size for the caller: pending data plus four bytes for each sample already in the
        // tables, counted for the tracks visited up to the match. The sample and the bytes written
        // are added below.
        sum += o->chunk.data.size() + 4ull * o->sampleCount;
        if (o->enabled && o->trackId == id && o->fourcc == fourcc) {
            t = o.get();
            break;
        }
    }
    if (!t)
        return E_ISOM_NO_TRACK;
    uint64_t estimate = sum + length + w.bytesWritten;
    if (low)
        *low = uint32_t(estimate);
    if (high)
        *high = uint32_t(estimate >> 32);

    // The auxiliary information size of a sample is one byte in saiz: a longer area cannot be described.
    if (t->enc && extra > 255)
        return E_ISOM_BAD_ARG;
    Piece s{{Rd32(rec + 16), Rd32(rec + 20)}, Rd32(rec + 24), rec[28] != 0, rec[36] != 0, slices, sliceCount,
            length, rec + ISOM_SAMPLE_HEADER_SIZE, extra};
    // Without assembly, parts go directly to the chunk, and the chunk keeps track of the open
    // sample.
    if (!w.assembly)
        return ChunkLogic(w, *t, s);

    try {
        // A new sample number starts over and discards an unfinished sample before it. The first
        // part's header is kept because its time and sync flag hold for the whole sample.
        if (!t->assemblyActive || t->assemblyNumber != s.number) {
            std::memcpy(t->assemblyHeader, rec, ISOM_SAMPLE_HEADER_SIZE);
            t->assemblyNumber = s.number;
            t->assembly.clear();
            if (t->assembly.capacity() < 102400)
                t->assembly.reserve(102400);
            t->assemblyActive = true;
        }
        AppendSlices(t->assembly, slices, sliceCount);
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    }
    // Parts are held back until the last one arrives; ChunkLogic then sees a single complete
    // sample.
    if (!s.complete)
        return ZERC_OK;
    const uint8_t* h = t->assemblyHeader;
    SampleSlice assembled{t->assembly.data(), t->assembly.size()};
    // Passes no extra area, so samples put together here add no encryption entry.
    Piece all{{Rd32(h + 16), Rd32(h + 20)}, s.number, h[28] != 0, true, &assembled, 1,
              uint32_t(t->assembly.size()), nullptr, 0};
    ZRESULT r = ChunkLogic(w, *t, all);
    // Emptied only now because the slice points into this buffer; it happens after an error too,
    // so the sample is not handed in twice.
    t->assembly.clear();
    t->assemblyActive = false;
    return r;
}

// ---------------------------------------------------------------- finish

void FinishTrackTables(Track& t)
{
    // Closes the last time run and works out the track's duration. It must run after Finish has
    // set the initial gap, because the gap is part of the sum.
    Time span = t.hasLastSample ? Diff(t.lastSample, t.start) : Time{};
    uint32_t spanUnits = t.hasLastSample ? Units(t, span) : 0;
    // The last sample lasts as long as the sample table says (its run's delta): the edit list ends after
    // it, not at its start, or players hide it (one audio frame per file).
    uint32_t lastDuration = 0;
    if (!t.stts.empty()) {
        SttsRun& run = t.stts.back();
        // The last run has no chunk after it to fix its delta. Its samples span one interval fewer
        // than their count: from 600 to 780 with 10 samples is 180 / 9 = 20, and the last sample
        // lasts 20 as well.
        uint32_t s = spanUnits - run.startDecode;
        run.split = false;
        run.delta = run.count >= 2 ? s / (run.count - 1) : s;
        lastDuration = run.delta;
    }
    // The open last entry gets what remains after the part noted by ISOM_InsertEditListEntry.
    t.edits.back().duration = spanUnits - t.editFirstField + lastDuration;
    uint32_t d = 0;
    for (auto& e : t.edits)
        d += e.gap + e.duration;
    t.duration = d;
    t.durSec = d / t.timescale;
    uint32_t rem = d % t.timescale;
    // Whole hundredths first, then the remainder. At timescale 300, a remainder of 151 is 50
    // hundredths and 1 unit: 500000 + 3333 microseconds.
    t.durUsec = (rem / t.ts100) * 10000u + (rem % t.ts100) * 1000000ull / t.timescale;
}

// Converts by way of hundredths of a second and drops the rest. Dividing first keeps the product
// small: 4000 units at 8000 are 50 hundredths, or 150 at a movie timescale of 300.
uint32_t ToMovie(const Track& t, uint32_t movieTs, uint32_t v)
{
    if (t.timescale == movieTs)
        return v;
    return v / t.ts100 * (movieTs / 100);
}

// Identity matrix in fixed point, with an optional shift that text tracks use for their position.
void WriteMatrix(ByteSink& s, uint32_t tx, uint32_t ty)
{
    s.u32(0x00010000), s.u32(0), s.u32(0), s.u32(0), s.u32(0x00010000), s.u32(0), s.u32(tx), s.u32(ty);
    s.u32(0x40000000);
}

// Appends the track's box tree to the sink. Open and OpenFull return a box's start and Close fills
// in its size, so boxes must be closed from the inside out. filePosOfSink is where the sink will
// begin in the file; absolute positions inside the boxes need it.
ZRESULT WriteTrak(const Writer& w, Track& t, uint32_t movieTs, uint64_t filePosOfSink, ByteSink& s)
{
    const bool video = t.type == kVideo, audio = t.type == kAudio, text = t.type == kText;
    size_t trak = s.Open(FourCC("trak"));

    s.OpenFull(FourCC("tkhd"), 7);
    // Boxes count seconds from 1904, sample times from a later epoch; the offset bridges the two.
    s.u32(t.start.sec + kMacEpochOffset), s.u32(t.start.sec + kMacEpochOffset);
    s.u32(t.trackId), s.u32(0);
    uint32_t dur = t.timescale == movieTs ? t.duration
                                          : t.durSec * movieTs + ScaleMicro(t.durUsec, movieTs * 4295u);
    s.u32(dur + 1);
    s.zeros(8);
    // Layer -1 puts text in front of the tracks on layer 0.
    s.u16(text ? 0xFFFF : 0), s.u16(0);
    // Volume 1.0 in 8.8 fixed point; tracks without sound have 0.
    s.u16(audio ? 0x0100 : 0), s.u16(0);
    WriteMatrix(s, text ? t.posX : 0, text ? t.posY : 0);
    bool sized = video || text;
    // Width and height are 16.16 fixed point, so only 16 bits of each fit.
    s.u32(sized ? (t.width & 0xFFFF) << 16 : 0), s.u32(sized ? (t.height & 0xFFFF) << 16 : 0);
    // tkhd starts directly behind the 8-byte trak header, so its position is known without storing
    // it.
    s.Close(trak + 8);

    size_t edts = s.Open(FourCC("edts"));
    s.OpenFull(FourCC("elst"), 0);
    // Each edit becomes two rows: an empty one for the gap, marked by media time -1, and one that
    // plays media.
    s.u32(uint32_t(2 * t.edits.size()));
    uint32_t mediaTime = 0;
    for (size_t i = 0; i < t.edits.size(); ++i) {
        const EditEntry& e = t.edits[i];
        bool last = i + 1 == t.edits.size();
        s.u32(ToMovie(t, movieTs, e.gap)), s.u32(0xFFFFFFFFu), s.u32(0x00010000);
        s.u32(ToMovie(t, movieTs, e.duration + (last ? 1 : 0))), s.u32(ToMovie(t, movieTs, mediaTime));
        s.u32(0x00010000);
        mediaTime += e.gap + e.duration;
    }
    s.Close(edts + 8);
    s.Close(edts);

    size_t mdia = s.Open(FourCC("mdia"));
    size_t mdhd = s.OpenFull(FourCC("mdhd"), 0);
    s.u32(t.start.sec + kMacEpochOffset), s.u32(t.start.sec + kMacEpochOffset);
    s.u32(t.timescale), s.u32(t.duration + 1), s.u16(t.language), s.u16(0);
    s.Close(mdhd);
    size_t hdlr = s.OpenFull(FourCC("hdlr"), 0);
    s.u32(0);
    static const char* const handlers[] = {"vide", "soun", "meta", "meta", "text", "korv", "prop"};
    // Indexed by the track type; a type beyond the table is given "meta".
    const char* h = handlers[t.type < 7 ? t.type : 3];
    s.raw(h, 4);
    s.zeros(12);
    s.u8(0);
    s.Close(hdlr);

    size_t minf = s.Open(FourCC("minf"));
    if (video) {
        s.OpenFull(FourCC("vmhd"), 1);
        s.zeros(8);
        s.Close(minf + 8);
    } else {
        size_t m = s.OpenFull(audio ? FourCC("smhd") : FourCC("nmhd"), 0);
        s.u32(0);
        s.Close(m);
    }
    size_t dinf = s.Open(FourCC("dinf"));
    size_t dref = s.OpenFull(FourCC("dref"), 0);
    s.u32(1);
    // Flag 1 says that the media is in this same file, which is why the entry carries no address.
    size_t url = s.OpenFull(FourCC("url "), 1);
    s.Close(url);
    s.Close(dref);
    s.Close(dinf);

    size_t stbl = s.Open(FourCC("stbl"));
    ZRESULT r = ISOM_WriteSampleDescBox(w, t, s);
    // The boxes opened so far stay without a size; Finish then drops the whole sink.
    if (r != ZERC_OK)
        return r;

    size_t box = s.OpenFull(FourCC("stts"), 0);
    uint32_t rows = 0;
    // A split run takes two rows, so the row count is known only after the loop and is patched in
    // big-endian.
    size_t countAt = s.size();
    s.u32(0);
    for (const SttsRun& run : t.stts) {
        if (run.split) {
            s.u32(run.count - 1), s.u32(run.delta), s.u32(1), s.u32(run.fixedDuration);
            rows += 2;
        } else {
            s.u32(run.count), s.u32(run.delta);
            rows += 1;
        }
    }
    s.bytes[countAt] = uint8_t(rows >> 24), s.bytes[countAt + 1] = uint8_t(rows >> 16);
    s.bytes[countAt + 2] = uint8_t(rows >> 8), s.bytes[countAt + 3] = uint8_t(rows);
    s.Close(box);

    box = s.OpenFull(FourCC("stsc"), 0);
    std::vector<const StscEntry*> runs;
    // stsc lists a chunk only where the number of samples changes: 5, 5, 3 gives rows for chunks 1
    // and 3. The full list is still needed for the offsets below.
    for (size_t i = 0; i < t.stsc.size(); ++i)
        if (i == 0 || t.stsc[i].samples != t.stsc[i - 1].samples)
            runs.push_back(&t.stsc[i]);
    s.u32(uint32_t(runs.size()));
    for (const StscEntry* e : runs)
        s.u32(e->firstChunk), s.u32(e->samples), s.u32(1);
    s.Close(box);

    box = s.OpenFull(FourCC("stsz"), 0);
    // If all sizes agree, one value replaces the table. An empty list also counts as constant, and
    // its size is written as 0.
    bool constant = std::all_of(t.sampleSizes.begin(), t.sampleSizes.end(),
                                [&](uint32_t v) { return v == t.sampleSizes.front(); });
    if (constant) {
        s.u32(t.sampleSizes.empty() ? 0 : t.sampleSizes.front());
        s.u32(uint32_t(t.sampleSizes.size()));
    } else {
        s.u32(0);
        s.u32(uint32_t(t.sampleSizes.size()));
        for (uint32_t v : t.sampleSizes)
            s.u32(v);
    }
    s.Close(box);

    // Offsets grow from chunk to chunk, so the last one decides whether 32 bits are enough for
    // all.
    bool wide = !kQuillon2 && !t.stsc.empty() && t.stsc.back().offset > 0xFFFFFFFFull;
    box = s.OpenFull(wide ? FourCC("co64") : FourCC("stco"), 0);
    s.u32(uint32_t(t.stsc.size()));
    for (const StscEntry& e : t.stsc) {
        if (wide)
            s.u64(e.offset);
        else
            s.u32(uint32_t(e.offset));
    }
    s.Close(box);

    // Without an stss box, players treat all samples as sync samples.
    if (t.hasNonSync) {
        box = s.OpenFull(FourCC("stss"), 0);
        s.u32(uint32_t(t.syncSamples.size()));
        for (uint32_t v : t.syncSamples)
            s.u32(v);
        s.Close(box);
    }

    if (!kQuillon2 && t.enc) {
        const EncryptionContext& e = *t.enc;
        // Flag 2 announces subsample data behind the IVs.
        box = s.OpenFull(FourCC("senc"), e.hasSizes ? 2 : 0);
        s.u32(e.count);
        // Taken after the header and count, so it is the file position of the first IV, which saio
        // has to name.
        uint64_t auxPos = filePosOfSink + s.size();
        s.raw(e.aux.data(), e.aux.size());
        s.Close(box);
        // A position past 4 GiB needs the 64-bit form of saio (version 1) rather than a truncated one.
        bool wideAux = auxPos > 0xFFFFFFFFull;
        box = s.OpenFull(FourCC("saio"), wideAux ? 0x01000000u : 0);
        s.u32(1);
        if (wideAux)
            s.u64(auxPos);
        else
            s.u32(uint32_t(auxPos));
        s.Close(box);
        box = s.OpenFull(FourCC("saiz"), 0);
        // Either the common size 8, or 0 followed by one size byte per sample.
        s.u8(e.hasSizes ? 0 : 8);
        s.u32(e.count);
        if (e.hasSizes)
            s.raw(e.sizes.data(), e.sizes.size());
        s.Close(box);
    }
    s.Close(stbl);
    s.Close(minf);
    s.Close(mdia);
    s.Close(trak);
    return ZERC_OK;
}

// Flushes what is pending, builds the time tables, appends the movie box behind the data and last
// of all patches the mdat size. The file is closed on success and on write errors. The tables stay
// filled, so ISOM_EndWriteToFile is what prepares the tracks for another file.
ZRESULT Finish(Writer& w, uint32_t* low, uint32_t* high)
{
    if (!w.file) {
        ResetTracks(w, w.mode);
        return E_ISOM_NO_FILE;
    }
    if (w.mode == 1) {
        uint32_t empty = 0, total = 0;
        for (auto& o : w.tracks) {
            if (!o || !o->enabled)
                continue;
            ++total;
            Track& t = *o;
            // A track that never received a complete sample is left out of the file and stays
            // disabled afterwards.
            if (t.chunk.count == 0 && t.sampleSizes.empty()) {
                t.enabled = false;
                ++empty;
                continue;
            }
            if (t.chunk.HasData()) {
                ZRESULT r = FlushChunk(w, t);
                if (r != ZERC_OK)
                    return r;
                // Emptied so that a later call does not write the same chunk again.
                t.chunk.data.clear();
                t.chunk.sizes.clear();
                t.chunk.count = 0;
            }
        }
        if (empty == total) {
            ResetTracks(w, w.mode);
            return E_ISOM_NO_SAMPLE;
        }
    }
    // Earliest-starting track (the later one on an exact tie); later tracks get an initial gap.
    Track* earliest = nullptr;
    for (auto& o : w.tracks) {
        if (!o || !o->enabled)
            continue;
        if (!earliest || !Earlier(earliest->start, o->start))
            earliest = o.get();
    }
    if (!earliest) {
        ResetTracks(w, w.mode);
        return E_ISOM_NO_SAMPLE;
    }
    w.earliest = earliest->number;
    for (auto& o : w.tracks)
        if (o && o->enabled && Earlier(earliest->start, o->start))
            o->edits.front().gap = Units(*o, Diff(o->start, earliest->start));

    Track* ref = nullptr;
    for (auto& o : w.tracks) {
        if (!o || !o->enabled)
            continue;
        // Needs the gaps from the loop above, and in turn supplies the durations that the choice
        // of the reference track compares.
        FinishTrackTables(*o);
    }
    // The movie takes timescale and duration from the first video track, or without video from the
    // longest track; among equals the first one wins.
    for (auto& o : w.tracks)
        if (o && o->enabled && o->type == kVideo) {
            ref = o.get();
            break;
        }
    if (!ref)
        for (auto& o : w.tracks)
            if (o && o->enabled && (!ref || o->duration > ref->duration))
                ref = o.get();
    w.refTrack = ref->number;
    w.clipStart = earliest->start.sec;
    w.clipEnd = w.clipStart + earliest->durSec;

    ByteSink s;
    s.bytes.reserve(1 << 16);
    // The sink goes directly behind the last data byte, so this is its position in the file.
    const uint64_t sinkPos = w.startPos + w.bytesWritten;
    s.u32(16), s.fourcc(FourCC("skip")), s.fourcc(FourCC("ver.")), s.u8(0x03), s.u8(0x06), s.u8(0), s.u8(0);
    // 48 is this 16-byte head plus the two 16-byte boxes that follow inside it: the start in
    // sample time and the start in wall-clock time.
    s.u32(48), s.fourcc(FourCC("skip")), s.raw("MOLRIXex", 8);
    s.u32(16), s.fourcc(FourCC("srvt")), s.u32(earliest->start.sec + kMacEpochOffset), s.u32(earliest->start.usec);
    s.u32(16), s.fourcc(FourCC("rect")), s.u32(earliest->start.sec + w.wallClockOffset + kMacEpochOffset);
    s.u32(earliest->start.usec);
    if (!w.propBoxes.empty()) {
        size_t box = s.Open(FourCC("skip"));
        s.raw("MOLRIXex", 8);
        for (const PropBox& p : w.propBoxes) {
            s.u32(uint32_t(p.payload.size() + 8));
            s.fourcc(p.type);
            s.raw(p.payload.data(), p.payload.size());
        }
        s.Close(box);
    }
    size_t moov = s.Open(FourCC("moov"));
    const uint32_t movieTs = ref->timescale;
    size_t mvhd = s.OpenFull(FourCC("mvhd"), 0);
    s.u32(earliest->start.sec + kMacEpochOffset), s.u32(earliest->start.sec + kMacEpochOffset);
    s.u32(movieTs), s.u32(ref->duration + 1), s.u32(0x00010000), s.u16(0x0100);
    s.zeros(10);
    WriteMatrix(s, 0, 0);
    s.zeros(24);
    s.u32(0xFFFFFFFFu);
    s.Close(mvhd);
    for (auto& o : w.tracks) {
        if (!o || !o->enabled)
            continue;
        ZRESULT r = WriteTrak(w, *o, movieTs, sinkPos, s);
        // The movie box is not written in this case; the file is closed with its mdat size still
        // 0.
        if (r != ZERC_OK) {
            CloseFile(w);
            return r;
        }
    }
    s.Close(moov);

    bool ok = WriteAll(w.file, s.bytes.data(), s.size());
    uint64_t fileSize = w.bytesWritten + s.size();
    ByteSink patch;
    long patchAt;
    // Without the spare box, mdat starts at 28. The size covers the box header too.
    if (kQuillon2) {
        patch.u32(uint32_t(w.bytesWritten - 28));
        // mdat starts at 36, behind the spare box: 1044 bytes written give a size of 1008, which
        // is 8 of header and 1000 of data.
        patchAt = 28;
    } else if (w.bytesWritten - 36 <= 0xFFFFFFFFull) {
        patch.u32(uint32_t(w.bytesWritten - 36));
        patchAt = 36;
    } else {
        // Too large for 32 bits: a 16-byte header (size 1, type, 64-bit size) replaces the spare
        // box and the short header. The box now starts 8 bytes earlier, at 28.
        patch.u32(1), patch.fourcc(FourCC("mdat")), patch.u64(w.bytesWritten - 28);
        patchAt = 28;
    }
    // The movie box must reach the file before the size is patched; if it fails, the mdat size
    // stays 0.
    ok = ok && std::fflush(w.file) == 0;
    ok = ok && fseeko(w.file, off_t(w.startPos + patchAt), SEEK_SET) == 0;
    ok = ok && WriteAll(w.file, patch.bytes.data(), patch.size());
    // fclose stands first in the expression so that the file is closed even after an earlier
    // failure, and its own error counts as well.
    ok = std::fclose(w.file) == 0 && ok;
    w.file = nullptr;
    if (!ok) {
        ZercLogStatus("ISOM_WriteToFile2", "writing the movie box failed", E_ISOM_WRITE);
        return E_ISOM_WRITE;
    }
    if (low)
        *low = uint32_t(fileSize);
    if (high)
        *high = uint32_t(fileSize >> 32);
    return ZERC_OK;
}

#ifndef ISOM_QUILLON2
// Brings the chunks held in memory to the file before their time, and on request to the disk. The
// chunk's times are kept, so later cuts fall where they would have fallen anyway.
ZRESULT FlushPending(Writer& w, bool sync)
{
    if (!w.file)
        return E_ISOM_NO_FILE;
    if (w.mode == 1) {
        for (auto& o : w.tracks) {
            if (!o || !o->enabled)
                continue;
            PendingChunk& c = o->chunk;
            // A sample still being assembled stays whole: its chunk waits for its rest.
            if (!c.HasData() || !c.lastComplete)
                continue;
            ZRESULT r = FlushChunk(w, *o);
            if (r != ZERC_OK)
                return r;
            // Only the contents go; first, last and endsFixed remain for ChunkLogic, which reads
            // them when the next sample arrives.
            c.data.clear();
            c.sizes.clear();
            c.count = 0;
            // Makes ChunkLogic open a new chunk for the next sample instead of treating the track
            // as not yet started.
            c.flushed = true;
        }
    }
    // Runs even if no chunk was pending, since the stream may still hold earlier bytes.
    if (std::fflush(w.file) != 0) {
        ZercLogStatus("ISOM_FlushPending", "write of the pending chunks failed", E_ISOM_WRITE);
        return E_ISOM_WRITE;
    }
    if (sync && ::fdatasync(fileno(w.file)) != 0) {
        ZercLogStatus("ISOM_FlushPending", (std::string("fdatasync: ") + std::strerror(errno)).c_str(), E_ISOM_WRITE);
        return E_ISOM_WRITE;
    }
    return ZERC_OK;
}
#endif

Track* TrackAt(Writer* w, uint32_t trackNo)
{
    // Track numbers from the caller start at 1. A replaced or empty track is reported like a
    // missing one.
    if (!w || trackNo < 1 || trackNo > kMaxTracks)
        return nullptr;
    Track* t = w->tracks[trackNo - 1].get();
    return t && t->enabled ? t : nullptr;
}

}  // namespace

namespace isom {

uint32_t ScaleMicro(uint32_t m, uint32_t b)
{
    // Upper 32 bits of m * b from 16-bit halves, without the product of the two low halves, so the
    // result can be one below the exact value. 500000 microseconds at timescale 300 (b = 1288500)
    // give 7 * 19 + 16 = 149.
    uint32_t mh = m >> 16, ml = m & 0xFFFF, bh = b >> 16, bl = b & 0xFFFF;
    return mh * bh + ((ml * bh + mh * bl) >> 16);
}

}  // namespace isom

// ---------------------------------------------------------------- C interface

extern "C" {

ZRESULT ISOM_Initial(ISOM_HANDLE* handle, const ISOM_INIT_PARAM* p)
{
    if (!handle || !p)
        return E_ISOM_BAD_ARG;
    uint32_t v = p->version;
    // The low byte must be 3, the second at most 6 and the third 0, so 0x000603 is accepted; the
    // top byte is not looked at.
    if ((v & 0xFF) != 3 || ((v >> 16) & 0xFF) != 0 || ((v >> 8) & 0xFF) > 6)
        return ERR_UNSUPPORTED_VERSION;
    Writer* w = new (std::nothrow) Writer;
    if (!w)
        return ERR_OUT_OF_MEMORY;
    w->mode = p->mode;
    w->brand = p->brand;
    w->sizeLimit = p->sizeLimit;
    w->clipLength = p->clipLength;
    w->language = PackLanguage(p->language);
    w->assembly = p->assembly != 0;
    w->noRecords = p->noViewWhileRec != 0;
    w->propBoxes.reserve(4);
    *handle = w;
    return ZERC_OK;
}

ZRESULT ISOM_SetOption(ISOM_HANDLE handle, uint32_t option, const void* value)
{
    Writer* w = W(handle);
    if (!w)
        return E_ISOM_BAD_ARG;
    switch (option) {
    case ISOM_OPT_PATH: {
        const char* path = static_cast<const char*>(value);
        // The path can no longer be changed once a sample has been handed in; ISOM_EndWriteToFile
        // or ISOM_Reset lifts this.
        if (!path || !*path || w->dataWritten)
            return E_ISOM_BAD_ARG;
        return OpenFile(*w, path);
    }
    case ISOM_OPT_TIME_WINDOW:
        if (kQuillon2 && value) {
            const uint32_t* v = static_cast<const uint32_t*>(value);
            // The window is stored before it is checked, so it stays in place even when the call
            // is refused.
            std::memcpy(w->timeWindow, v, sizeof w->timeWindow);
            if (v[1] - v[0] > w->clipLength)
                return E_ISOM_BAD_ARG;
        }
        return ZERC_OK;
    case ISOM_OPT_GROW_LIMIT:
        // Adds 100 KiB to the limit, for instance to go on after E_ISOM_SIZE_LIMIT.
        w->sizeLimit += 102400;
        if (kQuillon2)
            w->sizeLimit &= 0xFFFFFFFFull;
        return ZERC_OK;
    case ISOM_OPT_SIZE_LIMIT:
        if (!value)
            return E_ISOM_BAD_ARG;
        w->sizeLimit = *static_cast<const uint32_t*>(value);
        return ZERC_OK;
    case ISOM_OPT_QUERY_WRITTEN:
        return w->dataWritten ? E_ISOM_BAD_ARG : ERR_NOT_IMPLEMENT;
    case ISOM_OPT_SIZE_LIMIT64:
        if (kQuillon2)
            return ZERC_OK;
        if (!value)
            return E_ISOM_BAD_ARG;
        // Copied bytewise, so the value needs no alignment, but it must point to a full 64-bit
        // number.
        std::memcpy(&w->sizeLimit, value, sizeof w->sizeLimit);
        return ZERC_OK;
    default:
        return ZERC_OK;
    }
}

// Unlike ISOM_OPT_PATH, this works after samples were added too; a file still open is closed
// unfinished.
ZRESULT ISOM_OpenNewFile(ISOM_HANDLE handle, const char* path)
{
    Writer* w = W(handle);
    if (!w || !path || !*path)
        return E_ISOM_BAD_ARG;
    return OpenFile(*w, path);
}

#ifndef ISOM_QUILLON2
ZRESULT ISOM_NewTrack2(ISOM_HANDLE handle, const void* conf, const void* encryption)
{
    Writer* w = W(handle);
    return w ? NewTrack(*w, conf, encryption) : E_ISOM_BAD_ARG;
}

// If data is null, the sample bytes are taken from behind the record's extra area.
ZRESULT ISOM_AddSample3(ISOM_HANDLE handle, const void* record, const void* data, uint32_t* low, uint32_t* high)
{
    Writer* w = W(handle);
    return w ? AddSample(*w, record, data, nullptr, 0, low, high) : E_ISOM_BAD_ARG;
}

ZRESULT ISOM_WriteToFile2(ISOM_HANDLE handle, uint32_t* low, uint32_t* high)
{
    Writer* w = W(handle);
    return w ? Finish(*w, low, high) : E_ISOM_BAD_ARG;
}

ZRESULT ISOM_FlushPending(ISOM_HANDLE handle, uint32_t sync)
{
    Writer* w = W(handle);
    if (!w)
        return E_ISOM_BAD_ARG;
    return FlushPending(*w, sync != 0);
}
#endif

ZRESULT ISOM_NewTrack(ISOM_HANDLE handle, const void* conf)
{
    Writer* w = W(handle);
    return w ? NewTrack(*w, conf, nullptr) : E_ISOM_BAD_ARG;
}

ZRESULT ISOM_AddSample(ISOM_HANDLE handle, const void* record, uint32_t* low)
{
    Writer* w = W(handle);
    return w ? AddSample(*w, record, nullptr, nullptr, 0, low, nullptr) : E_ISOM_BAD_ARG;
}

ZRESULT ISOM_AddSample2(ISOM_HANDLE handle, const void* record, const void* data, uint32_t* low)
{
    Writer* w = W(handle);
    return w ? AddSample(*w, record, data, nullptr, 0, low, nullptr) : E_ISOM_BAD_ARG;
}

ZRESULT ISOM_WriteToFile(ISOM_HANDLE handle, uint32_t* low)
{
    Writer* w = W(handle);
    return w ? Finish(*w, low, nullptr) : E_ISOM_BAD_ARG;
}

// Abandons an open file without a movie box. The mode given here, not the writer's own, decides
// whether pending samples are dropped (1) or kept for the next file.
ZRESULT ISOM_EndWriteToFile(ISOM_HANDLE handle, uint32_t mode)
{
    Writer* w = W(handle);
    if (!w)
        return E_ISOM_BAD_ARG;
    ResetTracks(*w, mode);
    return ZERC_OK;
}

// Removes the tracks themselves, so they must be created again. Options, limits and proprietary
// boxes stay.
ZRESULT ISOM_Reset(ISOM_HANDLE handle)
{
    Writer* w = W(handle);
    if (!w)
        return E_ISOM_BAD_ARG;
    CloseFile(*w);
    for (auto& t : w->tracks)
        t.reset();
    w->trackCount = 0;
    w->hasVideo = false;
    w->bytesWritten = 0;
    w->lastFlushed = 0;
    w->dataWritten = false;
    return ZERC_OK;
}

// Closes the file without finishing it, frees the writer and sets the caller's handle to null, so
// a second call is refused.
ZRESULT ISOM_Release(ISOM_HANDLE* handle)
{
    if (!handle || !*handle)
        return E_ISOM_BAD_ARG;
    ISOM_Reset(*handle);
    delete W(*handle);
    *handle = nullptr;
    return ZERC_OK;
}

// Copies the payload, so the caller may free it. The box is kept until release and goes into each
// file that Finish writes.
ZRESULT ISOM_AddProprietaryBox(ISOM_HANDLE handle, const ISOM_PROPRIETARY_BOX* box)
{
    Writer* w = W(handle);
    if (!w || !box || (box->length && !box->payload))
        return E_ISOM_BAD_ARG;
    try {
        const uint8_t* p = static_cast<const uint8_t*>(box->payload);
        w->propBoxes.push_back(PropBox{box->type, std::vector<uint8_t>(p, p + box->length)});
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    }
    return ZERC_OK;
}

// Ends the track's current edit with the given duration and opens a new one behind the gap. The
// new entry's own duration stays 0 until FinishTrackTables fills it in.
ZRESULT ISOM_InsertEditListEntry(ISOM_HANDLE handle, const ISOM_EDIT_ENTRY* entry)
{
    Writer* w = W(handle);
    if (!w || !entry)
        return E_ISOM_BAD_ARG;
    for (auto& o : w->tracks) {
        if (o && o->enabled && o->trackId == entry->trackId && o->fourcc == entry->fourcc) {
            o->edits.back().duration = entry->duration;
            o->edits.push_back(EditEntry{entry->gap, 0});
            o->editFirstField = entry->gap + entry->duration;
            return ZERC_OK;
        }
    }
    return E_ISOM_BAD_ARG;
}

ZRESULT ISOM_GetVersionInfo(uint8_t* v0, uint8_t* v1, uint8_t* v2, uint8_t* v3)
{
    if (!v0 || !v1 || !v2 || !v3)
        return E_ISOM_BAD_ARG;
    *v0 = 3, *v1 = 6, *v2 = 0, *v3 = 0;
    return ZERC_OK;
}

// The mode and the error code share the return value.
ZRESULT ISOM_GetRecordingMode(ISOM_HANDLE handle)
{
    Writer* w = W(handle);
    return w ? ZRESULT(w->mode) : E_ISOM_BAD_ARG;
}

// The values are set by Finish, in whole seconds.
ZRESULT ISOM_GetClipPeriod(ISOM_HANDLE handle, uint32_t* start, uint32_t* end)
{
    Writer* w = W(handle);
    if (!w || !start || !end)
        return E_ISOM_BAD_ARG;
    *start = w->clipStart;
    *end = w->clipEnd;
    return ZERC_OK;
}

// Counts samples when their chunk is flushed, so those still pending are missing from the number.
ZRESULT ISOM_GetTrackSampleCnt(ISOM_HANDLE handle, uint32_t trackNo, uint32_t* count)
{
    Track* t = TrackAt(W(handle), trackNo);
    if (!t || !count)
        return E_ISOM_BAD_ARG;
    *count = t->sampleCount;
    return ZERC_OK;
}

ZRESULT ISOM_GetTrackType(ISOM_HANDLE handle, uint32_t trackNo, uint32_t* fourcc)
{
    Track* t = TrackAt(W(handle), trackNo);
    if (!t || !fourcc)
        return E_ISOM_BAD_ARG;
    *fourcc = t->fourcc;
    return ZERC_OK;
}

ZRESULT ISOM_GetTrkOpenTime(ISOM_HANDLE handle, uint32_t trackNo, uint32_t* seconds, uint32_t* microseconds)
{
    Track* t = TrackAt(W(handle), trackNo);
    if (!t || !seconds || !microseconds)
        return E_ISOM_BAD_ARG;
    *seconds = t->start.sec;
    *microseconds = t->start.usec;
    return ZERC_OK;
}

// Writes just the 8-byte header; size goes out as given, so it has to include the header.
ZRESULT ISOM_WriteBox(uint32_t size, uint32_t type, FILE* file)
{
    if (!file)
        return E_ISOM_BAD_ARG;
    ByteSink s;
    s.u32(size);
    s.fourcc(type);
    return WriteAll(file, s.bytes.data(), s.size()) ? ZERC_OK : E_ISOM_WRITE;
}

static const char kUdtaText[] = "sdp b=AS:160000\r\n";

// The text without its terminator, 17 bytes, plus three nested 8-byte headers: 41.
uint32_t ISOM_QueryMoovUdtaBoxSize(void) { return uint32_t(sizeof kUdtaText - 1 + 24); }

ZRESULT ISOM_WriteMoovUserDataBox(FILE* file)
{
    if (!file)
        return E_ISOM_BAD_ARG;
    ByteSink s;
    uint32_t n = sizeof kUdtaText - 1;
    // Each box size covers everything inside it: 41, 33 and 25 for the 17 bytes of text. The outer
    // one must agree with ISOM_QueryMoovUdtaBoxSize.
    s.u32(n + 24), s.fourcc(FourCC("udta"));
    s.u32(n + 16), s.fourcc(FourCC("hnti"));
    s.u32(n + 8), s.fourcc(FourCC("rtp "));
    s.raw(kUdtaText, n);
    return WriteAll(file, s.bytes.data(), s.size()) ? ZERC_OK : E_ISOM_WRITE;
}

// Finds the first MPEG-4 start code 00 00 01 followed by B0 (sequence) or B6 (picture) and returns
// a pointer into the caller's data, or null if there is none.
const uint8_t* ISOM_MPEG_StripVideoData(const uint8_t* data, uint32_t length)
{
    if (!data || length < 4)
        return nullptr;
    for (uint32_t i = 0; i + 4 <= length; ++i)
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1 && (data[i + 3] == 0xB0 || data[i + 3] == 0xB6))
            return data + i;
    return nullptr;
}

// The length of codecInfo that FillTrack builds for GAMR: 4 + 1 + 2 + 1 + 1.
uint32_t ISOM_GAMR_QueryDecSpecInfo(void) { return 9; }

// Changes the counter without writing, so later offsets and sizes follow this value rather than
// the real file length.
void ISOM_Test_SetBytesWritten(ISOM_HANDLE handle, uint64_t bytes)
{
    if (Writer* w = W(handle))
        w->bytesWritten = bytes;
}

}  // extern "C"

ZRESULT isom::AddSampleSlices(ISOM_HANDLE handle, const void* record, const SampleSlice* slices, size_t count,
                              uint32_t* low, uint32_t* high)
{
    Writer* w = W(handle);
    if (!w || (!slices && count != 0))
        return E_ISOM_BAD_ARG;
    // Stands in for a null list: AddSample would otherwise read the bytes behind the record. Its
    // length of 0 does not match the record, so the call ends in E_ISOM_BAD_ARG.
    static const SampleSlice kNone{nullptr, 0};
    return AddSample(*w, record, nullptr, slices ? slices : &kNone, slices ? count : 1, low, high);
}
