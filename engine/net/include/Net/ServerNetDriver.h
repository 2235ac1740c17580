// FServerNetDriver: a listen or dedicated server's side of the network. A client that connects is
// logged in through the world's game mode as a remote player (Login(false), then PostLogin): it
// gets a player controller owned by its connection, a player state and a pawn. A world that has
// not begun play (a dedicated server waiting for players) begins it before the first login. A
// client that leaves or is dropped is logged out through the game mode.
//
// Each net tick every live actor with bReplicates is sent to every connection it is relevant to
// (an actor with bOnlyRelevantToOwner only to the connection that owns it): spawned there the
// first time, then its changed replicated properties, then destroyed there when it is destroyed
// here or stops being relevant. Each connection keeps the bytes it last received of every
// property, so only what changed for it travels.
//
// A server call from a client runs only when the actor is owned by that client's connection,
// and, for a call with a validation function, only when that accepts the arguments; otherwise it
// is ignored, logged with the connection and counted, and the client stays. A client that sends anything malformed (an
// unknown message, net id or function, a truncated or oversized packet, a value out of bounds) is dropped and logged
// out, and nothing of that packet is applied.
#pragma once

#include "Net/NetDriver.h"

class APlayerController;

class FServerNetDriver final : public FNetDriver
{
public:
    // World is playing with its game mode, and its net mode is NM_DedicatedServer or
    // NM_ListenServer; Transport listens.
    FServerNetDriver(UWorld* InWorld, std::unique_ptr<INetTransport> InTransport);
    ~FServerNetDriver() override;

    void TickNet() override;
    bool ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms) override;

    int32 GetNumConnections() const { return static_cast<int32>(Connections.size()); }
    // The player controllers of the connected clients, in the order they connected.
    TArray<APlayerController*> GetClientControllers() const;
    // The net id of a replicated actor, 0 before it was first replicated.
    uint32 GetNetId(const AActor* Actor) const;
    // Server calls refused because the sender did not own the actor.
    int32 GetDroppedCallCount() const { return DroppedCalls; }
    // Server calls refused by their validation function.
    int32 GetRefusedCallCount() const { return RefusedCalls; }

private:
    struct FChannel;
    class FConnection;
    struct FActorSnapshot;

    void Receive();
    void OnConnected(FNetPeerId Peer);
    void OnPacket(FConnection& Connection, const std::vector<uint8>& Data);
    // Closes a connection: logs its player out and forgets it; tells the peer when bTellPeer.
    void CloseConnection(FNetPeerId Peer, bool bTellPeer);
    void Drop(FConnection& Connection, const FString& Reason);
    void Replicate();
    void ReplicateTo(FConnection& Connection, const std::vector<AActor*>& Replicated);
    // The actor's snapshot, brought up to date at its first use in a tick.
    const FActorSnapshot& WriteSnapshot(const AActor* Actor);
    uint32 FindOrAssignNetId(const AActor* Actor);

    std::map<FNetPeerId, std::unique_ptr<FConnection>> Connections;
    std::vector<FNetPeerId> ConnectionOrder;
    std::unordered_map<uint64, uint32> NetIds;
    uint32 NextNetId = 1;
    // By actor id.
    std::unordered_map<uint64, std::unique_ptr<FActorSnapshot>> Snapshots;
    uint64 TickCount = 0;
    int32 DroppedCalls = 0;
    int32 RefusedCalls = 0;
};
