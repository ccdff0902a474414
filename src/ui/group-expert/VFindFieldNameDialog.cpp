/*
 * Asks for a text and selects the next tree item that holds it. The dialog writes its edit box
 * into the caller's string through a reference, so findFieldInTree reads the typed text from its
 * own local once doModal returns.
 */
#include "ui/group-expert/VFindFieldNameDialog.h"

#include "support/strings/StringTable.h"
#include "support/user/MessageBoxes.h"
#include "ui/controls/tree/CSTreeCtrl.h"
#include "ui/controls/tree/TreeTextSearch.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/group-expert/GroupExpertIds.h"
#include "ui/group-expert/GroupExpertMessages.h"

#include <commctrl.h>

namespace zentyr::ui {

VFindFieldNameDialog::VFindFieldNameDialog(std::wstring& text, HWND parent)
    : CSDialog(findFieldTemplate, parent), m_text(text)
{}

Status VFindFieldNameDialog::doDataExchange(DataExchange& exchange)
{
    return exchangeText(exchange, findFieldEdit, m_text);
}

void findFieldInTree(CSTreeCtrl& tree, HWND owner, FindStart start)
{
    HTREEITEM selected = tree.getSelectedItem();
    std::wstring text;
    if (selected) {
        wchar_t shown[256]{};
        TVITEMW item{.mask = TVIF_TEXT, .hItem = selected, .pszText = shown, .cchTextMax = 256};
        TreeView_GetItem(tree.handle(), &item);
        text = shown;
    }
    VFindFieldNameDialog find(text, owner);
    if (find.doModal() != IDOK || text.empty())
        return;
    const TreeTextSearch search(tree, text, true, true);
    HTREEITEM found = !selected                            ? nullptr
                      : start == FindStart::afterSelection ? search.after(selected)
                                                           : search.from(selected);
    // A second pass from the root finds matches above the selection, and is the only pass when
    // nothing is selected. With afterSelection it can come back to the selected item itself, if no
    // other holds the text.
    if (!found)
        found = search.from(tree.getRootItem());
    if (!found) {
        showMessageBox(owner, loadString(FindFieldText::notFound), {}, MB_OK | MB_ICONINFORMATION);
        return;
    }
    tree.selectItem(found, true);
}

} // namespace zentyr::ui
