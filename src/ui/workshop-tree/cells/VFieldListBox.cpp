#include "ui/workshop-tree/cells/VFieldListBox.h"

#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "framework/Handles.h"
#include "framework/ResourceStrings.h"
#include "support/strings/StringTable.h"
#include "support/user/MessageBoxes.h"
#include "ui/controls/tree/DragSourceTreeCtrl.h"
#include "ui/resources/UiResourceIds.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

using Kind = FieldListItem::Kind;

/// Where each kind's picture lies in the strip, and how far its text starts after the entry's left edge.
constexpr int tablePicture = 0;
constexpr int columnPicture = 16;
constexpr int fieldPicture = 32;
constexpr int pictureWidth = 16;
constexpr int pictureHeight = 15;
constexpr int columnIndent = 12;
constexpr int textAfterPicture = 22;

std::optional<ValueType> valueTypeOf(const FieldListItem& item)
{
    if (item.field)
        return item.field->getValueType();
    if (item.column)
        return item.column->valueType;
    return std::nullopt;
}

bool isFieldItem(const FieldListItem& item)
{
    return item.kind == Kind::field || item.kind == Kind::column;
}

} // namespace

bool VFieldListBox::isShown(std::size_t index) const
{
    const FieldListItem& item = m_items[index];
    if (!m_type)
        return true;
    if (item.kind == Kind::table) {
        // A table whose columns are not listed yet may hold one of the type.
        if (index + 1 >= m_items.size() || m_items[index + 1].kind != Kind::column)
            return true;
        for (std::size_t next = index + 1; next < m_items.size() && m_items[next].kind == Kind::column; ++next) {
            if (valueTypeOf(m_items[next]) == m_type)
                return true;
        }
        return false;
    }
    if (isFieldItem(item))
        return valueTypeOf(item) == m_type;
    return true;
}

