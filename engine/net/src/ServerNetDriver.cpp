/*
 * Runs the server's side of networking: each tick it takes in the clients' events and calls, then
 * sends every connection what changed in the actors it may see. A connection keeps one channel per
 * actor, with the header and property bytes it last sent; an actor's snapshot, shared by the
 * connections, holds its current bytes, and comparing the two decides what travels. Net ids belong
 * to the driver, but a connection names only those with an open channel. A packet is parsed and
 * checked in full before its function runs, and a malformed one closes the connection.
 */
#include "Net/ServerNetDriver.h"

#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "Net/NetMessages.h"
#include "Net/NetPropertySerialization.h"
#include "Net/UnrealNetwork.h"

#include <set>

namespace
{
bool IsOwnedBy(const AActor* Actor, const APlayerController* Controller)
{
    if (!Controller)
    {
        return false;
    }
    // The walk starts at the actor itself, so a controller counts as its own, and so does a pawn
    // whose owner is the controller. A null Actor gives false.
    for (const AActor* Each = Actor; Each; Each = Each->GetOwner())
    {
        if (Each == Controller)
        {
            return true;
        }
    }
    return false;
}

// Hands Elements to Send in runs of at most one packet's actors, in order.
template <typename T, typename TSend> void ForEachPacketRun(const std::vector<T>& Elements, TSend Send)
{
    // With a limit of M, 2M + 1 elements go out as runs of M, M and 1; an empty list makes no
    // call, so no empty packet is sent. Each run is a copy, which Send may change.
    for (size_t First = 0; First < Elements.size(); First += NetProtocol::MaxActorsPerPacket)
    {
        const size_t End = std::min<size_t>(Elements.size(), First + NetProtocol::MaxActorsPerPacket);
        std::vector<T> Run(Elements.begin() + First, Elements.begin() + End);
        Send(Run);
    }
}
// Notes whether a value names an object at all, without naming any.
class FReferenceProbe final : public INetObjectMap
{
public:
    // Asking for an id is what marks the value as naming an object. The 0 returned is a
    // placeholder, so bytes written through the probe are fit to send only if it was never asked.
    uint32 GetNetId(const UObject*) const override
    {
        bNamesObject = true;
        return 0;
    }
    bool FindObjectByNetId(uint32, UObject*&) const override { return false; }

    mutable bool bNamesObject = false;
};

// bOwnedByReceiver counts as part of the header because it decides which conditional properties a
// connection gets: when ownership moves, ReplicateTo must look at the properties again even if no
// value changed.
bool SameHeader(const FNetActorHeader& A, const FNetActorHeader& B)
{
    return A.NetId == B.NetId && A.OwnerNetId == B.OwnerNetId && A.bOwnedByReceiver == B.bOwnedByReceiver;
}
} // namespace

struct FServerNetDriver::FChannel
{
    // Weak, so a channel does not keep a destroyed actor alive; the channel itself goes at the
    // next ReplicateTo, when the actor is no longer among the relevant ones.
    TWeakObjectPtr<AActor> Actor;
    // What the connection last received: the header, then the bytes of each replicated property,
    // as of the actor's snapshot version.
    FNetActorHeader HeaderShadow;
    // Indexed like the actor's replicated properties. An entry stays empty while an owner
    // condition withholds its property, so the property is sent once the condition lets it
    // through.
    std::vector<std::vector<uint8>> Shadow;
    uint64 ShadowVersion = 0;
    bool bHasShadow = false;
};

// An actor's replicated values, written once a tick for every connection, and rewritten only
// when a value differs from the copy kept of it. A value that names no object reads the same on
// every connection; one that does is written per connection, in that connection's net ids.
struct FServerNetDriver::FActorSnapshot
{
    const std::vector<FLifetimeProperty>* Properties = nullptr;
    // Copies, Values and bPerConnection share the index of Properties. Copies detects a change in
    // memory; Values then shows whether the change reaches the wire, since a member that is not
    // sent can differ alone.
    std::vector<FNetValue> Copies;
    std::vector<std::vector<uint8>> Values;
    std::vector<bool> bPerConnection;
    // Set when some value names an object. Such an actor cannot use the version shortcut in
    // ReplicateTo, because what a client can be told of changes with its channels.
    bool bAnyPerConnection = false;
    // The tick whose values last differed from the tick before; never the same for two writes.
    uint64 Version = 0;
    uint64 WrittenTick = 0;
};

