/*
 * Fills a tree with two roots, the report's custom functions and the repositories, with category
 * folders below them. refresh builds both again from the field manager and from what is remembered
 * of the repositories; expand asks for their contents, first the names when the root opens, then
 * one repository's functions when its folder opens. The answers stay in m_repositoryNames and
 * m_cache, from which refresh and rebuildRepositoryFolder draw. An item's data tells what it
 * stands for: folderData, repositoryFunctionData, or else the address of a report function.
 */
#include "ui/workshop/VCustomFunctionFolders.h"

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "framework/ResourceStrings.h"
#include "support/strings/Strings.h"
#include "support/user/MessageBoxes.h"
#include "ui/workshop/WorkshopMessages.h"

#include <algorithm>
#include <iterator>

namespace zentyr::ui {

// Gives the index of the first entry of that name, compared without case. The search also stops
// short of noRepository itself, so an index that was found cannot be mistaken for the value that
// means none.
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

// Walks the category down from the parent, making the folders that are missing, and gives the last
// one. "A//B" gives A and then B below it, since the empty part between the slashes is skipped; an
// empty category gives the parent itself.
HTREEITEM VCustomFunctionFolders::categoryFolder(HTREEITEM parent, std::wstring_view category)
{
    HTREEITEM folder = parent;
    std::size_t start = 0;
    while (start < category.size()) {
        // Without a further slash find gives npos, which min turns into the length; start then
        // ends up one past the length and the loop stops.
        const std::size_t end = std::min(category.find(L'/', start), category.size());
        const std::wstring part(category.substr(start, end - start));
        start = end + 1;
        if (part.empty())
            continue;
        // Only a folder takes the part: a function of the same name beside it is passed over.
        HTREEITEM child = m_tree.getChildItem(folder);
        while (child && (m_tree.getItemData(child) != folderData || !equalsNoCase(m_tree.getItemText(child), part)))
            child = m_tree.getNextSiblingItem(child);
        if (!child)
            child = m_tree.insertChildItem(folder, part, m_folderImage, true, folderData);
        folder = child;
    }
    return folder;
}

// Appends function items without looking for ones already there, so a caller that fills a folder
// again has to empty it first, or its functions would be listed twice.
void VCustomFunctionFolders::fillRepositoryFolder(HTREEITEM folder, const RepositoryCacheEntry& entry)
{
    for (const RepositoryFunctionEntry& function : entry.functions) {
        if (m_repositoryFilter && !m_repositoryFilter(function))
            continue;
        m_tree.insertChildItem(categoryFolder(folder, function.category), function.name, m_functionImage, false,
                               repositoryFunctionData);
    }
}

HTREEITEM VCustomFunctionFolders::root(std::wstring_view text) const
{
    for (HTREEITEM item = m_tree.getRootItem(); item; item = m_tree.getNextSiblingItem(item)) {
        if (m_tree.getItemText(item) == text)
            return item;
    }
    return nullptr;
}

void VCustomFunctionFolders::refresh()
{
    // The item that was selected is selected again if its root still holds an item of its text.
    std::wstring selectedText, selectedRoot;
    // Kept as texts, because the handles of the old items are no longer valid once their roots are
    // deleted below.
    if (const HTREEITEM selected = m_tree.getSelectedItem()) {
        selectedText = m_tree.getItemText(selected);
        HTREEITEM top = selected;
        while (const HTREEITEM parent = m_tree.getParentItem(top))
            top = parent;
        selectedRoot = m_tree.getItemText(top);
    }
    // The roots go back where they stood, among the roots of other folders that the tree may show.
    HTREEITEM after = TVI_LAST;
    // TVI_LAST also means that no old root has been met yet. With the roots X, report,
    // repositories, Y, the first pass keeps X as the place; the second deletes its root but leaves
    // the place alone, and both new roots go in between X and Y. The previous sibling has to be
    // read before the deletion.
    for (const StringId text : {WorkshopText::reportCustomFunctions, WorkshopText::repositoryCustomFunctions}) {
        if (const HTREEITEM old = root(loadString(text))) {
            if (after == TVI_LAST) {
                const HTREEITEM previous = m_tree.getPrevSiblingItem(old);
                after = previous ? previous : TVI_FIRST;
            }
            m_tree.deleteItem(old);
        }
    }
    const HTREEITEM reportRoot = m_tree.insertItem(loadString(WorkshopText::reportCustomFunctions), nullptr, after,
                                                   m_folderImage, true, folderData);
    // By category, then by name, as the user's language orders them without case: categories that differ only in
    // case share the folders that the first of them made.
    std::vector<RDCustomFunctionFieldDefinition*> functions;
    std::ranges::copy(m_fields.fields<RDCustomFunctionFieldDefinition>(), std::back_inserter(functions));
    std::ranges::stable_sort(
        functions, [&](const RDCustomFunctionFieldDefinition* a, const RDCustomFunctionFieldDefinition* b) {
            // The name decides only between equal categories: "math" and "Math" compare as equal,
            // so their functions are ordered together by name.
            const int byCategory = compareStringsNoCase(a->getInfo().category, b->getInfo().category);
            return byCategory != 0 ? byCategory < 0 : compareStringsNoCase(a->getStoredName(), b->getStoredName()) < 0;
        });
    bool listed = false;
    for (RDCustomFunctionFieldDefinition* function : functions) {
        if (m_filter && !m_filter(*function))
            continue;
        // The item carries the bare address of the function and does not own it. Once the function
        // is destroyed, the address must not be used any more, so the tree has to be refreshed.
        const HTREEITEM item =
            m_tree.insertChildItem(categoryFolder(reportRoot, function->getInfo().category), function->getStoredName(),
                                   m_functionImage, false, reinterpret_cast<LPARAM>(function));
        // The state picture tells a function linked to the repository from the report's own.
        if (item)
            m_tree.setStateImage(item, function->getInfo().isLinkedToRepository() ? repositoryFunctionState
                                                                                  : ownFunctionState);
        listed = true;
    }
    // A root with nothing in it has no button to open it.
    m_tree.setHasChildren(reportRoot, listed);
    if (m_repository.isRepositoryAvailable()) {
        // The repositories listed so far, each with the functions it listed when it was opened; one not opened yet
        // lists them when it opens.
        const HTREEITEM repositoryRoot = m_tree.insertItem(loadString(WorkshopText::repositoryCustomFunctions), nullptr,
                                                           reportRoot, m_folderImage, true, folderData);
        for (const std::wstring& name : m_repositoryNames) {
            // A cached repository gets its folder from the loop below; adding it here too would
            // show it twice.
            if (findRepository(m_cache, name) == noRepository)
                m_tree.insertChildItem(repositoryRoot, name, m_folderImage, true, folderData);
        }
        for (const RepositoryCacheEntry& entry : m_cache) {
            const HTREEITEM folder =
                m_tree.insertChildItem(repositoryRoot, entry.repositoryName, m_folderImage, true, folderData);
            fillRepositoryFolder(folder, entry);
            m_tree.setHasChildren(folder, m_tree.hasChildItems(folder));
        }
        // The folders went in as two groups, those not opened yet and then the cached ones;
        // sorting merges them into one order.
        if (!m_repositoryNames.empty())
            m_tree.sortChildren(repositoryRoot);
    }
    if (selectedText.empty())
        return;
    if (const HTREEITEM selectedRootAgain = root(selectedRoot))
        if (const HTREEITEM again = m_tree.findItemAt(selectedText, selectedRootAgain, false, false))
            m_tree.selectItem(again, true);
}

// Acts on two levels only: the repositories' root, and the folders directly below it. For no item,
// the report's root, a category folder or anything deeper it returns without a change.
void VCustomFunctionFolders::expand(HTREEITEM item)
{
    const std::wstring repositoriesText = loadString(WorkshopText::repositoryCustomFunctions);
    const HTREEITEM parent = item ? m_tree.getParentItem(item) : nullptr;
    if (item && !parent && m_tree.getItemText(item) == repositoriesText) {
        std::vector<std::wstring> names;
        if (failed(m_repository.listRepositories(names))) {
            showMessageBox(GetParent(m_tree.handle()), loadString(WorkshopText::repositoryUnavailable), {},
                           MB_OK | MB_ICONEXCLAMATION);
            // The button to open the root stays only if folders from an earlier listing are still
            // below it.
            m_tree.setHasChildren(item, m_tree.hasChildItems(item));
            return;
        }
        for (const std::wstring& name : names) {
            // A folder that is already there is kept, with the functions it holds; just the new
            // names are added.
            if (!m_tree.findChildByText(name, item, false))
                m_tree.insertChildItem(item, name, m_folderImage, true, folderData);
        }
        m_repositoryNames = std::move(names);
        m_tree.setHasChildren(item, m_tree.hasChildItems(item));
        m_tree.sortChildren(item);
        return;
    }
    // A parent that has a parent of its own means that the item lies deeper than a repository's
    // folder.
    if (!parent || m_tree.getParentItem(parent) || m_tree.getItemText(parent) != repositoriesText)
        return;
    RepositoryCacheEntry listed{m_tree.getItemText(item), {}};
    // A repository that cannot list its functions shows none.
    static_cast<void>(m_repository.listRepositoryFunctions(listed.repositoryName, listed.functions));
    std::ranges::stable_sort(listed.functions, [](const RepositoryFunctionEntry& a, const RepositoryFunctionEntry& b) {
        const int byCategory = compareStringsNoCase(a.category, b.category);
        return byCategory != 0 ? byCategory < 0 : compareStringsNoCase(a.name, b.name) < 0;
    });
    // What it lists now stands in the place of what it listed before.
    const std::size_t index = findRepository(m_cache, listed.repositoryName);
    // The place is looked up before the move below takes the name out of `listed`. The reference
    // is taken after the cache has grown, since growing can move the entries.
    RepositoryCacheEntry& entry = index == noRepository ? m_cache.emplace_back() : m_cache[index];
    entry = std::move(listed);
    // The first child is asked for afresh each time, because a deleted item cannot lead to its
    // sibling.
    while (const HTREEITEM child = m_tree.getChildItem(item))
        m_tree.deleteItem(child);
    fillRepositoryFolder(item, entry);
    m_tree.setHasChildren(item, m_tree.hasChildItems(item));
}

// Shows the cached entry as it stands, without asking the repository, so a change has to be in the
// cache before this is called. A repository that is not in the cache, or a tree without the
// repositories' root, is left alone.
void VCustomFunctionFolders::rebuildRepositoryFolder(std::wstring_view repository)
{
    const std::size_t index = findRepository(m_cache, repository);
    const HTREEITEM repositoryRoot = root(loadString(WorkshopText::repositoryCustomFunctions));
    if (index == noRepository || !repositoryRoot)
        return;
    HTREEITEM folder = m_tree.findChildByText(std::wstring(repository), repositoryRoot, false);
    if (folder) {
        while (HTREEITEM child = m_tree.getChildItem(folder))
            m_tree.deleteItem(child);
    } else {
        folder = m_tree.insertChildItem(repositoryRoot, m_cache[index].repositoryName, m_folderImage, true, folderData);
    }
    fillRepositoryFolder(folder, m_cache[index]);
}

// Gives the caller a new definition to own, or null when the item is no repository function or
// cannot be read. The function is asked for by the texts of its repository's folder and of the
// item; the category folders between them play no part.
std::unique_ptr<RDCustomFunctionFieldDefinition> VCustomFunctionFolders::readRepositoryFunction(HTREEITEM item) const
{
    if (!item || m_tree.getItemData(item) != repositoryFunctionData)
        return nullptr;
    // The repository's folder is the child of the root on the way to the item.
    HTREEITEM folder = item;
    // Climbs while there is a grandparent. From Sin in root, Main, Math, Sin it goes to Math and
    // then to Main, and stops there because the root has no parent.
    while (m_tree.getParentItem(folder) && m_tree.getParentItem(m_tree.getParentItem(folder)))
        folder = m_tree.getParentItem(folder);
    const HTREEITEM top = m_tree.getParentItem(folder);
    if (!top || m_tree.getItemText(top) != loadString(WorkshopText::repositoryCustomFunctions))
        return nullptr;
    std::unique_ptr<RDCustomFunctionFieldDefinition> function;
    if (failed(m_repository.readRepositoryFunction(m_fields, m_tree.getItemText(folder), m_tree.getItemText(item),
                                                   function, true)))
        return nullptr;
    return function;
}

// Searches the report's functions alone and compares names without case; a repository function of
// the same name is not found. False when the root is missing or no item matches, and the selection
// then stays as it was.
bool VCustomFunctionFolders::selectFunction(std::wstring_view name)
{
    const HTREEITEM reportRoot = root(loadString(WorkshopText::reportCustomFunctions));
    // Depth first through the category folders.
    std::vector<HTREEITEM> pending;
    for (HTREEITEM child = reportRoot ? m_tree.getChildItem(reportRoot) : nullptr; child;
         child = m_tree.getNextSiblingItem(child))
        pending.push_back(child);
    while (!pending.empty()) {
        // Taken from the back, so of several siblings the last one is looked at first, together
        // with what lies below it.
        const HTREEITEM item = pending.back();
        pending.pop_back();
        if (m_tree.getItemData(item) == folderData) {
            for (HTREEITEM child = m_tree.getChildItem(item); child; child = m_tree.getNextSiblingItem(child))
                pending.push_back(child);
        } else if (equalsNoCase(m_tree.getItemText(item), name)) {
            m_tree.selectItem(item, true);
            return true;
        }
    }
    return false;
}

} // namespace zentyr::ui
