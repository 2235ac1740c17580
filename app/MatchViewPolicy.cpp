/*
 * Picks the draw colour of a component from its class, owner and tags. The order of the tests in
 * GetColor matters: a piece's static mesh takes its resource's colour, other components that are
 * not boxes go to the base policy, a piece's boxes give nullopt, and the boxes left over are
 * looked up in ZoneLooks.
 */
#include "MatchViewPolicy.h"

#include "Components/BoxComponent.h"
#include "Components/StaticMeshComponent.h"
#include "DraggableActor.h"
#include "QelvBlueprintLibrary.h"

namespace
{
constexpr int32 NumResources = 5;
const FLinearColor NoResource = FLinearColor(FColor(150, 150, 150));
const FLinearColor Felt = FLinearColor(FColor(62, 98, 82));

struct FZoneLook
{
    const char* Tag;
    FLinearColor Color;
};
const FZoneLook ZoneLooks[] = {
    {"MergeZone", FLinearColor(0.15f, 0.75f, 0.95f, 0.22f)},
    {"SafeZone", FLinearColor(0.9f, 0.9f, 0.9f, 0.12f)},
    {"SacrificeZone", FLinearColor(0.95f, 0.2f, 0.15f, 0.2f)},
};
} // namespace

std::optional<FLinearColor> FMatchViewPolicy::GetColor(const UPrimitiveComponent& Component) const
{
    const auto* Piece = Cast<ADraggableActor>(Component.GetOwner());
    if (Cast<UStaticMeshComponent>(&Component) && Piece)
    {
        // Ids outside 0 to 4 are stopped here, before the library is asked for a colour.
        if (Piece->ResourceID < 0 || Piece->ResourceID >= NumResources)
        {
            return NoResource;
        }
        return FLinearColor(
            UQelvBlueprintLibrary::GetResourceColor(const_cast<ADraggableActor*>(Piece), Piece->ResourceID));
    }
    if (!Cast<UBoxComponent>(&Component))
    {
        return IViewPolicy::GetColor(Component);
    }
    if (Piece)
    {
        return std::nullopt;
    }
    for (const FZoneLook& Look : ZoneLooks)
    {
        if (Component.ComponentHasTag(FName(Look.Tag)))
        {
            return Look.Color;
        }
    }
    // A box with none of the zone tags counts as the table.
    return Felt;
}
