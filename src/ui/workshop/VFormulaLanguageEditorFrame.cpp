/*
 * Joins one formula's text to its syntax, the language trees and the compiler. When an object has
 * been loaded, afterLoad puts the template in place of an empty text and then applies the syntax,
 * which setSyntax hands on to the trees and the colouring. Both check and save go through
 * checkStep, which writes the text to the object itself before compiling, so the caller has to
 * settle what the object holds afterwards. m_savedText and m_savedSyntax are the state that check
 * puts back and that a successful save replaces.
 */
#include "ui/workshop/VFormulaLanguageEditorFrame.h"

#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinitionBase.h"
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

VFormulaLanguageEditorFrame::VFormulaLanguageEditorFrame(RDFormulaFieldDefinitionBase& object, RDFieldManager& fields,
                                                         VFormulaWorkshopFrame* workshop, unsigned helpId)
    : VEditorFrame(fields, workshop, helpId), m_object(object), m_savedSyntax(object.getSyntax())
{
    // The member belongs to a base class, so it cannot stand in the initializer list. Setting it
    // here lets the other methods dereference it, and the syntax alone does not make a new editor
    // modified.
    m_syntax = object.getSyntax();
}

VFormulaLanguageEditorFrame::~VFormulaLanguageEditorFrame() = default;

std::wstring VFormulaLanguageEditorFrame::objectText() const
{
    return m_object.getText();
}

void VFormulaLanguageEditorFrame::makeLanguageTrees(bool customFunctionMode)
{
    auto functions = std::make_unique<VFunctionTree>(customFunctionMode);
    functions->setFieldManager(&m_fields);
    functions->setSyntax(*m_syntax);
    functions->m_keepItems = true;
    auto operators = std::make_unique<VOperatorTree>(customFunctionMode, false);
    operators->setSyntax(*m_syntax);
    operators->m_keepItems = true;
    m_trees[index(EditorTree::functions)].data = std::move(functions);
    m_trees[index(EditorTree::operators)].data = std::move(operators);
}

void VFormulaLanguageEditorFrame::takeSavedState(std::wstring text, FormulaSyntax syntax, bool modified)
{
    m_savedText = std::move(text);
    m_savedSyntax = syntax;
    m_editor.setModelFlag(modified ? 1 : 0);
}

void VFormulaLanguageEditorFrame::setTemplateText(FormulaSyntax syntax)
{
    const std::wstring text = templateText(syntax);
    m_editor.setText(text.c_str());
    // The limit keeps the caret inside a short or empty template. In "formula = " the equals sign
    // is at 8, so the caret goes to 10, which is just the text's end.
    const auto caret = static_cast<std::int32_t>(std::min(templateCaret(text), text.size()));
    m_editor.setSelection(caret, caret);
}

void VFormulaLanguageEditorFrame::afterLoad()
{
    if (m_textAtLoad.empty()) {
        m_textAtLoad = templateText(*m_syntax);
        if (templateIsSaved())
            m_savedText = m_textAtLoad;
        setTemplateText(*m_syntax);
    }
    // Has to follow the template, so that a template the user has not touched leaves the editor
    // unmodified.
    markUnmodified();
    setSyntax(*m_syntax, true);
    if (m_workshop) {
        SendMessageW(m_workshop->syntaxCombo(), CB_SETCURSEL, static_cast<WPARAM>(*m_syntax), 0);
        EnableWindow(m_workshop->syntaxCombo(), syntaxMayChange());
    }
}

void VFormulaLanguageEditorFrame::setSyntax(FormulaSyntax syntax, bool)
{
    m_syntax = syntax;
    if (auto* functions = static_cast<VFunctionTree*>(formulaTree(EditorTree::functions)))
        functions->setSyntax(syntax);
    if (auto* operators = static_cast<VOperatorTree*>(formulaTree(EditorTree::operators)))
        operators->setSyntax(syntax);
    // The trees must have the new syntax before they are refilled, and applyLanguage comes last
    // because it takes the function names for its keywords from the function tree.
    static_cast<void>(refillTrees());
    applyLanguage();
}

