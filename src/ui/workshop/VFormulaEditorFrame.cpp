#include "ui/workshop/VFormulaEditorFrame.h"

#include "designer/RDEditFormulaCommand.h"
#include "document/RDReportDocument.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formula/FLFormulaErrorInfo.h"
#include "formula/syntax/ReservedWords.h"
#include "framework/ResourceStrings.h"
#include "framework/WaitCursor.h"
#include "support/errors/ErrorChain.h"
#include "support/user/MessageBoxes.h"
#include "ui/workshop/VFormulaWorkshopFrame.h"
#include "ui/workshop/WorkshopMessages.h"

namespace zentyr::ui {
namespace {

constexpr unsigned formulaHelpId = 16404;
constexpr std::wstring_view basicTemplate = L"formula = ";

/// The title of each kind of formula; kinds without one set none.
struct KindTitle
{
    FormulaKind kind;
    StringId title;
};

constexpr KindTitle kindTitles[] = {
    {FormulaKind::named, WorkshopText::formulaEditor},
    {FormulaKind::recordSelection, WorkshopText::recordSelectionEditor},
    {FormulaKind::groupSelection, WorkshopText::groupSelectionEditor},
    {FormulaKind::recordSearch, WorkshopText::recordSearchEditor},
    {FormulaKind::groupSearch, WorkshopText::groupSearchEditor},
    {FormulaKind::formatting, WorkshopText::formatFormulaEditor},
    {FormulaKind::runningTotalCondition, WorkshopText::runningTotalConditionEditor},
    {FormulaKind::groupName, WorkshopText::groupNameEditor},
    {FormulaKind::alertCondition, WorkshopText::alertConditionEditor},
    {FormulaKind::alertMessage, WorkshopText::alertMessageEditor},
};

} // namespace

VFormulaEditorFrame::VFormulaEditorFrame(RDFormulaFieldDefinition& formula, RDFieldManager& fields,
                                         VFormulaWorkshopFrame* workshop)
    : VEditorFrame(fields, workshop, formulaHelpId), m_formula(formula), m_savedSyntax(formula.getSyntax())
{
    m_syntax = formula.getSyntax();
}

VFormulaEditorFrame::~VFormulaEditorFrame() = default;

std::wstring VFormulaEditorFrame::objectText() const
{
    return m_formula.getText();
}

void VFormulaEditorFrame::updateCaption()
{
    for (const KindTitle& row : kindTitles) {
        if (row.kind != m_formula.getKind())
            continue;
        if (m_workshop)
            m_workshop->setCaptionSuffix(loadString(row.title));
        else
            SetWindowTextW(handle(), loadString(row.title).c_str());
        return;
    }
}

std::wstring VFormulaEditorFrame::templateText(FormulaSyntax syntax) const
{
    return syntax == FormulaSyntax::dedudOvovoz ? std::wstring(basicTemplate) : std::wstring();
}

void VFormulaEditorFrame::setTemplateText(FormulaSyntax syntax)
{
    const std::wstring text = templateText(syntax);
    m_editor.setText(text.c_str());
    // The caret waits after "= ".
    if (const std::size_t equals = text.find(L'='); equals != std::wstring::npos)
        m_editor.setSelection(static_cast<std::int32_t>(equals + 2), static_cast<std::int32_t>(equals + 2));
}

void VFormulaEditorFrame::afterLoad()
{
    if (m_textAtLoad.empty()) {
        m_textAtLoad = templateText(*m_syntax);
        setTemplateText(*m_syntax);
    }
    markUnmodified();
    setSyntax(*m_syntax, true);
    if (m_workshop) {
        SendMessageW(m_workshop->syntaxCombo(), CB_SETCURSEL, static_cast<WPARAM>(*m_syntax), 0);
        EnableWindow(m_workshop->syntaxCombo(), syntaxMayChange());
    }
}

void VFormulaEditorFrame::setSyntax(FormulaSyntax syntax, bool)
{
    m_syntax = syntax;
    applyLanguage();
}

void VFormulaEditorFrame::applyLanguage()
{
    const FormulaSyntax syntax = m_syntax.value_or(FormulaSyntax::zentyrScript);
    std::wstring keywords = getReservedWordList(syntax);
    if (syntax == FormulaSyntax::dedudOvovoz)
        keywords += L" rem";
    m_editor.setSyntaxNumber(static_cast<std::int16_t>(syntax));
    m_editor.selectLanguage(syntax == FormulaSyntax::dedudOvovoz ? L"DedudOvovoz" : L"ZentyrScript", keywords.c_str(),
                            nullptr);
    m_editor.setSyntax(syntax);
}

bool VFormulaEditorFrame::isModified() const
{
    return VEditorFrame::isModified() || m_syntax != m_savedSyntax;
}

std::wstring VFormulaEditorFrame::textToCheck() const
{
    std::wstring text = editorText();
    if (text == templateText(m_syntax.value_or(FormulaSyntax::zentyrScript)))
        text.clear();
    return text;
}

Status VFormulaEditorFrame::checkStep(const std::wstring& text, FormulaSyntax syntax)
{
    clearCurrentError();
    m_formula.setText(text, syntax);
    return m_formula.compile();
}

Status VFormulaEditorFrame::checkText(const std::wstring& text)
{
    return checkStep(text, m_savedSyntax);
}

void VFormulaEditorFrame::restoreSaved()
{
    const Status status = checkStep(m_savedText, m_savedSyntax);
    static_cast<void>(status); // a saved text with an error stays as it was saved
    clearCurrentError();
}

void VFormulaEditorFrame::showCompileError()
{
    const CSErrorRef chain = getCurrentError();
    if (const FormulaErrorRef error = findFormulaError(chain, &m_formula))
        setSelection(static_cast<std::int32_t>(error->span().start), static_cast<std::int32_t>(error->span().end));
    showFormulaErrors(chain, handle(), &m_formula);
}

void VFormulaEditorFrame::showErrorRecord(const CSErrorRef& error)
{
    if (!error)
        return;
    static_cast<void>(setCurrentError(error));
    showCompileError();
    focusEditor();
}

void VFormulaEditorFrame::check()
{
    WaitCursor waiting;
    if (failed(checkStep(textToCheck(), *m_syntax)))
        showCompileError();
    else
        showMessageBox(handle(), loadString(WorkshopText::noErrorsFound), {}, MB_OK);
    restoreSaved();
    focusEditor();
}

bool VFormulaEditorFrame::save(bool askOnError)
{
    if (!isModified())
        return true;
    WaitCursor waiting;
    m_textAtLoad = editorText();
    const std::wstring text = textToCheck();
    const FormulaSyntax syntax = *m_syntax;
    if (failed(checkStep(text, syntax))) {
        const CSErrorRef chain = getCurrentError();
        if (!askOnError || showMessageBox(handle(), loadString(WorkshopText::formulaErrorSave), {},
                                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
            static_cast<void>(setCurrentError(chain));
            showCompileError();
            return false;
        }
        clearCurrentError();
    }
    RDReportDocument* report = document();
    if (m_workshop && m_workshop->mode() != WorkshopMode::singleFormula && report) {
        // The command takes the formula from its saved text to the new one, so that undo gives the saved text back.
        m_formula.setText(m_savedText, m_savedSyntax);
        const Status done = report->doCommand(std::make_unique<RDEditFormulaCommand>(*report, m_formula, text, syntax));
        if (failed(done) && done != getCurrentErrorCode())
            static_cast<void>(showError(done, handle()));
        clearCurrentError();
    }
    m_savedText = text;
    m_savedSyntax = syntax;
    if (m_workshop)
        m_workshop->refreshTree();
    markUnmodified();
    return true;
}

int VFormulaEditorFrame::queryClose(bool discard)
{
    if (m_workshop && syntaxMayChange()) {
        const LRESULT chosen = SendMessageW(m_workshop->syntaxCombo(), CB_GETCURSEL, 0, 0);
        m_syntax = chosen == 1 ? FormulaSyntax::dedudOvovoz : FormulaSyntax::zentyrScript;
    }
    if (discard) {
        m_syntax = m_savedSyntax;
        markUnmodified();
    }
    m_lastAnswer = IDNO;
    if (m_workshop) {
        SendMessageW(m_workshop->syntaxCombo(), CB_SHOWDROPDOWN, FALSE, 0);
        SendMessageW(m_workshop->syntaxCombo(), CB_SETCURSEL, static_cast<WPARAM>(*m_syntax), 0);
    }
    return askSaveChanges();
}

} // namespace zentyr::ui
