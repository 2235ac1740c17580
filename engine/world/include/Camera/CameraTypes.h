// FMinimalViewInfo: a point of view: where the camera is, where it looks (its forward axis is X,
// right Y, up Z) and its horizontal field of view in degrees. Views are perspective; the aspect
// ratio is the viewport's.
#pragma once

#include "CoreMinimal.h"

struct FMinimalViewInfo
{
    FVector Location;
    FRotator Rotation;
    float FOV = 90.f;
};
