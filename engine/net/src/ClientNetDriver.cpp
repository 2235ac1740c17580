/*
 * Drains the transport each net tick, turns the server's packets into spawned, updated and
 * destroyed actors, and sends server calls back. Each kind of packet is checked to its last byte
 * before the world is touched, and a failure closes the link for good. Three maps tie the sides
 * together: net id to actor, net id to replicated properties, and actor id back to net id. Spawns
 * fill them and destroys clear them, so an update is accepted only for an id that an earlier
 * packet spawned.
 */
#include "Net/ClientNetDriver.h"

#include "Engine/World.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"
#include "Net/NetMessages.h"
#include "Net/UnrealNetwork.h"

#include <set>

namespace
{
// The fallback resolver loads nothing: a class that is not in memory yields null, which
// ApplySpawns treats as a bad packet.
UClass* FindLoadedClass(const FString& ClassPath)
{
    return Cast<UClass>(StaticFindObject(UClass::StaticClass(), nullptr, ClassPath));
}

// A property update read in full, waiting to be applied.
struct FPendingProperty
{
    // Points into the property list that ActorProperties refers to, so that list must outlive the
    // pending update.
    const FLifetimeProperty* Entry;
    FNetValue Value;
};

struct FPendingUpdate
{
    // Null when the actor has already gone here; its update is still read, then skipped when
    // applying.
    AActor* Actor;
    FNetActorHeader Header;
    std::vector<FPendingProperty> Properties;
};

// A change handler to run once the whole packet is applied, with the value it replaced.
struct FPendingNotify
{
    AActor* Actor;
    const FProperty* Property;
    // Owned copy, since the actor's own storage holds the new value by the time the handler runs.
    FNetValue OldValue;
};
} // namespace

// An empty resolver is replaced by FindLoadedClass, so ApplySpawns can call ClassResolver without
// testing it.
FClientNetDriver::FClientNetDriver(UWorld* InWorld, std::unique_ptr<INetTransport> InTransport,
                                   FClassResolver InClassResolver)
    : FNetDriver(InWorld, std::move(InTransport)),
      ClassResolver(InClassResolver ? std::move(InClassResolver) : FClassResolver(FindLoadedClass))
{
}

FClientNetDriver::~FClientNetDriver() = default;

void FClientNetDriver::TickNet()
{
    if (!World.Get())
    {
        return;
    }
    FNetEvent Event;
    // The flag is tested before each poll, so once a bad packet disconnects the client, events
    // still queued behind it are not applied.
    while (!bDisconnected && Transport->Poll(Event))
    {
        switch (Event.Type)
        {
        case ENetTransportEvent::Connected:
            // The peer id learned here is what received packets are matched against and what
            // server calls are sent to.
            Server = Event.Peer;
            bConnected = true;
            break;
        case ENetTransportEvent::Disconnected:
            bConnected = false;
            bDisconnected = true;
            break;
        case ENetTransportEvent::Received:
            if (bConnected && Event.Peer == Server)
            {
                OnPacket(Event.Data);
            }
            break;
        }
    }
}

// Transport->Disconnect raises no event on this end, so the flags have to be set here. Nothing
// sets bDisconnected back to false: connecting again takes a new driver.
void FClientNetDriver::Disconnect(const FString& Reason)
{
    ReportError(FString("disconnected from the server: ") + Reason);
    if (bConnected)
    {
        Transport->Disconnect(Server);
    }
    bConnected = false;
    bDisconnected = true;
}

// Builds the packet as type, net id, function name, then the bare parameter values in declaration
// order, so the server must read them with the same parameter list. True means the call was handed
// to the transport, not that the server ran it.
bool FClientNetDriver::ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms)
{
    const uint32 NetId = GetNetId(Actor);
    if (!bConnected || NetId == 0 || !Function)
    {
        return false;
    }
    FNetWriter Packet;
    uint8 Type = static_cast<uint8>(ENetMessageType::ServerCall);
    Packet.SerializeUInt8(Type);
    FNetServerCallHead Head{NetId, Function->GetName()};
    SerializeServerCallHead(Packet, Head);
    for (const FProperty* Parameter : Function->GetParameters())
    {
        // Returning here drops the half-built packet; nothing is sent until each parameter has
        // been written.
        if (!NetSerialization::CanSerialize(Parameter))
        {
            ReportError(FString("server function ") + Function->GetName() + " cannot travel; not sent");
            return false;
        }
        NetSerialization::WriteValue(Packet, Parameter, Parameter->ContainerPtrToValuePtr(Parms), *this);
    }
    Transport->Send(Server, Packet.GetBytes(), ENetDelivery::Reliable);
    return true;
}

