/*
 * Mirrors registered primitives as Bullet rigid bodies and steps them at a fixed rate. A primitive
 * holds a slot; those welded below a simulating root share one body, kept in a group under the
 * serial of its earliest registered member. Change events queue slots and group keys, and
 * ApplyChanges turns the queue into one Rebuild before a query, force or step reads a body. A step
 * then drops dead components, refreshes the body list and filters, runs whole substeps and writes
 * the transforms to the roots, with bWritingBack set so that these moves are not taken for outside
 * ones.
 */
#include "Physics/BulletPhysicsScene.h"

#include "BulletBody.h"
#include "BulletShapeCache.h"
#include "BulletUnits.h"
#include "Engine/CollisionScene.h"
#include "Engine/World.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace
{
// Frame times that are a whole number of substeps up to float rounding get that whole number.
constexpr double StepTolerance = 1e-6;

class FResponseDispatcher final : public btCollisionDispatcher
{
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    // Asked for every pair on every step, so a change of responses takes effect at once. Bullet's
    // own test goes first: it drops the many pairs of two resting bodies before the responses.
    bool needsCollision(const btCollisionObject* A, const btCollisionObject* B) override
    {
        if (!btCollisionDispatcher::needsCollision(A, B))
        {
            return false;
        }
        // Bullet keeps the user pointer untyped, so it must have been set from an FBulletBody
        // pointer. An object without one collides with nothing here.
        const auto* BodyA = static_cast<const FBulletBody*>(A->getUserPointer());
        const auto* BodyB = static_cast<const FBulletBody*>(B->getUserPointer());
        return BodyA && BodyB && BodyA->Blocks(*BodyB);
    }
};

// A body's force over a frame's substeps, N.
struct FPush
{
    // Borrowed from a body for the length of one Step; a rebuild may free it.
    btRigidBody* Rigid;
    btVector3 Force;
};

// Welding another cell shifts the centre of mass; the body keeps the motion it had there.
void TransferMotion(const FBulletBody& From, FBulletBody& To)
{
    // Velocity at the new centre is v + omega x shift. Turning at (0, 0, 2) rad/s with the centre
    // moved by (1, 0, 0) m adds (0, 2, 0) m/s. If either body is static nothing is carried over,
    // not even the pending force.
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
    // Forces gathered since the last step live on the body, so a rebuild between two steps would
    // lose them without this copy.
    To.PendingForce = From.PendingForce;
    To.PendingImpulse = From.PendingImpulse;
    if (Old->isActive())
    {
        New->activate(true);
    }
}

// The flag exists only to run the lambda during static initialisation, which makes this scene the
// one the factory creates.
[[maybe_unused]] const bool bFactoryRegistered = []
{
    FPhysicsScene::SetFactory([](UWorld* World) -> std::unique_ptr<FPhysicsScene>
                              { return std::make_unique<FBulletPhysicsScene>(World); });
    return true;
}();
} // namespace

// Bullet's world keeps raw pointers to the dispatcher, broadphase, solver and configuration, so
// these members must be built before DynamicsWorld and destroyed after it.
FBulletPhysicsScene::FBulletPhysicsScene(UWorld* InWorld)
    : World(InWorld), Configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      Dispatcher(std::make_unique<FResponseDispatcher>(Configuration.get())),
      Broadphase(std::make_unique<btDbvtBroadphase>()), Solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      DynamicsWorld(std::make_unique<btDiscreteDynamicsWorld>(Dispatcher.get(), Broadphase.get(), Solver.get(),
                                                              Configuration.get())),
      Shapes(std::make_unique<FBulletShapeCache>())
{
    DynamicsWorld->setGravity(btVector3(0.f, 0.f, GravityZ * BulletUnits::MetresPerUnit));
    // Most bodies rest or never move: Bullet refreshes only the active bodies' boxes, and the
    // scene refreshes a resting one's where it places it.
    DynamicsWorld->setForceUpdateAllAabbs(false);
}

