// ULineBatchComponent: the world's debug lines. A line with a life time of 0 lasts one frame;
// a view draws what is current and the world drops lines whose time is up.
#pragma once

#include "Components/PrimitiveComponent.h"

struct FBatchedLine
{
    FVector Start;
    FVector End;
    FLinearColor Color;
    float Thickness = 0.f;
    float RemainingLifeTime = 0.f;
    uint8 DepthPriority = 0;
};

class ULineBatchComponent : public UPrimitiveComponent
{
    DECLARE_UCLASS(ULineBatchComponent, UPrimitiveComponent)

public:
    using UPrimitiveComponent::UPrimitiveComponent;

    void DrawLine(const FVector& Start, const FVector& End, const FLinearColor& Color, uint8 DepthPriority,
                  float Thickness = 0.f, float LifeTime = 0.f);
    const TArray<FBatchedLine>& GetLines() const { return BatchedLines; }
    // Ages the lines by one frame and drops those whose time is up.
    void AgeLines(float DeltaSeconds);

private:
    TArray<FBatchedLine> BatchedLines;
};
