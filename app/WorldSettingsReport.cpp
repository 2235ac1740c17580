/*
 * Builds the report as text lines in reading order, querying the world without changing it. The
 * first line names the class of the settings object, and that class decides the rest: for any
 * other than AQelvWorldSettings, one more line ends the report. Otherwise the camera, missions,
 * bonus times and templates follow, indented by depth. World and its settings must exist, as both
 * are dereferenced at once.
 */
#include "WorldSettingsReport.h"

#include "Engine/World.h"
#include "QelvWorldSettings.h"

TArray<FString> DescribeWorldSettings(const UWorld* World)
{
    TArray<FString> Lines;
    const AWorldSettings* Settings = World->GetWorldSettings();
    const auto* QelvSettings = Cast<AQelvWorldSettings>(Settings);
    Lines.Add(FString::Printf("World settings: %s", *Settings->GetClass()->GetName()));
    if (!QelvSettings)
    {
        Lines.Add("  not the game's world settings: no missions will be handed out");
        return Lines;
    }
    // Get resolves the soft reference without loading it, so a camera can have a path and still be
    // null here. The line below keeps the two apart: "unset" means no path, "not loaded" means no
    // live actor.
    const ACameraActor* Camera = QelvSettings->LevelCamera.Get();
    Lines.Add(FString::Printf("  LevelCamera: %s (%s)",
                              QelvSettings->LevelCamera.IsNull() ? "unset"
                                                                 : *QelvSettings->LevelCamera.ToSoftObjectPath().Path,
                              Camera ? "loaded" : "not loaded"));
    if (Camera)
    {
        const FVector Location = Camera->GetActorLocation();
        const FRotator Rotation = Camera->GetActorRotation();
        Lines.Add(FString::Printf("    at (%.0f, %.0f, %.0f), pitch %.0f, yaw %.0f, field of view %.0f", Location.X,
                                  Location.Y, Location.Z, Rotation.Pitch, Rotation.Yaw,
                                  Camera->GetCameraComponent()->FieldOfView));
    }
    Lines.Add(FString::Printf("  NumberOfInitialMission: %d", QelvSettings->NumberOfInitialMission));
    FString Bonuses;
    for (const float Bonus : QelvSettings->InitialBonusTime)
    {
        // The separator depends on what is already there: 30 and 12.5 give "30.0 s, 12.5 s".
        Bonuses += FString::Printf("%s%.1f s", Bonuses.IsEmpty() ? "" : ", ", Bonus);
    }
    Lines.Add(FString("  InitialBonusTime: ") + (Bonuses.IsEmpty() ? FString("none") : Bonuses));
    Lines.Add(FString::Printf("  MissionsInterval: %.1f s", QelvSettings->MissionsInterval));
    Lines.Add(FString::Printf("  ObjectiveDefinitions: %d templates", QelvSettings->ObjectiveDefinitions.Num()));
    for (int32 Index = 0; Index < QelvSettings->ObjectiveDefinitions.Num(); ++Index)
    {
        const FQelvObjective& Template = QelvSettings->ObjectiveDefinitions[Index];
        Lines.Add(FString::Printf("    #%d: %d cells, %.1f s", Index, Template.RessourceBlockCount, Template.Duration));
    }
    return Lines;
}
