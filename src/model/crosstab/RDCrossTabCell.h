// A cell of a cross-tab: the crossing of a row group and a column group, showing one field object a summarized
// field. The field objects stand in the cell's field grid, stacked or side by side as the cross-tab's summary
// orientation says; summary i is the grid's field i in reading order.
//
// The cross-tab definition owns its cells; every change of the field objects ends with the cell measuring itself
// again from its grid and its margins.
#pragma once

#include "model/crosstab/RDFieldGrid.h"
#include "model/grid/RDGridCell.h"

namespace zentyr {

class RDCrossTabCell final : public RDGridCell
{
    DECLARE_PERSISTENT_CLASS(RDCrossTabCell, RDGridCell)

public:
    /// For a reader.
    RDCrossTabCell() = default;
    RDCrossTabCell(RDGridObjectDefinition* definition, FieldGridArrangement arrangement);

    /// The field grid's geometry: summary i stands at row i / c and column i mod c, c the first row's column count.
    std::uint16_t getFieldGridRowCount() const { return m_fieldGrid.getRowCount(); }
    std::uint16_t getFieldGridColumnCount() const { return m_fieldGrid.getColumnCount(); }
    RDReportObject* getFieldObjectAt(std::size_t row, std::size_t column) const
    {
        return m_fieldGrid.getField(row, column);
    }
    FieldGridArrangement getOrientation() const { return m_fieldGrid.getArrangement(); }
    Status setOrientation(FieldGridArrangement arrangement);

    std::size_t getFieldObjectCount() const override { return m_fieldGrid.getFieldCount(); }
    RDReportObject* getFieldObject(std::size_t index) const override { return m_fieldGrid.getFieldAt(index); }
    /// Of the field grid: stacked summaries all stand in its first column, side by side in its first row.
    std::vector<RDReportObject*> getFirstColumnObjects() const override;
    std::vector<RDReportObject*> getFirstRowObjects() const override;
    /// The summarized field that object i shows, or null.
    RDFieldDefinition* getSummaryField(std::size_t index) const;
    Status addFieldObject(RDFieldDefinition* field, const ObjectInGridFmtOptions* format,
                          const RDReportObject* model) override;
    /// At summary index i; past the end appends.
    Status insertFieldObject(std::size_t index, RDFieldDefinition& field, const ObjectInGridFmtOptions* format);
    void removeFieldObjectAt(std::size_t index) override;
    void swapSummaryObjects(std::size_t a, std::size_t b) { m_fieldGrid.swapFields(a, b); }

    void setX(Twips x) override;
    void setY(Twips y) override;
    /// Width and height: the field grid's and twice the margins.
    void recomputeSize() override;
    /// Passed on, the size reaches the field grid, whose last row and column take up the change.
    void setSize(const TwipsRect& rect, bool passOn) override;
    /// The object's column of the field grid takes the rectangle's width and its row its height; false when the cell
    /// does not hold it.
    bool setFieldObjectRect(const RDReportObject& object, const TwipsRect& rect, std::size_t& row, std::size_t& column);
    bool resizeObject(const RDReportObject& object, const TwipsRect& rect, TwipsSize& size) override;
    /// The largest text height among the field objects of a row of the field grid other than `object`.
    Twips getTallestOther(const RDReportObject* object, std::size_t row) const;
    Status draw(CSDrawContext& context, TwipsPoint origin, int mode) override;

    /// Records 215 around the base's 214, the field grid's records, 216.
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream) override;
    Status store(CSArchive& archive) const override;
    Status load(CSArchive& archive) override;
    /// The form of older report files, loaded only: the cell's place and margins, its field grid, its grid object.
    Status serialize(CSArchive& archive) override;

private:
    Status makeFieldObject(RDFieldDefinition& field, const ObjectInGridFmtOptions* format,
                           std::unique_ptr<RDFieldObjectInCrossTab>& object) const;

    RDFieldGrid m_fieldGrid;
};

} // namespace zentyr
