/*
 * Converts verbosities to their names and back through one table, where a name's position is its
 * enum value. The entries must therefore keep the order of the enum.
 */
#include "Logging/LogVerbosity.h"

#include "Containers/UnrealString.h"

#include <array>

namespace
{
constexpr std::array<const char*, ELogVerbosity::All + 1> Names = {"NoLogging", "Fatal", "Error",   "Warning",
                                                                   "Display",   "Log",   "Verbose", "VeryVerbose"};
}

const char* ToString(ELogVerbosity::Type Verbosity)
{
    return Verbosity < Names.size() ? Names[Verbosity] : "Unknown";
}

// Ignores letter case but needs the whole name; unknown or empty text gives nullopt.
std::optional<ELogVerbosity::Type> ParseLogVerbosity(std::string_view Name)
{
    for (size_t Index = 0; Index < Names.size(); ++Index)
    {
        if (TextCase::EqualsIgnoreCase(Name, Names[Index]))
        {
            return static_cast<ELogVerbosity::Type>(Index);
        }
    }
    return std::nullopt;
}
