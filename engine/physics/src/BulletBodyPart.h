// FBulletBodyPart: the collision shape of one primitive, in the body root's frame (location and
// rotation only; world scale is baked into the extents), in metres and kilograms.
#pragma once

#include "Components/PrimitiveComponent.h"

#include <btBulletDynamicsCommon.h>
#include <cstddef>

struct FBulletBodyPart
{
    // A box's half extents; a capsule's radius in X and half height, caps included, in Z.
    btVector3 Extent;
    btTransform Local;
    float MassInKg = 0.f;
    bool bCapsule = false;

    // False when the primitive has no collision shape.
    static bool Describe(const UPrimitiveComponent* Part, const FTransform& RootWorld, FBulletBodyPart& Out);
    // Within the rounding of placements: the body made of either would be the same.
    bool NearlyEquals(const FBulletBodyPart& Other) const;
    // Bit for bit: the shape made of either is exactly the same.
    bool IsIdentical(const FBulletBodyPart& Other) const;
    size_t Hash() const;
};
