/*
 * Checks the name table through FName alone: comparison that ignores case, the split of a numeric
 * suffix, the none name, and look-ups that must not add. The table outlives a single test, so each
 * look-up expected to fail uses a spelling that no test here adds.
 */
#include "UObject/NameTypes.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

TEST(NameTest, ComparesWithoutCaseAndKeepsSpelling)
{
    const FName Tag("MergeZone");
    EXPECT_EQ(Tag, FName("mergezone"));
    // A spelling added second keeps its own text, though it compares equal to the first.
    EXPECT_EQ(FName("mergezone").ToString(), FString("mergezone"));
    EXPECT_EQ(Tag.ToString(), FString("MergeZone"));
    EXPECT_NE(Tag, FName("SafeZone"));
}

TEST(NameTest, SplitsNumberSuffix)
{
    const FName Name("Cell_2");
    EXPECT_EQ(Name.GetPlainNameString(), FString("Cell"));
    // The number is held one above the written suffix, so _2 is stored as 3 and 0 is left to mean
    // no suffix.
    EXPECT_EQ(Name.GetNumber(), 3);
    EXPECT_EQ(Name.ToString(), FString("Cell_2"));
    EXPECT_EQ(Name, FName(FName("Cell"), 3));
    EXPECT_NE(Name, FName("Cell"));
    // A leading zero is part of the name, as is a trailing underscore.
    EXPECT_EQ(FName("Cell_02").GetNumber(), 0);
    EXPECT_EQ(FName("Cell_").GetNumber(), 0);
}

TEST(NameTest, DefaultIsNone)
{
    EXPECT_TRUE(FName().IsNone());
    EXPECT_TRUE(FName("").IsNone());
    EXPECT_EQ(FName().ToString(), FString("None"));
    EXPECT_EQ(FName(NAME_None), FName());
}

TEST(NameTest, FindingANameNeverAddsIt)
{
    const FName Added("FoundByAnySpelling");
    EXPECT_EQ(FName("foundbyanyspelling", FNAME_Find), Added);
    // The text suffix _4 corresponds to number 5 on the plain name.
    EXPECT_EQ(FName("FoundByAnySpelling_4", FNAME_Find), FName(Added, 5));
    EXPECT_EQ(FName("foundbyanyspelling", FNAME_Find).ToString(), FString("FoundByAnySpelling"));
    EXPECT_TRUE(FName("NeverAddedAnywhere", FNAME_Find).IsNone());
    EXPECT_TRUE(FName("NeverAddedAnywhere_4", FNAME_Find).IsNone());
    // Repeating the look-up matters: had the first one added the name, this one would find it.
    EXPECT_TRUE(FName("NeverAddedAnywhere", FNAME_Find).IsNone()) << "the first look-up left nothing behind";
}

// Enough names that the table grows many times and keeps spellings in more than one block: each
// keeps its spelling, and its other spellings compare equal to it.
TEST(NameTest, ManyNamesKeepTheirSpellingAndFolding)
{
    std::vector<FName> Names;
    for (int32 Index = 0; Index < 20000; ++Index)
    {
        Names.emplace_back(FString::Printf("Name:TableTestPiece%d.Cell", Index));
    }
    // The stride of 997 samples 21 names from 0 to 19940, spread over the whole insertion order.
    for (int32 Index = 0; Index < 20000; Index += 997)
    {
        const FString Spelling = FString::Printf("Name:TableTestPiece%d.Cell", Index);
        EXPECT_EQ(Names[Index].ToString(), Spelling);
        EXPECT_EQ(FName(FString::Printf("NAME:tabletestpiece%d.CELL", Index)), Names[Index]);
        const FString Other = FString::Printf("name:TableTestPiece%d.cell", Index);
        // A third spelling, looked up without adding, resolves to the one added first, even after
        // the upper-case variant above.
        EXPECT_EQ(FName(std::string_view(*Other), FNAME_Find).ToString(), Spelling);
        EXPECT_NE(Names[Index], Names[(Index + 1) % 20000]);
    }
    // Index 20000 is one past the last name added.
    EXPECT_TRUE(FName("Name:TableTestPiece20000.Cell", FNAME_Find).IsNone());
}
