// FBulletPhysicsScene: a world's rigid-body simulation on Bullet. Linking this library makes every
// new world simulate with it (the factory registers at static initialisation).
//
// Bodies: a registered primitive that simulates physics, with physics collision enabled, is a
// dynamic body; the primitives with physics collision attached below it, down to the next one
// that simulates, are welded into it as children of one compound shape (a body of one part keeps
// that part's own shape), each adding its mass (its mass override, else a mass from its volume),
// and the body turns about its true principal axes. Every other primitive with physics collision
// is a static body. Bodies of the same parts, bit for bit, share one collision shape. Two bodies collide only when each
// blocks the other's object type; overlaps and traces stay with the world's collision scene. The scene holds components
// weakly: a component that unregisters or is destroyed leaves it, and a body whose parts change is rebuilt once, before
// the next step or the next question about bodies; a change touches only the bodies of the component and of what is
// attached below it.
//
// Units: the world's centimetres, kilograms and seconds; Bullet works in metres. The simulation
// advances in fixed substeps, so a given sequence of frame times always gives the same motion.
// After each step a moved body's placement is written back to its root component, which carries
// its attached children along; game code that moves a body's root moves the body.
#pragma once

#include "Engine/PhysicsScene.h"
#include "UObject/WeakObjectPtr.h"

#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class FBulletBody;
class FBulletShapeCache;
struct FBulletBodyPart;
class USceneComponent;

class FBulletPhysicsScene : public FPhysicsScene
{
public:
    static constexpr float FixedStepSeconds = 1.f / 120.f;
    // Frames longer than this many substeps lose the excess rather than stall the game.
    static constexpr int32 MaxSubSteps = 8;
    static constexpr float GravityZ = -980.f;

    explicit FBulletPhysicsScene(UWorld* InWorld);
    ~FBulletPhysicsScene() override;
    FBulletPhysicsScene(const FBulletPhysicsScene&) = delete;
    FBulletPhysicsScene& operator=(const FBulletPhysicsScene&) = delete;

    void OnComponentRegistered(UPrimitiveComponent* Component) override;
    void OnComponentUnregistered(UPrimitiveComponent* Component) override;
    void OnComponentChanged(UPrimitiveComponent* Component) override;
    void OnComponentMoved(UPrimitiveComponent* Component, ETeleportType Teleport) override;
    void OnSpawnFinished() override;
    void AddForce(UPrimitiveComponent* Component, const FVector& Force, bool bAccelChange) override;
    void AddAngularImpulse(UPrimitiveComponent* Component, const FVector& Impulse, bool bVelChange) override;
    FVector GetLinearVelocity(const UPrimitiveComponent* Component) const override;
    FVector GetAngularVelocity(const UPrimitiveComponent* Component) const override;
    float GetMass(const UPrimitiveComponent* Component) const override;
    void Step(float DeltaSeconds) override;

    // Whether the component is part of a body that takes part in the simulation, as its root or
    // welded into it.
    bool HasBody(const UPrimitiveComponent* Component) const;
    // The principal moments of inertia (kg cm^2, about the centre of mass) of the dynamic body
    // the component belongs to; zero for none.
    FVector GetPrincipalInertia(const UPrimitiveComponent* Component) const;
    int32 GetNumBodies() const;
    // The Bullet world itself, to compare with Bullet on its own.
    const btDiscreteDynamicsWorld& GetDynamicsWorld() const;

private:
    // A body and the slots of the components it stands for, in registration order.
    struct FGroup
    {
        std::unique_ptr<FBulletBody> Body;
        std::vector<uint32> Members;
    };
    // What the scene keeps of one registered component, at the slot the component carries.
    struct FSlot
    {
        TWeakObjectPtr<UPrimitiveComponent> Component;
        // The registration the slot is for; 0 while the slot is free.
        uint64 Registration = 0;
        // The group the component belongs to (0 for none) and its body, so that finding a
        // component's body walks no tree.
        uint64 Key = 0;
        FBulletBody* Body = nullptr;
        // Queued for the next rebuild.
        bool bTouched = false;
        // The root of a body that the rebuild under way makes again.
        bool bPlanned = false;
    };
    // A body that a rebuild makes again, and where its members lie in PlannedMembers.
    struct FPlanned
    {
        UPrimitiveComponent* Root;
        uint32 RootSlot;
        bool bDynamic;
        // The registration of the first member, the group's key.
        uint64 Key;
        size_t FirstMember;
        size_t NumMembers;
    };

