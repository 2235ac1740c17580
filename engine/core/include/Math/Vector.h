// FVector: a point or direction in world units (centimetres), single precision. X forward,
// Y right, Z up, as in the engine.
#pragma once

#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"

// Holds three floats and does its arithmetic by value, axis by axis; the compound operators assign
// the result of the binary ones, so each formula stands in one place. Rotations and transforms
// build on the cross product and on the per-axis product used for scale. Comparison comes in two
// kinds, exact through == and within a tolerance through Equals and IsNearlyZero.
struct FVector
{
    float X = 0.f;
    float Y = 0.f;
    float Z = 0.f;

    constexpr FVector() = default;
    constexpr FVector(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}
    // Explicit, so that a bare float never turns into a vector unnoticed.
    explicit constexpr FVector(float Value) : X(Value), Y(Value), Z(Value) {}

    // Only declared here, because the type is still incomplete inside its own definition.
    static const FVector ZeroVector;
    static const FVector OneVector;
    static const FVector ForwardVector;

    constexpr FVector operator+(const FVector& V) const { return {X + V.X, Y + V.Y, Z + V.Z}; }
    constexpr FVector operator-(const FVector& V) const { return {X - V.X, Y - V.Y, Z - V.Z}; }
    // Multiplies axis by axis, as scaling needs; DotProduct gives the scalar product.
    constexpr FVector operator*(const FVector& V) const { return {X * V.X, Y * V.Y, Z * V.Z}; }
    constexpr FVector operator*(float S) const { return {X * S, Y * S, Z * S}; }
    // Does not guard against S being 0, which yields infinities or NaN; Reciprocal and
    // GetSafeNormal handle small divisors.
    constexpr FVector operator/(float S) const { return {X / S, Y / S, Z / S}; }
    constexpr FVector operator-() const { return {-X, -Y, -Z}; }
    FVector& operator+=(const FVector& V) { return *this = *this + V; }
    FVector& operator-=(const FVector& V) { return *this = *this - V; }
    FVector& operator*=(float S) { return *this = *this * S; }
    constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
    constexpr bool operator!=(const FVector& V) const { return !(*this == V); }
    // 0 is X and 1 is Y; any other index gives Z.
    float& operator[](int32 Axis) { return Axis == 0 ? X : (Axis == 1 ? Y : Z); }
    float operator[](int32 Axis) const { return Axis == 0 ? X : (Axis == 1 ? Y : Z); }

    static constexpr float DotProduct(const FVector& A, const FVector& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }
    // The order of the arguments sets the sign: (1,0,0) with (0,1,0) gives (0,0,1), and swapped
    // gives (0,0,-1).
    static constexpr FVector CrossProduct(const FVector& A, const FVector& B)
    {
        return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
    }
    // Spares the square root, so compare it with a squared distance: points 3 apart in X and 4 in
    // Y give 25.
    static constexpr float DistSquared(const FVector& A, const FVector& B) { return (A - B).SizeSquared(); }
    // Works per axis, so the result may be neither input: (1,5,2) with (3,4,2) gives (1,4,2).
    constexpr FVector ComponentMin(const FVector& V) const
    {
        return {FMath::Min(X, V.X), FMath::Min(Y, V.Y), FMath::Min(Z, V.Z)};
    }
    constexpr FVector ComponentMax(const FVector& V) const
    {
        return {FMath::Max(X, V.X), FMath::Max(Y, V.Y), FMath::Max(Z, V.Z)};
    }

    constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z; }
    float Size() const { return FMath::Sqrt(SizeSquared()); }
    // Tests each axis rather than the length, which may therefore slightly exceed Tolerance.
    bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
    }
    // A NaN on any axis makes this false, as does the same infinity on both sides, because their
    // difference is NaN.
    bool Equals(const FVector& V, float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
    }
    // True for infinities as well as NaN, since it tests for finite values.
    bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z); }
    // Unit vector, or zero when the length is too small to divide by.
    FVector GetSafeNormal(float Tolerance = SMALL_NUMBER) const;
    // 1 / each axis, 0 where the axis is at most Tolerance in magnitude.
    FVector Reciprocal(float Tolerance = SMALL_NUMBER) const;
    FString ToString() const;
};

inline constexpr FVector operator*(float S, const FVector& V)
{
    return V * S;
}
