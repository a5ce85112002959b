#pragma once
// ISO base media writer: turns samples of up to eight tracks into one recording file (ftyp, mdat with
// chunks and inline view-while-recording records, vendor skip boxes, moov).
//
// The same sources build the writer inside libZerc and the older writer inside libQuillon2; the latter
// is selected with the compile definition ISOM_QUILLON2 (no placeholder box, 32-bit sizes only, no
// sample encryption, records assembled in memory, companion tracks without a sample entry).

#include <stdint.h>
#include <stdio.h>

#include "ZercStatus.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void* ISOM_HANDLE;

/* Version word accepted by ISOM_Initial: low byte 3, third byte 0, second byte at most 6. */
#define ISOM_VERSION_WORD 0x0603u

#define ISOM_BRAND_MP4 0u
#define ISOM_BRAND_3GP 1u
#define ISOM_BRAND_QT 2u

/* Initialisation record of ISOM_Initial. */
typedef struct {
    uint32_t version;       /* ISOM_VERSION_WORD */
    uint32_t mode;          /* 1: write chunks as they close */
    uint32_t brand;         /* ISOM_BRAND_* */
    const char* language;   /* three-letter ISO 639-2 code, NULL for "und" */
    uint32_t sizeLimit;     /* bytes a file may grow to */
    uint32_t clipLength;
    uint8_t assembly;       /* gather pieces of one sample before the chunk logic */
    uint8_t noViewWhileRec; /* suppress the inline records */
} ISOM_INIT_PARAM;

/* Record of ISOM_AddProprietaryBox: type in memory order (0x656C7572 lands as "rule"). */
typedef struct {
    uint32_t type;
    const void* payload;
    uint32_t length;
} ISOM_PROPRIETARY_BOX;

/* Record of ISOM_InsertEditListEntry. */
typedef struct {
    uint32_t gap;
    uint32_t fourcc;
    uint32_t reserved;
    uint32_t trackId;
    uint32_t duration;
} ISOM_EDIT_ENTRY;

/* Options of ISOM_SetOption. */
#define ISOM_OPT_PATH 0u
#define ISOM_OPT_TIME_WINDOW 1u  /* libQuillon2 only: u32 start, end, third value */
#define ISOM_OPT_GROW_LIMIT 3u
#define ISOM_OPT_SIZE_LIMIT 4u
#define ISOM_OPT_QUERY_WRITTEN 5u
#define ISOM_OPT_SIZE_LIMIT64 6u /* libZerc only */

/* Sample record header: 44 bytes, then the extra area (extraLength bytes), then (optionally) the sample.
 * Configuration record: u32 size, "CONF", fourcc, u32 track id, codec fields, codec information. */
#define ISOM_SAMPLE_HEADER_SIZE 44u

ZERC_API ZRESULT ISOM_Initial(ISOM_HANDLE* handle, const ISOM_INIT_PARAM* param);
ZERC_API ZRESULT ISOM_SetOption(ISOM_HANDLE handle, uint32_t option, const void* value);
ZERC_API ZRESULT ISOM_OpenNewFile(ISOM_HANDLE handle, const char* path);
ZERC_API ZRESULT ISOM_NewTrack(ISOM_HANDLE handle, const void* confRecord);
ZERC_API ZRESULT ISOM_AddSample(ISOM_HANDLE handle, const void* sampleRecord, uint32_t* sizeLow);
ZERC_API ZRESULT ISOM_AddSample2(ISOM_HANDLE handle, const void* sampleRecord, const void* data,
                                 uint32_t* sizeLow);
ZERC_API ZRESULT ISOM_WriteToFile(ISOM_HANDLE handle, uint32_t* sizeLow);
#ifndef ISOM_QUILLON2
/* encryption: 16-byte key identifier, or NULL */
ZERC_API ZRESULT ISOM_NewTrack2(ISOM_HANDLE handle, const void* confRecord, const void* encryption);
ZERC_API ZRESULT ISOM_AddSample3(ISOM_HANDLE handle, const void* sampleRecord, const void* data,
                                 uint32_t* sizeLow, uint32_t* sizeHigh);
ZERC_API ZRESULT ISOM_WriteToFile2(ISOM_HANDLE handle, uint32_t* sizeLow, uint32_t* sizeHigh);
/* Writes every track's pending chunk (with its inline record) and the stream's buffer to the file, which
 * stays open and goes on as before; sync != 0 then waits for the data on the disk (fdatasync). What a
 * caller has been told of is then in the file, as a reader after a crash or a power cut finds it. */
