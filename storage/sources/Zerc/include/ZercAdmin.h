#pragma once
// Administration interface of the database handle: creation and release, paths, sync mode and options,
// storage management (forwarded to the storage provider), disk sizes, and deletion of a location's or a
// storage's recordings. All functions return a status.

#include "ZercDBHandle.h"
#include "ZercStatus.h"

#include <boost/filesystem/path.hpp>

#include <stddef.h>
#include <stdint.h>

// Init record of Zerc_InitDatabase (704 bytes).
typedef struct TZERC_INIT_DATABASE {
    uint16_t wSize;                 // 704
    uint16_t wVersion[4];           // major 14, minor 0, two words only logged
    char szSingleStoragePath[646];  // terminated; read only in single-storage mode, at most 512 characters
    uint32_t dwReserved656;
    uint32_t dwFlags;               // ZERC_FLAG_*
    uint32_t dwReserved664;
    uint8_t bySingleStorageMode;    // nonzero: no storage provider
    uint32_t dwRecGroupID;          // 0 = every storage
    const uint8_t* pbCheckExistingDB;     // NULL keeps "check"
    const uint32_t* pdwMaxMediaFileSizeKB; // NULL keeps 51200
    const uint32_t* pdwMaxMainVideoFrames; // NULL keeps 4096
} TZERC_INIT_DATABASE;
static_assert(sizeof(TZERC_INIT_DATABASE) == ZERC_SIZE_INIT_DATABASE, "record layout");
static_assert(offsetof(TZERC_INIT_DATABASE, dwFlags) == 660, "record layout");
static_assert(offsetof(TZERC_INIT_DATABASE, bySingleStorageMode) == 668, "record layout");
static_assert(offsetof(TZERC_INIT_DATABASE, dwRecGroupID) == 672, "record layout");
static_assert(offsetof(TZERC_INIT_DATABASE, pbCheckExistingDB) == 680, "record layout");

// Operations of Zerc_ManageStorage.
enum EZERC_MANAGE_STORAGE {
    eZercStorageAdd = 1,
    eZercStorageRemove = 2,
    eZercStorageReplace = 3,   // second argument: the new path text
    eZercStorageEnable = 4,    // second argument: TZERC_PATH_PERMISSION
    eZercStorageDisable = 5,   // second argument: TZERC_PATH_PERMISSION
    eZercStorageRecovery = 6,  // run after adding the storages, before opening any location
    eZercStorageRead = 7,      // second argument: a byte, nonzero = allow
    eZercStorageWrite = 8,     // likewise
    eZercStorageRecycle = 9    // likewise
};

// Options of Zerc_SetDBRecordingOption. For 3 and 7 the value carries the storage path text, the extra
// word the size.
enum EZERC_DB_RECORDING_OPTION {
    eZercOptReserveSizeKB = 3,
    eZercOptMediaReserveTime = 4, // seconds, at least 300
    eZercOptCycleRecording = 5,
    eZercOptTimeBaseCycle = 6,
    eZercOptReserveSizeMB = 7
};

ZERC_EXTERN_C ZERC_API ZRESULT Zerc_InitDatabase(t_zerc_db_handle** handle, const TZERC_INIT_DATABASE* init);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_ReleaseDatabase(t_zerc_db_handle** handle);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_SetStoragesDBPath(t_zerc_db_handle* handle, const char* path);
// Durability of recordings: 1 FULL and 2 NORMAL (SQLite's synchronous mode of the day databases) also
// put every media file's data and its folder entry on the disk before the row that gives the file's end
// and size is committed, and before the end of an interval that a gap ends while its file goes on; a power
// cut then loses at most the frames of the files still open since their last such point. 3 OFF skips
// both: the fastest, and a power cut can leave committed rows pointing at empty or short files, or a
// damaged day database. Without a call the handle behaves as with 1.
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_SetSyncMode(t_zerc_db_handle* handle, uint32_t mode);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_SetDBRecordingOption(t_zerc_db_handle* handle, uint32_t option, uint64_t value,
                                                         uint32_t extra);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_ManageStorage(t_zerc_db_handle* handle, uint32_t operation, const char* path,
                                                  const void* second);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetStorageStatus(t_zerc_db_handle* handle, const char* path, uint32_t* status);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_CreateLocation(t_zerc_db_handle* handle, const void* record);
// Removes every folder of the location ("Loc" + name) in every date folder of every readable storage.
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_DeleteLocation(t_zerc_db_handle* handle, const char* locationId);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_AbortDeleteLocation(t_zerc_db_handle* handle);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetLocationNumber(t_zerc_db_handle* handle, uint32_t* count);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetMinBackupDiskSize(uint64_t* size);
// Capacity and free bytes (reserved blocks included) of the volume holding `path`; all ones on failure.
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetDiskSize(const char* path, uint64_t* capacity, uint64_t* freeBytes);
// Storage deletion in two steps: take the storage out of service, then delete its date folders.
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_DeleteStorage_Mark(t_zerc_db_handle* handle, const char* path);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_DeleteStorage_Run(t_zerc_db_handle* handle, const char* path, const void* record,
                                                      void* reserved1, void* reserved2, void* reserved3);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_AbortDeleteStorage(t_zerc_db_handle* handle);
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_DeleteStorage_aux_Mark(t_zerc_db_handle* handle, const char* path);
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_DeleteStorage_aux_Run(t_zerc_db_handle* handle, const char* path, const void* record,
                                                          void* reserved1, void* reserved2, void* reserved3);
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_LogInit(void);

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {
ZRESULT AdjustPath(const char* text, boost::filesystem::path& out);
ZRESULT AdjustPath(const boost::filesystem::path& path, boost::filesystem::path& out);
// Removes the date folders of a storage root, then the root when that left it empty. 0, or all ones
// when any removal failed.
ZRESULT RemoveStorageRecFiles(const boost::filesystem::path& root);
}}}} // namespace KRVN::SDK::Zerc::Utility
