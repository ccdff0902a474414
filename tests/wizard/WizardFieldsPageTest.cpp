// The report wizard's fields page, driven by control id in a wizard of the data pages and the fields page: fields
// added once each, reordered, removed and dragged, what leaving the page writes into the choices (the groups' fields
// first, and no groups without fields), and where Next and Back go.

#include "designer/wizard/WizardInfo.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/explorer/DataExplorerModel.h"
#include "tests/wizard/ChoicePagesWizard.h"
#include "ui/wizard/WizardIds.h"

#include <gmock/gmock.h>

#include <commctrl.h>

namespace zentyr::ui {
namespace {

using test::ChoicePagesWizard;
using test::currentIndex;
using test::currentPage;
using test::destinationOf;
using test::DialogDriver;
using test::dragTo;
using test::fieldsPageIndex;
using test::placeInPage;
using test::press;
using Lines = std::vector<std::wstring>;

Lines chosenLines(HWND page)
{
    HWND tree = GetDlgItem(page, fieldsPageChosenTree);
    Lines lines;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item))
        lines.push_back(test::itemText(tree, item));
    return lines;
}

HTREEITEM chosenItem(HWND page, std::size_t index)
{
    HWND tree = GetDlgItem(page, fieldsPageChosenTree);
    HTREEITEM item = TreeView_GetRoot(tree);
    for (std::size_t at = 0; item && at < index; ++at)
        item = TreeView_GetNextSibling(tree, item);
    return item;
}

void selectChosen(HWND page, std::size_t index)
{
    TreeView_SelectItem(GetDlgItem(page, fieldsPageChosenTree), chosenItem(page, index));
}

struct FieldsPage : test::ChoicePageTest
{
    FieldsPage() : ChoicePageTest(fieldsPageIndex) {}
};

// A field already chosen is not added again; up moves the selected field, "<" takes it away; Finish writes the list
// with the group's field, which was not chosen for display, first.
TEST_F(FieldsPage, FieldsAreChosenOnceInTheirOrderAndFinishPutsTheGroupFieldFirst)
{
    RDFieldDefinition& amount = column(L"orders.amount");
    RDFieldDefinition& region = column(L"orders.region");
    chosen = {&amount};
    grouped = {&region};
    Lines shown, afterAdd, afterAgain, afterUp, afterRemove;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        shown = chosenLines(page);
        EXPECT_TRUE(test::isEnabled(page, fieldsPageRemoveButton)) << "the first field starts selected";
        ASSERT_TRUE(test::selectTreeItem(page, fieldsPageAvailableTree, L"id"));
    });
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        EXPECT_TRUE(test::isEnabled(page, fieldsPageAddButton));
        press(page, fieldsPageAddButton);
        afterAdd = chosenLines(page);
        ASSERT_TRUE(test::selectTreeItem(page, fieldsPageAvailableTree, L"amount"));
        press(page, fieldsPageAddButton);
        afterAgain = chosenLines(page);
        selectChosen(page, 1);
    });
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        EXPECT_TRUE(test::isEnabled(page, fieldsPageUpButton));
        EXPECT_FALSE(test::isEnabled(page, fieldsPageDownButton)) << "the last field goes no lower";
        press(page, fieldsPageUpButton);
        afterUp = chosenLines(page);
        selectChosen(page, 1);
        press(page, fieldsPageRemoveButton);
        afterRemove = chosenLines(page);
        DialogDriver::click(sheet, wizardFinishButtonId);
    });
    EXPECT_EQ(run(), IDOK);
    EXPECT_EQ(driver.stepsRun(), 3u);
    const std::wstring id = column(L"orders.id").getDisplayName();
    EXPECT_THAT(shown, testing::ElementsAre(amount.getDisplayName()));
    EXPECT_THAT(afterAdd, testing::ElementsAre(amount.getDisplayName(), id));
    EXPECT_EQ(afterAgain, afterAdd) << "a chosen field is not added twice";
    EXPECT_THAT(afterUp, testing::ElementsAre(id, amount.getDisplayName()));
    EXPECT_THAT(afterRemove, testing::ElementsAre(id));
    EXPECT_THAT(chosenNames(), testing::ElementsAre(region.getName(), column(L"orders.id").getName()));
    ASSERT_EQ(choices->groups.size(), 1u);
}

