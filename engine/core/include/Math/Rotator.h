// FRotator: pitch, yaw and roll in degrees, single precision, the engine's convention: yaw turns
// X towards Y about Z, pitch lifts X towards Z, roll turns about X.
#pragma once

#include "Math/Vector.h"

struct FQuat;

struct FRotator
{
    float Pitch = 0.f;
    float Yaw = 0.f;
    float Roll = 0.f;

    constexpr FRotator() = default;
    constexpr FRotator(float InPitch, float InYaw, float InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
    explicit FRotator(const FQuat& Quat);

    static const FRotator ZeroRotator;

    constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
    constexpr bool operator!=(const FRotator& R) const { return !(*this == R); }

    FQuat Quaternion() const;
    // The unit forward (X) direction of this rotation.
    FVector Vector() const;
    FVector RotateVector(const FVector& V) const;
    FVector UnrotateVector(const FVector& V) const;
    bool Equals(const FRotator& R, float Tolerance = KINDA_SMALL_NUMBER) const;
    FString ToString() const;

    // Angle in (-180, 180].
    static float NormalizeAxis(float Angle);
};
