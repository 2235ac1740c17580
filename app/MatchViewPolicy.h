// FMatchViewPolicy: how a match looks in the window. Pieces are drawn in their resource's colour
// as the game state answers it to content (ids with no resource in a neutral grey), the table as
// an opaque felt, the merge pad and the sacrifice zone's safe and sacrifice areas as faint
// volumes of their own colours; a piece's contact boxes are not drawn.
#pragma once

#include "View/ViewPolicy.h"

class FMatchViewPolicy : public IViewPolicy
{
public:
    std::optional<FLinearColor> GetColor(const UPrimitiveComponent& Component) const override;
};