FBulletPhysicsScene::~FBulletPhysicsScene()
{
    // The world holds raw pointers to the rigid bodies, so they leave it before the groups that
    // own them are cleared.
    for (const auto& [Key, Group] : Groups)
    {
        RemoveRigidBody(*Group.Body);
    }
    // Letting go of a shape reaches back into the shape cache, whose destructor checks that it is
    // empty, so the bodies must be gone before it is destroyed.
    Groups.clear();
    // A component that outlives the scene may register with another one.
    for (const FSlot& Slot : Slots)
    {
        if (UPrimitiveComponent* Component = Slot.Component.Get())
        {
            SetSerial(Component, 0);
        }
    }
}

void FBulletPhysicsScene::OnComponentRegistered(UPrimitiveComponent* Component)
{
    // Registering twice keeps the first slot and serial, and with them the component's place in
    // the registration order.
    if (!IsKnown(Component))
    {
        TakeSlot(Component);
    }
    RefreshAround(Component);
}

void FBulletPhysicsScene::OnComponentUnregistered(UPrimitiveComponent* Component)
{
    const int32 Slot = FindSlot(Component);
    if (Slot == INDEX_NONE)
    {
        return;
    }
    // Marked while it still counts as registered, so that its body is found.
    RefreshAround(Component);
    // The serial goes together with the slot: a later event or query for this component finds no
    // slot and does nothing.
    SetSerial(Component, 0);
    FreeSlot(Slot);
}

void FBulletPhysicsScene::OnComponentChanged(UPrimitiveComponent* Component)
{
    if (IsKnown(Component))
    {
        RefreshAround(Component);
    }
}

void FBulletPhysicsScene::OnSpawnFinished()
{
    // The spawned components were just written: their bodies are built from the cache now, not at
    // the next query, by which time a batch of spawns has pushed the first of them out of it.
    ApplyChanges();
}

void FBulletPhysicsScene::OnComponentMoved(UPrimitiveComponent* Component, ETeleportType Teleport)
{
    // Moves that WriteBack makes come from the bodies themselves; placing the bodies by them again
    // would feed the simulation its own output.
    if (bWritingBack || !IsKnown(Component))
    {
        return;
    }
    // Changes queued earlier may have altered the body, so they are applied before the body is
    // looked up and compared.
    ApplyChanges();
    FBulletBody* Body = FindBody(Component);
    // A move can also be a new attachment, which changes the body the component belongs to.
    const bool bPhysics = ECollisionEnabled::HasPhysics(Component->GetCollisionEnabled());
    const UPrimitiveComponent* ExpectedRoot = bPhysics ? FindBodyRoot(Component) : nullptr;
    // Both sides are null for a component without physics that has no body, which then returns
    // just below. Any other difference means that the component gained, lost or changed its body.
    if ((Body ? Body->GetRoot() : nullptr) != ExpectedRoot)
    {
        RefreshAround(Component);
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
        if (Rigid && Rigid->getBroadphaseHandle())
        {
            // Forced box updates are off, so a resting body moved by hand would keep its old box
            // in the broadphase without this call.
            DynamicsWorld->updateSingleAabb(Rigid);
        }
        if (Rigid && Body->IsDynamic())
        {
            // Only ResetPhysics stops the body; after any other move it keeps its velocity.
            if (Teleport == ETeleportType::ResetPhysics)
            {
                Rigid->setLinearVelocity(btVector3(0.f, 0.f, 0.f));
                Rigid->setAngularVelocity(btVector3(0.f, 0.f, 0.f));
            }
            Rigid->activate(true);
        }
    }
    // Parts are compared in the root's frame, so moving the whole body changes none of them, while
    // moving one welded member or rescaling it leads to a rebuild.
    if (IsPartChanged(*Body, Component))
    {
        RefreshAround(Component);
    }
}

