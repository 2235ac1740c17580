// FClientNetDriver: a client's side of the network. It spawns the actors that the server
// replicates, with the class that the class resolver finds for the server's class path (the app
// gives the content loader's FindOrLoadClass; by default, classes already loaded), as simulated
// proxies, or autonomous proxies when they belong to this client. The replicated player
// controller of this client becomes its local player controller (local player, viewport, input),
// and the pawn it possesses binds its input here.
//
// Updates are applied whole: a packet is read into copies first, and only when all of it is
// sound are the copies written to the actors; then, for each property whose value changed, its
// change handler runs with the previous value (Net::CallRepNotify). A malformed packet from the
// server disconnects the client cleanly, applying none of it.
//
// A server call on an actor that this client's local player controller owns is sent reliably
// (AActor::GetFunctionCallspace decides; the rest are dropped before they get here).
#pragma once

#include "Net/NetDriver.h"
#include "Net/NetPropertySerialization.h"

#include <functional>

struct FNetSpawnRecord;

class FClientNetDriver final : public FNetDriver, private INetObjectMap
{
public:
    using FClassResolver = std::function<UClass*(const FString& ClassPath)>;

    // World is playing with net mode NM_Client; Transport is connecting to the server.
    FClientNetDriver(UWorld* InWorld, std::unique_ptr<INetTransport> InTransport,
                     FClassResolver InClassResolver = FClassResolver());
    ~FClientNetDriver() override;

    void TickNet() override;
    bool ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms) override;

    bool IsConnected() const { return bConnected; }
    // True once the link closed, by the server, by a bad packet or because none answered.
    bool HasDisconnected() const { return bDisconnected; }
    // The actor the server named NetId, or none.
    AActor* FindActor(uint32 NetId) const;
    uint32 GetNetId(const UObject* Object) const override;

private:
    bool FindObjectByNetId(uint32 NetId, UObject*& OutObject) const override;
    void Disconnect(const FString& Reason);
    void OnPacket(const std::vector<uint8>& Data);
    bool ApplySpawns(FNetReader& Reader);
    bool ApplyUpdates(FNetReader& Reader);
    bool ApplyDestroys(FNetReader& Reader);
    AActor* SpawnReplicated(UClass* Class, const FNetSpawnRecord& Record);
    void ApplyHeader(AActor* Actor, uint32 OwnerNetId, bool bOwnedByReceiver);

    FClassResolver ClassResolver;
    FNetPeerId Server = 0;
    bool bConnected = false;
    bool bDisconnected = false;
    std::map<uint32, TWeakObjectPtr<AActor>> Actors;
    // The replicated properties of each actor as spawned; none when it could not be spawned.
    std::map<uint32, const std::vector<FLifetimeProperty>*> ActorProperties;
    std::unordered_map<uint64, uint32> NetIds;
};
