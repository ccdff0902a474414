// The cross-tab wizard's cross-tab page, driven by control id: the groups of its columns and rows with the conditions
// of dates, the summaries with their operations and N, moving a group a level, and what the page leaves in the
// cross-tab description as it is left.

#include "tests/designerdialogs/DialogSteps.h"
#include "tests/wizard/ChoicePagesWizard.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::currentPage;
using test::destinationOf;
using test::DialogDriver;
using testing::ElementsAre;

void click(HWND page, int button)
{
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, button)));
}

void choose(HWND page, int combo, int entry)
{
    SendDlgItemMessageW(page, combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, combo)));
}

/// Adds the available field of the text to the list of the button.
void add(HWND page, const wchar_t* field, int button)
{
    ASSERT_TRUE(test::selectTreeItem(page, crossTabAvailableTree, field)) << field;
    click(page, button);
}

/// Selects the item at the depth of a group tree, or the summary tree's root at the place.
void selectAt(HWND page, int tree, int place)
{
    HWND control = GetDlgItem(page, tree);
    HTREEITEM item = TreeView_GetRoot(control);
    for (int at = 0; at < place && item; ++at)
        item = tree == crossTabSummaryTree ? TreeView_GetNextSibling(control, item) : TreeView_GetChild(control, item);
    TreeView_SelectItem(control, item);
}

/// Chooses the entry of the operation combo that stands for the operation.
void chooseOperation(HWND page, SummaryOperation operation)
{
    HWND combo = GetDlgItem(page, crossTabOperationCombo);
    const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int at = 0; at < count; ++at)
        if (SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0) == static_cast<LRESULT>(operation))
            return choose(page, crossTabOperationCombo, at);
    ADD_FAILURE() << "no entry of operation " << static_cast<int>(operation);
}

int operationCount(HWND page)
{
    return static_cast<int>(SendDlgItemMessageW(page, crossTabOperationCombo, CB_GETCOUNT, 0, 0));
}

struct CrossTabPage : test::ChoicePageTest
{
    CrossTabPage() : ChoicePageTest(test::crossTabPageIndex)
    {
        test::addSqliteTable(report.definition(), events, L"events");
    }

    struct GroupShown
    {
        std::wstring field;
        std::wstring alias;
        GroupCondition condition;
        bool operator==(const GroupShown&) const = default;
    };
    static std::vector<GroupShown> groupsOf(const VCrossTabDescription::Groups& groups)
    {
        std::vector<GroupShown> shown;
        for (const auto& group : groups)
            shown.push_back({group->groupOptions.getConditionField()->getName(), group->alias,
                             group->groupOptions.getGroupCondition()});
        return shown;
    }

    INT_PTR runCrossTab() { return run(WizardKind::crossTab); }

    test::SqliteFixture events{R"(
        CREATE TABLE events(day DATE, note TEXT);
        INSERT INTO events VALUES ('2024-01-05', 'a'))"};
};

TEST_F(CrossTabPage, AFieldGroupsAListOnceAndADateOncePerCondition)
{
    RDFieldDefinition& day = column(L"events.day");
    ASSERT_EQ(day.getValueType(), ValueType::date);
    int conditions = -1;
    bool nextBefore = true, nextAfter = false;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        nextBefore = IsWindowEnabled(GetDlgItem(sheet, wizardNextButtonId));
        add(page, L"region", crossTabAddRowButton);
        add(page, L"region", crossTabAddRowButton);
        add(page, L"day", crossTabAddRowButton);
        add(page, L"day", crossTabAddRowButton);
        add(page, L"day", crossTabAddRowButton);
        selectAt(page, crossTabRowsTree, 2);
        conditions = static_cast<int>(SendDlgItemMessageW(page, crossTabRowConditionCombo, CB_GETCOUNT, 0, 0));
        choose(page, crossTabRowConditionCombo, 2);
        add(page, L"region", crossTabAddColumnButton);
        add(page, L"amount", crossTabAddSummaryButton);
    });
    driver.then([&](HWND sheet) {
        nextAfter = IsWindowEnabled(GetDlgItem(sheet, wizardNextButtonId));
        DialogDriver::click(sheet, wizardFinishButtonId);
    });
    ASSERT_EQ(runCrossTab(), IDOK);
    EXPECT_FALSE(nextBefore) << "no summary yet";
    EXPECT_TRUE(nextAfter);
    EXPECT_EQ(conditions, 8) << "a date's periods";
    const std::wstring region = column(L"orders.region").getName();
    // The third date group took the first's condition again and goes; the second keeps its own.
    EXPECT_THAT(groupsOf(choices->crossTab.rowGroups()),
                ElementsAre(GroupShown{region, region, 0}, GroupShown{day.getName(), day.getName(), 0},
                            GroupShown{day.getName(), day.getName() + L"1", 2}));
    EXPECT_THAT(groupsOf(choices->crossTab.columnGroups()), ElementsAre(GroupShown{region, region + L"1", 0}));
    ASSERT_EQ(choices->crossTab.summarizedFields().size(), 1u);
    const SummarizedFieldValues summary = choices->crossTab.summarizedFields()[0]->values();
    EXPECT_EQ(summary.field, &column(L"orders.amount"));
    EXPECT_EQ(summary.operation, SummaryOperation::sum);
}