void FBulletPhysicsScene::AddForce(UPrimitiveComponent* Component, const FVector& Force, bool bAccelChange)
{
    ApplyChanges();
    FBulletBody* Body = FindDynamicBody(Component);
    if (!Body)
    {
        return;
    }
    // An acceleration becomes a force through the mass. Were 100 units a metre, 100 units/s^2 on a
    // 5 kg body would give 100 * 0.01 * 5 = 5 N. The force adds up with others until the next Step
    // takes it.
    const btScalar Scale = BulletUnits::MetresPerUnit * (bAccelChange ? Body->GetMass() : 1.f);
    Body->PendingForce += BulletUnits::ToBullet(Force) * Scale;
    Body->GetRigidBody()->activate(true);
}

void FBulletPhysicsScene::AddAngularImpulse(UPrimitiveComponent* Component, const FVector& Impulse, bool bVelChange)
{
    ApplyChanges();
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
        // Angular impulse carries length squared, hence the unit factor twice. Unlike AddForce,
        // this changes the velocity at once instead of waiting for the next Step.
        Rigid->applyTorqueImpulse(BulletUnits::ToBullet(Impulse) * BulletUnits::MetresPerUnit *
                                  BulletUnits::MetresPerUnit);
    }
    Rigid->activate(true);
}

FVector FBulletPhysicsScene::GetLinearVelocity(const UPrimitiveComponent* Component) const
{
    ApplyChanges();
    const FBulletBody* Body = FindDynamicBody(Component);
    return Body ? BulletUnits::LengthFromBullet(Body->GetRigidBody()->getLinearVelocity()) : FVector::ZeroVector;
}

FVector FBulletPhysicsScene::GetAngularVelocity(const UPrimitiveComponent* Component) const
{
    ApplyChanges();
    const FBulletBody* Body = FindDynamicBody(Component);
    return Body ? BulletUnits::FromBullet(Body->GetRigidBody()->getAngularVelocity()) : FVector::ZeroVector;
}

float FBulletPhysicsScene::GetMass(const UPrimitiveComponent* Component) const
{
    ApplyChanges();
    const FBulletBody* Body = FindDynamicBody(Component);
    return Body ? Body->GetMass() : 0.f;
}

void FBulletPhysicsScene::Step(float DeltaSeconds)
{
    ApplyChanges();
    // Dead components must go before the list of stepped bodies is refreshed: the filter update
    // and the write-back use each root without testing it.
    RemoveDeadComponents();
    RefreshStepped();
    UpdateFilters();
    const double Frame = std::max(0.0, static_cast<double>(DeltaSeconds));
    PendingSeconds += Frame;
    // Time that does not fill a step is carried over: 2.4 steps' worth runs 2 and keeps 0.4. The
    // tolerance is in seconds: with a step of 0.02 s, 0.0199995 s pending still runs one.
    int32 SubSteps = static_cast<int32>(std::floor((PendingSeconds + StepTolerance) / FixedStepSeconds));
    // A step granted by the tolerance takes slightly more time than was pending, so the remainder
    // is held at zero or above.
    PendingSeconds = std::max(0.0, PendingSeconds - SubSteps * static_cast<double>(FixedStepSeconds));
    // A long frame drops the time beyond the cap instead of carrying it over, so one slow frame
    // does not load the following ones.
    if (SubSteps > MaxSubSteps)
    {
        SubSteps = MaxSubSteps;
        PendingSeconds = 0.0;
    }
    const btScalar SimulatedSeconds = static_cast<btScalar>(SubSteps) * FixedStepSeconds;
    // The forces of the pushed bodies, gathered once, so that the substeps read no body.
    std::vector<FPush> Pushes;
    for (const FStepped& Each : Stepped)
    {
        FBulletBody* Body = Each.Body;
        // The force acts for the whole frame even if no substep runs in it; the impulse then waits
        // and adds up until one does.
        Body->PendingImpulse += Body->PendingForce * static_cast<btScalar>(Frame);
        Body->PendingForce.setZero();
        if (SubSteps == 0)
        {
            continue;
        }
        if (Body->IsDynamic() && Body->GetRigidBody() && !Body->PendingImpulse.isZero())
        {
            // Spreads the whole impulse over the time really simulated. With 10 N over a frame of
            // 2.5 steps of which 2 run, each substep gets 12.5 N, the same impulse in total.
            Pushes.push_back({Body->GetRigidBody(), Body->PendingImpulse / SimulatedSeconds});
        }
        Body->PendingImpulse.setZero();
    }
    if (SubSteps == 0)
    {
        return;
    }
    for (int32 Index = 0; Index < SubSteps; ++Index)
    {
        for (const FPush& Push : Pushes)
        {
            // Bullet clears the applied forces at the end of every stepSimulation call, so they
            // are applied again before each substep.
            Push.Rigid->applyCentralForce(Push.Force);
        }
        // No substeps of Bullet's own: this is exactly one fixed step.
        DynamicsWorld->stepSimulation(FixedStepSeconds, 0, FixedStepSeconds);
    }
    WriteBack();
}

