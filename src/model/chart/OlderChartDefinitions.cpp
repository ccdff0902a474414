#include "model/chart/OlderChartDefinitions.h"

#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "support/NotBuiltYet.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

constexpr std::uint16_t olderFormVersion = 0x500;
/// The second word of the older form when the chart shows no second condition.
constexpr std::uint16_t noSecondCondition = 0xFFFF;

} // namespace

Status RDDetailChartDefinition::makeOlderValueGrid(std::uint16_t, std::unique_ptr<CSObject>,
                                                   std::unique_ptr<RDValueGridDefinitionBase>&)
{
    return notBuiltYet("the value grids of charts and maps over details and groups");
}

Status RDCrossTabChartDefinition::makeOlderValueGrid(std::uint16_t option, std::unique_ptr<CSObject>,
                                                     std::unique_ptr<RDValueGridDefinitionBase>& valueGrid)
{
    auto made = std::make_unique<RDCrossTabValueGridDefinition>(getReportDefinition());
    made->setMultiGroup(option != noSecondCondition);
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
    static_cast<RDCrossTabValueGridDefinition&>(*getValueGridDefinition()).setGridObject(crossTab);
    return Status::ok;
}

Status RDOlapGridChartDefinition::makeOlderValueGrid(std::uint16_t, std::unique_ptr<CSObject>,
                                                     std::unique_ptr<RDValueGridDefinitionBase>&)
{
    return notBuiltYet("the value grids of charts and maps over cubes");
}

} // namespace zentyr
