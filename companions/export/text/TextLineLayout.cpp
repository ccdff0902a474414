#include "companions/export/text/TextLineLayout.h"

#include <algorithm>
#include <limits>

namespace zentyr {
namespace {

constexpr std::size_t noLimit = std::numeric_limits<std::size_t>::max();

/// The columns that a cell's text may take: its own, and the blank ones beside them up to the next cell's.
struct Room
{
    std::size_t first;
    std::size_t last;
};

Room roomOf(const TextCell& cell, std::span<const TextCell> cells)
{
    Room room{0, noLimit};
    for (const TextCell& other : cells) {
        if (&other == &cell)
            continue;
        if (other.last <= cell.first)
            room.first = std::max(room.first, other.last);
        if (other.first >= cell.last)
            room.last = std::min(room.last, other.first);
    }
    if (cell.alignment == CellAlignment::left)
        room.first = cell.first;
    if (cell.alignment == CellAlignment::right)
        room.last = cell.last;
    return room;
}

/// Where the text of a cell starts, and which of its characters are shown.
struct Placement
{
    std::size_t column;
    std::size_t skipped;
    std::size_t shown;
};

Placement placementOf(const TextCell& cell, const Room& room, std::size_t length)
{
    // Columns left of the line's start count too: a right-aligned text wider than all before it starts there.
    const auto first = static_cast<std::int64_t>(cell.first);
    const auto last = static_cast<std::int64_t>(cell.last);
    const auto size = static_cast<std::int64_t>(length);
    std::int64_t start = first;
    if (cell.alignment == CellAlignment::right)
        start = last - size;
    else if (cell.alignment == CellAlignment::centred)
        start = first + (last - first - size) / 2;
    // What lies outside the room is cut: the start of a right-aligned text, the end of a left-aligned one.
    const std::int64_t roomLast =
        room.last == noLimit ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(room.last);
    const std::int64_t from = std::max(start, static_cast<std::int64_t>(room.first));
    const std::int64_t to = std::min(start + size, roomLast);
    return {static_cast<std::size_t>(from), static_cast<std::size_t>(from - start),
            to > from ? static_cast<std::size_t>(to - from) : 0};
}

} // namespace

std::vector<TextLine> textLinesOf(std::span<const TextBox> boxes)
{
    std::vector<std::size_t> order(boxes.size());
    for (std::size_t index = 0; index < order.size(); ++index)
        order[index] = index;
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return boxes[a].top < boxes[b].top; });
    std::vector<TextLine> lines;
    std::uint64_t lineBottom = 0;
    for (const std::size_t index : order) {
        const TextBox& box = boxes[index];
        // The first box of a line decides how far down the line reaches; an empty box reaches one twip.
        if (lines.empty() || box.top >= lineBottom) {
            lines.emplace_back();
            lineBottom = std::uint64_t{box.top} + std::max<std::uint32_t>(box.height, 1);
        }
        lines.back().push_back(index);
    }
    for (TextLine& line : lines)
        std::ranges::stable_sort(line, [&](std::size_t a, std::size_t b) { return boxes[a].left < boxes[b].left; });
    return lines;
}

TextCell cellAt(std::uint32_t left, std::uint32_t width, std::uint32_t twipsPerCharacter)
{
    TextCell cell;
    cell.first = left / twipsPerCharacter;
    cell.last = std::max<std::size_t>(cell.first + 1, (std::uint64_t{left} + width) / twipsPerCharacter);
    return cell;
}

std::wstring layOutLine(std::span<const TextCell> cells)
{
    std::wstring line;
    for (const TextCell& cell : cells) {
        const std::size_t width = cell.last - cell.first;
        const bool marks = cell.marksWhenTooWide && cell.text.size() > width;
        const std::wstring_view text = marks ? std::wstring_view() : std::wstring_view(cell.text);
        const Placement placed =
            marks ? Placement{cell.first, 0, width} : placementOf(cell, roomOf(cell, cells), text.size());
        if (placed.shown == 0)
            continue;
        if (line.size() < placed.column + placed.shown)
            line.resize(placed.column + placed.shown, L' ');
        if (marks)
            std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(placed.column), placed.shown, L'#');
        else
            line.replace(placed.column, placed.shown, text.substr(placed.skipped, placed.shown));
    }
    while (!line.empty() && line.back() == L' ')
        line.pop_back();
    return line;
}

} // namespace zentyr
