// The laid-out text of a cross-tab's label or heading cell. Its origin is kept relative to the formatted grid that
// holds it, so that moving the grid moves its cells; its place in the section is the grid's place plus its own.
//
//     auto text = std::make_unique<PFFormattedTextObjectInCrossTab>(label, grid);
//     text->setOrigin({cell.left + margin, cell.top + margin});   // within the grid
//     TwipsPoint onSection = text->getOriginInSection();
#pragma once

#include "pages/formatted/PFFormattedTextObject.h"

namespace zentyr {

class PFFormattedTextObjectInCrossTab final : public PFFormattedTextObject
{
    DECLARE_CLASS(PFFormattedTextObjectInCrossTab, PFFormattedTextObject)

public:
    /// `grid` is the formatted grid that holds the cell, or null while the text stands alone.
    PFFormattedTextObjectInCrossTab(const RDTextObject& object, const PFFormattedReportObject* grid);
    PFFormattedTextObjectInCrossTab(const PFFormattedTextObjectInCrossTab& other) = default;

    const PFFormattedReportObject* getGrid() const { return m_grid; }
    void setGrid(const PFFormattedReportObject* grid) { m_grid = grid; }

    /// The grid's section, and the grid's origin in it: a cell has no section of its own.
    PFFormattedSection* getGridSection() const;
    /// The own origin plus the grid's, or the own origin without a grid.
    TwipsPoint getOriginInSection() const;
    /// The rectangle at the own origin, widened by the border when the object has one.
    TwipsRect getOuterRect() const override;

    std::unique_ptr<PFFormattedReportObject> clone() const override;

private:
    const PFFormattedReportObject* m_grid = nullptr;
};

} // namespace zentyr
