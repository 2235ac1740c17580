// The per-map configuration of a match: the fixed camera, the mission templates, the initial
// missions with their bonus times, and the interval between later missions.
#pragma once

#include "Camera/CameraActor.h"
#include "GameFramework/WorldSettings.h"
#include "QelvObjective.h"

class AQelvWorldSettings : public AWorldSettings
{
    DECLARE_UCLASS(AQelvWorldSettings, AWorldSettings)

public:
    explicit AQelvWorldSettings(const FObjectInitializer& ObjectInitializer);

    // Never loaded on demand: only a camera already in memory is viewed.
    TSoftObjectPtr<ACameraActor> LevelCamera;
    // Stored with the map; nothing reads it.
    float WorldZ = 185.f;
    // The spelling is the name that maps store.
    int32 NumberOfInitialMission = 3;
    TArray<float> InitialBonusTime;
    float MissionsInterval = 20.f;
    TArray<FQelvObjective> ObjectiveDefinitions;

    void BeginPlay() override;
};
