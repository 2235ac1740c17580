/*
 * Names from content are matched against small fixed tables, and channel names also against the
 * custom channels of the project. The table comparisons ignore case, and a name that matches
 * nothing gives an empty optional (or false), which leaves the wording of the error to the caller.
 */
#include "CollisionNames.h"

#include <array>
#include <utility>

namespace
{
const std::array<std::pair<const char*, ECollisionChannel>, 8> EngineChannels{{
    {"WorldStatic", ECC_WorldStatic},
    {"WorldDynamic", ECC_WorldDynamic},
    {"Pawn", ECC_Pawn},
    {"Visibility", ECC_Visibility},
    {"Camera", ECC_Camera},
    {"PhysicsBody", ECC_PhysicsBody},
    {"Vehicle", ECC_Vehicle},
    {"Destructible", ECC_Destructible},
}};
} // namespace

namespace CollisionNames
{
// The engine's channels are tried first, so a custom channel with one of their names would never
// be reached.
std::optional<ECollisionChannel> FindChannel(const FProjectSettings& Settings, const std::string& Name)
{
    for (const auto& [ChannelName, Channel] : EngineChannels)
    {
        if (TextCase::EqualsIgnoreCase(ChannelName, Name))
        {
            return Channel;
        }
    }
    const auto Custom = Settings.CustomChannels.find(FName(Name));
    if (Custom != Settings.CustomChannels.end())
    {
        return Custom->second;
    }
    return std::nullopt;
}

// This uses the same table and case rule as FindChannel, so "pawn" counts as the engine's "Pawn"
// in both.
bool IsEngineChannel(const std::string& Name)
{
    for (const auto& Entry : EngineChannels)
    {
        if (TextCase::EqualsIgnoreCase(Entry.first, Name))
        {
            return true;
        }
    }
    return false;
}

// The whole name must match: "block" gives ECR_Block, "Blocked" gives nothing.
std::optional<ECollisionResponse> FindResponse(const std::string& Name)
{
    const std::array<std::pair<const char*, ECollisionResponse>, 3> Responses{{
        {"Ignore", ECR_Ignore},
        {"Overlap", ECR_Overlap},
        {"Block", ECR_Block},
    }};
    for (const auto& [ResponseName, Response] : Responses)
    {
        if (TextCase::EqualsIgnoreCase(ResponseName, Name))
        {
            return Response;
        }
    }
    return std::nullopt;
}

// Like the other lookups, this gives nothing for an empty name, so callers test for an absent key
// first.
std::optional<ECollisionEnabled::Type> FindCollisionEnabled(const std::string& Name)
{
    const std::array<std::pair<const char*, ECollisionEnabled::Type>, 4> Kinds{{
        {"NoCollision", ECollisionEnabled::NoCollision},
        {"QueryOnly", ECollisionEnabled::QueryOnly},
        {"PhysicsOnly", ECollisionEnabled::PhysicsOnly},
        {"QueryAndPhysics", ECollisionEnabled::QueryAndPhysics},
    }};
    for (const auto& [KindName, Kind] : Kinds)
    {
        if (TextCase::EqualsIgnoreCase(KindName, Name))
        {
            return Kind;
        }
    }
    return std::nullopt;
}
} // namespace CollisionNames
