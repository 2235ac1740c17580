// Writes a frame read back from a render target (RGBA, rows from the top) as a PNG file.
#pragma once

#include "CoreMinimal.h"

#include <vector>

// False with OutError when the file cannot be written.
bool WriteScreenshot(const FString& Path, int32 Width, int32 Height, const std::vector<uint8>& Pixels,
                     FString& OutError);
