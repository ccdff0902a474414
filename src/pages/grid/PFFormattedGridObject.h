// The formatted grid: one page's worth of a cross-tab (or another grid kind) laid out as a mesh of row and column
// strips, a value cell at each crossing, and heading cells for the row and column labels around them. The page's
// section formatter makes it through the grid's report object, asks it to format in the room left on the page, and
// then draws it or writes it to the page file.
//
// A grid wider than the printable width is cut into horizontal pieces: each is a formatted grid of its own, the first
// holding the second (its continuation) and so on, lying side by side in page coordinates so that each horizontal page
// finds its piece. A grid taller than the room left is cut between rows: the rows that fit stay, and a state in the
// next page's start state names the first row of the next page, which lays out its column headings again.
//
// The grid owns its strips, cells, heading cells and continuation; the value grid is shared, the report object the
// report's. The kinds (PFFormattedCrossTabObject) give where the value grid comes from, which rows and columns they
// leave out and their own heading cells and lines.
//
//     std::unique_ptr<PFFormattedReportObject> formatted;
//     RETURN_IF_ERROR(crossTab.createFormattedObject(formatted, window));   // a PFFormattedCrossTabObject
//     RETURN_IF_ERROR(formatted->format(request, dropped));
//     RETURN_IF_ERROR(formatted->writeToEpf(writer, 0, 0));                 // records 52 to 57 and 88
#pragma once

#include "grids/DSValueGrid.h"
#include "model/grid/GridLineKind.h"
#include "pages/formatted/PFFormattedReportObject.h"
#include "pages/grid/PFGridCellMesh.h"
#include "pages/grid/PFGridHeadingCell.h"
#include "pages/grid/PFGridFormulaUses.h"
#include "pages/grid/PFGridLines.h"
#include "pages/grid/PFGridSearch.h"
#include "pages/grid/PFGridStrip.h"
#include "pages/grid/PFGridValueCell.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace zentyr {

class DSObjectInstance;
class PFFormattedGridObjectState;
struct PFGridPiece;
class RDGridCell;
class RDGridGroup;
class RDGridObject;

class PFFormattedGridObject : public PFFormattedReportObject
{
    DECLARE_CLASS(PFFormattedGridObject, PFFormattedReportObject)

public:
    PFFormattedGridObject(const RDGridObject& grid, PFFormattedSection* section);
    ~PFFormattedGridObject() override;

    const RDGridObject& getGridObject() const { return m_grid; }
    /// The kept instance of the grid at the record that the piece was formatted at: it holds the grid shown.
    DSObjectInstance* getSavedInstanceData() const { return m_savedInstance; }

    // Formatting

    /// The first horizontal piece from column 0, and its continuations; then the object's size.
    Status format(const PFFormatRequest& request, bool& dropped) override;
    /// Lays out one horizontal piece from `startColumn` on horizontal page `horizontalPage`. `laidOut` holds the
    /// layouts of this piece and of the pieces after it when an earlier piece has laid them out; when it is empty the
    /// piece lays out itself and those after it. `done`: the grid takes no room on this page (its headings do not
    /// fit) and goes on on the next.
    Status formatPiece(const PFFormatRequest& request, bool& done, std::uint32_t startColumn,
                       std::uint16_t horizontalPage, std::span<const PFGridPiece> laidOut = {});
    /// Keeps the rows above the limit and names the first of the others in the next page's state.
    Status split(const PFSplitRequest& request, bool& done) override;

    /// The next horizontal piece, or null.
    const PFFormattedGridObject* getContinuation() const { return m_continuation.get(); }
    bool isFirstPiece() const { return m_firstPiece; }
    /// The piece's own width, with the room up to its continuation, and the continuations' widths.
    Twips getTotalWidth() const;
    Twips getPieceWidth() const { return m_pieceWidth; }
    Twips getTotalHeight() const { return m_totalHeight; }
    bool drawsRowLabels() const { return m_drawRowLabels; }
    /// Where the grid starts inside the object.
    virtual TwipsPoint getGridOffset() const { return {0, 0}; }
    /// Whether the group's option leaves out its value labels (but at the innermost level).
    virtual bool suppressesLabel(const RDGridGroup& /*group*/) const { return false; }
    /// Whether a grid of one group beside its grand total gives that group's value and total labels one label column,
    /// as wide as the wider of them.
    virtual bool sharesSingleGroupLabelColumn() const { return false; }
    /// Whether the grand total row's and column's fills show again over the strips that cross them.
    virtual bool fillsGrandTotalsOver() const { return false; }
    /// Whether level 0 of the value grid's headings is the grand total, which shows no value label; else it is the
    /// first group's.
    virtual bool hasGrandTotalLevel() const { return true; }
    /// Objects of the kind's own that stand beside the grid (an OLAP grid's section heading labels), in their order: a
    /// search meets them before the grid's.
    virtual std::vector<PFFormattedReportObject*> ownPartObjects() const { return {}; }
    /// What a point on the kind's own parts hits, before the grid is tested; none elsewhere.
    virtual std::optional<PFGridHitResult> hitTestOwnParts(TwipsPoint /*point*/) const { return std::nullopt; }

