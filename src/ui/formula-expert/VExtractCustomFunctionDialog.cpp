/*
 * Shows what a custom function made from the chosen formula would look like, then creates it
 * through one group of document commands. A selection in the tree passes through maySelect() to
 * analyse(), which rebuilds m_extraction, the argument list and the shown values, or switches the
 * dialog to its failure state. The plain controls travel through m_values by updateData(), while
 * argument names live in m_extraction and descriptions in m_descriptions, both indexed by the
 * list's row. An open cell edit holds text that neither has yet, so the paths that read, move or
 * replace arguments end it first. onOK() then runs validate() before apply().
 */
#include "ui/formula-expert/VExtractCustomFunctionDialog.h"

#include "designer/RDEditFormulaCommand.h"
#include "designer/commands/formulas/CustomFunctionCommands.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "formula/FLFormulaInterface.h"
#include "formula/FormulaMessages.h"
#include "formula/text/FormulaExpertValue.h"
#include "formula/typing/FieldReferences.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "support/commands/CSCommandGroup.h"
#include "support/errors/CSErrorInfo.h"
#include "support/errors/ErrorChain.h"
#include "support/user/MessageBoxes.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/formula-expert/FormulaExpertText.h"
#include "ui/formula-expert/LineBreakForms.h"
#include "ui/formula-expert/VCustomFunctionPropertiesDialog.h"
#include "ui/workshop/VCustomFunctionCommands.h"

#include <commctrl.h>

namespace zentyr::ui {
namespace {

using Values = VExtractCustomFunctionDialog::Values;
// Ties the plain controls to the members of Values. m_controls uses these rows in both directions:
// updateData(true) reads the controls into m_values and updateData(false) writes them back. A new
// member of Values that is to appear in a control needs a row here.
constexpr ControlBinding<Values> valueRows[] = {
    {extractNameEdit, ControlKind::text, bound<Values, &Values::name>},
    {extractSummaryEdit, ControlKind::text, bound<Values, &Values::summary>},
    {extractReturnTypeEdit, ControlKind::text, bound<Values, &Values::returnType>},
    {extractFormulaTextEdit, ControlKind::text, bound<Values, &Values::formulaText>},
    {extractReasonEdit, ControlKind::text, bound<Values, &Values::reason>},
    {extractModifyFormulaCheck, ControlKind::check, bound<Values, &Values::modifyFormula>},
};

/// Read-only fields are drawn on the button face shifted by this, so that they stand apart from those that edit.
constexpr COLORREF shadeShift = 0x14353D;

/// The controls that the failure state hides and the reason's edit replaces.
constexpr int argumentControls[] = {
    extractNameLabel,      extractNameEdit,     extractReturnTypeLabel, extractReturnTypeEdit,
    extractSummaryLabel,   extractSummaryEdit,  extractArgumentsLabel,  extractArgumentList,
    extractMoreInfoButton, extractMoveUpButton, extractMoveDownButton,
};

// The const_cast is there because the macro's item structure takes a non-const text pointer.
// Setting an item reads the text and the list keeps its own copy, so a temporary string may be
// passed.
void setCellText(HWND list, int row, int column, const std::wstring& text)
{
    ListView_SetItemText(list, row, column, const_cast<wchar_t*>(text.c_str()));
}

} // namespace

// m_workingCopy copies the proposed name before m_values moves the string away. Members are
// initialised in the order of their declaration, so m_workingCopy must stay declared before
// m_values in the class; the other way round it would start with a moved-from name. The brush's
// colour is the button face with the bits of shadeShift flipped: a face of 0xF0F0F0 gives
// 0xE4C5CD.
VExtractCustomFunctionDialog::VExtractCustomFunctionDialog(RDReportDocument& document, std::wstring proposedName,
                                                           HWND parent)
    : CSResizeDialog(extractFunctionTemplate, parent),
      m_document(document),
      m_fields(*document.getReportDefinition()->getFieldManager()),
      m_workingCopy(nullptr, proposedName),
      m_values{.name = std::move(proposedName)},
      m_controls(valueRows),
      m_shade(CreateSolidBrush(GetSysColor(COLOR_BTNFACE) ^ shadeShift))
{}

VExtractCustomFunctionDialog::~VExtractCustomFunctionDialog() = default;

// onOK() ends the dialog with IDOK after apply() has found the new function in the report, so an
// accepted dialog means that the function exists.
bool VExtractCustomFunctionDialog::run(RDReportDocument& document, std::wstring proposedName, HWND parent)
{
    VExtractCustomFunctionDialog dialog(document, std::move(proposedName), parent);
    return userAccepted(dialog.doModal(), parent);
}

Status VExtractCustomFunctionDialog::doDataExchange(DataExchange& exchange)
{
    return m_controls.exchangeWith(exchange, m_values);
}

BOOL VExtractCustomFunctionDialog::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    constexpr struct
    {
        int id;
        ResizeShares shares;
    } anchors[] = {
        {IDOK, {0, 0, 1, 1}},
        {IDCANCEL, {0, 0, 1, 1}},
        {57670, {0, 0, 1, 1}},
        {extractFormulaTree, {0.5, 0.5, 0, 0}},
        {extractFormulaTextLabel, {0, 0, 0, 0.5}},
        {extractFormulaTextEdit, {1, 0.5, 0, 0.5}},
        {extractReasonEdit, {0.5, 0.5, 0.5, 0}},
        {extractMoreInfoButton, {0, 0, 1, 0}},
        {extractNameLabel, {0, 0, 0.5, 0}},
        {extractReturnTypeLabel, {0, 0, 0.5, 0}},
        {extractSummaryLabel, {0, 0, 0.5, 0}},
        {extractArgumentsLabel, {0, 0, 0.5, 0}},
        {extractNameEdit, {0.5, 0, 0.5, 0}},
        {extractReturnTypeEdit, {0.5, 0, 0.5, 0}},
        {extractSummaryEdit, {0.5, 0, 0.5, 0}},
        {extractArgumentList, {0.5, 0.5, 0.5, 0}},
        {extractModifyFormulaCheck, {0, 0, 0, 1}},
    };
    for (const auto& anchor : anchors)
        addControl(anchor.id, anchor.shares);
    // The image buttons paint only their picture: the dialog erases around it.
    addControl(extractMoveUpButton, {0, 0, 1, 0}, false);
    addControl(extractMoveDownButton, {0, 0, 1, 0}, false);
    // The in-place edit and the image buttons are attached before the tree is filled below,
    // because selecting the first formula already runs maySelect(), which ends a cell edit, and
    // selectRow(), which enables or disables the move buttons.
    m_cellEdit.attach(handle());
    m_moveUp.attach(extractMoveUpButton, handle());
    m_moveDown.attach(extractMoveDownButton, handle());

