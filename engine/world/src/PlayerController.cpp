/*
 * Connects a player to a pawn, a camera and input. PostInitializeComponents spawns the camera
 * manager and, for a local player, creates the player and viewport client, while SetPlayer adds
 * the input object. Key and axis events are queued in PlayerInput and handled in Tick, which
 * builds a stack of input components and hands it over. The conversions between screen and world
 * all go through GetSceneView, which joins the camera view with the viewport size.
 */
#include "GameFramework/PlayerController.h"

#include "Camera/CameraActor.h"
#include "Components/InputComponent.h"
#include "Engine/SceneView.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"

IMPLEMENT_UCLASS(APlayerController, "/Script/Engine");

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
    // A dedicated server shows nothing, so its controllers get no camera manager, local player or
    // input object here. Methods below that use these check for null first.
    if (GetNetMode() == NM_DedicatedServer)
    {
        return;
    }
    SpawnCameraManager();
    // The flag must already be set at this point, which is why AGameModeBase::Login sets it from a
    // spawn callback.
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
        // Written directly instead of through SetViewTarget, so this starting target does not
        // count in ViewTargetChanges. Until a pawn is possessed, the view comes from the
        // controller itself.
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
    // Only a controller with a player attached handles input. It does so before the base tick, so
    // that tick already sees the effects of this frame's handlers.
    if (Player)
    {
        PlayerTick(DeltaSeconds);
    }
    AController::Tick(DeltaSeconds);
}

void APlayerController::SetPlayer(ULocalPlayer* InPlayer)
{
    Player = InPlayer;
    // The input object is created once and kept when another player is set, so its pressed keys
    // and queued events carry over.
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

// Lists the components from lowest to highest priority, since UPlayerInput walks the stack from
// its end. The pawn's component is at the bottom, so pushed components see input before it, the
// latest first.
void APlayerController::BuildInputStack(TArray<UInputComponent*>& OutInputStack) const
{
    if (Pawn && IsValid(Pawn->InputComponent))
    {
        OutInputStack.Add(Pawn->InputComponent);
    }
    for (const TWeakObjectPtr<UInputComponent>& Entry : CurrentInputStack)
    {
        // The stack holds weak pointers, so a component that has been collected yields null and is
        // skipped.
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
    // Removing the entry first moves a component that is pushed again to the top instead of
    // listing it twice: with A and B on the stack, pushing A gives B, A.
    CurrentInputStack.Remove(Entry);
    CurrentInputStack.Add(Entry);
}

// Takes the component out wherever it is in the stack, not only from the top, and returns false if
// it was not there.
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
    // The event is only queued; handlers run at the next ProcessPlayerInput. Returning true
    // therefore means that it was accepted, not that a binding used it.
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
    // Changes only the position stored in the viewport client, which GetMousePosition reads back.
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
    // If the mouse is outside the viewport or has no position, the second call is skipped and both
    // output vectors keep their values.
    return GetMousePosition(MouseX, MouseY) &&
           DeprojectScreenPositionToWorld(MouseX, MouseY, WorldLocation, WorldDirection);
}

// Built anew on each call, so it follows the current camera and viewport size. It is empty without
// a viewport client, as for a controller with no local player, or without a camera manager.
std::optional<FSceneView> APlayerController::GetSceneView() const
{
    const UGameViewportClient* ViewportClient = GetViewportClient();
    if (!ViewportClient || !PlayerCameraManager)
    {
        return std::nullopt;
    }
    int32 SizeX = 0;
    int32 SizeY = 0;
    ViewportClient->GetViewportSize(SizeX, SizeY);
    return FSceneView(PlayerCameraManager->GetCameraView(), SizeX, SizeY);
}

bool APlayerController::DeprojectScreenPositionToWorld(float ScreenX, float ScreenY, FVector& WorldLocation,
                                                       FVector& WorldDirection) const
{
    const std::optional<FSceneView> View = GetSceneView();
    // No view means no result, and the output vectors are left as they were.
    if (!View)
    {
        return false;
    }
    View->DeprojectScreenToWorld(ScreenX, ScreenY, WorldLocation, WorldDirection);
    return true;
}

bool APlayerController::ProjectWorldLocationToScreen(const FVector& WorldLocation, float& ScreenX, float& ScreenY) const
{
    const std::optional<FSceneView> View = GetSceneView();
    return View && View->ProjectWorldToScreen(WorldLocation, ScreenX, ScreenY);
}
