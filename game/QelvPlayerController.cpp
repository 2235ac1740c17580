/*
 * Keeps the player's view on the map's fixed level camera, applying it both at begin play and on
 * camera manager creation, so that neither order of start-up leaves another view in place.
 */
#include "QelvPlayerController.h"

#include "Camera/CameraActor.h"
#include "QelvGameWorld.h"
#include "QelvWorldSettings.h"

IMPLEMENT_UCLASS(AQelvPlayerController, "/Script/Tesmar");

void AQelvPlayerController::RegisterReflection(FClassBuilder& Class)
{
    Class.MinimalAPI();
}

AQelvPlayerController::AQelvPlayerController(const FObjectInitializer& ObjectInitializer)
    : APlayerController(ObjectInitializer)
{
}

void AQelvPlayerController::BeginPlay()
{
    APlayerController::BeginPlay();
    ViewLevelCamera(this);
}

void AQelvPlayerController::SpawnCameraManager()
{
    APlayerController::SpawnCameraManager();
    // The view target is held by the camera manager, so the base call has to create it first.
    ViewLevelCamera(this);
}

void AQelvPlayerController::ViewLevelCamera(APlayerController* Controller)
{
    const AQelvWorldSettings* WorldSettings = GetQelvWorldSettings();
    if (!WorldSettings || !Controller)
    {
        return;
    }
    ACameraActor* Camera = Cast<ACameraActor>(WorldSettings->LevelCamera.Get());
    Controller->SetViewTargetWithParams(Camera, FViewTargetTransitionParams());
}
