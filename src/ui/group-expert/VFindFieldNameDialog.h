// Find Field Name: the text that a tree of fields is searched for, which it edits in place.
//
//     std::wstring text = selectedItemText;
//     VFindFieldNameDialog find(text, owner);
//     if (find.doModal() == IDOK && !text.empty()) ... search
#pragma once

#include "ui/dialogs/CSDialog.h"

#include <string>

namespace zentyr::ui {

class CSTreeCtrl;

class VFindFieldNameDialog final : public CSDialog
{
public:
    VFindFieldNameDialog(std::wstring& text, HWND parent);

protected:
    Status doDataExchange(DataExchange& exchange) override;

private:
    std::wstring& m_text;
};

/// Where the search of `findFieldInTree` starts: at the selected item, or at the item after it, so that each search
/// finds the next item that holds the text.
enum class FindStart { atSelection, afterSelection };

/// Asks for the text, starting with that of the tree's selected item, and selects the first item that holds it: from
/// the selected item on (or after it), and then from the top. Says so when there is none.
void findFieldInTree(CSTreeCtrl& tree, HWND owner, FindStart start = FindStart::atSelection);

} // namespace zentyr::ui
