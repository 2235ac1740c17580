/*
 * Finds the match's shared objects, its clock and the local player by starting from the engine's
 * world contexts. The object getters and the clock go through GetGameWorld and cast what that
 * world holds, the elapsed-time helpers build on the clock, and the pawn and player state lookups
 * go through the local controller. Callers must be ready for null, for example before a world
 * exists.
 */
#include "QelvGameWorld.h"

#include "Engine/Engine.h"
#include "QelvCharacter.h"
#include "QelvGameMode.h"
#include "QelvGameState.h"
#include "QelvPlayerController.h"
#include "QelvWorldSettings.h"

UWorld* GetGameWorld()
{
    if (!GEngine)
    {
        return nullptr;
    }
    for (const FWorldContext& Context : GEngine->GetWorldContexts())
    {
        UWorld* World = Context.World();
        if (World && World->IsGameTypeWorld())
        {
            return World;
        }
    }
    return nullptr;
}

AQelvGameMode* GetQelvGameMode()
{
    const UWorld* World = GetGameWorld();
    // The engine creates a game mode only on the server, so a client gets null here.
    return World ? Cast<AQelvGameMode>(World->AuthorityGameMode) : nullptr;
}

AQelvGameState* GetQelvGameState()
{
    const UWorld* World = GetGameWorld();
    return World ? Cast<AQelvGameState>(World->GameState) : nullptr;
}

AQelvWorldSettings* GetQelvWorldSettings()
{
    const UWorld* World = GetGameWorld();
    return World ? Cast<AQelvWorldSettings>(World->GetWorldSettings()) : nullptr;
}

float GetGameTime()
{
    const UWorld* World = GetGameWorld();
    return World ? World->GetTimeSeconds() : 0.f;
}

float GetElapsedGameTime(float timestamp)
{
    // Written as a negation so that NaN counts as unset too, along with 0 and the default stamp of
    // -1.
    if (!(timestamp > 0.f))
    {
        return QelvUnsetElapsedTime;
    }
    return GetGameTime() - timestamp;
}

bool IsWithinDuration(float Start, float Duration)
{
    // Without this test a stamp of -1 at game time 3 would give 4 elapsed seconds and pass for a
    // duration of 5.
    if (!(Start > 0.f))
    {
        return false;
    }
    const float Elapsed = GetGameTime() - Start;
    // The end is inclusive: a start of 10 with a duration of 5 still holds at 15.
    return Duration >= Elapsed;
}

AQelvPlayerController* GetLocalPlayerController(const UObject* context)
{
    const UWorld* World = context ? context->GetWorld() : GetGameWorld();
    if (!World)
    {
        return nullptr;
    }
    for (const TWeakObjectPtr<APlayerController>& Entry : World->GetPlayerControllerIterator())
    {
        AQelvPlayerController* Controller = Cast<AQelvPlayerController>(Entry.Get());
        if (Controller && Controller->IsLocalController())
        {
            return Controller;
        }
    }
    return nullptr;
}

AQelvCharacter* GetLocalPlayer(const UObject* context)
{
    const AQelvPlayerController* Controller = GetLocalPlayerController(context);
    return Controller ? Cast<AQelvCharacter>(Controller->GetPawn()) : nullptr;
}

AQelvPlayerState* GetLocalPlayerState(const UObject* context)
{
    const AQelvPlayerController* Controller = GetLocalPlayerController(context);
    return Controller ? Cast<AQelvPlayerState>(Controller->PlayerState) : nullptr;
}