bool FBulletPhysicsScene::HasBody(const UPrimitiveComponent* Component) const
{
    ApplyChanges();
    const FBulletBody* Body = FindBody(Component);
    return Body && Body->GetRigidBody();
}

FVector FBulletPhysicsScene::GetPrincipalInertia(const UPrimitiveComponent* Component) const
{
    ApplyChanges();
    const FBulletBody* Body = FindDynamicBody(Component);
    // Inertia is mass times length squared, so metres convert to units with the factor squared.
    constexpr float SquareUnitsPerSquareMetre = BulletUnits::UnitsPerMetre * BulletUnits::UnitsPerMetre;
    return Body ? BulletUnits::FromBullet(Body->GetPrincipalInertia()) * SquareUnitsPerSquareMetre
                : FVector::ZeroVector;
}

int32 FBulletPhysicsScene::GetNumBodies() const
{
    ApplyChanges();
    // A group whose members have no shape may hold a body without a rigid body; such groups are
    // not counted.
    return static_cast<int32>(std::count_if(
        Groups.begin(), Groups.end(), [](const auto& Entry) { return Entry.second.Body->GetRigidBody() != nullptr; }));
}

int32 FBulletPhysicsScene::FindSlot(const UPrimitiveComponent* Component) const
{
    const uint64 Registration = GetSerial(Component);
    if (Registration == 0)
    {
        return INDEX_NONE;
    }
    // The low bits of the serial give the slot, and the full serial must match what the slot
    // holds. A serial left from an earlier holder of a reused slot therefore finds nothing.
    const uint32 Slot = static_cast<uint32>(Registration & SlotMask);
    return Slot < Slots.size() && Slots[Slot].Registration == Registration ? static_cast<int32>(Slot) : INDEX_NONE;
}

uint32 FBulletPhysicsScene::TakeSlot(UPrimitiveComponent* Component)
{
    uint32 Slot = static_cast<uint32>(Slots.size());
    if (FreeSlots.empty())
    {
        checkf(Slot <= SlotMask, "more registered primitives than the physics scene has slots for");
        Slots.emplace_back();
    }
    else
    {
        Slot = FreeSlots.back();
        FreeSlots.pop_back();
    }
    FSlot& Entry = Slots[Slot];
    Entry.Component = Component;
    // The running number sits above the slot bits, so serials sort by registration whichever slot
    // is reused. Were SlotBits 8, number 5 in slot 3 would give 5 * 256 + 3 = 1283.
    Entry.Registration = (NextSerial++ << SlotBits) | Slot;
    SetSerial(Component, Entry.Registration);
    return Slot;
}

void FBulletPhysicsScene::FreeSlot(uint32 Slot)
{
    // The reset clears the registration, which marks the slot free, and also the queue mark, so a
    // pending entry for the old holder is passed over.
    Slots[Slot] = FSlot();
    FreeSlots.push_back(Slot);
}

