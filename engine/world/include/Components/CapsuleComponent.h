// UCapsuleComponent: an upright capsule; its collision box is the capsule's bounding box.
#pragma once

#include "Components/ShapeComponent.h"

class UCapsuleComponent : public UShapeComponent
{
    DECLARE_UCLASS(UCapsuleComponent, UShapeComponent)

public:
    using UShapeComponent::UShapeComponent;

    void InitCapsuleSize(float InRadius, float InHalfHeight);
    bool GetLocalCollisionBox(FVector& OutCenter, FVector& OutHalfExtent) const override;

private:
    float CapsuleRadius = 22.f;
    float CapsuleHalfHeight = 44.f;
};
