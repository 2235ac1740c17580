// Spawning N pieces into a world that already holds N, against Bullet on its own adding copies of
// the same bodies. Each figure is the median over the iterations, the same statistic at every N,
// so that one iteration slowed by the machine's other work moves it little.
#include "BenchTable.h"
#include "Engine/World.h"
#include "Physics/BulletPhysicsScene.h"
#include "RawBulletWorld.h"

#include <benchmark/benchmark.h>
#include <map>
#include <vector>

namespace
{
std::map<int64_t, double>& PieceCosts()
{
    static std::map<int64_t, double> Costs;
    return Costs;
}

void BM_SpawnPieces(benchmark::State& State)
{
    const int32 Count = static_cast<int32>(State.range(0));
    FBenchTable Table;
    Table.SpawnPieces(Count);
    const btDiscreteDynamicsWorld& Source = Table.GetPhysics().GetDynamicsWorld();
    FRawBulletWorld Raw;
    Raw.CopyBodies(Source);
    const int32 RawBefore = Raw.GetNumBodies();
    std::vector<double> SpawnSeconds;
    std::vector<double> RawSeconds;
    for (auto _ : State)
    {
        const int32 ObjectsBefore = Source.getNumCollisionObjects();
        const FClock::time_point SpawnStart = FClock::now();
        const TArray<AActor*> Spawned = Table.SpawnPieces(Count);
        // The bodies are built before the next step: that is part of spawning.
        benchmark::DoNotOptimize(Table.GetPhysics().GetNumBodies());
        SpawnSeconds.push_back(SecondsSince(SpawnStart));
        const FClock::time_point RawStart = FClock::now();
        Raw.CopyBodies(Source, ObjectsBefore);
        RawSeconds.push_back(SecondsSince(RawStart));
        State.SetIterationTime(SpawnSeconds.back());
        Table.DestroyLastPieces(Spawned);
        // Their bodies leave Bullet now, not inside the next spawn's time.
        benchmark::DoNotOptimize(Table.GetPhysics().GetNumBodies());
        Raw.RemoveBodiesFrom(RawBefore);
    }
    const double PerPiece = Median(SpawnSeconds) / Count;
    const double RawPerPiece = Median(RawSeconds) / Count;
    State.counters["us_per_piece"] = PerPiece * 1e6;
    State.counters["raw_us_per_piece"] = RawPerPiece * 1e6;
    State.counters["world/raw"] = PerPiece / RawPerPiece;
    PieceCosts()[Count] = PerPiece;
    if (const auto Smallest = PieceCosts().begin(); Smallest->first != Count)
    {
        State.counters["x_vs_" + std::to_string(Smallest->first)] = PerPiece / Smallest->second;
    }
}

// Every case spawns as many pieces in all, so that what grows with every piece ever spawned (the
// name table keeps each piece's tags) has grown alike in each, and each case's median covers as
// long a stretch of the machine's time.
const bool SpawnCasesRegistered = []
{
    constexpr int32 PiecesPerCase = 21000;
    for (const int32 Count : {100, 300, 1000})
    {
        benchmark::RegisterBenchmark("BM_SpawnPieces", BM_SpawnPieces)
            ->ArgName("n")
            ->Arg(Count)
            ->Iterations(PiecesPerCase / Count)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();
} // namespace
