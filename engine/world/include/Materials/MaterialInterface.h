// UMaterialInterface: a surface material asset; only its colour matters to a headless world.
#pragma once

#include "UObject/CoreUObject.h"

class UMaterialInterface : public UObject
{
    DECLARE_UCLASS(UMaterialInterface, UObject)

public:
    using UObject::UObject;

    FLinearColor BaseColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
};
