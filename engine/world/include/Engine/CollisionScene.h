// FCollisionScene: the world's query side of collision. It knows every registered primitive with
// query collision, decides overlaps by an exact oriented-box test, and answers line traces.
// Overlap sets are settled after each physics step and after a component's transform,
// collision settings or extent change. Each component's world box is computed once per change
// and kept in a dynamic box tree, so settling a component costs its neighbours, not the world;
// the components of one actor that wait to settle together share one query of the tree.
#pragma once

#include "Engine/BoxTree.h"
#include "Engine/EngineTypes.h"
#include "Engine/SettleQueue.h"

#include <array>

class FCollisionScene
{
public:
    FCollisionScene();
    ~FCollisionScene();
    FCollisionScene(const FCollisionScene&) = delete;
    FCollisionScene& operator=(const FCollisionScene&) = delete;

    void Register(UPrimitiveComponent* Component);
    // Leaves the scene, ending every overlap of the component (with its end events).
    void Unregister(UPrimitiveComponent* Component);
    // The component moved or its collision changed: its box is rebuilt at once, its overlaps are
    // settled at once or at the end of the open deferral.
    void MarkDirty(UPrimitiveComponent* Component);
    // The component's shape changed without settling it: other components' settles see the new one.
    void MarkShapeChanged(UPrimitiveComponent* Component);
    // Recomputes the overlaps of every dirty component and raises the begin and end events.
    void UpdateOverlaps();

    // Collects changes (a physics write-back, a batch of moves) and settles them together.
    class FDeferScope
    {
    public:
        explicit FDeferScope(FCollisionScene& InScene) : Scene(InScene) { ++Scene.DeferDepth; }
        ~FDeferScope()
        {
            if (--Scene.DeferDepth == 0)
            {
                Scene.UpdateOverlaps();
            }
        }
        FDeferScope(const FDeferScope&) = delete;
        FDeferScope& operator=(const FDeferScope&) = delete;

    private:
        FCollisionScene& Scene;
    };
    bool LineTrace(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel Channel) const;
    // The registered components, in the order they registered.
    TArray<UPrimitiveComponent*> GetComponents() const;
    // Candidate pairs looked at so far: the work that settling costs, independent of the machine.
    int64 GetNumPairTests() const { return NumPairTests; }

private:
    struct FProxy;
    struct FGroup;
    // The leaves found by one tree query for the components of one actor, which move together.
    struct FCandidates
    {
        const AActor* Owner = nullptr;
        int32 Origin = INDEX_NONE;
        uint64 ShapeGeneration = 0;
        uint32 Channels = 0;
        FVector Min;
        FVector Max;
        TArray<int32> Indices;
    };

    FProxy* FindProxy(const UPrimitiveComponent* Component);
    // Settling reads each queued component and its proxy, scattered over memory: asking for those a
    // few places ahead lets their misses overlap with the current component's work.
    void PrefetchQueued() const;
    // Brings the boxes, and every leaf but Settling's own, up to date for a settle of its component.
    void RefreshShapes(const AActor* Settling);
    void RefreshShape(int32 Index);
    void RefreshGroup(int32 GroupIndex);
    void MarkGroupChanged(int32 GroupIndex);
    int32 NewGroup(AActor* Owner, ECollisionChannel Channel);
    // The owner's groups with members form a list that starts at the actor.
    int32 FirstGroupOf(const AActor* Owner) const;
    int32 FindGroup(const AActor* Owner, ECollisionChannel Channel) const;
    void UnlinkGroup(int32 GroupIndex);
    void JoinGroup(int32 Index, ECollisionChannel Channel);
    void LeaveGroup(int32 Index);
    void FreeGroup(int32 GroupIndex);
    AActor* OwnerOf(const FProxy& Proxy) const;
    bool CandidatesCover(int32 Index, const AActor* Owner, uint32 Channels) const;
    void GatherCandidates(int32 Index, const AActor* Owner, uint32 Channels);
    void FindOverlaps(int32 Index, TArray<UPrimitiveComponent*>& OutNow);
    void SettleOverlapsOf(int32 Index);

    TArray<FProxy> Proxies;
    TArray<int32> FreeProxies;
    TArray<FGroup> Groups;
    TArray<int32> FreeGroups;
    TArray<int32> ChangedGroups;
    // One box tree per object type: a component looks only among the types it does not ignore.
    std::array<FBoxTree, ECC_MAX> Trees;
    uint64 NextSerial = 1;
    FSettleQueue Queue;
    TArray<int32> ShapesToRefresh;
    // Counts the changes of any leaf, so that a kept query is known to be current.
    uint64 ShapeGeneration = 0;
    FCandidates Candidates;
    uint64 SettleStamp = 0;
    int64 NumPairTests = 0;
    int32 DeferDepth = 0;
    bool bUpdating = false;
};
