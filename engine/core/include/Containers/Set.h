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
        if (Contains(Item))
        {
            return false;
        }
        Ordered.Add(Item);
        if (!Lookup.empty())
        {
            Lookup.insert(Item);
        }
        else if (Ordered.Num() > SmallSetLimit)
        {
            Lookup.insert(Ordered.begin(), Ordered.end());
        }
        return true;
    }
    bool Remove(const T& Item)
    {
        if (Lookup.empty() ? !Ordered.Contains(Item) : Lookup.erase(Item) == 0)
        {
            return false;
        }
        Ordered.Remove(Item);
        return true;
    }
    bool Contains(const T& Item) const { return Lookup.empty() ? Ordered.Contains(Item) : Lookup.count(Item) != 0; }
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
    // Most sets (an actor's components, a component's overlaps) hold a few elements: a scan of
    // the array finds them without a hash table's allocation per element. Past this size the
    // set keeps a hash index of its elements too.
    static constexpr int32 SmallSetLimit = 16;

    TArray<T> Ordered;
    std::unordered_set<T> Lookup;
};
