// The twenty line formats of a grid style, one a GridLineKind, which say which lines of a cross-tab or OLAP grid are
// drawn and how. Lines that continue each other or lie on one stroke share their width: setting one sets the others.
// The style owns the set; the grid object reads widths, colours and drawn flags from it to lay out and draw the grid.
//
//     RDGridLines& lines = style.lines();
//     lines.setLineWidth(GridLineKind::cellHorizontal, 40);       // the row label lines on that stroke follow
//     Twips width = lines.getEffectiveWidth(GridLineKind::rowLabelHorizontal);
//
// Transposing exchanges the formats of the row and column kinds, for a grid whose rows and columns are exchanged.
#pragma once

#include "model/grid/GridLineKind.h"
#include "model/grid/RDGridLineFormat.h"

#include <array>
#include <span>

namespace zentyr {

class CSArchive;
class CSRecordStream;
class GridLineFormatList;

class RDGridLines
{
public:
    /// Twenty default formats; the grand-total kinds are not drawn.
    RDGridLines();

    const RDGridLineFormat& getLine(GridLineKind kind) const { return m_lines[indexOf(kind)]; }
    std::int32_t getLineWidth(GridLineKind kind) const { return getLine(kind).getWidth(); }
    GridLineStyle getLineStyle(GridLineKind kind) const { return getLine(kind).getStyle(); }
    COLORREF getLineColour(GridLineKind kind) const { return getLine(kind).getColour(); }
    bool isLineDrawn(GridLineKind kind) const { return getLine(kind).isDrawn(); }
    /// The kind's width while it or a kind that shares its width is drawn; else 0.
    std::int32_t getEffectiveWidth(GridLineKind kind) const;

    /// Sets the kind and each kind that shares its width.
    void setLineWidth(GridLineKind kind, std::int32_t width);
    /// A style that takes the kind's width away takes it from the kinds that share it too.
    void setLineStyle(GridLineKind kind, GridLineStyle style);
    void setLineColour(GridLineKind kind, COLORREF colour);
    /// The whole format, whose width the kinds that share it take too.
    void setLineFormat(GridLineKind kind, const RDGridLineFormat& format);
    /// The vertical and horizontal lines of the row labels go together, and so do those of the column labels.
    void setLineDrawn(GridLineKind kind, bool drawn);

    /// Whether the label lines at the outer edge run only across the inner half of the label area; only copied.
    bool hasShortenedTotals() const { return m_shortenedTotals; }

    static bool isHorizontalKind(GridLineKind kind);
    /// The kinds whose width follows this one's (none for some).
    static std::span<const GridLineKind> linkedKinds(GridLineKind kind);
    /// The kind that takes this one's place when rows and columns are exchanged.
    static GridLineKind transposedKind(GridLineKind kind);

    void transpose();

    /// Adds every drawn format, in kind order, to the list.
    void collectDrawn(GridLineFormatList& list) const;

    bool operator==(const RDGridLines&) const = default;

    // Stored forms. Each gives the first failure of its stream and stops there.

    /// Records 323, 325 for each kind, and 324.
    Status writeRecords(CSRecordStream& stream) const;
    /// StreamError::recordNotFound when the set is not found before the stop tag, leaving it as it was. A set of
    /// sixteen, written before the grand-total kinds, gives those the widths of the kinds that they restrict.
    Status readRecords(CSRecordStream& stream, std::uint16_t stopTag);
    /// The twenty formats, for the clipboard and for undo; the shortened-totals option is not among them.
    Status store(CSArchive& archive) const;
    Status load(CSArchive& archive);

private:
    bool m_shortenedTotals = false;
    std::array<RDGridLineFormat, gridLineKindCount> m_lines;
};

} // namespace zentyr
