// UCapsuleComponent: an upright capsule; its collision box is the capsule's bounding box.
#pragma once

#include "Components/ShapeComponent.h"

class UCapsuleComponent : public UShapeComponent
{
    DECLARE_UCLASS(UCapsuleComponent, UShapeComponent)

public:
    using UShapeComponent::UShapeComponent;

    float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
    float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
    void InitCapsuleSize(float InRadius, float InHalfHeight);
    void SetCapsuleSize(float InRadius, float InHalfHeight);
    bool GetLocalCollisionBox(FVector& OutCenter, FVector& OutHalfExtent) const override;

private:
    float CapsuleRadius = 22.f;
    float CapsuleHalfHeight = 44.f;
};
