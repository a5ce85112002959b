// Fuzzes the recording class with packet sequences: codec bits (also unknown ones), frame types, track
// types (also past 11), times going back, sizes, records with and without a function table, stops that
// keep or write the queue, and rotations through small limits. Only the defined exceptions may leave it.

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "Quillon2.h"
#include "Track.h"

using namespace KRVN::SDK::Quillon2;

namespace {

struct Input {
    const uint8_t* p;
    size_t n;
    uint8_t Byte() { return n ? (--n, *p++) : 0; }
    uint16_t Word() { return uint16_t(Byte() | Byte() << 8); }
    packettest::Bytes Take(size_t k)
    {
        k = std::min(k, n);
        packettest::Bytes b(p, p + k);
        p += k, n -= k;
        return b;
    }
};

const char* Folder()
{
    static std::string dir = [] {
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string t = base + "/quillon2-fuzz-XXXXXX";
        if (!mkdtemp(&t[0]))
            std::abort();
        return t;
    }();
    return dir.c_str();
}

void Empty(const char* dir)
{
    if (DIR* d = opendir(dir)) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                unlink((std::string(dir) + "/" + e->d_name).c_str());
        closedir(d);
    }
}

unsigned g_serial = 0;

long Next(void*, char* path, t_quillon_close_file_info*)
{
    std::snprintf(path, 1024, "%s/%u%s", Folder(), g_serial, g_serial % 3 == 0 ? ".mp4" : g_serial % 3 == 1 ? ".3gp" : ".mov");
    ++g_serial;
    return 0;
}

// Camera tags of the header and codec bits; the last rows are bits no track takes.
const struct {
    const char* tag;
    uint32_t codec;
} kCodecs[] = {
    {"h264", MEDIA_CODEC_H264}, {"h265", MEDIA_CODEC_HEVC}, {"jpeg", MEDIA_CODEC_JPEG}, {"mp4v", MEDIA_CODEC_MP4V},
    {"aac ", MEDIA_CODEC_AAC},  {"PCMA", MEDIA_CODEC_G711A}, {"PCMU", MEDIA_CODEC_G711U}, {"G726", MEDIA_CODEC_G726},
    {"7221", MEDIA_CODEC_G722}, {"metj", MEDIA_CODEC_METJ},  {"h264", 3},                 {"h264", 0x80000},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in{data, size};
    const uint32_t maxSize = 2000u + 1000u * in.Byte();
    const uint32_t maxDuration = in.Byte() % 8;
    const unsigned flags = in.Byte() & 7;
    uint32_t seconds = 1700000000u;
    uint16_t ms = 0;
    {
        CQuillon2 q(maxSize, maxDuration, &Next, nullptr);
        try {
            q.StartRecording(std::string(Folder()) + "/start.mp4", flags);
        } catch (const KRVN::SDK::Utility::Exception&) {
            std::abort();  // a fresh file in an empty folder must start
        }
        while (in.n) {
            const uint8_t op = in.Byte();
            try {
                if (op < 0xF0) {
                    const auto& c = kCodecs[op % (sizeof kCodecs / sizeof kCodecs[0])];
                    const uint32_t type = in.Byte() % 14;
                    const bool key = (in.Byte() & 3) != 0;
                    const int step = int(in.Byte()) - 32;  // times may go back
                    const int64_t t = int64_t(seconds) * 1000 + ms + step * 10;
                    seconds = uint32_t(t / 1000), ms = uint16_t(t % 1000);
                    packettest::Bytes payload = in.Take(in.Word() % 4096);
                    if ((op & 0x10) && payload.size() >= 4)
                        payload[0] = payload[1] = payload[2] = 0, payload[3] = 1;
                    const bool audio = c.codec >= MEDIA_CODEC_G722 && c.codec <= MEDIA_CODEC_G726;
                    packettest::PacketPtr p;
                    try {  // the camera header is the fuzzer's own: one it cannot build is skipped
                        p = packettest::MakePacket(c.tag, key, seconds, ms, payload,
                                                   audio ? mediatest::AudioWord(8000, 1, uint16_t(payload.size()))
                                                         : packettest::Bytes{});
                    } catch (const std::runtime_error&) {
                        continue;
                    }
                    p->codec = c.codec;
                    _TMediaDataPacketInfoV3 plain = *p;
                    plain.functionTable = nullptr;
                    q.InputPacket(type, (op & 0x20) ? &plain : p.get());
                } else if (op < 0xF8) {
                    t_quillon_close_file_info info{};
                    info.size = (op & 1) ? 27 : sizeof info;
                    q.StopRecording(&info, (op & 2) != 0);
                } else {
                    q.StartRecording(std::string(Folder()) + "/again" + std::to_string(g_serial++) + ".3gp", flags);
                }
            } catch (const KRVN::SDK::Utility::Exception&) {
            } catch (const NotSupportedException&) {
            } catch (const TimestampException&) {
            } catch (const ParseCIException&) {
            } catch (const NALUParserException&) {
            }
        }
    }
    Empty(Folder());
    return 0;
}
