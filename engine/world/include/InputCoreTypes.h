// FKey: a key of the keyboard or the mouse, or one of the mouse's axes, by the engine's name for it
// ("LeftMouseButton", "SpaceBar", "A", "Zero", "MouseWheelAxis"). A key is valid when the engine
// knows the name; names compare without regard to case, as every FName does.
#pragma once

#include "UObject/NameTypes.h"

struct FKey
{
    FKey() = default;
    explicit FKey(FName InKeyName) : KeyName(InKeyName) {}

    bool IsValid() const;
    FName GetFName() const { return KeyName; }

private:
    FName KeyName;
};
