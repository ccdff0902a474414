// The instance of a map for one group (or the whole report): the value grid it shows, the pictures of the map and of
// its legend as the map control last drew them (enhanced metafiles, so that pages are drawn again without the
// control), the view the user left it in, its geography (DSGeoset) and, when the user changed this instance apart
// from the others, a map style of its own.
//
// Records: 70 (version 0x701): the legend's share of the width (double); the view's origin x and y (32 each); 1 when
// the instance has its own style, else 0 (16); the source names and the replacement names (a count (16) and the texts
// each; older instances end before them); the view ratios x and y (doubles; older instances end before them, and keep
// 1.0). Then the geoset's records, the own style's records, the key (69) and record 71.
//
// The instance holds its pictures (MapPictures.h), which the pages that show the map share: the map is rendered once
// for the instance and drawn from them until they go. The manager keeps the bytes of all pictures under a bound by
// releasing them; a page that shows them keeps its share.
#pragma once

#include "grids/DSStoredAnalysisInstance.h"
#include "grids/OwnCountInterface.h"
#include "model/map/DSGeoset.h"
#include "model/map/MapPictures.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class RDMapStyle;
struct IDSGridValues;
struct IMapStyle;

/// The identifier of the interface through which the map side reads a map instance.
// {D937CF79-52A0-11D4-AD2B-00D0B72717EF}
inline constexpr GUID IID_IDSMapInstance = {
    0xd937cf79, 0x52a0, 0x11d4, {0xad, 0x2b, 0x00, 0xd0, 0xb7, 0x27, 0x17, 0xef}};

/// The COM-style interface that every map instance carries beside itself. Its count never deletes the instance, which
/// its manager owns. Out pointers that are null fail with E_POINTER.
struct IDSMapInstance : public IUnknown
{
    /// TRUE when `pointer` is this interface.
    virtual HRESULT STDMETHODCALLTYPE IsInstance(void* pointer, BOOL* result) = 0;
    /// The grid's values with a reference, or null without a grid.
    virtual HRESULT STDMETHODCALLTYPE GetValueGrid(IDSGridValues** grid) = 0;
    /// The style in use, its own else its map's, with a reference; null without either.
    virtual HRESULT STDMETHODCALLTYPE GetMapStyle(IMapStyle** style) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMapAspectRatio(double* ratio) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLegendShare(double* share) = 0;
    /// A new string, which the caller frees.
    virtual HRESULT STDMETHODCALLTYPE GetDatasetName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLayerFlags(short* flags) = 0;
    /// How many layers the control offered the map's data when it bound them.
    virtual HRESULT STDMETHODCALLTYPE GetListCount(long* count) = 0;
    /// The map's share of the width in the style in use; 1 without a style.
    virtual HRESULT STDMETHODCALLTYPE GetLegendFactor(double* factor) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDisplayMode(short* mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetZoomValue(double* zoom) = 0;
    /// The zoom that the geography remembers.
    virtual HRESULT STDMETHODCALLTYPE GetGeosetValue(double* value) = 0;
    /// A point of a frame, both in the context's logical units, from the frame's top left corner in device units.
    virtual HRESULT STDMETHODCALLTYPE OffsetInFrame(HDC dc, const RECT* frame, POINT point, POINT* result) = 0;
    /// Fits a picture of `source` into `target`, both in the context's logical units, in its device units; the
    /// target becomes the frame that the map was fitted into.
    virtual HRESULT STDMETHODCALLTYPE FitToFrame(HDC dc, const RECT* source, const RECT* target, double* scale,
                                                 POINT* centre) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsFixedRegionMap(BOOL* result) = 0;
    /// Where the geography's centre lies from the view's origin, as shares of the frame's width and height.
    virtual HRESULT STDMETHODCALLTYPE GetViewRatios(double* x, double* y) = 0;
};

/// How a picture is fitted into a frame: its scale and the point it is centred on.
struct MapFrameFit
{
    double scale = 1.0;
    POINT centre{0, 0};
};

class DSMapInstance final : public DSStoredAnalysisInstance<RDMapStyle>
{
public:
    explicit DSMapInstance(DSObjectInstanceKey key = {});
    ~DSMapInstance() override;

