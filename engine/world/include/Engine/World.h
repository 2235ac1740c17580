// UWorld: one running world: its persistent level with the actors, the game clock, the match
// objects (game mode on the server, game state everywhere), the player controllers, and the
// frame tick that ticks actors, then steps physics and settles overlaps.
#pragma once

#include "Engine/Level.h"

class AGameModeBase;
class AGameStateBase;
class AController;
class APlayerController;
class ULineBatchComponent;
class FPhysicsScene;
class FCollisionScene;
class INetDriverInterface;

class UWorld : public UObject
{
    DECLARE_UCLASS(UWorld, UObject)

public:
    explicit UWorld(const FObjectInitializer& ObjectInitializer);
    ~UWorld() override;

    // A new world in its own package, with a persistent level and a world settings actor of
    // WorldSettingsClass (AWorldSettings when none is given).
    static UWorld* CreateWorld(EWorldType::Type Type, FName Name, UClass* WorldSettingsClass = nullptr);

    ULevel* PersistentLevel = nullptr;
    uint8 WorldType = EWorldType::None;
    // Seconds of game time, kept in double: a float summing frames drifts within hours and stops
    // advancing after days. GetTimeSeconds hands out the float that gameplay code works in.
    double TimeSeconds = 0.0;
    AGameModeBase* AuthorityGameMode = nullptr;
    AGameStateBase* GameState = nullptr;
    ULineBatchComponent* LineBatcher = nullptr;

    UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }
    bool IsGameTypeWorld() const;
    ENetMode GetNetMode() const { return NetMode; }
    void SetNetMode(ENetMode InNetMode) { NetMode = InNetMode; }
    // The network driver while this world plays over a network; none standalone.
    INetDriverInterface* GetNetDriver() const { return NetDriver; }
    void SetNetDriver(INetDriverInterface* InNetDriver) { NetDriver = InNetDriver; }
    float GetTimeSeconds() const { return static_cast<float>(TimeSeconds); }
    // The persistent level's world settings actor.
    AWorldSettings* GetWorldSettings() const;
    AGameModeBase* GetAuthGameMode() const { return AuthorityGameMode; }

    AActor* SpawnActor(UClass* Class, const FTransform* Transform = nullptr,
                       const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
    template <typename T>
    T* SpawnActor(UClass* Class, const FTransform& Transform = FTransform(),
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class ? Class : T::StaticClass(), &Transform, SpawnParameters));
    }
    bool DestroyActor(AActor* Actor);
    const TArray<AActor*>& GetActors() const { return PersistentLevel->Actors; }

    // Player controllers in the order they joined, held weakly.
    const TArray<TWeakObjectPtr<APlayerController>>& GetPlayerControllerIterator() const { return PlayerControllers; }
    void AddController(AController* Controller);
    void RemoveController(AController* Controller);
    APlayerController* GetFirstPlayerController() const;

    // Map start: every actor placed so far begins play; actors spawned later begin at once.
    void BeginPlay();
    bool HasBegunPlay() const { return bBegunPlay; }
    // One frame: the clock advances, actors tick in the order they were spawned, then physics
    // steps and overlaps settle.
    void Tick(float DeltaSeconds);

    bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                  ECollisionChannel TraceChannel) const;

    FCollisionScene& GetCollisionScene() const { return *Collision; }
    FPhysicsScene* GetPhysicsScene() const { return Physics.get(); }
    void SetPhysicsScene(std::unique_ptr<FPhysicsScene> Scene);

private:
    ENetMode NetMode = NM_Standalone;
    INetDriverInterface* NetDriver = nullptr;
    bool bBegunPlay = false;
    TArray<TWeakObjectPtr<APlayerController>> PlayerControllers;
    std::unique_ptr<FCollisionScene> Collision;
    std::unique_ptr<FPhysicsScene> Physics;
};

// Iterates the live actors of class T (subclasses included) in a world, in spawn order.
template <typename T> class TActorIterator
{
public:
    explicit TActorIterator(const UWorld* World)
    {
        if (World)
        {
            for (AActor* Actor : World->GetActors())
            {
                if (IsValid(Actor) && !Actor->IsActorBeingDestroyed() && Actor->IsA<T>())
                {
                    Matches.Add(static_cast<T*>(Actor));
                }
            }
        }
    }
    explicit operator bool() const { return Index < Matches.Num(); }
    TActorIterator& operator++()
    {
        ++Index;
        return *this;
    }
    T* operator*() const { return Matches[Index]; }
    T* operator->() const { return Matches[Index]; }

private:
    TArray<T*> Matches;
    int32 Index = 0;
};
