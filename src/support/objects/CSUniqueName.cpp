#include "support/objects/CSUniqueName.h"

#include "support/objects/NameRegistry.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {

CSUniqueName::~CSUniqueName()
{
    unregisterName();
}

const std::wstring& CSUniqueName::get()
{
    if (m_name.empty())
        generate();
    return m_name;
}

bool CSUniqueName::setName(std::wstring_view text)
{
    if (!text.empty() && equalsNoCase(m_name, text))
        return true;
    if (!isAcceptable(text))
        return false;
    assignName(text);
    return registerName();
}

void CSUniqueName::assignName(std::wstring_view text)
{
    unregisterName();
    m_name = text;
}

void CSUniqueName::clear()
{
    assignName({});
}

bool CSUniqueName::isValidName(std::wstring_view text)
{
    const auto continuesName = [](wchar_t character) { return character == L'_' || isLetterOrDigit(character); };
    return !text.empty() && text.size() <= longestName && isLetter(text.front()) &&
           std::ranges::all_of(text, continuesName);
}

bool CSUniqueName::isFreeFor(std::wstring_view text)
{
    const NameRegistry* registry = knownRegistry();
    const CSUniqueName* bearer = registry ? registry->lookup(text) : nullptr;
    return !bearer || bearer == this;
}

bool CSUniqueName::registerName(NameRegistry* registry)
{
    if (!m_registry)
        m_registry = registry;
    return !knownRegistry() || m_name.empty() || m_registry->add(m_name, *this);
}

void CSUniqueName::unregisterName()
{
    // A loaded name may repeat another object's, whose entry is not this one's to withdraw.
    if (m_registry && !m_name.empty() && m_registry->lookup(m_name) == this)
        m_registry->remove(m_name);
}

NameRegistry* CSUniqueName::knownRegistry()
{
    if (!m_registry)
        m_registry = getRegistry();
    return m_registry;
}

void CSUniqueName::generate()
{
    NameRegistry* registry = knownRegistry();
    const std::wstring baseName = getBaseName();
    if (!registry || baseName.empty())
        return;

    const std::uint16_t key = getNameKey();
    std::uint32_t number = 0;
    std::wstring candidate;
    do {
        number = key == noCounter ? number + 1 : registry->nextNumber(key);
        candidate = baseName + std::to_wstring(number);
    } while (!registry->add(candidate, *this));
    m_name = std::move(candidate);
}

} // namespace zentyr
