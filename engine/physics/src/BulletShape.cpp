#include "BulletShape.h"

namespace
{
constexpr btScalar MaxMargin = 0.04f;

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

FBulletShape::FBulletShape(bool bInDynamic, std::vector<FBulletBodyPart> InParts)
    : bDynamic(bInDynamic), Parts(std::move(InParts))
{
    PartShapes.reserve(Parts.size());
    for (const FBulletBodyPart& Part : Parts)
    {
        PartShapes.push_back(MakeShape(Part));
        MassInKg += Part.MassInKg;
    }
    CollisionShape = Parts.size() == 1 ? UseSinglePart() : BuildCompound();
}

FBulletShape::~FBulletShape() = default;

// A lone part's own shape, placed where the part stands, is the same solid as a compound of one,
// and Bullet collides it without the compound's per-child bookkeeping. A box or capsule turns
// about its own axes, so the part's frame is already the body's principal frame.
btCollisionShape* FBulletShape::UseSinglePart()
{
    Principal = Parts[0].Local;
    if (bDynamic)
    {
        PartShapes[0]->calculateLocalInertia(MassInKg, Inertia);
    }
    return PartShapes[0].get();
}

btCollisionShape* FBulletShape::BuildCompound()
{
    Compound = std::make_unique<btCompoundShape>(true, static_cast<int>(Parts.size()));
    std::vector<btScalar> Masses;
    Masses.reserve(Parts.size());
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
