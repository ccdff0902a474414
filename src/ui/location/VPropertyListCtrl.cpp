/*
 * Shows an item's property pairs as rows in a two-column report list. The pairs are walked twice:
 * once to measure the widest value, then, after the columns have been made anew to fit, once more
 * to add the rows. Both walks start at position 0 and end when nextProperty returns 0, so an item
 * without pairs leaves headers and no rows.
 */
#include "ui/location/VPropertyListCtrl.h"

#include "framework/Handles.h"
#include "support/strings/Strings.h"
#include "ui/explorer/DbItem.h"
#include "ui/logon-dialogs/LogonMessages.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace zentyr::ui {
namespace {

enum Column : int { nameColumn = 0, valueColumn = 1 };

int textWidth(HDC dc, std::wstring_view text)
{
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void insertColumn(HWND list, int column, const std::wstring& title, int width)
{
    // The const_cast is needed because LVCOLUMNW serves reading and writing alike; inserting only
    // reads the text. SendMessageW returns after the list has taken it, so `title` need not live
    // longer.
    LVCOLUMNW description{.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM,
                          .fmt = LVCFMT_LEFT,
                          .cx = width,
                          .pszText = const_cast<wchar_t*>(title.c_str()),
                          .iSubItem = column};
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&description));
}

} // namespace

void VPropertyListCtrl::fillFromItem(const DbItem* item)
{
    if (!item)
        return;
    HWND list = handle();
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);

    // The widest value, measured in the control's own font; the empty text's width when there are no pairs.
    int widest = 0;
    {
        const HDC dc = GetDC(list);
        const ScopeExit release([&] { ReleaseDC(list, dc); });
        const HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0));
        // The device context must get its former font back before it is released, so the restore
        // below stays inside this block, ahead of the scope guard.
        const HGDIOBJ before = font ? SelectObject(dc, font) : nullptr;
        widest = textWidth(dc, L"");
        std::wstring key, value;
        for (std::size_t position = item->nextProperty(key, value, 0); position != 0;
             position = item->nextProperty(key, value, position))
            widest = std::max(widest, textWidth(dc, value));
        if (before)
            SelectObject(dc, before);
    }

    RECT window{};
    GetWindowRect(list, &window);
    const int half = (window.right - window.left) / 2;
    // In a list 400 pixels wide half is 200: a widest value of 150 gives a column of 200, one of
    // 320 gives 320 and the list scrolls sideways.
    const int valueWidth = widest < half ? half : widest;
    // The higher index goes first: deleting column 0 would move the value column to index 0, and
    // deleting index 1 would then miss it.
    SendMessageW(list, LVM_DELETECOLUMN, valueColumn, 0);
    SendMessageW(list, LVM_DELETECOLUMN, nameColumn, 0);
    insertColumn(list, nameColumn, loadString(LogonText::nameColumn), half);
    insertColumn(list, valueColumn, loadString(LogonText::valueColumn), valueWidth);

    int row = 0;
    std::wstring key, value;
    for (std::size_t position = item->nextProperty(key, value, 0); position != 0;
         position = item->nextProperty(key, value, position))
        addRow(key, value, row++);
}

void VPropertyListCtrl::addRow(std::wstring_view name, std::wstring_view value, int row)
{
    std::wstring shownName(name);
    LVITEMW first{.mask = LVIF_TEXT, .iItem = row, .pszText = shownName.data()};
    const auto inserted =
        static_cast<int>(SendMessageW(handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&first)));
    // The list answers with the index it really used, or -1 on failure; the value goes to that
    // index, not to `row`.
    if (inserted < 0)
        return;
    std::wstring shownValue(value);
    replaceAll(shownValue, L"\r\n", L"  ");
    LVITEMW second{.mask = LVIF_TEXT, .iItem = inserted, .iSubItem = valueColumn, .pszText = shownValue.data()};
    SendMessageW(handle(), LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&second));
}

} // namespace zentyr::ui
