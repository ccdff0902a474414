// The comparison of a report with what its report state derived from it last time.
#include "document/RDReportDocument.h"
#include "fields/FieldCollector.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formula/variables/FLFormulaVariable.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "model/groups/RDValueRangeList.h"
#include "records/state/DSReportState.h"
#include "records/state/ReportStateParts.h"
#include "records/state/StateMessages.h"
#include "support/dates/Dates.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"
#include "support/tracing/CSTraceScope.h"

#include <algorithm>

namespace zentyr {

namespace {

/// A database record always has room for the reader's trailer, and a constant one for its bitmap.
constexpr std::uint32_t smallestDatabaseLength = 4;

/// A slot read with an older file's saved data holds its formula's text alone: while the formula still reads the
/// same, the slot takes the formula's compiled form, and the formula is not taken for a changed one.
void takeCompiledCopyOfSameText(DSFormulaItem& slot, const RDFieldDefinition& field)
{
    // A slot stays as it is when the field is no formula, when it already holds compiled code, or
    // when the formula's text is empty. In those cases differsFrom, called right after this in
    // checkFormulaSlots, decides alone.
    const auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(&field);
    if (formula && !slot.holdsCompiledCopy() && !formula->getText().empty() &&
        compareStrings(slot.getText(), formula->getText()) == 0)
        slot.refreshCompiledCopy();
}
constexpr std::uint32_t smallestConstantDatabaseLength = 1;

// Puts the failure of a single step under the common analysisStep error and passes the cause along
// with it.
Status stepFailed(Status cause)
{
    return reportError(StateError::analysisStep, cause);
}

// Null and fields that are no formulas give nullopt. Two nullopts compare equal, so having no
// formula both then and now is no change, while adding or removing a formula that has code is one.
std::optional<FLCode> codeOf(const RDFieldDefinition* field)
{
    const auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(field);
    return formula ? formula->copyCompiledCode() : std::nullopt;
}

} // namespace

// The answer rests on what the running analysis has put into m_changedFields so far.
// checkCustomFunctions adds to it first and checkFormulaSlots next, so checks that ask this
// question have to come after them. With an empty list, as after a completed analysis, the answer
// is false without asking the field.
bool DSReportState::dependsOnChanged(const RDFieldDefinition& field) const
{
    return !m_changedFields.empty() && field.dependsOnAny(m_changedFields);
}

// Database fields and linking

void DSReportState::checkDatabaseFields()
{
    const DSFieldManagerInterface* fields = m_layout.getFieldManager();
    if (!fields)
        return;
    // Called for the database fields and then for the SQL expressions. It compares each used field
    // with the item that an earlier analysis mapped to it in m_itemOfField.
    const auto check = [&](const std::vector<RDFieldDefinition*>& list) {
        for (RDFieldDefinition* field : list) {
            if (!field->isUsed())
                continue;
            const auto found = m_itemOfField.find(field);
            // A field that has no item is new to the record. The cast also gives null for an item
            // of another type, and both cases count as a change.
            const auto* item =
                found == m_itemOfField.end() ? nullptr : dynamic_cast<const DSDatabaseFieldItem*>(found->second);
            const bool constant = field->isEvaluatedBeforeReadingRecords();
            // A field changes as well when it moves between the constant and the recurring values.
            // An item recorded as not constant whose field is now evaluated before reading raises
            // constantDatabaseFields, the kind that the field belongs to now.
            bool changed = !item || item->isConstant() != constant;
            // The item is not null here, because a missing one has already set changed. The cast
            // to DSSQLExpressionItem is unchecked, so an SQL expression must not be mapped to
            // another kind of database item.
            if (!changed && field->isSQLExpressionField())
                changed = static_cast<const DSSQLExpressionItem*>(item)->getText() !=
                          static_cast<const RDSQLExpressionFieldDefinition&>(*field).getExpressionText();
            if (changed)
                m_changes.raise(constant ? ReportChange::constantDatabaseFields : ReportChange::databaseFields);
            // With both flags up no further field can add anything. The return leaves the lambda
            // alone: the second list and the test of the SQL slots still run.
            if (m_changes.has(ReportChange::constantDatabaseFields) && m_changes.has(ReportChange::databaseFields))
                return;
        }
    };
    check(fields->fieldsOfKind(FieldKind::database));
    check(fields->fieldsOfKind(FieldKind::sqlExpression));
    // An SQL expression that went leaves the record: the slots are laid out anew.
    if (std::ranges::any_of(m_sqlSlots,
                            [](const auto& item) { return !item->getField() || !item->getField()->isUsed(); }))
        m_changes.raise(ReportChange::databaseFields);
}

// Compares the tables of the used database fields with the names kept from the last check, without
// regard to order or case. Stored names Orders and Items against ITEMS and orders are no change,
// and the old spelling stays. Changed names are stored at once, so a second call in a row finds
// nothing new.
void DSReportState::checkLinking()
{
    std::vector<std::wstring> names;
    if (const DSFieldManagerInterface* fields = m_layout.getFieldManager()) {
        for (RDFieldDefinition* field : fields->fieldsOfKind(FieldKind::database)) {
            const std::wstring& table = static_cast<RDDatabaseFieldDefinition&>(*field).getTableName();
            // A table counts once however many of its fields are used: three used fields of Orders
            // give one name. The comparison of sizes below relies on that.
            if (field->isUsed() && std::ranges::find(names, table) == names.end())
                names.push_back(table);
        }
    }
    bool changed = names.size() != m_tableNames.size();
    for (std::size_t i = 0; !changed && i < m_tableNames.size(); ++i) {
        changed = std::ranges::none_of(
            names, [&](const std::wstring& name) { return toUpper(name) == toUpper(m_tableNames[i]); });
    }
    if (changed) {
        m_changes.raise(ReportChange::linking);
        m_tableNames = std::move(names);
    }
}

// Brings the stored table names up to date without reporting it. The linking flag is down
// afterwards even if it was up before the call, so an earlier finding must be read first.
void DSReportState::checkLinkingQuietly()
{
    checkLinking();
    m_changes.clear(ReportChange::linking);
}

// Tells whether this very call finds other tables, apart from a linking change raised earlier. As
// checkLinking stores the new names, asking again gives false until the tables change once more.
bool DSReportState::haveTablesChanged()
{
    // Without stored names there is nothing to compare with, so a first set of tables is neither
    // reported nor stored here.
    if (m_tableNames.empty())
        return false;
    const bool raised = m_changes.has(ReportChange::linking);
    // The flag is taken down so that checkLinking's own finding can be read from it. If nothing
    // new turns up, the earlier flag is put back below and the set loses no change.
    m_changes.clear(ReportChange::linking);
    checkLinking();
    const bool changed = m_changes.has(ReportChange::linking);
    if (!changed && raised)
        m_changes.raise(ReportChange::linking);
    return changed;
}

// Formulas

bool DSReportState::sharesVariablesWithReading(const DSFieldManagerInterface& fields) const
{
    // A formula not computed while printing that uses a variable that printing uses, or one not computed while
    // reading that uses a variable that reading uses.
    for (const RDFieldDefinition* field : fields.fieldsOfKind(FieldKind::formula)) {
        const auto* formula = dynamic_cast<const RDFormulaFieldDefinition*>(field);
        if (!formula || !formula->isUsed() || formula->getKind() != FormulaKind::named)
            continue;
        const EvaluationTime time = effectiveEvaluationTime(*formula, m_deferredFormulas);
        for (const FLFormulaVariable* variable : formula->variables()) {
            // A local variable belongs to its formula, so it cannot carry a value from one phase
            // into another.
            if (variable->isLocal())
                continue;
            // A formula computed while reading whose variable is also used while printing meets
            // the first half. A constant formula whose variable is also used while reading meets
            // the second.
            if ((time != EvaluationTime::whilePrintingRecords && variable->isUsedWhilePrinting()) ||
                (time != EvaluationTime::whileReadingRecords &&
                 variable->isUsedAt(EvaluationTime::whileReadingRecords)))
                return true;
        }
    }
    return false;
}

// Works in a fixed order: find slots that no longer belong, compare each formula with its slot,
// spread the changes to what depends on them, then rebuild the lists whose flags are up. The flags
// must be complete before the rebuild, which happens once for all causes together. Without a field
// manager nothing is checked and the result is ok.
Status DSReportState::checkFormulaSlots(bool everyFormulaChanged)
{
    const DSFieldManagerInterface* fields = m_layout.getFieldManager();
    if (!fields)
        return Status::ok;
    // With all three flags up from the start, all three lists are rebuilt below even if the
    // comparisons find no difference.
    if (everyFormulaChanged) {
        m_changes.raise(ReportChange::constantFormulaFields);
        m_changes.raise(ReportChange::recurringFormulaFields);
        m_changes.raise(ReportChange::printTimeFormulaFields);
    }
    // Maps the time of a computation to the flag of its slot list. A time other than the first two
    // counts as print time.
    const auto changeOf = [](EvaluationTime time) {
        switch (time) {
        case EvaluationTime::beforeReadingRecords: return ReportChange::constantFormulaFields;
        case EvaluationTime::whileReadingRecords: return ReportChange::recurringFormulaFields;
        default: return ReportChange::printTimeFormulaFields;
        }
    };

    // A slot goes when its formula went, or is now computed at another time.
    for (const EvaluationTime time : {EvaluationTime::beforeReadingRecords, EvaluationTime::whileReadingRecords,
                                      EvaluationTime::whilePrintingRecords}) {
        for (const auto& item : *formulaListFor(time)) {
            RDFieldDefinition* field = item->getField();
            // A formula that was computed while reading and is now computed while printing raises
            // the flag of the list it leaves. The search further down does not find it in the list
            // it joins and raises that flag too, so both lists are rebuilt.
            if (!field || !field->isUsed() || effectiveEvaluationTime(*field, m_deferredFormulas) != time)
                m_changes.raise(changeOf(time));
        }
    }
    // A recurring value that has grown no longer fits its slot: the record is laid out anew.
    for (const auto& item : m_recurringFormulas) {
        const RDFieldDefinition* field = item->getField();
        // With 80 recorded in the slot, a length of 120 raises the flag, while 60 does not,
        // because a shorter value still fits.
        if (field && field->getLength() > static_cast<const DSFormulaItem&>(*item).getRecordedLength())
            m_changes.raise(ReportChange::recurringFormulaFieldsSize);
    }
    for (RDFieldDefinition* field : fields->fieldsOfKind(FieldKind::formula)) {
        if (!field->isUsed() || !takesFormulaSlot(*field))
            continue;
        const EvaluationTime time = effectiveEvaluationTime(*field, m_deferredFormulas);
        const auto* list = formulaListFor(time);
        if (!list)
            continue;
        const auto found = std::ranges::find_if(*list, [&](const auto& item) { return item->getField() == field; });
        // This has to come before differsFrom: a slot that holds text alone would otherwise be
        // compared without a compiled copy, and a formula that reads the same could pass for a
        // changed one.
        if (found != list->end())
            takeCompiledCopyOfSameText(static_cast<DSFormulaItem&>(**found), *field);
        // The test for the end of the list comes first because a formula without a slot has
        // nothing to dereference. A missing slot counts as a change.
        const bool changed = found == list->end() || static_cast<const DSFormulaItem&>(**found).differsFrom(*field);
        if (changed) {
            // The flag names the slot list, while this entry names the field. The search for
            // dependants below and the later calls of dependsOnChanged need the field.
            m_changedFields.push_back(field);
            m_changes.raise(changeOf(time));
        } else {
            (*found)->setStale(false); // accepted as current
        }
        // The formula can read the same and still give another value once texts compare
        // differently. The flag alone is raised: the field does not join m_changedFields for this
        // reason.
        if (m_stringComparisonChanged && field->usesStringExtremeSummary() &&
            time != EvaluationTime::whilePrintingRecords)
            m_changes.raise(changeOf(time));
    }
    // What is computed later from a changed value is computed again too: from the value itself, or from a variable
    // of the report that a changed formula shares with it (a local variable is its formula's own).
    if (!m_changedFields.empty()) {
        // Variables are matched by pointer, so two formulas share one when they refer to the same
        // FLFormulaVariable object.
        std::vector<const FLFormulaVariable*> changedVariables;
        for (const RDFieldDefinition* changed : m_changedFields) {
            if (const auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(changed)) {
                for (const FLFormulaVariable* variable : formula->variables()) {
                    if (!variable->isLocal())
                        changedVariables.push_back(variable);
                }
            }
        }
        for (RDFieldDefinition* field : fields->fieldsOfKind(FieldKind::formula)) {
            // A field that is itself in m_changedFields has raised its flag already and needs no
            // second look.
            if (!field->isUsed() || !takesFormulaSlot(*field) ||
                std::ranges::find(m_changedFields, field) != m_changedFields.end())
                continue;
            const auto& variables = static_cast<const RDFormulaFieldDefinition&>(*field).variables();
            const bool sharesVariable = std::ranges::any_of(variables, [&](const FLFormulaVariable* variable) {
                return std::ranges::find(changedVariables, variable) != changedVariables.end();
            });
            // The dependant raises the flag of its own time. When a constant formula changes and a
            // print-time formula depends on it, printTimeFormulaFields goes up beside
            // constantFormulaFields.
            if (sharesVariable || dependsOnChanged(*field))
                m_changes.raise(changeOf(effectiveEvaluationTime(*field, m_deferredFormulas)));
        }
    }

    const auto originalOrderGroups =
        static_cast<std::uint16_t>(std::ranges::count_if(m_layout.groupAreaPairs(), [](const RDGroupAreaPair* group) {
            return group->getGroupOptions().getSortDirection() == SortDirection::original;
        }));
    // Going from 0 to 1 group in original order raises the flag, while replacing one such group by
    // another does not. The new count is stored at once, so the same report does not raise it
    // again in the next analysis.
    if (originalOrderGroups != m_counts.originalOrderGroups) {
        m_counts.originalOrderGroups = originalOrderGroups;
        m_changes.raise(ReportChange::recurringFormulaFields);
    }

    // The recurring record is laid out anew with the constant one when the report had no constant formulas yet, or
    // when formulas share variables of the report between reading and printing, or reading and before it.
    if (m_changes.has(ReportChange::constantFormulaFields) &&
        !m_changes.hasAny(ReportChange::recurringFormulaFields, ReportChange::recurringFormulaFieldsSize) &&
        (m_counts.constantFormulas == 0 || sharesVariablesWithReading(*fields)))
        m_changes.raise(ReportChange::recurringFormulaFields);

    // A raised printTimeFormulaFields has the order built anew in any case, so the comparison is
    // needed without it alone.
    if (!m_changes.has(ReportChange::printTimeFormulaFields))
        checkPrintTimeOrder();
    // A value that has grown rebuilds the reading list even when recurringFormulaFields is down.
    // The flags stay as they are, so whoever receives the set can still tell growth from a changed
    // formula.
    for (const EvaluationTime time : {EvaluationTime::beforeReadingRecords, EvaluationTime::whileReadingRecords,
                                      EvaluationTime::whilePrintingRecords}) {
        const bool grown =
            time == EvaluationTime::whileReadingRecords && m_changes.has(ReportChange::recurringFormulaFieldsSize);
        if (m_changes.has(changeOf(time)) || grown)
            RETURN_IF_ERROR(buildFormulaSlots(time));
    }
    // The order follows the slot lists, because the loop above may just have rebuilt them.
    if (m_changes.hasAny(ReportChange::printTimeFormulaFields, ReportChange::printTimeFormulaOrder))
        buildPrintTimeOrder();
    return Status::ok;
}

// Has to run before checkFormulaSlots and the other checks that call dependsOnChanged, since the
// functions added here are what they look for. The snapshot is replaced on each call: a function
// no longer used drops out of it, and counts as changed when it comes back.
void DSReportState::checkCustomFunctions()
{
    // A formula's code calls a custom function by reference, so a new text of the function leaves it unchanged: the
    // function itself counts as changed, and so does all that uses it.
    std::vector<std::pair<RDFieldDefinition*, std::wstring>> current;
    if (const DSFieldManagerInterface* fields = m_layout.getFieldManager()) {
        for (RDFieldDefinition* field : fields->fieldsOfKind(FieldKind::customFunction)) {
            if (field->isUsed())
                current.emplace_back(field, static_cast<const RDFormulaFieldDefinitionBase&>(*field).getText());
        }
    }
    for (const auto& [function, text] : current) {
        const auto found =
            std::ranges::find_if(m_customFunctions, [&](const auto& was) { return was.first == function; });
        if (found == m_customFunctions.end() || found->second != text ||
            (m_stringComparisonChanged && function->usesStringExtremeSummary()))
            m_changedFields.push_back(function);
    }
    m_customFunctions = std::move(current);
}

// Summaries, running totals, groups

void DSReportState::checkSummaries()
{
    std::vector<std::pair<RDFieldDefinition*, SummaryKey>> current;
    if (const DSFieldManagerInterface* fields = m_layout.getFieldManager()) {
        for (std::size_t i = 0; i < fields->getNumberOfSummaryFieldsEx(false); ++i) {
            RDSummaryFieldDefinition* summary = fields->getNthSummaryFieldEx(i, false);
            // A cross-tab's summaries are part of its grouping's snapshot (GridChartState).
            if (summary && summary->isUsed() && !summary->getKey().crossTab)
                current.emplace_back(summary, summary->getKey());
        }
    }
    // The comparison covers order as well as content. A summary whose key is the same still counts
    // as changed when its first or second field depends on a changed field, so checkFormulaSlots
    // must have run before.
    bool changed = current != m_summaries;
    for (const auto& [summary, key] : current) {
        changed = changed || (key.field && dependsOnChanged(*key.field)) ||
                  (key.secondField && dependsOnChanged(*key.secondField)) ||
                  (m_stringComparisonChanged && summary->usesStringExtremeSummary());
    }
    if (!changed)
        return;
    m_changes.raise(ReportChange::summaryFields);
    // When the range does not cover the details, changed summaries raise databaseFields too. The
    // analysis then lays out the database slots again instead of preparing the query alone.
    if (!m_range.coversDetail)
        m_changes.raise(ReportChange::databaseFields);
    m_summaries = std::move(current);
}

// Describes each used running total by its key and its evaluate and reset conditions, and compares
// the whole list with the last one. A total that looks the same still raises the flag if it
// depends on a changed field, or if it rests on a comparison of texts that has changed.
void DSReportState::checkRunningTotals()
{
    // Reduces a condition to values that can be compared later. The formula goes in as its
    // compiled code, and a condition without a formula gets nullopt.
    const auto conditionOf = [](const RDRunningTotalCondition& condition) {
        return RunningTotalSnapshot::Condition{.kind = static_cast<std::int32_t>(condition.getKind()),
                                               .field = condition.getField(),
                                               .group = condition.getAreaPair(),
                                               .code = codeOf(condition.getFormula())};
    };
    std::vector<RunningTotalSnapshot> current;
    bool dependsOnChange = false;
    if (const DSFieldManagerInterface* fields = m_layout.getFieldManager()) {
        for (RDFieldDefinition* field : fields->fieldsOfKind(FieldKind::runningTotal)) {
            if (!field->isUsed())
                continue;
            const auto& total = static_cast<const RDRunningTotalFieldDefinition&>(*field);
            current.push_back({.total = field,
                               .key = total.getKey(),
                               .evaluate = conditionOf(total.getEvaluateCondition()),
                               .reset = conditionOf(total.getResetCondition())});
            dependsOnChange = dependsOnChange || dependsOnChanged(*field) ||
                              (m_stringComparisonChanged && field->usesStringExtremeSummary());
        }
    }
    if (current != m_runningTotals || dependsOnChange) {
        m_changes.raise(ReportChange::runningTotalFields);
        m_runningTotals = std::move(current);
    }
}

// The order of the sort fields counts: sorting by region and then by amount differs from amount
// and then region. A sort on a string field is also raised when nothing but the comparison of
// texts changed, although the two lists are equal.
void DSReportState::checkGroupSorting()
{
    std::vector<std::pair<RDFieldDefinition*, SortDirection>> current;
    bool onString = false;
    for (const RDSortField* sortField : m_layout.groupSortFields()) {
        current.emplace_back(sortField->getField(), sortField->getDirection());
        onString = onString || (sortField->getField() && sortField->getField()->getValueType() == ValueType::string);
    }
    if (current != m_groupSorts || (onString && m_stringComparisonChanged)) {
        m_changes.raise(ReportChange::groupSorting);
        m_groupSorts = std::move(current);
    }
}

// Records a group's options as they are now, for comparison in a later analysis. The owner is kept
// as the identity by which checkDiscardedGroups finds the group again. The codes of the order and
// name formulas are not filled in here; checkGrouping adds them.
DSReportState::GroupSnapshot DSReportState::snapshotOf(const RDGroupOptions& options, const RDGroupAreaPair* owner)
{
    GroupSnapshot snapshot{.owner = owner,
                           .conditionField = options.getConditionField(),
                           .condition = options.getGroupCondition(),
                           .direction = options.getSortDirection(),
                           .hierarchical = options.isHierarchical(),
                           .parentIdField = options.getParentIDField(),
                           .instanceIdField = options.getInstanceIDField()};
    snapshot.stringCondition = snapshot.conditionField && snapshot.conditionField->getValueType() == ValueType::string;
    if (const RDValueRangeList* named = options.getSpecifiedGroups()) {
        snapshot.specifiedGroups = *named;
        // Name and condition go into one string, so a change of either makes it differ. Without
        // the line break, the name "ab" with the condition "c" and the name "a" with the condition
        // "bc" would both read "abc".
        for (const RDValueRange& range : named->ranges)
            snapshot.specifiedNames.push_back(range.groupName + L'\n' + range.conditionText);
        snapshot.othersMode = static_cast<std::int32_t>(named->othersMode);
    }
    snapshot.othersName = options.getOthersName();
    snapshot.topN = options.getTopN();
    snapshot.percentage = options.getPercentage();
    snapshot.discardOthers = options.getDiscardOthers();
    snapshot.includeTies = options.getIncludeTies();
    snapshot.topNOthersName = options.getTopNOthersName();
    snapshot.hasNameFormula = options.getGroupNameFormula() != nullptr;
    snapshot.summarySorts = options.summarySorts();
    snapshot.customNameKind = options.getCustomGroupNameKind();
    return snapshot;
}

// Compares the groups by position with the last snapshots. A difference in what forms the groups
// raises grouping and ends the comparison, while one in Top N or in the name formula raises its
// own flag and goes on. With two groups of which the first has a new condition field, the Top N of
// the second is not looked at.
void DSReportState::checkGrouping()
{
    // These three flags are decided anew on each call, whereas topN and groupNameFormula keep a
    // value raised before.
    m_changes.clear(ReportChange::grouping);
    m_changes.clear(ReportChange::groupingRequiresRefilter);
    m_changes.clear(ReportChange::groupingRequiresRefresh);

    // checkDiscardedGroups reads this copy as the earlier state. It is emptied again at the end of
    // the method.
    m_groupsBefore = m_groups;
    std::vector<GroupSnapshot> current;
    for (const RDGroupAreaPair* group : m_layout.groupAreaPairs()) {
        GroupSnapshot snapshot = snapshotOf(group->getGroupOptions(), group);
        snapshot.orderCode = codeOf(group->getGroupOptions().getOrderFormula());
        snapshot.nameCode = codeOf(group->getGroupOptions().getGroupNameFormula());
        current.push_back(std::move(snapshot));
    }

    // A different number of groups sets grouping before the loop, which then breaks before it
    // reads m_groups at an index that may not exist there.
    bool grouping = current.size() != m_groups.size();
    for (std::size_t i = 0; i < current.size(); ++i) {
        const GroupSnapshot& now = current[i];
        if (now.stringCondition && m_stringComparisonChanged)
            grouping = true;
        if (grouping)
            break;
        const GroupSnapshot& was = m_groups[i];
        // Equal pointers to the condition field do not settle it: the field can be the same object
        // while a formula behind it has changed, which dependsOnChanged finds.
        if (now.conditionField != was.conditionField || now.condition != was.condition ||
            now.direction != was.direction || now.hierarchical != was.hierarchical ||
            now.parentIdField != was.parentIdField || now.instanceIdField != was.instanceIdField ||
            now.specifiedNames != was.specifiedNames || now.othersMode != was.othersMode ||
            now.othersName != was.othersName || now.orderCode != was.orderCode ||
            (now.conditionField && dependsOnChanged(*now.conditionField))) {
            grouping = true;
            break;
        }
        if (now.topN != was.topN || now.percentage != was.percentage || now.discardOthers != was.discardOthers ||
            now.includeTies != was.includeTies || now.topNOthersName != was.topNOthersName)
            m_changes.raise(ReportChange::topN);
        if (now.hasNameFormula != was.hasNameFormula || now.nameCode != was.nameCode)
            m_changes.raise(ReportChange::groupNameFormula);
    }
    // New groups need the records in a new order, so sorting goes up as well. On that flag
    // buildFirstPassAnalysis also drops the record order grids.
    if (grouping) {
        m_changes.raise(ReportChange::grouping);
        m_changes.raise(ReportChange::sorting);
    }
    // Must come before current is moved into m_groups below, because it still reads the new
    // snapshots.
    checkDiscardedGroups(current);
    if (grouping || m_changes.hasAny(ReportChange::topN, ReportChange::groupNameFormula))
        m_groups = std::move(current);
    m_groupsBefore.clear();
}

// Matches groups by owner and not by position as checkGrouping does. Two groups that change places
// each find their own snapshot, so the move alone calls for no new filtering. A refresh outranks a
// refilter: the method returns as soon as it raises the first, so it does not raise both.
void DSReportState::checkDiscardedGroups(const std::vector<GroupSnapshot>& current)
{
    // Both parts are needed: a discard mode counts only while the group is sorted in specified
    // order.
    const auto keepsOnlyNamedGroups = [](const GroupSnapshot& group) {
        return group.direction == SortDirection::specified &&
               group.othersMode == static_cast<std::int32_t>(OthersMode::discard);
    };
    // A group that keeps only its named groups drops records: when it goes, or keeps others again, the dropped
    // records must come back (refresh); when its groups change, the records must be filtered again (refilter).
    const auto& stored = m_groupsBefore;
    for (const GroupSnapshot& was : stored) {
        const bool gone =
            std::ranges::none_of(current, [&](const GroupSnapshot& now) { return now.owner == was.owner; });
        // If a group that kept only "West" and discarded the others is removed, the records
        // outside "West" are missing from what was kept, so this raises a refresh.
        if (keepsOnlyNamedGroups(was) && gone) {
            m_changes.raise(ReportChange::groupingRequiresRefresh);
            return;
        }
    }
    bool refilter = false;
    for (const GroupSnapshot& now : current) {
        const auto found =
            std::ranges::find_if(stored, [&](const GroupSnapshot& was) { return was.owner == now.owner; });
        // A group without an earlier snapshot is new. It needs a refilter if it drops records
        // itself, and there is nothing to compare it with.
        if (found == stored.end()) {
            refilter = refilter || keepsOnlyNamedGroups(now);
            continue;
        }
        if (keepsOnlyNamedGroups(*found) && !keepsOnlyNamedGroups(now)) {
            m_changes.raise(ReportChange::groupingRequiresRefresh);
            return;
        }
        const bool conditionChanged = now.conditionField != found->conditionField ||
                                      now.condition != found->condition ||
                                      now.specifiedNames != found->specifiedNames || now.orderCode != found->orderCode;
        refilter = refilter || (keepsOnlyNamedGroups(now) && conditionChanged);
    }
    if (refilter)
        m_changes.raise(ReportChange::groupingRequiresRefilter);
}

// An upgrade of a state stored by an older version

void DSReportState::checkFirstRunOrUpgrade()
{
    // A state with another version keeps it until an analysis recomputes something that matters
    // here. Until then the method changes nothing, so the kept results stay as they are.
    if (m_version == currentVersion)
        return;
    // The older version compared texts otherwise. What is computed anew anyway is computed with the new comparison,
    // and so is all that depends on it.
    const StringHints hints = collectStringHints();
    const bool recomputed =
        m_changes.hasAny(ReportChange::sorting, ReportChange::grouping, ReportChange::recurringFormulaFields,
                         ReportChange::recurringFormulaFieldsSize, ReportChange::recordSelection);
    // Changes to summaries and groups count here only when a summary or a group sort works on
    // strings. The changes tested for recomputed above count without such a hint.
    const bool regrouped =
        (hints.summary || hints.groupSort) &&
        m_changes.hasAny(ReportChange::summaryFields, ReportChange::grouping, ReportChange::crossTabGrouping,
                         ReportChange::groupSorting, ReportChange::topN, ReportChange::groupNameFormula,
                         ReportChange::firstPassAnalysisObject);
    if (!recomputed && !regrouped)
        return;
    // Suppose the record selection changed and the state has a string sort key and a summary that
    // rests on comparing strings. Then sorting and summaryFields go up too, although neither was
    // edited.
    if (hints.sortKeys)
        m_changes.raise(ReportChange::sorting);
    if (hints.groupCondition) {
        m_changes.raise(ReportChange::grouping);
        m_changes.raise(ReportChange::sorting);
    }
    if (hints.recurringFormula)
        m_changes.raise(ReportChange::recurringFormulaFields);
    if (hints.constantFormula)
        m_changes.raise(ReportChange::constantFormulaFields);
    if (hints.summary)
        m_changes.raise(ReportChange::summaryFields);
    if (hints.groupSort)
        m_changes.raise(ReportChange::groupSorting);
    // Reached only when something is recomputed, so the flags for this upgrade are raised in one
    // analysis and not again in the next.
    m_version = currentVersion;
}

// Collects which parts of the state rest on comparing strings. It reads the snapshots of groups,
// summaries and formulas, so it has to run after the checks that renew them. The new sort keys are
// stored later in buildFirstPassAnalysis.
DSReportState::StringHints DSReportState::collectStringHints() const
{
    StringHints hints;
    hints.sortKeys = m_recordSortKeys.hasStringKey();
    hints.groupCondition = std::ranges::any_of(m_groups, &GroupSnapshot::stringCondition);
    for (const auto& [summary, key] : m_summaries)
        hints.summary = hints.summary || summary->usesStringExtremeSummary();
    for (const auto& [field, direction] : m_groupSorts)
        hints.groupSort = hints.groupSort || (field && field->getValueType() == ValueType::string);
    const auto anyString = [](const std::vector<std::unique_ptr<DSFieldSlotItem>>& slots) {
        // A slot whose field is gone gives no hint.
        return std::ranges::any_of(
            slots, [](const auto& item) { return item->getField() && item->getField()->usesStringExtremeSummary(); });
    };
    hints.recurringFormula = anyString(m_recurringFormulas);
    hints.constantFormula = anyString(m_constantFormulas);
    return hints;
}

// Selections

Status DSReportState::checkSelectionFormula(RDFormulaFieldDefinition* formula, std::unique_ptr<DSFormulaItem>& snapshot,
                                            bool& changed)
{
    // Tells four cases apart: a forced recheck, no formula, a snapshot to compare with, and no
    // snapshot yet. If none of them shows a change, the formulas that the selection refers to are
    // looked at.
    changed = false;
    const bool isRecordSelection = formula && formula->getKind() == FormulaKind::recordSelection;
    // The request for a recheck is used up by the record selection alone. A call for the group
    // selection leaves it standing.
    if (m_recheckRecordSelection && isRecordSelection) {
        changed = true;
        m_recheckRecordSelection = false;
    } else if (!formula) {
        // Losing the selection is a change if there was a snapshot. Without one there was nothing
        // to lose.
        changed = snapshot != nullptr;
        snapshot.reset();
        return Status::ok;
    } else if (snapshot) {
        if (isRecordSelection && !snapshot->holdsCompiledCopy()) {
            // A snapshot read from saved data holds the selection's text as the file gave it: a text given since is
            // a change. Otherwise the snapshot takes the selection as it is now; what the selection names may have
            // changed since all the same.
            changed = snapshot->getText() != formula->getText();
            snapshot->refreshCompiledCopy();
        } else {
            // Another formula object in the same place counts as a change even if it reads the
            // same.
            changed = snapshot->getField() != formula || snapshot->selectionDiffersFrom(*formula);
        }
    } else {
        // An empty selection seen for the first time is no change by itself and gets no snapshot.
        // buildFirstPassAnalysis checks the record selection whenever it has no snapshot, so an
        // empty one is looked at again in the next analysis.
        changed = !formula->getText().empty();
    }
    // The formula cannot be null from here on: the first case requires one, and the case without
    // one has returned.
    if (!changed && isRecordSelection)
        changed = refersToChangedFormula(*formula);
    // When the check runs outside an analysis, m_changedFields is normally empty and
    // dependsOnChanged finds nothing. For the record selection, refersToChangedFormula above
    // covers that case.
    if (!changed)
        changed = dependsOnChanged(*formula) || (m_stringComparisonChanged && formula->usesStringExtremeSummary());
    // The snapshot is replaced on a change, so the next check compares with the selection as it is
    // now.
    if (changed)
        snapshot = std::make_unique<DSFormulaItem>(formula, 0, 0, formula->getEvaluationTime());
    return Status::ok;
}

// Walks through the formulas that the selection names, directly or through other formulas. If the
// selection names a discount formula, that one names a rate formula, and only the rate's text
// changed, the discount's item shows nothing, but its references are followed and the rate's item
// gives true. Each field is visited once, which also ends the walk when formulas refer to each
// other in a circle.
bool DSReportState::refersToChangedFormula(const RDFormulaFieldDefinitionBase& selection) const
{
    // The selection's code calls the formulas and custom functions that it names by reference, so a new text of one
    // of them leaves the selection's own code as it was. The record selection is checked before the formula slots
    // are, so that the slot items (stale since their formula changed) and the custom function snapshots tell it.
    std::vector<const RDFieldDefinition*> seen;
    std::vector<const RDFormulaFieldDefinitionBase*> pending{&selection};
    while (!pending.empty()) {
        const RDFormulaFieldDefinitionBase* formula = pending.back();
        pending.pop_back();
        for (const FieldRef<>& reference : formula->referencedFields()) {
            const RDFieldDefinition* field = reference.get();
            if (!field || std::ranges::find(seen, field) != seen.end())
                continue;
            seen.push_back(field);
            const auto* referred = dynamic_cast<const RDFormulaFieldDefinitionBase*>(field);
            // A field that is no formula has no text to compare and no references to follow.
            if (!referred)
                continue;
            bool found = false;
            if (field->isCustomFunctionField()) {
                const auto snapshot =
                    std::ranges::find_if(m_customFunctions, [&](const auto& was) { return was.first == field; });
                found = snapshot != m_customFunctions.end();
                if (found && snapshot->second != referred->getText())
                    return true;
            } else if (const auto item = m_itemOfField.find(field); item != m_itemOfField.end()) {
                found = true;
                // An item read with saved data heard nothing of what changed before it was read: its copy tells.
                const auto* formulaItem = dynamic_cast<const DSFormulaItem*>(item->second);
                if (item->second->isStale() || (formulaItem && formulaItem->differsFrom(*field)))
                    return true;
            }
            // A formula without an item or a snapshot cannot be compared. It counts as a change
            // when the range covers the details. Otherwise it is passed over, and its own
            // references are not followed.
            if (found)
                pending.push_back(referred);
            else if (m_range.coversDetail)
                return true;
        }
    }
    return false;
}

// Sets the state up as if the selection that the saved records were read with had just been
// checked. The snapshot belongs to the report's present selection but keeps the saved text, so
// that checkSelectionFormula can find a difference between the two.
void DSReportState::takeRecordSelectionAsSeen(std::wstring_view savedWith)
{
    m_recheckRecordSelection = false;
    // The records are only those that the selection kept: another selection may want others.
    m_recordsSelected = !savedWith.empty();
    RDFormulaFieldDefinition* selection = m_layout.getRecordSelection();
    // An empty selection is seen without a snapshot, as on any first check.
    if (!selection || savedWith.empty()) {
        m_recordSelectionSnapshot.reset();
        return;
    }
    m_recordSelectionSnapshot = std::make_unique<DSFormulaItem>(selection, 0, 0, selection->getEvaluationTime());
    m_recordSelectionSnapshot->keepText(std::wstring(savedWith));
}

// Can run before an analysis, whose recordSelectionChanged parameter then takes in the result.
// m_callerWord is 0 during the check and is put back even if the check fails, because the status
// is returned afterwards. m_ownRecordSelectionChanged gathers results: a later call that finds no
// change does not take it down.
Status DSReportState::checkRecordSelection(bool& changed)
{
    const std::uint16_t callerWord = std::exchange(m_callerWord, 0);
    const Status status = checkSelectionFormula(m_layout.getRecordSelection(), m_recordSelectionSnapshot, changed);
    m_callerWord = callerWord;
    m_ownRecordSelectionChanged = m_ownRecordSelectionChanged || changed;
    return status;
}

// No formula and an empty one count as the same text, so adding an empty view-time selection
// raises nothing. The texts are compared exactly, so a difference in case or spacing is a change.
void DSReportState::checkViewTimeSelection()
{
    const RDFormulaFieldDefinition* viewTime = m_layout.getViewTimeSelection();
    const std::wstring text = viewTime ? viewTime->getText() : std::wstring();
    if (text != m_viewTimeSelectionText) {
        m_changes.raise(ReportChange::viewTimeRecordSelection);
        m_viewTimeSelectionText = text;
    }
}

// The analysis

Status DSReportState::buildFirstPassAnalysis(const AnalysisCaller* caller, DSReportChangeSet& changes,
                                             std::uint16_t callerWord, bool recordSelectionChanged)
{
    CSTraceScope trace;
    trace.start(L"Checking for changes");
    // This test stands before the steps that alter the state: if a group lacks its condition
    // field, the flags of the last analysis and the caller's set stay as they were.
    for (const RDGroupAreaPair* group : m_layout.groupAreaPairs()) {
        if (!group->getGroupOptions().getConditionField())
            return reportError(StateError::missingGroupField, std::wstring_view());
    }

    m_changes.clearAll();
    m_stringComparisonChanged = false;
    m_callerWord = callerWord;
    // Takes in what the caller already knows about the record selection. The check further down
    // can add a change to it but not remove one.
    m_changes.set(ReportChange::recordSelection, recordSelectionChanged);
    m_changedFields.clear();

    RDReportDefinition& report = m_layout.getReportDefinition();
    // Formulas are compiled against a print date and time that stay fixed for the run.
    if (RDReportDocument* document = report.getReportDocument()) {
        // Date and time are filled in separately and only when unset, so a value given by the
        // document stays.
        if (document->getPrintDate() == invalidDay)
            document->setPrintDate(getTodayDayNumber(), false);
        if (document->getPrintTime() == invalidTime)
            document->setPrintTime(getNowSecondOfDay(), false);
    }

    // effectiveEvaluationTime uses this collection to tell when a formula is computed, so it must
    // be up to date before the formulas are matched with their slot lists.
    m_deferredFormulas = collectDeferredFormulas(m_layout);
    checkDatabaseFields();

    // Comes before the checks of formulas, groups, sorts and summaries because they read
    // m_stringComparisonChanged. The formulas are also compiled again first, so that the checks
    // compare code made for the new setting.
    if (report.isCaseInsensitiveCompare() != m_ignoresCaseMark) {
        m_stringComparisonChanged = true;
        m_ignoresCaseMark = report.isCaseInsensitiveCompare();
        if (const Status status = m_host.compileReportFormulas(); failed(status))
            return stepFailed(status);
    }

    checkCustomFunctions();
    if (const Status status = checkFormulaSlots(caller && caller->treatsAllFormulasAsChanged()); failed(status))
        return reportError(StateError::checkingFormulas, status);
    checkGroupSorting();
    checkSummaries();
    bool groupSelectionChanged = false;
    if (const Status status =
            checkSelectionFormula(report.getGroupSelection(), m_groupSelectionSnapshot, groupSelectionChanged);
        failed(status))
        return reportError(StateError::checkingGroupSelection, status);
    m_changes.set(ReportChange::groupSelection, groupSelectionChanged);
    // With a snapshot at hand and no recheck asked for, the check is skipped and the caller's
    // recordSelectionChanged stands alone.
    if (m_recheckRecordSelection || !m_recordSelectionSnapshot) {
        bool selectionChanged = false;
        RETURN_IF_ERROR(checkRecordSelection(selectionChanged));
        // The flag is raised and not assigned, so a check that finds no change does not wipe out
        // what the caller reported.
        if (selectionChanged)
            m_changes.raise(ReportChange::recordSelection);
    }
    checkLinking();
    checkGrouping();
    if (const Status status = m_gridsAndCharts.checkCrossTabGrouping(m_layout, m_changes); failed(status))
        return reportError(StateError::groupSnapshots, status);
    RETURN_IF_ERROR(checkSorting());
    // checkGrouping raises sorting along with grouping, so new groups drop these grids too.
    if (m_changes.has(ReportChange::sorting))
        m_host.dropRecordOrderGrids();
    if (const Status status = m_gridsAndCharts.checkAnalysisObjects(m_layout, m_changes); failed(status))
        return stepFailed(status);

    // One of two paths runs: the database slots are laid out again, or the query alone is
    // prepared. These flags must therefore be settled by the checks above.
    if (m_changes.hasAny(ReportChange::databaseFields, ReportChange::constantDatabaseFields, ReportChange::linking,
                         ReportChange::groupingRequiresRefresh)) {
        // An older file's saved records, which stand in for the database, say where their values lie.
        const DSLegacySavedRecords* legacy = m_host.getLegacySavedRecords();
        if (const Status status = legacy ? buildDatabaseSlotsFromLegacy(*legacy) : buildDatabaseSlots(); failed(status))
            return reportError(StateError::databaseSlotLayout, reportError(StateError::layingOutDatabase, status));
    } else if (const Status status = prepareQuery(); failed(status)) {
        // The groups' and the sorts' order change what the server can sort without changing the fields it reads.
        return stepFailed(status);
    }
    // The special slots follow the constant database fields: they are laid out on every analysis.
    if (const Status status = buildSpecialFieldSlots(); failed(status))
        return status;
    m_changes.clear(ReportChange::dictionaryViewRestriction);
    checkViewTimeSelection();
    // Reads the flags that the checks above raised and may add more, so it stands after them and
    // before the set is copied to the caller.
    checkFirstRunOrUpgrade();
    checkRunningTotals();
    mapItems();
    buildBufferSlots();
    if (const Status status = buildEvaluationPlan(); failed(status))
        return stepFailed(status);

    SRSortKeys sortKeys;
    if (const Status status = buildRecordSortKeys(sortKeys, true); failed(status))
        return stepFailed(status);
    // The keys are built in a local object first, so a failure leaves the last keys in place.
    m_recordSortKeys = std::move(sortKeys);
    m_firstKeyMark = m_recordSortKeys.usesFormulaRecord();

    // The caller gets a copy, and gets it only here: an error before this point leaves its set
    // untouched.
    changes = DSReportChangeSet(m_changes);
    for (const ReportChange change : reportChangeLogOrder) {
        if (m_changes.has(change))
            trace.logBool(logTextOf(change), true);
    }

    // These are lower bounds: a database length of 0 becomes 4 and a constant length of 0 becomes
    // 1, while a length of 120 stays 120.
    m_counts.databaseLength = std::max(m_counts.databaseLength, smallestDatabaseLength);
    m_counts.constantDatabaseLength = std::max(m_counts.constantDatabaseLength, smallestConstantDatabaseLength);
    m_needsTwoPasses = decideTwoPasses();
    trace.logBool(L"Two passes needed", m_needsTwoPasses);
    // The level is worked out once without and once with placeholders. A level equal to
    // noLookAhead is left out of the log.
    m_lookAhead = computeLookAheadLevel(false);
    m_lookAheadWithPlaceholders = computeLookAheadLevel(true);
    if (m_lookAhead < noLookAhead)
        trace.logShort(L"Look ahead level", m_lookAhead);
    if (m_lookAheadWithPlaceholders < noLookAhead)
        trace.logShort(L"Look ahead level with placeholders", m_lookAheadWithPlaceholders);

    // Both are working data of this run. If they stayed, a later checkRecordSelection outside an
    // analysis would take the old changes for new ones. m_changes itself is kept, and m_isAnalysed
    // is set here only after the steps above have succeeded.
    m_changedFields.clear();
    m_stringComparisonChanged = false;
    m_isAnalysed = true;
    return Status::ok;
}

} // namespace zentyr
