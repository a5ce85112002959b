#pragma once
// Status codes, handle tags, caller-record sizes and the handle test shared by every part of libZerc
// (and by the writer build inside libQuillon2), plus the GLib log helpers and the exception that
// carries a status through the recording path.
//
// A status is a 32-bit value returned zero-extended in a signed 64-bit integer. 0 is success; a status
// is a failure when bit 31 is set and bits 32-63 are clear. The one value with high bits set is the
// all-ones answer of TARVIK_CheckHandle for an expected tag of 0 (and the writer's -1 "bad argument").

#include <stdint.h>

#if defined(__GNUC__)
#define ZERC_API __attribute__((visibility("default")))
#else
#define ZERC_API
#endif

#ifdef __cplusplus
#define ZERC_EXTERN_C extern "C"
#else
#define ZERC_EXTERN_C
#endif

typedef int64_t ZRESULT;

#define ZERC_OK ((ZRESULT)0)
/* Failure test used everywhere in the library: bit 31 set, nothing above it. */
#define ZERC_FAILED(sc) ((((uint64_t)(sc)) & 0xFFFFFFFF80000000ULL) == 0x80000000ULL)
#define ZERC_SUCCEEDED(sc) (!ZERC_FAILED(sc))
#define ZERC_ALL_ONES ((ZRESULT)-1)

/* ---- generic codes (facility 0x00) ---- */
#define ERR_INVALID_HANDLE ((ZRESULT)0x80000001)
#define ERR_OUT_OF_MEMORY ((ZRESULT)0x80000002)      /* ISO media writer */
#define ERR_INVALID_ARG ((ZRESULT)0x80000003)
#define ERR_NOT_IMPLEMENT ((ZRESULT)0x80000004)
#define ERR_UNSUPPORTED_VERSION ((ZRESULT)0x80000005) /* ISO media writer version word */

