// Administration interface of the database handle.
#include "ZercAdmin.h"

#include "ZercDBModule.h"
#include "ZercDBSchema.h"
#include "ZercDayDB.h"
#include "ZercDiskSpace.h"
#include "ZercDaySpans.h"
#include "ZercFolderCache.h"
#include "ZercReadPool.h"
#include "ZercStorageCache.h"
#include "ZercStorageLayout.h"
#include "ZercStorageProvider.h"

#include <boost/filesystem/operations.hpp>

#include <sys/resource.h>

#include <algorithm>

#include <cstring>
#include <new>

namespace fs = boost::filesystem;
using namespace KRVN::SDK::Zerc;
using namespace KRVN::SDK::Zerc::Utility;

namespace {

constexpr size_t kMaxPathChars = 512;
constexpr size_t kMaxLocationIdChars = 64;
constexpr uint32_t kMinMediaReserveSeconds = 300;

ZRESULT CheckDBHandle(const t_zerc_db_handle* handle)
{
    return TARVIK_CheckHandle(handle, ZERC_TAG_DB_HANDLE);
}

// The handle checks shared by the storage calls: NULL argument, tag, single-storage mode.
ZRESULT CheckStorageCall(const t_zerc_db_handle* handle, const void* path)
{
    if (!handle || !path)
        return ERR_INVALID_ARG;
    if (CheckDBHandle(handle) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    if (handle->bSingleStorageMode)
        return E_ZERC_SINGLE_STORAGE_MODE;
    return ZERC_OK;
}

// Read connections the queries keep between calls: enough for the day databases of a year's window and
// storages.db, so that queries over windows anywhere in the year reopen no file; a file is held for at
// most a few seconds after its last read. Each kept connection holds a file descriptor (and about
// 150 KB): at most a quarter of the process's descriptors go to them.
constexpr size_t kReadPoolCapacity = 512;
constexpr std::chrono::milliseconds kReadPoolIdleLimit{3000};

size_t ReadPoolCapacity()
{
    struct rlimit files;
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return kReadPoolCapacity;
    return std::min<size_t>(kReadPoolCapacity, size_t(files.rlim_cur / 4));
}
// Listings of roots and date folders the walks keep: years of dates on a few storages. A folder changed
// within the last 3 s is listed anew each time (file systems with coarse times stamp in steps of up to
// 2 s).
constexpr size_t kFolderCacheCapacity = 8192;
constexpr std::chrono::milliseconds kFolderCacheSettle{3000};
// Spans of day databases (about 200 bytes each with the path): years of dates of a few dozen locations.
// They rely on the same settle time as the listings.
constexpr size_t kDaySpanCapacity = 16384;

void DestroyHandle(t_zerc_db_handle* handle)
{
    delete handle->pReadPool;
    handle->pReadPool = nullptr;
    delete handle->pFolderCache;
    handle->pFolderCache = nullptr;
    delete handle->pDaySpans;
    handle->pDaySpans = nullptr;
    delete handle->pStorageCache;
    handle->pStorageCache = nullptr;
    if (handle->pStorageProvider)
        ZERC_StopStorageProvider(handle);
    FreeDBMSLibrary(handle->hDBMSLibrary);
    handle->dwTag = 0;
    delete handle;
}

// The date folders directly under a root, in listing order; a listing error is logged under `where`.
std::vector<fs::path> DateFoldersOf(const fs::path& root, const char* where)
{
    std::vector<fs::path> folders;
    boost::system::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (MatchDateFormat(it->path().filename().string()) && IsExistingFolder(it->path()))
            folders.push_back(it->path());
    }
    if (ec)
        ZERC_LOG_WARNING("%s - got boost::filesystem exception: %s", where, ec.message().c_str());
    return folders;
}

} // namespace

