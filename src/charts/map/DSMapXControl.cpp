#include "charts/map/DSMapXControl.h"

#include "grids/DSChartValueGrid.h"
#include "grids/DSMapInstance.h"
#include "fields/RDFieldDefinition.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDStandardValueGridDefinition.h"
#include "model/map/DSGeoset.h"
#include "charts/map/MapControlIds.h"
#include "charts/map/MapGeosetExchange.h"
#include "model/map/MapMessages.h"
#include "charts/map/MapPointLookup.h"
#include "model/map/RDMapStyle.h"
#include "framework/ResourceStrings.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <set>

namespace zentyr {
namespace {

constexpr const wchar_t* sampleGeoset = L"Sample.gst";
constexpr const wchar_t* datasetName = L"Zentyr Reports Dataset";
/// The data set's key field, and the name of a value column that has none.
constexpr const wchar_t* keyFieldName = L"Region";
constexpr const wchar_t* unnamedColumn = L" ";
constexpr long keyField = 1;
constexpr long firstValueField = 2, lastThemeField = 21, themeFieldAggregation = 5;
constexpr std::int64_t titlePoints = 27;
/// The sample picture's size, in hundredths of a millimetre.
constexpr long sampleWidth = 7000, sampleHeight = 6000;
/// Settings of the control that a host passes at creation and before each data set, as the contract gives them.
constexpr long creationSetting20 = 1001;
constexpr long datasetSetting57 = 10;
/// Above this many rows of data the view is not centred on them.
constexpr long centredRowsMost = 1000;
/// The share of the data's extent left free on each side of it when the view is fitted to the data.
constexpr double fittedMargin = 0.05;
/// The control's window: its id in the host window and its size, in pixels.
constexpr int controlWindowId = 100;
constexpr long controlWindowSize = 600;
/// A window's pixels to the hundredths of a millimetre of an extent.
constexpr int himetricPerInch = 2540, pixelsPerInch = 96;
/// Layers marked so are drawn light grey under the data.
constexpr COLORREF greyedLayerColour = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF mapBackground = RGB(0xFF, 0xFF, 0xFF);
/// Twips to hundredths of a millimetre.
constexpr int hundredthsPerCentimetre = 1000, twipsPerCentimetre = 567;
/// The map is rendered at twice its size, so that it stays sharp when drawn larger.
constexpr long mapRenderScale = 2;
/// The size factors of pie and bar charts from the style's sizes 0, 1 and 2.
constexpr double sizeFactors[] = {0.5, 1.0, 2.0};
/// What pie and bar themes print their legends' samples at.
constexpr double legendSampleFactor = 0.25;

/// The legend's text parts that pie and bar legends print in fonts of their own sizes: its title, subtitle and
/// entries.
constexpr std::array<DISPID, 3> chartedLegendParts{3, 4, 6};

/// The font that maps write Japanese in.
constexpr const wchar_t* japaneseFace = L"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF";
/// The size factor at which the control draws the charts of pie and bar themes at their usual size.
constexpr double usualChartFactor = 0.25;

/// The control's theme type for each of the style's kinds, in the kinds' order.
constexpr MapThemeType themeTypes[] = {MapThemeType::ranged, MapThemeType::dotDensity, MapThemeType::graduated,
                                       MapThemeType::pieChart, MapThemeType::barChart};
/// The control's range method for each of the style's, in their order; any other is 0.
constexpr long rangeMethods[] = {1, 2, 3, 4, 0};

/// The symbol style's fields and the symbol properties that they set.
struct SymbolSetting
{
    DISPID property;
    long (*value)(const MapSymbolStyle&);
};
constexpr SymbolSetting symbolSettings[] = {
    {35, [](const MapSymbolStyle& s) { return static_cast<long>(s.symbolKind); }},
    {34, [](const MapSymbolStyle& s) { return static_cast<long>(s.bitmapFlag); }},
    {38, [](const MapSymbolStyle& s) { return static_cast<long>(s.symbolSize); }},
    {33, [](const MapSymbolStyle& s) { return static_cast<long>(s.bitmapFlag2); }},
    {1, [](const MapSymbolStyle& s) { return static_cast<long>(s.symbolChar); }},
    {16, [](const MapSymbolStyle& s) { return static_cast<long>(s.foreColour); }},
    {15, [](const MapSymbolStyle& s) { return static_cast<long>(s.backColour); }},
    {19, [](const MapSymbolStyle& s) { return static_cast<long>(s.flagA); }},
    {17, [](const MapSymbolStyle& s) { return static_cast<long>(s.flagB); }},
    {40, [](const MapSymbolStyle& s) { return static_cast<long>(s.rotation); }},
    {20, [](const MapSymbolStyle& s) { return static_cast<long>(s.flagC); }},
};
constexpr DISPID symbolBitmapProperty = 36, symbolFontProperty = 12;

void applySymbolFont(const MapDispatch& font, const MapSymbolFont& settings)
{
    font.put(MapFontId::name, Variant(std::wstring_view(settings.faceName)));
    CY size{};
    size.int64 = settings.size;
    font.put(MapFontId::size, Variant(size));
    font.put(MapFontId::bold, Variant(settings.bold != 0));
    font.put(MapFontId::italic, Variant(settings.italic != 0));
    font.put(MapFontId::underline, Variant(settings.underline != 0));
    font.put(MapFontId::strikethrough, Variant(settings.strikethrough != 0));
    font.put(MapFontId::weight, Variant(static_cast<short>(settings.weight)));
    font.put(MapFontId::charset, Variant(static_cast<short>(settings.charset)));
}

long toHundredths(long twips)
{
    return MulDiv(twips, hundredthsPerCentimetre, twipsPerCentimetre);
}

double sizeFactorOf(std::uint16_t size)
{
    return size < std::size(sizeFactors) ? sizeFactors[size] : 1.0;
}

Variant deviceArgument(HDC dc)
{
    // The control takes the device context as a number.
    return Variant(static_cast<double>(reinterpret_cast<std::intptr_t>(dc)));
}

/// Prints through one of the control's print methods into a new metafile.
/// With `framed`, the picture's frame is the printed area, in hundredths of a millimetre as the print's lengths are;
/// otherwise it is what the print drew. A map zoomed in draws regions beyond its area, which its frame leaves out.
EnhancedMetafileHandle printToMetafile(const MapDispatch& printer, DISPID method, long width, long height,
                                       bool framed = false)
{
    const RECT frame{0, 0, width, height};
    const HDC recording = CreateEnhMetaFileW(nullptr, nullptr, framed ? &frame : nullptr, nullptr);
    if (!recording)
        throw MapControlFailure{E_OUTOFMEMORY};
    try {
        printer.call(method, {deviceArgument(recording), Variant(0L), Variant(0L), Variant(width), Variant(height)});
    } catch (...) {
        DeleteEnhMetaFile(CloseEnhMetaFile(recording));
        throw;
    }
    return EnhancedMetafileHandle(CloseEnhMetaFile(recording));
}

/// The style's kind as it is drawn: a map of pies or bars needs more than one value for each region.
MapThemeKind drawnKind(const DSMapValueGrid& grid, RDMapStyle& style)
{
    MapLook& look = style.look();
    const auto* definition =
        grid.getAnalysisObject()
            ? dynamic_cast<const RDStandardValueGridDefinition*>(grid.getAnalysisObject()->getValueGridDefinition())
            : nullptr;
    const bool charted = look.kind == MapThemeKind::pieCharts || look.kind == MapThemeKind::barCharts;
    if (charted && definition && definition->getKind() == ValueGridKind::group && definition->getSummaryCount() == 1)
        look.kind = MapThemeKind::ranged;
    return look.kind;
}

/// The name of the one value column of a grid that has none: its first summarized field for a grid of the details or
/// of the groups, its summary for a cross-tab's; "Not supported." for another kind, and for a cross-tab without one.
Status nameOfOnlyColumn(const DSMapValueGrid& grid, std::wstring& name)
{
    name.clear();
    if (grid.getColumnCount() != 0)
        return Status::ok;
    const RDAnalysisObject* object = grid.getAnalysisObject();
    const RDValueGridDefinitionBase* definition = object ? object->getValueGridDefinition() : nullptr;
    const RDFieldDefinition* field = nullptr;
    if (const auto* standard = dynamic_cast<const RDStandardValueGridDefinition*>(definition))
        field = standard->getSummaryField(0);
    else if (const RDCrossTabValueGridDefinition* crossTab = definition ? definition->asCrossTabValues() : nullptr)
        field = crossTab->getSummary();
    if (!definition ||
        (!field && definition->getKind() != ValueGridKind::detail && definition->getKind() != ValueGridKind::group))
        return Status::notSupported;
    if (field)
        name = field->getDisplayName();
    return Status::ok;
}

/// Whether a stored layer is one of the control's files, not one that a map made itself: the flag says so until a
/// file is read, and a layer read from a file without a file name was made.
bool isAddedFromFile(const DSMapLayer& layer)
{
    return !layer.generated && !layer.fileSpec.empty();
}

/// The regions that a first-level grid combines, each once, as a grid of their own: its data set finds their layer.
RefPtr<DSMapValueGrid> regionsToCombine(const DSMapValueGrid& firstLevel)
{
    RefPtr<DSMapValueGrid> parts = DSMapValueGrid::create(firstLevel.getAnalysisObject());
    ignoreStatus(parts->setRowLabel(0, L"")); // one value column, whose values only tell that a region is named
    std::set<std::wstring> named;
    for (std::int32_t row = 0; row < firstLevel.getRowCount(); ++row)
        for (const std::wstring& name : firstLevel.getNamesToCombine(row))
            if (named.insert(name).second) {
                const std::int32_t region = parts->getRowCount();
                ignoreStatus(parts->setColumnLabel(region, name));
                ignoreStatus(parts->setNumber(region, 0, 0, 1.0));
            }
    return parts;
}

/// The map made its layer of combined regions itself: the geoset's main layer of that name goes before the map is
/// built again, and the layer whose regions it combined becomes the main one.
void dropCombinedLayer(DSGeoset& geoset, const std::wstring& combinedName)
{
    if (geoset.mainLayer >= geoset.layers().size() ||
        geoset.layers()[geoset.mainLayer]->layerName.find(combinedName) == std::wstring::npos)
        return;
    const std::wstring name = geoset.layers()[geoset.mainLayer]->layerName;
    static_cast<void>(geoset.removeLayer(name));
    if (geoset.mainLayer >= geoset.layers().size())
        geoset.mainLayer = 0;
}

} // namespace

std::wstring DSMapXControl::summaryName(const DSMapValueGrid& grid)
{
    std::wstring name = loadString(MapText::combined);
    if (!grid.hasLevels())
        return name;
    const auto* definition = dynamic_cast<const RDStandardValueGridDefinition*>(
        grid.getAnalysisObject() ? grid.getAnalysisObject()->getValueGridDefinition() : nullptr);
    if (const RDFieldDefinition* field = definition ? definition->getConditionField(0) : nullptr)
        name += field->getName();
    return name;
}

DSMapXControl::DSMapXControl() : m_sink(makeComObject<MapDataSink>()) {}

DSMapXControl::~DSMapXControl()
{
    if (m_events)
        m_events->Unadvise(m_eventsCookie);
    if (m_oleObject)
        m_oleObject->Close(OLECLOSE_NOSAVE);
}

Status DSMapXControl::reportFailure(const MapControlFailure& failure)
{
    const Status cause = reportOleError(failure.code);
    return reportError(MapError::drawingFailed, cause, failure.description);
}

Status DSMapXControl::showFailure(const MapControlFailure& failure)
{
    // A map left blank without a word would look like a map without data.
    const Status status = reportFailure(failure);
    ignoreStatus(showError(status));
    return status;
}

bool DSMapXControl::isMapControlInstalled()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, mapControlKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    const bool found =
        RegQueryValueExW(key, mapControlFolderValue, nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
        type == REG_SZ;
    return RegCloseKey(key) == ERROR_SUCCESS && found;
}

Status DSMapXControl::create()
{
    if (!isMapControlInstalled())
        return Status::memoryFull;
    try {
        makeCoordSys();
    } catch (const MapControlFailure& failure) {
        ignoreStatus(reportFailure(failure)); // the map is drawn all the same, in the control's own system
    }
    try {
        m_control = MapDispatch::create(MapClassId::control);
        // A process without a desktop of its own (a service, a program run without a display) may make no window.
        // The control prints into metafiles without one, so the maps are drawn off-screen all the same.
        if (!activateControl())
            releaseControlWindow();
        const auto container = ComPtr<IDispatch>(m_control.get()).as<IConnectionPointContainer>();
        ComPtr<IEnumConnectionPoints> points;
        if (!container || FAILED(container->EnumConnectionPoints(points.put())) ||
            points->Next(1, m_events.put(), nullptr) != S_OK ||
            FAILED(m_events->Advise(m_sink.get(), &m_eventsCookie))) {
            m_events.reset();
            return Status::memoryFull;
        }
        m_control.object(MapControlId::layers).call(MapLayersId::removeAll);
        m_control.put(MapControlId::setting58, Variant(false));
        m_control.put(MapControlId::setting20, Variant(creationSetting20));
        makeSamplePicture();
    } catch (const MapControlFailure& failure) {
        return reportFailure(failure);
    }
    return Status::ok;
}

bool DSMapXControl::activateControl()
{
    m_hostWindow.reset(CreateWindowExW(0, L"BUTTON", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    if (!m_hostWindow)
        return false;
    const ComPtr<IOleObject> object = ComPtr<IDispatch>(m_control.get()).as<IOleObject>();
    const RECT area{0, 0, controlWindowSize, controlWindowSize};
    if (!object || FAILED(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, m_hostWindow.get(), &area)))
        return false;
    m_oleObject = object;
    const ComPtr<IOleInPlaceObject> inPlace = object.as<IOleInPlaceObject>();
    HWND window = nullptr;
    if (!inPlace || FAILED(inPlace->GetWindow(&window)) || !window)
        return false;
    SetWindowLongPtrW(window, GWLP_ID, controlWindowId);
    RECT placed{};
    if (!GetWindowRect(window, &placed))
        return false;
    m_window = {placed.right - placed.left, placed.bottom - placed.top};
    return true;
}

void DSMapXControl::releaseControlWindow()
{
    if (m_oleObject)
        m_oleObject->Close(OLECLOSE_NOSAVE);
    m_oleObject.reset();
    m_hostWindow.reset();
    m_window = {controlWindowSize, controlWindowSize};
}

void DSMapXControl::placeControlWindow()
{
    const RECT area{0, 0, static_cast<LONG>(m_mapAspectRatio * controlWindowSize), controlWindowSize};
    if (area.right <= 0)
        return;
    if (m_oleObject) {
        const ComPtr<IOleInPlaceObject> inPlace = m_oleObject.as<IOleInPlaceObject>();
        if (inPlace && SUCCEEDED(inPlace->SetObjectRects(&area, &area)))
            m_window = {area.right, area.bottom};
        return;
    }
    // Without a window the control shows its map in the extent that it is given, in hundredths of a millimetre: the
    // view that it centres and converts points in has the map's proportions all the same.
    const ComPtr<IOleObject> object = ComPtr<IDispatch>(m_control.get()).as<IOleObject>();
    SIZEL extent{MulDiv(area.right, himetricPerInch, pixelsPerInch),
                 MulDiv(area.bottom, himetricPerInch, pixelsPerInch)};
    if (object && SUCCEEDED(object->SetExtent(DVASPECT_CONTENT, &extent)))
        m_window = {area.right, area.bottom};
}

void DSMapXControl::makeCoordSys()
{
    m_coordSys = MapDispatch::create(MapClassId::coordSys);
    const MapDispatch bounds = MapDispatch::create(MapClassId::rectangle);
    const MapDispatch affine = MapDispatch::create(MapClassId::affine);
    const MapDispatch datum = MapDispatch::create(MapClassId::datum);
    constexpr double boundsExtent = 10;
    bounds.call(MapRectangleId::set,
                {Variant(-boundsExtent), Variant(-boundsExtent), Variant(boundsExtent), Variant(boundsExtent)});
    constexpr long affineUnits = 7;
    affine.call(MapAffineId::set, {Variant(affineUnits), Variant(1.0), Variant(0.0), Variant(0.0), Variant(0.0),
                                   Variant(1.0), Variant(0.0)});
    datum.call(MapDatumId::set, {Variant(0L), Variant(0.0), Variant(0.0), Variant(0.0), Variant(0.0), Variant(0.0),
                                 Variant(0.0), Variant(0.0), Variant(0.0)});
    constexpr short coordSysUnits = 7;
    const Variant missing = Variant::missing();
    m_coordSys.call(MapCoordSysId::set,
                    {Variant(0L), missing, Variant(coordSysUnits), missing, missing, missing, missing, missing, missing,
                     missing, missing, missing, Variant(bounds.get()), Variant(affine.get())});
}

Status DSMapXControl::applyStoredView(const DSGeoset& geoset)
{
    try {
        showStoredView(geoset);
    } catch (const MapControlFailure& failure) {
        return reportFailure(failure);
    }
    return Status::ok;
}

Status DSMapXControl::applyStoredCoordSys(const DSGeoset& geoset)
{
    try {
        showStoredCoordSys(geoset);
    } catch (const MapControlFailure& failure) {
        return reportFailure(failure);
    }
    return Status::ok;
}

void DSMapXControl::showStoredView(const DSGeoset& geoset, const MapPictures* drawn)
{
    // The control refuses a zoom of 0: the geoset of a map that was never zoomed.
    if (!(geoset.zoom > 0))
        return;
    // The geoset keeps the centre in whole units: a view that it was taken from stays as exact as the control has
    // it, so that a view as high as the map, centred on a fraction, is not cut at one edge.
    const auto stored = [](double centre) { return static_cast<std::int32_t>(std::trunc(centre)); };
    // A map built again to name the regions of its picture looks where the picture was drawn, not a fraction off.
    if (drawn && drawn->map && drawn->view.zoom == geoset.zoom && stored(drawn->view.centreX) == geoset.centreX &&
        stored(drawn->view.centreY) == geoset.centreY) {
        m_control.put(MapControlId::centreX, Variant(drawn->view.centreX));
        m_control.put(MapControlId::centreY, Variant(drawn->view.centreY));
        m_control.put(MapControlId::zoom, Variant(drawn->view.zoom));
        return;
    }
    if (m_control.number(MapControlId::zoom) == geoset.zoom &&
        stored(m_control.number(MapControlId::centreX)) == geoset.centreX &&
        stored(m_control.number(MapControlId::centreY)) == geoset.centreY)
        return;
    m_control.put(MapControlId::centreX, Variant(static_cast<double>(geoset.centreX)));
    m_control.put(MapControlId::centreY, Variant(static_cast<double>(geoset.centreY)));
    m_control.put(MapControlId::zoom, Variant(geoset.zoom));
}

void DSMapXControl::showStoredCoordSys(const DSGeoset& geoset)
{
    m_control.put(MapControlId::displayCoordSys, Variant(newCoordSys(geoset.view).get()));
}

Status DSMapXControl::chooseCoordSys(DSGeoset& geoset, bool& chosen)
{
    chosen = false;
    if (!m_coordSys || !m_control)
        return Status::notSupported;
    try {
        const Variant missing = Variant::missing();
        Variant answer = m_coordSys.call(MapCoordSysId::choose, {missing, missing});
        if (FAILED(answer.changeType(VT_BOOL)) || answer.boolVal == VARIANT_FALSE)
            return Status::ok;
        readCoordSys(m_coordSys, geoset.view);
        showStoredCoordSys(geoset);
    } catch (const MapControlFailure& failure) {
        return reportFailure(failure);
    }
    chosen = true;
    return Status::ok;
}

bool DSMapXControl::describeAt(POINT point, const RECT& rect, const MapPictures& pictures, std::wstring& text) const
{
    text.clear();
    if (!m_dataset || !m_theme)
        return false;
    try {
        const auto type = static_cast<MapThemeType>(m_theme.whole(MapThemeId::type));
        if (type == MapThemeType::barChart || type == MapThemeType::pieChart)
            return false;
        const MapPointLookup lookup{m_control, m_dataset, m_themeLayer, m_fieldCount, m_window};
        const auto region = lookup.regionAt(point, rect, pictures);
        if (!region)
            return false;
        text = lookup.describe(region->first, region->second);
    } catch (const MapControlFailure& failure) {
        ignoreStatus(reportFailure(failure));
        return false;
    }
    return true;
}

bool DSMapXControl::drillAt(POINT point, const RECT& rect, const MapPictures& pictures, std::wstring& text) const
{
    text.clear();
    if (!m_dataset)
        return false;
    try {
        const MapPointLookup lookup{m_control, m_dataset, m_themeLayer, m_fieldCount, m_window};
        const auto region = lookup.regionAt(point, rect, pictures);
        if (!region)
            return false;
        text = region->first;
    } catch (const MapControlFailure& failure) {
        ignoreStatus(reportFailure(failure));
        return false;
    }
    return true;
}

// The view

Status DSMapXControl::zoomAt(POINT point, const RECT& rect, const MapPictures& pictures, double factor,
                             DSGeoset& geoset)
{
    if (!(factor > 0) || !m_themeLayer)
        return Status::notSupported;
    try {
        const MapPointLookup lookup{m_control, m_dataset, m_themeLayer, m_fieldCount, m_window};
        const auto centre = lookup.mapPointAt(point, rect, pictures);
        if (!centre)
            return Status::notSupported;
        const double zoom = m_control.number(MapControlId::zoom) / factor;
        m_control.call(MapControlId::zoomTo, {Variant(zoom), Variant(centre->first), Variant(centre->second)});
        keepSizeScales();
        return gatherLayers(m_control, m_boundLayer, geoset);
    } catch (const MapControlFailure& failure) {
        return reportFailure(failure);
    }
}

void DSMapXControl::keepSizeScales()
{
    const RDMapStyle* style = m_instance ? m_instance->getMapStyle() : nullptr;
    if (!style || !m_theme)
        return;
    const auto type = static_cast<MapThemeType>(m_theme.whole(MapThemeId::type));
    if (type != MapThemeType::barChart && type != MapThemeType::pieChart)
        return;
    // The theme's factors over what the style's size and a chart's usual factor give.
    const MapDispatch properties = m_theme.object(MapThemeId::properties);
    const bool bars = type == MapThemeType::barChart;
    const double styleFactor = sizeFactorOf(bars ? style->look().barSize : style->look().pieSize);
    const double size = properties.number(MapThemePropertyId::sizeFactor) / (styleFactor * usualChartFactor);
    const double barHeight = bars ? properties.number(MapThemePropertyId::barHeightFactor) / usualChartFactor
                                  : m_instance->getBarHeightScale();
    m_instance->setSizeScales(size, barHeight);
}

Status DSMapXControl::panBy(SIZE offset, const RECT& rect, const MapPictures& pictures, DSGeoset& geoset)
{
    if (!m_themeLayer)
        return Status::notSupported;
    try {
        const MapPointLookup lookup{m_control, m_dataset, m_themeLayer, m_fieldCount, m_window};
        const auto from = lookup.mapPointAt(POINT{0, 0}, rect, pictures);
        const auto to = lookup.mapPointAt(POINT{offset.cx, offset.cy}, rect, pictures);
        if (!from || !to)
            return Status::notSupported;
        const double zoom = m_control.number(MapControlId::zoom);
        const double centreX = m_control.number(MapControlId::centreX) + (to->first - from->first);
        const double centreY = m_control.number(MapControlId::centreY) + (to->second - from->second);
        m_control.call(MapControlId::zoomTo, {Variant(zoom), Variant(centreX), Variant(centreY)});
        return gatherLayers(m_control, m_boundLayer, geoset);
    } catch (const MapControlFailure& failure) {
        return reportFailure(failure);
    }
}

void DSMapXControl::makeSamplePicture()
{
    m_control.put(MapControlId::geoset, Variant(sampleGeoset));
    m_control.put(MapControlId::titleText, Variant(L""));
    m_samplePicture = printToMetafile(m_control, MapControlId::print, sampleWidth, sampleHeight);
}

Status DSMapXControl::editTheme(DSGeoset& geoset)
{
    if (!m_theme)
        return Status::notSupported;
    try {
        const Variant missing = Variant::missing();
        m_theme.call(MapThemeId::edit, {missing, missing});
        m_theme.object(MapThemeId::legend).call(MapLegendId::edit, {missing, missing});
        return gatherLayers(m_control, m_boundLayer, geoset);
    } catch (const MapControlFailure& failure) {
        return reportFailure(failure);
    }
}

// Drawing

void DSMapXControl::draw(HDC dc, const RECT& rect, const MapPictures* pictures) const
{
    if (pictures)
        drawMapAndLegend(dc, rect, *pictures);
    else
        playFitted(dc, m_samplePicture.get(), rect, static_cast<double>(sampleWidth) / sampleHeight, true);
}

void DSMapXControl::drawMap(HDC dc, const RECT& rect, const MapPictures& pictures) const
{
    drawMapAndLegend(dc, rect, pictures, MapPart::mapOnly);
}

void DSMapXControl::drawLegend(HDC dc, const RECT& rect, const MapPictures& pictures) const
{
    drawMapAndLegend(dc, rect, pictures, MapPart::legendOnly);
}

RECT DSMapXControl::getPlacement(HDC, const RECT&, const DSMapInstance&) const
{
    return RECT{};
}

// Building

Status DSMapXControl::buildMap(DSMapInstance& instance, const DSMapValueGrid& grid, RDMapStyle& style)
{
    DSGeoset& geoset = instance.geoset();
    m_instance = nullptr;
    m_grid = nullptr;
    m_dataset = {};
    m_theme = {};
    m_themeLayer = {};
    Status gathered = Status::ok;
    RETURN_IF_ERROR(nameOfOnlyColumn(grid, m_onlyColumn));
    // A grid of two levels is drawn as its first level, each value a region made of those that its second-level
    // values name. The region that the map made is made again: it is not taken from the stored layers.
    RefPtr<DSMapValueGrid> firstLevel;
    std::wstring combinedName;
    if (grid.hasLevels()) {
        firstLevel = grid.deriveGrid();
        combinedName = summaryName(grid);
        dropCombinedLayer(geoset, combinedName);
    }
    const DSMapValueGrid& shown = firstLevel ? *firstLevel : grid;
    const bool storedLayers = !geoset.layers().empty();
    try {
        m_sink->setGrid(&shown);
        m_sink->setCandidateLayers(instance.getCandidateLayers());
        m_sink->setReplacements(instance.getSourceNames(), instance.getReplacementNames());
        if (firstLevel)
            bindCombinedRegions(*firstLevel, geoset, combinedName);
        else if (!loadStoredLayers(geoset, grid))
            bindToResolvedLayer(grid);
        if (m_coordSys) {
            m_control.put(MapControlId::displayCoordSys, Variant(m_coordSys.get()));
            m_control.put(MapControlId::numericCoordSys, Variant(m_coordSys.get()));
        }
        showThemeLayerWhole();
        placeControlWindow();
        // A map drawn before is shown in its view, so that a tool tip or a drill-down on its picture finds the region
        // drawn there.
        if (storedLayers)
            showStoredView(geoset, instance.getPictures().get());
        m_control.put(MapControlId::titleText, Variant(std::wstring_view(style.look().title)));
        CY titleSize{};
        titleSize.int64 = titlePoints * 10000;
        m_control.object(MapControlId::title).object(MapTitleId::font).put(MapFontId::size, Variant(titleSize));
        m_control.put(MapControlId::backColour, Variant(static_cast<long>(mapBackground)));
        applyTheme(instance, shown, style);
        checkMismatch(instance, shown);
        // A geography that was never taken from the control is taken now, as the map was first built, and the view
        // is centred on the data.
        if (geoset.layers().empty()) {
            gathered = gatherLayers(m_control, m_boundLayer, geoset, combinedName);
            if (gathered == Status::ok) {
                // The view's origin is the centre of the whole geography, from which the centring moves it.
                instance.setView(instance.getLegendShare(), POINT{geoset.centreX, geoset.centreY},
                                 instance.getViewRatioX(), instance.getViewRatioY());
                centreOnData(shown, geoset);
            }
        }
    } catch (const MapControlFailure& failure) {
        m_sink->setGrid(nullptr);
        return showFailure(failure);
    }
    m_sink->setGrid(nullptr);
    instance.setDatasetName(datasetName);
    instance.setCandidateLayers(m_sink->candidateLayers());
    instance.setCombined(firstLevel != nullptr);
    m_instance = &instance;
    m_grid = &grid;
    m_reloadPending = false;
    m_designLoaded = false;
    m_designInstance = nullptr;
    return gathered;
}

Status DSMapXControl::setMapInstance(DSMapInstance* instance, bool designOnly, RDMapStyle* style)
{
    if (!instance) {
        m_instance = nullptr;
        m_designInstance = nullptr;
        return Status::ok;
    }
    if (!designOnly) {
        const auto* grid = dynamic_cast<const DSMapValueGrid*>(instance->getValueGrid().get());
        if (!grid || !style)
            return Status::notSupported;
        // The map built last on the same values is built again only once the instance has let go of its pictures,
        // or they were marked to be drawn anew: a tool tip or a drill-down on a drawn map finds it as it is.
        const std::shared_ptr<MapPictures>& pictures = instance->getPictures();
        m_needsBuild = !pictures || !pictures->map || pictures->stale;
        if (m_instance == instance && m_grid == grid && !m_designLoaded && !m_needsBuild)
            return Status::ok;
        m_needsBuild = true;
        return buildMap(*instance, *grid, *style);
    }
    // The map built last already holds the main layer among its own.
    if (m_designInstance == instance || m_instance == instance)
        return Status::ok;
    m_instance = nullptr;
    m_dataset = {};
    m_theme = {};
    m_themeLayer = {};
    try {
        loadMainLayer(instance->geoset());
    } catch (const MapControlFailure& failure) {
        m_designLoaded = false;
        m_designInstance = nullptr;
        return showFailure(failure);
    }
    m_designInstance = instance;
    return Status::ok;
}

void DSMapXControl::loadMainLayer(const DSGeoset& geoset)
{
    const MapDispatch layers = m_control.object(MapControlId::layers);
    layers.call(MapLayersId::removeAll);
    // A geography never taken from the control leaves it empty until the map is built.
    m_designLoaded = false;
    if (geoset.layers().empty())
        return;
    if (geoset.mainLayer >= geoset.layers().size())
        throw MapControlFailure{DISP_E_BADINDEX};
    const DSMapLayer& main = *geoset.layers()[geoset.mainLayer];
    // The regions that a map of two levels made are made again only with its data.
    if (!isAddedFromFile(main))
        return;
    layers.call(MapLayersId::add, {Variant(std::wstring_view(layerFileInControlFolder(main))), Variant(1L)});
    m_themeLayer = layers.object(MapLayersId::item, {Variant(1L)});
    applyLayerSettings(main, m_themeLayer);
    // The view that the designer changes is remembered with this layer as the theme's.
    m_boundGeoset.clear();
    m_boundLayer = m_themeLayer.text(MapLayerId::name);
    m_designLoaded = true;
}

Status DSMapXControl::reloadLayers(DSMapInstance& instance, RDMapStyle& style)
{
    const auto* grid = dynamic_cast<const DSMapValueGrid*>(instance.getValueGrid().get());
    if (!grid) {
        m_reloadPending = true;
        return Status::ok;
    }
    if (const std::shared_ptr<MapPictures>& pictures = instance.getPictures())
        pictures->stale = true;
    return buildMap(instance, *grid, style);
}

void DSMapXControl::checkMismatch(DSMapInstance& instance, const DSMapValueGrid& grid) const
{
    const std::vector<std::wstring>& names = m_sink->mismatchNames();
    const long unaccounted =
        static_cast<long>(names.size()) - grid.getRowCount() + m_dataset.whole(MapDataSetId::rowCount);
    instance.setMismatches(names, !names.empty() && unaccounted != 0);
}

void DSMapXControl::centreOnData(const DSMapValueGrid& grid, DSGeoset& geoset)
{
    if (m_dataset.whole(MapDataSetId::rowCount) > centredRowsMost)
        return;
    // The union of all layers' bounds, from the origin; whole, for a view as high as the map that is kept inside
    // bounds cut to whole degrees loses the coasts beyond them.
    double left = 0, top = 0, right = 0, bottom = 0;
    const MapDispatch layers = m_control.object(MapControlId::layers);
    const long count = layers.whole(MapLayersId::count);
    for (long layer = 1; layer <= count; ++layer) {
        const MapDispatch bounds = layers.object(MapLayersId::item, {Variant(layer)}).object(MapLayerId::bounds);
        const double y1 = bounds.number(MapRectangleId::y1), y2 = bounds.number(MapRectangleId::y2);
        left = std::min(left, bounds.number(MapRectangleId::x1));
        right = std::max(right, bounds.number(MapRectangleId::x2));
        top = std::min(top, std::min(y1, y2));
        bottom = std::max(bottom, std::max(y1, y2));
    }
    const MapDispatch regions = m_themeLayer.object(MapLayerId::regionList);
    const MapDispatch view = m_control.object(MapControlId::bounds);
    double width = std::abs(view.number(MapRectangleId::x2) - view.number(MapRectangleId::x1));
    double height = std::abs(view.number(MapRectangleId::y2) - view.number(MapRectangleId::y1));
    for (std::int32_t row = 0; row < grid.getRowCount(); ++row) {
        const std::wstring key = m_sink->keyAt(row);
        if (!key.empty())
            regions.call(MapRegionListId::addByName, {Variant(std::wstring_view(key))});
    }
    if (regions.whole(MapRegionListId::count) <= 0)
        return;
    const MapDispatch found = regions.object(MapRegionListId::bounds);
    double x = (found.number(MapRectangleId::x1) + found.number(MapRectangleId::x2)) / 2;
    double y = (found.number(MapRectangleId::y1) + found.number(MapRectangleId::y2)) / 2;
    // The view narrows to the data's regions and a margin about them, where they take less than the layer shows: a
    // map of the lower states shows them, not the ocean out to the far islands. It never widens.
    const double zoom = m_control.number(MapControlId::zoom);
    const double dataWidth = std::abs(found.number(MapRectangleId::x2) - found.number(MapRectangleId::x1));
    const double dataHeight = std::abs(found.number(MapRectangleId::y2) - found.number(MapRectangleId::y1));
    if (zoom > 0 && width > 0 && height > 0) {
        const double fitted = std::max(dataWidth, dataHeight * width / height) * (1 + 2 * fittedMargin);
        if (fitted > 0 && fitted < zoom) {
            m_control.put(MapControlId::zoom, Variant(fitted));
            geoset.zoom = fitted;
            width *= fitted / zoom;
            height *= fitted / zoom;
        }
    }
    // The view stays inside the map where it can.
    if (x + width / 2 > right)
        x = right - width / 2;
    else if (x - width / 2 < left)
        x = left + width / 2;
    if (y + height / 2 > bottom)
        y = bottom - height / 2;
    else if (y - height / 2 < top)
        y = top + height / 2;
    m_control.put(MapControlId::centreX, Variant(x));
    m_control.put(MapControlId::centreY, Variant(y));
    geoset.centreX = static_cast<std::int32_t>(std::trunc(x));
    geoset.centreY = static_cast<std::int32_t>(std::trunc(y));
}

std::wstring DSMapXControl::putStoredLayers(const DSGeoset& geoset)
{
    const MapDispatch layers = m_control.object(MapControlId::layers);
    layers.call(MapLayersId::removeAll);
    long position = 0;
    for (const auto& layer : geoset.layers()) {
        // A layer that the map made itself has no file to add it from.
        if (!isAddedFromFile(*layer))
            continue;
        layers.call(MapLayersId::add,
                    {Variant(std::wstring_view(layerFileInControlFolder(*layer))), Variant(++position)});
        applyLayerSettings(*layer, layers.object(MapLayersId::item, {Variant(layers.whole(MapLayersId::count))}));
    }
    const long main = static_cast<long>(geoset.mainLayer) + 1;
    if (main > layers.whole(MapLayersId::count))
        throw MapControlFailure{DISP_E_BADINDEX};
    return layers.object(MapLayersId::item, {Variant(main)}).text(MapLayerId::name);
}

bool DSMapXControl::loadStoredLayers(const DSGeoset& geoset, const DSMapValueGrid& grid)
{
    if (geoset.layers().empty())
        return false;
    m_boundGeoset.clear();
    m_boundLayer = putStoredLayers(geoset);
    buildDataset(grid, m_boundLayer);
    return true;
}

void DSMapXControl::bindToResolvedLayer(const DSMapValueGrid& grid)
{
    // No geography yet: the control scores every layer of its geosets against the data and opens the one chosen.
    m_control.put(MapControlId::geoset, Variant(L""));
    m_sink->setBindLayer(L"");
    buildDataset(grid, L"");
    m_boundGeoset = m_control.text(MapControlId::geoset);
    m_boundLayer = m_themeLayer.text(MapLayerId::name);
}

void DSMapXControl::bindCombinedRegions(const DSMapValueGrid& firstLevel, const DSGeoset& geoset,
                                        const std::wstring& combinedName)
{
    // The regions to combine are found first: in the layers that the geoset stores, else in the layer of the
    // control's geosets that names the most of them.
    m_control.put(MapControlId::geoset, Variant(L""));
    const std::wstring storedLayer = geoset.layers().empty() ? std::wstring() : putStoredLayers(geoset);
    const RefPtr<DSMapValueGrid> parts = regionsToCombine(firstLevel);
    m_sink->setGrid(parts.get());
    m_sink->setBindLayer(L"");
    buildDataset(*parts, storedLayer);
    m_boundGeoset = storedLayer.empty() ? m_control.text(MapControlId::geoset) : std::wstring();
    combineRegions(firstLevel, combinedName);
    // The first level's values are the regions of the new layer.
    m_sink->setGrid(&firstLevel);
    buildDataset(firstLevel, combinedName);
    m_boundLayer = combinedName;
}

void DSMapXControl::combineRegions(const DSMapValueGrid& firstLevel, const std::wstring& combinedName)
{
    const MapDispatch layers = m_control.object(MapControlId::layers);
    constexpr long onTop = 1, regionLayerKind = 32;
    const MapDispatch combined =
        layers.object(MapLayersId::newLayer, {Variant(std::wstring_view(combinedName)), Variant(L""), Variant(onTop),
                                              Variant(regionLayerKind)});
    // The window is not drawn region by region.
    m_control.put(MapControlId::redraw, Variant(false));
    for (std::int32_t row = 0; row < firstLevel.getRowCount(); ++row) {
        const MapDispatch parts = m_themeLayer.object(MapLayerId::regionList);
        for (const std::wstring& name : firstLevel.getNamesToCombine(row))
            parts.call(MapRegionListId::addByName, {Variant(std::wstring_view(m_sink->shownName(name)))});
        // A value none of whose regions the layer holds has no region of its own.
        if (parts.whole(MapRegionListId::count) <= 0)
            continue;
        const Variant region = m_themeLayer.call(MapLayerId::combine, {Variant(parts.get())});
        combined.call(MapLayerId::addRegion, {region, Variant(std::wstring_view(firstLevel.getColumnLabel(row)))});
    }
    combined.call(MapLayerId::refresh);
    m_control.put(MapControlId::redraw, Variant(true));
}

long DSMapXControl::buildDataset(const DSMapValueGrid& grid, const std::wstring& layerName)
{
    m_control.put(MapControlId::setting57, Variant(datasetSetting57));
    const MapDispatch fields = MapDispatch::create(MapClassId::fieldList);
    fields.call(MapFieldListId::add, {Variant(keyFieldName)});
    const long columns = MapDataSink::valueColumnCount(grid);
    m_fieldCount = 1 + columns;
    for (long column = 0; column < columns; ++column) {
        const std::wstring name =
            grid.getColumnCount() == 0 ? m_onlyColumn : grid.getRowLabel(static_cast<std::int32_t>(column));
        fields.call(MapFieldListId::add, {Variant(std::wstring_view(name.empty() ? unnamedColumn : name))});
    }
    const MapDispatch datasets = m_control.object(MapControlId::dataSets);
    datasets.call(MapDataSetsId::removeAll);
    m_sink->clearMismatches();
    const Variant missing = Variant::missing();
    const Variant bindLayer = layerName.empty() ? missing : Variant(std::wstring_view(layerName));
    const Variant added =
        datasets.call(MapDataSetsId::add, {Variant(mapDataSetPulled), missing, Variant(datasetName), Variant(keyField),
                                           missing, bindLayer, Variant(fields.get()), missing});
    if (added.vt != VT_DISPATCH || !added.pdispVal)
        throw MapControlFailure{DISP_E_TYPEMISMATCH};
    m_dataset = MapDispatch(ComPtr<IDispatch>(added.pdispVal));
    m_themeLayer = m_dataset.object(MapDataSetId::layer);
    // Layers marked so are drawn light grey under the data.
    const MapDispatch layers = m_control.object(MapControlId::layers);
    const long count = layers.whole(MapLayersId::count);
    for (long layer = 1; layer <= count; ++layer) {
        const MapDispatch each = layers.object(MapLayersId::item, {Variant(layer)});
        Variant greyed = each.value(MapLayerId::greyedWithData);
        if (SUCCEEDED(greyed.changeType(VT_BOOL)) && greyed.boolVal != VARIANT_FALSE)
            each.object(MapLayerId::style).put(MapLayerId::styleColour, Variant(static_cast<long>(greyedLayerColour)));
    }
    return m_dataset.whole(MapDataSetId::rowCount);
}

void DSMapXControl::showThemeLayerWhole()
{
    const MapDispatch bounds = m_themeLayer.object(MapLayerId::bounds);
    const double width = std::abs(bounds.number(MapRectangleId::x2) - bounds.number(MapRectangleId::x1));
    const double height = std::abs(bounds.number(MapRectangleId::y2) - bounds.number(MapRectangleId::y1));
    m_mapAspectRatio = width > 0 && height > 0 ? width / height : 1.0;
    m_control.put(MapControlId::bounds, Variant(bounds.get()));
}

void DSMapXControl::applyTheme(const DSMapInstance& instance, const DSMapValueGrid& grid, RDMapStyle& style)
{
    const auto kind = static_cast<std::size_t>(drawnKind(grid, style));
    MapThemeType type = kind < std::size(themeTypes) ? themeTypes[kind] : MapThemeType::ranged;
    constexpr long pointLayer = 2;
    if (m_themeLayer.whole(MapLayerId::kind) == pointLayer) {
        // Points are drawn as symbols alone.
        type = MapThemeType::graduated;
        m_themeLayer.put(MapLayerId::flag7, Variant(false));
        m_themeLayer.put(MapLayerId::flag2, Variant(false));
    }
    // The theme shows the first value field and charts the first twenty.
    const MapDispatch fields = MapDispatch::create(MapClassId::fieldList);
    for (long field = firstValueField; field <= std::min(m_fieldCount, lastThemeField); ++field)
        fields.call(MapFieldListId::add, {Variant(field), Variant(L""), Variant(themeFieldAggregation)});
    const MapDispatch themes = m_dataset.object(MapDataSetId::themes);
    themes.call(MapThemesId::removeAll);
    const Variant added = themes.call(MapThemesId::add, {Variant(static_cast<long>(type)), Variant(fields.get())});
    if (added.vt != VT_DISPATCH || !added.pdispVal)
        throw MapControlFailure{DISP_E_TYPEMISMATCH};
    m_theme = MapDispatch(ComPtr<IDispatch>(added.pdispVal));
    applyStyle(instance, style, static_cast<MapThemeType>(m_theme.whole(MapThemeId::type)));
}

void DSMapXControl::applyStyle(const DSMapInstance& instance, const RDMapStyle& style, MapThemeType type)
{
    const MapLook& look = style.look();
    const MapDispatch properties = m_theme.object(MapThemeId::properties);
    const double sizeScale = instance.getSizeScale();
    const double barHeightScale = instance.getBarHeightScale();
    using namespace MapThemePropertyId;
    switch (type) {
    case MapThemeType::ranged: {
        properties.put(rangeCount, Variant(static_cast<long>(look.rangeCount)));
        properties.put(rangeFlag, Variant(static_cast<long>(look.rangeFlag)));
        m_theme.object(MapThemeId::legend).put(MapLegendId::rangeFlag, Variant(static_cast<long>(look.rangeFlag)));
        properties.put(rangesShown, Variant(1L));
        const MapDispatch ranges = properties.object(MapThemePropertyId::ranges);
        const auto colourRange = [&](long index, COLORREF colour) {
            ranges.object(rangeItem, {Variant(index)})
                .object(rangeStyle)
                .put(rangeColour, Variant(static_cast<long>(colour)));
        };
        colourRange(1, look.lowColour);
        colourRange(properties.whole(MapThemePropertyId::rangeCount), look.highColour);
        properties.put(rangeMethod,
                       Variant(look.rangeMethod < std::size(rangeMethods) ? rangeMethods[look.rangeMethod] : 0L));
        break;
    }
    case MapThemeType::barChart:
        properties.put(sizeFactor, Variant(properties.number(sizeFactor) * sizeScale * sizeFactorOf(look.barSize)));
        properties.put(barHeightFactor, Variant(properties.number(barHeightFactor) * barHeightScale));
        break;
    case MapThemeType::pieChart:
        properties.put(sizeFactor, Variant(properties.number(sizeFactor) * sizeScale * sizeFactorOf(look.pieSize)));
        properties.put(pieFlag, Variant(static_cast<long>(look.pieFlag)));
        break;
    case MapThemeType::graduated: {
        const MapDispatch symbol = properties.object(MapThemePropertyId::symbol);
        for (const SymbolSetting& setting : symbolSettings)
            symbol.put(setting.property, Variant(setting.value(look.symbol)));
        symbol.put(symbolBitmapProperty, Variant(std::wstring_view(look.symbol.symbolBitmap)));
        applySymbolFont(symbol.object(symbolFontProperty), look.symbol.font);
        break;
    }
    case MapThemeType::dotDensity: properties.put(dotSize, Variant(look.dotSize == 1 ? 1L : 0L)); break;
    }
}

// Rendering

Status DSMapXControl::renderAtSize(long width, long height, const RDMapStyle& style, const MapInstanceView& view,
                                   MapPictures& pictures)
{
    if (!m_theme || width <= 0 || height <= 0)
        return Status::notSupported;
    if (pictures.holds(width, height))
        return Status::ok;
    try {
        if (view.geoset && !view.geoset->layers().empty()) {
            showStoredCoordSys(*view.geoset);
            showStoredView(*view.geoset);
        }
        pictures.showsLegend = style.look().showLegend != 0;
        // A share that leaves the map no width (a damaged file's) is taken as the usual one.
        constexpr double usualShare = 0.25;
        pictures.legendShare = view.legendShare >= 0 && view.legendShare < 1 ? view.legendShare : usualShare;
        pictures.mapAspectRatio = m_mapAspectRatio;
        setFontsForLanguage();
        printMap(width, height, pictures);
        printLegend(height, style, pictures);
    } catch (const MapControlFailure& failure) {
        return showFailure(failure);
    }
    // The size that the pictures answer for: a larger side makes it the size asked for, whole.
    if (width > pictures.renderedSize.cx || height > pictures.renderedSize.cy)
        pictures.renderedSize = {width, height};
    pictures.stale = false;
    return Status::ok;
}

Status DSMapXControl::renderMap(long width, long height, MapPictures& pictures)
{
    if (!m_theme || width <= 0 || height <= 0)
        return Status::notSupported;
    try {
        printMap(width, height, pictures);
    } catch (const MapControlFailure& failure) {
        return showFailure(failure);
    }
    return Status::ok;
}

Status DSMapXControl::renderLegend(long height, const RDMapStyle& style, MapPictures& pictures)
{
    if (!m_theme || height <= 0)
        return Status::notSupported;
    try {
        printLegend(height, style, pictures);
    } catch (const MapControlFailure& failure) {
        return showFailure(failure);
    }
    return Status::ok;
}

void DSMapXControl::printMap(long width, long height, MapPictures& pictures)
{
    if (pictures.showsLegend)
        width -= static_cast<long>(width * pictures.legendShare);
    // The theme's own legend is drawn apart, beside the map.
    m_theme.object(MapThemeId::legend).put(MapLegendId::shown, Variant(false));
    width = toHundredths(width);
    height = toHundredths(height);
    // One side grows to the map's own proportions; none shrinks.
    const double aspect = pictures.mapAspectRatio;
    if (height > 0 && aspect <= static_cast<double>(width / height))
        height = static_cast<long>(width / aspect);
    else
        width = static_cast<long>(height * aspect);
    pictures.map =
        printToMetafile(m_control, MapControlId::print, width * mapRenderScale, height * mapRenderScale, true);
    pictures.view = {m_control.number(MapControlId::zoom), m_control.number(MapControlId::centreX),
                     m_control.number(MapControlId::centreY)};
}

void DSMapXControl::setFontsForLanguage()
{
    if (PRIMARYLANGID(m_userLanguage) != LANG_JAPANESE)
        return;
    const Variant face{std::wstring_view(japaneseFace)};
    const MapDispatch legend = m_theme.object(MapThemeId::legend);
    for (DISPID part = MapLegendId::firstTextPart; part <= MapLegendId::lastTextPart; ++part)
        legend.object(part).object(MapLegendId::textPartFont).put(MapFontId::name, face);
    const MapDispatch layers = m_control.object(MapControlId::layers);
    for (long layer = 1, count = layers.whole(MapLayersId::count); layer <= count; ++layer)
        layers.object(MapLayersId::item, {Variant(layer)})
            .object(MapLayerId::labels)
            .object(MapLabelId::font)
            .put(MapFontId::name, face);
    m_control.object(MapControlId::title).object(MapTitleId::font).put(MapFontId::name, face);
}

void DSMapXControl::printLegend(long height, const RDMapStyle& style, MapPictures& pictures)
{
    pictures.legend.reset();
    const MapLook& look = style.look();
    if (!pictures.showsLegend)
        return;
    const MapDispatch legend = m_theme.object(MapThemeId::legend);
    if (look.customTitles) {
        legend.put(MapLegendId::title, Variant(std::wstring_view(look.legendTitle)));
        legend.put(MapLegendId::subtitle, Variant(std::wstring_view(look.legendSubtitle)));
    }
    switch (look.legendKind) {
    case 0:
        legend.put(MapLegendId::shown, Variant(true));
        legend.put(MapLegendId::compact, Variant(false));
        break;
    case 1:
        legend.put(MapLegendId::shown, Variant(true));
        legend.put(MapLegendId::compact, Variant(true));
        break;
    case 2: legend.put(MapLegendId::shown, Variant(false)); break;
    default: return; // a legend of a kind the control does not know is left out
    }
    const double legendWidth = legend.number(MapLegendId::width);
    const double legendHeight = legend.number(MapLegendId::height);
    pictures.legendAspectRatio = legendWidth > 0 && legendHeight > 0 ? legendWidth / legendHeight : 1.0;
    const long printedHeight = toHundredths(height);
    const auto printedWidth = static_cast<long>(printedHeight * pictures.legendAspectRatio);

    // Pie and bar themes print their legends' samples small, and put their sizes back afterwards.
    const auto type = static_cast<MapThemeType>(m_theme.whole(MapThemeId::type));
    const bool charted = type == MapThemeType::pieChart || type == MapThemeType::barChart;
    const MapDispatch properties = m_theme.object(MapThemeId::properties);
    const double savedSize = charted ? properties.number(MapThemePropertyId::sizeFactor) : 0;
    const double savedHeight =
        type == MapThemeType::barChart ? properties.number(MapThemePropertyId::barHeightFactor) : 0;
    if (charted) {
        properties.put(MapThemePropertyId::sizeFactor, Variant(legendSampleFactor));
        // The title, the subtitle and the entries, in points.
        const std::array<double, 3> points =
            type == MapThemeType::pieChart ? std::array{13.2, 12.2, 12.2} : std::array{12.0, 10.2, 10.2};
        for (std::size_t part = 0; part < points.size(); ++part) {
            CY size{}; // in ten-thousandths of a point
            size.int64 = std::llround(points[part] * 10000);
            legend.object(chartedLegendParts[part])
                .object(MapLegendId::textPartFont)
                .put(MapFontId::size, Variant(size));
        }
    }
    if (type == MapThemeType::barChart)
        properties.put(MapThemePropertyId::barHeightFactor, Variant(legendSampleFactor));
    pictures.legend = printToMetafile(legend, MapLegendId::print, printedWidth, printedHeight);
    if (charted)
        properties.put(MapThemePropertyId::sizeFactor, Variant(savedSize));
    if (type == MapThemeType::barChart)
        properties.put(MapThemePropertyId::barHeightFactor, Variant(savedHeight));
}

} // namespace zentyr
