/*
 * Edits the text of one SQL expression field and has the database check it. The text is tried out
 * by putting it into the expression itself and calling verify, so check and the command path of
 * save put m_savedText back afterwards. Errors travel through the current error: checkText leaves
 * one there, and showCheckError reads it to select the faulty range and show the message. The
 * trees offer database fields, SQL functions and operators, and what is dragged from the field
 * tree is written with the database's quotes.
 */
#include "ui/workshop/VSQLExpressionEditorFrame.h"

#include "database/DBDatabaseDefinition.h"
#include "designer/commands/formulas/SQLExpressionCommands.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "fields/kinds/SQLExpressionErrorInfo.h"
#include "formats/valuetext/PlainValueText.h"
#include "framework/ResourceStrings.h"
#include "framework/WaitCursor.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/user/MessageBoxes.h"
#include "ui/controls/tree/VFieldTreeBuilder.h"
#include "ui/function-trees/VOperatorTree.h"
#include "ui/function-trees/VSQLFunctionTree.h"
#include "ui/workshop/VFormulaWorkshopFrame.h"
#include "ui/workshop/WorkshopMessages.h"

namespace zentyr::ui {
namespace {

constexpr unsigned sqlExpressionHelpId = 16734;

} // namespace

// The expression and the database are kept as references, so both must outlive the frame. The
// workshop may be null, and its uses here are guarded.
VSQLExpressionEditorFrame::VSQLExpressionEditorFrame(RDSQLExpressionFieldDefinition& expression, RDFieldManager& fields,
                                                     const DBDatabaseDefinition& database,
                                                     VFormulaWorkshopFrame* workshop)
    : VEditorFrame(fields, workshop, sqlExpressionHelpId), m_expression(expression), m_database(database)
{
    m_syntaxMayChange = false;
}

VSQLExpressionEditorFrame::~VSQLExpressionEditorFrame() = default;

std::wstring VSQLExpressionEditorFrame::objectText() const
{
    return m_expression.getExpressionText();
}

void VSQLExpressionEditorFrame::updateCaption()
{
    if (m_workshop)
        m_workshop->setCaptionSuffix(loadString(WorkshopText::sqlExpressionEditor));
    else
        SetWindowTextW(handle(), loadString(WorkshopText::sqlExpressionEditor).c_str());
}

// The three builders are made first and stored at the end, so the early return without a report
// leaves m_trees as it was.
Status VSQLExpressionEditorFrame::createTrees()
{
    RDReportDefinition* report = m_fields.getReportDefinition();
    if (!report)
        return reportError(Status::memoryFull);
    FieldListOptions options;
    options.includeUnusedFormulas = false;
    options.includeSQLExpressions = false;
    options.recordTimeOnly = true;
    auto fields = std::make_unique<VFieldTreeBuilder>(*report, options);
    // The database computes the expression: it can name its own columns only.
    fields->setFilter([](const FieldListItem& item) {
        // Items that are not fields pass the filter. A field item passes only if it has a
        // definition and that definition is a database field.
        return item.kind != FieldListItem::Kind::field ||
               (item.field && item.field->getFieldKind() == FieldKind::database);
    });
    auto functions = std::make_unique<VSQLFunctionTree>(m_database);
    functions->m_keepItems = true;
    auto operators = std::make_unique<VOperatorTree>(false, true);
    operators->m_keepItems = true;
    m_trees[index(EditorTree::fields)].data = std::move(fields);
    m_trees[index(EditorTree::functions)].data = std::move(functions);
    m_trees[index(EditorTree::operators)].data = std::move(operators);
    return Status::ok;
}

// The syntax combo belongs to the workshop, not to this frame. Index -1 clears its selection, so
// it shows no syntax while an SQL expression is open.
void VSQLExpressionEditorFrame::afterLoad()
{
    markUnmodified();
    if (m_workshop) {
        SendMessageW(m_workshop->syntaxCombo(), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        EnableWindow(m_workshop->syntaxCombo(), FALSE);
    }
}

// The names from the functions tree go to the editor along with the language; without that tree
// the list of names is empty.
void VSQLExpressionEditorFrame::applyLanguage()
{
    const VFormulaEditorTree* functions = formulaTree(EditorTree::functions);
    m_editor.selectLanguage(L"SQL", functions ? functions->functionNames().c_str() : L"", nullptr);
    m_editor.setSyntax(std::nullopt);
}

std::wstring VSQLExpressionEditorFrame::valueLiteral(ValueType type, const void* bytes) const
{
    std::wstring text;
    // Null bytes or a value that cannot be formatted give an empty string.
    if (!bytes || !formatValueAsFormulaLiteral(type, bytes, LiteralForm::convertDates, text))
        return {};
    if (!isTextType(type))
        return text;
    // SQL quotes a string in single quotes, each of its own doubled.
    std::wstring quoted = L"'";
    // With the text O'Neil the loop doubles the inner quote, and the result is 'O''Neil'.
    for (const wchar_t character : text)
        quoted += character == L'\'' ? std::wstring(L"''") : std::wstring(1, character);
    return quoted + L"'";
}

bool VSQLExpressionEditorFrame::getDragText(EditorTree tree, HTREEITEM item, std::wstring& text,
                                            bool& caretMarker) const
{
    if (tree != EditorTree::fields)
        return VEditorFrame::getDragText(tree, item, text, caretMarker);
    VLazyTreeCtrl* control = treeControl(tree);
    // The cast below is valid because createTrees puts a VFieldTreeBuilder into the fields slot.
    // An item that carries no field gives false and no text.
    const FieldTreeNode* node = control ? VFieldTreeBuilder::nodeOf(*control, item) : nullptr;
    RDFieldDefinition* field = nullptr;
    if (!node || !node->carriesField() ||
        failed(static_cast<VFieldTreeBuilder*>(m_trees[index(EditorTree::fields)].data.get())->fieldOf(node, field)) ||
        !field)
        return false;
    // The database's own quotes around the table and the column.
    caretMarker = false;
    const std::wstring quote = m_database.getQuotePrefix();
    const std::wstring name = field->getName();
    // Only the first dot splits the name. With a double quote as the prefix, Orders.Amount becomes
    // "Orders"."Amount", a.b.c becomes "a"."b.c", and a name without a dot is quoted whole.
    const std::size_t dot = name.find(L'.');
    text = dot == std::wstring::npos
               ? quote + name + quote
               : quote + name.substr(0, dot) + quote + L"." + quote + name.substr(dot + 1) + quote;
    return true;
}

// The old error is cleared first, so that whatever is current after a failure comes from this
// check. The expression is changed by it: a caller that only wants a trial must put the saved text
// back.
Status VSQLExpressionEditorFrame::checkText(const std::wstring& text)
{
    clearCurrentError();
    RETURN_IF_ERROR(m_expression.setExpressionText(text));
    return m_expression.verify();
}

// Expects the failure to be the current error still. The range is selected before the message
// opens, and the focus returns to the editor after it.
void VSQLExpressionEditorFrame::showCheckError()
{
    const CSErrorRef chain = getCurrentError();
    if (const SQLExpressionErrorInfo* error = findSQLExpressionError(chain);
        error && (error->start() >= 0 || error->end() >= 0))
        setSelection(std::max(error->start(), 0), std::max(error->end(), 0));
    if (findSQLExpressionError(chain))
        showSQLExpressionErrors(chain, handle(), &m_expression);
    else
        static_cast<void>(showError(getCurrentErrorCode(), handle()));
    focusEditor();
}

void VSQLExpressionEditorFrame::showErrorRecord(const CSErrorRef& error)
{
    if (!error)
        return;
    // showCheckError takes no argument and reads the current error, so the record has to be made
    // current first.
    static_cast<void>(setCurrentError(error));
    showCheckError();
}

void VSQLExpressionEditorFrame::check()
{
    WaitCursor waiting;
    if (failed(checkText(editorText())))
        showCheckError();
    else
        showMessageBox(handle(), loadString(WorkshopText::noErrorsFound), {}, MB_OK);
    // The check was only a trial, so the expression gets its saved text back whether it passed or
    // not. The editor keeps what the user typed.
    static_cast<void>(m_expression.setExpressionText(m_savedText));
    clearCurrentError();
}

// True means that nothing is left to save, also when the text was unmodified. False leaves the
// editor modified, so the user can go on from there.
bool VSQLExpressionEditorFrame::save(bool askOnError)
{
    if (!isModified())
        return true;
    WaitCursor waiting;
    const std::wstring text = editorText();
    if (failed(checkText(text))) {
        // The chain is held across the question and made current again below, because
        // showCheckError reads it from there. Without askOnError, a failed check refuses the save
        // with no question.
        const CSErrorRef chain = getCurrentError();
        if (!askOnError || showMessageBox(handle(), loadString(WorkshopText::sqlExpressionErrorSave), {},
                                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
            static_cast<void>(setCurrentError(chain));
            showCheckError();
            return false;
        }
    }
    // A text that failed the check gets here too, once the user has answered Yes.
    clearCurrentError();
    RDReportDocument* report = document();
    if (m_workshop && m_workshop->mode() != WorkshopMode::singleFormula && report) {
        // checkText has put the new text into the expression. The saved text goes back first, so
        // that the command makes the change itself, starting from the state before the edit.
        static_cast<void>(m_expression.setExpressionText(m_savedText));
        const Status done =
            report->doCommand(std::make_unique<RDEditSQLExpressionCommand>(*report, m_expression, text));
        if (failed(done)) {
            // The expression kept its saved text; the editor keeps the new one, still to be saved.
            static_cast<void>(showError(done, handle()));
            clearCurrentError();
            return false;
        }
        clearCurrentError();
    }
    // m_savedText moves on only after success, since check restores the expression from it.
    m_savedText = text;
    markUnmodified();
    return true;
}

// A discard marks the text unmodified before askSaveChanges runs, and save returns at once for
// unmodified text.
int VSQLExpressionEditorFrame::queryClose(bool discard)
{
    m_textAtLoad = editorText();
    if (discard)
        markUnmodified();
    m_lastAnswer = IDNO;
    return askSaveChanges();
}

} // namespace zentyr::ui
