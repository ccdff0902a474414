#include "ui/workshop/VEditorFrame.h"

#include "fields/RDFieldManager.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "support/options/FormulaWorkshopOptions.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "support/user/MessageBoxes.h"
#include "ui/edit/EditLanguages.h"
#include "ui/edit/EditMessages.h"
#include "ui/workshop/VFormulaWorkshopFrame.h"
#include "ui/workshop/WorkshopIds.h"
#include "ui/workshop/WorkshopMessages.h"

namespace zentyr::ui {
namespace {

constexpr DWORD editorStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP;

bool isWithin(HWND window, HWND ancestor)
{
    return window && ancestor && (window == ancestor || IsChild(ancestor, window));
}

} // namespace

VEditorFrame::VEditorFrame(RDFieldManager& fields, VFormulaWorkshopFrame* workshop, unsigned helpId)
    : m_fields(fields), m_workshop(workshop), m_helpId(helpId)
{
    const FormulaWorkshopOptions& options = getFormulaWorkshopOptions();
    m_searchTarget = static_cast<SearchTarget>(options.searchType);
    m_matchCase = options.matchCase;
    m_searchDown = !options.searchDirection;
}

VEditorFrame::~VEditorFrame()
{
    if (m_accelerators)
        DestroyAcceleratorTable(m_accelerators);
    m_editor.destroyWindow();
}

Status VEditorFrame::createFrame(HWND parent, const RECT& rect)
{
    RETURN_IF_ERROR(create(WS_CHILD | WS_VISIBLE, rect, parent, {}));
    m_editor.setFormulaHost(m_fields.getFormulaInterface());
    registerLanguageConfigs(m_readOnly);
    if (!m_editor.create(editorStyle, {0, 0, 0, 0}, handle(), editorControlId))
        return reportError(Status::memoryFull);
    m_editor.text().setReadOnly(m_readOnly);
    setView(m_editor.handle());
    m_accelerators = LoadAcceleratorsW(thisModule(), MAKEINTRESOURCEW(editorAccelerators));
    // An editor without field tree looks for a field in its text.
    if (m_searchTarget == SearchTarget::fieldTree)
        m_searchTarget = SearchTarget::editorText;
    updateCaption();
    m_savedText = objectText();
    m_textAtLoad = m_savedText;
    m_editor.text().load(m_textAtLoad);
    m_editor.text().clearUndo();
    afterLoad();
    applyLanguage();
    buildCompletionList();
    m_editor.redraw();
    focusEditor();
    return Status::ok;
}

bool VEditorFrame::isModified() const
{
    return m_editor.getModelFlag() != 0;
}

void VEditorFrame::setSyntax(FormulaSyntax, bool) {}

std::wstring VEditorFrame::templateText(FormulaSyntax) const
{
    return {};
}

void VEditorFrame::setTemplateText(FormulaSyntax) {}

void VEditorFrame::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    if (!m_editor.handle())
        return;
    // Read-only editors show the colours of read-only languages.
    registerLanguageConfigs(m_readOnly);
    m_editor.text().setReadOnly(m_readOnly);
    m_editor.reapplyLanguage();
    if (m_workshop && m_syntax)
        SendMessageW(m_workshop->syntaxCombo(), CB_SETCURSEL, static_cast<WPARAM>(*m_syntax), 0);
}

void VEditorFrame::setSelection(std::int32_t start, std::int32_t end)
{
    m_editor.selectRange(start, end);
}

void VEditorFrame::focusEditor() const
{
    if (m_editor.handle())
        SetFocus(m_editor.handle());
}

std::wstring VEditorFrame::editorText() const
{
    std::wstring text;
    m_editor.getText(text);
    return text;
}

void VEditorFrame::replaceText(const std::wstring& text)
{
    m_editor.text().load(text);
    m_editor.text().clearUndo();
    m_editor.setCaret(0, 0);
    m_editor.redraw();
}

void VEditorFrame::markUnmodified()
{
    m_editor.setModelFlag(0);
}

RDReportDocument* VEditorFrame::document() const
{
    RDReportDefinition* report = m_fields.getHost() ? m_fields.getHost()->asReportDefinition() : nullptr;
    return report ? report->getReportDocument() : nullptr;
}

int VEditorFrame::askSaveChanges()
{
    if (!isModified() || m_readOnly)
        return m_lastAnswer;
    m_lastAnswer =
        showMessageBox(handle(), loadString(WorkshopText::saveChanges), {}, MB_YESNOCANCEL | MB_ICONQUESTION);
    switch (m_lastAnswer) {
    case IDNO:
        // The object keeps what it held before the editor changed it.
        static_cast<void>(checkText(m_savedText));
        markUnmodified();
        break;
    case IDYES:
        if (!save(true))
            m_lastAnswer = IDCANCEL;
        break;
    default: focusEditor(); break;
    }
    return m_lastAnswer;
}

