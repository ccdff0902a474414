/*
 * Keeps one format for each kind of grid line and makes lines on the same stroke share a width. A
 * constant table gives each kind its direction, its counterpart after a pivot and its linked
 * kinds; width changes, the effective width and the transposition work from it. Colour stays with
 * the kind that was set, and the drawn flag is paired separately within each label area. The
 * stored forms walk the kinds in index order, so reading depends on the order of writing.
 */
#include "model/grid/RDGridLines.h"

#include "model/grid/GridLineFormatList.h"
#include "model/grid/GridRecords.h"
#include "support/streams/CSArchive.h"

#include <algorithm>

namespace zentyr {
namespace {

using enum GridLineKind;

// Rows must stand in the index order of their kinds, since `rowOf` picks one by index and never
// compares `kind`. Links run both ways, and the counterparts of linked kinds are linked too, so a
// pivot keeps shared widths together.
struct KindRow
{
    GridLineKind kind;
    bool horizontal;
    GridLineKind transposed;
    /// The kinds on the same stroke, whose widths follow this one's.
    std::array<GridLineKind, 3> linked;
    // How many entries of `linked` count; the rest are zero-filled and would otherwise pass for a
    // real kind.
    std::uint8_t linkedCount;
};

// clang-format off
constexpr KindRow kindRows[gridLineKindCount] = {
    {rowLabelVertical,              false, columnLabelHorizontal, {}, 0},
    {rowLabelHorizontal,            true,  columnLabelVertical,
        {cellHorizontal, grandTotalRowLabelHorizontal, grandTotalCellHorizontal}, 3},
    {rowLabelTop,                   true,  columnLabelLeft, {columnLabelBottom}, 1},
    {rowLabelBottom,                true,  columnLabelRight, {cellBottom}, 1},
    {rowLabelLeft,                  false, columnLabelTop, {}, 0},
    {rowLabelRight,                 false, columnLabelBottom, {columnLabelLeft}, 1},
    {columnLabelVertical,           false, rowLabelHorizontal,
        {cellVertical, grandTotalColumnLabelVertical, grandTotalCellVertical}, 3},
    {columnLabelHorizontal,         true,  rowLabelVertical, {}, 0},
    {columnLabelTop,                true,  rowLabelLeft, {}, 0},
    {columnLabelBottom,             true,  rowLabelRight, {rowLabelTop}, 1},
    {columnLabelLeft,               false, rowLabelTop, {rowLabelRight}, 1},
    {columnLabelRight,              false, rowLabelBottom, {cellRight}, 1},
    {cellVertical,                  false, cellHorizontal,
        {columnLabelVertical, grandTotalColumnLabelVertical, grandTotalCellVertical}, 3},
    {cellHorizontal,                true,  cellVertical,
        {rowLabelHorizontal, grandTotalCellHorizontal, grandTotalRowLabelHorizontal}, 3},
    {cellBottom,                    true,  cellRight, {rowLabelBottom}, 1},
    {cellRight,                     false, cellBottom, {columnLabelRight}, 1},
    {grandTotalCellVertical,        false, grandTotalCellHorizontal,
        {grandTotalColumnLabelVertical, cellVertical, columnLabelVertical}, 3},
    {grandTotalColumnLabelVertical, false, grandTotalRowLabelHorizontal,
        {grandTotalCellVertical, cellVertical, columnLabelVertical}, 3},
    {grandTotalCellHorizontal,      true,  grandTotalCellVertical,
        {grandTotalRowLabelHorizontal, cellHorizontal, rowLabelHorizontal}, 3},
    {grandTotalRowLabelHorizontal,  true,  grandTotalColumnLabelVertical,
        {grandTotalCellHorizontal, cellHorizontal, rowLabelHorizontal}, 3},
};
// clang-format on

/// The kind whose format each grand-total kind copies.
constexpr std::array<GridLineKind, 4> grandTotalBases = {cellVertical, columnLabelVertical, cellHorizontal,
                                                         rowLabelHorizontal};
// `grandTotalBases` follows the order of the kinds from here on, so index minus this value finds
// the base.
constexpr std::size_t firstGrandTotalKind = indexOf(grandTotalCellVertical);

const KindRow& rowOf(GridLineKind kind)
{
    return kindRows[indexOf(kind)];
}

} // namespace

RDGridLines::RDGridLines()
{
    for (std::size_t i = firstGrandTotalKind; i < gridLineKindCount; ++i)
        m_lines[i].setDrawn(false);
}

bool RDGridLines::isHorizontalKind(GridLineKind kind)
{
    return rowOf(kind).horizontal;
}

// The kind itself is not among the results. The span points into the constant table and stays
// valid.
std::span<const GridLineKind> RDGridLines::linkedKinds(GridLineKind kind)
{
    const KindRow& row = rowOf(kind);
    return std::span(row.linked).first(row.linkedCount);
}

GridLineKind RDGridLines::transposedKind(GridLineKind kind)
{
    return rowOf(kind).transposed;
}

// A stroke takes up room as soon as one of its kinds is drawn. With `cellBottom` hidden at width
// 40 and `rowLabelBottom` drawn, the answer is 40; with both hidden it is 0.
std::int32_t RDGridLines::getEffectiveWidth(GridLineKind kind) const
{
    const auto drawn = [&](GridLineKind each) { return isLineDrawn(each); };
    if (drawn(kind) || std::ranges::any_of(linkedKinds(kind), drawn))
        return getLineWidth(kind);
    return 0;
}

// A width above 0 also turns the linked lines single, whatever style they had; 0 leaves their
// styles alone.
void RDGridLines::setLineWidth(GridLineKind kind, std::int32_t width)
{
    m_lines[indexOf(kind)].setWidth(width);
    for (GridLineKind linked : linkedKinds(kind))
        m_lines[indexOf(linked)].setWidth(width);
}

void RDGridLines::setLineStyle(GridLineKind kind, GridLineStyle style)
{
    // Linked kinds change only when this line lost a width. Making a 40 twip `cellBottom` dashed
    // sets it and `rowLabelBottom` to 0, but `rowLabelBottom` keeps its own style.
    if (m_lines[indexOf(kind)].setStyle(style)) {
        for (GridLineKind linked : linkedKinds(kind))
            m_lines[indexOf(linked)].setWidth(0);
    }
}

void RDGridLines::setLineColour(GridLineKind kind, COLORREF colour)
{
    m_lines[indexOf(kind)].setColour(colour);
}

// Linked kinds take over only the width, not the colour or the drawn flag.
void RDGridLines::setLineFormat(GridLineKind kind, const RDGridLineFormat& format)
{
    m_lines[indexOf(kind)] = format;
    for (GridLineKind linked : linkedKinds(kind))
        m_lines[indexOf(linked)].setWidth(format.getWidth());
}

// This pairing differs from the width links: hiding `rowLabelHorizontal` hides `rowLabelVertical`,
// yet the linked `cellHorizontal` keeps its flag.
void RDGridLines::setLineDrawn(GridLineKind kind, bool drawn)
{
    m_lines[indexOf(kind)].setDrawn(drawn);
    // The vertical and horizontal lines of one label area are one choice.
    switch (kind) {
    case rowLabelVertical: m_lines[indexOf(rowLabelHorizontal)].setDrawn(drawn); break;
    case rowLabelHorizontal: m_lines[indexOf(rowLabelVertical)].setDrawn(drawn); break;
    case columnLabelVertical: m_lines[indexOf(columnLabelHorizontal)].setDrawn(drawn); break;
    case columnLabelHorizontal: m_lines[indexOf(columnLabelVertical)].setDrawn(drawn); break;
    default: break;
    }
}

void RDGridLines::transpose()
{
    for (std::size_t i = 0; i < gridLineKindCount; ++i) {
        const std::size_t other = indexOf(kindRows[i].transposed);
        // Each pair is swapped once, from its lower index; a second swap at the higher one would
        // undo the first. Whole formats move, colour and drawn flag included.
        if (i < other)
            std::swap(m_lines[i], m_lines[other]);
    }
}

void RDGridLines::collectDrawn(GridLineFormatList& list) const
{
    for (const RDGridLineFormat& line : m_lines) {
        if (line.isDrawn())
            list.add(line);
    }
}

Status RDGridLines::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.writeRecord(GridRecord::lineSet, static_cast<std::uint16_t>(gridLineKindCount)));
    for (const RDGridLineFormat& line : m_lines)
        RETURN_IF_ERROR(line.writeRecord(stream));
    return stream.writeRecord(GridRecord::lineSetEnd);
}

