/*
 * Defines the log categories LogContent and LogNet for the engine module.
 */
#include "EngineLogs.h"

DEFINE_LOG_CATEGORY(LogContent);
DEFINE_LOG_CATEGORY(LogNet);
