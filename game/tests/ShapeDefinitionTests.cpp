/*
 * Pins down how a shape on a 5 by 5 grid is stored, encoded, moved, turned, compared and
 * generated. Cell (X, Y) has index 5 * Y + X and is bit 24 - index of the shape code, so (0, 0) is
 * the highest of the 25 bits. The helpers turn lists of cells into shapes and back, and most tests
 * run a table of cases through them. Expected codes are written out as literals, so a change of
 * the encoding or of the random generator shows up as a failure.
 */
#include "QelvShapeDefinition.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <utility>
#include <vector>

namespace
{
using FCells = std::vector<std::pair<int32, int32>>;

// The bits follow from the indices 0, 5, 10 and 11: 0x1000000 + 0x80000 + 0x4000 + 0x2000 =
// 0x1086000.
constexpr uint32 LShape = 0x1086000;        // (0, 0), (0, 1), (0, 2), (1, 2)
constexpr uint32 LShapeTurned1 = 0x1C80000; // (0, 0), (1, 0), (2, 0), (0, 1)
constexpr uint32 LShapeTurned2 = 0x1842000; // (0, 0), (1, 0), (1, 1), (1, 2)
constexpr uint32 LShapeTurned3 = 0x4E0000;  // (2, 0), (0, 1), (1, 1), (2, 1)
constexpr uint32 JShape = 0x846000;         // the L mirrored: (1, 0), (1, 1), (0, 2), (1, 2)
// One column to the right adds 1 to each index, which shifts the code right by one bit: 0x1086000
// >> 1 = 0x843000.
constexpr uint32 LShapeMovedRight = 0x843000;
// Cells (1, 0), (2, 0), (0, 1), (1, 1). Its mirror image below can't be reached by turning it.
constexpr uint32 SShape = 0xCC0000;
constexpr uint32 SShapeMirrored = 0x1860000;
constexpr uint32 Square = 0x18C0000;
constexpr uint32 SquareMovedRight = 0xC60000;
// All 25 bits, 2^25 - 1; the seven bits above them belong to no cell.
constexpr uint32 FullGrid = 0x1FFFFFF;
constexpr uint32 SingleCell = 0x1000000;

// Starts from an empty grid, so the order of the cells doesn't matter and a repeated cell counts
// once.
FQelvShapeDefinition ShapeOf(const FCells& Cells)
{
    FQelvShapeDefinition Shape;
    for (const auto& [X, Y] : Cells)
    {
        Shape.SetCell(X, Y, true);
    }
    return Shape;
}

// The filled cells in index order, so that a failure shows the shape rather than a code.
FCells CellsOf(const FQelvShapeDefinition& Shape)
{
    FCells Cells;
    // Rows are the outer loop, which gives index order. Lists of expected cells must be in that
    // order too, since vectors compare entry by entry.
    for (int32 Y = 0; Y < 5; ++Y)
    {
        for (int32 X = 0; X < 5; ++X)
        {
            if (Shape.GetCell(X, Y))
            {
                Cells.emplace_back(X, Y);
            }
        }
    }
    return Cells;
}

FCells CellsOf(uint32 ShapeCode)
{
    return CellsOf(FQelvShapeDefinition(ShapeCode));
}

// Builds a shape whose array isn't 25 long, to test how the methods cope with such data. Each
// filled entry must be below Length.
FQelvShapeDefinition WithLength(int32 Length, const std::vector<int32>& FilledEntries)
{
    FQelvShapeDefinition Shape;
    // Drops the constructor's 25 cells first, so that the array is built anew at the wanted
    // length.
    Shape.ShapeArray.SetNum(0);
    Shape.ShapeArray.SetNum(Length);
    for (int32 Entry : FilledEntries)
    {
        Shape.ShapeArray[Entry] = true;
    }
    return Shape;
}

// Normal means that row 0 and column 0 are both touched, not necessarily by the same cell. An
// empty shape counts as normal.
bool IsNormal(const FQelvShapeDefinition& Shape)
{
    const FCells Cells = CellsOf(Shape);
    if (Cells.empty())
    {
        return true;
    }
    bool bTouchesTop = false;
    bool bTouchesLeft = false;
    for (const auto& [X, Y] : Cells)
    {
        bTouchesTop |= Y == 0;
        bTouchesLeft |= X == 0;
    }
    return bTouchesTop && bTouchesLeft;
}

// Flood fill from the first filled cell; the shape is connected when the fill reaches as many
// cells as there are. Corners that merely touch don't connect, and an empty shape counts as
// connected.
bool IsEdgeConnected(const FQelvShapeDefinition& Shape)
{
    const FCells Cells = CellsOf(Shape);
    if (Cells.empty())
    {
        return true;
    }
    std::vector<bool> Reached(25, false);
    std::vector<std::pair<int32, int32>> Open{Cells.front()};
    Reached[size_t(Cells.front().second * 5 + Cells.front().first)] = true;
    size_t NumReached = 1;
    while (!Open.empty())
    {
        const auto [X, Y] = Open.back();
        Open.pop_back();
        const std::pair<int32, int32> Neighbours[] = {{X, Y - 1}, {X, Y + 1}, {X - 1, Y}, {X + 1, Y}};
        for (const auto& [NX, NY] : Neighbours)
        {
            // The coordinates are checked before GetCell because that bounds only the combined
            // index: (5, 0) would read (0, 1) and join the end of one row to the start of the
            // next. The order also keeps a negative index out of Reached.
            if (NX < 0 || NX > 4 || NY < 0 || NY > 4 || !Shape.GetCell(NX, NY) || Reached[size_t(NY * 5 + NX)])
            {
                continue;
            }
            // Marked when pushed, not when popped, so a cell with several filled neighbours is
            // counted once.
            Reached[size_t(NY * 5 + NX)] = true;
            ++NumReached;
            Open.emplace_back(NX, NY);
        }
    }
    return NumReached == Cells.size();
}
} // namespace