    HWND list = item(extractArgumentList);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    RECT listArea{};
    GetClientRect(list, &listArea);
    // The titles stand in the order of the Column enumeration, because cells are written and
    // clicks are told apart by those numbers. The columns must exist before a formula is selected
    // below, since fillArguments() writes into them.
    constexpr StringId titles[] = {FormulaExpertText::fieldNameColumn, FormulaExpertText::typeColumn,
                                   FormulaExpertText::argumentNameColumn, FormulaExpertText::descriptionColumn};
    for (int column = 0; column < static_cast<int>(std::size(titles)); ++column) {
        const std::wstring title = loadString(titles[column]);
        // The four columns share the client width equally, rounded down: an area of 402 pixels
        // gives columns of 100.
        const int width = (listArea.right - listArea.left) / static_cast<int>(std::size(titles));
        LVCOLUMNW entry{LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM, 0, width, const_cast<wchar_t*>(title.c_str())};
        entry.iSubItem = column;
        ListView_InsertColumn(list, column, &entry);
    }

    HWND tree = item(extractFormulaTree);
    HTREEITEM first = m_formulaTree.fill(tree, m_fields);
    // The first root holds the plain formulas, so these are open to view when the dialog appears.
    TreeView_Expand(tree, TreeView_GetRoot(tree), TVE_EXPAND);
    // fill() gives null when the report has no plain formula with a text, even if there are
    // formatting formulas. No selection is made then, so analyse(nullptr) has to put the dialog
    // into its failure state.
    if (first)
        TreeView_SelectItem(tree, first); // which analyses it
    else
        analyse(nullptr);

    // The author is preset on the working copy, because the dialog has no control for it;
    // infoFromDialog() starts from the working copy's properties and so carries the name into the
    // new function.
    RDCustomFunctionInfo info = m_workingCopy.getInfo();
    info.author = windowsUserName();
    m_workingCopy.setInfo(std::move(info));
    updateMoveButtons();
    // Shows what analyse() has put into m_values; on the path without a formula nothing has sent
    // it to the controls yet.
    updateData(false);
    return TRUE;
}

