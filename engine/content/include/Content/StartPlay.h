// Starting play in a loaded world: the world joins the engine under a game world context with
// the given net mode. The server of the match (standalone, listen or dedicated) spawns the game
// mode of the project's class, which makes the game state. A standalone game and a listen server
// then begin play and log in one local player through the game mode; a dedicated server's world
// begins play only when its first client joins, as a match waits for its players. A client spawns
// no game mode and begins play at once: its match objects arrive from the server.
#pragma once

#include "Content/ContentLoader.h"
#include "Engine/EngineTypes.h"

class APlayerController;
class UWorld;

// The local player's controller, or none on a dedicated server and a client, whose local player
// arrives with the server's replication. On failure the world leaves the engine and is destroyed.
TContentResult<APlayerController*> StartPlay(FContentLoader& Loader, UWorld* World, ENetMode NetMode = NM_Standalone);
