// The report object that places a cross-tab in a section: a grid object whose definition is a cross-tab definition,
// with rows grouped by one list of fields, columns by another, and one or more summaries in every cell.
//
// It makes its own definition and style, enters its report's registry of cross-tabs (which gives it its grid id, by
// which summaries and group names find it again), writes and reads itself as record 185 around the grid's 184, and
// answers what the record engine asks of a cross-tab: its row and column axes and whether the totaller builds its
// grid while the records are read. Its section owns it.
//
//     auto crossTab = std::make_unique<RDCrossTabObject>(section);
//     RETURN_IF_ERROR(crossTab->addRow(region));
//     RETURN_IF_ERROR(crossTab->addSummarizedField({.field = &amount, .operation = SummaryOperation::sum}));
#pragma once

#include "fields/kinds/GroupAxis.h"
#include "model/ObjectRoles.h"
#include "model/crosstab/CrossTabOwner.h"
#include "model/crosstab/RDCrossTabDefinition.h"
#include "model/grid/RDGridObject.h"

namespace zentyr {

class RDCrossTabObject;

/// The row or the column groups of a cross-tab, for the summaries and group names that read them.
class CrossTabAxis final : public GroupAxis
{
public:
    CrossTabAxis(const RDCrossTabObject& crossTab, bool rows) : m_crossTab(crossTab), m_rows(rows) {}

    std::size_t getGroupCount() const override;
    RDFieldDefinition* getGroupField(std::size_t index) const override;
    /// What the formatted cross-tab last said of the group that it formats.
    std::wstring getGroupValueText(std::size_t index) const override;
    void setGroupValueText(std::size_t index, std::wstring text);

private:
    const RDCrossTabObject& m_crossTab;
    bool m_rows;
    std::vector<std::wstring> m_valueTexts;
};

class RDCrossTabObject final : public RDGridObject, public CrossTabRole, public CrossTabOwner
{
    DECLARE_PERSISTENT_CLASS(RDCrossTabObject, RDGridObject)

public:
    /// For a reader, which makes the definition as it reads.
    RDCrossTabObject();
    /// A new, empty cross-tab in the section, named from "CrossTab" and entered in the report.
    explicit RDCrossTabObject(RDSection& section);
    ~RDCrossTabObject() override;

    const ObjectKindRow& kind() const override;
    using RDReportObject::asCrossTab;
    RDCrossTabObject* asCrossTab() override { return this; }
    RDCrossTabDefinition& crossTabDefinition() const { return static_cast<RDCrossTabDefinition&>(*getDefinition()); }
    RDCrossTabStyle& crossTabStyle() const { return crossTabDefinition().crossTabStyle(); }
    Status createDefinition() override;

    // Groups and summaries

    std::uint16_t getRowGroupCount() const { return crossTabDefinition().getRowGroupCount(); }
    std::uint16_t getColumnGroupCount() const { return crossTabDefinition().getColumnGroupCount(); }
    /// User group i, from 0; null out of range.
    RDCrossTabRow* getRowGroup(std::size_t index) const { return crossTabDefinition().getUserRow(index); }
    RDCrossTabColumn* getColumnGroup(std::size_t index) const { return crossTabDefinition().getUserColumn(index); }
    /// A last group on the field.
    /// A group appended on the field, with that alias (none by default).
    Status addRow(RDFieldDefinition& field, std::wstring_view alias = {});
    Status addColumn(RDFieldDefinition& field, std::wstring_view alias = {});
    Status addRowGroup(const RDGroupOptions& options, std::wstring_view alias = {});
    Status addColumnGroup(const RDGroupOptions& options, std::wstring_view alias = {});
    Status removeRowGroup(std::size_t index) { return crossTabDefinition().removeRowGroup(index); }
    Status removeColumnGroup(std::size_t index) { return crossTabDefinition().removeColumnGroup(index); }
    /// A last summary: the key's field summarized by its operation in every cell.
    Status addSummarizedField(const SummaryKey& key);
    RDFieldDefinition* getSummaryField(std::size_t index) const { return crossTabDefinition().getSummaryField(index); }
    /// Null without summaries.
    RDFieldDefinition* getFirstSummaryField() const { return getSummaryField(0); }
    /// The user row groups and the user column groups.
    std::uint16_t getNestedGroupCount() const
    {
        return static_cast<std::uint16_t>(getRowGroupCount() + getColumnGroupCount());
    }
    bool sharesLinkedField() const { return crossTabDefinition().sharesLinkedField(); }
    void notifyGroupFields() const { crossTabDefinition().notifyGroupFields(); }

