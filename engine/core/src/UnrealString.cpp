/*
 * Supplies FString's printf-style formatting and its prefix, equality and lower-case operations.
 * The case-insensitive ones rely on the TextCase helpers at the end, which fold one char at a
 * time.
 */
#include "Containers/UnrealString.h"

#include <cstdarg>
#include <cstdio>

FString FString::Printf(const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    FString Result = PrintfV(Format, Args);
    va_end(Args);
    return Result;
}

FString FString::PrintfV(const char* Format, va_list Args)
{
    // The measuring pass uses up its argument list, so it runs on a copy and leaves Args for the
    // real write. Empty output or a formatting error gives an empty string.
    va_list Copy;
    va_copy(Copy, Args);
    const int Needed = std::vsnprintf(nullptr, 0, Format, Copy);
    va_end(Copy);
    std::string Result;
    if (Needed > 0)
    {
        // Formatted in place: the terminator vsnprintf writes lands on the string's own.
        Result.resize(static_cast<size_t>(Needed));
        std::vsnprintf(Result.data(), Result.size() + 1, Format, Args);
    }
    return FString(std::move(Result));
}

bool FString::StartsWith(std::string_view Prefix, ESearchCase SearchCase) const
{
    // Head is built with the prefix's length, so a longer prefix must be turned away first or the
    // view would run past the string.
    if (Prefix.size() > Data.size())
    {
        return false;
    }
    const std::string_view Head(Data.data(), Prefix.size());
    return SearchCase == ESearchCase::IgnoreCase ? TextCase::EqualsIgnoreCase(Head, Prefix) : Head == Prefix;
}

bool FString::Equals(const FString& Other, ESearchCase SearchCase) const
{
    return SearchCase == ESearchCase::IgnoreCase ? TextCase::EqualsIgnoreCase(Data, Other.Data) : Data == Other.Data;
}

FString FString::ToLower() const
{
    return FString(TextCase::ToLower(Data));
}

namespace TextCase
{
bool EqualsIgnoreCase(std::string_view Left, std::string_view Right)
{
    if (Left.size() != Right.size())
    {
        return false;
    }
    for (size_t Index = 0; Index < Left.size(); ++Index)
    {
        if (Fold(Left[Index]) != Fold(Right[Index]))
        {
            return false;
        }
    }
    return true;
}

std::string ToLower(std::string_view Text)
{
    std::string Result(Text);
    for (char& C : Result)
    {
        C = Fold(C);
    }
    return Result;
}
} // namespace TextCase
