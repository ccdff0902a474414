/*
 * Keeps two parallel lists, m_mappedContext and m_mappedReport, in which equal indexes form a
 * pair, and rebuilds both trees from the full name lists minus those already paired. map() appends
 * to both lists and unmap() erases the same index from both, so their lengths must stay equal.
 * After either one the trees are refilled, a selection is restored and updateCommands() sets the
 * buttons from what the controls then hold. applyMapping() later turns the pairs into text
 * replacements.
 */
#include "ui/hyperlink-panels/VReportPartMapFieldsDialog.h"

#include "framework/ResourceStrings.h"
#include "ui/dialogs/ControlState.h"
#include "ui/hyperlink-panels/HyperlinkPanelIds.h"
#include "ui/hyperlink-panels/HyperlinkPanelMessages.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

// Indexes into the picture loaded in onInitDialog(), which serves the trees and the list alike:
// this one marks the rows of pairs.
constexpr int pairImage = 0;
constexpr int fieldImage = 1;
/// What each column gives up of its half of the list's width: at first, and after a change of size.
constexpr int initialColumnMargin = 2;
constexpr int resizedColumnMargin = 1;

// Compares whole names, case included, so "City" and "city" count as different fields.
bool contains(const std::vector<std::wstring>& names, const std::wstring& name)
{
    return std::ranges::find(names, name) != names.end();
}

/// The position of the tree's selected item among its items, or -1.
int selectedPosition(HWND tree)
{
    // Walks root siblings only, which covers the whole tree because fillTree() inserts every item
    // under TVI_ROOT.
    HTREEITEM selected = TreeView_GetSelection(tree);
    int position = 0;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item), ++position)
        if (item == selected)
            return position;
    return -1;
}

// Reads at most 511 characters plus the terminator. The buffer starts zeroed, so an item that
// cannot be read gives an empty string.
std::wstring itemText(HWND tree, HTREEITEM item)
{
    wchar_t text[512]{};
    TVITEMW description{.mask = TVIF_TEXT, .hItem = item, .pszText = text, .cchTextMax = 512};
    TreeView_GetItem(tree, &description);
    return text;
}

/// Selects the item at the position, or the last one when the position is past the end.
void selectAtOrBefore(HWND tree, int position)
{
    HTREEITEM last = nullptr;
    // The position counts down to zero as the walk advances. With three items and position 3 it is
    // still 1 after the first two, reaches 0 only past the end, and the third item is taken as the
    // last. A position of -1 never meets zero and also ends on the last item; an empty tree is
    // left without a selection.
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item), --position) {
        if (position == 0) {
            TreeView_SelectItem(tree, item);
            return;
        }
        last = item;
    }
    if (last)
        TreeView_SelectItem(tree, last);
}

// Selects the first item with exactly this text; without a match the selection stays as it is.
void selectByText(HWND tree, const std::wstring& text)
{
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item))
        if (itemText(tree, item) == text) {
            TreeView_SelectItem(tree, item);
            return;
        }
}

/// Empties the tree and gives it the names that are not among the used ones, in order. False when one would not go in.
bool fillTree(HWND tree, const std::vector<std::wstring>& names, const std::vector<std::wstring>& used)
{
    // Redrawing is off while the items are replaced, so the early exit below has to be a break,
    // not a return: the tree would otherwise stay frozen.
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(tree);
    bool filled = true;
    for (const std::wstring& name : names) {
        // The test is by name, so a name that occurs twice disappears from the tree at both places
        // once it is paired.
        if (contains(used, name))
            continue;
        TVINSERTSTRUCTW insert{.hParent = TVI_ROOT, .hInsertAfter = TVI_LAST};
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        insert.item.pszText = const_cast<wchar_t*>(name.c_str());
        // Both indexes are set because a tree shows a separate image for the selected item.
        insert.item.iImage = insert.item.iSelectedImage = fieldImage;
        if (!TreeView_InsertItem(tree, &insert)) {
            filled = false;
            break;
        }
    }
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
    return filled;
}

} // namespace

VReportPartMapFieldsDialog::VReportPartMapFieldsDialog(std::vector<std::wstring> contextNames,
                                                       std::vector<std::wstring> reportNames, HWND parent)
    : CSResizeDialog(mapPartFieldsTemplate, parent),
      m_contextNames(std::move(contextNames)),
      m_reportNames(std::move(reportNames))
{}

