#include "Logging/LogCategory.h"

#include <atomic>

namespace
{
// NoLogging is a real verbosity, so the unset override needs a value of its own.
constexpr int NoOverride = -1;
std::atomic<int> GlobalVerbosity = NoOverride;
} // namespace

FLogCategoryBase::FLogCategoryBase(const char* InCategoryName, ELogVerbosity::Type InDefaultVerbosity)
    : CategoryName(InCategoryName), Verbosity(InDefaultVerbosity)
{
}

ELogVerbosity::Type FLogCategoryBase::GetVerbosity() const
{
    const int Override = GlobalVerbosity.load(std::memory_order_relaxed);
    return Override == NoOverride ? Verbosity : static_cast<ELogVerbosity::Type>(Override);
}

void FLogCategoryBase::SetGlobalVerbosity(ELogVerbosity::Type InVerbosity)
{
    GlobalVerbosity = InVerbosity;
}

void FLogCategoryBase::ResetGlobalVerbosity()
{
    GlobalVerbosity = NoOverride;
}