void VEditorFrame::buildCompletionList()
{
    // The fields that a formula can name, as it names them.
    std::vector<std::wstring> names;
    for (const FieldKind kind : {FieldKind::database, FieldKind::formula, FieldKind::parameter, FieldKind::runningTotal,
                                 FieldKind::sqlExpression})
        m_fields.forEachField(kind, [&](RDFieldDefinition& field) {
            names.push_back(field.getFullName());
            return true;
        });
    m_editor.setCompletionNames(std::move(names));
}

bool VEditorFrame::hasFocus() const
{
    HWND focus = GetFocus();
    if (isWithin(focus, handle()))
        return true;
    return m_workshop &&
           (isWithin(focus, m_workshop->syntaxCombo()) || isWithin(focus, m_workshop->expressionToolbar()));
}

void VEditorFrame::onSyntaxChosen()
{
    if (!m_workshop || !m_syntax)
        return;
    const LRESULT chosen = SendMessageW(m_workshop->syntaxCombo(), CB_GETCURSEL, 0, 0);
    const FormulaSyntax syntax = chosen == 1 ? FormulaSyntax::dedudOvovoz : FormulaSyntax::zentyrScript;
    if (!syntaxMayChange() || syntax == *m_syntax) {
        SendMessageW(m_workshop->syntaxCombo(), CB_SETCURSEL, static_cast<WPARAM>(*m_syntax), 0);
        focusEditor();
        return;
    }
    const FormulaSyntax old = *m_syntax;
    setSyntax(syntax, false);
    // A text that is still the old syntax's template becomes the new syntax's.
    if (m_textAtLoad == templateText(old) && editorText() == m_textAtLoad) {
        setTemplateText(syntax);
        m_textAtLoad = templateText(syntax);
    }
    buildCompletionList();
    focusEditor();
}

void VEditorFrame::findNext()
{
    if (m_searchText.empty())
        return;
    if (!m_editor.find(m_searchText.c_str(), m_matchCase, m_searchDown))
        showMessageBox(handle(), formatMessageText(WorkshopText::stringNotFound, m_searchText), {}, MB_OK);
}

void VEditorFrame::moveToBookmark(bool next)
{
    const std::int32_t line = m_editor.caret().line;
    const std::optional<std::int32_t> target =
        next ? m_editor.text().nextBookmark(line) : m_editor.text().previousBookmark(line);
    if (target) {
        m_editor.setCaret(*target, 0);
        m_editor.ensureCaretVisible();
    }
}

bool VEditorFrame::onCommand(int command)
{
    switch (command) {
    case editorCheckCommand:
        if (!m_readOnly)
            check();
        return true;
    case editorFindNextCommand: findNext(); return true;
    case editorNextBookmarkCommand: moveToBookmark(true); return true;
    case editorPreviousBookmarkCommand: moveToBookmark(false); return true;
    case editorClearBookmarksCommand:
        m_editor.text().clearBookmarks();
        m_editor.redraw();
        return true;
    case editorCompleteWordCommand:
        if (!m_readOnly)
            m_editor.completeWord();
        return true;
    case workshopFocusEditorCommand:
    case workshopFocusTreeCommand:
        if (m_workshop)
            m_workshop->focusTree();
        return true;
    case editorNextPaneCommand:
    case editorPreviousPaneCommand:
        // Without visible trees the text is the only place the focus can go.
        focusEditor();
        return true;
    case editorSyntaxChosen: onSyntaxChosen(); return true;
    default: return m_editor.onCommand(command);
    }
}

int VEditorFrame::commandState(int command, bool& checked) const
{
    checked = false;
    switch (command) {
    case editorCheckCommand: return hasFocus() && !m_readOnly;
    case editorFindCommand:
    case editorToggleBookmarkCommand:
    case editorNextBookmarkCommand:
    case editorPreviousBookmarkCommand:
    case editorClearBookmarksCommand: return hasFocus();
    case editorUndoCommand: return !m_readOnly && m_editor.text().canUndo();
    case editorRedoCommand: return !m_readOnly && m_editor.text().canRedo();
    default: return m_editor.commandEnabled(command);
    }
}

bool VEditorFrame::preTranslateMessage(MSG& message)
{
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST)
        return false;
    // Inside the workshop its accelerators come first, but Delete stays with the text.
    const bool deleteKey = message.message == WM_KEYDOWN && message.wParam == VK_DELETE;
    if (m_workshop && !deleteKey && m_workshop->translateAccelerator(message))
        return true;
    return m_accelerators && TranslateAcceleratorW(handle(), m_accelerators, &message);
}

bool VEditorFrame::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_COMMAND:
        if (onCommand(LOWORD(wParam))) {
            result = 0;
            return true;
        }
        break;
    case WM_SETFOCUS: focusEditor(); return true;
    case WM_CLOSE:
        // Closing an editor closes the workshop.
        if (m_workshop)
            m_workshop->close();
        result = 0;
        return true;
    default: break;
    }
    return DockFrame::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
