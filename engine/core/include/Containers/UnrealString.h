// FString: the engine's owned text, UTF-8 here. `*Str` gives the C string, as in the engine.
#pragma once

#include "CoreTypes.h"

#include <cstdarg>
#include <string>
#include <string_view>

class FString
{
public:
    FString() = default;
    FString(const char* Text) : Data(Text ? Text : "") {}
    FString(std::string Text) : Data(std::move(Text)) {}
    FString(std::string_view Text) : Data(Text) {}

    // printf-style formatting; the engine's Printf.
    [[gnu::format(printf, 1, 2)]] static FString Printf(const char* Format, ...);
    [[gnu::format(printf, 1, 0)]] static FString PrintfV(const char* Format, va_list Args);

    const char* operator*() const { return Data.c_str(); }
    const std::string& ToStdString() const { return Data; }
    bool IsEmpty() const { return Data.empty(); }

    bool StartsWith(std::string_view Prefix, ESearchCase SearchCase = ESearchCase::IgnoreCase) const;
    bool Equals(const FString& Other, ESearchCase SearchCase = ESearchCase::CaseSensitive) const;
    FString ToLower() const;

    FString& operator+=(const FString& Other)
    {
        Data += Other.Data;
        return *this;
    }
    friend FString operator+(FString Left, const FString& Right) { return Left += Right; }
    friend bool operator==(const FString& Left, const FString& Right) { return Left.Data == Right.Data; }
    friend bool operator!=(const FString& Left, const FString& Right) { return Left.Data != Right.Data; }
    friend bool operator<(const FString& Left, const FString& Right) { return Left.Data < Right.Data; }

private:
    std::string Data;
};

namespace TextCase
{
// ASCII-only folding: the engine's case-insensitive comparisons fold the letters A to Z.
constexpr char Fold(char C)
{
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}
bool EqualsIgnoreCase(std::string_view Left, std::string_view Right);
std::string ToLower(std::string_view Text);
} // namespace TextCase
