/*
 * Copies map state between the control's automation objects and the plain fields of a geoset.
 * gatherLayers walks the control's layers and has storeLayerSettings fill one record for each;
 * applyLayerSettings writes part of such a record back. readCoordSys and newCoordSys are a similar
 * pair for the coordinate system. Some values are narrowed on the way in, so a round trip can lose
 * fractions, and a refused control call leaves as MapControlFailure with whatever was copied
 * before it still in place.
 */
#include "charts/map/MapGeosetExchange.h"

#include "model/map/DSGeoset.h"
#include "charts/map/MapControlIds.h"

#include <cmath>
#include <limits>

namespace zentyr {
namespace {

/// The size in points that labels are drawn at while a map is gathered or built.
constexpr std::int64_t labelFontPoints = 16;
/// A font's size travels as currency: points in ten-thousandths.
constexpr std::int64_t currencyScale = 10000;

/// A value of the control truncated toward zero, as the geoset keeps it; one beyond the range is held at its end.
std::int32_t truncated(double value)
{
    // NaN and the infinities become 0, while finite values are clamped before the cast, because
    // casting a double outside the target's range is undefined. So 3e9 gives 2147483647 and -2.7
    // gives -2.
    if (!std::isfinite(value))
        return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(std::fmax(lowest, std::fmin(highest, value))));
}

std::uint16_t flagOf(const MapDispatch& object, DISPID member)
{
    Variant value = object.value(member);
    if (FAILED(value.changeType(VT_BOOL)))
        throw MapControlFailure{DISP_E_TYPEMISMATCH};
    // VARIANT_TRUE is -1, so the answer is normalised to 1 or 0 instead of being stored as it
    // comes.
    return value.boolVal != VARIANT_FALSE ? 1 : 0;
}

std::uint16_t wordOf(const MapDispatch& object, DISPID member)
{
    // Only the low 16 bits are kept: 65537 becomes 1, and -1 becomes 65535.
    return static_cast<std::uint16_t>(object.whole(member));
}

void setLabelFontSize(const MapDispatch& labels)
{
    CY size{};
    // 16 points travel as 160000, which currency reads as 16.0000.
    size.int64 = labelFontPoints * currencyScale;
    labels.object(MapLabelId::font).put(MapFontId::size, Variant(size));
}

template <std::size_t count>
void readNumbers(const MapDispatch& object, DISPID first, std::array<double, count>& values)
{
    // Relies on the members having consecutive dispatch ids from the first one given; the array's
    // length alone decides how many are read.
    for (std::size_t i = 0; i < count; ++i)
        values[i] = object.number(first + static_cast<DISPID>(i));
}

} // namespace

std::wstring layerFileInControlFolder(const DSMapLayer& layer)
{
    // A drive's letter ends a folder too: "D:World.zml" is of the drive's current folder.
    const std::size_t last = layer.fileSpec.find_last_of(L"\\/:");
    // C:\maps\World.zml gives World.zml; a path that ends in a separator gives an empty name.
    return last == std::wstring::npos ? layer.fileSpec : layer.fileSpec.substr(last + 1);
}