// Reads the count, the formats and the end record in the order `writeRecords` gives them.
// Everything goes into a copy that replaces this set only after the end record, so a failure
// changes nothing.
Status RDGridLines::readRecords(CSRecordStream& stream, std::uint16_t stopTag)
{
    RecordType setType = GridRecord::lineSet;
    setType.stopTag = stopTag;
    // Sets written before the grand-total kinds have no count.
    std::uint16_t count = static_cast<std::uint16_t>(gridLineListedKindCount);
    RETURN_IF_ERROR(stream.readRecord(setType, ifMore(count)));

    // Starting from the current set lets kinds absent from the record keep their colour and drawn
    // flag.
    RDGridLines read = *this;
    for (std::size_t i = 0; i < count; ++i) {
        RDGridLineFormat line;
        RETURN_IF_ERROR(line.readRecord(stream, stopTag));
        // Formats of kinds that this version does not know are read and dropped.
        if (i < gridLineKindCount)
            read.m_lines[i] = line;
    }
    // Grand-total kinds that were not stored take the width of their base. `setLineWidth` passes
    // it on to the linked kinds as well, so `grandTotalCellVertical` brings the width of
    // `cellVertical` to the whole vertical stroke.
    for (std::size_t i = std::max<std::size_t>(count, firstGrandTotalKind); i < gridLineKindCount; ++i) {
        const GridLineKind kind = gridLineKindAt(i);
        read.setLineWidth(kind, read.getLineWidth(grandTotalBases[i - firstGrandTotalKind]));
    }
    RecordType endType = GridRecord::lineSetEnd;
    endType.stopTag = stopTag;
    RETURN_IF_ERROR(stream.readRecord(endType));
    *this = read;
    return Status::ok;
}

Status RDGridLines::store(CSArchive& archive) const
{
    for (const RDGridLineFormat& line : m_lines)
        RETURN_IF_ERROR(line.store(archive));
    return Status::ok;
}

// No count is stored here, so the copy must hold exactly one format per kind, in index order. The
// set is replaced only once all have been read.
Status RDGridLines::load(CSArchive& archive)
{
    std::array<RDGridLineFormat, gridLineKindCount> read;
    for (RDGridLineFormat& line : read)
        RETURN_IF_ERROR(line.load(archive));
    m_lines = read;
    return Status::ok;
}

} // namespace zentyr
