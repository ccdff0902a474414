// The two roots of a custom-function tree: "Report Custom Functions", with the report's functions in folders by the
// parts of their categories ("Money/Tax" is a folder Money holding a folder Tax), and, when there are repository
// services, "Repository Custom Functions" with a folder for each repository listed so far, filled from the cache of
// what it listed. An item's data is that of VCustomFunctionCommands: 0 a folder, 1 a repository's function, and
// otherwise the report's function itself.
//
// The folders belong to the tree's owner, and hold the repository access and the cache.
//
//     VCustomFunctionFolders folders(fields, repository, tree);
//     folders.refresh();
#pragma once

#include "formula/text/FLCustomFunctionRepository.h"
#include "ui/controls/tree/CSTreeCtrl.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {
class RDCustomFunctionFieldDefinition;
class RDFieldManager;
} // namespace zentyr

namespace zentyr::ui {

/// The functions of one repository, as listed.
struct RepositoryCacheEntry
{
    std::wstring repositoryName;
    std::vector<RepositoryFunctionEntry> functions;
};

/// The index of the repository of that name, in any case; `noRepository` when there is none.
inline constexpr std::size_t noRepository = 0xFFFF;
std::size_t findRepository(const std::vector<RepositoryCacheEntry>& cache, std::wstring_view name);
/// The index of the function of that name in the repository, in any case; -1 when there is none.
int findRepositoryFunction(const RepositoryCacheEntry& repository, std::wstring_view name);
/// Whether a function of that name, in any case, is among them.
bool hasRepositoryFunction(const std::vector<RepositoryFunctionEntry>& functions, std::wstring_view name);

class VCustomFunctionFolders
{
public:
    // What the data of an item stands for, beside a function of the report.
    static constexpr LPARAM folderData = 0;
    static constexpr LPARAM repositoryFunctionData = 1;

    VCustomFunctionFolders(RDFieldManager& fields, FLCustomFunctionRepository& repository, CSTreeCtrl& tree)
        : m_fields(fields), m_repository(repository), m_tree(tree)
    {}

    FLCustomFunctionRepository& repository() const { return m_repository; }
    std::vector<RepositoryCacheEntry>& cache() { return m_cache; }

    /// Builds both roots again, in the place of the old ones: the repositories' root with the repositories listed so
    /// far, and the functions of those that were opened.
    void refresh();
    /// The pictures of the roots and folders and of the functions, in a tree of normal images.
    void setImages(int folder, int function)
    {
        m_folderImage = folder;
        m_functionImage = function;
    }
    /// Only the report's functions that pass are listed (the formula expert's: those it can call); all without one.
    void setFilter(std::function<bool(RDCustomFunctionFieldDefinition&)> filter) { m_filter = std::move(filter); }
    /// Likewise for the functions that the repositories list.
    void setRepositoryFilter(std::function<bool(const RepositoryFunctionEntry&)> filter)
    {
        m_repositoryFilter = std::move(filter);
    }
    /// Lists what a folder of the repositories holds as it opens: below the root, the repositories; below a
    /// repository's folder, its functions, which are kept in the cache. Any other item lists nothing.
    void expand(HTREEITEM item);
    /// Fills the folder of the repository again from its cache entry.
    void rebuildRepositoryFolder(std::wstring_view repository);
    /// Selects the item of the report's function of that name, in any case; false when there is none.
    bool selectFunction(std::wstring_view name);
    /// The repository's function of an item, read into a definition of its own that stays out of the report; null
    /// for any other item, or when the repository cannot give it.
    std::unique_ptr<RDCustomFunctionFieldDefinition> readRepositoryFunction(HTREEITEM item) const;

private:
    /// The folder of the category path below `parent`, made where it is missing.
    HTREEITEM categoryFolder(HTREEITEM parent, std::wstring_view category);
    void fillRepositoryFolder(HTREEITEM folder, const RepositoryCacheEntry& entry);
    HTREEITEM root(std::wstring_view text) const;

    RDFieldManager& m_fields;
    FLCustomFunctionRepository& m_repository;
    CSTreeCtrl& m_tree;
    std::vector<RepositoryCacheEntry> m_cache;
    std::vector<std::wstring> m_repositoryNames; ///< as the repository services listed them last
    std::function<bool(RDCustomFunctionFieldDefinition&)> m_filter;
    std::function<bool(const RepositoryFunctionEntry&)> m_repositoryFilter;
    int m_folderImage = -1;
    int m_functionImage = -1;
    /// The state pictures of a report function: one that the repository holds, and the report's own.
    static constexpr int repositoryFunctionState = 1;
    static constexpr int ownFunctionState = 3;
};

} // namespace zentyr::ui
