// FFuzzMachine: one machine with the project's content loaded and its default map playing in a
// net mode, as tesmar starts one, with the network driver a caller gives it. The fuzz targets
// and the corpus capture build their servers and clients on it.
#pragma once

#include "Content/ContentLoader.h"
#include "Engine/Machine.h"
#include "Net/ClientNetDriver.h"

#include <filesystem>
#include <memory>

class FNetDriver;

class FFuzzMachine
{
public:
    // The content folder: under TESMAR_ROOT when it is set, else in the source tree of this build.
    static std::filesystem::path ContentRoot();

    // The machine playing, or none (the reason printed) when the content did not load.
    static std::unique_ptr<FFuzzMachine> Start(const FString& Name, ENetMode NetMode);
    ~FFuzzMachine();
    FFuzzMachine(const FFuzzMachine&) = delete;
    FFuzzMachine& operator=(const FFuzzMachine&) = delete;

    FMachine& GetMachine() { return Machine; }
    UWorld* GetWorld() const { return World; }
    // Made with this machine's scope open.
    void SetDriver(std::unique_ptr<FNetDriver> InDriver) { Driver = std::move(InDriver); }
    // Classes of replicated actors, found or loaded by this machine's content loader.
    FClientNetDriver::FClassResolver MakeClassResolver();
    // One frame on this machine: the engine's tick, then the network's.
    void Tick(float DeltaSeconds);

private:
    explicit FFuzzMachine(const FString& Name);
    bool Begin(ENetMode NetMode);

    FMachine Machine;
    FContentLoader Loader;
    UWorld* World = nullptr;
    std::unique_ptr<FNetDriver> Driver;
};
