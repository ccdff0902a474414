// Browse Data, driven by control id: the distinct values of a field as SQL gives them, under the row limit and the
// report's distinct-reading option, the field's type above them, and the value that Paste Data gives back; a memo's
// one empty entry, the parameters offered before the values, Escape during a long read, and an item of a field list.
#include "fields/FieldList.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "support/options/DatabaseOptions.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/controls/values/VBrowseDataDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

// Widens each char by itself, which is right for ASCII text; the tables of these tests hold
// nothing else.
std::vector<std::wstring> widened(const test::TextRows& rows)
{
    std::vector<std::wstring> all;
    for (const std::string& row : rows)
        all.emplace_back(row.begin(), row.end());
    return all;
}

bool enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// LB_SETCURSEL does not notify the parent, so the notification is sent by hand after the row is
// set. The default stands for a click on the row; LBN_DBLCLK stands for a double-click.
void pick(HWND dialog, int row, WORD notification = LBN_SELCHANGE)
{
    HWND list = GetDlgItem(dialog, browseDataList);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(browseDataList, notification), reinterpret_cast<LPARAM>(list));
}

// The count of 127 leaves the last place of the zeroed buffer for the terminator; a longer caption
// is cut.
std::wstring caption(HWND dialog)
{
    wchar_t text[128] = {};
    GetWindowTextW(dialog, text, 127);
    return text;
}

// Copies of what the dialog showed, since its controls are gone by the time the test can check
// them.
struct Shown
{
    std::wstring caption;
    std::wstring typeLine;
    std::vector<std::wstring> lines;
    bool hasCancel = false;
    bool okEnabled = false;
};

struct BrowseData : testing::Test
{
    BrowseData() { addSqliteTable(report.definition(), data, L"shops"); }
    // The row limit and the timeout belong to options shared by the whole process. They are put
    // back so that a test that changes them, as with a limit of 0, does not change how the next
    // one reads.
    ~BrowseData() override
    {
        getDatabaseOptions().maxBrowseValues = savedRowLimit;
        getDatabaseOptions().browseTimeoutMilliseconds = savedTimeout;
    }

    /// Notes what the dialog shows, then lets `answer` end it.
    bool browse(const RDFieldDefinition& field, ValueBytes* value, DialogDriver::Step answer)
    {
        DialogDriver driver;
        // The controls are read in a step before `answer`, so `shown` holds the dialog as it
        // opened, before anything is picked.
        driver.then([this](HWND dialog) {
            shown = {caption(dialog), DialogDriver::text(dialog, browseDataTypeLine),
                     DialogDriver::lines(dialog, browseDataList), GetDlgItem(dialog, IDCANCEL) != nullptr,
                     enabled(dialog, IDOK)};
        });
        driver.then(std::move(answer));
        driver.startOnNextDialog();
        const bool result = browseFieldData(nullptr, report.fields(), field, value);
        // A count of 2 means that both the note and the answer ran; 0 means that no dialog came
        // up. The driver is local, so the count starts afresh with each call.
        stepsRun = driver.stepsRun();
        return result;
    }

    // West and East stand twice and one region is NULL, so the regions to be listed are East,
    // North and West. The cities and the ids are all different, which gives six of each.
    test::SqliteFixture data{"CREATE TABLE shops(id INTEGER, region TEXT, city TEXT);"
                             "INSERT INTO shops VALUES (1, 'West', 'Oslo'), (2, 'East', 'Turku'),"
                             " (3, 'West', 'Bergen'), (4, NULL, 'Lund'), (5, 'North', 'Umea'), (6, 'East', 'Oulu');"};
    test::TestReport report;
    // Read while the fixture is being built, before a test body can change the options.
    std::int32_t savedRowLimit = getDatabaseOptions().maxBrowseValues;
    std::uint32_t savedTimeout = getDatabaseOptions().browseTimeoutMilliseconds;
    Shown shown;
    std::size_t stepsRun = 0;
};

