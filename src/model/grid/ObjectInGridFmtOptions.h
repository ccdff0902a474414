// How a grid style wants one object of a grid to look: its border, text colour, font and horizontal alignment. The
// styles hand the grid lists of these, by the level of a group or the place of a cell, and the grid's objects take
// them when they are made. Plain values: copied freely, never stored by themselves.
//
//     ObjectInGridFmtOptions format;
//     setGridObjectBorder(format, {.left = 1, .right = 1, .top = 1, .bottom = 1, .backColour = RGB(240, 240, 240)});
//     format.setAlignment(GridObjectAlignment::right);
#pragma once

#include "support/objects/CSObject.h"
#include "support/strings/CSCharFormat.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zentyr {

/// The fourteen words of a plain border record, from which a border format is set and into which it is read.
using GridBorderWords = std::array<std::int32_t, 14>;

/// The places of GridBorderWords.
namespace GridBorderWord {
inline constexpr std::size_t leftStyle = 0;
inline constexpr std::size_t rightStyle = 1;
inline constexpr std::size_t topStyle = 2;
inline constexpr std::size_t bottomStyle = 3;
inline constexpr std::size_t tightHorizontal = 4;
inline constexpr std::size_t dropShadow = 5;
inline constexpr std::size_t borderColour = 6;
inline constexpr std::size_t backColour = 7;
inline constexpr std::size_t thickness = 8;
/// 0 grows the object by its lines, 1 leaves it, 2 shrinks it.
inline constexpr std::size_t placement = 11;
// Words 9, 10, 12 and 13 are the border format's own, carried into it and out of it unchanged.
inline constexpr std::size_t firstCarried = 9;
inline constexpr std::size_t secondCarried = 10;
inline constexpr std::size_t thirdCarried = 12;
inline constexpr std::size_t fourthCarried = 13;
} // namespace GridBorderWord

/// A colour that is none.
inline constexpr std::int32_t noGridColour = -1;

/// The values are those of the styles' lists.
enum class GridObjectAlignment : std::int32_t { byDefault = 0, left = 1, centred = 2, right = 3, justified = 4 };

/// The words that setGridObjectBorder takes; the rest keep their defaults.
struct GridBorderSides
{
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    bool tightHorizontal = false;
    bool dropShadow = false;
    std::int32_t borderColour = 0;
    std::int32_t backColour = noGridColour;
};

class ObjectInGridFmtOptions : public CSObject
{
    DECLARE_CLASS(ObjectInGridFmtOptions, CSObject)

public:
    /// No lines, no background, black border and text, the default alignment and no font.
    ObjectInGridFmtOptions();
    ObjectInGridFmtOptions(const ObjectInGridFmtOptions&) = default;
    ObjectInGridFmtOptions& operator=(const ObjectInGridFmtOptions&) = default;

    const GridBorderWords& getBorder() const { return m_border; }
    void getBorder(std::span<std::int32_t, 14> words) const;
    void setBorder(const GridBorderWords& words) { m_border = words; }

    COLORREF getTextColour() const { return m_textColour; }
    void setTextColour(COLORREF colour) { m_textColour = colour; }

    /// A mask of 0 gives no font: the object keeps the default font of its kind.
    const CSCharFormat& getFont() const { return m_font; }
    void getFont(CSCharFormat& font) const { font = m_font; }
    void setFont(std::uint32_t mask, std::wstring_view faceName, std::uint32_t pitchAndFamily, std::uint32_t charSet,
                 std::int32_t size, std::uint32_t effects, std::int32_t weight);

    GridObjectAlignment getAlignment() const { return m_alignment; }
    void setAlignment(GridObjectAlignment alignment) { m_alignment = alignment; }

    bool operator==(const ObjectInGridFmtOptions& other) const;

private:
    GridBorderWords m_border;
    COLORREF m_textColour = RGB(0, 0, 0);
    CSCharFormat m_font;
    GridObjectAlignment m_alignment = GridObjectAlignment::byDefault;
};

/// The defaults of the border words: no lines, black, no background, a thickness of 20 twips.
GridBorderWords makeDefaultBorderWords();
void makeDefaultBorderWords(std::span<std::int32_t, 14> words);

/// Replaces the record's whole border with the defaults and the eight values given.
void setGridObjectBorder(ObjectInGridFmtOptions& format, const GridBorderSides& sides);

/// The two formats of one level of a grid: the label of its total, and the field that shows its value. Each is
/// applied only while its flag is set.
class ObjectInGridFmtOptionsPair : public CSObject
{
public:
    ObjectInGridFmtOptionsPair() = default;
    ObjectInGridFmtOptionsPair(const ObjectInGridFmtOptionsPair&) = default;
    ObjectInGridFmtOptionsPair& operator=(const ObjectInGridFmtOptionsPair&) = default;

    bool totalLabelSet = false;
    bool headingSet = false;
    ObjectInGridFmtOptions totalLabel;
    ObjectInGridFmtOptions heading;

    /// The formats that apply, or null where the flag is clear.
    const ObjectInGridFmtOptions* appliedTotalLabel() const { return totalLabelSet ? &totalLabel : nullptr; }
    const ObjectInGridFmtOptions* appliedHeading() const { return headingSet ? &heading : nullptr; }
};

/// Which entry of a level list serves the group at this position of its list: the grand total, the outermost group,
/// and all further groups share the third entry.
constexpr std::size_t gridLevelIndex(std::size_t position)
{
    return position < 2 ? position : 2;
}

/// Which of the nine cell formats serves the cell at these list positions of its row and column.
constexpr std::size_t gridCellFormatIndex(std::size_t rowPosition, std::size_t columnPosition)
{
    return 3 * gridLevelIndex(rowPosition) + gridLevelIndex(columnPosition);
}

} // namespace zentyr
