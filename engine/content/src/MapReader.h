// A map file: a world whose world settings are of SettingsClass, with the map's values for them
// and its placed actors. On failure nothing of the world is left.
#pragma once

#include "ContentFile.h"

class FContentLoader;
class UClass;
class UWorld;

TContentResult<UWorld*> ReadMap(FContentLoader& Loader, const FContentFile& File, const FString& MapPath,
                                UClass* SettingsClass);
