// The data source manager's share of the group-by analysis: when it runs, and what a new list of reading levels does
// to the data sources. The rules themselves are decideGroupByOnServer's (records/state/GroupByAnalysis.h).

#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "records/manager/DSDataNode.h"
#include "records/manager/DSDataSet.h"
#include "records/source/DSDataSourceBase.h"
#include "records/state/GroupByAnalysis.h"
#include "support/dates/Dates.h"

#include <algorithm>

namespace zentyr {

namespace {

bool selectionRefersToParameters(const RDReportDefinition& report)
{
    const RDFormulaFieldDefinition* selection = report.getRecordSelection();
    if (!selection)
        return false;
    for (const auto& field : selection->referencedFields())
        if (field.get() && field.get()->getFieldKind() == FieldKind::parameter)
            return true;
    return false;
}

} // namespace

Status DataSourceManager::analyzeGroupBy(DSDataSourceBase* dataSource)
{
    RDReportDefinition* report = getReportDefinition();
    if (!report)
        return Status::ok;
    if (!m_document.isSubdocument()) {
        // Formulas compile against a print date and time that hold for the whole run.
        if (m_document.getPrintDate() == RDReportDocument::notSet)
            m_document.setPrintDate(getTodayDayNumber(), false);
        if (m_document.getPrintTime() == RDReportDocument::notSet)
            m_document.setPrintTime(getNowSecondOfDay(), false);
    }
    RETURN_IF_ERROR(compileReportFormulas(dataSource, false));
    RETURN_IF_ERROR(checkSqlExpressionFields());

    // A main report that groups on the server, with a selection on parameters, is analysed every time.
    if (!m_groupByAnalysisNeeded &&
        (m_document.isSubdocument() || !report->getPerformGroupingOnServer() || !selectionRefersToParameters(*report)))
        return Status::ok;

    const GroupByOptions reading{
        .forFormatting = false, .overridden = m_overrideGroupBy, .databaseDeferred = isDatabaseDeferred()};
    LevelPairs levels;
    decideGroupByOnServer(*report, reading, levels);
    applyReadingLevels(levels);

    const GroupByOptions formatting{
        .forFormatting = true, .overridden = m_overrideGroupBy, .databaseDeferred = reading.databaseDeferred};
    decideGroupByOnServer(*report, formatting, m_formattingLevels);
    m_groupByAnalysisNeeded = false;
    return Status::ok;
}

void DataSourceManager::applyReadingLevels(const LevelPairs& levels)
{
    std::uint16_t fromLevel = 0;
    if (findInvalidatedLevel(m_readingLevels, levels, fromLevel))
        discardDataSourcesFromLevel(fromLevel);
    else if (m_readingLevels.size() == 1 && levels.size() == 1 && m_dataSets.size() == 1 &&
             m_readingLevels.front() != levels.front())
        // One data source reads the whole report, whose groups have come or gone: it reads to the new details.
        m_dataSets.front()->setLevels(levels.front().first, levels.front().last);
    m_readingLevels = levels;
}

void DataSourceManager::discardDataSourcesFromLevel(std::uint16_t level)
{
    for (bool removed = true; removed;) {
        removed = false;
        for (const std::unique_ptr<DSDataSourceBase>& dataSource : m_dataSources)
            if (dataSource->getLevel() + 1 >= level) {
                removeDataSource(*dataSource);
                removed = true;
                break;
            }
    }
}

bool DataSourceManager::canServerGroup() const
{
    const RDReportDefinition* report = getReportDefinition();
    const DBDatabaseDefinition* database = report ? report->getDatabaseDefinition() : nullptr;
    return !isDatabaseDeferred() && database && database->getCapability(Capability::pushDownGrouping);
}

std::uint16_t DataSourceManager::getLevelAfterPrevious(std::uint16_t first, std::uint16_t last) const
{
    const auto found = std::ranges::find(m_readingLevels, LevelPair{first, last});
    if (found == m_readingLevels.end() || found == m_readingLevels.begin())
        return 0;
    return static_cast<std::uint16_t>(std::prev(found)->last + 1);
}

std::uint16_t DataSourceManager::getFirstVisibleLevel() const
{
    const RDReportDefinition* report = getReportDefinition();
    return report ? getFirstVisibleGroupLevel(*report) : 0;
}

} // namespace zentyr
