// Spawning N pieces into a world that already holds N, against Bullet on its own adding copies of
// the same bodies.
#include "BenchTable.h"
#include "Engine/World.h"
#include "Physics/BulletPhysicsScene.h"
#include "RawBulletWorld.h"

#include <benchmark/benchmark.h>
#include <map>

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
    double SpawnSeconds = 0.0;
    double RawSeconds = 0.0;
    for (auto _ : State)
    {
        const int32 ObjectsBefore = Source.getNumCollisionObjects();
        const FClock::time_point SpawnStart = FClock::now();
        const TArray<AActor*> Spawned = Table.SpawnPieces(Count);
        // The bodies are built before the next step: that is part of spawning.
        benchmark::DoNotOptimize(Table.GetPhysics().GetNumBodies());
        const double Spawn = SecondsSince(SpawnStart);
        const FClock::time_point RawStart = FClock::now();
        Raw.CopyBodies(Source, ObjectsBefore);
        RawSeconds += SecondsSince(RawStart);
        SpawnSeconds += Spawn;
        State.SetIterationTime(Spawn);
        Table.DestroyLastPieces(Spawned);
        Raw.RemoveBodiesFrom(RawBefore);
    }
    const double Pieces = static_cast<double>(State.iterations()) * Count;
    const double PerPiece = SpawnSeconds / Pieces;
    State.counters["us_per_piece"] = PerPiece * 1e6;
    State.counters["raw_us_per_piece"] = RawSeconds / Pieces * 1e6;
    State.counters["world/raw"] = SpawnSeconds / RawSeconds;
    PieceCosts()[Count] = PerPiece;
    if (const auto Smallest = PieceCosts().begin(); Smallest->first != Count)
    {
        State.counters["x_vs_" + std::to_string(Smallest->first)] = PerPiece / Smallest->second;
    }
}
} // namespace

BENCHMARK(BM_SpawnPieces)
    ->ArgName("n")
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
