#include "database/connections/LogonPrompt.h"

#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {

void LogonPrompt::setValue(std::wstring_view name, std::wstring_view value)
{
    auto found = std::ranges::find_if(items, [name](const Item& item) { return equalsNoCase(item.name, name); });
    if (found == items.end())
        found = items.insert(items.end(), Item{.name = std::wstring(name)});
    found->value = value;
    found->isChanged = true;
}

const LogonPrompt::Item* LogonPrompt::find(std::wstring_view name) const
{
    const auto found = std::ranges::find_if(items, [name](const Item& item) { return equalsNoCase(item.name, name); });
    return found == items.end() ? nullptr : &*found;
}

} // namespace zentyr