TEST_F(BrowseData, ADialogThatCannotBeMadeIsToldAndGivesNoValue)
{
    ScriptedUser user;
    ValueBytes value;
    // Dialogs are refused while this object lives, and it counts them, so it has to exist before
    // the call.
    const test::RefusedDialogs refusal;
    EXPECT_FALSE(browseFieldData(nullptr, report.fields(), report.column(L"shops.region"), &value));
    EXPECT_EQ(refusal.refused(), 1);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"The window could not be created.");
    // The caller's value stays null, as it was before the call.
    EXPECT_TRUE(value.isNull());
}

TEST_F(BrowseData, PasteDataGivesTheChosenValueOfTheSortedDistinctValues)
{
    const RDFieldDefinition& region = report.column(L"shops.region");
    ValueBytes value;
    ASSERT_TRUE(browse(region, &value, [](HWND dialog) {
        // Expectations can stand inside the step, because the state before and after the pick can
        // be seen while the dialog is open and not later.
        EXPECT_FALSE(enabled(dialog, IDOK)) << "nothing chosen yet";
        // Row 1 of East, North and West is North, the same place that `sql.at(1)` reads below.
        pick(dialog, 1);
        EXPECT_TRUE(enabled(dialog, IDOK));
        DialogDriver::click(dialog, IDOK);
    }));
    // NULL is left out of the expected values: a row without a region adds no entry to the list.
    const auto sql = widened(data.rows("SELECT DISTINCT region FROM shops WHERE region IS NOT NULL ORDER BY region"));
    EXPECT_EQ(shown.lines, sql);
    EXPECT_EQ(shown.caption, region.getName());
    // The field's length is in bytes and has room for a terminator, while the line gives
    // characters: 52 bytes are 26 wide characters, of which 25 are text.
    EXPECT_EQ(shown.typeLine, L"Type: String\nLength: " + std::to_wstring(region.getLength() / 2 - 1));
    EXPECT_TRUE(shown.hasCancel) << "Close";
    // The bytes hold a wide string with its terminator, which is what lets it be read through a
    // plain pointer.
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value.get())), sql.at(1));
}

TEST_F(BrowseData, ADoubleClickChoosesAndCloseOrEscapeChoosesNothing)
{
    const RDFieldDefinition& city = report.column(L"shops.city");
    ValueBytes value;
    // No button is pressed after the double-click, so it has to choose the row and close the
    // dialog by itself.
    EXPECT_TRUE(browse(city, &value, [](HWND dialog) { pick(dialog, 0, LBN_DBLCLK); }));
    // The list is sorted, so its first row is the smallest city, Bergen.
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value.get())),
              widened(data.rows("SELECT min(city) FROM shops")).at(0));
    // A copy of the first choice, to compare with after each way of leaving the dialog.
    const auto keep = value;
    // Both ways pick row 2 first. A dialog that stored a value on selection would replace Bergen
    // with Oslo, and the comparison below would show it.
    for (const auto& close : std::vector<DialogDriver::Step>{[](HWND dialog) {
                                                                 pick(dialog, 2);
                                                                 DialogDriver::click(dialog, IDCANCEL);
                                                             },
                                                             [](HWND dialog) {
                                                                 pick(dialog, 2);
                                                                 DialogDriver::key(dialog, VK_ESCAPE);
                                                             }}) {
        EXPECT_FALSE(browse(city, &value, close));
        // Shows that the step which picks and leaves did run, so the value was not kept merely
        // because nothing happened.
        EXPECT_EQ(stepsRun, 2U);
        EXPECT_EQ(value, keep) << "left alone";
    }
}

TEST_F(BrowseData, WithoutAValueToFillOnlyCloseShowsAndItIsAlwaysEnabled)
{
    const RDFieldDefinition& id = report.column(L"shops.id");
    // With no value to fill there is no Cancel button, so the button that closes the dialog has
    // the id of OK. The result still tells whether a row was chosen, which is why the next call,
    // with a pick, gives true.
    EXPECT_FALSE(browse(id, nullptr, [](HWND dialog) { DialogDriver::click(dialog, IDOK); })) << "nothing chosen";
    EXPECT_FALSE(shown.hasCancel);
    EXPECT_TRUE(shown.okEnabled);
    EXPECT_EQ(shown.typeLine, L"Type: Number");
    // Compares the count alone, so the way the numbers are written plays no part.
    EXPECT_EQ(shown.lines.size(), data.rows("SELECT DISTINCT id FROM shops").size());
    // A double-click does not close this one: the step after it still runs.
    EXPECT_TRUE(browse(id, nullptr, [](HWND dialog) {
        pick(dialog, 0, LBN_DBLCLK);
        DialogDriver::click(dialog, IDOK);
    }));
    EXPECT_EQ(stepsRun, 2U);
}

