/*
 * Hosts one view at a time for a field of the report: a text editor in m_view, the formula expert
 * in m_expert or the custom function properties in m_properties. open and showProperties work only
 * on an empty pane, so close must succeed before another field is shown. m_object holds the field
 * on view, m_mode records the kind of view, and a placeholder fills the pane when there is none.
 * switchExpertEditor goes through close and open, and carries the unsaved state across by itself.
 */
#include "ui/workshop/VWorkshopEditorPane.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "framework/ResourceStrings.h"
#include "support/user/MessageBoxes.h"
#include "ui/workshop/WorkshopMessages.h"
#include "ui/window/WindowClass.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "database/DBDatabaseDefinition.h"
#include "ui/formula-expert/VCustomFunctionPropertiesDialog.h"
#include "ui/formula-expert/VFormulaExpertDialog.h"
#include "ui/workshop/VCustomFunctionEditorFrame.h"
#include "ui/workshop/VFormulaEditorFrame.h"
#include "ui/workshop/VSQLExpressionEditorFrame.h"
#include "ui/workshop/VFormulaWorkshopFrame.h"
#include "ui/workshop/WorkshopIds.h"

namespace zentyr::ui {
namespace {

constexpr const wchar_t* paneClass = L"ZentyrWorkshopPane";

/// Formulas of these kinds keep to the expression syntax, which the selection recognizer reads.
constexpr bool keepsZentyrSyntax(FormulaKind kind)
{
    switch (kind) {
    case FormulaKind::recordSelection:
    case FormulaKind::groupSelection:
    case FormulaKind::recordSearch:
    case FormulaKind::groupSearch:
    case FormulaKind::reserved:
    case FormulaKind::viewTimeSelection: return true;
    default: return false;
    }
}

} // namespace

VWorkshopEditorPane::VWorkshopEditorPane(RDReportDocument& document, VFormulaWorkshopFrame* workshop)
    : m_document(document), m_workshop(workshop)
{}

// The views go before the pane's own window, which is the parent of theirs.
VWorkshopEditorPane::~VWorkshopEditorPane()
{
    m_properties.reset();
    m_expert.reset();
    m_view.reset();
    destroyWindow();
}

Status VWorkshopEditorPane::create(HWND parent, const RECT& rect, int id)
{
    // Windows takes a system colour in place of a brush only as its index plus one.
    registerPlainWindowClass(paneClass, 0, IDC_ARROW, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    RETURN_IF_ERROR(createBound(0, paneClass, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id));
    showPlaceholder();
    return Status::ok;
}

// False means that nothing was opened: the pane was occupied, the field was null or of a kind
// without an editor, or the window could not be made. The copy is kept only when a text view
// opens, and is destroyed otherwise.
bool VWorkshopEditorPane::open(RDFieldDefinition* field, bool reportOwned, bool readOnly,
                               std::unique_ptr<RDCustomFunctionFieldDefinition> copy)
{
    if (!isEmpty() || !field)
        return false;
    RDFieldManager& fields = *m_document.getReportDefinition()->getFieldManager();
    std::unique_ptr<VEditorFrame> view;
    if (field->getFieldKind() == FieldKind::formula) {
        auto& formula = static_cast<RDFormulaFieldDefinition&>(*field);
        // Without a workshop there is no state to ask for, and formulas open in the text editor.
        const InitialEditorState state =
            m_workshop ? m_workshop->takeInitialEditorState() : InitialEditorState::textEditor;
        // Only plain formulas can use the expert, and it opens by itself only on a formula that it can show.
        const bool expert =
            formula.getKind() == FormulaKind::named && state != InitialEditorState::textEditor &&
            (state == InitialEditorState::expert || VFormulaExpertDialog::canUseFormulaExpert(&formula));
        if (expert)
            return openExpert(formula, readOnly);
        const bool keepsSyntax = keepsZentyrSyntax(formula.getKind());
        // This changes the formula itself, before the editor is built on it: the text stays and
        // only its syntax is replaced.
        if (keepsSyntax && formula.getSyntax() != FormulaSyntax::zentyrScript)
            formula.setText(formula.getText(), FormulaSyntax::zentyrScript);
        auto editor = std::make_unique<VFormulaEditorFrame>(formula, fields, m_workshop);
        editor->setSyntaxMayChange(!keepsSyntax);
        m_mode = PaneMode::formulaEditor;
        view = std::move(editor);
    } else if (field->getFieldKind() == FieldKind::customFunction) {
        auto& function = static_cast<RDCustomFunctionFieldDefinition&>(*field);
        // A function of the repository is only shown: it changes in the repository.
        readOnly = readOnly || !reportOwned || function.getInfo().isLinkedToRepository();
        m_mode = PaneMode::customFunctionEditor;
        view = std::make_unique<VCustomFunctionEditorFrame>(function, fields, m_workshop);
    } else if (field->getFieldKind() == FieldKind::sqlExpression) {
        // The frame keeps a reference to the database, so without one no SQL expression can be
        // opened.
        const DBDatabaseDefinition* database = m_document.getReportDefinition()->getDatabaseDefinition();
        if (!database)
            return false;
        m_mode = PaneMode::sqlExpressionEditor;
        view = std::make_unique<VSQLExpressionEditorFrame>(static_cast<RDSQLExpressionFieldDefinition&>(*field), fields,
                                                           *database, m_workshop);
    } else {
        return false;
    }
    view->setReadOnly(readOnly);
    if (m_placeholder)
        ShowWindow(m_placeholder, SW_HIDE);
    // The field is held before the window is made, so a failure has to release it and bring the
    // placeholder back.
    m_object.set(field);
    RECT client{};
    GetClientRect(handle(), &client);
    if (failed(view->createFrame(handle(), client))) {
        m_object.reset();
        showPlaceholder();
        return false;
    }
    // The view is stored only once its window exists, and before layOut and focusView, which both
    // look at m_view.
    m_view = std::move(view);
    m_discarded = std::move(copy);
    layOut();
    focusView();
    return true;
}

// The expert stays local until its window exists, so a failure leaves m_expert empty and the pane
// free for another open.
bool VWorkshopEditorPane::openExpert(RDFormulaFieldDefinition& formula, bool readOnly)
{
    RDFieldManager& fields = *m_document.getReportDefinition()->getFieldManager();
    auto expert = std::make_unique<VFormulaExpertDialog>(formula, fields, handle(), m_workshop);
    expert->setReadOnly(readOnly);
    if (!createDialogView(*expert, formula))
        return false;
    m_mode = PaneMode::formulaExpert;
    m_expert = std::move(expert);
    layOut();
    focusView();
    return true;
}

// Shared by the expert and the properties. It does not store the view: the caller does so on
// success, and then calls layOut, which needs the stored pointer.
bool VWorkshopEditorPane::createDialogView(Dialog& view, RDFieldDefinition& object)
{
    if (m_placeholder)
        ShowWindow(m_placeholder, SW_HIDE);
    m_object.set(&object);
    if (failed(view.create(handle()))) {
        m_object.reset();
        showPlaceholder();
        return false;
    }
    ShowWindow(view.handle(), SW_SHOW);
    return true;
}

// Closing an empty pane succeeds. With noQuestion the view goes without asking, so unsaved changes
// must have been dealt with by the caller.
Status VWorkshopEditorPane::close(bool noQuestion)
{
    if (isEmpty())
        return Status::ok;
    if (!noQuestion) {
        // Properties that cannot be edited have nothing to save, so they count as answered with
        // No.
        const int answer = m_properties ? (m_properties->isEditable() ? m_properties->saveChanges(true) : IDNO)
                           : m_expert   ? m_expert->queryClose(false)
                                        : m_view->queryClose(false);
        // Cancel and -1 both leave the view open and the pane unchanged.
        if (answer == IDCANCEL || answer == -1)
            return Status::userCancelled;
    }
    if (m_properties) {
        m_properties->destroyWindow();
        m_properties.reset();
    } else if (m_expert) {
        m_expert->destroyWindow();
        m_expert.reset();
    } else {
        m_view->destroyWindow();
        m_view.reset();
    }
    m_object.reset();
    // The copy goes after the view and the hold on the field, as either may still refer to it.
    m_discarded.reset();
    // This has to follow the resets: layOut places the placeholder only when no view is left.
    showPlaceholder();
    return Status::ok;
}

bool VWorkshopEditorPane::showProperties(RDCustomFunctionFieldDefinition& function, bool editable,
                                         std::unique_ptr<RDCustomFunctionFieldDefinition> copy)
{
    if (!isEmpty())
        return false;
    RDFieldManager& fields = *m_document.getReportDefinition()->getFieldManager();
    auto properties = std::make_unique<VCustomFunctionPropertiesDialog>(&function, function.getSignature(), handle(),
                                                                        editable, &fields, true, m_workshop);
    if (!createDialogView(*properties, function))
        return false;
    m_mode = PaneMode::customFunctionProperties;
    m_properties = std::move(properties);
    m_discarded = std::move(copy);
    layOut();
    focusView();
    return true;
}

// True also when there is nothing to save, as with an empty pane or properties that cannot be
// edited. For editable properties only the answer IDYES counts as saved.
bool VWorkshopEditorPane::save()
{
    if (m_properties)
        return !m_properties->isEditable() || m_properties->saveChanges(false) == IDYES;
    if (m_expert) {
        int status = 0;
        return m_expert->save(status);
    }
    return !m_view || m_view->save(true);
}

bool VWorkshopEditorPane::canSwitchExpertEditor() const
{
    // An empty pane or a field of another kind fails the cast, which makes the answer false.
    const auto* formula = dynamic_cast<const RDFormulaFieldDefinition*>(m_object.get());
    return formula && formula->getKind() == FormulaKind::named && !isReadOnly() &&
           (m_expert || m_mode == PaneMode::formulaEditor);
}

// The new view must show the unsaved text yet know what was saved. If the saved text is "A" and
// the editor holds "AB", the formula is set to "AB", the editor is closed, the expert opens on
// "AB" and is then given "A" as its stored text with modified true. The way back works alike, with
// handOverToEditor in place of setText.
bool VWorkshopEditorPane::switchExpertEditor()
{
    if (!canSwitchExpertEditor())
        return false;
    auto& formula = static_cast<RDFormulaFieldDefinition&>(*m_object.get());
    std::wstring savedText;
    FormulaSyntax savedSyntax = formula.getSyntax();
    bool modified = false;
    bool toExpert = !m_expert;
    if (m_expert) {
        // A refusal here comes before anything is closed, so the expert stays as it is.
        if (!m_expert->handOverToEditor())
            return false;
        savedText = m_expert->storedText();
        savedSyntax = m_expert->storedSyntax();
        modified = m_expert->isChanged();
    } else {
        auto& editor = static_cast<VFormulaEditorFrame&>(*m_view);
        savedText = editor.savedText();
        savedSyntax = editor.savedSyntax();
        modified = editor.isModified();
        formula.setText(editor.editorText(), editor.syntax().value_or(savedSyntax));
        if (!VFormulaExpertDialog::canUseFormulaExpert(&formula)) {
            // OK empties the formula so that the expert can start afresh. Cancel keeps the text,
            // and the pane then goes on to open the text editor again.
            if (showMessageBox(handle(), loadString(WorkshopText::cannotUseExpert), {},
                               MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
                toExpert = false;
            else
                formula.setText({}, formula.getSyntax());
        }
    }
    // close releases m_object, so the formula needs a hold of its own until open has taken it
    // again.
    const FieldHold keep(&formula);
    if (failed(close(true)))
        return false;
    // open picks the view from this state, so it must be set before the call.
    if (m_workshop)
        m_workshop->setInitialEditorState(toExpert ? InitialEditorState::expert : InitialEditorState::textEditor);
    if (!open(&formula, true, false))
        return false;
    // The state goes to whichever view open has made, which need not be the one asked for.
    if (m_expert)
        m_expert->takeStoredState(std::move(savedText), savedSyntax, modified);
    else if (auto* editor = dynamic_cast<VFormulaEditorFrame*>(m_view.get()))
        editor->takeSavedState(std::move(savedText), savedSyntax, modified);
    return true;
}

void VWorkshopEditorPane::showErrorRecord(const CSErrorRef& error)
{
    if (m_view)
        m_view->showErrorRecord(error);
}

// True lets the export go on. Only a changed custom function, in the editor or in its properties,
// brings up the question; then Cancel or a failed save stops the export.
bool VWorkshopEditorPane::confirmExport()
{
    const bool changed = m_properties ? m_properties->isModified() : m_view && m_view->isModified();
    if ((m_mode != PaneMode::customFunctionEditor && !m_properties) || !changed)
        return true;
    if (showMessageBox(handle(), loadString(WorkshopText::saveBeforeExport), {}, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return false;
    return m_properties ? m_properties->saveChanges(false) == IDYES : m_view->save(true);
}

bool VWorkshopEditorPane::confirmRename()
{
    // The question comes only for a modified custom function in the dedudOvovoz syntax. In other
    // cases the rename goes on and the text stays unsaved.
    if (m_mode != PaneMode::customFunctionEditor || !m_view || !m_view->isModified() ||
        m_view->syntax() != FormulaSyntax::dedudOvovoz)
        return true;
    if (showMessageBox(handle(), loadString(WorkshopText::saveBeforeRename), {}, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return false;
    return m_view->save(true);
}

// Only views of a custom function follow this: formula and SQL editors and the expert keep the
// state they were opened with.
void VWorkshopEditorPane::setViewReadOnly(bool readOnly)
{
    if (m_properties)
        m_properties->setLocked(readOnly);
    if (m_mode == PaneMode::customFunctionEditor && m_view)
        m_view->setReadOnly(readOnly);
}

void VWorkshopEditorPane::setSelection(std::int32_t start, std::int32_t end)
{
    if (m_view)
        m_view->setSelection(start, end);
}

// An empty pane counts as read-only.
bool VWorkshopEditorPane::isReadOnly() const
{
    if (m_properties)
        return !m_properties->isEditable();
    if (m_expert)
        return m_expert->isReadOnly();
    return !m_view || m_view->isReadOnly();
}

void VWorkshopEditorPane::focusView() const
{
    if (m_properties)
        SetFocus(m_properties->handle());
    else if (m_expert)
        SetFocus(m_expert->handle());
    else if (m_view)
        m_view->focusEditor();
}

void VWorkshopEditorPane::showPlaceholder()
{
    if (m_workshop)
        m_workshop->setCaptionSuffix({});
    // The placeholder is made once, on first use, and later only shown and hidden. It starts with
    // no size, so layOut must follow.
    if (!m_placeholder)
        m_placeholder = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_DISABLED | SS_SUNKEN, 0, 0, 0, 0, handle(),
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(workshopPlaceholderTemplate)),
                                        nullptr, nullptr);
    ShowWindow(m_placeholder, SW_SHOW);
    layOut();
}

void VWorkshopEditorPane::layOut() const
{
    RECT client{};
    GetClientRect(handle(), &client);
    if (m_expert) {
        m_expert->setPanePosition(client);
        return;
    }
    if (m_properties) {
        m_properties->setPanePosition(client);
        return;
    }
    // The text view comes before the placeholder, and with neither there is nothing to place. A
    // client rectangle starts at 0, 0, so its right and bottom are the width and height.
    HWND shown = m_view ? m_view->handle() : m_placeholder;
    if (shown)
        SetWindowPos(shown, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool VWorkshopEditorPane::handleMessage(UINT message, WPARAM, LPARAM, LRESULT&)
{
    if (message == WM_SIZE)
        layOut();
    // False also after WM_SIZE, so the message is not reported as handled.
    return false;
}

} // namespace zentyr::ui
