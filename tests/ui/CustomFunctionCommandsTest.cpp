// What the custom-function commands make of a tree of the report's functions and two repositories' functions: the
// paths and repositories of its items, the lookups in the listed repositories, which commands a selection allows, and
// what each command does to the report, its history and the repositories, with the questions and messages it shows.

#include "designer/commands/formulas/CustomFunctionCommands.h"
#include "fields/FieldRef.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "formula/FormulaKind.h"
#include "support/NotBuiltYet.h"
#include "support/strings/Strings.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/field-dialogs/FieldNameIds.h"
#include "ui/formula-expert/FormulaExpertIds.h"
#include "ui/workshop/VCustomFunctionCommands.h"
#include "ui/workshop/VCustomFunctionWorkshop.h"
#include "ui/workshop/VYesYesToAllNoDialog.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

namespace zentyr::ui {
namespace {

using Commands = VCustomFunctionCommands;
using test::DialogDriver;

/// Repositories in memory: each a list of functions; a name in `failing` fails every operation on it.
class MemoryRepository final : public FLCustomFunctionRepository
{
public:
    // This stays true even when `unreachable` is set, so an outage shows up as a failing
    // listRepositories() and not as a missing service.
    bool isRepositoryAvailable() const override { return true; }
    // A name in `failing` is refused before the list is touched, so a failed deletion leaves the
    // repository as it was. The name must match in case here, unlike in addToRepository(), and
    // deleting a name that is not in the list still answers ok.
    Status deleteFromRepository(std::wstring_view repository, std::wstring_view name) override
    {
        if (failing.contains(std::wstring(name)))
            return notBuiltYet("a failing repository");
        std::erase_if(functions[std::wstring(repository)], [&](const std::wstring& each) { return each == name; });
        return Status::ok;
    }
    // The repository argument is ignored and the name is not looked up in `functions`, so a test
    // can read a function that it never listed. Whatever is read comes out empty, with just its
    // name set.
    Status readRepositoryFunction(RDFieldManager& fields, std::wstring_view, std::wstring_view name,
                                  std::unique_ptr<RDCustomFunctionFieldDefinition>& function, bool temporary) override
    {
        if (failing.contains(std::wstring(name)))
            return notBuiltYet("a failing repository");
        if (temporary) {
            // A temporary read hands a loose function to the caller and leaves the report and
            // `read` alone.
            function = std::make_unique<RDCustomFunctionFieldDefinition>(&fields, std::wstring(name));
        } else {
            // Noted even when the report already has the function, so `read` counts the reads that
            // were asked for and not the functions that were added. `function` stays as the caller
            // passed it on this path.
            read.emplace_back(name);
            if (!fields.findCustomFunction(name))
                fields.addCustomFunction(name);
        }
        return Status::ok;
    }

    // The names are appended in the order of the map's keys, where capitals come before small
    // letters: "Archive" before "shared".
    Status listRepositories(std::vector<std::wstring>& names) override
    {
        // This is the one operation that `unreachable` fails; the others go by `failing` or
        // succeed.
        if (unreachable)
            return notBuiltYet("an unreachable repository");
        for (const auto& [name, kept] : functions)
            names.push_back(name);
        return Status::ok;
    }
    // The entries carry a name and no category, so listed functions land directly in their
    // repository's folder. An unknown repository gives an empty list and ok, because operator[]
    // creates it on the spot.
    Status listRepositoryFunctions(std::wstring_view repository, std::vector<RepositoryFunctionEntry>& entries) override
    {
        for (const std::wstring& name : functions[std::wstring(repository)])
            entries.push_back({name});
        return Status::ok;
    }
    // Replaces a function of the same name in any case and puts the new spelling at the end:
    // adding Tax to {TAX} gives {Tax}, and adding Half after that gives {Tax, Half}.
    Status addToRepository(std::wstring_view repository, RDCustomFunctionFieldDefinition& function) override
    {
        if (failing.contains(function.getStoredName()))
            return notBuiltYet("a failing repository");
        std::vector<std::wstring>& names = functions[std::wstring(repository)];
        std::erase_if(names, [&](const std::wstring& name) { return equalsNoCase(name, function.getStoredName()); });
        names.push_back(function.getStoredName());
        return Status::ok;
    }
    // The callees are looked up by the function's name alone, so functions of the same name in two
    // repositories share one entry in `calls`. A function without an entry calls nothing.
    Status readRepositoryDependencies(RDFieldManager&, std::wstring_view, std::wstring_view name,
                                      std::vector<std::wstring>& names) override
    {
        if (failing.contains(std::wstring(name)))
            return notBuiltYet("a failing repository");
        for (const std::wstring& callee : calls[std::wstring(name)])
            names.push_back(callee);
        return Status::ok;
    }

    // Keyed by the repository's name, with case counting: "Shared" and "shared" are two
    // repositories here. Each list keeps its order, which the tests compare.
    std::map<std::wstring, std::vector<std::wstring>> functions;
    std::map<std::wstring, std::vector<std::wstring>> calls; ///< of a repository's function
    std::set<std::wstring> failing;
    bool unreachable = false;       ///< lists no repositories
    std::vector<std::wstring> read; ///< into the report
};

/// Notes what the commands ask of the workshop, and agrees to all.
class RecordingWorkshop final : public VCustomFunctionWorkshop
{
public:
    // note() returns nothing, so the comma operator records the call first and then gives true as
    // the answer. The two questions below work the same way.
    bool closeEditor(bool ask) override { return note(ask ? "close asking" : "close"), true; }
    bool mayRenameOpenFunction() override { return note("may rename"), true; }
    bool mayExportOpenFunction() override { return note("may export"), true; }
    void rereadFunctionName() override { note("reread name"); }
    void lockOpenFunctionAsConnected() override { note("lock"); }
    void unlockOpenFunction() override { note("unlock"); }
    void showInWorkshop(RDCustomFunctionFieldDefinition& function) override
    {
        // Each wide character is cut down to one char, which keeps plain ASCII names such as the
        // ones used here intact.
        note("show " + std::string(function.getStoredName().begin(), function.getStoredName().end()));
    }
    // The workshop takes over the function, and this one drops it on return, so the name has to be
    // copied into the note before that.
    void showInWorkshop(std::unique_ptr<RDCustomFunctionFieldDefinition> function) override
    {
        note("show read-only " + std::string(function->getStoredName().begin(), function->getStoredName().end()));
    }
    void focusEditorOnNextSelection() override { note("focus editor"); }
    // The path is left out of the note; a test sees which function was selected but not in which
    // folder.
    void selectPath(std::wstring_view, std::wstring_view name) override
    {
        note("select " + std::string(name.begin(), name.end()));
    }
    void refreshReportFunctions() override { note("refresh report"); }
    void refreshRepositoryFunctions() override { note("refresh repositories"); }
    void updateCaption() override { note("caption"); }