// Decides on a new selection and, when it agrees, analyses the new formula at once, while the tree
// still has its old selection. That is why the item comes in as a parameter and is not read from
// the tree.
bool VExtractCustomFunctionDialog::maySelect(HTREEITEM chosen)
{
    HWND tree = item(extractFormulaTree);
    // Ending the edit may set m_argumentsEdited, which decides below whether the user is asked. It
    // must come first, or a name still being typed would be lost without a question.
    endCellEdit();
    // Roots have no parent and stand for no formula, so they cannot be selected.
    if (!TreeView_GetParent(tree, chosen))
        return false;
    // The question comes before anything is cleared: after Cancel the old formula, its arguments
    // and their edits stay as they are.
    if (m_argumentsEdited && showMessageBox(handle(), loadString(FormulaExpertText::changingFormulaLosesArguments), {},
                                            MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return false;
    m_argumentsEdited = false;
    // Takes over what the user has typed, such as the function's name, because updateData(false)
    // below writes m_values over the controls.
    updateData(true);
    analyse(VExtractFormulaTree::formulaOf(tree, chosen));
    updateData(false);
    return true;
}

// Rebuilds the state that depends on the formula. It changes m_values but not the bound controls,
// so the caller must follow it with updateData(false).
void VExtractCustomFunctionDialog::analyse(RDFormulaFieldDefinitionBase* formula)
{
    ListView_DeleteAllItems(item(extractArgumentList));
    m_descriptions.clear();
    m_extraction.reset();
    m_obstacles.reset();
    m_formula = formula;
    FLFormulaInterface* host = m_fields.getFormulaInterface();
    if (formula && host) {
        // The extraction is kept even when its analysis fails, because reasonText() asks it for
        // the names of the forbidden functions.
        m_extraction = std::make_unique<FLCustomFunctionExtractor>(*host, formula);
        if (failed(m_extraction->analyse())) {
            // The error is taken out of the current error and kept in m_obstacles, so that it is
            // shown in the dialog and does not linger as the error of a later call.
            m_obstacles = getCurrentError();
            clearCurrentError();
        }
    }
    // A missing formula or formula interface counts as a failure too, but leaves m_extraction
    // null; validate() tells the two cases apart by that.
    m_checkFailed = !m_extraction || m_obstacles != nullptr;
    showFailure(m_checkFailed);
    // The text is set for a failed formula as well, since showFailure() leaves its edit visible in
    // both states.
    m_values.formulaText = formula ? shownLineBreaks(formula->getText()) : std::wstring();
    if (m_checkFailed) {
        m_values.reason = reasonText();
        m_values.returnType.clear();
        return;
    }
    m_values.reason.clear();
    // m_checkFailed is false here, so an extraction exists and with it a formula; the dereference
    // relies on that.
    m_values.returnType = getFormulaTypeName(typeOfField(*formula));
    fillArguments();
    selectRow(0);
}

// Starts with a general sentence, then goes down the chain of causes from the outermost error and
// adds each message after a blank line. An error with the code forbiddenFunctions is followed by
// the functions' names, one to a line behind a tab. Without a recorded error, as when no formula
// is chosen, the general sentence stands alone.
std::wstring VExtractCustomFunctionDialog::reasonText() const
{
    std::wstring text = loadString(FormulaExpertText::cannotExtract);
    for (const CSErrorInfo* error = m_obstacles.get(); error; error = error->cause().get()) {
        text += L"\r\n\r\n" + error->getMessage();
        if (error->code() == CustomFunctionError::forbiddenFunctions && m_extraction) {
            for (const std::wstring& name : m_extraction->forbiddenFunctions())
                text += L"\r\n\t" + name;
        }
    }
    return text;
}

// The reason's edit and the argument controls are switched in opposite directions, so one of the
// two sets is shown at a time.
void VExtractCustomFunctionDialog::showFailure(bool failedState)
{
    for (const int id : argumentControls)
        ShowWindow(item(id), failedState ? SW_HIDE : SW_SHOW);
    ShowWindow(item(extractReasonEdit), failedState ? SW_SHOW : SW_HIDE);
}

// Rebuilds the list for a fresh analysis and for a move alike: resize() gives blank descriptions
// after analyse() has cleared them, and keeps the existing ones after moveArgument() has swapped
// two.
void VExtractCustomFunctionDialog::fillArguments()
{
    HWND list = item(extractArgumentList);
    ListView_DeleteAllItems(list);
    const std::vector<FLExtractedArgument>& arguments = m_extraction->arguments();
    m_descriptions.resize(arguments.size());
    for (int row = 0; row < static_cast<int>(arguments.size()); ++row) {
        const FLExtractedArgument& argument = arguments[static_cast<std::size_t>(row)];
        const std::wstring fieldName = argument.field ? argument.field->getDisplayName() : std::wstring();
        LVITEMW entry{LVIF_TEXT, row};
        entry.pszText = const_cast<wchar_t*>(fieldName.c_str());
        ListView_InsertItem(list, &entry);
        setCellText(list, row, typeColumn,
                    argument.field ? getFormulaTypeName(typeOfField(*argument.field)) : std::wstring());
        setCellText(list, row, argumentNameColumn, argument.name);
        setCellText(list, row, descriptionColumn, m_descriptions[static_cast<std::size_t>(row)]);
    }
}

// Gives -1 when no row is selected, which the callers treat as nothing to move.
int VExtractCustomFunctionDialog::currentRow() const
{
    return ListView_GetNextItem(item(extractArgumentList), -1, LVNI_SELECTED);
}

// A row outside the list is ignored, so analyse() can ask for row 0 even if the formula has no
// arguments. The buttons are updated in that case too, as an empty list sends no notification
// about a selected item.
void VExtractCustomFunctionDialog::selectRow(int row)
{
    HWND list = item(extractArgumentList);
    if (row >= 0 && row < ListView_GetItemCount(list)) {
        ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list, row, FALSE);
    }
    updateMoveButtons();
}

void VExtractCustomFunctionDialog::updateMoveButtons()
{
    const int rows = ListView_GetItemCount(item(extractArgumentList));
    const int row = currentRow();
    // With three rows, row 0 can go down, row 1 both ways and row 2 up; with a single row or no
    // selection both buttons are off.
    const bool movable = rows > 1 && row >= 0;
    EnableWindow(item(extractMoveUpButton), movable && row > 0);
    EnableWindow(item(extractMoveDownButton), movable && row < rows - 1);
}

// Moves the selected argument one place, up for -1 and down for 1. The argument and its
// description are swapped together, since they belong to each other by index alone; then the list
// is rebuilt and the selection follows the argument.
void VExtractCustomFunctionDialog::moveArgument(int by)
{
    endCellEdit();
    const int row = currentRow();
    const int other = row + by;
    HWND list = item(extractArgumentList);
    // The row is tested by itself, because without a selection a move down would give -1 + 1 = 0,
    // a valid row. An empty list ends here too, so a null m_extraction is not touched.
    if (row < 0 || other < 0 || other >= ListView_GetItemCount(list))
        return;
    std::vector<FLExtractedArgument>& arguments = m_extraction->arguments();
    std::swap(arguments[static_cast<std::size_t>(row)], arguments[static_cast<std::size_t>(other)]);
    std::swap(m_descriptions[static_cast<std::size_t>(row)], m_descriptions[static_cast<std::size_t>(other)]);
    fillArguments();
    selectRow(other);
    // The pressed button may have just become disabled: the focus goes to the other one.
    const int pressed = by < 0 ? extractMoveUpButton : extractMoveDownButton;
    if (!IsWindowEnabled(item(pressed)))
        SetFocus(item(by < 0 ? extractMoveDownButton : extractMoveUpButton));
}

void VExtractCustomFunctionDialog::beginCellEdit(int row, int column)
{
    // The field's name and type come from the report and cannot be edited here. A click beside the
    // rows arrives with row -1 and is ignored.
    if ((column != argumentNameColumn && column != descriptionColumn) || row < 0 ||
        row >= ListView_GetItemCount(item(extractArgumentList)))
        return;
    // Stores the text of a cell that is still open before the edit moves on to the new one.
    endCellEdit();
    m_cellEdit.begin(row, column);
}

bool VExtractCustomFunctionDialog::preTranslateMessage(MSG& message)
{
    if (bool keep = false; m_cellEdit.endsAtKey(message, keep)) {
        endCellEdit(keep);
        return true;
    }
    return CSResizeDialog::preTranslateMessage(message);
}

// Called whether or not an edit is open; no text from end() means that there is nothing to store.
void VExtractCustomFunctionDialog::endCellEdit(bool keep)
{
    const std::optional<std::wstring> text = m_cellEdit.end(keep);
    if (!text)
        return;
    // From now on maySelect() asks before another formula replaces the arguments.
    m_argumentsEdited = true;
    const auto row = static_cast<std::size_t>(m_cellEdit.row());
    // The name goes into the extraction, which checks it and makes the texts; the description
    // waits in m_descriptions until infoFromDialog() collects it.
    if (m_cellEdit.column() == argumentNameColumn && m_extraction && row < m_extraction->arguments().size())
        m_extraction->arguments()[row].name = *text;
    else if (m_cellEdit.column() == descriptionColumn && row < m_descriptions.size())
        m_descriptions[row] = *text;
}

// Lends the working copy to the properties dialog and takes the result back. The copy first gets
// the name and the texts as they stand here, so that the other dialog starts from them; if that
// dialog is not accepted, this one keeps its values.
void VExtractCustomFunctionDialog::enterMoreInfo()
{
    endCellEdit();
    updateData(true);
    if (!m_extraction || m_checkFailed)
        return;
    m_workingCopy.setName(m_values.name);
    m_workingCopy.setInfo(infoFromDialog());
    if (!VCustomFunctionPropertiesDialog::showForExtraction(m_workingCopy, m_extraction->arguments(),
                                                            typeOfField(*m_formula), handle(), true, m_fields))
        return;
    const RDCustomFunctionInfo& info = m_workingCopy.getInfo();
    m_values.summary = shownLineBreaks(info.summary);
    HWND list = item(extractArgumentList);
    // Both bounds are checked, because the returned properties may describe fewer arguments than
    // the list shows.
    for (std::size_t row = 0; row < m_descriptions.size() && row < info.arguments.size(); ++row) {
        m_descriptions[row] = info.arguments[row].description;
        // The list is not among the bound controls, so updateData(false) below would not bring the
        // new description to the screen.
        setCellText(list, static_cast<int>(row), descriptionColumn, m_descriptions[row]);
        if (!m_descriptions[row].empty())
            m_argumentsEdited = true;
    }
    updateData(false);
}

// Expects m_values to be current, which onOK() sees to with updateData(true). A refusal moves the
// focus to the control where the user can correct it.
bool VExtractCustomFunctionDialog::validate()
{
    HWND tree = item(extractFormulaTree);
    if (!m_extraction) {
        showMessageBox(handle(), loadString(FormulaExpertText::selectFormula), {}, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(tree);
        return false;
    }
    if (m_checkFailed) {
        showMessageBox(handle(), loadString(FormulaExpertText::cannotExtract), {}, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(tree);
        return false;
    }
    // checkFunctionName() takes no name itself, so the typed one has to be handed to the
    // extraction first.
    m_extraction->setFunctionName(m_values.name);
    if (const Status status = m_extraction->checkFunctionName(); failed(status)) {
        static_cast<void>(showError(status, handle()));
        SetFocus(item(extractNameEdit));
        return false;
    }
    // Shows the error and selects the row that it is about; the false it gives is passed on as
    // validate()'s own answer.
    const auto refuseArgument = [&](Status status, std::size_t index) {
        static_cast<void>(showError(status, handle()));
        selectRow(static_cast<int>(index));
        SetFocus(item(extractArgumentList));
        return false;
    };
    for (std::size_t index = 0; index < m_extraction->arguments().size(); ++index) {
        if (const Status status = m_extraction->checkArgumentName(index); failed(status))
            return refuseArgument(status, index);
    }
    // Looks for two arguments of one name after the names have passed one by one; repeated
    // receives the index of the row to select.
    std::size_t repeated = 0;
    if (const Status status = m_extraction->findRepeatedArgument(repeated); failed(status))
        return refuseArgument(status, repeated);
    return true;
}

RDCustomFunctionInfo VExtractCustomFunctionDialog::infoFromDialog() const
{
    RDCustomFunctionInfo info = m_workingCopy.getInfo();
    // Edit controls break lines with a carriage return and a line feed, so the summary goes back
    // to its stored form here; shownLineBreaks() does the opposite for display.
    info.summary = storedLineBreaks(m_values.summary);
    const std::vector<RDCustomFunctionArgumentInfo>& kept = info.arguments;
    std::vector<RDCustomFunctionArgumentInfo> arguments;
    for (std::size_t row = 0; row < m_descriptions.size(); ++row) {
        arguments.push_back(
            {m_descriptions[row], row < kept.size() ? kept[row].defaultValues : std::vector<std::wstring>()});
    }
    info.arguments = std::move(arguments);
    return info;
}

// Needs a successful validate() first, as m_extraction is used without a test. The function's
// text, the call and the syntax come from the same extraction, so both texts agree on the names
// and the order of the arguments.
std::unique_ptr<CSCommand> VExtractCustomFunctionDialog::makeCommand(const RDCustomFunctionInfo& info)
{
    const std::wstring functionText = m_extraction->makeFunctionText();
    const std::wstring callText = m_extraction->makeCallText();
    const FormulaSyntax syntax = m_extraction->syntax();
    // The properties go in the same step as the function, so that a redo gives them back too; undo takes the
    // steps back from the last, while the function is still there for its properties.
    const bool modify = m_values.modifyFormula && m_formula;
    auto group = std::make_unique<CSReverseUndoGroup>(
        &m_document, modify ? StringId::none : CustomFunctionCommandText::newCustomFunction);
    group->add(std::make_unique<RDNewCustomFunctionCommand>(m_document, m_values.name, functionText, syntax));
    // Measured against a function of the name as the command makes it, so that every property counts as new.
    const RDCustomFunctionFieldDefinition made(nullptr, m_values.name);
    group->add(std::make_unique<RDEditCustomFunctionPropertiesCommand>(m_document, made, info));
    // The rewritten formula comes last, when the function that its text calls is already in the
    // report.
    if (modify)
        group->add(std::make_unique<RDEditFormulaCommand>(m_document, *m_formula, callText, syntax));
    return group;
}

bool VExtractCustomFunctionDialog::apply()
{
    RDCustomFunctionInfo info = infoFromDialog();
    if (const Status status = m_document.doCommand(makeCommand(info)); failed(status)) {
        static_cast<void>(showError(status, handle()));
        return false;
    }
    // Success of the command is not enough: the dialog may close if the report really holds a
    // function of that name, which is what run() reports.
    return m_fields.findCustomFunction(m_values.name) != nullptr;
}

// The steps build on one another: the open cell is stored, the controls are read into m_values,
// these are checked and then turned into the command. If a step refuses, the dialog stays open
// with its contents.
void VExtractCustomFunctionDialog::onOK()
{
    endCellEdit();
    if (!updateData(true) || !validate() || !apply())
        return;
    endDialog(IDOK);
}

bool VExtractCustomFunctionDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY) {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.idFrom == extractFormulaTree && header.code == TVN_SELCHANGINGW) {
            const auto& change = *reinterpret_cast<const NMTREEVIEWW*>(lParam);
            // For this notification TRUE forbids the change, so the answer of maySelect() is
            // turned round.
            result = maySelect(change.itemNew.hItem) ? FALSE : TRUE;
            return true;
        }
        if (header.idFrom == extractArgumentList && (header.code == NM_CLICK || header.code == NM_DBLCLK)) {
            const auto& click = *reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            beginCellEdit(click.iItem, click.iSubItem);
            result = 0;
            return true;
        }
        // Covers selections made by mouse or keyboard, which do not go through selectRow().
        if (header.idFrom == extractArgumentList && header.code == LVN_ITEMCHANGED) {
            updateMoveButtons();
            result = 0;
            return true;
        }
    }
    // Read-only edits ask for their colours with this message, as static texts do. The background
    // behind the letters is set as well as the brush, or the text would stand in boxes of another
    // shade. m_shade keeps the brush alive, since the system paints with it after the message.
    if (message == WM_CTLCOLORSTATIC) {
        const auto control = reinterpret_cast<HWND>(lParam);
        const int id = GetDlgCtrlID(control);
        if (id == extractReturnTypeEdit || id == extractFormulaTextEdit || id == extractReasonEdit) {
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE) ^ shadeShift);
            result = reinterpret_cast<LRESULT>(m_shade.get());
            return true;
        }
    }
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        // Leaving the edit by a click elsewhere keeps the text, as Enter does.
        if (id == extractInPlaceEdit && code == EN_KILLFOCUS) {
            endCellEdit();
            result = 0;
            return true;
        }
        // The second of two quick clicks can arrive as a double click; taking it too means that no
        // step is lost.
        if ((id == extractMoveUpButton || id == extractMoveDownButton) &&
            (code == BN_CLICKED || code == BN_DOUBLECLICKED)) {
            moveArgument(id == extractMoveUpButton ? -1 : 1);
            result = 0;
            return true;
        }
        if (id == extractMoreInfoButton && code == BN_CLICKED) {
            enterMoreInfo();
            result = 0;
            return true;
        }
    }
    return CSResizeDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
