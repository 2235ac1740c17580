// Logging in the engine's idiom: categories declared once and defined in one .cpp, and UE_LOG with
// printf-style arguments. Lines go to standard error as "Category: Verbosity: text" (Display lines
// without the verbosity); a Fatal line stops the process after it is written.
//
//   DECLARE_LOG_CATEGORY_EXTERN(LogContent, Log, All);   // header
//   DEFINE_LOG_CATEGORY(LogContent);                     // one .cpp
//   UE_LOG(LogContent, Warning, "%s: %s", *File, *Reason);
#pragma once

#include "Logging/LogCategory.h"

// Carries a log line from UE_LOG to the single printf-style function that takes it. The declaring
// macros give each category a struct type of its own, derived from FLogCategory, and UE_LOG reads
// the compile-time bound from that type and the run-time verbosity from the object. Both tests
// come before the call, so Logf is reached only by lines that passed them.
struct FMsg
{
    // Logf is static, so parameters count from 1: the format is the third and its arguments start
    // at the fourth, which lets the compiler check them.
    [[gnu::format(printf, 3, 4)]] static void Logf(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity,
                                                   const char* Format, ...);
};

// The struct is named after the category so that DEFINE_LOG_CATEGORY can name the same type again.
#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                              \
    extern struct FLogCategory##CategoryName                                                                           \
        : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity>                    \
    {                                                                                                                  \
        FLogCategory##CategoryName() : FLogCategory(#CategoryName) {}                                                  \
    } CategoryName

#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName

#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                               \
    static struct FLogCategory##CategoryName                                                                           \
        : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity>                    \
    {                                                                                                                  \
        FLogCategory##CategoryName() : FLogCategory(#CategoryName) {}                                                  \
    } CategoryName

// With a category declared (Log, All), a Verbose line is compiled in (6 <= 7) but suppressed at
// the default verbosity (6 > 5) unless that is raised or overridden. Arguments are not evaluated
// for a suppressed line, so they must not carry needed side effects. The do/while makes the macro
// one statement, usable in an unbraced if/else.
#define UE_LOG(CategoryName, Verbosity, Format, ...)                                                                   \
    do                                                                                                                 \
    {                                                                                                                  \
        if constexpr (ELogVerbosity::Verbosity <= decltype(CategoryName)::CompileTimeVerbosity)                        \
        {                                                                                                              \
            if (!CategoryName.IsSuppressed(ELogVerbosity::Verbosity))                                                  \
            {                                                                                                          \
                FMsg::Logf(CategoryName, ELogVerbosity::Verbosity, Format __VA_OPT__(, ) __VA_ARGS__);                 \
            }                                                                                                          \
        }                                                                                                              \
    } while (false)
