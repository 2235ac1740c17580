#include "Physics/BulletPhysicsScene.h"

#include "BulletBody.h"
#include "BulletUnits.h"
#include "Engine/CollisionScene.h"
#include "Engine/World.h"

#include <algorithm>
#include <cmath>

namespace
{
// Frame times that are a whole number of substeps up to float rounding get that whole number.
constexpr double StepTolerance = 1e-6;

class FResponseDispatcher final : public btCollisionDispatcher
{
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    // Asked for every pair on every step, so a change of responses takes effect at once.
    bool needsCollision(const btCollisionObject* A, const btCollisionObject* B) override
    {
        const auto* BodyA = static_cast<const FBulletBody*>(A->getUserPointer());
        const auto* BodyB = static_cast<const FBulletBody*>(B->getUserPointer());
        return BodyA && BodyB && BodyA->Blocks(*BodyB) && btCollisionDispatcher::needsCollision(A, B);
    }
};

// Welding another cell shifts the centre of mass; the body keeps the motion it had there.
void TransferMotion(const FBulletBody& From, FBulletBody& To)
{
    const btRigidBody* Old = From.GetRigidBody();
    btRigidBody* New = To.GetRigidBody();
    if (!Old || !New || !From.IsDynamic() || !To.IsDynamic())
    {
        return;
    }
    const btVector3 Omega = Old->getAngularVelocity();
    const btVector3 Shift = New->getCenterOfMassPosition() - Old->getCenterOfMassPosition();
    New->setLinearVelocity(Old->getLinearVelocity() + Omega.cross(Shift));
    New->setAngularVelocity(Omega);
    To.PendingForce = From.PendingForce;
    To.PendingImpulse = From.PendingImpulse;
    if (Old->isActive())
    {
        New->activate(true);
    }
}

[[maybe_unused]] const bool bFactoryRegistered = []
{
    FPhysicsScene::SetFactory([](UWorld* World) -> std::unique_ptr<FPhysicsScene>
                              { return std::make_unique<FBulletPhysicsScene>(World); });
    return true;
}();
} // namespace

FBulletPhysicsScene::FBulletPhysicsScene(UWorld* InWorld)
    : World(InWorld), Configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      Dispatcher(std::make_unique<FResponseDispatcher>(Configuration.get())),
      Broadphase(std::make_unique<btDbvtBroadphase>()), Solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      DynamicsWorld(std::make_unique<btDiscreteDynamicsWorld>(Dispatcher.get(), Broadphase.get(), Solver.get(),
                                                              Configuration.get()))
{
    DynamicsWorld->setGravity(btVector3(0.f, 0.f, GravityZ * BulletUnits::MetresPerUnit));
}

FBulletPhysicsScene::~FBulletPhysicsScene()
{
    for (const std::unique_ptr<FBulletBody>& Body : Bodies)
    {
        if (Body->GetRigidBody())
        {
            DynamicsWorld->removeRigidBody(Body->GetRigidBody());
        }
    }
    Bodies.clear();
}

void FBulletPhysicsScene::OnComponentRegistered(UPrimitiveComponent* Component)
{
    if (Known.insert(Component).second)
    {
        Entries.push_back({Component, Component});
    }
    Refresh();
}

void FBulletPhysicsScene::OnComponentUnregistered(UPrimitiveComponent* Component)
{
    if (Known.erase(Component) == 0)
    {
        return;
    }
    std::erase_if(Entries, [Component](const FEntry& Entry) { return Entry.Key == Component; });
    Refresh();
}

void FBulletPhysicsScene::OnComponentChanged(UPrimitiveComponent* Component)
{
    if (Known.count(Component))
    {
        Refresh();
    }
}

