/*
 * Starts and stops the modules; reflected types are processed first so that modules can use them
 * while loading.
 */
#include "Engine/EngineLoop.h"

#include "Modules/ModuleManager.h"
#include "UObject/Reflection.h"

void FEngineLoop::PreInit()
{
    ProcessNewlyLoadedUObjects();
    for (const FName& ModuleName : FModuleManager::Get().GetStaticallyLinkedModuleNames())
    {
        FModuleManager::Get().LoadModule(ModuleName);
    }
}

void FEngineLoop::Exit()
{
    FModuleManager::Get().ShutdownModules();
}
