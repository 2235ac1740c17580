// The game's player controller. It points its view at the map's level camera when it begins play
// and whenever it spawns its camera manager; its class also marks the local player.
#pragma once

#include "GameFramework/PlayerController.h"

class AQelvPlayerController : public APlayerController
{
    DECLARE_UCLASS(AQelvPlayerController, APlayerController)

public:
    explicit AQelvPlayerController(const FObjectInitializer& ObjectInitializer);

    void BeginPlay() override;
    void SpawnCameraManager() override;

    // Views the camera that the world settings name, if it is loaded, else none; nothing at all
    // without world settings of the game's class.
    static void ViewLevelCamera(APlayerController* Controller);
};
