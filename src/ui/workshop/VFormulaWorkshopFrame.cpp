/*
 * Runs the workshop's frame from creation to close and lets the tree's selection decide what the
 * editor pane shows. run creates the windows and enters the modal loop, where a message posted
 * during creation opens the request's formula. Selection changes then go through
 * onSelectionChanged to openItem, while commands are offered to the editor, then to the tree's
 * commands, and last to the frame. m_currentItem, m_selectedCount and m_shownPath together record
 * what is shown and have to change together. Refreshes of the tree are posted, and find their item
 * again by its path.
 */
#include "ui/workshop/VFormulaWorkshopFrame.h"

#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "framework/ResourceStrings.h"
#include "model/ViewHint.h"
#include "support/errors/ErrorChain.h"
#include "support/options/FormulaWorkshopOptions.h"
#include "support/system/Profile.h"
#include "support/user/MessageBoxes.h"
#include "formula/FormulaKind.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/window/MessageLoop.h"
#include "ui/workshop-tree/VCustomFunctionNodeHandler.h"
#include "ui/workshop-tree/VCustomFunctionsFolder.h"
#include "ui/workshop-tree/VFormulaWorkshopTree.h"
#include "ui/workshop-tree/VWorkshopNodeHandler.h"
#include "ui/workshop/VEditorFrame.h"
#include "ui/workshop/VWorkshopEditorPane.h"
#include "ui/workshop/VWorkshopTreeCommands.h"
#include "ui/workshop/WorkshopIds.h"
#include "ui/workshop/WorkshopMessages.h"

#include <commctrl.h>

#include <span>

