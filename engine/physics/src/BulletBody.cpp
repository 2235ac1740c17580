/*
 * Ties a Bullet rigid body to a root component and converts placements between the two. The
 * constructor takes the collision filter, builds the rigid body from the shared shape and places
 * it; afterwards PlaceAtRoot carries the root's transform into Bullet and GetRootTransform
 * computes the way back.
 */
#include "BulletBody.h"

#include "BulletUnits.h"

#include <algorithm>

namespace
{
constexpr btScalar Friction = 0.7f;
constexpr btScalar Restitution = 0.1f;
constexpr btScalar LinearSleepThreshold = 0.1f;
constexpr btScalar AngularSleepThreshold = 0.1f;
} // namespace

FBulletBody::FBulletBody(UPrimitiveComponent* InRoot, bool bInDynamic,
                         std::vector<const UPrimitiveComponent*> InPartComponents,
                         std::shared_ptr<const FBulletShape> InShape)
    : Shape(std::move(InShape)), bDynamic(bInDynamic), Root(InRoot), PartComponents(std::move(InPartComponents))
{
    UpdateFilter(*InRoot);
    if (!Shape)
    {
        return;
    }
    // Zero mass is what makes a Bullet body static. The motion state is null, so poses are set and
    // read on the body itself.
    btRigidBody::btRigidBodyConstructionInfo Info(bDynamic ? Shape->GetMass() : 0.f, nullptr,
                                                  Shape->GetCollisionShape(), Shape->GetPrincipalInertia());
    Info.m_friction = Friction;
    Info.m_restitution = Restitution;
    Info.m_linearSleepingThreshold = LinearSleepThreshold;
    Info.m_angularSleepingThreshold = AngularSleepThreshold;
    RigidBody.emplace(Info);
    RigidBody->setUserPointer(this);
    PlaceAtRoot();
}

FBulletBody::~FBulletBody() = default;

const FBulletBodyPart* FBulletBody::FindPart(const UPrimitiveComponent* Component) const
{
    // Parts and components share their order, so the index found in one list is used in the other.
    const auto Found = std::find(PartComponents.begin(), PartComponents.end(), Component);
    return Found != PartComponents.end() ? &Shape->GetParts()[Found - PartComponents.begin()] : nullptr;
}

bool FBulletBody::Matches(bool bOtherDynamic, const std::vector<const UPrimitiveComponent*>& OtherComponents,
                          const std::vector<FBulletBodyPart>& OtherParts) const
{
    if (bDynamic != bOtherDynamic || PartComponents != OtherComponents)
    {
        return false;
    }
    for (size_t Index = 0; Index < OtherParts.size(); ++Index)
    {
        if (!Shape->GetParts()[Index].NearlyEquals(OtherParts[Index]))
        {
            return false;
        }
    }
    return true;
}

void FBulletBody::PlaceAtRoot()
{
    const UPrimitiveComponent* Component = Root.Get();
    if (!RigidBody || !Component)
    {
        return;
    }
    // The body's frame is the principal one, not the root's. Unrotated, with the root at 100 cm
    // and a principal offset of 0.1 m on the same axis, the body goes to 1.1 m; GetRootTransform
    // takes the 0.1 m off again.
    const btTransform Pose = BulletUnits::ToBullet(Component->GetComponentTransform()) * Shape->GetPrincipal();
    RigidBody->setWorldTransform(Pose);
    RigidBody->setInterpolationWorldTransform(Pose);
    // The world-space inertia depends on the rotation just set, and setWorldTransform does not
    // refresh it.
    RigidBody->updateInertiaTensor();
    // Recorded so that this placement does not count as motion to be written back to the root.
    LastWritten = Pose;
}

FTransform FBulletBody::GetRootTransform(const UPrimitiveComponent& InRoot) const
{
    if (!RigidBody)
    {
        return InRoot.GetComponentTransform();
    }
    const btTransform Pose = RigidBody->getWorldTransform() * Shape->GetPrincipal().inverse();
    return FTransform(BulletUnits::FromBullet(Pose.getRotation()), BulletUnits::LengthFromBullet(Pose.getOrigin()),
                      InRoot.GetComponentScale());
}

bool FBulletBody::UpdateFilter(const UPrimitiveComponent& InRoot)
{
    // Compared before the assignments below, which would otherwise hide the change.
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
