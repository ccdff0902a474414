/*
 * Carries out the custom function commands of a tree that shows the report's functions beside
 * those of repositories. The data and position of a tree item decide which of the two it is; the
 * predicates and commands build on that test. Report changes mostly run as document commands,
 * while repository changes go directly to the repository and are mirrored in the folders' cache.
 * Afterwards the tree is refreshed, through the workshop when there is one and otherwise through
 * the folders.
 */
#include "ui/workshop/VCustomFunctionCommands.h"

#include "designer/commands/formulas/CustomFunctionCommands.h"
#include "designer/commands/formulas/FormulaCommands.h"
#include "designer/interfaces/NoChangeCommand.h"
#include "document/RDReportDocument.h"
#include "fields/FieldRef.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "formula/FormulaKind.h"
#include "formula/FormulaMessages.h"
#include "formula/variables/FLFormulaVariable.h"
#include "framework/ResourceStrings.h"
#include "support/commands/CSCommandGroup.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "support/strings/Strings.h"
#include "support/user/MessageBoxes.h"
#include "ui/field-dialogs/FieldNameIds.h"
#include "ui/field-dialogs/VEnterFieldNameDialog.h"
#include "ui/formula-expert/VAddToRepositoryDialog.h"
#include "ui/formula-expert/VExtractCustomFunctionDialog.h"
#include "ui/workshop/VCustomFunctionWorkshop.h"
#include "ui/workshop/VYesYesToAllNoDialog.h"
#include "ui/workshop/WorkshopMessages.h"

#include <algorithm>