void VFieldListBox::fill(std::optional<ValueType> type)
{
    m_type = type;
    SendMessageW(handle(), LB_RESETCONTENT, 0, 0);
    for (std::size_t index = 0; index < m_items.size(); ++index) {
        if (!isShown(index))
            continue;
        const std::wstring text = entryText(m_items[index]);
        const auto entry =
            static_cast<int>(SendMessageW(handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
        SendMessageW(handle(), LB_SETITEMDATA, static_cast<WPARAM>(entry), static_cast<LPARAM>(index));
    }
}

int VFieldListBox::indexOfEntry(int entry) const
{
    const LRESULT data = SendMessageW(handle(), LB_GETITEMDATA, static_cast<WPARAM>(entry), 0);
    return data == LB_ERR ? -1 : static_cast<int>(data);
}

const FieldListItem* VFieldListBox::getItem(int index) const
{
    return index >= 0 && index < static_cast<int>(m_items.size()) ? &m_items[static_cast<std::size_t>(index)] : nullptr;
}

void VFieldListBox::removeItem(int index)
{
    if (!getItem(index))
        return;
    m_items.erase(m_items.begin() + index);
    fill(m_type);
    const auto count = static_cast<int>(SendMessageW(handle(), LB_GETCOUNT, 0, 0));
    SendMessageW(handle(), LB_SETCURSEL, static_cast<WPARAM>(std::min(index, count - 1)), 0);
}

void VFieldListBox::clear()
{
    SendMessageW(handle(), LB_RESETCONTENT, 0, 0);
    m_items.clear();
}

bool VFieldListBox::moveItem(int from, int to)
{
    if (from == to)
        return true;
    if (!getItem(from))
        return false;
    FieldListItem moved = m_items[static_cast<std::size_t>(from)];
    m_items.erase(m_items.begin() + from);
    // Moving down, the place counts the item that went.
    const int place = std::clamp(to > from ? to - 1 : to, 0, static_cast<int>(m_items.size()));
    m_items.insert(m_items.begin() + place, std::move(moved));
    fill(m_type);
    SendMessageW(handle(), LB_SETCURSEL, static_cast<WPARAM>(place), 0);
    return true;
}

int VFieldListBox::findItem(const FieldListItem& item)
{
    RDFieldDefinition* wanted = nullptr;
    if (failed(getFieldDefinition(m_fields, item, wanted)) || !wanted)
        return -1;
    for (std::size_t index = 0; index < m_items.size(); ++index) {
        RDFieldDefinition* field = nullptr;
        if (succeeded(getFieldDefinition(m_fields, m_items[index], field)) && field == wanted)
            return static_cast<int>(index);
    }
    return -1;
}

bool VFieldListBox::addItem(const FieldListItem& item)
{
    return insertItemAt(static_cast<int>(m_items.size()), item);
}

bool VFieldListBox::insertItemAt(int position, const FieldListItem& item)
{
    if (const int found = findItem(item); found >= 0) {
        SendMessageW(handle(), LB_SETCURSEL, static_cast<WPARAM>(found), 0);
        return true;
    }
    const int place = std::clamp(position, 0, static_cast<int>(m_items.size()));
    m_items.insert(m_items.begin() + place, item);
    fill(m_type);
    SendMessageW(handle(), LB_SETCURSEL, static_cast<WPARAM>(place), 0);
    return true;
}

void VFieldListBox::openTable()
{
    const auto entry = static_cast<int>(SendMessageW(handle(), LB_GETCURSEL, 0, 0));
    const int index = indexOfEntry(entry);
    const FieldListItem* item = getItem(index);
    if (!m_expandable || !item || item->kind != Kind::table || !item->table)
        return;
    // Opened once: its columns follow it.
    if (index + 1 < static_cast<int>(m_items.size()) &&
        m_items[static_cast<std::size_t>(index) + 1].kind == Kind::column)
        return;
    FieldList columns;
    addColumnItems(*item->table, columns, {});
    const LRESULT top = SendMessageW(handle(), LB_GETTOPINDEX, 0, 0);
    m_items.insert(m_items.begin() + index + 1, columns.begin(), columns.end());
    fill(m_type);
    SendMessageW(handle(), LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    SendMessageW(handle(), LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

void VFieldListBox::drawItem(const DRAWITEMSTRUCT& item) const
{
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const FieldListItem* shown = getItem(static_cast<int>(item.itemData));
    if (!shown || item.itemID == static_cast<UINT>(-1))
        return;
    int left = item.rcItem.left;
    const auto picture = [&](int source, int indent, int advance) {
        const BitmapHandle strip(static_cast<HBITMAP>(
            LoadImageW(resourceModule(), MAKEINTRESOURCEW(reportFieldsPicture), IMAGE_BITMAP, 0, 0, 0)));
        if (strip) {
            const HDC memory = CreateCompatibleDC(item.hDC);
            const HGDIOBJ old = SelectObject(memory, strip.get());
            BitBlt(item.hDC, left + indent, item.rcItem.top, pictureWidth, pictureHeight, memory, source, 0, SRCCOPY);
            SelectObject(memory, old);
            DeleteDC(memory);
        }
        left += advance;
    };
    if (shown->kind == Kind::table)
        picture(tablePicture, 0, textAfterPicture);
    else if (shown->kind == Kind::column)
        picture(columnPicture, columnIndent, columnIndent + textAfterPicture);
    else if (shown->kind == Kind::field)
        picture(fieldPicture, 0, textAfterPicture);
    RECT text = item.rcItem;
    text.left = left;
    SetBkMode(item.hDC, TRANSPARENT);
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    SetTextColor(item.hDC, GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::wstring value = entryText(*shown);
    DrawTextW(item.hDC, value.c_str(), static_cast<int>(value.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(item.hDC, &item.rcItem);
}

bool VFieldListBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_DESTROY: clear(); break;
    case dragQueryDrop: result = 1; return true;
    default: break;
    }
    return CSDragListBox::handleMessage(message, wParam, lParam, result);
}

bool VFieldListBox::reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee)
{
    if (message == WM_DRAWITEM) {
        drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        letParentSee = false;
        result = TRUE;
        return true;
    }
    if (message == WM_MEASUREITEM) {
        TEXTMETRICW metrics{};
        const HDC dc = GetDC(handle());
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        GetTextMetricsW(dc, &metrics);
        ReleaseDC(handle(), dc);
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight =
            static_cast<UINT>(std::max<LONG>(metrics.tmHeight, leastItemHeight));
        letParentSee = false;
        result = TRUE;
        return true;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_DBLCLK) {
        openTable();
        return false;
    }
    return false;
}

bool VFieldDropListBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == dragDropItems) {
        m_dropped = true;
        result = SendMessageW(GetParent(handle()), message, wParam, lParam);
        return true;
    }
    return VFieldListBox::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
