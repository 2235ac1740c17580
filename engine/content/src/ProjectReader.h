// The project file: names, the role classes and default map by name, input mappings to keys the
// engine knows, and the collision channels and profiles. The classes are not loaded here.
#pragma once

#include "ContentFile.h"
#include "Engine/ProjectSettings.h"

TContentResult<FProjectSettings> ReadProjectSettings(const FContentFile& File);
