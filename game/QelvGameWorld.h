// Lookups of the match's objects and clock from anywhere, without a world-context object: the
// game world is the first of the engine's world contexts whose world is a game world. Each call
// looks everything up again; a missing object or a class mismatch gives none (game time 0).
#pragma once

#include "CoreMinimal.h"

class UObject;
class UWorld;
class AQelvGameMode;
class AQelvGameState;
class AQelvWorldSettings;
class AQelvPlayerController;
class AQelvCharacter;
class AQelvPlayerState;

// The elapsed time of a stamp that was never set: 3.4e38 (not the largest float).
inline constexpr float QelvUnsetElapsedTime = 3.4e38f;
// Objective stamps are taken 0.001 after the game time, so that a stamp is never 0.
inline constexpr float QelvStampOffset = 0.001f;

UWorld* GetGameWorld();
AQelvGameMode* GetQelvGameMode();
AQelvGameState* GetQelvGameState();
AQelvWorldSettings* GetQelvWorldSettings();

float GetGameTime();
float GetElapsedGameTime(float timestamp);
bool IsWithinDuration(float Start, float Duration);

// The first locally controlled game player controller of the context's world (the game world
// when there is no context), and its pawn and player state.
AQelvPlayerController* GetLocalPlayerController(const UObject* context);
AQelvCharacter* GetLocalPlayer(const UObject* context);
AQelvPlayerState* GetLocalPlayerState(const UObject* context);
