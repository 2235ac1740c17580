#include "BulletBodyPart.h"

#include "BulletUnits.h"
#include "Components/CapsuleComponent.h"

#include <cstring>

namespace
{
// Thinner shapes make Bullet's margins larger than the shape itself.
constexpr float MinHalfExtentInUnits = 0.5f;
constexpr float MinPartMassInKg = 0.001f;

// Mass from volume at the density of water, raised to the power 0.75 so that large bodies stay
// light enough to push: a 1 m cube weighs 177.83 kg, not 1000 kg.
float MassFromVolume(float CubicUnits)
{
    return FMath::Pow(CubicUnits * 0.001f, 0.75f);
}

bool NearlyEqual(const btVector3& A, const btVector3& B, btScalar Tolerance)
{
    return (A - B).length2() <= Tolerance * Tolerance;
}

// Either sign of a quaternion is the same rotation.
bool NearlyEqual(const btQuaternion& A, const btQuaternion& B)
{
    constexpr btScalar Tolerance = 1e-5f;
    const btQuaternion Same = A.dot(B) < 0.f ? -B : B;
    return btFabs(A.x() - Same.x()) <= Tolerance && btFabs(A.y() - Same.y()) <= Tolerance &&
           btFabs(A.z() - Same.z()) <= Tolerance && btFabs(A.w() - Same.w()) <= Tolerance;
}

// Bytes, not values: -0 and 0 give the same comparisons but not always the same results.
template <typename T> bool SameBits(const T& A, const T& B)
{
    return std::memcmp(&A, &B, sizeof(T)) == 0;
}

template <typename T> void HashBits(size_t& Hash, const T& Value)
{
    static_assert(sizeof(T) % sizeof(uint32) == 0);
    uint32 Words[sizeof(T) / sizeof(uint32)];
    std::memcpy(Words, &Value, sizeof(T));
    for (const uint32 Word : Words)
    {
        Hash = (Hash ^ Word) * 0x100000001b3ull;
    }
}
} // namespace

bool FBulletBodyPart::Describe(const UPrimitiveComponent* Part, const FTransform& RootWorld, FBulletBodyPart& Out)
{
    FVector Center;
    FVector HalfExtent;
    if (!Part->GetLocalCollisionBox(Center, HalfExtent))
    {
        return false;
    }
    const FTransform& World = Part->GetComponentTransform();
    const FVector Scale = World.GetScale3D();
    const FVector Scaled(FMath::Max(MinHalfExtentInUnits, FMath::Abs(HalfExtent.X * Scale.X)),
                         FMath::Max(MinHalfExtentInUnits, FMath::Abs(HalfExtent.Y * Scale.Y)),
                         FMath::Max(MinHalfExtentInUnits, FMath::Abs(HalfExtent.Z * Scale.Z)));
    float Volume = 8.f * Scaled.X * Scaled.Y * Scaled.Z;
    Out.bCapsule = Cast<UCapsuleComponent>(Part) != nullptr;
    Out.Extent = BulletUnits::LengthToBullet(Scaled);
    if (Out.bCapsule)
    {
        const float Radius = FMath::Max(Scaled.X, Scaled.Y);
        const float HalfHeight = FMath::Max(Radius, Scaled.Z);
        Out.Extent = BulletUnits::LengthToBullet(FVector(Radius, Radius, HalfHeight));
        Volume = PI * Radius * Radius * 2.f * (HalfHeight - Radius) + 4.f / 3.f * PI * Radius * Radius * Radius;
    }
    const FQuat RootRotation = RootWorld.GetRotation().GetNormalized();
    const FVector Offset = RootRotation.UnrotateVector(World.TransformPosition(Center) - RootWorld.GetLocation());
    const FQuat Rotation = (RootRotation.Inverse() * World.GetRotation()).GetNormalized();
    Out.Local = btTransform(BulletUnits::ToBullet(Rotation), BulletUnits::LengthToBullet(Offset));
    Out.MassInKg =
        FMath::Max(MinPartMassInKg, Part->IsMassOverridden() ? Part->GetMassOverride() : MassFromVolume(Volume));
    return true;
}

bool FBulletBodyPart::NearlyEquals(const FBulletBodyPart& Other) const
{
    // A tenth of a millimetre: above the rounding of placements far from the origin.
    constexpr btScalar Tolerance = 1e-4f;
    return bCapsule == Other.bCapsule && MassInKg == Other.MassInKg && NearlyEqual(Extent, Other.Extent, Tolerance) &&
           NearlyEqual(Local.getOrigin(), Other.Local.getOrigin(), Tolerance) &&
           NearlyEqual(Local.getRotation(), Other.Local.getRotation());
}

bool FBulletBodyPart::IsIdentical(const FBulletBodyPart& Other) const
{
    return bCapsule == Other.bCapsule && SameBits(MassInKg, Other.MassInKg) && SameBits(Extent, Other.Extent) &&
           SameBits(Local, Other.Local);
}

size_t FBulletBodyPart::Hash() const
{
    size_t Hash = bCapsule ? 0x9e3779b97f4a7c15ull : 0xcbf29ce484222325ull;
    HashBits(Hash, MassInKg);
    HashBits(Hash, Extent);
    HashBits(Hash, Local);
    return Hash;
}
