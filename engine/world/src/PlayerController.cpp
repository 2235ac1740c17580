#include "GameFramework/PlayerController.h"

#include "Camera/CameraActor.h"
#include "Components/InputComponent.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"

#include <cmath>

IMPLEMENT_UCLASS(APlayerController, "/Script/Engine");

namespace
{
// The tangent of half the horizontal field of view, and the viewport's height over its width:
// together they scale a viewport position into the camera's right and up axes.
struct FProjection
{
    FMinimalViewInfo View;
    float SizeX = 1.f;
    float SizeY = 1.f;
    float TanHalfFOV = 1.f;
};

// The projection of the controller's current view onto its viewport; false without a viewport or
// a camera manager.
bool GetProjection(const APlayerController& Controller, FProjection& OutProjection)
{
    const ULocalPlayer* Player = Controller.GetLocalPlayer();
    const UGameViewportClient* ViewportClient = Player ? Player->ViewportClient : nullptr;
    if (!ViewportClient || !Controller.PlayerCameraManager)
    {
        return false;
    }
    int32 SizeX = 0;
    int32 SizeY = 0;
    ViewportClient->GetViewportSize(SizeX, SizeY);
    OutProjection.View = Controller.PlayerCameraManager->GetCameraView();
    OutProjection.SizeX = static_cast<float>(SizeX);
    OutProjection.SizeY = static_cast<float>(SizeY);
    OutProjection.TanHalfFOV = std::tan(OutProjection.View.FOV * 0.5f * PI / 180.f);
    return true;
}
} // namespace

void APlayerController::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("Game").NotPlaceable();
    Class.Property("PlayerCameraManager", &APlayerController::PlayerCameraManager, CPF_Transient);
    Class.Property("PlayerCameraManagerClass", &APlayerController::PlayerCameraManagerClass, CPF_EditDefaultsOnly);
    Class.Property("Player", &APlayerController::Player, CPF_Transient);
    Class.Property("PlayerInput", &APlayerController::PlayerInput, CPF_Transient);
}

APlayerController::APlayerController(const FObjectInitializer& ObjectInitializer) : AController(ObjectInitializer)
{
    bReplicates = true;
    bOnlyRelevantToOwner = true;
    bWantsPlayerState = true;
    PrimaryActorTick.bCanEverTick = true;
}

void APlayerController::PostInitializeComponents()
{
    AController::PostInitializeComponents();
    if (GetNetMode() == NM_DedicatedServer)
    {
        return;
    }
    SpawnCameraManager();
    if (bIsLocalPlayerController)
    {
        ULocalPlayer* LocalPlayer = NewObject<ULocalPlayer>(this, FName("LocalPlayer"));
        LocalPlayer->ViewportClient = NewObject<UGameViewportClient>(LocalPlayer, FName("GameViewportClient"));
        SetPlayer(LocalPlayer);
    }
}

void APlayerController::Possess(APawn* InPawn)
{
    // The possessed pawn becomes the view target first; its own possession hook may change it.
    if (InPawn && InPawn != Pawn)
    {
        SetViewTargetWithParams(InPawn);
    }
    AController::Possess(InPawn);
    if (Pawn == InPawn && IsLocalController())
    {
        InPawn->PawnClientRestart();
    }
}

void APlayerController::SpawnCameraManager()
{
    UClass* ManagerClass =
        PlayerCameraManagerClass ? PlayerCameraManagerClass.Get() : APlayerCameraManager::StaticClass();
    FActorSpawnParameters Parameters;
    Parameters.Owner = this;
    PlayerCameraManager = GetWorld()->SpawnActor<APlayerCameraManager>(ManagerClass, FTransform(), Parameters);
    if (PlayerCameraManager)
    {
        PlayerCameraManager->ViewTarget.Target = this;
    }
}

void APlayerController::SetViewTargetWithParams(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams)
{
    if (PlayerCameraManager)
    {
        PlayerCameraManager->SetViewTarget(NewViewTarget, TransitionParams);
    }
}

AActor* APlayerController::GetViewTarget() const
{
    return PlayerCameraManager ? PlayerCameraManager->GetViewTarget() : nullptr;
}

void APlayerController::Tick(float DeltaSeconds)
{
    if (Player)
    {
        PlayerTick(DeltaSeconds);
    }
    AController::Tick(DeltaSeconds);
}

void APlayerController::SetPlayer(ULocalPlayer* InPlayer)
{
    Player = InPlayer;
    if (Player && !PlayerInput)
    {
        PlayerInput = NewObject<UPlayerInput>(this, FName("PlayerInput"));
    }
}

