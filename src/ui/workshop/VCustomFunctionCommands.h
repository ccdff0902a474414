// The commands that act on the selected items of a custom-function tree: the report's own custom functions, under
// "Report Custom Functions", and the functions of the repositories, under a root of their own with one folder per
// repository. The tree's categories are folders below those; an item's data says what it stands for: 0 a root or a
// folder, 1 a function of a repository, and anything else the report's custom function itself.
//
//     VCustomFunctionCommands commands(tree);
//     enable(renameCommand, commands.canRename());
#pragma once

#include "ui/controls/tree/CSTreeCtrl.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {
class RDCustomFunctionFieldDefinition;
}

namespace zentyr::ui {

/// What the custom-function folders keep of a function of a repository that they listed.
struct RepositoryFunctionEntry
{
    std::wstring name;
    std::wstring category;
    bool displayInExperts = true;
    std::int32_t returnType = 0;
};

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

class VCustomFunctionCommands
{
public:
    // What the data of an item stands for, beside a function of the report.
    static constexpr LPARAM folderData = 0;
    static constexpr LPARAM repositoryFunctionData = 1;

    explicit VCustomFunctionCommands(CSTreeCtrl& tree) : m_tree(tree) {}

    /// The texts from below the root down to the item, joined by "/", without the repository's folder unless
    /// `includeRepository`; `repository` is the text of the root's child on the way.
    static void getItemPath(const CSTreeCtrl& tree, HTREEITEM item, std::wstring& path, std::wstring& repository,
                            bool includeRepository);
    /// The text of the root's child on the way to the item; empty for no item.
    std::wstring getRepositoryName(HTREEITEM item) const;
    /// Whether the item lies under another root than the report's.
    bool isUnderRepositories(HTREEITEM item) const;
    /// The report's function that the item stands for, if it stands for one.
    RDCustomFunctionFieldDefinition* reportFunctionOf(HTREEITEM item) const;

    // Each is false when nothing is selected.
    /// One function of the report is selected, and it is not linked to a repository.
    bool canRename() const;
    /// No root or folder is selected.
    bool canDelete() const;
    /// Only functions of the report are selected.
    bool canAddToRepository() const;
    /// Only functions of one repository are selected.
    bool canAddToReport() const;
    /// Only functions of the report that are linked to a repository are selected.
    bool canDisconnect() const;
    /// One function of a repository is selected, and nothing else.
    bool isOneRepositoryFunctionSelected() const;

private:
    std::vector<HTREEITEM> selectedItems() const;

    CSTreeCtrl& m_tree;
};

} // namespace zentyr::ui
