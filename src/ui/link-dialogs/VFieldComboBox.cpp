/*
 * Fills a combo box from a list of choices and turns the selected entry back into its choice.
 * setChoices stores in each entry's item data its index in m_choices, and selectedChoice reads
 * that index back, so the entries and the vector must change together.
 */
#include "ui/link-dialogs/VFieldComboBox.h"

#include "support/strings/Strings.h"

namespace zentyr::ui::links {

void VFieldComboBox::setChoices(std::vector<LinkChoice> choices)
{
    m_choices = std::move(choices);
    SendMessageW(handle(), CB_RESETCONTENT, 0, 0);
    for (std::size_t index = 0; index < m_choices.size(); ++index) {
        const LRESULT entry =
            SendMessageW(handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_choices[index].text.c_str()));
        // A negative result means that the entry was not added, so there is nothing to give an
        // index to.
        if (entry >= 0)
            SendMessageW(handle(), CB_SETITEMDATA, static_cast<WPARAM>(entry), static_cast<LPARAM>(index));
    }
}

int VFieldComboBox::selectedIndex() const
{
    return static_cast<int>(SendMessageW(handle(), CB_GETCURSEL, 0, 0));
}

void VFieldComboBox::select(int index)
{
    SendMessageW(handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

const LinkChoice* VFieldComboBox::selectedChoice() const
{
    const int index = selectedIndex();
    if (index < 0)
        return nullptr;
    const LRESULT data = SendMessageW(handle(), CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    if (data == CB_ERR || static_cast<std::size_t>(data) >= m_choices.size())
        return nullptr;
    // The pointer leads into m_choices, so the next setChoices makes it invalid.
    return &m_choices[static_cast<std::size_t>(data)];
}

int VFieldComboBox::findPrefix(const std::wstring& prefix) const
{
    for (std::size_t index = 0; index < m_choices.size(); ++index)
        if (startsWith(m_choices[index].text, prefix, Case::ignore))
            return static_cast<int>(index);
    return -1;
}

int VFieldComboBox::findField(const RDFieldDefinition* field) const
{
    // Choices without a field hold null here, so a null search would match the first of them.
    if (!field)
        return -1;
    for (std::size_t index = 0; index < m_choices.size(); ++index)
        if (m_choices[index].field == field)
            return static_cast<int>(index);
    return -1;
}

} // namespace zentyr::ui::links
