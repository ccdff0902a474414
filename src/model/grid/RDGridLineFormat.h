// How one line kind of a grid is drawn: its width, style, colour and whether it is drawn at all. A grid style holds
// twenty of them in its RDGridLines; the set keeps the widths of lines that lie on one stroke alike.
//
// A width above 0 exists only with the single style: each setter keeps that true. A stored format is read back as it
// was stored, so that a report that is opened and saved again keeps its line formats byte for byte.
//
//     RDGridLineFormat format;             // hairline, single, black, drawn
//     format.setWidth(40);                 // a 2 pt line
//     bool widthChanged = format.setStyle(GridLineStyle::dashed);   // true: a dashed line is a hairline
#pragma once

#include "support/Status.h"

#include <windows.h>

#include <cstdint>

namespace zentyr {

class CSArchive;
class CSRecordStream;

/// The values are stored in report files and in page files.
enum class GridLineStyle : std::int32_t { none = 0, single = 1, doubled = 2, dashed = 3, dotted = 4 };

class RDGridLineFormat
{
public:
    /// Widths are kept within these, in twips; 0 is a hairline.
    static constexpr std::int32_t narrowestWidth = 0;
    static constexpr std::int32_t widestWidth = 360;

    RDGridLineFormat() = default;
    /// Takes the values as they are, as a stored format is taken.
    RDGridLineFormat(std::int32_t width, GridLineStyle style, COLORREF colour, bool drawn)
        : m_width(width), m_style(style), m_colour(colour), m_drawn(drawn)
    {}

    std::int32_t getWidth() const { return m_width; }
    GridLineStyle getStyle() const { return m_style; }
    COLORREF getColour() const { return m_colour; }
    bool isDrawn() const { return m_drawn; }

    /// Clamped to the widths above; a width above 0 makes the line single.
    void setWidth(std::int32_t width);
    /// True when a width above 0 had to go, since only a single line has one.
    bool setStyle(GridLineStyle style);
    void setColour(COLORREF colour) { m_colour = colour; }
    void setDrawn(bool drawn) { m_drawn = drawn; }

    bool operator==(const RDGridLineFormat&) const = default;

    // Stored forms. Each gives the first failure of its stream and stops there.

    /// Record 325 of report files.
    Status writeRecord(CSRecordStream& stream) const;
    /// The next record 325, its values as they stand; what the record holds beyond the four values is skipped.
    Status readRecord(CSRecordStream& stream, std::uint16_t stopTag);
    /// Record 87 of page files: only the style and the colour.
    Status writePageRecord(CSRecordStream& stream) const;
    /// The copies of the clipboard and of undo; `load` takes the values as they stand.
    Status store(CSArchive& archive) const;
    Status load(CSArchive& archive);

private:
    std::int32_t m_width = 0;
    GridLineStyle m_style = GridLineStyle::single;
    COLORREF m_colour = RGB(0, 0, 0);
    bool m_drawn = true;
};

} // namespace zentyr
