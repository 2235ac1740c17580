/*
 * Logs a warning for map settings that decide a match or an objective at once: an empty list of
 * mission templates, or a template whose duration is zero or less.
 */
#include "TrivialMatchCheck.h"

#include "Engine/World.h"
#include "EngineLogs.h"
#include "QelvWorldSettings.h"

void WarnOfTrivialMatch(const UWorld* World, const FString& MapFile)
{
    const auto* Settings = Cast<AQelvWorldSettings>(World->GetWorldSettings());
    if (!Settings)
    {
        return;
    }
    // Given as a path so that a warning leads to the exact entry: the third template's duration
    // ends in ObjectiveDefinitions/2/Duration.
    const char* const Templates = "/worldSettings/properties/ObjectiveDefinitions";
    if (Settings->ObjectiveDefinitions.Num() == 0)
    {
        UE_LOG(LogContent, Warning, "%s: %s: no mission templates, so the match is won as soon as it starts", *MapFile,
               Templates);
        return;
    }
    for (int32 Index = 0; Index < Settings->ObjectiveDefinitions.Num(); ++Index)
    {
        const float Duration = Settings->ObjectiveDefinitions[Index].Duration;
        if (Duration <= 0.f)
        {
            UE_LOG(LogContent, Warning, "%s: %s/%d/Duration: %g s, so the objective fails as soon as it is handed out",
                   *MapFile, Templates, Index, Duration);
        }
    }
}
