#pragma once
// Media fixture of the storage tests and benchmarks: clips made with ffmpeg once and cached in the build
// tree (keyed by their command line), and a builder that turns them into camera packet records the way a
// camera delivers them. The builder keeps what it fed, so a test can compare a round trip with it.
//
//   mediatest::Feed feed;
//   feed.AddVideo(0, mediatest::Clip::H264);      // access units split at the delimiter, 40 ms apart
//   feed.AddAudio(1, mediatest::Clip::Alaw);      // 20 ms packets
//   for (auto& p : feed.Interleaved()) composer->InputPacket2(p.stream, p.record(), ...);
//
// Cost: the clips are made once per build tree (a few seconds each); the builder copies every payload once.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "IsomMediaSupport.h"
#include "PacketTestSupport.h"
#include "TestPaths.h"

namespace mediatest {

using isomtest::Bytes;
using isomtest::Quote;

enum class Clip { H264, HEVC, AAC, Alaw, Ulaw, G722, G726, H264Hd };

struct ClipInfo {
    const char* name;
    const char* encoder;  // ffmpeg encoder the clip needs
    std::string args;     // input and encoding arguments; the output path follows
};

inline ClipInfo Describe(Clip c)
{
    const std::string video = "-f lavfi -i testsrc2=size=640x360:rate=25 -t 30 ";
    const std::string tone = "-f lavfi -i sine=frequency=440:sample_rate=";
    switch (c) {
    case Clip::H264:
        return {"h264", "libx264", video + "-c:v libx264 -preset ultrafast -bf 0 -g 25 "
                                           "-x264-params repeat-headers=1:aud=1 -f h264"};
    case Clip::H264Hd:  // the benchmarks' stream: 1080p at 8 Mbit/s, 20 s
        return {"h264-1080p", "libx264", "-f lavfi -i testsrc2=size=1920x1080:rate=25 -t 20 -c:v libx264 -preset ultrafast "
                                         "-threads 4 -b:v 8M -maxrate 8M -bufsize 8M -bf 0 -g 25 "
                                         "-x264-params repeat-headers=1:aud=1 -f h264"};
    case Clip::HEVC:
        return {"hevc", "libx265", video + "-c:v libx265 -preset ultrafast "
                                           "-x265-params log-level=error:bframes=0:repeat-headers=1:aud=1:keyint=25 -f hevc"};
    case Clip::AAC:
        return {"aac", "aac", tone + "48000 -t 30 -ac 1 -c:a aac -b:a 64k -f adts"};
    case Clip::Alaw:
        return {"alaw", "pcm_alaw", tone + "8000 -t 30 -ac 1 -c:a pcm_alaw -f alaw"};
    case Clip::Ulaw:
        return {"ulaw", "pcm_mulaw", tone + "8000 -t 30 -ac 1 -c:a pcm_mulaw -f mulaw"};
    case Clip::G722:
        return {"g722", "g722", tone + "16000 -t 30 -ac 1 -c:a g722 -f g722"};
    case Clip::G726:
        return {"g726", "g726", tone + "8000 -t 30 -ac 1 -c:a g726 -b:a 32k -f g726"};
    }
    return {"", "", ""};
}

inline bool HaveEncoder(const char* encoder)
{
    static std::string list;
    if (list.empty())
        list = isomtest::RunCmd("ffmpeg -hide_banner -encoders 2>/dev/null");
    return list.find(std::string(" ") + encoder + " ") != std::string::npos;
}

// Path of the cached clip, made on first use; empty when ffmpeg or its encoder is missing (the reason
// goes to *why for the test's skip message).
inline std::string ClipPath(Clip c, std::string* why = nullptr)
{
    ClipInfo info = Describe(c);
    std::string dir = KESL_MEDIA_CACHE_DIR;
    std::string path = dir + "/" + info.name + "-" + std::to_string(std::hash<std::string>()(info.args)) + ".bin";
    // A clip made already needs no ffmpeg: no shell started to look for it (a recorder program of the
    // tests asks for its clips at every start).
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && st.st_size > 0)
        return path;
    if (!isomtest::HaveTool("ffmpeg")) {
        if (why)
            *why = "missing tool: ffmpeg";
        return {};
    }
    if (!HaveEncoder(info.encoder)) {
        if (why)
            *why = std::string("missing tool: ffmpeg with the encoder ") + info.encoder;
        return {};
    }
    ::mkdir(dir.c_str(), 0755);
    // Parallel tests may make the same clip: each writes its own file and renames it into place.
    std::string tmp = path + "." + std::to_string(::getpid()) + ".tmp";
    std::string cmd = "ffmpeg -v error -y " + info.args + " " + Quote(tmp) + " 2>&1";
    if (std::system(cmd.c_str()) != 0 || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        if (why)
            *why = "missing tool: ffmpeg could not make the " + std::string(info.name) + " clip";
        return {};
    }
    return path;
}

