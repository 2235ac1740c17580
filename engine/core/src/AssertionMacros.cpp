#include "Misc/AssertionMacros.h"

#include "Logging/LogMacros.h"

#include <cstdlib>

DEFINE_LOG_CATEGORY_STATIC(LogAssert, Log, All);

void ReportCheckFailure(const char* Expression, const char* Message, const char* File, int Line)
{
    UE_LOG(LogAssert, Fatal, "Check failed: %s %s (%s:%d)", Expression, Message, File, Line);
    // Fatal already stopped the process; the compiler does not know that.
    std::abort();
}
