// FEngineLoop: the start of the engine in a process: registration of every queued type, then the
// statically linked modules in their loading phase.
#pragma once

#include "CoreMinimal.h"

class FEngineLoop
{
public:
    // Safe to call more than once: later calls register only what was queued since.
    static void PreInit();
    static void Exit();
};
