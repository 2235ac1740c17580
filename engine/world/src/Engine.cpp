/*
 * Keeps the list of world contexts and ticks each world in it, followed by one garbage collection.
 * A new context starts with only its type set here, and contexts without a world are skipped while
 * ticking.
 */
#include "Engine/Engine.h"

#include "Engine/World.h"

IMPLEMENT_UCLASS(UEngine, "/Script/Engine");

UEngine* GEngine = nullptr;

void UEngine::RegisterReflection(FClassBuilder&)
{
}

FWorldContext& UEngine::CreateNewWorldContext(EWorldType::Type WorldType)
{
    auto Context = std::make_unique<FWorldContext>();
    Context->WorldType = WorldType;
    return WorldList.Add(std::move(Context));
}

void UEngine::DestroyWorldContext(UWorld* World)
{
    WorldList.RemoveAll([World](const FWorldContext& Context) { return Context.World() == World; });
}

FWorldContext* UEngine::GetWorldContextFromWorld(const UWorld* World) const
{
    for (FWorldContext& Context : WorldList)
    {
        if (Context.World() == World)
        {
            return &Context;
        }
    }
    return nullptr;
}

void UEngine::Tick(float DeltaSeconds)
{
    for (FWorldContext& Context : WorldList)
    {
        if (UWorld* World = Context.World())
        {
            World->Tick(DeltaSeconds);
        }
    }
    // Collecting after the loop keeps objects from being reclaimed halfway through these world
    // ticks.
    GetStore()->CollectGarbage();
}
