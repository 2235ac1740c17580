// The objects of one store by their outer and name, in one flat hash table (abseil's): adding or
// dropping an object touches one place in it, whatever the store's size, and allocates nothing
// but the table's growth. An entry is the outer and the name themselves, so that no object keeps
// a path string for it; a path is found by walking it down from its outermost object.
#pragma once

#include "CoreMinimal.h"

#include <absl/container/flat_hash_map.h>
#include <vector>

class UObject;

class FObjectPathIndex
{
public:
    // Object is found by its outer and name from now on, in place of any other.
    void Add(UObject* Object);
    // Drops Object's entry, if its outer and name still find it.
    void Remove(const UObject* Object);
    // The object named Name inside Outer; the outermost objects are inside none.
    UObject* Find(const UObject* Outer, FName Name) const;
    // Visits every object named Name inside Outer that is left, the one found or not: a replaced
    // object is found no more, but the objects inside it still are, through it.
    template <typename Visitor> void ForEachNamed(const UObject* Outer, FName Name, Visitor&& Visit) const
    {
        if (UObject* Found = Find(Outer, Name))
        {
            Visit(Found);
        }
        if (Replaced.empty())
        {
            return;
        }
        if (const auto Others = Replaced.find(KeyOf(Outer, Name)); Others != Replaced.end())
        {
            for (UObject* Other : Others->second)
            {
                Visit(Other);
            }
        }
    }

private:
    // The store forgets the objects inside an outer no later than the outer, so no key outlives
    // the object it names.
    struct FKey
    {
        const UObject* Outer;
        uint32 NameIndex;
        int32 NameNumber;

        friend bool operator==(const FKey&, const FKey&) = default;
        template <typename H> friend H AbslHashValue(H State, const FKey& Key)
        {
            return H::combine(std::move(State), Key.Outer, Key.NameIndex, Key.NameNumber);
        }
    };
    static FKey KeyOf(const UObject* Outer, FName Name) { return {Outer, Name.GetComparisonIndex(), Name.GetNumber()}; }
    static FKey KeyOf(const UObject* Object);

    absl::flat_hash_map<FKey, UObject*> Entries;
    // Objects that a newer one of the same outer and name replaced, while they are left.
    absl::flat_hash_map<FKey, std::vector<UObject*>> Replaced;
};
