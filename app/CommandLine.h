// The tesmar command line. Parsed apart from the engine headers, whose check() macro clashes with
// the parser library's members.
#pragma once

#include <optional>
#include <string>

struct FCommandLineOptions
{
    // Empty: the project's default map.
    std::string MapName;
    double Seconds = 120.0;
    // A window plays until it is closed unless the seconds are given.
    bool bSecondsGiven = false;
    std::string NetMode = "standalone";
    // Where a client connects; the port a server listens on (0: any free port).
    std::string Address = "127.0.0.1";
    unsigned short Port = 7777;
    // How long a client waits for its server to answer.
    double ConnectTimeoutSeconds = 5.0;
    // The verbosity of every log category, by name; empty: each category's own.
    std::string LogLevel;
    // No window: the automatic player plays, as servers and tests run.
    bool bHeadless = false;
    // The automatic player plays in the window.
    bool bAuto = false;
    // Set: the last frame is written there as PNG when the run ends.
    std::optional<std::string> ScreenshotPath;
    // Set: describe this reflected package instead of playing.
    std::optional<std::string> PackageName;
};

constexpr int ExitRuntimeError = 1;
constexpr int ExitUsageError = 2;

// The options, or the exit code when the command line asked for help or was wrong.
std::optional<FCommandLineOptions> ParseCommandLine(int argc, char** argv, int& OutExitCode);
