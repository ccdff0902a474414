/*
 * Keeps a heap record behind each list box entry and paints the entry from that record. addItem
 * hands the record's pointer to the window as item data, and the object keeps no list of its own,
 * so the other methods reach a record by asking the window through itemAt. The destructor and
 * WM_DESTROY both end in deleteAllItems, which frees the records. Painting takes another path:
 * reflectedMessage receives WM_DRAWITEM and passes its structure to drawItem, which reads the
 * record straight from it.
 */
#include "ui/grid-format/VGridGroupListBox.h"

#include "support/drawing/ComplexText.h"
#include "support/strings/StringTable.h"
#include "support/user/MessageBoxes.h"
#include "ui/grid-format/GridFormatMessages.h"

#include <memory>

namespace zentyr::ui {
namespace {

/// The name stands this far right of the entry's left edge.
constexpr int nameIndent = 5;
/// The highlight behind a selected name reaches this far beyond it on each side.
constexpr int highlightMargin = 2;

void frame(HDC dc, const RECT& rect)
{
    FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void fill(HDC dc, const RECT& rect, COLORREF colour)
{
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

} // namespace

VGridGroupListBox::~VGridGroupListBox()
{
    if (handle())
        deleteAllItems();
}

VGridGroupListItem* VGridGroupListBox::itemAt(int index) const
{
    if (!handle())
        return nullptr;
    // An index out of range gives LB_ERR and an entry without a record gives 0; both come out as
    // null, so callers need a single test.
    const LRESULT data = SendMessageW(handle(), LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    return data == LB_ERR ? nullptr : reinterpret_cast<VGridGroupListItem*>(data);
}

int VGridGroupListBox::addItem(VGridGroupListItem item)
{
    // The unique_ptr owns the record until the entry exists. If LB_ADDSTRING fails with a negative
    // code, the record is freed on return; only after success does release pass it to the item
    // data.
    auto record = std::make_unique<VGridGroupListItem>(std::move(item));
    const auto index =
        static_cast<int>(SendMessageW(handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(record->name.c_str())));
    if (index < 0)
        return index;
    SendMessageW(handle(), LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(record.release()));
    return index;
}

void VGridGroupListBox::repaint(int index) const
{
    RECT rect{};
    if (SendMessageW(handle(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)) != LB_ERR)
        InvalidateRect(handle(), &rect, TRUE);
}

void VGridGroupListBox::setItemColour(int index, COLORREF colour)
{
    if (VGridGroupListItem* item = itemAt(index)) {
        item->colour = colour;
        repaint(index);
    }
}

void VGridGroupListBox::setItemAlias(int index, std::wstring alias)
{
    // No repaint here, because drawItem shows the name and the colour but not the alias.
    if (VGridGroupListItem* item = itemAt(index))
        item->alias = std::move(alias);
}

COLORREF VGridGroupListBox::getItemColour(int index) const
{
    const VGridGroupListItem* item = itemAt(index);
    return item ? item->colour : noGroupColour;
}

std::wstring VGridGroupListBox::getItemAlias(int index) const
{
    const VGridGroupListItem* item = itemAt(index);
    return item ? item->alias : std::wstring();
}

void VGridGroupListBox::deleteAllItems()
{
    const auto count = static_cast<int>(SendMessageW(handle(), LB_GETCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        // The item data is set to 0 before `owned` frees the record at the end of the pass, so a
        // paint or lookup arriving before LB_RESETCONTENT finds null instead of a freed pointer.
        std::unique_ptr<VGridGroupListItem> owned(itemAt(index));
        SendMessageW(handle(), LB_SETITEMDATA, static_cast<WPARAM>(index), 0);
    }
    SendMessageW(handle(), LB_RESETCONTENT, 0, 0);
}

bool VGridGroupListBox::isAliasInUse(const std::wstring& alias) const
{
    const auto count = static_cast<int>(SendMessageW(handle(), LB_GETCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        const VGridGroupListItem* item = itemAt(index);
        if (item && item->alias == alias) {
            showMessageBox(handle(), formatMessageText(GridFormatText::aliasInUse, alias), {}, MB_OK);
            return true;
        }
    }
    return false;
}

void VGridGroupListBox::drawItem(const DRAWITEMSTRUCT& draw)
{
    const auto* item = reinterpret_cast<const VGridGroupListItem*>(draw.itemData);
    if (!item || !draw.hDC || draw.itemID == static_cast<UINT>(-1))
        return;
    HDC dc = draw.hDC;
    // The background mode and the text colour set below are undone by RestoreDC, so they don't
    // leak into the next entry painted on the same DC.
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    const RECT& whole = draw.rcItem;
    if (draw.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        if (item->colour == noGroupColour) {
            FillRect(dc, &whole, GetSysColorBrush(COLOR_WINDOW));
        } else {
            fill(dc, whole, item->colour);
            frame(dc, whole);
        }
        SIZE extent{};
        GetTextExtentPoint32W(dc, item->name.c_str(), static_cast<int>(item->name.size()), &extent);
        RECT text{whole.left + nameIndent, whole.top, whole.left + nameIndent + extent.cx, whole.bottom};
        int offset = 0;
        // Centres the name when the entry is taller than the text. With a height of 20 and a text
        // height of 14, offset is 3, and the highlight grows by 3 / 2 = 1 above and below the
        // text. In a lower entry offset stays 0 and the text rectangle keeps the entry's full
        // height.
        if (whole.bottom - whole.top > extent.cy) {
            offset = (whole.bottom - whole.top - extent.cy) / 2;
            text.top += offset;
            text.bottom = text.top + extent.cy;
        }
        if (draw.itemState & ODS_SELECTED) {
            const RECT highlight{text.left - highlightMargin, text.top - offset / 2, text.right + highlightMargin,
                                 text.bottom + offset / 2};
            FillRect(dc, &highlight, GetSysColorBrush(COLOR_HIGHLIGHT));
            frame(dc, highlight);
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        textOutComplex(dc, {text.left, text.top}, item->name);
    }
    RestoreDC(dc, saved);
    // DrawFocusRect works by XOR: a focus change alone skips the painting above, and a second call
    // on the same rectangle removes the first.
    if (draw.itemAction & ODA_FOCUS)
        DrawFocusRect(dc, &whole);
}

bool VGridGroupListBox::reflectedMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result, bool& letParentSee)
{
    if (message != WM_DRAWITEM)
        return false;
    drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    letParentSee = false;
    result = TRUE;
    return true;
}

bool VGridGroupListBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // To the list box the item data is a mere number, so the records have to be freed here, while
    // the window handle still exists.
    if (message != WM_DESTROY)
        return Window::handleMessage(message, wParam, lParam, result);
    result = defaultProcessing();
    deleteAllItems();
    return true;
}

} // namespace zentyr::ui
