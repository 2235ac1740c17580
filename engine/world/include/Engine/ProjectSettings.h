// FProjectSettings: what a project file gives the engine: the classes that play the roles, the
// default map, the input names mapped to keys, and the collision channels and profiles.
#pragma once

#include "Engine/EngineTypes.h"

#include <map>

struct FInputActionKeyMapping
{
    FName ActionName;
    FName Key;
};

struct FInputAxisKeyMapping
{
    FName AxisName;
    FName Key;
    float Scale = 1.f;
};

struct FCollisionProfile
{
    FName Name;
    ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
    ECollisionChannel ObjectType = ECC_WorldStatic;
    ECollisionResponse DefaultResponse = ECR_Block;
    std::map<ECollisionChannel, ECollisionResponse> Responses;
};

struct FProjectSettings
{
    FString ProjectName;
    FString GameModeClassName;
    FString WorldSettingsClassName;
    FString DefaultMap;
    TArray<FInputActionKeyMapping> ActionMappings;
    TArray<FInputAxisKeyMapping> AxisMappings;
    // The project's own channels, by name: "Piece" -> ECC_GameTraceChannel1.
    std::map<FName, ECollisionChannel> CustomChannels;
    // The default response of each custom channel for components that do not set one.
    std::map<ECollisionChannel, ECollisionResponse> CustomChannelDefaults;
    std::map<FName, FCollisionProfile> CollisionProfiles;

    const FCollisionProfile* FindProfile(FName Name) const
    {
        const auto Found = CollisionProfiles.find(Name);
        return Found == CollisionProfiles.end() ? nullptr : &Found->second;
    }
};
