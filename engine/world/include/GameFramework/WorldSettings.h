// AWorldSettings: the per-level settings actor that the engine makes with every level; its class
// comes from the project file.
#pragma once

#include "GameFramework/Info.h"

class AWorldSettings : public AInfo
{
    DECLARE_UCLASS(AWorldSettings, AInfo)

public:
    using AInfo::AInfo;
};
