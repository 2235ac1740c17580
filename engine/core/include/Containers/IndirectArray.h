// TIndirectArray: an array that owns its elements through pointers, so that references to them
// stay valid while the array grows; iteration yields the elements themselves.
#pragma once

#include "CoreTypes.h"

#include <memory>
#include <vector>

template <typename T> class TIndirectArray
{
    using Storage = std::vector<std::unique_ptr<T>>;

public:
    class FIterator
    {
    public:
        explicit FIterator(typename Storage::const_iterator InIt) : It(InIt) {}
        T& operator*() const { return **It; }
        T* operator->() const { return It->get(); }
        FIterator& operator++()
        {
            ++It;
            return *this;
        }
        bool operator!=(const FIterator& Other) const { return It != Other.It; }

    private:
        typename Storage::const_iterator It;
    };

    T& Add(std::unique_ptr<T> Item)
    {
        Items.push_back(std::move(Item));
        return *Items.back();
    }
    template <typename Predicate> void RemoveAll(Predicate Pred)
    {
        std::erase_if(Items, [&Pred](const std::unique_ptr<T>& Item) { return Pred(*Item); });
    }
    int32 Num() const { return static_cast<int32>(Items.size()); }
    T& operator[](int32 Index) const { return *Items[static_cast<size_t>(Index)]; }
    FIterator begin() const { return FIterator(Items.begin()); }
    FIterator end() const { return FIterator(Items.end()); }

private:
    Storage Items;
};
