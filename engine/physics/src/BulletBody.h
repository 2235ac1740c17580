// FBulletBody: one body of the physics scene. Its root is the primitive whose placement the body
// drives (dynamic) or follows (static); its parts are the collision shapes of the root and of the
// primitives welded under it, which its shape (FBulletShape, shared with every body of the same
// parts) is made of.
#pragma once

#include "BulletShape.h"
#include "Components/PrimitiveComponent.h"

#include <btBulletDynamicsCommon.h>
#include <memory>
#include <optional>
#include <vector>

class FBulletBody
{
public:
    // A body for Root whose parts come from PartComponents, one each, placed where Root stands;
    // without parts (and a shape) it has no rigid body.
    FBulletBody(UPrimitiveComponent* InRoot, bool bInDynamic, std::vector<const UPrimitiveComponent*> InPartComponents,
                std::shared_ptr<const FBulletShape> InShape);
    ~FBulletBody();
    FBulletBody(const FBulletBody&) = delete;
    FBulletBody& operator=(const FBulletBody&) = delete;

    UPrimitiveComponent* GetRoot() const { return Root.Get(); }
    bool IsDynamic() const { return bDynamic; }
    // The part the component gives the body; none when it gives none.
    const FBulletBodyPart* FindPart(const UPrimitiveComponent* Component) const;
    bool Matches(bool bOtherDynamic, const std::vector<const UPrimitiveComponent*>& OtherComponents,
                 const std::vector<FBulletBodyPart>& OtherParts) const;
    btRigidBody* GetRigidBody() { return RigidBody ? &*RigidBody : nullptr; }
    const btRigidBody* GetRigidBody() const { return RigidBody ? &*RigidBody : nullptr; }
    float GetMass() const { return Shape ? Shape->GetMass() : 0.f; }
    // Principal moments of inertia, kg m^2, about the centre of mass.
    btVector3 GetPrincipalInertia() const { return Shape ? Shape->GetPrincipalInertia() : btVector3(0.f, 0.f, 0.f); }

    // Moves the body to where its root component stands now.
    void PlaceAtRoot();
    // Where the body puts its root component, InRoot; the root keeps its own scale.
    FTransform GetRootTransform(const UPrimitiveComponent& InRoot) const;
    // Takes the object type and responses of its root, InRoot; true when they changed.
    bool UpdateFilter(const UPrimitiveComponent& InRoot);
    // Two bodies collide only when each blocks the other's object type.
    bool Blocks(const FBulletBody& Other) const;

    // Forces added during a frame (N), and the impulse they give over it (N s), which waits for
    // the next substep when a frame is shorter than one.
    btVector3 PendingForce{0.f, 0.f, 0.f};
    btVector3 PendingImpulse{0.f, 0.f, 0.f};
    // The pose last written back to the root, so resting bodies write nothing.
    btTransform LastWritten = btTransform::getIdentity();

private:
    // What the steps and forces read every frame comes first, beside the pending forces above.
    // The shape outlives the rigid body made of it, which lives in the body's own block.
    std::shared_ptr<const FBulletShape> Shape;
    std::optional<btRigidBody> RigidBody;
    bool bDynamic;
    ECollisionChannel ObjectType = ECC_WorldStatic;
    FCollisionResponseContainer Responses;
    TWeakObjectPtr<UPrimitiveComponent> Root;
    std::vector<const UPrimitiveComponent*> PartComponents;
};
