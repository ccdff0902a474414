/*
 * Writes the parts of a grid piece as page records, one function for each kind of record. A caller
 * opens the grid, writes strips, heading cells and lines, and closes it; nothing here keeps track
 * of that order. The order of the writes inside a function is the layout of the record, so a
 * reader depends on it. The first write that fails ends the function and its status goes to the
 * caller.
 */
#include "pages/grid/PFGridPageRecords.h"

#include "pages/formatted/PFFormattedReportObject.h"
#include "pages/formatted/PFLaidOutText.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>

namespace zentyr {
namespace {

RecordType gridRecord(EpfTag tag, LengthWidth width)
{
    return {static_cast<std::uint16_t>(tag), EpfPageWriter::recordVersion, width};
}

bool has(std::uint16_t flags, PFGridLineFlag flag)
{
    return (flags & static_cast<std::uint16_t>(flag)) != 0;
}

constexpr std::uint8_t bit(EpfGridCellFlag flag)
{
    return static_cast<std::uint8_t>(flag);
}

Status writeBox(CSRecordStream& stream, const PFGridBox& box)
{
    RETURN_IF_ERROR(stream.writeCompactLongPair(box.x, box.y));
    return stream.writeCompactLongPair(box.width, box.height);
}

} // namespace

// Sets one bit for the axis and adds the others by condition. With noMargins and leftLine (0x03) a
// row heading still gets ownLines, while a column heading does not, as it needs sideLine for that.
std::uint8_t gridHeadingFlags(const PFGridHeadingRecord& cell, PFEmptyHeadings emptyHeadings)
{
    std::uint8_t flags = cell.rowHeading ? bit(EpfGridCellFlag::rowHeading) : bit(EpfGridCellFlag::columnHeading);
    if (!cell.hasObjects && emptyHeadings == PFEmptyHeadings::unframed)
        flags |= bit(EpfGridCellFlag::empty);
    const std::uint16_t lines = cell.lineFlags;
    if (!has(lines, PFGridLineFlag::noMargins) || (cell.rowHeading && has(lines, PFGridLineFlag::leftLine)) ||
        (!cell.rowHeading && has(lines, PFGridLineFlag::sideLine)))
        flags |= bit(EpfGridCellFlag::ownLines);
    return flags;
}

PFGridBox gridPiecePlace(PFGridBox piece)
{
    if (piece.y > 0)
        return piece;
    // A piece at y -300 with height 1000 becomes y 0 with height 700; at y -1200 it would come to
    // -200 and is held at 0. The sum is taken in 64 bits so that it cannot overflow.
    const std::int64_t height = std::int64_t{piece.height} + piece.y;
    piece.height = static_cast<Twips>(std::max<std::int64_t>(0, height));
    piece.y = 0;
    return piece;
}

Status writeGridBegin(EpfPageWriter& writer, const PFFormattedReportObject& grid, PFGridBox piece)
{
    CSRecordStream& stream = writer.stream();
    // Lives until the function returns, so it spans each write below, the hyperlink record
    // included.
    const PFUnprefixedStrings unprefixed(stream);
    RETURN_IF_ERROR(stream.beginRecord(gridRecord(EpfTag::gridBegin, LengthWidth::dword)));
    RETURN_IF_ERROR(grid.writeCommonPart(writer, 0, 0));
    RETURN_IF_ERROR(stream.write(grid.toolTipText(), grid.hyperlinkTarget()));
    RETURN_IF_ERROR(writeBox(stream, gridPiecePlace(piece)));
    RETURN_IF_ERROR(grid.writeHyperlinkRecord(writer));
    return stream.endRecord();
}

Status writeGridStrip(CSRecordStream& stream, PFGridAxis axis, const PFGridStripRecord& strip)
{
    const EpfTag tag = axis == PFGridAxis::row ? EpfTag::gridRowStrip : EpfTag::gridColumnStrip;
    RETURN_IF_ERROR(stream.beginRecord(gridRecord(tag, LengthWidth::byte)));
    RETURN_IF_ERROR(writeBox(stream, strip.box));
    // A strip without a colour has gridNoColour, -1, which is written as 0xFFFFFFFF.
    RETURN_IF_ERROR(stream.write(static_cast<std::uint32_t>(strip.background), asCompact(strip.gridIndex),
                                 static_cast<std::uint8_t>(strip.totalsOnly ? 1 : 0)));
    return stream.endRecord();
}

Status writeGridHeadingBegin(CSRecordStream& stream, const PFGridHeadingRecord& cell, PFEmptyHeadings emptyHeadings)
{
    RETURN_IF_ERROR(stream.beginRecord(gridRecord(EpfTag::gridHeadingCell, LengthWidth::word)));
    RETURN_IF_ERROR(writeBox(stream, cell.box));
    // Both corners go row first, then column.
    RETURN_IF_ERROR(stream.write(static_cast<std::uint32_t>(cell.background), asCompact(cell.firstRow),
                                 asCompact(cell.firstColumn), asCompact(cell.lastRow), asCompact(cell.lastColumn),
                                 gridHeadingFlags(cell, emptyHeadings)));
    return stream.endRecord();
}

Status writeGridHeadingEnd(CSRecordStream& stream)
{
    return stream.writeRecord(gridRecord(EpfTag::gridHeadingCellEnd, LengthWidth::none));
}

// The record holds the format's index and not the segment's kind, so the caller must pass the
// format that belongs to segment.kind.
Status writeGridLine(EpfPageWriter& writer, const PFGridLineSegment& segment, const RDGridLineFormat& line)
{
    CSRecordStream& stream = writer.stream();
    const auto index = static_cast<std::int16_t>(writer.gridLineStyleIndex(line));
    RETURN_IF_ERROR(stream.beginRecord(gridRecord(EpfTag::gridLine, LengthWidth::byte)));
    RETURN_IF_ERROR(stream.writeCompactLongPair(segment.x1, segment.y1));
    RETURN_IF_ERROR(stream.writeCompactLongPair(segment.x2, segment.y2));
    RETURN_IF_ERROR(stream.writeCompactShort(index));
    return stream.endRecord();
}

Status writeGridEnd(CSRecordStream& stream)
{
    return stream.writeRecord(gridRecord(EpfTag::gridEnd, LengthWidth::dword));
}

} // namespace zentyr
