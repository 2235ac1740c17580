/*
 * Creates an engine object inside its own object store and lets a scope make that engine the
 * current GEngine.
 */
#include "Engine/Machine.h"

FMachine::FMachine(const FString& InName) : Name(InName)
{
    FObjectStore::FScope StoreScope(Store);
    UPackage* Transient = CreatePackage("/Engine/Transient");
    Engine = NewObject<UEngine>(Transient, FName("GameEngine"));
}

FMachine::~FMachine()
{
    if (GEngine == Engine)
    {
        GEngine = nullptr;
    }
}

FMachine::FScope::FScope(FMachine& Machine) : StoreScope(Machine.Store), PreviousEngine(GEngine)
{
    GEngine = Machine.Engine;
}

FMachine::FScope::~FScope()
{
    // Putting the earlier engine back lets scopes nest, provided they end in reverse order.
    GEngine = PreviousEngine;
}
