#pragma once
// What the recording-file composer and libQuillon2's recording class share: the codec-bit table, the file
// type chosen by the name's ending, the queue that holds packets back until the next video key frame (so
// that every file begins with one), the main and companion tracks of one file, and the rule that says
// when the next file starts.
//
//   PendingQueue queue;  TrackSet tracks;
//   if (IsVideoCodec(p->codec) && p->frameType == 0)
//       for (auto& e : queue.TakeAll()) tracks.Feed(writer, e.stream, *e.ref, e.fourcc, companions, open, same);
//   queue.Push(stream, p, TrackCodeOf(p->codec));
//   if (RotationDue(queue.Bytes() + tracks.Estimate(), sizeLimit, tracks.LongestDuration(), durationLimit,
//                   tracks.Count())) ...
//
// Cost: a queued packet with a function table costs one reference; one without costs one copy.

#include "WidePath.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "PacketRef.h"
#include "Track.h"

namespace KRVN {
namespace SDK {
namespace Quillon2 {

constexpr uint32_t kStreams = 12;

// Codec bit of a packet to the key of its track class; 0 for a bit no track takes.
inline uint32_t TrackCodeOf(uint32_t codec)
{
    switch (codec) {
    case MEDIA_CODEC_JPEG: return Code("JPEG");
    case MEDIA_CODEC_H263: return Code("H263");
    case MEDIA_CODEC_MP4V: return Code("MP4V");
    case MEDIA_CODEC_H264: return Code("H264");
    case MEDIA_CODEC_HEVC: return Code("HEVC");
    case MEDIA_CODEC_G722: return Code("G722");
    case MEDIA_CODEC_G729: return Code("G729");
    case MEDIA_CODEC_AAC: return Code("AAC4");
    case MEDIA_CODEC_SAMR: return Code("GAMR");
    case MEDIA_CODEC_G711U:
    case MEDIA_CODEC_G711A: return Code("G711");
    case MEDIA_CODEC_G726: return Code("G726");
    case MEDIA_CODEC_IVA: return Code("IVA1");
    case MEDIA_CODEC_METX: return Code("METX");
    case MEDIA_CODEC_METJ: return Code("METJ");
    default: return 0;
    }
}

// The ISO writer on `path` as both recording classes open it: the brand given, no size or clip limit of
// its own (the classes rotate the files themselves), inline records only when asked for. Null when it
// cannot be made or pointed at the path: `failed` names the call and `status` gives its answer.
inline void* OpenIsomWriter(const std::string& path, uint32_t brand, bool inlineRecords, const char*& failed,
                            ZRESULT& status)
{
    ISOM_INIT_PARAM param{};
    param.version = ISOM_VERSION_WORD;
    param.mode = 1;
    param.brand = brand;
    param.language = "und";
    param.sizeLimit = 0xFFFFFFFFu;
    param.clipLength = 0xFFFFFFFFu;
    param.noViewWhileRec = inlineRecords ? 0 : 1;
    void* writer = nullptr;
    status = ISOM_Initial(&writer, &param);
    if (status != ZERC_OK) {
        failed = "ISOM_Initial() failed";
        return nullptr;
    }
    status = ISOM_SetOption(writer, ISOM_OPT_PATH, path.c_str());
    if (status != ZERC_OK) {
        ISOM_Release(&writer);
        failed = "ISOM_SetOption() failed";
        return nullptr;
    }
    return writer;
}

// Only video key frames empty the queue.
inline bool IsVideoCodec(uint32_t codec) { return codec <= 0xFE; }

inline bool EndsWithNoCase(const std::string& path, const char* ending)
{
    const size_t n = std::strlen(ending);
    if (path.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != ending[i])
            return false;
    return true;
}

// ".mp4" MP4, ".mov" QuickTime, anything else 3GP, whatever the case of the ending.
inline uint32_t BrandOf(const std::string& path)
{
    if (EndsWithNoCase(path, ".mp4"))
        return ISOM_BRAND_MP4;
    if (EndsWithNoCase(path, ".mov"))
        return ISOM_BRAND_QT;
    return ISOM_BRAND_3GP;
}

// One held-back packet: its stream, one reference to it and the key of its track class.
struct PendingEntry {
    uint32_t stream;
    PacketRef ref;
    uint32_t fourcc;
};

// Packets waiting for the next video key frame, oldest first, with the bytes they hold.
class PendingQueue {
public:
    // Takes a reference to the packet, or a copy of it when it has no function table (the caller's
    // record may be gone once the call that lent it returns).
    void Push(uint32_t stream, _TMediaDataPacketInfoV3* packet, uint32_t fourcc)
    {
        const uint32_t bytes = packet->headerLength + packet->extensionLength + packet->payloadLength;
        m_entries.push_back(PendingEntry{stream, PacketRef(packet), fourcc});
        m_bytes += bytes;
    }
    // Empties the queue; the entries release their packets when the caller drops them.
    std::deque<PendingEntry> TakeAll()
    {
        std::deque<PendingEntry> out;
        out.swap(m_entries);
        m_bytes = 0;
        return out;
    }
    uint32_t Bytes() const { return m_bytes; }
    size_t Size() const { return m_entries.size(); }

private:
    std::deque<PendingEntry> m_entries;
    uint32_t m_bytes = 0;
};

// The tracks of one file: a main track per stream, made at the stream's first key packet in the file,
// and with companions a "KORV" track beside it that keeps each packet's camera header and extension data.
class TrackSet {
public:
    // Adds a packet to its stream's tracks. A stream without a main track yet drops every packet but a key
    // packet, which makes the track (H.264 not in start-code form becomes "AVC1") and opens it through
    // open(track, packet, fourcc). companionRecord(packet) is the record the companion track gets.
    // Answers false for a dropped packet. Exceptions of the tracks pass; a track that fails to open is not kept.
    template <class Open, class CompanionRecord>
    bool Feed(void* writer, uint32_t stream, const _TMediaDataPacketInfoV3& packet, uint32_t fourcc, bool companions,
              Open&& open, CompanionRecord&& companionRecord)
    {
        ITrack* main = m_main[stream].get();
        if (!main) {
            if (packet.frameType != 0)
                return false;
            if (fourcc == Code("H264") && !StartCodeForm(packet))
                fourcc = Code("AVC1");
            std::unique_ptr<ITrack> track = Make(fourcc, writer, stream + 1);
            open(*track, packet, fourcc);
            m_main[stream] = std::move(track);
            ++m_count;
            main = m_main[stream].get();
        }
        m_estimate = main->AddPacket(packet);
        m_longest = std::max(m_longest, main->GetDuration());
        if (!companions)
            return true;
        if (!m_companion[stream]) {
            std::unique_ptr<ITrack> korv = Make(Code("KORV"), writer, stream | 0x80000000u);
#ifndef ISOM_QUILLON2
            korv->Open(packet, nullptr);
#else
            korv->Open(packet);
#endif
            m_companion[stream] = std::move(korv);
            ++m_count;
        }
        m_estimate = m_companion[stream]->AddPacket(companionRecord(packet));
        return true;
    }