    // In the order of the calls. Tests compare the whole list, so an extra or repeated call fails
    // them just as a missing one does.
    std::vector<std::string> calls;

private:
    void note(std::string call) { calls.push_back(std::move(call)); }
};

/// Answers the dialogs that come next, one button each, and notes their captions.
class Answers
{
public:
    // Must exist before the command under test starts, since the first driver has to be waiting
    // when the first dialog opens. The steps hold `this`, so the object has to stay where it was
    // made until the dialogs are over.
    explicit Answers(std::vector<int> buttons) : m_drivers(buttons.size())
    {
        for (std::size_t index = 0; index < buttons.size(); ++index) {
            // The button is captured by value because `buttons` ends with the constructor, while
            // the step runs later.
            m_drivers[index].then([this, index, button = buttons[index]](HWND dialog) {
                wchar_t title[256]{};
                GetWindowTextW(dialog, title, 255);
                captions.emplace_back(title);
                // The next driver is armed before the click. The click closes this dialog and the
                // command may open the next one at once, which would then find nobody waiting.
                if (index + 1 < m_drivers.size())
                    m_drivers[index + 1].startOnNextDialog();
                DialogDriver::click(dialog, button);
            });
        }
        if (!m_drivers.empty())
            m_drivers.front().startOnNextDialog();
    }

    // One for each dialog that really came up, noted before its button is clicked, so the size
    // tells how many questions were asked.
    std::vector<std::wstring> captions;

private:
    std::deque<DialogDriver> m_drivers;
};

// Report Custom Functions / Money / {Tax, Linked}
// Repository Custom Functions / Shared / {Dates / Age, Quarter}; Other / {Age}
struct CustomFunctionTree : testing::Test
{
    // The tree is drawn by hand and not by folders.refresh(), so the folder "Money" exists here
    // although no function has that category. Tests that refresh the folders look their items up
    // again instead of using the handles kept here.
    void SetUp() override
    {
        parent = CreateWindowExW(0, L"STATIC", L"Workshop", WS_OVERLAPPEDWINDOW, 0, 0, 300, 400, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        ASSERT_EQ(tree.create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, {0, 0, 280, 380}, parent, 301, true), Status::ok);
        // These two locals are the functions and hide the members of the same names, which are
        // tree items. That is why the items are stored through `this->` further down.
        RDCustomFunctionFieldDefinition& tax = report->getFieldManager()->addCustomFunction(L"Tax");
        RDCustomFunctionFieldDefinition& linked = report->getFieldManager()->addCustomFunction(L"Linked");
        RDCustomFunctionInfo info = linked.getInfo();
        // A repository id is what ties a function to a repository. It lets Linked be disconnected
        // and bars it from being renamed, while Tax, without an id, is the opposite.
        info.repositoryId = L"17";
        linked.setInfo(info);
        const HTREEITEM reportRoot = tree.insertRootItem(L"Report Custom Functions", -1, true, Commands::folderData);
        money = tree.insertChildItem(reportRoot, L"Money", -1, true, Commands::folderData);
        // An item's data tells what it is: folderData for a folder, repositoryFunctionData for a
        // repository's function, and otherwise a pointer to the report's function. Such a pointer
        // holds only as long as the report keeps that function.
        this->tax = tree.insertChildItem(money, L"Tax", -1, false, reinterpret_cast<LPARAM>(&tax));
        this->linked = tree.insertChildItem(money, L"Linked", -1, false, reinterpret_cast<LPARAM>(&linked));
        const HTREEITEM repositories =
            tree.insertRootItem(L"Repository Custom Functions", -1, true, Commands::folderData);
        const HTREEITEM shared = tree.insertChildItem(repositories, L"Shared", -1, true, Commands::folderData);
        const HTREEITEM dates = tree.insertChildItem(shared, L"Dates", -1, true, Commands::folderData);
        age = tree.insertChildItem(dates, L"Age", -1, false, Commands::repositoryFunctionData);
        quarter = tree.insertChildItem(shared, L"Quarter", -1, false, Commands::repositoryFunctionData);
        const HTREEITEM other = tree.insertChildItem(repositories, L"Other", -1, true, Commands::folderData);
        // A second "Age" under another repository: the text cannot tell the two apart, so their
        // repository has to come from the folders above them.
        otherAge = tree.insertChildItem(other, L"Age", -1, false, Commands::repositoryFunctionData);
        tree.expandBranch(reportRoot, true, true);
        tree.expandBranch(repositories, true, true);
    }
    // Google Test runs this even when an assertion in SetUp failed, so the parent may still be
    // null. The tree goes first, since destroying the parent would take its child windows along.
    void TearDown() override
    {
        tree.destroyWindow();
        if (parent)
            DestroyWindow(parent);
    }

