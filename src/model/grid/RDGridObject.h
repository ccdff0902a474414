// The report object that shows a grid of summary values in a section: the common base of the cross-tab and of the OLAP
// grid. It is a report object like any other (place, size, formats, name), and adds:
//
// - a shared definition (RDGridObjectDefinition) of row groups, column groups, cells and style, to which most grid
//   questions are passed on; the grid holds one count of it;
// - the extents of the label areas and the origin at which the groups were last placed (GridLayout computes them);
// - an 8-bit grid id, unique among the grids of its report, assigned when the grid joins its report;
// - the stored forms of the whole grid: record 184 and the content records after it, the page record (38), the
//   clipboard form and the older files' form (GridObjectStorage);
// - the passing of report-object operations to every object inside the grid: the label and total label of each group
//   and the summary objects of each cell.
//
// Layout and placement are GridLayout's, designer drawing GridDesignerDrawing's, hit testing GridHitTest's.
//
//     grid.setDefinition(definition);            // releases the one before
//     grid.recalcLayout();                        // after every structural change; the definition calls it itself
//     GridHit hit = grid.hitTest({x, y});
#pragma once

#include "fields/ValueType.h"
#include "model/grid/GridLineKind.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridColumn.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "model/grid/RDGridRow.h"
#include "model/grid/RDGridStyle.h"
#include "model/objects/RDReportObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

class ObjectDocument;
class RDGridCell;
class RDGridColumn;
class RDGridGroup;
class RDGridRow;

/// What lies under a point of a grid.
enum class GridHitCode : std::int8_t {
    none = -1,
    rowBottomEdge = 0,
    columnRightEdge = 1,
    rowAndColumnEdges = 2,
    inRowBand = 3,    ///< outside every column group
    inColumnBand = 4, ///< outside every row group
    inCell = 5,       ///< not on an object
    onRowHeadingObject = 6,
    onColumnHeadingObject = 7,
    onCellObject = 8,
    onSectionHeading = 9,         ///< an OLAP grid's section heading, not on one of its labels
    onSectionHeadingElement = 10, ///< a label of the heading: the row index is its element's
};

struct GridHit
{
    GridHitCode code = GridHitCode::none;
    int row = -1;
    int column = -1;
    RDReportObject* object = nullptr;
};

/// The numbers of groups and cells that record 184 announces, for the kind's reader of the records after it.
struct GridStoredCounts
{
    std::uint16_t columns = 0;
    std::uint16_t rows = 0;
    std::uint16_t cells = 0;
};

/// The largest size that an object may take where nothing limits it.
inline constexpr std::int32_t unlimitedObjectSize = 0x7FFFFFFF;

class RDGridObject : public RDReportObject
{
    DECLARE_PERSISTENT_CLASS(RDGridObject, RDReportObject)

public:
    RDGridObject() = default;
    /// In the section, showing the definition (which may be null while the grid is made).
    RDGridObject(RDSection* section, RDGridObjectDefinition* definition);
    ~RDGridObject() override;

    const ObjectKindRow& kind() const override;
    using RDReportObject::asGrid;
    RDGridObject* asGrid() final { return this; }

    // The definition

    /// Releases the current definition and holds the new one.
    void setDefinition(RDGridObjectDefinition* definition);
    RDGridObjectDefinition* getDefinition() const { return m_definition; }
    /// The definition's; the grid never holds it.
    RDGridStyle* getStyle() const { return m_definition ? m_definition->getStyle() : nullptr; }
    /// The kinds build a definition with a style of their own; the base makes none.
    virtual Status createDefinition() { return Status::ok; }

    /// The report's font for new objects of that kind, which the objects inside take; null without a report.
    LogicalFont* getNewObjectFont(NewObjectFontKind fontKind) const { return getDefaultFont(fontKind); }

    std::uint8_t getGridId() const { return m_gridId; }
    void setGridId(std::uint8_t id) { m_gridId = id; }
    /// Gives a grid made again from its copy the id that the report saved it with, when no other grid holds it: the
    /// names of the formulas that its groups make follow the id.
    virtual void restoreGridId(std::uint8_t id) { static_cast<void>(id); }
    /// The fields that go with the grid and must stay for it to be put back as it was: those that it refers to, and
    /// those that it makes for groups it does not show as its own.
    virtual void collectKeptFields(FieldCollector& collector) const { collectFieldReferences(collector); }

    // Questions passed on to the definition

