/*
 * Lets the user build a formula as one call of a custom function, chosen in a tree and given its
 * values in a list. A selection reaches onFunctionSelected(), which saves the old function's
 * values and fills the rows for the new one. m_rows runs parallel to the list's rows and the
 * signature's arguments, so values go in through setRowArgument(), which changes row and cell
 * together. buildFormulaText() turns the rows into text, which save() stores through a document
 * command and handOverToEditor() puts straight into the formula. m_changed tells whether there is
 * something to store, m_argumentsChanged whether the rows are worth keeping.
 */
#include "ui/formula-expert/VFormulaExpertDialog.h"

#include "designer/RDEditFormulaCommand.h"
#include "document/RDReportDocument.h"
#include "fields/FieldList.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formula/text/RDCustomFunctionRepository.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "support/user/MessageBoxes.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/formula-expert/FormulaExpertIds.h"
#include "ui/formula-expert/FormulaExpertText.h"
#include "ui/formula-expert/LineBreakForms.h"
#include "ui/formula-expert/PanePlacement.h"
#include "ui/formula-expert/ShadeColour.h"
#include "ui/formula-expert/VCustomFunctionPropertiesDialog.h"
#include "ui/resources/UiResourceIds.h"
#include "ui/workshop-tree/VFormulaWorkshopTree.h"
#include "ui/workshop-tree/WorkshopTreeIds.h"
#include "ui/workshop/VCustomFunctionCommands.h"
#include "ui/workshop/VCustomFunctionFolders.h"
#include "ui/workshop/VFormulaWorkshopFrame.h"
#include "ui/workshop/VWorkshopEditorPane.h"
#include "ui/workshop/WorkshopIds.h"
#include "ui/workshop/WorkshopMessages.h"

#include <commctrl.h>

namespace zentyr::ui {
namespace {

/// The key under which a repository function's values wait while it is added to the report.
constexpr const wchar_t* temporaryKey = L"#temp#";
constexpr int fieldImageWidth = 16;
constexpr COLORREF fieldImageMask = 0xFF00;
constexpr int fieldImagesGrowBy = 4;

/// A function is offered when its author shows it in the experts and it gives a simple value, which for a formatting
/// formula must be one that its property takes.
bool offersFunction(bool exposed, FormulaType returned, const RDFormulaFieldDefinition& formula)
{
    if (!exposed || !isSimpleType(returned))
        return false;
    return formula.getKind() != FormulaKind::formatting || canConvert(returned, toFormulaType(formula.getValueType()));
}

// Takes the data from the function itself; for repository entries onInitDialog() calls the other
// form with the entry's own data.
bool offersFunction(RDCustomFunctionFieldDefinition& function, const RDFormulaFieldDefinition& formula)
{
    return offersFunction(function.getInfo().isExposedInExperts, getReturnType(function.getSignature()), formula);
}

/// The Value cell: what the row's argument shows, with its picture.
class ArgumentCell final : public VListCell
{
public:
    // Text and picture are worked out once, here, so a cell does not follow later changes of its
    // argument: setRowArgument() puts in a new cell instead. An empty row shows the prompt without
    // a picture. A field is tested before the default value, so it gets the picture of its own
    // kind.
    explicit ArgumentCell(const std::optional<FormulaExpertArgument>& argument)
        : m_text(argument ? argument->getDisplayText() : loadString(FormulaExpertText::selectFieldOrValue)),
          m_image(!argument           ? ExpertImage::none
                  : argument->field() ? expertFieldImage(argument->field()->getFieldKind())
                  : argument->kind() == FormulaExpertArgument::Kind::defaultValue ? ExpertImage::defaultValue
                                                                                  : ExpertImage::none)
    {}

