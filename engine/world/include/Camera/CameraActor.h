// ACameraActor: a placed camera. Its view looks along its root's forward axis with a horizontal
// field of view in degrees.
#pragma once

#include "Camera/CameraTypes.h"
#include "Components/SceneComponent.h"
#include "GameFramework/Actor.h"

class UCameraComponent : public USceneComponent
{
    DECLARE_UCLASS(UCameraComponent, USceneComponent)

public:
    using USceneComponent::USceneComponent;
    float FieldOfView = 90.f;

    // The component's world placement with its field of view.
    void GetCameraView(FMinimalViewInfo& DesiredView) const;
};

class ACameraActor : public AActor
{
    DECLARE_UCLASS(ACameraActor, AActor)

public:
    explicit ACameraActor(const FObjectInitializer& ObjectInitializer);
    UCameraComponent* GetCameraComponent() const { return CameraComponent; }

private:
    UCameraComponent* CameraComponent = nullptr;
};
