// FCollisionScene: the world's query side of collision. It knows every registered primitive with
// query collision, decides overlaps by an exact oriented-box test, and answers line traces.
// Overlap sets are settled after each physics step and after a component's transform,
// collision settings or extent change. Each component's world box is computed once per change
// and kept in a dynamic box tree, so settling a component costs its neighbours, not the world.
#pragma once

#include "Engine/EngineTypes.h"

#include <deque>
#include <memory>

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
    // The component's overlaps are settled at once, or at the end of the open deferral.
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
    class FOverlapTree;

    FProxy* FindProxy(const UPrimitiveComponent* Component);
    void RefreshShapes();
    void RefreshShape(int32 Index);
    void FindOverlaps(int32 Index, TArray<UPrimitiveComponent*>& OutNow);
    void SettleOverlapsOf(int32 Index);

    TArray<FProxy> Proxies;
    TArray<int32> FreeProxies;
    std::unique_ptr<FOverlapTree> Tree;
    uint64 NextSerial = 1;
    // Components to settle, first marked first, each with the serial it was queued under.
    std::deque<std::pair<int32, uint64>> Queue;
    TArray<int32> ShapesToRefresh;
    uint64 SettleStamp = 0;
    int64 NumPairTests = 0;
    int32 DeferDepth = 0;
    bool bUpdating = false;
};
