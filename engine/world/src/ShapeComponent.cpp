/*
 * Registers the shape component class, which adds no reflected properties of its own.
 */
#include "Components/ShapeComponent.h"

IMPLEMENT_UCLASS(UShapeComponent, "/Script/Engine");

void UShapeComponent::RegisterReflection(FClassBuilder&)
{
}
