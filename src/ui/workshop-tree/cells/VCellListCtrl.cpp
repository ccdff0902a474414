/*
 * Draws and navigates a list view as a grid of cells, with one current cell that the arrows, a
 * click or the caller move. Each row's cells live in m_rows in the order of the control's items,
 * so both must change together. The list opens no editor itself: a key, a typed character or a
 * click sends LVN_BEGINLABELEDITW to the parent for the current cell, and a move sends
 * LVN_ITEMACTIVATE. Drawing and row measuring come back from the parent as reflected messages. A
 * change of width sizes the columns to their texts again.
 */
#include "ui/workshop-tree/cells/VCellListCtrl.h"

#include <windowsx.h>

#include <algorithm>
#include <numeric>

namespace zentyr::ui {
namespace {

/// The space between a cell's edge and its text: twice a blank's width.
constexpr int textInsetBlanks = 2;
/// What a sized column has beyond its widest text.
constexpr wchar_t columnMargin[] = L"-----";
/// The last column leaves room for the border.
constexpr int lastColumnBorder = 4;
/// A picture's gap before its cell's text.
constexpr int imageGap = 2;

// Measures in the font selected into the context, so the caller must select the list's font first.
int textWidth(HDC dc, const std::wstring& text)
{
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

} // namespace

// A negative count is taken as none. Every column starts editable and in the window's colour.
VCellListCtrl::VCellListCtrl(int columns)
    : m_columns(std::max(columns, 0)),
      m_colours(static_cast<std::size_t>(m_columns), GetSysColor(COLOR_WINDOW)),
      m_editable(static_cast<std::size_t>(m_columns), true)
{}

VCellListCtrl::~VCellListCtrl() = default;

void VCellListCtrl::afterSubclass()
{
    ListView_SetExtendedListViewStyle(handle(), ListView_GetExtendedListViewStyle(handle()) | LVS_EX_GRIDLINES |
                                                    LVS_EX_TWOCLICKACTIVATE);
    ListView_SetBkColor(handle(), GetSysColor(COLOR_WINDOW));
}

// Shares the client width among the columns, and the last takes what is left less the border. With
// 300 pixels and three columns, the first two get 99 each and the last 300 - 198 - 4 = 98. Missing
// headers leave their columns out.
void VCellListCtrl::setColumns(std::span<const std::wstring> headers)
{
    RECT client{};
    GetClientRect(handle(), &client);
    const int width = m_columns > 0 ? client.right / m_columns - 1 : 0;
    for (int column = 0; column < m_columns && column < static_cast<int>(headers.size()); ++column) {
        LVCOLUMNW entry{};
        entry.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | LVCF_ORDER;
        entry.fmt = LVCFMT_LEFT;
        const bool last = column == m_columns - 1;
        entry.cx = last ? client.right - width * (m_columns - 1) - lastColumnBorder : width;
        // The structure wants a writable pointer, but an insertion only reads the text.
        entry.pszText = const_cast<wchar_t*>(headers[static_cast<std::size_t>(column)].c_str());
        entry.iSubItem = column;
        entry.iOrder = column;
        SendMessageW(handle(), LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&entry));
    }
}

// Inserts a row of empty cells and gives its index, or -1. An index beyond the end is clamped: 99
// in a list of three rows appends at 3.
int VCellListCtrl::insertRow(int index)
{
    index = std::clamp(index, 0, rowCount());
    auto row = std::make_unique<Row>(static_cast<std::size_t>(m_columns));
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = reinterpret_cast<LPARAM>(row.get());
    const int inserted = static_cast<int>(SendMessageW(handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (inserted < 0)
        return -1;
    // The position the control returned is used, not the one asked for, to keep m_rows in step
    // with the items. After a failed insertion m_rows is untouched and the new row is freed.
    m_rows.insert(m_rows.begin() + inserted, std::move(row));
    return inserted;
}

// Needs a text for each column, and inserts nothing when there are too few; surplus texts are
// ignored.
int VCellListCtrl::addRow(int index, std::span<const std::wstring> texts)
{
    if (m_columns < 1 || static_cast<int>(texts.size()) < m_columns)
        return -1;
    const int row = insertRow(index);
    if (row < 0)
        return -1;
    for (int column = 0; column < m_columns; ++column)
        setCellText(row, column, texts[static_cast<std::size_t>(column)]);
    return row;
}

// Takes over the cell and frees the one before, so a pointer got earlier from getCell for this
// place is no longer valid. A null cell is allowed and is drawn as bare background.
bool VCellListCtrl::setCell(int row, int column, std::unique_ptr<VListCell> cell)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return false;
    (*m_rows[static_cast<std::size_t>(row)])[static_cast<std::size_t>(column)] = std::move(cell);
    ListView_RedrawItems(handle(), row, row);
    return true;
}

bool VCellListCtrl::setCellText(int row, int column, std::wstring text)
{
    return setCell(row, column, std::make_unique<VTextListCell>(std::move(text)));
}

VListCell* VCellListCtrl::getCell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return nullptr;
    return (*m_rows[static_cast<std::size_t>(row)])[static_cast<std::size_t>(column)].get();
}

std::wstring VCellListCtrl::getCellText(int row, int column) const
{
    const VListCell* cell = getCell(row, column);
    return cell ? cell->getText() : std::wstring();
}

void VCellListCtrl::deleteAllRows()
{
    // The items go first, so that no item points at a freed row.
    ListView_DeleteAllItems(handle());
    m_rows.clear();
}

void VCellListCtrl::setEditableFlags(std::span<const bool> editable)
{
    for (std::size_t column = 0; column < m_editable.size() && column < editable.size(); ++column)
        m_editable[column] = editable[column];
    // The current column must not rest on a read-only one: it moves to the first editable column,
    // or to 0 when there is none.
    if (!isEditable(m_currentColumn))
        m_currentColumn = std::max(nextEditable(-1, 1), 0);
}

bool VCellListCtrl::isEditable(int column) const
{
    return column >= 0 && column < m_columns && m_editable[static_cast<std::size_t>(column)];
}

void VCellListCtrl::setColumnColours(std::span<const COLORREF> colours)
{
    for (std::size_t column = 0; column < m_colours.size() && column < colours.size(); ++column)
        m_colours[column] = colours[column];
}

void VCellListCtrl::setRowHeight(int height)
{
    m_rowHeight = height;
    // The list measures its rows again only when its size changes.
    RECT place{};
    GetWindowRect(handle(), &place);
    // Shrinking to nothing and back makes the list ask for its row height, which reflectedMessage
    // answers with m_rowHeight. The steps also arrive as WM_SIZE, so the columns may be sized
    // again.
    SetWindowPos(handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(handle(), nullptr, 0, 0, place.right - place.left, place.bottom - place.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Looks strictly past the column in the step's direction, without wrapping, and gives -1 at the
// end. If only column 1 of three is read-only, a step of 1 from 0 gives 2. A step of 0 would never
// end.
int VCellListCtrl::nextEditable(int column, int step) const
{
    for (int next = column + step; next >= 0 && next < m_columns; next += step) {
        if (isEditable(next))
            return next;
    }
    return -1;
}

// The row and the column are judged separately: a row out of range or a read-only column keeps the
// old value while the other still moves. Use moveTo when the parent is to be told of the
// activation.
void VCellListCtrl::setCurrentCell(int row, int column)
{
    if (row >= 0 && row < rowCount()) {
        m_currentRow = row;
        ListView_SetItemState(handle(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    if (isEditable(column))
        m_currentColumn = column;
    // The whole list is redrawn, since the frame must leave the old cell as well as reach the new
    // one.
    InvalidateRect(handle(), nullptr, FALSE);
}

void VCellListCtrl::moveTo(int row, int column)
{
    setCurrentCell(row, column);
    NMLISTVIEW notice{};
    notice.hdr = {handle(), static_cast<UINT_PTR>(GetDlgCtrlID(handle())), static_cast<UINT>(LVN_ITEMACTIVATE)};
    // The cell reached is reported, which may differ from the arguments when setCurrentCell kept
    // the old row or column.
    notice.iItem = m_currentRow;
    notice.iSubItem = m_currentColumn;
    notice.uNewState = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(GetParent(handle()), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
}

// The parent gets the starting text and, in lParam, 1 for an edit begun by typing or 0 for one
// begun by F2 or a click. The cell is always the current one, so callers move there first.
void VCellListCtrl::askToEdit(const std::wstring& text, LPARAM typed)
{
    std::wstring shown = text;
    NMLVDISPINFOW notice{};
    notice.hdr = {handle(), static_cast<UINT_PTR>(GetDlgCtrlID(handle())), static_cast<UINT>(LVN_BEGINLABELEDITW)};
    notice.item.mask = LVIF_TEXT | LVIF_PARAM;
    notice.item.iItem = m_currentRow;
    notice.item.iSubItem = m_currentColumn;
    notice.item.pszText = shown.data();
    notice.item.cchTextMax = static_cast<int>(shown.size());
    notice.item.lParam = typed;
    SendMessageW(GetParent(handle()), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
}

bool VCellListCtrl::onKey(WPARAM key)
{
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT: {
        const int column = nextEditable(m_currentColumn, key == VK_LEFT ? -1 : 1);
        if (column >= 0)
            moveTo(m_currentRow, column);
        // Consumed even when there is nowhere to go, so the list's own key handling cannot move
        // its selection away from the current cell.
        return true;
    }
    case VK_UP:
    case VK_DOWN: {
        const int row = m_currentRow + (key == VK_UP ? -1 : 1);
        if (row >= 0 && row < rowCount())
            moveTo(row, m_currentColumn);
        return true;
    }
    case VK_F2:
        if (rowCount() > 0 && isEditable(m_currentColumn))
            askToEdit(getCellText(m_currentRow, m_currentColumn), 0);
        return true;
    default: return false;
    }
}

// A typed character replaces the cell's text as the start of the edit. One that is neither letter,
// digit, punctuation nor blank starts with empty text; Backspace, a control character, therefore
// opens an emptied cell.
void VCellListCtrl::onChar(wchar_t character)
{
    if (rowCount() == 0 || !isEditable(m_currentColumn))
        return;
    WORD type = 0;
    GetStringTypeW(CT_CTYPE1, &character, 1, &type);
    const bool shown = (type & (C1_ALPHA | C1_DIGIT | C1_PUNCT | C1_BLANK)) != 0;
    askToEdit(shown ? std::wstring(1, character) : std::wstring(), 1);
}

// A click outside the cells or on a read-only column changes nothing and leaves the current cell
// where it was.
void VCellListCtrl::onClick(LPARAM position)
{
    LVHITTESTINFO hit{};
    hit.pt = {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    if (ListView_SubItemHitTest(handle(), &hit) < 0 || hit.iItem < 0 || !isEditable(hit.iSubItem))
        return;
    moveTo(hit.iItem, hit.iSubItem);
    askToEdit(getCellText(hit.iItem, hit.iSubItem), 0);
}

bool VCellListCtrl::preTranslateMessage(MSG& message)
{
    // The arrows and F2 move and edit cells before the dialog sees them.
    if (message.message == WM_KEYDOWN && message.hwnd == handle() &&
        (message.wParam == VK_LEFT || message.wParam == VK_RIGHT || message.wParam == VK_UP ||
         message.wParam == VK_DOWN || message.wParam == VK_F2))
        return onKey(message.wParam);
    return Window::preTranslateMessage(message);
}

bool VCellListCtrl::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_KEYDOWN:
        if (onKey(wParam)) {
            result = 0;
            return true;
        }
        return false;
    case WM_CHAR:
        onChar(static_cast<wchar_t>(wParam));
        result = 0;
        return true;
    case WM_LBUTTONDOWN:
        // Taking the focus ends an editor open over another cell, which reports before the click
        // starts a new edit. The list's own click handling is skipped.
        SetFocus(handle());
        onClick(lParam);
        result = 0;
        return true;
    case WM_HSCROLL:
    // An open editor ends before the cells move under it; the list then scrolls as usual.
    case WM_VSCROLL: SetFocus(handle()); return false;
    case WM_SIZE: {
        // Default processing and column sizing can show or hide a scroll bar, which sends WM_SIZE
        // again; the flag stops that recursion.
        if (m_inSize)
            return false;
        m_inSize = true;
        result = defaultProcessing();
        const int width = LOWORD(lParam);
        // While m_lastWidth is -1 the width is only recorded, so the widths given by setColumns
        // survive the first size. A change of height alone leaves the columns as they are.
        if (width != m_lastWidth && m_lastWidth != -1 && m_columns > 0)
            autoSizeColumns(0, m_columns - 1);
        m_lastWidth = width;
        m_inSize = false;
        return true;
    }
    case WM_DESTROY: deleteAllRows(); return false;
    default: return false;
    }
}

bool VCellListCtrl::reflectedMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result, bool& letParentSee)
{
    if (message == WM_DRAWITEM) {
        drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        letParentSee = false;
        result = TRUE;
        return true;
    }
    // Without a row height set, the message is left for the parent to answer.
    if (message == WM_MEASUREITEM && m_rowHeight > 0) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(m_rowHeight);
        letParentSee = false;
        result = TRUE;
        return true;
    }
    if (message == WM_NOTIFY) {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        // A double click on a divider sizes that column alone.
        if (header.code == HDN_DIVIDERDBLCLICKW) {
            const int column = reinterpret_cast<const NMHEADERW&>(header).iItem;
            autoSizeColumns(column, column);
            result = TRUE;
            return true;
        }
    }
    return false;
}

COLORREF VCellListCtrl::columnColour(int column) const
{
    // Flips the tint bits of the button colour, so the shade follows the system's colours. An
    // index out of range counts as read-only too and never reaches the colour array.
    if (!isEditable(column))
        return GetSysColor(COLOR_BTNFACE) ^ readOnlyTintBits;
    return m_colours[static_cast<std::size_t>(column)];
}

void VCellListCtrl::drawItem(const DRAWITEMSTRUCT& item)
{
    // An item number of -1, for no item, becomes negative here and is turned away by the range
    // check.
    const int row = static_cast<int>(item.itemID);
    if (row < 0 || row >= rowCount())
        return;
    HDC dc = item.hDC;
    SIZE blank{};
    GetTextExtentPoint32W(dc, L" ", 1, &blank);
    const bool focused = GetFocus() == handle() && (item.itemState & ODS_FOCUS);
    for (int column = 0; column < m_columns; ++column) {
        RECT cell{};
        ListView_GetSubItemRect(handle(), row, column, LVIR_BOUNDS, &cell);
        // For column 0 the control gives the bounds of the whole row, so its right edge is taken
        // from the left edge of column 1. Otherwise its background would cover the other cells.
        if (column == 0 && m_columns > 1) {
            RECT second{};
            ListView_GetSubItemRect(handle(), row, 1, LVIR_BOUNDS, &second);
            cell.right = second.left;
        }
        const HBRUSH fill = CreateSolidBrush(columnColour(column));
        FillRect(dc, &cell, fill);
        DeleteObject(fill);
        // Saves the clipping and text settings, so that each cell starts afresh and the frame
        // below is drawn unclipped.
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, cell.left, cell.top, cell.right, cell.bottom);
        RECT text = cell;
        text.left += textInsetBlanks * blank.cx;
        if (const VListCell* shown = getCell(row, column)) {
            if (shown->hasImage() && m_images) {
                int width = 0;
                int height = 0;
                ImageList_GetIconSize(m_images, &width, &height);
                // Centred in the height: a picture of 16 in a row of 20 starts 2 pixels down.
                ImageList_Draw(m_images, shown->getImageIndex(), dc, cell.left,
                               cell.top + (cell.bottom - cell.top - height) / 2, ILD_NORMAL);
                text.left = cell.left + width + imageGap;
            }
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            const std::wstring value = shown->getText();
            DrawTextW(dc, value.c_str(), static_cast<int>(value.size()), &text,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        RestoreDC(dc, saved);
        // The current cell stays visible without the focus, as a plain frame instead of the dotted
        // focus rectangle.
        if (row == m_currentRow && column == m_currentColumn) {
            if (focused) {
                DrawFocusRect(dc, &cell);
            } else {
                const HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_ACTIVEBORDER));
                FrameRect(dc, &cell, frame);
                DeleteObject(frame);
            }
        }
    }
}

// Brings the cell into view and gives its visible part in client coordinates, as an editor over it
// needs. False for an index out of range or when nothing of the cell is visible. This call can
// scroll the list.
bool VCellListCtrl::getCellRect(int row, int column, RECT& rect)
{
    if (column < 0 || column >= m_columns || row < 0 || row >= rowCount())
        return false;
    ListView_EnsureVisible(handle(), row, FALSE);
    RECT cell{};
    if (!ListView_GetSubItemRect(handle(), row, column, LVIR_BOUNDS, &cell))
        return false;
    RECT client{};
    GetClientRect(handle(), &client);
    if (cell.right > client.right)
        ListView_Scroll(handle(), cell.right - client.right, 0);
    else if (cell.left < 0)
        ListView_Scroll(handle(), cell.left, 0);
    // Measured again, because the scrolling has moved the cell.
    ListView_GetSubItemRect(handle(), row, column, LVIR_BOUNDS, &cell);
    if (column == 0 && m_columns > 1) {
        RECT second{};
        ListView_GetSubItemRect(handle(), row, 1, LVIR_BOUNDS, &second);
        cell.right = second.left;
    }
    return IntersectRect(&rect, &cell, &client) != FALSE;
}

// Narrows the widths from the left until they fit, taking from each only what it has above the
// average. For 50, 200 and 150 in 300, the excess is 100 and the average 100: the second gives 100
// and the result is 50, 100, 150. The rounded-down average times the count never exceeds the
// client width, so the columns can always give the whole excess. For a part of the columns the
// widths return unchanged.
std::vector<int> VCellListCtrl::fitColumnWidths(std::vector<int> widths, int clientWidth, bool allColumns)
{
    const int total = std::accumulate(widths.begin(), widths.end(), 0);
    if (!allColumns || widths.empty() || total <= clientWidth)
        return widths;
    int excess = total - clientWidth;
    const int average = clientWidth / static_cast<int>(widths.size());
    for (int& width : widths) {
        if (excess <= 0)
            break;
        const int given = std::min(std::max(width - average, 0), excess);
        width -= given;
        excess -= given;
    }
    return widths;
}

void VCellListCtrl::autoSizeColumns(int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, m_columns - 1);
    if (from > to)
        return;
    HDC dc = GetDC(handle());
    // A fresh context has the system's default font, so the list's own is selected for measuring,
    // and the old one goes back before the release.
    const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(handle(), WM_GETFONT, 0, 0)));
    const int margin = textWidth(dc, columnMargin);
    int imageWidth = 0;
    int imageHeight = 0;
    if (m_images)
        ImageList_GetIconSize(m_images, &imageWidth, &imageHeight);
    std::vector<int> widths;
    for (int column = from; column <= to; ++column) {
        wchar_t header[256] = {};
        LVCOLUMNW entry{};
        entry.mask = LVCF_TEXT;
        entry.pszText = header;
        entry.cchTextMax = 255;
        SendMessageW(handle(), LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&entry));
        // The header sets the least width, so a column without cells still shows its title.
        int width = textWidth(dc, header) + margin;
        for (int row = 0; row < rowCount(); ++row) {
            const VListCell* cell = getCell(row, column);
            if (!cell)
                continue;
            int cellWidth = textWidth(dc, cell->getText()) + margin;
            if (cell->hasImage() && m_images)
                cellWidth += imageWidth + imageGap;
            width = std::max(width, cellWidth);
        }
        widths.push_back(width);
    }
    SelectObject(dc, oldFont);
    ReleaseDC(handle(), dc);
    RECT client{};
    GetClientRect(handle(), &client);
    // Only a sizing of all columns is fitted to the client width; a double-clicked divider may
    // make its column as wide as its text needs.
    widths = fitColumnWidths(std::move(widths), client.right, from == 0 && to == m_columns - 1);
    // The widths start at `from`, hence the offset.
    for (int column = from; column <= to; ++column)
        ListView_SetColumnWidth(handle(), column, widths[static_cast<std::size_t>(column - from)]);
}

} // namespace zentyr::ui
