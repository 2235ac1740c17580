// A content class file, after its parent is loaded: the class made with that parent, its default
// overrides and its component templates (with their collision and mass).
#pragma once

#include "ContentFile.h"

class FContentLoader;
class UClass;

TContentResult<UClass*> ReadContentClass(FContentLoader& Loader, const FContentFile& File, const FString& AssetPath,
                                         UClass* Parent);
