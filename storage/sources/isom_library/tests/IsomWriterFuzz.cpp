// Fuzzes the writer with caller records: the first bytes choose a track code, the rest becomes the codec
// fields and codec information of a configuration record, then a run of sample records; the file goes to
// /dev/null. Any record must give a status, never a crash or an overrun.

#include "isom_writer.h"

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
const char* const kCodes[] = {"G711", "G722", "G726", "G729", "AAC4", "GAMR", "H263", "H264",
                              "HEVC", "JPEG", "MP4V", "KORV", "PROP", "METT", "METX", "TEXT"};
}

static void Quiet(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const guint handler = g_log_set_handler("zerc", GLogLevelFlags(G_LOG_LEVEL_MASK), Quiet, nullptr);
    (void)handler;
    if (size < 4)
        return 0;
    const char* code = kCodes[data[0] % 16];
    uint8_t flags = data[1];
    uint16_t confLen = uint16_t(data[2] | data[3] << 8);
    data += 4, size -= 4;
    if (confLen > size)
        confLen = uint16_t(size);

    ISOM_HANDLE h = nullptr;
    ISOM_INIT_PARAM p{};
    p.version = ISOM_VERSION_WORD;
    p.mode = 1;
    p.brand = flags % 3;
    p.sizeLimit = 0xFFFFFFFFu;
    p.assembly = (flags & 0x10) != 0;
    p.noViewWhileRec = (flags & 0x20) != 0;
    if (ISOM_Initial(&h, &p) != ZERC_OK)
        return 0;
    ISOM_SetOption(h, ISOM_OPT_PATH, "/dev/null");

    std::vector<uint8_t> conf(16 + confLen);
    std::memcpy(&conf[4], "CONF", 4);
    std::memcpy(&conf[8], code, 4);
    uint32_t id = 1, n = uint32_t(conf.size());
    std::memcpy(&conf[12], &id, 4);
    std::memcpy(&conf[0], &n, 4);
    if (confLen)
        std::memcpy(&conf[16], data, confLen);
    uint8_t keyId[16] = {};
    ISOM_NewTrack2(h, conf.data(), (flags & 0x40) ? keyId : nullptr);
    data += confLen, size -= confLen;

    // samples: 8 bytes of control (time step, sync/complete flags, extra length, payload length) each
    uint64_t t = 1000ull * 1000000;
    while (size >= 8) {
        uint32_t step = uint32_t(data[0] | data[1] << 8 | data[2] << 16);
        bool sync = data[3] & 1, complete = data[3] & 2;
        uint32_t extra = data[4] % 40;
        uint32_t len = uint32_t(data[5] | data[6] << 8);
        uint32_t number = data[7];
        data += 8, size -= 8;
        if (extra + len > size)
            len = size > extra ? uint32_t(size - extra) : 0;
        if (extra > size)
            extra = uint32_t(size);
        std::vector<uint8_t> rec(44 + extra + len);
        uint32_t total = uint32_t(rec.size()), sec = uint32_t(t / 1000000), usec = uint32_t(t % 1000000);
        std::memcpy(&rec[0], &total, 4);
        std::memcpy(&rec[4], code, 4);
        std::memcpy(&rec[8], code, 4);
        std::memcpy(&rec[12], &id, 4);
        std::memcpy(&rec[16], &sec, 4);
        std::memcpy(&rec[20], &usec, 4);
        std::memcpy(&rec[24], &number, 4);
        rec[28] = sync;
        rec[36] = complete;
        std::memcpy(&rec[40], &extra, 4);
        if (extra + len)
            std::memcpy(&rec[44], data, extra + len);
        uint32_t lo, hi;
        ISOM_AddSample3(h, rec.data(), nullptr, &lo, &hi);
        data += extra + len, size -= extra + len;
        t += step;
        if (data[-1] == 0xEE)
            t -= step * 2;  // now and then an older sample
    }
    uint32_t lo, hi;
    ISOM_WriteToFile2(h, &lo, &hi);
    ISOM_Release(&h);
    return 0;
}
