// A column group of a grid: its cells run from the first row to the last, its heading stands in the column-label
// area above the cells. The cross-tab's and the OLAP grid's columns derive from it. Stored as record 204 around the
// group's record 203; the kinds add the condition and the heading objects after it.
#pragma once

#include "model/grid/RDGridGroup.h"

namespace zentyr {

class RDGridColumn : public RDGridGroup
{
    DECLARE_CLASS(RDGridColumn, RDGridGroup)

public:
    bool isColumn() const override { return true; }
    RDGridCell* getCellFor(const RDGridGroup* row) const override;
    RDGridGroup* getNextGroup() const override;

    /// Gives every cell the same left.
    void setX(Twips x) override;
    /// Height: the cells' heights and the lines between them; width: the first cell's that is not 0.
    void measure() override;
    void placeObjects(Twips x, Twips y) override;
    bool resizeObject(const RDReportObject& object, const TwipsRect& rect) override;
    void setCellsRect(const TwipsRect& rect) override;
    /// Fits both objects to the band, then gives the label the width less the allowances.
    virtual void setLabelWidth(Twips width);

    void drawBand(CSDrawContext& context, TwipsPoint origin, bool noFill) override;
    void drawHeading(CSDrawContext& context, TwipsPoint origin, int mode) override;
    void drawHeadingLines(CSDrawContext& context, TwipsPoint origin, int mode) override;
    void drawLabelEdge(CSDrawContext& context, TwipsPoint origin, bool farEdge) override;
    void drawCellBandLine(CSDrawContext& context, TwipsPoint origin, int mode) override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream) override;

protected:
    RDGridColumn() = default;
    RDGridColumn(RDGridObjectDefinition* definition, std::uint8_t position) : RDGridGroup(definition, position) {}
};

} // namespace zentyr
