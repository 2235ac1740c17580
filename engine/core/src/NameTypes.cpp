#include "UObject/NameTypes.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
// FNV-1a, over the letters as given or folded to lower case.
template <bool bFolded> uint32 HashOf(std::string_view Text)
{
    uint32 Hash = 2166136261u;
    for (const char C : Text)
    {
        Hash = (Hash ^ static_cast<uint8>(bFolded ? TextCase::Fold(C) : C)) * 16777619u;
    }
    return Hash;
}

// Spelling indices by hash, open addressing: a name costs its table eight bytes and no allocation
// of its own, and a look-up touches one slot and the spelling it compares.
class FSpellingIndex
{
public:
    static constexpr uint32 None = ~0u;

    FSpellingIndex() : Slots(16) {}

    // The index of the spelling Equal accepts among those added with Hash, or None.
    template <typename FEqual> uint32 Find(uint32 Hash, FEqual&& Equal) const
    {
        for (size_t Slot = Hash & (Slots.size() - 1);; Slot = (Slot + 1) & (Slots.size() - 1))
        {
            const FSlot& Entry = Slots[Slot];
            if (Entry.Index == None || (Entry.Hash == Hash && Equal(Entry.Index)))
            {
                return Entry.Index;
            }
        }
    }
    void Add(uint32 Hash, uint32 Index)
    {
        if (2 * (Count + 1) > Slots.size())
        {
            Grow();
        }
        Place(Hash, Index);
        ++Count;
    }

private:
    struct FSlot
    {
        uint32 Hash = 0;
        uint32 Index = None;
    };

    void Place(uint32 Hash, uint32 Index)
    {
        size_t Slot = Hash & (Slots.size() - 1);
        while (Slots[Slot].Index != None)
        {
            Slot = (Slot + 1) & (Slots.size() - 1);
        }
        Slots[Slot] = {Hash, Index};
    }
    void Grow()
    {
        std::vector<FSlot> Old(Slots.size() * 2);
        Old.swap(Slots);
        for (const FSlot& Entry : Old)
        {
            if (Entry.Index != None)
            {
                Place(Entry.Hash, Entry.Index);
            }
        }
    }

    std::vector<FSlot> Slots;
    size_t Count = 0;
};

// Index 0 is the empty name, so a default FName is None. Names are never removed: their
// spellings lie one after another in chunks that never move.
struct FNameTable
{
    std::vector<std::string_view> Spellings;
    std::vector<uint32> ComparisonOf;
    FSpellingIndex ByExact;
    // The first spelling added of each folding.
    FSpellingIndex ByFolded;
    std::vector<std::unique_ptr<char[]>> Chunks;
    size_t ChunkUsed = 0;
    size_t ChunkSize = 0;
    std::mutex Lock;

    FNameTable()
    {
        AddSpelling("", 0);
        ByFolded.Add(HashOf<true>(""), 0);
    }

    // False, with nothing added, when FindType is FNAME_Find and no spelling of Text is known.
    bool Find(std::string_view Text, EFindName FindType, uint32& OutComparison, uint32& OutDisplay)
    {
        std::lock_guard Guard(Lock);
        const uint32 Exact = ByExact.Find(HashOf<false>(Text), [&](uint32 Index) { return Spellings[Index] == Text; });
        if (Exact != FSpellingIndex::None)
        {
            OutDisplay = Exact;
            OutComparison = ComparisonOf[Exact];
            return true;
        }
        const uint32 FoldedHash = HashOf<true>(Text);
        const uint32 Folded =
            ByFolded.Find(FoldedHash, [&](uint32 Index) { return TextCase::EqualsIgnoreCase(Spellings[Index], Text); });
        if (FindType == FNAME_Find)
        {
            if (Folded == FSpellingIndex::None)
            {
                return false;
            }
            OutDisplay = OutComparison = Folded;
            return true;
        }
        const uint32 Index = static_cast<uint32>(Spellings.size());
        OutComparison = Folded != FSpellingIndex::None ? Folded : Index;
        OutDisplay = AddSpelling(Text, OutComparison);
        if (Folded == FSpellingIndex::None)
        {
            ByFolded.Add(FoldedHash, Index);
        }
        return true;
    }

    std::string Spelling(uint32 Index)
    {
        std::lock_guard Guard(Lock);
        return std::string(Spellings[Index]);
    }

private:
    uint32 AddSpelling(std::string_view Text, uint32 Comparison)
    {
        const uint32 Index = static_cast<uint32>(Spellings.size());
        Spellings.push_back(Keep(Text));
        ComparisonOf.push_back(Comparison);
        ByExact.Add(HashOf<false>(Text), Index);
        return Index;
    }

    std::string_view Keep(std::string_view Text)
    {
        constexpr size_t MinChunk = 64 * 1024;
        if (Text.empty())
        {
            return {};
        }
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
    if (Digits.size() > 1 && Digits[0] == '0')
    {
        return false;
    }
    int32 Value = 0;
    const auto [End, Error] = std::from_chars(Digits.data(), Digits.data() + Digits.size(), Value);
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
        return;
    }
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
