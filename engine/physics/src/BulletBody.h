// FBulletBody: one body of the physics scene. Its root is the primitive whose placement the body
// drives (dynamic) or follows (static); its parts are the collision shapes of the root and of the
// primitives welded under it. A body of one part collides with that part's own shape, its frame
// on the part; several parts join in one compound shape, and a dynamic body's frame then sits at
// the compound's centre of mass, on its principal axes. Principal places the body's frame in the
// root's.
#pragma once

#include "Components/PrimitiveComponent.h"

#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

// The collision shape of one primitive, in the body root's frame (location and rotation only;
// world scale is baked into the extents), in metres and kilograms.
struct FBulletBodyPart
{
    const UPrimitiveComponent* Component = nullptr;
    bool bCapsule = false;
    // A box's half extents; a capsule's radius in X and half height, caps included, in Z.
    btVector3 Extent;
    btTransform Local;
    float MassInKg = 0.f;

    // False when the primitive has no collision shape.
    static bool Describe(const UPrimitiveComponent* Part, const FTransform& RootWorld, FBulletBodyPart& Out);
    bool NearlyEquals(const FBulletBodyPart& Other) const;
};

class FBulletBody
{
public:
    // A body for Root made of Parts, placed where Root stands; without parts it has no rigid body.
    FBulletBody(UPrimitiveComponent* InRoot, bool bInDynamic, std::vector<FBulletBodyPart> InParts);
    ~FBulletBody();
    FBulletBody(const FBulletBody&) = delete;
    FBulletBody& operator=(const FBulletBody&) = delete;

    UPrimitiveComponent* GetRoot() const { return Root.Get(); }
    bool IsDynamic() const { return bDynamic; }
    const std::vector<FBulletBodyPart>& GetParts() const { return Parts; }
    bool Matches(bool bOtherDynamic, const std::vector<FBulletBodyPart>& OtherParts) const;
    btRigidBody* GetRigidBody() const { return RigidBody.get(); }
    float GetMass() const { return MassInKg; }
    // Principal moments of inertia, kg m^2, about the centre of mass.
    const btVector3& GetPrincipalInertia() const { return Inertia; }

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
    void BuildShape();
    btCollisionShape* UseSinglePart();
    btCollisionShape* BuildCompound();

    // What the steps and forces read every frame comes first, beside the pending forces above.
    std::unique_ptr<btRigidBody> RigidBody;
    float MassInKg = 0.f;
    bool bDynamic;
    btTransform Principal = btTransform::getIdentity();
    ECollisionChannel ObjectType = ECC_WorldStatic;
    FCollisionResponseContainer Responses;
    TWeakObjectPtr<UPrimitiveComponent> Root;
    std::vector<FBulletBodyPart> Parts;
    std::vector<std::unique_ptr<btCollisionShape>> PartShapes;
    std::unique_ptr<btCompoundShape> Compound;
    btVector3 Inertia{0.f, 0.f, 0.f};
};
