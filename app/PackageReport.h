// Describes a reflected package: one line per type with its kind, base, config name and
// specifiers, as content and the network see them.
#pragma once

#include "CoreMinimal.h"

class UPackage;

TArray<FString> DescribePackage(const UPackage* Package);
