// ULevel: the actors of one level of a world, and the level's world settings actor.
#pragma once

#include "GameFramework/Actor.h"

class AWorldSettings;

class ULevel : public UObject
{
    DECLARE_UCLASS(ULevel, UObject)

public:
    using UObject::UObject;

    TArray<AActor*> Actors;
    AWorldSettings* WorldSettings = nullptr;

    AWorldSettings* GetWorldSettings() const { return WorldSettings; }
};
