// The objects of one store by their folded paths. Open addressing over the paths' hashes in one
// flat array: adding or dropping an object touches one place in it, whatever the store's size,
// and allocates nothing but the array's growth.
#pragma once

#include "CoreMinimal.h"

#include <string>
#include <string_view>
#include <vector>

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
    struct FEntry
    {
        uint64 Hash = 0;
        const std::string* Key = nullptr;
        UObject* Object = nullptr;
    };
    static uint64 HashOf(std::string_view Key);
    // Where Key's entry is, else the free place where its probe ends.
    size_t Probe(std::string_view Key, uint64 Hash) const;
    void Grow();

    std::vector<FEntry> Entries;
    size_t NumEntries = 0;
};
