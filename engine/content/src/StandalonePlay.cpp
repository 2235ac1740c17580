/*
 * Starts a loaded world as a local game and returns its player controller. The game mode class is
 * resolved first, then the world gets its context and net mode, the game mode is spawned, play
 * begins, and the player is logged in. Once the context exists, each failure goes through
 * EndWorld.
 */
#include "Content/StandalonePlay.h"

#include "Engine/Engine.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"

namespace
{
FContentError PlayError(const FString& Reason)
{
    return FContentError{"", "", Reason};
}

// Iterates over a copy, since destroying actors can change the world's own list. World must not be
// used after this call, because garbage collection may have freed it.
void EndWorld(UWorld* World)
{
    GEngine->DestroyWorldContext(World);
    for (AActor* Actor : TArray<AActor*>(World->GetActors()))
    {
        World->DestroyActor(Actor);
    }
    World->MarkPendingKill();
    World->GetOutermost()->MarkPendingKill();
    CollectGarbage();
}
} // namespace

TContentResult<APlayerController*> BeginStandalonePlay(FContentLoader& Loader, UWorld* World)
{
    if (!GEngine || !World)
    {
        return PlayError("no engine or no world to play");
    }
    if (GEngine->GetWorldContextFromWorld(World) || World->HasBegunPlay())
    {
        return PlayError(World->GetName() + FString(" is playing already"));
    }
    const FString& GameModeName = GEngine->ProjectSettings.GameModeClassName;
    // Resolved before the context is created, so this failure leaves the world untouched.
    const TContentResult<UClass*> GameModeClass = Loader.FindOrLoadClass(GameModeName);
    if (!GameModeClass || !GameModeClass.GetValue()->IsChildOf<AGameModeBase>())
    {
        return PlayError(FString("the project names no game mode class that is loaded (") + GameModeName + ")");
    }
    FWorldContext& Context = GEngine->CreateNewWorldContext(EWorldType::Game);
    Context.SetCurrentWorld(World);
    World->SetNetMode(NM_Standalone);
    AGameModeBase* GameMode = World->SpawnActor<AGameModeBase>(GameModeClass.GetValue());
    if (!GameMode)
    {
        EndWorld(World);
        return PlayError(GameModeName + FString(" could not be spawned"));
    }
    World->BeginPlay();
    APlayerController* Player = GameMode->Login(true);
    if (!Player)
    {
        EndWorld(World);
        return PlayError(GameModeName + FString(" logged in no player"));
    }
    GameMode->PostLogin(Player);
    return Player;
}
