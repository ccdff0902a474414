// A column group of a grid: its cells run from the first row to the last, its heading stands in the column-label
// area above the cells. The cross-tab's and the OLAP grid's columns derive from it. Stored as record 204 around the
// group's record 203; the kinds add the condition and the heading objects after it.
#pragma once

#include "model/grid/GridAxisGroup.h"

namespace zentyr {

class RDGridColumn : public GridAxisGroup<GridColumnAxis>
{
    DECLARE_CLASS(RDGridColumn, RDGridGroup)

public:
    /// Gives every cell the same left.
    void setX(Twips x) override;
    void placeObjects(Twips x, Twips y) override;
    /// Fits both objects to the band, then gives the label the width less the allowances.
    virtual void setLabelWidth(Twips width);

    void drawHeading(CSDrawContext& context, TwipsPoint origin, int mode) override;

protected:
    RDGridColumn() = default;
    RDGridColumn(RDGridObjectDefinition* definition, std::uint8_t position) : GridAxisGroup(definition, position) {}
};

} // namespace zentyr
