// The index of a grid store: every grid that the store holds, under the object that owns it and the key of its
// instance (makeSpillIndexKey), and, when the store keeps them apart, under the data source that it belongs to. An
// entry holds its grid in memory, its place in the store's file, or both.
#pragma once

#include "grids/DSValueGrid.h"

#include <cstdint>
#include <map>
#include <string>

namespace zentyr {

class DSSpillStore;

struct DSSpillIndexEntry
{
    /// Where an entry's grid was never written.
    static constexpr std::uint32_t noOffset = 0xFFFFFFFF;

    std::uint16_t object = 0;
    std::wstring key;
    /// Null while the grid is only in the file.
    RefPtr<DSValueGrid> grid;
    /// From the start of the store's grid data.
    std::uint32_t offset = noOffset;
};

class DSSpillIndex
{
public:
    using KeyMap = std::map<std::wstring, DSSpillIndexEntry>;
    using ObjectMap = std::map<std::uint16_t, KeyMap>;
    /// The owner of the entries of the single object map.
    static constexpr std::uint16_t noOwner = 0xFFFF;

    explicit DSSpillIndex(const DSSpillStore& store) : m_store(store) {}
    const DSSpillStore& getStore() const { return m_store; }

    /// Files the grid under the key, in place of any entry there; an entry that is not in the file yet is counted.
    void put(std::uint16_t owner, std::uint16_t object, const std::wstring& key, RefPtr<DSValueGrid> grid,
             std::uint32_t offset);
    /// Null when the index has no such entry.
    DSSpillIndexEntry* find(std::uint16_t owner, std::uint16_t object, const std::wstring& key);
    void removeObject(std::uint16_t object);
    void removeOwner(std::uint16_t owner);
    void clear();
    /// Trades entries, counts and flags with another index of the same store.
    void swap(DSSpillIndex& other) noexcept;

    /// The entries that wait to be written, and after a save or a load the entries of the file.
    std::uint32_t getEntryCount() const { return m_entryCount; }
    void setEntryCount(std::uint32_t count) { m_entryCount = count; }
    /// The entries held, in memory or in the file.
    std::size_t size() const;
    bool hasWideKeys() const { return m_wideKeys; }
    void setWideKeys(bool wide) { m_wideKeys = wide; }

    /// Calls `each`(owner, entry) for every entry, by owner, object and key; the single map's come last.
    template <typename Each>
    void forEach(Each each)
    {
        for (auto& [owner, objects] : m_owners)
            forEachIn(owner, objects, each);
        forEachIn(noOwner, m_single, each);
    }
    /// Drops the entries for which `drop`(entry) is true.
    template <typename Drop>
    void dropIf(Drop drop)
    {
        for (auto& [owner, objects] : m_owners)
            dropIn(objects, drop);
        dropIn(m_single, drop);
    }

private:
    ObjectMap& objectsOf(std::uint16_t owner);
    template <typename Each>
    static void forEachIn(std::uint16_t owner, ObjectMap& objects, Each& each)
    {
        for (auto& [object, keys] : objects)
            for (auto& [key, entry] : keys)
                each(owner, entry);
    }
    template <typename Drop>
    static void dropIn(ObjectMap& objects, Drop& drop)
    {
        for (auto& [object, keys] : objects)
            std::erase_if(keys, [&](auto& each) { return drop(each.second); });
    }

    /// By the identity of the data source, with owner maps.
    std::map<std::uint16_t, ObjectMap> m_owners;
    ObjectMap m_single;
    std::uint32_t m_entryCount = 0;
    const DSSpillStore& m_store;
    bool m_wideKeys = true;
};

} // namespace zentyr