/* ---- storage engine, 0x8043AAnn ---- */
/* area 0x11: paths, files and options */
#define E_ZERC_CREATE_DB_FILE ((ZRESULT)0x80431101)
#define E_ZERC_FILE_EXCEPTION ((ZRESULT)0x80431107)
#define E_ZERC_SINGLE_STORAGE_MODE ((ZRESULT)0x80431108)
#define E_ZERC_IMPORT_CHECK_0A ((ZRESULT)0x8043110a)
#define E_ZERC_IMPORT_CHECK_0B ((ZRESULT)0x8043110b)
#define E_ZERC_TEMPLATE_MISSING ((ZRESULT)0x8043110d)
#define E_ZERC_IMPORT_CHECK_0E ((ZRESULT)0x8043110e)
#define E_ZERC_PATH_TOO_LONG ((ZRESULT)0x8043110f)
#define E_ZERC_STORAGE_NOT_FOLDER ((ZRESULT)0x80431110)
#define E_ZERC_DELETE_PATH_NOT_FOLDER ((ZRESULT)0x80431111)
#define E_ZERC_FILE_COPY ((ZRESULT)0x80431114)
/* a media file that is no regular file (a FIFO, a device, a folder): refused before a read could block */
#define E_ZERC_NOT_REGULAR_FILE ((ZRESULT)0x80431115)
/* area 0x12: handles, records and the database module */
#define E_ZERC_NOT_NULL_HANDLE ((ZRESULT)0x80431201)
#define E_ZERC_INCOMPATIBLE_STRUCT ((ZRESULT)0x80431202)
#define E_ZERC_DBMS_KIND ((ZRESULT)0x80431203)
#define E_ZERC_INTERFACE_VERSION ((ZRESULT)0x80431204)
#define E_ZERC_NULL_DELETE_PATH ((ZRESULT)0x80431205)
#define E_ZERC_DBMS_LOAD ((ZRESULT)0x80431206)
#define E_ZERC_DBMS_ENTRY ((ZRESULT)0x80431207)
#define E_ZERC_USER_ABORT ((ZRESULT)0x80431208)
/* area 0x14: day-database schema */
#define E_ZERC_CREATE_TABLE_MEDIAFILEDISKMAP ((ZRESULT)0x80431403)
#define E_ZERC_CREATE_TABLE_TIMEINTERVAL ((ZRESULT)0x80431406)
#define E_ZERC_CREATE_TABLE_EVENT ((ZRESULT)0x80431407)
#define E_ZERC_SYNC_MODE ((ZRESULT)0x8043140b)
#define E_ZERC_CREATE_INDEX_1 ((ZRESULT)0x80431415)
#define E_ZERC_CREATE_INDEX_2 ((ZRESULT)0x80431416)
#define E_ZERC_CREATE_INDEX_3 ((ZRESULT)0x80431417)
#define E_ZERC_CREATE_INDEX_4 ((ZRESULT)0x80431418)
#define E_ZERC_CREATE_INDEX_5 ((ZRESULT)0x80431419)
#define E_ZERC_CREATE_TABLE_INFO ((ZRESULT)0x8043141c)
/* area 0x15: locations and their names */
#define E_ZERC_LOC_NAME_UNTERMINATED ((ZRESULT)0x80431501)
#define E_ZERC_LOC_PATH_UNTERMINATED ((ZRESULT)0x80431502)
#define E_ZERC_LOC_NAME_EMPTY ((ZRESULT)0x80431503)
#define E_ZERC_NAME_BUFFER_TOO_SMALL ((ZRESULT)0x8043150a)
#define E_ZERC_NO_FRIENDLY_NAME ((ZRESULT)0x8043150c)
#define E_ZERC_FRIENDLY_NAME_TOO_LONG ((ZRESULT)0x8043150d)
#define E_ZERC_NO_TODAY_DB ((ZRESULT)0x8043150e)
#define E_ZERC_WRITE_FRIENDLY_NAME ((ZRESULT)0x80431510)
#define E_ZERC_INTERVAL_TEXT_TOO_LONG ((ZRESULT)0x80431512)
#define E_ZERC_UPDATE_INTERVAL ((ZRESULT)0x80431513)
/* area 0x16: storage provider */
#define E_ZERC_DB_ACCESS ((ZRESULT)0x80431601)
#define E_ZERC_STORAGE_EXISTS ((ZRESULT)0x80431602)
#define E_ZERC_STORAGE_NOT_LISTED ((ZRESULT)0x80431603)
#define E_ZERC_NO_STORAGE ((ZRESULT)0x80431607)
#define E_ZERC_STORAGE_PROVIDER ((ZRESULT)0x80431609)
#define E_ZERC_STORAGE_IN_USE ((ZRESULT)0x8043160a) /* another process records into or recovers the storage */
/* area 0x17: recording input */
#define E_ZERC_INPUT_PACKET_01 ((ZRESULT)0x80431701)
#define E_ZERC_CODEC_NOT_ACCEPTED ((ZRESULT)0x80431702)
#define E_ZERC_NO_PROPER_STORAGE ((ZRESULT)0x80431704)
#define E_ZERC_LOCATION_CLOSED ((ZRESULT)0x80431706)
#define E_ZERC_TIMESTAMP_TOO_LARGE ((ZRESULT)0x8043170a)
#define E_ZERC_INPUT_PACKET_10 ((ZRESULT)0x80431710)
#define E_ZERC_INPUT_PACKET_12 ((ZRESULT)0x80431712)
/* area 0x19: queries and interval ids */
#define E_ZERC_NOT_STORAGE_PATH ((ZRESULT)0x80431901)
#define E_ZERC_NOT_FOUND ((ZRESULT)0x80431905)
#define E_ZERC_BAD_INTERVAL_ID ((ZRESULT)0x80431907)
#define E_ZERC_RESULT_PATH_TOO_LONG ((ZRESULT)0x80431908)
#define E_ZERC_UNKNOWN_STORAGE_ID ((ZRESULT)0x80431909)
/* area 0x1a: retrieval */
#define E_ZERC_END_OF_SEQUENCE ((ZRESULT)0x80431a03)
#define E_ZERC_ADV_END_OF_DATA ((ZRESULT)0x80431a09)
#define E_ZERC_READ_PACKET ((ZRESULT)0x80431a0b)
#define E_ZERC_DECRYPT_PACKET ((ZRESULT)0x80431a0c)
/* area 0x1c: quick backup */
#define E_ZERC_BACKUP_TARGET ((ZRESULT)0x80431c02)
#define E_ZERC_BACKUP_FIELD_EMPTY ((ZRESULT)0x80431c03)
#define E_ZERC_BACKUP_SETUP_04 ((ZRESULT)0x80431c04)
#define E_ZERC_BACKUP_SETUP_05 ((ZRESULT)0x80431c05)
#define E_ZERC_BACKUP_SETUP_06 ((ZRESULT)0x80431c06)
/* area 0x1d: export and import */
#define E_ZERC_EXPORT_SETUP ((ZRESULT)0x80431d02)
#define E_ZERC_EXPORT_NOTHING ((ZRESULT)0x80431d03)
#define E_ZERC_EXPORT_NOT_SET_UP ((ZRESULT)0x80431d04)
#define E_ZERC_IMPORT_PACKET_KIND ((ZRESULT)0x80431d50)
#define E_ZERC_IMPORT_LOCATION ((ZRESULT)0x80431d51)
/* area 0x22: reader of files still being recorded */
#define E_ZERC_VWR_01 ((ZRESULT)0x80432201)
#define E_ZERC_VWR_02 ((ZRESULT)0x80432202)
#define E_ZERC_VWR_03 ((ZRESULT)0x80432203)
#define E_ZERC_VWR_04 ((ZRESULT)0x80432204)
#define S_ZERC_VWR_FINISHED ((ZRESULT)0x00432101)    /* not a failure: finished and fully read */
#define S_ZERC_VWR_NOTHING_NEW ((ZRESULT)0x00432102) /* not a failure: nothing new yet */
/* area 0xf1: authenticity and frame checksum */
#define E_ZERC_AUTH_NO_TEXT ((ZRESULT)0x8043f101)
#define E_ZERC_AUTH_NO_PACKET ((ZRESULT)0x8043f102)
#define E_ZERC_AUTH_NO_EXTENSION ((ZRESULT)0x8043f103)
#define E_ZERC_AUTH_NO_DATA ((ZRESULT)0x8043f104)
#define E_ZERC_AUTH_BAD_EXTENSION ((ZRESULT)0x8043f105)
#define E_ZERC_AUTH_MISMATCH ((ZRESULT)0x8043f106)
#define E_ZERC_CHECKSUM_ENTRY ((ZRESULT)0x8043f107)
#define E_ZERC_CHECKSUM_MISMATCH ((ZRESULT)0x8043f108)

