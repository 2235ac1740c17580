// Destroys what a failed load made, so that nothing of it stays findable or runs.
#pragma once

#include <initializer_list>

class UObject;
class UWorld;

void DiscardObjects(std::initializer_list<UObject*> Objects);
// The world with its actors and its package.
void DiscardWorld(UWorld* World);
