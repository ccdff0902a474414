/*
 * Turns points and rectangles by a right angle with sums on the frame's edges alone. rotatePoint
 * and unrotatePoint undo each other as long as no result is saturated, and the rectangle functions
 * carry two opposite corners through them.
 */
#include "support/drawing/RotationRecord.h"

namespace zentyr {

namespace {

/// a - b + c, where any of them may be unbounded.
Twips combine(std::int64_t a, std::int64_t b, std::int64_t c)
{
    return saturatedLength(a - b + c);
}

TwipsRect between(TwipsPoint topLeft, TwipsPoint bottomRight)
{
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

} // namespace

// At both angles the frame's bottom right corner lands on its top left. With a frame from (100,
// 200) to (400, 1000), the point (390, 1010) goes to (110, 210) upwards and to (90, 190)
// downwards.
TwipsPoint RotationRecord::rotatePoint(TwipsPoint point) const
{
    switch (angle) {
    case upwards: return {combine(frame.left, frame.bottom, point.y), combine(frame.top, point.x, frame.right)};
    case downwards: return {combine(frame.bottom, point.y, frame.left), combine(frame.top, frame.right, point.x)};
    default: return point;
    }
}

TwipsPoint RotationRecord::unrotatePoint(TwipsPoint point) const
{
    switch (angle) {
    case upwards: return {combine(frame.right, point.y, frame.top), combine(frame.bottom, frame.left, point.x)};
    case downwards: return {combine(frame.right, frame.top, point.y), combine(frame.bottom, point.x, frame.left)};
    default: return point;
    }
}

TwipsRect RotationRecord::rotateRect(const TwipsRect& rect) const
{
    if (!rotates())
        return {};
    // A turn changes which corner is the top left one. These two opposite corners become the new
    // top left and bottom right, in an order that depends on the angle, so width and height change
    // places without turning negative.
    const TwipsPoint fromTopRight = rotatePoint({rect.right, rect.top});
    const TwipsPoint fromBottomLeft = rotatePoint({rect.left, rect.bottom});
    return angle == upwards ? between(fromTopRight, fromBottomLeft) : between(fromBottomLeft, fromTopRight);
}

TwipsRect RotationRecord::unrotateRect(const TwipsRect& rect) const
{
    if (!rotates())
        return {};
    const TwipsPoint fromTopRight = unrotatePoint({rect.right, rect.top});
    const TwipsPoint fromBottomLeft = unrotatePoint({rect.left, rect.bottom});
    return angle == upwards ? between(fromBottomLeft, fromTopRight) : between(fromTopRight, fromBottomLeft);
}

} // namespace zentyr
