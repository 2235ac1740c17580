/*
 * Implements the engine's vector, rotation, transform, colour and random-number maths, and also
 * holds the project name. Rotators are in degrees and convert to quaternions to rotate vectors;
 * FQuat::Rotator converts back, with separate branches for looking straight up or down. Inputs
 * that would divide by zero, such as a tiny vector or a zero scale, give zero or identity results.
 * The random source and the project name are the changeable process-wide state.
 */
#include "Math/Color.h"
#include "Math/Quat.h"
#include "Math/RandomStream.h"
#include "Math/Transform.h"
#include "Misc/App.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <numbers>

const FVector FVector::ZeroVector(0.f, 0.f, 0.f);
const FVector FVector::OneVector(1.f, 1.f, 1.f);
const FVector FVector::ForwardVector(1.f, 0.f, 0.f);
const FRotator FRotator::ZeroRotator(0.f, 0.f, 0.f);
const FQuat FQuat::Identity(0.f, 0.f, 0.f, 1.f);
const FTransform FTransform::Identity;
const FColor FColor::White(255, 255, 255, 255);
const FColor FColor::Black(0, 0, 0, 255);

namespace
{
// Rotator and quaternion conversions work in double and round to float once: a yaw of 45 then
// reads back from its quaternion as 45, where single-precision steps drift by millionths.
constexpr double DegToRad = std::numbers::pi / 180.0;
constexpr double RadToDeg = 180.0 / std::numbers::pi;

FMath::FRandSource& RandSource()
{
    static FMath::FRandSource Source;
    return Source;
}

// Built on first use, so a name set during static initialisation finds a live string whatever
// order the source files are initialised in.
FString& ProjectName()
{
    static FString Name;
    return Name;
}
} // namespace

// The remainder takes the sign of X: Fmod(370, 360) is 10 and Fmod(-370, 360) is -10. A Y close to
// zero gives 0.
float FMath::Fmod(float X, float Y)
{
    const float AbsY = Abs(Y);
    if (AbsY <= SMALL_NUMBER)
    {
        return 0.f;
    }
    const float Div = X / Y;
    // From 2^23 upward a float has no fraction bits, so there is nothing to truncate.
    const float Quotient = Abs(Div) < 8388608.f ? TruncToFloat(Div) : Div;
    float IntPortion = Y * Quotient;
    // Rounding can push the whole part past X, which would flip the sign of the remainder; it then
    // becomes 0.
    if (Abs(IntPortion) > Abs(X))
    {
        IntPortion = X;
    }
    return Clamp(X - IntPortion, -AbsY, AbsY);
}

int32 FMath::Rand()
{
    const FRandSource& Source = RandSource();
    return Source ? Source() : std::rand();
}

// Returns the source it replaces so that a caller can put it back. An empty source makes Rand use
// std::rand again.
FMath::FRandSource FMath::SetRandSource(FRandSource Source)
{
    FRandSource Previous = std::move(RandSource());
    RandSource() = std::move(Source);
    return Previous;
}

// Tolerance is compared with the squared length, not the length.
FVector FVector::GetSafeNormal(float Tolerance) const
{
    const float SquareSum = SizeSquared();
    if (SquareSum <= Tolerance)
    {
        return ZeroVector;
    }
    return *this * (1.f / FMath::Sqrt(SquareSum));
}

FVector FVector::Reciprocal(float Tolerance) const
{
    const auto Safe = [Tolerance](float Value) { return FMath::Abs(Value) <= Tolerance ? 0.f : 1.f / Value; };
    return {Safe(X), Safe(Y), Safe(Z)};
}

FString FVector::ToString() const
{
    return FString::Printf("X=%.3f Y=%.3f Z=%.3f", X, Y, Z);
}

FRotator::FRotator(const FQuat& Quat) : FRotator(Quat.Rotator())
{
}

