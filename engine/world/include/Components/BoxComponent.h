// UBoxComponent: a box given by its half extent in the component's space.
#pragma once

#include "Components/ShapeComponent.h"

class UBoxComponent : public UShapeComponent
{
    DECLARE_UCLASS(UBoxComponent, UShapeComponent)

public:
    using UShapeComponent::UShapeComponent;

    FVector GetUnscaledBoxExtent() const { return BoxExtent; }
    FVector GetScaledBoxExtent() const { return BoxExtent * GetComponentScale(); }
    void SetBoxExtent(const FVector& InBoxExtent, bool bUpdateOverlaps = true);
    bool GetLocalCollisionBox(FVector& OutCenter, FVector& OutHalfExtent) const override;

private:
    FVector BoxExtent = FVector(32.f);
};