void APlayerController::PlayerTick(float)
{
    ProcessPlayerInput();
}

void APlayerController::ProcessPlayerInput()
{
    if (!PlayerInput)
    {
        return;
    }
    TArray<UInputComponent*> InputStack;
    BuildInputStack(InputStack);
    PlayerInput->ProcessInputStack(InputStack);
}

void APlayerController::BuildInputStack(TArray<UInputComponent*>& OutInputStack) const
{
    if (Pawn && IsValid(Pawn->InputComponent))
    {
        OutInputStack.Add(Pawn->InputComponent);
    }
    for (const TWeakObjectPtr<UInputComponent>& Entry : CurrentInputStack)
    {
        if (UInputComponent* Component = Entry.Get())
        {
            OutInputStack.Add(Component);
        }
    }
}

void APlayerController::PushInputComponent(UInputComponent* InInputComponent)
{
    if (!InInputComponent)
    {
        return;
    }
    const TWeakObjectPtr<UInputComponent> Entry(InInputComponent);
    CurrentInputStack.Remove(Entry);
    CurrentInputStack.Add(Entry);
}

bool APlayerController::PopInputComponent(UInputComponent* InInputComponent)
{
    return CurrentInputStack.Remove(TWeakObjectPtr<UInputComponent>(InInputComponent)) > 0;
}

bool APlayerController::InputKey(FName Key, EInputEvent EventType)
{
    if (!PlayerInput)
    {
        return false;
    }
    PlayerInput->InputKey(Key, EventType);
    return true;
}

bool APlayerController::InputAxis(FName Key, float Delta)
{
    if (!PlayerInput)
    {
        return false;
    }
    PlayerInput->InputAxis(Key, Delta);
    return true;
}

UGameViewportClient* APlayerController::GetViewportClient() const
{
    return Player ? Player->ViewportClient : nullptr;
}

bool APlayerController::SetMouseLocation(float X, float Y)
{
    UGameViewportClient* ViewportClient = GetViewportClient();
    if (!ViewportClient)
    {
        return false;
    }
    ViewportClient->SetMousePosition(X, Y);
    return true;
}

bool APlayerController::GetMousePosition(float& LocationX, float& LocationY) const
{
    const UGameViewportClient* ViewportClient = GetViewportClient();
    return ViewportClient && ViewportClient->GetMousePosition(LocationX, LocationY);
}

bool APlayerController::DeprojectMousePositionToWorld(FVector& WorldLocation, FVector& WorldDirection) const
{
    float MouseX = 0.f;
    float MouseY = 0.f;
    return GetMousePosition(MouseX, MouseY) &&
           DeprojectScreenPositionToWorld(MouseX, MouseY, WorldLocation, WorldDirection);
}

bool APlayerController::DeprojectScreenPositionToWorld(float ScreenX, float ScreenY, FVector& WorldLocation,
                                                       FVector& WorldDirection) const
{
    FProjection Projection;
    if (!GetProjection(*this, Projection))
    {
        return false;
    }
    const float NormalX = 2.f * ScreenX / Projection.SizeX - 1.f;
    const float NormalY = 1.f - 2.f * ScreenY / Projection.SizeY;
    const FVector CameraSpace(1.f, NormalX * Projection.TanHalfFOV,
                              NormalY * Projection.TanHalfFOV * Projection.SizeY / Projection.SizeX);
    WorldLocation = Projection.View.Location;
    WorldDirection = Projection.View.Rotation.RotateVector(CameraSpace).GetSafeNormal();
    return true;
}

bool APlayerController::ProjectWorldLocationToScreen(const FVector& WorldLocation, float& ScreenX, float& ScreenY) const
{
    FProjection Projection;
    if (!GetProjection(*this, Projection))
    {
        return false;
    }
    const FVector CameraSpace = Projection.View.Rotation.UnrotateVector(WorldLocation - Projection.View.Location);
    if (CameraSpace.X <= 0.f || Projection.TanHalfFOV <= 0.f)
    {
        return false;
    }
    const float NormalX = CameraSpace.Y / (CameraSpace.X * Projection.TanHalfFOV);
    const float NormalY = CameraSpace.Z * Projection.SizeX / (CameraSpace.X * Projection.TanHalfFOV * Projection.SizeY);
    ScreenX = (NormalX + 1.f) * 0.5f * Projection.SizeX;
    ScreenY = (1.f - NormalY) * 0.5f * Projection.SizeY;
    return true;
}
