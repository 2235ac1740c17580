// Static entry points into the game for content: the game clock, the local player, resource
// colours, objective shapes and the merge trigger. Each hands the work to the game's own lookups.
#pragma once

#include "Kismet/BlueprintFunctionLibrary.h"
#include "QelvObjective.h"
#include "QelvShapeDefinition.h"

class AQelvCharacter;
class AQelvPlayerState;

class UQelvBlueprintLibrary : public UBlueprintFunctionLibrary
{
    DECLARE_UCLASS(UQelvBlueprintLibrary, UBlueprintFunctionLibrary)

public:
    using UBlueprintFunctionLibrary::UBlueprintFunctionLibrary;

    static float GetElapsedGameTime(float timestamp);
    static float GetGameTime();
    static AQelvCharacter* GetLocalPlayer(UObject* context);
    static AQelvPlayerState* GetLocalPlayerState(UObject* context);
    static FColor GetResourceColor(UObject* context, int32 resourceID);
    static FQelvShapeDefinition GetShapeDefinitionFromObjective(const FQelvObjective& objective);
    static bool GetShapeDefinitionValue(const FQelvShapeDefinition& shapeDefinition, int32 x, int32 y);
    static void TriggerMerge(UObject* context);
};