    /// The pictures as the map drawer last rendered them; null before, and once released.
    const std::shared_ptr<MapPictures>& getPictures() const { return m_pictures; }
    void setPictures(std::shared_ptr<MapPictures> pictures) { m_pictures = std::move(pictures); }
    HENHMETAFILE getMapPicture() const { return m_pictures ? m_pictures->map.get() : nullptr; }
    HENHMETAFILE getLegendPicture() const { return m_pictures ? m_pictures->legend.get() : nullptr; }
    /// Takes the picture, deleting the one before.
    void setMapPicture(HENHMETAFILE picture);
    void setLegendPicture(HENHMETAFILE picture);
    /// What the headers of both pictures give as their sizes.
    std::uint64_t getMemorySize() const override;
    void releaseDrawing() override;

    DSGeoset& geoset() { return m_geoset; }
    const DSGeoset& geoset() const { return m_geoset; }
    double getLegendShare() const { return m_legendShare; }
    POINT getViewOrigin() const { return m_viewOrigin; }
    double getViewRatioX() const { return m_viewRatioX; }
    double getViewRatioY() const { return m_viewRatioY; }
    /// The names of the regions that the user's data gave, and what the map shows for each.
    const std::vector<std::wstring>& getSourceNames() const { return m_sourceNames; }
    const std::vector<std::wstring>& getReplacementNames() const { return m_replacementNames; }
    void setView(double legendShare, POINT origin, double ratioX, double ratioY);
    /// The style that the map is drawn in: its own, else its map's; none without either.
    RDMapStyle* getMapStyle() const;
    /// The name under which the map side hands the instance's data to the control.
    const std::wstring& getDatasetName() const { return m_datasetName; }
    void setDatasetName(std::wstring name) { m_datasetName = std::move(name); }
    std::int16_t getDisplayMode() const { return m_displayMode; }
    void setDisplayMode(std::int16_t mode) { m_displayMode = mode; }
    std::int16_t getLayerFlags() const { return m_layerFlags; }
    void setLayerFlags(std::int16_t flags) { m_layerFlags = flags; }
    double getZoomValue() const { return m_zoomValue; }
    void setZoomValue(double zoom) { m_zoomValue = zoom; }
    /// The frame that the map was last fitted into; empty before.
    const RECT& getFrameRect() const { return m_frameRect; }
    void setFrameRect(const RECT& frame) { m_frameRect = frame; }
    /// How much larger than the style asks the charts of a pie or bar theme are drawn, as the last zoom left them:
    /// the first scales pies and bars, the second the bars' height; both 1 until a zoom; not stored.
    double getSizeScale() const { return m_sizeScale; }
    double getBarHeightScale() const { return m_barHeightScale; }
    void setSizeScales(double size, double barHeight)
    {
        m_sizeScale = size;
        m_barHeightScale = barHeight;
    }
    /// Whether the map was last built of regions that it combined, a grid of two levels' first; not stored.
    bool isCombined() const { return m_combined; }
    void setCombined(bool combined) { m_combined = combined; }
    /// The layers that the control offered the data when the map was bound, in its order; not stored.
    const std::vector<std::wstring>& getCandidateLayers() const { return m_candidateLayers; }
    void setCandidateLayers(std::vector<std::wstring> layers) { m_candidateLayers = std::move(layers); }
    /// The interface for the map side.
    IDSMapInstance* getInterface() { return &m_interface; }
    /// The instance that carries an interface; none for one that no map instance carries.
    static DSMapInstance* fromInterface(IUnknown* side);

    /// The share of the width that the map takes in the style in use: what the legend beside it leaves, or all.
    double getLegendFactor(const RDMapStyle& styleInUse) const;
    /// Fits a picture of `source` into `target`: the scale is the larger of the two sides' ratios, the source's width
    /// first cut to the map's share, and never below a twentieth; the centre is the target's middle.
    MapFrameFit fitToFrame(const RECT& source, const RECT& target, const RDMapStyle& styleInUse) const;
    /// The same with the map's share of the width given.
    static MapFrameFit fitToFrame(const RECT& source, const RECT& target, double legendFactor);
    /// A point of a frame taken from the frame's top left corner.
    static POINT offsetInFrame(POINT point, const RECT& frame);
    /// Whether the map's regions are fixed: a grid of named groups that list their regions, or an OLAP cube's.
    bool isFixedRegionMap() const;
    void setNameReplacements(std::vector<std::wstring> sources, std::vector<std::wstring> replacements);
    /// The names of the data that matched no region when the map was last built, and whether their count disagreed
    /// with the regions that the data set holds; neither is stored.
    const std::vector<std::wstring>& getMismatchNames() const { return m_mismatchNames; }
    bool hasMismatch() const { return m_mismatch; }
    void setMismatches(std::vector<std::wstring> names, bool mismatch)
    {
        m_mismatchNames = std::move(names);
        m_mismatch = mismatch;
    }

