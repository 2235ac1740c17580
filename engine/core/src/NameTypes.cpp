/*
 * Interns name text so that an FName is three small numbers and comparing two names touches no
 * strings. Init splits off a number suffix and asks the process-wide table for two indexes: one
 * shared by spellings that differ only in case, used for comparison, and one for the spelling to
 * display. ToString goes the other way and joins spelling and suffix again. The table's public
 * methods take its lock, so names can be made and printed from several threads.
 */
#include "UObject/NameTypes.h"

#include <absl/container/flat_hash_set.h>
#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
// Hashing and equality of spellings, as given or folded to lower case, that an index holds by
// their number in the table's list: an entry is four bytes, and its spelling is read only when
// the hash matches. Lookups pass the text itself.
template <bool bFolded> struct FSpellingHash
{
    using is_transparent = void;
    const std::vector<std::string_view>* Spellings;

    size_t operator()(uint32 Index) const { return (*this)((*Spellings)[Index]); }
    // Folds before hashing when the equality folds too: a set needs equal keys to have equal
    // hashes, or "CELL" would not find a stored "Cell".
    size_t operator()(std::string_view Text) const
    {
        uint64 Hash = 14695981039346656037ull;
        for (const char C : Text)
        {
            Hash = (Hash ^ static_cast<uint8>(bFolded ? TextCase::Fold(C) : C)) * 1099511628211ull;
        }
        return Hash;
    }
};
template <bool bFolded> struct FSpellingEqual
{
    using is_transparent = void;
    const std::vector<std::string_view>* Spellings;

    bool operator()(std::string_view Left, std::string_view Right) const
    {
        return bFolded ? TextCase::EqualsIgnoreCase(Left, Right) : Left == Right;
    }
    bool operator()(uint32 Left, uint32 Right) const { return (*this)((*Spellings)[Left], (*Spellings)[Right]); }
    bool operator()(uint32 Left, std::string_view Right) const { return (*this)((*Spellings)[Left], Right); }
    bool operator()(std::string_view Left, uint32 Right) const { return (*this)(Left, (*Spellings)[Right]); }
};
template <bool bFolded>
using TSpellingIndex = absl::flat_hash_set<uint32, FSpellingHash<bFolded>, FSpellingEqual<bFolded>>;

// Index 0 is the empty name, so a default FName is None. Names are never removed: their
// spellings lie one after another in chunks that never move.
struct FNameTable
{
    // Both indexes keep the address of this vector and read spellings through it, so the table
    // must stay where it was built.
    std::vector<std::string_view> Spellings;
    // Maps a spelling to the first one with the same folding: with "Cell" at 1 and "CELL" at 2,
    // both entries hold 1.
    std::vector<uint32> ComparisonOf;
    TSpellingIndex<false> ByExact{0, {&Spellings}, {&Spellings}};
    // The first spelling added of each folding.
    TSpellingIndex<true> ByFolded{0, {&Spellings}, {&Spellings}};
    std::vector<std::unique_ptr<char[]>> Chunks;
    size_t ChunkUsed = 0;
    size_t ChunkSize = 0;
    std::mutex Lock;

    FNameTable()
    {
        AddSpelling("", 0);
        ByFolded.insert(0);
    }

    // False, with nothing added, when FindType is FNAME_Find and no spelling of Text is known.
    bool Find(std::string_view Text, EFindName FindType, uint32& OutComparison, uint32& OutDisplay)
    {
        std::lock_guard Guard(Lock);
        if (const auto Exact = ByExact.find(Text); Exact != ByExact.end())
        {
            OutDisplay = *Exact;
            OutComparison = ComparisonOf[*Exact];
            return true;
        }
        const auto Folded = ByFolded.find(Text);
        if (FindType == FNAME_Find)
        {
            if (Folded == ByFolded.end())
            {
                return false;
            }
            // Only another casing is known. Text is not stored in this mode, so the first spelling
            // of that folding is displayed instead.
            OutDisplay = OutComparison = *Folded;
            return true;
        }
        const bool bNewFolding = Folded == ByFolded.end();
        // A new folding compares as itself, by the index AddSpelling is about to hand out;
        // otherwise the new spelling joins the existing group. Adding "CELL" after "Cell" at 1
        // gives comparison 1 and a display index of its own.
        OutComparison = bNewFolding ? static_cast<uint32>(Spellings.size()) : *Folded;
        OutDisplay = AddSpelling(Text, OutComparison);
        if (bNewFolding)
        {
            ByFolded.insert(OutDisplay);
        }
        return true;
    }

