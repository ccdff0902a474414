#include "pages/grid/PFGridHeadingBuilder.h"

#include "model/grid/RDGridGroup.h"
#include "model/grid/RDGridObject.h"
#include "pages/grid/PFFormattedGridObject.h"

#include <algorithm>

namespace zentyr {
namespace {

using enum GridLineKind;

} // namespace

const RDGridGroup* PFGridHeadingBuilder::groupAt(bool rows, std::size_t level) const
{
    const RDGridObject& grid = m_grid.getGridObject();
    if (rows)
        return level < grid.getRowCount() ? grid.getRow(level) : nullptr;
    return level < grid.getColumnCount() ? grid.getColumn(level) : nullptr;
}

PFGridLevelOffsets PFGridHeadingBuilder::levelOffsets(bool rows) const
{
    const RDGridObject& grid = m_grid.getGridObject();
    const std::size_t count = rows ? grid.getRowCount() : grid.getColumnCount();
    std::vector<PFGridLevelLabels> levels;
    for (std::size_t level = 0; level < count; ++level) {
        const RDGridGroup* group = groupAt(rows, level);
        levels.push_back({.valueLabel = rows ? group->getLabelOuterWidth() : group->getLabelOuterHeight(),
                          .totalLabel = rows ? group->getTotalOuterWidth() : group->getTotalOuterHeight(),
                          .hasValueLabel = group->getLabel() != nullptr,
                          .suppressesLabel = m_grid.suppressesLabel(*group),
                          // The innermost level has no total rows of its own.
                          .showsTotal = level + 1 < count && group->getTotalLabel() && group->showsTotal()});
    }
    // Rows stand against the row labels' right border, columns against the line at the labels' top.
    const Twips border = m_grid.lineWidth(rows ? rowLabelRight : rowLabelTop);
    const Twips separator = m_grid.lineWidth(rows ? rowLabelVertical : columnLabelHorizontal);
    const bool singleLevel = m_grid.sharesSingleGroupLabelColumn() && count == 2;
    PFGridLevelOffsets room = gridLevelOffsets(levels, border, separator, singleLevel);
    if (singleLevel && levels[0].showsTotal) {
        // A cross-tab of one group: its label column is as wide as the wider of its value and total labels.
        room.offsets[0] = std::max(room.offsets[0], room.offsets[1]);
        room.totalWidths[0] = room.offsets[0] - border;
    }
    return room;
}

Status PFGridHeadingBuilder::buildRowHeadings()
{
    return build(true);
}

PFGridIndentedPlace PFGridHeadingBuilder::indentedPlace(std::size_t level, Twips labelsRight) const
{
    // The groups of a label column stand one indent further in each, as the grid's design lays them out: a group's
    // room reaches from its indented left edge to the column's right edge. Only the last column holds groups that
    // are indented; a group of a column before it is as wide as its label.
    const RDGridGroup* group = groupAt(true, level);
    const RDGridObjectDefinition* definition = m_grid.getGridObject().getDefinition();
    const Twips outer = group ? group->getOuterWidth() : 0;
    const bool last = !definition || definition->isInLastRowDimension(level);
    return {labelsRight - outer, last ? outer : (group ? group->getLabelOuterWidth() : 0)};
}

std::vector<Twips> PFGridHeadingBuilder::indentedColumnLefts(Twips labelsRight) const
{
    std::vector<Twips> lefts;
    const RDGridObjectDefinition* definition = m_grid.getGridObject().getDefinition();
    if (!definition)
        return lefts;
    for (std::size_t column = 0; column < definition->getRowDimensionCount(); ++column) {
        const std::size_t first = definition->getFirstRowOfRowDimension(column);
        if (first < m_grid.getGridObject().getRowCount())
            lefts.push_back(indentedPlace(first, labelsRight).x);
    }
    return lefts;
}

Status PFGridHeadingBuilder::buildColumnHeadings()
{
    return build(false);
}

Status PFGridHeadingBuilder::build(bool rows)
{
    const DSValueGrid* values = m_grid.getValueGridField();
    const auto& strips = rows ? m_grid.rows() : m_grid.columns();
    const RDGridObject& grid = m_grid.getGridObject();
    const std::size_t levelCount = rows ? grid.getRowCount() : grid.getColumnCount();
    if (!values || strips.empty() || levelCount == 0)
        return Status::ok;
    const std::size_t innermost = levelCount - 1;
    const PFGridLevelOffsets room = levelOffsets(rows);
    const bool indented = rows && grid.getIndentRowLabels();
    const bool singleLevel = m_grid.sharesSingleGroupLabelColumn() && levelCount == 2;
    const std::uint16_t firstValue = rows ? m_grid.firstValueRow() : m_grid.firstValueColumn();
    const std::uint16_t labelSlots = rows ? m_grid.firstValueColumn() : m_grid.firstValueRow();
    const auto lastSlot = static_cast<std::uint16_t>(labelSlots > 0 ? labelSlots - 1 : 0);
    const RDGridObjectDefinition* definition = grid.getDefinition();
    // A level's label column follows those of the levels outside it that show their labels: a group whose label is
    // suppressed takes no column (the innermost shows its label whatever it asks).
    const auto showsValueLabel = [&](std::size_t level) {
        const RDGridGroup* group = groupAt(rows, level);
        return (level > 0 || !m_grid.hasGrandTotalLevel()) && group->getLabel() &&
               (level == innermost || !m_grid.suppressesLabel(*group));
    };
    std::vector<std::uint16_t> slots(levelCount, 0);
    for (std::size_t level = 0, next = 0; level < levelCount; ++level) {
        slots[level] = static_cast<std::uint16_t>(std::min<std::size_t>(next, lastSlot));
        next += showsValueLabel(level) ? 1 : 0;
    }
    const auto slotOf = [&](std::size_t level) {
        // Indented, a label's column is the label column that holds its group.
        if (indented && definition)
            return static_cast<std::uint16_t>(std::min<std::size_t>(definition->getRowDimensionOfRow(level), lastSlot));
        return slots[level];
    };
    auto& cells = m_grid.headingCellList();
    const std::size_t firstCell = cells.size();
    std::vector<std::unique_ptr<PFGridHeadingCell>> frames;

    // By level: the label cell that the strips of the same group value share, while they follow each other.
    std::vector<PFGridHeadingCell*> lastValue(levelCount, nullptr);
    for (std::size_t index = 0; index < strips.size(); ++index) {
        const PFGridStrip& strip = *strips[index];
        const DSGridHeading& own =
            rows ? static_cast<const DSGridHeading&>(values->getRow(strip.getHeadingIndex(), true))
                 : static_cast<const DSGridHeading&>(values->getColumn(strip.getHeadingIndex(), true));
        const auto stripIndex = static_cast<std::uint16_t>(index + firstValue);
        // Across the axis: where the value area starts (x for rows, y for columns); along it: the strip's span.
        const Twips edge = rows ? strip.x : strip.y;
        const Twips along = rows ? strip.y : strip.x;
        const Twips length = rows ? strip.height : strip.width;
        const auto place = [&](PFGridHeadingCell& cell, Twips start, Twips size) {
            if (rows) {
                cell.x = start, cell.width = size, cell.y = along, cell.height = length;
            } else {
                cell.y = start, cell.height = size, cell.x = along, cell.width = length;
            }
        };
        const auto extend = [&](PFGridHeadingCell& cell) {
            cell.markExtended();
            if (rows) {
                const Twips bottom = std::max(cell.bottom(), along + length);
                cell.y = std::min(cell.y, along);
                cell.setBottom(bottom);
                cell.firstRow = std::min(cell.firstRow, stripIndex);
                cell.lastRow = std::max(cell.lastRow, stripIndex);
            } else {
                const Twips right = std::max(cell.right(), along + length);
                cell.x = std::min(cell.x, along);
                cell.setRight(right);
                cell.firstColumn = std::min(cell.firstColumn, stripIndex);
                cell.lastColumn = std::max(cell.lastColumn, stripIndex);
            }
        };
        // Indented labels: every level stands at its own indent in its label column; the level offsets do not apply.
        const Twips labelsRight = edge - m_grid.lineWidth(rowLabelRight);
        const auto placeLabel = [&](PFGridHeadingCell& cell, std::size_t level, Twips start, Twips size) {
            if (!indented)
                return place(cell, start, size);
            const PFGridIndentedPlace at = indentedPlace(level, labelsRight);
            place(cell, at.x, at.width);
        };
        const auto span = [&](PFGridHeadingCell& cell, std::uint16_t slotFrom, std::uint16_t slotTo) {
            if (rows)
                cell.setSpan(stripIndex, stripIndex, slotFrom, slotTo);
            else
                cell.setSpan(slotFrom, slotTo, stripIndex, stripIndex);
        };

        // The strip's own heading and its parents, innermost first.
        std::vector<const DSGridHeading*> chain;
        for (const DSGridHeading* heading = &own; heading; heading = heading->getParent())
            chain.push_back(heading);
        std::vector<bool> onChain(levelCount, false);
        for (const DSGridHeading* heading : chain) {
            const std::size_t level = heading->getLevel();
            if (level >= levelCount)
                continue;
            onChain[level] = true;
            const RDGridGroup* group = groupAt(rows, level);
            // A total label for a total strip: the levels inside it are summed up in it.
            if (heading == &own && level < innermost && group->getTotalLabel() && group->showsTotal()) {
                // A grid that leaves empty headings unframed shows no total labels: its cells keep the label's size.
                std::unique_ptr<PFFormattedReportObject> text;
                if (m_grid.framesEmptyHeadings())
                    RETURN_IF_ERROR(m_grid.formatLabel(m_window, *group->getTotalLabel(), nullptr, text, heading));
                auto cell =
                    text ? PFGridHeadingCell::withObject(std::move(text), heading, group, PFGridHeadingKind::total, 0)
                         : PFGridHeadingCell::withSize(group->getTotalLabel()->getSize(), heading, group,
                                                       PFGridHeadingKind::total, 0);
                const Twips offset = singleLevel ? room.offsets[0] : room.offsets[level + 1];
                placeLabel(*cell, level, edge - offset, room.totalWidths[level]);
                if (indented)
                    span(*cell, slotOf(level), slotOf(level));
                else
                    span(*cell, slotOf(level + 1), lastSlot);
                cells.push_back(std::move(cell));
            }
            if (!showsValueLabel(level))
                continue;
            if (level != innermost && lastValue[level] && lastValue[level]->getHeading() == heading) {
                extend(*lastValue[level]);
                continue;
            }
            std::unique_ptr<PFFormattedReportObject> text;
            const ValueBytes shown =
                group->makeGroupValue(heading->getValue(), heading->isOthers(), heading->getValue(1));
            RETURN_IF_ERROR(m_grid.formatLabel(m_window, *group->getLabel(), &shown, text, heading));
            auto cell =
                text ? PFGridHeadingCell::withObject(std::move(text), heading, group, PFGridHeadingKind::value, 0)
                     : PFGridHeadingCell::withSize(group->getLabel()->getSize(), heading, group,
                                                   PFGridHeadingKind::value, 0);
            placeLabel(*cell, level, edge - room.offsets[level],
                       rows ? group->getLabelOuterWidth() : group->getLabelOuterHeight());
            span(*cell, slotOf(level), slotOf(level));
            if (level != innermost)
                lastValue[level] = cell.get();
            cells.push_back(std::move(cell));
        }
        // A level that this strip's chain leaves starts afresh at the next strip that has it.
        for (std::size_t level = 0; level < levelCount; ++level)
            if (!onChain[level])
                lastValue[level] = nullptr;
        if (indented)
            addIndentedFrames(frames, strip, own, stripIndex, labelsRight);
    }
    // With the totals after their groups the labels are listed as they are made from the last strip back to the
    // first: a strip's cells by the level of their heading, innermost first, a total label before the value label of
    // its level; a label that spans several strips is made on the last of them.
    const bool totalsFirst = rows ? grid.getColumnTotalsOnTop() : grid.getRowTotalsOnLeft();
    if (!totalsFirst && !indented) {
        const auto last = [rows](const PFGridHeadingCell& cell) { return rows ? cell.lastRow : cell.lastColumn; };
        const auto level = [](const PFGridHeadingCell& cell) { return cell.getHeading()->getLevel(); };
        std::stable_sort(
            cells.begin() + static_cast<std::ptrdiff_t>(firstCell), cells.end(), [&](const auto& a, const auto& b) {
                if (last(*a) != last(*b))
                    return last(*a) > last(*b);
                if (level(*a) != level(*b))
                    return level(*a) > level(*b);
                return a->getKind() == PFGridHeadingKind::total && b->getKind() != PFGridHeadingKind::total;
            });
    }
    // The frames go first, so that their fills lie under the labels that overlap them.
    cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(firstCell), std::make_move_iterator(frames.begin()),
                 std::make_move_iterator(frames.end()));
    return Status::ok;
}

