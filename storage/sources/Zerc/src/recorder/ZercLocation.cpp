// The exported recording entries: argument and handle checks, the two time points of a packet, and the
// boundary that turns anything thrown below into a status.

#include "CLocationImpl.h"
#include "ZercDBHandle.h"
#include "ZercDBList.h"
#include "ZercStorageLayout.h"
#include "ZercStorageProvider.h"

#include <openssl/sha.h>

#include <chrono>
#include <cstring>
#include <new>

namespace fs = boost::filesystem;
using KRVN::SDK::Zerc::CLocationImpl;

namespace {

bool AcceptedCodec(uint32_t codec)
{
    static const uint32_t accepted[] = {1, 2, 4, 8, 16, 256, 512, 1024, 4096, 8192, 16384, 32768,
                                        0x10000, 0x20000, 0x40000};
    for (uint32_t c : accepted)
        if (c == codec)
            return true;
    return false;
}

} // namespace

ZRESULT ZERC_aux_SetLocFriendlyName(const t_zerc_loc_handle* location, const std::string& locationName,
                                    const char* friendlyName)
{
    const std::string text = friendlyName ? friendlyName : "";
    if (text.size() > 1024)
        return E_ZERC_FRIENDLY_NAME_TOO_LONG;
    if (location->pLocationImpl)
        location->pLocationImpl->SetFriendlyName(text);
    const KRVN::SDK::Zerc::Utility::t_get_db_files_option option = {true, false, true, false, false};
    KRVN::SDK::Zerc::Utility::DBPathList list;
    if (ZERC_FAILED(KRVN::SDK::Zerc::Utility::GetTodayDBList(location->pDatabase, &location->pDatabase->tDBFunctions,
                                                             locationName, option, list)))
        return E_ZERC_NO_TODAY_DB;
    if (ZERC_FAILED(KRVN::SDK::Zerc::SetLocFriendlyName(&location->pDatabase->tDBFunctions, list, text)))
        return E_ZERC_WRITE_FRIENDLY_NAME;
    return ZERC_OK;
}

ZRESULT Zerc_OpenLocation(t_zerc_db_handle* database, t_zerc_loc_handle** location, const TZERC_LOC_OPENOPT* open)
{
    if (!database || !location || !open)
        return ERR_INVALID_ARG;
    if (open->wSize != ZERC_SIZE_OPEN_LOCATION)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (reinterpret_cast<const uint8_t*>(open)[66] != 0)
        return E_ZERC_LOC_NAME_UNTERMINATED;
    if (reinterpret_cast<const uint8_t*>(open)[1091] != 0)
        return E_ZERC_LOC_PATH_UNTERMINATED;
    if (*location)
        return E_ZERC_NOT_NULL_HANDLE;
    if (database->dwTag != ZERC_TAG_DB_HANDLE)
        return ERR_INVALID_HANDLE;
    t_zerc_loc_handle* handle = nullptr;
    try {
        const std::string text(open->szLocation);
        if (text.size() < 3)
            throw std::out_of_range("location text shorter than its prefix");
        const std::string name = text.substr(3);
        if (name.empty())
            return E_ZERC_LOC_NAME_EMPTY;
        // The name becomes a folder name and the prefix of "<name>-<friendly name>" folders.
        if (!KRVN::SDK::Zerc::Utility::IsUsableLocationName(name)) {
            ZERC_LOG_WARNING("ZERC_OpenLocation - invalid location name: %s", name.c_str());
            return ERR_INVALID_ARG;
        }
        // One process records into a storage: a second recorder on the same storages is refused here,
        // before it writes anything.
        if (open->dwFlags & ZERC_LOC_OPEN_RECORDING) {
            const ZRESULT owned = ZERC_StorageProvider_aux_TakeStorageLocks(database);
            if (owned != ZERC_OK) {
                ZERC_LOG_WARNING("ZERC_OpenLocation - Loc: %s not opened to record: a storage is in use by another "
                                 "process", name.c_str());
                return owned;
            }
        }
        handle = new t_zerc_loc_handle;
        handle->pDatabase = database;
        handle->strLocation = name;
        const bool seamless = (open->dwFlags & ZERC_LOC_OPEN_SEAMLESS) != 0;
        if (seamless)
            ZERC_LOG_MESSAGE("ZERC_OpenLocation - Start seamless recording Loc: %s RecGroup: %lu ", name.c_str(),
                             (unsigned long)database->dwRecGroupID);
        if (open->dwFlags & ZERC_LOC_OPEN_RECORDING)
            handle->pLocationImpl = new CLocationImpl(database, name, open->szFriendlyName, seamless);
        // A handle opened only to read, with no name of its own, leaves the stored friendly name alone:
        // writing its empty text would wipe the name every location list shows.
        const bool names = (open->dwFlags & ZERC_LOC_OPEN_RECORDING) || open->szFriendlyName[0] != '\0';
        if (names && !database->bSingleStorageMode && !(database->dwFlags & ZERC_FLAG_BACKUP_MODE))
            ZERC_aux_SetLocFriendlyName(handle, name, open->szFriendlyName);
        *location = handle;
        return ZERC_OK;
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("ZERC_OpenLocation - got std::exception: %s", e.what());
        if (handle) {
            delete handle->pLocationImpl;
            delete handle;
        }
        return ZERC_ALL_ONES;
    }
}

