// The objects of one store by their outer and name: for each outer, a flat hash table (abseil's)
// of the objects inside it, found through one table of the outers. The objects made inside a new
// outer go into its own small table, still in the cache, rather than each to a random place in a
// table as large as the store; adding or dropping an object allocates nothing but the tables'
// growth, and no object keeps a path string: a path is found by walking it down from its
// outermost object.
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
        if (const auto Others = Replaced.find(FKey{Outer, NameKeyOf(Name)}); Others != Replaced.end())
        {
            for (UObject* Other : Others->second)
            {
                Visit(Other);
            }
        }
    }

private:
    // A name's identity, whatever its spelling's case.
    struct FNameKey
    {
        uint32 Index;
        int32 Number;

        friend bool operator==(const FNameKey&, const FNameKey&) = default;
        template <typename H> friend H AbslHashValue(H State, const FNameKey& Key)
        {
            return H::combine(std::move(State), Key.Index, Key.Number);
        }
    };
    // The store forgets the objects inside an outer no later than the outer, so no key outlives
    // the object it names.
    struct FKey
    {
        const UObject* Outer;
        FNameKey Name;

        friend bool operator==(const FKey&, const FKey&) = default;
        template <typename H> friend H AbslHashValue(H State, const FKey& Key)
        {
            return H::combine(std::move(State), Key.Outer, Key.Name);
        }
    };
    using FInner = absl::flat_hash_map<FNameKey, UObject*>;
    static FNameKey NameKeyOf(FName Name) { return {Name.GetComparisonIndex(), Name.GetNumber()}; }

    // Only outers with an object inside them have a table here.
    absl::flat_hash_map<const UObject*, FInner> ByOuter;
    // Objects that a newer one of the same outer and name replaced, while they are left.
    absl::flat_hash_map<FKey, std::vector<UObject*>> Replaced;
};
