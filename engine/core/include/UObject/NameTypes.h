// FName: an interned, case-insensitive name with an optional number suffix ("Cell_2"). The first
// spelling interned is the one kept for display; comparison ignores letter case. The name table
// is process-wide and never shrinks.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"

#include <functional>

enum EName
{
    NAME_None = 0,
};

// FNAME_Find looks a name up without adding it: text from outside stays out of the table.
enum EFindName
{
    FNAME_Find,
    FNAME_Add,
};

class FName
{
public:
    FName() = default;
    FName(EName) {}
    FName(const char* Text);
    FName(const FString& Text) : FName(*Text) {}
    FName(std::string_view Text);
    FName(const std::string& Text) : FName(std::string_view(Text)) {}
    // With FNAME_Find, None when no spelling of Text was ever added.
    FName(std::string_view Text, EFindName FindType);
    // A name with an explicit number: the engine stores number + 1, 0 meaning "no suffix".
    FName(FName Base, int32 InNumber);

    bool IsNone() const { return ComparisonIndex == 0 && Number == 0; }
    FString ToString() const;
    // The part before any number suffix, spelled as first interned.
    FString GetPlainNameString() const;
    int32 GetNumber() const { return Number; }
    // What equal names share, whatever their spelling's case; the number is apart.
    uint32 GetComparisonIndex() const { return ComparisonIndex; }

    friend bool operator==(FName Left, FName Right)
    {
        return Left.ComparisonIndex == Right.ComparisonIndex && Left.Number == Right.Number;
    }
    friend bool operator!=(FName Left, FName Right) { return !(Left == Right); }
    // Lexical order is irrelevant; this orders names for containers only.
    friend bool operator<(FName Left, FName Right)
    {
        return Left.ComparisonIndex != Right.ComparisonIndex ? Left.ComparisonIndex < Right.ComparisonIndex
                                                             : Left.Number < Right.Number;
    }
    size_t Hash() const { return std::hash<uint64>{}((uint64(ComparisonIndex) << 32) | uint32(Number)); }

private:
    void Init(std::string_view Text, bool bSplitNumber, EFindName FindType = FNAME_Add);

    uint32 ComparisonIndex = 0;
    uint32 DisplayIndex = 0;
    int32 Number = 0;
};

template <> struct std::hash<FName>
{
    size_t operator()(FName Name) const { return Name.Hash(); }
};