// Null covers both an id that was not spawned and an actor that has since gone; callers that must
// tell them apart ask Actors.contains.
AActor* FClientNetDriver::FindActor(uint32 NetId) const
{
    const auto Found = Actors.find(NetId);
    return Found != Actors.end() ? Found->second.Get() : nullptr;
}

uint32 FClientNetDriver::GetNetId(const UObject* Object) const
{
    const auto Found = Object ? NetIds.find(Object->GetUniqueID()) : NetIds.end();
    // The id is confirmed through FindActor, so an actor that has gone reads as 0 even while its
    // entry remains in NetIds.
    return Found != NetIds.end() && FindActor(Found->second) ? Found->second : 0;
}

bool FClientNetDriver::FindObjectByNetId(uint32 NetId, UObject*& OutObject) const
{
    OutObject = FindActor(NetId);
    // An actor this client let go of is still a name the server may use: it reads as none.
    return Actors.contains(NetId);
}

void FClientNetDriver::OnPacket(const std::vector<uint8>& Data)
{
    if (Data.size() > NetProtocol::MaxServerPacketBytes)
    {
        return Disconnect("oversized packet");
    }
    FNetReader Reader(Data);
    uint8 Type = 0;
    Reader.SerializeUInt8(Type);
    // Starts false so that an unknown message type ends in the same disconnect as a failed read.
    bool bApplied = false;
    switch (static_cast<ENetMessageType>(Type))
    {
    case ENetMessageType::SpawnActors:
        bApplied = ApplySpawns(Reader);
        break;
    case ENetMessageType::UpdateActors:
        bApplied = ApplyUpdates(Reader);
        break;
    case ENetMessageType::DestroyActors:
        bApplied = ApplyDestroys(Reader);
        break;
    default:
        Reader.Fail("unknown message type");
        break;
    }
    if (!bApplied)
    {
        Disconnect(Reader.GetFailure());
    }
}

// Works in two passes: the first resolves classes and checks ids and owners for all records, the
// second spawns. A bad last record therefore leaves no actors from the records before it.
bool FClientNetDriver::ApplySpawns(FNetReader& Reader)
{
    std::vector<FNetSpawnRecord> Records;
    SerializeSpawnActors(Reader, Records);
    std::vector<UClass*> Classes;
    std::set<uint32> New;
    for (const FNetSpawnRecord& Record : Records)
    {
        if (!Reader.IsOk())
        {
            break;
        }
        UClass* Class = ClassResolver(Record.ClassPath);
        if (!Class || !Class->IsChildOf<AActor>() || Class->HasAnyClassFlags(CLASS_Abstract))
        {
            Reader.Fail("an actor class this client does not have");
        }
        // The insert both tests and records the id, which catches two records in one packet that
        // claim the same one.
        if (Actors.contains(Record.Header.NetId) || !New.insert(Record.Header.NetId).second)
        {
            Reader.Fail("a net id that is in use");
        }
        const uint32 Owner = Record.Header.OwnerNetId;
        // An owner may come later in the packet. With record 7 owned by 9 followed by record 9,
        // the scan of Records finds 9 and accepts 7.
        if (Owner != 0 && !Actors.contains(Owner) && !New.contains(Owner) &&
            std::none_of(Records.begin(), Records.end(),
                         [Owner](const FNetSpawnRecord& Other) { return Other.Header.NetId == Owner; }))
        {
            Reader.Fail("an unknown owner");
        }
        Classes.push_back(Class);
    }
    if (!Reader.IsOk() || !Reader.IsAtEnd())
    {
        Reader.Fail("bytes after the spawns");
        return false;
    }
    std::vector<AActor*> Spawned;
    for (size_t Index = 0; Index < Records.size(); ++Index)
    {
        AActor* Actor = SpawnReplicated(Classes[Index], Records[Index]);
        // The id is recorded even when spawning failed, so that a later destroy naming it is not
        // taken for an unknown id.
        Actors[Records[Index].Header.NetId] = Actor;
        ActorProperties[Records[Index].Header.NetId] = Actor ? &GetReplicatedProperties(Actor) : nullptr;
        if (Actor)
        {
            NetIds[Actor->GetUniqueID()] = Records[Index].Header.NetId;
        }
        Spawned.push_back(Actor);
    }
    // Owners spawned later in the same packet are known only now.
    for (size_t Index = 0; Index < Records.size(); ++Index)
    {
        if (Spawned[Index])
        {
            ApplyHeader(Spawned[Index], Records[Index].Header.OwnerNetId, Records[Index].Header.bOwnedByReceiver);
        }
    }
    return true;
}