    COLORREF getRowGrandTotalColor() const;
    void setRowGrandTotalColor(COLORREF colour);
    COLORREF getColumnGrandTotalColor() const;
    void setColumnGrandTotalColor(COLORREF colour);
    void setGrandTotalColours(COLORREF row, COLORREF column) override;

    bool getSuppressRowGrandTotals() const override { return crossTabStyle().getSuppressRowGrandTotals(); }
    bool getSuppressColumnGrandTotals() const override { return crossTabStyle().getSuppressColumnGrandTotals(); }
    void setSuppressRowGrandTotals(bool suppress) override { crossTabStyle().setSuppressRowGrandTotals(suppress); }
    void setSuppressColumnGrandTotals(bool suppress) override
    {
        crossTabStyle().setSuppressColumnGrandTotals(suppress);
    }
    std::int32_t getCrossTabOption() const override { return crossTabStyle().getCrossTabOption(); }
    void setCrossTabOption(std::int32_t value) override { crossTabStyle().setCrossTabOption(value); }
    bool summariesInColumns() const override;
    bool leadsWithGrandTotal() const override { return true; }
    std::uint16_t firstColumnRecordTag() const override;
    /// Rows become columns and columns rows (RDCrossTabDefinition::pivot), every group's cells take one size again,
    /// and the grids that the saved data keep of the cross-tab go.
    Status pivot() override;

    /// A hidden grand total takes the lines along it away, unless the lines of the cells on that stroke are drawn.
    Twips getLineWidth(GridLineKind kind) const override;
    /// The grid, then the outline of its grand totals.
    Status drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> colour) override;
    /// While the grid lines are on, the grand-total lines that are drawn: along the total row (kinds 18 and 19)
    /// unless the column grand totals are hidden, along the total column (16 and 17) unless the row grand totals
    /// are. A line of width 0 is a pen line over a white one, a wider one a band of its width.
    void drawOutline(CSDrawContext& context, TwipsSize offset, int mode) const;
    /// A summary label of the group under the point, before the group's own heading objects.
    RDReportObject* hitTestGroup(const RDGridGroup* group, TwipsPoint point) const override;

    /// The grid's layout, then the labels' sizes: a row's labels all as wide as the widest and each as high as its
    /// summary's object in the group's first cell; a column's each as wide as that object and all as high as the
    /// tallest.
    void recalcLayout() override;
    /// The row (column) group whose labels name the summaries on the page: the first of the user's groups, or the
    /// grand total in a cross-tab without any. Null without groups.
    const RDCrossTabRow* summaryLabelRow() const;
    const RDCrossTabColumn* summaryLabelColumn() const;
    /// The width of the column of summary labels in the row-label area, with its line; 0 without one.
    Twips summaryLabelColumnWidth() const override;
    /// The height of the row of summary labels in the column-label area, with its line; 0 without one.
    Twips summaryLabelRowHeight() const;
    /// A summary label that the designer resized: its width goes to every label of its kind (rows) or to its summary's
    /// object in the group's first cell (columns), its height the other way round.
    bool resizeContainedObject(RDReportObject& object, const TwipsRect& rect) override;
    /// The width of the cells and of the row headings that print: hidden row labels take no room. With indented
    /// row labels, the width of their headings.
    Twips getDataAreaWidth() const;
    /// The height of the cells and of the column headings that print: hidden column labels take no room.
    Twips getDataAreaHeight() const;

