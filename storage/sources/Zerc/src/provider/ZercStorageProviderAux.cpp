// The exported functions through which the rest of the library and the host reach the storage provider.
#include "ZercStorageProvider.h"

#include "ZercDayDB.h"
#include "ZercDiskSpace.h"
#include "ZercStorageLayout.h"

#include <boost/filesystem/operations.hpp>

using KRVN::SDK::Zerc::CStorageProviderImpl;
using KRVN::SDK::Zerc::StorageRecord;
namespace fs = boost::filesystem;
using KRVN::SDK::Zerc::Utility::IsExistingFolder;

namespace {

CStorageProviderImpl* ProviderOf(t_zerc_db_handle* handle, const char* nullLog)
{
    CStorageProviderImpl* provider = handle ? handle->pStorageProvider : nullptr;
    if (!provider && nullLog)
        ZERC_LOG_WARNING("%s - INVAILED_HANDLE: null value", nullLog);
    return provider;
}

// EnablePath and DisablePath: write, read, recycle in that order; the first failure ends it.
ZRESULT ApplyPermissions(t_zerc_db_handle* handle, const char* path, const TZERC_PATH_PERMISSION* permission,
                         bool enable)
{
    CStorageProviderImpl* provider = ProviderOf(handle, nullptr);
    if (!provider)
        return E_ZERC_STORAGE_PROVIDER;
    if (!permission)
        return ERR_INVALID_ARG;
    if (permission->wSize != ZERC_SIZE_PATH_PERMISSION)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (!path)
        return ERR_INVALID_ARG;
    ZRESULT sc = ZERC_OK;
    if (permission->byWrite)
        sc = provider->ManageStorageWrite(path, enable);
    if (sc == ZERC_OK && permission->byRead)
        sc = provider->ManageStorageRead(path, enable);
    if (sc == ZERC_OK && permission->byRecycle)
        sc = provider->ManageStorageRecycle(path, enable);
    ZERC_LOG_MESSAGE("%s storage: %s write: %d read: %d recycle: %d scRet: %x",
                     enable ? "ZERC_StorageProvider_aux_EnablePath - enable" : "ZERC_StorageProvider_aux_DisablePath - disable",
                     path, permission->byWrite, permission->byRead, permission->byRecycle, static_cast<unsigned>(sc));
    return sc;
}

ZRESULT SetReserve(t_zerc_db_handle* handle, const char* path, uint64_t bytes, const char* nullLog)
{
    CStorageProviderImpl* provider = ProviderOf(handle, nullLog);
    if (!provider)
        return E_ZERC_STORAGE_PROVIDER;
    if (!path)
        return ERR_INVALID_ARG;
    return provider->SetReserveSize(path, bytes);
}

} // namespace

ZRESULT ZERC_StartStorageProvider(t_zerc_db_handle* handle)
{
    if (!handle) {
        ZERC_LOG_WARNING("ZERC_StartStorageProvider - INVAILED_HANDLE: is NULL");
        return E_ZERC_STORAGE_PROVIDER;
    }
    if (handle->pStorageProvider) {
        ZERC_LOG_WARNING("ZERC_StartStorageProvider - INVAILED_HANDLE: already exists");
        return E_ZERC_STORAGE_PROVIDER;
    }
    handle->pStorageProvider = new CStorageProviderImpl(handle);
    return ZERC_OK;
}

ZRESULT ZERC_StopStorageProvider(t_zerc_db_handle* handle)
{
    CStorageProviderImpl* provider = ProviderOf(handle, nullptr);
    if (!provider)
        return E_ZERC_STORAGE_PROVIDER;
    delete provider;
    handle->pStorageProvider = nullptr;
    return ZERC_OK;
}

ZRESULT ZERC_StorageProvider_aux_AddPath(t_zerc_db_handle* handle, const char* path)
{
    CStorageProviderImpl* provider = ProviderOf(handle, "ZERC_StorageProvider_aux_AddPath");
    if (!provider)
        return E_ZERC_STORAGE_PROVIDER;
    if (!path)
        return ERR_INVALID_ARG;
    if (!IsExistingFolder(path))
        return E_ZERC_STORAGE_NOT_FOLDER;
    ZERC_LOG_MESSAGE("ZERC_StorageProvider_aux_AddPath - path: %s group ID: %lu", path,
                     static_cast<unsigned long>(handle->dwRecGroupID));
    return provider->AddStorage(path);
}

ZRESULT ZERC_StorageProvider_aux_RemovePath(t_zerc_db_handle* handle, const char* path)
{
    CStorageProviderImpl* provider = ProviderOf(handle, "ZERC_StorageProvider_aux_RemovePath");
    if (!provider)
        return E_ZERC_STORAGE_PROVIDER;
    if (!path)
        return ERR_INVALID_ARG;
    return provider->RemoveStorage(path);
}

