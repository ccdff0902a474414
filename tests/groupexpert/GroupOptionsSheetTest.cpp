// The group options sheet, driven by control id: Insert Group through the designer's dialog registry as one undoable
// step, the Specified Order and Others pages that come and go with the order and the named groups, the intervals of
// Boolean and date fields, and the group's name from a field.
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/commands/CommandHistory.h"
#include "tests/groupexpert/GroupDialogSteps.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "formula/FormulaKind.h"
#include "ui/group-expert/GroupExpertFolder.h"
#include "ui/group-expert/GroupExpertIds.h"
#include "ui/group-expert/VDefineNamedGroupDialog.h"
#include "ui/group-expert/VGroupOptionsSheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <commctrl.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using Lines = std::vector<std::wstring>;

// Tab order is page order, and the tests turn pages by these places: Common 0, Options 1, then,
// while they exist, Specified Order 2 and Others 3.
Lines tabTexts(HWND sheet)
{
    return test::tabCaptions(PropSheet_GetTabControl(sheet));
}

// TabCtrl_GetCurSel gives -1 when no tab is selected; that, or a place past the last caption,
// gives an empty string instead of a read outside the vector.
std::wstring currentTab(HWND sheet)
{
    const int at = TabCtrl_GetCurSel(PropSheet_GetTabControl(sheet));
    const Lines texts = tabTexts(sheet);
    return at >= 0 && at < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(at)] : std::wstring();
}

// A property sheet normally creates a page's window when the page is first shown, and until then
// the handle is null. A test that reads a page by index therefore turns to it first, unless the
// sheet opens on it.
HWND pageOf(HWND sheet, int index)
{
    return PropSheet_IndexToHwnd(sheet, index);
}

// CB_SETCURSEL, CheckDlgButton and CheckRadioButton change a control without the WM_COMMAND that a
// user's action would send to the page. Calling this afterwards lets the page react. SendMessageW
// returns when the page has handled it, so the result can be read on the next line.
void notify(HWND page, int id, int code)
{
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

// The whole text has to match an entry. With no match nothing is selected, the page is not told,
// and the result is false, which is why the callers check it.
bool choose(HWND page, int id, const std::wstring& text)
{
    return test::chooseText(page, id, {text});
}

// With no entry chosen CB_GETCURSEL gives CB_ERR, which is negative, and the buffer stays empty.
// CB_GETLBTEXT takes no length, so an entry has to fit into 256 characters with its terminator.
std::wstring chosenText(HWND page, int id)
{
    const auto at = SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0);
    wchar_t shown[256]{};
    if (at >= 0)
        SendDlgItemMessageW(page, id, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(shown));
    return shown;
}

// IsWindowVisible also looks at the parents, so a control of a page that is not showing counts as
// hidden, and so does an id that the page does not have. A false result says something about the
// control itself just while its page is the current one.
bool isVisible(HWND page, int id)
{
    return IsWindowVisible(GetDlgItem(page, id)) != FALSE;
}

// Each test first queues its steps on the driver and then opens a sheet through insertGroup,
// change or one of the run functions. The call returns when the sheet has closed, so whatever a
// step reads from a control is kept in a local variable and checked afterwards.
struct GroupSheet : testing::Test
{
    GroupSheet() { installGroupExpertFolder(true); }
    ~GroupSheet() override { installGroupExpertFolder(false); }

    // Goes through the dialog registry and works on the report's document, so the group and its
    // undo step can be checked. The driver is started before the dialog opens, because the call
    // does not return until the dialog is closed.
    Status insertGroup()
    {
        DesignerDialogRequest request(*report.document, nullptr);
        driver.startOnNextDialog();
        return openDesignerDialog(DialogId::insertGroup, request);
    }

    /// The sheet over options of its own, as Change Group Options shows it.
    Status change(RDGroupOptions& options)
    {
        // The sheet writes these two settings here and they are dropped on return, so a test that
        // checks Keep Group Together or the repeated header has to go through insertGroup.
        bool repeat = false, keep = false;
        driver.startOnNextDialog();
        return runInsertGroupSheet(nullptr, options, report.definition(), repeat, keep, false);
    }

