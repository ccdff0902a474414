// What a grid's row and column groups do alike, written once over the axis. Axis (GridRowAxis or GridColumnAxis)
// names the lines, the record and the group list of its kind; the drawing is written for a row, and a column turns
// its rectangles and points through `Axis::turn`, which exchanges x and y, so that the line under a row's label is
// the line beside a column's.
//
// RDGridRow and RDGridColumn derive from it and keep what differs: where the heading objects stand and which of
// the two positions their cells follow.
#pragma once

#include "model/grid/GridRecords.h"
#include "model/grid/RDGridGroup.h"

namespace zentyr {

class RDGridColumn;
class RDGridRow;

struct GridRowAxis
{
    static constexpr bool rows = true;
    /// Between the group's cells when it is measured.
    static constexpr GridLineKind betweenCells = GridLineKind::cellVertical;
    /// After the band: under a row, beside a column.
    static constexpr GridLineKind afterBand = GridLineKind::cellHorizontal;
    /// Where the band line ends, past the last cell.
    static constexpr GridLineKind bandEnd = GridLineKind::cellRight;
    /// Along the label, after it.
    static constexpr GridLineKind afterLabel = GridLineKind::rowLabelHorizontal;
    /// Across the axis, before the label.
    static constexpr GridLineKind beforeLabel = GridLineKind::rowLabelVertical;
    /// The border at the grid's far edge along the axis, which the lines after the last headings meet.
    static constexpr GridLineKind outerAfter = GridLineKind::cellBottom;
    static constexpr const RecordType& record = GridRecord::row;

    static TwipsRect turn(const TwipsRect& rect) { return rect; }
    static TwipsPoint turn(TwipsPoint point) { return point; }
    static const std::vector<RDGridRow*>& groups(const RDGridObjectDefinition& definition);
};

struct GridColumnAxis
{
    static constexpr bool rows = false;
    static constexpr GridLineKind betweenCells = GridLineKind::rowLabelHorizontal;
    static constexpr GridLineKind afterBand = GridLineKind::cellVertical;
    static constexpr GridLineKind bandEnd = GridLineKind::cellBottom;
    static constexpr GridLineKind afterLabel = GridLineKind::columnLabelVertical;
    static constexpr GridLineKind beforeLabel = GridLineKind::columnLabelHorizontal;
    static constexpr GridLineKind outerAfter = GridLineKind::cellRight;
    static constexpr const RecordType& record = GridRecord::column;

    static TwipsRect turn(const TwipsRect& rect) { return {rect.top, rect.left, rect.bottom, rect.right}; }
    static TwipsPoint turn(TwipsPoint point) { return {point.y, point.x}; }
    static const std::vector<RDGridColumn*>& groups(const RDGridObjectDefinition& definition);
};

template <typename Axis>
class GridAxisGroup : public RDGridGroup
{
public:
    bool isRow() const override { return Axis::rows; }
    bool isColumn() const override { return !Axis::rows; }
    RDGridCell* getCellFor(const RDGridGroup* other) const override;
    RDGridGroup* getNextGroup() const override;
    /// The length along the other axis: the cells' and the lines between them; across: the first cell's not 0.
    void measure() override;

    /// The area that the label's heading fills and its lines frame: the label's own, unless a kind widens it.
    virtual TwipsRect getLabelArea() const { return getLabelRect(); }
    /// The total label's area within the grid's far borders: it is as long as its heading, which the last group's
    /// would carry past them.
    TwipsRect getTotalArea() const;
    /// Whether the label's area reaches the cells, beside them on a line of the labels' right border's width.
    virtual bool labelAreaMeetsCells() const { return false; }

    void drawBand(CSDrawContext& context, TwipsPoint origin, bool noFill) override;
    /// The lines after the label and after the total label, the width of the lines between the bands (the far
    /// border's at the grid's far edge), and the ones before them across the axis, but at the headings' outer edge.
    void drawHeadingLines(CSDrawContext& context, TwipsPoint origin, int mode) override;
    void drawLabelEdge(CSDrawContext& context, TwipsPoint origin, bool farEdge) override;
    void drawCellBandLine(CSDrawContext& context, TwipsPoint origin, int mode) override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream) override;

protected:
    GridAxisGroup() = default;
    GridAxisGroup(RDGridObjectDefinition* definition, std::uint8_t position) : RDGridGroup(definition, position) {}

    static TwipsRect movedBy(const TwipsRect& rect, TwipsPoint origin) { return rect.movedBy({origin.x, origin.y}); }

private:
    /// The first group after the grand total of a cross-tab, and the first of any other grid, has no line before it.
    bool isFirstProperGroup(const RDGridObject& grid) const;
    /// Whether the total label's area is drawn: the label exists and has a size, and the heading has a depth.
    bool showsTotalArea() const;
};

extern template class GridAxisGroup<GridRowAxis>;
extern template class GridAxisGroup<GridColumnAxis>;

} // namespace zentyr
