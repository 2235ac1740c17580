#include "CommandLine.h"

#include <CLI/CLI.hpp>

std::optional<FCommandLineOptions> ParseCommandLine(int argc, char** argv, int& OutExitCode)
{
    FCommandLineOptions Options;
    CLI::App App{"Tesmar: starts the engine with the game module and reports the reflected package."};
    App.add_option("--package", Options.PackageName, "Reflected package to describe")->capture_default_str();
    try
    {
        App.parse(argc, argv);
    }
    catch (const CLI::ParseError& Error)
    {
        OutExitCode = App.exit(Error);
        return std::nullopt;
    }
    return Options;
}
