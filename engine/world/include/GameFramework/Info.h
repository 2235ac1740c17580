// AInfo: an actor that holds information rather than appearing in the world.
#pragma once

#include "GameFramework/Actor.h"

class AInfo : public AActor
{
    DECLARE_UCLASS(AInfo, AActor)

public:
    using AActor::AActor;
};
