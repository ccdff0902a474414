/*
 * Joins the data nodes of one level range to the record layout and report state that they share,
 * which build makes when needsBuilding finds something missing. checkForDataSourceChanges runs a
 * check: it has the report state analyse the report into a set of changes, converts or drops older
 * saved records, and then hands the changes to the nodes' data sources. As the report state's
 * host, the set also answers its questions about the manager, the database, parameter values and
 * drill-down groups. It does not own its nodes, and when the last one leaves it asks the manager
 * to remove it, so that call must come last in a method.
 */
#include "records/manager/DSDataSet.h"

#include "records/GroupPath.h"

#include "model/groups/RDGroupAreaPair.h"

#include "totals/totallers/DSGroupAccessor.h"

#include "records/state/DrillDownConditions.h"

#include "database/DBDatabaseDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "grids/DSGridManager.h"
#include "formula/runtime/FLValue.h"
#include "parameters/DSDataSourceParameters.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "records/GroupPath.h"
#include "records/state/DrillDownConditions.h"
#include "support/errors/ErrorChain.h"
#include "totals/totallers/DSGroupAccessor.h"
#include "records/manager/DSDataNode.h"
#include "records/selection/FieldCondition.h"
#include "records/manager/DSStreamTable.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/source/DSDataSourceBase.h"
#include "records/state/DSSavedRecordConverter.h"
#include "records/state/ReportChange.h"
#include "support/tracing/CSTraceScope.h"

#include <algorithm>

