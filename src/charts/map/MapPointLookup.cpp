/*
 * Finds the region under a point of the drawn map and builds the text that describes it. regionAt
 * takes the point through mapPointAt into map coordinates and asks the theme layer what lies
 * there; the key and row it gives have the form that describe takes to look up the value in the
 * data set. A point that cannot be resolved gives nullopt, while a refused control call throws
 * MapControlFailure.
 */
#include "charts/map/MapPointLookup.h"

#include "charts/map/MapControlIds.h"

#include <cwchar>

namespace zentyr {
namespace {

/// The control's conversion of a window point to the map.
constexpr long toMap = 1;
/// A region's row in its layer, and its key.
constexpr DISPID regionRow = 1, regionKey = 17;
/// The collection of regions that a search gives.
constexpr DISPID regionCount = 1, regionItem = 6;
/// A point's setter.
constexpr DISPID pointSet = 3;
/// The fields that a data set's value answers.
constexpr long keyField = 1, firstValueField = 2, describedFieldCount = 2;

Variant byReference(double& value)
{
    // The variant holds only the address, so the double must outlive the call that reads or writes
    // through it.
    Variant made;
    made.vt = VT_BYREF | VT_R8;
    made.pdblVal = &value;
    return made;
}

} // namespace

std::wstring describedNumber(double value)
{
    wchar_t text[64] = {};
    std::swprintf(text, std::size(text), L"%f", value);
    std::wstring shown(text);
    // Zeros are cut only when there is a decimal point: 12.5 prints as 12.500000 and becomes 12.5,
    // while 100 becomes "100." and then "100".
    if (shown.find(L'.') != std::wstring::npos) {
        shown.erase(shown.find_last_not_of(L'0') + 1);
        if (!shown.empty() && shown.back() == L'.')
            shown.pop_back();
    }
    return shown;
}

std::optional<std::pair<double, double>> MapPointLookup::mapPointAt(POINT point, const RECT& rect,
                                                                    const MapPictures& pictures) const
{
    if (!control || window.cx <= 0 || window.cy <= 0 || pictures.mapAspectRatio <= 0)
        return std::nullopt;
    const RECT picture = fittedRect(mapPartOf(rect, pictures), pictures.mapAspectRatio, true);
    // An empty picture would make the divisions below divide by zero.
    if (picture.right <= picture.left || picture.bottom <= picture.top)
        return std::nullopt;
    // The window's width spans the view as the picture's width does; its height, at the same scale, is centred on
    // the view's centre as the picture's is.
    const double across = static_cast<double>(point.x - picture.left) / (picture.right - picture.left);
    const double down = static_cast<double>(point.y - picture.top) / (picture.bottom - picture.top);
    double windowX = across * window.cx;
    // Take a 200 by 100 picture of aspect ratio 2 and a 400 by 300 window: a point a quarter of
    // the way along the top edge gives x = 100 and y = 150 - 0.5 * 400 / 2 = 50.
    double windowY = window.cy / 2.0 + (down - 0.5) * window.cx / pictures.mapAspectRatio;
    double mapX = 0, mapY = 0;
    control.call(MapControlId::convert,
                 {byReference(windowX), byReference(windowY), byReference(mapX), byReference(mapY), Variant(toMap)});
    return std::pair{mapX, mapY};
}

std::optional<std::pair<std::wstring, long>> MapPointLookup::regionAt(POINT point, const RECT& rect,
                                                                      const MapPictures& pictures) const
{
    if (!themeLayer || pictures.mapAspectRatio <= 0)
        return std::nullopt;
    const RECT picture = fittedRect(mapPartOf(rect, pictures), pictures.mapAspectRatio, true);
    // This test is needed because mapPointAt extrapolates for points outside the picture. PtInRect
    // leaves out the right and bottom edges.
    if (!PtInRect(&picture, point))
        return std::nullopt;
    const auto place = mapPointAt(point, rect, pictures);
    if (!place)
        return std::nullopt;
    const auto [mapX, mapY] = *place;
    const MapDispatch where = MapDispatch::create(MapClassId::point);
    where.call(pointSet, {Variant(mapX), Variant(mapY)});
    const MapDispatch found = themeLayer.object(MapLayerId::regionsAt, {Variant(where.get())});
    if (found.whole(regionCount) <= 0)
        return std::nullopt;
    // When the search gives several regions, only the first is used.
    const MapDispatch region = found.object(regionItem, {Variant(1L)});
    return std::pair{region.text(regionKey), region.whole(regionRow)};
}

std::wstring MapPointLookup::describe(const std::wstring& key, long row) const
{
    // A value is added only when there are exactly two fields, the key and one value; otherwise
    // the key stands alone.
    if (!dataset || fieldCount != describedFieldCount)
        return key;
    const Variant named = dataset.call(MapDataSetId::value, {Variant(row), Variant(keyField)});
    if (named.vt != VT_BSTR)
        return key;
    const Variant value = dataset.call(MapDataSetId::value, {Variant(row), Variant(firstValueField)});
    switch (value.vt & ~VT_BYREF) {
    case VT_I2:
    case VT_I4:
    case VT_R8: {
        Variant number(value);
        if (FAILED(number.changeType(VT_R8)))
            return key;
        return key + L" : " + describedNumber(number.dblVal);
    }
    case VT_BSTR: {
        Variant text(value);
        if (FAILED(text.changeType(VT_BSTR)))
            return key;
        // Text follows the key directly, without the " : " that precedes a number.
        return key + std::wstring(bstrView(text.bstrVal));
    }
    default: return key;
    }
}

} // namespace zentyr
