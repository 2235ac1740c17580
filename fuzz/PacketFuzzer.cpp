/*
 * Plays each input as one peer's whole visit against a long-lived machine, then removes the actors
 * that were not there before. The order matters: the actor snapshot comes first, the driver is
 * gone before the sweep, and garbage collection comes last.
 */
#include "PacketFuzzer.h"

#include "Engine/World.h"
#include "FuzzMachine.h"
#include "Net/NetDriver.h"
#include "PacketSequence.h"
#include "ScriptedTransport.h"

#include <cstdlib>
#include <set>

namespace
{
constexpr FNetPeerId Peer = 1;
} // namespace

FPacketFuzzer::FPacketFuzzer(ENetMode NetMode, FDriverMaker InMakeDriver)
    : Machine(FFuzzMachine::Start("Fuzzed", NetMode)), MakeDriver(std::move(InMakeDriver))
{
    if (!Machine)
    {
        std::abort();
    }
}

FPacketFuzzer::~FPacketFuzzer() = default;

void FPacketFuzzer::Play(const uint8* Data, size_t Size)
{
    FMachine::FScope Scope(Machine->GetMachine());
    UWorld* World = Machine->GetWorld();
    const std::set<AActor*> Before(World->GetActors().begin(), World->GetActors().end());

    auto Transport = std::make_unique<FScriptedTransport>();
    // The driver takes ownership of the transport, so the reference for queueing events is taken
    // before the move.
    FScriptedTransport& Scripted = *Transport;
    std::unique_ptr<FNetDriver> Driver = MakeDriver(*Machine, std::move(Transport));
    Scripted.Queue(FNetEvent{ENetTransportEvent::Connected, Peer, {}});
    Driver->TickNet();
    for (std::vector<uint8>& Packet : PacketSequence::Split(Data, Size))
    {
        Scripted.Queue(FNetEvent{ENetTransportEvent::Received, Peer, std::move(Packet)});
        Driver->TickNet();
    }
    Scripted.Queue(FNetEvent{ENetTransportEvent::Disconnected, Peer, {}});
    Driver->TickNet();
    Driver.reset();

    // The loop walks a copy of the actor list, because destroying an actor may change the world's
    // own.
    for (AActor* Actor : TArray<AActor*>(World->GetActors()))
    {
        if (!Before.contains(Actor))
        {
            World->DestroyActor(Actor);
        }
    }
    CollectGarbage();
}
