/*
 * Pins the math layer to known results: float remainders, random draws, transforms, rotations and
 * colour conversion. Values expected bit for bit are compared exactly, the others within a
 * tolerance. Each test builds its own objects, but the random source is shared state, so the test
 * that replaces it must put the earlier one back.
 */
#include "Math/Color.h"
#include "Math/RandomStream.h"
#include "Math/Transform.h"

#include <cstdlib>
#include <gtest/gtest.h>

TEST(MathTest, FmodFollowsTheEngineRemainder)
{
    struct FCase
    {
        float X, Y, Expected;
    };
    // The result takes the sign of X, so -370 over 360 leaves -10, not 350, and a divisor of 0
    // gives 0.
    const FCase Cases[] = {
        {30.f, 360.f, 30.f}, {-190.f, 360.f, -190.f}, {370.f, 360.f, 10.f}, {-370.f, 360.f, -10.f},
        {100.f, 90.f, 10.f}, {-100.f, 90.f, -10.f},   {45.f, 90.f, 45.f},   {5.f, 0.f, 0.f},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_FLOAT_EQ(FMath::Fmod(Case.X, Case.Y), Case.Expected) << Case.X << " % " << Case.Y;
    }
}

TEST(MathTest, RandSourceCanBeReplacedAndRestored)
{
    auto Previous = FMath::SetRandSource([] { return 16384; });
    EXPECT_EQ(FMath::Rand(), 16384);
    // Restoring comes before the comparison with std::rand, which would otherwise meet the
    // constant 16384.
    FMath::SetRandSource(std::move(Previous));
    std::srand(7);
    const int32 Expected = std::rand();
    std::srand(7);
    EXPECT_EQ(FMath::Rand(), Expected);
}

TEST(RandomStreamTest, DrawsMatchTheGeneratorBitForBit)
{
    FRandomStream Stream(0);
    EXPECT_EQ(Stream.GetFraction(), 0.2113248109817505f);
    EXPECT_EQ(Stream.GetCurrentSeed(), 0x3619636Bu);
    EXPECT_EQ(Stream.RandHelper(5), 3);
    EXPECT_EQ(Stream.GetCurrentSeed(), 0x9D6F2492u);
    EXPECT_EQ(Stream.RandHelper(0), 0);

    FRandomStream Negative(static_cast<int32>(0x80000000u));
    Negative.GetFraction();
    // Seed 0 moved on to 0x3619636B, and this seed, which adds just the top bit, lands on the same
    // value plus 0x80000000.
    EXPECT_EQ(Negative.GetCurrentSeed(), 0xB619636Bu);
}

TEST(TransformTest, InverseIsSafeForZeroScale)
{
    const FTransform Transform(FRotator(0.f, 90.f, 0.f), FVector(100.f, 0.f, 0.f), FVector(2.f, 0.f, 1.f));
    // Undoing the location leaves (0, 50, 10), undoing the 90 degree yaw gives (50, 0, 10), and
    // dividing by scale gives X = 50 / 2 = 25. The zero scale on Y must yield 0 instead of a
    // division by zero.
    const FVector Local = Transform.InverseTransformPosition(FVector(100.f, 50.f, 10.f));
    EXPECT_NEAR(Local.X, 25.f, 1e-4f);
    EXPECT_EQ(Local.Y, 0.f);
    EXPECT_NEAR(Local.Z, 10.f, 1e-4f);
}

TEST(TransformTest, ComposesChildThenParentAndRoundTripsRelative)
{
    const FTransform Parent(FRotator(0.f, 90.f, 0.f), FVector(10.f, 20.f, 30.f), FVector(2.f));
    const FTransform Child(FRotator(0.f, 0.f, 0.f), FVector(100.f, 0.f, 0.f));
    const FTransform World = Child * Parent;
    // The child's 100 along X is doubled by the parent's scale, turned onto Y by its yaw, then
    // moved: 200 + 20 = 220.
    EXPECT_TRUE(World.GetLocation().Equals(FVector(10.f, 220.f, 30.f), 1e-3f));
    EXPECT_TRUE(World.GetRelativeTransform(Parent).Equals(Child, 1e-3f));
}

TEST(RotatorTest, QuaternionRoundTripAndForward)
{
    const FRotator Rotation(30.f, -120.f, 10.f);
    EXPECT_TRUE(Rotation.Quaternion().Rotator().Equals(Rotation, 1e-3f));
    EXPECT_TRUE(FRotator(0.f, 90.f, 0.f).Vector().Equals(FVector(0.f, 1.f, 0.f), 1e-6f));
    EXPECT_TRUE(FRotator(90.f, 0.f, 0.f).Quaternion().GetForwardVector().Equals(FVector(0.f, 0.f, 1.f), 1e-6f));
}

TEST(RotatorTest, QuarterAndEighthTurnsReadBackExactly)
{
    // Snapping compares yaws read back from quaternions against exact ties at 45 degrees.
    for (const float Yaw : {45.f, -45.f, 90.f, -90.f, 135.f, -135.f, 180.f, 30.f, 60.f})
    {
        const FRotator Read = FRotator(0.f, Yaw, 0.f).Quaternion().Rotator();
        EXPECT_EQ(Read.Yaw, Yaw);
        EXPECT_EQ(Read.Pitch, 0.f) << Yaw;
        EXPECT_EQ(Read.Roll, 0.f) << Yaw;
    }
}

TEST(ColorTest, LinearConversionDecodesSRGB)
{
    const FLinearColor Linear(FColor(255, 0, 188, 51));
    EXPECT_FLOAT_EQ(Linear.R, 1.f);
    EXPECT_FLOAT_EQ(Linear.G, 0.f);
    // Colour channels go through the sRGB curve, so 188 decodes to about half, while alpha is
    // plain division: 51 / 255 = 0.2.
    EXPECT_NEAR(Linear.B, 0.5029f, 1e-4f);
    EXPECT_FLOAT_EQ(Linear.A, 0.2f);
}

TEST(ColorTest, EncodingBackToBytesUndoesTheDecodingAndClamps)
{
    // The counter is wider than a byte because a uint8 would wrap from 255 to 0 and the loop would
    // not end.
    for (int32 Value = 0; Value < 256; ++Value)
    {
        const uint8 Byte = static_cast<uint8>(Value);
        EXPECT_EQ(FLinearColor(FColor(Byte, Byte, Byte, Byte)).ToFColor(true), FColor(Byte, Byte, Byte, Byte)) << Value;
    }
    // Without the sRGB curve 0.5 scales to 127.5, which must round up to 128.
    EXPECT_EQ(FLinearColor(0.5f, 0.5f, 0.5f, 0.5f).ToFColor(false), FColor(128, 128, 128, 128));
    EXPECT_EQ(FLinearColor(2.f, -1.f, 0.5f, 3.f).ToFColor(true), FColor(255, 0, 188, 255));
}
