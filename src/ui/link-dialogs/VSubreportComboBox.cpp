/*
 * Pairs the combo's entries with the choices in `m_choices` through a number kept as item data.
 * Entries and choices can stand in different order, so lookups go from entry to item data to
 * choice and skip data outside the vector.
 */
#include "ui/link-dialogs/VSubreportComboBox.h"

#include "document/RDReportDocument.h"

namespace zentyr::ui {

void VSubreportComboBox::addChoice(VSubreportChoice choice)
{
    const std::wstring name = choice.document ? choice.document->getReportName() : std::wstring();
    m_choices.push_back(choice);
    const LRESULT entry = SendMessageW(handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // With "Sales" added before "Budget", a sorted combo shows Budget as entry 0 with data 1 and
    // Sales as entry 1 with data 0.
    if (entry >= 0)
        SendMessageW(handle(), CB_SETITEMDATA, static_cast<WPARAM>(entry), static_cast<LPARAM>(m_choices.size() - 1));
}

void VSubreportComboBox::clearChoices()
{
    m_choices.clear();
    SendMessageW(handle(), CB_RESETCONTENT, 0, 0);
}

void VSubreportComboBox::select(int index)
{
    SendMessageW(handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int VSubreportComboBox::find(const RDSubreportObject* object, const RDReportDocument* document) const
{
    const auto count = static_cast<int>(SendMessageW(handle(), CB_GETCOUNT, 0, 0));
    for (int entry = 0; entry < count; ++entry) {
        const LRESULT data = SendMessageW(handle(), CB_GETITEMDATA, static_cast<WPARAM>(entry), 0);
        if (data == CB_ERR || static_cast<std::size_t>(data) >= m_choices.size())
            continue;
        const VSubreportChoice& choice = m_choices[static_cast<std::size_t>(data)];
        // With an object given, the document argument is ignored.
        if (object ? choice.object == object : choice.document == document)
            return entry;
    }
    return -1;
}

const VSubreportChoice* VSubreportComboBox::selectedChoice() const
{
    const LRESULT entry = SendMessageW(handle(), CB_GETCURSEL, 0, 0);
    if (entry == CB_ERR)
        return nullptr;
    const LRESULT data = SendMessageW(handle(), CB_GETITEMDATA, static_cast<WPARAM>(entry), 0);
    if (data == CB_ERR || static_cast<std::size_t>(data) >= m_choices.size())
        return nullptr;
    // Points into `m_choices`, so it holds only until the next addChoice or clearChoices.
    return &m_choices[static_cast<std::size_t>(data)];
}

} // namespace zentyr::ui
