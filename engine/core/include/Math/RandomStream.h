// FRandomStream: the engine's seeded linear congruential generator. Results agree bit for bit on
// every machine: the state advances as state * 196314165 + 907633515 (mod 2^32), and a fraction
// is the top 23 bits of the state as a float in [0, 1).
#pragma once

#include "CoreTypes.h"

class FRandomStream
{
public:
    FRandomStream() = default;
    explicit FRandomStream(int32 InSeed) { Initialize(InSeed); }

    void Initialize(int32 InSeed)
    {
        InitialSeed = InSeed;
        Seed = static_cast<uint32>(InSeed);
    }
    int32 GetInitialSeed() const { return InitialSeed; }
    uint32 GetCurrentSeed() const { return Seed; }

    float GetFraction();
    // An index below N: trunc(fraction * N) in single precision; 0 when N is 0 or less.
    int32 RandHelper(int32 N);
    int32 RandRange(int32 Min, int32 Max) { return Min + RandHelper(Max - Min + 1); }

private:
    int32 InitialSeed = 0;
    uint32 Seed = 0;
};
