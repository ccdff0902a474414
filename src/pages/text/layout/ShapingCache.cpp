/*
 * Keeps shaped texts in two generations; one that is found in the older is entered in the recent
 * one again, which saves it from the next clearing.
 */
#include "pages/text/layout/ShapingCache.h"

namespace zentyr {

namespace {

constexpr std::size_t textsPerGeneration = 1024;
constexpr std::size_t longestRememberedText = 256;

} // namespace

ShapingCache::~ShapingCache()
{
    for (SCRIPT_CACHE* cache : {&m_measuring, &m_drawing}) {
        if (*cache)
            uniscribe().freeCache(cache);
    }
}

RefPtr<const ShapedText> ShapingCache::find(const ShapingRequest& request)
{
    if (const auto recent = m_recent.find(request); recent != m_recent.end())
        return recent->second;

    const auto older = m_older.find(request);
    if (older == m_older.end())
        return nullptr;
    // Held by a reference of its own, because remember may clear the generation that the iterator
    // points into.
    const RefPtr<const ShapedText> text = older->second;
    remember(text);
    return text;
}

void ShapingCache::remember(const RefPtr<const ShapedText>& text)
{
    if (text->text().size() > longestRememberedText)
        return;
    if (m_recent.size() >= textsPerGeneration) {
        m_older.swap(m_recent);
        m_recent.clear();
    }
    m_recent.emplace(text->request(), text);
}

} // namespace zentyr
