// A log category: a name that starts every line it prints and a verbosity that can be changed at
// run time. One process-wide override (the command line's log level) replaces every category's
// verbosity while it is set.
#pragma once

#include "Logging/LogVerbosity.h"

class FLogCategoryBase
{
public:
    FLogCategoryBase(const char* InCategoryName, ELogVerbosity::Type InDefaultVerbosity);

    const char* GetCategoryName() const { return CategoryName; }
    ELogVerbosity::Type GetVerbosity() const;
    void SetVerbosity(ELogVerbosity::Type InVerbosity) { Verbosity = InVerbosity; }
    // A Fatal line is never suppressed: the process stops either way, and it says why.
    bool IsSuppressed(ELogVerbosity::Type LineVerbosity) const
    {
        return LineVerbosity != ELogVerbosity::Fatal && LineVerbosity > GetVerbosity();
    }

    static void SetGlobalVerbosity(ELogVerbosity::Type InVerbosity);
    static void ResetGlobalVerbosity();

private:
    const char* CategoryName;
    ELogVerbosity::Type Verbosity;
};

// CompileTimeVerbosity bounds what the macros compile in for the category at all.
template <ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity>
class FLogCategory : public FLogCategoryBase
{
public:
    static constexpr ELogVerbosity::Type CompileTimeVerbosity = InCompileTimeVerbosity;

    explicit FLogCategory(const char* InCategoryName) : FLogCategoryBase(InCategoryName, InDefaultVerbosity) {}
};
