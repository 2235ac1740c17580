// FNetDriver: the network side of one world, on a server or on a client. It owns its transport and
// registers itself with its world, so that actors can send server calls through it; the world
// does not own it, and it must be destroyed before its world is (it checks, and stops when the
// world has gone).
//
// A frame on any machine: the world ticks (GEngine->Tick), then TickNet runs with the same
// machine's scope open. TickNet first takes in everything that arrived; a server then replicates.
// Replication compares every replicated actor each net tick with what each connection last
// received, so a dormancy flush (AActor::FlushNetDormancy) needs no work here: the flushed
// actor's changes go out at the next net tick like every other change.
#pragma once

#include "Engine/NetDriverInterface.h"
#include "Net/NetTransport.h"
#include "UObject/WeakObjectPtr.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class UWorld;
class AActor;
class UClass;
class FProperty;
struct FLifetimeProperty;

class FNetDriver : public INetDriverInterface
{
public:
    ~FNetDriver() override;
    FNetDriver(const FNetDriver&) = delete;
    FNetDriver& operator=(const FNetDriver&) = delete;

    virtual void TickNet() = 0;
    UWorld* GetWorld() const { return World.Get(); }
    // The last bad packet or refused peer, for logs and tests; every error is also printed.
    const FString& GetLastError() const { return LastError; }
    int32 GetErrorCount() const { return ErrorCount; }

protected:
    FNetDriver(UWorld* InWorld, std::unique_ptr<INetTransport> InTransport);
    void ReportError(const FString& Error);
    // The replicated properties of Class that can travel, in the order of its lifetime list.
    const std::vector<FLifetimeProperty>& GetReplicatedProperties(const AActor* Actor);

    TWeakObjectPtr<UWorld> World;
    std::unique_ptr<INetTransport> Transport;

private:
    std::map<const UClass*, std::vector<FLifetimeProperty>> PropertiesByClass;
    FString LastError;
    int32 ErrorCount = 0;
};