class FServerNetDriver::FConnection final : public INetObjectMap
{
public:
    FConnection(const FServerNetDriver& InDriver, FNetPeerId InPeer) : Driver(InDriver), Peer(InPeer) {}

    // Gives 0 for anything that is not an actor or that this client has no channel for, so a
    // reference is never sent as an id the client was not told of.
    uint32 GetNetId(const UObject* Object) const override
    {
        const AActor* Actor = Cast<AActor>(Object);
        const uint32 NetId = Actor ? Driver.GetNetId(Actor) : 0;
        return Channels.contains(NetId) ? NetId : 0;
    }
    bool FindObjectByNetId(uint32 NetId, UObject*& OutObject) const override
    {
        const auto Found = Channels.find(NetId);
        OutObject = Found != Channels.end() ? Found->second.Actor.Get() : nullptr;
        return OutObject != nullptr;
    }

    const FServerNetDriver& Driver;
    FNetPeerId Peer;
    TWeakObjectPtr<APlayerController> Controller;
    std::map<uint32, FChannel> Channels;
};

FServerNetDriver::FServerNetDriver(UWorld* InWorld, std::unique_ptr<INetTransport> InTransport)
    : FNetDriver(InWorld, std::move(InTransport))
{
}

FServerNetDriver::~FServerNetDriver() = default;

void FServerNetDriver::TickNet()
{
    if (!World.Get())
    {
        return;
    }
    Receive();
    Replicate();
}

bool FServerNetDriver::ProcessRemoteFunction(AActor*, UFunction*, void*)
{
    // The server runs its own server calls locally; nothing is sent from here.
    return false;
}

TArray<APlayerController*> FServerNetDriver::GetClientControllers() const
{
    TArray<APlayerController*> Controllers;
    // ConnectionOrder gives the controllers in the order the clients joined. A connection whose
    // controller is gone is skipped, so the result can be shorter than the number of connections.
    for (FNetPeerId Peer : ConnectionOrder)
    {
        if (APlayerController* Controller = Connections.at(Peer)->Controller.Get())
        {
            Controllers.Add(Controller);
        }
    }
    return Controllers;
}

uint32 FServerNetDriver::GetNetId(const AActor* Actor) const
{
    const auto Found = Actor ? NetIds.find(Actor->GetUniqueID()) : NetIds.end();
    return Found != NetIds.end() ? Found->second : 0;
}

uint32 FServerNetDriver::FindOrAssignNetId(const AActor* Actor)
{
    // emplace leaves an existing entry alone, so an actor keeps its first id and NextNetId
    // advances only when one is handed out. The key is the object's unique id, so the map holds no
    // pointer to the actor.
    const auto [It, bAdded] = NetIds.emplace(Actor->GetUniqueID(), NextNetId);
    NextNetId += bAdded ? 1 : 0;
    return It->second;
}

void FServerNetDriver::Receive()
{
    FNetEvent Event;
    while (Transport->Poll(Event))
    {
        switch (Event.Type)
        {
        case ENetTransportEvent::Connected:
            OnConnected(Event.Peer);
            break;
        case ENetTransportEvent::Disconnected:
            CloseConnection(Event.Peer, false);
            break;
        case ENetTransportEvent::Received:
            // A packet may still be queued from a peer that an earlier event in this loop dropped;
            // the peer is no longer in Connections and its data is ignored.
            if (const auto Found = Connections.find(Event.Peer); Found != Connections.end())
            {
                OnPacket(*Found->second, Event.Data);
            }
            break;
        }
    }
}

