#include "ui/edit/EditDrawing.h"

#include "support/drawing/ComplexText.h"

#include <algorithm>
#include <array>

namespace zentyr::ui {
namespace {

int extent(HDC dc, std::wstring_view text, const LineMetrics& metrics)
{
    if (text.empty())
        return 0;
    const std::array<int, 1> tabStops{metrics.tabWidth};
    return getTabbedTextExtentComplex(dc, text, tabStops).cx;
}

void fill(HDC dc, RECT rect, COLORREF colour)
{
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

} // namespace

int columnX(HDC dc, std::wstring_view line, std::int32_t column, const LineMetrics& metrics)
{
    const auto length = static_cast<std::int32_t>(line.size());
    const std::int32_t inside = std::clamp(column, 0, length);
    return extent(dc, line.substr(0, static_cast<std::size_t>(inside)), metrics) +
           std::max(column - length, 0) * metrics.averageWidth;
}

std::int32_t hitTestColumn(HDC dc, std::wstring_view line, int x, const LineMetrics& metrics, bool beyondEnd)
{
    if (x <= 0)
        return 0;
    const auto length = static_cast<std::int32_t>(line.size());
    const int width = extent(dc, line, metrics);
    if (width < x) {
        const std::int32_t extra = beyondEnd ? (x - width) / metrics.averageWidth : 0;
        return length + extra;
    }
    // Search for the character whose edges hold x, starting from a guess by the average width.
    std::int32_t low = 0;
    std::int32_t high = length;
    std::int32_t index = std::min(x / metrics.averageWidth, std::max(length - 1, 0));
    int left = 0;
    int right = 0;
    while (low < high) {
        left = columnX(dc, line, index, metrics);
        right = columnX(dc, line, index + 1, metrics);
        if (left > x)
            high = index;
        else if (right >= x)
            break;
        else
            low = index + 1;
        index = (low + high) / 2;
    }
    if (line[static_cast<std::size_t>(std::min(index, length - 1))] == L'\t')
        return x == left ? index : index + 1;
    return x - left <= right - x ? index : index + 1;
}

void drawRuns(HDC dc, std::wstring_view line, const std::vector<DrawnRun>& runs, POINT origin, int right,
              COLORREF rowBackground, const LineMetrics& metrics)
{
    SetBkMode(dc, OPAQUE);
    // The pieces are measured one after the other, each from where the one before ended, and a tab ends on the next
    // stop: what the whole line's measurement gives, without measuring the line again for each piece.
    int x = origin.x;
    for (const DrawnRun& run : runs) {
        for (std::int32_t start = run.start; start < run.end;) {
            const bool tab = line[static_cast<std::size_t>(start)] == L'\t';
            std::int32_t end = start + 1;
            while (!tab && end < run.end && line[static_cast<std::size_t>(end)] != L'\t')
                ++end;
            const int left = x;
            if (tab) {
                x = origin.x + ((x - origin.x) / metrics.tabWidth + 1) * metrics.tabWidth;
                fill(dc, {left, origin.y, x, origin.y + metrics.lineHeight}, run.background);
            } else {
                // Opaque text fills its own cells: one shaping draws and measures the piece.
                SetTextColor(dc, run.foreground);
                SetBkColor(dc, run.background);
                const std::array<int, 1> tabStops{metrics.tabWidth};
                x += tabbedTextOutComplex(
                    dc, {left, origin.y},
                    line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)), tabStops);
            }
            start = end;
        }
    }
    if (x < right)
        fill(dc, {x, origin.y, right, origin.y + metrics.lineHeight}, rowBackground);
}

} // namespace zentyr::ui
