/*
 * Runs an edit in a combo box laid over a list cell, from taking over the cell's text to reporting
 * the outcome. Keys and the box's notifications only set flags or move the focus to the list; the
 * loss of focus is the one place that reports. The report then reads the flags, the selection and
 * the typed text to choose its text and parameter. Each entry is held on the heap and its address
 * is the box's item data, which drawing, lookup and deletion all rely on.
 */
#include "ui/workshop-tree/cells/VCellComboBox.h"

#include "ui/workshop-tree/cells/VCellEdit.h"

#include <algorithm>

namespace zentyr::ui {

VCellComboBox::VCellComboBox() = default;

VCellComboBox::~VCellComboBox() = default;

void VCellComboBox::beginEdit(std::wstring oldText, int row, int column, bool empty, int index)
{
    m_oldText = std::move(oldText);
    m_row = row;
    m_column = column;
    // A negative index also takes the selecting branch, and -1 clears the selection there.
    if (empty) {
        clearSelection();
        SetWindowTextW(handle(), L"");
    } else if (index < noEntry)
        SendMessageW(handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    else
        SetWindowTextW(handle(), m_oldText.c_str());
    // Cleared after the text is set, so nothing flagged while filling the box counts as the user's
    // change.
    m_cancelled = false;
    m_changed = false;
    m_arrowUsed = false;
}

int VCellComboBox::addEntry(std::wstring text, std::uint32_t value, int image)
{
    // Held by pointer, so the address given to the box stays good while m_entries grows.
    auto entry = std::make_unique<VImageListEntry>(VImageListEntry{std::move(text), value, image});
    const auto position =
        static_cast<int>(SendMessageW(handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry->text.c_str())));
    // Both failure codes of the box are negative; the entry is then freed here, unheld.
    if (position < 0)
        return -1;
    SendMessageW(handle(), CB_SETITEMDATA, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(entry.get()));
    m_entries.push_back(std::move(entry));
    return position;
}

// The item data is compared with the held entries before it is read, so a bad position gives 0. An
// entry whose own value is 0 looks the same to the caller.
std::uint32_t VCellComboBox::getEntryValue(int position) const
{
    const LRESULT data = SendMessageW(handle(), CB_GETITEMDATA, static_cast<WPARAM>(position), 0);
    const auto* entry = data == CB_ERR ? nullptr : reinterpret_cast<const VImageListEntry*>(data);
    const bool ours = std::ranges::any_of(m_entries, [&](const auto& held) { return held.get() == entry; });
    return ours ? entry->value : 0;
}

void VCellComboBox::deleteEntry(int position)
{
    // Read before the deletion, since afterwards the position names the next entry.
    const LRESULT data = SendMessageW(handle(), CB_GETITEMDATA, static_cast<WPARAM>(position), 0);
    if (SendMessageW(handle(), CB_DELETESTRING, static_cast<WPARAM>(position), 0) == CB_ERR)
        return;
    std::erase_if(m_entries, [&](const auto& held) { return reinterpret_cast<LRESULT>(held.get()) == data; });
}

void VCellComboBox::deleteAllEntries()
{
    // From the last to the first, so that each deletion leaves the positions still to come
    // unchanged.
    for (auto position = static_cast<int>(SendMessageW(handle(), CB_GETCOUNT, 0, 0)) - 1; position >= 0; --position)
        deleteEntry(position);
    SendMessageW(handle(), CB_RESETCONTENT, 0, 0);
    m_entries.clear();
}

void VCellComboBox::clearSelection()
{
    SendMessageW(handle(), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void VCellComboBox::endEdit()
{
    // Moving the focus brings CBN_KILLFOCUS and with it the report; a hidden box has no edit to
    // end.
    if (IsWindowVisible(handle()))
        SetFocus(GetParent(handle()));
}

std::wstring VCellComboBox::text() const
{
    std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(handle())) + 1, L'\0');
    GetWindowTextW(handle(), shown.data(), static_cast<int>(shown.size()));
    // The length asked for may exceed the text copied, so the string is cut at its first null.
    shown.resize(shown.find(L'\0'));
    return shown;
}

int VCellComboBox::selection() const
{
    return static_cast<int>(SendMessageW(handle(), CB_GETCURSEL, 0, 0));
}

// Starts from the old text with -2 and replaces it only for a change that was not cancelled.
// Typing "abc" with no entry selected reports "abc" with -1 under free text, otherwise the old
// text with -3; selecting the third entry reports its text with 2.
void VCellComboBox::report()
{
    std::wstring shown = m_oldText;
    LPARAM parameter = unchanged;
    if (m_changed && !m_cancelled) {
        if (const int chosen = selection(); chosen >= 0) {
            const auto* entry = reinterpret_cast<const VImageListEntry*>(
                SendMessageW(handle(), CB_GETITEMDATA, static_cast<WPARAM>(chosen), 0));
            shown = entry ? entry->text : text();
            parameter = chosen;
        } else if (m_freeText) {
            shown = text();
            parameter = typedText;
        } else {
            parameter = refused;
        }
    }
    reportCellEditEnd(handle(), m_row, m_column, shown, parameter);
}

bool VCellComboBox::onKey(WPARAM key)
{
    switch (key) {
    case VK_RETURN: endEdit(); return true;
    case VK_ESCAPE:
        m_cancelled = true;
        endEdit();
        return true;
    case VK_UP:
    case VK_DOWN:
        // The arrows count as a change but are not consumed, so the box still moves its selection.
        m_arrowUsed = true;
        m_changed = true;
        return false;
    default: return false;
    }
}

bool VCellComboBox::preTranslateMessage(MSG& message)
{
    // The focus may be in the box's inner edit control, so its children count too. Taking Enter
    // and Escape here keeps them from the dialog's default and cancel buttons.
    if (message.message == WM_KEYDOWN && (message.hwnd == handle() || IsChild(handle(), message.hwnd)) &&
        (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE) && onKey(message.wParam))
        return true;
    return Window::preTranslateMessage(message);
}

bool VCellComboBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_KEYDOWN:
        if (onKey(wParam)) {
            result = 0;
            return true;
        }
        return false;
    case WM_CTLCOLORLISTBOX:
        // The drop-down list is bound the first time it asks for its colours.
        if (!m_list.handle())
            static_cast<void>(m_list.subclass(reinterpret_cast<HWND>(lParam)));
        return false;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        m_list.drawEntry(item, reinterpret_cast<const VImageListEntry*>(item.itemData));
        result = TRUE;
        return true;
    }
    default: return false;
    }
}

bool VCellComboBox::reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee)
{
    if (message == WM_DRAWITEM) {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // An item number of -1 means that there is no entry to draw, so the item data must not be
        // read as one.
        m_list.drawEntry(item, item.itemID == static_cast<UINT>(-1)
                                   ? nullptr
                                   : reinterpret_cast<const VImageListEntry*>(item.itemData));
        letParentSee = false;
        result = TRUE;
        return true;
    }
    if (message != WM_COMMAND)
        return false;
    switch (HIWORD(wParam)) {
    case CBN_SELENDOK: m_changed = true; break;
    case CBN_EDITCHANGE:
        m_changed = true;
        // Without free text, typing that leaves no entry selected ends the edit at once, and the
        // report refuses it. Empty text is let through, so the user can clear the box and go on.
        if (!m_freeText && selection() < 0 && !text().empty())
            endEdit();
        break;
    case CBN_KILLFOCUS: report(); break;
    default: return false;
    }
    result = 0;
    return true;
}

} // namespace zentyr::ui
