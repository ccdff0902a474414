// The preparation of the data of report objects that have data of their own: subreports and, through their own
// objects, charts, maps, analysis objects, cross-tabs and OLAP grids. Every other object is ready as it is.
//
// A subreport's data source is found by the values of its parameters: those that the report keeps for the subreport's
// document, with the parameters that its links fill taken from the parent's current record. So every record of the
// parent that shows other linked values has a data source of its own, and records that show the same values share one.
#include "records/source/DSDataSource.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "grids/DSGridManager.h"
#include "grids/DSObjectInstanceManager.h"
#include "grids/DSOlapGrid.h"
#include "grids/DSValueGridManager.h"
#include "model/ObjectRoles.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDReportObject.h"
#include "model/olap/RDOlapGridObject.h"
#include "model/parameters/RDReportParametersEntry.h"
#include "model/parameters/RDReportParametersRegistry.h"
#include "parameters/DSReportParameters.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/layout/DSRecordLayout.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/SourceMessages.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"
#include "totals/totallers/DSTotallerBase.h"

#include <algorithm>

namespace zentyr {
namespace {

/// The values that the report keeps for the subreport's document: those of the set of the parent's records, else
/// those of the document's first active set.
const DSDataSourceParameters* keptValuesFor(const DSDataSourceBase& parent, const RDReportDocument& subreport)
{
    RDReportParametersRegistry& registry = const_cast<RDReportDocument&>(subreport).getReportParametersRegistry();
    if (const RDReportParametersEntry* entry = registry.findByDataSource(parent))
        if (const DSReportParameters* values = entry->getParameters())
            if (const DSDataSourceParameters* set = values->findSet(&subreport))
                return set;
    for (const auto& entry : registry.entries())
        if (const DSReportParameters* values = entry->getParameters())
            if (const DSDataSourceParameters* set = values->findSet(&subreport))
                return set;
    return nullptr;
}

/// Where an object of the report is prepared: the report's header and footer (level 0), a group's header and footer
/// (its level), or the details (one level below the innermost group).
struct FiledObject
{
    RDReportObject* object = nullptr;
    int level = 0;
    bool header = true;
};

} // namespace

Status DSDataSourceBase::openSubreportDataSource(const RDReportObject& subreport, DSRecordWindow& window,
                                                 DSDataSourceBase*& dataSource, bool make)
{
    dataSource = nullptr;
    auto* role = dynamic_cast<SubreportRole*>(const_cast<RDReportObject*>(&subreport));
    RDReportDocument* document = role ? role->getSubreportDocument() : nullptr;
    if (!document)
        return reportError(DataSourceError::findingSubreportData, Status::notSupported);

    auto values = std::make_unique<DSDataSourceParameters>(document);
    if (const DSDataSourceParameters* kept = keptValuesFor(*this, *document))
        values->copyFrom(*kept);
    std::vector<std::unique_ptr<DSPromptingVarValue>> linked;
    if (const Status status = window.fillSubreportParameterValues(role->getLinks(), linked); failed(status))
        return reportError(DataSourceError::findingSubreportData, status);
    for (const std::unique_ptr<DSPromptingVarValue>& value : linked)
        if (RDPromptingVarFieldDefinition* parameter = value->getPromptingVarField())
            values->valuesOf(*parameter).copyFrom(*value);
    // Formula variables that the caller has given the subreport's document for this are the ones its records start
    // with, and they tell its data source from those of other variables.
    if (const FLFormulaVariableValues* given = document->getFormulaVariableManager())
        values->setFormulaVariables(given);

    DataSourceManager& manager = document->savedData().manager();
    bool hasData = false;
    bool ready = false;
    if (const Status status =
            manager.readSubreportData(const_cast<RDReportObject*>(&subreport), *values, hasData, ready, true, make);
        failed(status))
        return reportError(DataSourceError::preparingSubreport, status);
    if (!hasData)
        return Status::ok;
    dataSource = manager.findDataSource(*values);
    if (!dataSource)
        return reportError(DataSourceError::findingSubreportData, Status::memoryFull);
    dataSource->m_enclosing = this;
    if (FLFormulaVariableValues* variables = dataSource->getFormulaVariables())
        variables->setOwner(dataSource);
    if (std::ranges::find(m_children, dataSource) == m_children.end())
        addChild(*dataSource);
    else
        dataSource->m_attachedPass = m_passNumber;
    return Status::ok;
}

Status DSDataSource::prepareSubreportData(CSObject* /*collector*/, bool& allReady, bool active, bool run)
{
    if (!active)
        return Status::ok;
    allReady = true;
    // A run stamps the subreports' data sources that it prepares, so that those of an earlier run can be told apart.
    if (run)
        renewChildPass();
    const RDReportDefinition& report = getRecordLayout()->getReportDefinition();
    const int detailLevel = report.getGroupCount() + 1;
    std::vector<FiledObject> filed;
    for (const RDSection* section : getRecordLayout()->sections()) {
        for (const auto& object : section->objects()) {
            if (!object)
                continue;
            // A cross-tab's, a chart's and a map's data are totals: their grids are made from the totaller when first
            // asked for. An OLAP grid's come from its cube, whose viewpoint is opened (and logged on to) here, before
            // the pages are made.
            const bool isOlapGrid = object->kind().is(ObjectKind::olapGrid);
            if (!isOlapGrid && (!object->isSubreport() || object->isOnDemand()))
                continue;
            switch (section->getAreaPairKind()) {
            case AreaPairKind::report: filed.push_back({object.get(), 0, section->isHeader()}); break;
            case AreaPairKind::group:
                filed.push_back({object.get(), section->getGroupNumber() + 1, section->isHeader()});
                break;
            case AreaPairKind::detail: filed.push_back({object.get(), detailLevel, true}); break;
            case AreaPairKind::page:
            case AreaPairKind::none: break;
            }
        }
    }
    if (filed.empty())
        return Status::ok;

    // The record walk: each subreport is prepared for the records at which its section is printed.
    auto window = makeRef<DSRecordWindow>(this);
    if (const Status status = window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, false); failed(status))
        return reportError(DataSourceError::preparingObjectData, status);
    while (!window->isEndOfData()) {
        const DSRecordBuffer* record = window->current();
        if (!record)
            break;
        const int begins = record->doGroupsBegin() ? record->getGroupBeginLevel() : detailLevel + 1;
        const int ends =
            window->isLastRecord() ? 0 : (record->doGroupsEnd() ? record->getGroupEndLevel() : detailLevel + 1);
        for (const FiledObject& each : filed) {
            const bool due = each.level == detailLevel ||
                             (each.header ? begins <= each.level || (each.level == 0 && window->isFirstRecord())
                                          : ends <= each.level);
            if (!due)
                continue;
            if (each.object->kind().is(ObjectKind::olapGrid)) {
                auto* manager = dynamic_cast<DataSourceManager*>(getManager());
                if (!manager)
                    return reportError(DataSourceError::preparingObjectData, Status::notSupported);
                if (const Status status = manager->getDocument().savedData().olapGridManager().openViewpointIfUncached(
                        *window, static_cast<RDOlapGridObject&>(*each.object));
                    failed(status))
                    return reportError(DataSourceError::preparingObjectData, status);
                continue;
            }
            DSDataSourceBase* subreport = nullptr;
            if (const Status status = openSubreportDataSource(*each.object, *window, subreport, run); failed(status))
                return reportError(DataSourceError::preparingObjectData, status);
            if (!subreport) {
                // Checking: the subreport has not read its records for this record yet.
                allReady = false;
                return Status::ok;
            }
        }
        if (const Status status = window->moveNext(nullptr, false, 0); failed(status))
            return reportError(DataSourceError::preparingObjectData, status);
    }
    return Status::ok;
}