bool FBulletPhysicsScene::IsDynamicRoot(const UPrimitiveComponent* Component) const
{
    return IsKnown(Component) && Component->IsSimulatingPhysics() &&
           ECollisionEnabled::HasPhysics(Component->GetCollisionEnabled());
}

// Climbs to the nearest simulating ancestor, passing over parents that do not simulate. Without
// one, the component is the root of its own static body. CollectMembers walks down by the same
// rule, and the two must agree or a component could land in two bodies.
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
    FBulletBody* Body = FindBody(Component);
    return Body && Body->IsDynamic() && Body->GetRigidBody() ? Body : nullptr;
}

FBulletBody* FBulletPhysicsScene::FindBody(const UPrimitiveComponent* Component) const
{
    const int32 Slot = FindSlot(Component);
    return Slot != INDEX_NONE ? Slots[Slot].Body : nullptr;
}

void FBulletPhysicsScene::RemoveRigidBody(FBulletBody& Body)
{
    if (Body.GetRigidBody())
    {
        DynamicsWorld->removeRigidBody(Body.GetRigidBody());
    }
}

void FBulletPhysicsScene::RemoveDeadComponents()
{
    // The scan over all slots is needed only if some object has died since the last one.
    if (UObject::GetNumDeaths() == DeathsSeen)
    {
        return;
    }
    DeathsSeen = UObject::GetNumDeaths();
    bool bAnyDead = false;
    std::vector<uint64> StaleGroups;
    for (uint32 Slot = 0; Slot < Slots.size(); ++Slot)
    {
        const FSlot& Entry = Slots[Slot];
        if (Entry.Registration == 0 || Entry.Component.IsValid())
        {
            continue;
        }
        // The key has to be read before FreeSlot wipes the slot. A group that lost several members
        // is listed several times; Rebuild ignores the repeats.
        if (Entry.Key != 0)
        {
            StaleGroups.push_back(Entry.Key);
        }
        FreeSlot(Slot);
        bAnyDead = true;
    }
    if (bAnyDead)
    {
        Rebuild(StaleGroups);
    }
}

void FBulletPhysicsScene::RefreshAround(UPrimitiveComponent* Component)
{
    // The component and everything attached below it may change bodies with it. A spawn calls
    // this for every change of every cell, so the walk reuses its list rather than allocating.
    std::vector<USceneComponent*>& Pending = WalkScratch;
    Pending.assign(1, Component);
    while (!Pending.empty())
    {
        USceneComponent* Each = Pending.back();
        Pending.pop_back();
        // A cell whose settings change one after another is queued once, and costs a look at
        // its own slot after that.
        auto* Primitive = Cast<UPrimitiveComponent>(Each);
        const int32 Slot = Primitive ? FindSlot(Primitive) : INDEX_NONE;
        if (Slot != INDEX_NONE && !Slots[Slot].bTouched)
        {
            FSlot& Entry = Slots[Slot];
            Entry.bTouched = true;
            PendingTouched.push_back(static_cast<uint32>(Slot));
            if (Entry.Key != 0)
            {
                PendingStale.push_back(Entry.Key);
            }
        }
        // The walk goes on below a component that is already marked, since children may have been
        // attached after it was queued.
        for (USceneComponent* Child : Each->GetAttachChildren())
        {
            if (IsValid(Child))
            {
                Pending.push_back(Child);
            }
        }
    }
}