AActor* FClientNetDriver::SpawnReplicated(UClass* Class, const FNetSpawnRecord& Record)
{
    UWorld* Current = World.Get();
    FActorSpawnParameters Parameters;
    // Null when the owner comes later in the same packet; the ApplyHeader pass in ApplySpawns then
    // fills it in.
    Parameters.Owner = FindActor(Record.Header.OwnerNetId);
    const bool bOwned = Record.Header.bOwnedByReceiver;
    // Roles, and a player controller's being local, must hold before the actor initialises.
    Parameters.CustomPreSpawnInitalization = [Current, bOwned](AActor* Actor)
    {
        Actor->SetRole(bOwned ? ROLE_AutonomousProxy : ROLE_SimulatedProxy);
        // Authority lies with the server whichever proxy role the actor takes here.
        Actor->SetRemoteRole(ROLE_Authority);
        if (APlayerController* Controller = Cast<APlayerController>(Actor))
        {
            Controller->bIsLocalPlayerController = bOwned;
        }
        if (AGameStateBase* GameState = Cast<AGameStateBase>(Actor))
        {
            // Set before the game state initialises, so code that runs during its initialisation
            // can already reach it through the world.
            Current->GameState = GameState;
        }
    };
    AActor* Actor = Current->SpawnActor(Class, nullptr, Parameters);
    if (!Actor)
    {
        ReportError(FString("could not spawn a replicated ") + Class->GetName());
    }
    return Actor;
}

// Runs after spawning and again with each update, so a change of owner also switches the proxy
// role. Owner id 0 finds no actor and clears the owner.
void FClientNetDriver::ApplyHeader(AActor* Actor, uint32 OwnerNetId, bool bOwnedByReceiver)
{
    Actor->SetOwner(FindActor(OwnerNetId));
    Actor->SetRole(bOwnedByReceiver ? ROLE_AutonomousProxy : ROLE_SimulatedProxy);
}

