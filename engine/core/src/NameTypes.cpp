#include "UObject/NameTypes.h"

#include <charconv>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
// Index 0 is the empty name, so a default FName is None.
struct FNameTable
{
    std::vector<std::string> Spellings{""};
    std::unordered_map<std::string, uint32> ByFolded{{"", 0}};
    std::unordered_map<std::string, uint32> ByExact{{"", 0}};
    std::vector<uint32> ComparisonOf{0};
    std::mutex Lock;

    // False, with nothing added, when FindType is FNAME_Find and no spelling of Text is known.
    bool Find(std::string_view Text, EFindName FindType, uint32& OutComparison, uint32& OutDisplay)
    {
        std::lock_guard Guard(Lock);
        const std::string Exact(Text);
        if (const auto Found = ByExact.find(Exact); Found != ByExact.end())
        {
            OutDisplay = Found->second;
            OutComparison = ComparisonOf[Found->second];
            return true;
        }
        const std::string Folded = TextCase::ToLower(Text);
        if (FindType == FNAME_Find)
        {
            const auto Found = ByFolded.find(Folded);
            if (Found == ByFolded.end())
            {
                return false;
            }
            OutDisplay = OutComparison = Found->second;
            return true;
        }
        const uint32 Index = static_cast<uint32>(Spellings.size());
        Spellings.push_back(Exact);
        ByExact.emplace(Exact, Index);
        const auto [Comparison, bInserted] = ByFolded.emplace(Folded, Index);
        ComparisonOf.push_back(Comparison->second);
        OutDisplay = Index;
        OutComparison = Comparison->second;
        return true;
    }

    std::string Spelling(uint32 Index)
    {
        std::lock_guard Guard(Lock);
        return Spellings[Index];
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