    // Looks the group up in the report at each call. The index counts from 0 and the group has to
    // exist, so the tests check the number of groups first.
    const RDGroupOptions& groupOptions(std::size_t index = 0) const
    {
        return report->getGroupAreaPair(static_cast<std::uint16_t>(index))->getGroupOptions();
    }

    ScriptedUser user;
    test::TestReport report;
    // These three are initialised through report, and members are initialised in the order of
    // their declaration, so they have to stay below it.
    RDDatabaseFieldDefinition& customer = report.column(L"Orders.Customer");
    RDDatabaseFieldDefinition& date = report.column(L"Orders.Date");
    RDDatabaseFieldDefinition& amount = report.column(L"Orders.Amount");
    DialogDriver driver;
};

// Insert Group: the field and order chosen, Keep Group Together set, one "Insert Group" step that undoes to the saved
// records and redoes to the same group.
TEST_F(GroupSheet, InsertGroupIsOneStepOfTheChosenFieldOrderAndSettingThatUndoesToTheRecordsBefore)
{
    report.placeField(report.detail(), customer);
    // Taken after the field is placed, so that undoing the one Insert Group step has to lead back
    // to exactly these bytes.
    const std::vector<std::byte> before = report.records();
    Lines tabs, sorts;
    bool chosen = false;
    driver.then([&](HWND sheet) {
        tabs = tabTexts(sheet);
        HWND common = pageOf(sheet, 0);
        sorts = DialogDriver::entries(common, groupCommonSortList);
        chosen = choose(common, groupCommonFieldCombo, customer.getDisplayName());
        // Place 1 of the list is "in descending order.", as the list checked below shows. The
        // message changes the list silently, so the page is told on the next line.
        SendDlgItemMessageW(common, groupCommonSortList, CB_SETCURSEL, 1, 0);
        notify(common, groupCommonSortList, CBN_SELCHANGE);
        // Turning the page here makes Options the current page for the next step, which asks the
        // sheet for the current page and not for an index.
        PropSheet_SetCurSel(sheet, nullptr, 1);
    });
    driver.then([](HWND sheet) {
        HWND options = PropSheet_GetCurrentPageHwnd(sheet);
        // The page gets no click notification for this box, so the setting has to be taken from
        // the state of the box when OK is pressed.
        CheckDlgButton(options, groupNameKeepTogetherCheck, BST_CHECKED);
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_OK(insertGroup());
    // Checks inside a step count for nothing if the step never ran; the number of steps run shows
    // that both did.
    EXPECT_EQ(driver.stepsRun(), 2u);
    EXPECT_THAT(tabs, testing::ElementsAre(L"Common", L"Options"));
    EXPECT_THAT(sorts, testing::ElementsAre(L"in ascending order.", L"in descending order.", L"in specified order.",
                                            L"in original order."));
    EXPECT_TRUE(chosen);
    // An assertion and not an expectation, because the lines below read group 0.
    ASSERT_EQ(report->getGroupCount(), 1);
    // Compares addresses: the group has to refer to the report's own field object and not to a
    // copy of it.
    EXPECT_EQ(groupOptions().getConditionField(), &customer);
    EXPECT_EQ(groupOptions().getSortDirection(), SortDirection::descending);
    EXPECT_TRUE(report->getGroupAreaPair(0)->getKeepGroupTogether());
    // The test leaves this setting alone, so it would show if the two check boxes were mixed up.
    EXPECT_FALSE(report->getGroupAreaPair(0)->getRepeatGroupHeader());
    EXPECT_EQ(report.document->history().getUndoNames(), Lines{L"Insert Group"});
    // Kept before the undo, so that the redo can be compared with it byte for byte.
    const std::vector<std::byte> after = report.records();

    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(report->getGroupCount(), 0);
    EXPECT_EQ(report.records(), before);
    ASSERT_OK(report.document->history().redo());
    EXPECT_EQ(report.records(), after);
}

TEST_F(GroupSheet, CancelInsertsNothing)
{
    const std::vector<std::byte> before = report.records();
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    // Through the registry a cancelled sheet is reported as ok, whereas change() returns
    // userCancelled from the sheet itself. The status does not tell whether a group was inserted,
    // so the count, the history and the records are checked.
    EXPECT_EQ(insertGroup(), Status::ok);
    EXPECT_EQ(report->getGroupCount(), 0);
    EXPECT_TRUE(report.document->history().getUndoNames().empty());
    EXPECT_EQ(report.records(), before);
}

// The specified order brings its page, active, and takes the name's customisation away; the first named group brings
// Others and deleting the last takes it away; going back to ascending takes both pages away.
TEST_F(GroupSheet, TheSpecifiedOrderAndOthersPagesComeAndGoWithTheOrderAndTheNamedGroups)
{
    RDGroupOptions options(&customer);
    options.setCustomGroupNameKind(CustomGroupNameKind::none);
    Lines afterSpecified, afterFirst, afterDelete, afterAscending;
    std::wstring active;
    // Both start as the opposite of what is expected, so a step that did not run cannot make the
    // checks below pass.
    bool customiseEnabled = true, customiseChecked = true;
    driver.then([&](HWND sheet) {
        PropSheet_SetCurSel(sheet, nullptr, 1);
        // Ticks the box so that there is something for the specified order to clear. Showing the
        // Options page here also creates its window, which the next step reads while another page
        // is in front.
        CheckDlgButton(PropSheet_GetCurrentPageHwnd(sheet), groupNameCustomizeCheck, BST_CHECKED);
        PropSheet_SetCurSel(sheet, nullptr, 0);
    });
    driver.then([&](HWND sheet) {
        HWND common = pageOf(sheet, 0);
        EXPECT_TRUE(choose(common, groupCommonSortList, L"in specified order."));
        // Read straight after the choice: the page has handled the notification by then, so the
        // new tab has to be there already.
        afterSpecified = tabTexts(sheet);
        active = currentTab(sheet);
        HWND name = pageOf(sheet, 1);
        customiseEnabled = IsWindowEnabled(GetDlgItem(name, groupNameCustomizeCheck)) != FALSE;
        customiseChecked = IsDlgButtonChecked(name, groupNameCustomizeCheck) == BST_CHECKED;
        // The current page is now Specified Order, since choosing the order brought it to the
        // front; no page is turned before typing.
        test::typeNamedGroup(PropSheet_GetCurrentPageHwnd(sheet), L"Ann Lee");
    });
    driver.then([&](HWND sheet) {
        afterFirst = tabTexts(sheet);
        HWND specified = PropSheet_GetCurrentPageHwnd(sheet);
        // Delete needs a selected row, and typing the name is not relied on to select one.
        SendDlgItemMessageW(specified, groupSpecifiedList, LB_SETCURSEL, 0, 0);
        DialogDriver::click(specified, groupSpecifiedDeleteButton);
    });
    driver.then([&](HWND sheet) {
        afterDelete = tabTexts(sheet);
        PropSheet_SetCurSel(sheet, nullptr, 0);
    });
    driver.then([&](HWND sheet) {
        EXPECT_TRUE(choose(pageOf(sheet, 0), groupCommonSortList, L"in ascending order."));
        afterAscending = tabTexts(sheet);
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(change(options), Status::userCancelled);
    EXPECT_EQ(driver.stepsRun(), 5u);
    EXPECT_THAT(afterSpecified, testing::ElementsAre(L"Common", L"Options", L"Specified Order"));
    EXPECT_EQ(active, L"Specified Order");
    EXPECT_FALSE(customiseEnabled);
    EXPECT_FALSE(customiseChecked);
    EXPECT_THAT(afterFirst, testing::ElementsAre(L"Common", L"Options", L"Specified Order", L"Others"));
    EXPECT_THAT(afterDelete, testing::ElementsAre(L"Common", L"Options", L"Specified Order"));
    EXPECT_THAT(afterAscending, testing::ElementsAre(L"Common", L"Options"));
}

// Named groups typed into the Specified Order page: a name typed twice is listed once, a value with a double quote is
// compared between single quotes, and Others keeps the rest under the name typed there.
TEST_F(GroupSheet, TypedValuesBecomeNamedGroupsWithTheirConditionsAndOthersKeepsTheRestUnderItsName)
{
    RDGroupOptions options(&customer);
    Lines listed;
    driver.then(
        [&](HWND sheet) { EXPECT_TRUE(choose(pageOf(sheet, 0), groupCommonSortList, L"in specified order.")); });
    driver.then([&](HWND sheet) { test::typeNamedGroup(PropSheet_GetCurrentPageHwnd(sheet), L"Ann Lee"); });
    driver.then([&](HWND sheet) { test::typeNamedGroup(PropSheet_GetCurrentPageHwnd(sheet), L"Bo \"B\" Ek"); });
    driver.then([&](HWND sheet) { test::typeNamedGroup(PropSheet_GetCurrentPageHwnd(sheet), L"Ann Lee"); });
    driver.then([&](HWND sheet) {
        listed = DialogDriver::lines(PropSheet_GetCurrentPageHwnd(sheet), groupSpecifiedList);
        // Place 3 is Others, which exists because named groups have been typed by now. With none,
        // the tabs would end at place 2.
        PropSheet_SetCurSel(sheet, nullptr, 3);
    });
    driver.then([&](HWND sheet) {
        HWND others = PropSheet_GetCurrentPageHwnd(sheet);
        SetDlgItemTextW(others, groupOthersNameEdit, L"The rest");
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_OK(change(options));
    EXPECT_THAT(listed, testing::ElementsAre(L"Ann Lee", L"Bo \"B\" Ek"));
    EXPECT_EQ(options.getSortDirection(), SortDirection::specified);
    const RDValueRangeList* groups = options.getSpecifiedGroups();
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->ranges.size(), 2u);
    EXPECT_EQ(groups->ranges[0].groupName, L"Ann Lee");
    EXPECT_EQ(groups->ranges[0].conditionText, L"{Orders.Customer} = \"Ann Lee\"");
    EXPECT_EQ(groups->ranges[1].conditionText, L"{Orders.Customer} = 'Bo \"B\" Ek'");
    // The step on the Others page types a name and touches nothing else, so one group for the rest
    // is what the sheet stores unless told otherwise.
    EXPECT_EQ(groups->othersMode, OthersMode::oneGroup);
    EXPECT_EQ(options.getOthersName(), L"The rest");
}

// A typed value that holds both quotes stays one value: the quote that encloses it is doubled inside it, so that the
// value cannot end the text and add terms of its own to the group's condition.
TEST_F(GroupSheet, AValueWithBothQuotesStaysOneValueOfItsCondition)
{
    RDGroupOptions options(&customer);
    driver.then(
        [&](HWND sheet) { EXPECT_TRUE(choose(pageOf(sheet, 0), groupCommonSortList, L"in specified order.")); });
    // The text typed is x' or true or 'y" with two single quotes and one double quote, so neither
    // kind can enclose it as it stands.
    driver.then([&](HWND sheet) { test::typeNamedGroup(PropSheet_GetCurrentPageHwnd(sheet), L"x' or true or 'y\""); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    ASSERT_OK(change(options));
    const RDValueRangeList* groups = options.getSpecifiedGroups();
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->ranges.size(), 1u);
    // The double quote in the value makes single quotes the enclosing ones. The two single quotes
    // inside are then doubled, after x and before y, while the double quote stays single.
    EXPECT_EQ(groups->ranges[0].conditionText, L"{Orders.Customer} = 'x'' or true or ''y\"'");
    // Read back, the condition is one term on the field.
    RDValueRangeList readBack = *groups;
    DialogDriver named;
    std::size_t tabs = 0;
    named.then([&](HWND dialog) {
        tabs = static_cast<std::size_t>(TabCtrl_GetItemCount(GetDlgItem(dialog, namedGroupTabs)));
        DialogDriver::click(dialog, IDCANCEL);
    });
    // This dialog is not opened through the fixture, so its own driver has to be started by hand
    // before the call that runs it.
    named.startOnNextDialog();
    EXPECT_EQ(runDefineNamedGroupDialog(nullptr, report.definition(), customer, readBack, 0), Status::userCancelled);
    EXPECT_EQ(tabs, 2u) << "one term and <New>";
}

// A number typed as letters names no group; OK with the specified order and no named groups stores ascending.
TEST_F(GroupSheet, AValueOfAnotherTypeNamesNoGroupAndASpecifiedOrderWithoutGroupsIsAscending)
{
    // Starts descending, so that ascending at the end is seen to be stored by the sheet and is not
    // just the order that was there before.
    RDGroupOptions options(&amount, 0, SortDirection::descending);
    // The placeholder line shows that the list was really read: it disappears only if the step
    // puts the page's empty list in its place.
    Lines listed{L"-"};
    driver.then(
        [&](HWND sheet) { EXPECT_TRUE(choose(pageOf(sheet, 0), groupCommonSortList, L"in specified order.")); });
    driver.then([&](HWND sheet) { test::typeNamedGroup(PropSheet_GetCurrentPageHwnd(sheet), L"abc"); });
    driver.then([&](HWND sheet) {
        listed = DialogDriver::lines(PropSheet_GetCurrentPageHwnd(sheet), groupSpecifiedList);
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_OK(change(options));
    EXPECT_TRUE(listed.empty());
    // With no named group the specified order is not kept, and the earlier descending order does
    // not return either; the list of groups stays null.
    EXPECT_EQ(options.getSortDirection(), SortDirection::ascending);
    EXPECT_EQ(options.getSpecifiedGroups(), nullptr);
}

// A Boolean field: an interval other than a plain change switches to the original order, and any other order puts the
// plain change back. A date field starts weekly, and with the specified order daily.
TEST_F(GroupSheet, TheIntervalsOfBooleanAndDateFieldsFollowTheOrder)
{
    // A comparison gives a Boolean, so this formula is the field whose intervals include "on every
    // yes."
    RDFormulaFieldDefinition& large = report.addFormula(L"Large", L"{Orders.Amount} > 100");
    // The casts give the list one element type. The pointers are of a formula field and of
    // database fields, and a braced list in a range-based for needs a single type.
    for (RDFieldDefinition* shown : {static_cast<RDFieldDefinition*>(&large), static_cast<RDFieldDefinition*>(&date),
                                     static_cast<RDFieldDefinition*>(&customer)})
        report.placeField(report.detail(), *shown);
    RDGroupOptions options(&large);
    std::wstring afterEveryYes, intervalAfterAscending, dateInterval, specifiedDateInterval;
    bool intervalsShown = false, nameHidden = false;
    driver.then([&](HWND sheet) {
        HWND common = pageOf(sheet, 0);
        // Read while Common is in front, since on a page that is not showing both controls would
        // count as hidden.
        intervalsShown = isVisible(common, groupCommonIntervalList);
        nameHidden = !isVisible(common, groupCommonFieldName);
        // Interval and order are followed in both directions: "on every yes." has to turn the
        // order to original, and choosing ascending then has to turn the interval back to "on any
        // change."
        EXPECT_TRUE(choose(common, groupCommonIntervalList, L"on every yes."));
        afterEveryYes = chosenText(common, groupCommonSortList);
        EXPECT_TRUE(choose(common, groupCommonSortList, L"in ascending order."));
        intervalAfterAscending = chosenText(common, groupCommonIntervalList);
        EXPECT_TRUE(choose(common, groupCommonFieldCombo, date.getDisplayName()));
        dateInterval = chosenText(common, groupCommonIntervalList);
        EXPECT_TRUE(choose(common, groupCommonSortList, L"in specified order."));
        // The specified order has just brought its own page to the front, so the step turns back
        // to Common for the next one.
        PropSheet_SetCurSel(sheet, nullptr, 0);
    });
    driver.then([&](HWND sheet) {
        HWND common = pageOf(sheet, 0);
        // Choosing another field and then the date again makes the page set the date's starting
        // interval anew. The order is still specified this time, so it starts daily and not weekly
        // as above.
        EXPECT_TRUE(choose(common, groupCommonFieldCombo, customer.getDisplayName()));
        EXPECT_TRUE(choose(common, groupCommonFieldCombo, date.getDisplayName()));
        specifiedDateInterval = chosenText(common, groupCommonIntervalList);
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(change(options), Status::userCancelled);
    EXPECT_TRUE(intervalsShown);
    EXPECT_TRUE(nameHidden);
    EXPECT_EQ(afterEveryYes, L"in original order.");
    EXPECT_EQ(intervalAfterAscending, L"on any change.");
    EXPECT_EQ(dateInterval, L"for each week.");
    EXPECT_EQ(specifiedDateInterval, L"for each day.");
}

// The group's name from another field: its formula reads the field's value as text, and a cleared check box takes
// the name formula away again.
TEST_F(GroupSheet, TheNameFromAnExistingFieldIsAFormulaOfThatFieldAndClearingTheCheckDropsIt)
{
    report.placeField(report.detail(), amount);
    RDGroupOptions options(&customer);
    // Runs the sheet once over the same options, so the second call begins with the name formula
    // stored by the first. The steps capture by reference, which holds because change() runs them
    // all before this lambda returns.
    const auto nameFrom = [&](bool customise) {
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
        driver.then([&, customise](HWND sheet) {
            HWND page = PropSheet_GetCurrentPageHwnd(sheet);
            CheckDlgButton(page, groupNameCustomizeCheck, customise ? BST_CHECKED : BST_UNCHECKED);
            notify(page, groupNameCustomizeCheck, BN_CLICKED);
            // Checks the field radio and clears the others with ids from the field radio to the
            // formula radio. The page hears nothing of it until the notification on the next line.
            CheckRadioButton(page, groupNameFieldRadio, groupNameFormulaRadio, groupNameFieldRadio);
            notify(page, groupNameFieldRadio, BN_CLICKED);
            // With the box ticked and the field radio chosen, the field list is enabled and the
            // formula button is not. With the box cleared there is no field to choose, and the
            // step goes straight to OK.
            if (customise) {
                EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, groupNameFieldCombo)));
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, groupNameFormulaButton)));
                EXPECT_TRUE(choose(page, groupNameFieldCombo, amount.getDisplayName()));
            }
            DialogDriver::click(sheet, IDOK);
        });
        return change(options);
    };
    ASSERT_OK(nameFrom(true));
    EXPECT_EQ(options.getCustomGroupNameKind(), CustomGroupNameKind::field);
    ASSERT_TRUE(options.getGroupNameFormula());
    // The amount is a number and a group's name is text, so the formula converts the field and
    // does not just name it.
    EXPECT_EQ(options.getGroupNameFormula()->getText(), L"ToText ({Orders.Amount})");

    ASSERT_OK(nameFrom(false));
    EXPECT_EQ(options.getCustomGroupNameKind(), CustomGroupNameKind::none);
    EXPECT_EQ(options.getGroupNameFormula(), nullptr);
}

} // namespace
} // namespace zentyr::ui

namespace zentyr::ui {
namespace {

// The sheet's other two callers: the chart's sort order has no Options page, and a cross-tab's group offers three
// orders and, cancelled after its name formula was edited, keeps the formula that it had.
TEST_F(GroupSheet, TheChartSheetHasNoOptionsPageAndTheCrossTabSheetOffersThreeOrders)
{
    RDGroupOptions options(&customer);
    Lines chartTabs, crossTabTabs, crossTabSorts;
    driver.then([&](HWND sheet) {
        chartTabs = tabTexts(sheet);
        DialogDriver::click(sheet, IDOK);
    });
    // The chart and cross-tab sheets are opened directly and not through change(), so the driver
    // is started by hand before each of them.
    driver.startOnNextDialog();
    ASSERT_OK(runChartSortOrderSheet(nullptr, report.definition(), options));
    EXPECT_THAT(chartTabs, testing::ElementsAre(L"Common"));

    // The formula is added to the report's fields and the options are given a pointer to it, so
    // the last checks can tell whether the cancelled sheet put another object in its place.
    RDFormulaFieldDefinition& name =
        report.fields().addFormulaField(L"Group Name Formula", FormulaRole{.kind = FormulaKind::groupName});
    name.setText(L"\"Customer \" + {Orders.Customer}", FormulaSyntax::zentyrScript);
    options.setGroupNameFormula(&name);
    options.setCustomGroupNameKind(CustomGroupNameKind::formula);
    driver.then([&](HWND sheet) {
        crossTabTabs = tabTexts(sheet);
        crossTabSorts = DialogDriver::entries(pageOf(sheet, 0), groupCommonSortList);
        // Options has to be the current page in the next step, or its check box would count as
        // hidden whatever the sheet did with it.
        PropSheet_SetCurSel(sheet, nullptr, 1);
    });
    driver.then([&](HWND sheet) {
        HWND page = PropSheet_GetCurrentPageHwnd(sheet);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, groupNameKeepTogetherCheck)));
        DialogDriver::click(sheet, IDCANCEL);
    });
    driver.startOnNextDialog();
    EXPECT_EQ(runCrossTabGroupOptionsSheet(nullptr, report.definition(), options, true), Status::userCancelled);
    EXPECT_THAT(crossTabTabs, testing::ElementsAre(L"Common", L"Options"));
    EXPECT_THAT(crossTabSorts,
                testing::ElementsAre(L"in ascending order.", L"in descending order.", L"in specified order."));
    // The address shows that the options still refer to the same formula, and the text below that
    // the formula itself was not rewritten.
    EXPECT_EQ(options.getGroupNameFormula(), &name);
    EXPECT_EQ(name.getText(), L"\"Customer \" + {Orders.Customer}");
}

// New on the Specified Order page opens Define Named Group on a group named by the typed text; its OK lists the group.
TEST_F(GroupSheet, NewOpensDefineNamedGroupOnTheTypedNameAndItsOkListsTheGroup)
{
    // The order is specified from the start, so the sheet opens with its Specified Order page at
    // place 2; there is no named group yet and so no Others page.
    RDGroupOptions options(&customer, 0, SortDirection::specified);
    DialogDriver named;
    bool namedDone = false;
    Lines listed;
    std::wstring shownName;
    named.then([&](HWND dialog) {
        shownName = DialogDriver::text(dialog, namedGroupNameEdit);
        DialogDriver::click(dialog, IDOK);
        namedDone = true;
    });
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 2); });
    driver.then([&](HWND sheet) {
        HWND specified = PropSheet_GetCurrentPageHwnd(sheet);
        // The text is set without pressing Enter, so it does not become a group by itself; New has
        // to pick it up from the box.
        SetDlgItemTextW(specified, groupSpecifiedValueCombo, L"Everyone");
        // Started before the click, because this driver takes the next dialog that opens, and the
        // click is what opens it.
        named.startOnNextDialog();
        DialogDriver::click(specified, groupSpecifiedNewButton);
    });
    // The flag keeps this step from running before the inner dialog has been answered, while the
    // sheet is still enabled. It is set before that dialog has closed, so the step also waits for
    // the sheet to be enabled again, and by then the list can be read.
    driver.thenWhen([&](HWND sheet) { return namedDone && IsWindowEnabled(sheet) != FALSE; },
                    [&](HWND sheet) {
                        listed = DialogDriver::lines(PropSheet_GetCurrentPageHwnd(sheet), groupSpecifiedList);
                        DialogDriver::click(sheet, IDOK);
                    });
    ASSERT_OK(change(options));
    EXPECT_EQ(shownName, L"Everyone");
    EXPECT_THAT(listed, testing::ElementsAre(L"Everyone"));
    ASSERT_TRUE(options.getSpecifiedGroups());
    // No value was given in the dialog, so the condition compares the field with itself: for a
    // customer "Ann Lee" both sides are "Ann Lee", and the group does not single out one customer.
    EXPECT_EQ(options.getSpecifiedGroups()->ranges[0].conditionText, L"{Orders.Customer} = {Orders.Customer}");
}

} // namespace
} // namespace zentyr::ui