/* ---- ISO media writer, 0x8006nnnn ---- */
#define E_ISOM_NO_SAMPLE ((ZRESULT)0x80060001)      /* finish with no track holding a sample */
#define E_ISOM_SIZE_LIMIT ((ZRESULT)0x80060003)     /* size limit reached, sample dropped */
#define E_ISOM_OPEN_FILE ((ZRESULT)0x80060004)      /* file cannot be opened / created / is not empty */
#define E_ISOM_WRITE ((ZRESULT)0x80060005)          /* a write or seek failed */
#define E_ISOM_NO_TRACK ((ZRESULT)0x80060008)       /* no enabled track for the sample */
#define E_ISOM_EMPTY_SAMPLE ((ZRESULT)0x80060009)   /* sample record without payload */
#define E_ISOM_NO_FILE ((ZRESULT)0x8006000A)        /* no file open */
#define E_ISOM_FIRST_NOT_SYNC ((ZRESULT)0x8006000B) /* first piece of a track not a sync piece */
#define E_ISOM_BAD_ARG ZERC_ALL_ONES

/* ---- recording-file composer, 0x8051nnnn ---- */
#define S_AVCOMPOSER_NOTHING_TO_FINISH ((ZRESULT)0x00510001)
#define E_AVCOMPOSER_CODEC ((ZRESULT)0x80510201)
#define E_AVCOMPOSER_TIMESTAMP ((ZRESULT)0x80510203)
#define E_AVCOMPOSER_PARSE_CI ((ZRESULT)0x80510204)

