// The report wizard's grouping page in its wizard form, driven by control id: a field groups the report once, the
// order below the groups follows and changes the selected group, up and down move a group a level, and leaving the
// page puts the groups' fields first among those displayed; Next without groups skips to the record filter page.

#include "model/groups/RDGroupOptions.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/groupexpert/GroupTreeSteps.h"
#include "tests/wizard/ChoicePagesWizard.h"
#include "ui/group-expert/GroupExpertIds.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::currentPage;
using test::destinationOf;
using test::DialogDriver;
using test::groupLines;
using test::Lines;
using test::press;
using test::selectGroup;

int sortEntry(HWND page)
{
    return static_cast<int>(SendDlgItemMessageW(page, groupPageSortCombo, CB_GETCURSEL, 0, 0));
}

void chooseSortEntry(HWND page, int entry)
{
    SendDlgItemMessageW(page, groupPageSortCombo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(groupPageSortCombo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, groupPageSortCombo)));
}

struct GroupingPage : test::ChoicePageTest
{
    GroupingPage() : ChoicePageTest(test::groupingPageIndex) {}
};

TEST_F(GroupingPage, AFieldGroupsOnceAndTheOrderBelowFollowsTheSelectedGroup)
{
    RDFieldDefinition& amount = column(L"orders.amount");
    RDFieldDefinition& region = column(L"orders.region");
    RDFieldDefinition& id = column(L"orders.id");
    chosen = {&amount};
    grouped = {&id};
    Lines shown, added, again, descending, moved;
    int firstEntry = -1, specifiedEntry = -1;
    bool comboShown = false, optionsShown = true;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        comboShown = IsWindowVisible(GetDlgItem(page, groupPageSortCombo));
        optionsShown = IsWindowVisible(GetDlgItem(page, groupPageOptionsButton));
        shown = groupLines(page);
        firstEntry = sortEntry(page);
        ASSERT_TRUE(test::selectTreeItem(page, groupPageAvailableTree, L"region"));
    });
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        press(page, groupPageAddButton);
        added = groupLines(page);
        ASSERT_TRUE(test::selectTreeItem(page, groupPageAvailableTree, L"region"));
        press(page, groupPageAddButton);
        again = groupLines(page);
        selectGroup(page, 1);
        chooseSortEntry(page, 1);
        descending = groupLines(page);
        // A group in a specified order shows its letter and leaves the entry as it was.
        choices->groups[0]->options.setSortDirection(SortDirection::specified);
        selectGroup(page, 1);
        selectGroup(page, 0);
        specifiedEntry = sortEntry(page);
        selectGroup(page, 1);
        press(page, groupPageUpButton);
        moved = groupLines(page);
        DialogDriver::click(sheet, wizardFinishButtonId);
    });
    EXPECT_EQ(run(), IDOK);
    EXPECT_TRUE(comboShown);
    EXPECT_FALSE(optionsShown) << "the wizard changes no group's options";
    EXPECT_THAT(shown, testing::ElementsAre(id.getDisplayName() + L" - A"));
    EXPECT_EQ(firstEntry, 0);
    EXPECT_THAT(added, testing::ElementsAre(id.getDisplayName() + L" - A", region.getDisplayName() + L" - A"));
    EXPECT_EQ(again, added) << "a field groups the report once";
    EXPECT_THAT(descending, testing::ElementsAre(id.getDisplayName() + L" - A", region.getDisplayName() + L" - D"));
    EXPECT_EQ(specifiedEntry, 1) << "the entry of the group selected before";
    EXPECT_THAT(moved, testing::ElementsAre(region.getDisplayName() + L" - D", id.getDisplayName() + L" - S"));
    ASSERT_EQ(choices->groups.size(), 2u);
    EXPECT_EQ(choices->groups[0]->getField(), &region);
    EXPECT_EQ(choices->groups[0]->options.getSortDirection(), SortDirection::descending);
    EXPECT_EQ(choices->groups[0]->options.getGroupCondition(), 0) << "a text is grouped by each value";
    // Finish put the groups' fields first, though neither was chosen for display.
    EXPECT_THAT(chosenNames(), testing::ElementsAre(region.getName(), id.getName(), amount.getName()));
}

TEST_F(GroupingPage, NextWithoutGroupsGoesToTheRecordFilterPage)
{
    grouped = {&column(L"orders.region")};
    LRESULT withGroup = -1, without = -1;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        withGroup = destinationOf(page, PSN_WIZNEXT);
        press(page, groupPageRemoveAllButton);
        EXPECT_FALSE(test::isEnabled(page, groupPageSortCombo));
        without = destinationOf(page, PSN_WIZNEXT);
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(), IDCANCEL);
    EXPECT_EQ(withGroup, 0);
    EXPECT_EQ(without, wizardRecordFilterPageTemplate);
    EXPECT_TRUE(choices->groups.empty());
}

} // namespace
} // namespace zentyr::ui
