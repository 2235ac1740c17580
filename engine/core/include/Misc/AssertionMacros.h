// check(): a broken programming invariant (never bad input, which is reported as an error) stops
// the process with the failed condition and where it was.
#pragma once

// Both macros end up here on failure, with the source text of the condition and the place of the
// check. As the function never returns, code after a check runs only when its condition held.
[[noreturn]] void ReportCheckFailure(const char* Expression, const char* Message, const char* File, int Line);

// Evaluates Expression once. The do/while shell makes the macro a single statement, so it can be
// the unbraced branch of an if that has an else; __FILE__ and __LINE__ name the line that uses the
// macro.
#define check(Expression)                                                                                              \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(Expression))                                                                                             \
        {                                                                                                              \
            ReportCheckFailure(#Expression, "", __FILE__, __LINE__);                                                   \
        }                                                                                                              \
    } while (false)

// Message is evaluated only on failure. It is text and not a format: it is printed through %s, so
// a percent sign in it comes out as written.
#define checkf(Expression, Message)                                                                                    \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(Expression))                                                                                             \
        {                                                                                                              \
            ReportCheckFailure(#Expression, Message, __FILE__, __LINE__);                                              \
        }                                                                                                              \
    } while (false)
