/*
 * Each text keeps its origin relative to its grid, and section coordinates are added up when asked
 * for, so moving the grid needs no update here.
 */
#include "pages/grid/PFFormattedTextObjectInCrossTab.h"

#include "formats/object/RDAdornmentType.h"

namespace zentyr {

PFFormattedTextObjectInCrossTab::PFFormattedTextObjectInCrossTab(const RDTextObject& object,
                                                                 const PFFormattedReportObject* grid)
    : PFFormattedTextObject(object, grid ? grid->getSection() : nullptr), m_grid(grid)
{}

PFFormattedSection* PFFormattedTextObjectInCrossTab::getGridSection() const
{
    return m_grid ? m_grid->getSection() : getSection();
}

TwipsPoint PFFormattedTextObjectInCrossTab::getOriginInSection() const
{
    const TwipsPoint own = getOrigin();
    if (!m_grid)
        return own;
    const TwipsPoint grid = m_grid->getOrigin();
    // An own origin of {100, 40} in a grid at {1440, 720} gives {1540, 760}.
    return {own.x + grid.x, own.y + grid.y};
}

TwipsRect PFFormattedTextObjectInCrossTab::getOuterRect() const
{
    const TwipsRect rect = getRect();
    const RDAdornmentTypeInstance* border = getBorder();
    return border ? border->getOuterRect(rect) : rect;
}

std::unique_ptr<PFFormattedReportObject> PFFormattedTextObjectInCrossTab::clone() const
{
    // The copy refers to the same grid, which neither owns; a copy meant for another grid needs
    // setGrid.
    return std::make_unique<PFFormattedTextObjectInCrossTab>(*this);
}

} // namespace zentyr