// ---------------------------------------------------------------- camera header words

// Audio word: sampling rate and channels, optional bit rate, payload size.
inline Bytes AudioWord(uint32_t rate, uint8_t channels, uint16_t size, uint32_t bitRate = 0)
{
    Bytes w = {uint8_t(bitRate ? 0xE0 : 0xC0), 0x01, uint8_t(size >> 8), uint8_t(size),
               uint8_t(rate >> 16), uint8_t(rate >> 8), uint8_t(rate), channels};
    if (bitRate)
        w.insert(w.end(), {uint8_t(bitRate >> 16), uint8_t(bitRate >> 8), uint8_t(bitRate), 0});
    return w;
}

// ---------------------------------------------------------------- elementary streams

// Access units of an Annex-B stream with delimiters (H.264 type 9, HEVC type 35), in start-code form with
// the delimiter kept as the camera sends it.
struct Unit {
    Bytes data;
    bool key = false;
};

inline std::vector<Unit> SplitUnits(const Bytes& s, bool hevc)
{
    std::vector<Unit> units;
    auto nals = isomtest::SplitAnnexB(s);
    for (size_t i = 0; i < nals.size(); ++i) {
        const auto& n = nals[i];
        uint8_t type = hevc ? (s[n.begin] >> 1) & 63 : s[n.begin] & 31;
        bool aud = hevc ? type == 35 : type == 9;
        if (aud || units.empty())
            units.emplace_back();
        Unit& u = units.back();
        u.data.insert(u.data.end(), {0, 0, 0, 1});
        u.data.insert(u.data.end(), s.begin() + n.begin, s.begin() + n.end);
        if (hevc ? (type >= 16 && type <= 21) : type == 5)
            u.key = true;
    }
    return units;
}

// The same unit in length-prefixed form.
inline Bytes LengthPrefixed(const Bytes& annexB)
{
    Bytes out;
    for (const auto& n : isomtest::SplitAnnexB(annexB)) {
        uint32_t len = uint32_t(n.end - n.begin);
        out.insert(out.end(), {uint8_t(len >> 24), uint8_t(len >> 16), uint8_t(len >> 8), uint8_t(len)});
        out.insert(out.end(), annexB.begin() + n.begin, annexB.begin() + n.end);
    }
    return out;
}

// AAC frames of an ADTS stream with their headers stripped.
inline std::vector<Bytes> AdtsFrames(const Bytes& s)
{
    std::vector<Bytes> v;
    size_t at = 0;
    while (at + 7 <= s.size() && s[at] == 0xFF && (s[at + 1] & 0xF0) == 0xF0) {
        size_t header = (s[at + 1] & 1) ? 7 : 9;
        size_t len = size_t(s[at + 3] & 3) << 11 | size_t(s[at + 4]) << 3 | s[at + 5] >> 5;
        if (len < header || at + len > s.size())
            break;
        v.emplace_back(s.begin() + long(at + header), s.begin() + long(at + len));
        at += len;
    }
    return v;
}

// ---------------------------------------------------------------- packets

// One fed packet: the record the composer gets and what went into it.
struct Fed {
    uint32_t stream = 0;
    uint32_t codec = 0;
    bool key = false;
    uint32_t sec = 0;
    uint16_t ms = 0;
    Bytes payload;
    packettest::PacketPtr packet;       // the library's packet block
    _TMediaDataPacketInfoV3 plain{};    // the same record without a function table
    bool withTable = true;
    _TMediaDataPacketInfoV3* record() { return withTable ? packet.get() : &plain; }
    uint64_t TimeMs() const { return uint64_t(sec) * 1000 + ms; }
};

class Feed {
public:
    explicit Feed(uint32_t startSec = 1700000000u, uint16_t startMs = 0) : m_startSec(startSec), m_startMs(startMs) {}

    // Records without a function table (the composer must copy them to keep them).
    void SetWithoutTable(bool on) { m_plain = on; }