// Uses half angles, as quaternions do: a yaw of 90 alone gives Z and W of about 0.7071 and zero X
// and Y.
FQuat FRotator::Quaternion() const
{
    const double HalfPitch = Pitch * DegToRad * 0.5;
    const double HalfYaw = Yaw * DegToRad * 0.5;
    const double HalfRoll = Roll * DegToRad * 0.5;
    const double SP = std::sin(HalfPitch), CP = std::cos(HalfPitch);
    const double SY = std::sin(HalfYaw), CY = std::cos(HalfYaw);
    const double SR = std::sin(HalfRoll), CR = std::cos(HalfRoll);
    return {static_cast<float>(CR * SP * SY - SR * CP * CY), static_cast<float>(-CR * SP * CY - SR * CP * SY),
            static_cast<float>(CR * CP * SY - SR * SP * CY), static_cast<float>(CR * CP * CY + SR * SP * SY)};
}

// The direction of the rotated X axis. Roll turns around that axis and so plays no part.
FVector FRotator::Vector() const
{
    const double P = Pitch * DegToRad, Y = Yaw * DegToRad;
    return {static_cast<float>(std::cos(P) * std::cos(Y)), static_cast<float>(std::cos(P) * std::sin(Y)),
            static_cast<float>(std::sin(P))};
}

FVector FRotator::RotateVector(const FVector& V) const
{
    return Quaternion().RotateVector(V);
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
    return Quaternion().UnrotateVector(V);
}

// Compares wrapped differences, so yaws of 179 and -179 are 2 degrees apart, not 358.
bool FRotator::Equals(const FRotator& R, float Tolerance) const
{
    return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance &&
           FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance && FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
}

FString FRotator::ToString() const
{
    return FString::Printf("P=%.3f Y=%.3f R=%.3f", Pitch, Yaw, Roll);
}

// Brings an angle into the range above -180 up to and including 180: 270 becomes -90, and -180
// becomes 180.
float FRotator::NormalizeAxis(float Angle)
{
    Angle = FMath::Fmod(Angle, 360.f);
    if (Angle < 0.f)
    {
        Angle += 360.f;
    }
    return Angle > 180.f ? Angle - 360.f : Angle;
}

// Axis is used as given, so it must have unit length for the result to be a unit quaternion.
FQuat::FQuat(const FVector& Axis, float AngleRad)
{
    const float S = FMath::Sin(AngleRad * 0.5f);
    X = Axis.X * S;
    Y = Axis.Y * S;
    Z = Axis.Z * S;
    W = FMath::Cos(AngleRad * 0.5f);
}

FQuat FQuat::GetNormalized() const
{
    const float Square = X * X + Y * Y + Z * Z + W * W;
    if (Square <= SMALL_NUMBER)
    {
        return Identity;
    }
    const float Scale = 1.f / FMath::Sqrt(Square);
    return {X * Scale, Y * Scale, Z * Scale, W * Scale};
}

FRotator FQuat::Rotator() const
{
    const double QX = X, QY = Y, QZ = Z, QW = W;
    // For a unit quaternion this is half the sine of the pitch, so it nears 0.5 or -0.5 as the
    // view turns vertical.
    const double SingularityTest = QZ * QX - QW * QY;
    const double Yaw = std::atan2(2.0 * (QW * QZ + QX * QY), 1.0 - 2.0 * (QY * QY + QZ * QZ)) * RadToDeg;
    constexpr double Threshold = 0.4999995;
    // Within about 0.08 degrees of vertical, yaw and roll turn around the same axis and cannot be
    // told apart. Pitch is fixed at -90 or 90 and roll is worked out from the yaw already chosen;
    // that sum can leave the usual range, hence NormalizeAxis.
    if (SingularityTest < -Threshold)
    {
        const double Roll = -Yaw - 2.0 * std::atan2(QX, QW) * RadToDeg;
        return {-90.f, static_cast<float>(Yaw), FRotator::NormalizeAxis(static_cast<float>(Roll))};
    }
    if (SingularityTest > Threshold)
    {
        const double Roll = Yaw - 2.0 * std::atan2(QX, QW) * RadToDeg;
        return {90.f, static_cast<float>(Yaw), FRotator::NormalizeAxis(static_cast<float>(Roll))};
    }
    const double Pitch = std::asin(std::clamp(2.0 * SingularityTest, -1.0, 1.0)) * RadToDeg;
    const double Roll = std::atan2(-2.0 * (QW * QX + QY * QZ), 1.0 - 2.0 * (QX * QX + QY * QY)) * RadToDeg;
    return {static_cast<float>(Pitch), static_cast<float>(Yaw), static_cast<float>(Roll)};
}

