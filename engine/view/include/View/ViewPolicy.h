// IViewPolicy: what the game wants shown of its primitives. The view knows no game class; the
// game's policy colours its pieces and marks its zones. The default shows static meshes in
// their material's colour and leaves every other primitive out.
#pragma once

#include "CoreMinimal.h"

#include <optional>

class UPrimitiveComponent;

class IViewPolicy
{
public:
    virtual ~IViewPolicy() = default;
    // The linear colour to draw a primitive's box in, alpha below 1 for a translucent volume;
    // none leaves it out.
    virtual std::optional<FLinearColor> GetColor(const UPrimitiveComponent& Component) const;
};
