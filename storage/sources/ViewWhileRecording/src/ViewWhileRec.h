#pragma once
// Reader of recording files still being written (or left without a movie box by a crash): walks the
// inline records from the start of the media data, indexes each track's samples as records arrive and
// hands out packet records forwards or backwards, at a speed, key frames or video only, decrypted and
// inflated. A caller polls: 0x00432102 means nothing new yet, 0x00432101 that the writer finished the
// file and everything has been handed out.
//
//   void* h = nullptr;
//   if (ViewWhileRec_InitParser(&h, path) == 0) {
//       _TMediaDataPacketInfoV3* p;
//       while (ViewWhileRec_OutputRawPacket(h, &p) != 0x00432101) { ... poll ... }
//       ViewWhileRec_ReleaseParser(&h);
//   }
//
// A packet belongs to the reader until the next ViewWhileRec_OutputRawPacket or the release. One caller
// per handle at a time; the writer needs no coordination. A path that names no regular file (a FIFO, a
// device, a folder) is refused at once with 0x80431115.

#include <cstdint>

#include <boost/filesystem/path.hpp>

#include "MediaPacket.h"
#include "ZercStatus.h"

// Speeds: 1, 2, 4, 8 hand out every packet; 16, 32, 64 jump 1, 2, 4 seconds between key video packets.
typedef uint32_t EVIEWWHILEREC_RETRIEVAL_SPEED;

ZERC_EXTERN_C ZERC_API ZRESULT ViewWhileRec_InitParser(void** handle, const char* path);
ZERC_EXTERN_C ZERC_API ZRESULT ViewWhileRec_InitParserW(void** handle, const wchar_t* path);
ZERC_EXTERN_C ZERC_API ZRESULT ViewWhileRec_ReleaseParser(void** handle);
ZERC_EXTERN_C ZERC_API ZRESULT ViewWhileRec_OutputRawPacket(void* handle, _TMediaDataPacketInfoV3** packet);
ZERC_EXTERN_C ZERC_API ZRESULT ViewWhileRec_SetSpeed(void* handle, EVIEWWHILEREC_RETRIEVAL_SPEED speed);
// Milliseconds of packet time; all ones positions at the newest packet (backwards).
ZERC_EXTERN_C ZERC_API ZRESULT ViewWhileRec_Seek(void* handle, uint64_t timeMs);
ZERC_EXTERN_C ZERC_API ZRESULT ViewWhileRec_SetBackward(void* handle, uint8_t flag);
ZERC_EXTERN_C ZERC_API ZRESULT ViewWhileRec_SetIFrameOnly(void* handle, uint8_t flag);
ZERC_EXTERN_C ZERC_API ZRESULT ViewWhileRec_SetVideoOnly(void* handle, uint8_t flag);
// Codec information of the video track (H.264 and HEVC parameter sets in start-code form) and of the
// audio track; a G711 track reports its law ("ALAW", "ULAW") as the audio track code. The pointers stay
// valid until the release.
ZERC_EXTERN_C ZERC_API ZRESULT ViewWhileRec_GetTrackCI(void* handle, const uint8_t** videoConfig, uint32_t* videoLength,
                                                       uint32_t* videoCode, uint16_t* width, uint16_t* height,
                                                       const uint8_t** audioConfig, uint32_t* audioLength,
                                                       uint32_t* audioCode);
ZERC_EXTERN_C ZERC_API uint32_t ViewWhileRec_IsEncrypted(void* handle);
// 16-byte AES-128 key of the recording's encrypted tracks; any other length gives 0x80000003.
ZERC_EXTERN_C ZERC_API ZRESULT ViewWhileRec_SetDecryptionKey(void* handle, const uint8_t* key, uint32_t length);

ZERC_API ZRESULT ViewWhileRecInit(void** handle, const boost::filesystem::path& path);
ZERC_EXTERN_C ZERC_API bool ToBool(uint8_t value);