namespace zentyr::ui {
namespace {

// The workshop made last. A new frame keeps the earlier one in m_previous, so that run can replace
// it, and the destructor clears this pointer only while it still names the frame being destroyed:
// an older frame that goes later does not hide a newer one.
VFormulaWorkshopFrame* openFrame = nullptr;

/// Private messages: after creation, show the request's error, and to the editor when the frame moved.
constexpr UINT afterCreationMessage = 1588;
constexpr UINT showErrorMessage = 1589;
constexpr UINT reselectMessage = 1590;
constexpr UINT workshopMovedMessage = 1591;

constexpr SIZE defaultSize{650, 500};
/// The size of each picture of the menus' commands.
constexpr SIZE menuPictureSize{16, 15};
/// A frame run like a dialog: a caption with its menu, a sizing border and the maximize box, but no minimize box.
constexpr DWORD dialogFrameStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
constexpr SIZE unplacedSize{800, 600};
constexpr SIZE minimumSize{300, 200};
constexpr int treeBarWidth = 150;
// The tree's bar is first added 150 wide by createTree; restorePlacement adds it again with this
// width when no placement was saved.
constexpr int unplacedTreeBarWidth = 200;
/// The least that a toolbar's bar takes below its gripper.
constexpr int toolbarButtonsHeight = 26;
constexpr int syntaxComboWidth = 124;
// Win32 takes the height given to a drop-down box as that of the box and its open list together,
// so this is not the height of the closed box.
constexpr int syntaxComboDropHeight = 300;

struct ToolbarRow
{
    StringId title;
    UINT id;
    // Command ids in the order of the buttons. A 0 is no command and is skipped where texts and
    // states are set; workshopSyntaxCombo only keeps a place for the syntax box. The span refers
    // to the constant arrays below and copies nothing.
    std::span<const UINT> buttons;
    /// Buttons that show their text beside their image.
    bool withText;
};

constexpr UINT saveButtons[] = {workshopSaveAndCloseCommand, workshopSaveCommand};
constexpr UINT generalButtons[] = {
    workshopNewCommand,       0, workshopShowTreeCommand, 0, workshopPropertyDisplayCommand, 0,
    workshopUseExpertCommand, 0, workshopHelpCommand};
constexpr UINT treeButtons[] = {workshopRenameCommand, workshopDeleteCommand, 0, workshopExpandNodeCommand,
                                workshopFormattingOnlyCommand};
constexpr UINT expressionButtons[] = {editorCheckCommand,
                                      0,
                                      editorUndoCommand,
                                      editorRedoCommand,
                                      0,
                                      editorBrowseDataCommand,
                                      editorFindCommand,
                                      0,
                                      editorToggleBookmarkCommand,
                                      editorNextBookmarkCommand,
                                      editorPreviousBookmarkCommand,
                                      editorClearBookmarksCommand,
                                      0,
                                      editorSortTreesCommand,
                                      0,
                                      editorFieldTreeCommand,
                                      editorFunctionTreeCommand,
                                      editorOperatorTreeCommand,
                                      0,
                                      workshopSyntaxCombo,
                                      0,
                                      editorCommentCommand};

// The rows stand in the order of the indexes saveBar, generalBar and expressionBar, which
// m_toolbars and m_toolbarBars share. Moving a row without its index would, for example, give the
// New drop-down to another toolbar.
constexpr ToolbarRow toolbarRows[] = {
    {WorkshopText::saveToolbar, workshopSaveToolbarId, saveButtons, true},
    {WorkshopText::generalToolbar, workshopGeneralToolbarId, generalButtons, false},
    {WorkshopText::workshopTreeToolbar, workshopTreeToolbarId, treeButtons, false},
    {WorkshopText::expressionEditorToolbar, workshopExpressionToolbarId, expressionButtons, false},
};

/// The commands whose buttons show checked while they are on.
constexpr UINT checkCommands[] = {
    workshopShowTreeCommand, workshopPropertyDisplayCommand, workshopFormattingOnlyCommand, editorSortTreesCommand,
    editorFieldTreeCommand,  editorFunctionTreeCommand,      editorOperatorTreeCommand,     editorCommentCommand};

/// The entries of the New drop-down; each kind's own new item comes with its folder's handler.
constexpr UINT newMenuEntries[] = {workshopNewFormulaCommand,           workshopNewCustomFunctionCommand,
                                   workshopNewFormattingFormulaCommand, workshopNewSqlExpressionCommand,
                                   workshopRecordSelectionCommand,      workshopGroupSelectionCommand};

/// The part of a command's string before its line break: what its button shows.
std::wstring buttonText(UINT command)
{
    // The command's id is also the id of its string. A string "Save\nSaves the formula" has its
    // break at 4 and gives "Save"; one without a break is kept whole.
    std::wstring text = loadString(command);
    if (const std::size_t end = text.find(L'\n'); end != std::wstring::npos)
        text.resize(end);
    return text;
}

// Decides which editor the request's formula opens in. The request's preference for the expert
// counts only for a new named formula and for formatting, running-total condition and group name
// formulas. Alert formulas and SQL expressions take the text editor whatever was asked, and the
// rest, like a request without a formula, is left to the automatic choice.
InitialEditorState initialState(const VFormulaEditorRequest& request)
{
    if (!request.formula)
        return InitialEditorState::automatic;
    const InitialEditorState chosen =
        request.preferExpert ? InitialEditorState::expert : InitialEditorState::textEditor;
    switch (request.formula->getFieldKind()) {
    case FieldKind::formula:
        switch (static_cast<RDFormulaFieldDefinition*>(request.formula)->getKind()) {
        case FormulaKind::named: return request.isNew ? chosen : InitialEditorState::automatic;
        case FormulaKind::formatting:
        case FormulaKind::runningTotalCondition:
        case FormulaKind::groupName: return chosen;
        case FormulaKind::alertCondition:
        case FormulaKind::alertMessage: return InitialEditorState::textEditor;
        default: return InitialEditorState::automatic;
        }
    case FieldKind::sqlExpression: return InitialEditorState::textEditor;
    default: return InitialEditorState::automatic;
    }
}

/// The objects whose item's text follows the editor's title in the caption.
bool namesItsItem(const RDFieldDefinition& shown)
{
    switch (shown.getFieldKind()) {
    case FieldKind::sqlExpression:
    case FieldKind::customFunction: return true;
    case FieldKind::formula: {
        const FormulaKind kind = static_cast<const RDFormulaFieldDefinition&>(shown).getKind();
        return kind == FormulaKind::named || kind == FormulaKind::formatting;
    }
    default: return false;
    }
}

} // namespace

VFormulaWorkshopFrame* currentWorkshopFrame()
{
    return openFrame;
}

VFormulaWorkshopFrame::VFormulaWorkshopFrame(VFormulaEditorRequest& request, RDReportDocument& document)
    : m_request(request), m_document(document), m_previous(openFrame)
{
    openFrame = this;
    m_initialState = initialState(request);
    m_errorMode = request.errorInfo != nullptr;
    // An error to show outranks single-formula mode: the workshop then opens in full mode, and
    // openItem makes whatever lies outside the error folder read-only instead.
    m_mode = request.singleFormula && !m_errorMode ? WorkshopMode::singleFormula : WorkshopMode::full;
    m_error = request.errorInfo;
}

VFormulaWorkshopFrame::~VFormulaWorkshopFrame()
{
    // The order matters. The tree control was built on a reference to the model, so it goes before
    // the model, and both go before the frame's window. The font is deleted after the window, when
    // no control can still be drawing with it.
    m_pane.reset();
    m_tree.reset();
    m_treeModel.reset();
    if (m_accelerators)
        DestroyAcceleratorTable(m_accelerators);
    destroyWindow();
    if (m_comboFont)
        DeleteObject(m_comboFont);
    if (openFrame == this)
        openFrame = nullptr;
}

InitialEditorState VFormulaWorkshopFrame::takeInitialEditorState()
{
    // Hands out the request's choice once: the exchange leaves automatic behind, so that items
    // opened later do not follow the request.
    return std::exchange(m_initialState, InitialEditorState::automatic);
}

void VFormulaWorkshopFrame::run()
{
    // A workshop opened from a dialog of the workshop replaces it.
    if (m_previous && m_previous != this && m_previous->handle()) {
        static_cast<void>(m_previous->pane().close(false));
        if (m_previous->mode() != WorkshopMode::singleFormula)
            m_previous->document().updateViews(ViewHint::workshopClosed);
        // Ending its modal loop lets the earlier frame's own run return.
        m_previous->endModal();
        m_previous->destroyWindow();
    }
    HWND owner = m_request.parentWindow;
    if (failed(createWindows())) {
        // createWindows can fail after the frame's window was made, for instance when the tree or
        // the pane cannot be created, so the window is taken down before leaving.
        destroyWindow();
        return;
    }
    runModal(owner);
    destroyWindow();
}

Status VFormulaWorkshopFrame::createWindows()
{
    HWND owner = m_request.parentWindow;
    RECT rect{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT + defaultSize.cx, CW_USEDEFAULT + defaultSize.cy};
    RETURN_IF_ERROR(create(dialogFrameStyle, rect, owner, loadString(WorkshopText::workshopCaption)));
    SendMessageW(handle(), WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(LoadIconW(thisModule(), MAKEINTRESOURCEW(2))));
    if (const Status made = createTree(); failed(made)) {
        static_cast<void>(showError(made, owner));
        return made;
    }
    createToolbars();
    // The pane is made before the tree's commands and before the placement is restored. Messages
    // that arrive earlier find m_pane null, which is why many handlers test it.
    m_pane = std::make_unique<VWorkshopEditorPane>(m_document, this);
    RECT client{};
    GetClientRect(handle(), &client);
    RETURN_IF_ERROR(m_pane->create(handle(), client, workshopPaneId));
    m_treeCommands = std::make_unique<VWorkshopTreeCommands>(*this);
    setView(m_pane->handle());
    // Comes before loadBarState: the first placement may add the tree's bar again with its default
    // width, and a saved bar state has to have the last word over that.
    restorePlacement();
    m_accelerators = LoadAcceleratorsW(thisModule(), MAKEINTRESOURCEW(workshopAccelerators));
    installMenuPictures();
    loadBarState(HKEY_CURRENT_USER, barStateKey());
    updateCaption();
    focusTree();
    // Posted rather than called, so that the request's formula is opened from the message loop,
    // after the windows are complete and this method has returned.
    PostMessageW(handle(), afterCreationMessage, 0, 0);
    return Status::ok;
}

void VFormulaWorkshopFrame::installMenuPictures()
{
    static constexpr unsigned pictured[] = {WorkshopCommand::togglePropertyDisplay,
                                            CustomFunctionCommand::addToRepository, CustomFunctionCommand::addToReport};
    // The function reads m_accelerators at the time it is called, so the menus get the table that
    // the frame holds then.
    m_menus.install(handle(), [this] { return m_accelerators; });
    m_menus.setShortcutMode(ShortcutMode::none);
    m_menus.addImages(workshopMenuPicture, menuPictureSize.cx, menuPictureSize.cy, pictured);
}

Status VFormulaWorkshopFrame::createTree()
{
    m_treeBar = std::make_unique<CSECHostBar>(handle(), workshopTreeBarId, nullptr);
    if (!m_treeBar->createBar(loadString(WorkshopText::workshopTree)))
        return reportError(Status::memoryFull);
    constexpr DWORD treeStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                TVS_EDITLABELS | TVS_SHOWSELALWAYS;
    m_treeModel = std::make_unique<VFormulaWorkshopTree>(m_document, m_request);
    m_tree = std::make_unique<VLazyTreeCtrl>(*m_treeModel);
    if (failed(m_tree->create(treeStyle, {0, 0, 0, 0}, m_treeBar->handle(), workshopTreeId, true)))
        return reportError(Status::noSystemResources);
    m_treeBar->setHostedWindow(m_tree->handle());
    addBar(*m_treeBar, {DockSide::left, 0, 1, treeBarWidth});
    return Status::ok;
}

void VFormulaWorkshopFrame::createToolbars()
{
    for (std::size_t index = 0; index < toolbarCount; ++index) {
        const ToolbarRow& row = toolbarRows[index];
        // The bar and the toolbar inside it are two windows. The bar takes the toolbar's id plus
        // 100, so toolbar ids have to leave that gap free.
        auto bar = std::make_unique<CSECHostBar>(handle(), row.id + 100, nullptr);
        if (!bar->createBar(loadString(row.title)))
            continue;
        CSECToolBar& toolbar = m_toolbars[index];
        if (failed(toolbar.create(bar->handle(), row.id, WS_CHILD | WS_VISIBLE | barGripper)) ||
            !toolbar.setButtons(row.buttons.data(), static_cast<int>(row.buttons.size()))) {
            // A toolbar that cannot be made is left out and the others go on. Its entry in
            // m_toolbarBars stays null, which placeToolbars, createSyntaxCombo and close test
            // before they use it.
            bar->destroyWindow();
            continue;
        }
        toolbar.setAutoSizeButtons();
        for (const UINT command : row.buttons) {
            if (command == 0 || command == workshopSyntaxCombo)
                continue;
            // Buttons without their pictures show the short text of their command.
            std::wstring text = buttonText(command);
            TBBUTTONINFOW info{sizeof info, TBIF_TEXT};
            info.pszText = text.data();
            SendMessageW(toolbar.handle(), TB_SETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&info));
        }
        if (index == generalBar)
            toolbar.setDropDownButton(workshopNewCommand);
        bar->setHostedWindow(toolbar.handle());
        m_toolbarBars[index] = std::move(bar);
    }
    // The syntax button's place becomes a separator as wide as the box, which lies over it: the bar is measured with
    // it.
    const int comboWidth = scaledToScreen(syntaxComboWidth);
    if (m_toolbars[expressionBar].handle()) {
        TBBUTTONINFOW info{sizeof info, TBIF_STYLE | TBIF_SIZE};
        info.fsStyle = BTNS_SEP;
        info.cx = static_cast<WORD>(comboWidth);
        SendMessageW(m_toolbars[expressionBar].handle(), TB_SETBUTTONINFOW, workshopSyntaxCombo,
                     reinterpret_cast<LPARAM>(&info));
    }
    // Has to come before the box is created: the box reads its position from the separator's
    // rectangle, and that moves if a long toolbar is wrapped into several rows.
    placeToolbars();
    createSyntaxCombo(comboWidth);
}