    /// "Cross-Tab", or the object's tool tip.
    bool hasObjectFormatText(std::wstring& text) const override;
    void collectFieldReferences(FieldCollector& collector) const override;

    // What the report and the record engine ask of a cross-tab

    RDReportObject& asReportObject() override { return *this; }
    RDGridObject& asGridObject() override { return *this; }
    RDCrossTabObject& asCrossTabObject() override { return *this; }
    const RDCrossTabObject& asCrossTabObject() const override { return *this; }
    CrossTabRole* crossTabRole() override { return this; }
    const CrossTabRole* crossTabRole() const override { return this; }
    RDGridObject& ownerGrid() override { return *this; }
    GridId getGridId() const override { return RDGridObject::getGridId(); }
    void renameField(std::wstring_view oldName, std::wstring_view newName, FieldKind kind) override;
    void refreshGrid() override;
    /// After a change of what the cross-tab groups or summarizes: lays it out again and, when that succeeds and its
    /// grid is not built while the records are read, drops the grids that the saved data keep of it, so that they are
    /// totalled again when next asked for.
    Status invalidateGrid();
    const GroupAxis& getRowAxis() const override { return m_rowAxis; }
    const GroupAxis& getColumnAxis() const override { return m_columnAxis; }
    CrossTabAxis& rowAxis() { return m_rowAxis; }
    CrossTabAxis& columnAxis() { return m_columnAxis; }
    bool isTotalledInPass() const override { return crossTabDefinition().isTotalledInPass(); }
    std::optional<ValueType> findGroupValueType(std::wstring_view name) const override;
    bool needsGroupOrderFormulas() const override { return hasSpecifiedOrderGroup(); }
    Status onTotallerCheck(DataSourceManager& manager, DSDataSourceBase& dataSource, bool& fits) override
    {
        return crossTabDefinition().onTotallerCheck(manager, dataSource, fits);
    }

    /// The formatted grid is the page engine's.
    Status createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow& window) override;

    // Stored forms

    /// Record 185 around the grid's 184 and the style's values, the grid's content, then 186.
    Status writeRecords(CSRecordStream& stream) const override;
    Status readObjectRecords(CSRecordStream& stream, RDSection& section) override;
    /// The grid's copy, then each group's options, the orientation, each summary and the style's values.
    Status store(CSArchive& archive) const override;
    Status loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section) override;
    /// The form of older report files, loaded only.
    Status serialize(CSArchive& archive) override;
    void restoreGridId(std::uint8_t id) override;
    /// The grand totals' fields too, which no user group shows.
    void collectKeptFields(FieldCollector& collector) const override;

protected:
    void registerWithReport(bool keepGridId) override { enterReport(keepGridId); }

private:
    /// Each summary label beside (above) its summary's object, in the label column (row) of that width (height).
    void placeSummaryLabels(Twips column, Twips row);
    Status readStyleValues(CSRecordStream& stream);
    Status storeContent(CSArchive& archive) const;
    Status loadContent(CSArchive& archive);
    Status readChildRecords(CSRecordStream& stream);
    /// Takes a fresh grid id unless `keepGridId` and no other cross-tab of the report has the one held.
    void enterReport(bool keepGridId = false);
    void leaveReport();
    /// The summaries that an undo kept while the cross-tab of this grid id was gone take it as their place again.
    void takeBackSummaries();
    /// Each group's options take the grid's id and the group's place, which name the formulas that they make.
    void attachGroupConditions();

    CrossTabAxis m_rowAxis{*this, true};
    CrossTabAxis m_columnAxis{*this, false};
    RDReportDefinition* m_report = nullptr; ///< Has the cross-tab in its registry.
};

} // namespace zentyr
