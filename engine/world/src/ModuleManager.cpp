/*
 * Creates modules on demand from registered initialisers and owns them until ShutdownModules. A
 * module has to be registered before LoadModule can create it; otherwise the result is null.
 */
#include "Modules/ModuleManager.h"

FModuleManager& FModuleManager::Get()
{
    static FModuleManager Manager;
    return Manager;
}

void FModuleManager::RegisterStaticallyLinkedModule(FName ModuleName, FInitializeModuleFunc Initializer)
{
    Initializers[ModuleName] = Initializer;
}

TArray<FName> FModuleManager::GetStaticallyLinkedModuleNames() const
{
    TArray<FName> Names;
    for (const auto& [Name, Initializer] : Initializers)
    {
        Names.Add(Name);
    }
    return Names;
}

IModuleInterface* FModuleManager::LoadModule(FName ModuleName)
{
    if (IModuleInterface* Existing = GetModule(ModuleName))
    {
        return Existing;
    }
    const auto Found = Initializers.find(ModuleName);
    if (Found == Initializers.end())
    {
        return nullptr;
    }
    IModuleInterface* Module = Found->second();
    // Stored before StartupModule runs, so a module that is looked up during its own startup is
    // found instead of being created twice.
    Loaded[ModuleName].reset(Module);
    Module->StartupModule();
    return Module;
}

IModuleInterface* FModuleManager::GetModule(FName ModuleName) const
{
    const auto Found = Loaded.find(ModuleName);
    return Found == Loaded.end() ? nullptr : Found->second.get();
}

void FModuleManager::ShutdownModules()
{
    // Every module is shut down before any is destroyed, so one may still reach another while
    // shutting down.
    for (auto& [Name, Module] : Loaded)
    {
        Module->ShutdownModule();
    }
    Loaded.clear();
}