ZRESULT CloseLocation(void** location, bool drop)
{
    if (!location || !*location)
        return ERR_INVALID_ARG;
    t_zerc_loc_handle* handle = static_cast<t_zerc_loc_handle*>(*location);
    if (handle->dwTag != ZERC_TAG_LOCATION)
        return ERR_INVALID_HANDLE;
    // The files are closed here, where a failure to write their ends into the rows can still be told.
    const ZRESULT sc = ::Zerc::Guarded("CloseLocation", [&] {
        if (!handle->pLocationImpl)
            return ZERC_OK;
        return handle->pLocationImpl->Close(drop);
    });
    // The handle goes whatever closing its files met; closing raises nothing past the recorder.
    // A recording location's end is a state change worth a message; a handle opened only to read
    // comes and goes with every look at the recordings (each listing and playback of a reader).
    const bool recorded = handle->pLocationImpl != nullptr;
    delete handle->pLocationImpl;
    if (recorded)
        ZERC_LOG_MESSAGE("CloseLocation - delete pLocationImpl Loc: %s done", handle->strLocation.c_str());
    else
        ZERC_LOG_DEBUG("CloseLocation - read handle of Loc: %s closed", handle->strLocation.c_str());
    handle->dwTag = 0;
    delete handle;
    *location = nullptr;
    return sc;
}

ZRESULT Zerc_CloseLocation(t_zerc_loc_handle** location)
{
    return CloseLocation(reinterpret_cast<void**>(location), false);
}

ZRESULT Zerc_CloseLocationOnly(t_zerc_loc_handle** location)
{
    return CloseLocation(reinterpret_cast<void**>(location), true);
}

ZRESULT Zerc_GetLocationInfo(t_zerc_loc_handle* location, int32_t kind, char* buffer, uint32_t size)
{
    if (!location || kind != 1 || !buffer)
        return ERR_INVALID_ARG;
    // Tested although the other entries' order would not: the recorder pointer is read from the record.
    if (location->dwTag != ZERC_TAG_LOCATION)
        return ERR_INVALID_HANDLE;
    if (!location->pLocationImpl)
        return ERR_INVALID_ARG;
    return location->pLocationImpl->GetFailStorage(buffer, size);
}

void ZercSetCloseFileCallback(const t_zerc_loc_handle* location, ZercCloseFileCallback callback, const void* user)
{
    location->pLocationImpl->SetCloseFileCallback(callback, const_cast<void*>(user));
}

ZRESULT ZercSetAuthenticity(const t_zerc_loc_handle* location, const TZERC_FRAME_AUTH_INFO* info, bool on)
{
    if (on) {
        if (!info)
            return ERR_INVALID_ARG;
        if (info->wSize != ZERC_SIZE_FRAME_AUTH_INFO)
            return E_ZERC_INCOMPATIBLE_STRUCT;
        if (!info->pszText)
            return ERR_INVALID_ARG;
    }
    location->pLocationImpl->MediaFile().SetAuthenticity(on ? info->pszText : "");
    return ZERC_OK;
}

ZRESULT Zerc_SetLocRecordingOption(t_zerc_loc_handle* location, int32_t option, void* param, uint64_t value)
{
    CLocationImpl* recorder = nullptr;
    const ZRESULT check = RecorderOf(location, recorder);
    if (check != ZERC_OK)
        return check;
    if (option < eZercLocOptCloseFileCallback || option > eZercLocOptEncryption)
        return ERR_INVALID_ARG;
    return ::Zerc::Guarded("Zerc_SetLocRecordingOption", [&]() -> ZRESULT {
        switch (option) {
        case eZercLocOptCloseFileCallback:
            if (!param)
                return ERR_INVALID_ARG;
            ZercSetCloseFileCallback(location, reinterpret_cast<ZercCloseFileCallback>(param),
                                     reinterpret_cast<void*>(uintptr_t(value)));
            return ZERC_OK;
        case eZercLocOptAuthenticity:
            return ZercSetAuthenticity(location, static_cast<const TZERC_FRAME_AUTH_INFO*>(param), (value & 0xFF) != 0);
        case eZercLocOptRuleBox:
        case eZercLocOptJsRuBox: {
            const uint32_t length = uint32_t(value);
            if (length && !param)
                return ERR_INVALID_ARG;
            recorder->MediaFile().SetBox(option == eZercLocOptRuleBox ? 0 : 1, static_cast<const uint8_t*>(param), length);
            return ZERC_OK;
        }
        default: {
            const TZERC_LOC_ENCRYPTOPT* key = static_cast<const TZERC_LOC_ENCRYPTOPT*>(param);
            if (!key)
                return ERR_INVALID_ARG;
            if (key->wSize != ZERC_SIZE_OPTION_RECORD)
                return E_ZERC_INCOMPATIBLE_STRUCT;
            if (!key->pbyKey || key->dwKeyLen == 0)
                return ERR_INVALID_ARG;
            uint8_t digest[SHA_DIGEST_LENGTH];
            SHA1(key->pbyKey, key->dwKeyLen, digest);
            recorder->MediaFile().SetKey(digest);
            return ZERC_OK;
        }
        }
    });
}