void VFormulaWorkshopFrame::placeToolbars()
{
    // Rows fill from the top as far as the frame is first wide; a bar longer than a row breaks into rows of buttons.
    const int rowLength =
        unplacedSize.cx - 2 * (GetSystemMetrics(SM_CXSIZEFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER));
    const int barFrame = 2 * CSECHostBar::border;
    std::int32_t row = 0;
    int used = 0;
    // The Save and General toolbars go together: neither is docked without the other.
    const bool savingBars = m_toolbarBars[saveBar] && m_toolbarBars[generalBar];
    for (std::size_t index = 0; index < toolbarCount; ++index) {
        CSECToolBar& toolbar = m_toolbars[index];
        if (!m_toolbarBars[index] || !toolbar.handle() || ((index == saveBar || index == generalBar) && !savingBars))
            continue;
        SIZE wanted{};
        SendMessageW(toolbar.handle(), TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&wanted));
        // The bar's frame is taken off the length before wrapping because it is added again just
        // below; without that a wrapped bar would be wider than the row.
        if (wanted.cx + barFrame > rowLength)
            wanted = toolbar.wrapToLength(rowLength - barFrame);
        const int length = static_cast<int>(wanted.cx) + barFrame;
        // With a row length of 784, bars of 300 and 400 share row 0 and make 700; a third of 200
        // would reach 900, so it opens row 1 and used starts again from 0. The test for used > 0
        // keeps an overlong bar from leaving an empty row before it.
        if (used > 0 && used + length > rowLength) {
            ++row;
            used = 0;
        }
        used += length;
        // As thick as the buttons at the display's resolution, below the bar's gripper.
        const int gripper = m_toolbarBars[index]->gripperHeight();
        // The floor of 26 plus the gripper wins only while the buttons and both borders together
        // come to less than 26.
        const int thickness =
            std::max<int>(wanted.cy + gripper + 2 * CSECHostBar::border, toolbarButtonsHeight + gripper);
        addBar(*m_toolbarBars[index], {DockSide::top, row, std::max(length, 1), thickness});
    }
}