void storeLayerSettings(DSMapLayer& layer, const MapDispatch& controlLayer, const std::wstring& madeLayerName)
{
    using namespace MapLayerId;
    layer.fileSpec = controlLayer.text(file);
    layer.showFlag6 = flagOf(controlLayer, flag6);
    layer.showFlag8 = flagOf(controlLayer, greyedWithData);
    layer.showFlag3 = flagOf(controlLayer, flag3);
    layer.showFlag2 = flagOf(controlLayer, flag2);
    layer.showFlag7 = flagOf(controlLayer, flag7);
    const MapDispatch area = controlLayer.object(MapLayerId::bounds);
    layer.boundsX1 = truncated(area.number(MapRectangleId::x1));
    layer.boundsY1 = truncated(area.number(MapRectangleId::y1));
    layer.boundsX2 = truncated(area.number(MapRectangleId::x2));
    layer.boundsY2 = truncated(area.number(MapRectangleId::y2));
    layer.layerKind = controlLayer.whole(kind);
    layer.layerKind15 = controlLayer.whole(kind15);
    layer.layerValue10 = controlLayer.number(value10);
    layer.layerValue11 = controlLayer.number(value11);
    layer.layerName = controlLayer.text(name);
    // Without the empty test, the default empty madeLayerName would mark a layer without a name as
    // generated.
    layer.generated = !madeLayerName.empty() && layer.layerName == madeLayerName;
    const MapDispatch labels = controlLayer.object(MapLayerId::labels);
    setLabelFontSize(labels);
    layer.labels.labelFlag10 = flagOf(labels, MapLabelId::flag10);
    layer.labels.labelFlag11 = flagOf(labels, MapLabelId::flag11);
    layer.labels.labelValue12 = wordOf(labels, MapLabelId::value12);
    layer.labels.labelFlag3 = flagOf(labels, MapLabelId::flag3);
    layer.labels.labelValue4 = labels.number(MapLabelId::value4);
    layer.labels.labelValue5 = labels.number(MapLabelId::value5);
}

void applyLayerSettings(const DSMapLayer& layer, const MapDispatch& controlLayer)
{
    using namespace MapLayerId;
    // The stored words go out as booleans, so any value but 0 counts as set.
    controlLayer.put(flag6, Variant(layer.showFlag6 != 0));
    controlLayer.put(greyedWithData, Variant(layer.showFlag8 != 0));
    controlLayer.put(flag3, Variant(layer.showFlag3 != 0));
    controlLayer.put(flag2, Variant(layer.showFlag2 != 0));
    controlLayer.put(flag7, Variant(layer.showFlag7 != 0));
    controlLayer.put(value10, Variant(layer.layerValue10));
    controlLayer.put(value11, Variant(layer.layerValue11));
    const MapDispatch labels = controlLayer.object(MapLayerId::labels);
    setLabelFontSize(labels);
    labels.put(MapLabelId::flag10, Variant(layer.labels.labelFlag10 != 0));
    labels.put(MapLabelId::flag11, Variant(layer.labels.labelFlag11 != 0));
    // A word above 32767 goes out negative, and wordOf restores it on the way back: 40000 leaves
    // as -25536, whose low 16 bits are 40000 again.
    labels.put(MapLabelId::value12, Variant(static_cast<short>(layer.labels.labelValue12)));
    labels.put(MapLabelId::flag3, Variant(layer.labels.labelFlag3 != 0));
    labels.put(MapLabelId::value4, Variant(layer.labels.labelValue4));
    labels.put(MapLabelId::value5, Variant(layer.labels.labelValue5));
}

Status gatherLayers(const MapDispatch& control, const std::wstring& themeLayerName, DSGeoset& geoset,
                    const std::wstring& madeLayerName)
{
    // Zoom and centre are refreshed on each call, even when the layers are not.
    geoset.zoom = control.number(MapControlId::zoom);
    geoset.centreX = truncated(control.number(MapControlId::centreX));
    geoset.centreY = truncated(control.number(MapControlId::centreY));
    // Layers already held are left alone, along with mainLayer, so settings stored earlier are not
    // overwritten by the control's current ones.
    if (!geoset.layers().empty())
        return Status::ok;
    const MapDispatch layers = control.object(MapControlId::layers);
    const long count = layers.whole(MapLayersId::count);
    // The control counts its layers from 1 and mainLayer counts from 0, so a theme found at index
    // 3 is stored as 2. When no layer has the theme's name, mainLayer keeps its previous value.
    for (long index = 1; index <= count; ++index) {
        const MapDispatch each = layers.object(MapLayersId::item, {Variant(index)});
        std::unique_ptr<DSMapLayer> layer;
        try {
            layer = std::make_unique<DSMapLayer>();
        } catch (const std::bad_alloc&) {
            // A failed allocation of the record is reported as a status, not thrown; layers added
            // before it stay in the geoset.
            return Status::memoryFull;
        }
        storeLayerSettings(*layer, each, madeLayerName);
        // The name is read before the move below, which empties the pointer.
        if (layer->layerName == themeLayerName)
            geoset.mainLayer = static_cast<std::uint16_t>(index - 1);
        // A layer that is not added goes with its owner.
        static_cast<void>(geoset.addOrReplaceLayer(std::move(layer)));
    }
    return Status::ok;
}

