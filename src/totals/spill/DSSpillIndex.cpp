/*
 * Keeps spill entries in nested maps, by owner, object and key, or by object and key alone in
 * m_single; the store's usesOwnerMaps() decides which of the two put and find use. removeObject,
 * clear and size cover both, so they hold whichever is in use. m_entryCount is a tally of its own
 * that a save or load sets outright, while size() counts the entries anew.
 */
#include "totals/spill/DSSpillIndex.h"

#include "totals/spill/DSSpillStore.h"

#include <algorithm>
#include <utility>

namespace zentyr {

DSSpillIndex::ObjectMap& DSSpillIndex::objectsOf(std::uint16_t owner)
{
    return m_store.usesOwnerMaps() ? m_owners[owner] : m_single;
}

void DSSpillIndex::put(std::uint16_t owner, std::uint16_t object, const std::wstring& key, RefPtr<DSValueGrid> grid,
                       std::uint32_t offset)
{
    // The whole entry is replaced, so an earlier grid and offset under this key are gone.
    objectsOf(owner)[object][key] = {.object = object, .key = key, .grid = std::move(grid), .offset = offset};
    if (offset == DSSpillIndexEntry::noOffset)
        ++m_entryCount;
}

DSSpillIndexEntry* DSSpillIndex::find(std::uint16_t owner, std::uint16_t object, const std::wstring& key)
{
    ObjectMap* objects = &m_single;
    if (m_store.usesOwnerMaps()) {
        // Looked up with find and not through objectsOf, whose operator[] would add an empty map
        // for an unknown owner.
        const auto found = m_owners.find(owner);
        if (found == m_owners.end())
            return nullptr;
        objects = &found->second;
    }
    const auto keys = objects->find(object);
    if (keys == objects->end())
        return nullptr;
    const auto entry = keys->second.find(key);
    return entry == keys->second.end() ? nullptr : &entry->second;
}

void DSSpillIndex::removeObject(std::uint16_t object)
{
    const auto remove = [&](ObjectMap& objects) {
        const auto keys = objects.find(object);
        if (keys == objects.end())
            return;
        const auto removed = static_cast<std::uint32_t>(keys->second.size());
        // The count is unsigned, so the subtraction stops at zero instead of wrapping: a count of
        // 1 with 3 keys removed gives 0.
        m_entryCount -= std::min(m_entryCount, removed);
        objects.erase(keys);
    };
    for (auto& [owner, objects] : m_owners)
        remove(objects);
    remove(m_single);
}

void DSSpillIndex::removeOwner(std::uint16_t owner)
{
    const auto found = m_owners.find(owner);
    if (found == m_owners.end())
        return;
    std::uint32_t removed = 0;
    for (const auto& [object, keys] : found->second)
        removed += static_cast<std::uint32_t>(keys.size());
    m_entryCount -= std::min(m_entryCount, removed);
    m_owners.erase(found);
}

void DSSpillIndex::clear()
{
    m_owners.clear();
    m_single.clear();
    m_entryCount = 0;
}

void DSSpillIndex::swap(DSSpillIndex& other) noexcept
{
    m_owners.swap(other.m_owners);
    m_single.swap(other.m_single);
    std::swap(m_entryCount, other.m_entryCount);
    std::swap(m_wideKeys, other.m_wideKeys);
}

std::size_t DSSpillIndex::size() const
{
    std::size_t count = 0;
    const auto add = [&](const ObjectMap& objects) {
        for (const auto& [object, keys] : objects)
            count += keys.size();
    };
    for (const auto& [owner, objects] : m_owners)
        add(objects);
    add(m_single);
    return count;
}

} // namespace zentyr
