// A map on a page. It holds the value grid that its map's instance (DSMapInstance.h) shows for the record being
// formatted, and the pictures of the map and its legend that the instance keeps: the process's map drawer builds and
// renders them once for the instance, at the object's size and in the instance's own style where it has one, and
// every page that shows the instance plays them into whatever context it is drawn on (screen, printer, or the
// metafile of a kept picture), until the instance lets go of them or a larger size is asked for. It writes a page
// record that points at the picture that the page writer keeps of it.
//
// A map without a drawer (the map control is missing), or whose grid the drawer refuses, is not shown, and nothing
// is reported. A map in the details area, or whose instance has no values, has no grid and is not shown either;
// formatted without records, it shows the control's sample map, as the designer does. A control that is installed
// and cannot be made, or that fails to build or render a map, fails the formatting with its error: a page without its
// map must not pass for a whole one.
//
// Page record 79 { the common part; compact short the writer's picture entry; string tool tip; string hyperlink
// target; the hyperlink record }.
#pragma once

#include "model/map/MapPictures.h"
#include "pages/formatted/PFFormattedAnalysisObject.h"
#include "support/objects/RefPtr.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

class DSMapInstance;
class DSMapValueGrid;
class DSRecordWindow;
class MapDrawingLock;
class RDMapObject;
class RDMapStyle;

class PFFormattedMapObject final : public PFFormattedAnalysisObject
{
    DECLARE_CLASS(PFFormattedMapObject, PFFormattedAnalysisObject)

public:
    PFFormattedMapObject(const RDMapObject& object, PFFormattedSection* section);
    PFFormattedMapObject(const PFFormattedMapObject& other);
    ~PFFormattedMapObject() override;

    /// The grid shown; null before formatting, without records and for a map that has no values here.
    const DSMapValueGrid* getGrid() const { return m_grid.get(); }
    /// The pictures rendered for this object, shared by its copies; null until rendered.
    const MapPictures* getPictures() const { return m_pictures.get(); }

    /// Shown when its format says so and the drawer took its map.
    bool isVisible() const override;
    std::uint16_t encapsulationOptionId() const override { return 5; }
    Status drawPicture(CSDrawContext& context, const RECT& deviceRect) const override;

    Status format(const PFFormatRequest& request, bool& dropped) override;
    /// The name of the group that a drill-down on a point of the page opens, the object's section lying at
    /// `sectionOrigin`: the region under the point as the data names it (drillName); none off every region, and where
    /// the region's name does not tell one group.
    std::optional<std::wstring> drillNameAt(TwipsPoint point, TwipsPoint sectionOrigin);
    /// The group that a drill-down at a point opens: of the groups that the map's regions stand for, inside the group
    /// of the section's record at the map's level, the one whose value, trailing blanks removed, is the drill name.
    Status groupTreeValue(TwipsPoint point, TwipsPoint sectionOrigin, GroupAccessorPtr& group,
                          std::wstring& text) override;
    /// The name that a drill-down on a region looks up among the groups. The instance's map names and data names
    /// pair as far as both go; a map name equal to the region's is a match, and a self match where its data name is
    /// the same. A region that matches nothing is looked up by its own name. One that the data names too (one of
    /// `dataRegions`) is looked up by its own name unless it has a self match; with one, a region of a single match
    /// tells no group, of two matches the other's data name is looked up, and of more its own. One that the data
    /// does not name is looked up by the data name of its only match, and tells no group with more.
    static std::optional<std::wstring> drillName(const std::wstring& region,
                                                 const std::vector<std::wstring>& dataRegions,
                                                 const std::vector<std::wstring>& mapNames,
                                                 const std::vector<std::wstring>& dataNames);
    /// The tool tip of the region under a point of the page, the object's section lying at `sectionOrigin`: the
    /// region's name and its value, as the drawer describes it once it has built this object's map again when it
    /// built another since. `changed` is set only when the tip differs from the one handed out last; a point off
    /// every region gives no tip and leaves the last one.
    bool toolTipAt(TwipsPoint point, TwipsPoint sectionOrigin, std::wstring& text, bool& changed) override;
    std::unique_ptr<PFFormattedReportObject> clone() const override;

protected:
    /// Finds the grid and renders its map.
    Status takeGrid(DSRecordWindow* window) override;
    /// The rendered pictures, or the sample map.
    bool hasPicture() const override { return m_pictures || m_showsSample; }
    /// The page writer keeps only a rendered map.
    bool hasKeptPicture() const override { return m_pictures != nullptr; }

private:
    const RDMapObject& mapObject() const;
    /// The drawer, once it holds this object's map; none without a drawer or a rendered map.
    MapDrawingLock* drawerWithMap();
    Status findGrid(DSRecordWindow* window, DSMapInstance*& instance);
    /// Takes the instance's pictures, or builds and renders the grid's map, found at the record window, into new ones
    /// that the instance then keeps; a grid that the drawer refuses leaves the map unavailable, and a control that
    /// could not be made or failed to draw the map gives its error.
    Status render(DSMapInstance* instance, DSRecordWindow* window);

    /// The style that the instance is drawn in: its own, or the map's.
    RDMapStyle* styleOf(const DSMapInstance& instance) const;

    RefPtr<DSMapValueGrid> m_grid;
    /// The instance found for the record, owned by the report's instances; none without a grid.
    DSMapInstance* m_instance = nullptr;
    std::shared_ptr<MapPictures> m_pictures;
    /// Whether a map is shown at all: with records, only one that the drawer rendered.
    bool m_mapAvailable = true;
    /// Formatted without records: the sample map stands in.
    bool m_showsSample = false;
};

} // namespace zentyr
