// One objective: the shape, resource and time that a mission asks for.
#pragma once

#include "UObject/CoreUObject.h"

struct FQelvObjective
{
    DECLARE_USTRUCT(FQelvObjective);

    // The number of cells of the objective's shape. The spelling is the name that content refers to.
    int32 RessourceBlockCount = 5;
    // Seconds that the objective stays active, counted from AddedTimestamp.
    float Duration = 35.f;
    int32 ResourceID = 0;
    // The index of the mission's template among the game mode's available missions.
    int32 ObjectiveId = 0;
    // Set by each machine when it first sees the objective; -1 until then.
    float AddedTimestamp = -1.f;
    // Generated at run time on the server and replicated, never saved.
    uint32 ShapeCode = 0;
    // Each machine's own remaining time at the previous tick; -1 until the first.
    float LastRemainingTime = -1.f;

    // Fills ShapeCode from the mission seed, ObjectiveId and RessourceBlockCount, so that a mission has
    // the same shape wherever it is handed out.
    void GenerateShapeCode(int32 Seed);
};
