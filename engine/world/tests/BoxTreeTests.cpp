/*
 * Checks the box tree against a plain map of boxes that is searched one by one, so a wrong or
 * missing hit shows as a difference between two sorted lists. FMirror makes each insert, move and
 * removal on the tree and on its own map together, which keeps the two comparable as long as
 * changes go through it. One test mixes random changes with queries and then pins the exact edges
 * of a single leaf. The other measures the height after inserts in two orders and during removal,
 * down to an empty tree.
 */
#include "Engine/BoxTree.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <vector>

namespace
{
constexpr float Margin = 4.f;

struct FBox
{
    FVector Min;
    FVector Max;
};

FBox Grown(const FBox& Box)
{
    return {Box.Min - FVector(Margin), Box.Max + FVector(Margin)};
}

// The bounds are closed, so boxes that share only a face touch. The tree has to use the same rule,
// or the lists differ.
bool Touch(const FBox& A, const FBox& B)
{
    return A.Min.X <= B.Max.X && B.Min.X <= A.Max.X && A.Min.Y <= B.Max.Y && B.Min.Y <= A.Max.Y && A.Min.Z <= B.Max.Z &&
           B.Min.Z <= A.Max.Z;
}

// Equal faces count as inside, so a box that exactly fills the grown one does not leave it.
bool Inside(const FBox& Outer, const FBox& Box)
{
    return Outer.Min.X <= Box.Min.X && Outer.Min.Y <= Box.Min.Y && Outer.Min.Z <= Box.Min.Z &&
           Box.Max.X <= Outer.Max.X && Box.Max.Y <= Outer.Max.Y && Box.Max.Z <= Outer.Max.Z;
}

FBox BoxAt(const FVector& Center, float Half)
{
    return {Center - FVector(Half), Center + FVector(Half)};
}

// Sorted to match the ascending keys of the mirror's map. Duplicates are kept, so a leaf reported
// twice fails the comparison.
std::vector<int32> Found(const FBoxTree& Tree, const FBox& Query)
{
    std::vector<int32> Data;
    Tree.Query(Query.Min, Query.Max, [&Data](int32 Value) { Data.push_back(Value); });
    std::sort(Data.begin(), Data.end());
    return Data;
}

// Every leaf box the tree should hold, by data, kept by the rule the tree documents.
class FMirror
{
public:
    void Insert(FBoxTree& Tree, int32 Data, const FBox& Box)
    {
        // The id is stored once and not renewed on a move, so it has to stay valid when the tree
        // places the leaf again.
        Leaves[Data] = Tree.Insert(Box.Min, Box.Max, Margin, Data);
        Boxes[Data] = Grown(Box);
    }
    void Move(FBoxTree& Tree, int32 Data, const FBox& Box)
    {
        // Decided against the grown box before that is replaced. While the new box stays inside,
        // the old grown box is kept as it is, neither shrunk nor centred again.
        const bool bLeaves = !Inside(Boxes[Data], Box);
        EXPECT_EQ(Tree.Move(Leaves[Data], Box.Min, Box.Max, Margin), bLeaves);
        if (bLeaves)
        {
            Boxes[Data] = Grown(Box);
        }
    }
    void Remove(FBoxTree& Tree, int32 Data)
    {
        // Data must be live: operator[] on a missing key would add a zero id and hand that to the
        // tree.
        Tree.Remove(Leaves[Data]);
        Leaves.erase(Data);
        Boxes.erase(Data);
    }
    std::vector<int32> Touching(const FBox& Query) const
    {
        std::vector<int32> Data;
        for (const auto& [Value, Box] : Boxes)
        {
            if (Touch(Box, Query))
            {
                Data.push_back(Value);
            }
        }
        return Data;
    }
    // Returns a copy, so callers can remove entries while walking it.
    std::vector<int32> Live() const
    {
        std::vector<int32> Data;
        for (const auto& Entry : Boxes)
        {
            Data.push_back(Entry.first);
        }
        return Data;
    }

private:
    std::map<int32, int32> Leaves;
    std::map<int32, FBox> Boxes;
};
} // namespace

