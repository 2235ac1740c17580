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

    // Hamilton product: (A * B) applies B first, then A.
    FQuat operator*(const FQuat& Q) const;
    FVector RotateVector(const FVector& V) const;
    FVector UnrotateVector(const FVector& V) const;
    FQuat Inverse() const { return {-X, -Y, -Z, W}; }
    FQuat GetNormalized() const;
    FRotator Rotator() const;
    FVector GetForwardVector() const { return RotateVector(FVector::ForwardVector); }
    bool Equals(const FQuat& Q, float Tolerance = KINDA_SMALL_NUMBER) const;
};
