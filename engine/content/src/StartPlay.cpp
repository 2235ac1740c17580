/*
 * Starts a world in a given net mode. A client begins play without a game mode and gets a null
 * player, a dedicated server spawns its game mode and also returns null, and the other modes go on
 * to log in a local player. A null player is therefore a success in two modes, and callers must
 * test the result for an error first.
 */
#include "Content/StartPlay.h"

#include "Engine/Engine.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"

namespace
{
FContentError PlayError(const FString& Reason)
{
    return FContentError{"", "", Reason};
}

// The marks come before the collection, which can then free the world and its package; the pointer
// is dead afterwards.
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

namespace
{
// Leaves cleaning up to StartPlay, which has already created the context.
TContentResult<AGameModeBase*> SpawnGameMode(FContentLoader& Loader, UWorld* World)
{
    const FString& GameModeName = GEngine->ProjectSettings.GameModeClassName;
    const TContentResult<UClass*> GameModeClass = Loader.FindOrLoadClass(GameModeName);
    if (!GameModeClass || !GameModeClass.GetValue()->IsChildOf<AGameModeBase>())
    {
        return PlayError(FString("the project names no game mode class that is loaded (") + GameModeName + ")");
    }
    AGameModeBase* GameMode = World->SpawnActor<AGameModeBase>(GameModeClass.GetValue());
    if (!GameMode)
    {
        return PlayError(GameModeName + FString(" could not be spawned"));
    }
    return GameMode;
}
} // namespace

TContentResult<APlayerController*> StartPlay(FContentLoader& Loader, UWorld* World, ENetMode NetMode)
{
    if (!GEngine || !World)
    {
        return PlayError("no engine or no world to play");
    }
    // Both tests are needed: a dedicated server's world has a context before it has begun play.
    if (GEngine->GetWorldContextFromWorld(World) || World->HasBegunPlay())
    {
        return PlayError(World->GetName() + FString(" is playing already"));
    }
    FWorldContext& Context = GEngine->CreateNewWorldContext(EWorldType::Game);
    Context.SetCurrentWorld(World);
    World->SetNetMode(NetMode);
    if (NetMode == NM_Client)
    {
        World->BeginPlay();
        return static_cast<APlayerController*>(nullptr);
    }
    const TContentResult<AGameModeBase*> GameMode = SpawnGameMode(Loader, World);
    if (!GameMode)
    {
        EndWorld(World);
        return GameMode.GetError();
    }
    if (NetMode == NM_DedicatedServer)
    {
        // Its match waits for the first client (FServerNetDriver begins play for it).
        return static_cast<APlayerController*>(nullptr);
    }
    // The game mode is spawned before play begins, and the login follows it.
    World->BeginPlay();
    APlayerController* Player = GameMode.GetValue()->Login(true);
    if (!Player)
    {
        EndWorld(World);
        return PlayError(GEngine->ProjectSettings.GameModeClassName + FString(" logged in no player"));
    }
    GameMode.GetValue()->PostLogin(Player);
    return Player;
}