/* ---- media-file reader packet answers ---- */
#define S_AVREADER_NO_MORE_PACKETS ((ZRESULT)0x6001)
#define S_AVREADER_AUTH_MISSING ((ZRESULT)0x6002)
#define S_AVREADER_AUTH_MISMATCH ((ZRESULT)0x6003)

/* ---- handle tags: first u32 of every handle record ---- */
#define ZERC_TAG_DB_HANDLE 0x2001u
#define ZERC_TAG_LOCATION 0x2002u
#define ZERC_TAG_TIMEINTERVAL_QUERY 0x2003u
#define ZERC_TAG_EVENT_QUERY 0x2005u
#define ZERC_TAG_PACKET_RETRIEVAL 0x2006u
#define ZERC_TAG_LOCATION_LIST 0x200Au
#define ZERC_TAG_QUICK_BACKUP 0x200Bu
#define ZERC_TAG_FULL_TIMEINTERVAL_QUERY 0x200Cu
#define ZERC_TAG_MEDIAFILE_QUERY 0x200Du
#define ZERC_TAG_ADV_PACKET_RETRIEVAL 0x200Eu
#define ZERC_TAG_INPUT_FILE 0x200Fu
#define ZERC_TAG_FILE_RETRIEVER 0x2010u
#define ZERC_TAG_METADATA_QUERY 0x2011u

/* ---- caller records: the u16 size each one must carry ---- */
#define ZERC_SIZE_INIT_DATABASE 704
#define ZERC_SIZE_SQLITE_CRDBOPT 1036
#define ZERC_SIZE_LOCATION_RECORD 1092      /* Zerc_CreateLocation, Zerc_QueryLocationListNext */
#define ZERC_SIZE_OPEN_LOCATION 1104
#define ZERC_SIZE_REC_PACKET 48
#define ZERC_SIZE_INPUT_FILE_FIRST 1606
#define ZERC_SIZE_MEDIA_FILE_ENTRY 576      /* Zerc_InputFileNext, Zerc_RetrieveMediaFileInfoNext */
#define ZERC_SIZE_RETRIEVE_FILE_FIRST 88
#define ZERC_SIZE_OPTION_RECORD 24          /* option records, media-file query, backup start, ... */
#define ZERC_SIZE_FRAME_AUTH_INFO 16
#define ZERC_SIZE_DEL_PROTECTED 32
#define ZERC_SIZE_TIMEINTERVAL_RESULT 104   /* Zerc_GetLocationTimeInterval, Zerc_GetTimeIntervalNext */
#define ZERC_SIZE_EVENT_RESULT 56           /* Zerc_GetEventNext, query of Zerc_RetrievePacketFirst */
#define ZERC_SIZE_METADATA_QUERY 28
#define ZERC_SIZE_MEDIAFILE_RESULT 260
#define ZERC_SIZE_TIMEINTERVAL_QUERY 64
#define ZERC_SIZE_FULL_TIMEINTERVAL_RESULT 2160
#define ZERC_SIZE_QUICK_BACKUP 560
#define ZERC_SIZE_RETRIEVE_PACKET 112
#define ZERC_SIZE_ADV_RETRIEVE_PACKET 96
#define ZERC_SIZE_ADV_CODEC_INFO 48
#define ZERC_SIZE_DELETE_STORAGE_RUN 16
#define ZERC_SIZE_PATH_PERMISSION 6
#define ZERC_SIZE_QUERNASO_WORKING_FN 240

