// FMemoryNetwork: an in-process packet network on a simulated clock, for tests. Ends are made by
// Listen (a port) and Connect (to a port); packets travel only when AdvanceTime moves the clock
// past their arrival time, so a test decides exactly when anything arrives.
//
// Every packet takes Latency plus up to Jitter seconds (drawn from a stream seeded with Seed).
// Unreliable packets may be lost, duplicated or held back by up to two latencies (reordering).
// Reliable packets suffer the same on the wire, but the receiving end puts them back in order,
// drops the duplicates, and a lost one is resent after a round trip: each arrives exactly once,
// in order, after at least the latency. Connection and disconnection notices travel reliably.
// The network must outlive its ends.
#pragma once

#include "Math/RandomStream.h"
#include "Net/NetTransport.h"

#include <map>
#include <memory>

struct FMemoryNetworkSettings
{
    float Latency = 0.05f;
    float Jitter = 0.f;
    float LossChance = 0.f;
    float DuplicateChance = 0.f;
    float ReorderChance = 0.f;
    int32 Seed = 1;
};

class FMemoryNetwork
{
public:
    explicit FMemoryNetwork(const FMemoryNetworkSettings& InSettings = FMemoryNetworkSettings());
    ~FMemoryNetwork();
    FMemoryNetwork(const FMemoryNetwork&) = delete;
    FMemoryNetwork& operator=(const FMemoryNetwork&) = delete;

    // A listening end on Port; none when the port is taken.
    std::unique_ptr<INetTransport> Listen(uint16 Port);
    // A client end that connects to Port: Connected once the server accepted it, Disconnected when
    // nothing listens there.
    std::unique_ptr<INetTransport> Connect(uint16 Port);

    // Moves the clock and delivers every packet due by then, earliest first.
    void AdvanceTime(float Seconds);

    FMemoryNetworkSettings Settings;

private:
    class FEndpoint;
    struct FFlight;
    friend class FEndpoint;

    FNetPeerId AddEndpoint(FEndpoint* Endpoint);
    void RemoveEndpoint(FNetPeerId Id);
    FEndpoint* FindListener(uint16 Port) const;
    // Puts one packet of the link From -> To on the wire.
    void Transmit(FNetPeerId From, FNetPeerId To, FNetEvent Event, ENetDelivery Delivery);
    double DrawDelay(bool bReliable);

    double Time = 0.0;
    FRandomStream Random;
    FNetPeerId NextEndpointId = 1;
    uint64 NextFlightOrder = 0;
    std::map<FNetPeerId, FEndpoint*> Endpoints;
    std::vector<FFlight> Flights;
    // The next reliable sequence number of each link (From, To).
    std::map<std::pair<FNetPeerId, FNetPeerId>, uint32> NextSequence;
};