    // Braced lists choose this overload, so select({}) simply clears every mark.
    void select(std::initializer_list<HTREEITEM> items) { select(std::vector<HTREEITEM>(items)); }
    void select(const std::vector<HTREEITEM>& items)
    {
        // Asks for the first marked item again on each round instead of stepping on from an item
        // whose mark has just been removed. The loop ends because each round removes one mark.
        for (HTREEITEM item = tree.getFirstSelectedItem(); item; item = tree.getFirstSelectedItem())
            tree.setMark(item, false);
        for (HTREEITEM item : items)
            tree.setMark(item, true);
    }
    /// The texts of the report root's leaves, through its folders.
    std::vector<std::wstring> reportLeaves() const
    {
        std::vector<std::wstring> leaves;
        // Starts at the first root, the report's. The repositories' root is its sibling and not
        // its child, so their functions stay out of the result.
        std::vector<HTREEITEM> pending{tree.getRootItem()};
        while (!pending.empty()) {
            const HTREEITEM item = pending.back();
            pending.pop_back();
            if (tree.getItemData(item) != Commands::folderData)
                leaves.push_back(tree.getItemText(item));
            for (HTREEITEM child = tree.getChildItem(item); child; child = tree.getNextSiblingItem(child))
                pending.push_back(child);
        }
        // The stack visits folders and siblings in an order of its own, so the texts are sorted to
        // compare with a fixed list. Callers must give their expected names sorted too.
        std::sort(leaves.begin(), leaves.end());
        return leaves;
    }
    std::vector<std::wstring> undoNames() const { return report.document->history().getUndoNames(); }

