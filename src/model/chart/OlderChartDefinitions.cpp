#include "model/chart/OlderChartDefinitions.h"

#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/chart/RDOlapValueGridDefinition.h"
#include "model/olap/RDOlapGridObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "fields/RDFieldDefinition.h"
#include "support/collections/ArchivedLists.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

constexpr std::uint16_t olderFormVersion = 0x500;
/// The part of an OLAP grid's chart after its grid.
constexpr std::uint16_t olderOlapTailVersion = 0x501;

} // namespace

Status RDDetailChartDefinition::makeOlderValueGrid(std::uint16_t, CSObject*,
                                                   std::unique_ptr<RDValueGridDefinitionBase>& valueGrid)
{
    valueGrid = std::make_unique<RDDetailValueGridDefinition>(getReportDefinition());
    return Status::ok;
}

Status RDDetailChartDefinition::serializeOlderTail(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(olderFormVersion));
    RETURN_IF_ERROR(archive.read(unused<std::uint16_t>()));
    CSObject* condition = nullptr;
    RETURN_IF_ERROR(archive.readObject(condition));
    std::vector<CSObject*> shown;
    RETURN_IF_ERROR(serializeObjects(archive, shown));

    // Fields of the report's are met before; a summary that only the chart stored is kept until it is converted.
    std::vector<std::unique_ptr<CSObject>> kept;
    std::vector<RDFieldDefinition*> fields;
    for (CSObject* object : shown) {
        if (!object)
            continue;
        if (std::unique_ptr<CSObject> own = adoptIfUnowned(archive, *object))
            kept.push_back(std::move(own));
        if (auto* field = objectCast<RDFieldDefinition>(object))
            fields.push_back(field);
    }
    auto& detail = static_cast<RDDetailValueGridDefinition&>(*getValueGridDefinition());
    // One pie of several values has their totals for its slices, and no condition.
    if (getStyle()->look().isSinglePieChart() && shown.size() > 1) {
        detail.setSummariesAsGroups(true);
        condition = nullptr;
    }
    detail.setLegacyLayout(objectCast<RDFieldDefinition>(condition), fields, std::move(kept));
    return Status::ok;
}

Status RDCrossTabChartDefinition::makeOlderValueGrid(std::uint16_t option, CSObject*,
                                                     std::unique_ptr<RDValueGridDefinitionBase>& valueGrid)
{
    auto made = std::make_unique<RDCrossTabValueGridDefinition>(getReportDefinition());
    made->setMultiGroup(option != olderFormOneCondition);
    valueGrid = std::move(made);
    return Status::ok;
}

Status RDCrossTabChartDefinition::serializeOlderTail(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(olderFormVersion));
    CSObject* read = nullptr;
    RETURN_IF_ERROR(archive.readObject(read));
    // The cross-tab belongs to its section, which the report read before; anything else in its place is no
    // cross-tab, and the chart has none.
    auto* crossTab = objectCast<RDCrossTabObject>(read);
    getValueGridDefinition()->asCrossTabValues()->setGridObject(crossTab);
    return Status::ok;
}

Status RDOlapGridChartDefinition::makeOlderValueGrid(std::uint16_t option, CSObject*,
                                                     std::unique_ptr<RDValueGridDefinitionBase>& valueGrid)
{
    auto made = std::make_unique<RDOlapValueGridDefinition>(getReportDefinition());
    made->setMultiGroup(option != olderFormOneCondition);
    valueGrid = std::move(made);
    return Status::ok;
}

Status RDOlapGridChartDefinition::serializeOlderTail(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(olderFormVersion));
    CSObject* grid = nullptr;
    RETURN_IF_ERROR(archive.readObject(grid));
    RETURN_IF_ERROR(archive.readLegacyVersion(olderOlapTailVersion));
    std::vector<CSObject*> slices;
    RETURN_IF_ERROR(serializeObjects(archive, slices));
    std::int32_t layoutDetail = 0;
    RETURN_IF_ERROR(archive.read(asShort(layoutDetail)));
    std::vector<std::wstring> memberTexts;
    RETURN_IF_ERROR(serializeStrings(archive, memberTexts));

    // The slice conditions are the chart's own; anything else in their place is dropped.
    SliceConditions conditions;
    for (CSObject* object : slices) {
        std::unique_ptr<CSObject> own = object ? adoptIfUnowned(archive, *object) : nullptr;
        if (own && objectCast<RDOlapGridQualifyDimCondition>(own.get()))
            conditions.emplace_back(static_cast<RDOlapGridQualifyDimCondition*>(own.release()));
    }
    auto& values = static_cast<RDOlapValueGridDefinition&>(*getValueGridDefinition());
    // A grid belongs to its section, which the report read before.
    values.setGridObject(objectCast<RDOlapGridObject>(grid));
    values.setLayoutDetail(layoutDetail);
    values.adoptOlderSlices(std::move(conditions), std::move(memberTexts));
    return Status::ok;
}

} // namespace zentyr
