/*
 * Keeps the chart's values and the fields that start its entries in a working grid, m_grid, and
 * shows them in two list boxes whose row numbers are the grid's own indexes. The mode, m_mode,
 * decides what the second list means: conditions, a single label field, or nothing. Window
 * messages enter through handleMessage, an edit changes the grid first and then its list, and
 * contentChanged brings the buttons and the sheet's OK up to date. Loading goes through initialise
 * before the window shows the grid, while buildDefinition hands out a separate copy.
 */
#include "ui/chart-expert/VChartExpertDataDetailOptions.h"

#include "fields/RDFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/AreaMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/ChartExpertMessages.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/controls/values/VBrowseDataDialog.h"
#include "ui/dialogs/ControlState.h"
#include "ui/group-expert/VGroupOptionsSheet.h"
#include "ui/summary-dialogs/VChartSummaryDialog.h"
#include "ui/summary-dialogs/VGroupSortExpertDialog.h"

#include <windowsx.h>

namespace zentyr::ui {
namespace {

using Mode = AdvancedChartMode;

bool isDateOrTime(const RDFieldDefinition& field)
{
    return isDateOrTimeType(field.getValueType());
}

/// A value whose records are shown one by one keeps its own value: a number, a date or a time.
bool canShowUnsummarized(const RDFieldDefinition& field)
{
    return field.isNumericType() || isDateOrTime(field);
}

/// A value that the chart cannot total while reading the records is shown as each record has it.
bool startsUnsummarized(const RDFieldDefinition& field)
{
    // A formula starts summarized when it is evaluated while the records are read. One evaluated
    // later, like a running total, gets the flag that addValues stores with the new value.
    return field.isRunningTotalField() || (field.isFormulaFieldBase() && !field.isEvaluatedWhileReadingRecords());
}

// Gives the letter that conditionEntry puts behind the field's name. A direction without a case of
// its own reads as ascending.
StringId directionLetter(SortDirection direction)
{
    switch (direction) {
    case SortDirection::descending: return AreaText::descendingLetter;
    case SortDirection::original: return AreaText::originalLetter;
    case SortDirection::specified: return AreaText::specifiedLetter;
    default: return AreaText::ascendingLetter;
    }
}

// A list box answers LB_ERR, which is -1, when it cannot count its selection, so callers compare
// with 1 or raise the result to 0 before using it as a size.
int selectionCount(HWND list)
{
    return static_cast<int>(SendMessageW(list, LB_GETSELCOUNT, 0, 0));
}

} // namespace

VChartExpertDataDetailOptions::VChartExpertDataDetailOptions(ChartDataPaneOwner* owner)
    : VAnalysisExpertDataOptionsBase(chartAdvancedPaneTemplate, owner)
{}

bool VChartExpertDataDetailOptions::offersField(const RDFieldDefinition& field)
{
    return isChartSummarizable(field);
}

namespace {

/// Copies the values, their options, the conditions and the orders by the values into an empty grid: each value a new
/// summary of the grid's own, and each order re-pointed at the copy of its value.
void copyDetailGrid(const RDDetailValueGridDefinition& from, RDDetailValueGridDefinition& to)
{
    // Pairs each value of the source grid with its copy. The orders name their value by pointer,
    // so without these pairs the copied orders would still point into the other grid.
    std::vector<std::pair<const RDFieldDefinition*, RDFieldDefinition*>> copies;
    // Stops at the first value that cannot be copied instead of skipping it, so that an index
    // means the same value in both grids. If the second of three values fails, just the first is
    // copied, and orders by the other two find no pair below and are left out.
    for (std::size_t at = 0; at < from.getSummaryCount(); ++at) {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(from.getSummaryField(at));
        if (!summary || !summary->getSummarizedField())
            break;
        if (failed(to.addSummaryOf(*summary->getSummarizedField(), summary->getOperation())))
            break;
        // addSummaryOf puts the new summary last, so it is fetched from the end to receive the
        // settings that the call does not take.
        auto* made = dynamic_cast<RDSummaryFieldDefinition*>(to.getSummaryField(to.getSummaryCount() - 1));
        made->setSecondSummarizedField(summary->getSecondSummarizedField());
        made->setOperationParameter(summary->getOperationParameter());
        made->setPercentage(summary->isPercentageFlagSet(), summary->getPercentageLevel());
        // The refresh follows the second field, the parameter and the percentage, so that it sees
        // the summary with its settings in place.
        ignoreStatus(made->refresh());
        // A nonzero flag marks a value shown as each record has it. A source grid with fewer flags
        // than values counts the rest as summarized.
        to.setSummaryFlag(at, at < from.getSummaryFlagCount() ? from.getSummaryFlag(at) : 0);
        copies.emplace_back(summary, made);
    }
    for (std::size_t at = 0; at < from.getConditionCount() && at < VChartExpertDataDetailOptions::onChangeOfLimit; ++at)
        if (failed(to.addCondition(from.getCondition(at))))
            break;
    // Walks the orders on the outside and the pairs on the inside, so the copies keep the sequence
    // of the orders, which decides which value sorts first. An order by a value that was not
    // copied is dropped.
    const auto copySorts = [&](const auto& sorts, bool first) {
        for (const auto& sort : sorts)
            for (const auto& [summary, copy] : copies)
                if (sort->getField() == summary) {
                    auto made = std::make_unique<RDSortField>(copy, sort->getDirection());
                    first ? to.addFirstConditionSortField(std::move(made))
                          : to.addSecondConditionSortField(std::move(made));
                }
    };
    copySorts(from.getFirstConditionSortFields(), true);
    copySorts(from.getSecondConditionSortFields(), false);
}

} // namespace

// Starts from an empty grid in the on-change-of mode, and that is what remains when there is no
// existing definition or it is of another kind. The existing definition is read but not changed.
void VChartExpertDataDetailOptions::initialise(const RDValueGridDefinitionBase* existing, RDReportDefinition* report)
{
    setContext(report, existing);
    m_grid = std::make_unique<RDDetailValueGridDefinition>(report);
    m_mode = Mode::onChangeOf;
    const auto* detail = dynamic_cast<const RDDetailValueGridDefinition*>(existing);
    if (!detail)
        return;
    m_placementLevel = detail->getLevel();
    copyDetailGrid(*detail, *m_grid);
    // The mode is worked out from the definition: the for-each-record setting wins, then a grid
    // without conditions means all records, and anything else stays on change of. A grid with two
    // conditions and no for-each-record setting therefore opens in the on-change-of mode.
    if (detail->getForEachRecord()) {
        m_mode = Mode::forEachRecord;
        // copyDetailGrid leaves the label field out, so it is carried over here, and again in
        // buildDefinition.
        m_grid->setLabelField(detail->getLabelField());
    } else if (detail->getConditionCount() == 0) {
        m_mode = Mode::forAllRecords;
    }
}

// Answers null for an index outside the values, and also while there is no grid, since the count
// is then 0. That lets callers pass m_currentValue as it is, with -1 for no current value.
RDSummaryFieldDefinition* VChartExpertDataDetailOptions::valueAt(int index) const
{
    return index >= 0 && index < getValueCount()
               ? dynamic_cast<RDSummaryFieldDefinition*>(m_grid->getSummaryField(static_cast<std::size_t>(index)))
               : nullptr;
}

RDFieldDefinition* VChartExpertDataDetailOptions::sourceOf(int index) const
{
    const RDSummaryFieldDefinition* value = valueAt(index);
    return value ? value->getSummarizedField() : nullptr;
}

int VChartExpertDataDetailOptions::getValueCount() const
{
    return m_grid ? static_cast<int>(m_grid->getSummaryCount()) : 0;
}

// The mode overrides the stored flag: all records means summarized, each record means
// unsummarized, and the flag counts just for on change of. The index must be that of an existing
// value, because it goes straight to the grid in that last case.
bool VChartExpertDataDetailOptions::isUnsummarized(int index) const
{
    if (m_mode == Mode::forAllRecords)
        return false;
    return m_mode == Mode::forEachRecord || m_grid->getSummaryFlag(static_cast<std::size_t>(index)) != 0;
}

// A summarized value goes by the summary's name and an unsummarized one by the name of its source
// field. The name is empty when there is no such value or its source is neither a number, a date
// nor a time.
std::wstring VChartExpertDataDetailOptions::getValueName(int index) const
{
    const RDSummaryFieldDefinition* value = valueAt(index);
    if (!value)
        return {};
    if (!isUnsummarized(index))
        return value->getDisplayName();
    const RDFieldDefinition* source = value->getSummarizedField();
    return source && canShowUnsummarized(*source) ? source->getDisplayName() : std::wstring();
}

std::wstring VChartExpertDataDetailOptions::valueEntry(int index) const
{
    return getValueName(index);
}

// Counts what the second list shows: the conditions, or 1 or 0 for the label field, or 0 for all
// records. buildDefinition also derives the deepest percentage level from it.
int VChartExpertDataDetailOptions::getOnChangeOfCount() const
{
    if (!m_grid)
        return 0;
    switch (m_mode) {
    case Mode::onChangeOf: return static_cast<int>(m_grid->getConditionCount());
    case Mode::forEachRecord: return m_grid->getLabelField() ? 1 : 0;
    default: return 0;
    }
}

std::wstring VChartExpertDataDetailOptions::getOnChangeOfName(int index) const
{
    if (m_mode == Mode::forEachRecord)
        return index == 0 && m_grid->getLabelField() ? m_grid->getLabelField()->getDisplayName() : std::wstring();
    const RDFieldDefinition* field = index >= 0 && index < getOnChangeOfCount()
                                         ? m_grid->getConditionField(static_cast<std::size_t>(index))
                                         : nullptr;
    return field ? field->getDisplayName() : std::wstring();
}

// The index must be that of an existing condition, since the condition is read without a check.
// fillOnChangeOf calls this in the on-change-of mode alone, within the count.
std::wstring VChartExpertDataDetailOptions::conditionEntry(int index) const
{
    return getOnChangeOfName(index) + L" - " +
           loadString(directionLetter(m_grid->getCondition(static_cast<std::size_t>(index)).getSortDirection()));
}

// A label field is optional for each record, so there one value is enough. Just the on-change-of
// mode needs a condition as well.
bool VChartExpertDataDetailOptions::isComplete() const
{
    return getValueCount() > 0 && (m_mode != Mode::onChangeOf || m_grid->getConditionCount() > 0);
}

Status VChartExpertDataDetailOptions::buildDefinition(std::unique_ptr<RDValueGridDefinitionBase>& definition)
{
    if (!isComplete())
        return Status::notSupported;
    // The sheet asks for the chart's values while the pane is still open (its colour rules are checked against
    // them), so each call builds a grid of its own and the pane keeps editing its working one.
    auto built = std::make_unique<RDDetailValueGridDefinition>(m_report);
    copyDetailGrid(*m_grid, *built);
    // The shared copy carries neither the for-each-record setting nor the label. The all-records
    // mode needs nothing here, because setMode has deleted the conditions and initialise
    // recognises the mode by their absence.
    if (m_mode == Mode::forEachRecord) {
        built->setForEachRecord(true);
        built->setLabelField(m_grid->getLabelField());
    }
    // A value's share of a group's total is taken at one of the chart's own groups.
    const int lastLevel = std::max(getOnChangeOfCount() - 1, 0);
    for (std::size_t at = 0; at < built->getSummaryCount(); ++at)
        if (auto* value = dynamic_cast<RDSummaryFieldDefinitionBase*>(built->getSummaryField(at));
            value && value->isPercentageFlagSet())
            value->setPercentage(true,
                                 static_cast<std::int16_t>(std::min<int>(value->getPercentageLevel(), lastLevel)));
    definition = std::move(built);
    return Status::ok;
}

// The window

BOOL VChartExpertDataDetailOptions::onInitDialog()
{
    const BOOL result = VAnalysisExpertDataOptionsBase::onInitDialog();
    HWND pane = handle();
    // A pane opened without initialise gets an empty grid here, because the handlers below use
    // m_grid without checking it.
    if (!m_grid)
        m_grid = std::make_unique<RDDetailValueGridDefinition>(m_report);
    if (m_report) {
        m_builder = std::make_unique<VFieldTreeBuilder>(
            *m_report, FieldListOptions{.includeMemoAndBlob = false, .includeUnusedFormulas = true});
        // Entries that carry no field stay in the tree, and those that do must be summarizable by
        // a chart.
        m_builder->setFilter([](const FieldListItem& item) { return !item.field || offersField(*item.field); });
        m_tree = std::make_unique<DragSourceTreeCtrl>(*m_builder);
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                            TVS_LINESATROOT | TVS_SHOWSELALWAYS;
        if (const Status made =
                m_tree->createInPlaceOf(chartAdvancedFieldsPlace, style, pane, chartAdvancedFields, false);
            failed(made)) {
            // After a failure the tree is dropped and the pane still opens. The other methods test
            // m_tree before using it and then behave as if no field were chosen.
            ignoreStatus(showError(made, pane));
            m_tree.reset();
        }
    }
    // Binding the controls to the list objects is what lets them take part in dragging, since
    // answerDrag and dropEntries tell the two lists apart by these objects.
    for (auto [list, id] :
         {std::pair{&m_valuesList, chartAdvancedValues}, std::pair{&m_onChangeOfList, chartAdvancedOnChangeOf}})
        if (const Status bound = list->subclassItem(pane, id); failed(bound))
            ignoreStatus(showError(bound, pane));
    // The texts must be added in the order of the AdvancedChartMode values, because the combo box
    // index is cast to the mode in modeChosen and the mode to the index here and in setMode.
    HWND modes = GetDlgItem(pane, chartAdvancedMode);
    for (const StringId text :
         {ChartDataText::onChangeOfMode, ChartDataText::forEachRecordMode, ChartDataText::forAllRecordsMode})
        ComboBox_AddString(modes, loadString(text).c_str());
    ComboBox_SetCurSel(modes, static_cast<int>(m_mode));
    fillValues();
    fillOnChangeOf();
    updateButtons();
    return result;
}

void VChartExpertDataDetailOptions::fillValues()
{
    HWND list = GetDlgItem(handle(), chartAdvancedValues);
    ListBox_ResetContent(list);
    for (int at = 0; at < getValueCount(); ++at)
        ListBox_AddString(list, valueEntry(at).c_str());
    // Emptying the list box also takes its selection away, so the old index no longer stands for a
    // chosen value. A caller that wants one chosen has to select it again afterwards.
    m_currentValue = -1;
}

// In the all-records mode the list is left empty, so no condition can be selected there.
// updateButtons and browse count on that when they look up the selected condition.
void VChartExpertDataDetailOptions::fillOnChangeOf()
{
    HWND list = GetDlgItem(handle(), chartAdvancedOnChangeOf);
    ListBox_ResetContent(list);
    if (m_mode == Mode::forEachRecord) {
        if (m_grid->getLabelField())
            ListBox_AddString(list, m_grid->getLabelField()->getDisplayName().c_str());
        return;
    }
    if (m_mode == Mode::onChangeOf)
        for (int at = 0; at < getOnChangeOfCount(); ++at)
            ListBox_AddString(list, conditionEntry(at).c_str());
}

std::vector<int> VChartExpertDataDetailOptions::selectedEntries(int listId) const
{
    HWND list = GetDlgItem(handle(), listId);
    // The buffer gets one place for each selected entry, and an LB_ERR of -1 becomes an empty
    // result instead of a huge size.
    std::vector<int> chosen(static_cast<std::size_t>(std::max(selectionCount(list), 0)));
    if (!chosen.empty())
        SendMessageW(list, LB_GETSELITEMS, chosen.size(), reinterpret_cast<LPARAM>(chosen.data()));
    return chosen;
}

// Answers null when there is no tree, nothing is chosen in it, the node carries no field or the
// builder cannot supply one. The add methods then do nothing.
RDFieldDefinition* VChartExpertDataDetailOptions::treeField() const
{
    if (!m_tree || !m_tree->getSelectedItem())
        return nullptr;
    RDFieldDefinition* field = nullptr;
    const FieldTreeNode* node = VFieldTreeBuilder::nodeOf(*m_tree, m_tree->getSelectedItem());
    if (!node || !node->carriesField() || failed(m_builder->fieldOf(node, field)))
        return nullptr;
    return field;
}

// Works out each button from the grid, the mode and the selections in the tree and the two lists,
// so it must run after all of them have settled. Without a window there is nothing to do, which
// lets removeShownValue be used before the pane is shown.
void VChartExpertDataDetailOptions::updateButtons()
{
    HWND pane = handle();
    if (!pane)
        return;
    const RDFieldDefinition* field = treeField();
    const bool treeChosen = m_tree && m_tree->getSelectedItem();
    const RDFieldDefinition* current = sourceOf(m_currentValue);
    const std::vector<int> values = selectedEntries(chartAdvancedValues);
    const std::vector<int> conditions = selectedEntries(chartAdvancedOnChangeOf);

    // The choice is open for a numeric source that is neither a database field nor a running
    // total, such as a numeric formula, and only where the flag has an effect, which is the
    // on-change-of mode.
    enable(pane, chartAdvancedDontSummarize,
           current && current->isNumericType() && !current->isDatabaseField() && !current->isRunningTotalField() &&
               m_mode == Mode::onChangeOf);
    // An unsummarized value has no operation on show to change. The size is tested first, so that
    // front() is not read from an empty selection.
    enable(pane, chartAdvancedSetSummary,
           values.size() == 1 && m_mode != Mode::forEachRecord &&
               m_grid->getSummaryFlag(static_cast<std::size_t>(values.front())) == 0);
    enable(pane, chartAdvancedRemoveAllValues, getValueCount() > 0);
    enable(pane, chartAdvancedRemoveValue, !values.empty());
    // dropFields asks whether this button and the one for adding a value are enabled before it
    // takes a drop, so a change to these conditions also changes what can be dragged in.
    enable(pane, chartAdvancedAddOnChangeOf,
           m_mode != Mode::forAllRecords && treeChosen && field && !field->isSummaryField() &&
               !field->isRunningTotalField());
    bool valueFits = field != nullptr;
    if (field && m_mode == Mode::forEachRecord)
        valueFits = canShowUnsummarized(*field);
    else if (field && m_mode == Mode::forAllRecords)
        valueFits = !field->isRunningTotalField();
    enable(pane, chartAdvancedAddValue, treeChosen && valueFits);

    // A single selected condition or label goes before the tree's field. browse makes the same
    // choice, and the two must stay in step or the button would be enabled for one field and open
    // another.
    const RDFieldDefinition* browsed = field;
    if (conditions.size() == 1)
        browsed = m_mode == Mode::forEachRecord
                      ? m_grid->getLabelField()
                      : m_grid->getConditionField(static_cast<std::size_t>(conditions.front()));
    enable(pane, chartAdvancedBrowse, browsed && browsed->isDatabaseField());
    enable(pane, chartAdvancedRemoveOnChangeOf, !conditions.empty());
    const bool oneCondition = conditions.size() == 1 && m_mode == Mode::onChangeOf;
    enable(pane, chartAdvancedOrder, oneCondition);
    // Ordering the groups by a value needs at least one value, which chooseTopN checks again for
    // itself.
    enable(pane, chartAdvancedTopN, oneCondition && getValueCount() > 0);
}

void VChartExpertDataDetailOptions::contentChanged()
{
    updateButtons();
    updateSheetOk();
}

void VChartExpertDataDetailOptions::addValue()
{
    if (RDFieldDefinition* field = treeField())
        addValues({field});
}

void VChartExpertDataDetailOptions::addValues(const std::vector<RDFieldDefinition*>& fields)
{
    for (RDFieldDefinition* field : fields) {
        RDFieldDefinition* source = field;
        // A plain field starts as a sum when numeric and as a count otherwise. A field that is
        // itself a summary brings its own operation and summarized field instead, so that the
        // chart does not summarize a summary.
        SummaryOperation operation = field->isNumericType() ? SummaryOperation::sum : SummaryOperation::count;
        const RDSummaryFieldDefinitionBase* given = nullptr;
        if (field->isSummaryField()) {
            given = dynamic_cast<const RDSummaryFieldDefinitionBase*>(field);
            // Ends the whole run, not just this field. Values added before it stay, and the
            // buttons are still updated below.
            if (!given || !given->getSummarizedField())
                break;
            source = given->getSummarizedField();
            operation = given->getOperation();
        }
        if (const Status made = m_grid->addSummaryOf(*source, operation); failed(made)) {
            ignoreStatus(showError(made, handle()));
            break;
        }
        const int at = getValueCount() - 1;
        if (given) {
            // addSummaryOf takes the field and the operation alone, so the second field and the
            // parameter of the given summary follow here, before the refresh.
            valueAt(at)->setSecondSummarizedField(given->getSecondSummarizedField());
            valueAt(at)->setOperationParameter(given->getOperationParameter());
            ignoreStatus(valueAt(at)->refresh());
        }
        const bool unsummarized = startsUnsummarized(*source);
        // The flag has to be stored before valueEntry builds the text, because it decides between
        // the summary's name and the source's name.
        m_grid->setSummaryFlag(static_cast<std::size_t>(at), unsummarized ? 1 : 0);
        ListBox_AddString(GetDlgItem(handle(), chartAdvancedValues), valueEntry(at).c_str());
        check(handle(), chartAdvancedDontSummarize, unsummarized);
    }
    contentChanged();
}

// Changes the grid alone. The callers refill the list afterwards, once, even when they remove
// several values.
void VChartExpertDataDetailOptions::removeValue(int index)
{
    m_grid->removeSummaryField(static_cast<std::int16_t>(index));
}

void VChartExpertDataDetailOptions::removeShownValue(int index)
{
    if (index < 0 || index >= getValueCount())
        return;
    removeValue(index);
    // The list is refilled only when there is a window. The grid has already changed, and
    // onInitDialog will show it as it then is.
    if (handle())
        fillValues();
    contentChanged();
}

void VChartExpertDataDetailOptions::removeSelectedValues()
{
    std::vector<int> chosen = selectedEntries(chartAdvancedValues);
    // Removes from the highest index down, because each removal moves the later values up. With 0
    // and 2 chosen, 2 goes first and then 0; the other way round, the value wanted at 2 would
    // already stand at 1.
    std::ranges::sort(chosen, std::greater<>());
    for (const int at : chosen)
        removeValue(at);
    fillValues();
    contentChanged();
}

void VChartExpertDataDetailOptions::removeAllValues()
{
    m_grid->clearSummaryFields();
    fillValues();
    contentChanged();
}

void VChartExpertDataDetailOptions::addOnChangeOf()
{
    if (RDFieldDefinition* field = treeField())
        addOnChangeOf(std::vector<RDFieldDefinition*>{field});
}

void VChartExpertDataDetailOptions::addOnChangeOf(const std::vector<RDFieldDefinition*>& fields)
{
    for (RDFieldDefinition* field : fields) {
        if (m_mode == Mode::forEachRecord) {
            // There is one label field, so each field replaces the one before it and the last of
            // several dropped fields stays.
            m_grid->setLabelField(field);
            continue;
        }
        if (m_mode != Mode::onChangeOf)
            break;
        const std::size_t count = m_grid->getConditionCount();
        // A field already among the conditions is skipped, so the same field cannot be added twice
        // here. This comes before the limit is looked at, so that adding a field again does not
        // push out the second condition.
        bool there = false;
        for (std::size_t at = 0; at < count; ++at)
            there = there || m_grid->getConditionField(at) == field;
        if (there)
            continue;
        // A third field takes the second's place, and the second's orders go with it.
        if (count >= onChangeOfLimit)
            m_grid->removeCondition(count - 1);
        const Status added = m_grid->addCondition(RDGroupOptions(field));
        if (failed(added)) {
            ignoreStatus(showError(added, handle()));
            break;
        }
    }
    fillOnChangeOf();
    contentChanged();
}

void VChartExpertDataDetailOptions::removeSelectedOnChangeOf()
{
    if (m_mode == Mode::forEachRecord) {
        // There is at most one label, so the selection need not be read.
        m_grid->setLabelField(nullptr);
    } else {
        std::vector<int> chosen = selectedEntries(chartAdvancedOnChangeOf);
        // Highest index first, as in removeSelectedValues, so that the indexes still to be removed
        // stay right.
        std::ranges::sort(chosen, std::greater<>());
        for (const int at : chosen)
            m_grid->removeCondition(static_cast<std::size_t>(at));
    }
    fillOnChangeOf();
    contentChanged();
}

void VChartExpertDataDetailOptions::modeChosen()
{
    const int chosen = ComboBox_GetCurSel(GetDlgItem(handle(), chartAdvancedMode));
    // The combo box answers -1 when nothing is chosen, and that must not be cast to a mode.
    if (chosen >= 0)
        setMode(static_cast<Mode>(chosen));
}

// Changes the grid to suit the new mode and then the window, if there is one. What the new mode
// cannot use is removed from the grid, so going back does not bring it back: a return to on change
// of starts without conditions, and isComplete stays false until one is added.
void VChartExpertDataDetailOptions::setMode(AdvancedChartMode mode)
{
    if (mode == m_mode || !m_grid)
        return;
    m_mode = mode;
    if (m_mode != Mode::forEachRecord)
        m_grid->setLabelField(nullptr);
    if (m_mode != Mode::onChangeOf) {
        m_grid->deleteAllConditions();
        // Counts down so that a removal does not move the values still to be looked at. Going to
        // each record removes a text field, which has no number, date or time to show, and going
        // to all records removes running totals.
        for (int at = getValueCount() - 1; at >= 0; --at) {
            const RDFieldDefinition* source = sourceOf(at);
            if (!source || (m_mode == Mode::forEachRecord && !canShowUnsummarized(*source)) ||
                (m_mode == Mode::forAllRecords && source->isRunningTotalField()))
                removeValue(at);
        }
    }
    // All records has no unsummarized values, so the flags are cleared for good. For each record
    // leaves them alone, and a value flagged before that mode is still flagged after a return to
    // on change of.
    if (m_mode == Mode::forAllRecords)
        for (int at = 0; at < getValueCount(); ++at)
            m_grid->setSummaryFlag(static_cast<std::size_t>(at), 0);
    HWND pane = handle();
    if (!pane)
        return;
    if (m_mode == Mode::forAllRecords)
        check(pane, chartAdvancedDontSummarize, false);
    // Selecting by message sends no CBN_SELCHANGE, so this does not lead back into modeChosen.
    ComboBox_SetCurSel(GetDlgItem(pane, chartAdvancedMode), static_cast<int>(m_mode));
    fillValues();
    fillOnChangeOf();
    contentChanged();
}

void VChartExpertDataDetailOptions::dontSummarizeClicked()
{
    // Without a single current value the check box has nothing to act on.
    if (m_currentValue < 0)
        return;
    m_grid->setSummaryFlag(static_cast<std::size_t>(m_currentValue),
                           isChecked(handle(), chartAdvancedDontSummarize) ? 1 : 0);
    rewriteValueEntry(m_currentValue);
}

void VChartExpertDataDetailOptions::rewriteValueEntry(int index)
{
    HWND list = GetDlgItem(handle(), chartAdvancedValues);
    // A list box cannot change the text of an entry, so the entry is deleted and inserted again at
    // the same index. That loses its selection, which is restored here; LB_SETSEL sends no
    // notification, so m_currentValue keeps its value.
    ListBox_DeleteString(list, index);
    ListBox_InsertString(list, index, valueEntry(index).c_str());
    ListBox_SetSel(list, TRUE, index);
    contentChanged();
}

void VChartExpertDataDetailOptions::setSummaryOperation()
{
    const std::vector<int> chosen = selectedEntries(chartAdvancedValues);
    if (chosen.size() != 1 || !m_report)
        return;
    const int at = chosen.front();
    RDSummaryFieldDefinition* value = valueAt(at);
    if (!value)
        return;
    const std::wstring group = m_grid->getConditionCount() == 2 ? getOnChangeOfName(0) : std::wstring();
    // Kept from before the dialog, because the summary object stays the same and its field can be
    // compared only with this earlier pointer.
    const RDFieldDefinition* before = value->getSummarizedField();
    if (!runChartSummaryDialog(handle(), *m_report, *value, isComplete() && m_mode != Mode::forAllRecords, group))
        return;
    // The dialog edits the summary in place: one that now totals another field is another value, and the orders of
    // the groups by the one it was go.
    if (value->getSummarizedField() != before)
        m_grid->dropSortsOf(value);
    rewriteValueEntry(at);
}

void VChartExpertDataDetailOptions::chooseOrder()
{
    const std::vector<int> chosen = selectedEntries(chartAdvancedOnChangeOf);
    if (chosen.size() != 1 || m_mode != Mode::onChangeOf || !m_report)
        return;
    const auto at = static_cast<std::size_t>(chosen.front());
    // The sheet works on a copy of the options, so cancelling or failing leaves the condition as
    // it was. Cancelling is the one result that shows no message.
    RDGroupOptions options(m_grid->getCondition(at));
    if (const Status shown = runChartSortOrderSheet(handle(), *m_report, options); failed(shown)) {
        if (shown != Status::userCancelled)
            ignoreStatus(showError(shown, handle()));
        return;
    }
    if (const Status replaced = m_grid->replaceCondition(at, options); failed(replaced)) {
        ignoreStatus(showError(replaced, handle()));
        return;
    }
    fillOnChangeOf();
    // Refilling the list took the selection away. It is set again so that the buttons for a single
    // condition stay enabled.
    ListBox_SetSel(GetDlgItem(handle(), chartAdvancedOnChangeOf), TRUE, static_cast<int>(at));
    contentChanged();
}

namespace {

/// The Group Sort Expert's direction of a sort by a value, and back.
std::int32_t groupSortDirectionOf(SortDirection direction)
{
    // Only descending has a number of its own here. The other directions become 0, which
    // sortDirectionOf turns back into ascending.
    return direction == SortDirection::descending ? 1 : 0;
}

SortDirection sortDirectionOf(std::int32_t groupSortDirection)
{
    return groupSortDirection == 1 ? SortDirection::descending : SortDirection::ascending;
}

} // namespace

void VChartExpertDataDetailOptions::chooseTopN()
{
    const std::vector<int> chosen = selectedEntries(chartAdvancedOnChangeOf);
    if (chosen.size() != 1 || m_mode != Mode::onChangeOf || getValueCount() == 0)
        return;
    // An entry for each condition, whose summaries are the chart's values: first those that order its groups, in
    // their order, then the others, unused. Each entry names the value itself, which the sort field of OK names.
    GroupSortEntries entries;
    const std::size_t count = std::min(m_grid->getConditionCount(), onChangeOfLimit);
    for (std::size_t condition = 0; condition < count; ++condition) {
        auto entry = std::make_unique<GroupWizardInfo>(m_grid->getCondition(condition));
        const auto& sorts =
            condition == 0 ? m_grid->getFirstConditionSortFields() : m_grid->getSecondConditionSortFields();
        // Marks the values already listed, so that each appears once in an entry even if two
        // orders name it. With three values and an order by the last, descending, the entry lists
        // value 2 with direction 1, then 0 and 1 without a group sort.
        std::vector<bool> taken(static_cast<std::size_t>(getValueCount()));
        const auto add = [&](int value, std::int32_t direction) {
            RDSummaryFieldDefinition* summary = valueAt(value);
            auto made = std::make_unique<SummaryWizardInfo>(
                summary, summary->getOperation(), summary->getSecondSummarizedField(), summary->getOperationParameter(),
                false, 0, static_cast<std::uint16_t>(summary->isPercentageFlagSet()));
            made->groupSortDirection = direction;
            entry->summaries.push_back(std::move(made));
            taken[static_cast<std::size_t>(value)] = true;
        };
        for (const auto& sort : sorts)
            for (int value = 0; value < getValueCount(); ++value)
                if (!taken[static_cast<std::size_t>(value)] && sort->getField() == valueAt(value))
                    add(value, groupSortDirectionOf(sort->getDirection()));
        for (int value = 0; value < getValueCount(); ++value)
            if (!taken[static_cast<std::size_t>(value)])
                add(value, SummaryWizardInfo::noGroupSort);
        entries.push_back(std::move(entry));
    }
    // The grid's orders and conditions are not touched until the expert is confirmed, so a
    // cancelled dialog can simply return.
    if (!runGroupSortExpertForEntries(handle(), chosen.front(), entries))
        return;
    // The old orders of both conditions go first, or the new ones would be added behind them. Each
    // entry's position is its condition's index, and the sequence of its summaries becomes the
    // sequence of the orders.
    m_grid->clearConditionSortFields();
    for (std::size_t condition = 0; condition < entries.size(); ++condition) {
        const GroupWizardInfo& entry = *entries[condition];
        for (const auto& summary : entry.summaries) {
            if (summary->groupSortDirection == SummaryWizardInfo::noGroupSort)
                continue;
            auto sort =
                std::make_unique<RDSortField>(summary->getField(), sortDirectionOf(summary->groupSortDirection));
            condition == 0 ? m_grid->addFirstConditionSortField(std::move(sort))
                           : m_grid->addSecondConditionSortField(std::move(sort));
        }
        // The expert may have changed the group's options as well as the orders, so the entry's
        // options are written back to the condition.
        if (const Status copied = m_grid->replaceCondition(condition, entry.options); failed(copied)) {
            ignoreStatus(showError(copied, handle()));
            break;
        }
    }
    contentChanged();
}

void VChartExpertDataDetailOptions::browse()
{
    const std::vector<int> chosen = selectedEntries(chartAdvancedOnChangeOf);
    const RDFieldDefinition* field = treeField();
    if (chosen.size() == 1)
        field = m_mode == Mode::forEachRecord ? m_grid->getLabelField()
                                              : m_grid->getConditionField(static_cast<std::size_t>(chosen.front()));
    if (field && m_report && m_report->getFieldManager())
        browseFieldData(handle(), *m_report->getFieldManager(), *field, nullptr);
}

void VChartExpertDataDetailOptions::dropFields(int listId, LPARAM items)
{
    const auto* dropped = reinterpret_cast<const std::vector<DragSourceItem*>*>(items);
    if (!dropped || !m_builder)
        return;
    std::vector<RDFieldDefinition*> fields;
    for (DragSourceItem* item : *dropped) {
        RDFieldDefinition* field = nullptr;
        // Items that are no field nodes, or whose field cannot be had, are left out. The rest are
        // added in the order in which they were dragged.
        if (const auto* node = dynamic_cast<const FieldTreeNode*>(item);
            node && node->carriesField() && succeeded(m_builder->fieldOf(node, field)) && field)
            fields.push_back(field);
    }
    // What the buttons would not take is not taken by a drop either.
    const bool values = listId == chartAdvancedValues;
    if (fields.empty() ||
        !IsWindowEnabled(GetDlgItem(handle(), values ? chartAdvancedAddValue : chartAdvancedAddOnChangeOf)))
        return;
    values ? addValues(fields) : addOnChangeOf(fields);
}

// Tells what a drop at the present point would do, without changing anything. dropEntries asks it
// again at the drop, so the rules for what may be moved, swapped or removed are kept here alone.
LRESULT VChartExpertDataDetailOptions::answerDrag(const VDragDropListBox::Drag& drag) const
{
    constexpr LRESULT refused = -1;
    HWND under = WindowFromPoint(drag.current);
    HWND source = drag.listBox ? drag.listBox->handle() : nullptr;
    if (!source || !under)
        return refused;
    const bool values = source == m_valuesList.handle();
    // Entries of the second list can be dragged in the on-change-of mode. For each record, the
    // label may only be dragged onto the tree, which removes it.
    if (!values && m_mode != Mode::onChangeOf &&
        !(m_mode == Mode::forEachRecord && m_tree && under == m_tree->handle()))
        return refused;
    // Dropping on the tree removes, and here several selected entries are allowed. Moving within a
    // list needs exactly one.
    if (m_tree && under == m_tree->handle())
        return VDragDropListBox::removeAnswer;
    if (under != source || selectionCount(source) != 1)
        return refused;
    if (values)
        return VDragDropListBox::moveAnswer;
    // A swap needs both conditions to be there; a single one has nothing to trade places with.
    return m_grid->getConditionCount() == onChangeOfLimit ? VDragDropListBox::swapAnswer : refused;
}

void VChartExpertDataDetailOptions::dropEntries(const VDragDropListBox::Drag& drag)
{
    const LRESULT answer = answerDrag(drag);
    const bool values = drag.listBox == &m_valuesList;
    if (answer == VDragDropListBox::removeAnswer) {
        values ? removeSelectedValues() : removeSelectedOnChangeOf();
        return;
    }
    if (answer != VDragDropListBox::moveAnswer && answer != VDragDropListBox::swapAnswer)
        return;
    const std::vector<int> chosen = selectedEntries(values ? chartAdvancedValues : chartAdvancedOnChangeOf);
    if (chosen.size() != 1)
        return;
    POINT point = drag.current;
    // WindowFromPoint takes the drag's point in screen coordinates, while the list looks for an
    // entry in its own, so the point has to be converted first.
    ScreenToClient(drag.listBox->handle(), &point);
    const int under = drag.listBox->itemFromPoint(point.x, point.y);
    const int from = chosen.front();
    if (!values) {
        // Two conditions trade places, each with its orders of the groups.
        if (under < 0 || under == from)
            return;
        m_grid->swapFirstConditions();
        fillOnChangeOf();
        // After the swap the dragged condition stands at the index it was dropped on, so that
        // entry is selected: dragged from 0 onto 1, it is now entry 1.
        ListBox_SetSel(m_onChangeOfList.handle(), TRUE, under);
        contentChanged();
        return;
    }
    // Below the entries the value goes last.
    const int to = under < 0 ? getValueCount() - 1 : under;
    if (to == from)
        return;
    m_grid->moveSummaryField(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    fillValues();
    ListBox_SetSel(m_valuesList.handle(), TRUE, to);
    // fillValues has set the current value to -1, and selecting by message sends no notification,
    // so the handler is called by hand to make the moved value current again.
    valueSelected();
    contentChanged();
}

// Makes the values list the place of the current choice by clearing the tree and the other list.
// Clearing the tree can bring treeSelected in, which returns early when nothing is chosen there
// and so leaves the selection in this list alone.
void VChartExpertDataDetailOptions::valueSelected()
{
    HWND pane = handle();
    // The tree's field is no longer the one that the arrows would add.
    if (m_tree && m_tree->getSelectedItem())
        m_tree->selectItem(nullptr, false);
    // An index of -1 makes LB_SETSEL apply to all entries of the list.
    ListBox_SetSel(GetDlgItem(pane, chartAdvancedOnChangeOf), FALSE, -1);
    const std::vector<int> chosen = selectedEntries(chartAdvancedValues);
    // Several selected values have no common flag to show, so none of them is current and the
    // check box cannot act on one.
    m_currentValue = chosen.size() == 1 ? chosen.front() : -1;
    if (m_currentValue >= 0 && m_mode == Mode::onChangeOf)
        check(pane, chartAdvancedDontSummarize, m_grid->getSummaryFlag(static_cast<std::size_t>(m_currentValue)) != 0);
    updateButtons();
}

void VChartExpertDataDetailOptions::onChangeOfSelected()
{
    // The tree's field stays chosen here, unlike in valueSelected, so it can still be added while
    // a condition is selected.
    ListBox_SetSel(GetDlgItem(handle(), chartAdvancedValues), FALSE, -1);
    m_currentValue = -1;
    updateButtons();
}

void VChartExpertDataDetailOptions::treeSelected()
{
    // The tree's choice taken away by a choice in a list leaves that choice as it is.
    if (!m_tree || !m_tree->getSelectedItem()) {
        updateButtons();
        return;
    }
    ListBox_SetSel(GetDlgItem(handle(), chartAdvancedValues), FALSE, -1);
    ListBox_SetSel(GetDlgItem(handle(), chartAdvancedOnChangeOf), FALSE, -1);
    m_currentValue = -1;
    updateButtons();
}

bool VChartExpertDataDetailOptions::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Each branch that takes a message sets the result to 0 and answers true. What is left over,
    // including commands with an unknown id, goes to the base class.
    if (message == code(TreeMessage::selChanged) && static_cast<int>(wParam) == chartAdvancedFields) {
        treeSelected();
        result = 0;
        return true;
    }
    if (message == dragDropItems) {
        dropFields(static_cast<int>(wParam), lParam);
        result = 0;
        return true;
    }
    if (VChosenFieldsListBox::dispatchDrag(
            message, lParam, result, [this](const VDragDropListBox::Drag& drag) { return answerDrag(drag); },
            [this](const VDragDropListBox::Drag& drag) { dropEntries(drag); }))
        return true;
    if (message == WM_COMMAND) {
        // The notification must be read together with the id: LBN_SELCHANGE and CBN_SELCHANGE have
        // the same value, so the control's id is what separates a list from the mode's combo box.
        const int id = LOWORD(wParam), notification = HIWORD(wParam);
        bool handled = true;
        if (notification == BN_CLICKED) {
            switch (id) {
            case chartAdvancedRemoveAllValues: removeAllValues(); break;
            case chartAdvancedRemoveValue: removeSelectedValues(); break;
            case chartAdvancedAddValue: addValue(); break;
            case chartAdvancedAddOnChangeOf: addOnChangeOf(); break;
            case chartAdvancedSetSummary: setSummaryOperation(); break;
            case chartAdvancedDontSummarize: dontSummarizeClicked(); break;
            case chartAdvancedRemoveOnChangeOf: removeSelectedOnChangeOf(); break;
            case chartAdvancedBrowse: browse(); break;
            case chartAdvancedOrder: chooseOrder(); break;
            case chartAdvancedTopN: chooseTopN(); break;
            default: handled = false;
            }
        } else if (notification == LBN_SELCHANGE && id == chartAdvancedValues) {
            valueSelected();
        } else if (notification == LBN_SELCHANGE && id == chartAdvancedOnChangeOf) {
            onChangeOfSelected();
        } else if (notification == CBN_SELCHANGE && id == chartAdvancedMode) {
            modeChosen();
        } else {
            handled = false;
        }
        if (handled) {
            result = 0;
            return true;
        }
    }
    return VAnalysisExpertDataOptionsBase::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