void FServerNetDriver::OnConnected(FNetPeerId Peer)
{
    AGameModeBase* GameMode = World.Get()->GetAuthGameMode();
    // A repeated event for a known peer must not log in a second player.
    if (Connections.contains(Peer))
    {
        return;
    }
    if (!GameMode)
    {
        ReportError("a client connected to a world without a game mode; refused");
        Transport->Disconnect(Peer);
        return;
    }
    // A dedicated server's match starts with its first player, as a standalone game starts with
    // its own: begin-play first, then the login.
    World.Get()->BeginPlay();
    APlayerController* Controller = GameMode->Login(false);
    if (!Controller)
    {
        ReportError("the game mode logged in no player for a connecting client; refused");
        Transport->Disconnect(Peer);
        return;
    }
    auto Connection = std::make_unique<FConnection>(*this, Peer);
    Connection->Controller = Controller;
    Connections.emplace(Peer, std::move(Connection));
    ConnectionOrder.push_back(Peer);
    GameMode->PostLogin(Controller);
}

void FServerNetDriver::CloseConnection(FNetPeerId Peer, bool bTellPeer)
{
    const auto Found = Connections.find(Peer);
    if (Found == Connections.end())
    {
        return;
    }
    if (bTellPeer)
    {
        Transport->Disconnect(Peer);
    }
    // Read before the erase, which destroys the connection and ends every reference to it. Logout
    // comes last, when the driver no longer lists the player.
    APlayerController* Controller = Found->second->Controller.Get();
    Connections.erase(Found);
    std::erase(ConnectionOrder, Peer);
    UWorld* Current = World.Get();
    AGameModeBase* GameMode = Current ? Current->GetAuthGameMode() : nullptr;
    if (Controller && GameMode)
    {
        GameMode->Logout(Controller);
    }
}

void FServerNetDriver::Drop(FConnection& Connection, const FString& Reason)
{
    // Reported first, because CloseConnection destroys Connection; callers must return at once and
    // not touch it again.
    ReportError(FString::Printf("client %u dropped: %s", Connection.Peer, *Reason));
    CloseConnection(Connection.Peer, true);
}

void FServerNetDriver::OnPacket(FConnection& Connection, const std::vector<uint8>& Data)
{
    if (Data.size() > NetProtocol::MaxClientPacketBytes)
    {
        return Drop(Connection, "oversized packet");
    }
    FNetReader Reader(Data);
    uint8 Type = 0;
    Reader.SerializeUInt8(Type);
    if (Reader.IsOk() && Type != static_cast<uint8>(ENetMessageType::ServerCall))
    {
        return Drop(Connection, "unknown message type");
    }
    // For an empty packet the type read has already failed, the type test is skipped, and this
    // read fails as well, so the drop reports a truncated message.
    FNetServerCallHead Head;
    SerializeServerCallHead(Reader, Head);
    if (!Reader.IsOk())
    {
        return Drop(Connection, Reader.GetFailure());
    }
    UObject* Target = nullptr;
    if (!Connection.FindObjectByNetId(Head.NetId, Target))
    {
        return Drop(Connection, "server call on an unknown net id");
    }
    AActor* Actor = static_cast<AActor*>(Target);
    // Looked up, never added: the name table keeps what it holds for ever.
    UFunction* Function = Actor->FindFunction(FName(Head.FunctionName.ToStdString(), FNAME_Find));
    if (!Function || !Function->HasAllFunctionFlags(FUNC_Net | FUNC_NetServer))
    {
        return Drop(Connection, FString("unknown server function ") + Head.FunctionName);
    }
    // Everything is read before anything runs: a bad parameter leaves the world untouched.
    std::shared_ptr<void> Parms = Function->MakeParms();
    for (const FProperty* Parameter : Function->GetParameters())
    {
        if (!NetSerialization::CanSerialize(Parameter))
        {
            return Drop(Connection, FString("server function ") + Head.FunctionName + " cannot travel");
        }
        NetSerialization::ReadValue(Reader, Parameter, Parameter->ContainerPtrToValuePtr(Parms.get()), Connection);
    }
    if (!Reader.IsOk())
    {
        return Drop(Connection, Reader.GetFailure());
    }
    if (!Reader.IsAtEnd())
    {
        return Drop(Connection, "bytes after the server call");
    }
    // A call that is well formed but not allowed costs only the call: it is counted and reported,
    // and the connection stays. The same goes for arguments that Validate refuses.
    if (!IsOwnedBy(Actor, Connection.Controller.Get()))
    {
        ++DroppedCalls;
        ReportError(FString::Printf("client %u called %s on %s, which it does not own; dropped", Connection.Peer,
                                    *Head.FunctionName, *Actor->GetName()));
        return;
    }
    if (!Function->Validate(Actor, Parms.get()))
    {
        ++RefusedCalls;
        ReportError(FString::Printf("client %u called %s on %s with arguments its validation refused; ignored",
                                    Connection.Peer, *Head.FunctionName, *Actor->GetName()));
        return;
    }
    Actor->ProcessEvent(Function, Parms.get());
}

