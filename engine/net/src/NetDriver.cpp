/*
 * Ties a world to a transport, keeps the last error with a count, and works out once per class
 * which properties can be replicated. The driver registers itself with the world on construction,
 * which must not have a driver yet, and the destructor undoes that.
 */
#include "Net/NetDriver.h"

#include "Engine/World.h"
#include "EngineLogs.h"
#include "Net/NetPropertySerialization.h"
#include "Net/UnrealNetwork.h"

FNetDriver::FNetDriver(UWorld* InWorld, std::unique_ptr<INetTransport> InTransport)
    : World(InWorld), Transport(std::move(InTransport))
{
    checkf(InWorld && Transport, "a net driver needs a world and a transport");
    checkf(!InWorld->GetNetDriver(), "the world has a net driver already");
    InWorld->SetNetDriver(this);
}

FNetDriver::~FNetDriver()
{
    // The world may be gone by now, or hold another driver, which must stay in place.
    if (UWorld* Current = World.Get(); Current && Current->GetNetDriver() == this)
    {
        Current->SetNetDriver(nullptr);
    }
}

void FNetDriver::ReportError(const FString& Error)
{
    LastError = Error;
    ++ErrorCount;
    UE_LOG(LogNet, Warning, "%s", *Error);
}

const std::vector<FLifetimeProperty>& FNetDriver::GetReplicatedProperties(const AActor* Actor)
{
    // The first actor of a class answers for the whole class, so its list must not depend on the
    // instance; an unusable property is also reported just once.
    const auto Found = PropertiesByClass.find(Actor->GetClass());
    if (Found != PropertiesByClass.end())
    {
        return Found->second;
    }
    TArray<FLifetimeProperty> Lifetime;
    Actor->GetLifetimeReplicatedProps(Lifetime);
    std::vector<FLifetimeProperty> Usable;
    for (const FLifetimeProperty& Entry : Lifetime)
    {
        if (Entry.Property && NetSerialization::CanSerialize(Entry.Property))
        {
            Usable.push_back(Entry);
            continue;
        }
        ReportError(FString("replicated property ") + (Entry.Property ? Entry.Property->GetName() : FString("?")) +
                    " of " + Actor->GetClass()->GetName() + " cannot travel; it is not replicated");
    }
    return PropertiesByClass.emplace(Actor->GetClass(), std::move(Usable)).first->second;
}
