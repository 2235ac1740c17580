#include "BulletBody.h"

#include "BulletUnits.h"
#include "Components/CapsuleComponent.h"

namespace
{
// Thinner shapes make Bullet's margins larger than the shape itself.
constexpr float MinHalfExtentInUnits = 0.5f;
constexpr btScalar MaxMargin = 0.04f;
constexpr float MinPartMassInKg = 0.001f;
constexpr btScalar Friction = 0.7f;
constexpr btScalar Restitution = 0.1f;
constexpr btScalar LinearSleepThreshold = 0.1f;
constexpr btScalar AngularSleepThreshold = 0.1f;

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

std::unique_ptr<btCollisionShape> MakeShape(const FBulletBodyPart& Part)
{
    if (Part.bCapsule)
    {
        const btScalar Radius = Part.Extent.x();
        return std::make_unique<btCapsuleShapeZ>(Radius, 2.f * (Part.Extent.z() - Radius));
    }
    auto Box = std::make_unique<btBoxShape>(Part.Extent);
    Box->setMargin(btMin(MaxMargin, 0.2f * Part.Extent[Part.Extent.minAxis()]));
    return Box;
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
    Out.Component = Part;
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
    return Component == Other.Component && bCapsule == Other.bCapsule && MassInKg == Other.MassInKg &&
           NearlyEqual(Extent, Other.Extent, Tolerance) &&
           NearlyEqual(Local.getOrigin(), Other.Local.getOrigin(), Tolerance) &&
           NearlyEqual(Local.getRotation(), Other.Local.getRotation());
}

FBulletBody::FBulletBody(UPrimitiveComponent* InRoot, bool bInDynamic, std::vector<FBulletBodyPart> InParts)
    : bDynamic(bInDynamic), Root(InRoot), Parts(std::move(InParts))
{
    UpdateFilter(*InRoot);
    BuildShape();
}

FBulletBody::~FBulletBody() = default;

bool FBulletBody::Matches(bool bOtherDynamic, const std::vector<FBulletBodyPart>& OtherParts) const
{
    if (bDynamic != bOtherDynamic || Parts.size() != OtherParts.size())
    {
        return false;
    }
    for (size_t Index = 0; Index < Parts.size(); ++Index)
    {
        if (!Parts[Index].NearlyEquals(OtherParts[Index]))
        {
            return false;
        }
    }
    return true;
}

void FBulletBody::BuildShape()
{
    if (Parts.empty())
    {
        return;
    }
    for (const FBulletBodyPart& Part : Parts)
    {
        PartShapes.push_back(MakeShape(Part));
        MassInKg += Part.MassInKg;
    }
    btCollisionShape* Shape = Parts.size() == 1 ? UseSinglePart() : BuildCompound();
    btRigidBody::btRigidBodyConstructionInfo Info(bDynamic ? MassInKg : 0.f, nullptr, Shape, Inertia);
    Info.m_friction = Friction;
    Info.m_restitution = Restitution;
    Info.m_linearSleepingThreshold = LinearSleepThreshold;
    Info.m_angularSleepingThreshold = AngularSleepThreshold;
    RigidBody = std::make_unique<btRigidBody>(Info);
    RigidBody->setUserPointer(this);
    PlaceAtRoot();
}

// A lone part's own shape, placed where the part stands, is the same solid as a compound of one,
// and Bullet collides it without the compound's per-child bookkeeping. A box or capsule turns
// about its own axes, so the part's frame is already the body's principal frame.
btCollisionShape* FBulletBody::UseSinglePart()
{
    Principal = Parts[0].Local;
    if (bDynamic)
    {
        PartShapes[0]->calculateLocalInertia(MassInKg, Inertia);
    }
    return PartShapes[0].get();
}

btCollisionShape* FBulletBody::BuildCompound()
{
    Compound = std::make_unique<btCompoundShape>(true, static_cast<int>(Parts.size()));
    std::vector<btScalar> Masses;
    for (size_t Index = 0; Index < Parts.size(); ++Index)
    {
        Compound->addChildShape(Parts[Index].Local, PartShapes[Index].get());
        Masses.push_back(Parts[Index].MassInKg);
    }
    if (!bDynamic)
    {
        return Compound.get();
    }
    // The exact inertia of the welded shapes, not the estimate from their bounding box: an L of
    // cells turns about its own principal axes.
    Compound->calculatePrincipalAxisTransform(Masses.data(), Principal, Inertia);
    const btTransform ToPrincipal = Principal.inverse();
    for (int Index = 0; Index < Compound->getNumChildShapes(); ++Index)
    {
        Compound->updateChildTransform(Index, ToPrincipal * Compound->getChildTransform(Index), false);
    }
    Compound->recalculateLocalAabb();
    return Compound.get();
}

void FBulletBody::PlaceAtRoot()
{
    const UPrimitiveComponent* Component = Root.Get();
    if (!RigidBody || !Component)
    {
        return;
    }
    const btTransform Pose = BulletUnits::ToBullet(Component->GetComponentTransform()) * Principal;
    RigidBody->setWorldTransform(Pose);
    RigidBody->setInterpolationWorldTransform(Pose);
    RigidBody->updateInertiaTensor();
    LastWritten = Pose;
}

FTransform FBulletBody::GetRootTransform(const UPrimitiveComponent& InRoot) const
{
    if (!RigidBody)
    {
        return InRoot.GetComponentTransform();
    }
    const btTransform Pose = RigidBody->getWorldTransform() * Principal.inverse();
    return FTransform(BulletUnits::FromBullet(Pose.getRotation()), BulletUnits::LengthFromBullet(Pose.getOrigin()),
                      InRoot.GetComponentScale());
}

bool FBulletBody::UpdateFilter(const UPrimitiveComponent& InRoot)
{
    const bool bChanged =
        ObjectType != InRoot.GetCollisionObjectType() || !(Responses == InRoot.GetCollisionResponseToChannels());
    ObjectType = InRoot.GetCollisionObjectType();
    Responses = InRoot.GetCollisionResponseToChannels();
    return bChanged;
}

bool FBulletBody::Blocks(const FBulletBody& Other) const
{
    return Responses.GetResponse(Other.ObjectType) == ECR_Block && Other.Responses.GetResponse(ObjectType) == ECR_Block;
}
