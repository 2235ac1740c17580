/*
 * Carries packets between peers over ENet, behind small integer ids instead of ENet's own peer
 * pointers. Listen or Connect opens an ENet host and wraps it in a transport, which closes it
 * again when destroyed. Send and Disconnect look the id up in Peers, while Poll turns ENet's
 * events into FNetEvent values and keeps Peers in step with them. The same id also sits in the
 * ENet peer's data pointer, so an event leads back to it without a search. Callers should poll
 * until it returns false, because that last call flushes what is queued.
 */
#include "Net/ENetTransport.h"

#include <cstdint>
#include <enet/enet.h>

namespace
{
constexpr uint8 ReliableChannel = 0;
// ENet orders packets within a channel, so a second channel keeps unreliable data from waiting
// behind a reliable packet that is being resent.
constexpr uint8 UnreliableChannel = 1;
constexpr size_t ChannelCount = 2;

// ENet's library state is process-wide; it lives while any transport does.
int32 LiveTransports = 0;

bool AcquireENet(FString& OutError)
{
    if (LiveTransports == 0 && enet_initialize() != 0)
    {
        OutError = "ENet could not be initialised";
        return false;
    }
    // Counted after success, so a failed AcquireENet must not be paired with ReleaseENet.
    ++LiveTransports;
    return true;
}

void ReleaseENet()
{
    if (--LiveTransports == 0)
    {
        enet_deinitialize();
    }
}

FNetPeerId PeerIdOf(const ENetPeer* Peer)
{
    // The pointer holds the number itself, not an address; a null pointer reads as 0.
    return static_cast<FNetPeerId>(reinterpret_cast<uintptr_t>(Peer->data));
}

// ENet hands a freed peer slot to the next client that connects, which must not inherit its id.
void ForgetPeer(ENetPeer* Peer)
{
    Peer->data = nullptr;
}
} // namespace

FENetTransport::FENetTransport(_ENetHost* InHost) : Host(InHost)
{
}

FENetTransport::~FENetTransport()
{
    // Without this the other ends would learn of the closure by timeout.
    for (const auto& [Id, Peer] : Peers)
    {
        enet_peer_disconnect_now(Peer, 0);
    }
    enet_host_flush(Host);
    enet_host_destroy(Host);
    ReleaseENet();
}

std::unique_ptr<FENetTransport> FENetTransport::Listen(uint16 Port, int32 MaxClients, FString& OutError)
{
    if (!AcquireENet(OutError))
    {
        return nullptr;
    }
    ENetAddress Address{};
    Address.host = ENET_HOST_ANY;
    Address.port = Port;
    // A count of 0 or less still gets one peer slot; the two zeros leave bandwidth unlimited.
    ENetHost* Host =
        enet_host_create(&Address, static_cast<size_t>(MaxClients > 0 ? MaxClients : 1), ChannelCount, 0, 0);
    if (!Host)
    {
        OutError = FString::Printf("could not listen on UDP port %u", unsigned(Port));
        ReleaseENet();
        return nullptr;
    }
    return std::unique_ptr<FENetTransport>(new FENetTransport(Host));
}

std::unique_ptr<FENetTransport> FENetTransport::Connect(const FString& HostName, uint16 Port, FString& OutError)
{
    if (!AcquireENet(OutError))
    {
        return nullptr;
    }
    ENetHost* Host = enet_host_create(nullptr, 1, ChannelCount, 0, 0);
    ENetAddress Address{};
    if (!Host || enet_address_set_host(&Address, *HostName) != 0)
    {
        OutError = FString("could not open a UDP socket to ") + HostName;
        if (Host)
        {
            enet_host_destroy(Host);
        }
        ReleaseENet();
        return nullptr;
    }
    Address.port = Port;
    // From here the transport owns Host, so the failure below needs no cleanup: its destructor
    // destroys the host and releases ENet.
    std::unique_ptr<FENetTransport> Transport(new FENetTransport(Host));
    // This starts the handshake; success shows up later as a Connected event in Poll.
    ENetPeer* Server = enet_host_connect(Host, &Address, ChannelCount, 0);
    if (!Server)
    {
        OutError = FString("could not start a connection to ") + HostName;
        return nullptr;
    }
    Transport->AddPeer(Server);
    return Transport;
}

FNetPeerId FENetTransport::AddPeer(_ENetPeer* Peer)
{
    const FNetPeerId Id = NextPeerId++;
    Peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(Id));
    Peers.emplace(Id, Peer);
    return Id;
}

uint16 FENetTransport::GetPort() const
{
    return Host->address.port;
}

void FENetTransport::Send(FNetPeerId Peer, const std::vector<uint8>& Data, ENetDelivery Delivery)
{
    const auto Found = Peers.find(Peer);
    if (Found == Peers.end())
    {
        return;
    }
    const bool bReliable = Delivery == ENetDelivery::Reliable;
    ENetPacket* Packet = enet_packet_create(Data.data(), Data.size(), bReliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // ENet takes over the packet when the send succeeds; after a failure it is still ours to
    // destroy.
    if (enet_peer_send(Found->second, bReliable ? ReliableChannel : UnreliableChannel, Packet) != 0)
    {
        enet_packet_destroy(Packet);
    }
}

void FENetTransport::Disconnect(FNetPeerId Peer)
{
    const auto Found = Peers.find(Peer);
    if (Found == Peers.end())
    {
        return;
    }
    // ENet raises no local event for disconnect_now, so the id has to be dropped here.
    ForgetPeer(Found->second);
    enet_peer_disconnect_now(Found->second, 0);
    Peers.erase(Found);
}

bool FENetTransport::Poll(FNetEvent& OutEvent)
{
    ENetEvent Event;
    while (enet_host_service(Host, &Event, 0) > 0)
    {
        switch (Event.type)
        {
        case ENET_EVENT_TYPE_CONNECT:
            // A client end named its server when it connected; a listening end meets a new peer.
            OutEvent = FNetEvent{
                ENetTransportEvent::Connected, Event.peer->data ? PeerIdOf(Event.peer) : AddPeer(Event.peer), {}};
            return true;
        case ENET_EVENT_TYPE_DISCONNECT:
        {
            const FNetPeerId Id = PeerIdOf(Event.peer);
            ForgetPeer(Event.peer);
            if (!Peers.erase(Id))
            {
                continue;
            }
            OutEvent = FNetEvent{ENetTransportEvent::Disconnected, Id, {}};
            return true;
        }
        case ENET_EVENT_TYPE_RECEIVE:
        {
            const FNetPeerId Id = PeerIdOf(Event.peer);
            const bool bKnown = Peers.contains(Id);
            if (bKnown)
            {
                OutEvent =
                    FNetEvent{ENetTransportEvent::Received, Id,
                              std::vector<uint8>(Event.packet->data, Event.packet->data + Event.packet->dataLength)};
            }
            // A received packet is ours to destroy, known sender or not; its bytes were copied
            // into OutEvent above.
            enet_packet_destroy(Event.packet);
            if (bKnown)
            {
                return true;
            }
            continue;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    enet_host_flush(Host);
    return false;
}
