// The process-wide owner of the option groups, and of a few values that last only while the module is loaded.
//
// A group is made and loaded on its first use and lives until `freeOptionGroups`; fetching it again costs one test, so
// options may be read for each record or object. Like the rest of the engine, the store takes no lock of its own.
#pragma once

#include "support/options/CSOptionGroup.h"

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class CSOptionStore
{
public:
    CSOptionStore() = default;
    CSOptionStore(const CSOptionStore&) = delete;
    CSOptionStore& operator=(const CSOptionStore&) = delete;
    ~CSOptionStore();

    CSOptionGroup* findOptionGroup(std::wstring_view name) const;

    /// Enters the group under its name, in place of any earlier group of that name.
    CSOptionGroup& registerOptionGroup(std::unique_ptr<CSOptionGroup> group);

    /// Points `cache` at the named group, made and loaded if need be, and clears it when the group goes.
    void fillCache(CSOptionGroup*& cache, std::wstring_view name, std::unique_ptr<CSOptionGroup> (*create)());

    void saveAllOptionGroups();
    void freeOptionGroups();

    /// The folder last used for data files; at first the data directory of the database options.
    const std::wstring& getCurrentDataFolder();
    void setCurrentDataFolder(std::wstring_view filePath);

    /// The folder last used for exported files. It is saved with the export options; an empty path is ignored.
    const std::wstring& getCurrentExportFolder();
    void setCurrentExportFolder(std::wstring_view filePath);

    /// The owner of the designer's dialogs, as the host last gave it.
    HWND getDialogParent() const { return m_dialogParent; }
    void setDialogParent(HWND window) { m_dialogParent = window; }

    /// The state of the designer's text search, made on first use. Its class belongs to a higher tier, so the caller
    /// names it; every caller names the same one.
    template <class SearchState>
    SearchState& getSharedSearchState()
    {
        if (!m_searchState)
            m_searchState = std::make_shared<SearchState>();
        return *static_cast<SearchState*>(m_searchState.get());
    }

private:
    void clearCaches();

    std::map<std::wstring, std::unique_ptr<CSOptionGroup>, std::less<>> m_groups;
    std::vector<CSOptionGroup**> m_caches;
    std::shared_ptr<void> m_searchState;
    std::wstring m_dataFolder;
    std::wstring m_exportFolder;
    HWND m_dialogParent = nullptr;
};

CSOptionStore& getOptionGroupMap();

template <class Group>
Group& getOptionGroup()
{
    static constinit CSOptionGroup* cache = nullptr;
    if (!cache) [[unlikely]] {
        getOptionGroupMap().fillCache(cache, Group::sectionName,
                                      []() -> std::unique_ptr<CSOptionGroup> { return std::make_unique<Group>(); });
    }
    return static_cast<Group&>(*cache);
}

/// The two steps of the shut-down. A group that is fetched afterwards is loaded anew.
inline void saveAllOptionGroups()
{
    getOptionGroupMap().saveAllOptionGroups();
}

inline void freeOptionGroups()
{
    getOptionGroupMap().freeOptionGroups();
}

} // namespace zentyr
