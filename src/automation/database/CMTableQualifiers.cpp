#include "automation/database/CMTableQualifiers.h"

#include <algorithm>

namespace zentyr {

HRESULT CMTableQualifiers::get__NewEnum(IUnknown** enumerator)
{
    // A copy that cannot be made gives no enumerator, and no failure.
    return call(enumerator,
                [&] { return returnValue(makeComObject<CMTableQualifiers>(getDocument(), m_texts), enumerator); });
}

HRESULT CMTableQualifiers::get_Item(LONG index, BSTR* text)
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    if (index < 1 || static_cast<std::size_t>(index) > m_texts.size())
        return E_INVALIDARG;
    return copyStringToBstr(text, m_texts[static_cast<std::size_t>(index) - 1]);
}

HRESULT CMTableQualifiers::get_Count(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<LONG>(m_texts.size());
    return S_OK;
}

HRESULT CMTableQualifiers::Next(ULONG count, VARIANT* items, ULONG* fetched)
{
    if (!fetched && count > 1)
        return E_INVALIDARG;
    if (!items)
        return E_POINTER;
    ULONG given = 0;
    for (; given < count && m_position < m_texts.size(); ++given, ++m_position)
        items[given] = Variant(std::wstring_view(m_texts[m_position])).detach();
    if (fetched)
        *fetched = given;
    return given == count ? S_OK : S_FALSE;
}

HRESULT CMTableQualifiers::Skip(ULONG count)
{
    const std::size_t skipped = std::min<std::size_t>(count, m_texts.size() - m_position);
    m_position += skipped;
    return skipped == count ? S_OK : S_FALSE;
}

HRESULT CMTableQualifiers::Reset()
{
    m_position = 0;
    return S_OK;
}

HRESULT CMTableQualifiers::Clone(IEnumVARIANT** clone)
{
    return call(clone, [&] {
        auto copy = makeComObject<CMTableQualifiers>(getDocument(), m_texts);
        copy->m_position = m_position;
        return returnValue(copy, clone);
    });
}

} // namespace zentyr
