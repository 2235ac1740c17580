/*
 * Registers the library base class as abstract, without properties.
 */
#include "Kismet/BlueprintFunctionLibrary.h"

IMPLEMENT_UCLASS(UBlueprintFunctionLibrary, "/Script/Engine");

void UBlueprintFunctionLibrary::RegisterReflection(FClassBuilder& Class)
{
    Class.Abstract();
}
