// The Record Sort Expert, driven by control id through the designer's dialog registry: the groups that stand first
// and cannot be touched, the fields that cannot be added twice, the order and directions that OK gives the report as
// one "Sort Records" step, and its undo, which gives the saved records back.
#include "designer/commands/report/ReportOptionCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "framework/ResourceStrings.h"
#include "document/RDReportDocument.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDSortField.h"
#include "support/commands/CommandHistory.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/controls/tree/DragSourceTreeCtrl.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/designer-dialogs/DesignerDialogIds.h"
#include "ui/designer-dialogs/DesignerDialogsFolder.h"
#include "ui/designer-dialogs/VRecordSortExpertDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <commctrl.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::isEnabled;
using test::press;
using testing::ElementsAre;
using Lines = std::vector<std::wstring>;
using test::itemText;
using test::selectTreeItem;

/// The lines of the sort list, in order.
Lines sortLines(HWND dialog)
{
    HWND tree = GetDlgItem(dialog, recordSortSortTree);
    Lines lines;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item))
        lines.push_back(itemText(tree, item));
    return lines;
}

void selectLine(HWND dialog, int position)
{
    HWND tree = GetDlgItem(dialog, recordSortSortTree);
    HTREEITEM item = TreeView_GetRoot(tree);
    for (int at = 0; item && at < position; ++at)
        item = TreeView_GetNextSibling(tree, item);
    TreeView_SelectItem(tree, item);
}

/// The middle of a line of the sort list, on the screen.
POINT middleOfLine(HWND dialog, int position)
{
    HWND tree = GetDlgItem(dialog, recordSortSortTree);
    HTREEITEM item = TreeView_GetRoot(tree);
    for (int at = 0; item && at < position; ++at)
        item = TreeView_GetNextSibling(tree, item);
    RECT line{};
    TreeView_GetItemRect(tree, item, &line, TRUE);
    POINT middle{(line.left + line.right) / 2, (line.top + line.bottom) / 2};
    ClientToScreen(tree, &middle);
    return middle;
}

/// Drags the available field of that text onto the sort list at the screen point and lets it go there, as the tree
/// of available fields hands it over.
void dropField(const VRecordSortExpertDialog& expert, const std::wstring& field, POINT screen)
{
    HWND dialog = expert.handle();
    ASSERT_TRUE(selectTreeItem(dialog, recordSortAvailableTree, field));
    const DragSourceTreeCtrl& available = expert.availableTree();
    std::vector<DragSourceItem*> items{
        reinterpret_cast<DragSourceItem*>(available.getItemData(available.getSelectedItem()))};
    HWND list = GetDlgItem(dialog, recordSortSortTree);
    ASSERT_TRUE(SendMessageW(list, dragQueryDrop, 0, reinterpret_cast<LPARAM>(&screen)));
    SendMessageW(list, dragDropItems, 0, reinterpret_cast<LPARAM>(&items));
}