void FServerNetDriver::Replicate()
{
    UWorld* Current = World.Get();
    // Advanced first, so that every WriteSnapshot of this pass sees the same number and writes an
    // actor at most once.
    ++TickCount;
    std::vector<AActor*> Replicated;
    for (AActor* Actor : Current->GetActors())
    {
        if (!IsValid(Actor) || Actor->IsActorBeingDestroyed() || !Actor->bReplicates)
        {
            continue;
        }
        bool bOwnedByClient = false;
        for (const auto& [Peer, Connection] : Connections)
        {
            // One owning client is enough. The role is set on the actor itself, for all
            // connections alike; who owns it is told to each connection by bOwnedByReceiver.
            bOwnedByClient = bOwnedByClient || IsOwnedBy(Actor, Connection->Controller.Get());
        }
        Actor->SetRemoteRole(bOwnedByClient ? ROLE_AutonomousProxy : ROLE_SimulatedProxy);
        Replicated.push_back(Actor);
    }
    for (FNetPeerId Peer : std::vector<FNetPeerId>(ConnectionOrder))
    {
        ReplicateTo(*Connections.at(Peer), Replicated);
    }
    // Actors that no longer replicate leave their snapshots behind.
    std::erase_if(Snapshots, [this](const auto& Entry) { return Entry.second->WrittenTick + 1 < TickCount; });
}

const FServerNetDriver::FActorSnapshot& FServerNetDriver::WriteSnapshot(const AActor* Actor)
{
    std::unique_ptr<FActorSnapshot>& Slot = Snapshots[Actor->GetUniqueID()];
    if (!Slot)
    {
        Slot = std::make_unique<FActorSnapshot>();
        Slot->Properties = &GetReplicatedProperties(Actor);
    }
    FActorSnapshot& Snapshot = *Slot;
    if (Snapshot.WrittenTick == TickCount)
    {
        return Snapshot;
    }
    Snapshot.WrittenTick = TickCount;
    const std::vector<FLifetimeProperty>& Properties = *Snapshot.Properties;
    const bool bFirst = Snapshot.Copies.empty();
    bool bChanged = bFirst;
    Snapshot.Values.resize(Properties.size());
    Snapshot.bPerConnection.resize(Properties.size());
    for (size_t Index = 0; Index < Properties.size(); ++Index)
    {
        const FProperty* Property = Properties[Index].Property;
        const void* Value = Property->ContainerPtrToValuePtr(Actor);
        if (bFirst)
        {
            Snapshot.Copies.emplace_back(Property, Value);
        }
        else if (Property->Identical(Value, Snapshot.Copies[Index].Get()))
        {
            continue;
        }
        else
        {
            Property->CopyCompleteValue(Snapshot.Copies[Index].Get(), Value);
        }
        FReferenceProbe Probe;
        FNetWriter Bytes;
        NetSerialization::WriteValue(Bytes, Property, Value, Probe);
        // A copy can differ while the bytes agree, as when only a member that is not sent changed;
        // then Version stays and nothing is sent. Swapping one object reference for another also
        // gives equal bytes here, as the probe answers 0 for both; bAnyPerConnection makes
        // ReplicateTo check those.
        bChanged = bChanged || Bytes.GetBytes() != Snapshot.Values[Index];
        Snapshot.Values[Index] = Bytes.TakeBytes();
        Snapshot.bPerConnection[Index] = Probe.bNamesObject;
    }
    Snapshot.bAnyPerConnection = std::find(Snapshot.bPerConnection.begin(), Snapshot.bPerConnection.end(), true) !=
                                 Snapshot.bPerConnection.end();
    if (bChanged)
    {
        // Say the last change came at tick 7: Version stays 7 through the idle ticks, and a
        // channel with ShadowVersion 7 is up to date.
        Snapshot.Version = TickCount;
    }
    return Snapshot;
}

