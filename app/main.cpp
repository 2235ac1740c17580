// tesmar: starts the engine with the game module linked in, loads the project's content and plays
// a match on a map for a number of seconds of game time, standalone, as a listen or dedicated
// server, or as a client, printing what happens. With --package it describes a reflected package
// instead.
#include "CommandLine.h"
#include "Engine/EngineLoop.h"
#include "Logging/LogMacros.h"
#include "MatchSession.h"
#include "Misc/App.h"
#include "Modules/ModuleManager.h"
#include "PackageReport.h"
#include "UObject/CoreUObject.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

DEFINE_LOG_CATEGORY_STATIC(LogTesmar, Log, All);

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
        UE_LOG(LogTesmar, Error, "no package %s", *PackageName);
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

ENetMode ParseNetMode(const std::string& Name)
{
    if (Name == "listen")
    {
        return NM_ListenServer;
    }
    if (Name == "dedicated")
    {
        return NM_DedicatedServer;
    }
    return Name == "client" ? NM_Client : NM_Standalone;
}

int PlayMatch(const FCommandLineOptions& Options)
{
    FMatchSettings Settings;
    Settings.MapName = FString(Options.MapName);
    Settings.NetMode = ParseNetMode(Options.NetMode);
    Settings.Address = FString(Options.Address);
    Settings.Port = Options.Port;
    FString Error;
    std::unique_ptr<FMatchSession> Session = FMatchSession::Start(Settings, ContentRoot(), Error);
    if (!Session)
    {
        UE_LOG(LogTesmar, Error, "%s", *Error);
        return 1;
    }
    std::printf("Playing %s for %.2f s at %.0f frames a second\n", Options.NetMode.c_str(), Options.Seconds,
                1.f / FrameSeconds);
    // Machines on a network share the wall clock's pace; a standalone game runs as fast as it can.
    const bool bRealTime = Settings.NetMode != NM_Standalone;
    const auto Frame =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(FrameSeconds));
    auto NextFrame = std::chrono::steady_clock::now();
    const int64 Frames = std::llround(Options.Seconds / FrameSeconds);
    for (int64 Index = 0; Index < Frames && !Session->HasEnded(); ++Index)
    {
        Session->Tick(FrameSeconds);
        if (bRealTime)
        {
            NextFrame += Frame;
            std::this_thread::sleep_until(NextFrame);
        }
    }
    Session->PrintSummary();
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
    if (const std::optional<ELogVerbosity::Type> Verbosity = ParseLogVerbosity(Options->LogLevel))
    {
        FLogCategoryBase::SetGlobalVerbosity(*Verbosity);
    }
    FEngineLoop::PreInit();
    PrintStartup();
    const int Result = Options->PackageName ? PrintPackage(FString(*Options->PackageName)) : PlayMatch(*Options);
    FEngineLoop::Exit();
    return Result;
}
