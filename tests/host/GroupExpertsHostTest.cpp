// The group dialogs opened from a host's designer interface and driven by control id: a group made with Insert Group
// prints as the same group made from a script, its figures are those of the database, and its undo gives back the
// saved report from before.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/automation/OrdersTable.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/groupexpert/GroupDialogSteps.h"
#include "tests/host/DesignerHost.h"
#include "tests/host/PrintedWords.h"
#include "tests/ui/DialogDriver.h"
#include "ui/group-expert/GroupExpertIds.h"

#include <gmock/gmock.h>

#include <commctrl.h>

#include <algorithm>

namespace zentyr::test {
namespace {

// Drives the designer's group dialogs with scripted steps and holds each result against the same
// grouping made through the report's automation interface. A test places fields, saves the report,
// queues the dialog steps on a DialogDriver and only then makes the designer call that opens the
// dialog. Undo and redo are checked by comparing whole saves. A final undo takes the dialog's work
// away, because the script then builds its version on the same report. The first two tests compare
// the words of two PDFs, while the hierarchy test compares saves.
class GroupExpertsHost : public SavingDesignerTest
{
protected:
    // Ana has two orders, so one group holds more than one record. The four amounts differ and no
    // name contains a digit, so the figures found in the PDF can be matched with the amounts
    // alone.
    SqliteFixture data{
        "CREATE TABLE orders(id INTEGER, customer TEXT, amount DECIMAL(10,2));"
        "INSERT INTO orders VALUES (1, 'Ana', 120.5), (2, 'Bo', 80), (3, 'Ana', 40), (4, 'Cy', 215.25);"};
    TempFolder folder;

    /// The orders' customer and amount in the details.
    void placeOrders()
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so callers have to
        // ask HasFatalFailure before they go on.
        ASSERT_EQ(addFileTable(host.report(), data.path(), L"orders"), S_OK) << takeHostError();
        for (const auto& [name, left] : {std::pair{L"{orders.customer}", 0}, std::pair{L"{orders.amount}", 2400}}) {
            ComPtr<IFieldObject> field;
            ASSERT_EQ(details->AddFieldObject(Variant(name), left, 0, field.put()), S_OK) << takeHostError();
        }
    }

