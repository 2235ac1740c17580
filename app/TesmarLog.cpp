/*
 * Holds the one definition of the LogTesmar category.
 */
#include "TesmarLog.h"

DEFINE_LOG_CATEGORY(LogTesmar);
