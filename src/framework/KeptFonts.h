// Fonts kept loaded for the process's life. Wine keeps the fonts that no context has selected in a cache of ten, and
// loads a font's file again once the font has left it; a chart draws through more fonts than that in turn (its texts'
// sizes and weights, as the library measures them and as the metafile writes them), so each chart of a report loaded
// several fonts again, each a look-up and an opening of its file. A font kept here stays selected into a memory
// context of its own, so that every font equal to it, whoever makes it, is found loaded.
//
//     keepFontLoaded(font);
//     const HFONT made = CreateFontIndirectW(&font);
#pragma once

#include <windows.h>

namespace zentyr {

/// Keeps a font equal to `font` loaded from now on; once `keptFontLimit` fonts are kept, others are not.
void keepFontLoaded(const LOGFONTW& font);

inline constexpr int keptFontLimit = 64;

} // namespace zentyr
