// The engine layer's log categories, shared by its libraries.
#pragma once

#include "Logging/LogMacros.h"

DECLARE_LOG_CATEGORY_EXTERN(LogContent, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogNet, Log, All);
