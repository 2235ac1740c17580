// FENetTransport: INetTransport over UDP with ENet. Reliable packets go on ENet's reliable,
// sequenced channel 0, unreliable ones on channel 1. Listen binds a port on every address (0 asks
// the system for a free one: see GetPort); Connect starts a connection that completes in later
// polls. Poll also sends what was queued.
#pragma once

#include "Net/NetTransport.h"

#include <map>
#include <memory>

struct _ENetHost;
struct _ENetPeer;

class FENetTransport final : public INetTransport
{
public:
    ~FENetTransport() override;
    FENetTransport(const FENetTransport&) = delete;
    FENetTransport& operator=(const FENetTransport&) = delete;

    // None, with OutError set, when the socket cannot be opened.
    static std::unique_ptr<FENetTransport> Listen(uint16 Port, int32 MaxClients, FString& OutError);
    static std::unique_ptr<FENetTransport> Connect(const FString& Host, uint16 Port, FString& OutError);

    void Send(FNetPeerId Peer, const std::vector<uint8>& Data, ENetDelivery Delivery) override;
    void Disconnect(FNetPeerId Peer) override;
    bool Poll(FNetEvent& OutEvent) override;
    // The bound port.
    uint16 GetPort() const;

private:
    explicit FENetTransport(_ENetHost* InHost);
    FNetPeerId AddPeer(_ENetPeer* Peer);

    _ENetHost* Host;
    FNetPeerId NextPeerId = 1;
    std::map<FNetPeerId, _ENetPeer*> Peers;
};
