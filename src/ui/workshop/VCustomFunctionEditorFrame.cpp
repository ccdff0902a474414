#include "ui/workshop/VCustomFunctionEditorFrame.h"

#include "designer/commands/formulas/CustomFunctionCommands.h"
#include "document/RDReportDocument.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "formula/FLFormulaErrorInfo.h"
#include "formula/syntax/ReservedWords.h"
#include "framework/ResourceStrings.h"
#include "framework/WaitCursor.h"
#include "support/errors/ErrorChain.h"
#include "support/user/MessageBoxes.h"
#include "ui/function-trees/VFunctionTree.h"
#include "ui/function-trees/VOperatorTree.h"
#include "ui/workshop/VFormulaWorkshopFrame.h"
#include "ui/workshop/WorkshopMessages.h"

namespace zentyr::ui {
namespace {

constexpr unsigned customFunctionHelpId = 16404;

/// The first error of the chain that lies in the function's own text.
const FLFormulaErrorInfo* firstErrorIn(const CSErrorRef& chain, const RDCustomFunctionFieldDefinition& function)
{
    for (const CSErrorInfo* link = chain.get(); link; link = link->cause().get())
        if (const auto* error = dynamic_cast<const FLFormulaErrorInfo*>(link); error && error->formula() == &function)
            return error;
    return nullptr;
}

} // namespace

VCustomFunctionEditorFrame::VCustomFunctionEditorFrame(RDCustomFunctionFieldDefinition& function,
                                                       RDFieldManager& fields, VFormulaWorkshopFrame* workshop)
    : VEditorFrame(fields, workshop, customFunctionHelpId), m_function(function), m_savedSyntax(function.getSyntax())
{
    m_syntax = function.getSyntax();
}

VCustomFunctionEditorFrame::~VCustomFunctionEditorFrame() = default;

std::wstring VCustomFunctionEditorFrame::objectText() const
{
    return m_function.getText();
}

void VCustomFunctionEditorFrame::updateCaption()
{
    if (m_workshop)
        m_workshop->setCaptionSuffix(loadString(WorkshopText::customFunctionEditor));
    else
        SetWindowTextW(handle(), loadString(WorkshopText::customFunctionEditor).c_str());
}

std::wstring VCustomFunctionEditorFrame::templateText(FormulaSyntax syntax) const
{
    const std::wstring& name = m_function.getStoredName();
    if (syntax == FormulaSyntax::dedudOvovoz)
        return L"Function " + name + L" ()\r\n    " + name + L" =\r\nEnd Function";
    return L"Function ()";
}

void VCustomFunctionEditorFrame::setTemplateText(FormulaSyntax syntax)
{
    const std::wstring text = templateText(syntax);
    m_editor.setText(text.c_str());
    // The caret waits for the arguments.
    if (const std::size_t close = text.find(L')'); close != std::wstring::npos)
        m_editor.setSelection(static_cast<std::int32_t>(close), static_cast<std::int32_t>(close));
}

Status VCustomFunctionEditorFrame::createTrees()
{
    auto functions = std::make_unique<VFunctionTree>(true);
    functions->setFieldManager(&m_fields);
    functions->setSyntax(*m_syntax);
    functions->m_keepItems = true;
    auto operators = std::make_unique<VOperatorTree>(true, false);
    operators->setSyntax(*m_syntax);
    operators->m_keepItems = true;
    m_trees[index(EditorTree::functions)].data = std::move(functions);
    m_trees[index(EditorTree::operators)].data = std::move(operators);
    return Status::ok;
}

void VCustomFunctionEditorFrame::afterLoad()
{
    // A new function's template is what it holds, so that it is not modified.
    if (m_textAtLoad.empty()) {
        m_textAtLoad = templateText(*m_syntax);
        m_savedText = m_textAtLoad;
        setTemplateText(*m_syntax);
    }
    markUnmodified();
    setSyntax(*m_syntax, true);
    if (m_workshop) {
        SendMessageW(m_workshop->syntaxCombo(), CB_SETCURSEL, static_cast<WPARAM>(*m_syntax), 0);
        EnableWindow(m_workshop->syntaxCombo(), syntaxMayChange());
    }
}

void VCustomFunctionEditorFrame::setSyntax(FormulaSyntax syntax, bool)
{
    m_syntax = syntax;
    static_cast<VFunctionTree*>(formulaTree(EditorTree::functions))->setSyntax(syntax);
    static_cast<VOperatorTree*>(formulaTree(EditorTree::operators))->setSyntax(syntax);
    static_cast<void>(refillTrees());
    applyLanguage();
}

void VCustomFunctionEditorFrame::applyLanguage()
{
    const FormulaSyntax syntax = m_syntax.value_or(FormulaSyntax::zentyrScript);
    std::wstring keywords = getReservedWordList(syntax);
    if (syntax == FormulaSyntax::dedudOvovoz)
        keywords += L" rem";
    if (const VFormulaEditorTree* functions = formulaTree(EditorTree::functions))
        keywords += functions->functionNames();
    keywords += L" " + m_function.getStoredName();
    m_editor.setSyntaxNumber(static_cast<std::int16_t>(syntax));
    m_editor.selectLanguage(syntax == FormulaSyntax::dedudOvovoz ? L"DedudOvovoz" : L"ZentyrScript", keywords.c_str(),
                            nullptr);
    m_editor.setSyntax(syntax);
}

void VCustomFunctionEditorFrame::addOwnCompletionWords(CompletionWords& words) const
{
    words.addWord(m_function.getStoredName());
}

bool VCustomFunctionEditorFrame::isModified() const
{
    return VEditorFrame::isModified() || m_syntax != m_savedSyntax;
}

Status VCustomFunctionEditorFrame::checkStep(const std::wstring& text, FormulaSyntax syntax)
{
    clearCurrentError();
    m_function.setText(text, syntax);
    return m_function.compile();
}

Status VCustomFunctionEditorFrame::checkText(const std::wstring& text)
{
    return checkStep(text, m_savedSyntax);
}

void VCustomFunctionEditorFrame::showCheckError()
{
    const CSErrorRef chain = getCurrentError();
    if (const FLFormulaErrorInfo* error = firstErrorIn(chain, m_function))
        setSelection(static_cast<std::int32_t>(error->span().start), static_cast<std::int32_t>(error->span().end));
    showFormulaErrors(chain, handle(), &m_function);
}

void VCustomFunctionEditorFrame::showErrorRecord(const CSErrorRef& error)
{
    if (!error)
        return;
    static_cast<void>(setCurrentError(error));
    showCheckError();
    focusEditor();
}

void VCustomFunctionEditorFrame::check()
{
    WaitCursor waiting;
    if (failed(checkStep(editorText(), *m_syntax)))
        showCheckError();
    else
        showMessageBox(handle(), loadString(WorkshopText::noErrorsFound), {}, MB_OK);
    static_cast<void>(checkStep(m_savedText, m_savedSyntax));
    clearCurrentError();
    focusEditor();
}

bool VCustomFunctionEditorFrame::save(bool askOnError)
{
    if (!isModified())
        return true;
    WaitCursor waiting;
    m_textAtLoad = editorText();
    const std::wstring text = m_textAtLoad;
    const FormulaSyntax syntax = *m_syntax;
    if (failed(checkStep(text, syntax))) {
        const CSErrorRef chain = getCurrentError();
        if (!askOnError || showMessageBox(handle(), loadString(WorkshopText::customFunctionErrorSave), {},
                                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
            static_cast<void>(setCurrentError(chain));
            showCheckError();
            return false;
        }
    }
    clearCurrentError();
    // The command takes the function from its saved text to the new one, so that undo gives the saved text back.
    m_function.setText(m_savedText, m_savedSyntax);
    if (RDReportDocument* report = document()) {
        const Status done =
            report->doCommand(std::make_unique<RDEditCustomFunctionCommand>(*report, m_function, text, syntax));
        static_cast<void>(done); // a text with an error is kept as the user chose; its error was shown
        clearCurrentError();
    }
    m_savedText = text;
    m_savedSyntax = syntax;
    if (m_workshop)
        m_workshop->refreshTree();
    markUnmodified();
    return true;
}

int VCustomFunctionEditorFrame::queryClose(bool discard)
{
    if (discard) {
        m_syntax = m_savedSyntax;
        markUnmodified();
    }
    m_lastAnswer = IDNO;
    return askSaveChanges();
}

} // namespace zentyr::ui
