// The media-file information entries: a file walker handed out as the handle.
#include "ZercRetrieval.h"
#include "ZercRetrievalImpl.h"

#include "ZercDBHandle.h"

#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

using KRVN::SDK::Zerc::RetrieveFile::CCurrentFileRetriever;
using KRVN::SDK::Zerc::RetrieveFile::CFileRetriever;
using KRVN::SDK::Zerc::RetrieveFile::IFileRetriever;
using KRVN::SDK::Zerc::RetrieveFile::t_retrival_file_result;

// Lets a caller walk the media files of a location through an untyped handle: First checks the
// query and creates a walker, Next fills one record per call, Close deletes the walker. The handle
// is an IFileRetriever whose tag Next and Close compare before use. The null and size checks come
// before other fields are read, and *out must be null on entry so that a live handle is not
// overwritten. Exceptions from creating or stepping a walker are turned into status codes.
ZRESULT Zerc_RetrieveMediaFileInfoFirst(t_zerc_db_handle* database, void** out, const TZERC_MEDIAFILE_INFO_QUERY* query)
{
    if (!database || !out || !query)
        return ERR_INVALID_ARG;
    if (*out)
        return E_ZERC_NOT_NULL_HANDLE;
    if (query->wSize != ZERC_SIZE_RETRIEVE_FILE_FIRST)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    if (query->szLocation[64] != 0)
        return E_ZERC_LOC_NAME_UNTERMINATED;
    if (database->dwTag != ZERC_TAG_DB_HANDLE)
        return ERR_INVALID_HANDLE;
    try {
        const std::string id(query->szLocation);
        // "Loc12" gives the name "12", and "Loc" alone gives an empty one, refused below. The
        // three characters are cut off without being compared.
        const std::string name = id.substr(3); // throws for an id shorter than "Loc"
        if (name.empty())
            return E_ZERC_LOC_NAME_EMPTY;
        const TZERC_TIMEPOINT start{query->dwStartSec, query->dwStartMSec};
        const TZERC_TIMEPOINT length{query->dwLengthSec, query->dwLengthMSec};
        // Held as IFileRetriever so that this very pointer type goes into the void handle; Next
        // and Close cast back to it.
        std::unique_ptr<IFileRetriever> walker;
        if (query->bListMode)
            walker.reset(new CCurrentFileRetriever(database, name, start, length, query->bCameraTime != 0,
                                                   query->bLocalTime != 0, false));
        else
            walker.reset(new CFileRetriever(database, name, start, length, query->bCameraTime != 0,
                                            query->bLocalTime != 0, false));
        *out = walker.release();
        return ZERC_OK;
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its handler has to stand before the
        // general one.
        return ERR_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("Zerc_RetrieveMediaFileInfoFirst - got std::exception: %s", e.what());
        return E_ZERC_FILE_EXCEPTION;
    }
}

ZRESULT Zerc_RetrieveMediaFileInfoNext(void* handle, TZERC_FILE_INFO* record)
{
    if (!handle || !record)
        return ERR_INVALID_ARG;
    if (record->wSize != ZERC_SIZE_MEDIA_FILE_ENTRY)
        return E_ZERC_INCOMPATIBLE_STRUCT;
    IFileRetriever* walker = static_cast<IFileRetriever*>(handle);
    if (walker->m_dwTag != ZERC_TAG_FILE_RETRIEVER)
        return ERR_INVALID_HANDLE;
    try {
        t_retrival_file_result file;
        const ZRESULT sc = walker->Next(file);
        // The end of the walk comes back this way too, and the record is then left as the caller
        // gave it.
        if (ZERC_FAILED(sc))
            return sc;
        // A path of 600 bytes is cut to 512 without a notice. The terminator goes to index n, so
        // szPath needs 513 bytes.
        const size_t n = std::min<size_t>(file.pathname.size(), 512);
        std::memcpy(record->szPath, file.pathname.data(), n);
        record->szPath[n] = 0;
        record->tRecordStart = file.record.tStart;
        record->tRecordEnd = file.record.tEnd;
        record->tRecordZone = ZoneOf(file.record);
        record->tCameraStart = file.camera.tStart;
        record->tCameraEnd = file.camera.tEnd;
        record->tCameraZone = ZoneOf(file.camera);
        record->dwFileSize = file.fileSize;
        return ZERC_OK;
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("Zerc_RetrieveMediaFileInfoNext - got std::exception: %s", e.what());
        return E_ZERC_FILE_EXCEPTION;
    }
}

// Takes the address of the handle so that the caller's variable can be cleared. A second call on
// the same variable finds null and gives ERR_INVALID_HANDLE.
ZRESULT Zerc_RetrieveMediaFileInfoClose(void** handle)
{
    if (!handle)
        return ERR_INVALID_ARG;
    IFileRetriever* walker = static_cast<IFileRetriever*>(*handle);
    if (!walker || walker->m_dwTag != ZERC_TAG_FILE_RETRIEVER)
        return ERR_INVALID_HANDLE;
    walker->m_dwTag = 0;
    delete walker;
    *handle = nullptr;
    return ZERC_OK;
}
