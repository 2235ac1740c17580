/*
 * Registers UMaterialInterface and exposes its base colour for editing.
 */
#include "Materials/MaterialInterface.h"

IMPLEMENT_UCLASS(UMaterialInterface, "/Script/Engine");

void UMaterialInterface::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("BaseColor", &UMaterialInterface::BaseColor, CPF_EditAnywhere);
}
