// UBlueprintFunctionLibrary: the base of classes that only hold static functions for content.
#pragma once

#include "UObject/CoreUObject.h"

class UBlueprintFunctionLibrary : public UObject
{
    DECLARE_UCLASS(UBlueprintFunctionLibrary, UObject)

public:
    using UObject::UObject;
};
