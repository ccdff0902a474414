/*
 * Frames one explorer tree with buttons and keeps the two in step. onInitDialog sets the tree up
 * for the mode, records where each control stands and only then fills the tree and sets
 * m_initialized. Before that flag, size messages and selection changes do nothing, since the
 * recorded places and the rows they need are not there yet. Afterwards a change of selection comes
 * back through selectionChanged to updateButtons, and clicks go through onCommand to the tree's
 * own commands.
 */
#include "ui/explorer/VDataExplorerDialog.h"

#include "framework/ResourceStrings.h"
#include "support/errors/ErrorChain.h"
#include "support/user/DialogRegistry.h"
#include "ui/explorer/ExplorerDialogIds.h"
#include "ui/explorer/ExplorerMessages.h"

namespace zentyr::ui {

namespace {

/// The framework's message that asks a window for its help.
constexpr UINT commandHelpMessage = 0x365;
/// The module's icon that the dialog shows.
constexpr unsigned dialogIcon = 2;

/// How each control follows a change of the dialog's size.
enum class Anchor { growBoth, topRight, bottomRight, bottomGrowWidth };

// layOut pairs a row with its recorded rectangle by index, so m_placed must be filled in the order
// of this table and from nothing else.
struct AnchorRow
{
    int id;
    Anchor anchor;
};

constexpr AnchorRow anchorRows[] = {
    {dataExplorerTree, Anchor::growBoth},
    {dataExplorerAddButton, Anchor::topRight},
    {dataExplorerRemoveButton, Anchor::topRight},
    {dataExplorerAddFavoriteButton, Anchor::topRight},
    {dataExplorerDeleteFavoriteButton, Anchor::topRight},
    {dataExplorerOptionsButton, Anchor::bottomRight},
    {dataExplorerHelpButton, Anchor::bottomRight},
    {dataExplorerCloseButton, Anchor::bottomRight},
    {dataExplorerFrame, Anchor::bottomGrowWidth},
    {dataExplorerInstruction, Anchor::bottomGrowWidth},
};

/// The offset that moves a span of the dialog by `step` where it still fits on the desktop, else back by `back`, or
/// to the desktop's edge.
int cascadeOffset(LONG low, LONG high, LONG desktop, int step, int back)
{
    // With a desktop 1920 wide and a step of 300, a right edge at 900 gives 1200, which fits, so
    // the offset is 300. A right edge at 1700 would give 2000 and falls through to the move back.
    if (high + step <= desktop)
        return step;
    // With a back step of 200, a left edge at 900 gives -200, while one at 150 gives -150 and so
    // ends at 0.
    return low - back < 0 ? -low : -back;
}

} // namespace

// The mode is read from the tree's context because the parameter has been moved from by then. This
// relies on m_tree being declared before m_mode.
VDataExplorerDialog::VDataExplorerDialog(DataExplorerContext context, HWND parent)
    : CSDialog(dataExplorerTemplate, parent), m_tree(std::move(context)), m_mode(m_tree.context().mode)
{}

BOOL VDataExplorerDialog::onInitDialog()
{
    CSDialog::onInitDialog();
    // A tree that cannot be attached does not stop the dialog from opening; the error is dropped
    // so that no later report picks it up.
    if (failed(m_tree.subclassItem(handle(), dataExplorerTree)))
        clearCurrentError();
    m_tree.context().window = handle();
    m_tree.selectionChanged = [this] { updateButtons(); };
    if (HICON icon = LoadIconW(resourceModule(), MAKEINTRESOURCEW(dialogIcon)))
        SendMessageW(handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    // Choosing a table needs a single answer, so that mode keeps single selection.
    if (m_mode != ExplorerMode::chooseTable)
        m_tree.setMultiSelect();

    // The client size and the control rectangles are taken together, before any resize is handled,
    // because layOut measures each later size against them.
    GetClientRect(handle(), &m_initialClient);
    for (const AnchorRow& row : anchorRows) {
        RECT rect{};
        GetWindowRect(GetDlgItem(handle(), row.id), &rect);
        // The rectangle is mapped as two points, from the screen to the dialog's client area,
        // which is what MoveWindow takes for a child window.
        MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&rect), 2);
        m_placed.push_back({row.id, rect});
    }
    if (m_mode == ExplorerMode::logOn) {
        SetDlgItemTextW(handle(), dataExplorerAddButton, loadString(static_cast<unsigned>(logOnButtonText)).c_str());
        SetDlgItemTextW(handle(), dataExplorerRemoveButton,
                        loadString(static_cast<unsigned>(logOffButtonText)).c_str());
        SetDlgItemTextW(handle(), dataExplorerInstruction, loadString(static_cast<unsigned>(logOnInstruction)).c_str());
    } else if (m_mode == ExplorerMode::chooseTable) {
        SetDlgItemTextW(handle(), dataExplorerAddButton, loadString(static_cast<unsigned>(setButtonText)).c_str());
        SetDlgItemTextW(handle(), dataExplorerInstruction,
                        loadString(static_cast<unsigned>(chooseTableInstruction)).c_str());
    }
    // Only a caller that listens for table changes has the dialog moved aside.
    if (m_tree.context().tablesChanged)
        cascadePosition();
    // Filling comes before the flag, so selection changes during it leave the buttons alone; they
    // are set once, from the finished tree.
    m_tree.populate();
    m_initialized = true;
    updateButtons();
    return TRUE;
}