TEST_F(BrowseData, AFormulaHasNoValuesAndShowsNoDialog)
{
    ValueBytes value;
    // A formula is worked out by the report and not stored in a table, so there is nothing to
    // browse. The empty step is never reached.
    EXPECT_FALSE(browse(report.addFormula(L"Tax", L"{shops.id} * 2"), &value, [](HWND) {}));
    EXPECT_EQ(stepsRun, 0U);
}

TEST_F(BrowseData, TheTypeLineNamesEachType)
{
    const std::pair<ValueType, const wchar_t*> names[] = {
        {ValueType::int16, L"Number"},       {ValueType::number, L"Number"},       {ValueType::currency, L"Currency"},
        {ValueType::boolean, L"Boolean"},    {ValueType::date, L"Date"},           {ValueType::time, L"Time"},
        {ValueType::transientMemo, L"Memo"}, {ValueType::persistentMemo, L"Memo"}, {ValueType::dateTime, L"DateTime"}};
    // A length is passed for these types too, and the expected line has none: it is shown for
    // strings.
    for (const auto& [type, name] : names)
        EXPECT_EQ(VBrowseDataDialog::typeLine(type, 8), std::wstring(L"Type: ") + name) << static_cast<int>(type);
    // 52 bytes are 26 wide characters, less one for the terminator.
    EXPECT_EQ(VBrowseDataDialog::typeLine(ValueType::string, 52), L"Type: String\nLength: 25");
}

