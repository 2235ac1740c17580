// FMatchHud: the heads-up display of a match, drawn with ImGui from what content can see: the
// Blueprint library (the local player's state, resource colours, objective shapes, the game
// clock) and the game state's Blueprint-readable balances and status. It shows the local side,
// each active objective as its 5 x 5 shape in its resource's colour with its remaining time,
// the five balances as bars with the losing limits 0 and 1 marked, the game time and the
// outcome once decided. Its one control merges the touching pieces on the merge pad, as a
// content widget would, through the library.
#pragma once

class UWorld;

class FMatchHud
{
public:
    void Draw(UWorld& World) const;
};