ZRESULT Zerc_InitDatabase(t_zerc_db_handle** handleOut, const TZERC_INIT_DATABASE* init)
{
    ZERC_LOG_MESSAGE("Zerc_InitDatabase - Init Zerc Database");
    if (!handleOut || !init)
        return ERR_INVALID_ARG;
    if (*handleOut)
        return E_ZERC_NOT_NULL_HANDLE;
    if (init->wSize != ZERC_SIZE_INIT_DATABASE)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    ZERC_LOG_MESSAGE("Zerc_InitDatabase - DLL version: %u.%u.%u.%u API version: %u.%u.%u.%u", ZERC_IFACE_VERSION_MAJOR,
                     ZERC_IFACE_VERSION_MINOR, 0u, 0u, init->wVersion[0], init->wVersion[1], init->wVersion[2],
                     init->wVersion[3]);
    if (init->wVersion[0] != ZERC_IFACE_VERSION_MAJOR || init->wVersion[1] != ZERC_IFACE_VERSION_MINOR)
        return E_ZERC_INTERFACE_VERSION;

    t_zerc_db_handle* handle = new (std::nothrow) t_zerc_db_handle();
    if (!handle)
        return ERR_OUT_OF_MEMORY;
    handle->bSingleStorageMode = init->bySingleStorageMode != 0;
    handle->dwFlags = init->dwFlags;
    handle->dwRecGroupID = init->dwRecGroupID;
    if (init->pbCheckExistingDB)
        handle->bCheckExistingDB = *init->pbCheckExistingDB != 0;
    // 0 keeps the default; a size above what the files can hold is cut to that (never wrapped).
    if (init->pdwMaxMediaFileSizeKB && *init->pdwMaxMediaFileSizeKB)
        handle->dwMaxMediaFileSizeKB = *init->pdwMaxMediaFileSizeKB;
    if (handle->dwMaxMediaFileSizeKB > ZERC_MAX_MEDIAFILE_KB) {
        ZERC_LOG_WARNING("Zerc_InitDatabase - max media file size: %lu KB is above the limit of the files: %lu KB, "
                         "%lu KB is used", (unsigned long)handle->dwMaxMediaFileSizeKB,
                         (unsigned long)ZERC_MAX_MEDIAFILE_KB, (unsigned long)ZERC_MAX_MEDIAFILE_KB);
        handle->dwMaxMediaFileSizeKB = ZERC_MAX_MEDIAFILE_KB;
    }
    if (init->pdwMaxMainVideoFrames)
        handle->dwMaxMainVideoFrames = *init->pdwMaxMainVideoFrames;

    ZRESULT sc = LoadDBMSLibrary(eZercDBMS_SQLite, &handle->tDBFunctions, &handle->hDBMSLibrary);
    ZERC_LOG_MESSAGE("Zerc_InitDatabase - Load DBMS Library scRet: %x", static_cast<unsigned>(sc));
    if (sc != ZERC_OK) {
        DestroyHandle(handle);
        return sc;
    }
    handle->pReadPool = new (std::nothrow) CReadConnectionPool(&handle->tDBFunctions, ReadPoolCapacity(),
                                                                kReadPoolIdleLimit);
    handle->pFolderCache = new (std::nothrow) CFolderListCache(kFolderCacheCapacity, kFolderCacheSettle);
    handle->pDaySpans = new (std::nothrow) CDaySpanCache(kDaySpanCapacity, kFolderCacheSettle);
    handle->pStorageCache = new (std::nothrow) CStorageListCache(kFolderCacheSettle);
    if (!handle->bSingleStorageMode) {
        sc = ZERC_StartStorageProvider(handle);
        if (sc != ZERC_OK) {
            DestroyHandle(handle);
            return sc;
        }
    } else {
        // The field need not be terminated inside the record: a text that fills it is too long anyway.
        const size_t length = strnlen(init->szSingleStoragePath, sizeof init->szSingleStoragePath);
        if (length > kMaxPathChars) {
            DestroyHandle(handle);
            return E_ZERC_PATH_TOO_LONG;
        }
        handle->strSingleStoragePath.assign(init->szSingleStoragePath, length);
    }
    ZERC_LOG_MESSAGE("ZERC_InitDatabase - Init Zerc database successfully.");
    *handleOut = handle;
    return ZERC_OK;
}

