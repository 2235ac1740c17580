// FComponentOverlapSet: the components that a primitive currently overlaps, in the order they
// began. Most primitives overlap nothing most of the time (a piece's cells and contacts between
// merges, a wall), so until the first overlap the set takes one pointer's room and no allocation.
#pragma once

#include "Containers/Set.h"

#include <memory>

class UPrimitiveComponent;

class FComponentOverlapSet
{
public:
    bool Add(UPrimitiveComponent* Component)
    {
        if (!Set)
        {
            Set = std::make_unique<TSet<UPrimitiveComponent*>>();
        }
        return Set->Add(Component);
    }
    bool Remove(UPrimitiveComponent* Component) { return Set && Set->Remove(Component); }
    bool Contains(UPrimitiveComponent* Component) const { return Set && Set->Contains(Component); }
    int32 Num() const { return Set ? Set->Num() : 0; }
    void Empty() { Set.reset(); }
    const TArray<UPrimitiveComponent*>& Array() const { return Set ? Set->Array() : None; }

    UPrimitiveComponent* const* begin() const { return Set ? Set->begin() : nullptr; }
    UPrimitiveComponent* const* end() const { return Set ? Set->end() : nullptr; }

private:
    static inline const TArray<UPrimitiveComponent*> None;

    std::unique_ptr<TSet<UPrimitiveComponent*>> Set;
};
