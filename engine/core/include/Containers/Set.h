// TSet: a set that iterates in insertion order, as the engine's sets do when nothing was removed.
// Removal keeps the order of the remaining elements.
#pragma once

#include "Containers/Array.h"

#include <unordered_set>

template <typename T> class TSet
{
public:
    bool Add(const T& Item)
    {
        if (!Lookup.insert(Item).second)
        {
            return false;
        }
        Ordered.Add(Item);
        return true;
    }
    bool Remove(const T& Item)
    {
        if (Lookup.erase(Item) == 0)
        {
            return false;
        }
        Ordered.Remove(Item);
        return true;
    }
    bool Contains(const T& Item) const { return Lookup.count(Item) != 0; }
    int32 Num() const { return Ordered.Num(); }
    void Empty()
    {
        Lookup.clear();
        Ordered.Empty();
    }
    const TArray<T>& Array() const { return Ordered; }

    const T* begin() const { return Ordered.begin(); }
    const T* end() const { return Ordered.end(); }

private:
    TArray<T> Ordered;
    std::unordered_set<T> Lookup;
};
