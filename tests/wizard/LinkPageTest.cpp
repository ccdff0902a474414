// The Links tab of the Database Expert over the table-linking control, driven by control id: a table added on the Data
// tab linked once by name and read by the report joined as SQL joins it, a link deleted there gone from the report,
// the diagram's layout kept between showings and a foreign one arranged anew, and a link on a BLOB field dropped with
// its message.

#include "database/query/FieldValueQuery.h"
#include "fields/values/TypedValue.h"
#include "framework/Bstr.h"
#include "tests/wizard/DatabaseExpertFixture.h"
#include "ui/wizard/LinkHostIds.h"
#include "ui/wizard/VDataLinkPage.h"
#include "ui/wizard/VLHostDialog.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace zentyr::ui {
namespace {

using namespace test_wizard;

// Each test queues steps for the Database Expert's sheet, runs the sheet, and then compares what
// the Links page showed with the links that the database holds. Steps reach the linking control
// through the current page, so the Links tab must be showing when they ask for it. Where rows are
// compared, the report's reading is held against SQL run on the same SQLite data. The two tables
// share the names id and note, and note is a BLOB in both, which gives the tests one link that can
// stay and one that cannot.
constexpr char ordersLinesAndNotes[] = R"(
    CREATE TABLE orders(id INTEGER, amount NUMERIC, note BLOB);
    INSERT INTO orders VALUES (1, 12.5, NULL), (2, 7.25, NULL), (3, 100, NULL);
    CREATE TABLE lines(id INTEGER, qty INTEGER, note BLOB);
    INSERT INTO lines VALUES (1, 3, NULL), (1, 4, NULL), (2, 10, NULL), (9, 5, NULL))";

// Positions in the sheet count from 0, as PropSheet_SetCurSel and PropSheet_HwndToIndex do.
constexpr int linksTab = 1;
constexpr int dataTab = 0;

/// The control of the Links tab, which must be the current page.
ITableLinkingControl* controlOf(HWND sheet)
{
    // The cast gives null for a window of another class as well as for no window, so a step on the
    // wrong tab is reported here and callers get null instead of a bad pointer. EXPECT is used
    // since ASSERT cannot leave a function that returns a value.
    auto* page = dynamic_cast<VDataLinkPage*>(Window::fromHandle(currentPage(sheet)));
    EXPECT_TRUE(page && page->host()) << "no host on the current page";
    return page && page->host() ? page->host()->control() : nullptr;
}

std::vector<std::wstring> linkNames(ITableLinkingControl* control)
{
    std::vector<std::wstring> names;
    std::int32_t count = 0;
    // A missing control gives one odd entry and not an empty list; otherwise a test that expects
    // no links would pass without having seen the control.
    if (!control || FAILED(control->getLinkCount(&count)))
        return {L"no control"};
    for (std::int32_t index = 0; index < count; ++index) {
        ComPtr<IQELink> link;
        EXPECT_EQ(control->getLink(index, link.put()), S_OK);
        names.push_back(std::wstring(link->fromField()->longName()) + L" -> " + link->toField()->longName());
    }
    return names;
}

std::wstring layoutOf(ITableLinkingControl* control)
{
    Bstr layout;
    // Without a control the text stays empty, and controlOf has already recorded the failure.
    if (control)
        EXPECT_EQ(control->getLayout(layout.put()), S_OK);
    return layout.str();
}

bool isChecked(HWND sheet, int id)
{
    auto* page = dynamic_cast<VDataLinkPage*>(Window::fromHandle(currentPage(sheet)));
    // The buttons are looked up on the host's window inside the page, not on the page. A missing
    // page or host reads as not checked.
    return page && page->host() && IsDlgButtonChecked(page->host()->handle(), id) == BST_CHECKED;
}

struct LinkPage : DatabaseExpert
{
    LinkPage() : DatabaseExpert(ordersLinesAndNotes) {}

