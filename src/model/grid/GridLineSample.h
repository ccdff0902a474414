// The miniature grid of the "Format Grid Lines" dialog: each line kind drawn where it lies in a small cross-tab, the
// selected one framed, and the kind under a click. It works in the logical units of the dialog's drawing context.
#pragma once

#include "model/grid/RDGridLines.h"

#include <windows.h>

#include <array>
#include <optional>

namespace zentyr {

/// The "Draw Grand Total Line Only" choices of the cell and label lines that have one, in the order of the
/// grand-total kinds 16 to 19.
using GrandTotalOnlyFlags = std::array<bool, 4>;

class GridLineSample
{
public:
    /// The lines of `lines`, drawn on `dc` within `sample` (logical units).
    GridLineSample(const RDGridLines& lines, HDC dc, const RECT& sample) : m_lines(lines), m_dc(dc), m_sample(sample) {}

    /// The sample is drawn whole, then the selected kind again inside an inverted frame.
    void draw(std::optional<GridLineKind> selected, const GrandTotalOnlyFlags& grandTotalOnly) const;
    /// The listed kind (0 to 15) whose segment lies under the device point, if any.
    std::optional<GridLineKind> hitTest(POINT devicePoint) const;

    /// The rectangle of one of the up to three segments that show a kind; the plain sample for a kind that has none.
    RECT segmentRect(GridLineKind kind, int variant) const;

private:
    void drawSegment(GridLineKind kind, int variant, bool grandTotalOnly) const;
    /// One device pixel, in logical units along each axis.
    SIZE pixelSize() const;

    const RDGridLines& m_lines;
    HDC m_dc;
    RECT m_sample;
};

} // namespace zentyr
