// Map values that the rules accept but that decide the match before anyone plays: each is named in
// a warning with its file and JSON pointer, and the match goes on as the rules say.
#pragma once

#include "CoreMinimal.h"

class UWorld;

// MapFile is the map's file under the content root ("Maps/Table.json").
void WarnOfTrivialMatch(const UWorld* World, const FString& MapFile);