// Fields chosen several at once each become a group, outermost first in the tree's order, or each a summary, by the
// buttons and by a drag.
TEST_F(CrossTabPage, SeveralFieldsChosenAtOnceAreAddedInTheirOrder)
{
    bool browseWithTwo = true;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        HWND available = GetDlgItem(page, crossTabAvailableTree);
        const auto chooseBoth = [&] {
            ASSERT_TRUE(test::selectTreeItem(page, crossTabAvailableTree, L"id"));
            HTREEITEM id = TreeView_GetSelection(available);
            ASSERT_TRUE(test::selectTreeItem(page, crossTabAvailableTree, L"region"));
            // As a Ctrl-click marks it: the caret stays on the region.
            TreeView_SetItemState(available, id, TVIS_SELECTED, TVIS_SELECTED);
        };
        chooseBoth();
        click(page, crossTabAddRowButton);
        chooseBoth();
        click(page, crossTabAddSummaryButton);
        chooseBoth();
        test::dragTo(page, crossTabAvailableTree, TreeView_GetSelection(available),
                     test::placeInPage(page, GetDlgItem(page, crossTabColumnsTree), nullptr));
        chooseBoth();
        SendMessageW(page, code(TreeMessage::selChanged), crossTabAvailableTree, 0);
        browseWithTwo = IsWindowEnabled(GetDlgItem(page, crossTabBrowseButton));
        DialogDriver::click(sheet, wizardFinishButtonId);
    });
    ASSERT_EQ(runCrossTab(), IDOK);
    const std::wstring id = column(L"orders.id").getName();
    const std::wstring region = column(L"orders.region").getName();
    EXPECT_THAT(groupsOf(choices->crossTab.rowGroups()),
                ElementsAre(GroupShown{id, id, 0}, GroupShown{region, region, 0}));
    // Dragged together, they are dropped together.
    EXPECT_THAT(groupsOf(choices->crossTab.columnGroups()),
                ElementsAre(GroupShown{id, id + L"1", 0}, GroupShown{region, region + L"1", 0}));
    const auto& summaries = choices->crossTab.summarizedFields();
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[0]->values().field, &column(L"orders.id"));
    EXPECT_EQ(summaries[1]->values().field, &column(L"orders.region"));
    EXPECT_FALSE(browseWithTwo) << "the data of one field at a time";
}

/// The item at the depth of a group tree, or at the place among the summary tree's roots.
HTREEITEM itemAt(HWND page, int tree, int place)
{
    HWND control = GetDlgItem(page, tree);
    HTREEITEM item = TreeView_GetRoot(control);
    for (int at = 0; at < place && item; ++at)
        item = tree == crossTabSummaryTree ? TreeView_GetNextSibling(control, item) : TreeView_GetChild(control, item);
    return item;
}

/// Drags the available field of the text onto the item of the tree at the place (-1: the tree's empty space).
void dragField(HWND page, const wchar_t* field, int tree, int place)
{
    ASSERT_TRUE(test::selectTreeItem(page, crossTabAvailableTree, field)) << field;
    HWND available = GetDlgItem(page, crossTabAvailableTree);
    HWND onto = GetDlgItem(page, tree);
    test::dragTo(page, crossTabAvailableTree, TreeView_GetSelection(available),
                 test::placeInPage(page, onto, place < 0 ? nullptr : itemAt(page, tree, place)));
}

/// Drags the entry of one result tree onto the item at the place of another (-1: its empty space), or with a tree of
/// 0 onto the available fields.
void dragEntry(HWND page, int from, int place, int tree, int target)
{
    HWND onto = GetDlgItem(page, tree ? tree : crossTabAvailableTree);
    test::dragTo(page, from, itemAt(page, from, place),
                 test::placeInPage(page, onto, tree && target >= 0 ? itemAt(page, tree, target) : nullptr));
}

