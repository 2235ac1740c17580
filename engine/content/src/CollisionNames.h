// Collision settings by name, as content writes them: channels ("WorldStatic", or a custom
// channel of the project such as "Piece"), responses ("Block") and collision-enabled kinds.
#pragma once

#include "Engine/ProjectSettings.h"

#include <optional>
#include <string>

namespace CollisionNames
{
std::optional<ECollisionChannel> FindChannel(const FProjectSettings& Settings, const std::string& Name);
std::optional<ECollisionResponse> FindResponse(const std::string& Name);
std::optional<ECollisionEnabled::Type> FindCollisionEnabled(const std::string& Name);
// Whether Name is one of the engine's own channels, which a project cannot declare again.
bool IsEngineChannel(const std::string& Name);
} // namespace CollisionNames
