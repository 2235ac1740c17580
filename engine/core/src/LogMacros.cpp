/*
 * Turns a printf-style log call into one line on stderr. Logf formats the message, puts the
 * category and usually the verbosity in front, and hands the line to the one spdlog logger that
 * GetEngineLogger builds on first use. A Fatal line ends the process once it is written.
 */
#include "Logging/LogMacros.h"

#include "Containers/UnrealString.h"
#include "LogSink.h"

#include <cstdarg>
#include <cstdlib>
#include <spdlog/sinks/stdout_sinks.h>

namespace
{
spdlog::level::level_enum ToSpdlogLevel(ELogVerbosity::Type Verbosity)
{
    switch (Verbosity)
    {
    case ELogVerbosity::Fatal:
        return spdlog::level::critical;
    case ELogVerbosity::Error:
        return spdlog::level::err;
    case ELogVerbosity::Warning:
        return spdlog::level::warn;
    case ELogVerbosity::Display:
    case ELogVerbosity::Log:
        return spdlog::level::info;
    case ELogVerbosity::Verbose:
        return spdlog::level::debug;
    default:
        return spdlog::level::trace;
    }
}
} // namespace

spdlog::logger& GetEngineLogger()
{
    // The categories filter; the logger passes everything and writes the line as composed.
    static spdlog::logger Logger = []
    {
        spdlog::logger Made("engine", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        Made.set_pattern("%v");
        Made.set_level(spdlog::level::trace);
        // Flushing at the lowest level pushes out each line at once, so the last ones are not lost
        // when the process aborts.
        Made.flush_on(spdlog::level::trace);
        return Made;
    }();
    return Logger;
}

void FMsg::Logf(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    const FString Text = FString::PrintfV(Format, Args);
    va_end(Args);
    const FString Line = Verbosity == ELogVerbosity::Display
                             ? FString::Printf("%s: %s", Category.GetCategoryName(), *Text)
                             : FString::Printf("%s: %s: %s", Category.GetCategoryName(), ToString(Verbosity), *Text);
    // The line goes in as an argument, not as the format, so braces in a message are printed and
    // not parsed.
    GetEngineLogger().log(ToSpdlogLevel(Verbosity), "{}", Line.ToStdString());
    if (Verbosity == ELogVerbosity::Fatal)
    {
        std::abort();
    }
}
