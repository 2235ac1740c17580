// tesmar: starts the engine with the game module linked in, loads the project's content and plays
// a match on a map for a number of seconds of game time, standalone, as a listen or dedicated
// server, or as a client, printing what happens; in a window where there is a display, else
// headless. With --package it describes a reflected package instead.
#include "CommandLine.h"
#include "Engine/EngineLoop.h"
#include "MatchHud.h"
#include "MatchSession.h"
#include "MatchViewPolicy.h"
#include "Misc/App.h"
#include "Modules/ModuleManager.h"
#include "PackageReport.h"
#include "TesmarLog.h"
#include "UObject/CoreUObject.h"
#include "View/GameView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <thread>

namespace
{
constexpr float FrameSeconds = 1.f / 60.f;
// A headless run goes on this long once the outcome is decided, so that what follows it is seen.
constexpr float SecondsAfterOutcome = 3.f;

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
        return ExitRuntimeError;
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

// Without a project file the content root is likely the wrong one: say where it came from.
void ExplainContentRoot()
{
    std::error_code Error;
    if (std::filesystem::exists(ContentRoot() / "Tesmar.project.json", Error))
    {
        return;
    }
    const char* Root = std::getenv("TESMAR_ROOT");
    if (Root && *Root)
    {
        UE_LOG(LogTesmar, Display, "the content is read from $TESMAR_ROOT/content, and TESMAR_ROOT is %s", Root);
        return;
    }
    UE_LOG(LogTesmar, Display,
           "the content is read from the source tree this program was built from (%s/content); set TESMAR_ROOT to "
           "the folder that holds content/ to read it from elsewhere",
           TESMAR_SOURCE_DIR);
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

// Machines on a network share the wall clock's pace; a standalone game runs as fast as it can.
void PlayHeadless(FMatchSession& Session, const FCommandLineOptions& Options, bool bRealTime)
{
    const auto Frame =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(FrameSeconds));
    auto NextFrame = std::chrono::steady_clock::now();
    const int64 Frames = std::llround(Options.Seconds / FrameSeconds);
    for (int64 Index = 0; Index < Frames && !Session.HasEnded() && !Session.IsDecidedFor(SecondsAfterOutcome); ++Index)
    {
        Session.Tick(FrameSeconds);
        if (bRealTime)
        {
            NextFrame += Frame;
            std::this_thread::sleep_until(NextFrame);
        }
    }
}

void RenderFrame(FMatchSession& Session, FGameView& View, const FMatchViewPolicy& Policy, const FMatchHud& Hud)
{
    Session.WithWorld([&](UWorld& World, APlayerController* Controller)
                      { View.Render(World, Controller, Policy, [&] { Hud.Draw(World); }); });
}

// A window plays in real time: the game ticks at its fixed rate as the wall clock allows (a few
// ticks at most per frame, so that a stall is not caught up at once), and each frame shows the
// latest tick, paced by the display or else by the tick rate. False when the screenshot fails.
bool PlayInWindow(FMatchSession& Session, FGameView& View, const FCommandLineOptions& Options)
{
    using FClock = std::chrono::steady_clock;
    constexpr int32 MaxTicksPerFrame = 5;
    constexpr double MaxCatchUpSeconds = 0.25;
    const FMatchViewPolicy Policy;
    const FMatchHud Hud;
    const int64 Frames =
        Options.bSecondsGiven ? std::llround(Options.Seconds / FrameSeconds) : std::numeric_limits<int64>::max();
    int64 Ticked = 0;
    double Pending = 0.0;
    auto Last = FClock::now();
    bool bPlaying = true;
    while (bPlaying && Ticked < Frames && !Session.HasEnded())
    {
        Session.WithWorld([&](UWorld&, APlayerController* Controller) { bPlaying = View.PumpEvents(Controller); });
        const auto Now = FClock::now();
        Pending += std::min(std::chrono::duration<double>(Now - Last).count(), MaxCatchUpSeconds);
        Last = Now;
        for (int32 Tick = 0; Tick < MaxTicksPerFrame && Pending >= FrameSeconds && Ticked < Frames; ++Tick)
        {
            Session.Tick(FrameSeconds);
            Pending -= FrameSeconds;
            ++Ticked;
        }
        RenderFrame(Session, View, Policy, Hud);
        View.Present();
        if (!View.GetWindow().IsPacedByDisplay())
        {
            std::this_thread::sleep_until(Last + std::chrono::duration_cast<FClock::duration>(
                                                     std::chrono::duration<double>(FrameSeconds - Pending)));
        }
    }
    if (!Options.ScreenshotPath)
    {
        return true;
    }
    RenderFrame(Session, View, Policy, Hud);
    FString Error;
    if (!View.SaveScreenshot(FString(*Options.ScreenshotPath), Error))
    {
        UE_LOG(LogTesmar, Error, "%s", *Error);
        return false;
    }
    std::printf("Screenshot: %s\n", Options.ScreenshotPath->c_str());
    return true;
}

// The window, when this run has one. Without a display (or without OpenGL 3.3) a run that did
// not ask for the window by --auto or --screenshot says so and plays headless.
bool OpenView(const FCommandLineOptions& Options, std::unique_ptr<FGameView>& OutView)
{
    // A dedicated server has no player to show anything to.
    if (Options.bHeadless || Options.NetMode == "dedicated")
    {
        return true;
    }
    const bool bAskedForWindow = Options.bAuto || Options.ScreenshotPath.has_value();
    FGameView::FOptions ViewOptions;
    ViewOptions.bPlayerInput = !Options.bAuto;
    FString Error;
    OutView = FGameView::Open(ViewOptions, Error);
    if (OutView)
    {
        return true;
    }
    if (bAskedForWindow)
    {
        UE_LOG(LogTesmar, Error, "%s", *Error);
        return false;
    }
    UE_LOG(LogTesmar, Warning, "%s; playing headless", *Error);
    return true;
}

int PlayMatch(const FCommandLineOptions& Options)
{
    std::unique_ptr<FGameView> View;
    if (!OpenView(Options, View))
    {
        return ExitRuntimeError;
    }
    FMatchSettings Settings;
    Settings.MapName = FString(Options.MapName);
    Settings.NetMode = ParseNetMode(Options.NetMode);
    Settings.Address = FString(Options.Address);
    Settings.Port = Options.Port;
    Settings.bAutoPlayer = !View || Options.bAuto;
    Settings.ConnectTimeoutSeconds = Options.ConnectTimeoutSeconds;
    FString Error;
    std::unique_ptr<FMatchSession> Session = FMatchSession::Start(Settings, ContentRoot(), Error);
    if (!Session)
    {
        UE_LOG(LogTesmar, Error, "%s", *Error);
        ExplainContentRoot();
        return ExitRuntimeError;
    }
    if (View && !Options.bSecondsGiven)
    {
        std::printf("Playing %s in a window at %.0f frames a second until it is closed\n", Options.NetMode.c_str(),
                    1.f / FrameSeconds);
    }
    else
    {
        std::printf("Playing %s for %.2f s at %.0f frames a second%s\n", Options.NetMode.c_str(), Options.Seconds,
                    1.f / FrameSeconds, View ? " in a window" : "");
    }
    bool bSaved = true;
    if (View)
    {
        bSaved = PlayInWindow(*Session, *View, Options);
    }
    else
    {
        PlayHeadless(*Session, Options, Settings.NetMode != NM_Standalone);
    }
    Session->PrintSummary();
    if (!Session->GetFailure().IsEmpty())
    {
        UE_LOG(LogTesmar, Error, "%s", *Session->GetFailure());
        return ExitRuntimeError;
    }
    return bSaved ? 0 : ExitRuntimeError;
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
