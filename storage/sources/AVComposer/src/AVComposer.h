#pragma once
// The recording-file composer: records one stream set (stream indexes 0-11) into a sequence of media
// files. Packets go in per stream; every stream gets its own track and, when asked, a companion "KORV"
// track that keeps each packet's camera header and extension data. The composer can rotate to a new file
// by itself when a size or duration limit is passed, asking its owner for the next path.
//
//   AVComposer* c = nullptr;
//   AVComposer_CreateHandle2(&c, ~0ull, ~0u, nullptr, nullptr);   // never rotates
//   c->StartRecording("/rec/cam1.mp4", 5);                        // companions, records, write-through
//   c->InputPacket2(0, videoPacket, &low, &high);                 // ... every packet of every stream
//   c->Flush(1);                                                  // what went in is on the disk
//   c->StopRecording(nullptr, 0);                                 // writes the movie box
//   c->Release();
//
// Both views (narrow and wide paths) reach the same object; one caller uses it from one thread at a time.
// No exception leaves it: every operation answers a status (0 success, bit 31 set failure, -1 for failures
// without a code of their own).

#include <cstdint>
#include <cwchar>

#include "MediaPacket.h"
#include "Track.h"
#include "ZercStatus.h"

// Filled by StopRecording and handed to the rotation callback. The caller sets size to 28 (the record ends
// after `written`) or 40.
struct t_quillon_close_file_info2 {
    uint16_t size;
    uint32_t fileSizeLow;
    uint64_t firstTime;  // seconds in the low word, milliseconds in the high word
    uint64_t lastTime;
    uint8_t written;     // 1 when a file was finished
    uint64_t fileSize;   // size 40 only
};
static_assert(sizeof(t_quillon_close_file_info2) == 40, "close-file info is 40 bytes");

typedef uint32_t EAVCOMPOSER_TRACK_TYPE;  // stream index 0-11

typedef long (*AVComposerCallback)(void* user, char* path, t_quillon_close_file_info2* info);
typedef long (*AVComposerCallbackW)(void* user, wchar_t* path, t_quillon_close_file_info2* info);

class AVComposer {
public:
    virtual long Release() = 0;
    virtual long StartRecording(const char* path, uint32_t flags) = 0;
    virtual long StopRecording(t_quillon_close_file_info2* info, uint8_t keepQueue) = 0;
    virtual long InputPacket(EAVCOMPOSER_TRACK_TYPE stream, _TMediaDataPacketInfoV3* packet, uint32_t* sizeLow) = 0;
    virtual long AddProprietaryBox(uint32_t type, const uint8_t* data, uint32_t length) = 0;
    virtual void SetAuthenticity(const char* text) = 0;
    virtual void SetEncryption(const t_quillon_encryption_options* options) = 0;
    virtual long InputPacket2(EAVCOMPOSER_TRACK_TYPE stream, _TMediaDataPacketInfoV3* packet, uint32_t* sizeLow,
                              uint32_t* sizeHigh) = 0;
    virtual long StartRecording(const wchar_t* path, uint32_t flags) = 0;
    // Everything given so far (the queue included) goes into the file, which goes on; sync != 0 then waits
    // for it on the disk. For a caller about to say, elsewhere, that these packets are stored.
    virtual long Flush(uint8_t sync) = 0;

protected:
    ~AVComposer() = default;  // Release destroys
};

class AVComposerW {
public:
    virtual long Release() = 0;
    virtual long StartRecording(const wchar_t* path, uint32_t flags) = 0;
    virtual long StopRecording(t_quillon_close_file_info2* info, uint8_t keepQueue) = 0;
    virtual long InputPacket(EAVCOMPOSER_TRACK_TYPE stream, _TMediaDataPacketInfoV3* packet, uint32_t* sizeLow) = 0;
    virtual long AddProprietaryBox(uint32_t type, const uint8_t* data, uint32_t length) = 0;
    virtual void SetAuthenticity(const char* text) = 0;
    virtual void SetEncryption(const t_quillon_encryption_options* options) = 0;
    virtual long InputPacket2(EAVCOMPOSER_TRACK_TYPE stream, _TMediaDataPacketInfoV3* packet, uint32_t* sizeLow,
                              uint32_t* sizeHigh) = 0;
    virtual long Flush(uint8_t sync) = 0;

protected:
    ~AVComposerW() = default;
};

// StartRecording flags.
constexpr uint32_t AVCOMPOSER_COMPANION_TRACKS = 1;  // a "KORV" track beside every stream (not for QuickTime files)
constexpr uint32_t AVCOMPOSER_NO_RECORDS = 2;        // no inline records for reading while recording
constexpr uint32_t AVCOMPOSER_WRITE_THROUGH = 4;     // packets reach the tracks at once, not at the next key frame

// Size limit in bytes, duration limit in seconds (all ones: no limit). All return 0.
ZERC_EXTERN_C ZERC_API long AVComposer_CreateHandle(AVComposer** out, uint32_t sizeLimit, uint32_t durationLimit,
                                                    AVComposerCallback callback, void* user);
ZERC_EXTERN_C ZERC_API long AVComposer_CreateHandle2(AVComposer** out, uint64_t sizeLimit, uint32_t durationLimit,
                                                     AVComposerCallback callback, void* user);
ZERC_EXTERN_C ZERC_API long AVComposer_CreateHandleW(AVComposerW** out, uint32_t sizeLimit, uint32_t durationLimit,
                                                     AVComposerCallbackW callback, void* user);
ZERC_EXTERN_C ZERC_API long AVComposer_CreateHandle2W(AVComposerW** out, uint64_t sizeLimit, uint32_t durationLimit,
                                                      AVComposerCallbackW callback, void* user);
