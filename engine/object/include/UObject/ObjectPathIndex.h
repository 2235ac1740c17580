// The objects of one store by their folded paths, in one flat hash table (abseil's): adding or
// dropping an object touches one place in it, whatever the store's size, and allocates nothing
// but the table's growth.
#pragma once

#include "CoreMinimal.h"

#include <absl/container/flat_hash_map.h>
#include <string>
#include <string_view>

class UObject;

class FObjectPathIndex
{
public:
    // Object is found by Key from now on, in place of any other; Key must outlive its entry.
    void Add(UObject* Object, const std::string& Key);
    // Drops Object's entry, if Key still finds it.
    void Remove(const UObject* Object, const std::string& Key);
    UObject* Find(std::string_view Key) const;

private:
    // Each key views its object's own key string, so that an entry costs no string of its own.
    absl::flat_hash_map<std::string_view, UObject*> Entries;
};
