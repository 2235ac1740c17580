/*
 * Sorts the actor's tagged components into two lists when play begins, then reacts to pieces
 * leaving the safe area. The handler is bound to the safe components alone, so the end of an
 * overlap with a sacrifice component starts nothing. It asks the listed components for their
 * current overlaps, safe ones first, and hands a matching piece to the local player's character.
 */
#include "SacrificeDraggableZone.h"

#include "DraggableActor.h"
#include "QelvCharacter.h"
#include "QelvGameWorld.h"

IMPLEMENT_UCLASS(ASacrificeDraggableZone, "/Script/Tesmar");

void ASacrificeDraggableZone::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("Game").Placeable();
    Class.Property("SafeZones", &ASacrificeDraggableZone::SafeZones, CPF_Transient);
    Class.Property("SacrificeZones", &ASacrificeDraggableZone::SacrificeZones, CPF_Transient);
    Class.Function("OnOverlapEnd", &ASacrificeDraggableZone::OnOverlapEnd,
                   {"overlappedComponent", "otherActor", "otherComp", "otherBodyIndex"});
}

namespace
{
const FName NAME_SafeZone("SafeZone");
const FName NAME_SacrificeZone("SacrificeZone");

bool IsOverlappedBy(const UPrimitiveComponent* Zone, AActor* Actor)
{
    TArray<AActor*> OverlappingActors;
    Zone->GetOverlappingActors(OverlappingActors);
    return OverlappingActors.Contains(Actor);
}
} // namespace

void ASacrificeDraggableZone::BeginPlay()
{
    AActor::BeginPlay();
    for (UActorComponent* Component : GetComponents())
    {
        UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component);
        if (!Primitive)
        {
            continue;
        }
        // A component with both tags counts as safe, since the sacrifice tag is tested only when
        // the safe one is missing.
        if (Primitive->ComponentHasTag(NAME_SafeZone))
        {
            SafeZones.Add(Primitive);
            Primitive->OnComponentEndOverlap.AddDynamic(this, &ASacrificeDraggableZone::OnOverlapEnd);
        }
        else if (Primitive->ComponentHasTag(NAME_SacrificeZone))
        {
            SacrificeZones.Add(Primitive);
        }
    }
}

void ASacrificeDraggableZone::OnOverlapEnd(UPrimitiveComponent*, AActor* otherActor, UPrimitiveComponent*, int32)
{
    ADraggableActor* Piece = Cast<ADraggableActor>(otherActor);
    if (!Piece)
    {
        return;
    }
    // The event reports one safe component being left. A piece that still overlaps another one is
    // kept, so this loop has to come before the sacrifice check.
    for (const UPrimitiveComponent* SafeZone : SafeZones)
    {
        if (SafeZone && IsOverlappedBy(SafeZone, Piece))
        {
            return;
        }
    }
    for (const UPrimitiveComponent* SacrificeZone : SacrificeZones)
    {
        if (SacrificeZone && IsOverlappedBy(SacrificeZone, Piece))
        {
            if (AQelvCharacter* LocalCharacter = GetLocalPlayer(this))
            {
                LocalCharacter->SacrificePiece(Piece);
            }
            // Ends at the first match, with or without a local character, so a piece over two
            // sacrifice components is passed on at most once per event.
            return;
        }
    }
}
