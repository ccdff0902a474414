// How the objects of a section stand in lines of text, as they stand on the page: objects whose heights overlap share
// a line, and objects lower down go to lines of their own; within a line each object has the columns of characters
// that its left edge and width give, and its text lies in them as the object aligns it.
//
//     std::vector<TextLine> lines = textLinesOf(boxes);          // which objects share which line
//     std::wstring line = layOutLine(cells);                     // one line of them, in columns
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zentyr {

/// Where an object stands in its section, in twips.
struct TextBox
{
    std::uint32_t top = 0;
    std::uint32_t height = 0;
    std::uint32_t left = 0;
};

/// The indexes of the boxes of one line, from left to right.
using TextLine = std::vector<std::size_t>;

/// The lines of a section, from the top: a box joins the line of the highest box above it whose height it overlaps.
std::vector<TextLine> textLinesOf(std::span<const TextBox> boxes);

enum class CellAlignment { left, centred, right };

/// An object's text and its columns, [first, last).
struct TextCell
{
    std::size_t first = 0;
    std::size_t last = 1;
    CellAlignment alignment = CellAlignment::left;
    /// A number that does not fit is shown as "#" marks, as the page shows it.
    bool marksWhenTooWide = false;
    std::wstring text;
};

/// The columns of an object `left` twips in and `width` wide, at `twipsPerCharacter`: at least one.
TextCell cellAt(std::uint32_t left, std::uint32_t width, std::uint32_t twipsPerCharacter);

/// One line of cells. A text longer than its columns runs on into the blank columns on the side away from its
/// alignment, and is cut where the columns of another object begin; later cells are laid over earlier ones. Blanks
/// at the end are left out.
std::wstring layOutLine(std::span<const TextCell> cells);

} // namespace zentyr
