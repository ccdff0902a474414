// A heading cell of one piece of a formatted grid: a row or column label (the formatted group value), a total label, or
// a summary label, spanning the rows and columns of the value grid that it names. It owns its objects, which stand
// inside it past its margins; the margins come from the heading's group unless the cell is made without them.
//
//     auto cell = PFGridHeadingCell::withObject(std::move(text), heading, group, PFGridHeadingKind::total, 0);
//     cell->setSpan(row, row, 0, firstValueColumn - 1);
#pragma once

#include "pages/formatted/PFFormattedReportObject.h"
#include "pages/grid/PFGridPageRecords.h"

#include <cstdint>
#include <memory>

namespace zentyr {

class DSGridHeading;
class RDGridGroup;

/// What the cell shows: the group's value, its total label, or a summary's label.
enum class PFGridHeadingKind : std::uint8_t { value, total, summary };

class PFGridHeadingCell
{
public:
    /// A cell around a laid-out object, which then stands at the cell's corner past the margins. `lineFlags` are
    /// PFGridLineFlag bits; with PFGridLineFlag::noMargins the cell has none.
    static std::unique_ptr<PFGridHeadingCell> withObject(std::unique_ptr<PFFormattedReportObject> object,
                                                         const DSGridHeading* heading, const RDGridGroup* group,
                                                         PFGridHeadingKind kind, std::uint16_t lineFlags);
    /// An empty cell of the size, margins added.
    static std::unique_ptr<PFGridHeadingCell> withSize(TwipsSize size, const DSGridHeading* heading,
                                                       const RDGridGroup* group, PFGridHeadingKind kind,
                                                       std::uint16_t lineFlags);

    PFGridHeadingCell(const DSGridHeading* heading, const RDGridGroup* group, PFGridHeadingKind kind,
                      std::uint16_t lineFlags);

    const DSGridHeading* getHeading() const { return m_heading; }
    const RDGridGroup* getGroup() const { return m_group; }
    PFGridHeadingKind getKind() const { return m_kind; }
    bool isRowHeading() const { return m_rowHeading; }
    void setRowHeading(bool row) { m_rowHeading = row; }
    std::uint16_t getLineFlags() const { return m_lineFlags; }
    void addLineFlags(std::uint16_t flags) { m_lineFlags |= flags; }

    /// The group value or, for a total or a summary label, the text; null when it shows nothing.
    PFFormattedReportObject* getObject() const { return m_object.get(); }
    bool hasObjects() const { return m_object != nullptr; }

    Twips x = 0, y = 0, width = 0, height = 0;
    Twips leftMargin = 0, topMargin = 0, rightMargin = 0, bottomMargin = 0;
    std::int32_t background = gridNoColour;
    std::uint16_t firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;

    PFGridBox box() const { return {x, y, width, height}; }
    Twips right() const { return x + width; }
    Twips bottom() const { return y + height; }
    void setSpan(std::uint16_t rowFrom, std::uint16_t rowTo, std::uint16_t columnFrom, std::uint16_t columnTo)
    {
        firstRow = rowFrom;
        lastRow = rowTo;
        firstColumn = columnFrom;
        lastColumn = columnTo;
    }
    /// Moves the top (left) edge and keeps the bottom (right) one.
    void growToY(Twips top);
    void growToX(Twips left);
    void setBottom(Twips bottom) { height = bottom - y; }
    void setRight(Twips right) { width = right - x; }
    /// The cell now also covers further strips of its group value.
    void markExtended() { m_extended = true; }
    bool isExtended() const { return m_extended; }
    /// After the grid is placed: the object takes the cell's size less the margins, at its corner inside the grid; a
    /// text whose width changes, or in a cell that was extended, is laid out again at that size.
    Status placeObject(TwipsPoint gridOrigin);
    /// The record of the cell, as the page file writes it.
    PFGridHeadingRecord record() const;

private:
    std::unique_ptr<PFFormattedReportObject> m_object;
    const DSGridHeading* m_heading;
    const RDGridGroup* m_group;
    PFGridHeadingKind m_kind;
    bool m_rowHeading = false;
    bool m_extended = false;
    std::uint16_t m_lineFlags;
};

} // namespace zentyr
