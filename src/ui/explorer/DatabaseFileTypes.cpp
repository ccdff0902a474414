#include "ui/explorer/DatabaseFileTypes.h"

#include "framework/ResourceStrings.h"
#include "support/options/DatabaseOptions.h"
#include "ui/explorer/ExplorerMessages.h"

namespace zentyr::ui {

namespace {

/// The string table's pairs of a description and a pattern start here and end before the last id.
constexpr unsigned firstTypeId = static_cast<unsigned>(excelFileType);
constexpr unsigned typeIdsEnd = 26047;

/// A single blank marks the end of the list.
bool endsList(std::wstring_view text)
{
    return text.empty() || text == L" ";
}

} // namespace

bool DatabaseFileTypes::load()
{
    return load([](unsigned id) { return resourceString(id); });
}

bool DatabaseFileTypes::load(const StringSource& strings)
{
    m_types.clear();
    const std::wstring_view userDefault = strings(static_cast<unsigned>(userDefaultFileType));
    if (userDefault.empty())
        return false;
    m_types.push_back({std::wstring(userDefault), {}});
    for (unsigned id = firstTypeId; id + 1 < typeIdsEnd && m_types.size() < capacity; id += 2) {
        const std::wstring_view description = strings(id);
        if (endsList(description))
            break;
        const std::wstring_view pattern = strings(id + 1);
        if (endsList(pattern))
            break;
        m_types.push_back({std::wstring(description), std::wstring(pattern)});
    }
    return true;
}

const std::wstring& DatabaseFileTypes::pattern(std::size_t index) const
{
    const FileType& type = m_types.at(index);
    return index == 0 ? getDatabaseOptions().databaseSelector : type.pattern;
}

} // namespace zentyr::ui
