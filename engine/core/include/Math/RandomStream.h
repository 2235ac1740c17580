// FRandomStream: the engine's seeded linear congruential generator. Results agree bit for bit on
// every machine: the state advances as state * 196314165 + 907633515 (mod 2^32), and a fraction
// is the top 23 bits of the state as a float in [0, 1).
#pragma once

#include "CoreTypes.h"

class FRandomStream
{
public:
    FRandomStream() = default;
    explicit FRandomStream(int32 InSeed) : Seed(static_cast<uint32>(InSeed)) {}

    uint32 GetCurrentSeed() const { return Seed; }

    float GetFraction();
    // An index below N: trunc(fraction * N) in single precision; 0 when N is 0 or less.
    int32 RandHelper(int32 N);

private:
    uint32 Seed = 0;
};
