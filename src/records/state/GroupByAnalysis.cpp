// The rules of the group-by analysis. The data source manager's members that run it are in GroupByLevels.cpp.
#include "records/state/GroupByAnalysis.h"

#include "fields/FieldCollector.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formula/variables/FLFormulaVariable.h"
#include "model/RDReportDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "model/areas/RDArea.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "records/bursting/RDBurstingField.h"
#include "records/selection/DSSelectionFilter.h"
#include "records/selection/FormulaCodeRecognizer.h"
#include "support/tracing/CSTraceScope.h"

#include <algorithm>
#include <unordered_map>

namespace zentyr {

namespace {

// Works out down to which level of a report the data must be fetched when the server does the
// grouping. Level 0 is the report, 1 to the group count are the groups, and the next number is the
// details. LevelLists gathers the fields of each level once; Walk starts at a shallow level,
// applies its rules to them and moves deeper whenever one asks for more, and reaching the details
// ends the checks. The result is a list of level pairs, which getFormattingGroupLevel reads for
// formatting and findInvalidatedLevel compares with an earlier one. The hook here is shared by all
// analyses and hears the reasons for going deeper.
GroupByReasonHook reasonHook = nullptr;

/// What the areas of each level use, gathered once for an analysis so that the rules are look-ups.
struct LevelLists
{
    explicit LevelLists(const RDReportDefinition& report);

    // With three groups levelFields has five entries: 0 for the report, 1 to 3 for the groups and
    // 4 for the details.
    std::uint16_t groupCount;
    /// Index 0 the report's pair, i the group of level i, groupCount + 1 the details.
    std::vector<std::vector<RDFieldDefinition*>> levelFields;
    // Page areas have no level of their own, so their fields are kept apart and checked once,
    // before the walk through the levels.
    std::vector<RDFieldDefinition*> pageFields;
    /// The deepest level at which a formula that changes variables declares or uses the variable.
    std::unordered_map<const FLFormulaVariable*, std::uint16_t> variableLevels;
    /// Entry i belongs to level i + 1.
    std::vector<RDFieldDefinition*> groupConditionFields;
    /// The deepest level at which a formula that keeps state calls the library function.
    std::unordered_map<std::uint16_t, std::uint16_t> functionLevels;
};

std::vector<RDFieldDefinition*> fieldsOf(const RDAreaPair& pair)
{
    // A summary's own field is the server's business: only the summary is referred to here.
    FieldCollector collector({.intoSummaries = false});
    pair.collectFieldReferences(collector);
    return collector.fields();
}

// Picks the formulas that can tie a variable to a level. One evaluated before the records are read
// does not depend on how many records follow, and an unused one is left out.
bool isReadFormula(const RDFieldDefinition& field)
{
    return field.isFormulaField() && !field.isEvaluatedBeforeReadingRecords() && field.isUsed();
}

LevelLists::LevelLists(const RDReportDefinition& report)
    : groupCount(report.getGroupCount()), levelFields(std::size_t{report.getGroupCount()} + 2)
{
    for (const auto& pair : report.areaPairs()) {
        switch (pair->getKind()) {
        case AreaPairKind::page: pageFields = fieldsOf(*pair); break;
        case AreaPairKind::detail: levelFields[groupCount + 1] = fieldsOf(*pair); break;
        case AreaPairKind::report: levelFields[0] = fieldsOf(*pair); break;
        // The group level is used directly as an index, so it has to count from 1; entry 0 belongs
        // to the report's pair.
        case AreaPairKind::group: levelFields[static_cast<std::size_t>(pair->getGroupLevel())] = fieldsOf(*pair); break;
        default: break;
        }
    }
    for (std::uint16_t level = 0; level < levelFields.size(); ++level) {
        for (RDFieldDefinition* field : levelFields[level]) {
            if (!isReadFormula(*field))
                continue;
            const auto& formula = static_cast<const RDFormulaFieldDefinition&>(*field);
            // A formula that changes a variable (or calls a library function that keeps state) makes every reader of
            // it depend on the records of its own level.
            if (!formula.getTraits().assignsGlobalVariable)
                continue;
            for (const FLFormulaVariable* variable : formula.variables()) {
                if (variable->isLocal())
                    continue;
                // A new entry starts at 0 and can only grow from there. A variable changed by
                // formulas at levels 1 and 3 ends at 3, so a reader at level 1 is later sent down
                // to 3.
                auto& deepest = variableLevels[variable];
                deepest = std::max(deepest, level);
            }
            for (const std::uint16_t function : formula.usedUserFunctions()) {
                auto& deepest = functionLevels[function];
                deepest = std::max(deepest, level);
            }
        }
    }
    // A group without a condition field still adds its null pointer; skipping it would shift the
    // entries of the groups inside it and break the step from index to level.
    for (const RDGroupAreaPair* group : report.getGroupAreaPairs())
        groupConditionFields.push_back(group->getGroupOptions().getConditionField());
}

// Reading asks what the server can group, and applies all the rules. Formatting skips the rules
// for columns, group names and the groups themselves, and looks at summaries only for running
// totals and print-time formulas.
enum class Mode { reading, formatting };

// Holds the level reached so far and the rules that deepen it. Within one pass the level changes
// only through raise and force; run sets the starting level and steps on to the next one between
// passes.
class Walk
{
public:
    Walk(const RDReportDefinition& report, const GroupByOptions& options)
        : m_report(report),
          m_lists(report),
          m_mode(options.forFormatting ? Mode::formatting : Mode::reading),
          m_detail(static_cast<std::uint16_t>(m_lists.groupCount + 1))
    {}

