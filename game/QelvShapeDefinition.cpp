/*
 * Converts shapes between a cell grid and a bit code, generates them from a seed and compares them
 * under rotation. Cell access goes through GetEntry and SetEntry, which ignore indices outside the
 * array. Generation and turning both end in Normalize, so a shape has one code per orientation
 * wherever it lay on the grid. Matching relies on this: it turns the candidate's code and compares
 * plain integers.
 */
#include "QelvShapeDefinition.h"

IMPLEMENT_USTRUCT(FQelvShapeDefinition, "/Script/Tesmar");

void FQelvShapeDefinition::RegisterReflection(FStructBuilder& Struct)
{
    Struct.Property("ShapeArray", &FQelvShapeDefinition::ShapeArray, CPF_EditAnywhere | CPF_BlueprintReadWrite);
}

namespace
{
constexpr int32 LastBit = FQelvShapeDefinition::NumCells - 1;

// Computed in 64 bits so that no pair of coordinates can wrap onto a valid index.
int64 CellIndex(int32 X, int32 Y)
{
    return int64(Y) * FQelvShapeDefinition::GridSize + X;
}

uint32 TurnedShapeCode(uint32 ShapeCode)
{
    FQelvShapeDefinition Shape(ShapeCode);
    Shape.RotateQuarterTurn();
    return Shape.ToShapeCode();
}
} // namespace

FQelvShapeDefinition::FQelvShapeDefinition()
{
    ShapeArray.SetNum(NumCells);
}

// The default constructor must size the array first, because SetEntry drops writes beyond its end.
FQelvShapeDefinition::FQelvShapeDefinition(uint32 InShapeCode) : FQelvShapeDefinition()
{
    SetFromShapeCode(InShapeCode);
}

void FQelvShapeDefinition::SetFromShapeCode(uint32 InShapeCode)
{
    for (int32 Index = 0; Index < NumCells; ++Index)
    {
        // The first cell is the highest bit: code 16777216, which is bit 24 alone, fills only cell
        // 0.
        SetEntry(Index, ((InShapeCode >> (LastBit - Index)) & 1u) != 0);
    }
}

uint32 FQelvShapeDefinition::ToShapeCode() const
{
    uint32 Code = 0;
    for (int32 Index = 0; Index < NumCells; ++Index)
    {
        Code = (Code << 1) | (GetEntry(Index) ? 1u : 0u);
    }
    return Code;
}

bool FQelvShapeDefinition::GetCell(int32 X, int32 Y) const
{
    return GetEntry(CellIndex(X, Y));
}

void FQelvShapeDefinition::SetCell(int32 X, int32 Y, bool bValue)
{
    SetEntry(CellIndex(X, Y), bValue);
}

void FQelvShapeDefinition::Normalize()
{
    // Rows move up before columns move left. A left move shifts the whole row-major array by one,
    // which would carry a filled cell of column 0 into the row above, but it runs only while
    // column 0 is empty.
    ShiftUntilLineFilled(1, GridSize);
    ShiftUntilLineFilled(GridSize, 1);
}

void FQelvShapeDefinition::RotateQuarterTurn()
{
    // Writing in place would overwrite cells that are still to be read.
    const FQelvShapeDefinition Before = *this;
    for (int32 Y = 0; Y < GridSize; ++Y)
    {
        for (int32 X = 0; X < GridSize; ++X)
        {
            // A bar on (0, 0) and (1, 0) turns to (4, 0) and (4, 1), and Normalize then brings it
            // to (0, 0) and (0, 1).
            SetCell(GridSize - 1 - Y, X, Before.GetCell(X, Y));
        }
    }
    Normalize();
}

