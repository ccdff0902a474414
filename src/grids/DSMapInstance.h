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
#include "model/map/DSGeoset.h"
#include "model/map/MapPictures.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class RDMapStyle;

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

    /// The share of the width that the map takes in the style in use: what the legend beside it leaves, or all.
    double getLegendFactor(const RDMapStyle& styleInUse) const;
    /// Fits a picture of `source` into `target`: the scale is the larger of the two sides' ratios, the source's width
    /// first cut to the map's share, and never below a twentieth; the centre is the target's middle.
    MapFrameFit fitToFrame(const RECT& source, const RECT& target, const RDMapStyle& styleInUse) const;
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

    std::shared_ptr<MapPictures> m_pictures;
    DSGeoset m_geoset;
    POINT m_viewOrigin{0, 0};
    std::vector<std::wstring> m_sourceNames;
    std::vector<std::wstring> m_replacementNames;
    std::vector<std::wstring> m_mismatchNames;
    bool m_mismatch = false;
    double m_legendShare = 0.25;
    double m_viewRatioX = 1.0;
    double m_viewRatioY = 1.0;
};

} // namespace zentyr