    void run(const GroupByOptions& options, LevelPairs& levels);

private:
    // Greater than counts as well, because run steps the level once past the details to end its
    // loop.
    bool atDetail() const { return m_level >= m_detail; }
    // Moves to a deeper level and tells the hook why; a level no deeper than the present one
    // changes nothing and is not reported. With three groups and the walk at level 1, a request
    // for 2 moves it to 2, and one for 9 is cut to 4, the details.
    void raise(std::uint16_t level, std::wstring_view reason)
    {
        if (level > m_level) {
            m_level = std::min(level, m_detail);
            if (reasonHook)
                reasonHook(reason, m_level);
        }
    }
    void force(std::wstring_view reason) { raise(m_detail, reason); }

    void checkField(RDFieldDefinition* field, bool recurse);
    void checkKindRules(RDFieldDefinition& field);
    void checkSummary(const RDSummaryFieldDefinition& summary);
    void checkFormula(const RDFormulaFieldDefinition& formula);
    void checkColumn(const RDFieldDefinition& field, bool checkBoolean);
    void checkRunningTotal(const RDRunningTotalFieldDefinition& total);
    void checkGroupAtLevel(std::uint16_t level);
    void checkLevelGroups(std::uint16_t startLevel);
    void checkSharedVariables();
    void checkRecordSelection();
    int conditionIndexOf(const RDFieldDefinition& field) const;

