// One rendered frame of the default map in a 1280 x 720 window (offscreen, llvmpipe where there
// is no GPU): the scene gathered, the world drawn, the HUD drawn, and the GPU finished, so that
// the time is the frame's and not only its submission; and the gathering alone. The argument
// adds that many one-cell pieces above the table.
#include "Engine/EngineLoop.h"
#include "MatchHud.h"
#include "MatchSession.h"
#include "MatchViewPolicy.h"
#include "View/GameView.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>

namespace
{
constexpr float CellSpacing = 110.f;
constexpr int32 Columns = 40;

void SpawnExtraCells(UWorld& World, int32 Count)
{
    UClass* Mono = Cast<UClass>(StaticFindObject(nullptr, nullptr, "/Game/Pieces/BP_Piece_Mono.BP_Piece_Mono"));
    check(Mono);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const FVector Location(2000.f + (Index / Columns - 12) * CellSpacing, (Index % Columns - 20) * CellSpacing,
                               600.f);
        const FTransform Placement(Location);
        World.SpawnActor(Mono, &Placement);
    }
}

// Runs Measure on the default map with State.range(0) extra cells, in a hidden window.
void OnDefaultMap(benchmark::State& State, const std::function<void(UWorld&, APlayerController*, FGameView&)>& Measure)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    FEngineLoop::PreInit();
    FGameView::FOptions Options;
    Options.bHidden = true;
    FString Error;
    std::unique_ptr<FGameView> View = FGameView::Open(Options, Error);
    if (!View)
    {
        State.SkipWithError(*Error);
        return;
    }
    std::FILE* Output = std::fopen("/dev/null", "w");
    FMatchSettings Settings;
    Settings.Output = Output;
    Settings.bAutoPlayer = false;
    const char* Root = std::getenv("TESMAR_ROOT");
    std::unique_ptr<FMatchSession> Session =
        FMatchSession::Start(Settings, std::filesystem::path(Root ? Root : TESMAR_SOURCE_DIR) / "content", Error);
    if (!Session)
    {
        State.SkipWithError(*Error);
        std::fclose(Output);
        return;
    }
    Session->Tick(1.f / 60.f);
    Session->WithWorld(
        [&](UWorld& World, APlayerController* Controller)
        {
            SpawnExtraCells(World, static_cast<int32>(State.range(0)));
            Measure(World, Controller, *View);
        });
    Session.reset();
    std::fclose(Output);
}

void BM_RenderFrame(benchmark::State& State)
{
    const FMatchViewPolicy Policy;
    const FMatchHud Hud;
    OnDefaultMap(State,
                 [&](UWorld& World, APlayerController* Controller, FGameView& View)
                 {
                     // The first frames compile the shaders.
                     for (int32 Warmup = 0; Warmup < 3; ++Warmup)
                     {
                         View.Render(World, Controller, Policy, [&] { Hud.Draw(World); });
                         glFinish();
                     }
                     for (auto _ : State)
                     {
                         View.Render(World, Controller, Policy, [&] { Hud.Draw(World); });
                         glFinish();
                     }
                     State.counters["boxes"] = View.GetRenderer().GetStats().Boxes;
                     State.counters["lines"] = View.GetRenderer().GetStats().Lines;
                     State.counters["draws"] = View.GetRenderer().GetStats().DrawCalls;
                 });
}

// The CPU's share of a frame: walking the world through the view policy.
void BM_GatherScene(benchmark::State& State)
{
    const FMatchViewPolicy Policy;
    OnDefaultMap(State,
                 [&](UWorld& World, APlayerController*, FGameView&)
                 {
                     FViewScene Scene;
                     for (auto _ : State)
                     {
                         Scene.Gather(World, Policy);
                         benchmark::DoNotOptimize(Scene.OpaqueBoxes.GetData());
                     }
                 });
}
// The CPU column counts every thread of the process, llvmpipe's included: the work of a frame,
// which a loaded machine does not inflate as it does the wall time.
BENCHMARK(BM_RenderFrame)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_GatherScene)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);
} // namespace
