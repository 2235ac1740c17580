/*
 * Keeps a first-in, first-out queue of index and serial pairs in a ring that doubles when full.
 * Pop needs at least one entry.
 */
#include "Engine/SettleQueue.h"

void FSettleQueue::Push(int32 Index, uint64 Serial)
{
    if (Count == Ring.Num())
    {
        Grow();
    }
    // The mask wraps only because sizes are powers of two: with 64 slots, Head 60 and Count 5, the
    // entry lands in slot 1.
    Ring[(Head + Count) & (Ring.Num() - 1)] = {Index, Serial};
    ++Count;
}

FSettleQueue::FEntry FSettleQueue::Pop()
{
    const FEntry First = Ring[Head];
    Head = (Head + 1) & (Ring.Num() - 1);
    --Count;
    return First;
}

void FSettleQueue::Grow()
{
    constexpr int32 FirstSize = 64;
    TArray<FEntry> Larger;
    Larger.SetNum(Ring.IsEmpty() ? FirstSize : 2 * Ring.Num());
    for (int32 Offset = 0; Offset < Count; ++Offset)
    {
        // Copying in queue order unrolls the ring, so Head can restart at 0.
        Larger[Offset] = (*this)[Offset];
    }
    Ring = std::move(Larger);
    Head = 0;
}
