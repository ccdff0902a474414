// The formatted grid of a cross-tab: where its run-time grid comes from (the grid of the cross-tab at the current
// record, for the group that holds it), which rows and columns its style leaves out (empty ones, grand totals, the
// subtotals of groups that hide them), the summary label cells that name each summary when a cell shows several, and
// the four grand total separators.
//
// RDCrossTabObject::createFormattedObject makes it; the section formatter formats, draws and writes it.
//
//     auto formatted = std::make_unique<PFFormattedCrossTabObject>(crossTab, section);
//     RETURN_IF_ERROR(formatted->format(request, dropped));
#pragma once

#include "pages/grid/PFFormattedGridObject.h"

namespace zentyr {

class RDCrossTabObject;

class PFFormattedCrossTabObject final : public PFFormattedGridObject
{
    DECLARE_CLASS(PFFormattedCrossTabObject, PFFormattedGridObject)

public:
    PFFormattedCrossTabObject(const RDCrossTabObject& crossTab, PFFormattedSection* section);

    const RDCrossTabObject& getCrossTab() const { return m_crossTab; }
    bool suppressesLabel(const RDGridGroup& group) const override;
    bool sharesSingleGroupLabelColumn() const override { return true; }
    bool fillsGrandTotalsOver() const override { return true; }
    const std::vector<std::unique_ptr<PFGridHeadingCell>>& summaryLabelCells() const { return m_summaryCells; }

protected:
    Status getValueGrid(DSRecordWindow* window, RefPtr<DSValueGrid>& grid) override;
    std::unique_ptr<PFFormattedGridObject> makeContinuation() const override;
    std::unique_ptr<PFGridValueCell> createValueCell(std::uint32_t gridRow, std::uint32_t gridColumn) const override;
    bool isRowEmptySuppressed(std::uint32_t row) const override;
    bool isColumnEmptySuppressed(std::uint32_t column) const override;
    bool isRowLevelSuppressed(std::uint16_t level) const override;
    bool isColumnLevelSuppressed(std::uint16_t level) const override;
    Status afterRowHeadings(DSRecordWindow* window) override;
    Status afterColumnHeadings(DSRecordWindow* window) override;
    const std::vector<std::unique_ptr<PFGridHeadingCell>>* extraHeadingCells() const override
    {
        return &m_summaryCells;
    }
    std::vector<std::unique_ptr<PFGridHeadingCell>>* extraHeadingCellList() override { return &m_summaryCells; }
    void collectExtraLines(std::vector<PFGridLineSegment>& segments) const override;
    bool findLabelGroup(const RDReportObject& label, std::int32_t& rowGroup, std::int32_t& columnGroup) const override;

private:
    Status addSummaryLabels(DSRecordWindow* window, bool rows);

    const RDCrossTabObject& m_crossTab;
    std::vector<std::unique_ptr<PFGridHeadingCell>> m_summaryCells;
};

} // namespace zentyr
