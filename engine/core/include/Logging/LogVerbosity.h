// How much a log line matters, from Fatal (the process stops) to VeryVerbose. A category prints a
// line when the line's verbosity is at most the category's; NoLogging silences it.
#pragma once

#include "CoreTypes.h"

#include <optional>
#include <string_view>

namespace ELogVerbosity
{
enum Type : uint8
{
    NoLogging = 0,
    Fatal,
    Error,
    Warning,
    Display,
    Log,
    Verbose,
    VeryVerbose,
    All = VeryVerbose,
};
} // namespace ELogVerbosity

const char* ToString(ELogVerbosity::Type Verbosity);
// The verbosity of a name such as "Warning" or "verbose" (case ignored), or none.
std::optional<ELogVerbosity::Type> ParseLogVerbosity(std::string_view Name);