bool FQuat::Equals(const FQuat& Q, float Tolerance) const
{
    const auto Near = [Tolerance](const FQuat& A, const FQuat& B)
    {
        return FMath::Abs(A.X - B.X) <= Tolerance && FMath::Abs(A.Y - B.Y) <= Tolerance &&
               FMath::Abs(A.Z - B.Z) <= Tolerance && FMath::Abs(A.W - B.W) <= Tolerance;
    };
    // A quaternion and its negation describe the same rotation, so either match counts.
    return Near(*this, Q) || Near(*this, FQuat(-Q.X, -Q.Y, -Q.Z, -Q.W));
}

// Undoes the parent in order: subtract its translation, unrotate, then divide by its scale. With
// an unrotated parent at X=10 and scale 2, a child at X=14 has a relative X of 2. An axis where
// the parent's scale is zero comes out as zero.
FTransform FTransform::GetRelativeTransform(const FTransform& Parent) const
{
    const FVector SafeRecip = Parent.Scale3D.Reciprocal();
    FTransform Result;
    Result.Rotation = Parent.Rotation.Inverse() * Rotation;
    Result.Scale3D = Scale3D * SafeRecip;
    Result.Translation = Parent.Rotation.UnrotateVector(Translation - Parent.Translation) * SafeRecip;
    return Result;
}

bool FTransform::Equals(const FTransform& Other, float Tolerance) const
{
    return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) &&
           Scale3D.Equals(Other.Scale3D, Tolerance);
}

// Colour channels are decoded from sRGB through a table built on the first call; alpha is already
// linear and is only divided by 255.
FLinearColor::FLinearColor(const FColor& Color)
{
    static const std::array<float, 256> SRGBToLinear = []
    {
        std::array<float, 256> Table{};
        for (int32 Index = 0; Index < 256; ++Index)
        {
            const float Value = static_cast<float>(Index) / 255.f;
            Table[static_cast<size_t>(Index)] =
                Value <= 0.04045f ? Value / 12.92f : FMath::Pow((Value + 0.055f) / 1.055f, 2.4f);
        }
        return Table;
    }();
    R = SRGBToLinear[Color.R];
    G = SRGBToLinear[Color.G];
    B = SRGBToLinear[Color.B];
    A = static_cast<float>(Color.A) / 255.f;
}

// Advances Seed, so equal seeds give equal sequences. Its high bits fill the fraction of a float
// between 1 and 2, and subtracting 1 leaves a value from 0 up to but not including 1.
float FRandomStream::GetFraction()
{
    Seed = Seed * 196314165u + 907633515u;
    const float Result = std::bit_cast<float>(0x3F800000u | (Seed >> 9));
    return Result - 1.f;
}

// Gives an index from 0 to N - 1: a fraction of 0.75 with N of 4 gives 3. When N is not positive
// the result is 0 and the seed does not advance.
int32 FRandomStream::RandHelper(int32 N)
{
    if (N <= 0)
    {
        return 0;
    }
    const int32 Index = FMath::TruncToInt(GetFraction() * static_cast<float>(N));
    return FMath::Min(Index, N - 1);
}

FString FApp::GetProjectName()
{
    return ProjectName();
}

void FApp::SetProjectName(const char* Name)
{
    ProjectName() = FString(Name);
}

// Clamps, encodes and rounds to the nearest step: 0.5 becomes 188 with bSRGB and 128 without.
// Alpha is not sRGB-encoded in either case.
FColor FLinearColor::ToFColor(bool bSRGB) const
{
    const auto Encode = [bSRGB](float Value)
    {
        Value = FMath::Clamp(Value, 0.f, 1.f);
        if (bSRGB)
        {
            Value = Value <= 0.0031308f ? Value * 12.92f : 1.055f * FMath::Pow(Value, 1.f / 2.4f) - 0.055f;
        }
        return static_cast<uint8>(FMath::Clamp(std::lround(Value * 255.f), 0l, 255l));
    };
    return FColor(Encode(R), Encode(G), Encode(B), static_cast<uint8>(std::lround(FMath::Clamp(A, 0.f, 1.f) * 255.f)));
}
