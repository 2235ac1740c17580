/*
 * Marks objects for destruction, then collects garbage once for the whole batch.
 */
#include "DiscardObjects.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"

void DiscardObjects(std::initializer_list<UObject*> Objects)
{
    for (UObject* Object : Objects)
    {
        if (Object)
        {
            Object->MarkPendingKill();
        }
    }
    CollectGarbage();
}

void DiscardWorld(UWorld* World)
{
    // Walks a copy of the list, so destroying actors cannot disturb the loop.
    for (AActor* Actor : TArray<AActor*>(World->GetActors()))
    {
        World->DestroyActor(Actor);
    }
    DiscardObjects({World, World->GetOutermost()});
}
