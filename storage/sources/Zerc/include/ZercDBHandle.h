#pragma once
// The database handle: the root object of the library, made by Zerc_InitDatabase. It carries the
// loaded database module and its function table, the folder of the library's own databases and the
// recording options. The administration functions fill it; the database utilities read it.

#include "QUERNA_SQLite.h"
#include "ZercStatus.h"

#include <string>

namespace KRVN { namespace SDK { namespace Zerc {
class CStorageProviderImpl;
namespace Utility { class CReadConnectionPool; class CFolderListCache; class CDaySpanCache; class CStorageListCache; }
} } }

// Flag bits of the handle (init record, offset 660).
#define ZERC_FLAG_IGNORE_MIN_RESERVED_SIZE 2u /* eZercIgnoreMinReservedSize */
#define ZERC_FLAG_BACKUP_MODE 4u

#define ZERC_DEFAULT_MAX_MEDIAFILE_KB 51200u
// The largest media file a location writes: file sizes travel as 32-bit values (the composer's byte
// count, the row's filesize, the close-file record), and the index written at the close needs room
// after the last packet. 4 GiB - 64 MiB.
#define ZERC_MAX_MEDIAFILE_KB 4128768u
#define ZERC_DEFAULT_MAX_MAIN_VIDEO_FRAMES 4096u

struct t_zerc_db_handle {
    uint32_t dwTag = ZERC_TAG_DB_HANDLE;           // first word: the handle tag 0x2001
    bool bCheckExistingDB = true;                  // check and upgrade existing day databases
    bool bSingleStorageMode = false;               // no storage provider
    uint32_t dwFlags = 0;                          // ZERC_FLAG_*
    std::string strStoragesDBPath;                 // folder that holds "ZercDB"; empty = current folder
    std::string strSingleStoragePath;              // at most 512 characters
    uint32_t dwRecGroupID = 0;                     // 0 = every storage
    TQUERNASO_WORKING_FN tDBFunctions{};           // filled by the database module
    KRVN::SDK::Zerc::CStorageProviderImpl* pStorageProvider = nullptr; // NULL in single-storage mode
    void* hDBMSLibrary = nullptr;                  // the loaded database module
    KRVN::SDK::Zerc::Utility::CReadConnectionPool* pReadPool = nullptr; // kept read connections of the queries
    KRVN::SDK::Zerc::Utility::CFolderListCache* pFolderCache = nullptr;  // kept listings of roots and date folders
    KRVN::SDK::Zerc::Utility::CDaySpanCache* pDaySpans = nullptr;        // kept reach of day databases' intervals
    KRVN::SDK::Zerc::Utility::CStorageListCache* pStorageCache = nullptr; // kept storage rows of storages.db
    std::string strSyncStatement;                  // "" or a PRAGMA synchronous text (at most 2048)
    bool bSyncMediaFiles = true;                   // media files synced before their rows (not in sync mode OFF)
    uint32_t dwMaxMediaFileSizeKB = ZERC_DEFAULT_MAX_MEDIAFILE_KB;
    uint32_t dwMaxMainVideoFrames = ZERC_DEFAULT_MAX_MAIN_VIDEO_FRAMES;

    t_zerc_db_handle() { tDBFunctions.wSize = QUERNA_WORKING_FN_SIZE; }
};