    /// The words of the report's PDF, sorted: the same words wherever the reader finds them.
    std::vector<std::string> printedWords(const wchar_t* name)
    {
        // The `test::` is needed: without it the name would find this member, which hides the free
        // function and takes other arguments.
        std::vector<std::string> words = test::printedWords(host.report(), folder.file(name));
        std::ranges::sort(words);
        return words;
    }
};

TEST_F(GroupExpertsHost, AGroupInsertedInTheSheetPrintsAsTheSameGroupFromAScriptAndUndoesToTheSaveBefore)
{
    placeOrders();
    if (HasFatalFailure())
        return;
    // Taken after the fields are placed, so the undo has to remove the group and leave the fields.
    const SavedStreams before = host.save();
    DialogDriver driver;
    bool chosen = false;
    driver.then([&](HWND sheet) {
        // PropSheet_IndexToHwnd gives null for a page whose window has not been created, so this
        // step relies on page 0 existing by the time it runs.
        HWND common = PropSheet_IndexToHwnd(sheet, 0);
        chosen = chooseText(common, groupCommonFieldCombo, {L"orders.customer"});
        // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would
        // cause is sent by hand. Without it the page would not hear of the new order. Index 1 has
        // to agree with the ztDescendingOrder that the script passes.
        SendDlgItemMessageW(common, groupCommonSortList, CB_SETCURSEL, 1, 0);
        SendMessageW(common, WM_COMMAND, MAKEWPARAM(groupCommonSortList, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(common, groupCommonSortList)));
        DialogDriver::click(sheet, IDOK);
    });
    // Has to come before insertGroup, which opens the sheet and comes back once the step has
    // closed it.
    driver.startOnNextDialog();
    ASSERT_EQ(designer->insertGroup(), S_OK) << takeHostError();
    EXPECT_EQ(driver.stepsRun(), 1u);
    EXPECT_TRUE(chosen);
    EXPECT_THAT(undoNames(*designer), testing::ElementsAre(L"Insert Group"));
    const SavedStreams inserted = host.save();
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(host.save(), before);
    ASSERT_EQ(designer->performRedo(), S_OK);
    EXPECT_EQ(host.save(), inserted);
    const std::vector<std::string> fromSheet = printedWords(L"sheet.pdf");
    // The redo above left the group in place for printing. It is undone again so that the script
    // adds its group to an ungrouped report and not beside the first one.
    ASSERT_EQ(designer->performUndo(), S_OK);

    // The same group from a script: the group, and its name in its header.
    ComPtr<IDatabaseFieldDefinition> customer;
    ASSERT_EQ(findOrdersField(host.report(), L"customer", customer.put()), S_OK) << takeHostError();
    ASSERT_EQ(host.report().AddGroup(0, customer.get(), ztGCAnyValue, ztDescendingOrder), S_OK) << takeHostError();
    ComPtr<IFieldObject> name;
    // GH1 is the header of the group just added, so this has to follow AddGroup.
    ASSERT_EQ(host.section(L"GH1")->AddFieldObject(Variant(L"GroupName ({orders.customer})"), 0, 0, name.put()), S_OK)
        << takeHostError();
    const std::vector<std::string> fromScript = printedWords(L"script.pdf");
    EXPECT_EQ(fromSheet, fromScript);
    // Each amount once in the details: the database's figures.
    EXPECT_EQ(figuresOf(fromSheet), data.numbers("SELECT amount FROM orders ORDER BY amount"));
}

/// A two-row array of strings: the groups' names, then their conditions.
Variant specifiedGroups(const std::vector<std::pair<std::wstring, std::wstring>>& groups)
{
    // Each bound is a count and then a lower bound: two rows and one column for each group, both
    // counted from 0. The index pairs below follow the same order, row first, so for the second
    // group {0, 1} is its name and {1, 1} its condition.
    SAFEARRAYBOUND bounds[] = {{2, 0}, {static_cast<ULONG>(groups.size()), 0}};
    SAFEARRAY* array = SafeArrayCreate(VT_BSTR, 2, bounds);
    for (LONG column = 0; column < static_cast<LONG>(groups.size()); ++column) {
        const auto& [name, condition] = groups[static_cast<std::size_t>(column)];
        LONG nameAt[] = {0, column};
        LONG conditionAt[] = {1, column};
        // SafeArrayPutElement stores its own copy of a BSTR, so the temporary Bstr may be freed at
        // the end of the statement.
        SafeArrayPutElement(array, nameAt, Bstr(name).get());
        SafeArrayPutElement(array, conditionAt, Bstr(condition).get());
    }
    Variant value;
    VARIANT* raw = value.put();
    // The array is handed over to the variant and so is not destroyed here. The type has to name
    // both the array and its BSTR elements for a receiver to read it.
    V_VT(raw) = VT_ARRAY | VT_BSTR;
    V_ARRAY(raw) = array;
    return value;
}

// A group of two named groups made in the Group Expert and its options sheet prints as the same group from a script;
// its figures are the database's, and its one step undoes to the save before.
TEST_F(GroupExpertsHost, NamedGroupsMadeInTheGroupExpertPrintAsTheSameGroupsFromAScript)
{
    placeOrders();
    if (HasFatalFailure())
        return;
    const SavedStreams before = host.save();
    DialogDriver expert;
    // The options sheet opens on top of the expert, so each window has a driver of its own, and
    // the expert's step starts the sheet's.
    DialogDriver sheet;
    bool added = false, sheetDone = false;
    sheet.then([](HWND window) {
        HWND common = PropSheet_IndexToHwnd(window, 0);
        SendDlgItemMessageW(common, groupCommonSortList, CB_SETCURSEL, 2, 0);
        SendMessageW(common, WM_COMMAND, MAKEWPARAM(groupCommonSortList, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(common, groupCommonSortList)));
    });
    // Works on whichever page is current, not on page 0, so it relies on the page for named groups
    // being the current one after the specified order was chosen.
    sheet.then([](HWND window) { typeNamedGroup(PropSheet_GetCurrentPageHwnd(window), L"Ana"); });
    sheet.then([](HWND window) { typeNamedGroup(PropSheet_GetCurrentPageHwnd(window), L"Bo"); });
    sheet.then([&](HWND window) {
        DialogDriver::click(window, IDOK);
        sheetDone = true;
    });
    expert.then([&](HWND dialog) {
        // The controls sit on a child dialog inside the expert, not on the expert itself, so the
        // page is found by the dialog window class.
        HWND page = FindWindowExW(dialog, nullptr, L"#32770", nullptr);
        added = selectTreeItem(page, groupPageAvailableTree, L"orders.customer") ||
                selectTreeItem(page, groupPageAvailableTree, L"customer");
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(groupPageAddButton, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, groupPageAddButton)));
        HWND tree = GetDlgItem(page, groupPageGroupTree);
        // The options button works on the selected group, so the group just added, the tree's
        // first root, is selected before the click.
        TreeView_SelectItem(tree, TreeView_GetRoot(tree));
        sheet.startOnNextDialog();
        DialogDriver::click(page, groupPageOptionsButton);
    });
    // The expert is disabled while the sheet is open over it. Its OK therefore waits both for the
    // sheet's last step and for the expert to be enabled again.
    expert.thenWhen([&](HWND dialog) { return sheetDone && IsWindowEnabled(dialog) != FALSE; },
                    [](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    expert.startOnNextDialog();
    ASSERT_EQ(designer->changeGroupExpert(0), S_OK) << takeHostError();
    EXPECT_TRUE(added);
    // The sort order, Ana, Bo and OK.
    EXPECT_EQ(sheet.stepsRun(), 4u);
    EXPECT_THAT(undoNames(*designer), testing::ElementsAre(L"Change groups"));
    const SavedStreams grouped = host.save();
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(host.save(), before);
    ASSERT_EQ(designer->performRedo(), S_OK);
    EXPECT_EQ(host.save(), grouped);
    const std::vector<std::string> fromExpert = printedWords(L"expert.pdf");
    ASSERT_EQ(designer->performUndo(), S_OK);

    ComPtr<IDatabaseFieldDefinition> customer;
    ASSERT_EQ(findOrdersField(host.report(), L"customer", customer.put()), S_OK) << takeHostError();
    // The group starts in ascending order. Its area is switched to the specified order below and
    // then given the named groups.
    ASSERT_EQ(host.report().AddGroup(0, customer.get(), ztGCAnyValue, ztAscendingOrder), S_OK) << takeHostError();
    ComPtr<IAreas> areas;
    ComPtr<IArea> area;
    ASSERT_EQ(host.report().get_Areas(areas.put()), S_OK);
    ASSERT_EQ(areas->get_Item(Variant(L"GH1"), area.put()), S_OK);
    ASSERT_EQ(area->put_SortDirection(ztSpecifiedOrder), S_OK) << takeHostError();
    ASSERT_EQ(area->put_SpecifiedGroups(
                  specifiedGroups({{L"Ana", L"{orders.customer} = \"Ana\""}, {L"Bo", L"{orders.customer} = \"Bo\""}})),
              S_OK)
        << takeHostError();
    ComPtr<IFieldObject> name;
    ASSERT_EQ(host.section(L"GH1")->AddFieldObject(Variant(L"GroupName ({orders.customer})"), 0, 0, name.put()), S_OK)
        << takeHostError();
    const std::vector<std::string> fromScript = printedWords(L"named-script.pdf");
    EXPECT_EQ(fromExpert, fromScript);
    // Cy meets neither condition, so that order falls into the group printed as "Others", and its
    // 215.25 still counts among the figures below.
    EXPECT_THAT(fromExpert, testing::Contains("Others"));
    EXPECT_EQ(figuresOf(fromExpert), data.numbers("SELECT amount FROM orders ORDER BY amount"));
}

// A hierarchy set in Hierarchical Group Options saves as the same hierarchy set from a script, so that both print
// alike; its figures are the database's, and its one step undoes to the save before.
TEST_F(GroupExpertsHost, AHierarchySetInItsDialogPrintsAsTheSameHierarchyFromAScript)
{
    // Ada has no boss and is the root, Ben and Cai are under her, and Dee is under Ben, which
    // makes three levels.
    SqliteFixture staff{"CREATE TABLE staff(id INTEGER, boss INTEGER, name TEXT, pay DECIMAL(10,2));"
                        "INSERT INTO staff VALUES (1, NULL, 'Ada', 900), (2, 1, 'Ben', 510.5), (3, 1, 'Cai', 480),"
                        " (4, 2, 'Dee', 300.25);",
                        L"staff.db"};
    ASSERT_EQ(addFileTable(host.report(), staff.path(), L"staff"), S_OK) << takeHostError();
    for (const auto& [name, left] : {std::pair{L"{staff.name}", 0}, std::pair{L"{staff.pay}", 2400}}) {
        ComPtr<IFieldObject> field;
        ASSERT_EQ(details->AddFieldObject(Variant(name), left, 0, field.put()), S_OK) << takeHostError();
    }
    ComPtr<IDatabaseFieldDefinition> id;
    ASSERT_EQ(findOrdersField(host.report(), L"id", id.put()), S_OK) << takeHostError();
    // The dialog sets a hierarchy on a group that already exists, so the group is part of the save
    // that undo returns to. No name is placed in its header, so the ids do not add to the printed
    // figures.
    ASSERT_EQ(host.report().AddGroup(0, id.get(), ztGCAnyValue, ztAscendingOrder), S_OK) << takeHostError();
    ComPtr<IDatabaseFieldDefinition> boss;
    ASSERT_EQ(findOrdersField(host.report(), L"boss", boss.put()), S_OK) << takeHostError();
    ComPtr<IFieldObject> bossShown;
    ASSERT_EQ(details->AddFieldObject(Variant(L"{staff.boss}"), 4800, 0, bossShown.put()), S_OK) << takeHostError();
    const SavedStreams before = host.save();

    DialogDriver driver;
    bool chosen = false;
    driver.then([&](HWND dialog) {
        // CheckDlgButton changes the box without notifying the dialog, so the click is sent
        // separately.
        CheckDlgButton(dialog, hierarchySortCheck, BST_CHECKED);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(hierarchySortCheck, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, hierarchySortCheck)));
        chosen = chooseText(dialog, hierarchyParentCombo, {L"staff.boss", L"boss"});
        DialogDriver::setText(dialog, hierarchyIndentEdit, L"0.5");
        DialogDriver::click(dialog, IDOK);
    });
    driver.startOnNextDialog();
    ASSERT_EQ(designer->changeReportHierarchicalOptions(0), S_OK) << takeHostError();
    EXPECT_EQ(driver.stepsRun(), 1u);
    EXPECT_TRUE(chosen);
    EXPECT_THAT(undoNames(*designer), testing::ElementsAre(L"Change groups"));
    const SavedStreams hierarchical = host.save();
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(host.save(), before);
    ASSERT_EQ(designer->performRedo(), S_OK);
    EXPECT_EQ(host.save(), hierarchical);
    ASSERT_EQ(designer->performUndo(), S_OK);

    ComPtr<IAreas> areas;
    ComPtr<IArea> area;
    ASSERT_EQ(host.report().get_Areas(areas.put()), S_OK);
    ASSERT_EQ(areas->get_Item(Variant(L"GH1"), area.put()), S_OK);
    ASSERT_EQ(area->put_EnableHierarchicalGroupSorting(VARIANT_TRUE), S_OK) << takeHostError();
    ASSERT_EQ(area->SetInstanceIDField(Variant(L"{staff.id}")), S_OK) << takeHostError();
    ASSERT_EQ(area->SetParentIDField(Variant(L"{staff.boss}")), S_OK) << takeHostError();
    // Has to equal the 0.5 typed in the dialog: 0.5 × 1440 = 720. Any other value would make the
    // saves differ.
    ASSERT_EQ(area->put_GroupIndent(720), S_OK) << takeHostError();
    // Equal saves stand in for a second PDF, so only the script's report is printed.
    EXPECT_EQ(host.save(), hierarchical) << "the saved reports are equal";
    const std::vector<std::string> fromScript = printedWords(L"hierarchy-script.pdf");
    // The pay of each, and each boss's number once an employee has one.
    std::vector<double> figures =
        staff.numbers("SELECT pay FROM staff UNION ALL SELECT boss FROM staff WHERE boss IS NOT NULL");
    // Gives 1, 1, 2, 300.25, 480, 510.5, 900. UNION ALL keeps both 1s, as Ben and Cai each print
    // their boss's number, and Ada's null is left out because it prints no figure.
    std::ranges::sort(figures);
    EXPECT_EQ(figuresOf(fromScript), figures);
}

} // namespace
} // namespace zentyr::test
