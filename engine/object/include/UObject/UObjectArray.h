// The process-wide table that weak references and ids resolve through: a slot per living object
// of every store. A freed slot is the next one taken (it is still in the cache), and a serial
// number tells its occupant from the ones before it.
#pragma once

#include "CoreMinimal.h"

class UObject;

class FUObjectArray
{
public:
    // Gives Object a slot; answers its id: the occupant's serial above the slot's index. Serials
    // count every object the process makes, so an id comes back only after 2^32 others.
    static uint64 Allocate(UObject* Object);
    static void Free(uint64 Id);

    // The object with this id while it is in a store (destroyed or not), else none.
    static UObject* Find(uint64 Id)
    {
        const uint32 Index = uint32(Id);
        if (Index >= NumSlots)
        {
            return nullptr;
        }
        // A free slot has serial 0 and no object, so id 0 finds none here too.
        const FSlot& Slot = Slots[Index];
        return Slot.Serial == uint32(Id >> 32) ? Slot.Object : nullptr;
    }

private:
    struct FSlot
    {
        UObject* Object;
        uint32 Serial;
        uint32 NextFree;
    };
    static constexpr uint32 NoSlot = ~uint32(0);

    // Plain data, so that it is ready before any static constructor and outlives every store.
    static inline FSlot* Slots = nullptr;
    static inline uint32 NumSlots = 0;
    static inline uint32 Capacity = 0;
    static inline uint32 FirstFree = NoSlot;
    static inline uint32 LastSerial = 0;
};