ZRESULT ZERC_StorageProvider_aux_ReplacePath(t_zerc_db_handle* handle, const char* oldPath, const char* newPath)
{
    CStorageProviderImpl* provider = ProviderOf(handle, "ZERC_StorageProvider_aux_ReplacePath");
    if (!provider)
        return E_ZERC_STORAGE_PROVIDER;
    if (!oldPath || !newPath)
        return ERR_INVALID_ARG;
    if (!IsExistingFolder(newPath))
        return E_ZERC_STORAGE_NOT_FOLDER;
    return provider->ReplaceStorage(oldPath, newPath);
}

ZRESULT ZERC_StorageProvider_aux_ManagePath(t_zerc_db_handle* handle, const char* path, uint32_t operation, bool enable)
{
    CStorageProviderImpl* provider = ProviderOf(handle, nullptr);
    if (!provider)
        return E_ZERC_STORAGE_PROVIDER;
    if (!path)
        return ERR_INVALID_ARG;
    ZRESULT sc = ZERC_OK;
    switch (operation) {
    case 7: sc = provider->ManageStorageRead(path, enable); break;
    case 8: sc = provider->ManageStorageWrite(path, enable); break;
    case 9: sc = provider->ManageStorageRecycle(path, enable); break;
    default: break;
    }
    ZERC_LOG_MESSAGE("ZERC_StorageProvider_aux_ManagePath - storage: %s set: %d permission: %d scRet: %x", path,
                     static_cast<int>(operation), enable ? 1 : 0, static_cast<unsigned>(sc));
    return sc;
}

ZRESULT ZERC_StorageProvider_aux_EnablePath(t_zerc_db_handle* handle, const char* path,
                                            const TZERC_PATH_PERMISSION* permission)
{
    return ApplyPermissions(handle, path, permission, true);
}

ZRESULT ZERC_StorageProvider_aux_DisablePath(t_zerc_db_handle* handle, const char* path,
                                             const TZERC_PATH_PERMISSION* permission)
{
    return ApplyPermissions(handle, path, permission, false);
}

ZRESULT ZERC_StorageProvider_aux_RecoveryPath(t_zerc_db_handle* handle, const char* path)
{
    CStorageProviderImpl* provider = ProviderOf(handle, nullptr);
    if (!provider)
        return E_ZERC_STORAGE_PROVIDER;
    if (!path)
        return ERR_INVALID_ARG;
    if (!IsExistingFolder(path))
        return E_ZERC_STORAGE_NOT_FOLDER;
    return provider->RecoveryStorage(path);
}

ZRESULT ZERC_StorageProvider_aux_TakeStorageLocks(t_zerc_db_handle* handle)
{
    CStorageProviderImpl* provider = ProviderOf(handle, nullptr);
    return provider ? provider->TakeStorageLocks() : ZERC_OK;
}

ZRESULT ZERC_StorageProvider_aux_GetStoragePermissions(t_zerc_db_handle* handle, const char* path, uint8_t* answer)
{
    CStorageProviderImpl* provider = ProviderOf(handle, "ZERC_StorageProvider_aux_GetStoragePermissions");
    if (!provider)
        return E_ZERC_STORAGE_PROVIDER;
    if (!path || !answer)
        return ERR_INVALID_ARG;
    StorageRecord record;
    const ZRESULT sc = provider->GetStorageInfo(path, record);
    if (sc != ZERC_OK)
        return sc;
    answer[0] = record.writable ? 1 : 0;
    answer[1] = record.recyclable ? 1 : 0;
    return ZERC_OK;
}

ZRESULT ZERC_StorageProvider_aux_GetStorageStatus(t_zerc_db_handle* handle, const char* path, uint32_t* status)
{
    CStorageProviderImpl* provider = ProviderOf(handle, "ZERC_StorageProvider_aux_GetStorageStatus");
    if (!provider)
        return E_ZERC_STORAGE_PROVIDER;
    if (!path || !status)
        return ERR_INVALID_ARG;
    StorageRecord record;
    const ZRESULT sc = provider->GetStorageInfo(path, record);
    if (sc != ZERC_OK)
        return sc;
    KRVN::SDK::Zerc::Utility::DiskSpace space;
    boost::system::error_code ec;
    KRVN::SDK::Zerc::Utility::QueryDiskSpace(record.path, space, ec);
    if (ec) {
        space.available = 0;
        *status = ZERC_STORAGE_STATUS_UNKNOWN;
    } else {
        *status = space.available > record.reserveSize ? ZERC_STORAGE_STATUS_OK : ZERC_STORAGE_STATUS_FULL;
    }
    if (*status != ZERC_STORAGE_STATUS_OK)
        ZERC_LOG_WARNING("ZERC_StorageProvider_aux_GetStorageStatus - path: %s available space: %llu status: %ld", path,
                         static_cast<unsigned long long>(space.available), static_cast<long>(*status));
    return ZERC_OK;
}

