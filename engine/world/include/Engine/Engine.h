// UEngine: the engine object of one machine, with its world contexts and project settings.
// GEngine names the engine of the machine being run.
#pragma once

#include "Engine/ProjectSettings.h"
#include "Engine/World.h"

struct FWorldContext
{
    EWorldType::Type WorldType = EWorldType::None;
    UWorld* World() const { return ThisCurrentWorld.Get(); }
    void SetCurrentWorld(UWorld* World) { ThisCurrentWorld = World; }

private:
    TWeakObjectPtr<UWorld> ThisCurrentWorld;
};

class UEngine : public UObject
{
    DECLARE_UCLASS(UEngine, UObject)

public:
    using UObject::UObject;

    FProjectSettings ProjectSettings;

    const TIndirectArray<FWorldContext>& GetWorldContexts() const { return WorldList; }
    FWorldContext& CreateNewWorldContext(EWorldType::Type WorldType);
    void DestroyWorldContext(UWorld* World);
    FWorldContext* GetWorldContextFromWorld(const UWorld* World) const;

    // One frame of every world, then garbage collection.
    void Tick(float DeltaSeconds);

private:
    TIndirectArray<FWorldContext> WorldList;
};

extern UEngine* GEngine;
