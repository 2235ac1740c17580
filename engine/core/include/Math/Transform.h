// FTransform: scale, then rotation, then translation, single precision. `A * B` applies A first
// and then B, the engine's order: a child's world transform is Relative * ParentWorld.
#pragma once

#include "Math/Quat.h"

struct FTransform
{
    FQuat Rotation;
    FVector Translation;
    FVector Scale3D = FVector::OneVector;

    FTransform() = default;
    FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale = FVector::OneVector)
        : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale)
    {
    }
    FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale = FVector::OneVector)
        : Rotation(InRotation.Quaternion()), Translation(InTranslation), Scale3D(InScale)
    {
    }
    explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}

    static const FTransform Identity;

    FVector GetLocation() const { return Translation; }
    FQuat GetRotation() const { return Rotation; }
    FRotator Rotator() const { return Rotation.Rotator(); }
    FVector GetScale3D() const { return Scale3D; }
    void SetLocation(const FVector& V) { Translation = V; }

    FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
    // The safe inverse: each axis is divided by its scale, and an axis whose scale is at most
    // 1e-8 in magnitude gives 0 instead of a division by zero.
    FVector InverseTransformPosition(const FVector& V) const
    {
        return Rotation.UnrotateVector(V - Translation) * Scale3D.Reciprocal();
    }
    FTransform operator*(const FTransform& Parent) const
    {
        FTransform Result;
        Result.Rotation = Parent.Rotation * Rotation;
        Result.Scale3D = Scale3D * Parent.Scale3D;
        Result.Translation = Parent.Rotation.RotateVector(Parent.Scale3D * Translation) + Parent.Translation;
        return Result;
    }
    // This transform expressed relative to Parent, so that Result * Parent == *this.
    FTransform GetRelativeTransform(const FTransform& Parent) const;
    bool Equals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const;
};