// 2000 rows: the first 500 are read, by default as distinct rows; with the report's distinct reading off, the 500
// rows hold each value twice.
TEST_F(BrowseData, TheRowLimitAndTheReportsDistinctOptionDecideWhichRowsAreRead)
{
    // `i / 2` is a whole-number division, so the rows 0 and 1 hold v0000, 2 and 3 hold v0001, and
    // so on to v0999: 2000 rows with 1000 values.
    test::SqliteFixture many{"CREATE TABLE pairs(v TEXT);"
                             "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < 1999)"
                             " INSERT INTO pairs SELECT printf('v%04d', i / 2) FROM c;"};
    struct Case
    {
        bool distinct;
        std::int32_t rowLimit;
        std::uint32_t timeout;
        const char* sql;
    };
    // Distinct reading with a limit of 500 gives v0000 to v0499. Without it the first 500 rows
    // hold each value twice, which leaves v0000 to v0249. A limit of 0 means no limit, and all
    // 1000 values come.
    const Case cases[] = {
        {true, 500, 5000, "SELECT DISTINCT v FROM pairs ORDER BY v LIMIT 500"},
        {false, 500, 5000, "SELECT DISTINCT v FROM pairs WHERE rowid <= 500 ORDER BY v"},
        {false, 0, 0, "SELECT DISTINCT v FROM pairs ORDER BY v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // A fresh report for each case, because the distinct option belongs to the report's
        // definition; the limit and the timeout are set in the shared options.
        test::TestReport pairs;
        addSqliteTable(pairs.definition(), many, L"pairs");
        pairs.definition().options().selectDistinctDataForBrowsing = c.distinct;
        getDatabaseOptions().maxBrowseValues = c.rowLimit;
        getDatabaseOptions().browseTimeoutMilliseconds = c.timeout;
        DialogDriver driver;
        std::vector<std::wstring> lines;
        driver.then([&](HWND dialog) {
            lines = DialogDriver::lines(dialog, browseDataList);
            DialogDriver::click(dialog, IDOK);
        });
        // The driver waits before browseFieldData is called, since that call returns only after
        // the dialog has closed.
        driver.startOnNextDialog();
        browseFieldData(nullptr, pairs.fields(), pairs.column(L"pairs.v"), nullptr);
        EXPECT_EQ(lines, widened(many.rows(c.sql)));
    }
}

TEST_F(BrowseData, AValueOfTenThousandCharactersIsListedWithItsFirst8192)
{
    // One value is longer than the list's limit for a text and the other is well below it, so both
    // the cut and the uncut case are read.
    test::SqliteFixture wide{"CREATE TABLE notes(t VARCHAR(20000));"
                             "INSERT INTO notes VALUES (printf('%.*c', 10000, 'x')), ('short');"};
    test::TestReport notes;
    addSqliteTable(notes.definition(), wide, L"notes");
    const RDFieldDefinition& text = notes.column(L"notes.t");
    ValueListItems values;
    ASSERT_TRUE(collectFieldValues(nullptr, notes.fields(), text, {}, values));
    VFieldValueList list(notes.definition());
    list.setField(&text, GetDesktopWindow());
    ASSERT_EQ(list.getValues().size(), 2U);
    // The values are sorted, so "short" is entry 0 and the long run of x is entry 1.
    const auto longest = list.getValueText(1, true, true);
    ASSERT_TRUE(longest.has_value());
    EXPECT_EQ(*longest, std::wstring(longestValueText, L'x'));
    EXPECT_EQ(list.getValueText(0, false, false), L"short");
    // There are two values, so index 2 is just past the end; it gives no text instead of failing.
    EXPECT_FALSE(list.getValueText(2, true, false).has_value());
}

TEST_F(BrowseData, AMemoShowsOneEmptyEntry)
{
    // Two rows with different texts, so the one entry expected below cannot come from reading the
    // values.
    test::SqliteFixture notes{"CREATE TABLE notes(body MEMO); INSERT INTO notes VALUES ('first'), ('second');"};
    test::TestReport memos;
    addSqliteTable(memos.definition(), notes, L"notes");
    DialogDriver driver;
    std::vector<std::wstring> lines;
    std::wstring typeLine;
    driver.then([&](HWND dialog) {
        lines = DialogDriver::lines(dialog, browseDataList);
        typeLine = DialogDriver::text(dialog, browseDataTypeLine);
        DialogDriver::click(dialog, IDOK);
    });
    driver.startOnNextDialog();
    browseFieldData(nullptr, memos.fields(), memos.column(L"notes.body"), nullptr);
    EXPECT_EQ(lines, std::vector<std::wstring>{L" "}) << "an empty text shows as one blank";
    EXPECT_EQ(typeLine, L"Type: Memo");
}

// A Number parameter is offered for a whole-number field, a text parameter is not, and one that takes several values
// or a range only when all are asked for; they come before the values, in the report's order.
TEST_F(BrowseData, ParametersOfTheFieldsTypeComeBeforeItsValues)
{
    // The order here is the report's order of parameters, which the expected lists below follow.
    // Low is the plain number, Many and Span differ from it in one option each, and Name has
    // another type.
    for (const auto& [name, options] : std::vector<std::pair<const wchar_t*, ParameterOptions>>{
             {L"Low", {.valueType = ValueType::number}},
             {L"Many", {.valueType = ValueType::number, .allowsMultipleValues = true}},
             {L"Span", {.valueType = ValueType::number, .kind = DiscreteOrRangeKind::range}},
             {L"Name", {.valueType = ValueType::string}}}) {
        RDPromptingVarFieldDefinition* parameter = nullptr;
        ASSERT_OK(report.fields().addPromptingVarField(name, options, parameter));
    }
    // The parameters' texts, then how many values follow them.
    const auto shown = [](const ValueListItems& values) {
        std::vector<std::wstring> parameters;
        std::size_t count = 0;
        for (const auto& value : values) {
            // Once a value has been counted, no parameter may follow it.
            if (value->isParameterEntry())
                EXPECT_EQ(count, 0u) << "a parameter after a value";
            if (value->isParameterEntry())
                parameters.push_back(value->getText());
            else
                ++count;
        }
        return std::make_pair(parameters, count);
    };
    const std::size_t ids = data.rows("SELECT DISTINCT id FROM shops").size();
    const RDFieldDefinition& id = report.column(L"shops.id");
    using Shown = std::pair<std::vector<std::wstring>, std::size_t>;

    ValueListItems values;
    ASSERT_TRUE(collectFieldValues(nullptr, report.fields(), id, {.includeParameters = true}, values));
    // Many and Span have the right type too, but are left out as long as includeAllParameters is
    // not set.
    EXPECT_EQ(shown(values), (Shown{{L"{?Low}"}, ids}));
    // The same list is passed again, and the expected counts are those of a single call, so each
    // call has to replace what the one before left in it.
    ASSERT_TRUE(collectFieldValues(nullptr, report.fields(), id,
                                   {.includeParameters = true, .includeAllParameters = true}, values));
    EXPECT_EQ(shown(values), (Shown{{L"{?Low}", L"{?Many}", L"{?Span}"}, ids}));
    ASSERT_TRUE(collectFieldValues(nullptr, report.fields(), report.column(L"shops.city"), {.includeParameters = true},
                                   values));
    // A text field turns the choice round: Name is offered and the number parameters are not.
    EXPECT_EQ(shown(values).first, std::vector<std::wstring>{L"{?Name}"});
}

// Without limits, a long read of twenty thousand distinct values stops at the first look for Escape, half a second
// in, and keeps what it read, in order.
TEST_F(BrowseData, EscapeDuringALongReadKeepsTheValuesReadSoFar)
{
    // 7919 and 20000 have no common factor, so the product runs through every remainder once:
    // 20000 different values, stored out of order as c00000, c07919, c15838, c03757 and so on.
    // Sorted output therefore cannot come from the order of the rows.
    test::SqliteFixture many{"CREATE TABLE codes(v TEXT);"
                             "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < 19999)"
                             " INSERT INTO codes SELECT printf('c%05d', (i * 7919) % 20000) FROM c;"};
    test::TestReport codes;
    addSqliteTable(codes.definition(), many, L"codes");
    // Both limits are off, so that neither the row count nor the timeout can end the read before
    // Escape does.
    getDatabaseOptions().maxBrowseValues = 0;
    getDatabaseOptions().browseTimeoutMilliseconds = 0;
    // A bare window that is never shown is enough: it has to exist so that a key can be posted to
    // it.
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent);
    // Posted and not sent, so the key waits in the thread's message queue until the read looks
    // there. It is put there before the read starts, as the call below does not return in between.
    PostMessageW(parent, WM_KEYDOWN, VK_ESCAPE, 1);
    ValueListItems values;
    // Stopping by Escape still counts as success, because the values read so far can be used.
    EXPECT_TRUE(collectFieldValues(parent, codes.fields(), codes.column(L"codes.v"), {}, values));
    DestroyWindow(parent);
    // The two bounds belong together: some values were kept, and the read did not reach the end.
    EXPECT_GT(values.size(), 0u);
    EXPECT_LT(values.size(), 20000u) << "the read went on after Escape";
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end(),
                               [](const auto& a, const auto& b) { return a->getText() < b->getText(); }));
}

