/*
 * Ties a component to the actor that is its outer and to that actor's world. Creation adds it to
 * the owner's set, and registration announces it through OnRegister. Destruction unregisters it,
 * takes it out of the set and marks it for collection, in that order.
 */
#include "Components/ActorComponent.h"

#include "GameFramework/Actor.h"

IMPLEMENT_UCLASS(UActorComponent, "/Script/Engine");

void UActorComponent::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("ComponentTags", &UActorComponent::ComponentTags, CPF_EditAnywhere | CPF_BlueprintReadWrite);
}

AActor* UActorComponent::GetOwner() const
{
    return Cast<AActor>(GetOuter());
}

UWorld* UActorComponent::GetWorld() const
{
    return CachedWorld ? CachedWorld : GetOwnersWorld();
}

UWorld* UActorComponent::GetOwnersWorld() const
{
    const AActor* Owner = GetOwner();
    return Owner ? Owner->GetWorld() : nullptr;
}

void UActorComponent::PostInitProperties()
{
    if (AActor* Owner = GetOwner())
    {
        Owner->AddOwnedComponent(this);
    }
}

void UActorComponent::RegisterComponent()
{
    RegisterComponentWithWorld(GetWorld());
}

void UActorComponent::RegisterComponentWithWorld(UWorld* InWorld)
{
    // Repeated registration, a missing world and a destroyed component are all ignored without an
    // error.
    if (bRegistered || !InWorld || IsPendingKill())
    {
        return;
    }
    bRegistered = true;
    CachedWorld = GetOwnersWorld();
    OnRegister();
}

void UActorComponent::UnregisterComponent()
{
    if (!bRegistered)
    {
        return;
    }
    // Runs while the component still counts as registered and keeps its cached world, so overrides
    // can use both.
    OnUnregister();
    bRegistered = false;
    CachedWorld = nullptr;
}

void UActorComponent::InitializeComponent()
{
    bHasBeenInitialized = true;
}

void UActorComponent::DestroyComponent()
{
    UnregisterComponent();
    OnComponentDestroyed();
    if (AActor* Owner = GetOwner())
    {
        Owner->RemoveOwnedComponent(this);
    }
    MarkPendingKill();
}
