// The records in which a formatted grid writes one piece of itself to an encapsulated page (interfaces/EpfRecords.h,
// records 52 to 57 and 88): the opening record with the piece's place, one record a row and column strip, a group a
// heading cell around the records of its objects, one record a collected grid line, and the closing record. The
// formatted grid walks its strips, cells and line segments and hands each here, so that the layout of the records is
// written down once, beside the reader's (companions/export/pagefile/EpfPageReader.cpp).
//
// Places are twips in the grid's section, the offsets given to the writer added. A grid line names its style and
// colour by their place in the page writer's table of grid line styles, which the grid registers before the page is
// written (EpfPageWriter::addGridLineStyle).
//
//     RETURN_IF_ERROR(writeGridBegin(writer, grid, {x, y, width, height}));
//     for (const PFGridStripRecord& row : rows) RETURN_IF_ERROR(writeGridStrip(writer.stream(), PFGridAxis::row, row));
//     ...
//     RETURN_IF_ERROR(writeGridEnd(writer.stream()));
#pragma once

#include "support/Status.h"
#include "support/drawing/Geometry.h"

#include <cstdint>

namespace zentyr {

class CSRecordStream;
class EpfPageWriter;
class PFFormattedReportObject;
class RDGridLineFormat;

/// A rectangle of a grid's records, in twips.
struct PFGridBox
{
    Twips x = 0;
    Twips y = 0;
    Twips width = 0;
    Twips height = 0;
};

/// The background colour of a strip or cell without one of its own.
inline constexpr std::int32_t gridNoColour = -1;

enum class PFGridAxis { row, column };

/// A row or column strip of the piece.
struct PFGridStripRecord
{
    PFGridBox box;
    std::int32_t background = gridNoColour;
    /// The strip's row (column) in the grid: its index among the piece's strips plus the grid's first value row
    /// (column).
    std::uint16_t gridIndex = 0;
    /// The strip's group has no condition field: the grand total.
    bool totalsOnly = false;
};

/// The heading cell's line flags, as its heading layout leaves them; the last three steer which of its lines the cell
/// draws.
enum class PFGridLineFlag : std::uint16_t {
    noMargins = 0x01, ///< the cell's objects start at its corner; its lines are left to the heading it belongs to
    leftLine = 0x02,  ///< its left line is drawn all the same
    sideLine = 0x04,  ///< a row heading draws its left line; a column heading draws its lines as a whole cell does
    topLine = 0x08,   ///< a column heading keeps its top line
};

/// A heading cell: a row or column label, or a total label.
struct PFGridHeadingRecord
{
    PFGridBox box;
    std::int32_t background = gridNoColour;
    std::uint16_t firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    bool rowHeading = false;
    bool hasObjects = false;
    std::uint16_t lineFlags = 0; ///< PFGridLineFlag bits
};

/// Whether the grid frames heading cells without objects (a cross-tab does, an OLAP grid does not).
enum class PFEmptyHeadings { framed, unframed };

/// The flags byte of a heading cell's record (EpfGridCellFlag bits).
std::uint8_t gridHeadingFlags(const PFGridHeadingRecord& cell, PFEmptyHeadings emptyHeadings);

/// A grid line collected while the piece is drawn for export: a hairline on its position, a thick line as the
/// rectangle that it fills. Twips inside the grid.
struct PFGridLineSegment
{
    Twips x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint16_t kind = 0; ///< 0-19, the index into the grid style's line set
};

/// The place of a piece as record 52 gives it: a piece that starts above the page is written from the page's top,
/// shortened by what lies above it, never below a height of 0.
PFGridBox gridPiecePlace(PFGridBox piece);

/// Record 52: the grid's common part, its link texts, the piece's place and the hyperlink record.
Status writeGridBegin(EpfPageWriter& writer, const PFFormattedReportObject& grid, PFGridBox piece);
/// Record 54 or 55.
Status writeGridStrip(CSRecordStream& stream, PFGridAxis axis, const PFGridStripRecord& strip);
/// Record 56; the cell's objects follow, and writeGridHeadingEnd closes it.
Status writeGridHeadingBegin(CSRecordStream& stream, const PFGridHeadingRecord& cell, PFEmptyHeadings emptyHeadings);
/// Record 57.
Status writeGridHeadingEnd(CSRecordStream& stream);
/// Record 88, naming the line's format in the writer's table of line formats.
Status writeGridLine(EpfPageWriter& writer, const PFGridLineSegment& segment, const RDGridLineFormat& line);
/// Record 53.
Status writeGridEnd(CSRecordStream& stream);

} // namespace zentyr
