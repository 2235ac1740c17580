/*
 * Simulates a network inside one process, with latency, jitter, loss, duplicates and reordering
 * drawn from a seeded random source. An endpoint's Send goes to Transmit, which puts flights in
 * the air; AdvanceTime moves the clock, lands the flights that are due and hands them to the
 * receiver's Deliver. Reliable events are put back in order there and pass through Accept, which
 * tracks who is connected, before Poll can see them. Nothing arrives unless AdvanceTime is called.
 * The network keeps plain pointers to endpoints that callers own, and either side may be destroyed
 * first.
 */
#include "Net/MemoryNetwork.h"

#include <algorithm>
#include <deque>
#include <set>

namespace
{
// A lost reliable packet is resent this long after a round trip.
constexpr double ResendSlack = 0.02;
// After this many losses in a row a reliable packet gets through: the link is not dead.
constexpr int32 MaxResends = 8;
} // namespace

struct FMemoryNetwork::FFlight
{
    double ArriveAt = 0.0;
    // Breaks ties between equal arrival times, so that the flight sent first lands first.
    uint64 Order = 0;
    FNetPeerId From = 0;
    FNetPeerId To = 0;
    bool bReliable = false;
    // Counts reliable events per sender and receiver; stays 0 for unreliable ones.
    uint32 Sequence = 0;
    FNetEvent Event;
};

// One end of a link, client or listener; a ListenPort of 0 marks a client.
class FMemoryNetwork::FEndpoint final : public INetTransport
{
public:
    FEndpoint(FMemoryNetwork& InNetwork, uint16 InListenPort)
        : Network(&InNetwork), ListenPort(InListenPort), Id(InNetwork.AddEndpoint(this))
    {
    }
    ~FEndpoint() override
    {
        if (!Network)
        {
            return;
        }
        // Works on a copy, since Disconnect erases from Peers. The notices outlive this endpoint
        // because a flight carries ids, not pointers.
        for (FNetPeerId Peer : std::set<FNetPeerId>(Peers))
        {
            Disconnect(Peer);
        }
        Network->RemoveEndpoint(Id);
    }

    void Send(FNetPeerId Peer, const std::vector<uint8>& Data, ENetDelivery Delivery) override
    {
        if (!Network || !Peers.contains(Peer))
        {
            return;
        }
        Network->Transmit(Id, Peer, FNetEvent{ENetTransportEvent::Received, Id, Data}, Delivery);
    }
    void Disconnect(FNetPeerId Peer) override
    {
        if (!Network || !Peers.erase(Peer))
        {
            return;
        }
        // Unread events from this peer are thrown away with the connection.
        std::erase_if(Inbox, [Peer](const FNetEvent& Event) { return Event.Peer == Peer; });
        Network->Transmit(Id, Peer, FNetEvent{ENetTransportEvent::Disconnected, Id, {}}, ENetDelivery::Reliable);
    }
    bool Poll(FNetEvent& OutEvent) override
    {
        if (Inbox.empty())
        {
            return false;
        }
        OutEvent = std::move(Inbox.front());
        Inbox.pop_front();
        return true;
    }

    // Unreliable events go straight to Inbox if the sender is a peer, so one that overtakes the
    // handshake is lost. Reliable ones wait in Held for their turn: if 1 lands before 0, it is
    // held; 0 then releases both and NextSequence becomes 2, so a late second copy of 0 is
    // dropped.
    void Deliver(FFlight& Flight)
    {
        if (!Flight.bReliable)
        {
            if (Peers.contains(Flight.From))
            {
                Inbox.push_back(std::move(Flight.Event));
            }
            return;
        }
        FLinkIn& Link = LinksIn[Flight.From];
        if (Flight.Sequence < Link.NextSequence || Link.Held.contains(Flight.Sequence))
        {
            return;
        }
        Link.Held.emplace(Flight.Sequence, std::move(Flight.Event));
        for (auto It = Link.Held.find(Link.NextSequence); It != Link.Held.end(); It = Link.Held.find(Link.NextSequence))
        {
            FNetEvent Event = std::move(It->second);
            Link.Held.erase(It);
            ++Link.NextSequence;
            Accept(std::move(Event));
        }
    }