void FBulletPhysicsScene::OnComponentMoved(UPrimitiveComponent* Component, ETeleportType Teleport)
{
    if (bWritingBack || !Known.count(Component))
    {
        return;
    }
    const auto Found = BodyOf.find(Component);
    FBulletBody* Body = Found != BodyOf.end() ? Found->second : nullptr;
    // A move can also be a new attachment, which changes the body the component belongs to.
    const bool bPhysics = ECollisionEnabled::HasPhysics(Component->GetCollisionEnabled());
    const UPrimitiveComponent* ExpectedRoot = bPhysics ? FindBodyRoot(Component) : nullptr;
    if ((Body ? Body->GetRoot() : nullptr) != ExpectedRoot)
    {
        Refresh();
        return;
    }
    if (!Body)
    {
        return;
    }
    if (Body->GetRoot() == Component)
    {
        Body->PlaceAtRoot();
        btRigidBody* Rigid = Body->GetRigidBody();
        if (Rigid && Body->IsDynamic())
        {
            if (Teleport == ETeleportType::ResetPhysics)
            {
                Rigid->setLinearVelocity(btVector3(0.f, 0.f, 0.f));
                Rigid->setAngularVelocity(btVector3(0.f, 0.f, 0.f));
            }
            Rigid->activate(true);
        }
    }
    if (IsPartChanged(*Body, Component))
    {
        Refresh();
    }
}

void FBulletPhysicsScene::AddForce(UPrimitiveComponent* Component, const FVector& Force, bool bAccelChange)
{
    FBulletBody* Body = FindDynamicBody(Component);
    if (!Body)
    {
        return;
    }
    const btScalar Scale = BulletUnits::MetresPerUnit * (bAccelChange ? Body->GetMass() : 1.f);
    Body->PendingForce += BulletUnits::ToBullet(Force) * Scale;
    Body->GetRigidBody()->activate(true);
}

void FBulletPhysicsScene::AddAngularImpulse(UPrimitiveComponent* Component, const FVector& Impulse, bool bVelChange)
{
    FBulletBody* Body = FindDynamicBody(Component);
    if (!Body)
    {
        return;
    }
    btRigidBody* Rigid = Body->GetRigidBody();
    if (bVelChange)
    {
        Rigid->setAngularVelocity(Rigid->getAngularVelocity() + BulletUnits::ToBullet(Impulse));
    }
    else
    {
        Rigid->applyTorqueImpulse(BulletUnits::ToBullet(Impulse) * BulletUnits::MetresPerUnit *
                                  BulletUnits::MetresPerUnit);
    }
    Rigid->activate(true);
}

FVector FBulletPhysicsScene::GetLinearVelocity(const UPrimitiveComponent* Component) const
{
    const FBulletBody* Body = FindDynamicBody(Component);
    return Body ? BulletUnits::LengthFromBullet(Body->GetRigidBody()->getLinearVelocity()) : FVector::ZeroVector;
}

FVector FBulletPhysicsScene::GetAngularVelocity(const UPrimitiveComponent* Component) const
{
    const FBulletBody* Body = FindDynamicBody(Component);
    return Body ? BulletUnits::FromBullet(Body->GetRigidBody()->getAngularVelocity()) : FVector::ZeroVector;
}

float FBulletPhysicsScene::GetMass(const UPrimitiveComponent* Component) const
{
    const FBulletBody* Body = FindDynamicBody(Component);
    return Body ? Body->GetMass() : 0.f;
}

void FBulletPhysicsScene::Step(float DeltaSeconds)
{
    if (HasDeadEntries())
    {
        Refresh();
    }
    UpdateFilters();
    const double Frame = std::max(0.0, static_cast<double>(DeltaSeconds));
    for (const std::unique_ptr<FBulletBody>& Body : Bodies)
    {
        Body->PendingImpulse += Body->PendingForce * static_cast<btScalar>(Frame);
        Body->PendingForce.setZero();
    }
    PendingSeconds += Frame;
    int32 SubSteps = static_cast<int32>(std::floor((PendingSeconds + StepTolerance) / FixedStepSeconds));
    PendingSeconds = std::max(0.0, PendingSeconds - SubSteps * static_cast<double>(FixedStepSeconds));
    if (SubSteps > MaxSubSteps)
    {
        SubSteps = MaxSubSteps;
        PendingSeconds = 0.0;
    }
    if (SubSteps == 0)
    {
        return;
    }
    const btScalar SimulatedSeconds = static_cast<btScalar>(SubSteps) * FixedStepSeconds;
    for (int32 Index = 0; Index < SubSteps; ++Index)
    {
        for (const std::unique_ptr<FBulletBody>& Body : Bodies)
        {
            if (Body->IsDynamic() && Body->GetRigidBody() && !Body->PendingImpulse.isZero())
            {
                Body->GetRigidBody()->applyCentralForce(Body->PendingImpulse / SimulatedSeconds);
            }
        }
        // No substeps of Bullet's own: this is exactly one fixed step.
        DynamicsWorld->stepSimulation(FixedStepSeconds, 0, FixedStepSeconds);
    }
    for (const std::unique_ptr<FBulletBody>& Body : Bodies)
    {
        Body->PendingImpulse.setZero();
    }
    WriteBack();
}

