/*
 * Hands out 64-bit object ids, serial in the high half and slot index in the low half, from a
 * growing table whose freed slots form a linked list.
 */
#include "UObject/UObjectArray.h"

#include <algorithm>

uint64 FUObjectArray::Allocate(UObject* Object)
{
    if (FirstFree == NoSlot)
    {
        if (NumSlots == Capacity)
        {
            Capacity = std::max(1024u, Capacity * 2);
            FSlot* Grown = new FSlot[Capacity];
            std::copy(Slots, Slots + NumSlots, Grown);
            delete[] Slots;
            Slots = Grown;
        }
        Slots[NumSlots] = FSlot{nullptr, 0, NoSlot};
        FirstFree = NumSlots++;
    }
    const uint32 Index = FirstFree;
    FSlot& Slot = Slots[Index];
    FirstFree = Slot.NextFree;
    // Serial 0 marks a free slot.
    LastSerial = LastSerial == ~uint32(0) ? 1 : LastSerial + 1;
    Slot = FSlot{Object, LastSerial, NoSlot};
    return (uint64(LastSerial) << 32) | Index;
}

void FUObjectArray::Free(uint64 Id)
{
    const uint32 Index = uint32(Id);
    // The next Allocate takes this slot first, under a new serial that tells its id from the old
    // one.
    Slots[Index] = FSlot{nullptr, 0, FirstFree};
    FirstFree = Index;
}
