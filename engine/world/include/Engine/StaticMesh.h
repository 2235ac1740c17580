// UStaticMesh: a mesh asset. Here it carries what play needs of a mesh: its simple collision box
// (centre and half extent in the mesh's space) and its default materials.
#pragma once

#include "Materials/MaterialInterface.h"

class UStaticMesh : public UObject
{
    DECLARE_UCLASS(UStaticMesh, UObject)

public:
    using UObject::UObject;

    FVector CollisionCenter;
    FVector CollisionHalfExtent = FVector(50.f);
    TArray<UMaterialInterface*> Materials;

    UMaterialInterface* GetMaterial(int32 Index) const
    {
        return Materials.IsValidIndex(Index) ? Materials[Index] : nullptr;
    }
};