    const RDReportDefinition& m_report;
    // Stands before m_detail, because members are initialized in the order of declaration and
    // m_detail is computed from the group count in here.
    LevelLists m_lists;
    Mode m_mode;
    std::uint16_t m_detail;
    std::uint16_t m_level = 1;
};

// Matches by address and gives the zero-based place of the group, or -1 for a field that no group
// uses as its condition. If two groups share a field, the outer one is found.
int Walk::conditionIndexOf(const RDFieldDefinition& field) const
{
    const auto& fields = m_lists.groupConditionFields;
    const auto found = std::ranges::find(fields, &field);
    return found == fields.end() ? -1 : static_cast<int>(found - fields.begin());
}

// With recurse set, the fields that this one refers to are gathered and checked as well, each
// without recursion, so references that lead back to the field cannot loop. Fields from the level
// and page lists are passed without it, since a collector has already gathered those.
void Walk::checkField(RDFieldDefinition* field, bool recurse)
{
    if (!field || !field->isUsed() || atDetail())
        return;
    checkKindRules(*field);
    if (!recurse || atDetail())
        return;
    FieldCollector collector;
    collector.add(field);
    for (RDFieldDefinition* referenced : collector.fields()) {
        if (atDetail())
            return;
        if (referenced != field)
            checkField(referenced, false);
    }
}

void Walk::checkKindRules(RDFieldDefinition& field)
{
    switch (field.getFieldKind()) {
    case FieldKind::summary: checkSummary(static_cast<const RDSummaryFieldDefinition&>(field)); break;
    case FieldKind::formula: checkFormula(static_cast<const RDFormulaFieldDefinition&>(field)); break;
    case FieldKind::database:
        if (m_mode == Mode::reading && !field.isEvaluatedBeforeReadingRecords())
            checkColumn(field, true);
        break;
    case FieldKind::sqlExpression:
        if (m_mode == Mode::reading)
            checkColumn(field, false);
        break;
    case FieldKind::specialVar: {
        const SpecialVarType type = static_cast<const RDSpecialVarFieldDefinition&>(field).getType();
        // The group number needs the innermost group, level 3 in a report of three groups. The
        // record number counts records and so needs the details. Both hold when formatting too.
        if (type == SpecialVarType::groupNumber)
            raise(m_lists.groupCount, L"Reference to GroupN special var field");
        else if (type == SpecialVarType::recordNumber)
            force(L"Reference to RecordN special var field");
        break;
    }
    case FieldKind::groupName: {
        const auto& name = static_cast<const RDGroupNameFieldDefinition&>(field);
        // The group index counts from 0 and levels from 1: the name of the group at index 2 needs
        // level 3.
        if (m_mode == Mode::reading && name.isReportGroupName())
            raise(static_cast<std::uint16_t>(name.getGroupIndex() + 1),
                  L"Reference to group name field at lower level");
        break;
    }
    case FieldKind::runningTotal: checkRunningTotal(static_cast<const RDRunningTotalFieldDefinition&>(field)); break;
    default: break;
    }
}

// A summary placed on a group can come from the server if its field and operation allow it; when
// formatting, it asks for nothing. A summary placed elsewhere needs the details when reading, and
// when formatting it depends on what it summarizes.
void Walk::checkSummary(const RDSummaryFieldDefinition& summary)
{
    const RDFieldDefinition* summarized = summary.getSummarizedField();
    const bool onGroup = summary.getPlacement() == SummaryPlacement::areaPair && summary.getAreaPair();
    if (m_mode == Mode::formatting) {
        if (onGroup || !summarized)
            return;
        if (summarized->isRunningTotalField())
            checkRunningTotal(static_cast<const RDRunningTotalFieldDefinition&>(*summarized));
        else if (summarized->isFormulaField() && summarized->isEvaluatedWhilePrintingRecords())
            force(L"Print time Formula used in Crosstab or detail chart");
        return;
    }
    if (!onGroup) {
        force(L"Crosstab or detail chart");
        return;
    }
    // These tests need no return between them: after one has forced the details, forcing them
    // again changes nothing.
    if (summarized && summarized->isFormulaField())
        force(L"Summarizing a formula");
    if (summarized && summarized->getValueType() == ValueType::boolean)
        force(L"Summarizing a boolean field");
    // The server computes these as the report does; any other operation needs every record.
    switch (summary.getOperation()) {
    case SummaryOperation::sum:
    case SummaryOperation::maximum:
    case SummaryOperation::minimum:
    case SummaryOperation::count: break;
    default: force(L"Summary operation not supported"); break;
    }
    // A negative level is brought up to 0 before the cast, where raising has no effect. Cast as it
    // is, -1 would become 65535 and force the details.
    raise(static_cast<std::uint16_t>(std::max(0, summary.getGroupLevel())), L"Summary refers to inner group");
}

void Walk::checkFormula(const RDFormulaFieldDefinition& formula)
{
    if (formula.isEvaluatedBeforeReadingRecords())
        return;
    // A formula shown at level 1 that uses a variable changed at level 2 would miss the changes if
    // the data stopped at level 1, so the walk goes down to 2. The library functions below follow
    // the same rule.
    for (const FLFormulaVariable* variable : formula.variables()) {
        const auto found = m_lists.variableLevels.find(variable);
        if (found != m_lists.variableLevels.end() && found->second > m_level)
            raise(found->second, L"Refers to formula variable that is modified at lower level");
        if (atDetail())
            return;
    }
    for (const std::uint16_t function : formula.usedUserFunctions()) {
        const auto found = m_lists.functionLevels.find(function);
        if (found != m_lists.functionLevels.end() && found->second > m_level)
            raise(found->second, L"Formula has UFL with side effects");
        if (atDetail())
            return;
    }
}

// A column that is a group's condition has one value for the whole group, so that group's level is
// enough: index 1 asks for level 2. Any other column differs from record to record and needs the
// details.
void Walk::checkColumn(const RDFieldDefinition& field, bool checkBoolean)
{
    const int index = conditionIndexOf(field);
    if (index < 0)
        force(L"Reference to field from details");
    else
        raise(static_cast<std::uint16_t>(index + 1), L"Reference to field from lower grouping level");
    // Tested even for a group's condition field, which the branch above has just accepted. SQL
    // expressions come here with the test turned off.
    if (checkBoolean && field.getValueType() == ValueType::boolean)
        force(L"Can't do group by on boolean or bit fields");
}

// A total that is evaluated on a change of group, and resets on one or not at all, needs a single
// step for each group. Any other condition has to see the records. The deeper of the two groups
// decides: a reset at 1 and an evaluation at 2 ask for level 2.
void Walk::checkRunningTotal(const RDRunningTotalFieldDefinition& total)
{
    using Kind = RunningTotalConditionKind;
    const RDRunningTotalCondition& evaluate = total.getEvaluateCondition();
    const RDRunningTotalCondition& reset = total.getResetCondition();
    if (evaluate.getKind() != Kind::onChangeOfGroup) {
        force(L"Running total needs detail level records");
        return;
    }
    if (reset.getKind() != Kind::none && reset.getKind() != Kind::onChangeOfGroup) {
        force(L"Running total needs detail level records");
        return;
    }
    // A condition's group number is its level: 1 for the outermost group.
    if (reset.getKind() == Kind::onChangeOfGroup)
        raise(reset.getGroupNumber(), L"Running total resets on change of group");
    raise(evaluate.getGroupNumber(), L"Running total evaluates on change of group");
}

// Level 0 and the details have no group to test, and formatting does not depend on how the server
// groups. The first rule that fails ends the check, as each of them forces the details.
void Walk::checkGroupAtLevel(std::uint16_t level)
{
    if (m_mode == Mode::formatting || level == 0 || level > m_lists.groupCount)
        return;
    const RDGroupAreaPair* group = m_report.getGroupAreaPair(level - 1);
    const RDGroupOptions& options = group->getGroupOptions();
    const RDFieldDefinition* condition = options.getConditionField();
    if (!condition)
        return force(L"Grouping on null conditionfield");
    if (condition->isFormulaField())
        return force(L"Grouping on a formula");
    if (options.getSortDirection() == SortDirection::original)
        return force(L"Original order group");
    if (options.getSortDirection() == SortDirection::specified)
        return force(L"Specified value group");
    // Groups may be sorted by a summary, which then has to be one the server can compute. Only
    // summaries at or above the present level are tested; deeper ones get their turn when the walk
    // has come down to them.
    for (const auto& sortField : m_report.recordSortFields()) {
        auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(sortField->getField());
        if (summary && summary->getPlacement() == SummaryPlacement::areaPair && summary->getAreaPair() &&
            summary->getGroupLevel() <= m_level)
            checkField(summary, true);
        if (atDetail())
            return;
    }
}

// Walking from 0 with the present level at 1, a field of level 1 that asks for 2 makes the loop go
// on and check the group and fields of level 2 too.
void Walk::checkLevelGroups(std::uint16_t startLevel)
{
    // The level is read anew at every step: a raise extends the walk.
    for (std::uint16_t level = startLevel; level <= m_level && !atDetail(); ++level) {
        checkGroupAtLevel(level);
        if (atDetail() || level >= m_lists.levelFields.size())
            return;
        for (RDFieldDefinition* field : m_lists.levelFields[level]) {
            checkField(field, false);
            if (atDetail())
                return;
        }
    }
}

// Looks from the details up to just below the present level, at the formulas that would not run if
// the data stopped here. With three groups and the walk at level 1, these are levels 4, 3 and 2.
// One shared variable among them, read or changed, forces the details, since its value may be used
// outside the subreport.
void Walk::checkSharedVariables()
{
    for (std::size_t level = m_detail; level > m_level; --level) {
        for (const RDFieldDefinition* field : m_lists.levelFields[level]) {
            if (!field->isFormulaField())
                continue;
            for (const FLFormulaVariable* variable : static_cast<const RDFormulaFieldDefinition&>(*field).variables()) {
                if (variable->scope() == VariableScope::shared)
                    return force(L"Shared variable used in subreport");
            }
        }
    }
}

// The filter built here is thrown away; only whether the whole selection was recognized counts. A
// part left over would have to be tested on single records, which are gone once the server has
// grouped them. A report without a selection passes.
void Walk::checkRecordSelection()
{
    const RDFormulaFieldDefinition* selection = m_report.getRecordSelection();
    if (!selection || !selection->getCode())
        return;
    DSSelectionFilter filter;
    // Parameters stand for some value of their type: enough to know whether the whole selection goes to the server.
    if (!recognizeSelectionFormula(selection, {}, filter))
        force(L"Selection too complex to push down");
}

// First sets the starting level, then applies the settings that rule out grouping, then the fields
// that belong to no level, and last walks the levels. Each entry added ends at the level that one
// pass settled on, and the last entry ends at the details.
void Walk::run(const GroupByOptions& options, LevelPairs& levels)
{
    CSTraceScope trace;
    trace.start(L"Analyzing report for group by");
    trace.logBool(L"Analyzing for formatting", options.forFormatting);
    if (options.overridden)
        trace.logText(L"Override group-by flag is set", {});
    levels.clear();

    const std::uint16_t firstVisible = getFirstVisibleGroupLevel(m_report);
    // Without groups the details are level 1, so the walk starts at the details and the checks
    // below are passed over.
    m_level = std::max<std::uint16_t>(firstVisible, 1);
    trace.logShort(L"First visible level", firstVisible);
    // The override counts only for reading, a deferred database for both modes. The level is set
    // directly here, so the hook is not told.
    if ((options.overridden && !options.forFormatting) || options.databaseDeferred)
        m_level = m_detail;

    const RDAreaPair* detail = m_report.getDetailArea();
    const bool detailsVisible = detail && !detail->isHiddenOrSuppressed();
    if (options.forFormatting && detailsVisible) {
        m_level = m_detail;
        trace.logText(L"Details section is visible (require all levels)", {});
        if (reasonHook)
            reasonHook(L"Group visibility", m_level);
    }

    if (!atDetail() && m_mode == Mode::reading) {
        const bool groupsOnServer = m_report.getPerformGroupingOnServer();
        const bool nullsToDefault = m_report.options().convertNullFieldToDefault;
        if (!groupsOnServer) {
            trace.logText(L"User selected not to group on server", {});
            force(L"Grouping on server turned off");
        }
        if (nullsToDefault) {
            trace.logText(L"Converting null to default prevents group-by", {});
            force(L"No groups in report");
        }
        // The selection is examined only when neither setting has already forced the details.
        if (groupsOnServer && !nullsToDefault) {
            trace.logText(L"Database not capable of group-by", {});
            checkRecordSelection();
        }
    }

    if (!atDetail()) {
        // Single fields such as the group selection, the bursting fields and the alert formulas
        // are checked together with what they refer to.
        checkField(m_report.getGroupSelection(), true);
        for (const auto& bursting : m_report.getBurstingFields()) {
            if (atDetail())
                break;
            checkField(bursting->getField(), true);
        }
        for (RDFieldDefinition* field : m_lists.pageFields) {
            if (atDetail())
                break;
            checkField(field, false);
        }
        for (std::size_t i = 0; i < m_report.getAlertCount(false) && !atDetail(); ++i) {
            const RDReportAlert* alert = m_report.getAlertAt(i, false);
            if (alert && alert->isEnabled()) {
                checkField(alert->getConditionFormula(), true);
                checkField(alert->getMessageFormula(), true);
            }
        }
    }

    // One entry covers the whole report when the details are needed from the start.
    if (atDetail()) {
        levels.push_back({0, m_level});
        return;
    }
    // One data-source level for each level from here to the details.
    std::uint16_t startLevel = 0;
    // With three groups and a start at level 1, the entries end at 1, 2, 3 and 4 if no rule asks
    // for more. If a field of level 2 needs the details, the second pass goes from 2 to 4 and the
    // entries end at 1 and 4.
    while (m_level <= m_detail) {
        if (!atDetail()) {
            // Visible details show their fields whatever level the data stops at, so these are
            // checked before the groups. When reading, one column that is no group's condition is
            // enough to force the details.
            if (detailsVisible) {
                for (RDFieldDefinition* field : m_lists.levelFields[m_detail]) {
                    checkField(field, false);
                    if (atDetail())
                        break;
                }
            }
            if (!atDetail())
                checkLevelGroups(startLevel);
            if (!atDetail() && m_report.isSubreport())
                checkSharedVariables();
        }
        levels.push_back({0, m_level});
        ++m_level;
        // The levels above were walked in earlier passes, so the next pass begins with the level
        // just entered.
        startLevel = m_level;
    }
}

} // namespace

// The hook stays in place for all later analyses until it is replaced; a null hook turns the
// reports off.
void setGroupByReasonHook(GroupByReasonHook hook)
{
    reasonHook = hook;
}

void decideGroupByOnServer(const RDReportDefinition& report, const GroupByOptions& options, LevelPairs& levels)
{
    Walk(report, options).run(options, levels);
}

// Gives the level at which formatting can stop, or 0 when it needs the details. Only the first
// entry counts: with three groups, a first entry ending at 2 gives 2, and one ending at 4 gives 0.
std::uint16_t getFormattingGroupLevel(const RDReportDefinition& report, bool databaseDeferred)
{
    LevelPairs levels;
    decideGroupByOnServer(report, {.forFormatting = true, .databaseDeferred = databaseDeferred}, levels);
    const std::uint16_t detailLevel = static_cast<std::uint16_t>(report.getGroupCount() + 1);
    if (levels.empty() || levels.front().last >= detailLevel)
        return 0;
    const std::uint16_t level = levels.front().last;
    // A formula that reads the previous or the next record would see another one once the records between are gone
    // past.
    const LevelLists lists(report);
    const auto readsNeighbours = [](const RDFieldDefinition* field) {
        return field->isFormulaField() &&
               static_cast<const RDFormulaFieldDefinition&>(*field).getTraits().usesPreviousOrNext;
    };
    if (std::ranges::any_of(lists.pageFields, readsNeighbours))
        return 0;
    // Only the levels that will be shown are searched; a formula deeper down does not run and
    // cannot read a neighbour.
    for (std::uint16_t shown = 0; shown <= level; ++shown)
        if (std::ranges::any_of(lists.levelFields[shown], readsNeighbours))
            return 0;
    return level;
}

// Searches from the innermost group outwards, so the result is the deepest visible level. Of three
// groups with the third hidden it is 2; with no visible group it is 0.
std::uint16_t getFirstVisibleGroupLevel(const RDReportDefinition& report)
{
    const std::vector<RDGroupAreaPair*> groups = report.getGroupAreaPairs();
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        if (!(*it)->isHiddenOrSuppressed())
            return static_cast<std::uint16_t>((*it)->getGroupLevel());
    }
    return 0;
}

// Tells whether data fetched for the current levels no longer fits the next ones, and from which
// level on. When it returns false, fromLevel is 0 and has no meaning. An empty list on either side
// invalidates everything.
bool findInvalidatedLevel(const LevelPairs& current, const LevelPairs& next, std::uint16_t& fromLevel)
{
    const std::size_t common = std::min(current.size(), next.size());
    fromLevel = 0;
    if (common == 0)
        return true;
    // A list has one entry only when that entry reaches the details, so two such lists count as
    // equal without a look inside.
    if (current.size() == 1 && next.size() == 1)
        return false;
    for (std::size_t i = 0; i < common; ++i) {
        if (current[i] != next[i]) {
            // Levels before the first difference stay valid. Entries ending at 1, 2, 4 against 1,
            // 4 differ at the second, so the data is invalid from level 2, one past the end of the
            // last equal entry.
            fromLevel = i == 0 ? 0 : static_cast<std::uint16_t>(current[i - 1].last + 1);
            return true;
        }
    }
    return false;
}

} // namespace zentyr
