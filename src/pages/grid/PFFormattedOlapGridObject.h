// The formatted grid of an OLAP grid: its run-time grid is that of the grid's instance at the current record, whose
// headings the OLAP grid manager reads from the cube, and the cells of the rows that the page can show, from the row
// that the page starts with; its value cells show the cube's values through the grid's summary field. The cube gives
// what the grid shows: no row or column is left out, and heading cells without a member are not framed.
//
// A grid whose section heading is placed formats the heading with itself: above the grid, the heading's rows come
// first and may go on over pages before the grid starts below them; beside the grid, on its first horizontal piece
// only, the heading stands to the left of the cells. The heading is drawn before the grid and written after it.
//
// RDOlapGridObject::createFormattedObject makes it; the section formatter formats, draws and writes it.
//
//     auto formatted = std::make_unique<PFFormattedOlapGridObject>(grid, section);
//     RETURN_IF_ERROR(formatted->format(request, dropped));
#pragma once

#include "pages/grid/PFFormattedGridObject.h"
#include "model/olap/RDOlapSliceFieldList.h"
#include "pages/grid/PFFormattedOlapGridSectionHeadingObject.h"

namespace zentyr {

class DSOlapGrid;
class RDOlapGridObject;

class PFFormattedOlapGridObject final : public PFFormattedGridObject
{
    DECLARE_CLASS(PFFormattedOlapGridObject, PFFormattedGridObject)

public:
    PFFormattedOlapGridObject(const RDOlapGridObject& grid, PFFormattedSection* section);

    const RDOlapGridObject& getOlapGrid() const { return m_olapGrid; }
    /// The cube totals what the grid shows: its headings' level 0 is its first group's.
    bool hasGrandTotalLevel() const override { return false; }
    /// As every grid, timed as the report's formatting of OLAP grids; a grid that goes on from the previous page
    /// counts no run of its own.
    Status format(const PFFormatRequest& request, bool& dropped) override;
    /// The heading cut with the grid: a page that shows only heading rows cuts between them.
    Status split(const PFSplitRequest& request, bool& done) override;
    /// Below the heading above the grid, on every piece; right of the heading beside it, on the first piece.
    TwipsPoint getGridOffset() const override;
    /// The heading's labels, row by row.
    std::vector<PFFormattedReportObject*> ownPartObjects() const override;
    /// On the heading: one of its labels, with its running number over the rows, else the heading.
    std::optional<PFGridHitResult> hitTestOwnParts(TwipsPoint point) const override;
    /// The formatted heading of the page; null when the grid has none here.
    const PFFormattedOlapGridSectionHeadingObject* getHeading() const { return m_heading.get(); }

    Status drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag, int extra) override;
    Status prepareForEpf(EpfPageWriter& writer) const override;
    Status writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const override;

protected:
    Status getValueGrid(DSRecordWindow* window, RefPtr<DSValueGrid>& grid) override;
    std::unique_ptr<PFFormattedGridObject> makeContinuation() const override;
    std::unique_ptr<PFGridValueCell> createValueCell(std::uint32_t gridRow, std::uint32_t gridColumn) const override;
    bool framesEmptyHeadings() const override { return false; }

private:
    /// The grid's heading where it is placed, has lines and shows; null otherwise.
    const RDOlapGridSectionHeadingObject* placedHeading() const;
    /// Formats the heading and then, where the page leaves room below or beside it, the grid.
    Status formatWithHeading(const PFFormatRequest& request, bool& dropped,
                             const RDOlapGridSectionHeadingObject& heading);
    /// The rows of the value grid that can stand on the page that the request formats, from the row that the page
    /// starts with: the room's height over the lowest row, and one more that the page cuts.
    std::pair<std::uint32_t, std::uint32_t> rowsOfThePage(const PFFormatRequest& request) const;
    /// The number of the grid's rows from `first` that make up `lines` lines of the page: a row of a group without
    /// height (an outer member's, on the line of its first inner member) takes none.
    std::uint32_t rowsOverLines(const DSOlapGrid& grid, std::uint32_t first, std::uint32_t lines) const;
    /// A page that shows only heading rows places the grid where its heading stands.
    void placeAtHeading(const RDOlapGridSectionHeadingObject& heading);
    /// The section moves the grid once it is formatted (below what a section before printed, beside a grid before
    /// it): the heading moves with it before it is cut, drawn, written or hit.
    void moveHeadingWithGrid() const;

    const RDOlapGridObject& m_olapGrid;
    /// While the first piece is formatted, its request: the page whose rows are read from the cube.
    const PFFormatRequest* m_request = nullptr;
    std::unique_ptr<PFFormattedOlapGridSectionHeadingObject> m_heading;
    /// The heading's size on the page, which every piece leaves room for.
    TwipsSize m_headingSize{};
    OlapHeadingPlacement m_headingPlacement = OlapHeadingPlacement::none;
    /// Cleared while the page shows only heading rows.
    bool m_gridFormatted = true;
    /// Where the grid stood when its heading was last placed with it.
    mutable TwipsPoint m_headingFollows{};
};

} // namespace zentyr
