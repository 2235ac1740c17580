// TArray: the engine's dynamic array. Elements are stored contiguously, including `bool`, so that
// reflection can address any element by pointer. Removal keeps order unless the name says
// otherwise; Sort is the engine's unstable sort.
#pragma once

#include "CoreTypes.h"

#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace ArrayDetail
{
// std::vector<bool> is bit-packed; a one-member struct keeps one addressable byte per element.
struct FBoolSlot
{
    bool Value;
};
// For every T but bool the slot is T itself, so the casts between slots and elements below only
// change the type for bool.
template <typename T> using TSlot = std::conditional_t<std::is_same_v<T, bool>, FBoolSlot, T>;
} // namespace ArrayDetail

// Keeps its elements in one std::vector of slots and hands them out as T through GetData(), which
// indexing, iteration, Find and Sort all build on. Indexing does not check its range, so callers
// test with IsValidIndex first. Growth may move the storage, after which earlier pointers,
// references and iterators into the array no longer hold.
template <typename T> class TArray
{
    using SlotType = ArrayDetail::TSlot<T>;

public:
    using ElementType = T;

    TArray() = default;
    TArray(std::initializer_list<T> Init)
    {
        for (const T& Item : Init)
        {
            Add(Item);
        }
    }

    int32 Num() const { return static_cast<int32>(Slots.size()); }
    bool IsEmpty() const { return Slots.empty(); }
    // INDEX_NONE is rejected too, so the result of Find can be tested directly.
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }

    // For bool this relies on FBoolSlot holding nothing but its bool: another member would change
    // the stride and break every index.
    T* GetData() { return reinterpret_cast<T*>(Slots.data()); }
    const T* GetData() const { return reinterpret_cast<const T*>(Slots.data()); }
    T& operator[](int32 Index) { return GetData()[Index]; }
    const T& operator[](int32 Index) const { return GetData()[Index]; }
    // Needs a non-empty array, since the index would otherwise be -1.
    T& Last() { return GetData()[Num() - 1]; }
    const T& Last() const { return GetData()[Num() - 1]; }

    T* begin() { return GetData(); }
    T* end() { return GetData() + Num(); }
    const T* begin() const { return GetData(); }
    const T* end() const { return GetData() + Num(); }

    int32 Add(const T& Item)
    {
        Slots.push_back(ToSlot(Item));
        return Num() - 1;
    }
    int32 Add(T&& Item)
    {
        Slots.push_back(ToSlot(std::move(Item)));
        return Num() - 1;
    }
    // Scans linearly and returns the index of the equal element already present, or of the new
    // one.
    int32 AddUnique(const T& Item)
    {
        const int32 Found = Find(Item);
        return Found != INDEX_NONE ? Found : Add(Item);
    }
    // Index may run from 0 to Num(); Num() appends.
    void Insert(const T& Item, int32 Index) { Slots.insert(Slots.begin() + Index, ToSlot(Item)); }

    void RemoveAt(int32 Index) { Slots.erase(Slots.begin() + Index); }
    // Removes every equal element and returns how many went: removing 1 from {1, 2, 1} leaves {2}
    // and returns 3 - 1 = 2.
    int32 Remove(const T& Item)
    {
        const int32 Before = Num();
        std::erase_if(Slots, [&Item](const SlotType& Slot) { return FromSlot(Slot) == Item; });
        return Before - Num();
    }
    void Empty() { Slots.clear(); }
    void Reset() { Slots.clear(); }
    // Added elements are value-initialised, so numbers start at 0 and bools at false; a negative
    // count empties the array.
    void SetNum(int32 NewNum) { Slots.resize(static_cast<size_t>(std::max(NewNum, 0))); }
    void Reserve(int32 Number) { Slots.reserve(static_cast<size_t>(std::max(Number, 0))); }

    int32 Find(const T& Item) const
    {
        for (int32 Index = 0; Index < Num(); ++Index)
        {
            if ((*this)[Index] == Item)
            {
                return Index;
            }
        }
        return INDEX_NONE;
    }
    bool Contains(const T& Item) const { return Find(Item) != INDEX_NONE; }
    template <typename Predicate> int32 IndexOfByPredicate(Predicate Pred) const
    {
        for (int32 Index = 0; Index < Num(); ++Index)
        {
            if (Pred((*this)[Index]))
            {
                return Index;
            }
        }
        return INDEX_NONE;
    }

    // Unstable, like the engine's: equal elements come out in no defined order.
    template <typename Less> void Sort(Less Pred) { std::sort(begin(), end(), Pred); }
    void Sort() { std::sort(begin(), end()); }

    bool operator==(const TArray& Other) const
    {
        // The lengths are compared first because std::equal would otherwise read past the end of a
        // shorter Other.
        return Num() == Other.Num() && std::equal(begin(), end(), Other.begin());
    }
    bool operator!=(const TArray& Other) const { return !(*this == Other); }

private:
    static SlotType ToSlot(const T& Item)
    {
        // The choice must be made at compile time: a bool does not convert implicitly to
        // FBoolSlot, so the other branch would not compile for it.
        if constexpr (std::is_same_v<T, bool>)
        {
            return SlotType{Item};
        }
        else
        {
            return Item;
        }
    }
    static SlotType ToSlot(T&& Item)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            return SlotType{Item};
        }
        else
        {
            return std::move(Item);
        }
    }
    static const T& FromSlot(const SlotType& Slot) { return reinterpret_cast<const T&>(Slot); }

    std::vector<SlotType> Slots;
};
