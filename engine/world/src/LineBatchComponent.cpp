/*
 * Collects lines to draw and drops each one when its lifetime has run out.
 */
#include "Components/LineBatchComponent.h"

IMPLEMENT_UCLASS(ULineBatchComponent, "/Script/Engine");

void ULineBatchComponent::RegisterReflection(FClassBuilder&)
{
}

void ULineBatchComponent::DrawLine(const FVector& Start, const FVector& End, const FLinearColor& Color,
                                   uint8 DepthPriority, float Thickness, float LifeTime)
{
    BatchedLines.Add(FBatchedLine{Start, End, Color, Thickness, LifeTime, DepthPriority});
}

void ULineBatchComponent::AgeLines(float DeltaSeconds)
{
    TArray<FBatchedLine> Kept;
    for (FBatchedLine& Line : BatchedLines)
    {
        // With a lifetime of 1 and steps of 0.25, a line is dropped by the fourth call. A lifetime
        // of 0 lasts only until the next call.
        Line.RemainingLifeTime -= DeltaSeconds;
        if (Line.RemainingLifeTime > 0.f)
        {
            Kept.Add(Line);
        }
    }
    BatchedLines = std::move(Kept);
}
