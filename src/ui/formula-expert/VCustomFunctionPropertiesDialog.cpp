/*
 * Loads a custom function's properties into controls, members and argument rows, and gathers them
 * again to compare and save. Plain controls pass through m_values, the category and help text have
 * members of their own, and the arguments live in m_rows, whose index is also that of the list
 * item and of the signature's argument. Edits stay in the dialog until saveChanges() takes the
 * result of getProperties(), compares it with the function's own and hands it to
 * applyProperties(). The same class serves as a dialog that closes itself and as a workshop pane;
 * m_workshop tells the two apart.
 */
#include "ui/formula-expert/VCustomFunctionPropertiesDialog.h"

#include "designer/commands/formulas/CustomFunctionCommands.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "formula/text/RDCustomFunctionRepository.h"
#include "formula/typing/FieldReferences.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "support/strings/Strings.h"
#include "support/user/MessageBoxes.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/formula-expert/FormulaExpertText.h"
#include "ui/formula-expert/LineBreakForms.h"
#include "ui/formula-expert/PanePlacement.h"
#include "ui/formula-expert/ShadeColour.h"
#include "ui/formula-expert/VCustomFunctionHelpTextDialog.h"
#include "ui/formula-expert/VSupplyValueDialog.h"
#include "ui/workshop/VFormulaWorkshopFrame.h"
#include "ui/workshop/WorkshopMessages.h"

#include <commctrl.h>
#include <windowsx.h>

namespace zentyr::ui {
namespace {

using Values = VCustomFunctionPropertiesDialog::Values;
// The name, return type and repository are exchanged like the rest, but getProperties() does not
// copy them back. The category is missing here because two controls share it; doDataExchange()
// handles it.
constexpr ControlBinding<Values> valueRows[] = {
    {functionPropertiesNameEdit, ControlKind::text, bound<Values, &Values::name>},
    {functionPropertiesReturnTypeEdit, ControlKind::text, bound<Values, &Values::returnType>},
    {functionPropertiesAuthorEdit, ControlKind::text, bound<Values, &Values::author>},
    {functionPropertiesSummaryEdit, ControlKind::text, bound<Values, &Values::summary>},
    {functionPropertiesDisplayCheck, ControlKind::check, bound<Values, &Values::display>},
    {functionPropertiesRepositoryEdit, ControlKind::text, bound<Values, &Values::repository>},
};

void setCellText(HWND list, int row, int column, const std::wstring& text)
{
    // The message structure wants a non-const pointer, but setting a text only reads it. The
    // control keeps its own copy, so a temporary string will do.
    ListView_SetItemText(list, row, column, const_cast<wchar_t*>(text.c_str()));
}

} // namespace

// A link to the repository overrides `editable`. A null `signature` is allowed: the argument list
// then stays empty, and getProperties() leaves the function's arguments as they are.
VCustomFunctionPropertiesDialog::VCustomFunctionPropertiesDialog(RDCustomFunctionFieldDefinition* function,
                                                                 const FLCustomFunctionSignature* signature,
                                                                 HWND parent, bool editable, RDFieldManager* fields,
                                                                 bool useCommand, VFormulaWorkshopFrame* workshop)
    : CSResizeDialog(workshop ? workshopFunctionPropertiesTemplate : functionPropertiesTemplate, parent, !workshop),
      m_function(function),
      m_signature(signature ? signature->clone() : nullptr),
      m_editable(editable && !(function && function->getInfo().isLinkedToRepository())),
      m_useCommand(useCommand),
      m_workshop(workshop),
      m_fields(fields     ? fields
               : function ? function->getOwner()
                          : nullptr),
      m_shade(CreateSolidBrush(shadeColour())),
      m_controls(valueRows)
{}

bool VCustomFunctionPropertiesDialog::showModal(RDCustomFunctionFieldDefinition& function, HWND parent, bool editable)
{
    // The null `fields` makes the constructor take the function's owner, through which
    // applyProperties() finds the document for its command.
    VCustomFunctionPropertiesDialog dialog(&function, function.getSignature(), parent, editable, nullptr, true);
    return userAccepted(dialog.doModal(), parent);
}

bool VCustomFunctionPropertiesDialog::showForExtraction(RDCustomFunctionFieldDefinition& function,
                                                        const std::vector<FLExtractedArgument>& arguments,
                                                        FormulaType resultType, HWND parent, bool editable,
                                                        RDFieldManager& fields)
{
    // The signature is built here from the extraction instead of being asked of the function. An
    // argument without a field gets FormulaType::none as its type.
    FLCustomFunctionSignature signature;
    signature.resultType = resultType;
    for (const FLExtractedArgument& argument : arguments)
        signature.arguments.push_back(
            {argument.name, argument.field ? typeOfField(*argument.field) : FormulaType::none});
    VCustomFunctionPropertiesDialog dialog(&function, &signature, parent, editable, &fields, false);
    return userAccepted(dialog.doModal(), parent);
}

Status VCustomFunctionPropertiesDialog::doDataExchange(DataExchange& exchange)
{
    RETURN_IF_ERROR(m_controls.exchangeWith(exchange, m_values));
    // The category is typed in the combo box, or in the edit that stands in its place.
    const bool inCombo = IsWindowVisible(item(functionPropertiesCategoryCombo)) != FALSE;
    // Only the control on show is read when saving, since the hidden one still holds the text it
    // was loaded with and would undo the user's change.
    if (exchange.saving())
        return exchangeText(exchange, inCombo ? functionPropertiesCategoryCombo : functionPropertiesCategoryEdit,
                            m_category);
    // Loading fills both controls, so the right text is there whichever of them is shown.
    RETURN_IF_ERROR(exchangeText(exchange, functionPropertiesCategoryCombo, m_category));
    return exchangeText(exchange, functionPropertiesCategoryEdit, m_category);
}

BOOL VCustomFunctionPropertiesDialog::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    for (const int id : {functionPropertiesNameEdit, functionPropertiesRepositoryEdit, functionPropertiesCategoryCombo,
                         functionPropertiesCategoryEdit, functionPropertiesAuthorEdit, functionPropertiesReturnTypeEdit,
                         functionPropertiesSummaryEdit})
        addControl(id, {1, 0, 0, 0});
    addControl(functionPropertiesHelpTextButton, {0, 0, 1, 0});
    addControl(functionPropertiesDisplayCheck, {0, 0, 1, 0});
    addControl(functionPropertiesArgumentList, {1, 1, 0, 0});
    if (!m_workshop)
        for (const int id : {IDOK, IDCANCEL, 57670})
            addControl(id, {0, 0, 1, 1});
    // The cell edit is attached before the early return, so this is done for a dialog without a
    // function too.
    m_cellEdit.attach(handle());
    if (!m_function)
        return TRUE;

