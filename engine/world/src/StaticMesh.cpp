/*
 * Registers a mesh's materials and the center and half extent of its collision box, which static
 * mesh components read, as editable properties.
 */
#include "Engine/StaticMesh.h"

IMPLEMENT_UCLASS(UStaticMesh, "/Script/Engine");

void UStaticMesh::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("CollisionCenter", &UStaticMesh::CollisionCenter, CPF_EditAnywhere);
    Class.Property("CollisionHalfExtent", &UStaticMesh::CollisionHalfExtent, CPF_EditAnywhere).ClampAbove(0.0);
    Class.Property("Materials", &UStaticMesh::Materials, CPF_EditAnywhere);
}
