// The texts that a drawer with cairo gathers for a metafile (MetafileTexts.h), taken from the context's state. Only
// the modules that draw with cairo include this header.
#pragma once

#include "framework/MetafileTexts.h"

#include <cairo/cairo.h>

#include <cmath>
#include <string>
#include <utility>

namespace zentyr {

/// `text` from the point (x, y) of the context's user space, its em `size` high there, in the context's colour, in
/// the context's device units.
inline MetafileText metafileTextOf(cairo_t* cairo, std::string text, double x, double y, double size, bool bold)
{
    MetafileText each;
    each.text = std::move(text);
    each.x = x;
    each.y = y;
    cairo_user_to_device(cairo, &each.x, &each.y);
    double upX = 0, upY = size, alongX = 1, alongY = 0;
    cairo_user_to_device_distance(cairo, &upX, &upY);
    cairo_user_to_device_distance(cairo, &alongX, &alongY);
    each.size = std::hypot(upX, upY);
    each.angle = std::atan2(alongY, alongX);
    each.bold = bold;
    double red = 0, green = 0, blue = 0, alpha = 1;
    cairo_pattern_get_rgba(cairo_get_source(cairo), &red, &green, &blue, &alpha);
    each.colour = static_cast<std::uint32_t>(std::lround(red * 255)) |
                  static_cast<std::uint32_t>(std::lround(green * 255)) << 8 |
                  static_cast<std::uint32_t>(std::lround(blue * 255)) << 16;
    return each;
}

} // namespace zentyr
