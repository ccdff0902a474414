/*
 * Tells the Windows family and converts OLE font sizes to twips and back; the platform and the
 * clipboard format are each asked for once and kept.
 */
#include "support/system/Platform.h"

#include "support/drawing/Geometry.h"

#include <oleauto.h>

namespace zentyr {

namespace {

/// A currency value counts ten-thousandths.
constexpr std::int64_t currencyScale = 10000;

DWORD platformId()
{
    static const DWORD id = [] {
        OSVERSIONINFOW version{};
        // GetVersionExW needs the size filled in first; if it fails, the id stays 0 and both
        // family tests give false.
        version.dwOSVersionInfoSize = sizeof version;
        GetVersionExW(&version);
        return version.dwPlatformId;
    }();
    return id;
}

} // namespace

bool isWindowsNT()
{
    return platformId() == VER_PLATFORM_WIN32_NT;
}

bool isWindows9x()
{
    return platformId() == VER_PLATFORM_WIN32_WINDOWS;
}

UINT getHtmlClipboardFormat()
{
    static const UINT format = RegisterClipboardFormatW(L"HTML Format");
    return format;
}

std::int32_t currencyPointsToTwips(CY points)
{
    CY twips{};
    LONG rounded = 0;
    if (FAILED(VarCyMulI4(points, twipsPerPoint, &twips)) || FAILED(VarI4FromCy(twips, &rounded)))
        return 0;
    return rounded;
}

CY twipsToCurrencyPoints(std::int32_t twips)
{
    CY points{};
    // One twip is 500 ten-thousandths of a point, so nothing is rounded: 210 twips give 105000,
    // which is 10.5 points.
    points.int64 = twips * (currencyScale / twipsPerPoint);
    return points;
}

} // namespace zentyr
