/*
 * Keeps a player's state listed in the world's game state and replicates its name, id and inactive
 * flag. The state joins the game state's array once its components are initialized and leaves it
 * on destruction. When the inactive flag arrives by replication, it is taken out and added again.
 * Each of these steps is skipped while there is no world or no game state.
 */
#include "GameFramework/PlayerState.h"

#include "Engine/World.h"
#include "GameFramework/GameStateBase.h"
#include "Net/UnrealNetwork.h"

IMPLEMENT_UCLASS(APlayerState, "/Script/Engine");

void APlayerState::RegisterReflection(FClassBuilder& Class)
{
    Class.NotPlaceable();
    Class.Property("PlayerNamePrivate", &APlayerState::PlayerNamePrivate).Replicated();
    Class.Property("PlayerId", &APlayerState::PlayerId).Replicated();
    Class.Property("bIsInactive", &APlayerState::bIsInactive).ReplicatedUsing("OnRep_bIsInactive");
    Class.Function("OnRep_bIsInactive", &APlayerState::OnRep_bIsInactive);
}

APlayerState::APlayerState(const FObjectInitializer& ObjectInitializer) : AInfo(ObjectInitializer)
{
    bReplicates = true;
}

void APlayerState::PostInitializeComponents()
{
    AInfo::PostInitializeComponents();
    UWorld* World = GetWorld();
    if (World && World->GameState)
    {
        World->GameState->AddPlayerStateToArray(this);
    }
}

void APlayerState::Destroyed()
{
    UWorld* World = GetWorld();
    if (World && World->GameState)
    {
        World->GameState->RemovePlayerState(this);
    }
    AInfo::Destroyed();
}

void APlayerState::OnRep_bIsInactive()
{
    UWorld* World = GetWorld();
    if (World && World->GameState)
    {
        World->GameState->RemovePlayerState(this);
        World->GameState->AddPlayerStateToArray(this);
    }
}

void APlayerState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    // The base class lists its own replicated properties first; without this call they would be
    // missing from the result.
    AInfo::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(APlayerState, PlayerNamePrivate);
    DOREPLIFETIME(APlayerState, PlayerId);
    DOREPLIFETIME(APlayerState, bIsInactive);
}
