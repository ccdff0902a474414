// The right-hand side of the formula workshop: shows one editor of the object selected in the tree, or nothing. It
// chooses the editor that an object gets, keeps the object held while it is shown, and asks the editor whether it may
// close (which may ask to save) before another object is shown.
//
//     VWorkshopEditorPane pane(document, &workshop);
//     pane.create(workshop.handle(), rect);
//     pane.open(formula, true, false);      // the formula's text editor
//     if (failed(pane.close(false))) ...    // Status::userCancelled: the editor kept its changes open
//
// The workshop owns the pane, and the pane its editor.
#pragma once

#include "fields/FieldRef.h"
#include "support/Status.h"
#include "support/errors/CSErrorInfo.h"
#include "ui/window/Window.h"

#include <memory>

namespace zentyr {
class RDCustomFunctionFieldDefinition;
class RDFieldDefinition;
class RDFormulaFieldDefinition;
class RDReportDocument;
} // namespace zentyr

namespace zentyr::ui {

class Dialog;
class VCustomFunctionPropertiesDialog;
class VEditorFrame;
class VFormulaExpertDialog;
class VFormulaWorkshopFrame;

/// What the pane shows.
enum class PaneMode : std::int16_t {
    formulaEditor = 0,
    customFunctionEditor = 1,
    formulaExpert = 2,
    customFunctionProperties = 3,
    sqlExpressionEditor = 4,
};

class VWorkshopEditorPane final : public Window
{
public:
    VWorkshopEditorPane(RDReportDocument& document, VFormulaWorkshopFrame* workshop);
    ~VWorkshopEditorPane() override;

    Status create(HWND parent, const RECT& rect, int id);

    /// Shows the field in its editor; false when one is shown already, or the field has none. A copy read from a
    /// repository is the pane's to delete when the view closes.
    bool open(RDFieldDefinition* field, bool reportOwned, bool readOnly,
              std::unique_ptr<RDCustomFunctionFieldDefinition> copy = nullptr);
    /// Shows the custom function's properties in the pane, editable or not; a copy read from a repository is the
    /// pane's to delete when the view closes.
    bool showProperties(RDCustomFunctionFieldDefinition& function, bool editable,
                        std::unique_ptr<RDCustomFunctionFieldDefinition> copy = nullptr);
    /// Closes the editor (after its question, unless `noQuestion`): Status::userCancelled when it refused.
    Status close(bool noQuestion);
    /// Saves the editor's text; true with nothing shown.
    bool save();
    /// Between the text editor and the formula expert, carrying the text over unsaved.
    bool switchExpertEditor();
    /// A plain formula is shown, which may go between the text editor and the formula expert.
    bool canSwitchExpertEditor() const;

    void showErrorRecord(const CSErrorRef& error);

    // Before an action on the custom function shown: true to go on.

    /// A changed custom function is saved first, when the user agrees.
    bool confirmExport();
    /// The same before a rename, only for a changed function in the Basic syntax, whose text holds its name.
    bool confirmRename();
    /// Makes the custom function's editor read-only or editable.
    void setViewReadOnly(bool readOnly);
    void setSelection(std::int32_t start, std::int32_t end);
    bool isReadOnly() const;
    bool isEmpty() const { return !m_view && !m_expert && !m_properties; }
    bool showsEditor() const { return m_view || m_expert; }
    bool showsProperties() const { return m_properties != nullptr; }
    VCustomFunctionPropertiesDialog* properties() const { return m_properties.get(); }
    bool showsExpert() const { return m_expert != nullptr; }
    VFormulaExpertDialog* expert() const { return m_expert.get(); }
    void focusView() const;
    VEditorFrame* editor() const { return m_view.get(); }
    RDFieldDefinition* shownObject() const { return m_object.get(); }
    PaneMode mode() const { return m_mode; }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool openExpert(RDFormulaFieldDefinition& formula, bool readOnly);
    /// Makes the dialog of a view, the expert or the properties, in the pane's place; false when it could not be made.
    bool createDialogView(Dialog& view, RDFieldDefinition& object);
    void layOut() const;
    void showPlaceholder();

    RDReportDocument& m_document;
    VFormulaWorkshopFrame* m_workshop;
    PaneMode m_mode = PaneMode::formulaEditor;
    std::unique_ptr<VEditorFrame> m_view;
    std::unique_ptr<VFormulaExpertDialog> m_expert;
    std::unique_ptr<VCustomFunctionPropertiesDialog> m_properties;
    std::unique_ptr<RDFieldDefinition> m_discarded;
    FieldRef<RDFieldDefinition> m_object{nullptr, FieldCount::hold};
    HWND m_placeholder = nullptr;
};

} // namespace zentyr::ui