namespace zentyr::ui {

namespace {

/// The branches that were open before the latest command rebuilt the folders, for all trees of the process.
std::vector<std::wstring>& rememberedExpansion()
{
    // One list serves all instances, so a state saved by one tree can be restored by another.
    static std::vector<std::wstring> paths;
    return paths;
}

std::wstring joined(const std::vector<std::wstring>& names)
{
    std::wstring text;
    for (const std::wstring& name : names) {
        if (!text.empty())
            text += L", ";
        text += name;
    }
    return text;
}

/// What a walk over functions does after the question about one.
enum class Going { on, skip, stop };

/// Asks Yes, Yes to All, No or Cancel about the function, unless Yes to All was the answer before.
Going askAbout(HWND parent, StringId caption, StringId question, const std::wstring& name, bool multiple,
               bool& yesToAll)
{
    // The caller keeps yesToAll across its loop, so one Yes to All silences the question for the
    // remaining functions of that walk.
    if (yesToAll)
        return Going::on;
    VYesYesToAllNoDialog ask(parent, formatMessageText(caption, name), formatMessageText(question, name), multiple);
    const INT_PTR answer = ask.doModal();
    if (answer == IDNO)
        return Going::skip;
    // Cancel, or any other answer that is neither a Yes nor a No, ends the whole walk. What was
    // done for earlier functions stays done.
    if (answer != IDYES && answer != VYesYesToAllNoDialog::yesToAll)
        return Going::stop;
    yesToAll = answer == VYesYesToAllNoDialog::yesToAll;
    return Going::on;
}

} // namespace

// The workshop and rememberState may be null; the methods test both before they use them. A null
// workshop means that the tree is refreshed through the folders instead.
VCustomFunctionCommands::VCustomFunctionCommands(HWND parent, RDReportDocument& document,
                                                 VCustomFunctionFolders& folders, CSTreeCtrl& tree, bool* rememberState,
                                                 VCustomFunctionWorkshop* workshop)
    : m_parent(parent),
      m_document(document),
      m_folders(folders),
      m_tree(tree),
      m_rememberState(rememberState),
      m_workshop(workshop)
{}

// The document must have a field manager, as the pointer is followed without a test.
RDFieldManager& VCustomFunctionCommands::fields() const
{
    return *m_document.getFieldManager();
}

// Helpers

void VCustomFunctionCommands::getItemPath(const CSTreeCtrl& tree, HTREEITEM item, std::wstring& path,
                                          std::wstring& repository, bool includeRepository)
{
    std::vector<std::wstring> texts;
    // The walk goes from the item up to its root, so the texts are turned round afterwards. The
    // root, repository R, folder F and function G give the path "F/G", or "R/F/G" with
    // includeRepository, and R as the repository.
    for (HTREEITEM each = item; each; each = tree.getParentItem(each))
        texts.push_back(tree.getItemText(each));
    std::reverse(texts.begin(), texts.end());
    path.clear();
    // This is simply the text at the second level. Below the report's own root it is no
    // repository, so callers must check where the item stands before they trust the name. A root
    // item gives an empty one.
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

// Climbs to the topmost item and compares its text with the caption of the report's root; an item
// under any other root counts as a repository's. A null item gives false. The caption in the tree
// and the string resource must therefore stay the same.
bool VCustomFunctionCommands::isUnderRepositories(HTREEITEM item) const
{
    HTREEITEM root = item;
    while (root && m_tree.getParentItem(root))
        root = m_tree.getParentItem(root);
    return root && m_tree.getItemText(root) != loadString(WorkshopText::reportCustomFunctions);
}

bool VCustomFunctionCommands::isRepositoryFunction(HTREEITEM item) const
{
    return m_tree.getItemData(item) == repositoryFunctionData && isUnderRepositories(item);
}

// Gives the report function behind an item, or null for a folder, a repository function or no
// item. The two marker values must be ruled out before the cast, because the remaining item data
// is taken as a pointer. That pointer is good only while the function lives, so the tree has to be
// refreshed after functions are replaced or deleted.
RDCustomFunctionFieldDefinition* VCustomFunctionCommands::reportFunctionOf(HTREEITEM item) const
{
    const LPARAM data = item ? m_tree.getItemData(item) : folderData;
    if (data == folderData || data == repositoryFunctionData || isUnderRepositories(item))
        return nullptr;
    return reinterpret_cast<RDCustomFunctionFieldDefinition*>(data);
}

// The extractor needs at least one named or formatting formula to draw on; formulas of other kinds
// do not count.
bool VCustomFunctionCommands::canUseExtractor() const
{
    return std::ranges::any_of(fields().fieldsOfKind(FieldKind::formula), [](const RDFieldDefinition* field) {
        const FormulaKind kind = static_cast<const RDFormulaFieldDefinitionBase*>(field)->getKind();
        return kind == FormulaKind::named || kind == FormulaKind::formatting;
    });
}

std::vector<HTREEITEM> VCustomFunctionCommands::selectedItems() const
{
    std::vector<HTREEITEM> items;
    m_tree.getSelectedItems(items);
    return items;
}

std::vector<RDCustomFunctionFieldDefinition*> VCustomFunctionCommands::selectedReportFunctions() const
{
    // Folders and repository functions in the selection are passed over without a message, so the
    // result can be shorter than the selection or empty.
    std::vector<RDCustomFunctionFieldDefinition*> functions;
    for (HTREEITEM item : selectedItems()) {
        if (RDCustomFunctionFieldDefinition* function = reportFunctionOf(item))
            functions.push_back(function);
    }
    return functions;
}

void VCustomFunctionCommands::showFailure(Status status) const
{
    if (failed(status))
        ignoreStatus(showError(status, m_parent));
}

void VCustomFunctionCommands::showText(const std::wstring& text, UINT type) const
{
    showMessageBox(m_parent, text, {}, MB_OK | type);
}

// Hands the command to the document and shows a failure at once, so callers need only the result
// and must not report it again.
bool VCustomFunctionCommands::run(std::unique_ptr<CSCommand> command)
{
    const Status status = m_document.doCommand(std::move(command));
    showFailure(status);
    return succeeded(status);
}

void VCustomFunctionCommands::rememberExpandedStateIfAsked()
{
    // The flag works once: it is cleared after saving, so a later command does not overwrite the
    // saved branches until the flag is set again.
    if (m_rememberState && *m_rememberState) {
        m_tree.saveExpandedState(rememberedExpansion());
        *m_rememberState = false;
    }
}

void VCustomFunctionCommands::restoreExpandedState()
{
    m_tree.restoreExpandedState(rememberedExpansion());
}

// Predicates

bool VCustomFunctionCommands::canRename() const
{
    const std::vector<HTREEITEM> items = selectedItems();
    // Renaming needs exactly one selected report function, and one that is not linked to a
    // repository.
    const RDCustomFunctionFieldDefinition* function = items.size() == 1 ? reportFunctionOf(items.front()) : nullptr;
    return function && !function->getInfo().isLinkedToRepository();
}

bool VCustomFunctionCommands::canDelete() const
{
    // Folders alone rule out deleting; report and repository functions may be selected together,
    // as deleteSelection handles the two kinds in turn.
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
    // All selected functions must come from the repository of the first, because addToReport reads
    // its whole list from a single repository.
    const std::wstring repository = getRepositoryName(items.front());
    return std::all_of(items.begin(), items.end(), [&](HTREEITEM item) {
        return isRepositoryFunction(item) && getRepositoryName(item) == repository;
    });
}

bool VCustomFunctionCommands::canDisconnect() const
{
    // One function without a repository link is enough to refuse, so a mixed selection cannot be
    // disconnected.
    const std::vector<HTREEITEM> items = selectedItems();
    return !items.empty() && std::all_of(items.begin(), items.end(), [&](HTREEITEM item) {
        const RDCustomFunctionFieldDefinition* function = reportFunctionOf(item);
        return function && function->getInfo().isLinkedToRepository();
    });
}

bool VCustomFunctionCommands::isOneRepositoryFunctionSelected() const
{
    const std::vector<HTREEITEM> items = selectedItems();
    return items.size() == 1 && isRepositoryFunction(items.front());
}

// New

void VCustomFunctionCommands::newFunction()
{
    VEnterFieldNameExpertDialog ask(fields(), FieldKind::customFunction, enterCustomFunctionNameTemplate, m_parent);
    if (ask.doModal() != IDOK)
        return;
    const std::wstring name = ask.name();
    // Asked before anything is made: if the open editor does not close, the new function is given
    // up and the report stays as it was.
    if (m_workshop && !m_workshop->closeEditor(true))
        return;
    if (ask.getUseExpert()) {
        // The extractor makes the function itself, so this path ends here whether or not it
        // succeeded. Without a suitable formula the user is told so, and an empty function is made
        // below instead.
        if (canUseExtractor()) {
            if (VExtractCustomFunctionDialog::run(m_document, name, m_parent))
                showMadeFunction(name);
            return;
        }
        showText(loadString(WorkshopText::noFormulasToExtractFrom), MB_ICONINFORMATION);
    }
    // A function that already has this name is not made again but merely shown.
    if (!fields().findCustomFunction(name)) {
        // A step of the history, which undo takes away; the author is the one who made it.
        if (const Status made = m_document.doCommand(std::make_unique<RDNewCustomFunctionCommand>(
                m_document, name, std::wstring(), FormulaSyntax::zentyrScript));
            failed(made)) {
            static_cast<void>(showError(made, m_parent));
            return;
        }
        if (RDCustomFunctionFieldDefinition* function = fields().findCustomFunction(name)) {
            // The info is copied, changed and set back as a whole, so its other values are kept.
            RDCustomFunctionInfo info = function->getInfo();
            info.author = windowsUserName();
            function->setInfo(std::move(info));
        }
    }
    showMadeFunction(name);
}

// Brings the function into view. In the workshop the request for the focus must come before the
// selection it applies to. Without a workshop the folders are refreshed only if the function is
// not found at first, and the selection is then tried again.
void VCustomFunctionCommands::showMadeFunction(const std::wstring& name)
{
    if (m_workshop) {
        m_workshop->focusEditorOnNextSelection();
        m_workshop->selectPath(loadString(WorkshopText::reportCustomFunctions), name);
    } else if (!m_folders.selectFunction(name)) {
        m_folders.refresh();
        m_folders.selectFunction(name);
    }
}

// Rename

bool VCustomFunctionCommands::beginRename(HTREEITEM item)
{
    // The limit is set on the tree's own edit control while it exists, so a name that is too long
    // cannot be typed at all.
    if (HWND edit = TreeView_GetEditControl(m_tree.handle()))
        SendMessageW(edit, EM_LIMITTEXT, VEnterFieldNameDialog::longestName, 0);
    if (!canRename())
        return false;
    // endRename needs the old name as the key for its lookup and its command, so beginRename must
    // have succeeded before it.
    m_oldName = m_tree.getItemText(item);
    return true;
}

bool VCustomFunctionCommands::hasVariableNamed(RDCustomFunctionFieldDefinition& function,
                                               const std::wstring& name) const
{
    // The variables are read after a compile. A failed compile is ignored, and the check then uses
    // whatever variables the function reports.
    if (!function.isCompiled())
        ignoreStatus(function.compile());
    return std::ranges::any_of(function.variables(),
                               [&](const FLFormulaVariable* variable) { return equalsNoCase(variable->name(), name); });
}

// Checks the new name, renames by command and updates the item. False means that no rename took
// place; a null text or an unchanged name ends here without a message.
bool VCustomFunctionCommands::endRename(HTREEITEM item, const std::wstring* newText)
{
    if (!newText)
        return false;
    if (m_workshop && !m_workshop->mayRenameOpenFunction())
        return false;
    const std::wstring& newName = *newText;
    if (newName == m_oldName)
        return false;
    // Another case of the same name needs no check: it names no other function.
    if (!equalsNoCase(newName, m_oldName)) {
        if (const Status status = fields().checkCustomFunctionName(newName); failed(status)) {
            showText(formatMessageText(status, newName), MB_ICONEXCLAMATION);
            return false;
        }
        // The function still bears its old name at this point, so it is looked up by that. The
        // test for a variable of the new name applies to one syntax alone.
        RDCustomFunctionFieldDefinition* function = fields().findCustomFunction(m_oldName);
        if (function && function->getSyntax() == FormulaSyntax::dedudOvovoz && hasVariableNamed(*function, newName)) {
            showText(formatMessageText(CustomFunctionError::variableName, newName), MB_ICONEXCLAMATION);
            return false;
        }
    }
    if (!run(std::make_unique<RDRenameCustomFunctionCommand>(m_document, m_oldName, newName)))
        return false;
    // The item's data is fetched again by the new name, so reportFunctionOf gives the object that
    // the field manager now holds.
    m_tree.setItemText(item, newName);
    m_tree.setItemData(item, reinterpret_cast<LPARAM>(fields().findCustomFunction(newName)));
    if (m_workshop) {
        m_workshop->updateCaption();
        m_workshop->rereadFunctionName();
    }
    return true;
}

// Delete

void VCustomFunctionCommands::deleteSelection()
{
    // The open branches must be saved before any deletion, since the refresh below rebuilds the
    // folders and restoreExpandedState then opens the saved ones.
    rememberExpandedStateIfAsked();
    const std::vector<HTREEITEM> items = selectedItems();
    // The results are kept in two variables so that both deletions run; joined in one condition, a
    // repository change would skip the report's functions. They also let the workshop refresh just
    // the side that changed.
    const bool repositoryChanged = deleteRepositoryFunctions(items);
    const bool reportChanged = deleteReportFunctions(items);
    if (repositoryChanged || reportChanged) {
        if (!m_workshop) {
            m_folders.refresh();
        } else {
            if (reportChanged)
                m_workshop->refreshReportFunctions();
            if (repositoryChanged)
                m_workshop->refreshRepositoryFunctions();
        }
    }
    restoreExpandedState();
}

// Deletes the selected repository functions one by one after asking, and returns whether any
// repository changed. No undo command is made for them, which is why the question comes first.
bool VCustomFunctionCommands::deleteRepositoryFunctions(const std::vector<HTREEITEM>& items)
{
    std::vector<HTREEITEM> functions;
    // The functions are gathered before the loop because the dialog is told whether there are
    // several.
    std::ranges::copy_if(items, std::back_inserter(functions),
                         [&](HTREEITEM item) { return isRepositoryFunction(item); });
    const bool multiple = functions.size() > 1;
    bool yesToAll = false;
    std::vector<std::wstring> errors, changedRepositories;
    for (HTREEITEM item : functions) {
        const std::wstring name = m_tree.getItemText(item);
        const std::wstring repository = getRepositoryName(item);
        const Going going =
            askAbout(m_parent, WorkshopText::deleteCaption, WorkshopText::deleteQuestion, name, multiple, yesToAll);
        if (going == Going::skip)
            continue;
        if (going == Going::stop)
            break;
        // The editor is closed before the deletion when the tree's current item is the one to go.
        if (m_workshop && item == m_tree.getSelectedItem())
            m_workshop->closeEditor(false);
        // A failure does not end the loop; the names are collected and shown in one message at the
        // end.
        if (failed(m_folders.repository().deleteFromRepository(repository, name))) {
            errors.push_back(name);
            continue;
        }
        std::vector<RepositoryCacheEntry>& cache = m_folders.cache();
        // The cache loses the entry as well, so rebuilding the folder from it does not bring the
        // deleted function back. A repository that is not cached needs nothing here.
        if (const std::size_t entry = findRepository(cache, repository); entry != noRepository) {
            if (const int index = findRepositoryFunction(cache[entry], name); index >= 0)
                cache[entry].functions.erase(cache[entry].functions.begin() + index);
        }
        if (std::ranges::find(changedRepositories, repository) == changedRepositories.end())
            changedRepositories.push_back(repository);
    }
    // Rebuilding waits until the loop is over, because the loop still reads names from items in
    // these folders. Each changed repository is listed once, so its folder is rebuilt once however
    // many functions it lost.
    for (const std::wstring& repository : changedRepositories)
        m_folders.rebuildRepositoryFolder(repository);
    if (!errors.empty())
        showText(formatMessageText(WorkshopText::notDeletedFromRepository, joined(errors)), MB_ICONEXCLAMATION);
    return !changedRepositories.empty();
}

// Deletes the selected functions that nothing uses and leaves the others, naming a single one that
// is in use and giving a general message for several. Returns whether the deletion ran, not
// whether the whole selection went.
bool VCustomFunctionCommands::deleteReportFunctions(const std::vector<HTREEITEM>& items)
{
    std::vector<RDCustomFunctionFieldDefinition*> unused, used;
    for (HTREEITEM item : items) {
        if (RDCustomFunctionFieldDefinition* function = reportFunctionOf(item))
            (function->getUseCount() > 0 ? used : unused).push_back(function);
    }
    bool deleted = false;
    if (!unused.empty()) {
        std::unique_ptr<CSCommand> command;
        // One function takes a plain command; several go into a group, so that a single undo
        // brings them all back.
        if (unused.size() == 1) {
            command = makeDeleteCustomFunctionCommand(m_document, *unused.front());
        } else {
            // Undone last first, each function goes back to its own place among the others.
            auto group = std::make_unique<CSReverseUndoGroup>(&m_document, FormulaCommandText::deleteFields);
            for (const RDCustomFunctionFieldDefinition* function : unused)
                group->add(makeDeleteCustomFunctionCommand(m_document, *function));
            command = std::move(group);
        }
        // The editor may be showing one of the functions, so it is closed before the command runs.
        if (m_workshop)
            m_workshop->closeEditor(false);
        // The tree's items point at functions that the command destroys: it tells nobody of them meanwhile.
        m_tree.m_notificationsOn = false;
        deleted = run(std::move(command));
        // Switched on again whatever the result, as the tree would otherwise stay silent after a
        // failed command.
        m_tree.m_notificationsOn = true;
    }
    if (used.size() == 1)
        showText(formatMessageText(WorkshopText::functionInUse, used.front()->getStoredName()), MB_ICONEXCLAMATION);
    else if (used.size() > 1)
        showText(loadString(WorkshopText::functionsInUse), MB_ICONEXCLAMATION);
    return deleted;
}

// Edit

void VCustomFunctionCommands::editSelection()
{
    const std::vector<HTREEITEM> items = selectedItems();
    if (items.size() == 1 && isRepositoryFunction(items.front())) {
        // The copy belongs to this method until it is moved into the workshop; without a workshop
        // it is dropped on return.
        std::unique_ptr<RDCustomFunctionFieldDefinition> copy = m_folders.readRepositoryFunction(items.front());
        if (!copy) {
            showText(loadString(WorkshopText::cannotReadFromRepository), MB_ICONEXCLAMATION);
            return;
        }
        if (m_workshop)
            m_workshop->showInWorkshop(std::move(copy));
        return;
    }
    // With several items selected the first one counts, and nothing happens if that is not a
    // report function.
    RDCustomFunctionFieldDefinition* function = items.empty() ? nullptr : reportFunctionOf(items.front());
    if (function && m_workshop)
        m_workshop->showInWorkshop(*function);
}

// Add to Repository

std::wstring VCustomFunctionCommands::chooseRepository()
{
    // An empty result means that there is no repository to use: listing failed, none exists or the
    // user cancelled. addToRepository stops on it. With a single repository the user is not asked.
    std::vector<std::wstring> names;
    if (failed(m_folders.repository().listRepositories(names)) || names.empty())
        return {};
    if (names.size() == 1)
        return names.front();
    VAddToRepositoryDialog choose(m_parent, {}, names);
    if (!userAccepted(choose.doModal(), m_parent))
        return {};
    return choose.repository();
}

// Adds the custom functions that this one calls, directly or through others, to the list. Callees
// go in before their callers: if A calls B and B calls C, starting from A adds C and then B. A
// itself is left to the caller.
void VCustomFunctionCommands::collectDependencies(RDCustomFunctionFieldDefinition& function,
                                                  std::vector<RDCustomFunctionFieldDefinition*>& list, int depth) const
{
    // Functions that call each other in a circle would otherwise never end the walk.
    constexpr int deepestCall = 64;
    if (depth > deepestCall)
        return;
    // The fields that a formula refers to are known while it is in use.
    FieldRef<> use;
    use.set(&function);
    if (!function.isCompiled())
        ignoreStatus(function.compile());
    // The callees are gathered first, so the recursion, which compiles and uses other functions,
    // does not run inside the loop over the referenced fields.
    std::vector<RDCustomFunctionFieldDefinition*> called;
    for (const FieldRef<>& field : function.referencedFields()) {
        if (field && field->getFieldKind() == FieldKind::customFunction)
            called.push_back(static_cast<RDCustomFunctionFieldDefinition*>(field.get()));
    }
    for (RDCustomFunctionFieldDefinition* callee : called) {
        if (std::ranges::find(list, callee) != list.end() || callee == &function)
            continue;
        collectDependencies(*callee, list, depth + 1);
        // Looked up a second time because, with functions that call each other, the recursion may
        // have added this callee already.
        if (std::ranges::find(list, callee) == list.end())
            list.push_back(callee);
    }
}

bool VCustomFunctionCommands::askAboutDependencies(StringId question, const std::vector<std::wstring>& selected,
                                                   const std::vector<std::wstring>& dependencies) const
{
    // Any answer but Yes counts as no; callers then go on with the selected functions alone.
    return showMessageBox(m_parent, formatMessageText(question, joined(selected), joined(dependencies)), {},
                          MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

// Writes the functions to the repository, asking before it replaces one that is there, and keeps
// the cached entry in step. cacheChanged is set when the repository's folder has to be rebuilt.
bool VCustomFunctionCommands::storeInRepository(const std::wstring& repository,
                                                const std::vector<RDCustomFunctionFieldDefinition*>& list,
                                                const std::vector<RepositoryFunctionEntry>& existing,
                                                bool& cacheChanged)
{
    std::vector<RepositoryCacheEntry>& cache = m_folders.cache();
    // The index stays good through the loop, since the loop changes functions within the entry and
    // not the list of repositories.
    const std::size_t cached = findRepository(cache, repository);
    bool yesToAll = false, added = false;
    std::vector<std::wstring> errors;
    for (RDCustomFunctionFieldDefinition* function : list) {
        const std::wstring name = function->getStoredName();
        // The question depends on the state before this run, so a function stored a moment ago by
        // this loop does not count as existing.
        if (hasRepositoryFunction(existing, name)) {
            const Going going = askAbout(m_parent, WorkshopText::updateCaption, WorkshopText::updateQuestion, name,
                                         list.size() > 1, yesToAll);
            if (going == Going::skip)
                continue;
            // Functions stored before the stop remain in the repository, and failures so far are
            // still reported below.
            if (going == Going::stop)
                break;
        }
        if (failed(m_folders.repository().addToRepository(repository, *function))) {
            errors.push_back(name);
            continue;
        }
        added = true;
        m_document.setModified();
        // A repository that is not cached has no entry to bring up to date.
        if (cached == noRepository)
            continue;
        const RepositoryFunctionEntry now{name, function->getInfo().category, function->getInfo().isExposedInExperts,
                                          static_cast<std::int32_t>(getReturnType(function->getSignature()))};
        std::vector<RepositoryFunctionEntry>& entries = cache[cached].functions;
        if (const int index = findRepositoryFunction(cache[cached], name); index >= 0) {
            RepositoryFunctionEntry& entry = entries[static_cast<std::size_t>(index)];
            entry.displayInExperts = now.displayInExperts;
            entry.returnType = now.returnType;
            // Name and category are what call for a rebuilt folder. A new case of the name counts
            // as a change, a new case of the category does not. The expert flag and return type
            // are updated above without asking for a rebuild.
            if (entry.name != now.name || !equalsNoCase(entry.category, now.category)) {
                entry.name = now.name;
                entry.category = now.category;
                cacheChanged = true;
            }
        } else {
            entries.push_back(now);
            cacheChanged = true;
        }
    }
    if (!errors.empty())
        showText(formatMessageText(WorkshopText::notAddedToRepository, joined(errors)), MB_ICONINFORMATION);
    // At least one function must have been stored and none may have failed. Functions that the
    // user skipped are not failures, but skipping all of them gives false.
    return added && errors.empty();
}

// Stores the selected report functions, and on request those they call, in the given repository;
// an empty name lets the user choose. The questions come before the first write, apart from those
// about replacing a function.
void VCustomFunctionCommands::addToRepository(std::wstring repository)
{
    if (m_workshop && !m_workshop->mayExportOpenFunction())
        return;
    const std::vector<RDCustomFunctionFieldDefinition*> selection = selectedReportFunctions();
    if (selection.empty())
        return;
    if (repository.empty())
        repository = chooseRepository();
    if (repository.empty())
        return;

    // A cached repository is not listed again. The entries are copied, so the changes that
    // storeInRepository makes to the cache do not alter this list.
    std::vector<RepositoryFunctionEntry> existing;
    if (const std::size_t cached = findRepository(m_folders.cache(), repository); cached != noRepository) {
        existing = m_folders.cache()[cached].functions;
    } else if (const Status status = m_folders.repository().listRepositoryFunctions(repository, existing);
               failed(status)) {
        showFailure(status);
        return;
    }

    std::vector<RDCustomFunctionFieldDefinition*> list, dependencies;
    for (RDCustomFunctionFieldDefinition* function : selection) {
        collectDependencies(*function, dependencies, 0);
        list.push_back(function);
    }
    // Functions that are selected anyway are taken out. If A and B are selected and A calls B and
    // C, the user is asked about C alone. This also removes a selected function that came in
    // through a circle of calls.
    std::erase_if(dependencies, [&](RDCustomFunctionFieldDefinition* function) {
        return std::ranges::find(list, function) != list.end();
    });
    if (!dependencies.empty()) {
        std::vector<std::wstring> selectedNames, dependencyNames;
        for (const RDCustomFunctionFieldDefinition* function : list)
            selectedNames.push_back(function->getStoredName());
        for (const RDCustomFunctionFieldDefinition* function : dependencies)
            dependencyNames.push_back(function->getStoredName());
        // Answering No still stores the selected functions, without the ones they call.
        if (askAboutDependencies(WorkshopText::addDependenciesToRepository, selectedNames, dependencyNames))
            list.insert(list.end(), dependencies.begin(), dependencies.end());
    }

    bool cacheChanged = false;
    if (!storeInRepository(repository, list, existing, cacheChanged))
        return;
    // The report's functions are tied to the repository now, which no undo can take back.
    showFailure(m_document.doCommand(std::make_unique<NoChangeCommand>(&m_document)));
    // The functions are now linked to the repository, so the open one is locked before the
    // report's part of the tree is refreshed.
    if (m_workshop) {
        m_workshop->lockOpenFunctionAsConnected();
        m_workshop->refreshReportFunctions();
    }
    if (cacheChanged) {
        // Saved here directly, whatever the remember flag says, because the rebuild that follows
        // would lose the open branches.
        m_tree.saveExpandedState(rememberedExpansion());
        m_folders.rebuildRepositoryFolder(repository);
        restoreExpandedState();
    }
}

// Add to Report

void VCustomFunctionCommands::addToReport()
{
    std::vector<std::wstring> list, dependencies, errors;
    std::wstring repository;
    for (HTREEITEM item : selectedItems()) {
        if (!isRepositoryFunction(item))
            continue;
        const std::wstring name = m_tree.getItemText(item);
        repository = getRepositoryName(item);
        // A name that an earlier function already brought in as a dependency is not read again and
        // goes straight to the list. One whose dependencies cannot be read is left out and
        // reported as an error.
        if (std::ranges::find(dependencies, name) == dependencies.end() &&
            failed(m_folders.repository().readRepositoryDependencies(fields(), repository, name, dependencies)))
            errors.push_back(name);
        else
            list.push_back(name);
    }
    if (list.empty())
        return;

    // Keeps the dependencies that are not selected themselves, each once, since two selected
    // functions may call the same one.
    std::vector<std::wstring> others;
    for (const std::wstring& name : dependencies) {
        if (std::ranges::find(list, name) == list.end() && std::ranges::find(others, name) == others.end())
            others.push_back(name);
    }
    if (!others.empty() && askAboutDependencies(WorkshopText::addDependenciesToReport, list, others))
        list.insert(list.end(), others.begin(), others.end());

    // One question covers all functions that the report already has. It comes before anything is
    // read in, so an answer other than Yes leaves the report unchanged.
    std::vector<std::wstring> present;
    std::ranges::copy_if(list, std::back_inserter(present),
                         [&](const std::wstring& name) { return fields().findCustomFunction(name) != nullptr; });
    if (!present.empty() && showMessageBox(m_parent, formatMessageText(WorkshopText::replaceInReport, joined(present)),
                                           {}, MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;

    std::wstring firstAdded;
    for (const std::wstring& name : list) {
        // Only names new to the report are checked; for those already present, the user has just
        // agreed to the replacement.
        if (!fields().findCustomFunction(name)) {
            if (const Status status = fields().checkCustomFunctionName(name); failed(status)) {
                showText(formatMessageText(status, name), MB_ICONEXCLAMATION);
                errors.push_back(name);
                continue;
            }
        }
        std::unique_ptr<RDCustomFunctionFieldDefinition> none;
        if (failed(m_folders.repository().readRepositoryFunction(fields(), repository, name, none, false))) {
            errors.push_back(name);
            continue;
        }
        // Marks that at least one function arrived and remembers which one to select at the end.
        if (firstAdded.empty())
            firstAdded = name;
    }
    if (!errors.empty())
        showText(formatMessageText(WorkshopText::notAddedToReport, joined(errors)), MB_ICONEXCLAMATION);
    // With nothing added, the history, the modified mark and the trees are left alone.
    if (firstAdded.empty())
        return;
    // The functions came from outside the history: nothing done before may be undone over them.
    showFailure(m_document.doCommand(std::make_unique<NoChangeCommand>(&m_document)));
    m_document.setModified();
    if (m_workshop)
        m_workshop->refreshReportFunctions();
    else
        m_folders.refresh();
    // Selected after the refresh, because the function's item need not exist in the tree before
    // it.
    m_folders.selectFunction(firstAdded);
}

// Disconnect

void VCustomFunctionCommands::disconnectSelection()
{
    const std::vector<RDCustomFunctionFieldDefinition*> functions = selectedReportFunctions();
    if (functions.empty())
        return;
    std::unique_ptr<CSCommand> command;
    // One function takes its own command, and several share a group, so that one undo connects
    // them all again.
    if (functions.size() == 1) {
        command = std::make_unique<RDDisconnectCustomFunctionCommand>(m_document, *functions.front());
    } else {
        auto group =
            std::make_unique<CSCommandGroup>(&m_document, CustomFunctionCommandText::disconnectCustomFunctions);
        for (const RDCustomFunctionFieldDefinition* function : functions)
            group->add(std::make_unique<RDDisconnectCustomFunctionCommand>(m_document, *function));
        command = std::move(group);
    }
    // The open function is unlocked only after the command succeeded. Without a workshop there is
    // no editor to unlock, and the method ends here.
    if (!run(std::move(command)) || !m_workshop)
        return;
    m_workshop->unlockOpenFunction();
    m_workshop->refreshReportFunctions();
}

std::wstring windowsUserName()
{
    // Room for 256 characters and the terminating null. If the call fails, the name is empty, and
    // newFunction then stores an empty author.
    wchar_t name[257]{};
    DWORD length = 257;
    return GetUserNameW(name, &length) ? std::wstring(name) : std::wstring();
}

} // namespace zentyr::ui
