// FSettleQueue: the components waiting for their overlaps to settle, first marked first, each with
// the serial it was queued under. A ring over one array that only grows: once it has held the most
// components ever waiting at once, marking and settling allocate nothing.
#pragma once

#include "Containers/Array.h"

class FSettleQueue
{
public:
    struct FEntry
    {
        int32 Index = INDEX_NONE;
        uint64 Serial = 0;
    };

    int32 Num() const { return Count; }
    bool IsEmpty() const { return Count == 0; }
    // The entry Offset places behind the first.
    const FEntry& operator[](int32 Offset) const { return Ring[(Head + Offset) & (Ring.Num() - 1)]; }
    void Push(int32 Index, uint64 Serial);
    FEntry Pop();

private:
    void Grow();

    // Its size is a power of two, so that a place wraps with a mask.
    TArray<FEntry> Ring;
    int32 Head = 0;
    int32 Count = 0;
};
