/*
 * Holds what one map instance needs to be drawn: its layers, the map and legend pictures, a style
 * of its own if it has one, the view and the name lists. It is saved in two forms, as report
 * records and as a flat archive; both readers gather the fields in locals and end in takeStored.
 * The nested Interface offers the state to COM clients and converts logical to device units before
 * it calls the geometry helpers. Its FitToFrame remembers the frame that GetViewRatios later
 * divides by, so a client fits the map first and asks for the ratios afterwards.
 */
#include "grids/DSMapInstance.h"

#include "grids/DSChartInstance.h"
#include "grids/ObjectInstanceRecords.h"
#include "grids/ReportKeyPlaces.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/RDValueGridDefinitionBase.h"
#include "model/map/RDMapDefinition.h"
#include "model/map/RDMapObject.h"
#include "model/map/RDMapStyle.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"

#include <algorithm>
#include <cmath>

namespace zentyr {

namespace {

// The size comes from the metafile's own header; a null or unreadable picture counts as 0 bytes.
std::uint64_t pictureBytes(HENHMETAFILE picture)
{
    ENHMETAHEADER header{};
    if (!picture || GetEnhMetaFileHeader(picture, sizeof(header), &header) == 0)
        return 0;
    return header.nBytes;
}

/// Converts points from the context's logical units to its device units; without a context they stay.
void toDevice(HDC dc, POINT* points, int count)
{
    if (dc)
        LPtoDP(dc, points, count);
}

// Converts two opposite corners, which may change places: in a mapping mode whose y axis points
// up, such as MM_LOMETRIC, a bottom of 100 lands above a top of 0. Callers that need ordered edges
// pass the result through normalised.
RECT toDevice(HDC dc, const RECT& rect)
{
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    toDevice(dc, corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// Puts the edges in ascending order: left 10, top 50, right 4, bottom 20 becomes 4, 20, 10, 50.
RECT normalised(const RECT& rect)
{
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
            std::max(rect.top, rect.bottom)};
}

// Takes over the picture and frees the one held before. The test matters when the same handle is
// set again: a reset would delete the metafile that the slot goes on holding.
void replacePicture(EnhancedMetafileHandle& slot, HENHMETAFILE picture)
{
    if (slot.get() != picture)
        slot.reset(picture);
}

/// Asked of an instance's interface, it answers the instance itself, without a reference; any other object refuses it.
// {6B0E93A2-47D1-4C8F-9E35-1A7C2D84F051}
constexpr GUID IID_DSMapInstanceObject = {0x6b0e93a2, 0x47d1, 0x4c8f, {0x9e, 0x35, 0x1a, 0x7c, 0x2d, 0x84, 0xf0, 0x51}};

} // namespace

// Null for a null interface and for an object that isn't a map instance. The pointer carries no
// reference, so the caller must not release it and must not use it beyond the life of the
// interface's object.
DSMapInstance* DSMapInstance::fromInterface(IUnknown* side)
{
    void* instance = nullptr;
    if (!side || FAILED(side->QueryInterface(IID_DSMapInstanceObject, &instance)))
        return nullptr;
    return static_cast<DSMapInstance*>(instance);
}

DSMapInstance::DSMapInstance(DSObjectInstanceKey key) : DSStoredAnalysisInstance(std::move(key)) {}

DSMapInstance::~DSMapInstance()
{
    releaseDrawing();
}

void DSMapInstance::setMapPicture(HENHMETAFILE picture)
{
    // The pictures are made on first use, so an instance that was never drawn has none.
    if (!m_pictures)
        m_pictures = std::make_shared<MapPictures>();
    replacePicture(m_pictures->map, picture);
}

// Other members mean another slice, so the old slice's drawing is dropped first; it stays dropped
// even if the selection then fails.
Status DSMapInstance::selectAxisMembers(IOlapDimension& dimension, const RDOlapGridFieldEntry& entry,
                                        RDOlapGridObject& grid, DSRecordWindow& window)
{
    forgetSliceDrawing();
    return DSStoredAnalysisInstance::selectAxisMembers(dimension, entry, grid, window);
}

// Drops the layers, the dataset name and the map picture but leaves the legend picture. The shared
// pictures are marked stale instead of being let go, so another holder of them sees the mark too.
void DSMapInstance::forgetSliceDrawing()
{
    m_geoset.removeAllLayers();
    m_datasetName.clear();
    if (m_pictures) {
        replacePicture(m_pictures->map, nullptr);
        m_pictures->stale = true;
    }
}

void DSMapInstance::setLegendPicture(HENHMETAFILE picture)
{
    if (!m_pictures)
        m_pictures = std::make_shared<MapPictures>();
    replacePicture(m_pictures->legend, picture);
}

// Counts the two metafiles alone, not the layers, names or style.
std::uint64_t DSMapInstance::getMemorySize() const
{
    return pictureBytes(getMapPicture()) + pictureBytes(getLegendPicture());
}

// Gives up this instance's share of the pictures; they are freed once no other holder is left.
void DSMapInstance::releaseDrawing()
{
    m_pictures.reset();
}

// The part of the width left to the map itself: with a legend share of 0.25 it is 0.75 while the
// style shows the legend, and 1.0 when it doesn't.
double DSMapInstance::getLegendFactor(const RDMapStyle& styleInUse) const
{
    return styleInUse.look().showLegend != 0 ? 1.0 - m_legendShare : 1.0;
}

// The instance's own style goes before the one of its report object. Null when neither is there,
// so callers must test the result.
RDMapStyle* DSMapInstance::getMapStyle() const
{
    if (RDMapStyle* own = getOwnStyle())
        return own;
    const RDReportObject* object = getKey().getObject();
    const RDAnalysisObject* map = object ? object->asAnalysis() : nullptr;
    return map ? map->getMapStyle() : nullptr;
}

MapFrameFit DSMapInstance::fitToFrame(const RECT& source, const RECT& target, const RDMapStyle& styleInUse) const
{
    return fitToFrame(source, target, getLegendFactor(styleInUse));
}

// Takes the larger of the two scales, so the map fills the frame both ways and may reach beyond it
// one way. A source of 400 by 200 with a factor of 0.75 has a map width of 300; for a target of
// 150 by 150 the scales are 0.5 and 0.75. The result is 0.75, which makes the map 225 by 150,
// around the centre 75, 75.
MapFrameFit DSMapInstance::fitToFrame(const RECT& source, const RECT& target, double legendFactor)
{
    // A map is never drawn smaller than this, however small its frame.
    constexpr double smallestScale = 0.05;
    const RECT from = normalised(source);
    const RECT to = normalised(target);
    // Cut to whole units: a width of 401 with a factor of 0.75 gives 300, not 300.75.
    const double mapWidth = std::trunc((from.right - from.left) * legendFactor);
    const double height = from.bottom - from.top;
    // An empty source side gives 0 instead of a division by zero; the other side or the smallest
    // scale then decides.
    const double byWidth = mapWidth > 0 ? (to.right - to.left) / mapWidth : 0;
    const double byHeight = height > 0 ? (to.bottom - to.top) / height : 0;
    MapFrameFit fit;
    fit.scale = std::max({byWidth, byHeight, smallestScale});
    fit.centre = {(to.left + to.right) / 2, (to.top + to.bottom) / 2};
    return fit;
}

// Measured from the upper left corner of the ordered frame: point 30, 40 in a frame from 100, 100
// to 10, 10 gives 20, 30. Nothing is clamped, so a point to the left of the frame or above it
// gives negative values.
POINT DSMapInstance::offsetInFrame(POINT point, const RECT& frame)
{
    const RECT from = normalised(frame);
    return {point.x - from.left, point.y - from.top};
}

// True for a map grid that has only "in" groups, or whose object's definition is of the OLAP kind.
// False without a grid or with a grid of another type, as the cast then gives null.
bool DSMapInstance::isFixedRegionMap() const
{
    const auto* grid = dynamic_cast<const DSMapValueGrid*>(getValueGrid().get());
    if (!grid)
        return false;
    if (grid->hasOnlyInGroups())
        return true;
    const RDAnalysisObject* object = grid->getAnalysisObject();
    const RDValueGridDefinitionBase* definition = object ? object->getValueGridDefinition() : nullptr;
    return definition && definition->getKind() == ValueGridKind::olap;
}

// What a reader gathers before the instance is changed. The defaults count where a shorter map
// record ends early: the name lists stay empty and both ratios stay 1.0.
struct DSMapInstance::StoredFields
{
    double legendShare = 0.25;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    bool hasStyle = false;
    std::vector<std::wstring> sources;
    std::vector<std::wstring> replacements;
    double ratioX = 1.0;
    double ratioY = 1.0;
};

// The shared last step of both readers. A null style is passed on as well, so data saved without a
// style takes away the one that the instance had.
void DSMapInstance::takeStored(StoredFields&& fields, DSGeoset&& geoset, std::unique_ptr<RDMapStyle> style)
{
    m_geoset = std::move(geoset);
    setOwnStyle(std::move(style));
    setView(fields.legendShare, POINT{fields.originX, fields.originY}, fields.ratioX, fields.ratioY);
    setNameReplacements(std::move(fields.sources), std::move(fields.replacements));
    setStored(true);
}

void DSMapInstance::setView(double legendShare, POINT origin, double ratioX, double ratioY)
{
    m_legendShare = legendShare;
    m_viewOrigin = origin;
    m_viewRatioX = ratioX;
    m_viewRatioY = ratioY;
}

void DSMapInstance::setNameReplacements(std::vector<std::wstring> sources, std::vector<std::wstring> replacements)
{
    m_sourceNames = std::move(sources);
    m_replacementNames = std::move(replacements);
}

// The order here is the file format and has to match readRecords step for step. The map record is
// closed before the geoset, the optional style and the key write their own records behind it.
Status DSMapInstance::writeRecords(CSRecordStream& stream, const ReportKeyPlaces& places) const
{
    RETURN_IF_ERROR(stream.beginRecord(InstanceRecord::map));
    RETURN_IF_ERROR(stream.writeDouble(m_legendShare));
    // The cast keeps the bits of a negative origin: -5 is written as 4294967291 and is -5 again in
    // the signed field of the reader.
    RETURN_IF_ERROR(stream.writeLong(static_cast<std::uint32_t>(m_viewOrigin.x)));
    RETURN_IF_ERROR(stream.writeLong(static_cast<std::uint32_t>(m_viewOrigin.y)));
    // Tells the reader whether style records follow the geoset. Without it the reader couldn't
    // know if the next record is the style or the key.
    RETURN_IF_ERROR(stream.writeWord(getOwnStyle() ? 1 : 0));
    RETURN_IF_ERROR(writeTextList(stream, m_sourceNames));
    RETURN_IF_ERROR(writeTextList(stream, m_replacementNames));
    RETURN_IF_ERROR(stream.writeDouble(m_viewRatioX));
    RETURN_IF_ERROR(stream.writeDouble(m_viewRatioY));
    RETURN_IF_ERROR(stream.endRecord());
    RETURN_IF_ERROR(m_geoset.writeRecords(stream));
    if (const RDMapStyle* own = getOwnStyle())
        RETURN_IF_ERROR(own->writeRecords(stream));
    RETURN_IF_ERROR(writeObjectInstanceKey(stream, getKey(), places));
    RETURN_IF_ERROR(stream.beginRecord(InstanceRecord::mapEnd));
    return stream.endRecord();
}

Status DSMapInstance::readRecords(CSRecordStream& stream, const ReportKeyPlaces& places)
{
    StoredFields fields;
    std::uint16_t hasStyle = 0;
    RETURN_IF_ERROR(stream.openRecord(InstanceRecord::map));
    RETURN_IF_ERROR(stream.readDouble(fields.legendShare));
    RETURN_IF_ERROR(stream.readLong(fields.originX));
    RETURN_IF_ERROR(stream.readLong(fields.originY));
    RETURN_IF_ERROR(stream.readWord(hasStyle));
    fields.hasStyle = hasStyle != 0;
    // The map record may end here or after the lists. Both lists are read together or not at all,
    // and the same holds for the two ratios, so new fields can go only at the end and need a test
    // like this one.
    if (stream.moreInRecord() > 0) {
        RETURN_IF_ERROR(readTextList(stream, fields.sources));
        RETURN_IF_ERROR(readTextList(stream, fields.replacements));
    }
    if (stream.moreInRecord() > 0) {
        RETURN_IF_ERROR(stream.readDouble(fields.ratioX));
        RETURN_IF_ERROR(stream.readDouble(fields.ratioY));
    }
    RETURN_IF_ERROR(stream.closeRecord());

    // The layers and the style stay in locals until the end record was read, so an error on the
    // way leaves the instance's present drawing state alone.
    DSGeoset geoset;
    RETURN_IF_ERROR(geoset.readRecords(stream));
    std::unique_ptr<RDMapStyle> style;
    if (fields.hasStyle)
        RETURN_IF_ERROR(RDMapStyle::readStyleFromRecords(stream, style));
    // The key is read straight into the instance, not through StoredFields, and comes after the
    // style, as writeRecords puts it.
    RETURN_IF_ERROR(readObjectInstanceKey(stream, places, key()));
    RETURN_IF_ERROR(stream.readRecord(InstanceRecord::mapEnd));
    takeStored(std::move(fields), std::move(geoset), std::move(style));
    return Status::ok;
}

// A plain run of values without record headers, with the key first instead of near the end. A
// reader can't tell a missing value from the next one, so a change here needs the same change in
// readArchive.
Status DSMapInstance::writeArchive(CSArchive& archive) const
{
    RETURN_IF_ERROR(writeObjectInstanceKey(archive, getKey()));
    RETURN_IF_ERROR(archive.writeDouble(m_legendShare));
    RETURN_IF_ERROR(archive.writeLong(m_viewOrigin.x));
    RETURN_IF_ERROR(archive.writeLong(m_viewOrigin.y));
    RETURN_IF_ERROR(archive.writeShort(getOwnStyle() ? 1 : 0));
    RETURN_IF_ERROR(writeTextList(archive, m_sourceNames));
    RETURN_IF_ERROR(writeTextList(archive, m_replacementNames));
    RETURN_IF_ERROR(archive.writeDouble(m_viewRatioX));
    RETURN_IF_ERROR(archive.writeDouble(m_viewRatioY));
    RETURN_IF_ERROR(m_geoset.storeToArchive(archive));
    return getOwnStyle() ? getOwnStyle()->storeToArchive(archive) : Status::ok;
}

// Unlike readRecords it treats no field as optional: the lists and ratios must be there, and the
// first failed read ends the load before takeStored.
Status DSMapInstance::readArchive(CSArchive& archive, RDReportObject& object, const ReportKeyPlaces& places)
{
    RETURN_IF_ERROR(readObjectInstanceKey(archive, object, places, key()));
    StoredFields fields;
    std::int16_t hasStyle = 0;
    RETURN_IF_ERROR(archive.readDouble(fields.legendShare));
    RETURN_IF_ERROR(archive.readLong(fields.originX));
    RETURN_IF_ERROR(archive.readLong(fields.originY));
    RETURN_IF_ERROR(archive.readShort(hasStyle));
    fields.hasStyle = hasStyle != 0;
    RETURN_IF_ERROR(readTextList(archive, fields.sources));
    RETURN_IF_ERROR(readTextList(archive, fields.replacements));
    RETURN_IF_ERROR(archive.readDouble(fields.ratioX));
    RETURN_IF_ERROR(archive.readDouble(fields.ratioY));
    DSGeoset geoset;
    RETURN_IF_ERROR(geoset.loadFromArchive(archive));
    std::unique_ptr<RDMapStyle> style;
    if (fields.hasStyle) {
        style = std::make_unique<RDMapStyle>();
        RETURN_IF_ERROR(style->loadFromArchive(archive));
    }
    takeStored(std::move(fields), std::move(geoset), std::move(style));
    return Status::ok;
}

// The interface

HRESULT DSMapInstance::Interface::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_INVALIDARG;
    // Answers with the instance itself and adds no reference, against the usual COM rule.
    // fromInterface relies on both, as it casts the pointer straight back to a DSMapInstance.
    if (IsEqualIID(iid, IID_DSMapInstanceObject)) {
        *out = &m_instance;
        return S_OK;
    }
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDSMapInstance)) {
        *out = static_cast<IDSMapInstance*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

// Compares bare addresses, so the caller has to pass the very pointer that QueryInterface gives
// for IDSMapInstance or IUnknown.
HRESULT DSMapInstance::Interface::IsInstance(void* pointer, BOOL* result)
{
    if (!result)
        return E_POINTER;
    *result = pointer == static_cast<IDSMapInstance*>(this) ? TRUE : FALSE;
    return S_OK;
}

// Without a grid the answer is null with S_OK, so a client must test the pointer as well. A grid
// that is given comes with a reference that the client releases.
HRESULT DSMapInstance::Interface::GetValueGrid(IDSGridValues** grid)
{
    if (!grid)
        return E_POINTER;
    *grid = m_instance.getValueGrid() ? m_instance.getValueGrid()->handOutInterface() : nullptr;
    if (*grid)
        (*grid)->AddRef();
    return S_OK;
}

HRESULT DSMapInstance::Interface::GetMapStyle(IMapStyle** style)
{
    if (!style)
        return E_POINTER;
    // May be the report object's style, shared by instances without one of their own, so a change
    // made through it can show in those too.
    RDMapStyle* inUse = m_instance.getMapStyle();
    *style = inUse ? inUse->getStyleInterface() : nullptr;
    if (*style)
        (*style)->AddRef();
    return S_OK;
}

// 1.0 until the instance has pictures.
HRESULT DSMapInstance::Interface::GetMapAspectRatio(double* ratio)
{
    if (!ratio)
        return E_POINTER;
    *ratio = m_instance.getPictures() ? m_instance.getPictures()->mapAspectRatio : 1.0;
    return S_OK;
}

HRESULT DSMapInstance::Interface::GetLegendShare(double* share)
{
    if (!share)
        return E_POINTER;
    *share = m_instance.getLegendShare();
    return S_OK;
}

HRESULT DSMapInstance::Interface::GetDatasetName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    // The length is passed along, so an empty name gives an empty string and not null; null means
    // that memory ran out. The client frees the string.
    const std::wstring& text = m_instance.getDatasetName();
    *name = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT DSMapInstance::Interface::GetLayerFlags(short* flags)
{
    if (!flags)
        return E_POINTER;
    *flags = m_instance.getLayerFlags();
    return S_OK;
}

HRESULT DSMapInstance::Interface::GetListCount(long* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<long>(m_instance.getCandidateLayers().size());
    return S_OK;
}

HRESULT DSMapInstance::Interface::GetLegendFactor(double* factor)
{
    if (!factor)
        return E_POINTER;
    // Without a style there is no legend to make room for, so the map gets the whole width.
    const RDMapStyle* style = m_instance.getMapStyle();
    *factor = style ? m_instance.getLegendFactor(*style) : 1.0;
    return S_OK;
}

HRESULT DSMapInstance::Interface::GetDisplayMode(short* mode)
{
    if (!mode)
        return E_POINTER;
    *mode = m_instance.getDisplayMode();
    return S_OK;
}

HRESULT DSMapInstance::Interface::GetZoomValue(double* zoom)
{
    if (!zoom)
        return E_POINTER;
    *zoom = m_instance.getZoomValue();
    return S_OK;
}

// The zoom kept in the geoset, while GetZoomValue asks the instance for its own.
HRESULT DSMapInstance::Interface::GetGeosetValue(double* value)
{
    if (!value)
        return E_POINTER;
    *value = m_instance.geoset().zoom;
    return S_OK;
}

HRESULT DSMapInstance::Interface::OffsetInFrame(HDC dc, const RECT* frame, POINT point, POINT* result)
{
    if (!frame || !result)
        return E_POINTER;
    // Point and frame go through the same context, so their difference is in device units. The
    // point is a copy, and the client's own stays as it was.
    toDevice(dc, &point, 1);
    *result = offsetInFrame(point, toDevice(dc, *frame));
    return S_OK;
}

HRESULT DSMapInstance::Interface::FitToFrame(HDC dc, const RECT* source, const RECT* target, double* scale,
                                             POINT* centre)
{
    if (!source || !target || !scale || !centre)
        return E_POINTER;
    // Ordered before it is stored, so the width and height that GetViewRatios takes from it are
    // not negative.
    const RECT frame = normalised(toDevice(dc, *target));
    const RDMapStyle* style = m_instance.getMapStyle();
    const MapFrameFit fit = fitToFrame(toDevice(dc, *source), frame, style ? m_instance.getLegendFactor(*style) : 1.0);
    // A lasting effect of the call: GetViewRatios divides by this frame until the next fit
    // replaces it.
    m_instance.setFrameRect(frame);
    *scale = fit.scale;
    *centre = fit.centre;
    return S_OK;
}

HRESULT DSMapInstance::Interface::IsFixedRegionMap(BOOL* result)
{
    if (!result)
        return E_POINTER;
    *result = m_instance.isFixedRegionMap() ? TRUE : FALSE;
    return S_OK;
}

// How far the geoset's centre lies from the view origin, as a share of the frame last fitted: a
// centre x of 250, an origin of 50 and a width of 400 give 0.5. Each axis falls back to its kept
// ratio by itself, so a frame with a width but no height still gives a computed x.
HRESULT DSMapInstance::Interface::GetViewRatios(double* x, double* y)
{
    if (!x || !y)
        return E_POINTER;
    const RECT& frame = m_instance.getFrameRect();
    const DSGeoset& geoset = m_instance.geoset();
    const POINT origin = m_instance.getViewOrigin();
    const double width = frame.right - frame.left;
    const double height = frame.bottom - frame.top;
    // Before the map was fitted into a frame there is nothing to share out: the ratios that the view keeps.
    *x = width != 0 ? (static_cast<double>(geoset.centreX) - origin.x) / width : m_instance.getViewRatioX();
    *y = height != 0 ? (static_cast<double>(geoset.centreY) - origin.y) / height : m_instance.getViewRatioY();
    return S_OK;
}

} // namespace zentyr
