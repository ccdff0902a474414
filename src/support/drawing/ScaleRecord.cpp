/*
 * Converts lengths and coordinates along one axis with MulDiv, which rounds to the nearest unit.
 * The origin is also kept in device units, so map adds it after scaling and unmap takes it off
 * before unscaling.
 */
#include "support/drawing/ScaleRecord.h"

#include "support/system/Platform.h"

#include <algorithm>

namespace zentyr {

void AxisScale::setRatio(int numerator, int denominator)
{
    m_numerator = numerator;
    m_denominator = denominator;
    // The scaled origin depends on the ratio, so it is worked out again; ratio and origin can
    // therefore be set in either order.
    setOrigin(m_origin);
}

void AxisScale::setOrigin(Twips origin)
{
    m_origin = origin;
    // MulDiv gives -1 for a zero denominator, so a zero origin is not passed through it before the
    // ratio is known.
    m_scaledOrigin = origin == 0 ? 0 : scale(origin);
}

int AxisScale::scale(Twips length) const
{
    return length == unboundedTwips ? length : MulDiv(length, m_numerator, m_denominator);
}

Twips AxisScale::unscale(int length) const
{
    return length == unboundedTwips ? length : MulDiv(length, m_denominator, m_numerator);
}

int AxisScale::map(Twips coordinate) const
{
    if (coordinate == unboundedTwips)
        return coordinate;
    return saturatedLength(std::int64_t{scale(coordinate)} + m_scaledOrigin);
}

Twips AxisScale::unmap(int coordinate) const
{
    if (coordinate == unboundedTwips)
        return coordinate;
    return unscale(saturatedLength(std::int64_t{coordinate} - m_scaledOrigin));
}

void AxisScale::scaleWidths(std::span<const Twips> widths, std::span<int> scaled) const
{
    std::ranges::transform(widths, scaled.begin(), [this](Twips width) { return scale(width); });
}

void AxisScale::unscaleWidths(std::span<const int> widths, std::span<Twips> unscaled) const
{
    std::ranges::transform(widths, unscaled.begin(), [this](int width) { return unscale(width); });
}

// Scales each running position and takes differences. At a ratio of 96 to 1440, three widths of 10
// from 0 end at 1, 1 and 2, giving 1, 0 and 1; scaled singly they would give 3 in all.
void AxisScale::scaleAdvances(std::span<const Twips> widths, Twips start, std::span<int> scaled) const
{
    std::int64_t position = start;
    std::int64_t previous = scale(start);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        position += widths[i];
        const int next = scale(saturatedLength(position));
        scaled[i] = saturatedLength(next - previous);
        previous = next;
    }
}

void clampRect16(RECT& rect)
{
    constexpr LONG limit = 32000;
    if (!isWindows9x())
        return;
    // A rectangle wholly beyond the limit collapses to an empty one: a left of 40000 and a right
    // of 50000 both become 32000.
    for (LONG* coordinate : {&rect.left, &rect.top, &rect.right, &rect.bottom})
        *coordinate = std::clamp(*coordinate, -limit, limit);
}

} // namespace zentyr
