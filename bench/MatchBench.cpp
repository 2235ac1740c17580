// A headless match on the default map, standalone with the automatic player, as fast as it runs.
// Each iteration draws another mission seed, so the matches differ: each one's figure is printed
// beside the overall one, to show the spread, with the automatic player's plans given up and the
// game seconds they took, in all. The seeded case plays one match for each of a row of rand seeds,
// the same matches in every process, and prints the slowest beside the overall figure.
#include "Engine/EngineLoop.h"
#include "MatchSession.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace
{
constexpr float FrameSeconds = 1.f / 60.f;
// The default match plays to its outcome in this much game time.
constexpr int32 MatchFrames = 120 * 60;
constexpr double MatchSeconds = MatchFrames * FrameSeconds;
constexpr int32 SeededMatches = 20;

struct FMatchTotals
{
    double WallSeconds = 0.0;
    int32 Matches = 0;
    int32 GivenUp = 0;
    double GivenUpSeconds = 0.0;

    void Report(benchmark::State& State) const
    {
        State.counters["game_s_per_wall_s"] = Matches * MatchSeconds / WallSeconds;
        State.counters["plans_given_up"] = GivenUp;
        State.counters["given_up_game_s"] = GivenUpSeconds;
    }
};

// Plays one match and returns its wall time, or none when it could not start.
std::optional<double> PlayMatch(benchmark::State& State, std::FILE* Quiet, FMatchTotals& Totals)
{
    FMatchSettings Settings;
    Settings.Output = Quiet;
    FString Error;
    std::unique_ptr<FMatchSession> Session =
        FMatchSession::Start(Settings, std::filesystem::path(TESMAR_SOURCE_DIR) / "content", Error);
    if (!Session)
    {
        State.SkipWithError(*Error);
        return std::nullopt;
    }
    const auto Start = std::chrono::steady_clock::now();
    for (int32 Frame = 0; Frame < MatchFrames; ++Frame)
    {
        Session->Tick(FrameSeconds);
    }
    const double Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    Totals.WallSeconds += Wall;
    ++Totals.Matches;
    if (const FAutoPlayer* Player = Session->GetAutoPlayer())
    {
        Totals.GivenUp += Player->GetGivenUpCount();
        Totals.GivenUpSeconds += Player->GetGivenUpSeconds();
    }
    return Wall;
}

void BM_HeadlessMatch(benchmark::State& State)
{
    FEngineLoop::PreInit();
    std::FILE* Quiet = std::fopen("/dev/null", "w");
    FMatchTotals Totals;
    for (auto _ : State)
    {
        const std::optional<double> Wall = PlayMatch(State, Quiet, Totals);
        if (!Wall)
        {
            break;
        }
        State.SetIterationTime(*Wall);
        State.counters[FString::Printf("match_%d_game_s_per_wall_s", Totals.Matches).ToStdString()] =
            MatchSeconds / *Wall;
    }
    std::fclose(Quiet);
    Totals.Report(State);
}

void BM_HeadlessMatchesBySeed(benchmark::State& State)
{
    FEngineLoop::PreInit();
    std::FILE* Quiet = std::fopen("/dev/null", "w");
    FMatchTotals Totals;
    double Slowest = 0.0;
    for (auto _ : State)
    {
        double Wall = 0.0;
        for (int32 Seed = 1; Seed <= SeededMatches; ++Seed)
        {
            std::srand(Seed);
            const std::optional<double> MatchWall = PlayMatch(State, Quiet, Totals);
            if (!MatchWall)
            {
                break;
            }
            Wall += *MatchWall;
            Slowest = std::max(Slowest, *MatchWall);
        }
        State.SetIterationTime(Wall);
    }
    std::fclose(Quiet);
    Totals.Report(State);
    State.counters["slowest_match_game_s_per_wall_s"] = MatchSeconds / Slowest;
}
} // namespace

BENCHMARK(BM_HeadlessMatch)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMatchesBySeed)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
