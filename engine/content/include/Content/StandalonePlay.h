// Starting play in a loaded world, as a standalone game: the world joins the engine under a game
// world context, the game mode of the project's class is spawned (it makes the game state), the
// world begins play, and one local player logs in through the game mode.
#pragma once

#include "Content/ContentLoader.h"

class APlayerController;
class UWorld;

// The local player's controller. On failure the world leaves the engine and is destroyed.
TContentResult<APlayerController*> BeginStandalonePlay(FContentLoader& Loader, UWorld* World);
