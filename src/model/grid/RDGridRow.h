// A row group of a grid: its cells run from the first column to the last, its heading stands in the row-label area
// to the left of the cells. The cross-tab's and the OLAP grid's rows derive from it. Stored as record 205 around the
// group's record 203; the kinds add the condition and the heading objects after it.
#pragma once

#include "model/grid/GridAxisGroup.h"

namespace zentyr {

class RDGridRow : public GridAxisGroup<GridRowAxis>
{
    DECLARE_CLASS(RDGridRow, RDGridGroup)

public:
    /// Gives every cell the same top.
    void setY(Twips y) override;
    void placeObjects(Twips x, Twips y) override;
    /// Fits both objects to the band, then gives the label the height less the allowances.
    virtual void setLabelHeight(Twips height);
    /// The row-label area's width and the row's height.
    virtual TwipsSize getLabelAreaSize() const;

    void drawHeading(CSDrawContext& context, TwipsPoint origin, int mode) override;
    /// With indented labels a row of the last row dimension fills the whole row-label area beside its band, from
    /// the row's x less the area's width and the width of the labels' right border.
    TwipsRect getLabelArea() const override;
    bool labelAreaMeetsCells() const override;

protected:
    RDGridRow() = default;
    RDGridRow(RDGridObjectDefinition* definition, std::uint8_t position) : GridAxisGroup(definition, position) {}
};

} // namespace zentyr
