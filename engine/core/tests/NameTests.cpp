#include "UObject/NameTypes.h"

#include <gtest/gtest.h>

TEST(NameTest, ComparesWithoutCaseAndKeepsSpelling)
{
    const FName Tag("MergeZone");
    EXPECT_EQ(Tag, FName("mergezone"));
    EXPECT_EQ(FName("mergezone").ToString(), FString("mergezone"));
    EXPECT_EQ(Tag.ToString(), FString("MergeZone"));
    EXPECT_NE(Tag, FName("SafeZone"));
}

TEST(NameTest, SplitsNumberSuffix)
{
    const FName Name("Cell_2");
    EXPECT_EQ(Name.GetPlainNameString(), FString("Cell"));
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
    EXPECT_EQ(FName("FoundByAnySpelling_4", FNAME_Find), FName(Added, 5));
    EXPECT_EQ(FName("foundbyanyspelling", FNAME_Find).ToString(), FString("FoundByAnySpelling"));
    EXPECT_TRUE(FName("NeverAddedAnywhere", FNAME_Find).IsNone());
    EXPECT_TRUE(FName("NeverAddedAnywhere_4", FNAME_Find).IsNone());
    EXPECT_TRUE(FName("NeverAddedAnywhere", FNAME_Find).IsNone()) << "the first look-up left nothing behind";
}