ZRESULT Zerc_InputOneMediaPacket(t_zerc_loc_handle* location, const TZERC_REC_PACKET* packet, EZERC_TRACK_TYPE track)
{
    if (!location || !packet || !packet->ptPacket || !packet->ptRecordTime)
        return ERR_INVALID_ARG;
    if (packet->wSize != ZERC_SIZE_REC_PACKET)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (packet->ptIntervalInfo && packet->ptIntervalInfo->wSize != sizeof(TZERC_TIMEINTERVAL_INFO))
        return E_ZERC_INCOMPATIBLE_STRUCT;
    CLocationImpl* recorder = nullptr;
    const ZRESULT check = RecorderOf(location, recorder);
    if (check != ZERC_OK)
        return check;
    const _TMediaDataPacketInfoV3* p = packet->ptPacket;
    if (!AcceptedCodec(p->codec))
        return E_ZERC_CODEC_NOT_ACCEPTED;
    if (p->recordSize != MEDIA_PACKET_RECORD_SIZE)
        return ERR_NOT_IMPLEMENT;
    if (p->localSeconds > 0x7FFFFFFFu) {
        ZERC_LOG_WARNING("ZERC_InputOneMediaPacket - InputPacket locID: %s track: %d invalid timestamp: %lu > 0x7fffffff "
                         "timezone offser: %lu dst: %lu", location->strLocation.c_str(), int(track),
                         (unsigned long)p->localSeconds, (unsigned long)p->zoneOffset,
                         (unsigned long)p->daylightCorrection);
        return E_ZERC_TIMESTAMP_TOO_LARGE;
    }
    // Both time points carry their zone in the offset form, flagged as such: the zone blocks travel on
    // (interval rows, the close-file record) and a reader of a block without the flag decodes the zone
    // index instead (index 0 would read as UTC+12).
    TZERC_TIMEPOINT_TZDS recordTime = *packet->ptRecordTime;
    if (!recordTime.bOffsetFormGiven) {
        recordTime.nTimeZoneOffset = (48 - int32_t(recordTime.wTimeZoneIndex)) * 900;
        recordTime.sDaylightSavingOffset = int16_t(recordTime.wDaylightSavingHours * 3600);
        recordTime.bOffsetFormGiven = 1;
    }
    // The camera clock is kept in UTC like every time of the day database (the zone travels in its own
    // fields): the retrieval, the interval queries and the recovery of unfinished files all read the camera
    // columns as UTC, so local seconds here would shift windows by the zone for cameras that apply one.
    TZERC_TIMEPOINT_TZDS cameraTime{};
    cameraTime.dwSec = p->utcSeconds;
    cameraTime.dwMSec = p->milliseconds;
    cameraTime.nTimeZoneOffset = int32_t(p->zoneOffset);
    cameraTime.sDaylightSavingOffset = int16_t(-p->daylightCorrection);
    cameraTime.bOffsetFormGiven = 1;
    return ::Zerc::Guarded("Zerc_InputOneMediaPacket", [&] {
        const auto start = std::chrono::steady_clock::now();
        const ZRESULT sc = recorder->InputPacket(recordTime, cameraTime, packet, track);
        const long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
        if (ms > 1000)
            ZERC_LOG_WARNING("ZERC_InputOneMediaPacket - InputPacket locID: %s frame type: %d elapsed time: %ld ms",
                             location->strLocation.c_str(), int(p->frameType), ms);
        if (ZERC_FAILED(sc))
            ZERC_LOG_WARNING("ZERC_InputOneMediaPacket - InputPacket failed locID: %s scRet: %x",
                             location->strLocation.c_str(), unsigned(sc));
        return sc;
    });
}

ZRESULT Zerc_CloseCurrentTimeInterval(t_zerc_loc_handle* location)
{
    CLocationImpl* recorder = nullptr;
    const ZRESULT check = RecorderOf(location, recorder);
    if (check != ZERC_OK)
        return check;
    return ::Zerc::Guarded("Zerc_CloseCurrentTimeInterval", [&] { return recorder->StopRecording(); });
}