/* Interface version carried by the init and create-database records, and the library's own. */
#define ZERC_IFACE_VERSION_MAJOR 14
#define ZERC_IFACE_VERSION_MINOR 0

/* Handle test: NULL gives ERR_INVALID_HANDLE, an expected tag of 0 gives all ones, a first u32 other
 * than the expected tag gives ERR_INVALID_HANDLE, otherwise 0. */
ZERC_EXTERN_C ZERC_API ZRESULT TARVIK_CheckHandle(const void* handle, uint32_t expectedTag);

/* Size test of a caller record: 0 when its leading u16 equals expectedSize, else
 * E_ZERC_INCOMPATIBLE_STRUCT. The record must not be NULL. */
ZERC_EXTERN_C ZERC_API ZRESULT ZERC_CheckRecordSize(const void* record, uint16_t expectedSize);

/* GLib logging under the domain "zerc". Levels follow GLib: 16 warning (failures), 32 message
 * (lifecycle), 128 debug. Lines are "Class::Method - text" and, for failures, " scRet: %x". */
#define ZERC_LOG_DOMAIN "zerc"
#define ZERC_LEVEL_WARNING 16
#define ZERC_LEVEL_MESSAGE 32
#define ZERC_LEVEL_DEBUG 128
ZERC_EXTERN_C ZERC_API void ZercLog(int level, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
#define ZERC_LOG_WARNING(...) ZercLog(ZERC_LEVEL_WARNING, __VA_ARGS__)
#define ZERC_LOG_MESSAGE(...) ZercLog(ZERC_LEVEL_MESSAGE, __VA_ARGS__)
#define ZERC_LOG_DEBUG(...) ZercLog(ZERC_LEVEL_DEBUG, __VA_ARGS__)
/* Failure line: "<where> - <text> scRet: <status in %x>" at warning level. */
ZERC_EXTERN_C ZERC_API void ZercLogStatus(const char* where, const char* text, ZRESULT status);

#ifdef __cplusplus
#include <exception>
#include <string>

namespace Zerc {

// Failure on the recording path: carries the status and where it was raised. Interface functions catch
// it and return status().
class CZercException : public std::exception {
public:
    CZercException(ZRESULT status, const char* file, int line, std::string message = std::string());
    ZRESULT status() const noexcept { return m_status; }
    const char* file() const noexcept { return m_file; }
    int line() const noexcept { return m_line; }
    const std::string& message() const noexcept { return m_message; }
    // "<message> (scRet=0x<16 hex digits> <file>=<line>)"
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    ZRESULT m_status;
    const char* m_file;
    int m_line;
    std::string m_message;
    std::string m_what;
};

// Status of a caught exception: a CZercException gives its status, anything else `fallback`.
ZRESULT StatusOfCurrentException(ZRESULT fallback) noexcept;

// The boundary of an exported entry: whatever `body` throws becomes E_ZERC_FILE_EXCEPTION and a warning naming
// `entry`, so that no exception crosses the C interface.
template <class F>
ZRESULT Guarded(const char* entry, F&& body)
{
    try {
        return body();
    } catch (const std::exception& e) {
        ZERC_LOG_WARNING("%s - got std::exception: %s", entry, e.what());
        return E_ZERC_FILE_EXCEPTION;
    } catch (...) {
        ZERC_LOG_WARNING("%s - got exception", entry);
        return E_ZERC_FILE_EXCEPTION;
    }
}

}  // namespace Zerc

#define ZERC_THROW(status) throw ::Zerc::CZercException((status), __FILE__, __LINE__)
#define ZERC_THROW_MSG(status, msg) throw ::Zerc::CZercException((status), __FILE__, __LINE__, (msg))
#endif
