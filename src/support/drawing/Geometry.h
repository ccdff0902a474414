// Report geometry: points, sizes and rectangles in twips.
//
// Every length of a report is a whole number of twips, with y growing downwards. Values in a device's own units use
// the platform's POINT, SIZE and RECT instead, so that the compiler keeps the two apart.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zentyr {

/// A twentieth of a point.
using Twips = std::int32_t;

constexpr Twips twipsPerInch = 1440;
constexpr Twips twipsPerPoint = 20;
constexpr Twips twipsPerCentimetre = 567;

/// A margin, spacing or coordinate that has not been given a value.
constexpr Twips unsetTwips = std::numeric_limits<Twips>::min();

/// A coordinate without a limit. Scaling leaves it as it is.
constexpr Twips unboundedTwips = std::numeric_limits<Twips>::max();

/// The nearest 32-bit value, for arithmetic on lengths that come from a file or may be unbounded.
constexpr std::int32_t saturatedLength(std::int64_t length)
{
    using Limits = std::numeric_limits<std::int32_t>;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(length, Limits::min(), Limits::max()));
}

/// OLE and metafiles measure in hundredths of a millimetre.
constexpr int himetricPerCentimetre = 1000;

inline Twips himetricToTwips(int length)
{
    return MulDiv(length, twipsPerCentimetre, himetricPerCentimetre);
}

inline int twipsToHimetric(Twips length)
{
    return MulDiv(length, himetricPerCentimetre, twipsPerCentimetre);
}

struct TwipsSize
{
    Twips width = 0;
    Twips height = 0;

    friend constexpr bool operator==(TwipsSize, TwipsSize) = default;
};

struct TwipsPoint
{
    Twips x = 0;
    Twips y = 0;

    friend constexpr bool operator==(TwipsPoint, TwipsPoint) = default;
    friend constexpr TwipsPoint operator+(TwipsPoint a, TwipsSize b) { return {a.x + b.width, a.y + b.height}; }
    friend constexpr TwipsSize operator-(TwipsPoint a, TwipsPoint b) { return {a.x - b.x, a.y - b.y}; }
};

/// Holds its left and top edges, but not its right and bottom ones.
struct TwipsRect
{
    Twips left = 0;
    Twips top = 0;
    Twips right = 0;
    Twips bottom = 0;

    static constexpr TwipsRect at(TwipsPoint topLeft, TwipsSize size)
    {
        return {topLeft.x, topLeft.y, topLeft.x + size.width, topLeft.y + size.height};
    }

    constexpr Twips width() const { return right - left; }
    constexpr Twips height() const { return bottom - top; }
    constexpr TwipsSize size() const { return {width(), height()}; }
    constexpr TwipsPoint topLeft() const { return {left, top}; }
    constexpr TwipsPoint bottomRight() const { return {right, bottom}; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }

    constexpr bool contains(TwipsPoint point) const
    {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }

    constexpr TwipsRect movedBy(TwipsSize offset) const
    {
        return {left + offset.width, top + offset.height, right + offset.width, bottom + offset.height};
    }

    friend constexpr bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

} // namespace zentyr
