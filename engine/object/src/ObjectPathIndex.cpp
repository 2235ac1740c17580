#include "UObject/ObjectPathIndex.h"

#include <algorithm>
#include <functional>

uint64 FObjectPathIndex::HashOf(std::string_view Key)
{
    return std::hash<std::string_view>{}(Key);
}

size_t FObjectPathIndex::Probe(std::string_view Key, uint64 Hash) const
{
    const size_t Mask = Entries.size() - 1;
    size_t Index = Hash & Mask;
    while (Entries[Index].Object && (Entries[Index].Hash != Hash || *Entries[Index].Key != Key))
    {
        Index = (Index + 1) & Mask;
    }
    return Index;
}

void FObjectPathIndex::Add(UObject* Object, const std::string& Key)
{
    // At most half full, so that probes stay short.
    if ((NumEntries + 1) * 2 > Entries.size())
    {
        Grow();
    }
    const uint64 Hash = HashOf(Key);
    FEntry& Entry = Entries[Probe(Key, Hash)];
    NumEntries += Entry.Object ? 0 : 1;
    Entry = FEntry{Hash, &Key, Object};
}

void FObjectPathIndex::Remove(const UObject* Object, const std::string& Key)
{
    if (Entries.empty())
    {
        return;
    }
    size_t Hole = Probe(Key, HashOf(Key));
    if (Entries[Hole].Object != Object)
    {
        return;
    }
    --NumEntries;
    // Moves back every later entry of the run whose probe passes the hole, which its probe would
    // otherwise stop at.
    const size_t Mask = Entries.size() - 1;
    for (size_t Next = (Hole + 1) & Mask; Entries[Next].Object; Next = (Next + 1) & Mask)
    {
        const size_t FromHome = (Next - (Entries[Next].Hash & Mask)) & Mask;
        if (FromHome >= ((Next - Hole) & Mask))
        {
            Entries[Hole] = Entries[Next];
            Hole = Next;
        }
    }
    Entries[Hole] = FEntry{};
}

UObject* FObjectPathIndex::Find(std::string_view Key) const
{
    return Entries.empty() ? nullptr : Entries[Probe(Key, HashOf(Key))].Object;
}

void FObjectPathIndex::Grow()
{
    std::vector<FEntry> Old(std::max<size_t>(16, Entries.size() * 2));
    Old.swap(Entries);
    const size_t Mask = Entries.size() - 1;
    for (const FEntry& Entry : Old)
    {
        if (!Entry.Object)
        {
            continue;
        }
        size_t Index = Entry.Hash & Mask;
        while (Entries[Index].Object)
        {
            Index = (Index + 1) & Mask;
        }
        Entries[Index] = Entry;
    }
}