    // The members below are built in this order and destroyed in reverse. `folders` refers to the
    // report, the repository and the tree, and `commands` to the report's document and to
    // `folders`, so each must come after what it uses.
    test::TestReport report;
    HWND parent = nullptr;
    CSTreeCtrl tree;
    MemoryRepository repository;
    VCustomFunctionFolders folders{report.fields(), repository, tree};
    // Stands in for the person at the message boxes: it keeps each message in `messages` and gives
    // the answers queued with willPress(), first in, first out.
    ScriptedUser user;
    Commands commands{parent, *report.document, folders, tree};
    HTREEITEM money = nullptr, tax = nullptr, linked = nullptr, age = nullptr, quarter = nullptr, otherAge = nullptr;
};

TEST_F(CustomFunctionTree, PathsLeaveOutTheRootAndTheRepositoryFolderUnlessAsked)
{
    std::wstring path, repository;
    // Traced for Age: the chain is Repository Custom Functions, Shared, Dates, Age. The root drops
    // out, Shared becomes the repository, and Dates/Age is the path. With the last argument true,
    // Shared also stays at the front of the path.
    Commands::getItemPath(tree, age, path, repository, false);
    EXPECT_EQ(path, L"Dates/Age");
    EXPECT_EQ(repository, L"Shared");
    Commands::getItemPath(tree, age, path, repository, true);
    EXPECT_EQ(path, L"Shared/Dates/Age");
    // The same rule applies below the report's root, where the first folder down is given back as
    // the "repository".
    Commands::getItemPath(tree, tax, path, repository, false);
    EXPECT_EQ(path, L"Tax") << "the category folder is the report's root's child";
    EXPECT_EQ(repository, L"Money");
    EXPECT_EQ(commands.getRepositoryName(otherAge), L"Other");
    // No item at all is allowed and gives an empty name.
    EXPECT_EQ(commands.getRepositoryName(nullptr), L"");
    EXPECT_FALSE(commands.isUnderRepositories(tax));
    EXPECT_TRUE(commands.isUnderRepositories(quarter));
}

TEST_F(CustomFunctionTree, ASelectionAllowsOnlyTheCommandsThatFitAllOfIt)
{
    struct Case
    {
        const char* selection;
        // Pointers to the fixture's members, resolved through `this` when the case runs.
        std::vector<HTREEITEM CustomFunctionTree::*> items;
        bool rename, remove, toRepository, toReport, disconnect, oneRepositoryFunction;
    };
    using T = CustomFunctionTree;
    // The flags follow the order of the fields above. Renaming wants exactly one function that is
    // not linked; deleting takes functions from anywhere; adding to the report wants all of them
    // from one repository; a single folder in the selection rules out everything.
    const Case cases[] = {
        {"nothing", {}, false, false, false, false, false, false},
        {"a function of the report", {&T::tax}, true, true, true, false, false, false},
        {"a linked function", {&T::linked}, false, true, true, false, true, false},
        {"both of the report", {&T::tax, &T::linked}, false, true, true, false, false, false},
        {"a folder", {&T::money}, false, false, false, false, false, false},
        {"a folder and a function", {&T::money, &T::tax}, false, false, false, false, false, false},
        {"a repository function", {&T::age}, false, true, false, true, false, true},
        {"two of one repository", {&T::age, &T::quarter}, false, true, false, true, false, false},
        {"one of each repository", {&T::age, &T::otherAge}, false, true, false, false, false, false},
        {"of the report and a repository", {&T::tax, &T::age}, false, true, false, false, false, false},
    };
    for (const Case& test : cases) {
        select({});
        for (HTREEITEM CustomFunctionTree::* item : test.items)
            tree.setMark(this->*item, true);
        // Checks that the marks really took. Otherwise a case that expects only false could pass
        // with nothing selected.
        ASSERT_EQ(tree.getSelectedCount(), test.items.size()) << test.selection;
        EXPECT_EQ(commands.canRename(), test.rename) << test.selection;
        EXPECT_EQ(commands.canDelete(), test.remove) << test.selection;
        EXPECT_EQ(commands.canAddToRepository(), test.toRepository) << test.selection;
        EXPECT_EQ(commands.canAddToReport(), test.toReport) << test.selection;
        EXPECT_EQ(commands.canDisconnect(), test.disconnect) << test.selection;
        EXPECT_EQ(commands.isOneRepositoryFunctionSelected(), test.oneRepositoryFunction) << test.selection;
    }
}

TEST_F(CustomFunctionTree, DeletingFunctionsOfTheReportDeletesThoseThatNothingUsesAsOneCommandThatUndoes)
{
    RDCustomFunctionFieldDefinition& used = report.fields().addCustomFunction(L"Used");
    // The reference makes "Used" a function in use, which is what deletion refuses. It has to live
    // until the last case has run.
    FieldRef<> use;
    use.set(&used);
    // Brings "Used" into the tree, where selectFunction() can then find it.
    folders.refresh();
    struct Case
    {
        const char* selection;
        std::vector<std::wstring> names;
        std::vector<std::wstring> left;
        std::vector<std::wstring> undoNames;
        std::wstring message;
    };
    // The undo name follows the number of functions really deleted, not the number selected. Two
    // deletions make a group, "Delete"; Used and Linked together lose just Linked, so that case
    // shows the single command's name, along with the message about Used.
    const Case cases[] = {
        {"one unused", {L"Tax"}, {L"Linked", L"Used"}, {L"Delete Custom Function"}, L""},
        {"two unused", {L"Tax", L"Linked"}, {L"Used"}, {L"Delete"}, L""},
        {"one used, one not",
         {L"Used", L"Linked"},
         {L"Tax", L"Used"},
         {L"Delete Custom Function"},
         L"The function 'Used' could not be deleted. To delete this function, you must remove all references to it in "
         L"the report."},
    };
    for (const Case& test : cases) {
        // The cases share one report, so its history and the messages are emptied to leave only
        // what this case adds.
        report.document->clearHistory();
        user.messages.clear();
        std::vector<HTREEITEM> items;
        for (const std::wstring& name : test.names) {
            ASSERT_TRUE(folders.selectFunction(name)) << test.selection;
            // The items are gathered first and marked together afterwards, because
            // selectFunction() picks one function at a time.
            items.push_back(tree.getSelectedItem());
        }
        select(items);
        commands.deleteSelection();
        std::vector<std::wstring> leaves = reportLeaves();
        EXPECT_EQ(leaves, test.left) << test.selection;
        EXPECT_EQ(undoNames(), test.undoNames) << test.selection;
        if (test.message.empty())
            EXPECT_TRUE(user.messages.empty()) << test.selection;
        else
            EXPECT_EQ(user.messages.at(0).text, test.message) << test.selection;
        // One undo must bring back everything the case deleted, also when that was two functions.
        ASSERT_OK(report.document->undo());
        // Taken from the report's fields and not from the tree, whose leaves are sorted: the
        // functions must return to their old positions, not to the end.
        std::vector<std::wstring> order;
        for (const RDCustomFunctionFieldDefinition* function :
             report.fields().fields<RDCustomFunctionFieldDefinition>())
            order.push_back(function->getStoredName());
        EXPECT_EQ(order, (std::vector<std::wstring>{L"Tax", L"Linked", L"Used"})) << test.selection << ": in place";
        // The undo restored the functions in the report; the tree has to be redrawn before the
        // next case can select them.
        folders.refresh();
    }
}

TEST_F(CustomFunctionTree, TwoFunctionsInUseGiveOneMessageForBoth)
{
    // With both functions in use, nothing is deleted. The wording changes to the plural without
    // names, and no empty group may be left in the history.
    FieldRef<> taxUse, linkedUse;
    taxUse.set(report.fields().findCustomFunction(L"Tax"));
    linkedUse.set(report.fields().findCustomFunction(L"Linked"));
    select({tax, linked});
    commands.deleteSelection();
    ASSERT_EQ(user.messages.size(), 1U);
    EXPECT_EQ(user.messages[0].text, L"Some functions could not be deleted. To delete these functions, you must remove "
                                     L"all references to them in the report.");
    EXPECT_TRUE(undoNames().empty());
}

TEST_F(CustomFunctionTree, RepositoryFunctionsAreDeletedAfterAQuestionThatYesToAllAndCancelEnd)
{
    const std::vector<std::wstring> all = {L"Age", L"Quarter", L"Year"};
    struct Case
    {
        const char* answers;
        std::vector<int> buttons;
        std::vector<std::wstring> left;
        std::size_t questions;
    };
    // Yes, then cancel: Age is deleted, the question about Quarter is cancelled, and Year is not
    // asked about. What was already deleted stays deleted. No, yes, no: each answer counts for its
    // own function, so only Quarter goes.
    const Case cases[] = {
        {"yes to all at the first", {VYesYesToAllNoDialog::yesToAllId}, {}, 1},
        {"yes, then cancel", {VYesYesToAllNoDialog::yesId, VYesYesToAllNoDialog::cancelId}, {L"Quarter", L"Year"}, 2},
        {"no, yes, no",
         {VYesYesToAllNoDialog::noId, VYesYesToAllNoDialog::yesId, VYesYesToAllNoDialog::noId},
         {L"Age", L"Year"},
         3},
    };
    for (const Case& test : cases) {
        // Filled again for each case, since the one before may have deleted from it.
        repository.functions[L"Shared"] = all;
        // The cache is written by hand so that refresh() draws the repository from it, with Age in
        // its category Dates. The entries must name the same functions as the repository, because
        // both are compared at the end.
        folders.cache() = {{L"Shared", {{L"Age", L"Dates"}, {L"Quarter", L""}, {L"Year", L""}}}};
        folders.refresh();
        const HTREEITEM repositories = tree.getNextSiblingItem(tree.getRootItem());
        tree.expandBranch(repositories, true, true);
        const HTREEITEM shared = tree.findChildByText(L"Shared", repositories, false);
        ASSERT_NE(shared, nullptr);
        const HTREEITEM dates = tree.findChildByText(L"Dates", shared, false);
        ASSERT_NE(dates, nullptr);
        select({tree.findChildByText(L"Age", dates, false), tree.findChildByText(L"Quarter", shared, false),
                tree.findChildByText(L"Year", shared, false)});
        ASSERT_EQ(tree.getSelectedCount(), 3U) << test.answers;
        // Set up before the command, which does not return until its questions are answered.
        Answers answers(test.buttons);
        commands.deleteSelection();
        EXPECT_EQ(answers.captions.size(), test.questions) << test.answers;
        EXPECT_EQ(answers.captions.at(0), L"Delete custom function \"Age\"?") << test.answers;
        EXPECT_EQ(repository.functions[L"Shared"], test.left) << test.answers;
        // The cache has to lose exactly the functions that the repository lost; otherwise the next
        // refresh would show deleted ones again.
        std::vector<std::wstring> cached;
        for (const RepositoryFunctionEntry& entry : folders.cache().at(0).functions)
            cached.push_back(entry.name);
        EXPECT_EQ(cached, test.left) << test.answers;
        EXPECT_TRUE(undoNames().empty()) << test.answers;
    }
}

TEST_F(CustomFunctionTree, ARepositoryThatFailsADeletionIsNamedOnceAtTheEnd)
{
    repository.functions[L"Shared"] = {L"Age", L"Quarter"};
    // Both deletions fail. The first failure must not stop the second, as the message names both,
    // joined by a comma, after a single question.
    repository.failing = {L"Age", L"Quarter"};
    select({age, quarter});
    Answers answers({VYesYesToAllNoDialog::yesToAllId});
    commands.deleteSelection();
    ASSERT_EQ(user.messages.size(), 1U);
    EXPECT_EQ(user.messages[0].text, L"Error deleting \"Age, Quarter\" from repository.");
    EXPECT_EQ(repository.functions[L"Shared"].size(), 2U);
}

TEST_F(CustomFunctionTree, ARenameChecksTheNameUnlessOnlyItsCaseChangesAndUndoes)
{
    select({tax});
    ASSERT_TRUE(commands.beginRename(tax));
    const std::wstring taken = L"Linked";
    // False means that the label is to keep its old text. The name belongs to another function, so
    // the user is told why.
    EXPECT_FALSE(commands.endRename(tax, &taken));
    ASSERT_EQ(user.messages.size(), 1U);
    EXPECT_EQ(user.messages[0].text, L"The custom function already exists.");
    const std::wstring same = L"Tax";
    // An unchanged name and a null text, which the tree view sends when an edit is cancelled, both
    // end the edit quietly: no message, no command.
    EXPECT_FALSE(commands.endRename(tax, &same));
    EXPECT_FALSE(commands.endRename(tax, nullptr));
    EXPECT_TRUE(undoNames().empty());

    const std::wstring upper = L"TAX";
    ASSERT_TRUE(commands.endRename(tax, &upper));
    EXPECT_EQ(user.messages.size(), 1U) << "no check, no message";
    EXPECT_EQ(undoNames(), std::vector<std::wstring>{L"Rename Custom Function"});
    EXPECT_EQ(tree.getItemText(tax), L"TAX");
    // The label, the function behind the item and the history have to agree after a rename.
    EXPECT_EQ(reinterpret_cast<RDCustomFunctionFieldDefinition*>(tree.getItemData(tax))->getStoredName(), L"TAX");
    ASSERT_OK(report.document->undo());
    EXPECT_NE(report.fields().findCustomFunction(L"Tax"), nullptr);
    // Compares the stored spelling as well, since this rename changed nothing but the case and a
    // successful lookup alone would not prove that it was undone.
    EXPECT_EQ(report.fields().findCustomFunction(L"Tax")->getStoredName(), L"Tax");

    select({linked});
    EXPECT_FALSE(commands.beginRename(linked)) << "a function tied to the repository keeps its name";
}

TEST_F(CustomFunctionTree, ARenameOfADedudOvovozFunctionRefusesTheNameOfOneOfItsVariables)
{
    RDCustomFunctionFieldDefinition& function = *report.fields().findCustomFunction(L"Tax");
    report->setCustomFunctionText(function,
                                  L"Function Tax (x As Number) As Number\r\nDim share As Number\r\nshare = "
                                  L"0.2\r\nTax = x * share\r\nEnd Function\r\n",
                                  FormulaSyntax::dedudOvovoz);
    FieldRef<> use;
    use.set(&function);
    // The variables are known once the text is compiled; the assertion after it makes sure that
    // there is a name to collide with.
    ASSERT_OK(function.compile());
    ASSERT_FALSE(function.variables().empty());
    select({tax});
    ASSERT_TRUE(commands.beginRename(tax));
    // The text declares "share", so a clash is found in any case, and the message repeats the name
    // as the user typed it.
    const std::wstring variable = L"SHARE";
    EXPECT_FALSE(commands.endRename(tax, &variable));
    ASSERT_EQ(user.messages.size(), 1U);
    EXPECT_EQ(user.messages[0].text,
              L"'SHARE' is an existing formula language variable name. Please try another name.");
}

TEST_F(CustomFunctionTree, DisconnectingSeveralIsOneGroupAndTheWorkshopUnlocksTheOpenFunction)
{
    // Tax gets an id of its own, because a selection with an unlinked function in it cannot be
    // disconnected. Different ids also show that undo gives each function back its own.
    RDCustomFunctionFieldDefinition& taxFunction = *report.fields().findCustomFunction(L"Tax");
    RDCustomFunctionInfo info = taxFunction.getInfo();
    info.repositoryId = L"18";
    taxFunction.setInfo(info);
    RecordingWorkshop workshop;
    // A second set of commands over the same tree and report; the fixture's own set has no
    // workshop to notify.
    Commands inWorkshop(parent, *report.document, folders, tree, nullptr, &workshop);
    select({tax, linked});
    inWorkshop.disconnectSelection();
    EXPECT_EQ(undoNames(), std::vector<std::wstring>{L"Disconnect Custom Functions"});
    EXPECT_FALSE(report.fields().findCustomFunction(L"Tax")->getInfo().isLinkedToRepository());
    EXPECT_FALSE(report.fields().findCustomFunction(L"Linked")->getInfo().isLinkedToRepository());
    // One unlock and one refresh for the whole selection, not one for each function.
    EXPECT_EQ(workshop.calls, (std::vector<std::string>{"unlock", "refresh report"}));
    ASSERT_OK(report.document->undo());
    EXPECT_EQ(report.fields().findCustomFunction(L"Tax")->getInfo().repositoryId, L"18");
    EXPECT_EQ(report.fields().findCustomFunction(L"Linked")->getInfo().repositoryId, L"17");
}

TEST_F(CustomFunctionTree, EditShowsARepositorysFunctionReadOnlyAndSaysWhenItCannotBeRead)
{
    RecordingWorkshop workshop;
    Commands inWorkshop(parent, *report.document, folders, tree, nullptr, &workshop);
    // A repository's function is read as a temporary one and handed over for good, while the
    // report's own is passed by reference and stays the report's. The two overloads of
    // showInWorkshop() leave different notes.
    select({quarter});
    inWorkshop.editSelection();
    select({tax});
    inWorkshop.editSelection();
    EXPECT_EQ(workshop.calls, (std::vector<std::string>{"show read-only Quarter", "show Tax"}));
    repository.failing = {L"Quarter"};
    select({quarter});
    inWorkshop.editSelection();
    ASSERT_EQ(user.messages.size(), 1U);
    EXPECT_EQ(user.messages[0].text,
              L"An error occured trying to read the selected custom function from the repository.");
    // The mask leaves the icon's bits, so the check does not depend on which buttons the box has.
    EXPECT_EQ(user.messages[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
}

TEST_F(CustomFunctionTree, NewAsksTheNameAndMakesAnEmptyFunctionByTheUsersName)
{
    DialogDriver driver;
    // The steps run one after the other on the naming dialog: the name must be in its field before
    // the button that closes the dialog is clicked.
    driver.then([](HWND dialog) { DialogDriver::setText(dialog, fieldNameEdit, L"Quarterly"); });
    driver.then([](HWND dialog) { DialogDriver::click(dialog, fieldNameUseExpert); });
    driver.startOnNextDialog();
    commands.newFunction();
    ASSERT_EQ(user.messages.size(), 1U) << "the report has no formula to extract from";
    // Compares the first 48 characters, which end with the space after "dialog"; the rest of the
    // text is left open.
    EXPECT_EQ(user.messages[0].text.substr(0, 48), L"The Extract Custom Function from Formula dialog ");
    const RDCustomFunctionFieldDefinition* made = report.fields().findCustomFunction(L"Quarterly");
    ASSERT_NE(made, nullptr);
    wchar_t name[257]{};
    // The length goes in as the buffer's size in characters, the closing null included, so it has
    // to agree with the array above.
    DWORD length = 257;
    ASSERT_TRUE(GetUserNameW(name, &length));
    EXPECT_EQ(made->getInfo().author, name);
    EXPECT_EQ(tree.getItemText(tree.getSelectedItem()), L"Quarterly");
    EXPECT_EQ(undoNames(), (std::vector<std::wstring>{L"New Custom Function"})) << "undo takes the new function away";

    // With a formula to extract from, the extraction's dialog follows; cancelled, it makes nothing.
    report.fields().addFormulaField(L"Total");
    DialogDriver again;
    DialogDriver extraction;
    again.then([](HWND dialog) { DialogDriver::setText(dialog, fieldNameEdit, L"Yearly"); });
    // The second driver is armed inside this step, just before the click that opens the
    // extraction's dialog. Armed any earlier, it could catch the naming dialog instead.
    again.then([&](HWND dialog) {
        extraction.startOnNextDialog();
        DialogDriver::click(dialog, fieldNameUseExpert);
    });
    extraction.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    again.startOnNextDialog();
    commands.newFunction();
    // Shows that the extraction's dialog really came up and was cancelled. Without this, a missing
    // "Yearly" would also fit a command that did nothing.
    EXPECT_EQ(extraction.stepsRun(), 1U);
    EXPECT_EQ(report.fields().findCustomFunction(L"Yearly"), nullptr);
}

TEST_F(CustomFunctionTree, AddingToTheRepositoryOffersWhatTheFunctionsCallAndAsksBeforeAnUpdate)
{
    RDCustomFunctionFieldDefinition& taxFunction = *report.fields().findCustomFunction(L"Tax");
    RDCustomFunctionFieldDefinition& half = report.fields().addCustomFunction(L"Half");
    report->setCustomFunctionText(half, L"Function (NumberVar n) n / 2", FormulaSyntax::zentyrScript);
    // Tax calls Half, and Half is not in the repository, which is what brings up the question
    // about called functions.
    report->setCustomFunctionText(taxFunction, L"Function (NumberVar n) Half(n) * 2", FormulaSyntax::zentyrScript);
    // The repository and the cache hold the function in another case, so adding Tax has to count
    // as an update and not as a second function.
    repository.functions[L"Shared"] = {L"TAX"};
    folders.cache() = {{L"Shared", {{L"TAX", L""}}}};
    report.document->clearHistory();
    // Puts one command into the freshly cleared history, so that finding the history empty further
    // down proves that adding to a repository clears it.
    ASSERT_OK(report.document->doCommand(
        std::make_unique<RDRenameCustomFunctionCommand>(*report.document, L"Linked", L"Linked2")));
    folders.refresh();
    ASSERT_TRUE(folders.selectFunction(L"Tax"));

    // No to the function that it calls; yes to the update of the one of the same name in another case.
    user.willPress(IDNO);
    Answers answers({VYesYesToAllNoDialog::yesId});
    commands.addToRepository();
    ASSERT_EQ(user.messages.size(), 1U);
    EXPECT_EQ(user.messages[0].text, L"The selected custom functions:\n\nTax\n\nuse the following custom "
                                     L"functions:\n\nHalf\n\nDo you want to add these custom functions to the "
                                     L"repository, as well?");
    // The question uses the report's spelling, Tax, and not the repository's TAX.
    EXPECT_EQ(answers.captions, std::vector<std::wstring>{L"Update custom function \"Tax\"?"});
    EXPECT_EQ(repository.functions[L"Shared"], std::vector<std::wstring>{L"Tax"});
    EXPECT_EQ(folders.cache()[0].functions.at(0).name, L"Tax") << "the entry takes the name's case";
    EXPECT_TRUE(undoNames().empty()) << "a repository's change cannot be undone";

    // Yes to it: it goes after the selection, and is new there, so nobody is asked about it.
    user.willPress(IDYES);
    // One button is enough for two functions: Tax asks about its update, and Half raises no
    // question.
    Answers again({VYesYesToAllNoDialog::yesId});
    ASSERT_TRUE(folders.selectFunction(L"Tax"));
    commands.addToRepository();
    EXPECT_EQ(again.captions, std::vector<std::wstring>{L"Update custom function \"Tax\"?"});
    // Tax is taken out and added again, then Half follows, so the order of the list shows the
    // order in which they were added.
    EXPECT_EQ(repository.functions[L"Shared"], (std::vector<std::wstring>{L"Tax", L"Half"}));
}

TEST_F(CustomFunctionTree, AddingToOneOfSeveralRepositoriesAsksWhichAndCancelAddsNothing)
{
    // Two repositories make the command ask which one is meant. The list comes from the repository
    // service and not from the tree, so the fixture's folder "Other" is not offered.
    repository.functions[L"shared"] = {};
    repository.functions[L"Archive"] = {};
    select({tax});
    DialogDriver choose;
    choose.then([](HWND dialog) {
        EXPECT_EQ(DialogDriver::entries(dialog, addToRepositoryCombo),
                  (std::vector<std::wstring>{L"Archive", L"shared"}));
        // The first entry is chosen to begin with. The step moves to the second one, so a command
        // that ignored the choice would add to Archive and fail.
        EXPECT_EQ(SendDlgItemMessageW(dialog, addToRepositoryCombo, CB_GETCURSEL, 0, 0), 0);
        SendDlgItemMessageW(dialog, addToRepositoryCombo, CB_SETCURSEL, 1, 0);
        DialogDriver::click(dialog, IDOK);
    });
    choose.startOnNextDialog();
    commands.addToRepository();
    EXPECT_EQ(repository.functions[L"shared"], std::vector<std::wstring>{L"Tax"});
    EXPECT_TRUE(repository.functions[L"Archive"].empty());

    DialogDriver cancel;
    cancel.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    cancel.startOnNextDialog();
    select({tax});
    commands.addToRepository();
    // The dialog must have come up for the cancel to mean anything.
    EXPECT_EQ(cancel.stepsRun(), 1U);
    EXPECT_TRUE(repository.functions[L"Archive"].empty());
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(CustomFunctionTree, AddingToTheReportAsksBeforeReplacingAndNoAddsNothing)
{
    // Age calls Years, which the report lacks, and Quarter calls Tax, which the report has. One
    // selection thus leads to both questions.
    repository.calls[L"Age"] = {L"Years"};
    select({age, quarter});
    user.willPress(IDYES); // also the function that Age calls
    user.willPress(IDNO);  // not in place of the report's Tax
    repository.calls[L"Quarter"] = {L"Tax"};
    commands.addToReport();
    ASSERT_EQ(user.messages.size(), 2U);
    EXPECT_EQ(user.messages[0].text, L"The selected custom functions:\n\nAge, Quarter\n\nuse the following custom "
                                     L"functions:\n\nYears, Tax\n\nDo you want to add these custom functions to the "
                                     L"report, as well?");
    EXPECT_EQ(user.messages[1].text, L"The following custom functions already exist in the report:\n\nTax\n\nDo you "
                                     L"want to replace them with the repository's version?");
    // No to the replacement gives up the whole command, Age and Quarter included, and not merely
    // Tax.
    EXPECT_TRUE(repository.read.empty());

    user.messages.clear();
    select({age, quarter});
    // Without the called functions Tax is not brought in, so no question about replacing follows
    // and one answer is enough.
    user.willPress(IDNO);
    // Quarter now fails for its callees as well as for its reading, so the first question comes
    // from Age calling Years. The second message is the error about Quarter, and Age is added all
    // the same.
    repository.failing = {L"Quarter"};
    commands.addToReport();
    EXPECT_EQ(repository.read, std::vector<std::wstring>{L"Age"});
    ASSERT_EQ(user.messages.size(), 2U);
    EXPECT_EQ(user.messages[1].text,
              L"The following custom functions were not added to the report due to errors:\n\nQuarter");
    EXPECT_NE(report.fields().findCustomFunction(L"Age"), nullptr);
    EXPECT_EQ(tree.getItemText(tree.getSelectedItem()), L"Age");
}

/// The texts of the item's children, in the tree's order.
std::vector<std::wstring> childTexts(const CSTreeCtrl& tree, HTREEITEM item)
{
    std::vector<std::wstring> texts;
    for (HTREEITEM child = tree.getChildItem(item); child; child = tree.getNextSiblingItem(child))
        texts.push_back(tree.getItemText(child));
    return texts;
}

// Asks the control whether it draws a button, which is not the same as having children: a folder
// that has not been opened yet can show a button with nothing below it.
bool showsExpandButton(const CSTreeCtrl& tree, HTREEITEM item)
{
    TVITEMW data{.mask = TVIF_CHILDREN, .hItem = item};
    TreeView_GetItem(tree.handle(), &data);
    return data.cChildren != 0;
}

TEST_F(CustomFunctionTree, TheReportsFunctionsGoByCategoryThenNameAndARefreshSelectsTheSameItemAgain)
{
    // Categories that differ only in case share one chain of folders, spelt as the first function in order spells it.
    const auto categorised = [&](const wchar_t* name, const wchar_t* category) {
        RDCustomFunctionFieldDefinition& function = report.fields().addCustomFunction(name);
        RDCustomFunctionInfo info = function.getInfo();
        info.category = category;
        function.setInfo(info);
    };
    categorised(L"Zeta", L"A/B");
    categorised(L"alpha", L"a/b");
    categorised(L"Beta", L"a/B");
    folders.refresh();
    const HTREEITEM reportRoot = tree.getRootItem();
    ASSERT_EQ(tree.getItemText(reportRoot), L"Report Custom Functions");
    // Functions without a category come before the folder "a", because the empty category sorts
    // ahead of "a/b".
    EXPECT_EQ(childTexts(tree, reportRoot), (std::vector<std::wstring>{L"Linked", L"Tax", L"a"}));
    const HTREEITEM a = tree.findChildByText(L"a", reportRoot, true);
    EXPECT_EQ(childTexts(tree, a), std::vector<std::wstring>{L"b"});
    // The names sort without regard to case: alpha, Beta, Zeta. As alpha comes first, its category
    // "a/b" gives both folders their spelling.
    EXPECT_EQ(childTexts(tree, tree.getChildItem(a)), (std::vector<std::wstring>{L"alpha", L"Beta", L"Zeta"}));
    EXPECT_TRUE(showsExpandButton(tree, reportRoot));

    tree.selectItem(tree.findItemAt(L"Beta", reportRoot, false, false), true);
    folders.refresh();
    // The handle is fetched anew after the refresh; text and parent then show that the selection
    // is back on Beta inside its folder.
    const HTREEITEM selected = tree.getSelectedItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(tree.getItemText(selected), L"Beta");
    EXPECT_EQ(tree.getItemText(tree.getParentItem(selected)), L"b");
}

TEST_F(CustomFunctionTree, AFunctionNamedAsAFolderBesideItIsNotTakenForTheFolder)
{
    // The fixture's "Tax" lies in the report root, where the category "Tax" makes its folder.
    for (const auto& [name, category] : {std::pair{L"Rate", L"tax"}, std::pair{L"Duty", L"Tax"}}) {
        RDCustomFunctionFieldDefinition& function = report.fields().addCustomFunction(name);
        RDCustomFunctionInfo info = function.getInfo();
        info.category = category;
        function.setInfo(info);
    }
    folders.refresh();
    const HTREEITEM reportRoot = tree.getRootItem();
    EXPECT_EQ(childTexts(tree, reportRoot), (std::vector<std::wstring>{L"Linked", L"Tax", L"Tax"}));
    // With the last argument true the search passes over the function "Tax" and finds the folder
    // of the same text.
    const HTREEITEM folder = tree.findChildByText(L"Tax", reportRoot, true);
    ASSERT_NE(folder, nullptr);
    // Duty sorts before Rate, so its category "Tax" spells the folder, although Rate with "tax"
    // was added first.
    EXPECT_EQ(childTexts(tree, folder), (std::vector<std::wstring>{L"Duty", L"Rate"}));
}

TEST_F(CustomFunctionTree, TheRepositoriesAndTheirFunctionsAreListedAsTheirFoldersOpenAndARefreshKeepsThem)
{
    // Quarter is stored before Age, so the tree's order shows sorting and not the repository's own
    // order.
    repository.functions = {{L"Shared", {L"Quarter", L"Age"}}, {L"Other", {}}};
    // Removes the fixture's items, so that what appears next comes from refresh() and expand()
    // alone.
    tree.deleteAllItems();
    folders.refresh();
    const HTREEITEM repositories = tree.getNextSiblingItem(tree.getRootItem());
    ASSERT_EQ(tree.getItemText(repositories), L"Repository Custom Functions");
    // Nothing is listed until the folder is opened. The button is there regardless, since without
    // it the user could not open the folder.
    EXPECT_EQ(tree.getChildItem(repositories), nullptr);
    EXPECT_TRUE(showsExpandButton(tree, repositories));

    folders.expand(repositories);
    EXPECT_EQ(childTexts(tree, repositories), (std::vector<std::wstring>{L"Other", L"Shared"}));
    const HTREEITEM shared = tree.findChildByText(L"Shared", repositories, false);
    const HTREEITEM other = tree.findChildByText(L"Other", repositories, false);
    folders.expand(shared);
    EXPECT_EQ(childTexts(tree, shared), (std::vector<std::wstring>{L"Age", L"Quarter"}));
    EXPECT_EQ(tree.getItemData(tree.getChildItem(shared)), Commands::repositoryFunctionData);
    EXPECT_TRUE(showsExpandButton(tree, shared));
    folders.expand(other);
    // The button goes once the listing shows that there is nothing to open.
    EXPECT_FALSE(showsExpandButton(tree, other)) << "a repository without functions";
    ASSERT_NE(findRepository(folders.cache(), L"Shared"), noRepository);

    folders.refresh();
    // The root is looked up again after the refresh. Its folders are there without another
    // expand(), drawn from the cache that the first ones filled.
    const HTREEITEM kept = tree.getNextSiblingItem(tree.getRootItem());
    EXPECT_EQ(childTexts(tree, kept), (std::vector<std::wstring>{L"Other", L"Shared"}));
    EXPECT_EQ(childTexts(tree, tree.findChildByText(L"Shared", kept, false)),
              (std::vector<std::wstring>{L"Age", L"Quarter"}));
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(CustomFunctionTree, RepositoriesThatCannotBeListedAreSaidToBeUnavailableAndTheirFolderLosesItsButton)
{
    repository.unreachable = true;
    tree.deleteAllItems();
    folders.refresh();
    const HTREEITEM repositories = tree.getNextSiblingItem(tree.getRootItem());
    // The failure shows at the opening and not at the refresh before it: one message in all.
    folders.expand(repositories);
    ASSERT_EQ(user.messages.size(), 1U);
    EXPECT_EQ(user.messages[0].text, L"Repository services are not available.");
    EXPECT_EQ(user.messages[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_FALSE(showsExpandButton(tree, repositories));
    EXPECT_EQ(tree.getChildItem(repositories), nullptr);
}

TEST_F(CustomFunctionTree, AReportWithoutFunctionsShowsItsRootWithoutAnExpandButton)
{
    test::TestReport empty;
    // Draws a second report's functions into the fixture's tree, which is emptied first so that
    // the root found below is the new one.
    VCustomFunctionFolders none{empty.fields(), repository, tree};
    tree.deleteAllItems();
    none.refresh();
    const HTREEITEM reportRoot = tree.getRootItem();
    ASSERT_EQ(tree.getItemText(reportRoot), L"Report Custom Functions");
    EXPECT_FALSE(showsExpandButton(tree, reportRoot));
}

TEST(RepositoryCache, FindsRepositoriesAndFunctionsInAnyCase)
{
    const std::vector<RepositoryCacheEntry> cache = {
        {L"Shared", {{L"Age", L"Dates"}, {L"Quarter", L""}}},
        {L"Other", {}},
    };
    EXPECT_EQ(findRepository(cache, L"oTHER"), 1U);
    // A missing repository is given as noRepository and a missing function as -1, so callers have
    // to test for different values.
    EXPECT_EQ(findRepository(cache, L"Absent"), noRepository);
    EXPECT_EQ(findRepositoryFunction(cache[0], L"QUARTER"), 1);
    EXPECT_EQ(findRepositoryFunction(cache[1], L"Age"), -1);
    EXPECT_TRUE(hasRepositoryFunction(cache[0].functions, L"age"));
    // The whole name has to match; the beginning of one is not enough.
    EXPECT_FALSE(hasRepositoryFunction(cache[0].functions, L"Ag"));
}

} // namespace
} // namespace zentyr::ui
