// Makes a new custom function of the report out of one of its formulas. The user picks a plain or formatting formula
// in a tree; every field that it reads becomes an argument, named v1, v2 ... in the order of the text; the formula's
// text becomes the body, with the arguments in place of the fields. The user names the function, renames, reorders
// and describes the arguments, and may have the formula rewritten to call the new function.
//
// The analysis and both texts are the formula language's extractor's (FLCustomFunctionExtractor); this dialog shows
// them and, on OK, runs one command of the report's history: the new function, its summary and argument
// descriptions, and the rewritten formula when asked for, which undo takes back together.
//
//     if (VExtractCustomFunctionDialog::run(document, L"Net", parent)) ... // the report has the function Net
#pragma once

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "formula/text/FLCustomFunctionExtractor.h"
#include "framework/Handles.h"
#include "ui/controls/buttons/CSImageButton.h"
#include "ui/dialogs/CSResizeDialog.h"
#include "ui/dialogs/ControlBindings.h"
#include "ui/formula-expert/FormulaExpertIds.h"
#include "ui/formula-expert/ListCellEdit.h"
#include "ui/formula-expert/VExtractFormulaTree.h"
#include "support/errors/CSErrorInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr {
class CSCommand;
class RDFieldManager;
class RDReportDocument;
} // namespace zentyr

namespace zentyr::ui {

class VExtractCustomFunctionDialog final : public CSResizeDialog
{
public:
    /// What the plain controls show.
    struct Values
    {
        std::wstring name;
        std::wstring returnType;
        std::wstring summary;
        std::wstring formulaText;
        std::wstring reason; ///< why no function can be made of the formula
        bool modifyFormula = false;
    };

    /// The argument list's columns; only the argument's name and description can be edited.
    enum Column : int { fieldNameColumn, typeColumn, argumentNameColumn, descriptionColumn };

    VExtractCustomFunctionDialog(RDReportDocument& document, std::wstring proposedName, HWND parent);
    ~VExtractCustomFunctionDialog() override;

    /// Runs the dialog modally; true when it made a custom function.
    static bool run(RDReportDocument& document, std::wstring proposedName, HWND parent);

    /// Opens the in-place edit over a cell of the argument list, as a click on it does.
    void beginCellEdit(int row, int column);
    /// In the in-place edit, Enter keeps the text and Escape drops it; neither reaches the dialog's buttons.
    bool preTranslateMessage(MSG& message) override;

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    void onOK() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    /// The tree asks before its selection moves: false refuses.
    bool maySelect(HTREEITEM item);
    void analyse(RDFormulaFieldDefinitionBase* formula);
    void showFailure(bool failed);
    /// What stands in the way, from the error chain of the analysis.
    std::wstring reasonText() const;
    void fillArguments();
    /// Hides the in-place edit; `keep` puts its text into the cell.
    void endCellEdit(bool keep = true);
    void moveArgument(int by);
    void updateMoveButtons();
    void selectRow(int row);
    int currentRow() const;
    void enterMoreInfo();
    /// The checks of OK, each showing its refusal; false at the first.
    bool validate();
    bool apply();
    /// The summary and the argument descriptions of the dialog, over the working copy's other properties.
    RDCustomFunctionInfo infoFromDialog() const;
    std::unique_ptr<CSCommand> makeCommand(const RDCustomFunctionInfo& info);
    HWND item(int id) const { return GetDlgItem(handle(), id); }

    RDReportDocument& m_document;
    RDFieldManager& m_fields;
    VExtractFormulaTree m_formulaTree;
    /// Collects the properties that the user enters beside the dialog's own; never added to the report.
    RDCustomFunctionFieldDefinition m_workingCopy;
    std::unique_ptr<FLCustomFunctionExtractor> m_extraction;
    RDFormulaFieldDefinitionBase* m_formula = nullptr; ///< the extraction's
    bool m_checkFailed = false;
    CSErrorRef m_obstacles;
    std::vector<std::wstring> m_descriptions; ///< one for each argument, in the extraction's order
    bool m_argumentsEdited = false;
    ListCellEdit m_cellEdit{extractArgumentList, extractInPlaceEdit};
    CSImageButton m_moveUp;
    CSImageButton m_moveDown;

    Values m_values;
    BoundControls<Values> m_controls;
    BrushHandle m_shade;
};

} // namespace zentyr::ui
