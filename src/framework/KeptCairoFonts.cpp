// The fonts that cairo makes for a module's texts, as it measures them, stay loaded for the process's life
// (framework/KeptFonts.h): the font making of the modules that ask for it is linked through here (the linker's --wrap
// of CreateFontIndirectW, `zentyr_keep_cairo_lookups` in cmake/Targets.cmake), which keeps each font before making it
// as asked.
#include "framework/KeptFonts.h"

#include <windows.h>

extern "C" HFONT WINAPI __wrap_CreateFontIndirectW(const LOGFONTW* font)
{
    if (!font)
        return nullptr;
    zentyr::keepFontLoaded(*font);
    // Not through the import of CreateFontIndirectW, which the wrap has made this file's own.
    ENUMLOGFONTEXDVW described{};
    described.elfEnumLogfontEx.elfLogFont = *font;
    return CreateFontIndirectExW(&described);
}
