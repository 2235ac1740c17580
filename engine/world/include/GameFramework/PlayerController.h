// APlayerController: the controller of a human player. A local one has a camera manager that
// holds its view target.
#pragma once

#include "Camera/PlayerCameraManager.h"
#include "GameFramework/Controller.h"

class APlayerController : public AController
{
    DECLARE_UCLASS(APlayerController, AController)

public:
    explicit APlayerController(const FObjectInitializer& ObjectInitializer);

    APlayerCameraManager* PlayerCameraManager = nullptr;
    TSubclassOf<APlayerCameraManager> PlayerCameraManagerClass;
    // Set when the controller belongs to a player on this machine.
    bool bIsLocalPlayerController = false;

    bool IsLocalController() const override { return bIsLocalPlayerController; }
    void PostInitializeComponents() override;
    void Possess(APawn* InPawn) override;
    // Spawns the camera manager of PlayerCameraManagerClass and keeps it.
    virtual void SpawnCameraManager();
    // Hands the change to the camera manager; does nothing while there is none.
    void SetViewTargetWithParams(AActor* NewViewTarget,
                                 FViewTargetTransitionParams TransitionParams = FViewTargetTransitionParams());
    AActor* GetViewTarget() const;
};