    // The layout, for drawing, records and the kinds

    /// The run-time grid that the piece shows, once formatted; null before, or when the object has none.
    const DSValueGrid* getValueGridField() const { return m_valueGrid.get(); }
    const std::vector<std::unique_ptr<PFGridStrip>>& rows() const { return m_mesh.rows(); }
    const std::vector<std::unique_ptr<PFGridStrip>>& columns() const { return m_mesh.columns(); }
    const std::vector<std::unique_ptr<PFGridValueCell>>& valueCells() const { return m_mesh.cells(); }
    const std::vector<std::unique_ptr<PFGridHeadingCell>>& headingCells() const { return m_headingCells; }
    /// The width that the layout gives a line kind: 0 unless it is drawn.
    Twips lineWidth(GridLineKind kind) const { return m_lines.width(kind); }
    const PFGridLineSet& lineSet() const { return m_lines; }
    /// The grid's row (column) in the value grid, in display order, of the first value row (column).
    std::uint16_t firstValueRow() const { return m_firstValueRow; }
    std::uint16_t firstValueColumn() const { return m_firstValueColumn; }

    /// Whether the layout of this page leaves out row (column) i of the value grid, in display order; decided once a
    /// layout and kept on the heading with its reason.
    bool isRowHidden(std::uint32_t row);
    bool isColumnHidden(std::uint32_t column);

    // Drawing and the page records

    Status drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag, int extra) override;
    /// The piece drawn for the page records: every line of the piece as a segment inside the grid, in the order in
    /// which the printed page draws them (the painter inks the same segments): the lines of the kind's own heading
    /// cells, the grid's lines, then the kind's own lines over them.
    std::vector<PFGridLineSegment> drawForExport() const;
    Status prepareForEpf(EpfPageWriter& writer) const override;
    Status writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const override;

    // Points and search

    /// Half-open rectangles: a point on an object's left or top edge hits it, on its right or bottom edge not.
    PFGridHitResult hitTest(TwipsPoint point) const;
    /// The first heading cell whose object holds the point (a point inside the grid's section).
    const PFGridHeadingCell* findHeadingCellAt(TwipsPoint point) const;
    /// Counting the objects made from the report object, over the heading cells and then the value cells, the one at
    /// `counter`; the counter moves on past it. Null when there are no more.
    PFFormattedReportObject* findNextObjectFor(const RDReportObject& object, std::size_t& counter) const;
    /// Every heading object made from the report object; only when there is none, every value cell object.
    void collectObjectsFor(const RDReportObject& object, std::vector<PFFormattedReportObject*>& list) const;
    /// The objects of this piece and its continuations whose text holds `text`, in reading order.
    std::vector<PFFormattedReportObject*> collectMatches(std::wstring_view text) const;
    /// Every match of `text`, in reading order of the objects and each object's own order.
    std::vector<PFGridTextOccurrence> collectOccurrences(std::wstring_view text) const;
    /// `position` counts the matches of collectOccurrences; forward the one at it, back the last before it.
    bool findText(std::wstring_view text, std::int32_t& position, bool forward, int a, int b) override;
    /// The object of the match that the last findText found, and where in its text; null and -1 without one.
    PFFormattedReportObject* getSearchObject() const { return m_search.object(); }
    std::int32_t getSearchPosition() const { return m_search.position(); }

