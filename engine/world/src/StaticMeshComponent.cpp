/*
 * Ties a component to a static mesh that supplies its collision box and default materials, with
 * overrides per slot taking precedence. Because the box comes from the mesh, changing the mesh
 * notifies both collision and physics.
 */
#include "Components/StaticMeshComponent.h"

IMPLEMENT_UCLASS(UStaticMeshComponent, "/Script/Engine");

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
    StaticMesh = NewMesh;
    MarkCollisionDirty();
    RecreatePhysicsState();
    return true;
}

UMaterialInterface* UStaticMeshComponent::GetMaterial(int32 Index) const
{
    // A null override counts as none, so setting a slot to null brings back the mesh's material.
    if (OverrideMaterials.IsValidIndex(Index) && OverrideMaterials[Index])
    {
        return OverrideMaterials[Index];
    }
    return StaticMesh ? StaticMesh->GetMaterial(Index) : nullptr;
}

void UStaticMeshComponent::SetMaterial(int32 Index, UMaterialInterface* Material)
{
    if (Index < 0)
    {
        return;
    }
    if (OverrideMaterials.Num() <= Index)
    {
        // Setting slot 3 on an empty list grows it to four entries.
        OverrideMaterials.SetNum(Index + 1);
    }
    OverrideMaterials[Index] = Material;
}

bool UStaticMeshComponent::GetLocalCollisionBox(FVector& OutCenter, FVector& OutHalfExtent) const
{
    if (!StaticMesh)
    {
        return false;
    }
    OutCenter = StaticMesh->CollisionCenter;
    OutHalfExtent = StaticMesh->CollisionHalfExtent;
    return true;
}

void UStaticMeshComponent::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("StaticMesh", &UStaticMeshComponent::StaticMesh, CPF_EditAnywhere);
    Class.Property("OverrideMaterials", &UStaticMeshComponent::OverrideMaterials, CPF_EditAnywhere);
}
