// FPlatformMisc: what the engine asks of the processor beyond plain C++.
#pragma once

#include "CoreTypes.h"

struct FPlatformMisc
{
    static constexpr int32 CacheLineSize = 64;

    // Starts loading the cache lines of NumBytes at Ptr without waiting for them: a loop that is
    // about to visit objects scattered over the heap asks for them all first, so that their misses
    // overlap instead of following one another.
    static void PrefetchBlock(const void* Ptr, int32 NumBytes = 1)
    {
        const char* Bytes = static_cast<const char*>(Ptr);
        for (int32 Offset = 0; Offset < NumBytes; Offset += CacheLineSize)
        {
            __builtin_prefetch(Bytes + Offset);
        }
    }
};
