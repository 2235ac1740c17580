// AActor: an object placed or spawned in a world's level. It owns its components (an
// insertion-ordered set), may have a root component that places it, ticks when its tick function
// allows it, and carries a network role. Destroying an actor takes it out of the world's lists at
// once; the object stays readable until the next garbage collection.
#pragma once

#include "Components/ActorComponent.h"

class USceneComponent;
class ULevel;
struct FLifetimeProperty;

struct FActorTickFunction
{
    DECLARE_USTRUCT(FActorTickFunction);
    bool bCanEverTick = false;
    bool bStartWithTickEnabled = true;
};

class AActor : public UObject
{
    DECLARE_UCLASS(AActor, UObject)

public:
    explicit AActor(const FObjectInitializer& ObjectInitializer);

    FActorTickFunction PrimaryActorTick;
    TArray<FName> Tags;
    bool bReplicates = false;
    // Replicated only to the connection that owns it (its Owner chain reaches that connection's
    // player controller).
    bool bOnlyRelevantToOwner = false;

    // Engine life cycle, in this order: components registered, PostInitializeComponents,
    // BeginPlay, a Tick per frame while ticking is enabled, and Destroyed.
    virtual void PostInitializeComponents() {}
    virtual void BeginPlay();
    virtual void Tick(float DeltaSeconds);
    virtual void Destroyed() {}
    virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const;

    bool Destroy();
    bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }
    bool HasActorBegunPlay() const { return bActorHasBegunPlay; }
    bool IsActorTickEnabled() const { return bTickEnabled; }
    // Before begin-play it decides whether ticking starts; it never turns on the tick of an actor
    // that cannot ever tick.
    void SetActorTickEnabled(bool bEnabled);
    // The engine's own begin-play dispatch: marks the actor begun and calls BeginPlay once.
    void DispatchBeginPlay();

    UWorld* GetWorld() const override;
    ULevel* GetLevel() const;

    ENetRole GetLocalRole() const { return Role; }
    ENetRole GetRemoteRole() const { return RemoteRole; }
    void SetRole(ENetRole InRole) { Role = InRole; }
    void SetRemoteRole(ENetRole InRole) { RemoteRole = InRole; }
    bool HasAuthority() const { return Role == ROLE_Authority; }
    ENetMode GetNetMode() const;
    // Wakes a dormant actor so that its changed properties replicate.
    void FlushNetDormancy();
    int32 GetNetDormancyFlushCount() const { return NetDormancyFlushCount; }
    // A server call runs here on the server and standalone; a client sends it when the actor is
    // owned by its local player controller and drops it otherwise.
    EFunctionCallspace GetFunctionCallspace(UFunction* Function) override;
    bool CallRemoteFunction(UFunction* Function, void* Parms) override;
    // True when this actor is the local player controller or its Owner chain reaches it.
    bool IsOwnedByLocalPlayer() const;

    AActor* GetOwner() const { return Owner; }
    void SetOwner(AActor* NewOwner) { Owner = NewOwner; }

    USceneComponent* GetRootComponent() const { return RootComponent; }
    bool SetRootComponent(USceneComponent* NewRoot);
    const TSet<UActorComponent*>& GetComponents() const { return OwnedComponents; }
    void AddOwnedComponent(UActorComponent* Component);
    void RemoveOwnedComponent(UActorComponent* Component);
    template <typename T> T* FindComponentByClass() const
    {
        for (UActorComponent* Component : OwnedComponents)
        {
            if (T* Typed = Cast<T>(Component))
            {
                return Typed;
            }
        }
        return nullptr;
    }
    // Registers every owned component that is not registered yet.
    void RegisterAllComponents();

    FVector GetActorLocation() const;
    FRotator GetActorRotation() const;
    bool SetActorLocation(const FVector& NewLocation);
    bool SetActorTransform(const FTransform& NewTransform);

protected:
    USceneComponent* RootComponent = nullptr;

private:
    friend class UWorld;
    friend class FCollisionScene;
    TSet<UActorComponent*> OwnedComponents;
    // The first of the groups in which the world's collision scene keeps this actor's components.
    int32 CollisionGroup = INDEX_NONE;
    AActor* Owner = nullptr;
    ENetRole Role = ROLE_Authority;
    ENetRole RemoteRole = ROLE_None;
    int32 NetDormancyFlushCount = 0;
    bool bTickEnabled = false;
    bool bActorHasBegunPlay = false;
    bool bActorIsBeingDestroyed = false;
};