    std::wstring getText() const override { return m_text; }
    bool hasImage() const override { return m_image != ExpertImage::none; }
    int getImageIndex() const override { return m_image; }

private:
    std::wstring m_text;
    int m_image;
};

} // namespace

// m_document may be null, as when the fields have no report definition; save() then sets the text
// without a command, and repository functions cannot be added. The stored text and syntax record
// the formula as it was on opening, for save() to compare with and queryClose() to put back.
VFormulaExpertDialog::VFormulaExpertDialog(RDFormulaFieldDefinition& formula, RDFieldManager& fields, HWND parent,
                                           VFormulaWorkshopFrame* workshop, FLCustomFunctionRepository* repository)
    : CSResizeDialog(formulaExpertTemplate, parent, false),
      m_formula(formula),
      m_fields(fields),
      m_document(fields.getReportDefinition() ? fields.getReportDefinition()->getReportDocument() : nullptr),
      m_workshop(workshop),
      m_repositoryAccess(repository),
      m_tint(CreateSolidBrush(shadeColour())),
      m_storedText(formula.getText()),
      m_storedSyntax(formula.getSyntax())
{
    // Without a repository from the caller the dialog makes its own. m_ownRepository keeps that
    // one alive, while m_repositoryAccess is the plain pointer that the other methods use in both
    // cases.
    if (!m_repositoryAccess) {
        m_ownRepository = std::make_unique<RDCustomFunctionRepository>(
            fields.getReportDefinition() ? fields.getReportDefinition()->getDatabaseDefinition() : nullptr);
        m_repositoryAccess = m_ownRepository.get();
    }
}

VFormulaExpertDialog::~VFormulaExpertDialog()
{
    // The windows are destroyed here, while the members still exist: messages sent during the
    // destruction reach handleMessage(), which uses them.
    m_values.destroy();
    m_list.destroyWindow();
    destroyWindow();
}

// Tells whether this dialog can show the formula. An empty one can be started afresh; a text must
// be a call of a custom function that the tree would offer.
bool VFormulaExpertDialog::canUseFormulaExpert(RDFormulaFieldDefinition* formula)
{
    if (!formula)
        return false;
    if (formula->getText().empty())
        return true;
    // A formula without a known call is compiled to find one. The compilation can succeed without
    // yielding a call, which the test of call below covers.
    if (!formula->getExpertCall() && failed(formula->compile()))
        return false;
    const FormulaExpertCall* call = formula->getExpertCall();
    auto* function = call ? dynamic_cast<RDCustomFunctionFieldDefinition*>(call->customFunction()) : nullptr;
    return function && offersFunction(*function, *formula);
}

// Replaces the state that save() compares with and queryClose() goes back to. With changed set,
// queryClose() asks about saving even if the user has touched nothing here.
void VFormulaExpertDialog::takeStoredState(std::wstring text, FormulaSyntax syntax, bool changed)
{
    m_storedText = std::move(text);
    m_storedSyntax = syntax;
    m_changed = changed;
}

void VFormulaExpertDialog::setPanePosition(const RECT& area)
{
    placeInPane(handle(), initialRect(), area);
}

BOOL VFormulaExpertDialog::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    addControl(formulaExpertFunctionTree, {0, 0.5, 0, 0});
    addControl(formulaExpertSummaryEdit, {1, 0.5, 0, 0});
    addControl(formulaExpertReturnTypeLabel, {0, 0, 0, 0.5});
    addControl(formulaExpertReturnTypeEdit, {0, 0, 0, 0.5});
    addControl(formulaExpertResetButton, {0, 0, 1, 0.5});
    addControl(formulaExpertMoreInfoButton, {0, 0, 1, 0.5});
    addControl(formulaExpertArgumentList, {1, 0.5, 0, 0.5});
    addControl(formulaExpertArgumentsLabel, {0, 0, 0, 0.5});

    static_cast<void>(m_list.subclassItem(handle(), formulaExpertArgumentList));
    const std::wstring headers[] = {
        loadString(FormulaExpertText::expertNameColumn), loadString(FormulaExpertText::typeColumn),
        loadString(FormulaExpertText::descriptionColumn), loadString(FormulaExpertText::expertValueColumn)};
    m_list.setColumns(headers);
    // The Value column is the one that can be edited, and in read-only mode not even that.
    const bool editable[] = {false, false, false, !m_readOnly};
    m_list.setEditableFlags(editable);
    if (m_workshop)
        m_workshop->setCaptionSuffix(loadString(FormulaExpertText::expertCaption));
    else
        SetWindowTextW(handle(), loadString(FormulaExpertText::expertCaption).c_str());

