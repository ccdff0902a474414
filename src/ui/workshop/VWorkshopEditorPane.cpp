#include "ui/workshop/VWorkshopEditorPane.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "support/NotBuiltYet.h"
#include "ui/window/WindowClass.h"
#include "ui/workshop/VFormulaEditorFrame.h"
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

VWorkshopEditorPane::~VWorkshopEditorPane()
{
    m_view.reset();
    destroyWindow();
}

Status VWorkshopEditorPane::create(HWND parent, const RECT& rect, int id)
{
    registerPlainWindowClass(paneClass, 0, IDC_ARROW, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    RETURN_IF_ERROR(createBound(0, paneClass, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id));
    showPlaceholder();
    return Status::ok;
}

bool VWorkshopEditorPane::open(RDFieldDefinition* field, bool /*reportOwned*/, bool readOnly)
{
    if (m_view || !field)
        return false;
    RDFieldManager& fields = *m_document.getReportDefinition()->getFieldManager();
    std::unique_ptr<VEditorFrame> view;
    if (field->getFieldKind() == FieldKind::formula) {
        auto& formula = static_cast<RDFormulaFieldDefinition&>(*field);
        const InitialEditorState state =
            m_workshop ? m_workshop->takeInitialEditorState() : InitialEditorState::textEditor;
        if (state == InitialEditorState::expert && formula.getKind() == FormulaKind::named) {
            static_cast<void>(showError(notBuiltYet("the Formula Expert"), handle()));
        }
        const bool keepsSyntax = keepsZentyrSyntax(formula.getKind());
        if (keepsSyntax && formula.getSyntax() != FormulaSyntax::zentyrScript)
            formula.setText(formula.getText(), FormulaSyntax::zentyrScript);
        auto editor = std::make_unique<VFormulaEditorFrame>(formula, fields, m_workshop);
        editor->setSyntaxMayChange(!keepsSyntax);
        m_mode = PaneMode::formulaEditor;
        view = std::move(editor);
    } else {
        return false;
    }
    view->setReadOnly(readOnly);
    if (m_placeholder)
        ShowWindow(m_placeholder, SW_HIDE);
    m_object.set(field);
    RECT client{};
    GetClientRect(handle(), &client);
    if (failed(view->createFrame(handle(), client))) {
        m_object.reset();
        showPlaceholder();
        return false;
    }
    m_view = std::move(view);
    layOut();
    focusView();
    return true;
}

Status VWorkshopEditorPane::close(bool noQuestion)
{
    if (!m_view)
        return Status::ok;
    if (!noQuestion) {
        const int answer = m_view->queryClose(false);
        if (answer == IDCANCEL || answer == -1)
            return Status::userCancelled;
    }
    m_view->destroyWindow();
    m_view.reset();
    m_object.reset();
    m_discarded.reset();
    m_discard = false;
    showPlaceholder();
    return Status::ok;
}

bool VWorkshopEditorPane::save()
{
    return !m_view || m_view->save(true);
}

bool VWorkshopEditorPane::switchExpertEditor()
{
    static_cast<void>(showError(notBuiltYet("the Formula Expert"), handle()));
    return false;
}

void VWorkshopEditorPane::showErrorRecord(const CSErrorRef& error)
{
    if (m_view)
        m_view->showErrorRecord(error);
}

void VWorkshopEditorPane::setSelection(std::int32_t start, std::int32_t end)
{
    if (m_view)
        m_view->setSelection(start, end);
}

bool VWorkshopEditorPane::isReadOnly() const
{
    return !m_view || m_view->isReadOnly();
}

void VWorkshopEditorPane::focusView() const
{
    if (m_view)
        m_view->focusEditor();
}

void VWorkshopEditorPane::afterTreeChange() {}

void VWorkshopEditorPane::showPlaceholder()
{
    if (m_workshop)
        m_workshop->setCaptionSuffix({});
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
    HWND shown = m_view ? m_view->handle() : m_placeholder;
    if (shown)
        SetWindowPos(shown, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool VWorkshopEditorPane::handleMessage(UINT message, WPARAM, LPARAM, LRESULT&)
{
    if (message == WM_SIZE)
        layOut();
    return false;
}

} // namespace zentyr::ui
