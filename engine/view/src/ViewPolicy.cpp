/*
 * Colours a static mesh by the material in its slot 0, or white without one, and gives other
 * primitives no colour.
 */
#include "View/ViewPolicy.h"

#include "Components/StaticMeshComponent.h"

std::optional<FLinearColor> IViewPolicy::GetColor(const UPrimitiveComponent& Component) const
{
    const auto* Mesh = Cast<UStaticMeshComponent>(&Component);
    if (!Mesh)
    {
        return std::nullopt;
    }
    const UMaterialInterface* Material = Mesh->GetMaterial(0);
    return Material ? Material->BaseColor : FLinearColor(1.f, 1.f, 1.f, 1.f);
}
