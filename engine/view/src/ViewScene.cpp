/*
 * Rebuilds the frame's three lists from the world on each Gather. A registered primitive with a
 * collision box that the policy colours becomes one box, sorted by alpha into the opaque or the
 * translucent list; AddOutline then adds a translucent box's edges to the lines, ahead of the line
 * batcher's own.
 */
#include "View/ViewScene.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "View/ViewPolicy.h"

namespace
{
constexpr float OutlineThickness = 2.f;
} // namespace

void FViewScene::Gather(const UWorld& World, const IViewPolicy& Policy)
{
    OpaqueBoxes.Reset();
    TranslucentBoxes.Reset();
    Lines.Reset();
    for (const AActor* Actor : World.GetActors())
    {
        if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
        {
            continue;
        }
        for (const UActorComponent* Each : Actor->GetComponents())
        {
            const auto* Primitive = Cast<UPrimitiveComponent>(Each);
            FVector LocalCenter;
            FVector HalfExtent;
            // The order matters: the last call fills LocalCenter and HalfExtent, and runs only on
            // a registered primitive.
            if (!Primitive || !Primitive->IsRegistered() || !Primitive->GetLocalCollisionBox(LocalCenter, HalfExtent))
            {
                continue;
            }
            const std::optional<FLinearColor> Color = Policy.GetColor(*Primitive);
            if (!Color)
            {
                continue;
            }
            const FTransform& ToWorld = Primitive->GetComponentTransform();
            const FQuat Rotation = ToWorld.GetRotation();
            // Half extents scaled along the box's own axes, before rotation: an extent of 50 at
            // scale 2 gives a half axis 100 long.
            const FVector Scale = ToWorld.GetScale3D() * HalfExtent;
            const FBoxInstance Box{
                Rotation.RotateVector(FVector(Scale.X, 0.f, 0.f)), Rotation.RotateVector(FVector(0.f, Scale.Y, 0.f)),
                Rotation.RotateVector(FVector(0.f, 0.f, Scale.Z)), ToWorld.TransformPosition(LocalCenter), *Color};
            if (Color->A >= 1.f)
            {
                OpaqueBoxes.Add(Box);
                continue;
            }
            TranslucentBoxes.Add(Box);
            AddOutline(Box);
        }
    }
    if (World.LineBatcher)
    {
        for (const FBatchedLine& Line : World.LineBatcher->GetLines())
        {
            Lines.Add(Line);
        }
    }
}

void FViewScene::AddOutline(const FBoxInstance& Box)
{
    const FLinearColor Edge(Box.Color.R, Box.Color.G, Box.Color.B, 1.f);
    // Bits 0, 1 and 2 of the index choose the positive side of X, Y and Z: corner 5 lies at +X,
    // -Y, +Z.
    const auto Corner = [&Box](int32 Index)
    {
        return Box.Center + Box.AxisX * ((Index & 1) ? 1.f : -1.f) + Box.AxisY * ((Index & 2) ? 1.f : -1.f) +
               Box.AxisZ * ((Index & 4) ? 1.f : -1.f);
    };
    // Corners differ in one bit along an edge.
    for (int32 From = 0; From < 8; ++From)
    {
        for (int32 Bit = 1; Bit < 8; Bit <<= 1)
        {
            // Starting only from the end whose bit is clear yields each edge once: 8 corners times
            // 3 bits is 24 pairs, half of them skipped, so 12 lines.
            if (!(From & Bit))
            {
                Lines.Add(FBatchedLine{Corner(From), Corner(From | Bit), Edge, OutlineThickness, 0.f, 0});
            }
        }
    }
}
