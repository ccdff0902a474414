// The Formula Expert: writes a formula that is one call of a custom function of the report, without typing. The user
// picks the function in a tree, reads its summary and return type, and sets each argument in the list, to a field, one
// of the function's default values, its optional value or a constant. Saving writes the call's text into the formula
// as one "Edit Formula" command of the report's history; a formula that already is such a call opens with its
// function selected and its arguments filled in.
//
// The workshop's editor pane makes it, as a child dialog over its area, for one plain formula, and owns it:
//
//     VFormulaExpertDialog expert(formula, fields, pane, workshop);
//     expert.setReadOnly(readOnly);
//     expert.create(pane);
//     if (expert.save(status)) ...                    // the workshop saves
//     expert.queryClose(false);                        // IDCANCEL keeps it open
//
// Values chosen for a function are kept while the expert is open, so that going to another function and back finds
// them again.
#pragma once

#include "fields/RDFormulaFieldDefinition.h"
#include "formula/FormulaKind.h"
#include "formula/text/FormulaExpertCall.h"
#include "framework/Handles.h"
#include "ui/controls/tree/CSTreeCtrl.h"
#include "ui/dialogs/CSResizeDialog.h"
#include "ui/formula-expert/FormulaExpertValueEditor.h"
#include "ui/window/ImageListHandle.h"
#include "ui/workshop-tree/cells/VCellListCtrl.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {
class FLCustomFunctionRepository;
class RDCustomFunctionFieldDefinition;
class RDFieldManager;
class RDReportDocument;
} // namespace zentyr

namespace zentyr::ui {

class VCustomFunctionFolders;
class VFormulaWorkshopFrame;

class VFormulaExpertDialog final : public CSResizeDialog, private FormulaExpertValueEditor::Rows
{
public:
    enum Column : int { nameColumn, typeColumn, descriptionColumn, valueColumn };

    /// `workshop` is null outside the workshop; the expert then keeps to itself.
    VFormulaExpertDialog(RDFormulaFieldDefinition& formula, RDFieldManager& fields, HWND parent,
                         VFormulaWorkshopFrame* workshop, FLCustomFunctionRepository* repository = nullptr);
    ~VFormulaExpertDialog() override;

    /// Whether the expert can show the formula: an empty one, or one call of a function that it offers.
    static bool canUseFormulaExpert(RDFormulaFieldDefinition* formula);

    /// Moves the dialog to the rectangle, never below its smallest size.
    void setPanePosition(const RECT& area);
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    /// The text that the formula had before the text editor changed it, and whether the editor had changes, when the
    /// formula comes over from the text editor.
    void takeStoredState(std::wstring text, FormulaSyntax syntax, bool changed);
    const std::wstring& storedText() const { return m_storedText; }
    FormulaSyntax storedSyntax() const { return m_storedSyntax; }
    bool isChanged() const { return m_changed; }

    /// Writes the call into the formula; with a failure `status` is 2 or the failed command's.
    bool save(int& status);
    /// IDCANCEL keeps the expert open; IDNO gives the formula back its stored text; IDYES saved.
    int queryClose(bool force);
    /// Hands the formula to the text editor with the call's text, unsaved.
    void switchToEditor();
    /// Writes the call's text into the formula without a command, for the text editor to show; false when the user
    /// refused to add the repository's function to the report.
    bool handOverToEditor();

    const RDCustomFunctionFieldDefinition* getCurrentFunction() const { return m_function; }
    /// The argument list, whose cells the control draws itself.
    const VCellListCtrl& arguments() const { return m_list; }
    const FLCustomFunctionArgument* getArgumentInfo(int index) const;
    /// The call of the function with the rows' arguments; with `validate` a missing argument is refused with its
    /// message.
    bool buildFormulaText(std::wstring& text, FormulaSyntax& syntax, bool validate);

protected:
    BOOL onInitDialog() override;
    void onCancel() override;
    bool preTranslateMessage(MSG& message) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    /// The argument of a row, or none while the user has not set it.
    using RowArguments = std::vector<std::optional<FormulaExpertArgument>>;

    void fillFieldList();
    bool selectFunction(const std::wstring& name);
    void onFunctionSelected();
    void fillRows(RDCustomFunctionFieldDefinition* function);
    void prefillEmptyRows();
    void setRowArgument(int row, std::optional<FormulaExpertArgument> argument);
    void fillRowsFrom(const FormulaExpertArgumentList& arguments);
    void saveArguments(const std::wstring& key);
    void restoreArguments(const std::wstring& key);
    void resetValues();
    void showMoreInfo();
    bool addRepositoryFunction();
    void clearLists();

    // The rows, for the Value cells' editor
    const FLCustomFunctionArgument* argumentOf(int row) const override;
    const RDCustomFunctionArgumentInfo* describedArgument(int row) const override;
    const std::optional<FormulaExpertArgument>& currentArgument(int row) const override;
    void takeArgument(int row, FormulaExpertArgument argument) override;

    HWND item(int id) const { return GetDlgItem(handle(), id); }

    RDFormulaFieldDefinition& m_formula;
    RDFieldManager& m_fields;
    RDReportDocument* m_document;
    VFormulaWorkshopFrame* m_workshop;
    FLCustomFunctionRepository* m_repositoryAccess;
    std::unique_ptr<FLCustomFunctionRepository> m_ownRepository;

    bool m_changed = false;
    bool m_firstLoad = true;
    bool m_busy = false;
    bool m_readOnly = false;
    bool m_argumentsChanged = false;
    bool m_handedOver = false;

    CSTreeCtrl m_tree;
    std::unique_ptr<VCustomFunctionFolders> m_folders;
    VCellListCtrl m_list{4};
    FormulaExpertValueEditor m_values{*this, m_fields, m_formula};
    ImageListHandle m_fieldImages;
    BrushHandle m_tint;

    std::map<std::wstring, RowArguments> m_savedArguments;
    RDCustomFunctionFieldDefinition* m_function = nullptr;
    std::unique_ptr<RDCustomFunctionFieldDefinition> m_repositoryFunction;
    std::wstring m_functionKey;
    RowArguments m_rows;

    std::wstring m_storedText;
    FormulaSyntax m_storedSyntax;
};

} // namespace zentyr::ui