void VFormulaLanguageEditorFrame::applyLanguage()
{
    const FormulaSyntax syntax = m_syntax.value_or(FormulaSyntax::zentyrScript);
    std::wstring keywords = getReservedWordList(syntax);
    if (syntax == FormulaSyntax::dedudOvovoz)
        keywords += L" rem";
    if (const VFormulaEditorTree* functions = formulaTree(EditorTree::functions))
        keywords += functions->functionNames();
    keywords += ownKeywords();
    m_editor.setSyntaxNumber(static_cast<std::int16_t>(syntax));
    m_editor.selectLanguage(syntax == FormulaSyntax::dedudOvovoz ? L"DedudOvovoz" : L"ZentyrScript", keywords.c_str(),
                            nullptr);
    m_editor.setSyntax(syntax);
}

bool VFormulaLanguageEditorFrame::isModified() const
{
    // A change of syntax alone is a change to save, even when the text is the same.
    return VEditorFrame::isModified() || m_syntax != m_savedSyntax;
}

Status VFormulaLanguageEditorFrame::checkStep(const std::wstring& text, FormulaSyntax syntax)
{
    // Errors left from earlier work would otherwise be mixed with those of this compile, which
    // callers read from the current error.
    clearCurrentError();
    m_object.setText(text, syntax);
    return m_object.compile();
}

Status VFormulaLanguageEditorFrame::checkText(const std::wstring& text)
{
    return checkStep(text, m_savedSyntax);
}

void VFormulaLanguageEditorFrame::showCheckError()
{
    const CSErrorRef chain = getCurrentError();
    // The place is selected only when the chain holds a formula error of this object; the message
    // is shown in either case.
    if (const FormulaErrorRef error = findFormulaError(chain, &m_object))
        setSelection(static_cast<std::int32_t>(error->span().start), static_cast<std::int32_t>(error->span().end));
    showFormulaErrors(chain, handle(), &m_object);
}

void VFormulaLanguageEditorFrame::showErrorRecord(const CSErrorRef& error)
{
    if (!error)
        return;
    static_cast<void>(setCurrentError(error));
    showCheckError();
    focusEditor();
}

void VFormulaLanguageEditorFrame::check()
{
    WaitCursor waiting;
    if (failed(checkStep(textToSave(), *m_syntax)))
        showCheckError();
    else
        showMessageBox(handle(), loadString(WorkshopText::noErrorsFound), {}, MB_OK);
    // The object keeps what it was saved with; a saved text with an error stays as it was saved.
    static_cast<void>(checkStep(m_savedText, m_savedSyntax));
    // Compiling the saved text again may raise an error of its own, which is not the one the user
    // asked about.
    clearCurrentError();
    focusEditor();
}

bool VFormulaLanguageEditorFrame::save(bool askOnError)
{
    if (!isModified())
        return true;
    WaitCursor waiting;
    m_textAtLoad = editorText();
    const std::wstring text = textToSave();
    const FormulaSyntax syntax = *m_syntax;
    if (failed(checkStep(text, syntax))) {
        // Held while the question is open and set again afterwards, because showCheckError reads
        // the current error.
        const CSErrorRef chain = getCurrentError();
        if (!askOnError || showMessageBox(handle(), loadString(errorSaveQuestion()), {},
                                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
            static_cast<void>(setCurrentError(chain));
            showCheckError();
            return false;
        }
    }
    clearCurrentError();
    // A change that could not be recorded is not saved: the editor keeps its text, still to be saved.
    const bool recorded = recordChange(text, syntax);
    clearCurrentError();
    if (!recorded)
        return false;
    m_savedText = text;
    m_savedSyntax = syntax;
    if (m_workshop)
        m_workshop->refreshTree();
    markUnmodified();
    return true;
}

} // namespace zentyr::ui