/// Drags a line of the sort list and lets it go at the screen point.
void dragLine(HWND dialog, int position, POINT screen)
{
    HWND tree = GetDlgItem(dialog, recordSortSortTree);
    HTREEITEM item = TreeView_GetRoot(tree);
    for (int at = 0; item && at < position; ++at)
        item = TreeView_GetNextSibling(tree, item);
    SendMessageW(dialog, code(TreeMessage::beginDrag), recordSortSortTree, reinterpret_cast<LPARAM>(item));
    POINT client = screen;
    ScreenToClient(dialog, &client);
    SendMessageW(dialog, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
}

/// Sales whose ids, amounts and amounts the other way give three different orders.
constexpr char salesTable[] = "CREATE TABLE sales(id INTEGER, amount NUMERIC(10,2));"
                              "INSERT INTO sales VALUES (1, 12.5), (2, 30.75), (3, 7.25), (4, 19), (5, 8.5);";

struct RecordSort : testing::Test
{
    RecordSort() { installDesignerDialogsFolder(true); }
    ~RecordSort() override { installDesignerDialogsFolder(false); }

    Status open()
    {
        DesignerDialogRequest request(*report.document, nullptr);
        driver.startOnNextDialog();
        return openDesignerDialog(DialogId::recordSortExpert, request);
    }

    /// The report's record sort fields as names and directions.
    Lines sorted() const
    {
        Lines lines;
        for (const auto& sortField : report->recordSortFields())
            lines.push_back((sortField->getDirection() == SortDirection::descending ? L"D " : L"A ") +
                            sortField->getField()->getDisplayName());
        return lines;
    }

    /// The report reads the table of sales alone and prints each amount in its details; the amount's field.
    RDDatabaseFieldDefinition& printAmounts(const test::SqliteFixture& data)
    {
        report->setFieldDatabase(nullptr);
        test::addSqliteTable(report.definition(), data, L"sales");
        RDDatabaseFieldDefinition& amount = report.column(L"sales.amount");
        report.placeField(report.detail(), amount, {0, 0, 1440, 220});
        return amount;
    }

    test::TestReport report;
    RDDatabaseFieldDefinition& customer = report.column(L"Orders.Customer");
    RDDatabaseFieldDefinition& date = report.column(L"Orders.Date");
    ScriptedUser user;
    DialogDriver driver;
};

TEST_F(RecordSort, TheGroupsStandFirstUntouchableAndOkWithThemAloneLeavesNoSortField)
{
    report.addGroup(customer);
    report.addGroup(date);
    Lines lines;
    bool anySelected = true;
    std::vector<bool> buttons;
    driver.then([&](HWND dialog) {
        lines = sortLines(dialog);
        anySelected = TreeView_GetSelection(GetDlgItem(dialog, recordSortSortTree)) != nullptr;
        for (const int id : {recordSortRemoveButton, recordSortAscending, recordSortDescending, recordSortUpButton,
                             recordSortDownButton})
            buttons.push_back(isEnabled(dialog, id));
        // A group can be neither removed nor moved.
        selectLine(dialog, 1);
        press(dialog, recordSortRemoveButton);
        press(dialog, recordSortUpButton);
        lines.push_back(std::to_wstring(sortLines(dialog).size()));
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(open(), Status::ok);
    ASSERT_EQ(driver.stepsRun(), 1u);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].starts_with(L"Group #1")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with(L"Group #2")) << lines[1];
    EXPECT_EQ(lines[2], L"2");
    EXPECT_FALSE(anySelected);
    EXPECT_THAT(buttons, ElementsAre(false, false, false, false, false));
    EXPECT_TRUE(report->recordSortFields().empty());
}

// A field that a group sorts by is refused, unless it holds dates; the fields added are ordered and turned, and OK
// gives them to the report as one step that undoes to the saved records.
TEST_F(RecordSort, FieldsAreAddedOrderedAndTurnedAndOkIsOneStepThatUndoes)
{
    report.addGroup(customer);
    report.addGroup(date);
    const std::vector<std::byte> before = report.records();
    bool customerAddable = true, found = true;
    Lines afterAdding, afterMoving;
    driver.then([&](HWND dialog) {
        found = selectTreeItem(dialog, recordSortAvailableTree, customer.getDisplayName());
        customerAddable = isEnabled(dialog, recordSortAddButton);
        press(dialog, recordSortAddButton);
        found = found && selectTreeItem(dialog, recordSortAvailableTree, L"Amount");
        press(dialog, recordSortAddButton);
        press(dialog, recordSortDescending);
        found = found && selectTreeItem(dialog, recordSortAvailableTree, date.getDisplayName());
        press(dialog, recordSortAddButton);
        afterAdding = sortLines(dialog);
        press(dialog, recordSortUpButton);
        afterMoving = sortLines(dialog);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(open(), Status::ok);
    ASSERT_EQ(driver.stepsRun(), 1u);
    EXPECT_TRUE(found);
    EXPECT_FALSE(customerAddable);
    ASSERT_EQ(afterAdding.size(), 4u);
    EXPECT_EQ(afterAdding[2], L"D - Orders.Amount");
    EXPECT_EQ(afterAdding[3], L"A - Orders.Date");
    ASSERT_EQ(afterMoving.size(), 4u);
    EXPECT_EQ(afterMoving[2], L"A - Orders.Date");
    EXPECT_EQ(afterMoving[3], L"D - Orders.Amount");
    EXPECT_THAT(sorted(), ElementsAre(L"A Orders.Date", L"D Orders.Amount"));
    EXPECT_EQ(report.document->history().getUndoNames(), Lines{L"Sort Records"});

    ASSERT_OK(report.document->history().undo());
    EXPECT_TRUE(report->recordSortFields().empty());
    EXPECT_EQ(report.records(), before);
    ASSERT_OK(report.document->history().redo());
    EXPECT_THAT(sorted(), ElementsAre(L"A Orders.Date", L"D Orders.Amount"));
}

// The sort that OK gives is the order of the printed records, one step that undoes.
TEST_F(RecordSort, TheRecordsPrintInTheSortFieldsOrderAsOneStepThatUndoes)
{
    const test::SqliteFixture data{salesTable};
    RDDatabaseFieldDefinition& amount = printAmounts(data);
    EXPECT_EQ(test::printedWords(*report.document), data.rows("SELECT printf('%.2f', amount) FROM sales ORDER BY id"));
    bool found = false;
    driver.then([&](HWND dialog) {
        found = selectTreeItem(dialog, recordSortAvailableTree, amount.getDisplayName());
        press(dialog, recordSortAddButton);
        press(dialog, recordSortDescending);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(open(), Status::ok);
    EXPECT_TRUE(found);
    EXPECT_EQ(test::printedWords(*report.document),
              data.rows("SELECT printf('%.2f', amount) FROM sales ORDER BY amount DESC"));

    ASSERT_OK(report.document->history().undo());
    EXPECT_TRUE(report->recordSortFields().empty());
    EXPECT_EQ(test::printedWords(*report.document), data.rows("SELECT printf('%.2f', amount) FROM sales ORDER BY id"));
    ASSERT_OK(report.document->history().redo());
    EXPECT_EQ(test::printedWords(*report.document),
              data.rows("SELECT printf('%.2f', amount) FROM sales ORDER BY amount DESC"));
}

// A report that holds its records sorted one way and is turned the other way prints them in its first order again
// once the turn is undone, and turned once more when it is done again.
TEST_F(RecordSort, UndoingASortOfHeldRecordsPrintsThemInTheSortThatItGivesBack)
{
    const test::SqliteFixture data{salesTable};
    RDDatabaseFieldDefinition& amount = printAmounts(data);
    const RDSortField ascending(&amount);
    const RDSortField* first[] = {&ascending};
    ASSERT_OK(report.document->history().doCommand(
        std::make_unique<RDSortRecordsCommand>(*report.document, first, SortListKind::records)));
    const auto upwards = data.rows("SELECT printf('%.2f', amount) FROM sales ORDER BY amount");
    const auto downwards = data.rows("SELECT printf('%.2f', amount) FROM sales ORDER BY amount DESC");
    EXPECT_EQ(test::printedWords(*report.document), upwards);
    driver.then([&](HWND dialog) {
        selectLine(dialog, 0);
        press(dialog, recordSortDescending);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(open(), Status::ok);
    EXPECT_EQ(test::printedWords(*report.document), downwards);

    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(test::printedWords(*report.document), upwards);
    ASSERT_OK(report.document->history().redo());
    EXPECT_EQ(test::printedWords(*report.document), downwards);
}

// The report's own sort fields open selected from the first; removing one selects the one before, moving down goes
// past the next, and Cancel leaves the report as it was.
TEST_F(RecordSort, TheReportsSortFieldsAreEditedAsCopiesThatCancelDiscards)
{
    RDDatabaseFieldDefinition& amount = report.column(L"Orders.Amount");
    std::vector<std::unique_ptr<RDSortField>> initial;
    initial.push_back(std::make_unique<RDSortField>(&amount, SortDirection::descending));
    initial.push_back(std::make_unique<RDSortField>(&customer));
    initial.push_back(std::make_unique<RDSortField>(&date));
    std::vector<const RDSortField*> list{initial[0].get(), initial[1].get(), initial[2].get()};
    ASSERT_OK(report.document->history().doCommand(
        std::make_unique<RDSortRecordsCommand>(*report.document, list, SortListKind::records)));
    initial.clear();
    const Lines kept = sorted();
    Lines opened, afterDown, afterRemove;
    bool descendingShown = false;
    driver.then([&](HWND dialog) {
        opened = sortLines(dialog);
        descendingShown = IsDlgButtonChecked(dialog, recordSortDescending) == BST_CHECKED;
        press(dialog, recordSortDownButton);
        afterDown = sortLines(dialog);
        press(dialog, recordSortRemoveButton);
        afterRemove = sortLines(dialog);
        afterRemove.push_back(itemText(GetDlgItem(dialog, recordSortSortTree),
                                       TreeView_GetSelection(GetDlgItem(dialog, recordSortSortTree))));
        DialogDriver::click(dialog, IDCANCEL);
    });
    ASSERT_EQ(open(), Status::ok);
    EXPECT_THAT(opened, ElementsAre(L"D - Orders.Amount", L"A - Orders.Customer", L"A - Orders.Date"));
    EXPECT_TRUE(descendingShown);
    EXPECT_THAT(afterDown, ElementsAre(L"A - Orders.Customer", L"D - Orders.Amount", L"A - Orders.Date"));
    EXPECT_THAT(afterRemove, ElementsAre(L"A - Orders.Customer", L"A - Orders.Date", L"A - Orders.Customer"));
    EXPECT_EQ(sorted(), kept);
    EXPECT_EQ(report.document->history().getUndoNames(), Lines{L"Sort Records"}) << "only the test's own step";
}

// A field dropped between two sort fields goes there; a sort field dragged onto a group goes first among the sort
// fields, and one dragged out of the list goes.
TEST_F(RecordSort, FieldsAreDroppedBetweenSortFieldsAndSortFieldsDraggedAmongOrOutOfTheList)
{
    report.addGroup(customer);
    report.database.columns.push_back({L"Orders", L"Region", ValueType::string, 20});
    const std::wstring region = L"A - Orders.Region";
    VRecordSortExpertDialog::SortFields sortFields;
    VRecordSortExpertDialog expert(nullptr, report.definition(), sortFields);
    Lines dropped, ontoGroup, draggedOut;
    driver.then([&](HWND dialog) {
        selectTreeItem(dialog, recordSortAvailableTree, L"Date");
        press(dialog, recordSortAddButton);
        selectTreeItem(dialog, recordSortAvailableTree, L"Region");
        press(dialog, recordSortAddButton);
        dropField(expert, L"Amount", middleOfLine(dialog, 2));
        dropped = sortLines(dialog);
        dragLine(dialog, 3, middleOfLine(dialog, 0));
        ontoGroup = sortLines(dialog);
        RECT available{};
        GetWindowRect(GetDlgItem(dialog, recordSortAvailableTree), &available);
        dragLine(dialog, 2, {(available.left + available.right) / 2, (available.top + available.bottom) / 2});
        draggedOut = sortLines(dialog);
        DialogDriver::click(dialog, IDOK);
    });
    driver.startOnNextDialog();
    ASSERT_EQ(expert.doModal(), IDOK);
    ASSERT_EQ(dropped.size(), 4u) << testing::PrintToString(dropped);
    EXPECT_EQ(dropped[1], L"A - Orders.Date");
    EXPECT_EQ(dropped[2], L"A - Orders.Amount");
    EXPECT_EQ(dropped[3], region);
    ASSERT_EQ(ontoGroup.size(), 4u);
    EXPECT_EQ(ontoGroup[1], region);
    EXPECT_EQ(ontoGroup[2], L"A - Orders.Date");
    EXPECT_EQ(ontoGroup[3], L"A - Orders.Amount");
    EXPECT_THAT(draggedOut, ElementsAre(ontoGroup[0], region, L"A - Orders.Amount"));
    ASSERT_EQ(sortFields.size(), 2u);
    EXPECT_EQ(sortFields[1]->getField()->getDisplayName(), L"Orders.Amount");
}

// A sort field dragged shows the server's own cursors: a move over the sort list, a removal anywhere else.
TEST_F(RecordSort, ADraggedSortFieldShowsTheServersCursorForWhatItsDropDoes)
{
    const auto clientPoint = [](HWND dialog, POINT screen) {
        ScreenToClient(dialog, &screen);
        return MAKELPARAM(screen.x, screen.y);
    };
    std::vector<HCURSOR> shown;
    driver.then([&](HWND dialog) {
        selectTreeItem(dialog, recordSortAvailableTree, L"Date");
        press(dialog, recordSortAddButton);
        HWND list = GetDlgItem(dialog, recordSortSortTree);
        SendMessageW(dialog, code(TreeMessage::beginDrag), recordSortSortTree,
                     reinterpret_cast<LPARAM>(TreeView_GetRoot(list)));
        shown.push_back(GetCursor());
        RECT available{};
        GetWindowRect(GetDlgItem(dialog, recordSortAvailableTree), &available);
        SendMessageW(
            dialog, WM_MOUSEMOVE, 0,
            clientPoint(dialog, {(available.left + available.right) / 2, (available.top + available.bottom) / 2}));
        shown.push_back(GetCursor());
        SendMessageW(dialog, WM_MOUSEMOVE, 0, clientPoint(dialog, middleOfLine(dialog, 0)));
        shown.push_back(GetCursor());
        // Let go on itself, it stays.
        SendMessageW(dialog, WM_LBUTTONUP, 0, clientPoint(dialog, middleOfLine(dialog, 0)));
        EXPECT_THAT(sortLines(dialog), ElementsAre(L"A - Orders.Date"));
        DialogDriver::click(dialog, IDCANCEL);
    });
    ASSERT_EQ(open(), Status::ok);
    const wchar_t* expected[] = {L"MoveCursor", L"DragRemoveCursor", L"MoveCursor"};
    ASSERT_EQ(shown.size(), std::size(expected));
    for (std::size_t at = 0; at < shown.size(); ++at) {
        HCURSOR own = LoadCursorW(resourceModule(), expected[at]);
        ASSERT_NE(own, nullptr) << "the server holds the cursor " << testing::PrintToString(expected[at]);
        EXPECT_EQ(shown[at], own) << "step " << at;
    }
}

} // namespace
} // namespace zentyr::ui
