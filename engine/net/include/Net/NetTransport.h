// INetTransport: one end of a packet network, as the net driver sees it. A server end listens and
// gains a peer for each client that connects; a client end has one peer, the server. Packets are
// byte strings; reliable ones arrive exactly once and in the order sent, unreliable ones may be
// lost, duplicated or reordered. Nothing happens between polls: Poll hands out, in arrival order,
// what arrived since the last poll.
#pragma once

#include "CoreMinimal.h"

#include <vector>

using FNetPeerId = uint32;

enum class ENetTransportEvent : uint8
{
    Connected,
    Disconnected,
    Received,
};

enum class ENetDelivery : uint8
{
    Reliable,
    Unreliable,
};

struct FNetEvent
{
    ENetTransportEvent Type = ENetTransportEvent::Received;
    FNetPeerId Peer = 0;
    std::vector<uint8> Data;
};

class INetTransport
{
public:
    virtual ~INetTransport() = default;
    // Queues a packet to a connected peer; packets to unknown peers are ignored.
    virtual void Send(FNetPeerId Peer, const std::vector<uint8>& Data, ENetDelivery Delivery) = 0;
    // Closes the link to Peer at once. This end raises no event for it; the peer is told.
    virtual void Disconnect(FNetPeerId Peer) = 0;
    // The next event that arrived, if any.
    virtual bool Poll(FNetEvent& OutEvent) = 0;
};
