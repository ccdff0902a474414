// The colour that a host gives an object or reads from it: an OLE colour, or the one that means none.
#pragma once

#include "support/drawing/NoBackColour.h"

#include <olectl.h>

namespace zentyr {

/// An OLE colour that means none; it stands for the formats' own.
constexpr OLE_COLOR noColour = 0xFFFFFFFF;
static_assert(noColour == noBackColour);

/// The colour that the formats keep for a host's: none stays none, and a system colour becomes what it is now.
inline HRESULT colourFromHost(OLE_COLOR colour, COLORREF& result)
{
    if (colour == noColour) {
        result = noBackColour;
        return S_OK;
    }
    return OleTranslateColor(colour, nullptr, &result);
}

} // namespace zentyr
