// The world's frame with N extra pieces, all kept awake by a push every frame, against Bullet on
// its own stepping copies of the same bodies in the same process.
#include "BenchTable.h"
#include "Engine/CollisionScene.h"
#include "Engine/World.h"
#include "Physics/BulletPhysicsScene.h"
#include "RawBulletWorld.h"

#include <benchmark/benchmark.h>
#include <map>

namespace
{
// The world's frame cost at each number of extra pieces measured so far in this run.
std::map<int64_t, double>& FrameCosts()
{
    static std::map<int64_t, double> Costs;
    return Costs;
}

void BM_WorldTick(benchmark::State& State)
{
    const int64_t Extra = State.range(0);
    FBenchTable Table;
    Table.SpawnPieces(static_cast<int32>(Extra));
    FRawBulletWorld Raw;
    Raw.CopyBodies(Table.GetPhysics().GetDynamicsWorld());
    double WorldSeconds = 0.0;
    double RawSeconds = 0.0;
    int32 Frame = 0;
    const int64 PairsBefore = Table.GetWorld()->GetCollisionScene().GetNumPairTests();
    for (auto _ : State)
    {
        const FClock::time_point WorldStart = FClock::now();
        Table.TickFrame();
        const double World = SecondsSince(WorldStart);
        const FClock::time_point RawStart = FClock::now();
        const FVector Push = FBenchTable::PushOfFrame(Frame++);
        Raw.StepFrame(FBenchTable::FrameSeconds, FBulletPhysicsScene::FixedStepSeconds,
                      btVector3(Push.X, Push.Y, Push.Z));
        RawSeconds += SecondsSince(RawStart);
        WorldSeconds += World;
        State.SetIterationTime(World);
    }
    const double Frames = static_cast<double>(State.iterations());
    const double Cost = WorldSeconds / Frames;
    State.counters["pieces"] = Table.GetNumPieces();
    State.counters["off_table"] = Table.CountPiecesOffTables();
    State.counters["world_ms"] = Cost * 1e3;
    State.counters["raw_ms"] = RawSeconds / Frames * 1e3;
    State.counters["world/raw"] = WorldSeconds / RawSeconds;
    State.counters["pairs_per_piece"] =
        static_cast<double>(Table.GetWorld()->GetCollisionScene().GetNumPairTests() - PairsBefore) / Frames /
        Table.GetNumPieces();
    FrameCosts()[Extra] = Cost;
    if (const auto Half = FrameCosts().find(Extra / 2); Extra % 2 == 0 && Half != FrameCosts().end())
    {
        State.counters["x_per_doubling"] = Cost / Half->second;
    }
}
} // namespace

BENCHMARK(BM_WorldTick)
    ->ArgName("extra")
    ->Arg(100)
    ->Arg(200)
    ->Arg(300)
    ->Arg(600)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(240)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
