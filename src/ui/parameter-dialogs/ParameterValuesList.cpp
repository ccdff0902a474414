#include "ui/parameter-dialogs/ParameterValuesList.h"

#include <algorithm>

namespace zentyr::ui {

void ParameterValuesList::clear()
{
    SendMessageW(m_list, LB_RESETCONTENT, 0, 0);
    m_items.clear();
}

int ParameterValuesList::add(const std::wstring& line, ParameterValueItem item)
{
    // The list is not sorted, so that a line's index is its item's.
    SendMessageW(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    m_items.push_back(std::move(item));
    const int index = static_cast<int>(m_items.size()) - 1;
    select(index);
    return index;
}

int ParameterValuesList::find(const std::wstring& line) const
{
    for (int index = 0; index < static_cast<int>(m_items.size()); ++index)
        if (lineText(index) == line)
            return index;
    return -1;
}

int ParameterValuesList::findRange(const ParameterValueItem& range) const
{
    const auto found =
        std::ranges::find_if(m_items, [&](const ParameterValueItem& each) { return each.sameRange(range); });
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

void ParameterValuesList::remove(int index)
{
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    SendMessageW(m_list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    m_items.erase(m_items.begin() + index);
    if (!m_items.empty())
        select(std::max(index - 1, 0));
}

void ParameterValuesList::select(int index)
{
    SendMessageW(m_list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int ParameterValuesList::selection() const
{
    const auto selected = SendMessageW(m_list, LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

std::wstring ParameterValuesList::lineText(int index) const
{
    const auto length = SendMessageW(m_list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(m_list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

} // namespace zentyr::ui
