// Starting play in a loaded world: the world joins the engine under a game world context with
// the given net mode. The server of the match (standalone, listen or dedicated) spawns the game
// mode of the project's class, which makes the game state, before the world begins play; a
// standalone game and a listen server then log in one local player through the game mode. A
// client spawns no game mode: its match objects arrive from the server.
#pragma once

#include "Content/ContentLoader.h"
#include "Engine/EngineTypes.h"

class APlayerController;
class UWorld;

// The local player's controller, or none on a dedicated server and a client, whose local player
// arrives with the server's replication. On failure the world leaves the engine and is destroyed.
TContentResult<APlayerController*> StartPlay(FContentLoader& Loader, UWorld* World, ENetMode NetMode = NM_Standalone);
