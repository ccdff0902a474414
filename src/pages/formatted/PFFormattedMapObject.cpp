#include "pages/formatted/PFFormattedMapObject.h"

#include "grids/DSChartValueGrid.h"
#include "grids/DSMapInstance.h"
#include "grids/DSObjectInstanceManager.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/map/MapDrawingLock.h"
#include "model/map/RDMapDefinition.h"
#include "model/map/RDMapObject.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "support/drawing/CSDrawContext.h"
#include "framework/Handles.h"
#include "support/errors/ErrorChain.h"
#include "totals/charts/GroupChartValues.h"
#include "totals/totallers/DSGroupAccessor.h"

#include <algorithm>

namespace zentyr {
namespace {

constexpr RecordType mapPictureRecord{79, EpfPageWriter::recordVersion, LengthWidth::word};

} // namespace

PFFormattedMapObject::PFFormattedMapObject(const RDMapObject& object, PFFormattedSection* section)
    : PFFormattedAnalysisObject(object, section, mapPictureRecord)
{}

PFFormattedMapObject::PFFormattedMapObject(const PFFormattedMapObject& other) = default;
PFFormattedMapObject::~PFFormattedMapObject() = default;

const RDMapObject& PFFormattedMapObject::mapObject() const
{
    return static_cast<const RDMapObject&>(getReportObject());
}

bool PFFormattedMapObject::isVisible() const
{
    return PFFormattedAnalysisObject::isVisible() && m_mapAvailable;
}

// Formatting

Status PFFormattedMapObject::format(const PFFormatRequest& request, bool& dropped)
{
    dropped = false;
    return formatWithGrid(request);
}

Status PFFormattedMapObject::takeGrid(DSRecordWindow* window)
{
    DSMapInstance* instance = nullptr;
    RETURN_IF_ERROR(findGrid(window, instance));
    return render(instance, window);
}

Status PFFormattedMapObject::findGrid(DSRecordWindow* window, DSMapInstance*& instance)
{
    instance = nullptr;
    m_instance = nullptr;
    m_grid = nullptr;
    m_pictures.reset();
    m_showsSample = false;
    // Only a report or group area has the totals that a map shows.
    if (isInDetailArea()) {
        m_mapAvailable = false;
        return Status::ok;
    }
    // A drill-down view's map shows its group's figures, of the data source that the view reads through.
    DSDataSource* source = findRecordReader(window);
    if (!source) {
        m_showsSample = true;
        return Status::ok;
    }
    DSObjectInstance* found = nullptr;
    RETURN_IF_ERROR(findInstance(*window, *source, found));
    instance = dynamic_cast<DSMapInstance*>(found);
    m_grid = instance ? RefPtr<DSMapValueGrid>(dynamic_cast<DSMapValueGrid*>(instance->getValueGrid().get())) : nullptr;
    m_instance = m_grid ? instance : nullptr;
    return Status::ok;
}

Status PFFormattedMapObject::render(DSMapInstance* instance, DSRecordWindow* window)
{
    if (m_showsSample)
        return Status::ok;
    // An instance without values, or one that the drawer refuses, shows no map; that is no error of the page.
    m_mapAvailable = false;
    RDMapStyle* style = instance ? styleOf(*instance) : nullptr;
    if (!m_grid || !style || !instance)
        return Status::ok;
    MapDrawingLock* drawer = nullptr;
    RETURN_IF_ERROR(makeMapDrawingLock(drawer));
    if (!drawer)
        return Status::ok;
    // The instance's map as it was rendered for it: drawn again without building it.
    if (const std::shared_ptr<MapPictures>& kept = instance->getPictures(); kept && kept->holds(m_width, m_height)) {
        m_pictures = kept;
        m_mapAvailable = true;
        return Status::ok;
    }
    auto pictures = std::make_shared<MapPictures>();
    const MapInstanceView view{instance->getLegendShare(), &instance->geoset()};
    // The drawer looks values up at the record only while it builds: the window is not kept past it.
    drawer->setDataContext(window);
    const ScopeExit clearContext([drawer] { drawer->setDataContext(nullptr); });
    Status status = drawer->setMapInstance(instance, false, style);
    if (!failed(status))
        status = drawer->renderAtSize(m_width, m_height, *style, view, *pictures);
    // A grid that the drawer cannot show is left off the page; a map that the control failed to draw is an error, or
    // the page would go out without it as if it were whole.
    if (status == Status::notSupported)
        return Status::ok;
    RETURN_IF_ERROR(status);
    m_pictures = pictures;
    m_mapAvailable = true;
    instance->setPictures(std::move(pictures));
    if (auto* manager = dynamic_cast<DataSourceManager*>(instance->getKey().getDataSource()->getManager()))
        manager->getObjectInstanceManager()->keepPicturesBounded(instance);
    return Status::ok;
}

RDMapStyle* PFFormattedMapObject::styleOf(const DSMapInstance& instance) const
{
    if (instance.getOwnStyle())
        return instance.getOwnStyle();
    return mapObject().getMapDefinition() ? mapObject().getMapDefinition()->getStyle() : nullptr;
}

// Tool tips

MapDrawingLock* PFFormattedMapObject::drawerWithMap()
{
    MapDrawingLock* drawer = getMapDrawingLock();
    RDMapStyle* style = m_instance ? styleOf(*m_instance) : nullptr;
    if (!drawer || !m_pictures || !m_grid || !style)
        return nullptr;
    // The control answers for the map that it built last; another's is built again for this one.
    if (failed(drawer->setMapInstance(m_instance, false, style)))
        return nullptr;
    return drawer;
}

namespace {

RECT frameOnPage(const PFFormattedReportObject& object, TwipsPoint sectionOrigin)
{
    const TwipsRect frame = TwipsRect::at(TwipsPoint{sectionOrigin.x + object.getX(), sectionOrigin.y + object.getY()},
                                          TwipsSize{object.getWidth(), object.getHeight()});
    return {frame.left, frame.top, frame.right, frame.bottom};
}

} // namespace

bool PFFormattedMapObject::toolTipAt(TwipsPoint point, TwipsPoint sectionOrigin, std::wstring& text, bool& changed)
{
    text.clear();
    changed = false;
    MapDrawingLock* drawer = drawerWithMap();
    if (!drawer || !drawer->describeAt(POINT{point.x, point.y}, frameOnPage(*this, sectionOrigin), *m_pictures, text))
        return false;
    changed = takeTip(text);
    return true;
}

// Drilling down

std::optional<std::wstring> PFFormattedMapObject::drillNameAt(TwipsPoint point, TwipsPoint sectionOrigin)
{
    MapDrawingLock* drawer = drawerWithMap();
    std::wstring region;
    if (!drawer || !drawer->drillAt(POINT{point.x, point.y}, frameOnPage(*this, sectionOrigin), *m_pictures, region))
        return std::nullopt;
    return drillName(region, m_grid->getColumnLabels(), m_instance->getReplacementNames(),
                     m_instance->getSourceNames());
}

Status PFFormattedMapObject::groupTreeValue(TwipsPoint point, TwipsPoint sectionOrigin, GroupAccessorPtr& group,
                                            std::wstring& text)
{
    group.reset();
    text.clear();
    const std::optional<std::wstring> name = drillNameAt(point, sectionOrigin);
    if (!name)
        return Status::ok;
    GroupAccessorPtr placement;
    RETURN_IF_ERROR(placementGroup(placement));
    if (!placement)
        return Status::ok;
    // A map of the report's groups shows those on its first condition's field, which may lie deeper than the next
    // level: the states of a report grouped by country and then by state.
    const auto* groups = dynamic_cast<const RDGroupValueGridDefinition*>(mapObject().getValueGridDefinition());
    RETURN_IF_ERROR(findDescendantByValue(*placement, groups ? groupChartDepths(*groups)[0] : 1, *name, group));
    if (group)
        text = *name;
    return Status::ok;
}

std::optional<std::wstring> PFFormattedMapObject::drillName(const std::wstring& region,
                                                            const std::vector<std::wstring>& dataRegions,
                                                            const std::vector<std::wstring>& mapNames,
                                                            const std::vector<std::wstring>& dataNames)
{
    const bool named = std::ranges::find(dataRegions, region) != dataRegions.end();
    std::size_t matches = 0;
    bool selfMatch = false;
    std::wstring mapped;
    for (std::size_t at = 0; at < std::min(mapNames.size(), dataNames.size()); ++at) {
        if (mapNames[at] != region)
            continue;
        ++matches;
        if (dataNames[at] == mapNames[at])
            selfMatch = true;
        else
            mapped = dataNames[at];
    }
    if (matches == 0)
        return region;
    if (!named)
        return matches == 1 ? std::optional(mapped) : std::nullopt;
    if (!selfMatch)
        return region;
    switch (matches) {
    case 1: return std::nullopt;
    case 2: return mapped;
    default: return region;
    }
}

// Drawing

Status PFFormattedMapObject::drawPicture(CSDrawContext& context, const RECT& deviceRect) const
{
    if (!m_pictures && !m_showsSample)
        return Status::ok;
    if (MapDrawingLock* drawer = getMapDrawingLock())
        drawer->draw(context.outputDc(), deviceRect, m_pictures.get());
    return Status::ok;
}

std::unique_ptr<PFFormattedReportObject> PFFormattedMapObject::clone() const
{
    try {
        return std::make_unique<PFFormattedMapObject>(*this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace zentyr
