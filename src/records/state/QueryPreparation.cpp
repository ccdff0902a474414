// What a data source's query asks of the server: the fields, the server's grouping and sort keys, and the selection.
#include "fields/FieldCollector.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "records/selection/DSSelectionFilter.h"
#include "records/selection/FormulaCodeRecognizer.h"
#include "records/state/DSReportState.h"
#include "support/dates/Periods.h"
#include "records/layout/DSRecordLayout.h"
#include "totals/totallers/TotallerLayout.h"
#include "fields/RDFieldManager.h"

#include <algorithm>

namespace zentyr {

namespace {

// Compares the field alone and ignores the direction: a field that is already an ascending key
// also counts as present when it is wanted descending.
bool contains(const std::vector<DSServerSortItem>& items, const RDFieldDefinition* field)
{
    return std::ranges::any_of(items, [&](const DSServerSortItem& item) { return item.field == field; });
}

/// Whether the server orders the values of the group's condition as the report's groups follow each other.
enum class GroupKey { take, stopIncomplete, skip };

} // namespace

// Fills the result fields first, then the server's group fields and sort keys, and settles last
// whether the server sorts. areSelectionFieldsRead looks into the result fields afterwards, so it
// needs this to have run.
Status DSReportState::prepareQuery()
{
    const DSFieldManagerInterface* fields = m_layout.getFieldManager();
    const std::uint16_t detailLevel = m_layout.getNumberOfGroupLevels();
    m_resultFields.clear();
    m_serverGroupFields.clear();

    // Gives the condition fields of the groups within the range. With a detail level of 4, a range
    // of 1 to 2 gives those of levels 1 and 2, while a range that ends at 4 gives none.
    const auto groupFields = [&](std::vector<RDFieldDefinition*>& into) {
        if (m_range.last >= detailLevel)
            return;
        for (const RDGroupAreaPair* group : m_layout.groupAreaPairs()) {
            const auto level = static_cast<std::uint16_t>(group->getGroupLevel());
            if (level >= m_range.first && level <= m_range.last && group->getGroupOptions().getConditionField())
                into.push_back(group->getGroupOptions().getConditionField());
        }
    };
    if (!m_range.coversDetail) {
        groupFields(m_resultFields);
        addServerSummaries(detailLevel);
        // Without this option the group fields are still asked for as results, but the server is
        // given no fields to group by.
        if (m_layout.getReportDefinition().getPerformGroupingOnServer())
            groupFields(m_serverGroupFields);
    } else if (fields) {
        // Saved records keep every column that they hold, in use or not.
        const auto& columns = fields->fieldsOfKind(FieldKind::database);
        const auto used = static_cast<std::size_t>(
            std::ranges::count_if(columns, [](const RDFieldDefinition* field) { return field->isUsed(); }));
        // With 5 slots and 3 used columns, the fields of the 5 slots are asked for. With 3 slots
        // and 3 used columns, or with no slots yet, the used columns are.
        if (m_databaseSlots.size() > used) {
            for (const auto& slot : m_databaseSlots)
                m_resultFields.push_back(slot->getField());
        } else {
            std::ranges::copy_if(columns, std::back_inserter(m_resultFields),
                                 [](const RDFieldDefinition* field) { return field->isUsed(); });
        }
        const auto& expressions = fields->fieldsOfKind(FieldKind::sqlExpression);
        // Here the slots are measured against all expressions, and the expressions are taken
        // whether they are in use or not.
        if (m_sqlSlots.size() > expressions.size()) {
            for (const auto& slot : m_sqlSlots)
                m_resultFields.push_back(slot->getField());
        } else {
            m_resultFields.insert(m_resultFields.end(), expressions.begin(), expressions.end());
        }
    }
    // A slot may have no field; the nulls are dropped so that the readers of the list need not
    // test for them.
    std::erase(m_resultFields, nullptr);
    RETURN_IF_ERROR(collectServerSortItems());
    // Whether the server sorts follows from the keys just collected, so that the query is that of the report as it is
    // and not of the sort keys that an earlier preparation found.
    decideSortPushDown();
    return Status::ok;
}

void DSReportState::addServerSummaries(std::uint16_t detailLevel)
{
    // The server computes, for each group of the level that it groups by, that level's summaries and those of the
    // outer levels that no deeper level computes too: the totals gather an outer level from the rows of those groups.
    const int summaryLevel = m_range.last >= detailLevel ? m_range.last - 1 : m_range.last;
    TotallerLayout layout;
    m_layout.fillTotallerLayout(layout);
    // With a detail level of 4, a range ending at 2 gives summary level 2 and a range ending at 4
    // gives 3. The level is signed, so a summary level of -1 runs no step, and the size test
    // covers a layout with fewer levels.
    for (int level = 0; level <= summaryLevel && level < static_cast<int>(layout.levelSummaries.size()); ++level) {
        for (RDSummaryFieldDefinitionBase* summary : layout.levelSummaries[level]) {
            std::uint16_t deeper = 0;
            std::uint16_t index = 0;
            // At the summary level itself every summary is taken. Further out, one is taken only
            // if its operation can be gathered from inner groups and no deeper match exists;
            // asking for both would fetch the same values twice. The position of the match is not
            // used.
            if (level == summaryLevel ||
                (gathersInnerGroupValues(summary->getOperation()) &&
                 !layout.findDeeperMatchingSummary(static_cast<std::uint16_t>(level), *summary, deeper, index)))
                m_resultFields.push_back(summary);
        }
    }
}

// Appends a key for each group from the outermost in and stops at the first one that the server
// cannot order as the report does. It stops rather than skips because a later key only orders rows
// that are equal in all keys before it. The keys found so far stay, and `complete` tells whether
// they suffice. The caller empties the list beforehand.
Status DSReportState::collectGroupSortKeys(bool& complete)
{
    complete = true;
    const RDReportDefinition& report = m_layout.getReportDefinition();
    const bool datesToDates = report.options().convertDateTimeType == DateTimeConversion::toDate;
    const std::uint16_t detailLevel = m_layout.getNumberOfGroupLevels();
    const std::uint16_t lastGroupLevel = m_range.coversDetail ? detailLevel - 1 : m_range.last;
    for (const RDGroupAreaPair* group : m_layout.groupAreaPairs()) {
        const auto level = static_cast<std::uint16_t>(group->getGroupLevel());
        if (level < m_range.first || level > m_range.last)
            continue;
        const RDGroupOptions& options = group->getGroupOptions();
        RDFieldDefinition* field = options.getConditionField();
        const SortDirection direction = options.getSortDirection();
        // Named groups and groups in original order do not follow the order of their values, and a
        // formula is not offered to the server as a key.
        if (!field || direction == SortDirection::specified || direction == SortDirection::original ||
            field->isFormulaField()) {
            complete = false;
            return Status::ok;
        }
        // A period's groups are ordered by the period, which the server's order of the values does not give.
        const ValueType type = field->getValueType();
        const auto condition = options.getGroupCondition();
        // For a date or a time only condition 0 passes, and for a date-time only the second.
        // Grouping by any other period ends the keys.
        const bool byPeriod = ((type == ValueType::date || type == ValueType::time) && condition != 0) ||
                              (type == ValueType::dateTime && condition != static_cast<int>(Period::second));
        if (byPeriod) {
            complete = false;
            return Status::ok;
        }
        // If the server's value still has a time of day, it splits records that have equal dates
        // here, and the next key would order them wrongly. Such a field therefore passes only as
        // the very last key: in the innermost group, with no record sort fields after it.
        if (type == ValueType::date && datesToDates &&
            !(report.recordSortFields().empty() && level == lastGroupLevel)) {
            complete = false;
            return Status::ok;
        }
        // A repeated field would order nothing further, so it adds no key and ends the walk. The
        // keys then count as complete only if this group is the last level of the range.
        if (contains(m_serverSortItems, field)) {
            complete = level == m_range.last;
            return Status::ok;
        }
        m_serverSortItems.push_back({field, direction == SortDirection::ascending});
    }
    return Status::ok;
}

// Sets the server's sort keys and whether they fall short of the report's order. When the option
// to use indexes is off, there are no keys and the order counts as incomplete. The keys that were
// found stay in the list even when it is incomplete.
Status DSReportState::collectServerSortItems()
{
    m_serverSortItems.clear();
    m_sortIncomplete = false;
    const RDReportDefinition& report = m_layout.getReportDefinition();
    if (!report.options().useIndexForSpeed) {
        m_sortIncomplete = true;
        return Status::ok;
    }
    bool complete = true;
    RETURN_IF_ERROR(collectGroupSortKeys(complete));
    m_sortIncomplete = !complete;
    // Record sort fields apply only where the details are read, and they may follow the group keys
    // only if none of those is missing.
    if (!m_range.coversDetail || !complete)
        return Status::ok;
    const bool datesToDates = report.options().convertDateTimeType == DateTimeConversion::toDate;
    const auto& sortFields = m_layout.recordSortFields();
    for (std::size_t i = 0; i < sortFields.size(); ++i) {
        RDFieldDefinition* field = sortFields[i]->getField();
        const bool isLast = i + 1 == sortFields.size();
        // As with the groups, a converted date passes only as the last key, and a formula ends the
        // keys.
        if (!field || field->isFormulaField() ||
            (field->getValueType() == ValueType::date && !isLast && datesToDates)) {
            m_sortIncomplete = true;
            return Status::ok;
        }
        // Without groups, sort fields A, B, A end with the keys A, B and are complete, because the
        // repeat comes last. A, A, B stop at the second A with B still missing, so they are
        // incomplete.
        if (contains(m_serverSortItems, field)) {
            m_sortIncomplete = !isLast;
            return Status::ok;
        }
        m_serverSortItems.push_back({field, sortFields[i]->getDirection() == SortDirection::ascending});
    }
    return Status::ok;
}

// Uses m_sortIncomplete, so collectServerSortItems must have run for the present report. A
// deferred database never sorts.
void DSReportState::decideSortPushDown()
{
    if (m_host.isDatabaseDeferred()) {
        m_sortPushedDown = false;
        return;
    }
    const auto& groups = m_layout.groupAreaPairs();
    const bool onlyOriginalOrder = std::ranges::all_of(groups, [](const RDGroupAreaPair* group) {
        return group->getGroupOptions().getSortDirection() == SortDirection::original;
    });
    // With nothing to sort, the server's order is already the wanted one. This is tested before
    // m_sortIncomplete because groups in original order mark the keys incomplete. A report without
    // groups or sort fields passes here as well.
    if (m_layout.recordSortFields().empty() && onlyOriginalOrder)
        m_sortPushedDown = true;
    else if (m_sortIncomplete || m_layout.getReportDefinition().options().convertNullFieldToDefault)
        m_sortPushedDown = false;
    else
        m_sortPushedDown = m_host.canPushDownSorting();
}

// m_selectionPartlyPushed comes from buildPushedSelection: if part of the selection could not be
// put to the server, the records must be judged here. If neither formula has code, there is
// nothing left to judge and the selection counts as pushed.
void DSReportState::decideSelectionPushDown()
{
    if (m_host.isDatabaseDeferred()) {
        m_selectionPushedDown = false;
        return;
    }
    m_queryPreparationNeeded = false;
    const RDFormulaFieldDefinition* selection = m_layout.getRecordSelection();
    const RDFormulaFieldDefinition* viewTime = m_layout.getViewTimeSelection();
    if (m_selectionPartlyPushed)
        m_selectionPushedDown = false;
    else if (!(selection && selection->getCode()) && !(viewTime && viewTime->getCode()))
        m_selectionPushedDown = true;
    else
        // With a single data-source level the records are always judged here as well.
        m_selectionPushedDown = m_host.canPushDownSelection() && m_host.getReadingLevelCount() >= 2;
}

// Prepares the query only when that is due. If the preparation fails, `pushed` is left unset and
// the flag stays up, so the next call tries again.
Status DSReportState::isSelectionPushedToServer(bool& pushed)
{
    if (m_queryPreparationNeeded) {
        RETURN_IF_ERROR(prepareQuery());
        decideSelectionPushDown();
        m_queryPreparationNeeded = false;
    }
    // The host is asked again because the database may have become deferred since the decision was
    // stored.
    pushed = m_selectionPushedDown && !m_host.isDatabaseDeferred();
    return Status::ok;
}

// Builds the filter for the query and notes whether some part of the selection was left out of it.
Status DSReportState::buildPushedSelection(DSSelectionFilter& filter, const DSDataSourceParameters* reading)
{
    m_selectionPartlyPushed = false;
    filter.clear();
    if (m_host.isDatabaseDeferred() || !m_layout.getReportDefinition().options().useIndexForSpeed)
        return Status::ok;
    bool allPushed = true;
    RETURN_IF_ERROR(buildSimplifiedSelection(filter, allPushed, reading));
    m_selectionPartlyPushed = !allPushed;
    // Once set, the mark stays: a later call with an empty filter does not take it back.
    m_recordsSelected = m_recordsSelected || !filter.isEmpty();
    return Status::ok;
}

// Gathers in one filter the record selection, the tests of named groups, the view time selection
// and the drill-down conditions. A formula that is not fully recognized clears `allPushed`, but
// the rest are still added, so the server can narrow the records as far as possible. After a
// failed status the filter may be partly filled.
Status DSReportState::buildSimplifiedSelection(DSSelectionFilter& filter, bool& allPushed,
                                               const DSDataSourceParameters* reading)
{
    filter.clear();
    allPushed = true;
    if (m_host.isDatabaseDeferred())
        return Status::ok;

    // Parameters take the data source's values, as a copy compiled with them would.
    RecognizerOptions options;
    options.getParameterValue = [this, reading](RDFieldDefinition& parameter, FLValue& value) {
        return m_host.getParameterValue(parameter, value, reading);
    };
    const auto recognize = [&](const RDFormulaFieldDefinition* formula) {
        if (!recognizeSelectionFormula(formula, options, filter))
            allPushed = false;
    };
    recognize(m_layout.getRecordSelection());

    for (const RDGroupAreaPair* group : m_layout.groupAreaPairs()) {
        const auto level = static_cast<std::uint16_t>(group->getGroupLevel());
        const RDGroupOptions& groupOptions = group->getGroupOptions();
        if (level < m_range.first || level > m_range.last || !groupOptions.discardsOthers())
            continue;
        // The records of no named group are dropped: the test of the named groups selects the others.
        if (RDFormulaFieldDefinition* test = groupOptions.createSpecifiedGroupsTest()) {
            {
                // The use lasts only for this inner block: it must end before the manager removes
                // the field that it refers to.
                const FieldUse use(test);
                recognize(test);
            }
            // The test is made for this selection alone.
            if (RDFieldManager* manager = m_layout.getReportDefinition().getFieldManager())
                manager->removeField(*test);
        }
    }
    recognize(m_layout.getViewTimeSelection());

    std::vector<FieldCondition> drillDown;
    // With a given data source its own drill-down conditions are taken, otherwise the host's
    // current ones.
    RETURN_IF_ERROR(reading ? m_host.getDrillDownConditionsFor(*reading, drillDown)
                            : m_host.getDrillDownConditions(drillDown));
    for (FieldCondition& condition : drillDown)
        filter.addCondition(std::move(condition));
    filter.simplify();
    return Status::ok;
}

// Tells whether the selection can be judged on the rows that are read. When the server sends only
// the row of each group on Country, a selection on Amount cannot be, since Amount is not among the
// result fields.
bool DSReportState::areSelectionFieldsRead() const
{
    if (m_range.coversDetail)
        return true;
    for (const RDFormulaFieldDefinition* formula : {m_layout.getRecordSelection(), m_layout.getViewTimeSelection()}) {
        if (!formula || !formula->getCode())
            continue;
        FieldCollector collector;
        collector.add(const_cast<RDFormulaFieldDefinition*>(formula));
        for (const RDFieldDefinition* field : collector.fields()) {
            // Only database fields and SQL expressions must come from the server; other kinds of
            // field do not make the answer false.
            if ((field->isDatabaseField() || field->isSQLExpressionField()) &&
                std::ranges::find(m_resultFields, field) == m_resultFields.end())
                return false;
        }
    }
    return true;
}

} // namespace zentyr
