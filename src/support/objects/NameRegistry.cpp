#include "support/objects/NameRegistry.h"

#include "support/strings/Strings.h"

namespace zentyr {

CSUniqueName* NameRegistry::lookup(std::wstring_view name) const
{
    const auto found = m_bearers.find(toLower(name));
    return found == m_bearers.end() ? nullptr : found->second;
}

bool NameRegistry::add(std::wstring_view name, CSUniqueName& bearer)
{
    return m_bearers.try_emplace(toLower(name), &bearer).first->second == &bearer;
}

bool NameRegistry::remove(std::wstring_view name)
{
    return m_bearers.erase(toLower(name)) > 0;
}

} // namespace zentyr
