// The Group Expert through the designer's dialog registry, driven by control id on its grouping page: groups added,
// moved, given options in the group options sheet and removed, and OK's one "Change groups" step, which undoes to the
// saved records; a report that has no group and gets none takes no step.
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/commands/CommandHistory.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/groupexpert/GroupTreeSteps.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/group-expert/GroupExpertFolder.h"
#include "ui/group-expert/GroupExpertIds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <commctrl.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::groupLines;
using test::press;
using test::selectGroup;
using test::selectTreeItem;
using Lines = std::vector<std::wstring>;

HWND pageOf(HWND expert)
{
    return FindWindowExW(expert, nullptr, L"#32770", nullptr);
}

struct GroupExpert : testing::Test
{
    GroupExpert() { installGroupExpertFolder(true); }
    ~GroupExpert() override { installGroupExpertFolder(false); }

    Status open()
    {
        DesignerDialogRequest request(*report.document, nullptr);
        driver.startOnNextDialog();
        return openDesignerDialog(DialogId::groupExpert, request);
    }

    Lines groups() const
    {
        Lines names;
        for (const RDGroupAreaPair* pair : report->getGroupAreaPairs())
            names.push_back(pair->getGroupOptions().getConditionField()->getName());
        return names;
    }

    ScriptedUser user;
    test::TestReport report;
    RDDatabaseFieldDefinition& customer = report.column(L"Orders.Customer");
    RDDatabaseFieldDefinition& date = report.column(L"Orders.Date");
    RDDatabaseFieldDefinition& amount = report.column(L"Orders.Amount");
    DialogDriver driver;
};

TEST_F(GroupExpert, OkOnAReportWithoutGroupsAndNoneAddedTakesNoStep)
{
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    ASSERT_OK(open());
    EXPECT_EQ(driver.stepsRun(), 1u);
    EXPECT_TRUE(report.document->history().getUndoNames().empty());
}

