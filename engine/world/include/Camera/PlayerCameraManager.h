// APlayerCameraManager: decides what a player controller views. Its view target is an actor, or
// none; a change carries transition parameters (this engine does not blend). The view is taken
// from the target: a camera actor's camera component, else the actor's own placement with the
// default field of view; without a target, the owning controller's placement.
#pragma once

#include "Camera/CameraTypes.h"
#include "GameFramework/Actor.h"

enum EViewTargetBlendFunction : uint8
{
    VTBlend_Linear,
    VTBlend_Cubic,
    VTBlend_EaseIn,
    VTBlend_EaseOut,
    VTBlend_EaseInOut,
    VTBlend_PreBlended,
};

struct FViewTargetTransitionParams
{
    float BlendTime = 0.f;
    uint8 BlendFunction = VTBlend_Cubic;
    float BlendExp = 2.f;
    bool bLockOutgoing = false;

    bool operator==(const FViewTargetTransitionParams& Other) const
    {
        return BlendTime == Other.BlendTime && BlendFunction == Other.BlendFunction && BlendExp == Other.BlendExp &&
               bLockOutgoing == Other.bLockOutgoing;
    }
};

struct FTViewTarget
{
    TWeakObjectPtr<AActor> Target;
};

class APlayerCameraManager : public AActor
{
    DECLARE_UCLASS(APlayerCameraManager, AActor)

public:
    using AActor::AActor;

    float DefaultFOV = 90.f;
    FTViewTarget ViewTarget;
    FViewTargetTransitionParams LastTransitionParams;
    int32 ViewTargetChanges = 0;

    AActor* GetViewTarget() const { return ViewTarget.Target.Get(); }
    void SetViewTarget(AActor* NewTarget, const FViewTargetTransitionParams& TransitionParams);
    FMinimalViewInfo GetCameraView() const;
};
