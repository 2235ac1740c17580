#include "Engine/CollisionScene.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"

#include <limits>

namespace
{
struct FWorldBox
{
    FVector Center;
    FVector Axis[3];
    FVector HalfExtent;
};

bool GetWorldBox(const UPrimitiveComponent* Component, FWorldBox& OutBox)
{
    FVector LocalCenter, LocalHalf;
    if (!Component->GetLocalCollisionBox(LocalCenter, LocalHalf))
    {
        return false;
    }
    const FTransform& Transform = Component->GetComponentTransform();
    const FVector Scale = Transform.GetScale3D();
    OutBox.Center = Transform.TransformPosition(LocalCenter);
    OutBox.Axis[0] = Transform.GetRotation().RotateVector(FVector(1.f, 0.f, 0.f));
    OutBox.Axis[1] = Transform.GetRotation().RotateVector(FVector(0.f, 1.f, 0.f));
    OutBox.Axis[2] = Transform.GetRotation().RotateVector(FVector(0.f, 0.f, 1.f));
    OutBox.HalfExtent = FVector(FMath::Abs(LocalHalf.X * Scale.X), FMath::Abs(LocalHalf.Y * Scale.Y),
                                FMath::Abs(LocalHalf.Z * Scale.Z));
    return true;
}

float ProjectedRadius(const FWorldBox& Box, const FVector& Axis)
{
    return Box.HalfExtent.X * FMath::Abs(FVector::DotProduct(Box.Axis[0], Axis)) +
           Box.HalfExtent.Y * FMath::Abs(FVector::DotProduct(Box.Axis[1], Axis)) +
           Box.HalfExtent.Z * FMath::Abs(FVector::DotProduct(Box.Axis[2], Axis));
}

// Separating-axis test of two oriented boxes. Boxes that only touch, with a gap below a
// thousandth of a unit, do not overlap, so that faces laid exactly side by side stay apart.
bool OrientedBoxesIntersect(const FWorldBox& A, const FWorldBox& B)
{
    constexpr float Touch = 1e-3f;
    const FVector Offset = B.Center - A.Center;
    const auto Separated = [&](const FVector& Axis)
    {
        if (Axis.SizeSquared() < 1e-10f)
        {
            return false;
        }
        const FVector Unit = Axis.GetSafeNormal();
        const float Distance = FMath::Abs(FVector::DotProduct(Offset, Unit));
        return Distance >= ProjectedRadius(A, Unit) + ProjectedRadius(B, Unit) - Touch;
    };
    for (int32 I = 0; I < 3; ++I)
    {
        if (Separated(A.Axis[I]) || Separated(B.Axis[I]))
        {
            return false;
        }
    }
    for (int32 I = 0; I < 3; ++I)
    {
        for (int32 J = 0; J < 3; ++J)
        {
            if (Separated(FVector::CrossProduct(A.Axis[I], B.Axis[J])))
            {
                return false;
            }
        }
    }
    return true;
}

// Slab test of a segment against an oriented box: the entry fraction along the segment.
bool SegmentHitsBox(const FVector& Start, const FVector& End, const FWorldBox& Box, float& OutTime, FVector& OutNormal)
{
    const FVector Delta = End - Start;
    float Enter = 0.f;
    float Exit = 1.f;
    FVector EnterNormal = -Delta.GetSafeNormal();
    for (int32 I = 0; I < 3; ++I)
    {
        const float Origin = FVector::DotProduct(Start - Box.Center, Box.Axis[I]);
        const float Direction = FVector::DotProduct(Delta, Box.Axis[I]);
        const float Half = Box.HalfExtent[I];
        if (FMath::Abs(Direction) < 1e-12f)
        {
            if (Origin < -Half || Origin > Half)
            {
                return false;
            }
            continue;
        }
        float Near = (-Half - Origin) / Direction;
        float Far = (Half - Origin) / Direction;
        float Sign = -1.f;
        if (Near > Far)
        {
            std::swap(Near, Far);
            Sign = 1.f;
        }
        if (Near > Enter)
        {
            Enter = Near;
            EnterNormal = Box.Axis[I] * Sign;
        }
        Exit = FMath::Min(Exit, Far);
        if (Enter > Exit)
        {
            return false;
        }
    }
    OutTime = Enter;
    OutNormal = EnterNormal;
    return true;
}

void BroadcastEnd(UPrimitiveComponent* Overlapped, UPrimitiveComponent* Other)
{
    if (Overlapped->IsRegistered() || Overlapped->IsPendingKill())
    {
        Overlapped->OnComponentEndOverlap.Broadcast(Overlapped, Other->GetOwner(), Other, 0);
    }
}

void BroadcastBegin(UPrimitiveComponent* Overlapped, UPrimitiveComponent* Other)
{
    Overlapped->OnComponentBeginOverlap.Broadcast(Overlapped, Other->GetOwner(), Other, 0, false, FHitResult());
}

bool CanQuery(const UPrimitiveComponent* Component)
{
    return IsValid(Component) && Component->IsRegistered() &&
           ECollisionEnabled::HasQuery(Component->GetCollisionEnabled());
}
} // namespace

