#include "companions/queryengine/drivers/Utf8SortKeys.h"

#include "companions/queryengine/drivers/SqliteValues.h"
#include "support/strings/Strings.h"

namespace zentyr::qe {

const std::string* Utf8SortKeys::keyOf(std::string_view text, std::wstring& wide)
{
    if (const auto found = m_keys.find(text); found != m_keys.end())
        return &found->second;
    if (!sortKeyOf(m_flags, widen(text, wide), m_key))
        return nullptr;
    // Forgotten before the new key goes in, so that the key handed out stays alive.
    if (m_bytes >= m_byteLimit) {
        m_keys.clear();
        m_bytes = 0;
    }
    m_bytes += text.size() + m_key.size() + entryOverhead;
    return &m_keys.emplace(std::string(text), m_key).first->second;
}

} // namespace zentyr::qe