ZRESULT Zerc_ReleaseDatabase(t_zerc_db_handle** handle)
{
    ZERC_LOG_MESSAGE("ZERC_ReleaseDatabase - Release ZERC Database");
    if (!handle || !*handle)
        return ERR_INVALID_ARG;
    if (CheckDBHandle(*handle) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    DestroyHandle(*handle);
    *handle = nullptr;
    ZERC_LOG_MESSAGE("ZERC_ReleaseDatabase - Release ZERC Database [DONE]");
    return ZERC_OK;
}

ZRESULT Zerc_SetStoragesDBPath(t_zerc_db_handle* handle, const char* path)
{
    if (!path || strnlen(path, kMaxPathChars + 1) > kMaxPathChars)
        return ERR_INVALID_ARG;
    if (CheckDBHandle(handle) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    handle->strStoragesDBPath = path;
    return ZERC_OK;
}

ZRESULT Zerc_SetSyncMode(t_zerc_db_handle* handle, uint32_t mode)
{
    if (CheckDBHandle(handle) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    static const char* const kStatements[] = {nullptr, "PRAGMA synchronous = FULL;", "PRAGMA synchronous = NORMAL;",
                                              "PRAGMA synchronous = OFF;"};
    if (mode < 1 || mode > 3)
        return E_ZERC_SYNC_MODE;
    handle->strSyncStatement = kStatements[mode];
    handle->bSyncMediaFiles = mode != 3;
    return ZERC_OK;
}

ZRESULT Zerc_SetDBRecordingOption(t_zerc_db_handle* handle, uint32_t option, uint64_t value, uint32_t extra)
{
    if (!handle)
        return ERR_INVALID_ARG;
    if (CheckDBHandle(handle) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    const char* path = reinterpret_cast<const char*>(static_cast<uintptr_t>(value));
    switch (option) {
    case 1:
    case 2:
        return ERR_NOT_IMPLEMENT;
    case eZercOptReserveSizeKB:
        return value == 0 ? ERR_INVALID_ARG : ZERC_StorageProvider_aux_SetReserveSize(handle, path, extra);
    case eZercOptMediaReserveTime:
        if (static_cast<uint32_t>(value) < kMinMediaReserveSeconds)
            return ERR_INVALID_ARG;
        return ZERC_StorageProvider_aux_SetMediaReserveTime(handle, static_cast<uint32_t>(value));
    case eZercOptCycleRecording:
        return ZERC_StorageProvider_aux_SetCycleRecording(handle, static_cast<uint8_t>(value) != 0);
    case eZercOptTimeBaseCycle:
        return ZERC_StorageProvider_aux_SetTimeBaseCycle(handle, static_cast<uint8_t>(value) != 0);
    case eZercOptReserveSizeMB:
        return value == 0 ? ERR_INVALID_ARG : ZERC_StorageProvider_aux_SetReserveSizeMB(handle, path, extra);
    default:
        return ERR_INVALID_ARG;
    }
}

ZRESULT Zerc_ManageStorage(t_zerc_db_handle* handle, uint32_t operation, const char* path, const void* second)
{
    if (!handle)
        return ERR_INVALID_ARG;
    if (CheckDBHandle(handle) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    if (handle->bSingleStorageMode)
        return E_ZERC_SINGLE_STORAGE_MODE;
    if ((handle->dwFlags & ZERC_FLAG_BACKUP_MODE) && operation != eZercStorageAdd) {
        ZERC_LOG_WARNING("Zerc_ManageStorage - cannot do it on backup mode");
        return ERR_NOT_IMPLEMENT;
    }
    if (!path)
        return ERR_INVALID_ARG;
    const bool needsSecond = operation == eZercStorageReplace || operation == eZercStorageEnable ||
                             operation == eZercStorageDisable || (operation >= eZercStorageRead && operation <= eZercStorageRecycle);
    if (needsSecond && !second)
        return ERR_INVALID_ARG;
    switch (operation) {
    case eZercStorageAdd:
        return ZERC_StorageProvider_aux_AddPath(handle, path);
    case eZercStorageRemove:
        return ZERC_StorageProvider_aux_RemovePath(handle, path);
    case eZercStorageReplace:
        return ZERC_StorageProvider_aux_ReplacePath(handle, path, static_cast<const char*>(second));
    case eZercStorageEnable:
        return ZERC_StorageProvider_aux_EnablePath(handle, path, static_cast<const TZERC_PATH_PERMISSION*>(second));
    case eZercStorageDisable:
        return ZERC_StorageProvider_aux_DisablePath(handle, path, static_cast<const TZERC_PATH_PERMISSION*>(second));
    case eZercStorageRecovery:
        return ZERC_StorageProvider_aux_RecoveryPath(handle, path);
    case eZercStorageRead:
    case eZercStorageWrite:
    case eZercStorageRecycle:
        return ZERC_StorageProvider_aux_ManagePath(handle, path, operation, *static_cast<const uint8_t*>(second) != 0);
    default:
        return ERR_INVALID_ARG;
    }
}

ZRESULT Zerc_GetStorageStatus(t_zerc_db_handle* handle, const char* path, uint32_t* status)
{
    if (!handle || !path || !status)
        return ERR_INVALID_ARG;
    if (CheckDBHandle(handle) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    if (!handle->pStorageProvider) {
        ZERC_LOG_WARNING("Zerc_GetStorageStatus - INVAILED_HANDLE: null value");
        return E_ZERC_STORAGE_PROVIDER;
    }
    return ZERC_StorageProvider_aux_GetStorageStatus(handle, path, status);
}

ZRESULT Zerc_CreateLocation(t_zerc_db_handle* handle, const void* record)
{
    if (!record)
        return ERR_INVALID_ARG;
    if (CheckDBHandle(handle) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    return ZERC_CheckRecordSize(record, ZERC_SIZE_LOCATION_RECORD);
}

ZRESULT Zerc_DeleteLocation(t_zerc_db_handle* handle, const char* locationId)
{
    if (!locationId || strnlen(locationId, kMaxLocationIdChars + 1) > kMaxLocationIdChars)
        return ERR_INVALID_ARG;
    if (CheckDBHandle(handle) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    // The name reaches folder paths: a short id or a name that could leave the date folder is refused.
    const std::string id = locationId;
    const size_t prefixLength = std::strlen(szLocationIdPrefix);
    if (id.size() < prefixLength || !IsUsableLocationName(id.substr(prefixLength)))
        return ERR_INVALID_ARG;
    const std::string name = id.substr(prefixLength);

    std::vector<fs::path> storages;
    GetStorageList(handle, &handle->tDBFunctions, storages);
    if (storages.empty())
        return ZERC_OK;
    ZERC_LOG_MESSAGE("ZERC_DeleteLocation - Delete Location: %s", name.c_str());
    for (const fs::path& root : storages) {
        if (!IsExistingFolder(root))
            continue;
        for (const fs::path& dateFolder : DateFoldersOf(root, "ZERC_DeleteLocation")) {
            // Collected first: removing while listing would disturb the listing.
            std::vector<fs::path> locationFolders;
            boost::system::error_code ec;
            for (fs::directory_iterator it(dateFolder, ec), end; !ec && it != end; it.increment(ec)) {
                if (IsLocationFolderName(name, it->path().filename()) && IsExistingFolder(it->path()))
                    locationFolders.push_back(it->path());
            }
            if (ec)
                ZERC_LOG_WARNING("ZERC_DeleteLocation - got boost::filesystem exception: %s", ec.message().c_str());
            for (const fs::path& folder : locationFolders) {
                uint32_t attempts = 0, failures = 0;
                RemoveAllFiles(folder, true, attempts, failures);
            }
        }
    }
    ZERC_LOG_MESSAGE("ZERC_DeleteLocation - Delete Location: %s [DONE]", name.c_str());
    return ZERC_OK;
}

ZRESULT Zerc_AbortDeleteLocation(t_zerc_db_handle*)
{
    return ERR_NOT_IMPLEMENT;
}

ZRESULT Zerc_GetLocationNumber(t_zerc_db_handle*, uint32_t*)
{
    return ERR_NOT_IMPLEMENT;
}

ZRESULT Zerc_GetMinBackupDiskSize(uint64_t* size)
{
    if (!size)
        return ERR_INVALID_ARG;
    *size = 102400;
    return ZERC_OK;
}

ZRESULT Zerc_GetDiskSize(const char* path, uint64_t* capacity, uint64_t* freeBytes)
{
    if (!path || !capacity || !freeBytes)
        return ERR_INVALID_ARG;
    DiskSpace space;
    boost::system::error_code ec;
    QueryDiskSpace(path, space, ec);
    if (ec)
        return ZERC_ALL_ONES;
    *capacity = space.capacity;
    *freeBytes = space.free;
    return ZERC_OK;
}

ZRESULT Zerc_DeleteStorage_Mark(t_zerc_db_handle* handle, const char* path)
{
    const ZRESULT sc = CheckStorageCall(handle, path);
    return sc != ZERC_OK ? sc : ZERC_DeleteStorage_aux_Mark(handle, path);
}

ZRESULT Zerc_DeleteStorage_Run(t_zerc_db_handle* handle, const char* path, const void* record, void* reserved1,
                               void* reserved2, void* reserved3)
{
    if (!record)
        return ERR_INVALID_ARG;
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    uint32_t mustBeSet = 0;
    std::memcpy(&mustBeSet, bytes + 4, sizeof mustBeSet);
    if (ZERC_CheckRecordSize(record, ZERC_SIZE_DELETE_STORAGE_RUN) != ZERC_OK || mustBeSet == 0)
        return ERR_INVALID_ARG;
    const ZRESULT check = CheckStorageCall(handle, path);
    if (check != ZERC_OK)
        return check;
    ZERC_LOG_MESSAGE("Zerc_DeleteStorage_Run - remove storage: %s [start]", path);
    const ZRESULT sc = ZERC_DeleteStorage_aux_Run(handle, path, record, reserved1, reserved2, reserved3);
    ZERC_LOG_MESSAGE("Zerc_DeleteStorage_Run - remove storage: %s [end] scRet: %x", path, static_cast<unsigned>(sc));
    return sc;
}

ZRESULT Zerc_AbortDeleteStorage(t_zerc_db_handle* handle)
{
    if (!handle)
        return ERR_INVALID_ARG;
    if (CheckDBHandle(handle) != ZERC_OK)
        return ERR_INVALID_HANDLE;
    return handle->bSingleStorageMode ? E_ZERC_SINGLE_STORAGE_MODE : ZERC_OK;
}

ZRESULT ZERC_DeleteStorage_aux_Mark(t_zerc_db_handle* handle, const char* path)
{
    return ZERC_StorageProvider_aux_RemovePath(handle, path);
}

ZRESULT ZERC_DeleteStorage_aux_Run(t_zerc_db_handle*, const char* path, const void*, void*, void*, void*)
{
    if (!path)
        return E_ZERC_NULL_DELETE_PATH;
    if (!IsExistingFolder(path))
        return E_ZERC_DELETE_PATH_NOT_FOLDER;
    return RemoveStorageRecFiles(path);
}

ZRESULT ZERC_LogInit(void)
{
    return ZERC_OK;
}

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

ZRESULT AdjustPath(const char* text, fs::path& out)
{
    out = text ? fs::path(text) : fs::path();
    return ZERC_OK;
}

ZRESULT AdjustPath(const fs::path& path, fs::path& out)
{
    out = path;
    return ZERC_OK;
}

ZRESULT RemoveStorageRecFiles(const fs::path& root)
{
    bool failed = false;
    for (const fs::path& dateFolder : DateFoldersOf(root, "RemoveStorageRecFiles")) {
        uint32_t attempts = 0, failures = 0;
        RemoveAllFiles(dateFolder, true, attempts, failures);
        failed = failed || failures != 0;
    }
    boost::system::error_code ec;
    fs::remove(root, ec); // only an empty root goes; anything else the host keeps there stays
    return failed ? ZERC_ALL_ONES : ZERC_OK;
}

}}}} // namespace KRVN::SDK::Zerc::Utility
