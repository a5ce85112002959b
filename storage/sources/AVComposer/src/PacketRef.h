#pragma once
// One owned reference to a packet record: taken with the packet's own AddRef when it has a function
// table, else by copying the record into a packet block of the library's own (the lender's record may
// be gone once the call that lent it returns).

#include <utility>

#include "MediaPacket.h"

class PacketRef {
public:
    PacketRef() = default;
    explicit PacketRef(_TMediaDataPacketInfoV3* packet)
    {
        if (packet && packet->functionTable) {
            PacketAddRef(packet);
            m_packet = packet;
        } else if (packet) {
            m_packet = ClonePacket(*packet);
        }
    }
    ~PacketRef() { PacketRelease(m_packet); }
    PacketRef(PacketRef&& o) noexcept : m_packet(std::exchange(o.m_packet, nullptr)) {}
    PacketRef& operator=(PacketRef&& o) noexcept
    {
        if (this != &o) {
            PacketRelease(m_packet);
            m_packet = std::exchange(o.m_packet, nullptr);
        }
        return *this;
    }
    PacketRef(const PacketRef&) = delete;
    PacketRef& operator=(const PacketRef&) = delete;

    _TMediaDataPacketInfoV3* get() const { return m_packet; }
    _TMediaDataPacketInfoV3& operator*() const { return *m_packet; }
    _TMediaDataPacketInfoV3* operator->() const { return m_packet; }

private:
    _TMediaDataPacketInfoV3* m_packet = nullptr;
};
