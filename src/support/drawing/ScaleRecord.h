// Converts between twips and the units of a device context: a ratio and an origin for each axis.
//
// "Mapping" a coordinate applies both, and "scaling" a length applies the ratio alone. Results are rounded to the
// nearest unit, and `unboundedTwips` passes through unchanged.
#pragma once

#include "support/drawing/Geometry.h"

#include <span>

namespace zentyr {

class AxisScale
{
public:
    /// Device units are twips times `numerator` over `denominator`.
    void setRatio(int numerator, int denominator);
    void setOrigin(Twips origin);
    Twips origin() const { return m_origin; }

    int scale(Twips length) const;
    Twips unscale(int length) const;
    int map(Twips coordinate) const;
    Twips unmap(int coordinate) const;

    /// Convert each width on its own. The two spans have one size, and may be the same.
    void scaleWidths(std::span<const Twips> widths, std::span<int> scaled) const;
    void unscaleWidths(std::span<const int> widths, std::span<Twips> unscaled) const;

    /// Converts widths that follow one another from `start`, so that their rounding errors do not add up.
    void scaleAdvances(std::span<const Twips> widths, Twips start, std::span<int> scaled) const;

private:
    int m_numerator = 0;
    int m_denominator = 0;
    Twips m_origin = 0;
    int m_scaledOrigin = 0;
};

/// Needs its ratios before it can convert anything.
struct ScaleRecord
{
    AxisScale x;
    AxisScale y;

    void setRatios(int xNumerator, int xDenominator, int yNumerator, int yDenominator)
    {
        x.setRatio(xNumerator, xDenominator);
        y.setRatio(yNumerator, yDenominator);
    }

    void setOrigin(TwipsPoint origin)
    {
        x.setOrigin(origin.x);
        y.setOrigin(origin.y);
    }
};

/// On the systems whose graphics have 16-bit coordinates, brings a device rectangle within their reach.
void clampRect16(RECT& rect);

} // namespace zentyr
