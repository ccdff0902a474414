/*
 * Turns keys, typed characters and context menu requests into calls on the edit control. Movement
 * keys work out a new position on a copy of the caret, which is brought back into the text once at
 * the end, while editing keys first select what they remove and then replace the selection.
 * Ctrl+Space spans two messages: the key press sets a flag that the next character message clears.
 * The context menu is offered to the parent window for changes before it is shown, and the parent
 * also receives the chosen command.
 */
#include "ui/edit/CSSECEditController.h"

#include "ui/edit/CSSECEditCtrl.h"
#include "ui/edit/EditMessages.h"

#include <algorithm>
#include <utility>

namespace zentyr::ui {
namespace {

/// Where the menu key shows the context menu, in client coordinates.
constexpr POINT keyboardMenuPoint{5, 5};

struct MenuItem
{
    // Not read for a separator; the table puts undo there as a filler.
    EditCommand command;
    const wchar_t* text; ///< null for a separator after the item before
};

constexpr MenuItem contextMenu[] = {
    {EditCommand::undo, L"Undo\tCtrl+Z"}, {EditCommand::redo, L"Redo\tCtrl+Y"},
    {EditCommand::undo, nullptr},         {EditCommand::cut, L"Cut\tCtrl+X"},
    {EditCommand::copy, L"Copy\tCtrl+C"}, {EditCommand::paste, L"Paste\tCtrl+V"},
    {EditCommand::undo, nullptr},         {EditCommand::toggleBookmark, L"Toggle Bookmark"},
};

// The high bit tells that the key was down when the current message was generated, which can
// differ from the key's state at this moment.
bool keyDown(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

} // namespace

// Cases that break out of the switch leave a target in `at` for the shared clamping and move at
// the end; cases that return have done their work themselves. Up, Down and the page keys may leave
// the line out of range until then.
bool CSSECEditController::onKeyDown(WPARAM key)
{
    const bool shift = keyDown(VK_SHIFT);
    const bool control = keyDown(VK_CONTROL);
    TextPosition at = m_control.caret();
    switch (key) {
    case VK_LEFT:
        if (at.column > 0)
            --at.column;
        else if (at.line > 0)
            at = {at.line - 1, m_control.text().lineLength(at.line - 1)};
        break;
    case VK_RIGHT:
        if (at.column < m_control.text().lineLength(at.line) || m_control.caretBeyondLineEnd())
            ++at.column;
        else if (at.line + 1 < m_control.text().lineCount())
            at = {at.line + 1, 0};
        break;
    case VK_UP: --at.line; break;
    case VK_DOWN: ++at.line; break;
    case VK_PRIOR: at.line -= m_control.visibleLineCount(); break;
    case VK_NEXT: at.line += m_control.visibleLineCount(); break;
    case VK_HOME: at = control ? TextPosition{} : TextPosition{at.line, 0}; break;
    case VK_END:
        at = control ? m_control.text().endPosition() : TextPosition{at.line, m_control.text().lineLength(at.line)};
        break;
    case VK_DELETE:
        if (!m_control.hasSelection()) {
            const TextPosition next = at.column < m_control.text().lineLength(at.line)
                                          ? TextPosition{at.line, at.column + 1}
                                      : at.line + 1 < m_control.text().lineCount() ? TextPosition{at.line + 1, 0}
                                                                                   : at;
            // The selection runs from the next character back to the caret, or over the line break
            // at a line's end. At the end of the text both ends are equal and nothing is removed.
            m_control.select(next, m_control.caret());
        }
        if (shift)
            m_control.cut();
        else
            m_control.replaceSelection({});
        return true;
    case VK_INSERT:
        if (control)
            m_control.copy();
        else if (shift)
            m_control.paste();
        return true;
    case VK_F2:
        if (control && shift)
            m_control.text().clearBookmarks();
        else if (control)
            m_control.text().toggleBookmark(m_control.caret().line);
        else if (const std::optional<std::int32_t> line =
                     shift ? m_control.text().previousBookmark(m_control.caret().line)
                           : m_control.text().nextBookmark(m_control.caret().line))
            m_control.setCaret({*line, 0});
        // Bookmarks are changed in the text directly, which does not redraw the control.
        m_control.redraw();
        return true;
    case VK_SPACE:
        if (!control)
            return false;
        // The keyboard also makes a blank of Ctrl+Space, which completion takes instead.
        m_swallowBlank = true;
        m_control.completeWord();
        return true;
    default: return false;
    }
    // The line has to be in range before the column is fitted to it. This relies on the text
    // having at least one line, since the upper bound would otherwise be below 0.
    at.line = std::clamp(at.line, 0, m_control.text().lineCount() - 1);
    if (!m_control.caretBeyondLineEnd())
        at = m_control.text().clamp(at);
    m_control.moveCaret(at, shift);
    return true;
}

void CSSECEditController::onChar(wchar_t character)
{
    // The exchange stands first so that whichever character comes next clears the flag; a later,
    // really typed blank is then kept.
    if (std::exchange(m_swallowBlank, false) && character == L' ')
        return;
    // Control characters arrive for the keys that commands own; Back, Tab and Enter are typed.
    constexpr wchar_t controlA = 1, controlC = 3, controlV = 22, controlX = 24, controlY = 25, controlZ = 26;
    switch (character) {
    case controlA: m_control.select({}, m_control.text().endPosition()); return;
    case controlC: m_control.copy(); return;
    case controlV: m_control.paste(); return;
    case controlX: m_control.cut(); return;
    case controlY: m_control.redo(); return;
    case controlZ: m_control.undo(); return;
    case L'\b':
        if (!m_control.hasSelection()) {
            // At column 3 this selects columns 2 to 3. Beyond the line's end, say at column 10 of
            // a line of 4, the start is min(10, 5) - 1 = 4 and `select` clamps the caret to 4 as
            // well, so the key brings the caret back to the line's end and deletes nothing.
            if (m_control.caret().column > 0)
                m_control.select(
                    {m_control.caret().line,
                     std::min(m_control.caret().column, m_control.text().lineLength(m_control.caret().line) + 1) - 1},
                    m_control.caret());
            else if (m_control.caret().line > 0)
                m_control.select({m_control.caret().line - 1, m_control.text().lineLength(m_control.caret().line - 1)},
                                 m_control.caret());
        }
        m_control.replaceSelection({});
        return;
    case L'\r': m_control.replaceSelection(L"\r\n"); return;
    default:
        // Drops the control characters without a case above, such as the one for Escape.
        if (character == L'\t' || character >= L' ')
            m_control.typeCharacter(character);
    }
}

void CSSECEditController::onContextMenu(POINT screen)
{
    if (screen.x == -1 && screen.y == -1) {
        screen = keyboardMenuPoint;
        ClientToScreen(m_control.handle(), &screen);
    } else {
        POINT client = screen;
        ScreenToClient(m_control.handle(), &client);
        const TextPosition clicked = m_control.positionOf(client);
        const TextRange selected = m_control.selection();
        // A click inside the selection keeps it, so that cut and copy can work on it; a click
        // elsewhere moves the caret there and drops the selection.
        if (!(selected.start <= clicked && clicked < selected.end))
            m_control.setCaret(clicked, m_control.caretBeyondLineEnd());
    }
    HMENU popup = CreatePopupMenu();
    if (!popup)
        return;
    for (const MenuItem& item : contextMenu) {
        if (item.text)
            AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(item.command), item.text);
        else
            AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    }
    HWND parent = GetParent(m_control.handle());
    // Sent, not posted, so the parent's changes to the menu are in place before the items are
    // enabled and counted below.
    SendMessageW(parent, editContextMenuMessage, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(popup));
    for (int index = 0; index < GetMenuItemCount(popup); ++index) {
        const int command = static_cast<int>(GetMenuItemID(popup, index));
        // A negative answer means that the editor does not know the id; such an item keeps the
        // state that it was given.
        if (const int enabled = m_control.commandEnabled(command); enabled >= 0)
            EnableMenuItem(popup, static_cast<UINT>(index), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    }
    if (GetMenuItemCount(popup) > 0) {
        HideCaret(m_control.handle());
        // The parent owns the menu, so the choice reaches it as WM_COMMAND and has to be passed on
        // to the editor, whose `handleMessage` carries it out.
        TrackPopupMenu(popup, TPM_RIGHTBUTTON, screen.x, screen.y, 0, parent, nullptr);
        ShowCaret(m_control.handle());
    }
    // A popup that is attached to no window is not freed by the system.
    DestroyMenu(popup);
}

} // namespace zentyr::ui