// Scales a width designed for 96 dots per inch. At 144 the syntax box's 124 becomes 124 * 144 / 96
// = 186. Without a screen device context the default resolution is used, which leaves the width as
// it is.
int VFormulaWorkshopFrame::scaledToScreen(int pixels)
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : USER_DEFAULT_SCREEN_DPI;
    if (screen)
        ReleaseDC(nullptr, screen);
    return MulDiv(pixels, dpi, USER_DEFAULT_SCREEN_DPI);
}

void VFormulaWorkshopFrame::createSyntaxCombo(int width)
{
    CSECToolBar& toolbar = m_toolbars[expressionBar];
    if (!toolbar.handle() || !m_toolbarBars[expressionBar])
        return;
    RECT place{};
    // The rectangle comes in the toolbar's client coordinates. The box is made a child of the
    // toolbar, so its left and top can be used unchanged.
    SendMessageW(toolbar.handle(), TB_GETRECT, workshopSyntaxCombo, reinterpret_cast<LPARAM>(&place));
    m_syntaxCombo = CreateWindowExW(
        0, WC_COMBOBOXW, L"",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL, place.left,
        place.top, width, syntaxComboDropHeight, toolbar.handle(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(workshopSyntaxCombo)), thisModule(), nullptr);
    if (!m_syntaxCombo)
        return;
    SendMessageW(m_syntaxCombo, WM_SETFONT, SendMessageW(toolbar.handle(), WM_GETFONT, 0, 0), FALSE);
    // The order of the two entries is relied on elsewhere: the editors select an entry by the
    // number of its FormulaSyntax value, and the formula editor reads entry 1 back as dedudOvovoz.
    // The box must therefore not be sorted.
    SendMessageW(m_syntaxCombo, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(loadString(WorkshopText::zentyrSyntax).c_str()));
    SendMessageW(m_syntaxCombo, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(loadString(WorkshopText::basicSyntax).c_str()));
    // Stays disabled until an editor is open; updateCommandStates then enables it while that
    // editor has the focus and lets its syntax change.
    EnableWindow(m_syntaxCombo, FALSE);
}

std::wstring VFormulaWorkshopFrame::barStateKey() const
{
    // createWindows loads the bars' state from this key and close saves it there, so both have to
    // build it here. The profile's name is part of it, which keeps the layouts of different
    // profiles apart.
    const ProfileLocation& location = profileLocation();
    return L"Software\\" + location.registryKey + L"\\" + location.profileName + L"\\Formula Workshop\\Main\\ToolBar";
}

