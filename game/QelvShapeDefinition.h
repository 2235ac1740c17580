// The outline of a piece or an objective: a polyomino on a 5 x 5 grid, and its 25-bit shape code.
#pragma once

#include "UObject/CoreUObject.h"

struct FQelvShapeDefinition
{
    DECLARE_USTRUCT(FQelvShapeDefinition);

    static constexpr int32 GridSize = 5;
    static constexpr int32 NumCells = GridSize * GridSize;

    // 25 empty cells.
    FQelvShapeDefinition();
    explicit FQelvShapeDefinition(uint32 InShapeCode);

    // Cell i is bit 24 - i; bits 25 to 31 are ignored.
    void SetFromShapeCode(uint32 InShapeCode);
    uint32 ToShapeCode() const;

    // Only the combined index Y * 5 + X is bounded, so (5, 0) is the cell (0, 1).
    bool GetCell(int32 X, int32 Y) const;
    void SetCell(int32 X, int32 Y, bool bValue);

    // Moves the shape up and left until it touches the top-left corner.
    void Normalize();
    // Turns the shape clockwise (row 0 at the top), then normalises it.
    void RotateQuarterTurn();

    // A random edge-connected shape in normal form with min(CellCount, 25) cells; the same on every machine.
    static FQelvShapeDefinition GenerateRandomShape(int32 Seed, int32 CellCount);
    // Whether the candidate, turned by 0 to 3 quarter turns, is the objective's shape.
    static bool ShapeCodesMatch(uint32 ObjectiveCode, uint32 CandidateCode);

    // Row-major cells, true when filled. Content may give it any length, so every access is bounded.
    TArray<bool> ShapeArray;

private:
    bool GetEntry(int64 Index) const;
    void SetEntry(int64 Index, bool bValue);
    bool GetGridEntry(int32 Index) const;
    bool IsLineFilled(int32 Stride) const;
    void ShiftTowardsOrigin(int32 Offset);
    void ShiftUntilLineFilled(int32 LineStride, int32 ShiftOffset);
};
