/*
 * Registers the class's reflection data as configured from "game" and not placeable.
 */
#include "GameFramework/WorldSettings.h"

IMPLEMENT_UCLASS(AWorldSettings, "/Script/Engine");

void AWorldSettings::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("game").NotPlaceable();
}
