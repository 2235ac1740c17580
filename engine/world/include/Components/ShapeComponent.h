// UShapeComponent: a primitive whose collision is a simple shape of its own, not a mesh.
#pragma once

#include "Components/PrimitiveComponent.h"

class UShapeComponent : public UPrimitiveComponent
{
    DECLARE_UCLASS(UShapeComponent, UPrimitiveComponent)

public:
    using UPrimitiveComponent::UPrimitiveComponent;
};
