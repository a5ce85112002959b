#pragma once
// The media-file reader: opens a finished recording (or a foreign MP4/MOV file, or an ISO box sequence
// embedded in a larger file behind a "KRVN" trailer) and delivers its frames as packet records, forwards
// or backwards, interleaved by time, at a speed level, key frames only, from a chosen time.
//
//   AVReader* r = nullptr;
//   if (AVReader_Initial(&r, "/rec/cam1.mp4", 0) == 0) {          // 0: headers from the companion tracks
//       _TMediaDataPacketInfoV3* p;
//       while (r->GetNextPacket(&p) != 0x6001) { ... }           // p stays the reader's until the next read
//       r->Release();
//   }
//
// H.264 and HEVC samples come back in start-code form with the parameter sets in front of key frames
// that lack them; deflated JSON metadata is inflated; encrypted tracks are decrypted once SetTrackKey
// gave their key. Every failure is a status (0xFFFFFFFF, 0x6001-0x6003, 0x8043f10x), never a crash.

#include <cstdint>
#include <cwchar>

#include "MediaPacket.h"
#include "ZercStatus.h"

class AVReader {
public:
    virtual void Release() = 0;
    virtual uint32_t GetStreamFlags() = 0;  // 1 audio, 2 video, 8 metadata
    virtual uint32_t GetCreationTime() = 0;  // seconds since 1970, 0 when unset
    virtual int64_t GetDuration() = 0;       // whole seconds
    virtual uint32_t GetTrackCount() = 0;
    virtual uint32_t GetTrackFourCC(uint32_t track) = 0;
    virtual uint32_t GetTrackCodec(uint32_t track) = 0;
    virtual uint32_t GetTrackNumber(uint32_t track) = 0;
    virtual uint32_t GetTrackSampleCount(uint32_t track) = 0;
    virtual int64_t GetTrackDuration(uint32_t track) = 0;
    virtual uint32_t GetTrackWidth(uint32_t track) = 0;
    virtual uint32_t GetTrackHeight(uint32_t track) = 0;
    virtual uint32_t GetCodecConfig(uint32_t track, uint8_t** data, uint32_t* length) = 0;
    virtual uint32_t GetProprietaryBox(uint32_t fourcc, uint8_t** data, uint32_t* length) = 0;
    virtual uint32_t GetNextPacket(_TMediaDataPacketInfoV3** packet) = 0;
    virtual uint32_t GetPreviousPacket(_TMediaDataPacketInfoV3** packet) = 0;
    virtual void RemoveTrack(uint32_t track) = 0;
    virtual uint32_t SeekPercent(uint32_t percent) = 0;
    virtual uint32_t SeekPercentExact(uint32_t percent) = 0;
    virtual void Seek(uint32_t seconds, uint32_t milliseconds) = 0;
    virtual void SeekExact(uint32_t seconds, uint32_t milliseconds) = 0;
    virtual void SetSpeedLevel(uint32_t level) = 0;  // 0 normal .. 6; 4-6 skip ahead on key frames
    virtual void SetKeyFramesOnly(bool on) = 0;
    virtual void SetAuthenticityText(const char* text) = 0;
    virtual void DisableTrack(uint32_t track) = 0;
    virtual void EnableTrack(uint32_t track) = 0;
    virtual bool IsTrackEncrypted(uint32_t track) = 0;
    virtual uint32_t GetTrackKeyId(uint32_t track, uint8_t** data, uint32_t* length) = 0;
    virtual uint32_t SetTrackKey(uint32_t track, const uint8_t* key, int32_t length) = 0;

protected:
    ~AVReader() = default;  // Release destroys
};

// flags low byte 0: packet headers come from the companion tracks; otherwise they are synthesised.
// 0 and a reader in *out, 0x80000003 for a NULL out, 0xFFFFFFFF when the file cannot be read as a media file.
ZERC_EXTERN_C ZERC_API uint32_t AVReader_Initial(AVReader** out, const char* path, uint32_t flags);
ZERC_EXTERN_C ZERC_API uint32_t AVReader_InitialW(AVReader** out, const wchar_t* path, uint32_t flags);