    // Skips Accept and its sequence check, because no server took part; peer 0 stands for nobody.
    void Refuse() { Inbox.push_back(FNetEvent{ENetTransportEvent::Disconnected, 0, {}}); }
    // Called when the network dies first; Send, Disconnect and the destructor then do nothing,
    // while Poll still empties Inbox.
    void Detach() { Network = nullptr; }
    uint16 GetListenPort() const { return ListenPort; }

private:
    struct FLinkIn
    {
        uint32 NextSequence = 0;
        std::map<uint32, FNetEvent> Held;
    };

    void Accept(FNetEvent Event)
    {
        switch (Event.Type)
        {
        case ENetTransportEvent::Connected:
            // A listener answers a request; a client takes the answer.
            if (Peers.insert(Event.Peer).second)
            {
                // The client has no peer until this answer lands, so its own sends are dropped
                // before then.
                if (ListenPort != 0)
                {
                    Network->Transmit(Id, Event.Peer, FNetEvent{ENetTransportEvent::Connected, Id, {}},
                                      ENetDelivery::Reliable);
                }
                Inbox.push_back(std::move(Event));
            }
            return;
        case ENetTransportEvent::Disconnected:
            // A listener reports the loss of a peer it knows; a client passes the notice on even
            // when its Peers is empty.
            if (Peers.erase(Event.Peer) || ListenPort == 0)
            {
                Inbox.push_back(std::move(Event));
            }
            return;
        case ENetTransportEvent::Received:
            if (Peers.contains(Event.Peer))
            {
                Inbox.push_back(std::move(Event));
            }
            return;
        }
    }

    FMemoryNetwork* Network;
    uint16 ListenPort;
    FNetPeerId Id;
    std::set<FNetPeerId> Peers;
    std::map<FNetPeerId, FLinkIn> LinksIn;
    std::deque<FNetEvent> Inbox;
};

FMemoryNetwork::FMemoryNetwork(const FMemoryNetworkSettings& InSettings) : Settings(InSettings), Random(InSettings.Seed)
{
}

FMemoryNetwork::~FMemoryNetwork()
{
    for (auto& [Id, Endpoint] : Endpoints)
    {
        Endpoint->Detach();
    }
}

std::unique_ptr<INetTransport> FMemoryNetwork::Listen(uint16 Port)
{
    // Port 0 marks clients, and FindListener would match them.
    if (Port == 0 || FindListener(Port))
    {
        return nullptr;
    }
    return std::make_unique<FEndpoint>(*this, Port);
}

std::unique_ptr<INetTransport> FMemoryNetwork::Connect(uint16 Port)
{
    auto Client = std::make_unique<FEndpoint>(*this, 0);
    FEndpoint* Server = FindListener(Port);
    FNetPeerId ClientId = 0;
    // FEndpoint keeps its Id private, so the id is found by pointer.
    for (const auto& [Id, Endpoint] : Endpoints)
    {
        ClientId = Endpoint == Client.get() ? Id : ClientId;
    }
    if (!Server)
    {
        // Nothing answers: the client learns it after a round trip.
        Flights.push_back(FFlight{Time + 2.0 * Settings.Latency, NextFlightOrder++, 0, ClientId, false, 0,
                                  FNetEvent{ENetTransportEvent::Disconnected, 0, {}}});
        return Client;
    }
    FNetPeerId ServerId = 0;
    for (const auto& [Id, Endpoint] : Endpoints)
    {
        ServerId = Endpoint == Server ? Id : ServerId;
    }
    Transmit(ClientId, ServerId, FNetEvent{ENetTransportEvent::Connected, ClientId, {}}, ENetDelivery::Reliable);
    return Client;
}