    // Main and companion tracks made in this file.
    uint32_t Count() const { return m_count; }
    // The file size the last sample added made the writer expect.
    uint64_t Estimate() const { return m_estimate; }
    // Whole seconds of the longest main track.
    uint32_t LongestDuration() const { return m_longest; }
    // The main track with the lowest stream index: the one a finished file is described by.
    ITrack* Lowest() const
    {
        for (uint32_t i = 0; i < kStreams; ++i)
            if (m_main[i])
                return m_main[i].get();
        return nullptr;
    }
    // Destroys every track; the next file starts from nothing.
    void Clear()
    {
        for (uint32_t i = kStreams; i-- > 0;) {
            m_companion[i].reset();
            m_main[i].reset();
        }
        m_count = 0;
        m_estimate = 0;
        m_longest = 0;
    }

private:
    static bool StartCodeForm(const _TMediaDataPacketInfoV3& p)
    {
        const uint8_t* b = p.buffer + p.headerLength;
        return p.payloadLength >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 1;
    }
    static std::unique_ptr<ITrack> Make(uint32_t fourcc, void* writer, uint32_t trackId)
    {
        std::unique_ptr<ITrack> t(TrackFactory::get_const_instance().CreateObject(fourcc, writer, trackId));
        if (!t)
            throw Utility::Exception("no track for the codec", "RecordingQueue.h", __LINE__, E_AVCOMPOSER_CODEC);
        return t;
    }

    std::unique_ptr<ITrack> m_main[kStreams];
    std::unique_ptr<ITrack> m_companion[kStreams];
    uint32_t m_count = 0;
    uint64_t m_estimate = 0;
    uint32_t m_longest = 0;
};

// The next file starts when the expected size (queued bytes + the writer's estimate) passes the size
// limit or the longest main track's whole seconds pass the duration limit. Never while the file has no
// track: the bytes that pass the limit are then all in the queue, and a new empty file would change
// nothing but start the churn again at the next packet.
inline bool RotationDue(uint64_t expectedSize, uint64_t sizeLimit, uint32_t longest, uint32_t durationLimit,
                        uint32_t trackCount)
{
    return trackCount > 0 && (expectedSize > sizeLimit || longest > durationLimit);
}

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
