#pragma once
// Recording into a location: the location handle, its caller records and the exported recording entries.
// A caller opens one location per recorded stream on a database handle, sets its options, feeds packets of
// up to twelve tracks and closes it; the recorder behind the handle writes media files and their rows into
// <storage root>/<YYYY-MM-DD>/<location folder>.

#include "MediaPacket.h"
#include "ZercStatus.h"
#include "ZercTime.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct t_zerc_db_handle;
namespace KRVN { namespace SDK { namespace Zerc { class CLocationImpl; } } }

// Open-record flags.
#define ZERC_LOC_OPEN_RECORDING 1u
#define ZERC_LOC_OPEN_SEAMLESS 4u

// Warnings of packet input: nothing was done and nothing failed.
#define S_ZERC_PACKET_IGNORED ((ZRESULT)0x00431101)
#define S_ZERC_STORAGE_FAILED_AGAIN ((ZRESULT)0x00431103)
#define S_ZERC_RECORDING_FAILED_AGAIN ((ZRESULT)0x00431104)
#define S_ZERC_COMPOSER_FAILED_AGAIN ((ZRESULT)0x00431105)

// Recording options of Zerc_SetLocRecordingOption.
enum EZERC_LOC_RECORDING_OPTION {
    eZercLocOptCloseFileCallback = 1,
    eZercLocOptAuthenticity = 2,
    eZercLocOptRuleBox = 3,
    eZercLocOptJsRuBox = 4,
    eZercLocOptEncryption = 5,
};
#define ZERC_BOX_TYPE_RULE 0x656C7572u
#define ZERC_BOX_TYPE_JSRU 0x7552736Au

// Track values of packet input; the bit position is the recorder's track slot and the composer's stream.
enum EZERC_TRACK_TYPE : uint32_t {
    eZercTrackMainVideo = 1,
    eZercTrackAudio1 = 2, eZercTrackAudio2 = 4, eZercTrackAudio3 = 8, eZercTrackAudio4 = 16,
    eZercTrackVideo2 = 32, eZercTrackVideo3 = 64, eZercTrackVideo4 = 128,
    eZercTrackIVA1 = 256, eZercTrackIVA2 = 512, eZercTrackIVA3 = 1024, eZercTrackIVA4 = 2048,
};

extern "C" {

typedef struct TZERC_LOC_OPENOPT {
    uint16_t wSize;               // 1104
    char szLocation[65];          // "Loc" + location name; byte 66 must be 0
    char szFriendlyName[1025];    // byte 1091 must be 0
    uint32_t dwFlags;             // ZERC_LOC_OPEN_*
    uint32_t dwReserved;
    uint8_t byReserved[4];
} TZERC_LOC_OPENOPT;

typedef struct TZERC_TIMEINTERVAL_INFO {
    uint16_t wSize;               // 32
    const char* pszName;
    const uint32_t* pdwStatus;
    const char* pszMeta;
} TZERC_TIMEINTERVAL_INFO;

typedef struct TZERC_REC_PACKET {
    uint16_t wSize;               // 48
    const _TMediaDataPacketInfoV3* ptPacket;
    const TZERC_TIMEPOINT_TZDS* ptRecordTime;
    uint8_t byReserved[16];
    const TZERC_TIMEINTERVAL_INFO* ptIntervalInfo;
} TZERC_REC_PACKET;

// The zone fields of a TZERC_TIMEPOINT_TZDS (its bytes 8 to 19).
typedef struct TZERC_ZONE_FIELDS {
    uint16_t wTimeZoneIndex;
    uint16_t wDaylightSavingHours;
    int32_t nTimeZoneOffset;
    int16_t sDaylightSavingOffset;
    uint8_t bOffsetFormGiven;
    uint8_t byReserved;
} TZERC_ZONE_FIELDS;

#pragma pack(push, 4)
typedef struct TZERC_FILE_INFO {
    uint16_t wSize;               // 576
    char szPath[514];
    TZERC_TIMEPOINT tRecordStart;
    TZERC_TIMEPOINT tRecordEnd;
    TZERC_ZONE_FIELDS tRecordZone;
    TZERC_TIMEPOINT tCameraStart;
    TZERC_TIMEPOINT tCameraEnd;
    TZERC_ZONE_FIELDS tCameraZone;
    uint32_t dwFileSize;
} TZERC_FILE_INFO;
#pragma pack(pop)

typedef struct TZERC_FRAME_AUTH_INFO {
    uint16_t wSize;               // 16
    const char* pszText;
} TZERC_FRAME_AUTH_INFO;

typedef struct TZERC_LOC_ENCRYPTOPT {
    uint16_t wSize;               // 24
    const uint8_t* pbyKey;
    uint32_t dwKeyLen;
} TZERC_LOC_ENCRYPTOPT;

typedef void (*ZercCloseFileCallback)(void* user, const TZERC_FILE_INFO* info);

} // extern "C"

