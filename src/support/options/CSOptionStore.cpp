#include "support/options/CSOptionStore.h"

#include "support/options/DatabaseOptions.h"
#include "support/options/ExportOptions.h"
#include "support/strings/PathText.h"

#include <utility>

namespace zentyr {

namespace {

std::wstring folderOf(std::wstring_view filePath)
{
    const PathPieces pieces = splitPath(filePath);
    return std::wstring(pieces.drive).append(pieces.directory);
}

} // namespace

CSOptionStore::~CSOptionStore()
{
    freeOptionGroups();
}

CSOptionGroup* CSOptionStore::findOptionGroup(std::wstring_view name) const
{
    const auto found = m_groups.find(name);
    return found == m_groups.end() ? nullptr : found->second.get();
}

CSOptionGroup& CSOptionStore::registerOptionGroup(std::unique_ptr<CSOptionGroup> group)
{
    std::unique_ptr<CSOptionGroup>& entry = m_groups[group->name()];
    if (entry)
        clearCaches();
    entry = std::move(group);
    return *entry;
}

void CSOptionStore::fillCache(CSOptionGroup*& cache, std::wstring_view name, std::unique_ptr<CSOptionGroup> (*create)())
{
    CSOptionGroup* group = findOptionGroup(name);
    if (!group) {
        // Loaded before it is entered: a group that ran out of memory halfway must never be saved.
        std::unique_ptr<CSOptionGroup> created = create();
        created->load();
        group = &registerOptionGroup(std::move(created));
    }
    m_caches.push_back(&cache);
    cache = group;
}

void CSOptionStore::saveAllOptionGroups()
{
    for (const auto& [name, group] : m_groups) {
        group->prepareForShutDown();
        group->save();
    }
}

void CSOptionStore::freeOptionGroups()
{
    m_searchState.reset();
    clearCaches();
    m_groups.clear();
}

const std::wstring& CSOptionStore::getCurrentDataFolder()
{
    if (m_dataFolder.empty())
        m_dataFolder = getDatabaseOptions().dataDirectory;
    return m_dataFolder;
}

void CSOptionStore::setCurrentDataFolder(std::wstring_view filePath)
{
    m_dataFolder = folderOf(filePath);
}

const std::wstring& CSOptionStore::getCurrentExportFolder()
{
    if (m_exportFolder.empty())
        m_exportFolder = getExportOptions().exportDirectory;
    return m_exportFolder;
}

void CSOptionStore::setCurrentExportFolder(std::wstring_view filePath)
{
    if (filePath.empty())
        return;
    m_exportFolder = folderOf(filePath);
    getExportOptions().exportDirectory = m_exportFolder;
}

void CSOptionStore::clearCaches()
{
    for (CSOptionGroup** cache : m_caches)
        *cache = nullptr;
    m_caches.clear();
}

CSOptionStore& getOptionGroupMap()
{
    static CSOptionStore store;
    return store;
}

} // namespace zentyr