    const RDCustomFunctionInfo& info = m_function->getInfo();
    m_values.display = info.isExposedInExperts;
    m_helpText = shownLineBreaks(info.helpText);
    m_category = info.category;
    m_values.name = m_function->getStoredName();
    m_values.author = info.author;
    m_values.summary = shownLineBreaks(info.summary);
    m_values.repository = RDCustomFunctionRepository::describeLocation(info.repositoryId);
    // setEditable() must come before fillCategories(), which may replace the combo box just shown
    // with the edit. Both need state set earlier: fillCategories() looks at m_category to decide.
    setEditable();
    fillCategories();
    if (m_workshop)
        m_workshop->setCaptionSuffix(loadString(FormulaExpertText::propertiesCaption));
    else
        SetWindowTextW(handle(), (loadString(FormulaExpertText::propertiesCaption) + L" - " + m_values.name).c_str());
    // This also sets m_values.returnType, so it has to run before updateData() loads the controls,
    // or the return type would stay blank.
    fillArguments();
    updateData(false);
    // The name only shows: the first field that the user can change takes the focus.
    SetFocus(item(m_editable ? functionPropertiesSummaryEdit : IDCANCEL));
    // FALSE keeps the dialog manager from moving the focus that was just set.
    return FALSE;
}

// Brings the controls in line with m_editable. It runs at the start and again from setLocked(), so
// what differs between the two states is set in both directions, except for the buttons, which a
// workshop pane does not use.
void VCustomFunctionPropertiesDialog::setEditable()
{
    for (const int id : {functionPropertiesAuthorEdit, functionPropertiesSummaryEdit, functionPropertiesCategoryEdit})
        SendDlgItemMessageW(handle(), id, EM_SETREADONLY, !m_editable, 0);
    // Display in the experts can be changed only for a function that returns a simple type, even
    // when everything else is editable.
    EnableWindow(item(functionPropertiesDisplayCheck), m_editable && isSimpleType(getReturnType(m_signature.get())));
    // Visibility and enabling go together, so that the category control out of sight takes no
    // input.
    const auto show = [&](int id, bool shown) {
        ShowWindow(item(id), shown ? SW_SHOW : SW_HIDE);
        EnableWindow(item(id), shown);
    };
    show(functionPropertiesCategoryEdit, !m_editable);
    show(functionPropertiesCategoryCombo, m_editable);
    if (!m_editable && !m_workshop) {
        ShowWindow(item(IDOK), SW_HIDE);
        SetDlgItemTextW(handle(), IDCANCEL, loadString(FormulaExpertText::close).c_str());
    }
}