// Goes through three stages: read all values into copies, write the changed ones to the actors,
// then run the change handlers. Nothing in the first stage alters an actor, so a failure there can
// simply return.
bool FClientNetDriver::ApplyUpdates(FNetReader& Reader)
{
    uint32 Count = 0;
    Reader.SerializeCount(Count, NetProtocol::MaxActorsPerPacket);
    std::vector<FPendingUpdate> Updates;
    for (uint32 Each = 0; Each < Count && Reader.IsOk(); ++Each)
    {
        FNetUpdateHead Head;
        SerializeHeader(Reader, Head.Header);
        if (Reader.IsOk() && !Actors.contains(Head.Header.NetId))
        {
            Reader.Fail("an update of an unknown net id");
        }
        if (Reader.IsOk() && Head.Header.OwnerNetId != 0 && !Actors.contains(Head.Header.OwnerNetId))
        {
            Reader.Fail("an unknown owner");
        }
        if (!Reader.IsOk())
        {
            break;
        }
        AActor* Actor = FindActor(Head.Header.NetId);
        // An actor this client let go of is read all the same, into values nobody keeps.
        const std::vector<FLifetimeProperty>* Properties = ActorProperties.at(Head.Header.NetId);
        const uint32 Known = Properties ? static_cast<uint32>(Properties->size()) : 0;
        // Indexes must strictly increase, so a sound update cannot carry more properties than the
        // actor's list has.
        Reader.SerializeCount(Head.PropertyCount, Known);
        FPendingUpdate Update{Actor, Head.Header, {}};
        // Signed and wider than the index, so that -1 lets index 0 pass as the first. Indexes 0,
        // 2, 5 are accepted; 2, 2 or 5, 3 are refused.
        int64 LastIndex = -1;
        for (uint32 Property = 0; Property < Head.PropertyCount && Reader.IsOk(); ++Property)
        {
            uint32 Index = 0;
            Reader.SerializeUInt32(Index);
            if (Reader.IsOk() && (Index >= Known || int64(Index) <= LastIndex))
            {
                Reader.Fail("an unknown or repeated property index");
                break;
            }
            LastIndex = Index;
            const FLifetimeProperty& Entry = (*Properties)[Index];
            // The copy starts from the live value because reading leaves skipped struct members
            // alone; from a blank copy, applying it would wipe them on the actor.
            FNetValue Value(Entry.Property, Actor ? Entry.Property->ContainerPtrToValuePtr(Actor) : nullptr);
            // The result can be ignored: a failed reader stays failed, which ends both loops and
            // is caught before anything is applied.
            NetSerialization::ReadValue(Reader, Entry.Property, Value.Get(), *this);
            Update.Properties.push_back(FPendingProperty{&Entry, std::move(Value)});
        }
        Updates.push_back(std::move(Update));
    }
    if (!Reader.IsOk() || !Reader.IsAtEnd())
    {
        Reader.Fail("bytes after the updates");
        return false;
    }
    std::vector<FPendingNotify> Notifies;
    for (FPendingUpdate& Update : Updates)
    {
        if (!IsValid(Update.Actor))
        {
            continue;
        }
        ApplyHeader(Update.Actor, Update.Header.OwnerNetId, Update.Header.bOwnedByReceiver);
        for (FPendingProperty& Pending : Update.Properties)
        {
            const FProperty* Property = Pending.Entry->Property;
            void* Current = Property->ContainerPtrToValuePtr(static_cast<void*>(Update.Actor));
            if (Property->Identical(Current, Pending.Value.Get()))
            {
                // An unchanged value still notifies under this condition, with a previous value
                // equal to the current one.
                if (Pending.Entry->RepNotifyCondition == REPNOTIFY_Always)
                {
                    Notifies.push_back(FPendingNotify{Update.Actor, Property, FNetValue(Property, Current)});
                }
                continue;
            }
            // Must be taken before the copy below overwrites the actor's value.
            FNetValue Old(Property, Current);
            Property->CopyCompleteValue(Current, Pending.Value.Get());
            Notifies.push_back(FPendingNotify{Update.Actor, Property, std::move(Old)});
        }
    }
    // Handlers run once every actor of the packet holds its new values, so that a handler sees
    // the other properties and actors of the same update.
    for (FPendingNotify& Notify : Notifies)
    {
        // Checked again because a handler run earlier in this loop may have destroyed the actor.
        if (IsValid(Notify.Actor))
        {
            Net::CallRepNotify(Notify.Actor, Notify.Property, Notify.OldValue.Get());
        }
    }
    return true;
}

// Checks each id before destroying anything. An id listed twice passes, and its second turn finds
// no actor and erases nothing.
bool FClientNetDriver::ApplyDestroys(FNetReader& Reader)
{
    std::vector<uint32> NetIdsToDestroy;
    SerializeDestroyActors(Reader, NetIdsToDestroy);
    for (uint32 NetId : NetIdsToDestroy)
    {
        if (Reader.IsOk() && !Actors.contains(NetId))
        {
            Reader.Fail("a destroy of an unknown net id");
        }
    }
    if (!Reader.IsOk() || !Reader.IsAtEnd())
    {
        Reader.Fail("bytes after the destroys");
        return false;
    }
    for (uint32 NetId : NetIdsToDestroy)
    {
        if (AActor* Actor = FindActor(NetId))
        {
            // Erased before Destroy, so a server call made while the actor is torn down finds net
            // id 0 and is not sent.
            NetIds.erase(Actor->GetUniqueID());
            Actor->Destroy();
        }
        // Done even when the actor had already gone, which frees the id for a later spawn and
        // makes further updates of it an error.
        Actors.erase(NetId);
        ActorProperties.erase(NetId);
    }
    return true;
}