// Works on the pair lists alone and touches no control, so it can be called after the dialog has
// closed.
std::wstring VReportPartMapFieldsDialog::applyMapping(std::wstring text) const
{
    for (std::size_t pair = 0; pair < m_mappedContext.size() && pair < m_mappedReport.size(); ++pair) {
        // The braces keep a name from matching inside a longer one: "{City}" is not found in
        // "{City2}".
        const std::wstring from = L'{' + m_mappedContext[pair] + L'}';
        const std::wstring to = L'{' + m_mappedReport[pair] + L'}';
        // The search resumes behind the inserted text. A field paired with one of the same name
        // would otherwise be found again at the same place forever.
        for (std::size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

BOOL VReportPartMapFieldsDialog::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    // Each image is 16 pixels wide, and white is the colour that becomes transparent.
    m_images.reset(ImageList_LoadImageW(resourceModule(), MAKEINTRESOURCEW(mapPartFieldsPicture), 16, 0,
                                        RGB(255, 255, 255), IMAGE_BITMAP, LR_CREATEDIBSECTION));
    for (const int id : {mapPartFieldsUnmappedTree, mapPartFieldsReportTree})
        TreeView_SetImageList(GetDlgItem(handle(), id), m_images.get(), TVSIL_NORMAL);
    fillTrees();
    // Starts with the first name of each tree selected, so Map is usable at once when neither tree
    // is empty.
    for (const int id : {mapPartFieldsUnmappedTree, mapPartFieldsReportTree}) {
        HWND tree = GetDlgItem(handle(), id);
        TreeView_SelectItem(tree, TreeView_GetRoot(tree));
    }
    HWND list = GetDlgItem(handle(), mapPartFieldsPairList);
    ListView_SetExtendedListViewStyle(list, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    ListView_SetImageList(list, m_images.get(), LVSIL_SMALL);
    for (const auto& [index, caption] : {std::pair{0, HyperlinkPanelText::originalFieldsColumn},
                                         std::pair{1, HyperlinkPanelText::mappedFieldsColumn}}) {
        const std::wstring text = loadString(caption);
        LVCOLUMNW column{.mask = LVCF_TEXT, .pszText = const_cast<wchar_t*>(text.c_str())};
        ListView_InsertColumn(list, index, &column);
    }
    // Has to follow the insertion of the columns, since it sets the widths of columns 0 and 1.
    sizeColumns(initialColumnMargin);

    addControl(mapPartFieldsUnmappedTree, {0.5, 0.5, 0, 0}, true);
    addControl(mapPartFieldsReportTree, {0.5, 0.5, 0.5, 0}, true);
    addControl(mapPartFieldsPairList, {1, 0.5, 0, 0.5}, true);
    addControl(mapPartFieldsMap, {0, 0, 1, 0}, true);
    addControl(mapPartFieldsUnmap, {0, 0, 1, 0.5}, true);
    addControl(mapPartFieldsMappedLabel, {0, 0, 0, 0.5}, true);
    addControl(mapPartFieldsSeparator, {1, 0, 0, 0.5}, false);
    for (const int id : {IDOK, IDCANCEL, mapPartFieldsHelp})
        addControl(id, {0, 0, 1, 1}, true);
    updateCommands();
    return TRUE;
}

// The right tree is refilled only if the left one took all its names.
bool VReportPartMapFieldsDialog::fillTrees()
{
    return fillTree(GetDlgItem(handle(), mapPartFieldsUnmappedTree), m_contextNames, m_mappedContext) &&
           fillTree(GetDlgItem(handle(), mapPartFieldsReportTree), m_reportNames, m_mappedReport);
}

// Rebuilds the rows in pair order, so the newest pair comes last; map() relies on this to select
// it.
void VReportPartMapFieldsDialog::fillList()
{
    if (m_mappedContext.size() != m_mappedReport.size())
        return;
    HWND list = GetDlgItem(handle(), mapPartFieldsPairList);
    ListView_DeleteAllItems(list);
    for (std::size_t pair = 0; pair < m_mappedContext.size(); ++pair) {
        LVITEMW row{.mask = LVIF_TEXT | LVIF_IMAGE,
                    .iItem = static_cast<int>(pair),
                    .pszText = const_cast<wchar_t*>(m_mappedContext[pair].c_str()),
                    .iImage = pairImage};
        const int inserted = ListView_InsertItem(list, &row);
        ListView_SetItemText(list, inserted, 1, const_cast<wchar_t*>(m_mappedReport[pair].c_str()));
    }
}

void VReportPartMapFieldsDialog::map()
{
    HWND unmapped = GetDlgItem(handle(), mapPartFieldsUnmappedTree);
    HWND report = GetDlgItem(handle(), mapPartFieldsReportTree);
    HTREEITEM context = TreeView_GetSelection(unmapped);
    HTREEITEM field = TreeView_GetSelection(report);
    if (!context || !field)
        return;
    // Positions and texts are taken before fillTrees(), which deletes the items and makes both
    // handles invalid.
    const int contextPosition = selectedPosition(unmapped);
    const int fieldPosition = selectedPosition(report);
    m_mappedContext.push_back(itemText(unmapped, context));
    m_mappedReport.push_back(itemText(report, field));
    fillTrees();
    fillList();
    // The old position now holds the following name: pairing B of A, B, C leaves A, C, and
    // position 1 selects C. Pairing C instead leaves position 2 past the end, so B is selected.
    selectAtOrBefore(unmapped, contextPosition);
    selectAtOrBefore(report, fieldPosition);
    HWND list = GetDlgItem(handle(), mapPartFieldsPairList);
    const int last = ListView_GetItemCount(list) - 1;
    ListView_SetItemState(list, last, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    updateCommands();
}

void VReportPartMapFieldsDialog::unmap()
{
    HWND list = GetDlgItem(handle(), mapPartFieldsPairList);
    const int row = ListView_GetNextItem(list, -1, LVNI_SELECTED);
    if (row < 0)
        return;
    wchar_t text[512]{};
    ListView_GetItemText(list, row, 0, text, 512);
    // The pair is looked up by the context name shown in the first column, not by the row number.
    const auto found = std::ranges::find(m_mappedContext, std::wstring(text));
    if (found == m_mappedContext.end())
        return;
    // The index is worked out and both names are copied before the erase, which invalidates the
    // iterator and removes the strings needed below for the selection.
    const auto pair = found - m_mappedContext.begin();
    const std::wstring context = m_mappedContext[static_cast<std::size_t>(pair)];
    const std::wstring field = m_mappedReport[static_cast<std::size_t>(pair)];
    m_mappedContext.erase(found);
    m_mappedReport.erase(m_mappedReport.begin() + pair);
    ListView_DeleteItem(list, row);
    const int count = ListView_GetItemCount(list);
    if (count > 0) {
        // Selects the row that moved up into the gap, or the new last one: removing row 2 of three
        // leaves two rows and selects row 1.
        const int next = std::min(row, count - 1);
        ListView_SetItemState(list, next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // The names return to their original places, because fillTree() follows the order of the full
    // lists; they are therefore found again by text rather than by position.
    fillTrees();
    selectByText(GetDlgItem(handle(), mapPartFieldsUnmappedTree), context);
    selectByText(GetDlgItem(handle(), mapPartFieldsReportTree), field);
    updateCommands();
}

// Map needs a selection in both trees and Unmap a selected row. OK depends on the left tree alone,
// so unused report fields do not block it, and with no context names it is enabled from the start.
void VReportPartMapFieldsDialog::updateCommands()
{
    HWND unmapped = GetDlgItem(handle(), mapPartFieldsUnmappedTree);
    HWND report = GetDlgItem(handle(), mapPartFieldsReportTree);
    enable(handle(), mapPartFieldsMap, TreeView_GetSelection(unmapped) && TreeView_GetSelection(report));
    enable(handle(), mapPartFieldsUnmap,
           ListView_GetNextItem(GetDlgItem(handle(), mapPartFieldsPairList), -1, LVNI_SELECTED) >= 0);
    enable(handle(), IDOK, TreeView_GetCount(unmapped) == 0);
}

void VReportPartMapFieldsDialog::sizeColumns(int less)
{
    HWND list = GetDlgItem(handle(), mapPartFieldsPairList);
    RECT client{};
    GetClientRect(list, &client);
    // A list 300 wide gets two columns of 148 with a margin of 2, or of 149 with a margin of 1, so
    // together they stay narrower than the list.
    for (const int column : {0, 1})
        ListView_SetColumnWidth(list, column, client.right / 2 - less);
}

bool VReportPartMapFieldsDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == mapPartFieldsMap || LOWORD(wParam) == mapPartFieldsUnmap) {
            LOWORD(wParam) == mapPartFieldsMap ? map() : unmap();
            result = 0;
            return true;
        }
    } else if (message == WM_NOTIFY) {
        // Selection changes refresh the buttons but are not consumed: the message still goes on to
        // the base class.
        const auto code = reinterpret_cast<const NMHDR*>(lParam)->code;
        if (code == TVN_SELCHANGEDW || code == LVN_ITEMCHANGED)
            updateCommands();
    }
    // The base class handles a size change first, so that the columns are then measured against
    // the list's new width.
    const bool handled = CSResizeDialog::handleMessage(message, wParam, lParam, result);
    if (message == WM_SIZE && handle())
        sizeColumns(resizedColumnMargin);
    return handled;
}

} // namespace zentyr::ui
