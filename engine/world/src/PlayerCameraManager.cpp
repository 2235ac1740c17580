/*
 * Tracks which actor the player looks through and works out the camera view from it. SetViewTarget
 * records the target, and GetCameraView reads it afresh on each call.
 */
#include "Camera/PlayerCameraManager.h"

#include "Camera/CameraActor.h"

IMPLEMENT_UCLASS(APlayerCameraManager, "/Script/Engine");

void APlayerCameraManager::RegisterReflection(FClassBuilder& Class)
{
    Class.NotPlaceable();
}

void APlayerCameraManager::SetViewTarget(AActor* NewTarget, const FViewTargetTransitionParams& TransitionParams)
{
    ViewTarget.Target = NewTarget;
    LastTransitionParams = TransitionParams;
    ++ViewTargetChanges;
}

FMinimalViewInfo APlayerCameraManager::GetCameraView() const
{
    FMinimalViewInfo View;
    View.FOV = DefaultFOV;
    const AActor* Target = GetViewTarget();
    if (const ACameraActor* Camera = Cast<ACameraActor>(Target); Camera && Camera->GetCameraComponent())
    {
        Camera->GetCameraComponent()->GetCameraView(View);
        return View;
    }
    // Without a usable camera the view is taken from the target, or from the owner if there is no
    // target. With neither, only the default field of view is set.
    const AActor* Viewer = Target ? Target : GetOwner();
    if (Viewer)
    {
        View.Location = Viewer->GetActorLocation();
        View.Rotation = Viewer->GetActorRotation();
    }
    return View;
}
