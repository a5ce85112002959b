#pragma once
// The frame checksum of packets recorded with a key: a CRC-32 of the plain frame, put as the entry
// 'o' (length 4, least significant byte first) in front of the packet's extension data, so that a reader
// that decrypts a frame can tell a right key and an intact frame from a wrong or damaged one.

#include "MediaPacket.h"
#include "ZercStatus.h"

#include <cstdint>
#include <vector>

namespace KRVN { namespace SDK { namespace Zerc {

#define ZERC_CHECKSUM_TAG 0x6Fu

// Scratch of one writer or reader: the rebuilt extension block of the last packet; it only grows.
class ZercAuthenticator {
public:
    std::vector<uint8_t>& Buffer() { return m_buffer; }

    // The first checksum entry of a packet read back (and decrypted) against its frame: 0 when they agree;
    // 0x8043F102, 0x8043F104, 0x8043F103 as PutFrameChecksum refuses; 0x8043F107 when the block holds no
    // usable entry (none, a length other than 4, a value of 0, an entry running past the block's end);
    // 0x8043F108 when the frame's checksum differs.
    ZRESULT VerifyChecksum(const _TMediaDataPacketInfoV3* packet) const;

private:
    std::vector<uint8_t> m_buffer;
};

// CRC-32 (zlib's) of the frame as a reader hands it back: prefix bytes (a camera header with the packet
// length of the frame as handed back), then for H.264 and H.265 every unit behind the four bytes 00 00 00 01
// whatever form (3- or 4-byte start codes, or length fields) it was given in; other codecs all bytes as they
// stand.
ZERC_API uint32_t CalculateFrameChecksum(const ZercAuthenticator& state, const _TMediaDataPacketInfoV3* packet);

// Makes `out` a copy of `packet` whose extension data is the state's buffer: the checksum entry, then the
// packet's own entries. The caller's packet is not touched; `out` carries no function table, so the
// composer copies what it keeps. Failures (0x8043F102 no packet, 0x8043F104 no frame, 0x8043F103 no or a
// short extension block) leave `out` untouched.
ZERC_API ZRESULT PutFrameChecksum(ZercAuthenticator& state, const _TMediaDataPacketInfoV3* packet,
                                  _TMediaDataPacketInfoV3& out);

}}} // namespace KRVN::SDK::Zerc
