// APlayerController: the controller of a human player. A local one has a camera manager that
// holds its view target, a local player with a viewport, and the player's input: each tick it
// first processes the keys given since the last tick against its input stack (the possessed
// pawn's input component at the bottom, pushed components above it, the last pushed on top).
//
// Driving a local player without a window (tests, the automatic player): place the cursor with
// SetMouseLocation (viewport pixels), give keys with InputKey (IE_Pressed, IE_Released) and
// analog movement with InputAxis; the next tick of the controller runs the bindings, in the
// order the events were given.
#pragma once

#include "Camera/PlayerCameraManager.h"
#include "Engine/LocalPlayer.h"
#include "Engine/SceneView.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PlayerInput.h"

#include <optional>

class APlayerController : public AController
{
    DECLARE_UCLASS(APlayerController, AController)

public:
    explicit APlayerController(const FObjectInitializer& ObjectInitializer);

    APlayerCameraManager* PlayerCameraManager = nullptr;
    TSubclassOf<APlayerCameraManager> PlayerCameraManagerClass;
    // Set when the controller belongs to a player on this machine.
    bool bIsLocalPlayerController = false;
    ULocalPlayer* Player = nullptr;
    UPlayerInput* PlayerInput = nullptr;

    bool IsLocalController() const override { return bIsLocalPlayerController; }
    void PostInitializeComponents() override;
    void Tick(float DeltaSeconds) override;
    void Possess(APawn* InPawn) override;
    // Spawns the camera manager of PlayerCameraManagerClass and keeps it.
    virtual void SpawnCameraManager();
    // Hands the change to the camera manager; does nothing while there is none.
    void SetViewTargetWithParams(AActor* NewViewTarget,
                                 FViewTargetTransitionParams TransitionParams = FViewTargetTransitionParams());
    AActor* GetViewTarget() const;

    // The local player and its input; a player controller of a remote player has neither.
    ULocalPlayer* GetLocalPlayer() const { return Player; }
    void SetPlayer(ULocalPlayer* InPlayer);
    // The local player's frame: its input first.
    virtual void PlayerTick(float DeltaTime);
    void PushInputComponent(UInputComponent* InInputComponent);
    bool PopInputComponent(UInputComponent* InInputComponent);

    // Driver input; false when the controller has no local player.
    bool InputKey(FName Key, EInputEvent EventType);
    bool InputAxis(FName Key, float Delta);
    bool SetMouseLocation(float X, float Y);

    // The cursor over the local player's viewport, in pixels; false without a local player, a
    // viewport client, or a cursor over the viewport.
    bool GetMousePosition(float& LocationX, float& LocationY) const;
    // The ray through a viewport position from the view of the camera manager: its origin at the
    // camera and its unit direction. False without a local player, viewport client or camera
    // manager.
    bool DeprojectScreenPositionToWorld(float ScreenX, float ScreenY, FVector& WorldLocation,
                                        FVector& WorldDirection) const;
    bool DeprojectMousePositionToWorld(FVector& WorldLocation, FVector& WorldDirection) const;
    // The viewport position of a world point in front of the camera; false behind it, or
    // without a local player, viewport client or camera manager.
    bool ProjectWorldLocationToScreen(const FVector& WorldLocation, float& ScreenX, float& ScreenY) const;
    // The camera manager's view on the local player's viewport: what a window draws, and what
    // projection and deprojection use. None without a local player, viewport client or camera
    // manager.
    std::optional<FSceneView> GetSceneView() const;

private:
    void ProcessPlayerInput();
    void BuildInputStack(TArray<UInputComponent*>& OutInputStack) const;
    UGameViewportClient* GetViewportClient() const;

    TArray<TWeakObjectPtr<UInputComponent>> CurrentInputStack;
};
