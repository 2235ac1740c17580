// TSet: a set that iterates in insertion order, as the engine's sets do when nothing was removed.
// Removal keeps the order of the remaining elements.
#pragma once

#include "Containers/Array.h"

#include <memory>
#include <unordered_set>

template <typename T> class TSet
{
public:
    TSet() = default;
    TSet(const TSet& Other)
        : Ordered(Other.Ordered), Lookup(Other.Lookup ? std::make_unique<FLookup>(*Other.Lookup) : nullptr)
    {
    }
    TSet(TSet&&) noexcept = default;
    TSet& operator=(const TSet& Other) { return *this = TSet(Other); }
    TSet& operator=(TSet&&) noexcept = default;

    bool Add(const T& Item)
    {
        if (Contains(Item))
        {
            return false;
        }
        Ordered.Add(Item);
        if (Lookup)
        {
            Lookup->insert(Item);
        }
        else if (Ordered.Num() > SmallSetLimit)
        {
            Lookup = std::make_unique<FLookup>(Ordered.begin(), Ordered.end());
        }
        return true;
    }
    bool Remove(const T& Item)
    {
        if (Lookup && Lookup->erase(Item) == 0)
        {
            return false;
        }
        return Ordered.Remove(Item) != 0;
    }
    bool Contains(const T& Item) const { return Lookup ? Lookup->count(Item) != 0 : Ordered.Contains(Item); }
    int32 Num() const { return Ordered.Num(); }
    void Reserve(int32 Number) { Ordered.Reserve(Number); }
    void Empty()
    {
        Lookup.reset();
        Ordered.Empty();
    }
    const TArray<T>& Array() const { return Ordered; }

    const T* begin() const { return Ordered.begin(); }
    const T* end() const { return Ordered.end(); }

private:
    using FLookup = std::unordered_set<T>;
    // Most sets (an actor's components, a component's overlaps) hold a few elements: a scan of
    // the array finds them without a hash table's allocation per element, and the set takes one
    // pointer's room for an index it rarely needs. Past this size it indexes its elements too.
    static constexpr int32 SmallSetLimit = 16;

    TArray<T> Ordered;
    std::unique_ptr<FLookup> Lookup;
};
