/*
 * Gives a component a box as its collision shape and reports each change of size to the collision
 * and physics state.
 */
#include "Components/BoxComponent.h"

IMPLEMENT_UCLASS(UBoxComponent, "/Script/Engine");

void UBoxComponent::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("BoxExtent", &UBoxComponent::BoxExtent, CPF_EditAnywhere).ClampMin(0.0);
}

void UBoxComponent::SetBoxExtent(const FVector& InBoxExtent, bool bUpdateOverlaps)
{
    BoxExtent = InBoxExtent;
    if (bUpdateOverlaps)
    {
        MarkCollisionDirty();
    }
    else
    {
        MarkCollisionShapeChanged();
    }
    RecreatePhysicsState();
}

bool UBoxComponent::GetLocalCollisionBox(FVector& OutCenter, FVector& OutHalfExtent) const
{
    // Centred on the component's origin: a half extent of 50 spans -50 to 50.
    OutCenter = FVector::ZeroVector;
    OutHalfExtent = BoxExtent;
    return true;
}