void FBulletPhysicsScene::ApplyChanges() const
{
    if (PendingTouched.empty() && PendingStale.empty())
    {
        return;
    }
    // Rebuilding is the scene's own bookkeeping: a query sees the bodies as if it had been done
    // at each change.
    auto& Self = const_cast<FBulletPhysicsScene&>(*this);
    for (const uint32 Slot : PendingTouched)
    {
        // A slot freed since it was queued is no longer marked.
        FSlot& Entry = Self.Slots[Slot];
        if (!Entry.bTouched)
        {
            continue;
        }
        // A slot freed and taken again can be queued twice; clearing the mark at the first entry
        // makes the second one a no-op.
        Entry.bTouched = false;
        if (UPrimitiveComponent* Component = Entry.Component.Get())
        {
            Self.RebuildTouched.push_back(Component);
        }
    }
    // The lists keep their room: the next spawn fills them again.
    Self.PendingTouched.clear();
    // The swap hands the keys over and leaves PendingStale with the empty list's storage, so both
    // buffers are reused.
    Self.RebuildStale.swap(Self.PendingStale);
    Self.Rebuild(Self.RebuildStale);
    Self.RebuildStale.clear();
}

const btDiscreteDynamicsWorld& FBulletPhysicsScene::GetDynamicsWorld() const
{
    ApplyChanges();
    return *DynamicsWorld;
}

void FBulletPhysicsScene::CollectMembers(UPrimitiveComponent* Root)
{
    // A static root is a body of its own, and its attached children are planned separately.
    if (!IsDynamicRoot(Root))
    {
        PlannedMembers.push_back(Root);
        return;
    }
    // Each member's registration is read once, not at every comparison of the sort.
    MemberOrder.assign(1, {GetSerial(Root), Root});
    // This list is shared with RefreshAround, so neither walk may run inside the other.
    std::vector<USceneComponent*>& Pending = WalkScratch;
    Pending.assign(Root->GetAttachChildren().begin(), Root->GetAttachChildren().end());
    while (!Pending.empty())
    {
        USceneComponent* Each = Pending.back();
        Pending.pop_back();
        if (!IsValid(Each))
        {
            continue;
        }
        auto* Primitive = Cast<UPrimitiveComponent>(Each);
        if (Primitive && IsKnown(Primitive) && ECollisionEnabled::HasPhysics(Primitive->GetCollisionEnabled()))
        {
            // The root of another body, with everything below it.
            if (Primitive->IsSimulatingPhysics())
            {
                continue;
            }
            MemberOrder.emplace_back(GetSerial(Primitive), Primitive);
        }
        // Children are followed even through components without collision, so a cell below such a
        // component is still welded to the root.
        Pending.insert(Pending.end(), Each->GetAttachChildren().begin(), Each->GetAttachChildren().end());
    }
    std::sort(MemberOrder.begin(), MemberOrder.end());
    for (const auto& [Serial, Member] : MemberOrder)
    {
        PlannedMembers.push_back(Member);
    }
}

