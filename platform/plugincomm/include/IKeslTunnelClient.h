#pragma once
// The host's tunnel to the plug-in server. Libraries only pass it on to the components that talk
// through it; nothing here calls it.

class IKeslTunnelClient {
public:
    virtual ~IKeslTunnelClient() = 0;
};

inline IKeslTunnelClient::~IKeslTunnelClient() = default;
