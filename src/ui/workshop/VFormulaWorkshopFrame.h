// The formula workshop: the one window in which the user writes and organises the report's formulas. A frame run
// modally over its owner, with the workshop tree docked on its left, its toolbars on top, and the editor pane in the
// rest, which shows the editor of the object that is selected. Only one exists at a time: `currentWorkshopFrame`.
//
//     VFormulaWorkshopFrame frame(request, document);
//     frame.run();                 // returns once the user closed the workshop
//
// The frame turns the user's commands into work: an editor in the pane takes its own commands first, then the frame's
// table. Every change the workshop makes to the report is a command of the document's history; in single-formula mode
// (a format page's formula button) only the request's formula changes, and its caller records it.
#pragma once

#include "ui/docking/CSECHostBar.h"
#include "ui/docking/CSECToolBar.h"
#include "ui/docking/DockFrame.h"
#include "ui/window/CCoolMenuManager.h"
#include "ui/workshop/VFormulaEditorRequest.h"

#include <commctrl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {
class RDReportDocument;
}

namespace zentyr::ui {

class VFormulaWorkshopTree;
class VLazyTreeCtrl;
class VWorkshopEditorPane;
class VWorkshopTreeCommands;

/// Full workshop or one formula alone.
enum class WorkshopMode : std::int16_t { full = 2, singleFormula = 3 };
/// How the first formula that the pane opens is shown.
enum class InitialEditorState : std::int16_t { automatic = 0, textEditor = 1, expert = 2 };

class VFormulaWorkshopFrame final : public DockFrame
{
public:
    VFormulaWorkshopFrame(VFormulaEditorRequest& request, RDReportDocument& document);
    ~VFormulaWorkshopFrame() override;

    /// Creates the window, runs it until it is closed and destroys it.
    void run();
    /// Closes the workshop as the user's Close does; false when the open editor refused.
    bool close();

    RDReportDocument& document() const { return m_document; }
    VFormulaEditorRequest& request() const { return m_request; }
    WorkshopMode mode() const { return m_mode; }
    bool isErrorMode() const { return m_errorMode; }
    InitialEditorState takeInitialEditorState();
    void setInitialEditorState(InitialEditorState state) { m_initialState = state; }
    VWorkshopEditorPane& pane() const { return *m_pane; }
    HWND syntaxCombo() const { return m_syntaxCombo; }
    HWND expressionToolbar() const { return m_toolbars[expressionBar].handle(); }

    void setCaptionSuffix(std::wstring suffix);
    void updateCaption();
    void focusTree() const;
    /// The report's formulas changed: the tree shows them again, and the item selected stays selected.
    void refreshTree();
    /// Refreshes the folders marked dirty and selects the path's item, which opens it in the pane.
    void refreshAndSelect(const std::vector<std::wstring>& path);
    /// Once the present message is done, the report's custom functions are listed again and the path's item is
    /// selected, the pane keeping what it shows.
    void reselectFunctionLater(std::vector<std::wstring> path);
    void focusEditorOnNextSelection() { m_focusEditorOnSelection = true; }
    /// Opens the item's object in the pane, read-only where the mode says so.
    void openItem(HTREEITEM item);
    HWND treeToolbarWindow() const { return m_toolbars[treeToolbar].handle(); }
    bool supportsSqlExpressions() const;
    /// The New drop-down, under the New button of the General toolbar.
    void showNewMenu();
    /// The tree selects the formula's item, which opens it in the pane.
    void selectFormula(RDFieldDefinition& formula);
    VFormulaWorkshopTree& treeModel() const { return *m_treeModel; }
    VLazyTreeCtrl& tree() const { return *m_tree; }
    VWorkshopTreeCommands& treeCommands() const { return *m_treeCommands; }
    /// Offers a key to the workshop's accelerators; true when one took it.
    bool translateAccelerator(MSG& message);
    /// The command's state as the frame's rules give it: -1 when the frame does not know it.
    int commandState(int command, bool& checked) const;
    bool runCommand(int command);

    bool preTranslateMessage(MSG& message) override;

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    enum ToolbarIndex { saveBar, generalBar, treeToolbar, expressionBar, toolbarCount };

    Status createWindows();
    Status createTree();
    /// The menu manager on the frame, with the pictures of the tree's commands and no shortcut texts.
    void installMenuPictures();
    void createToolbars();
    void placeToolbars();
    static int scaledToScreen(int pixels);
    void createSyntaxCombo(int width);
    void restorePlacement();
    void savePlacement() const;
    void afterCreation();
    void openRequestFormula();
    void onSelectionChanged();
    /// The items marked in the tree, and their count, which is one for a caret without marks.
    std::size_t selectedCount(std::vector<HTREEITEM>& selected) const;

    void reselectAfterRefresh();
    void updateCommandStates();
    bool hasTables() const;
    std::wstring barStateKey() const;

    VFormulaEditorRequest& m_request;
    RDReportDocument& m_document;
    std::wstring m_captionSuffix;
    std::unique_ptr<VWorkshopEditorPane> m_pane;
    std::unique_ptr<CSECHostBar> m_treeBar;
    std::unique_ptr<VFormulaWorkshopTree> m_treeModel;
    std::unique_ptr<VLazyTreeCtrl> m_tree;
    std::unique_ptr<VWorkshopTreeCommands> m_treeCommands;
    HTREEITEM m_currentItem = nullptr;
    /// How many items were selected when the selection last changed.
    std::size_t m_selectedCount = 0;
    std::vector<std::wstring> m_shownPath;
    std::vector<std::wstring> m_reselectPath;
    bool m_focusEditorOnSelection = false;
    std::array<CSECToolBar, toolbarCount> m_toolbars;
    std::array<std::unique_ptr<CSECHostBar>, toolbarCount> m_toolbarBars;
    HWND m_syntaxCombo = nullptr;
    HFONT m_comboFont = nullptr;
    WorkshopMode m_mode = WorkshopMode::full;
    InitialEditorState m_initialState = InitialEditorState::automatic;
    bool m_errorMode = false;
    CSErrorRef m_error;
    HACCEL m_accelerators = nullptr;
    /// Draws the frame's menus with the pictures of their commands.
    CCoolMenuManager m_menus;
    HWND m_lastFocus = nullptr;
    VFormulaWorkshopFrame* m_previous = nullptr;
};

/// The workshop that is open, or null.
VFormulaWorkshopFrame* currentWorkshopFrame();

} // namespace zentyr::ui
