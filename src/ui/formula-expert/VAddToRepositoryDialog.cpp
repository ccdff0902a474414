/*
 * Fills a combo box with the repository names in sorted order, selects the initial one, and reads
 * the box's text back when the dialog saves. m_repository serves both ways: it holds the initial
 * choice until saving overwrites it with the text.
 */
#include "ui/formula-expert/VAddToRepositoryDialog.h"

#include "ui/dialogs/DataExchange.h"
#include "ui/formula-expert/SortableString.h"

namespace zentyr::ui {

VAddToRepositoryDialog::VAddToRepositoryDialog(HWND parent, std::wstring initialName,
                                               const std::vector<std::wstring>& names)
    : CSDialog(addToRepositoryTemplate, parent), m_repository(std::move(initialName)), m_names(names)
{}

BOOL VAddToRepositoryDialog::onInitDialog()
{
    const BOOL focusFirst = CSDialog::onInitDialog();
    // Sorted in a separate vector, since the names belong to the caller and are held by a constant
    // reference.
    std::vector<SortableString> sorted;
    sorted.reserve(m_names.size());
    for (const std::wstring& name : m_names)
        insertSorted(sorted, SortableString(name));
    HWND combo = GetDlgItem(handle(), addToRepositoryCombo);
    for (const SortableString& entry : sorted)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text().c_str()));
    // The combo box finds the first entry that begins with the text, ignoring case.
    if (m_repository.empty())
        SendMessageW(combo, CB_SETCURSEL, 0, 0);
    else
        SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(m_repository.c_str()));
    return focusFirst;
}

Status VAddToRepositoryDialog::doDataExchange(DataExchange& exchange)
{
    // Only saving moves text. On loading there is nothing to do, because onInitDialog sets the
    // selection itself once the entries are in the box.
    if (!exchange.saving())
        return Status::ok;
    return exchangeText(exchange, addToRepositoryCombo, m_repository);
}

} // namespace zentyr::ui
