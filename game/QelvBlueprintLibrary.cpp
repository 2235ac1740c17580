/*
 * Exposes a set of static functions to Blueprint by registering each one with its parameter names
 * and call flags. The clock and player lookups pass straight on to global functions of the same
 * name, colours come from the game state, shapes from an objective's code, and a merge request
 * ends in the local character. The class keeps no state of its own.
 */
#include "QelvBlueprintLibrary.h"

#include "QelvCharacter.h"
#include "QelvGameState.h"
#include "QelvGameWorld.h"

IMPLEMENT_UCLASS(UQelvBlueprintLibrary, "/Script/Tesmar");

void UQelvBlueprintLibrary::RegisterReflection(FClassBuilder& Class)
{
    Class.StaticFunction("GetElapsedGameTime", &UQelvBlueprintLibrary::GetElapsedGameTime, {"timestamp"},
                         FUNC_BlueprintCallable | FUNC_BlueprintPure);
    Class.StaticFunction("GetGameTime", &UQelvBlueprintLibrary::GetGameTime, {},
                         FUNC_BlueprintCallable | FUNC_BlueprintPure);
    Class.StaticFunction("GetLocalPlayer", &UQelvBlueprintLibrary::GetLocalPlayer, {"context"}, FUNC_BlueprintCallable);
    Class.StaticFunction("GetLocalPlayerState", &UQelvBlueprintLibrary::GetLocalPlayerState, {"context"},
                         FUNC_BlueprintCallable);
    Class.StaticFunction("GetResourceColor", &UQelvBlueprintLibrary::GetResourceColor, {"context", "resourceID"},
                         FUNC_BlueprintCallable | FUNC_BlueprintPure);
    Class.StaticFunction("GetShapeDefinitionFromObjective", &UQelvBlueprintLibrary::GetShapeDefinitionFromObjective,
                         {"objective"}, FUNC_BlueprintCallable);
    Class.StaticFunction("GetShapeDefinitionValue", &UQelvBlueprintLibrary::GetShapeDefinitionValue,
                         {"shapeDefinition", "x", "y"}, FUNC_BlueprintCallable);
    // Left without FUNC_BlueprintPure because it changes pieces: a pure node has no execution pin
    // and runs whenever its output is read.
    Class.StaticFunction("TriggerMerge", &UQelvBlueprintLibrary::TriggerMerge, {"context"}, FUNC_BlueprintCallable);
}

float UQelvBlueprintLibrary::GetElapsedGameTime(float timestamp)
{
    // The leading :: is needed here and in the next three functions. Without it the name would
    // find this member first and the function would call itself without end.
    return ::GetElapsedGameTime(timestamp);
}

float UQelvBlueprintLibrary::GetGameTime()
{
    return ::GetGameTime();
}

AQelvCharacter* UQelvBlueprintLibrary::GetLocalPlayer(UObject* context)
{
    return ::GetLocalPlayer(context);
}

AQelvPlayerState* UQelvBlueprintLibrary::GetLocalPlayerState(UObject* context)
{
    return ::GetLocalPlayerState(context);
}

FColor UQelvBlueprintLibrary::GetResourceColor(UObject*, int32 resourceID)
{
    const AQelvGameState* GameState = GetQelvGameState();
    // Opaque black stands in while there is no game state to ask.
    return GameState ? GameState->GetResourceColor(resourceID) : FColor(0, 0, 0, 255);
}

FQelvShapeDefinition UQelvBlueprintLibrary::GetShapeDefinitionFromObjective(const FQelvObjective& objective)
{
    return FQelvShapeDefinition(objective.ShapeCode);
}

bool UQelvBlueprintLibrary::GetShapeDefinitionValue(const FQelvShapeDefinition& shapeDefinition, int32 x, int32 y)
{
    return shapeDefinition.GetCell(x, y);
}

void UQelvBlueprintLibrary::TriggerMerge(UObject* context)
{
    // Without a local character the request does nothing.
    if (AQelvCharacter* Character = ::GetLocalPlayer(context))
    {
        Character->MergeTouchingDraggableActors();
    }
}