ZERC_API ZRESULT ISOM_FlushPending(ISOM_HANDLE handle, uint32_t sync);
#endif
ZERC_API ZRESULT ISOM_EndWriteToFile(ISOM_HANDLE handle, uint32_t mode);
ZERC_API ZRESULT ISOM_Reset(ISOM_HANDLE handle);
ZERC_API ZRESULT ISOM_Release(ISOM_HANDLE* handle);
ZERC_API ZRESULT ISOM_AddProprietaryBox(ISOM_HANDLE handle, const ISOM_PROPRIETARY_BOX* box);
ZERC_API ZRESULT ISOM_InsertEditListEntry(ISOM_HANDLE handle, const ISOM_EDIT_ENTRY* entry);
ZERC_API ZRESULT ISOM_GetVersionInfo(uint8_t* v0, uint8_t* v1, uint8_t* v2, uint8_t* v3);
ZERC_API ZRESULT ISOM_GetRecordingMode(ISOM_HANDLE handle);
ZERC_API ZRESULT ISOM_GetClipPeriod(ISOM_HANDLE handle, uint32_t* start, uint32_t* end);
ZERC_API ZRESULT ISOM_GetTrackSampleCnt(ISOM_HANDLE handle, uint32_t trackNo, uint32_t* count);
ZERC_API ZRESULT ISOM_GetTrackType(ISOM_HANDLE handle, uint32_t trackNo, uint32_t* fourcc);
ZERC_API ZRESULT ISOM_GetTrkOpenTime(ISOM_HANDLE handle, uint32_t trackNo, uint32_t* seconds,
                                     uint32_t* microseconds);
ZERC_API ZRESULT ISOM_WriteBox(uint32_t size, uint32_t type, FILE* file);
ZERC_API ZRESULT ISOM_WriteMoovUserDataBox(FILE* file);
ZERC_API uint32_t ISOM_QueryMoovUdtaBoxSize(void);
ZERC_API const uint8_t* ISOM_MPEG_StripVideoData(const uint8_t* data, uint32_t length);
ZERC_API uint32_t ISOM_GAMR_QueryDecSpecInfo(void);

/* Bit writer of the inline records. In libZerc it writes byte by byte to a stdio stream; in libQuillon2
 * it fills a memory buffer that the record writer then writes with one call. */
#ifndef ISOM_QUILLON2
typedef struct {
    uint8_t current;
    uint32_t count;
    FILE* file;
} H264BaseBs;
#else
typedef struct {
    uint8_t* base;     /* buffer start */
    uint32_t capacity; /* bytes */
    uint32_t cursor;   /* byte cursor */
    uint32_t bitPos;   /* bits used in the byte at the cursor */
} H264BaseBs;
ZERC_API const uint8_t* H264BsBase_GetBsBase(const H264BaseBs* bs);
#endif
ZERC_API void H264BaseBs_PutBit(H264BaseBs* bs, uint32_t value);
ZERC_API void H264BaseBs_PutBits(H264BaseBs* bs, uint32_t value, uint32_t n);
ZERC_API uint32_t H264BaseBs_PutVLCCode(H264BaseBs* bs, uint32_t value);
ZERC_API void H264BsBase_ByteAlignWithZeros(H264BaseBs* bs);
ZERC_API uint32_t H264BsBase_GetBsOffset(const H264BaseBs* bs);
ZERC_API uint32_t H264BsBase_GetBsSize(const H264BaseBs* bs);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#include <cstddef>
namespace isom {
// One piece of a sample's bytes in the caller's memory.
struct SampleSlice {
    const uint8_t* data;
    size_t length;
};
// ISOM_AddSample3 (ISOM_AddSample2 in libQuillon2) for a sample given as slices that follow each other in
// the file, so a caller that reframes a sample (start codes to length words) hands over the pieces
// instead of assembling them first. The record's size must count the slices' bytes. Not exported.
ZRESULT AddSampleSlices(ISOM_HANDLE handle, const void* sampleRecord, const SampleSlice* slices, size_t count,
                        uint32_t* sizeLow, uint32_t* sizeHigh);
}  // namespace isom
#endif