bool FCollisionScene::ShouldOverlap(const UPrimitiveComponent* A, const UPrimitiveComponent* B)
{
    if (A == B || !CanQuery(A) || !CanQuery(B) || !A->bGenerateOverlapEvents || !B->bGenerateOverlapEvents)
    {
        return false;
    }
    if (A->GetOwner() == B->GetOwner() && A->GetOwner())
    {
        return false;
    }
    const ECollisionResponse AToB = A->GetCollisionResponseToChannel(B->GetCollisionObjectType());
    const ECollisionResponse BToA = B->GetCollisionResponseToChannel(A->GetCollisionObjectType());
    return FMath::Min(AToB, BToA) == ECR_Overlap;
}

bool FCollisionScene::BoxesIntersect(const UPrimitiveComponent* A, const UPrimitiveComponent* B)
{
    FWorldBox BoxA, BoxB;
    return GetWorldBox(A, BoxA) && GetWorldBox(B, BoxB) && OrientedBoxesIntersect(BoxA, BoxB);
}

void FCollisionScene::Register(UPrimitiveComponent* Component)
{
    Components.AddUnique(Component);
    MarkDirty(Component);
}

void FCollisionScene::Unregister(UPrimitiveComponent* Component)
{
    Components.Remove(Component);
    Dirty.Remove(Component);
    const TArray<UPrimitiveComponent*> Ended = Component->GetOverlappingComponentSet();
    Component->Internal_SetOverlaps({});
    for (UPrimitiveComponent* Other : Ended)
    {
        TArray<UPrimitiveComponent*> OtherSet = Other->GetOverlappingComponentSet();
        OtherSet.Remove(Component);
        Other->Internal_SetOverlaps(OtherSet);
    }
    for (UPrimitiveComponent* Other : Ended)
    {
        BroadcastEnd(Component, Other);
        BroadcastEnd(Other, Component);
    }
}

void FCollisionScene::MarkDirty(UPrimitiveComponent* Component)
{
    if (!Components.Contains(Component))
    {
        return;
    }
    Dirty.AddUnique(Component);
    if (DeferDepth == 0)
    {
        UpdateOverlaps();
    }
}

void FCollisionScene::UpdateOverlaps()
{
    if (bUpdating)
    {
        return;
    }
    bUpdating = true;
    while (!Dirty.IsEmpty())
    {
        UPrimitiveComponent* Component = Dirty[0];
        Dirty.RemoveAt(0);
        SettleOverlapsOf(Component);
    }
    bUpdating = false;
}

void FCollisionScene::SettleOverlapsOf(UPrimitiveComponent* Component)
{
    TArray<UPrimitiveComponent*> Now;
    for (UPrimitiveComponent* Other : Components)
    {
        if (ShouldOverlap(Component, Other) && BoxesIntersect(Component, Other))
        {
            Now.Add(Other);
        }
    }
    const TArray<UPrimitiveComponent*> Before = Component->GetOverlappingComponentSet();
    TArray<UPrimitiveComponent*> Ended, Begun;
    for (UPrimitiveComponent* Other : Before)
    {
        if (!Now.Contains(Other))
        {
            Ended.Add(Other);
        }
    }
    for (UPrimitiveComponent* Other : Now)
    {
        if (!Before.Contains(Other))
        {
            Begun.Add(Other);
        }
    }
    // Both sides' sets change before any event runs, so that handlers see the state after it.
    TArray<UPrimitiveComponent*> Kept = Before;
    for (UPrimitiveComponent* Other : Ended)
    {
        Kept.Remove(Other);
        TArray<UPrimitiveComponent*> OtherSet = Other->GetOverlappingComponentSet();
        OtherSet.Remove(Component);
        Other->Internal_SetOverlaps(OtherSet);
    }
    for (UPrimitiveComponent* Other : Begun)
    {
        Kept.Add(Other);
        TArray<UPrimitiveComponent*> OtherSet = Other->GetOverlappingComponentSet();
        OtherSet.AddUnique(Component);
        Other->Internal_SetOverlaps(OtherSet);
    }
    Component->Internal_SetOverlaps(Kept);
    for (UPrimitiveComponent* Other : Ended)
    {
        BroadcastEnd(Component, Other);
        BroadcastEnd(Other, Component);
    }
    for (UPrimitiveComponent* Other : Begun)
    {
        if (Component->IsOverlappingComponent(Other))
        {
            BroadcastBegin(Component, Other);
            BroadcastBegin(Other, Component);
        }
    }
}

bool FCollisionScene::LineTrace(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                ECollisionChannel Channel) const
{
    OutHit = FHitResult();
    OutHit.TraceStart = Start;
    OutHit.TraceEnd = End;
    float BestTime = std::numeric_limits<float>::max();
    for (UPrimitiveComponent* Component : Components)
    {
        if (!CanQuery(Component) || Component->GetCollisionResponseToChannel(Channel) != ECR_Block)
        {
            continue;
        }
        FWorldBox Box;
        float Time = 0.f;
        FVector Normal;
        if (!GetWorldBox(Component, Box) || !SegmentHitsBox(Start, End, Box, Time, Normal) || Time >= BestTime)
        {
            continue;
        }
        BestTime = Time;
        OutHit.bBlockingHit = true;
        OutHit.Time = Time;
        OutHit.Location = Start + (End - Start) * Time;
        OutHit.ImpactPoint = OutHit.Location;
        OutHit.ImpactNormal = Normal;
        OutHit.Distance = (End - Start).Size() * Time;
        OutHit.Actor = Component->GetOwner();
        OutHit.Component = Component;
    }
    return OutHit.bBlockingHit;
}
