#pragma once
// Steps the importer and quick backup share: the track of a packet, keeping a packet past the call that
// lent it, and the database handle of a disc folder.
#include "ZercBackup.h"

#include <string>

namespace KRVN { namespace ZERC { namespace backup {

// The track a packet is recorded on, from its codec bit; 0x80431d50 for a codec bit without one.
ZRESULT TrackTypeOf(uint32_t codec, EZERC_TRACK_TYPE& track);
// What a packet adds to the disc: header, payload, extension and 32 bytes of bookkeeping.
uint64_t PacketBytes(const _TMediaDataPacketInfoV3& p);
// A record holding one reference to the packet (a copy when it has no function table) and its own copy
// of the record time; the local-seconds repair is applied to the held packet.
ZRESULT HoldPacket(_TMediaDataPacketInfoV3* packet, const TZERC_TIMEPOINT_TZDS& recordTime, TZERC_REC_PACKET& out);
void DropPacket(TZERC_REC_PACKET& record);
// A database handle in backup mode (storages in memory only).
ZRESULT InitBackupDatabase(t_zerc_db_handle*& db);
std::string DiscFolder(const std::string& target, uint32_t disc);
// The open record of a location recorded into a disc folder.
TZERC_LOC_OPENOPT WriteOpen(const std::string& location, const std::string& friendly);

}}} // namespace KRVN::ZERC::backup