Status DSDataSource::getValueGrid(DSRecordWindow& window, RDReportObject& object, RefPtr<DSValueGrid>& grid)
{
    grid = nullptr;
    auto* manager = dynamic_cast<DataSourceManager*>(getManager());
    if (object.asAnalysis()) {
        if (!manager)
            return reportError(Status::notSupported);
        RefPtr<DSGridValueBase> values;
        RETURN_IF_ERROR(manager->getGridManager()->getGrid(window, object, values));
        grid = std::move(values);
        return Status::ok;
    }
    if (object.kind().is(ObjectKind::olapGrid)) {
        if (!manager)
            return reportError(Status::notSupported);
        RefPtr<DSOlapGrid> olapGrid;
        RETURN_IF_ERROR(manager->getDocument().savedData().olapGridManager().getGrid(
            window, static_cast<RDOlapGridObject&>(object), olapGrid));
        grid = std::move(olapGrid);
        return Status::ok;
    }
    if (!dynamic_cast<const CrossTabRole*>(&object))
        return reportError(Status::notSupported);
    if (!manager)
        return reportError(Status::notSupported);
    RefPtr<DSCrossTabGrid> crossTabGrid;
    RETURN_IF_ERROR(manager->getCrossTabGridManager()->getGrid(window, object, crossTabGrid));
    grid = std::move(crossTabGrid);
    return Status::ok;
}

Status DSDataSource::fillValueGrid(DSRecordWindow& window, DSGridValueBase& grid)
{
    auto* manager = dynamic_cast<DataSourceManager*>(getManager());
    if (!manager)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(loadTotaller(nullptr));
    if (!m_totaller)
        return reportError(Status::notSupported);
    std::uint32_t record = window.current() ? window.current()->getRecordNumber() : 0;
    // A drill-down view's record numbers count from its group's first.
    if (DSDataSourceBase* viewed = window.getDataSource();
        viewed && viewed != this && viewed->findRecordReader(record) != this)
        return reportError(Status::notSupported);
    // A chart of a cross-tab shows the cross-tab's grid of the same record: the one that the report keeps.
    const auto crossTabs = [&](RDCrossTabObject& crossTab, RefPtr<DSCrossTabGrid>& values) {
        return manager->getCrossTabGridManager()->getGrid(window, crossTab, values);
    };
    return m_totaller->buildValueGrid(record, grid, crossTabs);
}

void DSDataSource::dropCrossTabGrids()
{
    auto* manager = dynamic_cast<DataSourceManager*>(getManager());
    if (!manager)
        return;
    manager->getGridManager()->removeGridsOfDataSource(this);
    if (!getRecordLayout() || getRecordLayout()->crossTabs().empty())
        return;
    manager->getCrossTabGridManager()->invalidateDataSource(manager->indexOfDataSource(this));
    manager->getObjectInstanceManager()->removeInstancesOfDataSource(this, false);
}

void DSDataSource::startDataGeneration()
{
    ++m_dataGeneration;
    auto* manager = dynamic_cast<DataSourceManager*>(getManager());
    if (!manager)
        return;
    manager->getGridManager()->removeGridsForDataSource(this, true);
    manager->getObjectInstanceManager()->removeInstancesOfDataSource(this, true);
}

Status DSDataSource::buildCrossTabGrid(std::uint16_t level, std::uint32_t record, RDReportObject& crossTab,
                                       RefPtr<DSCrossTabGrid>& grid)
{
    grid = nullptr;
    RETURN_IF_ERROR(loadTotaller(nullptr));
    if (!m_totaller)
        return reportError(Status::notSupported);
    return m_totaller->getCrossTabGrid(level, record, crossTab, grid);
}

} // namespace zentyr
