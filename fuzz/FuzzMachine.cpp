/*
 * Loads the project settings, then the map they name, then starts play on it; the first step to
 * fail prints its error and ends the start. Begin, Tick and the destructor each open the machine's
 * scope around their work, while the class resolver opens none of its own.
 */
#include "FuzzMachine.h"

#include "Content/StartPlay.h"
#include "Net/NetDriver.h"

#include <cstdio>
#include <cstdlib>

std::filesystem::path FFuzzMachine::ContentRoot()
{
    const char* Root = std::getenv("TESMAR_ROOT");
    // An empty TESMAR_ROOT counts as unset. With TESMAR_ROOT=/srv/game the result is
    // /srv/game/content.
    return std::filesystem::path(Root && *Root ? Root : TESMAR_SOURCE_DIR) / "content";
}

FFuzzMachine::FFuzzMachine(const FString& Name) : Machine(Name), Loader(ContentRoot())
{
}

FFuzzMachine::~FFuzzMachine()
{
    FMachine::FScope Scope(Machine);
    // The driver speaks for the world, so it goes first, on its own machine.
    Driver.reset();
}

std::unique_ptr<FFuzzMachine> FFuzzMachine::Start(const FString& Name, ENetMode NetMode)
{
    // The constructor is private, which rules out std::make_unique. When Begin fails, Started
    // still owns the machine and destroys it on return.
    std::unique_ptr<FFuzzMachine> Started(new FFuzzMachine(Name));
    return Started->Begin(NetMode) ? std::move(Started) : nullptr;
}

bool FFuzzMachine::Begin(ENetMode NetMode)
{
    FMachine::FScope Scope(Machine);
    const TContentResult<const FProjectSettings*> Project = Loader.LoadProject();
    if (!Project)
    {
        std::fprintf(stderr, "%s\n", *Project.GetError().ToString());
        return false;
    }
    const TContentResult<UWorld*> Loaded = Loader.LoadMap(Project.GetValue()->DefaultMap);
    if (!Loaded)
    {
        std::fprintf(stderr, "%s\n", *Loaded.GetError().ToString());
        return false;
    }
    World = Loaded.GetValue();
    const TContentResult<APlayerController*> Player = StartPlay(Loader, World, NetMode);
    if (!Player)
    {
        std::fprintf(stderr, "%s\n", *Player.GetError().ToString());
        return false;
    }
    return true;
}

FClientNetDriver::FClassResolver FFuzzMachine::MakeClassResolver()
{
    // The resolver captures this machine by pointer, so it must not outlive it. A class that fails
    // to load comes back as null and its error is dropped.
    return [this](const FString& ClassPath) -> UClass*
    {
        const TContentResult<UClass*> Class = Loader.FindOrLoadClass(ClassPath);
        return Class ? Class.GetValue() : nullptr;
    };
}

void FFuzzMachine::Tick(float DeltaSeconds)
{
    FMachine::FScope Scope(Machine);
    GEngine->Tick(DeltaSeconds);
    if (Driver)
    {
        Driver->TickNet();
    }
}