namespace zentyr {

DSDataSet::DSDataSet(DataSourceManager& manager, std::uint16_t firstLevel, std::uint16_t lastLevel,
                     RDReportDefinition& report, bool extraOptions)
    : m_manager(manager),
      m_extraOptions(extraOptions),
      m_firstLevel(firstLevel),
      m_lastLevel(lastLevel),
      m_report(report)
{}

DSDataSet::~DSDataSet()
{
    // A node can outlive the set, so each must forget it; otherwise it would later notify an
    // object that is gone.
    for (DSDataNode* node : m_nodes)
        node->removeDependent(*this);
}

void DSDataSet::setLevels(std::uint16_t first, std::uint16_t last)
{
    m_firstLevel = first;
    m_lastLevel = last;
    // With 3 groups the details are level 4, so a last level of 4 or more covers them. Only an
    // existing report state is told here; one made later gets its range from build.
    if (m_reportState)
        m_reportState->setGroupRange({first, last, last >= m_manager.getGroupCount() + 1});
}

void DSDataSet::addDataNode(DSDataNode& node)
{
    m_nodes.push_back(&node);
    // This registration is what lets onDependencyChanged drop the pointer when the node is
    // destroyed.
    node.addDependent(*this);
}

void DSDataSet::removeDataNode(DSDataNode& node)
{
    // A node that the set does not hold ends here, so such a call cannot remove a set that is
    // still empty.
    if (std::erase(m_nodes, &node) == 0)
        return;
    node.removeDependent(*this);
    if (m_nodes.empty())
        m_manager.removeDataSet(*this); // Destroys this set.
}

void DSDataSet::onDependencyChanged(CSObject& sender, Notice notice, NoticeData)
{
    if (notice != Notice::senderDestroyed)
        return;
    const auto found = std::ranges::find(m_nodes, &sender);
    if (found == m_nodes.end())
        return;
    m_nodes.erase(found); // The node is going: it needs no unregistering.
    if (m_nodes.empty())
        m_manager.removeDataSet(*this);
}

namespace {

bool countsAsMain(DSDataSourceBase* dataSource, bool mainOnly)
{
    return dataSource &&
           (!mainOnly || !dataSource->getSharedDataSource() || dataSource->getSharedDataSource() == dataSource);
}

} // namespace

std::size_t DSDataSet::countDataSources(bool mainOnly) const
{
    return static_cast<std::size_t>(std::ranges::count_if(
        m_nodes, [mainOnly](const DSDataNode* node) { return countsAsMain(node->getDataSource(), mainOnly); }));
}

DSDataSourceBase* DSDataSet::getDataSource(std::size_t index, bool mainOnly) const
{
    // The index goes down only at data sources that count. Where B shares A's data source and C
    // stands alone, index 1 gives C with mainOnly and B without it.
    for (const DSDataNode* node : m_nodes)
        if (countsAsMain(node->getDataSource(), mainOnly) && index-- == 0)
            return node->getDataSource();
    return nullptr;
}

bool DSDataSet::needsBuilding() const
{
    // A false m_built asks for another build even where the layout and the report state both
    // stand, as after markChanged.
    return !m_recordLayout || !m_built || !m_reportState;
}

Status DSDataSet::build()
{
    // The layout object is made once and only filled again later, so it stays the one that the
    // report state was given.
    if (!m_recordLayout)
        m_recordLayout = RefPtr<DSRecordLayout>(new DSRecordLayout(m_report));
    const bool coversDetail = m_lastLevel == m_manager.getGroupCount() + 1;
    const LevelRange range{m_firstLevel, m_lastLevel, coversDetail};
    // The page's areas belong to the first set only: a later one is made with the extra options held back.
    if (!m_built)
        RETURN_IF_ERROR(m_recordLayout->build(range, !m_extraOptions));
    // A report state that is already there is kept when only the layout is filled again, and the
    // selection text of older records is taken just for a new one.
    if (!m_reportState) {
        m_reportState = RefPtr<DSReportState>(new DSReportState(*m_recordLayout, *this));
        // The records of an older file were selected by the report's selection as the file gave it, also for a
        // state made after the selection changed.
        if (m_manager.getLegacySavedRecords())
            m_reportState->takeRecordSelectionAsSeen(m_manager.getLegacySelectionText());
    }
    // Also needed for a report state that was kept, whose range may be an earlier one. m_built is
    // set only after this, so a failed layout build is tried again at the next call.
    m_reportState->setGroupRange(range);
    m_built = true;
    return Status::ok;
}

DSRecordLayout* DSDataSet::getRecordLayout()
{
    if (needsBuilding() && failed(build()))
        return m_recordLayout.get();
    return m_recordLayout.get();
}

void DSDataSet::setReportState(RefPtr<DSReportState> state)
{
    m_reportState = std::move(state);
}

void DSDataSet::resetReportState()
{
    // The layout object stays. With m_built false as well, the next query fills it again and makes
    // a new report state.
    m_reportState = nullptr;
    m_built = false;
}

void DSDataSet::markReportStateChanged()
{
    // Unlike markChanged, this leaves m_built alone, so the layout is not filled again.
    if (m_reportState)
        m_reportState->setRecheckRecordSelection();
}

Status DSDataSet::closeStreams()
{
    // Without a layout there is no stream table to close, which counts as success.
    return m_recordLayout ? m_recordLayout->getStreamTable().closeAll() : Status::ok;
}

Status DSDataSet::checkForDataSourceChanges(const AnalysisCaller* caller, std::uint16_t callerWord, bool refresh,
                                            bool recordSelectionChanged)
{
    CSTraceScope trace;
    trace.start(L"DataSet checking for datasource changes");
    DSReportChangeSet changes;
    if (needsBuilding())
        RETURN_IF_ERROR(build());
    // The analysis runs after markChanged or while the report state has none. Otherwise the change
    // set stays empty, and the data sources hear at most of a changed record selection.
    if (m_changesPending || !m_reportState->isAnalysed()) {
        RETURN_IF_ERROR(m_reportState->buildFirstPassAnalysis(caller, changes, callerWord, recordSelectionChanged));
        // Cleared only after a successful analysis, so a failed one is run again at the next
        // check.
        m_changesPending = false;
    }
    if (recordSelectionChanged)
        changes.raise(ReportChange::recordSelection);
    // This comes after the analysis, so a set without nodes still has its report state analysed.
    if (m_nodes.empty())
        return Status::ok;

    // Saved records of the 8-bit form whose database and formula values are still good take the layout of 16-bit
    // texts, and so do their constant records where those are still good.
    const bool convertible = std::ranges::all_of(m_nodes, [](const DSDataNode* node) {
        const auto* reading = objectCast<DSDataSource>(node->getDataSource());
        return reading && reading->canConvertOlderTexts();
    });
    // One converter serves the whole set, so a single node whose data source cannot convert rules
    // out conversion for all of them.
    if (convertible && !changes.has(ReportChange::databaseFields) &&
        !changes.has(ReportChange::recurringFormulaFields) && !changes.has(ReportChange::recurringFormulaFieldsSize)) {
        // These two kinds have passed the test above; each other kind joins only if its change was
        // not raised. If only summaryFields was raised, the kinds are database, recurring
        // formulas, constant database and constant formulas.
        std::uint8_t kinds = static_cast<std::uint8_t>(SavedRecordKind::database) |
                             static_cast<std::uint8_t>(SavedRecordKind::recurringFormulas);
        if (!changes.has(ReportChange::summaryFields))
            kinds |= static_cast<std::uint8_t>(SavedRecordKind::summaries);
        if (!changes.has(ReportChange::constantDatabaseFields))
            kinds |= static_cast<std::uint8_t>(SavedRecordKind::constantDatabase);
        if (!changes.has(ReportChange::constantFormulaFields))
            kinds |= static_cast<std::uint8_t>(SavedRecordKind::constantFormulas);
        DSSavedRecordConverter* converter = nullptr;
        RETURN_IF_ERROR(m_reportState->getRecordConverter(converter, true, kinds));
        // Where no converter is given, the records go on unconverted to the drop below.
        if (converter)
            for (DSDataNode* node : m_nodes)
                if (auto* reading = objectCast<DSDataSource>(node->getDataSource()))
                    RETURN_IF_ERROR(reading->convertOlderTexts(*converter));
    }
    // What was not widened is read again from the database rather than printed as wrong text.
    for (DSDataNode* node : m_nodes)
        if (auto* reading = objectCast<DSDataSource>(node->getDataSource()))
            reading->dropUnconvertedSavedData();
    if (refresh) {
        // Loading comes before the changes are handed on, so that onReportChanged finds the saved
        // data loaded. A data source that already counts as converted is passed over.
        for (DSDataNode* node : m_nodes)
            if (DSDataSourceBase* dataSource = node->getDataSource(); dataSource && !dataSource->isUnicodeConverted())
                RETURN_IF_ERROR(dataSource->loadSavedData(nullptr));
    }
    trace.logText(L"Starting to check every data node's datasource for changes", L"");
    // A data source may go while it hears of the changes; walk a copy.
    const std::vector<DSDataNode*> nodes = m_nodes;
    for (DSDataNode* node : nodes)
        if (DSDataSourceBase* dataSource = node->getDataSource())
            RETURN_IF_ERROR(dataSource->onReportChanged(*m_reportState, changes, refresh));
    return Status::ok;
}

Status DSDataSet::checkRecordSelection(bool& found)
{
    // Set before the build, so that the caller has a defined answer even when that fails; the two
    // queries below do the same.
    found = false;
    if (needsBuilding())
        RETURN_IF_ERROR(build());
    return m_reportState->checkRecordSelection(found);
}

Status DSDataSet::needsTwoPasses(bool& found)
{
    found = false;
    if (needsBuilding())
        RETURN_IF_ERROR(build());
    found = m_reportState->needsTwoPasses();
    return Status::ok;
}

Status DSDataSet::haveTablesChanged(bool& found)
{
    found = false;
    if (needsBuilding())
        RETURN_IF_ERROR(build());
    found = m_reportState->haveTablesChanged();
    return Status::ok;
}

// ReportStateHost

Status DSDataSet::compileReportFormulas()
{
    return m_manager.compileReportFormulas(nullptr, false);
}

bool DSDataSet::isDatabaseDeferred() const
{
    return m_manager.isDatabaseDeferred();
}

std::size_t DSDataSet::getReadingLevelCount() const
{
    return m_manager.readingLevels().size();
}

bool DSDataSet::getParameterValue(RDFieldDefinition& parameter, FLValue& value, const DSDataSourceParameters* reading)
{
    // Only one plain value goes to the server; lists, ranges and nulls are left to the report. The data sources of a
    // linked subreport share the set but not their values.
    const DSDataSourceParameters* parameters = reading ? reading : getParameters();
    const auto* field = objectCast<RDPromptingVarFieldDefinition>(&parameter);
    const DSPromptingVarValue* values =
        parameters && field ? parameters->findPromptingVarValue(field->getNumber()) : nullptr;
    // An unknown parameter, a range or a list of two values ends here, with the caller's value
    // untouched.
    if (!values || values->isRange() || values->getNumberOfDiscreteValues() != 1)
        return false;
    const void* bytes = values->getDiscreteValue(0);
    if (!bytes)
        return false;
    // The bytes are cast without a check, so their form must match the field's value type: a
    // double for number and currency, 16 bits for a boolean, 32 bits for a date or a time.
    switch (field->getValueType()) {
    case ValueType::number:
    case ValueType::currency:
        value.setScaled(*static_cast<const double*>(bytes),
                        field->getValueType() == ValueType::currency ? FormulaType::currency : FormulaType::number);
        return true;
    case ValueType::boolean: value.setBoolean(*static_cast<const std::int16_t*>(bytes) != 0); return true;
    case ValueType::date: value.setDate(*static_cast<const std::int32_t*>(bytes)); return true;
    case ValueType::time: value.setTime(*static_cast<const std::int32_t*>(bytes)); return true;
    case ValueType::dateTime: {
        // A date-time is two 32-bit parts, one after the other, passed on in their stored order.
        const auto* parts = static_cast<const std::int32_t*>(bytes);
        value.setDateTime(parts[0], parts[1]);
        return true;
    }
    case ValueType::string: value.setString(static_cast<const wchar_t*>(bytes)); return true;
    default: return false;
    }
}

Status DSDataSet::getDrillDownConditions(std::vector<FieldCondition>& conditions)
{
    // A group is named by the parameters of the data source that reads it (getDrillDownConditionsFor); without them
    // the selection is that of the whole report.
    conditions.clear();
    return Status::ok;
}

Status DSDataSet::getDrillDownConditionsFor(const DSDataSourceParameters& reading,
                                            std::vector<FieldCondition>& conditions)
{
    conditions.clear();
    const GroupPath& path = reading.getGroupPath();
    // Without drill-down parameters or with an empty path, the answer is success with no
    // conditions.
    if (!reading.getDrillDown() || path.empty())
        return Status::ok;
    // The groups are those of the deepest data source that the path has in the tree: the one whose records the
    // server grouped.
    DSDataSourceBase* groups = nullptr;
    // A copy, because the drill-down part is taken out before the comparison with the roots, while
    // the caller's parameters must stay as they are.
    DSDataSourceParameters values(reading);
    values.setDrillDown(nullptr);
    for (const std::unique_ptr<DSRootDataNode>& root : m_manager.rootNodes()) {
        const DSDataSourceParameters* own = root->getParameters();
        // The search accepts a partial match: for the path 2, 5, 1 in a tree that holds only 2 and
        // 5, it gives the node of 2, 5. Where the node found has no data source, the next root is
        // tried.
        if (own && own->isEqual(values, {.drillDown = true}))
            if (DSDataNode* node = root->findNode(path, true); node && node->getDataSource()) {
                groups = node->getDataSource();
                break;
            }
    }
    if (!groups)
        return reportError(Status::notSupported);
    // From the innermost level out, each in front of those within it.
    for (std::size_t depth = std::min(path.size(), GroupPath::maxLevels); depth > 0; --depth) {
        // Depth counts from 1 but area pairs from 0. For the path 2, 5, 1 the depths 3, 2, 1 read
        // the groups (2, 5, 1), (2, 5) and (2), and putting each condition in front leaves the
        // outermost first.
        const RDGroupAreaPair* pair = m_report.getGroupAreaPair(depth - 1);
        if (!pair)
            return reportError(Status::notSupported);
        GroupAccessorPtr group;
        RETURN_IF_ERROR(groups->getGroupNode(GroupPath(path.numbers().first(depth)), group));
        if (!group)
            return reportError(Status::notSupported);
        std::wstring text;
        ValueBytes value;
        RETURN_IF_ERROR(group->getGroupValue(text, value));
        // A level that yields no condition is left out without an error, so there may be fewer
        // conditions than levels. A null group value is passed on as a null pointer.
        if (std::optional<FieldCondition> condition =
                buildGroupValueCondition(pair->getGroupOptions(), depth, value.isNull() ? nullptr : value.get()))
            conditions.insert(conditions.begin(), std::move(*condition));
    }
    return Status::ok;
}

const DSDataSourceParameters* DSDataSet::getParameters() const
{
    // getParameterValue falls back on these when it is given no parameters of its own. Nodes that
    // have lost their data source are passed over.
    for (const DSDataNode* node : m_nodes)
        if (const DSDataSourceParameters* parameters = node->getParameters())
            return parameters;
    return nullptr;
}

bool DSDataSet::canPushDownSorting() const
{
    const DBDatabaseDefinition* database = m_report.getDatabaseDefinition();
    // A deferred database, or a report without one, gives false before the capability is asked.
    return !isDatabaseDeferred() && database && database->getCapability(Capability::pushDownSorting);
}

bool DSDataSet::canPushDownSelection() const
{
    const DBDatabaseDefinition* database = m_report.getDatabaseDefinition();
    // Asked apart from sorting, so a database may take over one and not the other.
    return !isDatabaseDeferred() && database && database->getCapability(Capability::pushDownSelection);
}

void DSDataSet::dropRecordOrderGrids()
{
    // Without a grid manager there are no grids to drop, and the call does nothing.
    if (DSGridManager* grids = m_manager.getGridManager())
        grids->removeOptionDetailGrids();
}

const DSLegacySavedRecords* DSDataSet::getLegacySavedRecords() const
{
    return m_manager.getLegacySavedRecords();
}

} // namespace zentyr
