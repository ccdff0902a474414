// The miniature grid of the "Format Grid Lines" dialog: each listed line kind drawn where it lies in a small cross-tab,
// the selected one framed, and the kind under a click. It works in the logical units of the dialog's device context.
//
//     GridLineSample sample(style.lines(), dc, sampleRect);
//     sample.drawSamples(GridLineKind::cellVertical, grandTotalOnly);
//     std::optional<GridLineKind> clicked = sample.hitTestSample(devicePoint);
#pragma once

#include "model/grid/RDGridLines.h"

#include <windows.h>

#include <array>
#include <optional>

namespace zentyr {

/// The "Draw Grand Total Line Only" choices of kinds 12, 6, 13 and 1, in the order of the grand-total kinds 16 to 19.
using GrandTotalOnlyFlags = std::array<bool, 4>;

class GridLineSample
{
public:
    /// Each kind shows as up to three segments.
    static constexpr int variantCount = 3;

    /// The lines of `lines`, on `dc`, inside `sample` (logical units).
    GridLineSample(const RDGridLines& lines, HDC dc, const RECT& sample) : m_lines(lines), m_dc(dc), m_sample(sample) {}

    /// The whole sample, then the selected kind again inside an inverted frame.
    void drawSamples(std::optional<GridLineKind> selected, const GrandTotalOnlyFlags& grandTotalOnly) const;
    /// The listed kind (0 to 15) whose segment lies under the device point, if any.
    std::optional<GridLineKind> hitTestSample(POINT devicePoint) const;

    /// The rectangle of one segment of a kind; the plain sample for a kind or variant that has none.
    RECT segmentRect(GridLineKind kind, int variant) const;

private:
    void drawSegment(GridLineKind kind, int variant, const GrandTotalOnlyFlags& grandTotalOnly) const;
    /// One device pixel, in logical units along each axis.
    SIZE pixelSize() const;
    int bandOf(GridLineKind kind, bool horizontal) const;

    const RDGridLines& m_lines;
    HDC m_dc;
    RECT m_sample;
};

} // namespace zentyr