    static_cast<void>(m_tree.subclassItem(handle(), formulaExpertFunctionTree));
    m_tree.setNormalImages();
    m_folders = std::make_unique<VCustomFunctionFolders>(m_fields, *m_repositoryAccess, m_tree);
    m_folders->setImages(WorkshopImage::folder, WorkshopImage::customFunction);
    // Both filters are set before refresh() fills the folders, so that functions this formula
    // cannot use are left out from the start.
    m_folders->setFilter(
        [this](RDCustomFunctionFieldDefinition& function) { return offersFunction(function, m_formula); });
    // The entry's flag and return type are enough to decide, so a repository function need not be
    // read just to be filtered.
    m_folders->setRepositoryFilter([this](const RepositoryFunctionEntry& function) {
        return offersFunction(function.displayInExperts, static_cast<FormulaType>(function.returnType), m_formula);
    });
    m_folders->refresh();

    fillFieldList();
    m_fieldImages.reset(ImageList_LoadImageW(resourceModule(), MAKEINTRESOURCEW(reportFieldsPicture), fieldImageWidth,
                                             fieldImagesGrowBy, fieldImageMask, IMAGE_BITMAP, LR_CREATEDIBSECTION));
    m_list.setImageList(m_fieldImages.get());
    // The value editor works on the list and shares its pictures, so it is attached after both are
    // ready.
    m_values.attach(handle(), m_list, formulaExpertValueCombo, valueColumn, m_fieldImages.get());

    const FormulaExpertCall* call = m_formula.getExpertCall();
    RDFieldDefinition* called = call ? call->customFunction() : nullptr;
    // A formula that already calls a function opens with it selected and its arguments in the
    // rows. selectFunction() fails if the tree does not offer the function, and the dialog then
    // opens without one.
    if (called && selectFunction(called->getStoredName())) {
        fillRowsFrom(call->arguments());
        // Showing the stored call is no change to save. Its arguments still count as changed, so
        // that onFunctionSelected() keeps them when the user tries another function and comes
        // back.
        m_changed = false;
        m_argumentsChanged = true;
    } else {
        fillRows(nullptr);
    }
    return TRUE;
}

void VFormulaExpertDialog::fillFieldList()
{
    FieldList items;
    FieldListOptions options;
    options.includeParameters = true;
    addReportFieldItems(m_fields, items, options);
    const std::size_t before = items.size();
    addReportFieldItemsWithSummaries(m_fields, items, false);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(before), items.end());
    std::vector<FieldUse>& offered = m_values.fieldList();
    offered.clear();
    // Entries without a field are passed over, and a field that occurs twice among the items is
    // offered once.
    for (const FieldListItem& entry : items)
        if (entry.field &&
            std::ranges::none_of(offered, [&](const FieldUse& held) { return held.get() == entry.field; }))
            offered.emplace_back(entry.field);
}

bool VFormulaExpertDialog::selectFunction(const std::wstring& name)
{
    // Selecting reports through the tree's posted message; the rows are filled here at once.
    if (!m_folders->selectFunction(name))
        return false;
    onFunctionSelected();
    return true;
}