    std::size_t getRowCount() const { return m_definition ? m_definition->getRowCount() : 0; }
    std::size_t getColumnCount() const { return m_definition ? m_definition->getColumnCount() : 0; }
    RDGridRow* getRow(std::size_t index) const { return m_definition->getRow(index); }
    RDGridColumn* getColumn(std::size_t index) const { return m_definition->getColumn(index); }
    virtual Status insertRow(std::size_t position, std::unique_ptr<RDGridRow> row);
    virtual Status insertColumn(std::size_t position, std::unique_ptr<RDGridColumn> column);
    void removeRowAt(std::size_t index) { m_definition->removeRowAt(index); }
    void removeColumnAt(std::size_t index) { m_definition->removeColumnAt(index); }
    void renumberRows() { m_definition->renumberRows(); }
    void renumberColumns() { m_definition->renumberColumns(); }
    RDGridCell* findCellFor(std::size_t row, std::size_t column) const { return m_definition->cellAt(row, column); }
    std::size_t getSummaryCount() const { return m_definition ? m_definition->getSummaryCount() : 0; }
    RDReportObject* getSummary(std::size_t index) const { return m_definition->getSummary(index); }
    void removeSummaryAt(std::size_t index) { m_definition->removeSummaryAt(index); }
    void collectSummaryFields(std::vector<RDReportObject*>& list, RDFieldDefinition& summary) const
    {
        m_definition->collectSummaryFields(list, summary);
    }
    bool findGroupByAlias(std::wstring_view name, ValueType& type) const
    {
        return m_definition && m_definition->findGroupByAlias(name, type);
    }
    bool hasSpecifiedOrderGroup() const { return m_definition && m_definition->hasSpecifiedOrderGroup(); }
    std::uint16_t getHeadingRowCount(bool withSummaryLabels) const;
    std::uint16_t getHeadingColumnCount(bool withSummaryLabels) const;
    COLORREF getRowBackgroundColour(std::size_t index) const;
    COLORREF getColumnBackgroundColour(std::size_t index) const;
    /// The default format of the summary objects of the cell, from the style's cell formats; null for none.
    const ObjectInGridFmtOptions* getCellDefaultFormat(const RDGridCell& cell) const;
    /// Exchanges rows and columns; the kinds add their own steps.
    virtual Status pivot();
    void collectConditionFields(FieldCollector& collector, bool flag) const;

    /// The group number plus 1 of the group area whose section holds the grid, else 0.
    std::uint16_t getPlacementGroupNumber() const;

    // Cells

    /// Whether the cells show their margins, from the reference cell, which is returned; true without one.
    RDGridCell* getReferenceCellMarginsShown(bool& shown) const;
    /// Both margins of every cell of a row and a column that show totals: 100 twips, or 0.
    void setCellMarginsShown(bool shown);
    /// EnableShowCellMargins: the margins, then the layout, and the views are told.
    void setEnableShowCellMargins(bool shown);
    /// Gives the cells of each group the size of its largest; true when any group was handled.
    bool equalizeCells();

    // Style options

    bool getShowGridLines() const { return getStyle()->getShowGridLines(); }
    void setShowGridLines(bool show) { getStyle()->setShowGridLines(show); }
    bool getShowGrid() const { return getStyle()->getShowGrid(); }
    void setShowGrid(bool show) { getStyle()->setShowGrid(show); }
    /// EnableShowGrid: sets the grid and its lines together.
    void setEnableShowGrid(bool show);
    bool getRepeatRowLabels() const { return getStyle()->options().repeatRowLabels; }
    void setRepeatRowLabels(bool repeat) { getStyle()->options().repeatRowLabels = repeat; }
    bool getKeepColumnsTogether() const { return getStyle()->options().keepColumnsTogether; }
    void setKeepColumnsTogether(bool keep) { getStyle()->options().keepColumnsTogether = keep; }
    bool getSuppressEmptyRows() const { return getStyle()->options().suppressEmptyRows; }
    void setSuppressEmptyRows(bool suppress) { getStyle()->options().suppressEmptyRows = suppress; }
    bool getSuppressEmptyColumns() const { return getStyle()->options().suppressEmptyColumns; }
    void setSuppressEmptyColumns(bool suppress) { getStyle()->options().suppressEmptyColumns = suppress; }
    bool getIndentRowLabels() const { return getStyle()->getIndentRowLabels(); }
    Twips getIndentWidth() const { return getStyle()->getIndentWidth(); }
    bool getColumnTotalsOnTop() const { return getStyle()->getColumnTotalsOnTop(); }
    bool getRowTotalsOnLeft() const { return getStyle()->getRowTotalsOnLeft(); }
    RDGridLines& lines() const { return getStyle()->lines(); }

