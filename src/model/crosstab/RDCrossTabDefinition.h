// What a cross-tab shows: its row groups, column groups and cells, the summarized fields that every cell shows, the
// orientation of those summaries, and the cross-tab's style. The cross-tab object owns it (as a holder of it) and lays
// it out; every structural change here ends with the object's layout.
//
// Entry 0 of the rows and of the columns is the grand total, a group without a field, made before the first group;
// user group i is entry i + 1. Every cell holds one field object a summarized field, in the same order; the summarized
// fields are those of the first cell, and there are none without cells.
//
//     RETURN_IF_ERROR(definition.addRowGroup(definition.getRowGroupCount() + 1, RDGroupOptions(&region), L""));
//     RETURN_IF_ERROR(definition.addSummary(definition.getSummaryCount(), {.field = &amount}));
#pragma once

#include "model/crosstab/CrossTabDescription.h"
#include "model/crosstab/RDCrossTabCell.h"
#include "model/crosstab/RDCrossTabColumn.h"
#include "model/crosstab/RDCrossTabRow.h"
#include "model/crosstab/RDCrossTabStyle.h"
#include "model/grid/RDGridObjectDefinition.h"

namespace zentyr {

class CrossTabOwner;
class CSArchive;
class DataSourceManager;
class DSDataSourceBase;
class RDFieldFormat;
class VCrossTabDescription;

class RDCrossTabDefinition final : public RDGridObjectDefinition
{
    DECLARE_CLASS(RDCrossTabDefinition, RDGridObjectDefinition)

public:
    /// Holds the style.
    explicit RDCrossTabDefinition(RDCrossTabStyle& style);
    ~RDCrossTabDefinition() override;

    RDGridStyle* getStyle() const override { return m_style; }
    RDCrossTabStyle& crossTabStyle() const { return *m_style; }
    /// Releases the old style and holds the new one.
    void setStyle(RDCrossTabStyle& style);
    std::uint16_t getTotalGroupOffset() const override { return 1; }
    /// The label columns (rows) before the value area: one for each group whose label shows (the innermost always
    /// does), the summary labels' own when they stand beside (above) the values.
    std::uint16_t getRowLabelColumnCount() const override { return countRowTotalLevels(); }
    std::uint16_t getColumnLabelRowCount() const override { return countColumnTotalLevels(); }
    bool hasSummaryLabelRow() const override { return labelsInColumns(); }
    bool hasSummaryLabelColumn() const override { return labelsInRows(); }

    // The user's groups, counted without the grand totals

    std::uint16_t getRowGroupCount() const;
    std::uint16_t getColumnGroupCount() const;
    /// User group i, from 0; null out of range.
    RDCrossTabRow* getUserRow(std::size_t index) const;
    RDCrossTabColumn* getUserColumn(std::size_t index) const;
    /// At an entry of the rows, 1 for the first user group; the grand total is made first when there is none.
    Status addRowGroup(std::size_t position, const RDGroupOptions& options, std::wstring_view name);
    Status addColumnGroup(std::size_t position, const RDGroupOptions& options, std::wstring_view name);
    /// Makes the grand-total row and column where there are none yet.
    Status ensureGrandTotals();
    /// Turns a grid group of this definition that is not yet a cross-tab group into one, in the same place: the new
    /// group takes over its condition, cells, geometry, heading objects, name, colour and number, and the old one goes.
    /// A cross-tab group stays as it is; a group whose condition is not a cross-tab's, or one that is not in the
    /// definition, is Status::notSupported.
    Status promoteRow(RDGridRow& group);
    Status promoteColumn(RDGridColumn& group);
    /// The width of the row headings: that of the grand-total row, which stands for the cross-tab's one row
    /// dimension, and, when it carries summary labels, their column with its line.
    Twips getRowHeaderExtent() const override;
    /// User group i, from 0. The grand total stays.
    Status removeRowGroup(std::size_t index);
    Status removeColumnGroup(std::size_t index);
    /// Rows become columns and columns rows, each with its cells, headings, options and colour; the style, the shares
    /// of a row's or a column's total and the summary labels follow. Nothing changes when a group cannot be made.
    Status pivot() override;
    /// The index in the rows, else in the columns, else 0.
    std::size_t findGroupIndex(const RDGridGroup& group) const;
    bool anyGroupUsesSpecifiedOrder() const { return hasSpecifiedOrderGroup(); }
    /// Whether a row group and a column group link to the same second field: the parent field of a hierarchy, the
    /// condition field being the first.
    bool sharesLinkedField() const;
    /// Tells the dependents of each group's second linked field that its grouping changed.
    void notifyGroupFields() const;

