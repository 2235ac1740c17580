// An asset file: an object of an asset class (a static mesh, a curve, a material) with its values.
#pragma once

#include "ContentFile.h"

class FContentLoader;
class UObject;

TContentResult<UObject*> ReadAsset(FContentLoader& Loader, const FContentFile& File, const FString& AssetPath);