FQelvShapeDefinition FQelvShapeDefinition::GenerateRandomShape(int32 Seed, int32 CellCount)
{
    FRandomStream Stream(Seed);
    // The number and order of draws fix the shape for a seed, so changing either changes the
    // shapes that existing seeds give.
    const int32 StartX = Stream.RandHelper(GridSize);
    const int32 StartY = Stream.RandHelper(GridSize);

    FQelvShapeDefinition Shape;
    const int32 Target = FMath::Min(CellCount, NumCells);
    if (Target <= 0)
    {
        return Shape;
    }

    // The filled cells of Shape are the chosen ones; the frontier keeps its order for the draws.
    TArray<int32> Frontier{StartY * GridSize + StartX};
    int32 NumChosen = 0;
    // The grid is connected and the target is at most 25, so the frontier cannot run out before
    // the target is reached.
    while (!Frontier.IsEmpty())
    {
        const int32 Pick = Stream.RandHelper(Frontier.Num());
        const int32 Cell = Frontier[Pick];
        Frontier.RemoveAt(Pick);
        Shape.SetEntry(Cell, true);
        ++NumChosen;

        const int32 X = Cell % GridSize;
        const int32 Y = Cell / GridSize;
        const auto AddToFrontier = [&Shape, &Frontier](int32 Neighbour)
        {
            // Keeps each cell from entering twice, so NumChosen counts distinct cells and each
            // waiting cell has the same chance in a draw.
            if (!Shape.GetGridEntry(Neighbour) && !Frontier.Contains(Neighbour))
            {
                Frontier.Add(Neighbour);
            }
        };
        if (Y > 0)
        {
            AddToFrontier(Cell - GridSize);
        }
        if (Y < GridSize - 1)
        {
            AddToFrontier(Cell + GridSize);
        }
        // Without the column tests, the left neighbour of cell 5 would be cell 4, at the far end
        // of the row above.
        if (X > 0)
        {
            AddToFrontier(Cell - 1);
        }
        if (X < GridSize - 1)
        {
            AddToFrontier(Cell + 1);
        }
        if (NumChosen == Target)
        {
            break;
        }
    }
    Shape.Normalize();
    return Shape;
}

bool FQelvShapeDefinition::ShapeCodesMatch(uint32 ObjectiveCode, uint32 CandidateCode)
{
    uint32 Candidate = CandidateCode;
    for (int32 Turns = 0;; ++Turns)
    {
        // The first comparison takes the candidate as given, while later ones use normalised
        // turns, so both codes need to be in normal form. Mirror images are not tried.
        if (Candidate == ObjectiveCode)
        {
            return true;
        }
        if (Turns == 3)
        {
            return false;
        }
        Candidate = TurnedShapeCode(Candidate);
    }
}

bool FQelvShapeDefinition::GetEntry(int64 Index) const
{
    if (Index < 0 || Index >= ShapeArray.Num())
    {
        return false;
    }
    return ShapeArray[int32(Index)];
}

void FQelvShapeDefinition::SetEntry(int64 Index, bool bValue)
{
    if (Index < 0 || Index >= ShapeArray.Num())
    {
        return;
    }
    ShapeArray[int32(Index)] = bValue;
}

// Entries past the grid are not cells: a longer array must not shift them into the shape.
bool FQelvShapeDefinition::GetGridEntry(int32 Index) const
{
    return Index < NumCells && GetEntry(Index);
}

// The line through cell 0: row 0 with stride 1, column 0 with stride 5.
bool FQelvShapeDefinition::IsLineFilled(int32 Stride) const
{
    for (int32 Step = 0; Step < GridSize; ++Step)
    {
        if (GetGridEntry(Step * Stride))
        {
            return true;
        }
    }
    return false;
}

// Increasing order reads each source before it is overwritten; the far row or column becomes empty.
void FQelvShapeDefinition::ShiftTowardsOrigin(int32 Offset)
{
    for (int32 Index = 0; Index < NumCells; ++Index)
    {
        // Sources past cell 24 read as empty, which clears the cells at the end.
        SetEntry(Index, GetGridEntry(Index + Offset));
    }
}

// Five moves empty the whole grid, so an empty shape stops there.
void FQelvShapeDefinition::ShiftUntilLineFilled(int32 LineStride, int32 ShiftOffset)
{
    for (int32 Pass = 0; Pass < GridSize; ++Pass)
    {
        if (IsLineFilled(LineStride))
        {
            return;
        }
        ShiftTowardsOrigin(ShiftOffset);
    }
}
