// The tesmar program's own log category.
#pragma once

#include "Logging/LogMacros.h"

DECLARE_LOG_CATEGORY_EXTERN(LogTesmar, Log, All);
