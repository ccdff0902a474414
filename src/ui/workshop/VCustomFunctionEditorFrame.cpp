/*
 * Fits the shared formula editor to one custom function of the report: it supplies the starting
 * template, offers the function's own name as a completion word and keyword, and decides how a
 * changed text is stored. A change goes through recordChange, which first puts the function back
 * to its saved text and syntax and then runs an edit command from that state.
 */
#include "ui/workshop/VCustomFunctionEditorFrame.h"

#include "designer/commands/formulas/CustomFunctionCommands.h"
#include "document/RDReportDocument.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "ui/workshop/VFormulaWorkshopFrame.h"
#include "ui/workshop/WorkshopMessages.h"

namespace zentyr::ui {
namespace {

constexpr unsigned customFunctionHelpId = 16404;

} // namespace

VCustomFunctionEditorFrame::VCustomFunctionEditorFrame(RDCustomFunctionFieldDefinition& function,
                                                       RDFieldManager& fields, VFormulaWorkshopFrame* workshop)
    : VFormulaLanguageEditorFrame(function, fields, workshop, customFunctionHelpId), m_function(function)
{}

VCustomFunctionEditorFrame::~VCustomFunctionEditorFrame() = default;

void VCustomFunctionEditorFrame::updateCaption()
{
    if (m_workshop)
        m_workshop->setCaptionSuffix(loadString(WorkshopText::customFunctionEditor));
    else
        SetWindowTextW(handle(), loadString(WorkshopText::customFunctionEditor).c_str());
}

std::wstring VCustomFunctionEditorFrame::templateText(FormulaSyntax syntax) const
{
    // The first syntax repeats the stored name in the header and in the assignment of the body;
    // the other template holds no name.
    const std::wstring& name = m_function.getStoredName();
    if (syntax == FormulaSyntax::dedudOvovoz)
        return L"Function " + name + L" ()\r\n    " + name + L" =\r\nEnd Function";
    return L"Function ()";
}

std::size_t VCustomFunctionEditorFrame::templateCaret(const std::wstring& text) const
{
    // The caret waits for the arguments.
    const std::size_t close = text.find(L')');
    // For a function named Foo the text starts with "Function Foo ()", so the bracket is found at
    // 14 and the caret stands between the two. A text without one puts it at the start.
    return close == std::wstring::npos ? 0 : close;
}

Status VCustomFunctionEditorFrame::createTrees()
{
    makeLanguageTrees(true);
    return Status::ok;
}

void VCustomFunctionEditorFrame::addOwnCompletionWords(CompletionWords& words) const
{
    words.addWord(m_function.getStoredName());
}

std::wstring VCustomFunctionEditorFrame::ownKeywords() const
{
    return L" " + m_function.getStoredName();
}

StringId VCustomFunctionEditorFrame::errorSaveQuestion() const
{
    return WorkshopText::customFunctionErrorSave;
}

bool VCustomFunctionEditorFrame::recordChange(const std::wstring& text, FormulaSyntax syntax)
{
    RDReportDocument* report = document();
    if (!report)
        return true;
    // Always a command, in single-formula mode too: from the saved text, so that undo gives it back. A text with an
    // error that the user chose to keep is kept, without a step of the history.
    m_function.setText(m_savedText, m_savedSyntax);
    const Status done =
        report->doCommand(std::make_unique<RDEditCustomFunctionCommand>(*report, m_function, text, syntax));
    // A failed status alone does not refuse the change: when the function holds the new text
    // despite it, the change counts as recorded and no message appears.
    if (failed(done) && m_function.getText() != text) {
        static_cast<void>(showError(done, handle()));
        return false;
    }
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
