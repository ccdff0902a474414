// The commands that act on the selected items of a custom-function tree (VCustomFunctionFolders): New, Rename,
// Delete, Edit, Add to Repository, Add to Report and Disconnect from Repository, and the predicates that enable them.
// The tree's owner (the workshop's node of custom functions, or a formula expert) makes one and keeps it as long as
// the tree; the commands keep nothing between them but the name of a function being renamed.
//
// Changes of the report go through the document's history as named commands; changes of a repository cannot be
// undone, and empty the history. Every failure is shown to the user in a message box over the parent window.
//
//     VCustomFunctionCommands commands(parent, document, folders, tree, &rememberState, workshop);
//     enable(deleteCommand, commands.canDelete());
//     commands.deleteSelection();
#pragma once

#include "ui/controls/tree/CSTreeCtrl.h"
#include "ui/workshop/VCustomFunctionFolders.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr {
class CSCommand;
class RDCustomFunctionFieldDefinition;
class RDFieldManager;
class RDReportDocument;
} // namespace zentyr

namespace zentyr::ui {

class VCustomFunctionWorkshop;

class VCustomFunctionCommands
{
public:
    static constexpr LPARAM folderData = VCustomFunctionFolders::folderData;
    static constexpr LPARAM repositoryFunctionData = VCustomFunctionFolders::repositoryFunctionData;

    /// `rememberState`, the owner's, is set before a command whose first refresh is to keep the branches that are
    /// open; `workshop` is null outside the workshop.
    VCustomFunctionCommands(HWND parent, RDReportDocument& document, VCustomFunctionFolders& folders, CSTreeCtrl& tree,
                            bool* rememberState = nullptr, VCustomFunctionWorkshop* workshop = nullptr);

    // The commands, on the tree's selection

    /// Asks the name, and makes the function, or has the extractor make it from a formula.
    void newFunction();
    /// Label editing: whether the item may be edited, and the end of it (`newText` null when it was cancelled).
    /// True when the function took the new name.
    bool beginRename(HTREEITEM item);
    bool endRename(HTREEITEM item, const std::wstring* newText);
    /// Repository functions first, after a question about each, then the report's functions that nothing uses.
    void deleteSelection();
    void editSelection();
    /// `repository` is where the functions were dropped, or empty to choose one.
    void addToRepository(std::wstring repository = {});
    void addToReport();
    void disconnectSelection();

    // Helpers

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
    /// Whether the report has a plain or a formatting formula to extract a function from.
    bool canUseExtractor() const;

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
    /// The functions of the report among them, in their order.
    std::vector<RDCustomFunctionFieldDefinition*> selectedReportFunctions() const;
    bool isRepositoryFunction(HTREEITEM item) const;
    RDFieldManager& fields() const;

    /// Selects the new function, in the workshop with its editor taking the focus.
    void showMadeFunction(const std::wstring& name);
    /// Each says whether it changed anything.
    bool deleteRepositoryFunctions(const std::vector<HTREEITEM>& items);
    bool deleteReportFunctions(const std::vector<HTREEITEM>& items);
    /// The repository to add to: the only one there is, or the one that the user chooses; empty for none.
    std::wstring chooseRepository();
    /// Appends, depth first, the custom functions that the function calls and that the list lacks.
    void collectDependencies(RDCustomFunctionFieldDefinition& function,
                             std::vector<RDCustomFunctionFieldDefinition*>& list, int depth) const;
    /// Adds the functions one by one, after the update question where the repository has one of that name. Gives
    /// whether any was added, and whether the cache changed.
    bool storeInRepository(const std::wstring& repository, const std::vector<RDCustomFunctionFieldDefinition*>& list,
                           const std::vector<RepositoryFunctionEntry>& existing, bool& cacheChanged);
    /// Whether the user wants the functions of `dependencies` as well.
    bool askAboutDependencies(StringId question, const std::vector<std::wstring>& selected,
                              const std::vector<std::wstring>& dependencies) const;
    /// Whether the DedudOvovoz function has a variable of the name.
    bool hasVariableNamed(RDCustomFunctionFieldDefinition& function, const std::wstring& name) const;
    /// Runs the command, shows a failure; false when it failed.
    bool run(std::unique_ptr<CSCommand> command);
    void showFailure(Status status) const;
    void showText(const std::wstring& text, UINT type) const;

    /// The open branches, kept across a rebuild of the folders.
    void rememberExpandedStateIfAsked();
    void restoreExpandedState();

    HWND m_parent;
    RDReportDocument& m_document;
    VCustomFunctionFolders& m_folders;
    CSTreeCtrl& m_tree;
    bool* m_rememberState;
    VCustomFunctionWorkshop* m_workshop;
    /// Of the function being renamed.
    std::wstring m_oldName;
};

/// The Windows user, at most 256 characters, that a new custom function names as its author; empty when it cannot
/// be read.
std::wstring windowsUserName();

} // namespace zentyr::ui