// A date added is grouped weekly; moving the new group out one level reorders; OK is one step that undoes to the
// records before.
TEST_F(GroupExpert, GroupsAddedAndMovedAreOneStepThatUndoes)
{
    report.placeField(report.detail(), date);
    report.addGroup(customer);
    const std::vector<std::byte> before = report.records();
    Lines shown, afterAdd, afterMove;
    bool found = false;
    driver.then([&](HWND dialog) {
        HWND page = pageOf(dialog);
        shown = groupLines(page);
        found = selectTreeItem(page, groupPageAvailableTree, date.getDisplayName());
        press(page, groupPageAddButton);
        afterAdd = groupLines(page);
        selectGroup(page, 1);
        press(page, groupPageUpButton);
        afterMove = groupLines(page);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open());
    EXPECT_TRUE(found);
    EXPECT_THAT(shown, testing::ElementsAre(L"Orders.Customer - A"));
    EXPECT_THAT(afterAdd, testing::ElementsAre(L"Orders.Customer - A", L"Orders.Date - A"));
    EXPECT_THAT(afterMove, testing::ElementsAre(L"Orders.Date - A", L"Orders.Customer - A"));
    EXPECT_THAT(groups(), testing::ElementsAre(L"Orders.Date", L"Orders.Customer"));
    EXPECT_EQ(report->getGroupAreaPair(0)->getGroupOptions().getGroupCondition(), 1) << "weekly";
    EXPECT_EQ(report.document->history().getUndoNames(), Lines{L"Change groups"});
    ASSERT_OK(report.document->history().undo());
    EXPECT_THAT(groups(), testing::ElementsAre(L"Orders.Customer"));
    EXPECT_EQ(report.records(), before);
}

// A field dragged with the mouse from the fields onto the groups becomes the last group; a group dragged off the groups
// goes. OK is one step that undoes to the records before.
TEST_F(GroupExpert, GroupsDraggedInAndOutAreOneStepThatUndoes)
{
    report.addGroup(customer);
    const std::vector<std::byte> before = report.records();
    bool dragged = false;
    Lines afterIn, afterOut;
    driver.then([&](HWND dialog) {
        HWND page = pageOf(dialog);
        HWND groupTree = GetDlgItem(page, groupPageGroupTree);
        HWND available = GetDlgItem(page, groupPageAvailableTree);
        RECT below{};
        GetClientRect(groupTree, &below);
        dragged =
            test::dragTreeItem(page, groupPageAvailableTree, L"Amount", groupTree, {below.right / 2, below.bottom - 4});
        afterIn = groupLines(page);
        test::beginTreeDrag(page, groupPageGroupTree, TreeView_GetRoot(groupTree));
        dragged = test::releaseOver(available, {10, 10}) && dragged;
        afterOut = groupLines(page);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open());
    EXPECT_TRUE(dragged) << "the page held the mouse while it dragged";
    EXPECT_THAT(afterIn, testing::ElementsAre(L"Orders.Customer - A", L"Orders.Amount - A"));
    EXPECT_THAT(afterOut, testing::ElementsAre(L"Orders.Amount - A"));
    EXPECT_THAT(groups(), testing::ElementsAre(L"Orders.Amount"));
    EXPECT_EQ(report.document->history().getUndoNames(), Lines{L"Change groups"});
    ASSERT_OK(report.document->history().undo());
    EXPECT_THAT(groups(), testing::ElementsAre(L"Orders.Customer"));
    EXPECT_EQ(report.records(), before);
}

// OK on a report with groups always takes a step; Keep Group Together set in the options sheet reaches the group; the
// last group removed leaves none.
TEST_F(GroupExpert, OptionsOfTheSheetReachTheGroupAndRemovingTheLastLeavesNone)
{
    report.addGroup(customer);
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    ASSERT_OK(open());
    EXPECT_EQ(report.document->history().getUndoNames(), Lines{L"Change groups"});

    DialogDriver sheet;
    bool sheetDone = false;
    sheet.then([](HWND window) { PropSheet_SetCurSel(window, nullptr, 1); });
    sheet.then([&](HWND window) {
        CheckDlgButton(PropSheet_GetCurrentPageHwnd(window), groupNameKeepTogetherCheck, BST_CHECKED);
        DialogDriver::click(window, IDOK);
        sheetDone = true;
    });
    driver.then([&](HWND dialog) {
        HWND page = pageOf(dialog);
        selectGroup(page, 0);
        sheet.startOnNextDialog();
        DialogDriver::click(page, groupPageOptionsButton);
    });
    driver.thenWhen([&](HWND dialog) { return sheetDone && IsWindowEnabled(dialog) != FALSE; },
                    [](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    ASSERT_OK(open());
    EXPECT_EQ(sheet.stepsRun(), 2u);
    EXPECT_TRUE(report->getGroupAreaPair(0)->getKeepGroupTogether());

    driver.then([](HWND dialog) {
        HWND page = pageOf(dialog);
        selectGroup(page, 0);
        press(page, groupPageRemoveButton);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open());
    EXPECT_EQ(report->getGroupCount(), 0);
    EXPECT_EQ(report.document->history().getUndoNames().size(), 3u);
}

// Made larger, the expert's page grows with it: the two trees share the width gained and take all the height, the
// arrows between them keep to the middle, and OK follows the lower right corner.
TEST_F(GroupExpert, TheGroupingPageGrowsWithTheExpert)
{
    const auto placeOf = [](HWND window, int id) {
        RECT place{};
        GetWindowRect(GetDlgItem(window, id), &place);
        return place;
    };
    RECT available{}, groups{}, add{}, ok{};
    RECT availableAfter{}, groupsAfter{}, addAfter{}, okAfter{};
    driver.then([&](HWND dialog) {
        HWND page = pageOf(dialog);
        available = placeOf(page, groupPageAvailableTree);
        groups = placeOf(page, groupPageGroupTree);
        add = placeOf(page, groupPageAddButton);
        ok = placeOf(dialog, IDOK);
        RECT frame{};
        GetWindowRect(dialog, &frame);
        SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left + 100, frame.bottom - frame.top + 60,
                     SWP_NOMOVE | SWP_NOZORDER);
    });
    driver.then([&](HWND dialog) {
        HWND page = pageOf(dialog);
        availableAfter = placeOf(page, groupPageAvailableTree);
        groupsAfter = placeOf(page, groupPageGroupTree);
        addAfter = placeOf(page, groupPageAddButton);
        okAfter = placeOf(dialog, IDOK);
        DialogDriver::click(dialog, IDCANCEL);
    });
    ASSERT_OK(open());
    EXPECT_EQ((availableAfter.right - availableAfter.left) - (available.right - available.left), 50);
    EXPECT_EQ((availableAfter.bottom - availableAfter.top) - (available.bottom - available.top), 60);
    EXPECT_EQ(groupsAfter.left - groups.left, 50);
    EXPECT_EQ((groupsAfter.right - groupsAfter.left) - (groups.right - groups.left), 50);
    EXPECT_EQ(addAfter.left - add.left, 50);
    EXPECT_EQ(okAfter.left - ok.left, 100);
    EXPECT_EQ(okAfter.top - ok.top, 60);
}

// Find Field starts from the selected field's text and selects the first field that holds the text typed; a text
// that no field holds is said to be missing.
TEST_F(GroupExpert, FindFieldSelectsTheFirstFieldThatHoldsTheTextOrSaysThatNoneDoes)
{
    report.placeField(report.detail(), date);
    report.placeField(report.detail(), amount);
    DialogDriver find;
    std::wstring startText, selected;
    bool findDone = false;
    find.then([&](HWND dialog) {
        startText = DialogDriver::text(dialog, findFieldEdit);
        DialogDriver::setText(dialog, findFieldEdit, L"moun");
        DialogDriver::click(dialog, IDOK);
        findDone = true;
    });
    DialogDriver missing;
    bool missingDone = false;
    missing.then([&](HWND dialog) {
        DialogDriver::setText(dialog, findFieldEdit, L"no such field");
        DialogDriver::click(dialog, IDOK);
        missingDone = true;
    });
    driver.then([&](HWND dialog) {
        HWND page = pageOf(dialog);
        EXPECT_TRUE(selectTreeItem(page, groupPageAvailableTree, date.getDisplayName()));
        find.startOnNextDialog();
        DialogDriver::click(page, groupPageFindButton);
    });
    driver.thenWhen([&](HWND dialog) { return findDone && IsWindowEnabled(dialog) != FALSE; },
                    [&](HWND dialog) {
                        HWND tree = GetDlgItem(pageOf(dialog), groupPageAvailableTree);
                        selected = test::itemText(tree, TreeView_GetSelection(tree));
                        missing.startOnNextDialog();
                        DialogDriver::click(pageOf(dialog), groupPageFindButton);
                    });
    driver.thenWhen([&](HWND dialog) { return missingDone && IsWindowEnabled(dialog) != FALSE; },
                    [](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    EXPECT_EQ(open(), Status::ok) << "a cancelled expert is no failure";
    EXPECT_EQ(startText, date.getDisplayName());
    EXPECT_EQ(selected, amount.getDisplayName());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"The search string could not be found. ");
}

} // namespace
} // namespace zentyr::ui
