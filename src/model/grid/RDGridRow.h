// A row group of a grid: its cells run from the first column to the last, its heading stands in the row-label area
// to the left of the cells. The cross-tab's and the OLAP grid's rows derive from it. Stored as record 205 around the
// group's record 203; the kinds add the condition and the heading objects after it.
#pragma once

#include "model/grid/RDGridGroup.h"

namespace zentyr {

class RDGridRow : public RDGridGroup
{
    DECLARE_CLASS(RDGridRow, RDGridGroup)

public:
    bool isRow() const override { return true; }
    RDGridCell* getCellFor(const RDGridGroup* column) const override;
    RDGridGroup* getNextGroup() const override;

    /// Gives every cell the same top.
    void setY(Twips y) override;
    /// Width: the cells' widths and the lines between them; height: the first cell's that is not 0.
    void measure() override;
    void placeObjects(Twips x, Twips y) override;
    bool resizeObject(const RDReportObject& object, const TwipsRect& rect) override;
    void setCellsRect(const TwipsRect& rect) override;
    /// Fits both objects to the band, then gives the label the height less the allowances.
    virtual void setLabelHeight(Twips height);
    /// The row-label area's width and the row's height.
    virtual TwipsSize getLabelAreaSize() const;

    void drawBand(CSDrawContext& context, TwipsPoint origin, bool noFill) override;
    void drawHeading(CSDrawContext& context, TwipsPoint origin, int mode) override;
    void drawHeadingLines(CSDrawContext& context, TwipsPoint origin, int mode) override;
    void drawLabelEdge(CSDrawContext& context, TwipsPoint origin, bool farEdge) override;
    void drawCellBandLine(CSDrawContext& context, TwipsPoint origin, int mode) override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream) override;

protected:
    RDGridRow() = default;
    RDGridRow(RDGridObjectDefinition* definition, std::uint8_t position) : RDGridGroup(definition, position) {}
};

} // namespace zentyr
