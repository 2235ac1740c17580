#include "Engine/Machine.h"

IMPLEMENT_UCLASS(UEngine, "/Script/Engine");

UEngine* GEngine = nullptr;

void UEngine::RegisterReflection(FClassBuilder&)
{
}

FWorldContext& UEngine::CreateNewWorldContext(EWorldType::Type WorldType)
{
    auto Context = std::make_unique<FWorldContext>();
    Context->WorldType = WorldType;
    return WorldList.Add(std::move(Context));
}

void UEngine::DestroyWorldContext(UWorld* World)
{
    WorldList.RemoveAll([World](const FWorldContext& Context) { return Context.World() == World; });
}

FWorldContext* UEngine::GetWorldContextFromWorld(const UWorld* World) const
{
    for (FWorldContext& Context : WorldList)
    {
        if (Context.World() == World)
        {
            return &Context;
        }
    }
    return nullptr;
}

void UEngine::Tick(float DeltaSeconds)
{
    for (FWorldContext& Context : WorldList)
    {
        if (UWorld* World = Context.World())
        {
            World->Tick(DeltaSeconds);
        }
    }
    GetStore()->CollectGarbage();
}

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
    GEngine = PreviousEngine;
}
