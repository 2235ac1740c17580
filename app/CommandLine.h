// The tesmar command line. Parsed apart from the engine headers, whose check() macro clashes with
// the parser library's members.
#pragma once

#include <optional>
#include <string>

struct FCommandLineOptions
{
    std::string PackageName = "/Script/Tesmar";
};

// The options, or the exit code when the command line asked for help or was wrong.
std::optional<FCommandLineOptions> ParseCommandLine(int argc, char** argv, int& OutExitCode);
