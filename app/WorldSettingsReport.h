// Describes a map's world settings as the match reads them: the level camera, the initial
// missions and their bonus times, the mission interval and the mission templates.
#pragma once

#include "CoreMinimal.h"

class UWorld;

TArray<FString> DescribeWorldSettings(const UWorld* World);