// Random inserts, moves small and large, and removals, with nodes reused: every query finds exactly
// the leaves whose grown boxes touch it.
TEST(BoxTreeTest, QueriesFindExactlyTheLeavesTouched)
{
    std::mt19937 Random(7);
    std::uniform_real_distribution<float> Place(0.f, 2000.f);
    std::uniform_real_distribution<float> Nudge(-3.f, 3.f);
    std::uniform_real_distribution<float> Size(5.f, 120.f);
    FBoxTree Tree;
    FMirror Mirror;
    int32 NextData = 0;
    std::vector<FVector> Centers;
    for (int32 Round = 0; Round < 40; ++Round)
    {
        for (int32 Index = 0; Index < 30; ++Index)
        {
            const FVector Center(Place(Random), Place(Random), Place(Random) * 0.1f);
            // Data numbers are handed out in step with the centres added, so Data is also the
            // index into Centers.
            Centers.push_back(Center);
            Mirror.Insert(Tree, NextData++, BoxAt(Center, Size(Random)));
        }
        for (const int32 Data : Mirror.Live())
        {
            if (Data % 3 == 0)
            {
                // A nudge mostly stays inside the grown box; a jump always leaves it.
                const bool bJump = Data % 2 == 0;
                // Multiples of 6 jump; other multiples of 3, such as 9, are nudged. Once a box of
                // half size 10 has been placed, its grown box leaves 4 units of slack: one nudge
                // of at most 3 stays inside, but nudges add up over the rounds and can leave it.
                Centers[Data] = bJump ? FVector(Place(Random), Place(Random), 0.f)
                                      : Centers[Data] + FVector(Nudge(Random), Nudge(Random), 0.f);
                Mirror.Move(Tree, Data, BoxAt(Centers[Data], 10.f));
            }
        }
        const std::vector<int32> Live = Mirror.Live();
        // Takes out a quarter of the live leaves. With 30 inserts a round the count levels off
        // near 90, since (90 + 30) * 3/4 = 90.
        for (size_t Index = Round % 4; Index < Live.size(); Index += 4)
        {
            Mirror.Remove(Tree, Live[Index]);
        }
        for (int32 Query = 0; Query < 20; ++Query)
        {
            const FBox Box = BoxAt(FVector(Place(Random), Place(Random), 0.f), Size(Random) * 3.f);
            ASSERT_EQ(Found(Tree, Box), Mirror.Touching(Box)) << "round " << Round;
        }
    }
    // Faces that only touch count as touching.
    FBoxTree Pair;
    FMirror PairMirror;
    PairMirror.Insert(Pair, 1, {FVector(0.f), FVector(10.f)});
    // The grown box runs from -4 to 14, so a query that starts at 14 touches it and one at 14.5
    // does not.
    EXPECT_EQ(Found(Pair, {FVector(14.f, 0.f, 0.f), FVector(20.f, 10.f, 10.f)}), std::vector<int32>{1});
    EXPECT_TRUE(Found(Pair, {FVector(14.5f, 0.f, 0.f), FVector(20.f, 10.f, 10.f)}).empty());
    // A lone leaf moves too.
    PairMirror.Move(Pair, 1, {FVector(100.f), FVector(110.f)});
    // The moved box is grown to 96 to 114: the old place is empty, and 113 is found only through
    // the margin.
    EXPECT_TRUE(Found(Pair, {FVector(0.f), FVector(20.f)}).empty());
    EXPECT_EQ(Found(Pair, {FVector(113.f), FVector(120.f)}), std::vector<int32>{1});
}

// Boxes inserted in a row, the order in which a grid of pieces is laid out, or scattered: the
// tree stays logarithmically deep, and emptying it leaves nothing to find.
TEST(BoxTreeTest, StaysShallowWhateverTheInsertionOrder)
{
    constexpr int32 Count = 2048;
    for (const bool bScattered : {false, true})
    {
        std::mt19937 Random(11);
        std::uniform_real_distribution<float> Place(0.f, 100000.f);
        FBoxTree Tree;
        std::vector<int32> Leaves;
        for (int32 Index = 0; Index < Count; ++Index)
        {
            // The ordered layout fills rows of 64 at a spacing of 350: index 65 goes to (350,
            // 350).
            const FVector Center = bScattered ? FVector(Place(Random), Place(Random), 0.f)
                                              : FVector(350.f * (Index % 64), 350.f * (Index / 64), 0.f);
            const FBox Box = BoxAt(Center, 50.f);
            Leaves.push_back(Tree.Insert(Box.Min, Box.Max, Margin, Index));
        }
        // A tree balanced by height is at most about 1.44 log2(n) deep; 11 is log2(2048).
        EXPECT_LE(Tree.GetHeight(), 16) << bScattered;
        for (size_t Index = 0; Index < Leaves.size(); Index += 2)
        {
            Tree.Remove(Leaves[Index]);
        }
        // The 1024 leaves left give 1.44 * 10 = 14.4, hence 15, as 1.44 * 11 = 15.84 gave 16
        // above.
        EXPECT_LE(Tree.GetHeight(), 15) << bScattered;
        for (size_t Index = 1; Index < Leaves.size(); Index += 2)
        {
            Tree.Remove(Leaves[Index]);
        }
        EXPECT_EQ(Tree.GetHeight(), 0);
        EXPECT_TRUE(Found(Tree, BoxAt(FVector(0.f), 1e6f)).empty());
    }
}