TEST(ShapeDefinitionTest, ConstructorsMakeTwentyFiveCells)
{
    const FQelvShapeDefinition Empty;
    ASSERT_EQ(Empty.ShapeArray.Num(), 25);
    for (bool bCell : Empty.ShapeArray)
    {
        EXPECT_FALSE(bCell);
    }

    const FQelvShapeDefinition FromCode(LShape);
    EXPECT_EQ(FromCode.ShapeArray.Num(), 25);
    // The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(CellsOf(FromCode), (FCells{{0, 0}, {0, 1}, {0, 2}, {1, 2}}));
}

TEST(ShapeDefinitionTest, ShapeCodeReadsCellsInIndexOrderMostSignificantFirst)
{
    struct FCase
    {
        FCells Cells;
        uint32 Code;
    };
    FCells AllCells;
    for (int32 Index = 0; Index < 25; ++Index)
    {
        // Index 7, for example, is (2, 1).
        AllCells.emplace_back(Index % 5, Index / 5);
    }
    // Two cases to check by hand: (4, 0) has index 4 and so bit 20, 0x100000; (0, 1) comes next
    // with bit 19, 0x80000.
    const FCase Cases[] = {
        {{}, 0},
        {AllCells, FullGrid},
        {{{0, 0}}, SingleCell},
        {{{4, 0}}, 0x100000},
        {{{0, 1}}, 0x80000},
        {{{4, 4}}, 0x1},
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 0x1F00000},
        {{{0, 0}, {0, 1}, {0, 2}, {1, 2}}, LShape},
        {{{0, 0}, {1, 0}, {2, 0}, {0, 1}}, LShapeTurned1},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(::testing::Message() << "code 0x" << std::hex << Case.Code);
        EXPECT_EQ(ShapeOf(Case.Cells).ToShapeCode(), Case.Code);
        // The way back is checked as well, so each case covers both encoding and decoding.
        EXPECT_EQ(CellsOf(Case.Code), Case.Cells);
    }
}