// Offers the categories used by the report's custom functions, this one included if the manager
// holds it. Categories that differ only in case count once, in the spelling met first: "Math",
// "math", "" and "Text" give the two choices "Math" and "Text".
void VCustomFunctionPropertiesDialog::fillCategories()
{
    if (!m_editable || !m_fields)
        return;
    std::vector<std::wstring> choices;
    for (const RDFieldDefinition* field : m_fields->fieldsOfKind(FieldKind::customFunction)) {
        const std::wstring& category = static_cast<const RDCustomFunctionFieldDefinition*>(field)->getInfo().category;
        if (!category.empty() &&
            std::ranges::none_of(choices, [&](const std::wstring& each) { return equalsNoCase(each, category); }))
            choices.push_back(category);
    }
    // A single choice is worth a list only while the function has no category of its own.
    if (choices.size() < 2 && !(choices.size() == 1 && m_category.empty())) {
        // The edit takes over here and can be typed in, because setEditable() has already cleared
        // its read-only state for an editable dialog.
        ShowWindow(item(functionPropertiesCategoryCombo), SW_HIDE);
        EnableWindow(item(functionPropertiesCategoryCombo), FALSE);
        ShowWindow(item(functionPropertiesCategoryEdit), SW_SHOW);
        EnableWindow(item(functionPropertiesCategoryEdit), TRUE);
        return;
    }
    for (const std::wstring& choice : choices)
        ComboBox_AddString(item(functionPropertiesCategoryCombo), choice.c_str());
}

