// Modules: a module registers itself with the module manager at static initialisation; the
// engine starts the registered modules in their loading phase and shuts them down at exit.
#pragma once

#include "CoreMinimal.h"

#include <map>
#include <memory>

class IModuleInterface
{
public:
    virtual ~IModuleInterface() = default;
    virtual void StartupModule() {}
    virtual void ShutdownModule() {}
    virtual bool IsGameModule() const { return false; }
};

class FDefaultModuleImpl : public IModuleInterface
{
};

class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
    bool IsGameModule() const override { return true; }
};

class FModuleManager
{
public:
    using FInitializeModuleFunc = IModuleInterface* (*)();

    static FModuleManager& Get();
    void RegisterStaticallyLinkedModule(FName ModuleName, FInitializeModuleFunc Initializer);
    bool IsStaticallyLinked(FName ModuleName) const { return Initializers.count(ModuleName) != 0; }
    TArray<FName> GetStaticallyLinkedModuleNames() const;
    // Creates and starts a statically linked module once; none when it is not registered.
    IModuleInterface* LoadModule(FName ModuleName);
    IModuleInterface* GetModule(FName ModuleName) const;
    void ShutdownModules();

private:
    std::map<FName, FInitializeModuleFunc> Initializers;
    std::map<FName, std::unique_ptr<IModuleInterface>> Loaded;
};

// In the primary game module: names the project and registers the module, both at static
// initialisation.
#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName)                                           \
    static IModuleInterface* InitializeModule()                                                                        \
    {                                                                                                                  \
        return new ModuleImplClass();                                                                                  \
    }                                                                                                                  \
    static const bool ModuleName##_Registered = []                                                                     \
    {                                                                                                                  \
        FApp::SetProjectName(GameName);                                                                                \
        FModuleManager::Get().RegisterStaticallyLinkedModule(FName(#ModuleName), &InitializeModule);                   \
        return true;                                                                                                   \
    }()
