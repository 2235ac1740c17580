// FApp: process-wide application identity. The game module names the project at static
// initialisation, before the engine starts.
#pragma once

#include "Containers/UnrealString.h"

class FApp
{
public:
    static FString GetProjectName();
    static void SetProjectName(const char* Name);
};