    /// The amounts and quantities that the report reads together, as "amount|qty", in the order of SQL's.
    test::TextRows readPairs()
    {
        // No join is named here: the two fields lie in different tables, and the query is opened
        // on the database whose links the page edits.
        FieldValueQuery query(database());
        RDDatabaseFieldDefinition& amount = report.column(L"orders.amount");
        RDDatabaseFieldDefinition& quantity = report.column(L"lines.qty");
        EXPECT_EQ(query.addField(amount), Status::ok);
        EXPECT_EQ(query.addField(quantity), Status::ok);
        EXPECT_EQ(query.open(), Status::ok);
        test::TextRows rows;
        // A failed read ends the loop just as the last row does, so a reading that breaks off
        // shows up as missing rows in the comparison. Indexes 0 and 1 follow the order in which
        // the fields were added, and dividing by numberScale brings the values back to the size
        // that SQL gives.
        for (bool hasRow; succeeded(query.next(hasRow)) && hasRow;)
            rows.push_back(test::numberText(valueToNumber(amount.getValueType(), query.getValue(0)) / numberScale) +
                           "|" +
                           test::numberText(valueToNumber(quantity.getValueType(), query.getValue(1)) / numberScale));
        // The query asks for no order and neither does the SQL, so both sides are sorted as text
        // before they are compared.
        std::ranges::sort(rows);
        return rows;
    }

    test::TextRows joinedBySql() const
    {
        // Order 1 meets two lines, order 2 one and order 3 none, so the rows are 12.5|3, 12.5|4
        // and 7.25|10.
        test::TextRows rows =
            data.rows("SELECT orders.amount, lines.qty FROM orders JOIN lines ON orders.id = lines.id");
        std::ranges::sort(rows);
        return rows;
    }

    void linkInCode(const wchar_t* from, const wchar_t* to)
    {
        // Both tables must be in the report before this is called, since the columns are looked up
        // by table name. A failed ASSERT leaves only this helper, and the test that called it goes
        // on.
        ASSERT_EQ(database().createLink(*report.column(from).getColumn().object, *report.column(to).getColumn().object),
                  Status::ok);
    }

    // The page handle is null so that the index decides; a handle would take precedence over it.
    static void showTab(HWND sheet, int index) { PropSheet_SetCurSel(sheet, nullptr, index); }
};

TEST_F(LinkPage, ATableAddedOnTheDataTabIsLinkedByNameOnceAndTheReportReadsTheJoinAsSqlDoes)
{
    addTable(L"lines");
    // The step after this OK expects the Links tab to be current, so the new table's link is seen
    // before the sheet is closed.
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    driver.then([](HWND sheet) {
        ASSERT_EQ(PropSheet_HwndToIndex(sheet, currentPage(sheet)), linksTab);
        EXPECT_THAT(linkNames(controlOf(sheet)), testing::ElementsAre(L"orders.id -> lines.id"));
        // Keys found nothing, so the names linked, and the method shown is by name.
        EXPECT_TRUE(isChecked(sheet, linkHostByNameRadio));
        // Going to the other tab and back shows the Links page a second time with no new table;
        // linking by name again would list the same pair twice.
        showTab(sheet, dataTab);
    });
    driver.then([](HWND sheet) { showTab(sheet, linksTab); });
    driver.then([](HWND sheet) {
        EXPECT_THAT(linkNames(controlOf(sheet)), testing::ElementsAre(L"orders.id -> lines.id"));
        DialogDriver::click(sheet, IDOK);
    });
    EXPECT_EQ(run(), Status::ok);
    // Four steps are queued above, and the other two come from addTable.
    EXPECT_EQ(driver.stepsRun(), 6u);
    ASSERT_EQ(database().getLinks().size(), 1u);
    EXPECT_THAT(readPairs(), testing::ContainerEq(joinedBySql()));
    EXPECT_THAT(joinedBySql(), testing::SizeIs(3)); // the line of no order is left out
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(LinkPage, ALinkDeletedThereLeavesTheReportAndShowingTheTabAgainWithoutNewTablesLinksNothing)
{
    test::addSqliteTable(report.definition(), data, L"lines");
    linkInCode(L"orders.id", L"lines.id");
    driver.then([](HWND sheet) {
        auto* page = dynamic_cast<VDataLinkPage*>(Window::fromHandle(currentPage(sheet)));
        ASSERT_TRUE(page && page->host());
        // Nothing is selected yet; the user's click on the link (the control's own tests click) enables the button.
        EXPECT_FALSE(enabled(page->host()->handle(), linkHostDeleteLinkButton));
        ASSERT_EQ(controlOf(sheet)->selectLink(0), S_OK);
        EXPECT_TRUE(enabled(page->host()->handle(), linkHostDeleteLinkButton));
        DialogDriver::click(page->host()->handle(), linkHostDeleteLinkButton);
    });
    driver.then([](HWND sheet) {
        EXPECT_THAT(linkNames(controlOf(sheet)), testing::IsEmpty());
        showTab(sheet, dataTab);
    });
    // Both tables still have an id column, so linking by name on every showing would bring the
    // deleted link back here.
    driver.then([](HWND sheet) { showTab(sheet, linksTab); });
    driver.then([](HWND sheet) {
        EXPECT_THAT(linkNames(controlOf(sheet)), testing::IsEmpty());
        DialogDriver::click(sheet, IDOK);
    });
    EXPECT_EQ(run(DatabaseExpertTab::links), Status::ok);
    EXPECT_EQ(driver.stepsRun(), 4u);
    EXPECT_TRUE(database().getLinks().empty());
    // One message in the whole run, so showing the tab again without links adds none.
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].caption, L"Visual Linking");
}

