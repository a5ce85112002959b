/*
 * Gives composer tests a handle that releases itself, a way to record packets into a file, and a
 * reading of that file through ffprobe. Record makes a composer, sets its options, feeds the
 * packets and stops it; Probe and AudioStreams then run ffprobe on the finished path and hand back
 * packet rows or plain text. Both drop ffprobe's error output, so its messages do not reach the
 * test log.
 */
#pragma once
// Composer tests: an owned composer, feeding a fixture feed, and ffprobe's view of the result.

#include <gtest/gtest.h>

#include <sstream>

#include "AVComposer.h"
#include "IsomTestSupport.h"
#include "MediaFixture.h"

namespace composertest {

using isomtest::Bytes;
using isomtest::Quote;
using isomtest::RunCmd;
using isomtest::TempDir;

struct ComposerDeleter {
    void operator()(AVComposer* c) const
    {
        if (c)
            c->Release();
    }
};
using ComposerPtr = std::unique_ptr<AVComposer, ComposerDeleter>;

inline ComposerPtr MakeComposer(uint64_t sizeLimit = ~uint64_t(0), uint32_t durationLimit = ~0u,
                                AVComposerCallback callback = nullptr, void* user = nullptr)
{
    AVComposer* c = nullptr;
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not compile
    // in a function that returns one. A failed create is reported and the test goes on, with c
    // still null unless the call set it.
    EXPECT_EQ(AVComposer_CreateHandle2(&c, sizeLimit, durationLimit, callback, user), 0);
    return ComposerPtr(c);
}

// Feeds the packets; answers the results that were not 0, by packet index.
inline std::map<size_t, long> FeedAll(AVComposer* c, const std::vector<mediatest::Fed*>& packets)
{
    std::map<size_t, long> failures;
    for (size_t i = 0; i < packets.size(); ++i) {
        uint32_t lo = 0, hi = 0;
        // A refused packet does not stop the loop: if only packet 2 of 5 fails, the map holds the
        // single key 2 and packets 3 and 4 are still fed.
        long r = c->InputPacket2(packets[i]->stream, packets[i]->record(), &lo, &hi);
        if (r != 0)
            failures[i] = r;
    }
    return failures;
}

// Records packets into path with flags and finishes the file.
inline void Record(const std::string& path, uint32_t flags, const std::vector<mediatest::Fed*>& packets,
                   const t_quillon_encryption_options* enc = nullptr, const char* authenticity = nullptr)
{
    ComposerPtr c = MakeComposer();
    if (enc)
        c->SetEncryption(enc);
    if (authenticity)
        c->SetAuthenticity(authenticity);
    // ASSERT leaves only this helper, so the calling test continues after a failed start; c still
    // releases the composer on that path.
    ASSERT_EQ(c->StartRecording(path.c_str(), flags), 0) << path;
    EXPECT_TRUE(FeedAll(c.get(), packets).empty());
    EXPECT_EQ(c->StopRecording(nullptr, 0), 0);
}

struct ProbePacket {
    std::string type;  // video, audio, data
    int stream = 0;
    uint64_t pos = 0;
    uint32_t size = 0;
    bool key = false;
};

inline std::vector<ProbePacket> Probe(const std::string& path, const char* select = nullptr)
{
    std::string cmd = "ffprobe -v error ";
    if (select)
        cmd += std::string("-select_streams ") + select + " ";
    cmd += "-show_entries packet=codec_type,stream_index,pos,size,flags -of csv=p=0 " + Quote(path) + " 2>/dev/null";
    std::vector<ProbePacket> v;
    std::stringstream ss(RunCmd(cmd));
    std::string line;
    while (std::getline(ss, line)) {
        std::vector<std::string> f;
        std::stringstream ls(line);
        std::string x;
        while (std::getline(ls, x, ','))
            f.push_back(x);
        // Blank or short rows are passed over, so f[0] to f[4] exist below.
        if (f.size() < 5)
            continue;
        ProbePacket p;
        p.type = f[0];
        p.stream = std::atoi(f[1].c_str());
        // ffprobe prints fields in its own order, not the order asked for: size comes before pos.
        p.size = uint32_t(std::strtoul(f[2].c_str(), nullptr, 10));
        // A position given as "N/A" parses to 0.
        p.pos = std::strtoull(f[3].c_str(), nullptr, 10);
        p.key = f[4].find('K') != std::string::npos;
        v.push_back(p);
    }
    return v;
}

inline size_t Count(const std::vector<ProbePacket>& v, const char* type)
{
    size_t n = 0;
    for (const auto& p : v)
        n += p.type == type;
    return n;
}

// "codec_name,sample_rate,channels" of the audio streams, one per line.
inline std::string AudioStreams(const std::string& path)
{
    return RunCmd("ffprobe -v error -select_streams a -show_entries stream=codec_name,sample_rate,channels -of csv=p=0 " +
                  Quote(path) + " 2>/dev/null");
}

inline bool HaveProbe() { return isomtest::HaveTool("ffmpeg") && isomtest::HaveTool("ffprobe"); }

// expr is expanded inside the block and can name why_ to fill in the skip reason. GTEST_SKIP
// returns from the enclosing function, so use this directly in a test body.
#define REQUIRE_FEED(expr)                           \
    do {                                             \
        std::string why_;                            \
        if (!(expr))                                 \
            GTEST_SKIP() << why_;                    \
    } while (0)

}  // namespace composertest
