#pragma once
// The media packet record that carries one frame through the library, its reference-counting function
// table, the packet block the library builds, and the decoding of the camera packet header.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "ZercStatus.h"

struct _TMediaDataPacketInfoV3;

// Lifetime functions of a packet record: AddRef, then Release; both answer 0.
struct MediaDataPacketFunctionTable {
    uint64_t (*AddRef)(_TMediaDataPacketInfoV3* packet);
    uint64_t (*Release)(_TMediaDataPacketInfoV3* packet);
};

// Polygon motion window of the camera extension (20 bytes).
struct TMotionTriggerInfoEx {
    uint8_t windowId;
    uint8_t present;
    uint8_t triggered;
    uint8_t level;
    uint16_t points[8];  // x1, y1, x2, y2, x3, y3, x4, y4
};
static_assert(sizeof(TMotionTriggerInfoEx) == 20, "TMotionTriggerInfoEx is 20 bytes");

// Three legacy motion windows of the video word; audio packets use the same bytes for the bit rate.
union TPacketWindowBlock {
    struct {
        uint8_t present[3];
        uint8_t triggered[3];
        uint8_t level[3];
        uint8_t reserved;
        uint16_t rect[3][4];  // x1, y1, x2, y2 (0-1023)
    } video;
    struct {
        uint8_t pad[10];
        uint8_t bitRate[4];  // u32, unaligned, 24-bit value (read with GetAudioBitRate)
        uint8_t audioFlag;
        uint8_t rest[19];
    } audio;
    uint8_t bytes[34];
};
static_assert(sizeof(TPacketWindowBlock) == 34, "window block is 34 bytes");

#define MEDIA_PACKET_RECORD_SIZE 248u

struct _TMediaDataPacketInfoV3 {
    uint8_t* buffer;          // camera packet header, payload behind it
    uint32_t headerLength;    // 20 + 4 x extra words
    uint32_t payloadLength;
    uint32_t codec;           // codec bit
    uint32_t frameCount;
    uint32_t frameType;       // 0 = key frame
    uint32_t localSeconds;
    uint32_t milliseconds;
    uint8_t audioLayout;
    uint8_t reserved37[3];
    uint32_t samplingRate;
    uint8_t channels;
    uint8_t reserved45[3];
    uint32_t frameSubType;
    uint32_t frameFlags;
    TPacketWindowBlock windows;
    uint8_t headerDecoded;
    uint8_t flagBit20;
    uint8_t windowExtraBit;
    uint8_t reserved93[3];
    uint8_t* extensionData;   // u32 big-endian count, then entries
    uint32_t extensionLength;
    uint32_t recordSize;      // 248
    const MediaDataPacketFunctionTable* functionTable;
    uint8_t reserved120[8];
    uint32_t width;
    uint32_t height;
    uint8_t reserved136[16];
    uint8_t zoneDecoded;
    uint8_t reserved153[7];
    int64_t daylightCorrection;
    int64_t zoneOffset;
    uint32_t utcSeconds;
    uint8_t reserved180[4];
    uint32_t extensionSelector;
    uint8_t reserved188[4];
    uint8_t tag16Present;
    uint8_t reserved193;
    uint16_t tag16Values[6];
    uint8_t reserved206[2];
    uint32_t tag24Value;
    uint8_t reserved212[4];
    uint8_t* windowBlockPointer;
    uint8_t* cameraExtension;
    uint32_t cameraExtensionLength;
    uint8_t tag227Present;
    uint8_t polygonWindowCount;
    uint8_t reserved238[2];
    TMotionTriggerInfoEx* polygonWindows;
};
static_assert(sizeof(_TMediaDataPacketInfoV3) == MEDIA_PACKET_RECORD_SIZE, "packet record is 248 bytes");

// Codec bits of the packet record.
enum : uint32_t {
    MEDIA_CODEC_JPEG = 1,
    MEDIA_CODEC_H263 = 2,
    MEDIA_CODEC_MP4V = 4,
    MEDIA_CODEC_H264 = 8,
    MEDIA_CODEC_HEVC = 16,
    MEDIA_CODEC_DUMMY_VIDEO = 255,
    MEDIA_CODEC_G722 = 256,
    MEDIA_CODEC_G729 = 512,
    MEDIA_CODEC_AAC = 1024,
    MEDIA_CODEC_GAMR = 2048,
    MEDIA_CODEC_SAMR = 4096,
    MEDIA_CODEC_G711U = 8192,
    MEDIA_CODEC_G711A = 16384,
    MEDIA_CODEC_G726 = 32768,
    MEDIA_CODEC_DUMMY_AUDIO = 65280,
    MEDIA_CODEC_IVA = 0x10000,
    MEDIA_CODEC_METX = 0x20000,
    MEDIA_CODEC_METJ = 0x40000,
};

inline uint32_t GetAudioBitRate(const _TMediaDataPacketInfoV3& p)
{
    const uint8_t* b = p.windows.audio.bitRate;
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

namespace KRVN {
namespace SDK {
namespace Utility {

// One table instance per allocator; all instances behave the same.
template <class Alloc>
class MediaDataPacketFunctionTable {
public:
    static const ::MediaDataPacketFunctionTable* GetInstance();
};

// Polygon motion windows of a camera header (the calling thread's list, valid until its next call).
// headerBytes bounds the read (the header's own extra-word count bounds it too).
const std::vector<TMotionTriggerInfoEx>& DataPacket_GetPolygonMotion(const uint8_t* header, size_t headerBytes);

}  // namespace Utility
}  // namespace SDK
}  // namespace KRVN

// Fills the header-derived fields of a record from the header at record.buffer. available bounds the
// bytes that may be read at buffer (the header must lie inside it); std::runtime_error on a header that
// is too short for its own layout ("end of stream") or for the bytes available.
void DecodePacketHeader(_TMediaDataPacketInfoV3& record, size_t available = SIZE_MAX);

// Builds a packet block from a source area {8 bytes not read, u32 BE header length H, u32 BE extension
// count E, H header bytes, E extension bytes} of sourceBytes bytes, with room for payloadLength payload
// bytes behind the header (the caller copies them to buffer + headerLength). One reference belongs to the
// caller. Throws std::runtime_error for an area inconsistent with its own lengths, std::bad_alloc.
_TMediaDataPacketInfoV3* BuildPacket(const uint8_t* source, size_t sourceBytes, uint32_t payloadLength,
                                     const MediaDataPacketFunctionTable* table = nullptr);

// A packet block holding a copy of a record that has no function table (the record, its extension data,
// header and payload, motion windows), so that it can be kept past the call that lent it. One reference
// belongs to the caller. Throws std::invalid_argument for a record whose lengths have no bytes behind them.
_TMediaDataPacketInfoV3* ClonePacket(const _TMediaDataPacketInfoV3& source);

// Convenience for callers with a plain header: builds a packet holding header + payload (both copied).
_TMediaDataPacketInfoV3* BuildPacketFromParts(const uint8_t* header, uint32_t headerLength, const uint8_t* payload,
                                              uint32_t payloadLength, const uint8_t* extension = nullptr,
                                              uint32_t extensionCount = 0);

inline void PacketAddRef(_TMediaDataPacketInfoV3* p)
{
    if (p && p->functionTable)
        p->functionTable->AddRef(p);
}
inline void PacketRelease(_TMediaDataPacketInfoV3* p)
{
    if (p && p->functionTable)
        p->functionTable->Release(p);
}
