// How the editor measures and draws a line: with the complex-script routines and one tab stop every `tabWidth`
// pixels from the start of the line, so that the caret, a click and the drawing use one and the same measurement.
#pragma once

#include "ui/edit/FormulaColourer.h"

#include <windows.h>

#include <string_view>
#include <vector>

namespace zentyr::ui {

class CSSECEditLangConfig;

struct LineMetrics
{
    int tabWidth = 32;
    int averageWidth = 8;
    int lineHeight = 16;
};

/// The x of a column from the start of the line; a column beyond the end adds whole average characters.
int columnX(HDC dc, std::wstring_view line, std::int32_t column, const LineMetrics& metrics);

/// The column nearest to x (from the start of the line); x beyond the end gives the length, or with `beyondEnd` whole
/// average characters more. A click exactly halfway between two edges goes to the left one.
std::int32_t hitTestColumn(HDC dc, std::wstring_view line, int x, const LineMetrics& metrics, bool beyondEnd);

/// One part of a line to draw in one pair of colours.
struct DrawnRun
{
    std::int32_t start;
    std::int32_t end;
    COLORREF foreground;
    COLORREF background;
};

/// Draws the runs of a line at (left, top), left being the line's start, and fills the rest of the row up to `right`.
void drawRuns(HDC dc, std::wstring_view line, const std::vector<DrawnRun>& runs, POINT origin, int right,
              COLORREF rowBackground, const LineMetrics& metrics);

} // namespace zentyr::ui