void FServerNetDriver::ReplicateTo(FConnection& Connection, const std::vector<AActor*>& Replicated)
{
    const APlayerController* Controller = Connection.Controller.Get();
    std::vector<uint32> Relevant;
    std::vector<FNetSpawnRecord> Spawns;
    // The relevant actors that the client has from earlier ticks.
    std::set<uint32> Known;
    for (AActor* Actor : Replicated)
    {
        // An owner-only actor is absent for everyone else, so when its owner changes, the old
        // owner's channel is closed below and that client is told to destroy the actor.
        if (Actor->bOnlyRelevantToOwner && !IsOwnedBy(Actor, Controller))
        {
            continue;
        }
        const uint32 NetId = FindOrAssignNetId(Actor);
        Relevant.push_back(NetId);
        if (!Connection.Channels.contains(NetId))
        {
            Connection.Channels[NetId].Actor = Actor;
            Spawns.push_back(FNetSpawnRecord{FNetActorHeader{NetId, 0, false}, Actor->GetClass()->GetPathName()});
            continue;
        }
        Known.insert(NetId);
    }
    std::vector<uint32> Destroys;
    const std::set<uint32> RelevantSet(Relevant.begin(), Relevant.end());
    // Closing channels before owners are named makes an owner that has just left read as 0. If the
    // actor becomes relevant again it gets a fresh channel and is spawned and sent in full.
    for (auto It = Connection.Channels.begin(); It != Connection.Channels.end();)
    {
        if (RelevantSet.contains(It->first))
        {
            ++It;
            continue;
        }
        Destroys.push_back(It->first);
        It = Connection.Channels.erase(It);
    }

    // Owners are named once every actor of this tick has its channel, so that a new owner is known.
    auto MakeHeader = [&](uint32 NetId)
    {
        const AActor* Actor = Connection.Channels.at(NetId).Actor.Get();
        return FNetActorHeader{NetId, Connection.GetNetId(Actor->GetOwner()), IsOwnedBy(Actor, Controller)};
    };
    for (FNetSpawnRecord& Spawn : Spawns)
    {
        Spawn.Header = MakeHeader(Spawn.Header.NetId);
    }

    // Each actor's update on its own, so that the updates can be cut into packets.
    std::vector<std::vector<uint8>> Updates;
    for (uint32 NetId : Relevant)
    {
        FChannel& Channel = Connection.Channels.at(NetId);
        const AActor* Actor = Channel.Actor.Get();
        const FActorSnapshot& Snapshot = WriteSnapshot(Actor);
        FNetUpdateHead Head{MakeHeader(NetId), 0};
        // True for a new channel, so every spawn is followed by an update, even when the actor has
        // no property to send.
        const bool bHeaderChanged = !Channel.bHasShadow || !SameHeader(Head.Header, Channel.HeaderShadow);
        // Nothing of an idle actor is written again for a connection that has all of it.
        if (!bHeaderChanged && !Snapshot.bAnyPerConnection && Channel.ShadowVersion == Snapshot.Version)
        {
            continue;
        }
        // Noted even if nothing is sent below: the loop compares each property the conditions
        // allow, so the channel is then current with this version.
        Channel.ShadowVersion = Snapshot.Version;
        const std::vector<FLifetimeProperty>& Properties = *Snapshot.Properties;
        Channel.Shadow.resize(Properties.size());
        FNetWriter Values;
        const bool bOwner = Head.Header.bOwnedByReceiver;
        for (uint32 Index = 0; Index < Properties.size(); ++Index)
        {
            const FLifetimeProperty& Entry = Properties[Index];
            // An initial-only property goes with the channel's first update alone. The owner
            // conditions are judged by the receiver, not by the actor's remote role.
            if ((Entry.Condition == COND_OwnerOnly && !bOwner) || (Entry.Condition == COND_SkipOwner && bOwner) ||
                (Entry.Condition == COND_InitialOnly && Channel.bHasShadow))
            {
                continue;
            }
            FNetWriter Own;
            if (Snapshot.bPerConnection[Index])
            {
                // Written in this client's ids: the same reference can be an id for one client and
                // 0 for another.
                NetSerialization::WriteValue(Own, Entry.Property, Entry.Property->ContainerPtrToValuePtr(Actor),
                                             Connection);
            }
            const std::vector<uint8>& Value = Snapshot.bPerConnection[Index] ? Own.GetBytes() : Snapshot.Values[Index];
            if (Channel.bHasShadow && Value == Channel.Shadow[Index])
            {
                continue;
            }
            Channel.Shadow[Index] = Value;
            uint32 PropertyIndex = Index;
            Values.SerializeUInt32(PropertyIndex);
            Values.WriteBytes(Value);
            ++Head.PropertyCount;
        }
        Channel.bHasShadow = true;
        if (Head.PropertyCount == 0 && !bHeaderChanged)
        {
            continue;
        }
        Channel.HeaderShadow = Head.Header;
        FNetWriter Update;
        SerializeUpdateHead(Update, Head, static_cast<uint32>(Properties.size()));
        Update.WriteBytes(Values.GetBytes());
        Updates.push_back(Update.TakeBytes());
    }

    auto SendPacket = [&](ENetMessageType Type, auto&& WriteBody)
    {
        FNetWriter Packet;
        uint8 TypeByte = static_cast<uint8>(Type);
        Packet.SerializeUInt8(TypeByte);
        WriteBody(Packet);
        Transport->Send(Connection.Peer, Packet.GetBytes(), ENetDelivery::Reliable);
    };
    // A spawn may name only an owner that the client has by the time it reads it; the update that
    // follows every spawn names the others.
    ForEachPacketRun(Spawns,
                     [&](std::vector<FNetSpawnRecord>& Run)
                     {
                         // The whole run is added first, since spawns in one packet may name each
                         // other as owner in either order. If the owner comes two packets later,
                         // the spawn goes out with owner 0 and the actor's update carries the id.
                         for (const FNetSpawnRecord& Spawn : Run)
                         {
                             Known.insert(Spawn.Header.NetId);
                         }
                         for (FNetSpawnRecord& Spawn : Run)
                         {
                             if (!Known.contains(Spawn.Header.OwnerNetId))
                             {
                                 Spawn.Header.OwnerNetId = 0;
                             }
                         }
                         SendPacket(ENetMessageType::SpawnActors,
                                    [&](FNetWriter& Packet) { SerializeSpawnActors(Packet, Run); });
                     });
    // Sent after all spawns, so that an update finds its actor on the client, and the owner it
    // names.
    ForEachPacketRun(Updates,
                     [&](std::vector<std::vector<uint8>>& Run)
                     {
                         SendPacket(ENetMessageType::UpdateActors,
                                    [&](FNetWriter& Packet)
                                    {
                                        uint32 Count = static_cast<uint32>(Run.size());
                                        Packet.SerializeCount(Count, NetProtocol::MaxActorsPerPacket);
                                        for (const std::vector<uint8>& Update : Run)
                                        {
                                            Packet.WriteBytes(Update);
                                        }
                                    });
                     });
    ForEachPacketRun(Destroys,
                     [&](std::vector<uint32>& Run) {
                         SendPacket(ENetMessageType::DestroyActors,
                                    [&](FNetWriter& Packet) { SerializeDestroyActors(Packet, Run); });
                     });
}
