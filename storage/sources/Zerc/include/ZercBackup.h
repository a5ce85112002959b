#pragma once
// Backup of recordings. The exporter reads several locations of a database over a span (or around their
// events) and hands their packets out one location after another; the importer writes such packets into
// numbered disc folders "DISC_%03u" of a backup target, each a recording storage of its own, and starts
// every location on a new disc with its last key frame.
//
//   CExporter* e = CExporter::FactoryCreate();
//   CImporter* i = CImporter::FactoryCreate();
//   e->Init(db, entries, nullptr, OnExport, user);             // 0x80431d03: nothing to export
//   i->Init(target, "", nullptr, nullptr, friendlyNames, 0);  // split size 0: one disc
//   t_export_packet p;
//   while (e->GetPacket(&p) == 0) i->InputPacket(&p);
//   CImporter::FactoryRelease(i); CExporter::FactoryRelease(e);

#include "MediaPacket.h"
#include "ZercLocation.h"
#include "ZercStatus.h"
#include "ZercTime.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct t_zerc_db_handle;

namespace KRVN { namespace ZERC {

#define ZERC_SIZE_EXPORT_INIT_V3 134u
#define ZERC_SIZE_FRIENDLY_NAME_INFO 1092u
#define ZERC_EXPORT_MAX_EVENT_TYPES 64u

struct t_zerc_export_init_info {
    std::string location;  // "Loc" + name, as Zerc_OpenLocation takes it
    std::string start;     // "YYYY-MM-DD HH:MM:SS[.fff]"
    std::string end;
};

struct t_zerc_export_init_info_v2 {
    std::string location;
    std::string start;
    std::string end;
    uint8_t localTime = 0;  // start and end are local times of the recorded zone
};

#pragma pack(push, 1)
struct t_zerc_export_init_info_v3 {
    uint16_t wSize;         // 134
    char szLocation[65];
    char szStart[33];
    char szEnd[33];
    uint8_t bLocalTime;
};

struct t_friendly_name_info {
    uint16_t wSize;         // 1092
    char szLocation[65];
    char szFriendlyName[1025];
};
#pragma pack(pop)
static_assert(sizeof(t_zerc_export_init_info_v3) == ZERC_SIZE_EXPORT_INIT_V3, "record layout");
static_assert(offsetof(t_zerc_export_init_info_v3, szStart) == 67 && offsetof(t_zerc_export_init_info_v3, szEnd) == 100,
              "record layout");
static_assert(sizeof(t_friendly_name_info) == ZERC_SIZE_FRIENDLY_NAME_INFO, "record layout");

// Windows around events: every event of one of the types (low 16 bits, at most 64 types) gives the
// stretch from `before` seconds before it to `after` seconds after it.
struct TEXPORT_EVENT_COND {
    uint32_t before = 0;
    uint32_t after = 0;
    std::vector<uint32_t> types;
};

enum e_export_status {
    eExportLocationBegin = 1,  // text: location, data: its byte size (uint64_t*)
    eExportLocationEnd = 2,    // text: location, data: NULL
    eExportProgress = 3,       // text: "ALL" or the location, data: the percentage (uint8_t*)
    eExportNoData = 4,         // text: "ALL", data: NULL
};
enum e_import_status {
    eImportNone = 0,           // the importer reports nothing through its callback
};

typedef void (*ExportStatusCallback)(void* user, long reserved, const char* text, e_export_status status, void* data,
                                     void* second);
typedef void (*ImportStatusCallback)(void* user, long reserved, const char* text, e_import_status status, void* data,
                                     void* second);

// One packet as the exporter hands it out (144 bytes). The media packet stays the exporter's: it is valid
// until the next GetPacket or release; a caller keeping it takes a reference (or a copy).
struct t_export_packet {
    uint32_t dwReserved0;
    uint32_t dwPacketLength;      // header + payload + extension + 4
    uint32_t dwZero;
    uint32_t dwExtensionLength;
    uint32_t dwHeaderAndExtension;
    TZERC_TIMEPOINT_TZDS tCameraTime;
    TZERC_TIMEPOINT_TZDS tRecordTime;
    char szLocation[64];          // NUL-padded, not terminated for a name of 64 characters
    uint8_t byReserved124;
    uint8_t bNewSegment;          // the packet starts a new stretch of recording
    uint8_t byReserved126[2];
    uint32_t dwCodec;
    uint32_t dwReserved132;
    _TMediaDataPacketInfoV3* ptPacket;
};
static_assert(sizeof(t_export_packet) == 144, "record layout");
static_assert(offsetof(t_export_packet, tCameraTime) == 20 && offsetof(t_export_packet, tRecordTime) == 40 &&
                  offsetof(t_export_packet, szLocation) == 60 && offsetof(t_export_packet, bNewSegment) == 125 &&
                  offsetof(t_export_packet, dwCodec) == 128 && offsetof(t_export_packet, ptPacket) == 136,
              "record layout");

class CExporterImp;
class CImporterImp;

class ZERC_API CExporter {
public:
    static CExporter* FactoryCreate();
    static long long FactoryRelease(CExporter* exporter);
    CExporter();
    ~CExporter();
    CExporter(const CExporter&) = delete;
    CExporter& operator=(const CExporter&) = delete;

    long long Release();
    long long Init(void* db, const std::vector<t_zerc_export_init_info>& entries, TEXPORT_EVENT_COND* condition,
                   ExportStatusCallback callback, void* user);
    long long Init(void* db, const std::vector<t_zerc_export_init_info_v2>& entries, TEXPORT_EVENT_COND* condition,
                   ExportStatusCallback callback, void* user);
    long long Init(void* db, const t_zerc_export_init_info_v3* entries, unsigned count, TEXPORT_EVENT_COND* condition,
                   ExportStatusCallback callback, void* user);
    long long GetPacket(t_export_packet* packet);
    long long GetTotalSize(unsigned long long* size);
    long long GetCurrentSize(unsigned long long* size);
    std::string GetStartTime(const std::string& location);
    std::string GetEndTime(const std::string& location);

private:
    CExporterImp* m_pImp = nullptr;
};

class ZERC_API CImporter {
public:
    static CImporter* FactoryCreate();
    static long long FactoryRelease(CImporter* importer);
    CImporter();
    ~CImporter();
    CImporter(const CImporter&) = delete;
    CImporter& operator=(const CImporter&) = delete;

    long long Release();
    long long Init(const std::string& path, const std::string& second, ImportStatusCallback callback, void* user,
                   std::map<std::string, std::string>& friendlyNames, unsigned long long splitSize);
    long long Init(const char* path, const char* second, ImportStatusCallback callback, void* user,
                   t_friendly_name_info* names, unsigned count, unsigned long long splitSize);
    long long SetJsonRulesResponse(const std::string& location, const std::string& response);
    long long InputPacket(const t_export_packet* packet);
    long long GetPath(std::string& path);
    long long GetSplitSize(unsigned long long* size);
    static long long GetMinDiskSize(unsigned long long* size);
    static long long Check(const std::string& path, const std::string& name);
    static long long Check(const char* path, const char* name);

private:
    CImporterImp* m_pImp = nullptr;
};

// Shorter names first, then bytewise.
ZERC_API bool LocNameGreater(const char* a, const char* b);

}} // namespace KRVN::ZERC
