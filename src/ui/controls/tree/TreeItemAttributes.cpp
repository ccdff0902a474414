#include "ui/controls/tree/TreeItemAttributes.h"

#include "framework/Handles.h"
#include "ui/controls/tree/CSTreeCtrl.h"

namespace zentyr::ui {

namespace {

constexpr int textInset = 2;       ///< from the left of the item's text rectangle
constexpr int dottedLineAbove = 3; ///< pixels above the bottom of the text rectangle

} // namespace

const TreeItemAttributes::Record* TreeItemAttributes::find(HTREEITEM item) const
{
    const auto found = m_records.find(item);
    return found == m_records.end() ? nullptr : &found->second;
}

void TreeItemAttributes::paint(CSTreeCtrl& tree) const
{
    HWND window = tree.handle();
    PAINTSTRUCT paint{};
    HDC screen = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    const DcHandle memory(CreateCompatibleDC(screen));
    const BitmapHandle bitmap(CreateCompatibleBitmap(screen, client.right, client.bottom));
    if (memory && bitmap) {
        HGDIOBJ previous = SelectObject(memory.get(), bitmap.get());
        IntersectClipRect(memory.get(), paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right,
                          paint.rcPaint.bottom);
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT | PRF_ERASEBKGND);
        drawOver(tree, memory.get());
        BitBlt(screen, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
               paint.rcPaint.bottom - paint.rcPaint.top, memory.get(), paint.rcPaint.left, paint.rcPaint.top, SRCCOPY);
        SelectObject(memory.get(), previous);
    }
    EndPaint(window, &paint);
}

void TreeItemAttributes::drawOver(CSTreeCtrl& tree, HDC dc) const
{
    HWND window = tree.handle();
    const COLORREF ownBackground = TreeView_GetBkColor(window);
    const COLORREF windowColour =
        ownBackground == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_WINDOW) : ownBackground;
    const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT), highlight = GetSysColor(COLOR_HIGHLIGHT),
                   highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT), inactive = GetSysColor(COLOR_INACTIVEBORDER);
    const bool focused = GetFocus() == window, enabled = IsWindowEnabled(window);
    LOGFONTW treeFont{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof treeFont, &treeFont);
    const UINT visible = TreeView_GetVisibleCount(window) + 1;
    HTREEITEM item = TreeView_GetFirstVisible(window);
    for (UINT drawn = 0; item && drawn < visible; ++drawn, item = TreeView_GetNextVisible(window, item)) {
        const Record* attributes = find(item);
        RECT text{};
        if (!attributes || !tree.getItemRect(item, text, true))
            continue;
        const UINT state = TreeView_GetItemState(window, item, TVIS_SELECTED | TVIS_DROPHILITED | TVIS_BOLD);
        const bool marked = state & (TVIS_SELECTED | TVIS_DROPHILITED);
        LOGFONTW description = treeFont;
        if (state & TVIS_BOLD)
            description.lfWeight = FW_BOLD;
        description.lfUnderline = attributes->underline;
        description.lfItalic = attributes->italic;
        const FontHandle font(CreateFontIndirectW(&description));
        HGDIOBJ previousFont = SelectObject(dc, font.get());
        if (enabled) {
            const COLORREF background = !marked ? windowColour : focused ? highlight : inactive;
            SetBkColor(dc, background);
            ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &text, nullptr, 0, nullptr);
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, marked && focused                        ? highlightText
                         : attributes->colour == windowTextColour ? windowText
                                                                  : attributes->colour);
        const std::wstring label = tree.getItemText(item);
        TextOutW(dc, text.left + textInset, text.top + 1, label.c_str(), static_cast<int>(label.size()));
        SelectObject(dc, previousFont);
        if (attributes->dottedLine) {
            const PenHandle pen(CreatePen(PS_DOT, 1, windowText));
            HGDIOBJ previousPen = SelectObject(dc, pen.get());
            MoveToEx(dc, text.left + textInset, text.bottom - dottedLineAbove, nullptr);
            LineTo(dc, text.right, text.bottom - dottedLineAbove);
            SelectObject(dc, previousPen);
        }
    }
}

} // namespace zentyr::ui
