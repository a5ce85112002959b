#pragma once
// Authenticity stamp of the packets that go into companion tracks: a CRC-32 of the packet's bytes, and a
// CRC-32 of that value's lowercase hexadecimal form followed by the owner's secret text. A later check can
// tell from it whether a frame was altered. H.264 frames give the same value in length-prefixed and in
// start-code form.

#include <cstdint>
#include <string>
#include <vector>

#include "MediaPacket.h"

namespace KRVN {
namespace SDK {
namespace Quillon2 {

uint32_t AuthenticityValue(const _TMediaDataPacketInfoV3& packet, const std::string& text);

// Puts the entry "n" (tag 0x6E, length 4, value least significant byte first) in front of the packet's
// extension entries. The new extension data lives in buffer (reused for the next packet); the packet's
// extension pointer and length are set to it. Answers 0, or why the packet stays unstamped:
// E_ZERC_AUTH_NO_PACKET, E_ZERC_AUTH_NO_DATA, E_ZERC_AUTH_NO_EXTENSION (fewer than 4 bytes), E_ZERC_AUTH_NO_TEXT.
ZRESULT StampAuthenticity(_TMediaDataPacketInfoV3* packet, const std::string& text, std::vector<uint8_t>& buffer);

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