void FMemoryNetwork::AdvanceTime(float Seconds)
{
    // Events inside the step happen at their own time, so that the network's own answers (a
    // listener accepting) leave when the request arrived.
    const double Target = Time + std::max(0.f, Seconds);
    // The search restarts after each landing, because Deliver can add flights that fall due in
    // this same step. With a latency of 0.05, no jitter, loss or reordering, and a step of 0.2
    // from time 0, a request lands at 0.05 and the listener's answer at 0.1, both in one call.
    for (;;)
    {
        auto Due = Flights.end();
        for (auto It = Flights.begin(); It != Flights.end(); ++It)
        {
            const bool bEarlier = Due == Flights.end() || It->ArriveAt < Due->ArriveAt ||
                                  (It->ArriveAt == Due->ArriveAt && It->Order < Due->Order);
            if (It->ArriveAt <= Target && bEarlier)
            {
                Due = It;
            }
        }
        if (Due == Flights.end())
        {
            Time = Target;
            return;
        }
        Time = std::max(Time, Due->ArriveAt);
        // Taken out before delivery, since a new flight pushed into Flights could invalidate Due.
        FFlight Flight = std::move(*Due);
        Flights.erase(Due);
        const auto Receiver = Endpoints.find(Flight.To);
        if (Receiver == Endpoints.end())
        {
            continue;
        }
        if (Flight.From == 0)
        {
            // The network's own notice to a client that nothing answered.
            Receiver->second->Refuse();
            continue;
        }
        Receiver->second->Deliver(Flight);
    }
}

FNetPeerId FMemoryNetwork::AddEndpoint(FEndpoint* Endpoint)
{
    const FNetPeerId Id = NextEndpointId++;
    Endpoints.emplace(Id, Endpoint);
    return Id;
}

void FMemoryNetwork::RemoveEndpoint(FNetPeerId Id)
{
    Endpoints.erase(Id);
}

FMemoryNetwork::FEndpoint* FMemoryNetwork::FindListener(uint16 Port) const
{
    for (const auto& [Id, Endpoint] : Endpoints)
    {
        if (Endpoint->GetListenPort() == Port)
        {
            return Endpoint;
        }
    }
    return nullptr;
}

double FMemoryNetwork::DrawDelay(bool bReliable)
{
    // With a latency of 0.05, a jitter of 0.01 and draws of 0.5, the base delay is 0.055 and a
    // reorder adds 0.05.
    double Delay = Settings.Latency + Settings.Jitter * Random.GetFraction();
    if (Random.GetFraction() < Settings.ReorderChance)
    {
        Delay += 2.0 * Settings.Latency * Random.GetFraction();
    }
    if (!bReliable)
    {
        return Delay;
    }
    // A lost reliable packet is late rather than gone: at a latency of 0.05 a loss adds 0.12, so
    // eight in a row add 0.96.
    for (int32 Resend = 0; Resend < MaxResends && Random.GetFraction() < Settings.LossChance; ++Resend)
    {
        Delay += 2.0 * Settings.Latency + ResendSlack;
    }
    return Delay;
}

void FMemoryNetwork::Transmit(FNetPeerId From, FNetPeerId To, FNetEvent Event, ENetDelivery Delivery)
{
    const bool bReliable = Delivery == ENetDelivery::Reliable;
    // Numbered before copying, so both copies of a reliable event share a number and the receiver
    // keeps one. Unreliable duplicates can both arrive.
    const uint32 Sequence = bReliable ? NextSequence[{From, To}]++ : 0;
    if (!bReliable && Random.GetFraction() < Settings.LossChance)
    {
        return;
    }
    const int32 Copies = Random.GetFraction() < Settings.DuplicateChance ? 2 : 1;
    for (int32 Copy = 0; Copy < Copies; ++Copy)
    {
        Flights.push_back(
            FFlight{Time + DrawDelay(bReliable), NextFlightOrder++, From, To, bReliable, Sequence, Event});
    }
}
