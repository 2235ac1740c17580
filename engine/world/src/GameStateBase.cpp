/*
 * Keeps the list of active player states in a world. It gathers those that exist when it is
 * initialised; after that, callers add and remove them one at a time.
 */
#include "GameFramework/GameStateBase.h"

#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerState.h"

IMPLEMENT_UCLASS(AGameStateBase, "/Script/Engine");

void AGameStateBase::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("Game").NotPlaceable();
    Class.Property("PlayerArray", &AGameStateBase::PlayerArray, CPF_BlueprintReadOnlyAccess | CPF_Transient);
    Class.Property("AuthorityGameMode", &AGameStateBase::AuthorityGameMode, CPF_Transient);
}

AGameStateBase::AGameStateBase(const FObjectInitializer& ObjectInitializer) : AInfo(ObjectInitializer)
{
    bReplicates = true;
}

void AGameStateBase::PostInitializeComponents()
{
    AInfo::PostInitializeComponents();
    for (TActorIterator<APlayerState> It(GetWorld()); It; ++It)
    {
        AddPlayerStateToArray(*It);
    }
}

void AGameStateBase::AddPlayerStateToArray(APlayerState* PlayerState)
{
    // The Contains test keeps a state from being listed twice, for instance when the iterator
    // above found it and a caller then adds it too.
    if (!PlayerState || PlayerState->IsInactive() || PlayerArray.Contains(PlayerState))
    {
        return;
    }
    PlayerArray.Add(PlayerState);
}

void AGameStateBase::RemovePlayerState(APlayerState* PlayerState)
{
    PlayerArray.Remove(PlayerState);
}

// Adds no property of its own, so PlayerArray and AuthorityGameMode are not listed for replication
// here.
void AGameStateBase::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    AInfo::GetLifetimeReplicatedProps(OutLifetimeProps);
}
