#include "UObject/ObjectPathIndex.h"

#include "UObject/Object.h"

FObjectPathIndex::FKey FObjectPathIndex::KeyOf(const UObject* Object)
{
    return KeyOf(Object->GetOuter(), Object->GetFName());
}

void FObjectPathIndex::Add(UObject* Object)
{
    const FKey Key = KeyOf(Object);
    const auto [Entry, bAdded] = Entries.try_emplace(Key, Object);
    if (bAdded)
    {
        return;
    }
    Replaced[Key].push_back(Entry->second);
    Entry->second = Object;
}

void FObjectPathIndex::Remove(const UObject* Object)
{
    const FKey Key = KeyOf(Object);
    if (const auto Found = Entries.find(Key); Found != Entries.end() && Found->second == Object)
    {
        Entries.erase(Found);
        return;
    }
    if (Replaced.empty())
    {
        return;
    }
    if (const auto Others = Replaced.find(Key); Others != Replaced.end())
    {
        std::erase(Others->second, Object);
        if (Others->second.empty())
        {
            Replaced.erase(Others);
        }
    }
}

UObject* FObjectPathIndex::Find(const UObject* Outer, FName Name) const
{
    const auto Found = Entries.find(KeyOf(Outer, Name));
    return Found == Entries.end() ? nullptr : Found->second;
}