void VCustomFunctionPropertiesDialog::fillArguments()
{
    HWND list = item(functionPropertiesArgumentList);
    ListView_SetExtendedListViewStyle(list, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE);
    RECT area{};
    GetClientRect(list, &area);
    // The order must match the Column enumeration, whose values are used as column indexes for the
    // cells and for clicks.
    constexpr StringId titles[] = {FormulaExpertText::nameColumn, FormulaExpertText::argumentTypeColumn,
                                   FormulaExpertText::argumentDescriptionColumn,
                                   FormulaExpertText::defaultValuesColumn};
    for (int column = 0; column < static_cast<int>(std::size(titles)); ++column) {
        const std::wstring title = loadString(titles[column]);
        // Each column gets a quarter of the client width: 100 pixels in a list 400 wide.
        LVCOLUMNW entry{LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM, 0, (area.right - area.left) / 4,
                        const_cast<wchar_t*>(title.c_str())};
        entry.iSubItem = column;
        ListView_InsertColumn(list, column, &entry);
    }
    // Without a signature the list has its headings but no rows, so no cell can be opened.
    if (!m_signature)
        return;
    m_values.returnType = getFormulaTypeName(m_signature->resultType);
    const std::vector<RDCustomFunctionArgumentInfo>& described = m_function->getInfo().arguments;
    for (std::size_t index = 0; index < m_signature->arguments.size(); ++index) {
        const FLCustomFunctionArgument& argument = m_signature->arguments[index];
        Row row;
        // Descriptions are matched to arguments by position, not by name. The function may
        // describe fewer arguments than the signature has; the remaining rows start with an empty
        // description and no stored defaults.
        if (index < described.size()) {
            row.description = described[index].description;
            row.storedDefaults = described[index].defaultValues;
        }
        // Only simple types get an array, which may be empty. For other types defaultValues stays
        // unset, and editDefaultValues() takes that as the sign that the argument cannot have any.
        if (isSimpleType(argument.type)) {
            FLValue array;
            array.setArray(toArrayType(argument.type));
            // A stored text that does not parse is left out of the shown array but stays in
            // storedDefaults. If one of three fails, the cell shows two values, yet all three are
            // written back unless the user changes them.
            if (index < described.size())
                for (const std::wstring& text : described[index].defaultValues)
                    if (const std::optional<FormulaExpertValue> value = parseFormulaValueText(text, argument.type))
                        array.items().push_back(value->value());
            row.defaultValues = FormulaExpertValue(std::move(array));
        }
        const int at = static_cast<int>(index);
        LVITEMW entry{LVIF_TEXT, at};
        entry.pszText = const_cast<wchar_t*>(argument.name.c_str());
        ListView_InsertItem(list, &entry);
        setCellText(list, at, typeColumn, getFormulaTypeName(argument.type));
        setCellText(list, at, descriptionColumn, row.description);
        setCellText(list, at, defaultValuesColumn, row.defaultValues ? row.defaultValues->getDisplayText() : L"");
        m_rows.push_back(std::move(row));
    }
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Opens what a click on a cell allows: the description for editing in place, if the dialog is
// editable, or the default values in a dialog of their own, which opens read-only too. Clicks in
// other columns only end a running edit.
void VCustomFunctionPropertiesDialog::beginCellEdit(int row, int column)
{
    // A click beside the items arrives with row -1.
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    // The running edit is finished first, while the cell edit still knows the row its text belongs
    // to.
    endCellEdit();
    if (column == descriptionColumn && m_editable)
        m_cellEdit.begin(row, column);
    else if (column == defaultValuesColumn)
        editDefaultValues(row);
}

// Callers need not know whether a cell is open: the row changes only if end() hands back a text.
// With `keep` false the edit is ended without asking for its text.
void VCustomFunctionPropertiesDialog::endCellEdit(bool keep)
{
    if (const std::optional<std::wstring> text = m_cellEdit.end(keep))
        m_rows[static_cast<std::size_t>(m_cellEdit.row())].description = *text;
}

bool VCustomFunctionPropertiesDialog::preTranslateMessage(MSG& message)
{
    if (m_workshop && message.message == WM_KEYDOWN && message.wParam == VK_F6) {
        m_workshop->focusTree();
        return true;
    }
    // Tested before the base class sees the key, so that a key which ends the cell edit does not
    // act on the whole dialog as well.
    if (bool keep = false; m_cellEdit.endsAtKey(message, keep)) {
        endCellEdit(keep);
        return true;
    }
    return CSResizeDialog::preTranslateMessage(message);
}

void VCustomFunctionPropertiesDialog::editDefaultValues(int index)
{
    // The signature needs no null check, because rows exist only when there is one and
    // beginCellEdit() has checked the index.
    const FLCustomFunctionArgument& argument = m_signature->arguments[static_cast<std::size_t>(index)];
    const std::wstring typeName = getFormulaTypeName(argument.type);
    Row& row = m_rows[static_cast<std::size_t>(index)];
    if (!row.defaultValues) {
        showMessageBox(handle(), formatMessageText(FormulaExpertText::noDefaultValues, typeName), {},
                       MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Without a report, comparison is treated as case-sensitive, as it is for a report that does
    // not ask for case-insensitive comparison.
    const RDReportDefinition* report = m_fields ? m_fields->getReportDefinition() : nullptr;
    VSupplyValueDialog values(toArrayType(argument.type), &*row.defaultValues,
                              formatMessageText(FormulaExpertText::defaultValuesTitle, argument.name, typeName),
                              row.description, !(report && report->isCaseInsensitiveCompare()), true, !m_editable,
                              handle());
    if (values.doModal() != IDOK)
        return;
    // An empty result leaves the row as it was, even after OK.
    if (std::optional<FormulaExpertValue> result = values.takeResult()) {
        row.defaultValues = std::move(result);
        // From here on getProperties() writes texts made from the new values instead of the stored
        // ones. The flag is set without comparing old and new values.
        row.defaultsChanged = true;
        setCellText(item(functionPropertiesArgumentList), index, defaultValuesColumn,
                    row.defaultValues->getDisplayText());
    }
}

void VCustomFunctionPropertiesDialog::editHelpText()
{
    VCustomFunctionHelpTextDialog help(m_values.name, m_helpText, m_editable, handle());
    // The new text goes no further than this member; the function gets it with the other
    // properties in saveChanges().
    if (help.doModal() == IDOK)
        m_helpText = help.helpText();
}

// Reads the controls into the members first, so it needs the dialog's window and changes m_values
// and m_category. It then lays them over a copy of the function's info, which carries along what
// the dialog does not show, such as the repository id.
RDCustomFunctionInfo VCustomFunctionPropertiesDialog::getProperties()
{
    updateData(true);
    RDCustomFunctionInfo info = m_function ? m_function->getInfo() : RDCustomFunctionInfo{};
    info.isExposedInExperts = m_values.display;
    info.category = m_category;
    info.author = m_values.author;
    // Turned back into the stored form; otherwise the line breaks alone could make an untouched
    // text differ from the function's.
    info.summary = storedLineBreaks(m_values.summary);
    info.helpText = storedLineBreaks(m_helpText);
    if (m_signature) {
        info.arguments.clear();
        for (const Row& row : m_rows) {
            // Unchanged defaults go back word for word. Rebuilding them from the parsed values
            // could alter their spelling or lose texts that did not parse, and the function would
            // then look modified.
            RDCustomFunctionArgumentInfo argument{row.description, row.storedDefaults};
            if (row.defaultsChanged) {
                argument.defaultValues.clear();
                for (const FLValue& value : row.defaultValues->value().items())
                    argument.defaultValues.push_back(FormulaExpertValue(value).getDefaultValueText());
            }
            info.arguments.push_back(std::move(argument));
        }
    }
    return info;
}

bool VCustomFunctionPropertiesDialog::isModified()
{
    return m_function && getProperties() != m_function->getInfo();
}

// Needs a function; saveChanges() checks for one before calling. A direct write always reports
// success. With a command it returns false when no document can be reached, without a message, or
// when the command fails, after showing the error.
bool VCustomFunctionPropertiesDialog::applyProperties(const RDCustomFunctionInfo& info)
{
    if (!m_useCommand) {
        m_function->setInfo(info);
        return true;
    }
    RDReportDocument* document =
        m_fields && m_fields->getReportDefinition() ? m_fields->getReportDefinition()->getReportDocument() : nullptr;
    if (!document)
        return false;
    if (const Status status =
            document->doCommand(std::make_unique<RDEditCustomFunctionPropertiesCommand>(*document, *m_function, info));
        failed(status)) {
        static_cast<void>(showError(status, handle()));
        return false;
    }
    return true;
}

int VCustomFunctionPropertiesDialog::saveChanges(bool prompt)
{
    // An open description must reach its row before the properties are gathered, or the text being
    // typed would be missing from the comparison and the save.
    endCellEdit();
    if (!m_function)
        return IDYES;
    const RDCustomFunctionInfo info = getProperties();
    if (info == m_function->getInfo())
        return IDYES;
    if (prompt) {
        const int answer =
            showMessageBox(handle(), loadString(WorkshopText::saveChanges), {}, MB_YESNOCANCEL | MB_ICONQUESTION);
        // No and Cancel both leave the function untouched; they are returned as they are so that
        // the caller can tell closing from staying.
        if (answer != IDYES)
            return answer;
    }
    // Copied rather than referenced, because applying replaces the function's info and the old
    // category is needed afterwards.
    const std::wstring oldCategory = m_function->getInfo().category;
    if (!applyProperties(info))
        return IDNO;
    // In the workshop the function's item follows it into the folder of its new category.
    if (m_workshop && info.category != oldCategory) {
        std::vector<std::wstring> path{loadString(WorkshopText::reportCustomFunctions)};
        // Splits the category at its slashes. "Math/Trig" gives "Math" with start moving to 5,
        // then "Trig", where no slash is found and the end is clamped to the size 9; start becomes
        // 10 and the loop stops. An empty category adds no folder.
        for (std::size_t start = 0; !info.category.empty() && start <= info.category.size();) {
            const std::size_t end = std::min(info.category.find(L'/', start), info.category.size());
            path.push_back(info.category.substr(start, end - start));
            start = end + 1;
        }
        // The function's name closes the path, after the root folder and those of the category.
        path.push_back(m_function->getStoredName());
        m_workshop->reselectFunctionLater(std::move(path));
    }
    return IDYES;
}

void VCustomFunctionPropertiesDialog::setPanePosition(const RECT& area)
{
    placeInPane(handle(), initialRect(), area);
}

void VCustomFunctionPropertiesDialog::setLocked(bool locked)
{
    // Worked out afresh from the lock and the repository link, which may have changed since the
    // dialog was opened. The constructor's `editable` plays no part here.
    m_editable = !locked && !(m_function && m_function->getInfo().isLinkedToRepository());
    if (m_function) {
        m_values.repository = RDCustomFunctionRepository::describeLocation(m_function->getInfo().repositoryId);
        // Only this control is set. A full updateData(false) would reload the others from the
        // members and overwrite what the user has typed but not saved.
        SetDlgItemTextW(handle(), functionPropertiesRepositoryEdit, m_values.repository.c_str());
    }
    setEditable();
}

void VCustomFunctionPropertiesDialog::onOK()
{
    // A pane has no OK of its own, so the request is dropped and the pane stays open.
    if (m_workshop)
        return;
    // A failed save keeps the dialog open with the user's entries.
    if (m_editable && saveChanges(false) != IDYES)
        return;
    // The rows may go only after saving, since getProperties() builds the arguments from them.
    m_rows.clear();
    endDialog(IDOK);
}

void VCustomFunctionPropertiesDialog::onCancel()
{
    // In the workshop Escape closes the workshop, which asks the pane first.
    if (m_workshop) {
        m_workshop->close();
        return;
    }
    // A read-only dialog has nothing to ask and ends with IDCANCEL. An editable one ends with IDOK
    // when the changes were saved, and also when there were none, because saveChanges() answers
    // IDYES then.
    const int answer = m_editable ? saveChanges(true) : IDNO;
    if (answer == IDCANCEL)
        return;
    m_rows.clear();
    endDialog(answer == IDYES ? IDOK : IDCANCEL);
}

LRESULT VCustomFunctionPropertiesDialog::drawArgumentCell(NMLVCUSTOMDRAW& draw) const
{
    // The list view reports single cells only if asked at each level: first for items, then for
    // their subitems. Without both answers the colouring below would never be reached.
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT)
        return CDRF_NOTIFYSUBITEMDRAW;
    if (draw.nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        // The default values open to be read in a dialog that only shows: their column is shaded then.
        const bool shaded = draw.iSubItem == defaultValuesColumn && !m_editable;
        // Set for unshaded cells too, because a colour given to one subitem can otherwise carry
        // over to the next.
        draw.clrTextBk = shaded ? shadeColour() : GetSysColor(COLOR_WINDOW);
    }
    return CDRF_DODEFAULT;
}

bool VCustomFunctionPropertiesDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY) {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        // Custom drawing is answered through `result`; the list view reads the CDRF flags from it
        // to decide what to send next.
        if (header.idFrom == functionPropertiesArgumentList && header.code == NM_CUSTOMDRAW) {
            result = drawArgumentCell(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
            return true;
        }
        if (header.idFrom == functionPropertiesArgumentList && (header.code == NM_CLICK || header.code == NM_DBLCLK)) {
            const auto& click = *reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            beginCellEdit(click.iItem, click.iSubItem);
            result = 0;
            return true;
        }
    }
    // Read-only and disabled edits ask with WM_CTLCOLORSTATIC, editable ones with WM_CTLCOLOREDIT.
    // Both are caught, and the control's id and m_editable decide on the shade.
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLOREDIT) {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        const bool alwaysShaded = id == functionPropertiesNameEdit || id == functionPropertiesRepositoryEdit ||
                                  id == functionPropertiesReturnTypeEdit;
        const bool shadedWhenShown = id == functionPropertiesAuthorEdit || id == functionPropertiesSummaryEdit ||
                                     id == functionPropertiesCategoryEdit;
        if (alwaysShaded || (shadedWhenShown && !m_editable)) {
            SetBkColor(reinterpret_cast<HDC>(wParam), shadeColour());
            result = reinterpret_cast<LRESULT>(m_shade.get());
            return true;
        }
    }
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        if (id == functionPropertiesHelpTextButton && HIWORD(wParam) == BN_CLICKED) {
            editHelpText();
            result = 0;
            return true;
        }
        // Leaving the cell by clicking elsewhere or tabbing away keeps the typed text, as `keep`
        // defaults to true.
        if (id == functionPropertiesInPlaceEdit && HIWORD(wParam) == EN_KILLFOCUS) {
            endCellEdit();
            result = 0;
            return true;
        }
    }
    return CSResizeDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
