// FBulletShape: the collision shape of a body of given parts, with the mass, frame and inertia it
// gives the body. A shape of one part is that part's own shape, its frame on the part; several
// parts join in one compound shape, and a dynamic body's frame then sits at the compound's centre
// of mass, on its principal axes. Principal places the body's frame in the root's. A shape never
// changes once made and Bullet only reads it, so bodies of the same parts share one.
#pragma once

#include "BulletBodyPart.h"

#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

class FBulletShape
{
public:
    // Parts must not be empty.
    FBulletShape(bool bInDynamic, std::vector<FBulletBodyPart> InParts);
    ~FBulletShape();
    FBulletShape(const FBulletShape&) = delete;
    FBulletShape& operator=(const FBulletShape&) = delete;

    bool IsDynamic() const { return bDynamic; }
    const std::vector<FBulletBodyPart>& GetParts() const { return Parts; }
    // Bullet's bodies take their shape as mutable; none of them changes it.
    btCollisionShape* GetCollisionShape() const { return CollisionShape; }
    float GetMass() const { return MassInKg; }
    const btTransform& GetPrincipal() const { return Principal; }
    // Principal moments of inertia, kg m^2, about the centre of mass; zero for a static body.
    const btVector3& GetPrincipalInertia() const { return Inertia; }

private:
    btCollisionShape* UseSinglePart();
    btCollisionShape* BuildCompound();

    bool bDynamic;
    std::vector<FBulletBodyPart> Parts;
    std::vector<std::unique_ptr<btCollisionShape>> PartShapes;
    std::unique_ptr<btCompoundShape> Compound;
    btCollisionShape* CollisionShape = nullptr;
    float MassInKg = 0.f;
    btTransform Principal = btTransform::getIdentity();
    btVector3 Inertia{0.f, 0.f, 0.f};
};
