// What the formula workshop does with its tree's items: it holds one node handler a category and hands them the
// tree's commands (New, Rename, Delete, the New drop-down), its label edits, its context menu and its drags, deciding
// which handler speaks for a selection and what a selection of several folders allows. It is the workshop that the
// handlers and the custom-function commands talk to.
//
// The frame owns it, makes it once its tree exists, and asks it first about these commands:
//
//     m_treeCommands = std::make_unique<VWorkshopTreeCommands>(*this);
//     if (const int state = m_treeCommands->commandState(command, checked); state >= 0) return state;
//     if (m_treeCommands->runCommand(command)) return true;
#pragma once

#include "ui/workshop-tree/VWorkshopHandlerHost.h"
#include "ui/workshop-tree/VWorkshopNodeHandler.h"
#include "ui/workshop/VCustomFunctionWorkshop.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr::ui {

class VFormulaWorkshopFrame;

class VWorkshopTreeCommands final : public VWorkshopHandlerHost, public VCustomFunctionWorkshop
{
public:
    explicit VWorkshopTreeCommands(VFormulaWorkshopFrame& frame);
    ~VWorkshopTreeCommands();

    /// The command's state: 1 enabled, 0 disabled, -1 when the tree has no say.
    int commandState(UINT command, bool& checked) const;
    /// True when the command was the tree's; `fromNewButton` for the General toolbar's New.
    bool runCommand(UINT command, bool fromNewButton = false);
    /// The answers to the tree's notices of a label edit: nonzero refuses the beginning, or accepts the end.
    LRESULT beginLabelEdit(HTREEITEM item);
    LRESULT endLabelEdit(HTREEITEM item, const std::optional<std::wstring>& text);
    bool isEditingLabel() const { return m_editingLabel; }
    /// With the property display on, shows the properties of an item that has them; false when it has none.
    bool showItemProperties(HTREEITEM item);
    void showContextMenu(POINT at);
    /// Fills an empty popup menu with the selection's entries, each enabled as the tree's rules say for a menu; false
    /// when the selection has no menu.
    bool fillContextMenu(HMENU menu);
    void beginDrag(HTREEITEM item);
    /// The drag in progress follows the mouse and ends with the button's release; false when there is none.
    bool onDragMessage(UINT message, LPARAM lParam);

    // VWorkshopHandlerHost
    HWND window() const override;
    bool showsProperties() const override { return m_propertyDisplay; }
    bool isEditorReadOnly() const override;
    bool editorShowsExpert() const override;
    RDFieldDefinition* editorFormula() const override;
    bool closeEditor(EditorCloseReason reason) override;
    void afterTreeChange() override;
    void refreshCategory(WorkshopCategory category, const std::vector<std::wstring>& path) override;
    void setEditorStart(WorkshopEditorStart start) override;
    void focusEditorOnNextSelection() override;
    void updateCaption() override;
    VCustomFunctionWorkshop* customFunctionWorkshop() override { return this; }
    bool chooseNewFormattingProperty(CSObject& owner, const std::vector<std::wstring>& existing,
                                     FormatPropertyId& property, bool& expert) override;

    // VCustomFunctionWorkshop
    bool closeEditor(bool ask) override;
    bool mayRenameOpenFunction() override;
    bool mayExportOpenFunction() override;
    void rereadFunctionName() override;
    void lockOpenFunctionAsConnected() override;
    void unlockOpenFunction() override;
    void showInWorkshop(RDCustomFunctionFieldDefinition& function) override;
    void showInWorkshop(std::unique_ptr<RDCustomFunctionFieldDefinition> repositoryFunction) override;
    void selectPath(std::wstring_view root, std::wstring_view name) override;
    void refreshReportFunctions() override;
    void refreshRepositoryFunctions() override;

private:
    std::vector<HTREEITEM> selection() const;
    VWorkshopNodeHandler* handlerOf(HTREEITEM item) const;
    VWorkshopNodeHandler* handlerOf(WorkshopCategory category) const;
    /// The handler of every selected item, or null for a mixed selection or none.
    VWorkshopNodeHandler* commonHandler(const std::vector<HTREEITEM>& items) const;
    bool treeHasFocus() const;
    /// Deletes the items of several folders as one "Delete" step of the history.
    void deleteMixed(const std::vector<HTREEITEM>& items);
    void refreshAll();
    bool hasPropertiesView(HTREEITEM item) const;
    void togglePropertyDisplay();
    /// Opens every selected item and all the branches below it, then shows the first.
    void expandSelection();
    /// Leaves the objects without formatting formulas out of their folder, or brings them back.
    void toggleFormattingOnly();

    VFormulaWorkshopFrame& m_frame;
    WorkshopHandlerContext m_context;
    std::array<std::unique_ptr<VWorkshopNodeHandler>, static_cast<std::size_t>(WorkshopCategory::none)> m_handlers;
    bool m_editingLabel = false;
    bool m_propertyDisplay = false;
    bool m_formattingOnly = false;
    /// While a context menu's entries are enabled: New is then the selection's to decide.
    bool m_updatingMenu = false;
    HTREEITEM m_dragged = nullptr;
};

} // namespace zentyr::ui
