// FQuat: a unit quaternion rotation, single precision.
#pragma once

#include "Math/Rotator.h"

struct FQuat
{
    float X = 0.f;
    float Y = 0.f;
    float Z = 0.f;
    float W = 1.f;

    constexpr FQuat() = default;
    constexpr FQuat(float InX, float InY, float InZ, float InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
    explicit FQuat(const FRotator& Rotator) : FQuat(Rotator.Quaternion()) {}
    // Rotation by Angle radians about a unit Axis.
    FQuat(const FVector& Axis, float AngleRad);

    static const FQuat Identity;

    // Hamilton product: (A * B) applies B first, then A. Inline, like the rotations, because
    // moving a component's children runs them for every child of every moved body.
    FQuat operator*(const FQuat& Q) const
    {
        return {W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
                W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W, W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z};
    }
    FVector RotateVector(const FVector& V) const
    {
        const FVector Q(X, Y, Z);
        const FVector T = FVector::CrossProduct(Q, V) * 2.f;
        return V + T * W + FVector::CrossProduct(Q, T);
    }
    FVector UnrotateVector(const FVector& V) const { return Inverse().RotateVector(V); }
    FQuat Inverse() const { return {-X, -Y, -Z, W}; }
    FQuat GetNormalized() const;
    FRotator Rotator() const;
    FVector GetForwardVector() const { return RotateVector(FVector::ForwardVector); }
    bool Equals(const FQuat& Q, float Tolerance = KINDA_SMALL_NUMBER) const;
};
