#include "ui/workshop/VFormulaEditorFrame.h"

#include "designer/RDEditFormulaCommand.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "support/errors/ErrorChain.h"
#include "model/RDReportDefinition.h"
#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "support/commands/RDObjectLocator.h"
#include "ui/controls/tree/VFieldTreeBuilder.h"
#include "ui/function-trees/VFunctionTree.h"
#include "ui/function-trees/VOperatorTree.h"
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

/// Where the field that a formatting formula formats stands in a grid: a row's or a column's value, with its index.
struct GridValueContext
{
    RDGridObjectDefinition* grid = nullptr;
    GridNameMode mode = GridNameMode::all;
    std::uint16_t limit = 0;
};

/// A grid's row or column heading may name the rows, or the columns, up to its own; any other formula names none.
GridValueContext gridValueContext(const RDFormulaFieldDefinition& formula)
{
    const auto* object = dynamic_cast<const RDReportObject*>(formula.getOwningObject());
    const auto* grid = object ? dynamic_cast<const RDGridObject*>(object->getContainingObject()) : nullptr;
    RDObjectLocator place;
    if (!grid || !grid->getDefinition() || !grid->locateObject(*object, place))
        return {};
    RDGridObjectDefinition& definition = *grid->getDefinition();
    const bool inRow = place.row < definition.getRowCount();
    const bool inColumn = place.column < definition.getColumnCount();
    if (inRow == inColumn)
        return {};
    return inRow ? GridValueContext{&definition, GridNameMode::rows, place.row}
                 : GridValueContext{&definition, GridNameMode::columns, place.column};
}

} // namespace

VFormulaEditorFrame::VFormulaEditorFrame(RDFormulaFieldDefinition& formula, RDFieldManager& fields,
                                         VFormulaWorkshopFrame* workshop)
    : VFormulaLanguageEditorFrame(formula, fields, workshop, formulaHelpId), m_formula(formula)
{}

VFormulaEditorFrame::~VFormulaEditorFrame() = default;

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

std::size_t VFormulaEditorFrame::templateCaret(const std::wstring& text) const
{
    // The caret waits after "= ".
    const std::size_t equals = text.find(L'=');
    return equals == std::wstring::npos ? 0 : equals + 2;
}

std::wstring VFormulaEditorFrame::textToSave() const
{
    std::wstring text = editorText();
    if (text == templateText(m_syntax.value_or(FormulaSyntax::zentyrScript)))
        text.clear();
    return text;
}

StringId VFormulaEditorFrame::errorSaveQuestion() const
{
    return WorkshopText::formulaErrorSave;
}

Status VFormulaEditorFrame::createTrees()
{
    RDReportDefinition* report = m_fields.getReportDefinition();
    if (!report)
        return reportError(Status::memoryFull);
    const FormulaKind kind = m_formula.getKind();
    FieldListOptions options;
    options.includeParameters = true;
    options.includeGroupNames = kind == FormulaKind::groupName || kind == FormulaKind::runningTotalCondition ||
                                kind == FormulaKind::alertCondition || kind == FormulaKind::alertMessage;
    options.recordTimeOnly = kind == FormulaKind::recordSelection;
    options.excludeRunningTotals = kind == FormulaKind::groupSelection;
    options.includeMemoAndBlob = kind != FormulaKind::recordSearch;
    auto fields = std::make_unique<VFieldTreeBuilder>(*report, options);
    // Pictures and blobs have no value that a formula can use.
    fields->setFilter([](const FieldListItem& item) { return !item.field || !item.field->isBlobOrGraphicType(); });
    m_trees[index(EditorTree::fields)].data = std::move(fields);
    makeLanguageTrees(false);
    const RDFieldDefinition* shown = m_formula.getCurrentField();
    const GridValueContext grid = kind == FormulaKind::formatting ? gridValueContext(m_formula) : GridValueContext{};
    static_cast<VFunctionTree*>(formulaTree(EditorTree::functions))
        ->setFormattingContext(kind == FormulaKind::formatting ? static_cast<std::uint32_t>(m_formula.getResultKind())
                                                               : 0,
                               shown && !shown->isBlobOrGraphicType(), grid.grid, grid.mode, grid.limit);
    return Status::ok;
}

bool VFormulaEditorFrame::recordChange(const std::wstring& text, FormulaSyntax syntax)
{
    // In single-formula mode the formula keeps the text that the check gave it: its caller records the change.
    RDReportDocument* report = document();
    if (!m_workshop || m_workshop->mode() == WorkshopMode::singleFormula || !report)
        return true;
    // The command takes the formula from its saved text to the new one, so that undo gives the saved text back. A
    // text with an error that the user chose to keep is kept, without a step of the history.
    m_formula.setText(m_savedText, m_savedSyntax);
    const Status done = report->doCommand(std::make_unique<RDEditFormulaCommand>(*report, m_formula, text, syntax));
    if (failed(done) && m_formula.getText() != text) {
        static_cast<void>(showError(done, handle()));
        return false;
    }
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
