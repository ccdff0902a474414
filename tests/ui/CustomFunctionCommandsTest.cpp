// What the custom-function commands make of a tree of the report's functions and two repositories' functions: the
// paths and repositories of its items, the lookups in the listed repositories, and which commands a selection allows.

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "tests/harness/TestReport.h"
#include "ui/workshop/VCustomFunctionCommands.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using Commands = VCustomFunctionCommands;

// Report Custom Functions / Money / {Tax, Linked}
// Repository Custom Functions / Shared / {Dates / Age, Quarter}; Other / {Age}
struct CustomFunctionTree : testing::Test
{
    void SetUp() override
    {
        parent = CreateWindowExW(0, L"STATIC", L"Workshop", WS_OVERLAPPEDWINDOW, 0, 0, 300, 400, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        ASSERT_EQ(tree.create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, {0, 0, 280, 380}, parent, 301, true), Status::ok);
        RDCustomFunctionFieldDefinition& tax = report->getFieldManager()->addCustomFunction(L"Tax");
        RDCustomFunctionFieldDefinition& linked = report->getFieldManager()->addCustomFunction(L"Linked");
        RDCustomFunctionInfo info = linked.getInfo();
        info.repositoryId = L"17";
        linked.setInfo(info);
        const HTREEITEM reportRoot = tree.insertRootItem(L"Report Custom Functions", -1, true, Commands::folderData);
        money = tree.insertChildItem(reportRoot, L"Money", -1, true, Commands::folderData);
        this->tax = tree.insertChildItem(money, L"Tax", -1, false, reinterpret_cast<LPARAM>(&tax));
        this->linked = tree.insertChildItem(money, L"Linked", -1, false, reinterpret_cast<LPARAM>(&linked));
        const HTREEITEM repositories =
            tree.insertRootItem(L"Repository Custom Functions", -1, true, Commands::folderData);
        const HTREEITEM shared = tree.insertChildItem(repositories, L"Shared", -1, true, Commands::folderData);
        const HTREEITEM dates = tree.insertChildItem(shared, L"Dates", -1, true, Commands::folderData);
        age = tree.insertChildItem(dates, L"Age", -1, false, Commands::repositoryFunctionData);
        quarter = tree.insertChildItem(shared, L"Quarter", -1, false, Commands::repositoryFunctionData);
        const HTREEITEM other = tree.insertChildItem(repositories, L"Other", -1, true, Commands::folderData);
        otherAge = tree.insertChildItem(other, L"Age", -1, false, Commands::repositoryFunctionData);
        tree.expandBranch(reportRoot, true, true);
        tree.expandBranch(repositories, true, true);
    }
    void TearDown() override
    {
        tree.destroyWindow();
        if (parent)
            DestroyWindow(parent);
    }

    test::TestReport report;
    HWND parent = nullptr;
    CSTreeCtrl tree;
    Commands commands{tree};
    HTREEITEM money = nullptr, tax = nullptr, linked = nullptr, age = nullptr, quarter = nullptr, otherAge = nullptr;
};

TEST_F(CustomFunctionTree, PathsLeaveOutTheRootAndTheRepositoryFolderUnlessAsked)
{
    std::wstring path, repository;
    Commands::getItemPath(tree, age, path, repository, false);
    EXPECT_EQ(path, L"Dates/Age");
    EXPECT_EQ(repository, L"Shared");
    Commands::getItemPath(tree, age, path, repository, true);
    EXPECT_EQ(path, L"Shared/Dates/Age");
    Commands::getItemPath(tree, tax, path, repository, false);
    EXPECT_EQ(path, L"Tax") << "the category folder is the report's root's child";
    EXPECT_EQ(repository, L"Money");
    EXPECT_EQ(commands.getRepositoryName(otherAge), L"Other");
    EXPECT_EQ(commands.getRepositoryName(nullptr), L"");
    EXPECT_FALSE(commands.isUnderRepositories(tax));
    EXPECT_TRUE(commands.isUnderRepositories(quarter));
}

TEST_F(CustomFunctionTree, ASelectionAllowsOnlyTheCommandsThatFitAllOfIt)
{
    struct Case
    {
        const char* selection;
        std::vector<HTREEITEM CustomFunctionTree::*> items;
        bool rename, remove, toRepository, toReport, disconnect, oneRepositoryFunction;
    };
    using T = CustomFunctionTree;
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
        for (HTREEITEM item = tree.getFirstSelectedItem(); item; item = tree.getFirstSelectedItem())
            tree.setMark(item, false);
        for (HTREEITEM CustomFunctionTree::* item : test.items)
            tree.setMark(this->*item, true);
        ASSERT_EQ(tree.getSelectedCount(), test.items.size()) << test.selection;
        EXPECT_EQ(commands.canRename(), test.rename) << test.selection;
        EXPECT_EQ(commands.canDelete(), test.remove) << test.selection;
        EXPECT_EQ(commands.canAddToRepository(), test.toRepository) << test.selection;
        EXPECT_EQ(commands.canAddToReport(), test.toReport) << test.selection;
        EXPECT_EQ(commands.canDisconnect(), test.disconnect) << test.selection;
        EXPECT_EQ(commands.isOneRepositoryFunctionSelected(), test.oneRepositoryFunction) << test.selection;
    }
}

TEST(RepositoryCache, FindsRepositoriesAndFunctionsInAnyCase)
{
    const std::vector<RepositoryCacheEntry> cache = {
        {L"Shared", {{L"Age", L"Dates"}, {L"Quarter", L""}}},
        {L"Other", {}},
    };
    EXPECT_EQ(findRepository(cache, L"oTHER"), 1U);
    EXPECT_EQ(findRepository(cache, L"Absent"), noRepository);
    EXPECT_EQ(findRepositoryFunction(cache[0], L"QUARTER"), 1);
    EXPECT_EQ(findRepositoryFunction(cache[1], L"Age"), -1);
    EXPECT_TRUE(hasRepositoryFunction(cache[0].functions, L"age"));
    EXPECT_FALSE(hasRepositoryFunction(cache[0].functions, L"Ag"));
}

} // namespace
} // namespace zentyr::ui