// Fields dragged in are added where they are dropped; a group dragged to the other list moves there, one dragged onto
// the summaries becomes a summary, a summary dragged onto a list becomes its group, and an entry dragged back onto
// the fields goes.
TEST_F(CrossTabPage, DragsAddMoveTurnAndRemoveGroupsAndSummaries)
{
    driver.then([&](HWND page) {
        page = currentPage(page);
        dragField(page, L"region", crossTabRowsTree, -1);
        dragField(page, L"day", crossTabRowsTree, 0);                    // rows: day, region
        dragField(page, L"amount", crossTabSummaryTree, -1);             // summaries: amount
        dragEntry(page, crossTabRowsTree, 1, crossTabColumnsTree, -1);   // rows: day; columns: region
        dragField(page, L"id", crossTabRowsTree, -1);                    // rows: day, id
        dragEntry(page, crossTabRowsTree, 1, crossTabSummaryTree, 0);    // rows: day; summaries: id, amount
        dragEntry(page, crossTabSummaryTree, 1, crossTabRowsTree, 0);    // rows: amount, day; summaries: id
        dragEntry(page, crossTabRowsTree, 0, 0, -1);                     // rows: day
        dragEntry(page, crossTabSummaryTree, 0, crossTabSummaryTree, 0); // on itself: nothing
    });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, wizardFinishButtonId); });
    ASSERT_EQ(runCrossTab(), IDOK);
    const std::wstring day = column(L"events.day").getName(), region = column(L"orders.region").getName();
    EXPECT_THAT(groupsOf(choices->crossTab.rowGroups()), ElementsAre(GroupShown{day, day, 0}));
    EXPECT_THAT(groupsOf(choices->crossTab.columnGroups()), ElementsAre(GroupShown{region, region, 0}));
    ASSERT_EQ(choices->crossTab.summarizedFields().size(), 1u);
    EXPECT_EQ(choices->crossTab.summarizedFields()[0]->values().field, &column(L"orders.id"));
}

TEST_F(CrossTabPage, ASummarysOperationSetsItsNOrPWithinItsLimits)
{
    int textOperations = 0, numberOperations = 0;
    bool secondShown = false;
    driver.then([&](HWND page0) {
        HWND page = currentPage(page0);
        add(page, L"region", crossTabAddRowButton);
        add(page, L"note", crossTabAddSummaryButton);
        add(page, L"amount", crossTabAddSummaryButton);
        selectAt(page, crossTabSummaryTree, 0);
        textOperations = operationCount(page);
        selectAt(page, crossTabSummaryTree, 1);
        numberOperations = operationCount(page);
        chooseOperation(page, SummaryOperation::correlation);
        secondShown = IsWindowVisible(GetDlgItem(page, crossTabSecondFieldCombo));
        chooseOperation(page, SummaryOperation::percentile);
        selectAt(page, crossTabSummaryTree, 0);
        chooseOperation(page, SummaryOperation::nthLargest);
        SetDlgItemTextW(page, crossTabParameterEdit, L"250");
        DialogDriver::click(page0, wizardFinishButtonId);
    });
    ASSERT_EQ(runCrossTab(), IDOK);
    EXPECT_EQ(textOperations, 8) << "a text takes no sums";
    EXPECT_EQ(numberOperations, 19);
    EXPECT_TRUE(secondShown) << "a correlation asks for its second field";
    const auto& summaries = choices->crossTab.summarizedFields();
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[0]->values().field, &column(L"events.note"));
    EXPECT_EQ(summaries[0]->operation, SummaryOperation::nthLargest);
    EXPECT_EQ(summaries[0]->parameter, 100) << "typed 250";
    EXPECT_EQ(summaries[1]->operation, SummaryOperation::percentile);
    EXPECT_EQ(summaries[1]->parameter, 50);
}

TEST_F(CrossTabPage, MovingTheOutermostRowDownNestsItAndNextGoesToTheChart)
{
    LRESULT next = -1;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        add(page, L"region", crossTabAddRowButton);
        add(page, L"id", crossTabAddRowButton);
        selectAt(page, crossTabRowsTree, 0);
        click(page, crossTabRowDownButton);
        add(page, L"amount", crossTabAddSummaryButton);
        next = destinationOf(page, PSN_WIZNEXT);
        DialogDriver::click(sheet, wizardFinishButtonId);
    });
    ASSERT_EQ(runCrossTab(), IDOK);
    const std::wstring id = column(L"orders.id").getName(), region = column(L"orders.region").getName();
    EXPECT_THAT(groupsOf(choices->crossTab.rowGroups()),
                ElementsAre(GroupShown{id, id, 0}, GroupShown{region, region, 0}));
    EXPECT_EQ(next, wizardCrossTabChartPageTemplate) << "a sum of rows can be charted";
}

} // namespace
} // namespace zentyr::ui
