// tesmar: starts the engine with the game module linked in, loads the project's content and plays
// a standalone match on a map for a number of seconds of game time, printing what happens. With
// --package it describes a reflected package instead.
#include "AutoPlayer.h"
#include "CommandLine.h"
#include "Content/StartPlay.h"
#include "Engine/EngineLoop.h"
#include "Engine/Machine.h"
#include "MatchReporter.h"
#include "Misc/App.h"
#include "Modules/ModuleManager.h"
#include "PackageReport.h"
#include "UObject/CoreUObject.h"
#include "WorldSettingsReport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr float FrameSeconds = 1.f / 60.f;

void PrintStartup()
{
    std::printf("Project: %s\n", *FApp::GetProjectName());
    for (const FName& ModuleName : FModuleManager::Get().GetStaticallyLinkedModuleNames())
    {
        const IModuleInterface* Module = FModuleManager::Get().GetModule(ModuleName);
        std::printf("Module: %s (statically linked%s%s)\n", *ModuleName.ToString(),
                    Module && Module->IsGameModule() ? ", game module" : "", Module ? ", loaded" : "");
    }
}

int PrintPackage(const FString& PackageName)
{
    const UPackage* Package = FindObject<UPackage>(nullptr, PackageName);
    if (!Package)
    {
        std::fprintf(stderr, "tesmar: no package %s\n", *PackageName);
        return 1;
    }
    const TArray<FString> Lines = DescribePackage(Package);
    std::printf("Package %s: %d types\n", *PackageName, Lines.Num());
    for (const FString& Line : Lines)
    {
        std::printf("  %s\n", *Line);
    }
    return 0;
}

// The content folder: under TESMAR_ROOT when it is set, else in the source tree of this build.
std::filesystem::path ContentRoot()
{
    const char* Root = std::getenv("TESMAR_ROOT");
    return std::filesystem::path(Root && *Root ? Root : TESMAR_SOURCE_DIR) / "content";
}

int ContentFailure(const FContentError& Error)
{
    std::fprintf(stderr, "tesmar: %s\n", *Error.ToString());
    return 1;
}

int PlayStandalone(const FCommandLineOptions& Options)
{
    FMachine Machine("Standalone");
    FMachine::FScope Scope(Machine);
    FContentLoader Loader(ContentRoot());
    const TContentResult<const FProjectSettings*> Project = Loader.LoadProject();
    if (!Project)
    {
        return ContentFailure(Project.GetError());
    }
    const FString MapName = Options.MapName.empty() ? Project.GetValue()->DefaultMap : FString(Options.MapName);
    const TContentResult<UWorld*> World = Loader.LoadMap(MapName);
    if (!World)
    {
        return ContentFailure(World.GetError());
    }
    std::printf("Map: %s\n", *MapName);
    for (const FString& Line : DescribeWorldSettings(World.GetValue()))
    {
        std::printf("%s\n", *Line);
    }
    const TContentResult<APlayerController*> Player = StartPlay(Loader, World.GetValue());
    if (!Player)
    {
        return ContentFailure(Player.GetError());
    }
    std::printf("Playing standalone for %.2f s at %.0f frames a second\n", Options.Seconds, 1.f / FrameSeconds);
    FAutoPlayer AutoPlayer(Player.GetValue(), stdout);
    FMatchReporter Reporter(World.GetValue(), stdout);
    Reporter.Observe();
    const int64 Frames = std::llround(Options.Seconds / FrameSeconds);
    for (int64 Frame = 0; Frame < Frames; ++Frame)
    {
        AutoPlayer.BeforeTick(FrameSeconds);
        GEngine->Tick(FrameSeconds);
        Reporter.Observe();
    }
    Reporter.PrintSummary();
    std::printf("Auto player: %d sacrifices, %d merges\n", AutoPlayer.GetSacrificeCount(), AutoPlayer.GetMergeCount());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    int ExitCode = 0;
    const std::optional<FCommandLineOptions> Options = ParseCommandLine(argc, argv, ExitCode);
    if (!Options)
    {
        return ExitCode;
    }
    if (!Options->PackageName && Options->NetMode != "standalone")
    {
        std::fprintf(stderr, "tesmar: net mode %s is not supported yet; only standalone plays\n",
                     Options->NetMode.c_str());
        return 2;
    }
    FEngineLoop::PreInit();
    PrintStartup();
    const int Result = Options->PackageName ? PrintPackage(FString(*Options->PackageName)) : PlayStandalone(*Options);
    FEngineLoop::Exit();
    return Result;
}
