#include "UObject/ObjectPathIndex.h"

void FObjectPathIndex::Add(UObject* Object, const std::string& Key)
{
    const auto [Entry, bAdded] = Entries.try_emplace(Key, Object);
    if (bAdded)
    {
        return;
    }
    // The older object's key may die with it: the entry takes the newer one's view too.
    Entries.erase(Entry);
    Entries.emplace(Key, Object);
}

void FObjectPathIndex::Remove(const UObject* Object, const std::string& Key)
{
    if (const auto Found = Entries.find(Key); Found != Entries.end() && Found->second == Object)
    {
        Entries.erase(Found);
    }
}

UObject* FObjectPathIndex::Find(std::string_view Key) const
{
    const auto Found = Entries.find(Key);
    return Found == Entries.end() ? nullptr : Found->second;
}