    // The kinds answer these; the base passes them to the style or ignores them.

    virtual bool getSuppressRowGrandTotals() const { return getStyle()->getSuppressRowGrandTotals(); }
    virtual bool getSuppressColumnGrandTotals() const { return getStyle()->getSuppressColumnGrandTotals(); }
    virtual void setSuppressRowGrandTotals(bool /*suppress*/) {}
    virtual void setSuppressColumnGrandTotals(bool /*suppress*/) {}
    virtual std::int32_t getCrossTabOption() const { return -1; }
    virtual void setCrossTabOption(std::int32_t /*value*/) {}
    /// Every switch that leaves rows or columns out: the grand totals, the empty rows and columns, each group's
    /// subtotal; a layout's decisions stand while these do.
    std::vector<bool> getSuppressionSwitches() const;
    virtual bool isOlapGridObject() const { return false; }
    /// Whether entry 0 of the rows and of the columns is the grand total, a group without a field that the user's
    /// groups follow: it takes no room beside the labels, is drawn again over the bands and is no proper group.
    virtual bool leadsWithGrandTotal() const { return false; }
    /// Whether the page-side grid lays out this kind's cells itself (an OLAP grid reads them in blocks).
    virtual bool laysOutCellsOnPage() const { return true; }
    /// The cross-tab's summary orientation as its page record flags it: whether the summaries stand in columns.
    virtual bool summariesInColumns() const { return false; }
    /// The search for the line set stops at the first column record of the kind; the base's is an OLAP grid's.
    virtual std::uint16_t firstColumnRecordTag() const;

    // Lines

    /// 0 while the grid lines are off, else the kind's effective width.
    virtual Twips getLineWidth(GridLineKind kind) const;
    bool isLineShown(GridLineKind kind) const;

    // Layout (GridLayout)

    /// The sizes of the label areas and of the whole grid, from its groups and cells.
    virtual void recalcLayout();
    /// Whether the report has its grids keep the sizes that they were read with for now.
    bool keepsStoredLayout() const;
    /// Positions the groups and their objects from the grid's position.
    void placeGroups();
    /// Places the rows and columns, and so the cells and their objects, after the sizes that the layout measured;
    /// the headings keep their places until the grid is placed whole.
    void placeCells();
    TwipsSize getLabelAreaSize() const { return {m_rowLabelWidth, m_columnLabelHeight}; }
    void setLabelAreaSize(TwipsSize size);
    TwipsPoint getPlacedOrigin() const { return m_placedOrigin; }
    void setPlacedOrigin(TwipsPoint origin) { m_placedOrigin = origin; }
    /// Where the groups start; an OLAP grid moves it past its section heading.
    virtual TwipsPoint getGridOrigin() const { return getPosition(); }
    virtual TwipsSize getGridSize() const { return getSize(); }
    virtual Twips getInnerRowLabelWidth() const { return 0; }
    virtual Twips getInnerColumnLabelHeight() const { return m_columnLabelHeight; }
    void getObjectSizeLimit(const RDReportObject& object, std::int32_t& limit) const;
    /// Lays out again, grows the section when the grid now reaches below it, tells the views and marks the report
    /// changed. `redraws` travels with the change of the object's rectangle.
    void relayoutAndNotify(bool redraws);
    Twips getMinimumRowHeight() const;

    // Hit testing (GridHitTest)

    GridHit hitTest(TwipsPoint point) const;
    /// The label or total label of the group under the point, or null.
    virtual RDReportObject* hitTestGroup(const RDGridGroup* group, TwipsPoint point) const;
    /// What a kind holds beside the grid answers before the grid is tested: none by default.
    virtual std::optional<GridHit> hitTestOwnParts(TwipsPoint /*point*/) const { return std::nullopt; }

    // Highlighting of the field objects inside (GridHighlighting)

    /// Converts the values of the highlighting items of the objects inside to the type that each now compares with,
    /// and drops those whose values cannot take it.
    void revalidateHighlighting();
    /// The items that compare with the old alias take the new one, except those on the labels of the renamed group's
    /// axis that stand before it, which would compare with a group that does not enclose them.
    void renameGroupAlias(const std::wstring& oldAlias, const std::wstring& newAlias);

    // What the grid does as a report object

