#include "companions/queryengine/drivers/TextSortKeys.h"

#include "companions/queryengine/drivers/SqliteValues.h"
#include "support/strings/Strings.h"

namespace zentyr::qe {
namespace {

std::wstring_view wideOf(std::string_view text, std::wstring& wide)
{
    return widen(text, wide);
}

std::wstring_view wideOf(std::wstring_view text, std::wstring&)
{
    return text;
}

} // namespace

template <class Char>
const std::string* TextSortKeys<Char>::keyOf(std::basic_string_view<Char> text, std::wstring& wide)
{
    if (const auto found = m_keys.find(text); found != m_keys.end())
        return &found->second.key;
    // Forgotten before the new key goes in, so that the key handed out stays alive.
    forgetIfFull();
    const Known* known = lookUp(text, wide);
    return known ? &known->key : nullptr;
}

template <class Char>
typename TextSortKeys<Char>::Known* TextSortKeys<Char>::lookUp(std::basic_string_view<Char> text, std::wstring& wide)
{
    if (const auto found = m_keys.find(text); found != m_keys.end())
        return &found->second;
    if (!sortKeyOf(m_flags, wideOf(text, wide), m_key))
        return nullptr;
    m_bytes += text.size() * sizeof(Char) + m_key.size() + entryOverhead;
    return &m_keys.emplace(std::basic_string<Char>(text), Known{.key = m_key}).first->second;
}

template <class Char>
void TextSortKeys<Char>::forgetIfFull()
{
    if (m_bytes >= m_byteLimit) {
        m_keys.clear();
        m_bytes = 0;
    }
}

template class TextSortKeys<char>;
template class TextSortKeys<wchar_t>;

} // namespace zentyr::qe