    /// For a new slice of the cube, before the slice is taken: the map forgets its geography's layers, its data
    /// set's name and its map picture, and is drawn anew.
    Status selectAxisMembers(IOlapDimension& dimension, const RDOlapGridFieldEntry& entry, RDOlapGridObject& grid,
                             DSRecordWindow& window) override;
    /// What a new slice makes it forget.
    void forgetSliceDrawing();

    Status writeRecords(CSRecordStream& stream, const ReportKeyPlaces& places) const override;
    Status readRecords(CSRecordStream& stream, const ReportKeyPlaces& places) override;
    /// The key's archive form; the legend's share; the view's origin; 1 when it has its own style (16); the two name
    /// lists; the view ratios; the geoset's archive form; the own style's.
    Status writeArchive(CSArchive& archive) const override;
    Status readArchive(CSArchive& archive, RDReportObject& object, const ReportKeyPlaces& places) override;

private:
    /// What either stored form gives, before the instance takes it.
    struct StoredFields;
    /// Takes what was read whole, once every part of the stored form has been read; the instance is then stored.
    void takeStored(StoredFields&& fields, DSGeoset&& geoset, std::unique_ptr<RDMapStyle> style);

    class Interface final : public OwnCountInterface<IDSMapInstance>
    {
    public:
        explicit Interface(DSMapInstance& instance) : m_instance(instance) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
        HRESULT STDMETHODCALLTYPE IsInstance(void* pointer, BOOL* result) override;
        HRESULT STDMETHODCALLTYPE GetValueGrid(IDSGridValues** grid) override;
        HRESULT STDMETHODCALLTYPE GetMapStyle(IMapStyle** style) override;
        HRESULT STDMETHODCALLTYPE GetMapAspectRatio(double* ratio) override;
        HRESULT STDMETHODCALLTYPE GetLegendShare(double* share) override;
        HRESULT STDMETHODCALLTYPE GetDatasetName(BSTR* name) override;
        HRESULT STDMETHODCALLTYPE GetLayerFlags(short* flags) override;
        HRESULT STDMETHODCALLTYPE GetListCount(long* count) override;
        HRESULT STDMETHODCALLTYPE GetLegendFactor(double* factor) override;
        HRESULT STDMETHODCALLTYPE GetDisplayMode(short* mode) override;
        HRESULT STDMETHODCALLTYPE GetZoomValue(double* zoom) override;
        HRESULT STDMETHODCALLTYPE GetGeosetValue(double* value) override;
        HRESULT STDMETHODCALLTYPE OffsetInFrame(HDC dc, const RECT* frame, POINT point, POINT* result) override;
        HRESULT STDMETHODCALLTYPE FitToFrame(HDC dc, const RECT* source, const RECT* target, double* scale,
                                             POINT* centre) override;
        HRESULT STDMETHODCALLTYPE IsFixedRegionMap(BOOL* result) override;
        HRESULT STDMETHODCALLTYPE GetViewRatios(double* x, double* y) override;

    private:
        DSMapInstance& m_instance;
    };

    std::shared_ptr<MapPictures> m_pictures;
    RECT m_frameRect{0, 0, 0, 0};
    std::wstring m_datasetName;
    std::int16_t m_displayMode = 0;
    DSGeoset m_geoset;
    POINT m_viewOrigin{0, 0};
    std::vector<std::wstring> m_sourceNames;
    std::vector<std::wstring> m_replacementNames;
    std::int16_t m_layerFlags = 0;
    std::vector<std::wstring> m_mismatchNames;
    std::vector<std::wstring> m_candidateLayers;
    bool m_combined = false;
    bool m_mismatch = false;
    double m_legendShare = 0.25;
    double m_viewRatioX = 1.0;
    double m_viewRatioY = 1.0;
    double m_zoomValue = 0;
    double m_sizeScale = 1.0;
    double m_barHeightScale = 1.0;
    Interface m_interface{*this};
};

} // namespace zentyr
