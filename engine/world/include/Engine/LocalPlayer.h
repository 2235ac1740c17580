// ULocalPlayer: a player on this machine: the one who looks through its viewport client and
// whose keys and mouse drive its player controller.
#pragma once

#include "Engine/GameViewportClient.h"

class ULocalPlayer : public UObject
{
    DECLARE_UCLASS(ULocalPlayer, UObject)

public:
    using UObject::UObject;

    UGameViewportClient* ViewportClient = nullptr;
};
