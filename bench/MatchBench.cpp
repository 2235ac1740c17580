// A headless match on the default map, standalone with the automatic player, as fast as it runs.
// Each iteration draws another mission seed, so the matches differ: each one's figure is printed
// beside the overall one, to show the spread, with the automatic player's plans given up and the
// game seconds they took, in all.
#include "Engine/EngineLoop.h"
#include "MatchSession.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr float FrameSeconds = 1.f / 60.f;
// The default match plays to its outcome in this much game time.
constexpr int32 MatchFrames = 120 * 60;

void BM_HeadlessMatch(benchmark::State& State)
{
    FEngineLoop::PreInit();
    std::FILE* Quiet = std::fopen("/dev/null", "w");
    double GameSeconds = 0.0;
    double WallSeconds = 0.0;
    int32 Match = 0;
    int32 GivenUp = 0;
    double GivenUpSeconds = 0.0;
    for (auto _ : State)
    {
        FMatchSettings Settings;
        Settings.Output = Quiet;
        FString Error;
        std::unique_ptr<FMatchSession> Session =
            FMatchSession::Start(Settings, std::filesystem::path(TESMAR_SOURCE_DIR) / "content", Error);
        if (!Session)
        {
            State.SkipWithError(*Error);
            break;
        }
        const auto Start = std::chrono::steady_clock::now();
        for (int32 Frame = 0; Frame < MatchFrames; ++Frame)
        {
            Session->Tick(FrameSeconds);
        }
        const double Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        State.SetIterationTime(Wall);
        WallSeconds += Wall;
        GameSeconds += MatchFrames * FrameSeconds;
        State.counters[FString::Printf("match_%d_game_s_per_wall_s", ++Match).ToStdString()] =
            MatchFrames * FrameSeconds / Wall;
        if (const FAutoPlayer* Player = Session->GetAutoPlayer())
        {
            GivenUp += Player->GetGivenUpCount();
            GivenUpSeconds += Player->GetGivenUpSeconds();
        }
    }
    std::fclose(Quiet);
    State.counters["game_s_per_wall_s"] = GameSeconds / WallSeconds;
    State.counters["plans_given_up"] = GivenUp;
    State.counters["given_up_game_s"] = GivenUpSeconds;
}
} // namespace

BENCHMARK(BM_HeadlessMatch)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