void VFormulaWorkshopFrame::restorePlacement()
{
    const FormulaWorkshopOptions& options = getFormulaWorkshopOptions();
    const RECT& saved = options.editorPosition;
    if (saved.right <= saved.left || saved.bottom <= saved.top) {
        // The first time: a window of its own size over the middle of its owner.
        RECT around{};
        // Without a parent window, or when its rectangle cannot be read, the screen's work area
        // stands in for the owner.
        if (!m_request.parentWindow || !GetWindowRect(m_request.parentWindow, &around))
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
        // For an owner from 100 to 1100 the left edge is 100 + (1000 - 800) / 2 = 200. An owner
        // narrower than the workshop gives a negative half, so the workshop reaches out on both
        // sides: from 100 to 700 it is 100 - 100 = 0.
        const int left = around.left + (around.right - around.left - unplacedSize.cx) / 2;
        const int top = around.top + (around.bottom - around.top - unplacedSize.cy) / 2;
        SetWindowPos(handle(), nullptr, left, top, unplacedSize.cx, unplacedSize.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        addBar(*m_treeBar, {DockSide::left, 0, 1, unplacedTreeBarWidth});
    } else {
        SetWindowPos(handle(), nullptr, saved.left, saved.top, saved.right - saved.left, saved.bottom - saved.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Maximized only after the normal rectangle is set, so that restoring the window brings it
    // back to that rectangle.
    if (options.maximized)
        ShowWindow(handle(), SW_MAXIMIZE);
}

void VFormulaWorkshopFrame::savePlacement() const
{
    FormulaWorkshopOptions& options = getFormulaWorkshopOptions();
    options.maximized = IsZoomed(handle()) != FALSE;
    // A maximized window keeps the rectangle it had before.
    if (!options.maximized)
        GetWindowRect(handle(), &options.editorPosition);
    options.save();
}

void VFormulaWorkshopFrame::afterCreation()
{
    // Set before the selection it is meant for: onSelectionChanged uses it up and gives the focus
    // to the editor, where an ordinary selection leaves it in the tree.
    m_focusEditorOnSelection = true;
    openRequestFormula();
    // Posted, so that the selection above has been dealt with before the pane is asked to show the
    // error.
    if (m_errorMode)
        PostMessageW(handle(), showErrorMessage, 0, 0);
    m_pane->focusView();
}

void VFormulaWorkshopFrame::openRequestFormula()
{
    if (m_request.formula)
        selectFormula(*m_request.formula);
}

// Finds the formula's item in up to three ways: through the folder that knows where the formula
// lies, by the item's text under the root of its category, and at last as the current formula. In
// error mode the first way is skipped and the search stays with the error category. The three ways
// all end in onSelectionChanged, which opens the item.
void VFormulaWorkshopFrame::selectFormula(RDFieldDefinition& formula)
{
    VLazyTreeCtrl& tree = *m_tree;
    // Selection, formatting and alert formulas have folders of their own, which know where theirs lie.
    if (!m_errorMode && m_treeModel->showField(formula, tree)) {
        onSelectionChanged();
        return;
    }
    std::wstring text = formula.getStoredName();
    if (formula.getFieldKind() == FieldKind::formula)
        if (std::wstring kindName = getFormulaKindDisplayName(static_cast<RDFormulaFieldDefinition&>(formula));
            !kindName.empty())
            text = std::move(kindName);
    const WorkshopCategory category =
        m_errorMode ? WorkshopCategory::error : VFormulaWorkshopTree::getFieldCategory(&formula);
    HTREEITEM root = m_treeModel->findRootOfCategory(tree, category);
    HTREEITEM found = root ? tree.findItemAt(text, root, false, true) : nullptr;
    // A folder of that name holds the formula among its children.
    while (found && !m_treeModel->getItemObject(tree, found) && tree.needsChildItems(found)) {
        tree.expandItem(found, true);
        found = tree.findItemFrom(text, tree.getChildItem(found), false, true);
    }
    // Different items can have the same text, so the text alone does not decide. The search goes
    // on from the item after a wrong match until an item holds this very object or nothing more is
    // found.
    while (found && m_treeModel->getItemObject(tree, found) != &formula)
        found = tree.findItemFrom(text, tree.getItemAtIndex(tree.getItemIndex(found) + 1), false, true);
    if (!found) {
        // A formula that no folder lists is the current formula.
        m_treeModel->showCurrentFormula(formula, tree);
        onSelectionChanged();
        return;
    }
    tree.selectItem(found, true);
    if (m_errorMode)
        tree.expandItem(found, true);
    onSelectionChanged();
}

std::size_t VFormulaWorkshopFrame::selectedCount(std::vector<HTREEITEM>& selected) const
{
    // A caret that carries no mark is the one item selected.
    const std::size_t marked = m_tree->getSelectedItems(selected);
    // In the case of a lone caret the count is 1 although the vector holds no item, so callers
    // must test the vector before they take its front.
    return marked > 0 ? marked : m_tree->getSelectedItem() ? 1 : 0;
}

void VFormulaWorkshopFrame::onSelectionChanged()
{
    VLazyTreeCtrl& tree = *m_tree;
    HTREEITEM caret = tree.getSelectedItem();
    std::vector<HTREEITEM> selected;
    const std::size_t count = selectedCount(selected);
    // Stops a notification that brings nothing new. The branches below set m_currentItem and
    // m_selectedCount before they call selectItem, so that a selection change caused by that call
    // ends here instead of closing the pane again.
    if ((caret == m_currentItem || !caret) && count == m_selectedCount)
        return;
    // Looked up by path and not kept as a handle, because a refresh of the tree may have replaced
    // the item. It is where the selection returns if the pane does not close.
    const HTREEITEM previous = m_shownPath.empty() ? nullptr : m_treeModel->findItemByPath(tree, m_shownPath);
    const std::size_t before = std::exchange(m_selectedCount, count);
    m_currentItem = caret;
    if (!caret || count > 1) {
        // Several items, or none, show nothing: the commands act on all that are selected.
        if (failed(m_pane->close(false))) {
            m_currentItem = previous;
            m_selectedCount = previous ? 1 : 0;
            tree.selectItem(previous, true);
            return;
        }
        // With no path recorded, selecting the same item alone again counts as a change and opens
        // it anew.
        m_shownPath.clear();
    } else {
        // An item taken out of several leaves the first of those still selected, which the caret moves to.
        if (count < before && !selected.empty() && selected.front() != caret) {
            // With A and B selected and B taken out, before is 2 and count is 1 while the caret
            // still stands on B; the caret then moves to A, the item that is really selected.
            m_currentItem = caret = selected.front();
            tree.selectItem(caret, true);
        }
        // The path tells whether the item is really another one: the same path under a new handle
        // leaves the open editor alone. An item without text is passed over too.
        std::vector<std::wstring> path = m_treeModel->getItemPath(tree, caret);
        if (path != m_shownPath && !tree.getItemText(caret).empty()) {
            if (failed(m_pane->close(false))) {
                // The editor kept its changes: its item is selected again.
                m_currentItem = previous;
                m_selectedCount = previous ? 1 : 0;
                tree.selectItem(previous, true);
                return;
            }
            // Recorded before the item is opened, and also for an item that opens no editor, so
            // that the path follows the selection and not the pane. The tree's commands come
            // first: where they show the item's properties, no editor is opened.
            m_shownPath = std::move(path);
            if (!m_treeCommands || !m_treeCommands->showItemProperties(caret))
                openItem(caret);
        }
    }
    // The exchange clears the flag even when the pane turned out empty, so a later selection does
    // not take the focus from the tree unexpectedly.
    if (std::exchange(m_focusEditorOnSelection, false) && !m_pane->isEmpty())
        m_pane->focusView();
    else
        focusTree();
}

void VFormulaWorkshopFrame::openItem(HTREEITEM item)
{
    VLazyTreeCtrl& tree = *m_tree;
    // An item without a parent is the root of a category and opens nothing.
    if (!tree.getParentItem(item) || !m_treeModel->isEditableItem(tree, item))
        return;
    RDFieldDefinition* object = m_treeModel->getItemObject(tree, item);
    const WorkshopCategory category = m_treeModel->getItemCategory(tree, item);
    // A repository's function is read for the editor alone, which deletes it when it closes.
    std::unique_ptr<RDCustomFunctionFieldDefinition> read;
    if (!object && category == WorkshopCategory::repositoryCustomFunctions) {
        read = m_treeModel->customFunctions().readRepositoryFunction(item);
        if (!read) {
            showMessageBox(handle(), loadString(WorkshopText::cannotReadFromRepository), {},
                           MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // The plain pointer is taken before the owner is moved into the pane's open call. For the
        // other categories read stays null and the object belongs elsewhere.
        object = read.get();
    }
    if (!object)
        return;
    // In single-formula mode only the request's own formula can be changed, compared by address
    // and not by name. In error mode only items of the error category can be changed. In both
    // modes the other items still open, for reading.
    const bool readOnly = (m_mode == WorkshopMode::singleFormula && object != m_request.formula) ||
                          (m_errorMode && category != WorkshopCategory::error);
    const bool reportOwned = category == WorkshopCategory::reportCustomFunctions || category == WorkshopCategory::error;
    if (!m_pane->open(object, reportOwned, readOnly, std::move(read)))
        return;
    // Asked for after the pane has opened the object, since the range is to be selected in that
    // editor's text.
    std::uint32_t start = 0, end = 0;
    if (m_treeModel->getErrorRange(tree, item, start, end))
        m_pane->setSelection(static_cast<std::int32_t>(start), static_cast<std::int32_t>(end));
}

void VFormulaWorkshopFrame::reselectAfterRefresh()
{
    // The refresh may remove the item that is selected now, so its handle is dropped first.
    // Afterwards the item, the path and the count are set by hand instead of through
    // onSelectionChanged: the editor on show stays open, with its caret and undo steps untouched
    // by this method.
    m_currentItem = nullptr;
    m_tree->selectItem(nullptr, false);
    m_treeModel->refreshDirty(*m_tree, m_reselectPath, m_errorMode);
    m_shownPath = m_reselectPath;
    m_currentItem = m_tree->getSelectedItem();
    std::vector<HTREEITEM> selected;
    m_selectedCount = selectedCount(selected);
}

void VFormulaWorkshopFrame::setCaptionSuffix(std::wstring suffix)
{
    m_captionSuffix = std::move(suffix);
    updateCaption();
}

void VFormulaWorkshopFrame::updateCaption()
{
    if (!handle())
        return;
    std::wstring caption = loadString(WorkshopText::workshopCaption);
    // The caption grows from the workshop's name to the editor's title and then, for kinds where
    // namesItsItem agrees, the item's text. Without a suffix it is the workshop's name alone.
    if (!m_captionSuffix.empty()) {
        caption += L" - " + m_captionSuffix;
        // The name of what is shown, as its item in the tree reads.
        HTREEITEM item = m_tree ? m_tree->getSelectedItem() : nullptr;
        const RDFieldDefinition* shown = item ? m_treeModel->getItemObject(*m_tree, item) : nullptr;
        if (shown && namesItsItem(*shown))
            caption += L" - " + m_tree->getItemText(item);
    }
    SetWindowTextW(handle(), caption.c_str());
}

void VFormulaWorkshopFrame::focusTree() const
{
    if (m_tree && m_tree->handle())
        SetFocus(m_tree->handle());
}

void VFormulaWorkshopFrame::refreshTree()
{
    m_treeModel->markDirty(WorkshopCategory::reportCustomFunctions);
    m_treeModel->markDirty(WorkshopCategory::formulaFields);
    // The path is read now, while the selected item still exists. The refresh itself is posted
    // because save calls this method from inside an editor, and the tree should not change under
    // that call. If two refreshes are asked for before the message arrives, the later path is used
    // for both.
    m_reselectPath = m_treeModel->getItemPath(*m_tree, m_tree->getSelectedItem());
    PostMessageW(handle(), reselectMessage, 0, 0);
}

bool VFormulaWorkshopFrame::close()
{
    // A pane that does not close stops the whole close here, before placement, bars or views are
    // touched, and the workshop stays open.
    if (m_pane && failed(m_pane->close(false)))
        return false;
    // Read while the window still exists: close only ends the modal loop, and run destroys the
    // window after that.
    savePlacement();
    // The tree's bar and the toolbars from generalBar onwards are shown before the state is saved,
    // so that it is not saved with them hidden.
    showBar(*m_treeBar, true);
    for (std::size_t index = generalBar; index < toolbarCount; ++index)
        if (m_toolbarBars[index])
            showBar(*m_toolbarBars[index], true);
    saveBarState(HKEY_CURRENT_USER, barStateKey());
    if (m_mode != WorkshopMode::singleFormula)
        m_document.updateViews(ViewHint::workshopClosed);
    endModal();
    return true;
}

bool VFormulaWorkshopFrame::translateAccelerator(MSG& message)
{
    return m_accelerators && TranslateAcceleratorW(handle(), m_accelerators, &message);
}

bool VFormulaWorkshopFrame::preTranslateMessage(MSG& message)
{
    // An editor has offered its keys to these accelerators already, all but Delete, which stays with its text.
    const VEditorFrame* editor = m_pane ? m_pane->editor() : nullptr;
    const bool fromEditor = editor && IsChild(editor->handle(), message.hwnd);
    if (!fromEditor && message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && translateAccelerator(message))
        return true;
    return DockFrame::preTranslateMessage(message);
}

// Gives a positive number for an enabled command, 0 for a disabled one and -1 for one that is
// unknown here. The editor is asked first and the tree's commands next, and the first answer that
// is not negative stands.
int VFormulaWorkshopFrame::commandState(int command, bool& checked) const
{
    checked = false;
    if (VEditorFrame* editor = m_pane ? m_pane->editor() : nullptr) {
        const int state = editor->commandState(command, checked);
        if (state >= 0)
            return state;
    }
    if (m_treeCommands)
        if (const int state = m_treeCommands->commandState(static_cast<UINT>(command), checked); state >= 0)
            return state;
    switch (command) {
    case workshopRecordSelectionCommand:
    case workshopGroupSelectionCommand: return hasTables();
    case editorUndoCommand:
    case editorRedoCommand: return 0;
    case workshopShowTreeCommand: checked = IsWindowVisible(m_treeBar->handle()) != FALSE; return 1;
    case workshopHelpCommand:
    case workshopSaveAndCloseCommand: return 1;
    case workshopSaveCommand: return m_pane && !m_pane->isReadOnly();
    case workshopUseExpertCommand:
        checked = m_pane && m_pane->showsExpert();
        return m_pane && m_pane->canSwitchExpertEditor();
    // The editor's commands get this far only when there is no editor or it does not know them, so
    // they are disabled.
    case editorCheckCommand:
    case editorBrowseDataCommand:
    case editorFindCommand:
    case editorSortTreesCommand:
    case editorFieldTreeCommand:
    case editorFunctionTreeCommand:
    case editorOperatorTreeCommand:
    case editorToggleBookmarkCommand:
    case editorNextBookmarkCommand:
    case editorPreviousBookmarkCommand:
    case editorClearBookmarksCommand:
    case editorCommentCommand: return 0;
    default: return -1;
    }
}

bool VFormulaWorkshopFrame::runCommand(int command)
{
    // Keeps to the order of commandState: editor, tree commands, frame. With another order a
    // button could be enabled by one handler and carried out by a different one.
    if (VEditorFrame* editor = m_pane ? m_pane->editor() : nullptr; editor && editor->onCommand(command))
        return true;
    if (m_treeCommands && m_treeCommands->runCommand(static_cast<UINT>(command)))
        return true;
    switch (command) {
    case workshopSaveCommand: m_pane->save(); return true;
    case workshopSaveAndCloseCommand:
        // The workshop closes only after a save that succeeded; otherwise it stays open with the
        // text still in the editor.
        if (m_pane->save())
            close();
        return true;
    case IDCANCEL:
    case workshopCloseCommand: close(); return true;
    case workshopShowTreeCommand: showBar(*m_treeBar, !IsWindowVisible(m_treeBar->handle())); return true;
    case workshopFocusEditorCommand: m_pane->focusView(); return true;
    case workshopUseExpertCommand: m_pane->switchExpertEditor(); return true;
    case workshopRecordSelectionCommand:
    case workshopGroupSelectionCommand:
        // A report without this formula leaves the selection as it is, and the command still
        // counts as handled.
        if (RDFormulaFieldDefinition* selection = m_document.getReportDefinition()->getSpecialFormula(
                command == workshopRecordSelectionCommand ? FormulaKind::recordSelection : FormulaKind::groupSelection))
            selectFormula(*selection);
        return true;
    default: return false;
    }
}

bool VFormulaWorkshopFrame::supportsSqlExpressions() const
{
    const DBDatabaseDefinition* database = m_document.getReportDefinition()->getDatabaseDefinition();
    return database && database->getCapability(Capability::expressions);
}

void VFormulaWorkshopFrame::reselectFunctionLater(std::vector<std::wstring> path)
{
    // Works like refreshTree but takes the path from its caller, for a function whose path after
    // the refresh is not that of the item selected now, and marks only the report's custom
    // functions.
    m_treeModel->markDirty(WorkshopCategory::reportCustomFunctions);
    m_reselectPath = std::move(path);
    PostMessageW(handle(), reselectMessage, 0, 0);
}

void VFormulaWorkshopFrame::refreshAndSelect(const std::vector<std::wstring>& path)
{
    // With no current item, onSelectionChanged takes the refreshed selection as a change and opens
    // it unless its path is shown already. This is the difference from reselectAfterRefresh, which
    // keeps the editor as it is.
    m_currentItem = nullptr;
    m_treeModel->refreshDirty(*m_tree, path, m_errorMode);
    onSelectionChanged();
}

bool VFormulaWorkshopFrame::hasTables() const
{
    const DBDatabaseDefinition* database = m_document.getReportDefinition()->getDatabaseDefinition();
    return database && database->getTableCount() > 0;
}

void VFormulaWorkshopFrame::showNewMenu()
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    for (const UINT entry : newMenuEntries) {
        bool checked = false;
        // The menu asks the same commandState as the buttons; a disabled command and an unknown
        // one, 0 and -1, are both grayed.
        const UINT state = commandState(static_cast<int>(entry), checked) > 0 ? MF_ENABLED : MF_GRAYED;
        AppendMenuW(menu, MF_STRING | state, entry, loadString(entry).c_str());
    }
    // Below the New button's lower left corner.
    HWND toolbar = m_toolbars[generalBar].handle();
    RECT button{};
    POINT at{};
    if (toolbar && SendMessageW(toolbar, TB_GETRECT, workshopNewCommand, reinterpret_cast<LPARAM>(&button))) {
        // The button's rectangle is in the toolbar's client coordinates, while TrackPopupMenu
        // wants screen coordinates. If the button cannot be found, the menu opens at the mouse.
        at = {button.left, button.bottom + 1};
        ClientToScreen(toolbar, &at);
    } else {
        GetCursorPos(&at);
    }
    // Without TPM_RETURNCMD the chosen entry comes back to the frame as a WM_COMMAND message, so
    // it is run by runCommand like other commands and needs no handling here.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, handle(), nullptr);
    DestroyMenu(menu);
}

void VFormulaWorkshopFrame::updateCommandStates()
{
    if (VEditorFrame* editor = m_pane ? m_pane->editor() : nullptr; !editor && m_syntaxCombo) {
        // Without an editor there is no syntax to show, and -1 clears the box's choice.
        SendMessageW(m_syntaxCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        EnableWindow(m_syntaxCombo, FALSE);
    } else if (editor && m_syntaxCombo) {
        const bool enable = editor->syntaxMayChange() && editor->hasFocus();
        // The state is compared first because this runs again and again on idle; the window is
        // told only of a real change.
        if ((IsWindowEnabled(m_syntaxCombo) != FALSE) != enable)
            EnableWindow(m_syntaxCombo, enable);
    }
    for (std::size_t index = 0; index < toolbarCount; ++index) {
        HWND toolbar = m_toolbars[index].handle();
        if (!toolbar)
            continue;
        for (const UINT command : toolbarRows[index].buttons) {
            if (command == 0 || command == workshopSyntaxCombo)
                continue;
            bool checked = false;
            const int state = commandState(static_cast<int>(command), checked);
            // Only a positive state enables a button, so a command that nothing knows, with -1, is
            // disabled as well.
            SendMessageW(toolbar, TB_ENABLEBUTTON, command, MAKELPARAM(state > 0, 0));
            if (std::ranges::find(checkCommands, command) != std::end(checkCommands))
                SendMessageW(toolbar, TB_CHECKBUTTON, command, MAKELPARAM(checked, 0));
        }
    }
}

bool VFormulaWorkshopFrame::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    // The code is tested before the item: only for TBN_DROPDOWN is it certain that lParam points
    // to an NMTOOLBARW whose iItem can be read.
    case WM_NOTIFY:
        // The drop-down arrow of the New button.
        if (reinterpret_cast<const NMHDR*>(lParam)->code == TBN_DROPDOWN &&
            reinterpret_cast<const NMTOOLBARW*>(lParam)->iItem == workshopNewCommand) {
            showNewMenu();
            result = TBDDRET_DEFAULT;
            return true;
        }
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == workshopSyntaxCombo) {
            // CBN_SELENDOK reports an entry that the user accepted. The box's other notifications
            // are ended here without effect, so none of them reaches runCommand with the box's id.
            if (HIWORD(wParam) == CBN_SELENDOK)
                if (VEditorFrame* editor = m_pane->editor())
                    editor->onSyntaxChosen();
            result = 0;
            return true;
        }
        // The General toolbar's New shows the drop-down where the selection's folder cannot make an item.
        if (LOWORD(wParam) == workshopNewCommand && lParam &&
            reinterpret_cast<HWND>(lParam) == m_toolbars[generalBar].handle() && m_treeCommands) {
            // lParam holds the toolbar's window only when the button itself was pressed; from a
            // menu or an accelerator it is 0, and the command takes the ordinary way through
            // runCommand below.
            m_treeCommands->runCommand(workshopNewCommand, true);
            result = 0;
            return true;
        }
        if (runCommand(LOWORD(wParam))) {
            result = 0;
            return true;
        }
        break;
    case WM_CLOSE:
        // Reported as handled whatever close answers: the default handling of WM_CLOSE would
        // destroy the window even though the pane had refused to close.
        close();
        result = 0;
        return true;
    case afterCreationMessage: afterCreation(); return true;
    case showErrorMessage:
        m_pane->showErrorRecord(m_error);
        // The error is shown once and then let go.
        m_error.reset();
        return true;
    case reselectMessage: reselectAfterRefresh(); return true;
    case code(TreeMessage::selChanged):
        if (static_cast<int>(wParam) == workshopTreeId)
            onSelectionChanged();
        return true;
    case code(TreeMessage::beginLabelEdit):
        result = m_treeCommands ? m_treeCommands->beginLabelEdit(reinterpret_cast<HTREEITEM>(lParam)) : 1;
        return true;
    case code(TreeMessage::endLabelEdit):
        result = m_treeCommands
                     ? m_treeCommands->endLabelEdit(reinterpret_cast<HTREEITEM>(lParam), m_tree->editedLabel())
                     : 0;
        return true;
    case code(TreeMessage::contextMenu): {
        POINT at{-1, -1};
        if (m_treeCommands)
            m_treeCommands->showContextMenu(at);
        result = 0;
        return true;
    }
    case code(TreeMessage::beginDrag):
        if (m_treeCommands)
            m_treeCommands->beginDrag(reinterpret_cast<HTREEITEM>(lParam));
        result = 0;
        return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        // These messages are taken only when onDragMessage claims them; otherwise the dock frame
        // gets them as usual.
        if (m_treeCommands && m_treeCommands->onDragMessage(message, lParam)) {
            result = 0;
            return true;
        }
        break;
    case kickIdleMessage: updateCommandStates(); return false;
    case WM_GETMINMAXINFO: {
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        // On a screen smaller than the minimum size the screen's size becomes the limit, so that
        // the window can still fit.
        limits.ptMinTrackSize.x = std::min<LONG>(minimumSize.cx, GetSystemMetrics(SM_CXSCREEN));
        limits.ptMinTrackSize.y = std::min<LONG>(minimumSize.cy, GetSystemMetrics(SM_CYSCREEN));
        result = 0;
        return true;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Remembers which child had the focus, to give it back on activation. By then that
            // window may be gone, for instance with a closed editor, so it must still exist and
            // still lie in this frame. Returning true keeps the default handling from moving the
            // focus to the frame itself.
            m_lastFocus = GetFocus();
        } else if (m_lastFocus && IsWindow(m_lastFocus) && IsChild(handle(), m_lastFocus)) {
            SetFocus(m_lastFocus);
            result = 0;
            return true;
        }
        break;
    case WM_MOVE:
        // The frame can be moved before the pane exists, as its window is created first, so both
        // the pane and its editor are tested.
        if (VEditorFrame* editor = m_pane ? m_pane->editor() : nullptr)
            SendMessageW(editor->handle(), workshopMovedMessage, 0, 0);
        break;
    default: break;
    }
    return DockFrame::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