    // Summaries

    RDFieldDefinition* getSummaryField(std::size_t index) const;
    /// Makes or finds the summary field of the key for this cross-tab and shows it at the position in every cell.
    Status addSummary(std::size_t position, SummaryKey key);
    void removeSummaryAt(std::size_t index) override;
    void swapSummaries(std::size_t a, std::size_t b);
    SummaryOrientation getSummaryOrientation() const;
    /// Every cell takes the orientation; Status::notSupported for one that is neither.
    Status setSummaryOrientation(SummaryOrientation orientation, bool refresh);
    bool labelsInRows() const;
    bool labelsInColumns() const;
    /// Every cell's field object of summary `index` shows the summary instead, a summary of this cross-tab.
    Status replaceSummary(std::size_t index, RDFieldDefinition& summary);
    /// Every cell's field object of summary `index` takes or drops the percent sign.
    Status setPercentageFormat(std::size_t index, bool percent);
    /// Every cell's field object of summary `index` takes a copy of the format.
    Status setSummaryFieldFormat(std::size_t index, const RDFieldFormat& format);
    /// The field objects of each summary that is `summary` show a percent sign while it is a percentage.
    Status updateSummaryPercentFormats(const RDFieldDefinition& summary);
    /// The number of user row groups whose label shows, or 1 for the grand total alone when it shows. The innermost
    /// group's label always shows on the page, whatever its group asks, so it always counts.
    std::uint16_t countRowTotalLevels() const;
    std::uint16_t countColumnTotalLevels() const;

    /// After a change of the report: the groups that carry labels and lack some build them again, the grid is laid
    /// out, and every label that stands where one stood before takes its look back.
    Status relayout();

    /// Whether the totaller can build the cross-tab's grid while the records are read: its groups are on fields known
    /// then, and its summaries refer to no total.
    bool isTotalledInPass() const;
    /// Whether the saved data of the data source still fit: a cross-tab totalled while the records are read whose
    /// grid at its first instance holds other summaries than these has the manager discard them, and `fits` false.
    Status onTotallerCheck(DataSourceManager& manager, DSDataSourceBase& dataSource, bool& fits);

    // The copy form: each user group's field and each summary, then every group's and every cell's own copy, then
    // the style's. Loading builds the groups and summaries, reads the copies into them and takes the style read.

    Status store(CSArchive& archive) const;
    Status load(CSArchive& archive);

    // The working description

    Status fillDescription(CrossTabDescription& description) const;
    Status fillViewDescription(VCrossTabDescription& description) const;
    /// Makes the cross-tab what the description says: groups on the same fields are kept and moved into place,
    /// summaries that are the same are kept, the rest made anew and the ones left over removed; then the style.
    Status applyDescription(const CrossTabDescription& description);
    /// The style's values of the description; its second further value is the style's own.
    void applyStyleFromDescription(const CrossTabDescriptionOptions& options);

    /// The object that shows the definition, which becomes its grid owner too; null for none.
    void setCrossTabOwner(CrossTabOwner* owner);
    CrossTabOwner* crossTabOwner() const { return m_crossTabOwner; }

protected:
    std::unique_ptr<RDGridRow> newRowFrom(const RDGridGroup& source) override;
    std::unique_ptr<RDGridColumn> newColumnFrom(const RDGridGroup& source) override;
    Status createCell(RDGridRow& row, RDGridColumn& column, int positionInColumn, int positionInRow) override;

private:
    FieldGridArrangement cellArrangement() const;
    std::vector<std::wstring> summaryNames() const;
    /// The label format of the group's level in the style, or null where it has none.
    const ObjectInGridFmtOptions* levelLabelFormat(const RDGridGroup& group, bool row) const;
    Status buildLabelsOf(RDGridGroup& group);
    Status applyLabels(SummaryOrientation before, const CrossTabDescriptionOptions& options);
    Status applyGroups(const CrossTabDescription::Groups& groups, bool rows);
    Status applySummaries(const CrossTabDescription::Summaries& summaries);

    RDCrossTabStyle* m_style = nullptr; // held
    CrossTabOwner* m_crossTabOwner = nullptr;
};

} // namespace zentyr