    std::string Spelling(uint32 Index)
    {
        std::lock_guard Guard(Lock);
        // Copied under the lock, because adding a name can reallocate Spellings while another
        // thread reads it.
        return std::string(Spellings[Index]);
    }

private:
    uint32 AddSpelling(std::string_view Text, uint32 Comparison)
    {
        const uint32 Index = static_cast<uint32>(Spellings.size());
        Spellings.push_back(Keep(Text));
        ComparisonOf.push_back(Comparison);
        // Must follow the push_back: the set hashes the index by reading its spelling from the
        // list.
        ByExact.insert(Index);
        return Index;
    }

    std::string_view Keep(std::string_view Text)
    {
        constexpr size_t MinChunk = 64 * 1024;
        // Empty text needs no storage, and for the very first entry there is no chunk yet to point
        // into.
        if (Text.empty())
        {
            return {};
        }
        // A text never spans chunks: the rest of the current one is left unused, and a text longer
        // than MinChunk gets a chunk of exactly its size.
        if (Text.size() > ChunkSize - ChunkUsed)
        {
            ChunkSize = std::max(MinChunk, Text.size());
            Chunks.push_back(std::make_unique<char[]>(ChunkSize));
            ChunkUsed = 0;
        }
        char* Stored = Chunks.back().get() + ChunkUsed;
        std::copy(Text.begin(), Text.end(), Stored);
        ChunkUsed += Text.size();
        return {Stored, Text.size()};
    }
};

FNameTable& Table()
{
    static FNameTable Instance;
    return Instance;
}

// "Cell_2" splits into "Cell" and 2; "Cell_02", "Cell_" and "_2" do not split.
bool SplitNumber(std::string_view Text, std::string_view& OutBase, int32& OutNumber)
{
    const size_t Underscore = Text.rfind('_');
    if (Underscore == std::string_view::npos || Underscore == 0 || Underscore + 1 >= Text.size())
    {
        return false;
    }
    const std::string_view Digits = Text.substr(Underscore + 1);
    // A leading zero would be lost in the number, and "Cell_02" would print as "Cell_2".
    if (Digits.size() > 1 && Digits[0] == '0')
    {
        return false;
    }
    int32 Value = 0;
    const auto [End, Error] = std::from_chars(Digits.data(), Digits.data() + Digits.size(), Value);
    // INT32_MAX is refused because Init stores the value plus one; such text stays whole as a
    // plain name.
    if (Error != std::errc() || End != Digits.data() + Digits.size() || Value >= INT32_MAX)
    {
        return false;
    }
    OutBase = Text.substr(0, Underscore);
    OutNumber = Value;
    return true;
}
} // namespace

FName::FName(const char* Text)
{
    Init(Text ? std::string_view(Text) : std::string_view(), true);
}

FName::FName(std::string_view Text)
{
    Init(Text, true);
}

FName::FName(std::string_view Text, EFindName FindType)
{
    Init(Text, true, FindType);
}

// InNumber is taken in stored form, so 3 prints as "_2" and 0 as no suffix. Any number Base had is
// dropped.
FName::FName(FName Base, int32 InNumber) : ComparisonIndex(Base.ComparisonIndex), DisplayIndex(Base.DisplayIndex)
{
    Number = InNumber;
}

void FName::Init(std::string_view Text, bool bSplitNumber, EFindName FindType)
{
    std::string_view Base = Text;
    int32 Suffix = 0;
    const bool bNumbered = bSplitNumber && SplitNumber(Text, Base, Suffix);
    if (!Table().Find(Base, FindType, ComparisonIndex, DisplayIndex))
    {
        // The members keep their zero defaults, which makes the name None.
        return;
    }
    // The shift by one keeps "Cell_0", stored as 1, apart from "Cell", stored as 0.
    Number = bNumbered ? Suffix + 1 : 0;
}

FString FName::GetPlainNameString() const
{
    return FString(Table().Spelling(DisplayIndex));
}

FString FName::ToString() const
{
    if (IsNone())
    {
        return FString("None");
    }
    std::string Text = Table().Spelling(DisplayIndex);
    if (Number != 0)
    {
        Text += "_" + std::to_string(Number - 1);
    }
    return FString(std::move(Text));
}
