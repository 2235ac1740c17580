/*
 * Turns the process arguments into an FCommandLineOptions or an exit code, using CLI11. Each
 * option is bound to a field or local variable that already holds its default, so parsing
 * overwrites just what was given. Parsing must come before the later checks, which ask the kept
 * option handles whether an option appeared. An empty result means the caller should end with
 * OutExitCode; on success OutExitCode is left untouched.
 */
#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>

std::optional<FCommandLineOptions> ParseCommandLine(int argc, char** argv, int& OutExitCode)
{
    FCommandLineOptions Options;
    std::string PackageName;
    CLI::App App{"Tesmar: loads the project's content and plays a match on a map, reporting what happens."};
    App.add_option("MAP", Options.MapName, "Map to play, such as /Game/Maps/Table (default: the project's)");
    // The handle is kept because the value alone cannot show whether the option was given:
    // "--seconds 120" and no option both leave 120.0.
    CLI::Option* Seconds =
        App.add_option("--seconds", Options.Seconds,
                       "Seconds of game time to play, at 60 frames a second (a window without it: until closed)")
            ->check(CLI::NonNegativeNumber)
            ->capture_default_str();
    // Matched with exact case, so "Dedicated" is refused; the comparison with "dedicated" after
    // parsing relies on this.
    App.add_option("--net-mode", Options.NetMode, "standalone, listen, dedicated or client")
        ->check(CLI::IsMember({"standalone", "listen", "dedicated", "client"}))
        ->capture_default_str();
    App.add_option("--address", Options.Address, "Server a client connects to")->capture_default_str();
    App.add_option("--port", Options.Port, "Port a server listens on (0: any free one) or a client connects to")
        ->capture_default_str();
    App.add_option("--connect-timeout", Options.ConnectTimeoutSeconds,
                   "Seconds a client waits for its server to answer before it gives up")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    // Case is ignored here, unlike for the net mode. No default is captured, so an omitted level
    // stays empty.
    App.add_option("--log-level", Options.LogLevel,
                   "Diagnostics written to standard error: nologging, fatal, error, warning, display, log (default), "
                   "verbose or veryverbose")
        ->check(CLI::IsMember({"nologging", "fatal", "error", "warning", "display", "log", "verbose", "veryverbose"},
                              CLI::ignore_case));
    App.add_flag("--headless", Options.bHeadless, "No window: the automatic player plays and the run prints");
    App.add_flag("--auto", Options.bAuto, "The automatic player plays in the window");
    std::string ScreenshotPath;
    CLI::Option* Screenshot =
        App.add_option("--screenshot", ScreenshotPath, "Write the window's last frame to this PNG file at the end");
    // The parser itself refuses these pairs, in either order on the command line.
    App.get_option("--headless")->excludes("--auto")->excludes(Screenshot);
    App.set_version_flag("--version", std::string("tesmar ") + TESMAR_VERSION);
    App.footer("Exit status: 0 when the run played (or answered --help, --version, --package), 1 on a runtime "
               "error (broken content, a map that cannot start, a network failure, no window where --auto or "
               "--screenshot asked for one, a screenshot that cannot be written), 2 on a usage error.");
    CLI::Option* Package =
        App.add_option("--package", PackageName, "Describe this reflected package (such as /Script/Tesmar) and exit");
    try
    {
        App.parse(argc, argv);
    }
    catch (const CLI::ParseError& Error)
    {
        // Help and the version are answers, not errors; every other refusal is a usage error.
        const int ParserCode = App.exit(Error);
        // The parser has its own nonzero codes for different refusals; they all become 2, while
        // help and version keep 0.
        OutExitCode = ParserCode == 0 ? 0 : ExitUsageError;
        return std::nullopt;
    }
    // This conflict depends on an option's value, not just its presence, so it is tested after
    // parsing: "--net-mode dedicated --auto" ends with 2.
    if (Options.NetMode == "dedicated" && (Options.bAuto || Screenshot->count() > 0))
    {
        std::fprintf(stderr, "--auto and --screenshot need a window, which a dedicated server has not\n");
        OutExitCode = ExitUsageError;
        return std::nullopt;
    }
    // Copied over just when given, so that an absent option leaves the optional unset rather than
    // holding an empty path.
    if (Screenshot->count() > 0)
    {
        Options.ScreenshotPath = ScreenshotPath;
    }
    Options.bSecondsGiven = Seconds->count() > 0;
    if (Package->count() > 0)
    {
        Options.PackageName = PackageName;
    }
    return Options;
}
