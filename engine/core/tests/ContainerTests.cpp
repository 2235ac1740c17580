/*
 * Pins down what callers may rely on from TArray, TSet and FString: order kept on removal, real
 * bool storage, insertion-ordered sets and case rules in comparisons. Each test builds its own
 * containers, so the tests can run in any order.
 */
#include "Containers/Array.h"
#include "Containers/Set.h"
#include "Containers/UnrealString.h"

#include <gtest/gtest.h>

TEST(ArrayTest, RemovalKeepsOrderAndRemovesEveryEqualEntry)
{
    TArray<int32> Values{5, 1, 5, 2, 5, 3};
    Values.RemoveAt(1);
    EXPECT_EQ(Values, (TArray<int32>{5, 5, 2, 5, 3}));
    // Remove returns how many entries it took out, here the three 5s, while RemoveAt above drops a
    // single position.
    EXPECT_EQ(Values.Remove(5), 3);
    EXPECT_EQ(Values, (TArray<int32>{2, 3}));
    EXPECT_EQ(Values.Find(3), 1);
    EXPECT_EQ(Values.Find(7), INDEX_NONE);
    EXPECT_FALSE(Values.Contains(5));
}

TEST(ArrayTest, BoolElementsAreAddressableAndResizeFillsFalse)
{
    TArray<bool> Cells;
    Cells.SetNum(3);
    Cells[1] = true;
    // A bool pointer into the array needs one real bool per element, which a bit-packed store like
    // std::vector<bool> cannot offer.
    bool* Data = Cells.GetData();
    EXPECT_FALSE(Data[0]);
    EXPECT_TRUE(Data[1]);
    EXPECT_EQ(&Cells[2], Data + 2);
    // Shrinking drops the true at index 1; growing again must produce a fresh false and not the
    // old value.
    Cells.SetNum(1);
    Cells.SetNum(2);
    EXPECT_FALSE(Cells[1]);
}

TEST(ArrayTest, SortOrdersByPredicate)
{
    TArray<int32> Values{3, 1, 2};
    Values.Sort([](int32 A, int32 B) { return A > B; });
    EXPECT_EQ(Values, (TArray<int32>{3, 2, 1}));
}

TEST(SetTest, IteratesInInsertionOrderAndIgnoresDuplicates)
{
    TSet<int32> Set;
    EXPECT_TRUE(Set.Add(30));
    EXPECT_TRUE(Set.Add(10));
    EXPECT_FALSE(Set.Add(30));
    EXPECT_TRUE(Set.Add(20));
    Set.Remove(10);
    // The repeated 30 keeps its first place, and removing 10 from the middle leaves the others in
    // order.
    EXPECT_EQ(Set.Array(), (TArray<int32>{30, 20}));
}

// A set holds its elements in an array while it is small and indexes them once it grows: both
// sides of that size, and a set shrinking back through it, answer the same.
TEST(SetTest, MembershipHoldsAcrossGrowthAndShrinking)
{
    for (const int32 Count : {3, 16, 17, 40})
    {
        TSet<int32> Set;
        for (int32 Value = 0; Value < Count; ++Value)
        {
            EXPECT_TRUE(Set.Add(Value * 7));
        }
        EXPECT_FALSE(Set.Add(0));
        EXPECT_EQ(Set.Num(), Count);
        // Takes out every other element: for a Count of 3, the values 0, 7 and 14 shrink to 7
        // alone. The second Remove must report that nothing was there.
        for (int32 Value = 0; Value < Count; Value += 2)
        {
            EXPECT_TRUE(Set.Remove(Value * 7));
            EXPECT_FALSE(Set.Remove(Value * 7));
        }
        TArray<int32> Expected;
        for (int32 Value = 1; Value < Count; Value += 2)
        {
            Expected.Add(Value * 7);
            EXPECT_TRUE(Set.Contains(Value * 7)) << Count;
            EXPECT_FALSE(Set.Contains(Value * 7 - 7)) << Count;
        }
        EXPECT_EQ(Set.Array(), Expected) << Count;
        EXPECT_TRUE(Set.Add(0));
        EXPECT_TRUE(Set.Contains(0));
        // A copy answers alone: adding to it leaves the original as it was.
        TSet<int32> Copy = Set;
        EXPECT_TRUE(Copy.Add(-1));
        EXPECT_FALSE(Set.Contains(-1));
        EXPECT_TRUE(Copy.Contains(0));
        // An emptied set must forget its old elements and their order, yet accept them again as
        // new.
        Set.Empty();
        EXPECT_FALSE(Set.Contains(7));
        EXPECT_TRUE(Set.Add(7));
        EXPECT_EQ(Set.Array(), (TArray<int32>{7})) << Count;
    }
}

TEST(StringTest, FormatsAndTestsPrefixes)
{
    EXPECT_EQ(FString::Printf("Name:%s.%s", "Piece_3", "Cell2"), FString("Name:Piece_3.Cell2"));
    // StartsWith ignores case unless told otherwise, as the next line shows by asking for a
    // case-sensitive match.
    EXPECT_TRUE(FString("NAME:Piece.Cell").StartsWith("Name:"));
    EXPECT_FALSE(FString("NAME:Piece.Cell").StartsWith("Name:", ESearchCase::CaseSensitive));
    EXPECT_FALSE(FString("Nam").StartsWith("Name:"));
    EXPECT_TRUE(FString("abc").Equals("ABC", ESearchCase::IgnoreCase));
}
