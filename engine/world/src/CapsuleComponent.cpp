/*
 * Keeps a capsule's size valid and presents it to collision as a local box.
 */
#include "Components/CapsuleComponent.h"

IMPLEMENT_UCLASS(UCapsuleComponent, "/Script/Engine");

void UCapsuleComponent::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("CapsuleRadius", &UCapsuleComponent::CapsuleRadius, CPF_EditAnywhere);
    Class.Property("CapsuleHalfHeight", &UCapsuleComponent::CapsuleHalfHeight, CPF_EditAnywhere);
}

void UCapsuleComponent::InitCapsuleSize(float InRadius, float InHalfHeight)
{
    CapsuleRadius = FMath::Max(0.f, InRadius);
    // Reads the radius already clamped above: (50, 20) gives a half height of 50, and (-5, -1)
    // gives zero for both.
    CapsuleHalfHeight = FMath::Max(CapsuleRadius, InHalfHeight);
    MarkCollisionShapeChanged();
}

bool UCapsuleComponent::GetLocalCollisionBox(FVector& OutCenter, FVector& OutHalfExtent) const
{
    OutCenter = FVector::ZeroVector;
    // Encloses the capsule, so the corners reach past its rounded surface.
    OutHalfExtent = FVector(CapsuleRadius, CapsuleRadius, CapsuleHalfHeight);
    return true;
}
