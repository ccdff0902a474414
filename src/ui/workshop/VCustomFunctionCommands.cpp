#include "ui/workshop/VCustomFunctionCommands.h"

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "support/strings/Strings.h"
#include "ui/workshop/WorkshopMessages.h"

#include <algorithm>

namespace zentyr::ui {

std::size_t findRepository(const std::vector<RepositoryCacheEntry>& cache, std::wstring_view name)
{
    for (std::size_t index = 0; index < cache.size() && index < noRepository; ++index) {
        if (equalsNoCase(cache[index].repositoryName, name))
            return index;
    }
    return noRepository;
}

int findRepositoryFunction(const RepositoryCacheEntry& repository, std::wstring_view name)
{
    for (std::size_t index = 0; index < repository.functions.size(); ++index) {
        if (equalsNoCase(repository.functions[index].name, name))
            return static_cast<int>(index);
    }
    return -1;
}

bool hasRepositoryFunction(const std::vector<RepositoryFunctionEntry>& functions, std::wstring_view name)
{
    return std::any_of(functions.begin(), functions.end(),
                       [&](const RepositoryFunctionEntry& entry) { return equalsNoCase(entry.name, name); });
}

void VCustomFunctionCommands::getItemPath(const CSTreeCtrl& tree, HTREEITEM item, std::wstring& path,
                                          std::wstring& repository, bool includeRepository)
{
    std::vector<std::wstring> texts;
    for (HTREEITEM each = item; each; each = tree.getParentItem(each))
        texts.push_back(tree.getItemText(each));
    std::reverse(texts.begin(), texts.end());
    path.clear();
    repository = texts.size() > 1 ? texts[1] : std::wstring();
    // Below the root; the repository's folder only when asked for.
    for (std::size_t index = includeRepository ? 1 : 2; index < texts.size(); ++index) {
        if (!path.empty())
            path += L'/';
        path += texts[index];
    }
}

std::wstring VCustomFunctionCommands::getRepositoryName(HTREEITEM item) const
{
    std::wstring path, repository;
    if (item)
        getItemPath(m_tree, item, path, repository, false);
    return repository;
}

bool VCustomFunctionCommands::isUnderRepositories(HTREEITEM item) const
{
    HTREEITEM root = item;
    while (root && m_tree.getParentItem(root))
        root = m_tree.getParentItem(root);
    return root && m_tree.getItemText(root) != loadString(WorkshopText::reportCustomFunctions);
}

RDCustomFunctionFieldDefinition* VCustomFunctionCommands::reportFunctionOf(HTREEITEM item) const
{
    const LPARAM data = item ? m_tree.getItemData(item) : folderData;
    if (data == folderData || data == repositoryFunctionData || isUnderRepositories(item))
        return nullptr;
    return reinterpret_cast<RDCustomFunctionFieldDefinition*>(data);
}

std::vector<HTREEITEM> VCustomFunctionCommands::selectedItems() const
{
    std::vector<HTREEITEM> items;
    m_tree.getSelectedItems(items);
    return items;
}

bool VCustomFunctionCommands::canRename() const
{
    const std::vector<HTREEITEM> items = selectedItems();
    const RDCustomFunctionFieldDefinition* function = items.size() == 1 ? reportFunctionOf(items.front()) : nullptr;
    return function && !function->getInfo().isLinkedToRepository();
}

bool VCustomFunctionCommands::canDelete() const
{
    const std::vector<HTREEITEM> items = selectedItems();
    return !items.empty() && std::none_of(items.begin(), items.end(),
                                          [&](HTREEITEM item) { return m_tree.getItemData(item) == folderData; });
}

bool VCustomFunctionCommands::canAddToRepository() const
{
    const std::vector<HTREEITEM> items = selectedItems();
    return !items.empty() &&
           std::all_of(items.begin(), items.end(), [&](HTREEITEM item) { return reportFunctionOf(item) != nullptr; });
}

bool VCustomFunctionCommands::canAddToReport() const
{
    const std::vector<HTREEITEM> items = selectedItems();
    if (items.empty())
        return false;
    const std::wstring repository = getRepositoryName(items.front());
    return std::all_of(items.begin(), items.end(), [&](HTREEITEM item) {
        return m_tree.getItemData(item) == repositoryFunctionData && isUnderRepositories(item) &&
               getRepositoryName(item) == repository;
    });
}

bool VCustomFunctionCommands::canDisconnect() const
{
    const std::vector<HTREEITEM> items = selectedItems();
    return !items.empty() && std::all_of(items.begin(), items.end(), [&](HTREEITEM item) {
        const RDCustomFunctionFieldDefinition* function = reportFunctionOf(item);
        return function && function->getInfo().isLinkedToRepository();
    });
}

bool VCustomFunctionCommands::isOneRepositoryFunctionSelected() const
{
    const std::vector<HTREEITEM> items = selectedItems();
    return items.size() == 1 && m_tree.getItemData(items.front()) == repositoryFunctionData &&
           isUnderRepositories(items.front());
}

} // namespace zentyr::ui