ZRESULT ZERC_StorageProvider_aux_SetReserveSize(t_zerc_db_handle* handle, const char* path, uint32_t sizeKB)
{
    return SetReserve(handle, path, static_cast<uint64_t>(sizeKB) * 1024u, "ZERC_StorageProvider_aux_SetReserveSize");
}

ZRESULT ZERC_StorageProvider_aux_SetReserveSizeMB(t_zerc_db_handle* handle, const char* path, uint32_t sizeMB)
{
    return SetReserve(handle, path, static_cast<uint64_t>(sizeMB) * 1048576u, "ZERC_StorageProvider_aux_SetReserveSizeMB");
}

ZRESULT ZERC_StorageProvider_aux_SetCycleRecording(t_zerc_db_handle* handle, bool on)
{
    CStorageProviderImpl* provider = ProviderOf(handle, "ZERC_StorageProvider_aux_SetCycleRecording");
    if (!provider)
        return E_ZERC_STORAGE_PROVIDER;
    if (on)
        provider->StartRecycle();
    else
        provider->StopRecycle();
    return ZERC_OK;
}

ZRESULT ZERC_StorageProvider_aux_SetTimeBaseCycle(t_zerc_db_handle* handle, bool on)
{
    CStorageProviderImpl* provider = ProviderOf(handle, "ZERC_StorageProvider_aux_SetTimeBaseCycle");
    if (!provider)
        return E_ZERC_STORAGE_PROVIDER;
    provider->SetTimeBaseCycle(on);
    return ZERC_OK;
}

ZRESULT ZERC_StorageProvider_aux_SetMediaReserveTime(t_zerc_db_handle* handle, uint32_t seconds)
{
    CStorageProviderImpl* provider = ProviderOf(handle, "ZERC_StorageProvider_aux_SetMediaReserveTime");
    if (!provider)
        return E_ZERC_STORAGE_PROVIDER;
    ZERC_LOG_MESSAGE("CStorageProviderImpl::SetReserveTime - set reserved time: %llu",
                     static_cast<unsigned long long>(seconds));
    provider->SetMediaReserveTime(seconds);
    return ZERC_OK;
}

void ZERC_StorageProvider_aux_IncrementRecLocationCount(t_zerc_db_handle* handle)
{
    if (CStorageProviderImpl* provider = ProviderOf(handle, "ZERC_StorageProvider_aux_IncrementRecLocationCount"))
        ++provider->RecLocationCount();
}

void ZERC_StorageProvider_aux_DecrementRecLocationCount(t_zerc_db_handle* handle)
{
    if (CStorageProviderImpl* provider = ProviderOf(handle, "ZERC_StorageProvider_aux_DecrementRecLocationCount"))
        --provider->RecLocationCount();
}

ZRESULT ZERC_StorageProvider_aux_FindAvailableFolder(t_zerc_db_handle* handle, const std::string& name,
                                                     const std::string& suffix, const TZERC_TIMEPOINT_TZDS& time,
                                                     std::string& folder)
{
    folder.clear();
    CStorageProviderImpl* provider = ProviderOf(handle, "ZERC_StorageProvider_aux_FindAvailableFolder");
    if (!provider)
        return E_ZERC_STORAGE_PROVIDER;
    const std::string date =
        KRVN::SDK::Zerc::Utility::GetLocalDate(time.dwSec, time.nTimeZoneOffset, time.sDaylightSavingOffset);
    return provider->FindAvailableFolder(name, suffix, date, folder);
}

ZRESULT ZERC_StorageProvider_aux_FindAvailableFolderV2(t_zerc_db_handle* handle, const std::string& name,
                                                       const std::string& suffix, const std::string& date,
                                                       std::string& folder)
{
    folder.clear();
    CStorageProviderImpl* provider = ProviderOf(handle, "ZERC_StorageProvider_aux_FindAvailableFolderV2");
    if (!provider)
        return E_ZERC_STORAGE_PROVIDER;
    return provider->FindAvailableFolder(name, suffix, date, folder);
}

void ZERC_StorageProvider_aux_HoldRecordingDate(t_zerc_db_handle* handle, const std::string& date, bool hold)
{
    if (CStorageProviderImpl* provider = ProviderOf(handle, nullptr)) {
        if (hold)
            provider->HoldRecordingDate(date);
        else
            provider->ReleaseRecordingDate(date);
    }
}

void ZERC_StorageProvider_aux_GetStoragesForRecording(t_zerc_db_handle* handle, std::vector<std::string>& paths)
{
    if (CStorageProviderImpl* provider = ProviderOf(handle, "ZERC_StorageProvider_aux_GetStoragesForRecording"))
        provider->GetStoragesForRecording(paths);
}
