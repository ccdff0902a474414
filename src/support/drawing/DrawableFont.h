// What a CSDrawContext needs of a font. The report's shared fonts implement it.
#pragma once

#include <windows.h>

namespace zentyr {

class DrawableFont
{
public:
    /// The font as it was made at its own size; null if it has not been.
    virtual HFONT getHandle() const = 0;

    /// Describes the font, with its height in twips, and if asked for with the face that the printer uses for it.
    virtual void getLogFont(LOGFONTW& logFont, bool usePrinterFace) const = 0;

protected:
    ~DrawableFont() = default;
};

} // namespace zentyr