static_assert(sizeof(TZERC_LOC_OPENOPT) == ZERC_SIZE_OPEN_LOCATION, "record layout");
static_assert(offsetof(TZERC_LOC_OPENOPT, dwFlags) == 1092, "record layout");
static_assert(sizeof(TZERC_REC_PACKET) == ZERC_SIZE_REC_PACKET, "record layout");
static_assert(offsetof(TZERC_REC_PACKET, ptIntervalInfo) == 40, "record layout");
static_assert(sizeof(TZERC_TIMEINTERVAL_INFO) == 32, "record layout");
static_assert(sizeof(TZERC_ZONE_FIELDS) == 12, "record layout");
static_assert(sizeof(TZERC_FILE_INFO) == ZERC_SIZE_MEDIA_FILE_ENTRY, "record layout");
static_assert(offsetof(TZERC_FILE_INFO, tRecordStart) == 516, "record layout");
static_assert(offsetof(TZERC_FILE_INFO, tCameraStart) == 544, "record layout");
static_assert(offsetof(TZERC_FILE_INFO, dwFileSize) == 572, "record layout");
static_assert(sizeof(TZERC_FRAME_AUTH_INFO) == ZERC_SIZE_FRAME_AUTH_INFO, "record layout");
static_assert(sizeof(TZERC_LOC_ENCRYPTOPT) == ZERC_SIZE_OPTION_RECORD, "record layout");

// The location handle (tag 0x2002). The reading side uses its database handle and location name.
struct t_zerc_loc_handle {
    uint32_t dwTag = ZERC_TAG_LOCATION;
    t_zerc_db_handle* pDatabase = nullptr;
    std::string strLocation;
    KRVN::SDK::Zerc::CLocationImpl* pLocationImpl = nullptr;
};

ZERC_EXTERN_C ZERC_API ZRESULT Zerc_OpenLocation(t_zerc_db_handle* database, t_zerc_loc_handle** location,
                                                 const TZERC_LOC_OPENOPT* open);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_CloseLocation(t_zerc_loc_handle** location);
// As Zerc_CloseLocation, but the composer drops what it still holds instead of writing it.
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_CloseLocationOnly(t_zerc_loc_handle** location);
// Kind 1: the storage root on which recording last failed (buffer of at least 512 bytes).
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_GetLocationInfo(t_zerc_loc_handle* location, int32_t kind, char* buffer,
                                                    uint32_t size);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_SetLocRecordingOption(t_zerc_loc_handle* location, int32_t option, void* param,
                                                          uint64_t value);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_InputOneMediaPacket(t_zerc_loc_handle* location, const TZERC_REC_PACKET* packet,
                                                        EZERC_TRACK_TYPE track);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_CloseCurrentTimeInterval(t_zerc_loc_handle* location);

ZERC_API ZRESULT CloseLocation(void** location, bool drop);
ZERC_API void ZercSetCloseFileCallback(const t_zerc_loc_handle* location, ZercCloseFileCallback callback,
                                       const void* user);
ZERC_API ZRESULT ZercSetAuthenticity(const t_zerc_loc_handle* location, const TZERC_FRAME_AUTH_INFO* info, bool on);
// Writes the friendly name into today's day databases of the location (and gives it to its recorder).
ZERC_API ZRESULT ZERC_aux_SetLocFriendlyName(const t_zerc_loc_handle* location, const std::string& locationName,
                                             const char* friendlyName);