// Moves the rows from the old function to the selected one: the old values are saved under
// m_functionKey, the rows are filled anew, and then saved values and at last defaults are put in.
void VFormulaExpertDialog::onFunctionSelected()
{
    // save() and addRepositoryFunction() set m_busy while they change the tree themselves;
    // handling the selection then would refill rows that they still need.
    if (m_busy)
        return;
    // The tree reports a selection made here once more, later: the same function is no change of function.
    const HTREEITEM chosen = m_tree.getSelectedItem();
    if (m_function && !m_repositoryFunction && chosen &&
        m_tree.getItemData(chosen) == reinterpret_cast<LPARAM>(m_function))
        return;
    // The open edit ends first, so that its value lands in the old function's rows before these
    // are saved.
    m_values.endOpenEdit();
    if (m_argumentsChanged && std::ranges::any_of(m_rows, [](const auto& row) { return row.has_value(); }))
        saveArguments(m_functionKey);
    m_argumentsChanged = false;
    // The first selection handled does not count as a change, since opening a formula selects its
    // function through this same path.
    if (!m_firstLoad)
        m_changed = true;
    m_firstLoad = false;

    // m_function may have pointed to the function released here, so it must not be used until
    // fillRows() has replaced it.
    m_repositoryFunction.reset();
    const HTREEITEM selected = m_tree.getSelectedItem();
    // No selection counts as a folder: no function is chosen and the rows are emptied.
    const LPARAM data = selected ? m_tree.getItemData(selected) : VCustomFunctionFolders::folderData;
    RDCustomFunctionFieldDefinition* function = nullptr;
    m_functionKey.clear();
    if (data == VCustomFunctionFolders::repositoryFunctionData && m_document) {
        VCustomFunctionCommands commands(handle(), *m_document, *m_folders, m_tree);
        const std::wstring repository = commands.getRepositoryName(selected);
        const std::wstring name = m_tree.getItemText(selected);
        // If the read fails, function stays null and the rows are emptied as for a folder.
        if (succeeded(
                m_repositoryAccess->readRepositoryFunction(m_fields, repository, name, m_repositoryFunction, true)) &&
            m_repositoryFunction) {
            function = m_repositoryFunction.get();
            // The repository's name is part of the key, so that the values of "Repo|Net" and of
            // the report's own "Net" are kept apart.
            m_functionKey = repository + L"|" + name;
        }
    } else if (data != VCustomFunctionFolders::folderData) {
        function = reinterpret_cast<RDCustomFunctionFieldDefinition*>(data);
        m_functionKey = function->getStoredName();
    }
    // Without a signature the arguments are unknown, so the display is cleared as if nothing were
    // chosen.
    if (function && !function->getSignature()) {
        fillRows(nullptr);
        return;
    }
    fillRows(function);
    // Saved values go in first, since prefillEmptyRows() fills just the rows that are still empty.
    // With an empty key nothing is found, because saveArguments() stores nothing under one.
    restoreArguments(m_functionKey);
    prefillEmptyRows();
}

// Shows the function, or clears the display for null. The list's rows, m_rows and the signature's
// arguments are brought into the same order here, and the other methods use one index for the
// three.
void VFormulaExpertDialog::fillRows(RDCustomFunctionFieldDefinition* function)
{
    m_rows.clear();
    m_list.deleteAllRows();
    // Set before the loop, because describedArgument() looks the descriptions up in m_function.
    m_function = function;
    EnableWindow(item(formulaExpertMoreInfoButton), function != nullptr);
    EnableWindow(item(formulaExpertResetButton), function && !m_readOnly);
    if (!function) {
        SetDlgItemTextW(handle(), formulaExpertSummaryEdit, L"");
        SetDlgItemTextW(handle(), formulaExpertReturnTypeEdit, L"");
        return;
    }
    // The signature must exist; onFunctionSelected() passes null for a function that has none.
    const FLCustomFunctionSignature& signature = *function->getSignature();
    SetDlgItemTextW(handle(), formulaExpertSummaryEdit, shownLineBreaks(function->getInfo().summary).c_str());
    SetDlgItemTextW(handle(), formulaExpertReturnTypeEdit, getFormulaTypeName(signature.resultType).c_str());
    for (std::size_t index = 0; index < signature.arguments.size(); ++index) {
        const FLCustomFunctionArgument& argument = signature.arguments[index];
        const RDCustomFunctionArgumentInfo* described = describedArgument(static_cast<int>(index));
        const std::wstring texts[] = {argument.name, getFormulaTypeName(argument.type),
                                      described ? described->description : std::wstring(), std::wstring()};
        const int row = m_list.addRow(static_cast<int>(index), texts);
        m_rows.emplace_back();
        m_list.setCell(row, valueColumn, std::make_unique<ArgumentCell>(std::nullopt));
    }
    InvalidateRect(m_list.handle(), nullptr, TRUE);
}

// Gives null also when the properties describe fewer arguments than the signature has, so callers
// must test the result.
const RDCustomFunctionArgumentInfo* VFormulaExpertDialog::describedArgument(int row) const
{
    if (!m_function || row < 0)
        return nullptr;
    const std::vector<RDCustomFunctionArgumentInfo>& described = m_function->getInfo().arguments;
    return static_cast<std::size_t>(row) < described.size() ? &described[static_cast<std::size_t>(row)] : nullptr;
}

const FLCustomFunctionArgument* VFormulaExpertDialog::getArgumentInfo(int index) const
{
    const FLCustomFunctionSignature* signature = m_function ? m_function->getSignature() : nullptr;
    return signature && index >= 0 && static_cast<std::size_t>(index) < signature->arguments.size()
               ? &signature->arguments[static_cast<std::size_t>(index)]
               : nullptr;
}

