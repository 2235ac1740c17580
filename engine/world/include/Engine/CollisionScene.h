// FCollisionScene: the world's query side of collision. It knows every registered primitive with
// query collision, decides overlaps by an exact oriented-box test, and answers line traces.
// Overlap sets are settled after each physics step and after a component's transform,
// collision settings or extent change.
#pragma once

#include "Engine/EngineTypes.h"

#include <unordered_set>

class FCollisionScene
{
public:
    void Register(UPrimitiveComponent* Component);
    // Leaves the scene, ending every overlap of the component (with its end events).
    void Unregister(UPrimitiveComponent* Component);
    // The component's overlaps are settled at once, or at the end of the open deferral.
    void MarkDirty(UPrimitiveComponent* Component);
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
    const TArray<UPrimitiveComponent*>& GetComponents() const { return Components; }

    // Whether two components with query collision report an overlap: each responds to the
    // other's object type with at least an overlap, and their boxes intersect.
    static bool ShouldOverlap(const UPrimitiveComponent* A, const UPrimitiveComponent* B);
    static bool BoxesIntersect(const UPrimitiveComponent* A, const UPrimitiveComponent* B);

private:
    TArray<UPrimitiveComponent*> Components;
    void SettleOverlapsOf(UPrimitiveComponent* Component);

    TArray<UPrimitiveComponent*> Dirty;
    int32 DeferDepth = 0;
    bool bUpdating = false;
};
