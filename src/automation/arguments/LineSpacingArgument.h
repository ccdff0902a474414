// The line spacing that a host gives a text or a field: a multiple of the font's line pitch, or an exact pitch in
// twips.
#pragma once

#include "model/objects/text/RDTextObject.h"

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace zentyr {

/// The stored form: a multiple in 16.16 fixed point, or the twips, truncated toward zero. E_INVALIDARG for a type
/// that is neither, or a spacing that the stored form cannot hold.
inline HRESULT lineSpacingFromHost(double spacing, std::int32_t type, LineSpacing& stored)
{
    if (type != static_cast<std::int32_t>(LineSpacingType::multiple) &&
        type != static_cast<std::int32_t>(LineSpacingType::exact))
        return E_INVALIDARG;
    const auto kind = static_cast<LineSpacingType>(type);
    const double value = kind == LineSpacingType::multiple ? spacing * singleLineSpacing : spacing;
    if (!std::isfinite(value) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return E_INVALIDARG;
    stored = {static_cast<std::int32_t>(std::trunc(value)), kind};
    return S_OK;
}

} // namespace zentyr