// Dragged within the list a field moves before the one it is dropped on, and dropped on itself stays; dragged out
// of the list it goes; dragged in from the fields of the report it is added where it is dropped.
TEST_F(FieldsPage, DraggingMovesAddsAndRemovesFields)
{
    RDFieldDefinition& id = column(L"orders.id");
    RDFieldDefinition& amount = column(L"orders.amount");
    RDFieldDefinition& region = column(L"orders.region");
    chosen = {&id, &amount};
    Lines onItself, moved, added, removed;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        HWND tree = GetDlgItem(page, fieldsPageChosenTree);
        dragTo(page, fieldsPageChosenTree, chosenItem(page, 1), placeInPage(page, tree, chosenItem(page, 1)));
        onItself = chosenLines(page);
        dragTo(page, fieldsPageChosenTree, chosenItem(page, 1), placeInPage(page, tree, chosenItem(page, 0)));
        moved = chosenLines(page);
        ASSERT_TRUE(test::selectTreeItem(page, fieldsPageAvailableTree, L"region"));
        HWND available = GetDlgItem(page, fieldsPageAvailableTree);
        dragTo(page, fieldsPageAvailableTree, TreeView_GetSelection(available),
               placeInPage(page, tree, chosenItem(page, 1)));
        added = chosenLines(page);
        dragTo(page, fieldsPageChosenTree, chosenItem(page, 0), placeInPage(page, available, nullptr));
        removed = chosenLines(page);
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(), IDCANCEL);
    EXPECT_THAT(onItself, testing::ElementsAre(id.getDisplayName(), amount.getDisplayName()));
    EXPECT_THAT(moved, testing::ElementsAre(amount.getDisplayName(), id.getDisplayName()));
    EXPECT_THAT(added, testing::ElementsAre(amount.getDisplayName(), region.getDisplayName(), id.getDisplayName()));
    EXPECT_THAT(removed, testing::ElementsAre(region.getDisplayName(), id.getDisplayName()));
    // Cancel keeps what the page showed, as every way out of it does.
    EXPECT_THAT(chosenNames(), testing::ElementsAre(region.getName(), id.getName()));
}

// The cursor of a drag says what its drop does: a chosen field moves over its own list and goes anywhere else; a field
// of the report is added over the chosen list. The cursors are the server's own.
TEST_F(FieldsPage, DragCursorShowsWhatTheDropDoes)
{
    chosen = {&column(L"orders.id"), &column(L"orders.amount")};
    struct Step
    {
        int from;
        int over;
        const wchar_t* cursor;
    };
    const Step steps[] = {
        {fieldsPageChosenTree, fieldsPageChosenTree, L"MoveCursor"},
        {fieldsPageChosenTree, fieldsPageAvailableTree, L"DragRemoveCursor"},
        {fieldsPageAvailableTree, fieldsPageChosenTree, L"DragDropCursor"},
    };
    std::vector<HCURSOR> shown;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        ASSERT_TRUE(test::selectTreeItem(page, fieldsPageAvailableTree, L"region"));
        for (const Step& step : steps) {
            HWND from = GetDlgItem(page, step.from);
            HTREEITEM item = step.from == fieldsPageChosenTree ? chosenItem(page, 1) : TreeView_GetSelection(from);
            HWND over = GetDlgItem(page, step.over);
            SendMessageW(page, code(TreeMessage::beginDrag), static_cast<WPARAM>(step.from),
                         reinterpret_cast<LPARAM>(item));
            SendMessageW(page, WM_MOUSEMOVE, 0, placeInPage(page, over, TreeView_GetRoot(over)));
            shown.push_back(GetCursor());
            // The right button ends the drag without a drop.
            SendMessageW(page, WM_RBUTTONDOWN, 0, 0);
        }
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(), IDCANCEL);
    ASSERT_EQ(shown.size(), std::size(steps));
    for (std::size_t at = 0; at < shown.size(); ++at) {
        HCURSOR expected = LoadCursorW(resourceModule(), steps[at].cursor);
        ASSERT_NE(expected, nullptr) << "the server holds the cursor " << testing::PrintToString(steps[at].cursor);
        EXPECT_EQ(shown[at], expected) << "step " << at;
    }
}

// Next of a standard report without fields goes to the report style page, a labels report's to the next page; Back
// with one table skips the link page, and with two goes to it. Leaving without fields drops the groups.
TEST_F(FieldsPage, NextAndBackFollowTheFieldsAndTheTables)
{
    grouped = {&column(L"orders.region")};
    LRESULT nextWithout = 0, nextWith = 0, backOneTable = 0;
    std::size_t groupsAfterEmptyNext = 1;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        press(page, fieldsPageRemoveAllButton);
        nextWithout = destinationOf(page, PSN_WIZNEXT);
        groupsAfterEmptyNext = choices->groups.size();
        ASSERT_TRUE(test::selectTreeItem(page, fieldsPageAvailableTree, L"id"));
        press(page, fieldsPageAddButton);
        nextWith = destinationOf(page, PSN_WIZNEXT);
        backOneTable = destinationOf(page, PSN_WIZBACK);
        PropSheet_PressButton(sheet, PSBTN_BACK);
    });
    driver.then([&](HWND sheet) {
        EXPECT_EQ(currentIndex(sheet), 0) << "past the link page";
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(), IDCANCEL);
    EXPECT_EQ(nextWithout, wizardReportStylePageTemplate);
    EXPECT_EQ(groupsAfterEmptyNext, 0u);
    EXPECT_EQ(nextWith, 0);
    EXPECT_EQ(backOneTable, dataSourceWizardTemplate);

    LRESULT labelsNext = -1;
    driver.then([&](HWND sheet) {
        labelsNext = destinationOf(currentPage(sheet), PSN_WIZNEXT);
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(WizardKind::mailingLabels), IDCANCEL);
    EXPECT_EQ(labelsNext, 0) << "labels go on to their page";

    test::addSqliteTable(report.definition(), data, L"lines");
    LRESULT backTwoTables = -1;
    driver.then([&](HWND sheet) {
        backTwoTables = destinationOf(currentPage(sheet), PSN_WIZBACK);
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(), IDCANCEL);
    EXPECT_EQ(backTwoTables, 0);
}

} // namespace
} // namespace zentyr::ui