TEST_F(BrowseData, AnItemOfAFieldListShowsItsColumnsValuesAndAHeadingNone)
{
    FieldList list;
    ASSERT_OK(addDatabaseFieldItems(report.fields(), list, {}, true));
    // Items such as headings may have no column, so that is tested before the name is asked for.
    const auto column = std::find_if(list.begin(), list.end(), [](const FieldListItem& item) {
        return item.column && item.column->qualifiedName() == L"shops.region";
    });
    // Stops the test if the column is missing, since the iterator is dereferenced below.
    ASSERT_NE(column, list.end());
    DialogDriver driver;
    std::vector<std::wstring> lines;
    driver.then([&](HWND dialog) {
        lines = DialogDriver::lines(dialog, browseDataList);
        DialogDriver::click(dialog, IDCANCEL);
    });
    driver.startOnNextDialog();
    // Cancel chooses nothing, so the result is false although the values were listed.
    EXPECT_FALSE(browseItemData(nullptr, report.fields(), *column, nullptr));
    EXPECT_EQ(lines, widened(data.rows("SELECT DISTINCT region FROM shops WHERE region IS NOT NULL ORDER BY region")));
    // A heading has no field behind it and gives false at once.
    EXPECT_FALSE(
        browseItemData(nullptr, report.fields(), FieldListItem{.kind = FieldListItem::Kind::heading}, nullptr));
}

} // namespace
} // namespace zentyr::ui