void readCoordSys(const MapDispatch& system, GeosetView& view)
{
    const MapDispatch affine = system.object(MapCoordSysId::affine);
    const MapDispatch datum = system.object(MapCoordSysId::datum);
    const MapDispatch area = system.object(MapCoordSysId::bounds);
    view.csKind = wordOf(system, MapCoordSysId::kind);
    view.datumKind = wordOf(datum, MapDatumId::kind);
    readNumbers(datum, MapDatumId::firstValue, view.datum);
    view.csUnits = wordOf(system, MapCoordSysId::units);
    readNumbers(system, MapCoordSysId::firstParameter, view.cs);
    // Fractions of the bounds are dropped here, so newCoordSys later builds from whole numbers:
    // 12.9 comes back as 12.
    view.boundsX1 = truncated(area.number(MapRectangleId::x1));
    view.boundsY1 = truncated(area.number(MapRectangleId::y1));
    view.boundsX2 = truncated(area.number(MapRectangleId::x2));
    view.boundsY2 = truncated(area.number(MapRectangleId::y2));
    view.affineUnits = wordOf(affine, MapAffineId::units);
    readNumbers(affine, MapAffineId::firstValue, view.affine);
}

MapDispatch newCoordSys(const GeosetView& view)
{
    const auto& af = view.affine;
    // The affine, datum and bounds are made before the system, since its set call takes all three
    // as arguments.
    const MapDispatch affine = MapDispatch::create(MapClassId::affine);
    affine.call(MapAffineId::set, {Variant(static_cast<long>(view.affineUnits)), Variant(af[0]), Variant(af[1]),
                                   Variant(af[2]), Variant(af[3]), Variant(af[4]), Variant(af[5])});
    const auto& dt = view.datum;
    const MapDispatch datum = MapDispatch::create(MapClassId::datum);
    datum.call(MapDatumId::set,
               {Variant(static_cast<long>(view.datumKind)), Variant(dt[0]), Variant(dt[1]), Variant(dt[2]),
                Variant(dt[3]), Variant(dt[4]), Variant(dt[5]), Variant(dt[6]), Variant(dt[7])});
    const MapDispatch bounds = MapDispatch::create(MapClassId::rectangle);
    bounds.call(MapRectangleId::set,
                {Variant(static_cast<double>(view.boundsX1)), Variant(static_cast<double>(view.boundsY1)),
                 Variant(static_cast<double>(view.boundsX2)), Variant(static_cast<double>(view.boundsY2))});
    const auto& cs = view.cs;
    const MapDispatch system = MapDispatch::create(MapClassId::coordSys);
    // Datum, bounds and affine are passed as plain pointers; the local MapDispatch objects hold
    // their references until the call is over. The units go as a double here, whereas the affine's
    // units go as a long.
    system.call(MapCoordSysId::set, {Variant(static_cast<long>(view.csKind)), Variant(datum.get()),
                                     Variant(static_cast<double>(view.csUnits)), Variant(cs[0]), Variant(cs[1]),
                                     Variant(cs[2]), Variant(cs[3]), Variant(cs[4]), Variant(cs[5]), Variant(cs[6]),
                                     Variant(cs[7]), Variant(cs[8]), Variant(bounds.get()), Variant(affine.get())});
    return system;
}

} // namespace zentyr
