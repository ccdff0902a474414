// Shows and edits what the author says about a custom function of the report: its summary, category, author, help
// text, whether it is offered in the experts, and each argument's description and default values. Its name, return
// type, repository and the arguments' names and types are shown only. A function tied to the repository is shown
// read-only, whatever the caller asks.
//
// The formula expert shows it read-only for a function of the report, whose change would be a command of the
// report's history; the extraction of a function from a formula shows it for the function that it is about to make,
// whose properties are then written straight into that copy.
//
// In the workshop the editor pane shows it in its place, without OK and Cancel, and saves it when the workshop saves.
//
//     if (VCustomFunctionPropertiesDialog::showModal(function, parent, false)) ...
//     VCustomFunctionPropertiesDialog::showForExtraction(copy, extraction.arguments(), resultType, parent, true,
//     fields);
#pragma once

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "formula/FLCustomFunctionSignature.h"
#include "formula/text/FLCustomFunctionExtractor.h"
#include "formula/text/FormulaExpertValue.h"
#include "framework/Handles.h"
#include "ui/dialogs/CSResizeDialog.h"
#include "ui/dialogs/ControlBindings.h"
#include "ui/formula-expert/FormulaExpertIds.h"
#include "ui/formula-expert/ListCellEdit.h"

#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {
class RDFieldManager;
}

namespace zentyr::ui {

class VFormulaWorkshopFrame;

class VCustomFunctionPropertiesDialog final : public CSResizeDialog
{
public:
    enum Column : int { nameColumn, typeColumn, descriptionColumn, defaultValuesColumn };

    /// What the plain controls show; summary and help text in their shown form.
    struct Values
    {
        std::wstring name;
        std::wstring returnType;
        std::wstring author;
        std::wstring summary;
        std::wstring repository;
        bool display = true; ///< offered in the experts
    };

    /// `signature` is copied; `fields` is the function's own when null. With `useCommand` a change is one
    /// "Edit Custom Function Properties" command of the report's history, else it is written into the function.
    VCustomFunctionPropertiesDialog(RDCustomFunctionFieldDefinition* function,
                                    const FLCustomFunctionSignature* signature, HWND parent, bool editable,
                                    RDFieldManager* fields, bool useCommand, VFormulaWorkshopFrame* workshop = nullptr);

    /// For a function of the report, with its signature; true when it ended with OK.
    static bool showModal(RDCustomFunctionFieldDefinition& function, HWND parent, bool editable);
    /// For a function that an extraction is about to make: its arguments are those of the extraction.
    static bool showForExtraction(RDCustomFunctionFieldDefinition& function,
                                  const std::vector<FLExtractedArgument>& arguments, FormulaType resultType,
                                  HWND parent, bool editable, RDFieldManager& fields);

    /// The properties as the dialog shows them, over what the function keeps that the dialog does not show.
    RDCustomFunctionInfo getProperties();
    bool isModified();
    /// The answer of the question, or IDYES when nothing changed or no question was asked; IDNO when applying failed.
    int saveChanges(bool prompt);

    // In the workshop's pane
    bool isEmbedded() const { return m_workshop != nullptr; }
    bool isEditable() const { return m_editable; }
    /// Moves the dialog to the rectangle, never below its smallest size.
    void setPanePosition(const RECT& area);
    /// Locked, the dialog is read-only and shows the function's repository again.
    void setLocked(bool locked);

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    void onOK() override;
    void onCancel() override;
    bool preTranslateMessage(MSG& message) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    /// The ground of each argument cell: the window's, but shaded for the default values of a dialog that only shows.
    LRESULT drawArgumentCell(NMLVCUSTOMDRAW& draw) const;

private:
    struct Row
    {
        std::wstring description;
        std::optional<FormulaExpertValue> defaultValues; ///< an array of the argument's array type
        /// The texts as the function keeps them, given back as they are until the user changes the values.
        std::vector<std::wstring> storedDefaults;
        bool defaultsChanged = false;
    };

    void setEditable();
    void fillCategories();
    void fillArguments();
    void beginCellEdit(int row, int column);
    void endCellEdit(bool keep = true);
    void editDefaultValues(int row);
    void editHelpText();
    bool applyProperties(const RDCustomFunctionInfo& info);
    HWND item(int id) const { return GetDlgItem(handle(), id); }

    RDCustomFunctionFieldDefinition* m_function;
    std::unique_ptr<FLCustomFunctionSignature> m_signature;
    bool m_editable;
    bool m_useCommand;
    VFormulaWorkshopFrame* m_workshop;
    RDFieldManager* m_fields;
    std::vector<Row> m_rows;
    ListCellEdit m_cellEdit{functionPropertiesArgumentList, functionPropertiesInPlaceEdit};
    BrushHandle m_shade;

    Values m_values;
    BoundControls<Values> m_controls;
    /// Typed in the combo box, or in the edit that stands in its place.
    std::wstring m_category;
    std::wstring m_helpText;
};

} // namespace zentyr::ui
