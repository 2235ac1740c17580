/*
 * Sets up the game state of a world and brings players in and out of it. PostInitializeComponents
 * spawns the game state and links the world, the state and this mode to one another. For a player,
 * Login spawns a controller and counts it, PostLogin takes that controller and gives it a pawn
 * through RestartPlayer, and Logout takes down the controller, its pawn and its player state.
 */
#include "GameFramework/GameModeBase.h"

#include "Engine/World.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"

IMPLEMENT_UCLASS(AGameModeBase, "/Script/Engine");

void AGameModeBase::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("Game").NotPlaceable().Transient();
    Class.Property("GameStateClass", &AGameModeBase::GameStateClass, CPF_EditAnywhere | CPF_BlueprintReadOnlyAccess);
    Class.Property("PlayerControllerClass", &AGameModeBase::PlayerControllerClass,
                   CPF_EditAnywhere | CPF_BlueprintReadOnlyAccess);
    Class.Property("PlayerStateClass", &AGameModeBase::PlayerStateClass,
                   CPF_EditAnywhere | CPF_BlueprintReadOnlyAccess);
    Class.Property("DefaultPawnClass", &AGameModeBase::DefaultPawnClass,
                   CPF_EditAnywhere | CPF_BlueprintReadOnlyAccess);
    Class.Property("GameState", &AGameModeBase::GameState, CPF_Transient);
}

AGameModeBase::AGameModeBase(const FObjectInitializer& ObjectInitializer) : AInfo(ObjectInitializer)
{
}

void AGameModeBase::PostInitializeComponents()
{
    AInfo::PostInitializeComponents();
    UWorld* World = GetWorld();
    // Set before the game state is spawned, so code that runs during the spawn can already reach
    // this mode through the world. The links to the game state itself are made only after
    // SpawnActor has returned.
    World->AuthorityGameMode = this;
    UClass* StateClass = GameStateClass ? GameStateClass.Get() : AGameStateBase::StaticClass();
    FActorSpawnParameters Parameters;
    Parameters.Owner = this;
    GameState = World->SpawnActor<AGameStateBase>(StateClass, FTransform(), Parameters);
    World->GameState = GameState;
    if (GameState)
    {
        GameState->AuthorityGameMode = this;
    }
}

APlayerController* AGameModeBase::Login(bool bIsLocalPlayer)
{
    UClass* ControllerClass = PlayerControllerClass ? PlayerControllerClass.Get() : APlayerController::StaticClass();
    FActorSpawnParameters Parameters;
    // The flag goes in through a spawn callback because
    // APlayerController::PostInitializeComponents reads it to decide whether to create a local
    // player. Setting it on the returned controller would be too late for that.
    Parameters.CustomPreSpawnInitalization = [bIsLocalPlayer](AActor* Actor)
    { static_cast<APlayerController*>(Actor)->bIsLocalPlayerController = bIsLocalPlayer; };
    APlayerController* NewPlayer = GetWorld()->SpawnActor<APlayerController>(ControllerClass, FTransform(), Parameters);
    if (NewPlayer)
    {
        ++NumPlayers;
    }
    return NewPlayer;
}

void AGameModeBase::PostLogin(APlayerController* NewPlayer)
{
    RestartPlayer(NewPlayer);
}

void AGameModeBase::Logout(AController* Exiting)
{
    if (!Exiting)
    {
        return;
    }
    --NumPlayers;
    if (Exiting->PlayerState)
    {
        Exiting->PlayerState->Destroy();
        Exiting->PlayerState = nullptr;
    }
    if (APawn* Pawn = Exiting->GetPawn())
    {
        // The pawn is released while it still exists, so it can let go of its controller and input
        // component before it is destroyed.
        Exiting->UnPossess();
        Pawn->Destroy();
    }
    Exiting->Destroy();
}

void AGameModeBase::RestartPlayer(AController* NewPlayer)
{
    // A controller that already has a pawn keeps it, so a repeated call does not spawn a second
    // one.
    if (!NewPlayer || NewPlayer->GetPawn())
    {
        return;
    }
    if (APawn* NewPawn = SpawnDefaultPawnFor(NewPlayer))
    {
        NewPlayer->Possess(NewPawn);
    }
}

APawn* AGameModeBase::SpawnDefaultPawnFor(AController* NewPlayer)
{
    // Without a default pawn class the player stays in the game with a controller but no pawn.
    if (!DefaultPawnClass)
    {
        return nullptr;
    }
    FActorSpawnParameters Parameters;
    Parameters.Owner = NewPlayer;
    return GetWorld()->SpawnActor<APawn>(DefaultPawnClass.Get(), FTransform(), Parameters);
}