TEST(ShapeDefinitionTest, DecodingReplacesEveryCellAndIgnoresHighBits)
{
    FQelvShapeDefinition Shape(FullGrid);
    // Starting from a full grid shows that decoding also clears cells, and doesn't merely add the
    // ones in the code.
    Shape.SetFromShapeCode(SingleCell);
    EXPECT_EQ(Shape.ToShapeCode(), SingleCell);

    // 0xFE000000 sets bits 25 to 31, all of them above the grid.
    EXPECT_EQ(FQelvShapeDefinition(0xFE000000u | LShape).ToShapeCode(), LShape);
    EXPECT_EQ(FQelvShapeDefinition(0xFFFFFFFFu).ToShapeCode(), FullGrid);
    EXPECT_EQ(FQelvShapeDefinition(0x80000000u).ToShapeCode(), 0u);
}

TEST(ShapeDefinitionTest, CellAccessBoundsOnlyTheCombinedIndex)
{
    constexpr int32 Max = std::numeric_limits<int32>::max();
    // With both coordinates at Min the index is 6 * -2^31 = -3 * 2^32, which would wrap onto cell
    // 0 in 32 bits.
    constexpr int32 Min = std::numeric_limits<int32>::min();
    struct FCase
    {
        int32 X;
        int32 Y;
        int32 Index; // INDEX_NONE: outside the grid
    };
    // A coordinate may leave its own range as long as 5 * Y + X stays on the grid: (5, 0) is cell
    // 5, the same as (0, 1), and (6, -1) is 5 * -1 + 6 = cell 1.
    const FCase Cases[] = {
        {0, 0, 0},
        {4, 0, 4},
        {0, 1, 5},
        {4, 4, 24},
        {5, 0, 5},
        {-1, 1, 4},
        {24, 0, 24},
        {6, -1, 1},
        {0, 5, INDEX_NONE},
        {-1, 0, INDEX_NONE},
        {25, 0, INDEX_NONE},
        {0, -1, INDEX_NONE},
        // 5 * 858993460 is 2^32 + 4: in 32 bits the index would wrap onto cell 4.
        {0, 858993460, INDEX_NONE},
        {Max, Max, INDEX_NONE},
        {Min, Min, INDEX_NONE},
        {Max, Min, INDEX_NONE},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(::testing::Message() << "(" << Case.X << ", " << Case.Y << ")");
        // INDEX_NONE is handled apart because its shift of 25 would give a bit outside the grid,
        // where no bit at all is expected.
        const uint32 OnlyThatCell = Case.Index == INDEX_NONE ? 0u : 1u << (24 - Case.Index);

        FQelvShapeDefinition Written;
        Written.SetCell(Case.X, Case.Y, true);
        EXPECT_EQ(Written.ToShapeCode(), OnlyThatCell);
        EXPECT_EQ(Written.ShapeArray.Num(), 25);

        EXPECT_EQ(FQelvShapeDefinition(FullGrid).GetCell(Case.X, Case.Y), Case.Index != INDEX_NONE);
        if (Case.Index != INDEX_NONE)
        {
            EXPECT_TRUE(FQelvShapeDefinition(OnlyThatCell).GetCell(Case.X, Case.Y));
            // With every other cell filled, a read of the wrong cell would come back true.
            EXPECT_FALSE(FQelvShapeDefinition(FullGrid & ~OnlyThatCell).GetCell(Case.X, Case.Y));

            FQelvShapeDefinition Cleared(FullGrid);
            Cleared.SetCell(Case.X, Case.Y, false);
            EXPECT_EQ(Cleared.ToShapeCode(), FullGrid & ~OnlyThatCell);
        }
    }
}