TEST_F(LinkPage, TheDiagramComesBackAsItWasLeftAndALayoutThatTheControlRefusesIsArrangedAnew)
{
    test::addSqliteTable(report.definition(), data, L"lines");
    linkInCode(L"orders.id", L"lines.id");
    // A heading line, then one line for each table with its parts split by tabs. The test compares
    // the text as a whole, so a changed separator or line order would fail it.
    const std::wstring stored = L"Table links layout 1\r\n300\t40\torders\r\n12\t12\tlines\r\n";
    database().setLinkLayout(stored);
    driver.then([stored](HWND sheet) {
        EXPECT_EQ(layoutOf(controlOf(sheet)), stored);
        DialogDriver::click(sheet, IDOK);
    });
    EXPECT_EQ(run(DatabaseExpertTab::links), Status::ok);
    EXPECT_EQ(database().getLinkLayout(), stored);

    // This text lacks the heading line that the stored layout begins with.
    database().setLinkLayout(L"a layout of another diagram");
    // The first driver's step belongs to the first showing, so the second showing gets a driver
    // and a request of its own.
    DialogDriver again;
    std::wstring arranged;
    again.then([&arranged](HWND sheet) {
        arranged = layoutOf(controlOf(sheet));
        DialogDriver::click(sheet, IDOK);
    });
    DatabaseExpertRequest request(nullptr, *report.document, DatabaseExpertTab::links);
    again.startOnNextDialog();
    EXPECT_EQ(dialogRegistry().run(DialogId::databaseExpert, request), Status::ok);
    // Only the heading and a table's name are checked, because the places are the control's own
    // choice.
    EXPECT_THAT(arranged, testing::StartsWith(L"Table links layout 1\r\n"));
    EXPECT_THAT(arranged, testing::HasSubstr(L"\torders\r\n"));
    // OK stores the new arrangement in place of the foreign text.
    EXPECT_EQ(database().getLinkLayout(), arranged);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(LinkPage, ALinkOnABlobFieldIsDroppedWithItsMessageAndLeavesTheReportWithThePage)
{
    test::addSqliteTable(report.definition(), data, L"lines");
    linkInCode(L"orders.id", L"lines.id");
    linkInCode(L"orders.note", L"lines.note");
    // The message is already there when the first step runs, so the link goes as the page is
    // shown, not through anything the user does.
    driver.then([this](HWND sheet) {
        EXPECT_THAT(linkNames(controlOf(sheet)), testing::ElementsAre(L"orders.id -> lines.id"));
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text, L"Link between \"orders.note\" and \"lines.note\" was removed because at "
                                         L"least one of them was a memo or blob field.");
        DialogDriver::click(sheet, IDOK);
    });
    EXPECT_EQ(run(DatabaseExpertTab::links), Status::ok);
    // Two links went in and one is left in the database itself, not just on the diagram.
    ASSERT_EQ(database().getLinks().size(), 1u);
    EXPECT_EQ(std::wstring(database().getLinks()[0].getFirstField()->longName()), L"orders.id");
}

} // namespace
} // namespace zentyr::ui
