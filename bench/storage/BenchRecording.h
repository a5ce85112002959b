#pragma once
// The recording the reader benchmarks read: the fixture's 640x360 H.264 clip repeated with G.711, written
// by the composer (companions on), in clear or encrypted.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "AVComposer.h"
#include "MediaFixture.h"

namespace benchpeer {

inline bool MakeRecording(const std::string& path, const t_quillon_encryption_options* enc, size_t frames)
{
    mediatest::Feed video, audio;
    std::string why;
    if (!video.AddVideo(0, mediatest::Clip::H264, false, 0, &why) || !audio.AddAudio(1, mediatest::Clip::Alaw, 30, &why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return false;
    }
    auto units = video.Stream(0);
    auto tones = audio.Stream(1);
    AVComposer* c = nullptr;
    AVComposer_CreateHandle2(&c, ~0ull, ~0u, nullptr, nullptr);
    if (enc)
        c->SetEncryption(enc);
    ::unlink(path.c_str());
    bool ok = c->StartRecording(path.c_str(), 5) == 0;
    // The clip again and again with the times running on: frame i at 40 ms steps, two audio packets a frame.
    for (size_t i = 0; ok && i < frames; ++i) {
        mediatest::Fed* f = units[i % units.size()];
        _TMediaDataPacketInfoV3 v = *f->record();
        const uint64_t ms = 1700000000000ull + i * 40;
        v.utcSeconds = v.localSeconds = uint32_t(ms / 1000);
        v.milliseconds = uint32_t(ms % 1000);
        ok = c->InputPacket2(0, &v, nullptr, nullptr) == 0;
        for (int k = 0; ok && k < 2; ++k) {
            _TMediaDataPacketInfoV3 a = *tones[(2 * i + size_t(k)) % tones.size()]->record();
            uint64_t t = ms + 20 * uint64_t(k);
            a.utcSeconds = a.localSeconds = uint32_t(t / 1000);
            a.milliseconds = uint32_t(t % 1000);
            ok = c->InputPacket2(1, &a, nullptr, nullptr) == 0;
        }
    }
    ok = ok && c->StopRecording(nullptr, 0) == 0;
    c->Release();
    return ok;
}

}  // namespace benchpeer
