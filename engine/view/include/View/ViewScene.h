// FViewScene: what one frame shows of a world, gathered on the CPU: a box per shown primitive
// (its collision box carried into the world) and the line batcher's lines. A translucent box
// also gets its outline, so that a zone stays readable where it is faint.
#pragma once

#include "Components/LineBatchComponent.h"

class IViewPolicy;
class UWorld;

struct FBoxInstance
{
    // The box's half extents along its own axes, in the world, and its centre.
    FVector AxisX;
    FVector AxisY;
    FVector AxisZ;
    FVector Center;
    FLinearColor Color;
};

class FViewScene
{
public:
    void Gather(const UWorld& World, const IViewPolicy& Policy);

    TArray<FBoxInstance> OpaqueBoxes;
    TArray<FBoxInstance> TranslucentBoxes;
    TArray<FBatchedLine> Lines;

private:
    void AddOutline(const FBoxInstance& Box);
};
