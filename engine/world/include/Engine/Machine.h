// FMachine: one engine instance ("machine": a server or a client) with its own objects, engine,
// world contexts and lookup by path. Several machines live in one process; code runs on the
// machine whose scope is open, so static lookups (GEngine, FindObject) resolve there.
#pragma once

#include "Engine/Engine.h"

#include <memory>

class FMachine
{
public:
    explicit FMachine(const FString& InName);
    ~FMachine();
    FMachine(const FMachine&) = delete;
    FMachine& operator=(const FMachine&) = delete;

    const FString& GetName() const { return Name; }
    UEngine* GetEngine() const { return Engine; }
    FObjectStore& GetStore() { return Store; }

    class FScope
    {
    public:
        explicit FScope(FMachine& Machine);
        ~FScope();
        FScope(const FScope&) = delete;
        FScope& operator=(const FScope&) = delete;

    private:
        FObjectStore::FScope StoreScope;
        UEngine* PreviousEngine;
    };

private:
    FString Name;
    FObjectStore Store;
    UEngine* Engine = nullptr;
};