bool FBulletPhysicsScene::HasBody(const UPrimitiveComponent* Component) const
{
    const auto Found = BodyOf.find(Component);
    return Found != BodyOf.end() && Found->second->GetRigidBody();
}

FVector FBulletPhysicsScene::GetPrincipalInertia(const UPrimitiveComponent* Component) const
{
    const FBulletBody* Body = FindDynamicBody(Component);
    constexpr float SquareUnitsPerSquareMetre = BulletUnits::UnitsPerMetre * BulletUnits::UnitsPerMetre;
    return Body ? BulletUnits::FromBullet(Body->GetPrincipalInertia()) * SquareUnitsPerSquareMetre
                : FVector::ZeroVector;
}

int32 FBulletPhysicsScene::GetNumBodies() const
{
    return static_cast<int32>(std::count_if(Bodies.begin(), Bodies.end(),
                                            [](const std::unique_ptr<FBulletBody>& Body)
                                            { return Body->GetRigidBody() != nullptr; }));
}

bool FBulletPhysicsScene::IsDynamicRoot(const UPrimitiveComponent* Component) const
{
    return Known.count(Component) && Component->IsSimulatingPhysics() &&
           ECollisionEnabled::HasPhysics(Component->GetCollisionEnabled());
}

UPrimitiveComponent* FBulletPhysicsScene::FindBodyRoot(UPrimitiveComponent* Component) const
{
    if (IsDynamicRoot(Component))
    {
        return Component;
    }
    for (USceneComponent* Parent = Component->GetAttachParent(); IsValid(Parent); Parent = Parent->GetAttachParent())
    {
        UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Parent);
        if (Primitive && IsDynamicRoot(Primitive))
        {
            return Primitive;
        }
    }
    return Component;
}

FBulletBody* FBulletPhysicsScene::FindDynamicBody(const UPrimitiveComponent* Component) const
{
    const auto Found = BodyOf.find(Component);
    FBulletBody* Body = Found != BodyOf.end() ? Found->second : nullptr;
    return Body && Body->IsDynamic() && Body->GetRigidBody() ? Body : nullptr;
}

bool FBulletPhysicsScene::HasDeadEntries() const
{
    return std::any_of(Entries.begin(), Entries.end(), [](const FEntry& Entry) { return !Entry.Component.IsValid(); });
}

void FBulletPhysicsScene::RemoveDeadEntries()
{
    std::erase_if(Entries,
                  [this](const FEntry& Entry)
                  {
                      if (Entry.Component.IsValid())
                      {
                          return false;
                      }
                      Known.erase(Entry.Key);
                      return true;
                  });
}