void FBulletPhysicsScene::Rebuild(const std::vector<uint64>& StaleGroups)
{
    std::vector<UPrimitiveComponent*>& Touched = RebuildTouched;
    std::unordered_map<const UPrimitiveComponent*, std::unique_ptr<FBulletBody>> Previous;
    // Takes a group out of the map, detaches its members' slots and queues the living members for
    // planning. The body is kept under its root for reuse. A key that is already gone is ignored,
    // so repeated keys do no harm.
    auto Extract = [&](uint64 Key)
    {
        const auto Found = Groups.find(Key);
        if (Found == Groups.end())
        {
            return;
        }
        FGroup Group = std::move(Found->second);
        Groups.erase(Found);
        for (const uint32 Member : Group.Members)
        {
            // A member that left gave up its slot, perhaps to a component of no body yet.
            FSlot& Entry = Slots[Member];
            if (Entry.Key != Key)
            {
                continue;
            }
            Entry.Key = 0;
            Entry.Body = nullptr;
            if (UPrimitiveComponent* Live = Entry.Component.Get())
            {
                Touched.push_back(Live);
            }
        }
        // Without a living root no plan can claim the body, so it leaves the world here, before
        // Group frees it.
        if (const UPrimitiveComponent* Root = Group.Body->GetRoot())
        {
            Previous.emplace(Root, std::move(Group.Body));
        }
        else
        {
            RemoveRigidBody(*Group.Body);
        }
    };
    for (const uint64 Key : StaleGroups)
    {
        Extract(Key);
    }

    // Every body that takes or gives up a touched component is rebuilt, with all its members.
    Planned.clear();
    PlannedMembers.clear();
    // Extract appends to Touched during this loop, so it runs by index and reads the size anew
    // each time. It ends because a group can be extracted only once.
    for (size_t Next = 0; Next < Touched.size(); ++Next)
    {
        UPrimitiveComponent* Component = Touched[Next];
        if (!ECollisionEnabled::HasPhysics(Component->GetCollisionEnabled()))
        {
            continue;
        }
        UPrimitiveComponent* Root = FindBodyRoot(Component);
        const uint32 RootSlot = static_cast<uint32>(FindSlot(Root));
        // Several touched members lead to the same root; the body is planned at the first and
        // skipped at the others.
        if (Slots[RootSlot].bPlanned)
        {
            continue;
        }
        Slots[RootSlot].bPlanned = true;
        const size_t FirstMember = PlannedMembers.size();
        CollectMembers(Root);
        // Members may still belong to other groups. If a cell moves from body A to body B,
        // extracting A through the cell's old key queues A's remaining members, so A is rebuilt
        // without it.
        for (size_t Index = FirstMember; Index < PlannedMembers.size(); ++Index)
        {
            if (const uint64 Key = Slots[FindSlot(PlannedMembers[Index])].Key; Key != 0)
            {
                Extract(Key);
            }
        }
        // The first member has the lowest serial. A component is in one body only, so the key is
        // unique among the groups.
        const uint64 Key = GetSerial(PlannedMembers[FirstMember]);
        Planned.push_back({Root, RootSlot, IsDynamicRoot(Root), Key, FirstMember, PlannedMembers.size() - FirstMember});
    }
    Touched.clear();
    // Bodies join Bullet in registration order, as they would all at once.
    std::sort(Planned.begin(), Planned.end(), [](const FPlanned& A, const FPlanned& B) { return A.Key < B.Key; });
    for (const FPlanned& Plan : Planned)
    {
        Slots[Plan.RootSlot].bPlanned = false;
        std::unique_ptr<FBulletBody> Old;
        if (const auto Found = Previous.find(Plan.Root); Found != Previous.end())
        {
            Old = std::move(Found->second);
            Previous.erase(Found);
        }
        // Plans store offsets because PlannedMembers grows while planning; pointers into it are
        // taken only now that it is complete.
        const std::span<const UPrimitiveComponent* const> Members(PlannedMembers.data() + Plan.FirstMember,
                                                                  Plan.NumMembers);
        FGroup Made{MakeBody(Plan.Root, Plan.bDynamic, Members, std::move(Old)), {}};
        Made.Members.reserve(Members.size());
        for (const UPrimitiveComponent* Member : Members)
        {
            const int32 Slot = FindSlot(Member);
            Slots[Slot].Key = Plan.Key;
            Slots[Slot].Body = Made.Body.get();
            Made.Members.push_back(static_cast<uint32>(Slot));
        }
        // A spawn's bodies come last in registration order: the hint spares them the walk down the map.
        Groups.insert_or_assign(Groups.end(), Plan.Key, std::move(Made));
    }
    // What remains had a root that no longer heads a body. These must leave the world before
    // Previous frees them.
    for (const auto& [Root, Body] : Previous)
    {
        RemoveRigidBody(*Body);
    }
    // Stepped holds raw pointers to bodies that may just have been freed, so it must be refilled
    // before the next use.
    bSteppedStale = true;
}