TEST(ShapeDefinitionTest, NormalizeMovesTheShapeToTheTopLeftCorner)
{
    struct FCase
    {
        FCells Before;
        FCells After;
    };
    // The smallest X and the smallest Y are taken off separately: {(2, 0), (3, 1)} moves two
    // columns left and no rows up, giving {(0, 0), (1, 1)}.
    const FCase Cases[] = {
        {{}, {}},
        {{{4, 4}}, {{0, 0}}},
        {{{2, 0}, {3, 1}}, {{0, 0}, {1, 1}}},
        {{{0, 3}, {1, 4}}, {{0, 0}, {1, 1}}},
        {{{3, 4}, {4, 4}}, {{0, 0}, {1, 0}}},
        {{{1, 0}, {1, 1}, {1, 2}, {2, 2}}, {{0, 0}, {0, 1}, {0, 2}, {1, 2}}},
        // Already normal: a shape touching row 0 and column 0 in different cells stays put.
        {{{4, 0}, {0, 4}}, {{4, 0}, {0, 4}}},
        {{{1, 0}, {0, 1}}, {{1, 0}, {0, 1}}},
    };
    for (const FCase& Case : Cases)
    {
        FQelvShapeDefinition Shape = ShapeOf(Case.Before);
        Shape.Normalize();
        EXPECT_EQ(CellsOf(Shape), Case.After);
        EXPECT_EQ(Shape.ShapeArray.Num(), 25);
    }

    // A full grid has no free row or column to move into, so every cell must stay.
    FQelvShapeDefinition Full(FullGrid);
    Full.Normalize();
    EXPECT_EQ(Full.ToShapeCode(), FullGrid);
}

TEST(ShapeDefinitionTest, QuarterTurnIsClockwiseAndNormalises)
{
    struct FCase
    {
        uint32 Before;
        uint32 After;
    };
    // A turn takes (X, Y) to (4 - Y, X) and then normalises. The L becomes (4, 0), (3, 0), (2, 0),
    // (2, 1), and moving it two columns left gives LShapeTurned1.
    const FCase Cases[] = {
        {LShape, LShapeTurned1},
        {LShapeTurned1, LShapeTurned2},
        {LShapeTurned2, LShapeTurned3},
        {LShapeTurned3, LShape},
        {LShapeMovedRight, LShapeTurned1},
        {SquareMovedRight, Square},
        {0x100000, SingleCell}, // (4, 0) lands on (4, 4), then in the corner
        {0, 0},
        {FullGrid, FullGrid},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(::testing::Message() << "code 0x" << std::hex << Case.Before);
        FQelvShapeDefinition Shape(Case.Before);
        Shape.RotateQuarterTurn();
        EXPECT_EQ(CellsOf(Shape), CellsOf(Case.After));
    }
}

TEST(ShapeDefinitionTest, FourQuarterTurnsGiveANormalShapeBack)
{
    for (int32 Seed = 0; Seed < 200; ++Seed)
    {
        // 200 seeds go through the counts 1 to 25 eight times each. Generated shapes are normal
        // already, which the test relies on: one placed away from the corner would come back in
        // the corner.
        const FQelvShapeDefinition Original = FQelvShapeDefinition::GenerateRandomShape(Seed * 7919, 1 + Seed % 25);
        FQelvShapeDefinition Shape = Original;
        for (int32 Turn = 0; Turn < 4; ++Turn)
        {
            Shape.RotateQuarterTurn();
        }
        EXPECT_EQ(Shape.ToShapeCode(), Original.ToShapeCode()) << "seed " << Seed * 7919;
    }
}