void FBulletPhysicsScene::Refresh()
{
    RemoveDeadEntries();
    std::vector<UPrimitiveComponent*> Roots;
    std::unordered_map<UPrimitiveComponent*, std::vector<UPrimitiveComponent*>> Members;
    for (const FEntry& Entry : Entries)
    {
        UPrimitiveComponent* Component = Entry.Component.Get();
        if (!ECollisionEnabled::HasPhysics(Component->GetCollisionEnabled()))
        {
            continue;
        }
        UPrimitiveComponent* Root = FindBodyRoot(Component);
        const auto [Group, bNew] = Members.try_emplace(Root);
        if (bNew)
        {
            Roots.push_back(Root);
        }
        Group->second.push_back(Component);
    }

    std::unordered_map<const UPrimitiveComponent*, std::unique_ptr<FBulletBody>> Previous;
    for (std::unique_ptr<FBulletBody>& Body : Bodies)
    {
        if (const UPrimitiveComponent* Root = Body->GetRoot())
        {
            Previous.emplace(Root, std::move(Body));
        }
        else if (Body->GetRigidBody())
        {
            DynamicsWorld->removeRigidBody(Body->GetRigidBody());
        }
    }
    Bodies.clear();
    BodyOf.clear();
    for (UPrimitiveComponent* Root : Roots)
    {
        const bool bDynamic = IsDynamicRoot(Root);
        std::vector<FBulletBodyPart> Parts;
        for (const UPrimitiveComponent* Member : Members[Root])
        {
            FBulletBodyPart Part;
            if (FBulletBodyPart::Describe(Member, Root->GetComponentTransform(), Part))
            {
                Parts.push_back(Part);
            }
        }
        std::unique_ptr<FBulletBody> Old;
        if (const auto Found = Previous.find(Root); Found != Previous.end())
        {
            Old = std::move(Found->second);
            Previous.erase(Found);
        }
        if (Old && Old->Matches(bDynamic, Parts))
        {
            Bodies.push_back(std::move(Old));
        }
        else
        {
            auto Body = std::make_unique<FBulletBody>(Root, bDynamic, std::move(Parts));
            if (Old)
            {
                TransferMotion(*Old, *Body);
                if (Old->GetRigidBody())
                {
                    DynamicsWorld->removeRigidBody(Old->GetRigidBody());
                }
            }
            if (Body->GetRigidBody())
            {
                DynamicsWorld->addRigidBody(Body->GetRigidBody());
            }
            Bodies.push_back(std::move(Body));
        }
        for (const UPrimitiveComponent* Member : Members[Root])
        {
            BodyOf[Member] = Bodies.back().get();
        }
    }
    for (auto& [Root, Body] : Previous)
    {
        if (Body->GetRigidBody())
        {
            DynamicsWorld->removeRigidBody(Body->GetRigidBody());
        }
    }
}

bool FBulletPhysicsScene::IsPartChanged(const FBulletBody& Body, const UPrimitiveComponent* Component) const
{
    const UPrimitiveComponent* Root = Body.GetRoot();
    FBulletBodyPart Now;
    const bool bHasShape = Root && FBulletBodyPart::Describe(Component, Root->GetComponentTransform(), Now);
    const auto& Parts = Body.GetParts();
    const auto Stored = std::find_if(Parts.begin(), Parts.end(),
                                     [Component](const FBulletBodyPart& Part) { return Part.Component == Component; });
    if (Stored == Parts.end())
    {
        return bHasShape;
    }
    return !bHasShape || !Stored->NearlyEquals(Now);
}

void FBulletPhysicsScene::UpdateFilters()
{
    for (const std::unique_ptr<FBulletBody>& Body : Bodies)
    {
        btRigidBody* Rigid = Body->GetRigidBody();
        // Contacts made under the old responses would otherwise linger in the pair's manifold.
        if (Body->UpdateFilter() && Rigid && Rigid->getBroadphaseHandle())
        {
            Broadphase->getOverlappingPairCache()->cleanProxyFromPairs(Rigid->getBroadphaseHandle(), Dispatcher.get());
            Rigid->activate(true);
        }
    }
}

void FBulletPhysicsScene::WriteBack()
{
    // Overlaps settle once every body has moved, not against half-moved pieces.
    FCollisionScene::FDeferScope Defer(World->GetCollisionScene());
    bWritingBack = true;
    for (const std::unique_ptr<FBulletBody>& Body : Bodies)
    {
        UPrimitiveComponent* Root = Body->GetRoot();
        const btRigidBody* Rigid = Body->GetRigidBody();
        if (!Root || !Rigid || !Body->IsDynamic() || Rigid->getWorldTransform() == Body->LastWritten)
        {
            continue;
        }
        Body->LastWritten = Rigid->getWorldTransform();
        Root->SetWorldTransformFromSimulation(Body->GetRootTransform());
    }
    bWritingBack = false;
}