std::unique_ptr<FBulletBody> FBulletPhysicsScene::MakeBody(UPrimitiveComponent* Root, bool bDynamic,
                                                           std::span<const UPrimitiveComponent* const> Members,
                                                           std::unique_ptr<FBulletBody> Old)
{
    DescribedComponents.clear();
    DescribedParts.clear();
    for (const UPrimitiveComponent* Member : Members)
    {
        FBulletBodyPart Part;
        if (FBulletBodyPart::Describe(Member, Root->GetComponentTransform(), Part))
        {
            DescribedComponents.push_back(Member);
            DescribedParts.push_back(Part);
        }
    }
    // An unchanged body is handed back as it is, still in the world, so it keeps its contacts, its
    // motion and its rest.
    if (Old && Old->Matches(bDynamic, DescribedComponents, DescribedParts))
    {
        return Old;
    }
    // The cache accepts no empty part list; a body whose members have no shape gets a null shape
    // instead.
    std::shared_ptr<const FBulletShape> Shape =
        DescribedParts.empty() ? nullptr : Shapes->FindOrMake(bDynamic, DescribedParts);
    auto Body = std::make_unique<FBulletBody>(Root, bDynamic, DescribedComponents, std::move(Shape));
    if (Old)
    {
        TransferMotion(*Old, *Body);
        // The old rigid body is freed when this function returns, so Bullet must let go of it
        // first.
        RemoveRigidBody(*Old);
    }
    if (Body->GetRigidBody())
    {
        DynamicsWorld->addRigidBody(Body->GetRigidBody());
    }
    return Body;
}

bool FBulletPhysicsScene::IsPartChanged(const FBulletBody& Body, const UPrimitiveComponent* Component) const
{
    const UPrimitiveComponent* Root = Body.GetRoot();
    FBulletBodyPart Now;
    const bool bHasShape = Root && FBulletBodyPart::Describe(Component, Root->GetComponentTransform(), Now);
    const FBulletBodyPart* Stored = Body.FindPart(Component);
    if (!Stored)
    {
        return bHasShape;
    }
    // A part counts as changed if it lost its shape or differs by more than rounding, which keeps
    // ordinary moves of the whole body from causing rebuilds.
    return !bHasShape || !Stored->NearlyEquals(Now);
}

void FBulletPhysicsScene::RefreshStepped()
{
    if (!bSteppedStale)
    {
        return;
    }
    bSteppedStale = false;
    Stepped.clear();
    for (const auto& [Key, Group] : Groups)
    {
        Stepped.push_back({Group.Body.get(), Group.Body->GetRoot()});
    }
}

void FBulletPhysicsScene::UpdateFilters()
{
    for (const FStepped& Each : Stepped)
    {
        FBulletBody* Body = Each.Body;
        btRigidBody* Rigid = Body->GetRigidBody();
        // Contacts made under the old responses would otherwise linger in the pair's manifold.
        if (Body->UpdateFilter(*Each.Root) && Rigid && Rigid->getBroadphaseHandle())
        {
            Broadphase->getOverlappingPairCache()->cleanProxyFromPairs(Rigid->getBroadphaseHandle(), Dispatcher.get());
            // A sleeping body would otherwise stay where it is, even if what held it up no longer
            // blocks it.
            Rigid->activate(true);
        }
    }
}

void FBulletPhysicsScene::WriteBack()
{
    // Overlaps settle once every body has moved, not against half-moved pieces.
    FCollisionScene::FDeferScope Defer(World->GetCollisionScene());
    bWritingBack = true;
    for (const FStepped& Each : Stepped)
    {
        FBulletBody* Body = Each.Body;
        const btRigidBody* Rigid = Body->GetRigidBody();
        // The comparison is exact: a body that did not move since its last write costs no
        // transform update and sends no move events.
        if (!Rigid || !Body->IsDynamic() || Rigid->getWorldTransform() == Body->LastWritten)
        {
            continue;
        }
        Body->LastWritten = Rigid->getWorldTransform();
        Each.Root->SetWorldTransformFromSimulation(Body->GetRootTransform(*Each.Root));
    }
    // Defer is released after this line, so a move made while the overlaps settle reaches the
    // bodies as an ordinary one.
    bWritingBack = false;
}
