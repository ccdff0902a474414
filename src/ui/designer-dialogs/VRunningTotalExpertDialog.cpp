/*
 * Lets the user define a running total and turns the choices into the command that creates it. A
 * field picked in the tree goes, by an arrow button, to one of four places: the field to total, a
 * second field for some operations, or the field that drives the evaluate or the reset condition.
 * Handlers that change a choice update the members, and applyOkRule then decides whether the
 * choices are complete enough for OK. The runner reads them after OK; for a total made beside a
 * report object it also works out where the new field object goes.
 */
#include "ui/designer-dialogs/VRunningTotalExpertDialog.h"

#include "designer/commands/formulas/RunningTotalCommands.h"
#include "designer/commands/objects/RDInsertFieldCommand.h"
#include "designer/interfaces/FieldHeadings.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/DesignHelpers.h"
#include "document/RDReportDocument.h"
#include "fields/FieldUse.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDReportObject.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "support/user/MessageBoxes.h"
#include "ui/UiMessages.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/designer-dialogs/DesignerDialogIds.h"
#include "ui/designer-dialogs/DesignerDialogMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/field-dialogs/VEnterFieldNameDialog.h"
#include "ui/workshop/FormulaWorkshop.h"

#include <algorithm>
#include <array>
#include <span>

namespace zentyr::ui {
namespace {

using Operation = SummaryOperation;
using Kind = RunningTotalConditionKind;
namespace Text = DesignerDialogText;

constexpr std::size_t maxNameLength = 255;
// The index of percentile in numericTypes, counted from 0; it has to move with that entry if the
// table is reordered. showParameterControls uses it to pick the default parameter.
constexpr std::int32_t percentilePosition = 14;
/// The largest N or P.
constexpr int largestParameter = 100;

constexpr DWORD fieldTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                                 TVS_LINESATROOT | TVS_SHOWSELALWAYS;

/// A summarized field's summaries, in the order of the type list, each with its text.
struct TypeEntry
{
    Operation operation;
    StringId text;
};

// The position here is the position in the type list, so onTypeChanged can index the table with
// the list's selection. The first entry is also the type a newly chosen field starts with: sum
// here, count for memo fields, maximum for the others.
constexpr TypeEntry numericTypes[] = {
    {Operation::sum, Text::summarySum},
    {Operation::average, Text::summaryAverage},
    {Operation::sampleVariance, Text::summarySampleVariance},
    {Operation::sampleStandardDeviation, Text::summarySampleDeviation},
    {Operation::maximum, Text::summaryMaximum},
    {Operation::minimum, Text::summaryMinimum},
    {Operation::count, Text::summaryCount},
    {Operation::populationVariance, Text::summaryPopulationVariance},
    {Operation::populationStandardDeviation, Text::summaryPopulationDeviation},
    {Operation::distinctCount, Text::summaryDistinctCount},
    {Operation::correlation, Text::summaryCorrelation},
    {Operation::covariance, Text::summaryCovariance},
    {Operation::weightedAverage, Text::summaryWeightedAverage},
    {Operation::median, Text::summaryMedian},
    {Operation::percentile, Text::summaryPercentile},
    {Operation::nthLargest, Text::summaryNthLargest},
    {Operation::nthSmallest, Text::summaryNthSmallest},
    {Operation::mode, Text::summaryMode},
    {Operation::nthMostFrequent, Text::summaryNthMostFrequent},
};
constexpr TypeEntry memoTypes[] = {{Operation::count, Text::summaryCount}};
constexpr TypeEntry otherTypes[] = {
    {Operation::maximum, Text::summaryMaximum},
    {Operation::minimum, Text::summaryMinimum},
    {Operation::count, Text::summaryCount},
    {Operation::distinctCount, Text::summaryDistinctCount},
    {Operation::nthLargest, Text::summaryNthLargest},
    {Operation::nthSmallest, Text::summaryNthSmallest},
    {Operation::mode, Text::summaryMode},
    {Operation::nthMostFrequent, Text::summaryNthMostFrequent},
};

// The three tables all have entries, so only a null field gives an empty list; callers test for
// null before they take the front entry. Numeric is tested ahead of memo.
std::span<const TypeEntry> typesOf(const RDFieldDefinition* field)
{
    if (!field)
        return {};
    if (field->isNumericType())
        return numericTypes;
    if (field->isMemoType())
        return memoTypes;
    return otherTypes;
}

// The three operations that pair two fields. None of them is in takesParameter, which lets both
// kinds share one label beside their controls.
bool takesSecondField(Operation operation)
{
    return operation == Operation::correlation || operation == Operation::covariance ||
           operation == Operation::weightedAverage;
}

// For these the parameter is P of a percentile or N of the others; everywhere else getParameter
// gives 0.
bool takesParameter(Operation operation)
{
    return operation == Operation::percentile || operation == Operation::nthLargest ||
           operation == Operation::nthSmallest || operation == Operation::nthMostFrequent;
}

/// A field that has a value for each record, or a summary of such values.
bool isRecordLevelOrSummary(const RDFieldDefinition& field)
{
    return field.isEvaluatedWhileReadingRecords() || field.isSummaryField();
}

/// What the tree offers: every field but print-time formulas, running totals and what is constant for the report.
bool isRunningTotalSourceField(const FieldListItem& item)
{
    const RDFieldDefinition* field = item.field;
    if (!field)
        return true;
    return !(field->isFormulaFieldBase() && field->isEvaluatedWhilePrintingRecords()) &&
           !field->isRunningTotalField() && !field->isEvaluatedBeforeReadingRecords();
}

std::wstring text(StringId id)
{
    return fillTemplate(id, {}).value_or(std::wstring());
}

void showInvalidSelection(HWND owner)
{
    showMessageBox(owner, text(Text::invalidFieldSelection), {}, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

bool ConditionChoice::isComplete() const
{
    // Only the choice that belongs to the current kind counts. With onFormula and a field left
    // over from before, the condition is still incomplete until it has a formula.
    switch (kind) {
    case Kind::none: return true;
    case Kind::onChangeOfField: return field != nullptr;
    case Kind::onChangeOfGroup: return group != nullptr;
    case Kind::onFormula: return formula != nullptr;
    }
    return false;
}

VRunningTotalExpertDialog::VRunningTotalExpertDialog(RDFieldManager& manager, HWND parent, bool editing,
                                                     bool fieldFixed, RDFieldDefinition* summarizedField)
    : CSDialog(runningTotalTemplate, parent),
      m_manager(manager),
      m_summarized(summarizedField),
      m_fields(*manager.getReportDefinition()),
      m_tree(m_fields),
      m_editing(editing),
      m_fieldFixed(fieldFixed)
{
    m_fields.setFilter(isRunningTotalSourceField);
}

void VRunningTotalExpertDialog::setSecondField(RDFieldDefinition* field)
{
    // The operation has to be set first: under sum a second field is dropped and null stored.
    // setParameter depends on the operation in the same way.
    m_second = takesSecondField(m_operation) ? field : nullptr;
}

void VRunningTotalExpertDialog::setParameter(std::int32_t parameter)
{
    m_parameter = takesParameter(m_operation) ? parameter : 0;
}

RDFieldDefinition* VRunningTotalExpertDialog::getSecondField() const
{
    return takesSecondField(m_operation) ? m_second : nullptr;
}

std::int32_t VRunningTotalExpertDialog::getParameter() const
{
    // The operation is tested again on the way out. After a switch from nthLargest to sum,
    // showParameterControls has left m_parameter at 1, and the caller still gets 0.
    return takesParameter(m_operation) ? m_parameter : 0;
}

std::wstring VRunningTotalExpertDialog::proposeName(const RDFieldManager& manager)
{
    const std::wstring stem = text(Text::runningTotalNameStem);
    // Counts up from 0 to the first number that is free: with 0 and 1 taken, the name ends in 2. A
    // gap left by a removed total is filled first.
    for (int number = 0;; ++number) {
        std::wstring name = stem + std::to_wstring(number);
        if (!manager.findRunningTotalField(name))
            return name;
    }
}

RefPtr<RDRunningTotalCondition> VRunningTotalExpertDialog::makeCondition(const ConditionChoice& choice)
{
    // No condition is expressed as null, not as an object of kind none. Otherwise all three
    // pointers are passed on, and onOK has already cleared the ones that the kind doesn't use.
    if (choice.kind == Kind::none)
        return nullptr;
    return makeRef<RDRunningTotalCondition>(choice.kind, choice.field, choice.group, choice.formula);
}

// The members are prepared ahead of the base initialisation, and the controls that depend on them
// follow it. The enabling rules run last because they look at the state of the windows and the
// tree.
BOOL VRunningTotalExpertDialog::onInitDialog()
{
    HWND dialog = handle();
    // A tree that can't be created is reported, and the dialog goes on without it; selectedField
    // then finds no field.
    if (const Status status =
            m_tree.createInPlaceOf(runningTotalTreePlace, fieldTreeStyle, dialog, runningTotalTree, true);
        failed(status))
        ignoreStatus(showError(status, dialog));
    SetWindowTextW(dialog, text(m_editing ? Text::editRunningTotalCaption : Text::createRunningTotalCaption).c_str());
    if (!m_editing)
        m_name = proposeName(m_manager);
    m_resetKind = static_cast<int>(m_reset.kind);
    m_evaluateKind = static_cast<int>(m_evaluate.kind);
    CSDialog::onInitDialog();
    SendDlgItemMessageW(dialog, runningTotalNameEdit, EM_LIMITTEXT, maxNameLength, 0);
    enable(dialog, runningTotalNameEdit, !m_editing);
    const auto nameOf = [](const RDFieldDefinition* field) { return field ? field->getName() : std::wstring(); };
    setItemText(dialog, runningTotalSummarized, nameOf(m_summarized));
    setItemText(dialog, runningTotalSecondField, nameOf(m_second));
    setItemText(dialog, runningTotalEvaluateFieldBox, nameOf(m_evaluate.field));
    setItemText(dialog, runningTotalResetFieldBox, nameOf(m_reset.field));
    // An edited total keeps its operation. A new one with a given field starts with the first type
    // for that field, set before fillTypes looks for the operation in the list.
    if (!m_editing && m_summarized)
        m_operation = typesOf(m_summarized).front().operation;
    fillTypes();
    if (m_evaluate.kind == Kind::onChangeOfGroup)
        fillGroups(runningTotalEvaluateGroupList, m_evaluate);
    if (m_reset.kind == Kind::onChangeOfGroup)
        fillGroups(runningTotalResetGroupList, m_reset);
    // For a new total this counts as a user's change and sets the default parameter; an edited
    // total keeps its own second field and parameter.
    showParameterControls(!m_editing);
    if (m_fieldFixed) {
        enable(dialog, runningTotalSummarized, false);
        enable(dialog, runningTotalSummarizedAdd, false);
    }
    ShowWindow(GetDlgItem(dialog, runningTotalPercentage), SW_HIDE);
    applyConditionRules();
    applyArrowRule();
    applyOkRule();
    return TRUE;
}

Status VRunningTotalExpertDialog::doDataExchange(DataExchange& exchange)
{
    RETURN_IF_ERROR(exchangeText(exchange, runningTotalNameEdit, m_name));
    RETURN_IF_ERROR(exchangeRadio(exchange, runningTotalEvaluateEach, m_evaluateKind));
    RETURN_IF_ERROR(exchangeRadio(exchange, runningTotalResetNever, m_resetKind));
    // A parameter that isn't used isn't read, so a leftover in the hidden box can't hold back OK.
    if (!takesParameter(m_operation))
        return Status::ok;
    int parameter = m_parameter;
    RETURN_IF_ERROR(exchangeInt(exchange, runningTotalParameter, parameter));
    // A percentile may be 0, but N starts at 1: 0 is accepted for percentile and refused for
    // nthLargest, and 101 is refused for both.
    const int lowest = m_operation == Operation::percentile ? 0 : 1;
    if (exchange.saving() && (parameter < lowest || parameter > largestParameter))
        return exchange.failWith(enterIntegerBetween, std::array<MessageInsert, 2>{lowest, largestParameter});
    m_parameter = parameter;
    return Status::ok;
}

RDFieldDefinition* VRunningTotalExpertDialog::selectedField() const
{
    // No tree, no selection, a node without a field and a field that can't be obtained all give
    // null, which the callers treat as nothing to add.
    const HTREEITEM item = m_tree.handle() ? m_tree.getSelectedItem() : nullptr;
    const FieldTreeNode* node = item ? VFieldTreeBuilder::nodeOf(m_tree, item) : nullptr;
    if (!node || !node->carriesField())
        return nullptr;
    RDFieldDefinition* field = nullptr;
    if (const Status status = m_fields.fieldOf(node, field); failed(status))
        return nullptr;
    return field;
}

void VRunningTotalExpertDialog::fillTypes()
{
    HWND dialog = handle();
    SendDlgItemMessageW(dialog, runningTotalType, CB_RESETCONTENT, 0, 0);
    const std::span<const TypeEntry> types = typesOf(m_summarized);
    int chosen = 0;
    for (std::size_t at = 0; at < types.size(); ++at) {
        addComboText(dialog, runningTotalType, types[at].text);
        if (types[at].operation == m_operation)
            chosen = static_cast<int>(at);
    }
    if (!types.empty())
        selectCombo(dialog, runningTotalType, chosen);
}

// Shows what the operation needs: a second field, a parameter or neither. With userChange the old
// second field is dropped and the parameter goes back to its default; without it both stay, as for
// a total being edited.
void VRunningTotalExpertDialog::showParameterControls(bool userChange)
{
    HWND dialog = handle();
    const bool second = takesSecondField(m_operation);
    const bool parameter = takesParameter(m_operation);
    show(dialog, runningTotalSecondField, second);
    show(dialog, runningTotalSecondAdd, second);
    show(dialog, runningTotalParameter, parameter);
    show(dialog, runningTotalParameterLabel, second || parameter);
    if (second)
        setItemText(dialog, runningTotalParameterLabel, text(Text::withField));
    else if (parameter)
        setItemText(dialog, runningTotalParameterLabel,
                    text(m_operation == Operation::percentile ? Text::percentileIs : Text::nIs));
    if (userChange) {
        m_second = nullptr;
        setItemText(dialog, runningTotalSecondField, {});
        // The list's selection is read here, so fillTypes must have run for the current field.
        // Position 14 means percentile only in the numeric list, hence the test of the field:
        // percentile starts at 50, everything else at 1.
        m_parameter =
            comboIndex(dialog, runningTotalType) == percentilePosition && m_summarized && m_summarized->isNumericType()
                ? 50
                : 1;
    }
    SetDlgItemInt(dialog, runningTotalParameter, static_cast<UINT>(m_parameter), FALSE);
    applyOkRule();
}

void VRunningTotalExpertDialog::applyConditionRules()
{
    HWND dialog = handle();
    enable(dialog, runningTotalResetAdd, m_reset.kind == Kind::onChangeOfField && selectedField());
    enable(dialog, runningTotalResetGroupList, m_reset.kind == Kind::onChangeOfGroup);
    enable(dialog, runningTotalResetFormulaButton, m_reset.kind == Kind::onFormula);
    enable(dialog, runningTotalEvaluateAdd, m_evaluate.kind == Kind::onChangeOfField && selectedField());
    enable(dialog, runningTotalEvaluateGroupList, m_evaluate.kind == Kind::onChangeOfGroup);
    enable(dialog, runningTotalEvaluateFormulaButton, m_evaluate.kind == Kind::onFormula);
    // The background of these boxes depends on the kind through colourBox, so they have to be
    // painted again when it changes.
    for (const int id : {runningTotalResetFieldBox, runningTotalEvaluateFieldBox})
        InvalidateRect(GetDlgItem(dialog, id), nullptr, TRUE);
}

// Runs at each new selection in the tree, among others. Part of the state is taken from the
// windows themselves, so the controls must be shown and enabled before this is called; the second
// field's arrow, for one, follows the visibility set by showParameterControls.
void VRunningTotalExpertDialog::applyArrowRule()
{
    HWND dialog = handle();
    const bool fieldSelected = selectedField() != nullptr;
    const auto enabledBox = [&](int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; };
    const auto visibleBox = [&](int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; };
    enable(dialog, runningTotalSummarizedAdd, !m_fieldFixed && enabledBox(runningTotalSummarized) && fieldSelected);
    enable(dialog, runningTotalSecondAdd, visibleBox(runningTotalSecondField) && fieldSelected);
    enable(dialog, runningTotalResetAdd, m_reset.kind == Kind::onChangeOfField && fieldSelected);
    enable(dialog, runningTotalEvaluateAdd, m_evaluate.kind == Kind::onChangeOfField && fieldSelected);
}

void VRunningTotalExpertDialog::applyOkRule()
{
    // The parameter isn't part of the rule; its range is checked when OK saves the controls.
    const bool ready = !m_name.empty() && m_summarized && m_reset.isComplete() && m_evaluate.isComplete() &&
                       (!takesSecondField(m_operation) || m_second);
    enable(handle(), IDOK, ready);
    m_formulaFace.show(GetDlgItem(handle(), runningTotalEvaluateFormulaButton), m_evaluate.formula != nullptr);
    m_formulaFace.show(GetDlgItem(handle(), runningTotalResetFormulaButton), m_reset.formula != nullptr);
}

void VRunningTotalExpertDialog::fillGroups(int listId, ConditionChoice& condition)
{
    HWND dialog = handle();
    SendDlgItemMessageW(dialog, listId, CB_RESETCONTENT, 0, 0);
    const RDReportDefinition& report = *m_manager.getReportDefinition();
    int chosen = -1;
    for (RDGroupAreaPair* group : report.getGroupAreaPairs()) {
        // The index comes from the list itself, so the group is attached to the right entry even
        // in a list that sorts.
        const auto at = SendDlgItemMessageW(dialog, listId, CB_ADDSTRING, 0,
                                            reinterpret_cast<LPARAM>(group->getDisplayName().c_str()));
        SendDlgItemMessageW(dialog, listId, CB_SETITEMDATA, at, reinterpret_cast<LPARAM>(group));
        if (group == condition.group)
            chosen = static_cast<int>(at);
    }
    const int count = static_cast<int>(SendDlgItemMessageW(dialog, listId, CB_GETCOUNT, 0, 0));
    if (count == 0) {
        enable(dialog, listId, false);
        return;
    }
    // A condition without a group takes the first entry, so that the condition holds what the list
    // shows.
    if (!condition.group) {
        chosen = 0;
        condition.group = reinterpret_cast<RDAreaPair*>(SendDlgItemMessageW(dialog, listId, CB_GETITEMDATA, 0, 0));
    }
    selectCombo(dialog, listId, chosen);
}

void VRunningTotalExpertDialog::onGroupChosen(int listId, ConditionChoice& condition)
{
    const int at = comboIndex(handle(), listId);
    if (at >= 0)
        condition.group = reinterpret_cast<RDAreaPair*>(SendDlgItemMessageW(handle(), listId, CB_GETITEMDATA, at, 0));
    applyOkRule();
}

// Puts the selected field where the button points, if it qualifies there. A refusal shows a
// message and leaves the old choice and the controls alone.
void VRunningTotalExpertDialog::onArrow(int buttonId)
{
    RDFieldDefinition* field = selectedField();
    if (!field)
        return;
    HWND dialog = handle();
    switch (buttonId) {
    case runningTotalSummarizedAdd:
        if (!field->isSortableField())
            return showInvalidSelection(dialog);
        m_summarized = field;
        setItemText(dialog, runningTotalSummarized, field->getName());
        // The old operation may not exist for the new field, say sum after a switch to a text
        // field, so the first type is taken. fillTypes comes next, as showParameterControls reads
        // the list's selection.
        m_operation = typesOf(field).front().operation;
        fillTypes();
        showParameterControls(true);
        break;
    case runningTotalSecondAdd:
        if (!field->isNumericType() || !isRecordLevelOrSummary(*field))
            return showInvalidSelection(dialog);
        m_second = field;
        setItemText(dialog, runningTotalSecondField, field->getName());
        break;
    case runningTotalEvaluateAdd:
    case runningTotalResetAdd: {
        if (!isRecordLevelOrSummary(*field))
            return showInvalidSelection(dialog);
        ConditionChoice& condition = buttonId == runningTotalEvaluateAdd ? m_evaluate : m_reset;
        condition.field = field;
        setItemText(dialog,
                    buttonId == runningTotalEvaluateAdd ? runningTotalEvaluateFieldBox : runningTotalResetFieldBox,
                    field->getName());
        break;
    }
    default: return;
    }
    applyOkRule();
}

// Opens the condition's formula in the workshop and then decides whether it may stay. A formula
// that uses variables needs the user's consent; without it the formula is emptied or removed.
// Otherwise it becomes the condition's formula.
void VRunningTotalExpertDialog::onFormulaButton(ConditionChoice& condition, int formulaRadio)
{
    // The condition formula is made in the report at the first press, and stays there whatever the dialog's end.
    RDFormulaFieldDefinition* formula = condition.formula;
    if (!formula)
        formula = &m_manager.addFormulaField({}, FormulaRole{.kind = FormulaKind::runningTotalCondition});
    bool usesVariables = false;
    {
        // A formula in use keeps what its text refers to, and so tells whether it uses variables.
        const FieldUse open(formula);
        VFormulaEditorRequest request(formula, &m_manager, handle(), true, false);
        editFormulaInWorkshop(request);
        usesVariables = !formula->variables().empty();
    }
    if (usesVariables &&
        showMessageBox(handle(), text(Text::conditionUsesVariables), {}, MB_YESNO | MB_ICONEXCLAMATION) == IDNO) {
        // The dialog's own use ended with the scope above, so this asks about uses elsewhere. A
        // formula still in use is not removed; it only loses its text, and stays the condition's
        // formula.
        if (formula->isUsed()) {
            formula->setText({}, formula->getSyntax());
        } else {
            m_manager.removeField(*formula);
            // Cleared so that the condition doesn't keep a pointer to the removed field; a
            // condition of kind onFormula is then incomplete, and OK is disabled.
            formula = nullptr;
        }
        condition.formula = formula;
        applyOkRule();
        return;
    }
    condition.formula = formula;
    applyOkRule();
    SetFocus(GetDlgItem(handle(), formulaRadio));
}

void VRunningTotalExpertDialog::onTypeChanged()
{
    const std::span<const TypeEntry> types = typesOf(m_summarized);
    const int at = comboIndex(handle(), runningTotalType);
    if (at < 0 || at >= static_cast<int>(types.size()))
        return;
    m_operation = types[at].operation;
    showParameterControls(true);
}

// A new name is checked first, then unused choices are cleared, and only then are the controls
// saved. The dialog closes only if that saving succeeds, so a parameter out of range keeps it
// open.
void VRunningTotalExpertDialog::onOK()
{
    HWND dialog = handle();
    m_name = itemText(dialog, runningTotalNameEdit);
    // An edited total would find itself under its own name, so only a new one is tested.
    if (!m_editing && m_manager.findRunningTotalField(m_name)) {
        showMessageBox(dialog, text(FieldNameText::runningTotalExists), {}, MB_OK | MB_ICONEXCLAMATION);
        m_name.clear();
        setItemText(dialog, runningTotalNameEdit, {});
        SetFocus(GetDlgItem(dialog, runningTotalNameEdit));
        applyOkRule();
        return;
    }
    // What the chosen kinds do not use goes.
    for (ConditionChoice* condition : {&m_reset, &m_evaluate}) {
        // Say a field was picked and the kind then changed to a group: the field is still stored
        // here, and makeCondition would pass it on.
        if (condition->kind != Kind::onChangeOfField)
            condition->field = nullptr;
        if (condition->kind != Kind::onChangeOfGroup)
            condition->group = nullptr;
        if (condition->kind != Kind::onFormula)
            condition->formula = nullptr;
    }
    if (!updateData(true))
        return;
    endDialog(IDOK);
}

// Answers true only when it has set a brush in result; any other control is left to the base
// class. Boxes that are fixed or out of use get the menu colour, the rest the window colour.
bool VRunningTotalExpertDialog::colourBox(HWND box, HDC dc, LRESULT& result) const
{
    int background = COLOR_WINDOW;
    int text = -1;
    switch (const int id = GetDlgCtrlID(box)) {
    case runningTotalNameEdit:
        // A name that cannot change reads as fixed.
        if (!m_editing)
            return false;
        background = COLOR_MENU;
        break;
    case runningTotalSummarized:
        if (m_fieldFixed)
            background = COLOR_MENU;
        break;
    case runningTotalSecondField: break;
    case runningTotalEvaluateFieldBox:
    case runningTotalResetFieldBox:
        if ((id == runningTotalEvaluateFieldBox ? m_evaluate : m_reset).kind != Kind::onChangeOfField) {
            background = COLOR_MENU;
            text = COLOR_BTNSHADOW;
        }
        break;
    default: return false;
    }
    // The colour behind the text and the brush for the rest of the box must match, or the text
    // would stand on a differing strip.
    SetBkColor(dc, GetSysColor(background));
    if (text >= 0)
        SetTextColor(dc, GetSysColor(text));
    // A system brush, which belongs to Windows and must not be deleted.
    result = reinterpret_cast<LRESULT>(GetSysColorBrush(background));
    return true;
}

bool VRunningTotalExpertDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_CTLCOLORSTATIC &&
        colourBox(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), result))
        return true;
    if (message == code(TreeMessage::selChanged) && static_cast<int>(wParam) == runningTotalTree) {
        applyArrowRule();
        result = 0;
        return true;
    }
    const auto onControl = [this](int id, int notification) {
        HWND dialog = handle();
        if (id == runningTotalNameEdit && notification == EN_CHANGE) {
            m_name = itemText(dialog, runningTotalNameEdit);
            applyOkRule();
            return;
        }
        if (notification == CBN_SELCHANGE) {
            if (id == runningTotalType)
                onTypeChanged();
            else if (id == runningTotalEvaluateGroupList)
                onGroupChosen(id, m_evaluate);
            else if (id == runningTotalResetGroupList)
                onGroupChosen(id, m_reset);
            return;
        }
        if (notification != BN_CLICKED)
            return;
        // Both arrays follow the order of RunningTotalConditionKind: the position of the clicked
        // button is cast to the kind, and stored as the number of the radio button. One added out
        // of order would select the wrong kind.
        constexpr std::array evaluateButtons{runningTotalEvaluateEach, runningTotalEvaluateField,
                                             runningTotalEvaluateGroup, runningTotalEvaluateFormula};
        constexpr std::array resetButtons{runningTotalResetNever, runningTotalResetField, runningTotalResetGroup,
                                          runningTotalResetFormula};
        for (std::size_t kind = 0; kind < 4; ++kind) {
            if (id != evaluateButtons[kind] && id != resetButtons[kind])
                continue;
            const bool evaluate = id == evaluateButtons[kind];
            ConditionChoice& condition = evaluate ? m_evaluate : m_reset;
            condition.kind = static_cast<Kind>(kind);
            (evaluate ? m_evaluateKind : m_resetKind) = static_cast<int>(kind);
            // Filled when the condition has no group yet; one chosen earlier is kept when the user
            // comes back to this kind.
            if (condition.kind == Kind::onChangeOfGroup && !condition.group)
                fillGroups(evaluate ? runningTotalEvaluateGroupList : runningTotalResetGroupList, condition);
            applyConditionRules();
            applyArrowRule();
            applyOkRule();
            return;
        }
        switch (id) {
        case runningTotalSummarizedAdd:
        case runningTotalSecondAdd:
        case runningTotalEvaluateAdd:
        case runningTotalResetAdd: onArrow(id); break;
        case runningTotalEvaluateFormulaButton: onFormulaButton(m_evaluate, runningTotalEvaluateFormula); break;
        case runningTotalResetFormulaButton: onFormulaButton(m_reset, runningTotalResetFormula); break;
        default: break;
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

namespace {

/// The group that a reset condition starts again at: the one it names, or the one whose field it names.
RDGroupAreaPair* resetGroup(const RDReportDefinition& report, const RDRunningTotalCondition* reset)
{
    if (!reset)
        return nullptr;
    if (reset->getKind() == Kind::onChangeOfGroup)
        return dynamic_cast<RDGroupAreaPair*>(reset->getAreaPair());
    if (reset->getKind() != Kind::onChangeOfField || !reset->getField())
        return nullptr;
    // A reset on a change of Country counts as a reset at the group that is made on Country; with
    // several such groups the first one is taken.
    for (RDGroupAreaPair* group : report.getGroupAreaPairs())
        if (group->getGroupOptions().getConditionField() == reset->getField())
            return group;
    return nullptr;
}

/// Performs the new total and gives the insertion of its field object beside the field that it totals, which owns
/// the total's command so that one undo takes both away. A total that resets on a group goes to that group's footer,
/// under the field; any other goes into the field's own section, to its right.
Status placeBesideField(DesignerDialogRequest& request, const RDReportObject& beside, const std::wstring& name,
                        std::unique_ptr<RDNewRunningTotalCommand> total, const RDRunningTotalCondition* reset)
{
    RDReportDefinition& report = *request.document.getReportDefinition();
    RDSection* section = beside.getSection();
    if (!section)
        return reportError(Status::notSupported);
    // The total has to exist before its field object can be described, so its command runs here
    // and not with the request's.
    RETURN_IF_ERROR(total->prepare());
    RETURN_IF_ERROR(total->execute());
    RDRunningTotalFieldDefinition* field = report.getFieldManager()->findRunningTotalField(name);
    if (!field) {
        // Takes the total back out, so that a failed run leaves no field behind.
        ignoreStatus(total->undo());
        return reportError(Status::memoryFull);
    }
    const int nameLength = static_cast<int>(name.size());
    // The length is in bytes: with two-byte characters, 22 bytes make 11 characters, and less one
    // is 10. The longer of this and the name sets the width.
    const int fieldLength = static_cast<int>(field->getLength() / sizeof(wchar_t)) - 1;
    const TwipsSize size = getFieldDefaultSize(report, *field, std::max(fieldLength, nameLength));
    const TwipsRect selected = beside.getRect();
    Twips left = 0;
    if (RDGroupAreaPair* group = resetGroup(report, reset);
        group && group->getFooterArea() && group->getFooterArea()->getSectionCount() > 0) {
        section = group->getFooterArea()->getSection(0);
        // Lines up the right edges: with the field's right edge at 3000 and a width of 1000, the
        // total starts at 2000.
        left = selected.right - size.width;
    } else {
        // 240 twips are a sixth of an inch. For a field 1000 wide, a total 700 wide starts at the
        // field's right edge, as 940 is less than 1000; one 800 wide gives 1040 and starts 240 in
        // from the field's left edge.
        left = size.width + 240 >= selected.width() ? selected.left + 240 : selected.right;
    }
    request.command = std::make_unique<RDInsertLinkedFieldCommand>(
        request.document, *field, getNewObjectOptions().getFont(NewObjectFontKind::field), *section,
        TwipsRect{left, 0, left + size.width, size.height}, wantsFieldHeading(*section), std::move(total));
    return Status::ok;
}

} // namespace

Status runRunningTotalExpertDialog(DesignerDialogRequest& request)
{
    RDReportDefinition* report = request.document.getReportDefinition();
    if (!report || !report->getFieldManager())
        return reportError(Status::notSupported);
    // Made for a field object, the total sums that object's field; an object that shows no field has none to give.
    RDFieldDefinition* fixed = request.object ? request.object->getFieldDefinition() : nullptr;
    // Nothing to total isn't an error: the request ends well and without a command.
    if (request.object && !fixed)
        return Status::ok;
    VRunningTotalExpertDialog expert(*report->getFieldManager(), request.owner, false, fixed != nullptr, fixed);
    RETURN_IF_ERROR(modalAnswer(expert.doModal()));
    // These two references keep the conditions alive, as the settings hold only plain pointers to
    // them.
    const RefPtr<RDRunningTotalCondition> reset = expert.makeResetCondition();
    const RefPtr<RDRunningTotalCondition> evaluate = expert.makeEvaluateCondition();
    // The parameter fits in 16 bits, since the dialog lets through only 0 to 100.
    RunningTotalSettings settings{.summarizedField = expert.getSummarizedField(),
                                  .summaryType = expert.getOperation(),
                                  .secondField = expert.getSecondField(),
                                  .parameter = static_cast<std::uint16_t>(expert.getParameter()),
                                  .evaluateCondition = evaluate.get(),
                                  .resetCondition = reset.get(),
                                  .isPercentage = expert.getPercentageFlag()};
    auto total = std::make_unique<RDNewRunningTotalCommand>(request.document, expert.getName(), settings);
    if (request.object)
        return placeBesideField(request, *request.object, expert.getName(), std::move(total), reset.get());
    request.command = std::move(total);
    return Status::ok;
}

} // namespace zentyr::ui
