#pragma once
// The player's packet reader. A caller holding a location handle opens a retrieval, positions it at a
// time (UTC or local) or at an interval id, and pulls packets one at a time, forwards or backwards across
// every interval, date and storage of the location, at speeds 1-64, video only or key frames only, with
// a decryption key, and following a recording that is still being written.
//
//   void* h = nullptr;
//   Zerc_AdvRetrievePacketInit(location, &h);
//   TZERC_TIMEPOINT t{start, 0};
//   Zerc_AdvRetrievePacketSeek(h, &t, 0);
//   TZERC_ADV_RETRIEVAL_PACKET p{}; p.wSize = 96;
//   for (;;) {
//       ZRESULT sc = Zerc_AdvRetrievePacketNext(h, &p);   // 0 packet, 0x80431A09 try later, 0x80431A03 end
//       ...
//   }
//   Zerc_AdvRetrievePacketRelease(&h);

#include "ZercRetrieval.h"

#include <cstddef>
#include <cstdint>

extern "C" {

typedef struct TZERC_ADV_RETRIEVAL_PACKET {
    uint16_t wSize;                   // 96
    uint8_t byPad[2];
    TZERC_TIMEPOINT_TZDS tRecordTime; // mapped from the camera clock over the file, the interval's record zone
    TZERC_TIMEPOINT_TZDS tCameraTime; // the packet's UTC time, the interval's camera zone
    uint8_t byPad2[4];
    _TMediaDataPacketInfoV3* ptPacket; // the reader's, valid until the next call on the handle
    uint8_t bBeforeSeekPoint;         // set (never cleared) when forwards the packet lies before the seek mark
    uint8_t bNewInterval;             // this call opened a new interval
    uint8_t byPad3[6];
    const uint8_t* pbyRuleBox;        // the file's "rule" box, NULL when none
    uint32_t dwRuleBoxLen;
    uint8_t byPad4[4];
    const uint8_t* pbyJsRuBox;        // the file's "jsRu" box, NULL when none
    uint32_t dwJsRuBoxLen;
    uint8_t bEncrypted;
    uint8_t byPad5[3];
} TZERC_ADV_RETRIEVAL_PACKET;

} // extern "C"

static_assert(sizeof(TZERC_ADV_RETRIEVAL_PACKET) == ZERC_SIZE_ADV_RETRIEVE_PACKET, "record layout");
static_assert(offsetof(TZERC_ADV_RETRIEVAL_PACKET, tRecordTime) == 4 &&
                  offsetof(TZERC_ADV_RETRIEVAL_PACKET, tCameraTime) == 24 &&
                  offsetof(TZERC_ADV_RETRIEVAL_PACKET, ptPacket) == 48 &&
                  offsetof(TZERC_ADV_RETRIEVAL_PACKET, bBeforeSeekPoint) == 56 &&
                  offsetof(TZERC_ADV_RETRIEVAL_PACKET, bNewInterval) == 57 &&
                  offsetof(TZERC_ADV_RETRIEVAL_PACKET, pbyRuleBox) == 64 &&
                  offsetof(TZERC_ADV_RETRIEVAL_PACKET, dwRuleBoxLen) == 72 &&
                  offsetof(TZERC_ADV_RETRIEVAL_PACKET, pbyJsRuBox) == 80 &&
                  offsetof(TZERC_ADV_RETRIEVAL_PACKET, dwJsRuBoxLen) == 88 &&
                  offsetof(TZERC_ADV_RETRIEVAL_PACKET, bEncrypted) == 92,
              "record layout");

ZERC_EXTERN_C ZERC_API ZRESULT Zerc_AdvRetrievePacketInit(t_zerc_loc_handle* location, void** handle);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_AdvRetrievePacketNext(void* handle, TZERC_ADV_RETRIEVAL_PACKET* packet);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_AdvRetrievePacketGetCI(void* handle, TZERC_RETRIEVAL_CI* ci);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_AdvRetrievePacketSetSpeed(void* handle, uint32_t speed);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_AdvRetrievePacketSetWaitForStop(void* handle, uint8_t on);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_AdvRetrievePacketSetVideoOnly(void* handle, uint8_t on);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_AdvRetrievePacketSetIFrameOnly(void* handle, uint8_t on);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_AdvRetrievePacketSetBackward(void* handle, uint8_t on);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_AdvRetrievePacketSeek(void* handle, const TZERC_TIMEPOINT* time, uint8_t local);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_AdvRetrievePacketSeekInterval(void* handle, uint64_t intervalId);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_AdvRetrievePacketSetDecryptionKey(void* handle, const uint8_t* key, uint32_t length);
ZERC_EXTERN_C ZERC_API ZRESULT Zerc_AdvRetrievePacketRelease(void** handle);

namespace KRVN { namespace SDK { namespace Zerc { namespace AdvRetrievePacketImpl {

// Record time of a packet: the camera time elapsed since the file's camera start, scaled by the ratio of
// the file's record and camera lengths (when the camera length is above 0), added to the record start.
TZERC_TIMEPOINT MapRecordTime(const TZERC_TIMEPOINT& recordStart, const TZERC_TIMEPOINT& cameraStart,
                              double recordLength, double cameraLength, uint32_t packetSec, uint32_t packetMs);

// Video-only on a closed file's reader, by the slot number each track reports: on keeps slots 0, 5, 6 and
// 7 (the video slots); off enables every slot 0-11 again.
void ApplyVideoOnlyToReader(AVReader* reader, bool on);

}}}} // namespace KRVN::SDK::Zerc::AdvRetrievePacketImpl
