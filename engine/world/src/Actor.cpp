/*
 * Drives an actor's begin-play and ticking, finds its world, routes its remote calls and places it
 * through its root component. The level comes from the chain of outers and the world from the
 * level; net mode, destruction and remote calls all start from that lookup. DispatchBeginPlay
 * derives the tick switch from PrimaryActorTick, and SetActorTickEnabled writes whichever of the
 * two counts at that moment.
 */
#include "GameFramework/Actor.h"

#include "Components/SceneComponent.h"
#include "Engine/Level.h"
#include "Engine/NetDriverInterface.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Net/UnrealNetwork.h"

IMPLEMENT_USTRUCT(FActorTickFunction, "/Script/Engine");
IMPLEMENT_UCLASS(AActor, "/Script/Engine");

void FActorTickFunction::RegisterReflection(FStructBuilder& Struct)
{
    Struct.Property("bCanEverTick", &FActorTickFunction::bCanEverTick, CPF_EditDefaultsOnly);
    Struct.Property("bStartWithTickEnabled", &FActorTickFunction::bStartWithTickEnabled, CPF_EditDefaultsOnly);
}

void AActor::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("Engine");
    Class.Property("PrimaryActorTick", &AActor::PrimaryActorTick, CPF_EditDefaultsOnly);
    Class.Property("Tags", &AActor::Tags, CPF_EditAnywhere | CPF_BlueprintReadWrite);
    Class.Property("bReplicates", &AActor::bReplicates, CPF_EditDefaultsOnly);
    Class.Property("RootComponent", &AActor::RootComponent, CPF_InstancedReference | CPF_BlueprintReadOnlyAccess);
    // BeginPlay and Tick call these two events by name, so the strings here and there must stay
    // the same.
    Class.ImplementableEvent("ReceiveBeginPlay");
    Class.ImplementableEvent<void, float>("ReceiveTick", {"DeltaSeconds"});
}

AActor::AActor(const FObjectInitializer& ObjectInitializer) : UObject(ObjectInitializer)
{
}

// The content event fires from this base version, so an override that leaves out the base call
// also silences ReceiveBeginPlay.
void AActor::BeginPlay()
{
    CallFunctionByName(FName("ReceiveBeginPlay"));
}

void AActor::Tick(float DeltaSeconds)
{
    CallFunctionByName(FName("ReceiveTick"), DeltaSeconds);
}

void AActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>&) const
{
}

void AActor::DispatchBeginPlay()
{
    if (bActorHasBegunPlay || bActorIsBeingDestroyed)
    {
        return;
    }
    // Set before BeginPlay runs: a nested dispatch then returns early, and a SetActorTickEnabled
    // call made inside BeginPlay acts on bTickEnabled directly.
    bActorHasBegunPlay = true;
    bTickEnabled = PrimaryActorTick.bCanEverTick && PrimaryActorTick.bStartWithTickEnabled;
    BeginPlay();
}

void AActor::SetActorTickEnabled(bool bEnabled)
{
    if (!bActorHasBegunPlay)
    {
        // DispatchBeginPlay overwrites bTickEnabled, so an earlier choice lasts only if it is
        // stored in the start flag.
        PrimaryActorTick.bStartWithTickEnabled = bEnabled;
        return;
    }
    bTickEnabled = bEnabled && PrimaryActorTick.bCanEverTick;
}

bool AActor::Destroy()
{
    UWorld* World = GetWorld();
    return World && World->DestroyActor(this);
}

// Null for an actor that has no level among its outers.
UWorld* AActor::GetWorld() const
{
    const ULevel* Level = GetLevel();
    return Level ? Level->GetWorld() : nullptr;
}

ULevel* AActor::GetLevel() const
{
    return GetTypedOuter<ULevel>();
}

ENetMode AActor::GetNetMode() const
{
    const UWorld* World = GetWorld();
    return World ? World->GetNetMode() : NM_Standalone;
}

// Keeps no dormancy state here; a wake shows as a changed GetNetDormancyFlushCount.
void AActor::FlushNetDormancy()
{
    ++NetDormancyFlushCount;
}

EFunctionCallspace AActor::GetFunctionCallspace(UFunction* Function)
{
    // Only a server function on a client goes further. An actor without a world reports
    // NM_Standalone and so runs its calls locally.
    if (GetNetMode() != NM_Client || !Function->HasAnyFunctionFlags(FUNC_NetServer))
    {
        return EFunctionCallspace::Local;
    }
    return IsOwnedByLocalPlayer() ? EFunctionCallspace::Remote : EFunctionCallspace::Absorbed;
}

// False without a world or a net driver; otherwise the driver's own answer.
bool AActor::CallRemoteFunction(UFunction* Function, void* Parms)
{
    UWorld* World = GetWorld();
    INetDriverInterface* Driver = World ? World->GetNetDriver() : nullptr;
    return Driver && Driver->ProcessRemoteFunction(this, Function, Parms);
}

bool AActor::IsOwnedByLocalPlayer() const
{
    // Starts with the actor itself, so a player controller qualifies without an owner. For an item
    // owned by a pawn that a local controller owns, the third step returns true.
    for (const AActor* Actor = this; Actor; Actor = Actor->GetOwner())
    {
        const APlayerController* Controller = Cast<APlayerController>(Actor);
        if (Controller && Controller->IsLocalController())
        {
            return true;
        }
    }
    return false;
}

bool AActor::SetRootComponent(USceneComponent* NewRoot)
{
    // Null is accepted and clears the root. A component of another actor is refused and the old
    // root stays.
    if (NewRoot && NewRoot->GetOwner() != this)
    {
        return false;
    }
    RootComponent = NewRoot;
    return true;
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
    OwnedComponents.Add(Component);
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
    OwnedComponents.Remove(Component);
}

void AActor::RegisterAllComponents()
{
    UWorld* World = GetWorld();
    // Loops over an array taken from the set, because registering a component may add or remove
    // others. Components added meanwhile are not visited by this loop.
    for (UActorComponent* Component : OwnedComponents.Array())
    {
        if (!Component->IsRegistered())
        {
            Component->RegisterComponentWithWorld(World);
        }
    }
}

// Without a root the result is the origin, which a caller cannot tell from an actor that really
// stands there.
FVector AActor::GetActorLocation() const
{
    return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector;
}

FRotator AActor::GetActorRotation() const
{
    return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator;
}

bool AActor::SetActorLocation(const FVector& NewLocation)
{
    if (!RootComponent)
    {
        return false;
    }
    RootComponent->SetWorldLocation(NewLocation);
    return true;
}

bool AActor::SetActorTransform(const FTransform& NewTransform)
{
    if (!RootComponent)
    {
        return false;
    }
    RootComponent->SetWorldTransform(NewTransform);
    return true;
}
