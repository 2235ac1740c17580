#include "Misc/AssertionMacros.h"

#include <cstdio>
#include <cstdlib>

void ReportCheckFailure(const char* Expression, const char* Message, const char* File, int Line)
{
    std::fprintf(stderr, "Check failed: %s %s (%s:%d)\n", Expression, Message, File, Line);
    std::abort();
}
