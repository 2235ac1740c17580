// FBenchTable: the project's default map, started in a net mode (standalone unless told) on a
// machine of its own, with extra pieces of the map's own classes. Every call opens the machine's
// scope itself.
#pragma once

#include "Content/ContentLoader.h"
#include "Engine/EngineTypes.h"
#include "Engine/Machine.h"

#include <algorithm>
#include <chrono>
#include <vector>

class AActor;
class FBulletPhysicsScene;
class UWorld;

using FClock = std::chrono::steady_clock;

inline double SecondsSince(FClock::time_point Start)
{
    return std::chrono::duration<double>(FClock::now() - Start).count();
}

// The middle value (the mean of the two middle ones for an even count); Values must not be empty.
inline double Median(std::vector<double> Values)
{
    const auto Middle = Values.begin() + static_cast<std::ptrdiff_t>(Values.size() / 2);
    std::nth_element(Values.begin(), Middle, Values.end());
    if (Values.size() % 2 == 1)
    {
        return *Middle;
    }
    return (*Middle + *std::max_element(Values.begin(), Middle)) / 2.0;
}

class FBenchTable
{
public:
    static constexpr float FrameSeconds = 1.f / 60.f;
    // The push that keeps every piece awake, in cm/s^2, its direction turning each frame.
    static constexpr float PushAcceleration = 150.f;

    explicit FBenchTable(ENetMode NetMode = NM_Standalone);
    ~FBenchTable();
    FBenchTable(const FBenchTable&) = delete;
    FBenchTable& operator=(const FBenchTable&) = delete;

    FMachine& GetMachine() { return Machine; }
    UWorld* GetWorld() const { return World; }
    const FBulletPhysicsScene& GetPhysics() const;
    // Spawns Count pieces, the map's piece classes in turn, each on a table.
    TArray<AActor*> SpawnPieces(int32 Count);
    // Destroys the pieces spawned last, freeing their places for the next ones.
    void DestroyLastPieces(const TArray<AActor*>& Doomed);
    int32 GetNumPieces() const { return Pieces.Num(); }
    // The pieces whose root is no longer over a table's top: the layout's frames keep this at 0.
    int32 CountPiecesOffTables() const;
    // One frame: a push on every piece, then the world's tick.
    void TickFrame();
    // The push of the given frame, as an acceleration in metres per second squared.
    static FVector PushOfFrame(int32 Frame);

private:
    FMachine Machine;
    FContentLoader Loader;
    UWorld* World = nullptr;
    UClass* TableClass = nullptr;
    TArray<UClass*> PieceClasses;
    TArray<AActor*> Pieces;
    // The centre of every table, the map's first.
    TArray<FVector> Tables;
    int32 NextSlot = 0;
    int32 NumTables = 0;
    int32 Frame = 0;
};
