/*
 * Turns an OLAP grid into a list of level field names, and the two names chosen back into a value
 * grid definition. chooseGrid or initFromDefinition settles the grid, readGrid fills the lists
 * from it, and createDefinition looks the chosen names up in those lists, so it needs a successful
 * readGrid first. Names count levels from 0 and the engine counts them from 1; beside a unique
 * name, level 0 stands for the dimension as a whole.
 */
#include "ui/chart-expert/OlapChartChoices.h"

#include "framework/Bstr.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDOlapGridState.h"
#include "model/chart/RDOlapValueGridDefinition.h"
#include "model/definition/GridObjects.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/RDOlapGridObject.h"
#include "olap/OlapMessages.h"
#include "support/errors/ErrorChain.h"
#include "ui/chart-expert/ChartExpertMessages.h"

namespace zentyr::ui {
namespace {

// buildGenerationName writes this text and splitGenerationName searches for it, so the two must
// share it.
constexpr std::wstring_view levelSeparator = L", Level ";

Status describe(IOlapDimension& dimension, const RDOlapCubeInfo* cube, OlapChartChoices::Dimension& described)
{
    ComPtr<IOlapDescriptor> descriptor;
    Bstr caption;
    Bstr uniqueName;
    if (FAILED(dimension.descriptor(descriptor.put())) || !descriptor || FAILED(descriptor->caption(caption.put())) ||
        FAILED(descriptor->uniqueName(uniqueName.put())))
        return reportError(OlapError::readingMetaDataFailed);
    described.caption = caption.str();
    described.uniqueName = uniqueName.str();
    return getLevelRange(dimension, cube, described.lowest, described.highest);
}

} // namespace

std::wstring OlapChartChoices::buildGenerationName(const std::wstring& caption, std::int32_t level)
{
    return caption + std::wstring(levelSeparator) + std::to_wstring(level);
}

void OlapChartChoices::splitGenerationName(const std::wstring& name, std::wstring& caption, std::int32_t& level)
{
    // The last separator counts: "Customer, Level 2" gives "Customer" and 2. When no number
    // follows it, stoi throws before level is assigned, so the whole name becomes the caption at
    // level 0.
    const std::size_t at = name.rfind(levelSeparator);
    level = 0;
    if (at == std::wstring::npos) {
        caption = name;
        return;
    }
    caption = name.substr(0, at);
    try {
        level = std::stoi(name.substr(at + levelSeparator.size()));
    } catch (const std::exception&) {
        caption = name;
    }
}

void OlapChartChoices::chooseGrid(RDReportObject* candidate, RDReportDefinition* report)
{
    m_report = report;
    m_grid = dynamic_cast<RDOlapGridObject*>(candidate);
    // The report's own grid stands in only when there is exactly one; among several nothing says
    // which is meant, and m_grid stays null.
    if (!m_grid && report && report->gridObjects().olapGrids().size() == 1)
        m_grid = dynamic_cast<RDOlapGridObject*>(&report->gridObjects().olapGrids().front()->asReportObject());
    // A grid of the details is a grid a record: no chart reads one.
    if (m_grid && m_grid->getSection() && m_grid->getSection()->getAreaPairKind() == AreaPairKind::detail)
        m_grid = nullptr;
}

Status OlapChartChoices::readGrid()
{
    // The lists are emptied before the grid is tested, so a call without a grid leaves no names of
    // an earlier one.
    m_dimensions.clear();
    m_levelFieldNames.clear();
    m_rowDimensions = 0;
    if (!m_grid)
        return Status::notSupported;
    RDOlapGridState state;
    RETURN_IF_ERROR(state.fillFromGrid(*m_grid));
    const RDOlapCubeInfo* cube = m_grid->getCubeInfo();
    const auto add = [&](IOlapDimension& engine) {
        Dimension described;
        RETURN_IF_ERROR(describe(engine, cube, described));
        // Levels 1 to 3 give four names: "Customer", then "Customer, Level 0" to "Customer, Level
        // 2". lastFieldOfChartDimension relies on this order.
        m_levelFieldNames.push_back(described.caption);
        for (std::int32_t level = described.lowest; level <= described.highest; ++level)
            m_levelFieldNames.push_back(buildGenerationName(described.caption, level - 1));
        m_dimensions.push_back(std::move(described));
        return Status::ok;
    };
    for (const ComPtr<IOlapDimension>& dimension : state.rowDimensions())
        RETURN_IF_ERROR(add(*dimension));
    // Taken between the two loops, this count marks where the rows' dimensions end, which
    // hasRowsAndColumns depends on.
    m_rowDimensions = m_dimensions.size();
    for (const ComPtr<IOlapDimension>& dimension : state.columnDimensions())
        RETURN_IF_ERROR(add(*dimension));
    return Status::ok;
}

bool OlapChartChoices::isNone(const std::wstring& field) const
{
    return field.empty() || field == loadString(ChartDataText::none);
}

std::vector<std::wstring> OlapChartChoices::secondListEntries() const
{
    std::vector<std::wstring> entries{loadString(ChartDataText::none)};
    std::wstring firstCaption;
    std::int32_t firstLevel = 0;
    splitGenerationName(m_firstLevelField, firstCaption, firstLevel);
    const bool firstIsBare = firstCaption == m_firstLevelField;
    for (const std::wstring& name : m_levelFieldNames) {
        std::wstring caption;
        std::int32_t level = 0;
        splitGenerationName(name, caption, level);
        // After "Customer, Level 0" the list offers "Customer, Level 1" but not "Customer"; after
        // "Customer" it offers no name of that dimension.
        if (caption != firstCaption || (!firstIsBare && caption != name && level > firstLevel))
            entries.push_back(name);
    }
    return entries;
}

// The reverse of fieldOf in initFromDefinition: "Customer, Level 1" gives level 2 and "Customer"
// gives 0. A caption that no dimension has leaves the unique name empty, which createDefinition
// refuses for the first field.
void OlapChartChoices::chosen(const std::wstring& field, std::wstring& uniqueName, std::int32_t& level) const
{
    uniqueName.clear();
    level = 0;
    if (isNone(field))
        return;
    std::wstring caption;
    splitGenerationName(field, caption, level);
    for (const Dimension& each : m_dimensions)
        if (each.caption == caption) {
            uniqueName = each.uniqueName;
            break;
        }
    // A level field names the engine's level, which counts from 1; the dimension as it stands keeps its levels.
    if (caption != field)
        ++level;
}

Status OlapChartChoices::initFromDefinition(const RDOlapValueGridDefinition& definition)
{
    // Set before readGrid, which works on m_grid. The report is not set here: only chooseGrid does
    // that, and createDefinition passes it on.
    m_grid = definition.getGridObject();
    m_axisFilterOption = definition.getAxisFilterOption();
    RETURN_IF_ERROR(readGrid());
    const auto fieldOf = [&](const std::wstring& uniqueName, std::int32_t level) {
        for (const Dimension& each : m_dimensions)
            if (each.uniqueName == uniqueName)
                return level > 0 ? buildGenerationName(each.caption, level - 1) : each.caption;
        return std::wstring();
    };
    const auto& names = definition.getChartDimensions();
    const auto& levels = definition.getChartLevels();
    m_chartDimension.clear();
    for (const Dimension& each : m_dimensions)
        if (each.uniqueName == names[0]) {
            m_chartDimension = each.caption;
            break;
        }
    // The name is built without a look at m_levelFieldNames, so it can be a level that the grid no
    // longer shows; lastFieldOfChartDimension then offers a replacement.
    m_firstLevelField = fieldOf(names[0], levels[0]);
    m_secondLevelField = names[1].empty() ? std::wstring() : fieldOf(names[1], levels[1]);
    return Status::ok;
}

std::wstring OlapChartChoices::lastFieldOfChartDimension() const
{
    // Read backwards, the first match is the deepest level of the dimension.
    for (auto name = m_levelFieldNames.rbegin(); name != m_levelFieldNames.rend(); ++name) {
        std::wstring caption;
        std::int32_t level = 0;
        splitGenerationName(*name, caption, level);
        if (!m_chartDimension.empty() && caption == m_chartDimension)
            return *name;
    }
    return {};
}

Status OlapChartChoices::createDefinition(std::unique_ptr<RDValueGridDefinitionBase>& made) const
{
    made.reset();
    if (!m_grid)
        return Status::notSupported;
    std::array<std::wstring, 2> names;
    std::array<std::int32_t, 2> levels{0, 0};
    chosen(m_firstLevelField, names[0], levels[0]);
    chosen(m_secondLevelField, names[1], levels[1]);
    if (names[0].empty())
        return Status::notSupported;
    auto definition = std::make_unique<RDOlapValueGridDefinition>(m_report);
    definition->setGridObject(m_grid);
    definition->setChartDimensions(std::move(names), levels);
    definition->setAxisFilterOption(m_axisFilterOption);
    // A chart of the whole grid takes the grid's rows as its series, with or without a second level.
    definition->setMultiGroup(definition->getMultiGroup() || m_axisFilterOption);
    // Comes after the setters, because the slices are for those dimensions of the grid that the
    // chart does not use.
    RETURN_IF_ERROR(definition->rebuildSlicesFromGrid());
    made = std::move(definition);
    return Status::ok;
}

} // namespace zentyr::ui