// The cell is made before the argument is moved into m_rows; the other way round it would be built
// from a moved-from value.
void VFormulaExpertDialog::setRowArgument(int row, std::optional<FormulaExpertArgument> argument)
{
    m_list.setCell(row, valueColumn, std::make_unique<ArgumentCell>(argument));
    m_rows[static_cast<std::size_t>(row)] = std::move(argument);
}

void VFormulaExpertDialog::prefillEmptyRows()
{
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        // fillRows() adds one row for each argument of the signature, so the pointer is used
        // without a test.
        const FLCustomFunctionArgument& argument = *getArgumentInfo(row);
        if (m_rows[static_cast<std::size_t>(row)])
            continue;
        // A default declared in the signature makes the argument optional; it is shown as such and
        // buildFormulaText() leaves it out of the call. Otherwise the first of the described
        // default values goes in as an ordinary argument. With neither, the row keeps its prompt.
        if (argument.defaultValue) {
            setRowArgument(row, FormulaExpertArgument(FormulaExpertValue(*argument.defaultValue),
                                                      FormulaExpertArgument::Kind::optionalValue));
        } else if (std::vector<FormulaExpertValue> defaults = describedDefaultValues(argument, describedArgument(row));
                   !defaults.empty()) {
            setRowArgument(
                row, FormulaExpertArgument(std::move(defaults.front()), FormulaExpertArgument::Kind::defaultValue));
        }
    }
    InvalidateRect(m_list.handle(), nullptr, TRUE);
}

// Copies values by position. Surplus values are dropped and empty ones skipped, so a row for which
// none is given keeps what it shows.
void VFormulaExpertDialog::fillRowsFrom(const FormulaExpertArgumentList& arguments)
{
    for (std::size_t index = 0; index < arguments.size() && index < m_rows.size(); ++index) {
        const std::optional<FormulaExpertArgument>& argument = arguments[index];
        if (!argument)
            continue;
        const auto row = static_cast<int>(index);
        const FormulaExpertValue* value = argument->value();
        // A plain constant goes through argumentForValue() together with the argument's described
        // defaults, which settles how the row holds it; the other kinds are taken over as they
        // are.
        if (value && argument->kind() == FormulaExpertArgument::Kind::constant)
            setRowArgument(
                row, argumentForValue(*value, describedDefaultValues(*getArgumentInfo(row), describedArgument(row))));
        else
            setRowArgument(row, *argument);
    }
    InvalidateRect(m_list.handle(), nullptr, TRUE);
}

// The rows are copied with their gaps, so that the values find their places again by index.
void VFormulaExpertDialog::saveArguments(const std::wstring& key)
{
    if (!key.empty())
        m_savedArguments[key] = m_rows;
}

void VFormulaExpertDialog::restoreArguments(const std::wstring& key)
{
    if (const auto saved = m_savedArguments.find(key); saved != m_savedArguments.end())
        fillRowsFrom(saved->second);
}

// Clears the rows and puts the defaults back; a row without a default ends up empty. The open edit
// is ended first, so that its value is cleared with the others and does not come in afterwards.
void VFormulaExpertDialog::resetValues()
{
    m_values.endOpenEdit();
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row)
        if (m_rows[static_cast<std::size_t>(row)])
            setRowArgument(row, std::nullopt);
    m_argumentsChanged = true;
    m_changed = true;
    prefillEmptyRows();
}

void VFormulaExpertDialog::showMoreInfo()
{
    if (m_function)
        VCustomFunctionPropertiesDialog::showModal(*m_function, handle(), false);
    SetFocus(handle());
}

