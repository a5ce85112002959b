// Reads a recording file through libZerc's growing-file reader and prints what it hands out, in the lines
// of GrowingReadLines.h, so that libQuillon2's tests can read their files with it from another process.
//
//   growing_read_dump <file> [<wait ms>]
//
// It follows the file as it grows until the reader says the recording is finished and fully read, or until
// nothing new has come for <wait ms> (default 0: stop at the first "nothing new yet"). A file that is not
// there yet, or holds less than its head, counts as nothing new. Every line is flushed as it is printed, so
// a parent sees the packets while the file is still being written. Exit status 0 once the end line is
// printed, 2 for wrong arguments.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "GrowingReadLines.h"
#include "ViewWhileRec.h"

namespace {

void Print(const std::string& line)
{
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The codec information once the reader has it; false while it has not seen a video track yet.
bool PrintConfig(void* h)
{
    const uint8_t* video = nullptr;
    const uint8_t* audio = nullptr;
    uint32_t videoLength = 0, videoCode = 0, audioLength = 0, audioCode = 0;
    uint16_t width = 0, height = 0;
    if (ViewWhileRec_GetTrackCI(h, &video, &videoLength, &videoCode, &width, &height, &audio, &audioLength, &audioCode) !=
        ZERC_OK)
        return false;
    Print(growingread::ConfigLine(videoCode, width, height, audioCode,
                                  video ? growingread::NalHashes(video, videoLength) : std::string()));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    char* rest = nullptr;
    const long waitMs = argc == 3 ? std::strtol(argv[2], &rest, 10) : 0;
    if (argc < 2 || argc > 3 || (rest && *rest) || waitMs < 0) {
        std::fprintf(stderr, "usage: %s <file> [<wait ms>]\n", argv[0]);
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    const auto patience = std::chrono::milliseconds(waitMs);
    auto lastNews = Clock::now();
    void* h = nullptr;
    bool configShown = false;
    ZRESULT sc = ZERC_OK;
    for (;;) {
        if (!h) {
            sc = ViewWhileRec_InitParser(&h, argv[1]);
        } else {
            _TMediaDataPacketInfoV3* p = nullptr;
            sc = ViewWhileRec_OutputRawPacket(h, &p);
            if (sc == ZERC_OK) {
                const uint64_t timeMs = uint64_t(p->utcSeconds) * 1000 + p->milliseconds;
                Print(growingread::PacketLine(p->codec, timeMs, p->frameType == 0, p->buffer + p->headerLength,
                                              p->payloadLength));
                // Asked after the first packet, while the file may still be growing.
                if (!configShown)
                    configShown = PrintConfig(h);
            }
        }
        if (sc == ZERC_OK) {
            lastNews = Clock::now();
            continue;
        }
        // Before the head is complete the reader cannot open the file: that is "nothing new" too.
        const bool waiting = sc == S_ZERC_VWR_NOTHING_NEW || (!h && sc == E_ZERC_VWR_02);
        if (!waiting || Clock::now() - lastNews >= patience)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Print(growingread::EndLine(uint32_t(sc)));
    if (h)
        ViewWhileRec_ReleaseParser(&h);
    return 0;
}
