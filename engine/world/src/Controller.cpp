/*
 * Links controllers to pawns and gives them a player state. Possess and UnPossess keep the
 * controller's Pawn and the pawn's back reference in step, and everything else that changes the
 * link goes through them. On clients the replicated Pawn value is replayed through the same path
 * by OnRep_Pawn.
 */
#include "GameFramework/Controller.h"

#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerState.h"
#include "Net/UnrealNetwork.h"

IMPLEMENT_UCLASS(AController, "/Script/Engine");

void AController::RegisterReflection(FClassBuilder& Class)
{
    Class.NotPlaceable();
    Class.Property("Pawn", &AController::Pawn, CPF_Transient).ReplicatedUsing("OnRep_Pawn");
    Class.Property("PlayerState", &AController::PlayerState, CPF_Transient | CPF_BlueprintReadOnlyAccess).Replicated();
    Class.Function("OnRep_Pawn", &AController::OnRep_Pawn, {"OldPawn"});
}

void AController::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    AActor::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AController, PlayerState);
    DOREPLIFETIME(AController, Pawn);
}

void AController::OnRep_Pawn(APawn* OldPawn)
{
    APawn* NewPawn = Pawn;
    // Replication has already written the new pawn. Going back to the old one lets Possess see a
    // change and release it; otherwise InPawn == Pawn would return early.
    Pawn = IsValid(OldPawn) ? OldPawn : nullptr;
    if (NewPawn)
    {
        Possess(NewPawn);
        return;
    }
    UnPossess();
}

AController::AController(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
}

bool AController::IsLocalController() const
{
    return false;
}

void AController::PostInitializeComponents()
{
    AActor::PostInitializeComponents();
    GetWorld()->AddController(this);
    // Clients skip this step because their PlayerState arrives by replication.
    if (bWantsPlayerState && GetNetMode() != NM_Client)
    {
        InitPlayerState();
    }
}

void AController::Destroyed()
{
    UnPossess();
    AActor::Destroyed();
}

void AController::InitPlayerState()
{
    UWorld* World = GetWorld();
    const AGameModeBase* GameMode = World->GetAuthGameMode();
    UClass* StateClass =
        GameMode && GameMode->PlayerStateClass ? GameMode->PlayerStateClass.Get() : APlayerState::StaticClass();
    FActorSpawnParameters Parameters;
    Parameters.Owner = this;
    PlayerState = World->SpawnActor<APlayerState>(StateClass, FTransform(), Parameters);
}

void AController::Possess(APawn* InPawn)
{
    if (!InPawn || InPawn == Pawn)
    {
        return;
    }
    // A pawn has one controller at a time, so its previous one lets go before the link is made.
    if (InPawn->Controller && InPawn->Controller != this)
    {
        InPawn->Controller->UnPossess();
    }
    UnPossess();
    Pawn = InPawn;
    InPawn->Possessed(this);
}

void AController::UnPossess()
{
    if (!Pawn)
    {
        return;
    }
    APawn* Previous = Pawn;
    // Cleared before the callback, so a nested UnPossess finds nothing left to release.
    Pawn = nullptr;
    Previous->UnPossessed();
}