    Status setContainerSection(RDSection* section) override;
    void setRect(const TwipsRect& rect) override;
    bool containsObject(const RDReportObject& object) const override;
    bool locateObject(const RDReportObject& object, RDObjectLocator& locator) const override;
    RDReportObject* findNested(const RDObjectLocator& locator) const override;
    bool resizeContainedObject(RDReportObject& object, const TwipsRect& rect) override;
    void refreshTextLayout() override;
    /// The objects inside check their links, and the grid, which has none of its own, does not.
    void recheckReportPartLink() override;
    void collectFieldReferences(FieldCollector& collector) const override;
    /// The fields embedded in the objects inside refresh themselves.
    void refreshFieldElements();

    // Designer drawing (GridDesignerDrawing)

    /// With a colour the grid is drawn without its configured colours, as the designer dims an object.
    Status drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> colour) override;
    /// normalDrawing draws with the configured colours; any other mode draws every line in the hint colour.
    void drawGrid(CSDrawContext& context, TwipsSize offset, int mode);
    /// One of the ten border lines (kinds 2, 3, 4, 5, 8, 9, 10, 11, 14 and 15).
    void drawGridBorderLine(CSDrawContext& context, GridLineKind kind, TwipsSize offset, int mode) const;
    /// The colour in which a line kind is drawn in the mode: its own while it is shown, else the hint colour.
    COLORREF lineColour(GridLineKind kind, int mode) const;

    // Stored forms (GridObjectStorage). Each gives the first failure of its stream and stops there.

    /// Record 184. The kinds wrap it in their own record and write writeContentRecords after it.
    Status writeRecords(CSRecordStream& stream) const override;
    /// Record 184, whose counts size the definition's lists for the kind's reader.
    Status readRecords(CSRecordStream& stream) override;
    const GridStoredCounts& storedCounts() const { return m_storedCounts; }
    /// The line set, then every column, every row and every cell.
    Status writeContentRecords(CSRecordStream& stream) const;
    /// The part records and the line set; the kinds read their groups and cells.
    Status readContentRecords(CSRecordStream& stream, RDSection& section);
    /// Record 38 of page files.
    Status writePageRecord(CSRecordStream& stream) override;
    /// The clipboard form, which only pastes into the report it came from.
    Status store(CSArchive& archive) const override;
    Status loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section) override;
    /// The form of older report files, loaded only.
    Status serialize(CSArchive& archive) override;

    /// Visits every object inside: the heading objects of rows and columns (label, total label and those of the
    /// kind, such as a cross-tab's summary labels), then the summary objects of the cells.
    template <class Visit>
    void forEachContainedObject(Visit visit) const;

    /// The path of the report's document, and the subreport's name after it; its title when the path is empty. A copy
    /// of a grid or a chart is pasted only into the report that it came from.
    static std::wstring reportIdentity(const RDReportDefinition* report);
    /// Tells the user that a copy from another report cannot be pasted here, under the application's name.
    static void showPastedAcrossReports();

protected:
    /// The kinds enter their report's registry of grids of their kind and take a fresh grid id there; with
    /// `keepGridId` the id that the object holds stays, unless another grid of its kind there has it.
    virtual void registerWithReport(bool keepGridId) { static_cast<void>(keepGridId); }

private:
    Status readLineSet(CSRecordStream& stream);
    /// What the designer's resizing of a heading object passes on to the groups from `first` up to `end`.
    void spreadRowResize(std::size_t first, std::size_t end, Twips dy, Twips dx);
    void spreadColumnResize(std::size_t first, std::size_t end, Twips dx, Twips dy);
    RDGridObjectDefinition* m_definition = nullptr; // held
    std::uint8_t m_gridId = 0;
    TwipsPoint m_placedOrigin;
    Twips m_columnLabelHeight = 0;
    Twips m_rowLabelWidth = 0;
    GridStoredCounts m_storedCounts;
};

template <class Visit>
void RDGridObject::forEachContainedObject(Visit visit) const
{
    if (!m_definition)
        return;
    const auto visitHeading = [&](const RDGridGroup& group) {
        if (RDReportObject* label = group.getLabel())
            visit(*label);
        if (RDReportObject* total = group.getTotalLabel())
            visit(*total);
        for (std::uint16_t selector = firstKindObjectSelector; RDReportObject* own = group.getObjectByRef(selector);
             ++selector)
            visit(*own);
    };
    for (const RDGridRow* row : m_definition->rows())
        visitHeading(*row);
    for (const RDGridColumn* column : m_definition->columns())
        visitHeading(*column);
    for (const RDGridCell* cell : m_definition->cells()) {
        for (std::size_t i = 0; i < cell->getFieldObjectCount(); ++i)
            visit(*cell->getFieldObject(i));
    }
}

} // namespace zentyr