    // Video units of a clip, 40 ms apart; lengthPrefixed gives the "AVC1" form of H.264. Returns false
    // (with the reason in *why) when the clip cannot be made. maxUnits 0 takes all.
    bool AddVideo(uint32_t stream, Clip clip, bool lengthPrefixed = false, size_t maxUnits = 0, std::string* why = nullptr)
    {
        std::string path = ClipPath(clip, why);
        if (path.empty())
            return false;
        const bool hevc = clip == Clip::HEVC;
        auto units = SplitUnits(isomtest::ReadFile(path), hevc);
        if (maxUnits && units.size() > maxUnits)
            units.resize(maxUnits);
        const uint32_t width = clip == Clip::H264Hd ? 1920 : 640, height = clip == Clip::H264Hd ? 1080 : 360;
        for (size_t i = 0; i < units.size(); ++i) {
            Bytes payload = lengthPrefixed ? LengthPrefixed(units[i].data) : units[i].data;
            Fed& f = Add(stream, hevc ? "h265" : "h264", units[i].key, 40 * uint64_t(i), payload, {0, 0, 0, 0});
            // The picture size a camera reports beside its frames.
            f.packet->width = f.plain.width = width;
            f.packet->height = f.plain.height = height;
        }
        return true;
    }

    // Audio of a clip in 20 ms packets (AAC: one frame of 1024 samples per packet).
    bool AddAudio(uint32_t stream, Clip clip, double seconds = 30, std::string* why = nullptr)
    {
        std::string path = ClipPath(clip, why);
        if (path.empty())
            return false;
        Bytes s = isomtest::ReadFile(path);
        if (clip == Clip::AAC) {
            auto frames = AdtsFrames(s);
            for (size_t i = 0; i < frames.size() && i * 1024.0 / 48000 < seconds; ++i)
                Add(stream, "aac ", true, i * 1024 * 1000 / 48000, frames[i],
                    AudioWord(48000, 1, uint16_t(frames[i].size())));
            return true;
        }
        size_t per = clip == Clip::G726 ? 80 : 160;  // 20 ms: 8000 x 1 byte, 8000 x 4 bits, 16000 x 4 bits
        const char* tag = clip == Clip::Alaw ? "PCMA" : clip == Clip::Ulaw ? "PCMU" : clip == Clip::G722 ? "7221" : "G726";
        Bytes word = clip == Clip::G726 ? AudioWord(8000, 1, uint16_t(per), 32000) : AudioWord(clip == Clip::G722 ? 16000 : 8000, 1, uint16_t(per));
        for (size_t i = 0; (i + 1) * per <= s.size() && i * 0.02 < seconds; ++i)
            Add(stream, tag, true, 20 * uint64_t(i), Bytes(s.begin() + long(i * per), s.begin() + long((i + 1) * per)), word);
        return true;
    }

    // JSON metadata, one object a second.
    void AddMetadata(uint32_t stream, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            std::string j = "{\"UtcTime\":" + std::to_string(m_startSec + i) + ",\"Source\":{\"VideoSource\":\"vs0\"},"
                            "\"Objects\":[{\"ObjectId\":" + std::to_string(i % 7) + ",\"Class\":\"Human\",\"Box\":{\"left\":" +
                            std::to_string(0.1 + 0.01 * double(i % 50)) + ",\"top\":0.2,\"right\":0.4,\"bottom\":0.9}}]}";
            Add(stream, "metj", true, 1000 * uint64_t(i), Bytes(j.begin(), j.end()), {});
        }
    }

    // A packet at offsetMs from the start.
    Fed& Add(uint32_t stream, const char* tag, bool key, uint64_t offsetMs, const Bytes& payload, const Bytes& words)
    {
        uint64_t t = uint64_t(m_startSec) * 1000 + m_startMs + offsetMs;
        auto f = std::make_unique<Fed>();
        f->stream = stream;
        f->key = key;
        f->sec = uint32_t(t / 1000);
        f->ms = uint16_t(t % 1000);
        f->payload = payload;
        f->packet = packettest::MakePacket(tag, key, f->sec, f->ms, payload, words);
        f->codec = f->packet->codec;
        f->plain = *f->packet;
        f->plain.functionTable = nullptr;
        f->withTable = !m_plain;
        m_fed.push_back(std::move(f));
        return *m_fed.back();
    }

    // Every packet in time order, earlier-added first on equal times.
    std::vector<Fed*> Interleaved()
    {
        std::vector<Fed*> v;
        for (auto& f : m_fed)
            v.push_back(f.get());
        std::stable_sort(v.begin(), v.end(), [](const Fed* a, const Fed* b) { return a->TimeMs() < b->TimeMs(); });
        return v;
    }
    std::vector<Fed*> Stream(uint32_t stream)
    {
        std::vector<Fed*> v;
        for (auto& f : m_fed)
            if (f->stream == stream)
                v.push_back(f.get());
        return v;
    }
    size_t size() const { return m_fed.size(); }

private:
    uint32_t m_startSec;
    uint16_t m_startMs;
    bool m_plain = false;
    std::vector<std::unique_ptr<Fed>> m_fed;
};

}  // namespace mediatest
