/*
 * Finds an object by outer and name through one table of names per outer. When two objects share
 * both, the newest is the one found, and older ones move to a side list from which they can still
 * be removed. An object must keep its outer and name while indexed, since Remove builds its key
 * from them.
 */
#include "UObject/ObjectPathIndex.h"

#include "UObject/Object.h"

void FObjectPathIndex::Add(UObject* Object)
{
    const FNameKey Name = NameKeyOf(Object->GetFName());
    const auto [Entry, bAdded] = ByOuter[Object->GetOuter()].try_emplace(Name, Object);
    if (bAdded)
    {
        return;
    }
    // With X1 in the table and X2 added under the same key, X1 goes to the side list and Find
    // returns X2.
    Replaced[FKey{Object->GetOuter(), Name}].push_back(Entry->second);
    Entry->second = Object;
}

void FObjectPathIndex::Remove(const UObject* Object)
{
    const FNameKey Name = NameKeyOf(Object->GetFName());
    // A replaced object's outer has no table left once every object found inside it is gone.
    if (const auto Inner = ByOuter.find(Object->GetOuter()); Inner != ByOuter.end())
    {
        // The pointer comparison keeps the removal of a replaced object from erasing the newer
        // one.
        if (const auto Found = Inner->second.find(Name); Found != Inner->second.end() && Found->second == Object)
        {
            Inner->second.erase(Found);
            if (Inner->second.empty())
            {
                ByOuter.erase(Inner);
            }
            return;
        }
    }
    if (Replaced.empty())
    {
        return;
    }
    if (const auto Others = Replaced.find(FKey{Object->GetOuter(), Name}); Others != Replaced.end())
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
    const auto Inner = ByOuter.find(Outer);
    if (Inner == ByOuter.end())
    {
        return nullptr;
    }
    const auto Found = Inner->second.find(NameKeyOf(Name));
    return Found == Inner->second.end() ? nullptr : Found->second;
}