    // The value a registered component carries: its registration serial in the high bits, so
    // that it orders components by registration, and its slot in the low bits.
    static constexpr int32 SlotBits = 24;
    static constexpr uint64 SlotMask = (uint64(1) << SlotBits) - 1;
    // The component's slot; INDEX_NONE when this scene does not know it. A component that died
    // registered keeps its value after its slot went to another.
    int32 FindSlot(const UPrimitiveComponent* Component) const;
    bool IsKnown(const UPrimitiveComponent* Component) const { return FindSlot(Component) != INDEX_NONE; }
    uint32 TakeSlot(UPrimitiveComponent* Component);
    // The last freed slot is the next taken, so that a spawn reuses slots still in the cache.
    void FreeSlot(uint32 Slot);
    bool IsDynamicRoot(const UPrimitiveComponent* Component) const;
    UPrimitiveComponent* FindBodyRoot(UPrimitiveComponent* Component) const;
    FBulletBody* FindBody(const UPrimitiveComponent* Component) const;
    FBulletBody* FindDynamicBody(const UPrimitiveComponent* Component) const;
    void RemoveRigidBody(FBulletBody& Body);
    void RemoveDeadComponents();
    // Marks for regrouping the bodies that the component and what is attached below it belong to,
    // before and after the change; bodies whose parts are unchanged are kept as they are.
    void RefreshAround(UPrimitiveComponent* Component);
    // Regroups everything marked since the last time, once: a piece whose cells register one by
    // one and then set their mass is built once, before anything asks about its body.
    void ApplyChanges() const;
    // Appends the members of Root's body to PlannedMembers, in registration order.
    void CollectMembers(UPrimitiveComponent* Root);
    // Rebuilds the stale groups and the bodies of the components in RebuildTouched, which holds
    // registered components that are alive, and empties it.
    void Rebuild(const std::vector<uint64>& StaleGroups);
    std::unique_ptr<FBulletBody> MakeBody(UPrimitiveComponent* Root, bool bDynamic,
                                          std::span<const UPrimitiveComponent* const> Members,
                                          std::unique_ptr<FBulletBody> Old);
    bool IsPartChanged(const FBulletBody& Body, const UPrimitiveComponent* Component) const;
    void RefreshStepped();
    void UpdateFilters();
    void WriteBack();

    UWorld* World;
    std::unique_ptr<btDefaultCollisionConfiguration> Configuration;
    std::unique_ptr<btCollisionDispatcher> Dispatcher;
    std::unique_ptr<btBroadphaseInterface> Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> DynamicsWorld;

    // Declared before the bodies, which let go of their shapes when they are destroyed.
    std::unique_ptr<FBulletShapeCache> Shapes;
    // The registered components, each at its slot.
    std::vector<FSlot> Slots;
    std::vector<uint32> FreeSlots;
    // With the fixed substeps, the registration order keeps the simulation repeatable.
    uint64 NextSerial = 1;
    // Keyed by the registration of each body's first member, so that bodies step and write back
    // in registration order.
    std::map<uint64, FGroup> Groups;
    // The bodies in key order with their roots, for the walks of every step: made again at the
    // first step after the groups change, once the dead have left, so that every root is alive
    // until the write-back, which runs no game code before it has moved them all.
    struct FStepped
    {
        FBulletBody* Body;
        UPrimitiveComponent* Root;
    };
    std::vector<FStepped> Stepped;
    bool bSteppedStale = false;
    // Groups made stale and the slots of components touched by changes not yet applied.
    std::vector<uint64> PendingStale;
    std::vector<uint32> PendingTouched;
    // The list that the walks down attachments use, kept between calls.
    std::vector<USceneComponent*> WalkScratch;
    // The lists of a rebuild, kept between calls, so that a spawn's rebuild allocates none of
    // them.
    std::vector<UPrimitiveComponent*> RebuildTouched;
    std::vector<uint64> RebuildStale;
    std::vector<FPlanned> Planned;
    std::vector<const UPrimitiveComponent*> PlannedMembers;
    std::vector<std::pair<uint64, const UPrimitiveComponent*>> MemberOrder;
    std::vector<const UPrimitiveComponent*> DescribedComponents;
    std::vector<FBulletBodyPart> DescribedParts;
    double PendingSeconds = 0.0;
    // Components can only have died since the last look if some object did.
    uint64 DeathsSeen = 0;
    // The write-back moves components; those moves are the simulation's own, not game code's.
    bool bWritingBack = false;
};
