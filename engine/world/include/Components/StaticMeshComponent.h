// UStaticMeshComponent: a primitive that shows a static mesh and collides with its simple box.
#pragma once

#include "Components/PrimitiveComponent.h"
#include "Engine/StaticMesh.h"

class UStaticMeshComponent : public UPrimitiveComponent
{
    DECLARE_UCLASS(UStaticMeshComponent, UPrimitiveComponent)

public:
    using UPrimitiveComponent::UPrimitiveComponent;

    UStaticMesh* GetStaticMesh() const { return StaticMesh; }
    bool SetStaticMesh(UStaticMesh* NewMesh);
    // The override of element Index, else the mesh's own material.
    UMaterialInterface* GetMaterial(int32 Index) const;
    void SetMaterial(int32 Index, UMaterialInterface* Material);
    bool GetLocalCollisionBox(FVector& OutCenter, FVector& OutHalfExtent) const override;

private:
    UStaticMesh* StaticMesh = nullptr;
    TArray<UMaterialInterface*> OverrideMaterials;
};
