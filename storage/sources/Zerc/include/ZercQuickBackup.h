#pragma once
// Quick backup: copies the recordings of some locations over a span into the disc folders "DISC_%03u" of
// a backup target, file by file, oldest file first across the locations. Files wholly inside the span are
// linked (or copied) whole with their rows; files crossing an end of the span are copied packet by packet.
//
//   void* h = nullptr;
//   TZERC_QUICKBACKUP_INIT init{}; init.wSize = 560; init.dwLocCount = n; init.ptLocs = locs; ...
//   Zerc_InitQuickBackup(db, &h, &init);        // 0x80431c04: nothing to back up in the span
//   Zerc_SetQuickBackupStatusCallback(h, OnPercent, user);
//   TZERC_QUICKBACKUP_RESULT r{}; r.wSize = 24;
//   Zerc_StartQuickBackup(h, &r);               // 0x80431208 after Zerc_AbortQuickBackup
//   Zerc_ReleaseQuickBackup(&h);

#include "ZercLocation.h"
#include "ZercStatus.h"
#include "ZercTime.h"

#include <cstddef>
#include <cstdint>

struct t_zerc_db_handle;

#define ZERC_SIZE_QUICKBACKUP_RESULT 24u
#define ZERC_QUICKBACKUP_MIN_SPLIT 0x6600000ull
#define ZERC_QUICKBACKUP_DISC_MARGIN 0x3300000ull

extern "C" {

typedef struct TZERC_QUICKBACKUP_LOC {
    char szLocation[65];          // "Loc" + location name, NUL-terminated
    char szFriendlyName[1025];
} TZERC_QUICKBACKUP_LOC;

typedef struct TZERC_QUICKBACKUP_INIT {
    uint16_t wSize;               // 560
    uint8_t byReserved[2];
    uint32_t dwLocCount;
    const TZERC_QUICKBACKUP_LOC* ptLocs;
    char szTargetPath[516];       // an existing folder, NUL-terminated
    TZERC_TIMEPOINT tStart;       // local time
    TZERC_TIMEPOINT tEnd;         // local time
    uint8_t byReserved2[4];
    uint64_t qwSplitSize;         // 0: one disc; else at least 0x6600000
} TZERC_QUICKBACKUP_INIT;

typedef struct TZERC_QUICKBACKUP_RESULT {
    uint16_t wSize;               // 24
    uint8_t byReserved[2];
    TZERC_TIMEPOINT_TZDS tPosition; // how far the backup came
} TZERC_QUICKBACKUP_RESULT;

typedef void (*ZercQuickBackupStatusCallback)(void* user, long percentage);
typedef void (*ZercQuickBackupFailedCallback)(void* user, const char* path, uint32_t status);

} // extern "C"

static_assert(sizeof(TZERC_QUICKBACKUP_LOC) == 1090, "record layout");
static_assert(sizeof(TZERC_QUICKBACKUP_INIT) == ZERC_SIZE_QUICK_BACKUP, "record layout");
static_assert(offsetof(TZERC_QUICKBACKUP_INIT, ptLocs) == 8 && offsetof(TZERC_QUICKBACKUP_INIT, szTargetPath) == 16 &&
                  offsetof(TZERC_QUICKBACKUP_INIT, tStart) == 532 && offsetof(TZERC_QUICKBACKUP_INIT, tEnd) == 540 &&
                  offsetof(TZERC_QUICKBACKUP_INIT, qwSplitSize) == 552,
              "record layout");
static_assert(sizeof(TZERC_QUICKBACKUP_RESULT) == ZERC_SIZE_QUICKBACKUP_RESULT, "record layout");

ZERC_EXTERN_C ZERC_API ZRESULT Zerc_InitQuickBackup(t_zerc_db_handle* db, void** handle,
                                                    const TZERC_QUICKBACKUP_INIT* init);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_StartQuickBackup(void* handle, TZERC_QUICKBACKUP_RESULT* result);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_AbortQuickBackup(void* handle);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_SetQuickBackupStatusCallback(void* handle, ZercQuickBackupStatusCallback callback,
                                                                 void* user);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_SetQuickBackupFailedCallback(void* handle, ZercQuickBackupFailedCallback callback,
                                                                 void* user);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_ReleaseQuickBackup(void** handle);
