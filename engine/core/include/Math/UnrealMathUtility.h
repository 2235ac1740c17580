// FMath: the engine's scalar maths in single precision, and the runtime `rand` source.
#pragma once

#include "CoreTypes.h"

#include <cmath>
#include <functional>

inline constexpr float PI = 3.1415926535897932f;
inline constexpr float SMALL_NUMBER = 1.e-8f;
inline constexpr float KINDA_SMALL_NUMBER = 1.e-4f;

struct FMath
{
    template <typename T> static constexpr T Min(T A, T B) { return A <= B ? A : B; }
    template <typename T> static constexpr T Max(T A, T B) { return A >= B ? A : B; }
    template <typename T> static constexpr T Clamp(T X, T Lo, T Hi) { return X < Lo ? Lo : (X < Hi ? X : Hi); }
    template <typename T> static constexpr T Abs(T X) { return X >= T(0) ? X : -X; }
    template <typename T> static constexpr T Square(T X) { return X * X; }
    static float Sqrt(float X) { return std::sqrt(X); }
    static float Pow(float Base, float Exp) { return std::pow(Base, Exp); }
    static float Sin(float X) { return std::sin(X); }
    static float Cos(float X) { return std::cos(X); }
    static float Asin(float X) { return std::asin(Clamp(X, -1.f, 1.f)); }
    static float Atan2(float Y, float X) { return std::atan2(Y, X); }
    static float Floor(float X) { return std::floor(X); }
    static int32 FloorToInt(float X) { return static_cast<int32>(std::floor(X)); }
    static int32 TruncToInt(float X) { return static_cast<int32>(X); }
    static float TruncToFloat(float X) { return std::trunc(X); }
    static float RoundToFloat(float X) { return std::floor(X + 0.5f); }
    static bool IsFinite(float X) { return std::isfinite(X); }
    static bool IsNearlyZero(float X, float Tolerance = SMALL_NUMBER) { return Abs(X) <= Tolerance; }

    // The engine's float remainder: X - Y * trunc(X / Y), with the sign of X, kept within |Y|.
    // Quotients of 2^23 or more are already whole and are not truncated; a divisor of (nearly)
    // zero gives 0 rather than a NaN.
    static float Fmod(float X, float Y);

    // The C runtime's rand(), through a source that tests can replace.
    static int32 Rand();
    using FRandSource = std::function<int32()>;
    // Installs a source (an empty one restores the runtime's) and returns the previous one.
    static FRandSource SetRandSource(FRandSource Source);
};
