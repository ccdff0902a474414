// The map control's class ids and the dispatch ids of the members that the control host uses, object by object.
// The control is bound by these numbers alone; docs/map-control.md lists what each member does.
#pragma once

#include <windows.h>

namespace zentyr {

namespace MapClassId {
// {BB5C2B23-F30E-11D0-9DB6-00AA00A478BC} and the objects made beside it.
inline constexpr CLSID control{0xBB5C2B23, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}};
inline constexpr CLSID fieldList{0xBB5C2B25, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}};
inline constexpr CLSID rectangle{0xBB5C2B27, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}};
inline constexpr CLSID point{0xBB5C2B2A, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}};
inline constexpr CLSID coordSys{0x49EB5383, 0xBFFB, 0x11D0, {0x93, 0x4C, 0x00, 0xAA, 0x00, 0x46, 0x03, 0xB3}};
inline constexpr CLSID datum{0x49EB5385, 0xBFFB, 0x11D0, {0x93, 0x4C, 0x00, 0xAA, 0x00, 0x46, 0x03, 0xB3}};
inline constexpr CLSID affine{0xDE279C63, 0xDCDF, 0x11D0, {0x93, 0x4C, 0x00, 0xAA, 0x00, 0x46, 0x03, 0xB3}};
} // namespace MapClassId

/// Where an installed control names its folder.
inline constexpr const wchar_t* mapControlKey = L"SOFTWARE\\MapInfo\\MapX\\3.0";
inline constexpr const wchar_t* mapControlFolderValue = L"ProgramDir";

namespace MapControlId {
inline constexpr DISPID layers = 5, zoom = 7, centreX = 8, centreY = 9, geoset = 10, dataSets = 22, titleText = 24,
                        bounds = 29, displayCoordSys = 30, numericCoordSys = 31, setting20 = 20, setting57 = 57,
                        setting58 = 58, backColour = -501, convert = 34, zoomTo = 35, print = 38, title = 23,
                        redraw = 49;
} // namespace MapControlId

/// The control's title object.
namespace MapTitleId {
inline constexpr DISPID font = 3;
} // namespace MapTitleId

namespace MapLayersId {
inline constexpr DISPID count = 1, add = 4, item = 6, newLayer = 10, removeAll = 14;
} // namespace MapLayersId

namespace MapLayerId {
inline constexpr DISPID name = 1, file = 4, labels = 5, style = 9, greyedWithData = 8, kind = 13, bounds = 32;
inline constexpr DISPID flag2 = 2, flag3 = 3, flag6 = 6, flag7 = 7, value10 = 10, value11 = 11, kind15 = 15,
                        regionList = 27, regionsAt = 29;
/// Regions made of others: one region of a list's (26), added to a layer under a name (4 with arguments), and the
/// layer's bounds taken again from its regions (21).
inline constexpr DISPID combine = 26, addRegion = 4, refresh = 21;
inline constexpr DISPID styleColour = 5;
} // namespace MapLayerId

/// A layer's label settings, and the labels' font.
namespace MapLabelId {
inline constexpr DISPID flag3 = 3, value4 = 4, value5 = 5, font = 6, flag10 = 10, flag11 = 11, value12 = 12;
} // namespace MapLabelId

/// The coordinate-system object, its datum and its affine transform.
namespace MapCoordSysId {
inline constexpr DISPID kind = 1, datum = 2, units = 3, bounds = 4, firstParameter = 5, affine = 14, set = 15,
                        choose = 16;
} // namespace MapCoordSysId
namespace MapDatumId {
inline constexpr DISPID kind = 1, firstValue = 2, set = 14;
} // namespace MapDatumId
namespace MapAffineId {
inline constexpr DISPID units = 1, firstValue = 2, set = 8;
} // namespace MapAffineId

/// The standard ids of an OLE font's properties.
namespace MapFontId {
inline constexpr DISPID name = 0, size = 2, bold = 3, italic = 4, underline = 5, strikethrough = 6, weight = 7,
                        charset = 8;
} // namespace MapFontId

namespace MapDataSetsId {
inline constexpr DISPID add = 2, removeAll = 6;
} // namespace MapDataSetsId

namespace MapDataSetId {
inline constexpr DISPID rowCount = 2, themes = 4, layer = 7, value = 9;
} // namespace MapDataSetId

namespace MapThemesId {
inline constexpr DISPID add = 2, item = 3, removeAll = 5;
} // namespace MapThemesId

namespace MapThemeId {
inline constexpr DISPID type = 2, legend = 4, properties = 7, edit = 8;
} // namespace MapThemeId

namespace MapThemePropertyId {
inline constexpr DISPID rangeMethod = 1, rangeCount = 2, ranges = 3, dotSize = 5, pieFlag = 6, sizeFactor = 11,
                        barHeightFactor = 12, symbol = 13, rangesShown = 14, rangeFlag = 15;
inline constexpr DISPID rangeItem = 2, rangeStyle = 4, rangeColour = 5;
} // namespace MapThemePropertyId

namespace MapLegendId {
inline constexpr DISPID compact = 1, shown = 2, title = 9, subtitle = 10, width = 14, height = 15, rangeFlag = 17,
                        edit = 16, print = 20;
/// The legend's text parts (its title, subtitle, entries and one more), each with its font.
inline constexpr DISPID firstTextPart = 3, lastTextPart = 6, textPartFont = 11;
} // namespace MapLegendId

namespace MapFieldListId {
inline constexpr DISPID add = 2;
} // namespace MapFieldListId

/// A list of a layer's regions.
namespace MapRegionListId {
inline constexpr DISPID count = 1, bounds = 8, addByName = 9;
} // namespace MapRegionListId

namespace MapRectangleId {
inline constexpr DISPID x1 = 1, y1 = 2, x2 = 3, y2 = 4, set = 7;
} // namespace MapRectangleId

/// The events of the control that the host answers.
namespace MapEventId {
inline constexpr DISPID requestData = 4, dataMismatch = 5, resolveDataBind = 14;
} // namespace MapEventId

/// The layers that the control offers a data set given none, as the resolve event hands them out, and each of them.
namespace MapBindMatchesId {
inline constexpr DISPID count = 1, item = 2;
} // namespace MapBindMatchesId
namespace MapBindMatchId {
inline constexpr DISPID name = 1, matched = 2, tieBreak = 3;
} // namespace MapBindMatchId

/// The control's theme types, which differ from the order of the style's kinds.
enum class MapThemeType : long { ranged = 0, barChart = 1, pieChart = 2, graduated = 3, dotDensity = 4 };

/// Data sets that the host fills row by row, on the control's request.
inline constexpr long mapDataSetPulled = 3;

} // namespace zentyr
