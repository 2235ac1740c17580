// A dedicated server's net tick with idle replicated actors: the cost per actor per connection, and
// the bytes it sends.
#include "BenchTable.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerState.h"
#include "Net/MemoryNetwork.h"
#include "Net/ServerNetDriver.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace
{
constexpr uint16 Port = 7777;

// Counts the bytes a transport sends.
class FCountingTransport final : public INetTransport
{
public:
    explicit FCountingTransport(std::unique_ptr<INetTransport> InInner) : Inner(std::move(InInner)) {}

    void Send(FNetPeerId Peer, const std::vector<uint8>& Data, ENetDelivery Delivery) override
    {
        // Counts payload bytes per call, so the same message sent to four peers counts four times.
        SentBytes += Data.size();
        Inner->Send(Peer, Data, Delivery);
    }
    void Disconnect(FNetPeerId Peer) override { Inner->Disconnect(Peer); }
    bool Poll(FNetEvent& OutEvent) override { return Inner->Poll(OutEvent); }

    uint64 SentBytes = 0;

private:
    std::unique_ptr<INetTransport> Inner;
};

void BM_IdleReplication(benchmark::State& State)
{
    const int32 ExtraActors = static_cast<int32>(State.range(0));
    const int32 NumClients = static_cast<int32>(State.range(1));
    FBenchTable Table(NM_DedicatedServer);
    FMemoryNetwork Network;
    // Held open for the whole run, since the driver and world are used directly below, not through
    // Table's own calls.
    FMachine::FScope Scope(Table.GetMachine());
    UWorld* World = Table.GetWorld();
    auto Counting = std::make_unique<FCountingTransport>(Network.Listen(Port));
    // The driver takes ownership of the transport, so this pointer is kept to read the count
    // afterwards.
    FCountingTransport* Counter = Counting.get();
    FServerNetDriver Driver(World, std::move(Counting));
    std::vector<std::unique_ptr<INetTransport>> Clients;
    for (int32 Index = 0; Index < NumClients; ++Index)
    {
        Clients.push_back(Network.Connect(Port));
    }
    UClass* StateClass = World->GetAuthGameMode()->PlayerStateClass.Get();
    for (int32 Index = 0; Index < ExtraActors; ++Index)
    {
        World->SpawnActor(StateClass ? StateClass : APlayerState::StaticClass());
    }
    // Logged in and sent everything once: from here on nothing changes.
    for (int32 Frame = 0; Frame < 10; ++Frame)
    {
        Driver.TickNet();
        Network.AdvanceTime(0.1f);
        FNetEvent Event;
        for (const std::unique_ptr<INetTransport>& Client : Clients)
        {
            // Received events are dropped; the loop ends once Poll has nothing left.
            while (Client->Poll(Event))
            {
            }
        }
    }
    // The per-connection figure divides by NumClients, so a missing login would make it too low.
    if (Driver.GetNumConnections() != NumClients)
    {
        State.SkipWithError("the clients did not log in");
        return;
    }
    int32 Replicated = 0;
    for (const AActor* Actor : World->GetActors())
    {
        // Counts every replicating actor in the world, not just the extra ones, since the net tick
        // covers them too.
        Replicated += Actor->bReplicates ? 1 : 0;
    }
    // Drops the bytes of the login and first sends, leaving only those of the idle ticks.
    Counter->SentBytes = 0;
    const auto Start = std::chrono::steady_clock::now();
    for (auto _ : State)
    {
        // Network time stands still and no client polls here, so only the server's work is timed.
        Driver.TickNet();
    }
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    const double Ticks = static_cast<double>(State.iterations());
    State.counters["actors"] = Replicated;
    // For example, 0.5 s over 1000 ticks is 500 us a tick; with 125 replicated actors and 4
    // connections that is 1 us each.
    State.counters["us_per_actor_per_connection"] = Seconds / Ticks / (Replicated * NumClients) * 1e6;
    State.counters["bytes_per_tick"] = static_cast<double>(Counter->SentBytes) / Ticks;
}
} // namespace

// The first two cases differ only in connections, the last two only in extra actors, so each pair
// shows how the cost grows with one of them.
BENCHMARK(BM_IdleReplication)
    ->ArgNames({"extra", "connections"})
    ->Args({100, 1})
    ->Args({100, 4})
    ->Args({1000, 4})
    ->Unit(benchmark::kMicrosecond);
