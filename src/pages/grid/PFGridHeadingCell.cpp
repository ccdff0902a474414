/*
 * Heading cells are sized around their content first, and the content is fitted to the cell last.
 * Both factories go through the constructor, which settles the margins, and add those margins to
 * the object's size or the given one. The box may then be moved or stretched, and placeObject
 * gives the object the room left inside the margins. It reads the box as it stands, so it belongs
 * after the last change to it.
 */
#include "pages/grid/PFGridHeadingCell.h"

#include "grids/DSGridHeading.h"
#include "model/grid/RDGridGroup.h"
#include "model/objects/RDReportObject.h"
#include "pages/formatted/PFFormattedReportObject.h"

namespace zentyr {

PFGridHeadingCell::PFGridHeadingCell(const DSGridHeading* heading, const RDGridGroup* group, PFGridHeadingKind kind,
                                     std::uint16_t lineFlags)
    : m_heading(heading), m_group(group), m_kind(kind), m_lineFlags(lineFlags)
{
    // The heading decides the axis when there is one. The group is asked only without it, and with
    // neither the cell counts as a column heading.
    m_rowHeading = heading ? heading->isRow() : group && group->isRow();
    // Without a group, or with noMargins set, all four margins stay zero.
    if ((lineFlags & static_cast<std::uint16_t>(PFGridLineFlag::noMargins)) == 0 && group) {
        leftMargin = rightMargin = group->getHorizontalMargin() + group->getHorizontalInset();
        topMargin = bottomMargin = group->getVerticalMargin() + group->getVerticalInset();
    }
    if (group && group->getBackgroundColour() != noGroupColour)
        background = static_cast<std::int32_t>(group->getBackgroundColour());
}

std::unique_ptr<PFGridHeadingCell> PFGridHeadingCell::withObject(std::unique_ptr<PFFormattedReportObject> object,
                                                                 const DSGridHeading* heading, const RDGridGroup* group,
                                                                 PFGridHeadingKind kind, std::uint16_t lineFlags)
{
    auto cell = std::make_unique<PFGridHeadingCell>(heading, group, kind, lineFlags);
    // The margins are already set here: an object 1000 wide with 40 on either side makes a cell
    // 1080 wide.
    cell->width = object->getWidth() + cell->leftMargin + cell->rightMargin;
    cell->height = object->getHeight() + cell->topMargin + cell->bottomMargin;
    object->setOrigin({0, 0});
    cell->m_object = std::move(object);
    return cell;
}

std::unique_ptr<PFGridHeadingCell> PFGridHeadingCell::withSize(TwipsSize size, const DSGridHeading* heading,
                                                               const RDGridGroup* group, PFGridHeadingKind kind,
                                                               std::uint16_t lineFlags)
{
    auto cell = std::make_unique<PFGridHeadingCell>(heading, group, kind, lineFlags);
    cell->width = size.width + cell->leftMargin + cell->rightMargin;
    cell->height = size.height + cell->topMargin + cell->bottomMargin;
    return cell;
}

void PFGridHeadingCell::growToY(Twips top)
{
    // Adjusted while y still holds the old top: from y 300 and height 200, a top of 100 gives
    // height 400, and the bottom stays at 500.
    height += y - top;
    y = top;
}

void PFGridHeadingCell::growToX(Twips left)
{
    width += x - left;
    x = left;
}

Status PFGridHeadingCell::placeObject(TwipsPoint gridOrigin)
{
    if (!m_object)
        return Status::ok;
    // Read before setSize, or the comparison below would have no old width to compare with.
    const Twips laidOutWidth = m_object->getWidth();
    m_object->setOrigin({gridOrigin.x + x + leftMargin, gridOrigin.y + y + topMargin});
    // Margins wider than the cell give a size of zero, not a negative one.
    m_object->setSize(std::max<Twips>(0, width - leftMargin - rightMargin),
                      std::max<Twips>(0, height - topMargin - bottomMargin));
    m_object->updateOuterRect();
    // Lines broken and aligned for another width would stand wrong in the cell, narrower or wider: a text is laid out
    // again whenever its width changes, and when the cell reaches over more strips, for the lines its height holds.
    const bool otherWidth = m_object->getWidth() != laidOutWidth;
    return m_extended || otherWidth ? m_object->layOutAgainAtSize() : Status::ok;
}

PFGridHeadingRecord PFGridHeadingCell::record() const
{
    return {.box = box(),
            .background = background,
            .firstRow = firstRow,
            .firstColumn = firstColumn,
            .lastRow = lastRow,
            .lastColumn = lastColumn,
            .rowHeading = m_rowHeading,
            .hasObjects = hasObjects(),
            .lineFlags = m_lineFlags};
}

} // namespace zentyr
