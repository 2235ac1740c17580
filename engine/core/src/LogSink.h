// The spdlog logger behind FMsg, kept out of the public headers.
#pragma once

#include <spdlog/logger.h>

spdlog::logger& GetEngineLogger();