protected:
    /// The run-time grid of the object at the current record; null when it has none.
    virtual Status getValueGrid(DSRecordWindow* window, RefPtr<DSValueGrid>& grid) = 0;
    virtual std::unique_ptr<PFFormattedGridObject> makeContinuation() const = 0;
    virtual std::unique_ptr<PFGridValueCell> createValueCell(std::uint32_t gridRow, std::uint32_t gridColumn) const = 0;
    virtual bool framesEmptyHeadings() const { return true; }
    /// A row or column strip of the piece for the heading of the value grid at `headingIndex`, of `group`.
    virtual std::unique_ptr<PFGridStrip> createStrip(PFGridAxis axis, const RDGridGroup* group,
                                                     std::uint32_t headingIndex) const;
    virtual bool isRowEmptySuppressed(std::uint32_t /*row*/) const { return false; }
    virtual bool isColumnEmptySuppressed(std::uint32_t /*column*/) const { return false; }
    virtual bool isRowLevelSuppressed(std::uint16_t /*level*/) const { return false; }
    /// After the piece took its place beside the grid formatted before it on its line (the section keeps objects at
    /// their design distance from a grid that grows): a kind whose own objects lie outside the cells moves them
    /// by the same rule.
    virtual void adjustAfterPreviousGrid(const PFFormattedGridObject& /*previous*/) {}
    virtual bool isColumnLevelSuppressed(std::uint16_t /*level*/) const { return false; }
    /// After the builders of the row (column) headings; the cross-tab adds its summary labels.
    virtual Status afterRowHeadings(DSRecordWindow* /*window*/) { return Status::ok; }
    virtual Status afterColumnHeadings(DSRecordWindow* /*window*/) { return Status::ok; }
    /// Heading cells of the kind's own, which are drawn, written and searched with the others.
    virtual const std::vector<std::unique_ptr<PFGridHeadingCell>>* extraHeadingCells() const { return nullptr; }
    /// The same cells, for a page bottom to cut.
    virtual std::vector<std::unique_ptr<PFGridHeadingCell>>* extraHeadingCellList() { return nullptr; }
    /// Lines of the kind's own, drawn over the grid's lines.
    virtual void collectExtraLines(std::vector<PFGridLineSegment>& /*segments*/) const {}
    /// Of an object made from a label of the kind's own heading cells, the row group (or column group) whose list of
    /// labels holds it, by its index among the grid object's rows (columns); false for any other object.
    virtual bool findLabelGroup(const RDReportObject& /*label*/, std::int32_t& /*rowGroup*/,
                                std::int32_t& /*columnGroup*/) const
    {
        return false;
    }

    std::vector<std::unique_ptr<PFGridHeadingCell>>& headingCellList() { return m_headingCells; }
    /// The group definition of a heading of the value grid; null past the definition's groups.
    const RDGridGroup* rowGroupOf(const DSGridHeading& heading) const;
    const RDGridGroup* columnGroupOf(const DSGridHeading& heading) const;
    /// A formatted label of `label` showing `value` (null for a text), laid out at its design size; null when it
    /// shows nothing.
    /// `heading`: the heading that the label names, which its formatting formulas may read.
    Status formatLabel(DSRecordWindow* window, const RDReportObject& label, const ValueBytes* value,
                       std::unique_ptr<PFFormattedReportObject>& formatted,
                       const DSGridHeading* heading = nullptr) const;
    /// What the scan before this layout found: which labels and cells have formulas that read the grid.
    const PFGridFormulaUses& formulaUses() const { return m_formulas; }

private:
    friend class PFGridHeadingBuilder;
    friend class PFGridPiecePainter;
    friend class PFGridPieceWriter;
    friend class PFGridSearch;

    void resetLayout();
    /// Where the piece stands in its section: beside the grid before it on its line, past the horizontal pages before
    /// it, at the top of the section when it goes on from the previous page.
    void setPiecePosition(const PFFormatRequest& request, std::uint16_t horizontalPage, Twips printable);
    Status formatEmptyGrid(Twips carried);
    Status layOutCells(DSRecordWindow* window, const std::vector<std::uint32_t>& rowsShown,
                       const std::vector<std::uint32_t>& columnsShown);
    Status addValueCell(std::unique_ptr<PFGridValueCell> cell, std::uint16_t row, std::uint16_t column);
    void positionStrips();
    Status placeContents();
    /// Cuts this piece and the pieces across from it at the row of the value grid's `headingIndex`: that row and the
    /// rows below it go, with their labels and cells.
    Status cutRowsFrom(std::uint32_t headingIndex);
    /// The state that lets the next page go on with this grid from `startRow`, first walked in `startColumn`.
    std::unique_ptr<PFFormattedGridObjectState> createState(std::uint32_t startRow, std::uint32_t startColumn) const;
    /// Names the first row of the next page in its start state, making the state or moving the one already there.
    Status recordNextPage(const PFFormatRequest& request, std::uint32_t row, std::uint32_t column);
    /// When the next page's state keeps the lowest bottom of the objects that go on, makes it reach the grid's bottom
    /// where the rows stopped: `heightReached` below the grid's design top and `topEdge`.
    void lowerContinuedBottom(const PFFormatRequest& request, Twips heightReached, Twips topEdge) const;
    Twips printableWidth(const PFFormatRequest& request) const;
    Twips carriedHeight(const PFPageStartState* state) const;
    void forEachHeadingCell(const std::function<void(const PFGridHeadingCell&)>& visit) const;
    /// An indented row label, which overlaps its neighbours: the page records carry it as its objects alone, and
    /// the empty cell beneath it carries its fill and lines.
    bool isIndentedLabel(const PFGridHeadingCell& cell) const;
    PFGridMesh mesh() const;

    const RDGridObject& m_grid;
    DSObjectInstance* m_savedInstance = nullptr;
    RefPtr<DSValueGrid> m_valueGrid;
    PFGridCellMesh m_mesh;
    std::vector<std::unique_ptr<PFGridHeadingCell>> m_headingCells;
    std::unique_ptr<PFFormattedGridObject> m_continuation;
    PFGridLineSet m_lines;
    PFGridFormulaUses m_formulas;
    std::uint16_t m_firstValueRow = 0;
    std::uint16_t m_firstValueColumn = 0;
    bool m_drawRowLabels = true;
    bool m_firstPiece = true;
    bool m_designSized = false;
    Twips m_totalWidth = 0;
    Twips m_totalHeight = 0;
    /// The piece's own width, without the room of its continuations.
    Twips m_pieceWidth = 0;
    /// The current match of a search.
    PFGridSearch m_search;
    /// With indented row labels: the left edge of each label column, inside the grid.
    std::vector<Twips> m_labelColumnLefts;
};

} // namespace zentyr
