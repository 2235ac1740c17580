/*
 * Exposes the actor list and world settings of a level to reflection.
 */
#include "Engine/Level.h"

#include "GameFramework/WorldSettings.h"

IMPLEMENT_UCLASS(ULevel, "/Script/Engine");

void ULevel::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("Actors", &ULevel::Actors);
    Class.Property("WorldSettings", &ULevel::WorldSettings);
}