void VDataExplorerDialog::cascadePosition()
{
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    RECT rect{};
    GetWindowRect(handle(), &rect);
    const int dx = cascadeOffset(rect.left, rect.right, desktop.right - desktop.left, 300, 200);
    const int dy = cascadeOffset(rect.top, rect.bottom, desktop.bottom - desktop.top, 150, 100);
    SetWindowPos(handle(), nullptr, rect.left + dx, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Add needs a selected connection in the log-on mode and a selected table in the others. Remove
// follows the same test, then asks further: the connections' state when logging on, or whether the
// current table is in the report.
void VDataExplorerDialog::updateButtons()
{
    if (!m_initialized)
        return;
    const DbItemKind addKind = m_mode == ExplorerMode::logOn ? DbItemKind::connection : DbItemKind::table;
    const std::vector<HTREEITEM> selected = m_tree.selection();
    const auto has = [&](DbItemKind kind) { return m_tree.selectionHasKind(selected, kind); };
    bool add = has(addKind);
    bool remove = false;
    if (m_mode == ExplorerMode::chooseTable) {
        ShowWindow(GetDlgItem(handle(), dataExplorerRemoveButton), SW_HIDE);
    } else if (m_mode == ExplorerMode::logOn) {
        remove = add;
        // Both states are replaced here: one open connection gives Log Off alone, one closed gives
        // Log On alone, and a mixture gives both.
        if (add)
            m_tree.getLogonButtonStates(selected, add, remove);
    } else {
        remove = add && m_tree.isCurrentInReport();
    }
    // Outside the log-on mode the Add button also runs an action row or takes a file, so these
    // kinds enable it although no table is selected.
    if (m_mode != ExplorerMode::logOn && !add)
        add = m_tree.selectionHasKind(DbItemKind::action) || m_tree.selectionHasKind(DbItemKind::secondAction) ||
              m_tree.selectionHasKind(DbItemKind::fileDataSource) ||
              m_tree.selectionHasKind(DbItemKind::fileSourceAlike);
    const bool deleteFavorite = m_tree.isCurrentDeletableFavorite();
    // A deletable favourite is ruled out first, so the two favourite buttons are not enabled
    // together.
    const bool addFavorite = !deleteFavorite && m_tree.canAddCurrentToFavorites();
    EnableWindow(GetDlgItem(handle(), dataExplorerAddButton), add);
    EnableWindow(GetDlgItem(handle(), dataExplorerRemoveButton), remove);
    EnableWindow(GetDlgItem(handle(), dataExplorerAddFavoriteButton), addFavorite);
    EnableWindow(GetDlgItem(handle(), dataExplorerDeleteFavoriteButton), deleteFavorite);
}

void VDataExplorerDialog::onCommand(int id)
{
    switch (id) {
    case dataExplorerAddButton:
        m_tree.addSelected();
        // Set is the answer in this mode, so the dialog ends at once and nothing below touches the
        // buttons or the focus.
        if (m_mode == ExplorerMode::chooseTable) {
            endDialog(closed);
            return;
        }
        updateButtons();
        // The click took the focus to the button; giving it back lets the user go on through the
        // tree by keyboard.
        SetFocus(m_tree.handle());
        break;
    case dataExplorerRemoveButton:
        m_tree.removeSelected();
        updateButtons();
        SetFocus(m_tree.handle());
        break;
    case dataExplorerAddFavoriteButton: m_tree.addSelectedToFavorites(); break;
    case dataExplorerDeleteFavoriteButton:
        m_tree.deleteFavorite();
        updateButtons();
        SetFocus(m_tree.handle());
        break;
    case dataExplorerOptionsButton: m_tree.showOptions(handle()); break;
    case dataExplorerHelpButton: SendMessageW(handle(), commandHelpMessage, 0, 0); break;
    case dataExplorerCloseButton: endDialog(closed); break;
    default: break;
    }
}

// Places are worked out from the opening rectangles and not from the current ones, so repeated
// resizing adds up no error. If the client area opened at 400 by 300 and is now 500 by 350, dx is
// 100 and dy is 50: the tree grows by both, the Close button moves by both, and the instruction
// moves down 50 and widens by 100.
void VDataExplorerDialog::layOut(int width, int height)
{
    const int dx = width - (m_initialClient.right - m_initialClient.left);
    const int dy = height - (m_initialClient.bottom - m_initialClient.top);
    for (std::size_t index = 0; index < m_placed.size(); ++index) {
        RECT rect = m_placed[index].rect;
        switch (anchorRows[index].anchor) {
        case Anchor::growBoth:
            rect.right += dx;
            rect.bottom += dy;
            break;
        case Anchor::topRight: OffsetRect(&rect, dx, 0); break;
        case Anchor::bottomRight: OffsetRect(&rect, dx, dy); break;
        case Anchor::bottomGrowWidth:
            OffsetRect(&rect, 0, dy);
            rect.right += dx;
            break;
        }
        HWND control = GetDlgItem(handle(), m_placed[index].id);
        // Moving without a repaint and invalidating afterwards leaves the drawing to the next
        // paint message.
        MoveWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
        InvalidateRect(control, nullptr, TRUE);
    }
}

bool VDataExplorerDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_SIZE:
        if (m_initialized)
            layOut(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_GETMINMAXINFO:
        if (m_initialized) {
            // Never smaller than it opened.
            RECT frame = m_initialClient;
            // The recorded size is that of the client area, while the limit is for the whole
            // window, so the frame and caption are added for the window's present styles.
            AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(handle(), GWL_STYLE)), FALSE,
                               static_cast<DWORD>(GetWindowLongPtrW(handle(), GWL_EXSTYLE)));
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
            result = 0;
            return true;
        }
        break;
    case WM_COMMAND:
        // Only clicks from a control are taken here. Commands without a control window, as from a
        // menu, go on to the base class.
        if (lParam && HIWORD(wParam) == BN_CLICKED) {
            onCommand(LOWORD(wParam));
            result = 0;
            return true;
        }
        break;
    default: break;
    }
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

Status runDataExplorerDialog(DataExplorerContext context, HWND owner)
{
    VDataExplorerDialog dialog(std::move(context), owner);
    const INT_PTR answer = dialog.doModal();
    // -1 means that the dialog could not be run, which is kept apart from a user who left it
    // without Close.
    if (answer == -1)
        return modalAnswer(answer);
    return answer == VDataExplorerDialog::closed ? Status::ok : reportError(Status::userCancelled);
}

// The registry lets other layers ask for the dialog by its id. A request carries only an owner, so
// the dialog opens without a report or a listener.
void installDataExplorerDialog(bool on)
{
    dialogRegistry().installOrRemove<DialogRequest>(on, DialogId::dataExplorerLogon, [](DialogRequest& request) {
        return runDataExplorerDialog({.mode = ExplorerMode::logOn}, request.owner);
    });
}

} // namespace zentyr::ui
