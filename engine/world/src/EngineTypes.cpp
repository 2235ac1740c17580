/*
 * Registers the hit result structure for reflection and resolves the actor it refers to.
 */
#include "Engine/EngineTypes.h"

#include "GameFramework/Actor.h"

IMPLEMENT_USTRUCT(FHitResult, "/Script/Engine");

void FHitResult::RegisterReflection(FStructBuilder& Struct)
{
    Struct.Property("bBlockingHit", &FHitResult::bBlockingHit);
    Struct.Property("Time", &FHitResult::Time);
    Struct.Property("Distance", &FHitResult::Distance);
    Struct.Property("Location", &FHitResult::Location);
    Struct.Property("ImpactPoint", &FHitResult::ImpactPoint);
    Struct.Property("ImpactNormal", &FHitResult::ImpactNormal);
}

// Yields null if the stored object is gone or is not an actor.
AActor* FHitResult::GetActor() const
{
    return Cast<AActor>(Actor.Get());
}
