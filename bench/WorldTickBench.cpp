// The world's frame with N and with 2N extra pieces, all kept awake by a push every frame, each
// against Bullet on its own stepping copies of the same bodies in the same process. The two
// worlds and their copies take their frames in turn, so that the machine's other work weighs on N
// and 2N alike, and the figures are medians over the frames (world/raw the median of each frame's
// own ratio, its raw step right after it), so that the frames it slowed move them little.
#include "BenchTable.h"
#include "Engine/CollisionScene.h"
#include "Engine/World.h"
#include "Physics/BulletPhysicsScene.h"
#include "RawBulletWorld.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace
{
// One world with its raw copy, and the time each of its frames took.
class FMeasuredWorld
{
public:
    explicit FMeasuredWorld(int32 Extra)
    {
        Table.SpawnPieces(Extra);
        Raw.CopyBodies(Table.GetPhysics().GetDynamicsWorld());
        PairsBefore = Table.GetWorld()->GetCollisionScene().GetNumPairTests();
    }

    // Returns the world's time for the frame.
    double StepFrame()
    {
        const FClock::time_point WorldStart = FClock::now();
        Table.TickFrame();
        const double World = SecondsSince(WorldStart);
        const FClock::time_point RawStart = FClock::now();
        const FVector Push = FBenchTable::PushOfFrame(Frame++);
        Raw.StepFrame(FBenchTable::FrameSeconds, FBulletPhysicsScene::FixedStepSeconds,
                      btVector3(Push.X, Push.Y, Push.Z));
        const double RawStep = SecondsSince(RawStart);
        WorldSeconds.push_back(World);
        RawSeconds.push_back(RawStep);
        Ratios.push_back(World / RawStep);
        return World;
    }

    double WorldCost() const { return Median(WorldSeconds); }
    double RawCost() const { return Median(RawSeconds); }

    void Report(benchmark::State& State, const std::string& Suffix) const
    {
        State.counters["pieces" + Suffix] = Table.GetNumPieces();
        State.counters["world_ms" + Suffix] = WorldCost() * 1e3;
        State.counters["raw_ms" + Suffix] = RawCost() * 1e3;
        State.counters["world/raw" + Suffix] = Median(Ratios);
        const int64 Pairs = Table.GetWorld()->GetCollisionScene().GetNumPairTests() - PairsBefore;
        State.counters["pairs_per_piece" + Suffix] =
            static_cast<double>(Pairs) / static_cast<double>(Frame) / Table.GetNumPieces();
        State.counters["off_table" + Suffix] = Table.CountPiecesOffTables();
    }

private:
    FBenchTable Table;
    FRawBulletWorld Raw;
    int64 PairsBefore = 0;
    int32 Frame = 0;
    std::vector<double> WorldSeconds;
    std::vector<double> RawSeconds;
    std::vector<double> Ratios;
};

void BM_WorldTick(benchmark::State& State)
{
    const int32 Extra = static_cast<int32>(State.range(0));
    FMeasuredWorld Single(Extra);
    FMeasuredWorld Double(2 * Extra);
    for (auto _ : State)
    {
        State.SetIterationTime(Single.StepFrame());
        Double.StepFrame();
    }
    Single.Report(State, "");
    Double.Report(State, "_at_2n");
    State.counters["x_per_doubling"] = Double.WorldCost() / Single.WorldCost();
    State.counters["raw_x_per_doubling"] = Double.RawCost() / Single.RawCost();
}
} // namespace

BENCHMARK(BM_WorldTick)
    ->ArgName("extra")
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Iterations(240)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