TEST(ShapeDefinitionTest, ShapeCodesMatchUpToTurningTheCandidate)
{
    struct FCase
    {
        uint32 Objective;
        uint32 Candidate;
        bool bMatch;
    };
    // The candidate's code is compared as it stands, then after one, two and three turns. That is
    // why the L moved right doesn't match the L: only a fourth turn would bring its normalised
    // form back. A square is the same after any turn, so one is enough for it. Swapping the two
    // arguments can change the answer.
    const FCase Cases[] = {
        {LShape, LShape, true},
        {0, 0, true},
        {LShape, LShapeTurned1, true},
        {LShapeTurned1, LShape, true},
        {LShape, LShapeTurned2, true},
        {LShape, LShapeTurned3, true},
        {LShape, JShape, false},
        {SShape, SShapeMirrored, false},
        {SShapeMirrored, SShape, false},
        {LShape, 0, false},
        {0, SingleCell, false},
        // A candidate out of normal form matches unturned only; its turned forms are normalised.
        {LShapeMovedRight, LShapeMovedRight, true},
        {LShape, LShapeMovedRight, false},
        {Square, SquareMovedRight, true},
        {SquareMovedRight, Square, false},
        // Bit 31 spoils only the unturned comparison, and the objective's code is never masked.
        {0x80000000u | LShape, 0x80000000u | LShape, true},
        {LShapeTurned1, 0x80000000u | LShape, true},
        {LShape, 0x80000000u | LShape, false},
        {0x80000000u | LShape, LShape, false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(FQelvShapeDefinition::ShapeCodesMatch(Case.Objective, Case.Candidate), Case.bMatch)
            << std::hex << "objective 0x" << Case.Objective << ", candidate 0x" << Case.Candidate;
    }
}

TEST(ShapeDefinitionTest, ShorterArrayReadsMissingCellsAsEmptyAndIgnoresWritesToThem)
{
    // Ten entries are rows 0 and 1, which are bits 24 to 15 of the code.
    FQelvShapeDefinition Cut = WithLength(10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(Cut.ToShapeCode(), 0x1FF8000u);

    // Cleared first, so that the ten bits seen afterwards must come from decoding the full grid.
    Cut.SetFromShapeCode(0);
    Cut.SetFromShapeCode(FullGrid);
    EXPECT_EQ(Cut.ShapeArray.Num(), 10);
    EXPECT_EQ(Cut.ToShapeCode(), 0x1FF8000u);

    // Indices 10 and 24 both lie past the array's end; the write is dropped and the array doesn't
    // grow.
    Cut.SetCell(0, 2, true);
    Cut.SetCell(4, 4, true);
    EXPECT_EQ(Cut.ShapeArray.Num(), 10);
    EXPECT_FALSE(Cut.GetCell(0, 2));
    // Index 9, the last entry the array has.
    EXPECT_TRUE(Cut.GetCell(4, 1));

    // Entry 6 is (1, 1), which moves to the corner within the ten entries.
    FQelvShapeDefinition Moved = WithLength(10, {6});
    Moved.Normalize();
    EXPECT_EQ(Moved.ShapeArray.Num(), 10);
    EXPECT_EQ(Moved.ToShapeCode(), SingleCell);

    // (1, 0) turns onto (4, 1), inside; (4, 1) turns onto (3, 4), which is missing and is lost.
    FQelvShapeDefinition Kept = WithLength(10, {1});
    Kept.RotateQuarterTurn();
    EXPECT_EQ(Kept.ToShapeCode(), SingleCell);
    FQelvShapeDefinition Lost = WithLength(10, {9});
    Lost.RotateQuarterTurn();
    EXPECT_EQ(Lost.ToShapeCode(), 0u);
    EXPECT_EQ(Lost.ShapeArray.Num(), 10);

    // With no entries at all, every operation must do nothing and leave the array empty.
    FQelvShapeDefinition Empty = WithLength(0, {});
    Empty.SetFromShapeCode(FullGrid);
    Empty.SetCell(0, 0, true);
    Empty.Normalize();
    Empty.RotateQuarterTurn();
    EXPECT_EQ(Empty.ShapeArray.Num(), 0);
    EXPECT_EQ(Empty.ToShapeCode(), 0u);
    EXPECT_FALSE(Empty.GetCell(0, 0));
}

TEST(ShapeDefinitionTest, LongerArrayKeepsEntriesPastTheGridOutOfTheShape)
{
    // Entry 6 is (1, 1), bit 18, so the code is 0x40000. The five entries from 25 on have no bit
    // in it.
    FQelvShapeDefinition Long = WithLength(30, {6, 25, 26, 27, 28, 29});
    EXPECT_EQ(Long.ToShapeCode(), 0x40000u);
    // Reads are bounded by the array's length, not by the grid, so index 25 is readable here
    // though it isn't in a shape of 25.
    EXPECT_TRUE(Long.GetCell(0, 5));

    Long.Normalize();
    EXPECT_EQ(Long.ToShapeCode(), SingleCell);
    Long.RotateQuarterTurn();
    EXPECT_EQ(Long.ToShapeCode(), SingleCell);
    Long.SetFromShapeCode(0);
    EXPECT_EQ(Long.ShapeArray.Num(), 30);
    // Entry 29 is still set after normalising, turning and decoding 0, so those three work on the
    // first 25 entries alone.
    EXPECT_TRUE(Long.GetCell(4, 5));
}

TEST(ShapeDefinitionTest, RandomShapeCellCountIsClampedToTheGrid)
{
    constexpr int32 Max = std::numeric_limits<int32>::max();
    constexpr int32 Min = std::numeric_limits<int32>::min();
    struct FCase
    {
        int32 CellCount;
        uint32 Code;
    };
    // Counts are clamped to 0 to 25. The results don't depend on the seed: no cells give 0, a
    // single cell is normalised into the corner, and 25 cells fill the grid.
    const FCase Cases[] = {
        {0, 0}, {-2, 0}, {Min, 0}, {1, SingleCell}, {25, FullGrid}, {30, FullGrid}, {40, FullGrid}, {Max, FullGrid},
    };
    // Includes negative seeds and both ends of the range.
    const int32 Seeds[] = {0, 1, -1, 3, 123456789, Min, Max};
    for (const FCase& Case : Cases)
    {
        for (int32 Seed : Seeds)
        {
            const FQelvShapeDefinition Shape = FQelvShapeDefinition::GenerateRandomShape(Seed, Case.CellCount);
            EXPECT_EQ(Shape.ToShapeCode(), Case.Code) << "count " << Case.CellCount << ", seed " << Seed;
            EXPECT_EQ(Shape.ShapeArray.Num(), 25);
        }
    }
}

TEST(ShapeDefinitionTest, RandomShapeIsTheSameOnEveryMachine)
{
    struct FCase
    {
        int32 Seed;
        int32 CellCount;
        uint32 Code;
    };
    // For seed 0 the picks lie in rows 3 and 4, so normalising moves them up three rows: (0, 0) to
    // (3, 0) and (1, 1), which is 0x1E00000 + 0x40000. A change in the order or number of random
    // draws would alter these codes.
    const FCase Cases[] = {
        {0, 5, 0x1E40000}, // start (1, 3); picks (1, 3), (2, 3), (1, 4), (0, 3), (3, 3)
        {0, 12, 0x757F00},
        {-1, 7, 0x16F0000},
        {42, 3, 0x1084000},
        {7, 20, 0xFF3BDF},
        {123456789, 24, 0x1FEFFFF},
        {std::numeric_limits<int32>::min(), 5, 0x1CA0000},
        {std::numeric_limits<int32>::max(), 5, 0x4E1000},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(::testing::Message() << "seed " << Case.Seed << ", count " << Case.CellCount);
        const FQelvShapeDefinition Shape = FQelvShapeDefinition::GenerateRandomShape(Case.Seed, Case.CellCount);
        EXPECT_EQ(CellsOf(Shape), CellsOf(Case.Code));
        // A second call with the same arguments must agree, so no state may carry over from one
        // call to the next.
        EXPECT_EQ(FQelvShapeDefinition::GenerateRandomShape(Case.Seed, Case.CellCount).ToShapeCode(), Case.Code);
    }
    EXPECT_EQ(CellsOf(FQelvShapeDefinition::GenerateRandomShape(0, 5)),
              (FCells{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 1}}));
}

TEST(ShapeDefinitionTest, RandomShapeIsConnectedNormalAndHasTheAskedCells)
{
    // Counts 0, 1 and 25 each have a single possible result and are covered by the clamping test.
    for (int32 CellCount = 2; CellCount <= 24; ++CellCount)
    {
        for (int32 Round = 0; Round < 40; ++Round)
        {
            // Multiplied as unsigned, where overflow wraps by definition, to spread the seeds over
            // the whole range, negative ones included.
            const int32 Seed = int32(uint32(Round) * 2654435761u + uint32(CellCount));
            const FQelvShapeDefinition Shape = FQelvShapeDefinition::GenerateRandomShape(Seed, CellCount);
            SCOPED_TRACE(::testing::Message() << "seed " << Seed << ", count " << CellCount);
            // A cell lost off the grid or picked twice would show up as a smaller count.
            EXPECT_EQ(CellsOf(Shape).size(), size_t(CellCount));
            EXPECT_TRUE(IsNormal(Shape));
            EXPECT_TRUE(IsEdgeConnected(Shape));
        }
    }
}

TEST(ShapeDefinitionTest, ReflectedStructIsFoundByPathWithItsCellArray)
{
    // Registers the reflected types first, so that the lookup by path can find the struct.
    ProcessNewlyLoadedUObjects();
    UScriptStruct* Struct = FindObject<UScriptStruct>(nullptr, "/Script/Tesmar.QelvShapeDefinition");
    ASSERT_NE(Struct, nullptr);
    EXPECT_EQ(Struct, FQelvShapeDefinition::StaticStruct());
    EXPECT_EQ(Struct->GetSuperStruct(), nullptr);

    // An ASSERT, because the next line takes entry 0. The fatal checks all come before anything is
    // constructed, so a failure there leaves nothing to destroy.
    ASSERT_EQ(Struct->GetOwnProperties().size(), 1u);
    const FProperty* Cells = Struct->GetOwnProperties()[0].get();
    EXPECT_EQ(Cells->GetFName(), FName("ShapeArray"));
    EXPECT_EQ(Cells->GetCPPType(), FString("TArray<bool>"));
    EXPECT_EQ(uint64(Cells->PropertyFlags), uint64(CPF_EditAnywhere | CPF_BlueprintReadWrite));

    // Instances the engine makes start with 25 empty cells, and copies own their cells.
    alignas(FQelvShapeDefinition) unsigned char Made[sizeof(FQelvShapeDefinition)];
    // Raw bytes rather than variables, so that the struct's own operations do the constructing and
    // nothing is constructed twice.
    alignas(FQelvShapeDefinition) unsigned char Copied[sizeof(FQelvShapeDefinition)];
    Struct->Ops.Construct(Made);
    Struct->Ops.Construct(Copied);
    auto& Shape = *reinterpret_cast<FQelvShapeDefinition*>(Made);
    auto& Copy = *reinterpret_cast<FQelvShapeDefinition*>(Copied);
    // The property's offset must lead to the same array that the C++ member names.
    EXPECT_EQ(static_cast<const TArray<bool>*>(Cells->ContainerPtrToValuePtr(static_cast<const void*>(Made))),
              &Shape.ShapeArray);
    EXPECT_EQ(Shape.ShapeArray.Num(), 25);
    EXPECT_EQ(Shape.ToShapeCode(), 0u);

    Shape.SetFromShapeCode(LShape);
    Struct->Ops.Copy(Copied, Made);
    // The source changes after the copy; if the two shared their cells, Copy would now read as the
    // square.
    Shape.SetFromShapeCode(Square);
    EXPECT_EQ(Copy.ToShapeCode(), LShape);
    // Raw storage runs no destructor by itself, so both objects are destroyed by hand to release
    // their arrays.
    Struct->Ops.Destruct(Made);
    Struct->Ops.Destruct(Copied);
}