void PFGridHeadingBuilder::addIndentedFrames(std::vector<std::unique_ptr<PFGridHeadingCell>>& frames,
                                             const PFGridStrip& strip, const DSGridHeading& heading,
                                             std::uint16_t stripIndex, Twips labelsRight) const
{
    // Indented labels overlap and are neither filled nor framed: each label column of each row gets an empty cell
    // that carries the row's fill and the line above the row.
    const std::vector<Twips> lefts = indentedColumnLefts(labelsRight);
    m_grid.m_labelColumnLefts = lefts;
    for (std::size_t column = 0; column < lefts.size(); ++column) {
        const Twips right =
            column + 1 < lefts.size() ? lefts[column + 1] - m_grid.lineWidth(rowLabelVertical) : labelsRight;
        auto frame = std::make_unique<PFGridHeadingCell>(&heading, strip.getGroup(), PFGridHeadingKind::value, 0);
        frame->setRowHeading(true);
        frame->x = lefts[column];
        frame->y = strip.y;
        frame->width = std::max<Twips>(0, right - lefts[column]);
        frame->height = strip.height;
        if (const RDGridGroup* group = strip.getGroup(); group && group->getBackgroundColour() != noGroupColour)
            frame->background = static_cast<std::int32_t>(group->getBackgroundColour());
        const auto slot = static_cast<std::uint16_t>(column);
        frame->setSpan(stripIndex, stripIndex, slot, slot);
        frames.push_back(std::move(frame));
    }
}

} // namespace zentyr