// Makes the text of the call from the rows. With validate set, a problem is shown and gives false;
// without it the result is true and text holds what could be built.
bool VFormulaExpertDialog::buildFormulaText(std::wstring& text, FormulaSyntax& syntax, bool validate)
{
    if (!m_function) {
        // A named formula needs a function, so the user is sent back to the tree. A formatting
        // formula may do without one and gets an empty text.
        if (m_formula.getKind() == FormulaKind::named && validate) {
            showMessageBox(handle(), loadString(FormulaExpertText::selectCustomFunction), {},
                           MB_OK | MB_ICONEXCLAMATION);
            SetFocus(m_tree.handle());
            return false;
        }
        text.clear();
        return true;
    }
    syntax = m_formula.getSyntax();
    FormulaExpertArgumentList arguments;
    bool optionalUsed = false;
    std::optional<StringId> error;
    for (int row = 0; row < static_cast<int>(m_rows.size()) && !error; ++row) {
        const std::optional<FormulaExpertArgument>& argument = m_rows[static_cast<std::size_t>(row)];
        // Optional values are left out of the call, and since arguments go by position nothing may
        // follow one that was left out. Take a required, b = 5 and c = 7 optional: with just a
        // given, the call has one argument; with b left and c set to 9, the 9 would land in b's
        // place, so the error is optionalValueFollowed. An empty a gives specifyRequiredArguments.
        const bool optional = argument ? argument->kind() == FormulaExpertArgument::Kind::optionalValue
                                       : getArgumentInfo(row)->defaultValue.has_value();
        if (optional)
            optionalUsed = true;
        else if (!argument || optionalUsed)
            error =
                optionalUsed ? FormulaExpertText::optionalValueFollowed : FormulaExpertText::specifyRequiredArguments;
        else
            arguments.push_back(*argument);
    }
    if (error && validate) {
        showMessageBox(handle(), loadString(*error), {}, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // After an error without validate the call carries the arguments collected before the faulty
    // row, because the loop stops there.
    text = FormulaExpertCall(*m_function, std::move(arguments)).getFormulaText(syntax);
    return true;
}

// Copies the chosen repository function into the report after asking the user. True means that the
// call can name a function of the report, which also holds when no repository function is chosen;
// without a document a repository function is refused.
bool VFormulaExpertDialog::addRepositoryFunction()
{
    if (!m_repositoryFunction || !m_document)
        return m_repositoryFunction == nullptr;
    if (showMessageBox(handle(), loadString(FormulaExpertText::addRepositoryFunction), {},
                       MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    const std::wstring name = m_repositoryFunction->getStoredName();
    // Adding changes the tree, and m_busy keeps onFunctionSelected() from replacing the rows
    // meanwhile.
    m_busy = true;
    VCustomFunctionCommands(handle(), *m_document, *m_folders, m_tree).addToReport();
    m_busy = false;
    // Success is judged by the report holding a function of that name, as addToReport() is not
    // asked for a result.
    RDCustomFunctionFieldDefinition* added = m_fields.findCustomFunction(name);
    if (!added)
        return false;
    // The report's function takes the place of the released one, so that m_function does not point
    // to an object that is gone.
    m_repositoryFunction.reset();
    m_function = added;
    if (m_workshop)
        m_workshop->refreshTree();
    return true;
}

// Stores the formula if something has changed. status is written when the result is false, with
// refused or with the failed command's status.
bool VFormulaExpertDialog::save(int& status)
{
    // This equals IDCANCEL, so queryClose(), which passes the status on, answers as if the user
    // had cancelled.
    constexpr int refused = 2;
    m_values.endOpenEdit();
    if (!m_changed)
        return true;
    std::wstring text;
    FormulaSyntax syntax = m_formula.getSyntax();
    if (!buildFormulaText(text, syntax, true)) {
        status = refused;
        return false;
    }
    const bool fromRepository = m_repositoryFunction != nullptr;
    if (fromRepository) {
        // The values wait under a key of their own while the repository's function is exchanged
        // for the report's.
        saveArguments(temporaryKey);
        if (!addRepositoryFunction()) {
            status = refused;
            return false;
        }
        // The call names the function that the report now holds.
        restoreArguments(temporaryKey);
        static_cast<void>(buildFormulaText(text, syntax, false));
    }
    if (text != m_storedText || syntax != m_storedSyntax) {
        // The formula may hold another text by now. It goes back to the stored one first, so that
        // the command starts from the state that undo should bring back.
        m_formula.setText(m_storedText, m_storedSyntax);
        // Without a document there is no command history, so the text is set directly.
        if (!m_document) {
            m_formula.setText(text, syntax);
        } else if (const Status done = m_document->doCommand(
                       std::make_unique<RDEditFormulaCommand>(*m_document, m_formula, text, syntax));
                   failed(done)) {
            static_cast<void>(showError(done, handle()));
            // m_changed is still true here, so the user's work counts as unsaved and can be saved
            // again.
            status = static_cast<int>(done);
            return false;
        }
    }
    m_changed = false;
    m_storedText = text;
    m_storedSyntax = syntax;
    // The function is now the report's own: its values are saved under its plain name and the
    // refreshed tree shows it selected. m_busy spares the rows, and a selection message that
    // arrives later finds the same function and changes nothing.
    if (fromRepository && m_function) {
        const std::wstring name = m_function->getStoredName();
        saveArguments(name);
        m_folders->refresh();
        m_busy = true;
        m_folders->selectFunction(name);
        m_busy = false;
        m_functionKey = name;
    }
    if (!m_formula.getExpertCall() && !m_formula.isCompiled())
        static_cast<void>(m_formula.compile());
    // A stored text that yields no call even after compiling cannot be shown here, so the user
    // goes on in the editor. The result is still true, because the text has been stored.
    if (!m_formula.getExpertCall() && !m_formula.getText().empty()) {
        showMessageBox(handle(), loadString(FormulaExpertText::importedFunctionError), {}, MB_OK | MB_ICONEXCLAMATION);
        switchToEditor();
        return true;
    }
    if (m_workshop)
        m_workshop->refreshTree();
    return true;
}

// Empties the value editor, the rows and their cells together, before the dialog closes or gives
// way to the editor.
void VFormulaExpertDialog::clearLists()
{
    m_values.clear();
    m_rows.clear();
    m_list.deleteAllRows();
}

// Asks about unsaved changes and answers IDCANCEL to stay open, IDYES when saved and IDNO when
// there was nothing to save or the changes were dropped. A failed save gives its status instead.
// With force the question is skipped and the formula is left as it stands.
int VFormulaExpertDialog::queryClose(bool force)
{
    // Takes the focus before m_changed is read, so that a control that acts on losing it has done
    // so by then.
    SetFocus(handle());
    if (m_changed && !force) {
        const int answer =
            showMessageBox(handle(), loadString(WorkshopText::saveChanges), {}, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return IDCANCEL;
        if (answer == IDYES) {
            int status = 0;
            if (!save(status))
                return status;
            clearLists();
            return IDYES;
        }
        // After No the formula goes back to the stored text and is compiled again, so that its
        // compiled state belongs to that text.
        m_formula.setText(m_storedText, m_storedSyntax);
        static_cast<void>(m_formula.compile());
    }
    clearLists();
    return IDNO;
}

bool VFormulaExpertDialog::handOverToEditor()
{
    // The lists are empty after the first hand-over, so building the text a second time would lose
    // the arguments.
    if (m_handedOver)
        return true;
    if (m_changed) {
        std::wstring text;
        FormulaSyntax syntax = m_formula.getSyntax();
        // Built without checks, so that an unfinished call can be completed in the editor. For a
        // repository function the text is built again below, once the report holds the function.
        static_cast<void>(buildFormulaText(text, syntax, false));
        if (m_repositoryFunction) {
            if (!addRepositoryFunction())
                return false;
            static_cast<void>(buildFormulaText(text, syntax, false));
        }
        // The text goes into the formula directly; unlike save(), this adds no command to the
        // document's history.
        m_formula.setText(text, syntax);
    }
    clearLists();
    m_handedOver = true;
    return true;
}

void VFormulaExpertDialog::switchToEditor()
{
    // The pane replaces this dialog, so the switch waits until the dialog's own work is done.
    if (handOverToEditor() && m_workshop)
        PostMessageW(m_workshop->handle(), WM_COMMAND, MAKEWPARAM(workshopUseExpertCommand, 0), 0);
}

void VFormulaExpertDialog::onCancel()
{
    // Inside a workshop the whole frame is asked to close; standing alone, the dialog ends without
    // a question about changes.
    if (m_workshop) {
        m_workshop->close();
        return;
    }
    clearLists();
    endDialog(IDCANCEL);
}

// The rows, as the Value cells' editor sees them

const FLCustomFunctionArgument* VFormulaExpertDialog::argumentOf(int row) const
{
    // A row past the end gives null, as after clearLists() has emptied the rows.
    return row < static_cast<int>(m_rows.size()) ? getArgumentInfo(row) : nullptr;
}

const std::optional<FormulaExpertArgument>& VFormulaExpertDialog::currentArgument(int row) const
{
    // The row must exist; argumentOf() is the one that tests the upper bound.
    return m_rows[static_cast<std::size_t>(row)];
}

// Takes the value that the user has chosen. Both flags are set: the formula needs saving, and the
// rows are worth keeping when another function is selected.
void VFormulaExpertDialog::takeArgument(int row, FormulaExpertArgument argument)
{
    setRowArgument(row, std::move(argument));
    m_argumentsChanged = true;
    m_changed = true;
    InvalidateRect(m_list.handle(), nullptr, TRUE);
}

bool VFormulaExpertDialog::preTranslateMessage(MSG& message)
{
    // While a value is being edited the keys belong to the editor, so the workshop's F6 and
    // accelerators are tried when it is not shown.
    if (!m_values.isShown() && message.message == WM_KEYDOWN && m_workshop) {
        if (message.wParam == VK_F6) {
            m_workshop->focusTree();
            return true;
        }
        if (m_workshop->translateAccelerator(message))
            return true;
    }
    return CSResizeDialog::preTranslateMessage(message);
}

bool VFormulaExpertDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        if (id == formulaExpertSummaryEdit || id == formulaExpertReturnTypeEdit) {
            SetBkColor(reinterpret_cast<HDC>(wParam), shadeColour());
            result = reinterpret_cast<LRESULT>(m_tint.get());
            return true;
        }
        break;
    }
    // The editor lies over a cell whose place changes with the size, so the edit is ended.
    case WM_SIZE: m_values.endOpenEdit(); break;
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.idFrom != formulaExpertArgumentList)
            break;
        // The structure fits the two label-edit notifications handled here, so its fields are read
        // after the code has been compared.
        const auto& info = *reinterpret_cast<const NMLVDISPINFOW*>(lParam);
        if (header.code == LVN_BEGINLABELEDITW && info.item.iSubItem == valueColumn) {
            if (!m_readOnly)
                m_values.begin(info.item.iItem);
        } else if (header.code == LVN_ENDLABELEDITW) {
            // The text is taken by the length that comes in cchTextMax and not up to a terminating
            // zero; the row comes in lParam.
            m_values.end(static_cast<int>(info.item.lParam),
                         std::wstring(info.item.pszText, static_cast<std::size_t>(info.item.cchTextMax)));
        } else {
            break;
        }
        result = 0;
        return true;
    }
    case WM_PARENTNOTIFY:
        // A click on Cancel while a value is being chosen does not keep the choice.
        if (LOWORD(wParam) == WM_LBUTTONDOWN) {
            // The coordinates are signed 16-bit values; the casts keep a negative one negative, so
            // that 0xFFFE becomes -2 and not 65534.
            const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (GetDlgCtrlID(ChildWindowFromPoint(handle(), at)) == IDCANCEL)
                m_values.abandon();
        }
        break;
    case WM_ACTIVATEAPP:
        // When the user goes to another application, a choice still in progress is dropped rather
        // than kept.
        if (!wParam)
            m_values.abandon();
        break;
    // Reports the help request as handled, so it does not reach the base class.
    case WM_HELP: result = TRUE; return true;
    default:
        // The repositories and their functions are listed as their folders first open.
        if (message == code(TreeMessage::itemExpanding) && static_cast<int>(wParam) == formulaExpertFunctionTree) {
            const auto item = reinterpret_cast<HTREEITEM>(lParam);
            // A folder that already has items is not expanded again, which would list its contents
            // twice.
            if (m_folders && item && !m_tree.hasChildItems(item))
                m_folders->expand(item);
            result = 0;
            return true;
        }
        // This message is posted by the tree, so it can arrive after selectFunction() has filled
        // the rows; onFunctionSelected() recognises the same function.
        if (message == code(TreeMessage::selChanged) && static_cast<int>(wParam) == formulaExpertFunctionTree) {
            onFunctionSelected();
            result = 0;
            return true;
        }
        break;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == formulaExpertResetButton) {
            resetValues();
            return true;
        }
        if (LOWORD(wParam) == formulaExpertMoreInfoButton) {
            showMoreInfo();
            return true;
        }
    }
    return CSResizeDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
