// A seeded round of the summary dialogs over orders grouped by region and then by customer: in each round Insert
// Summary makes a random summary (a field of the details, an operation that its type offers, and a location: the grand
// total or one of the two groups), and Edit Summary sometimes gives it another operation; a twin report gets the same
// summary through its section's AddSummaryFieldObject at the place where the dialog put it, in the bold font of new
// summaries, and the other operation through the summary's SummaryType. The two saved reports are equal, the summary's
// figure at every record is what SQL computes over the records of its group, and the dialogs' steps undo to the bytes
// from before and redo to those after.
// ZENTYR_SUMMARY_DIALOGS_SEED runs a round again; ZENTYR_SUMMARY_DIALOGS_ROUNDS makes it longer.
#include "automation/report/CMReport.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "fields/values/TypedValue.h"
#include "formats/field/RDFieldFormat.h"
#include "framework/Variant.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/field/RDFieldObject.h"
#include "support/commands/CommandHistory.h"
#include "support/system/Utf8.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/RandomSeed.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/records/manager/RecordWalk.h"
#include "tests/ui/DialogDriver.h"
#include "ui/summary-dialogs/SummaryDialogIds.h"
#include "ui/summary-dialogs/SummaryDialogsFolder.h"

#include <gtest/gtest.h>

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

constexpr wchar_t seedVariable[] = L"ZENTYR_SUMMARY_DIALOGS_SEED";
constexpr int defaultRounds = 6;

// Three regions, customers with ties and nulls, amounts with nulls, and a customer whose amounts are all null.
const std::string ordersSql =
    "CREATE TABLE orders(id INTEGER, region INTEGER, amount NUMERIC, customer TEXT);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
    "INSERT INTO orders SELECT i, i % 3, CASE WHEN i % 7 = 0 OR i % 5 = 4 THEN NULL ELSE (i * 37) % 20 / 4.0 END, "
    "CASE i % 5 WHEN 0 THEN 'Ann' WHEN 1 THEN 'Bo' WHEN 2 THEN 'Cy' WHEN 3 THEN NULL ELSE 'Dee' END FROM n;";

/// An operation as Insert Summary lists it, as a script names it, and as SQL computes it of a column.
struct Operation
{
    const wchar_t* text;
    ZTSummaryType type;
    const char* sql; ///< with %s for the column
    /// Whether it gives the values themselves (a text's maximum is text), not a number.
    bool ofValues;
};
constexpr Operation numberOperations[] = {
    {L"Sum", ztSTSum, "sum(%s)", true},         {L"Average", ztSTAverage, "avg(%s)", true},
    {L"Maximum", ztSTMaximum, "max(%s)", true}, {L"Minimum", ztSTMinimum, "min(%s)", true},
    {L"Count", ztSTCount, "count(%s)", false},  {L"Distinct count", ztSTDistinctCount, "count(DISTINCT %s)", false},
};
constexpr Operation textOperations[] = {
    {L"Maximum", ztSTMaximum, "max(%s)", true},
    {L"Minimum", ztSTMinimum, "min(%s)", true},
    {L"Count", ztSTCount, "count(%s)", false},
    {L"Distinct count", ztSTDistinctCount, "count(DISTINCT %s)", false},
};

struct Column
{
    const wchar_t* name;
    const char* sql;
    bool text;
};
constexpr Column columns[] = {
    {L"orders.amount", "amount", false}, {L"orders.customer", "customer", true}, {L"orders.region", "region", false}};

std::span<const Operation> operationsOf(const Column& column)
{
    return column.text ? std::span<const Operation>(textOperations) : std::span<const Operation>(numberOperations);
}

struct Choice
{
    const Column* column = nullptr;
    const Operation* operation = nullptr;
    /// 0 the grand total, 1 the regions, 2 the customers of each region.
    int location = 0;
    /// The operation that Edit Summary gives it afterwards, or none.
    const Operation* edited = nullptr;
};

Choice drawChoice(std::mt19937& random)
{
    Choice choice;
    choice.column = &columns[random() % std::size(columns)];
    const std::span<const Operation> offered = operationsOf(*choice.column);
    choice.operation = &offered[random() % offered.size()];
    choice.location = static_cast<int>(random() % 3);
    if (random() % 2 == 0) {
        const Operation* other = &offered[random() % offered.size()];
        choice.edited = other == choice.operation ? nullptr : other;
    }
    return choice;
}

std::string describe(const Choice& choice)
{
    return toUtf8(choice.column->name) + ", " + toUtf8(choice.operation->text) + " at location " +
           std::to_string(choice.location) + (choice.edited ? ", edited to " + toUtf8(choice.edited->text) : "");
}

/// Orders grouped by region and then by customer, every column in the details.
struct GroupedOrders
{
    explicit GroupedOrders(const test::SqliteFixture& data)
    {
        // A report of tables saves their session in its storage.
        EXPECT_OK(report.document->ensureStorage());
        test::addSqliteTable(report.definition(), data, L"orders");
        std::int32_t left = 0;
        for (const wchar_t* name : {L"orders.id", L"orders.amount", L"orders.customer", L"orders.region"}) {
            detailObjects.push_back(
                &report.placeField(report.detail(), report.column(name), {left, 0, left + 1000, 220}));
            left += 1100;
        }
        report.addGroup(report.column(L"orders.region"));
        report.addGroup(report.column(L"orders.customer"));
    }

    RDFieldObject& objectOf(const Column& column) const
    {
        for (RDFieldObject* object : detailObjects)
            if (object->getFieldDefinition() == &report.column(column.name))
                return *object;
        throw std::logic_error("no such column in the details");
    }
    RDSection& footer(int location) const
    {
        return location == 0 ? report.section(AreaPairKind::report, false)
                             : report.section(AreaPairKind::group, false, static_cast<std::size_t>(location - 1));
    }
    /// The summary object in the footer of the location, if there is one.
    RDFieldObject* summaryObject(int location) const
    {
        for (const auto& object : footer(location).objects())
            if (dynamic_cast<const RDSummaryFieldDefinition*>(object->getFieldDefinition()))
                return static_cast<RDFieldObject*>(object.get());
        return nullptr;
    }

    /// The saved records; a report of tables saves its database in a session that each save ends.
    std::vector<std::byte> saved() const
    {
        std::vector<std::byte> bytes = report.records();
        report->getDatabaseDefinition()->endSessionSave();
        return bytes;
    }

    test::TestReport report;
    std::vector<RDFieldObject*> detailObjects;
};

void chooseOperation(HWND dialog, const Operation& operation)
{
    HWND combo = GetDlgItem(dialog, summaryOperation);
    ComboBox_SetCurSel(combo, ComboBox_FindStringExact(combo, -1, operation.text));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(summaryOperation, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void chooseInDialogs(GroupedOrders& twin, const Choice& choice)
{
    DialogDriver insert;
    insert.then([&](HWND dialog) {
        HWND locations = GetDlgItem(dialog, summaryLocation);
        ComboBox_SetCurSel(locations, choice.location);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(summaryLocation, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(locations));
        chooseOperation(dialog, *choice.operation);
        DialogDriver::click(dialog, IDOK);
    });
    DesignerDialogRequest request(*twin.report.document, nullptr);
    request.object = &twin.objectOf(*choice.column);
    insert.startOnNextDialog();
    ASSERT_OK(openDesignerDialog(DialogId::insertSummary, request));
    ASSERT_EQ(insert.stepsRun(), 1u);
    if (!choice.edited)
        return;
    RDFieldObject* placed = twin.summaryObject(choice.location);
    ASSERT_NE(placed, nullptr) << "Insert Summary placed its summary in the location's footer";
    DialogDriver edit;
    edit.then([&](HWND dialog) {
        chooseOperation(dialog, *choice.edited);
        DialogDriver::click(dialog, IDOK);
    });
    DesignerDialogRequest editRequest(*twin.report.document, nullptr);
    editRequest.object = placed;
    edit.startOnNextDialog();
    ASSERT_OK(openDesignerDialog(DialogId::editSummary, editRequest));
    ASSERT_EQ(edit.stepsRun(), 1u);
}

/// The same summary as a script makes it, at the place that the dialog chose.
void chooseThroughAutomation(GroupedOrders& twin, const Choice& choice, const TwipsRect& place)
{
    CMReport& automation = CMReport::attachTo(*twin.report.document);
    ComPtr<ISections> sections;
    ASSERT_EQ(static_cast<IReport*>(&automation)->get_Sections(sections.put()), S_OK);
    const wchar_t* names[] = {L"RF", L"GF1", L"GF2"};
    ComPtr<ISection> section;
    ASSERT_EQ(sections->get_Item(Variant(names[choice.location]), section.put()), S_OK);
    const std::wstring formula = L"{" + std::wstring(choice.column->name) + L"}";
    ComPtr<IFieldObject> made;
    ASSERT_EQ(section->AddSummaryFieldObject(Variant(formula.c_str()), choice.operation->type, place.left, place.top,
                                             Variant::missing(), made.put()),
              S_OK);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->put_Width(place.right - place.left), S_OK);
    ASSERT_EQ(made->put_Height(place.bottom - place.top), S_OK);
    // Insert Summary gives a summary the bold font of the designer's summaries; a script says so.
    ComPtr<IFontDisp> shown;
    ASSERT_EQ(made->get_Font(shown.put()), S_OK);
    ComPtr<IFont> font;
    ASSERT_EQ(shown->QueryInterface(IID_IFont, font.putVoid()), S_OK);
    ASSERT_EQ(font->put_Bold(TRUE), S_OK);
    if (!choice.edited)
        return;
    RDFieldObject* placed = twin.summaryObject(choice.location);
    ASSERT_NE(placed, nullptr);
    auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(placed->getFieldDefinition());
    ASSERT_NE(summary, nullptr);
    ComPtr<ISummaryFieldDefinition> proxy = summary->getProxyInterface<ISummaryFieldDefinition>();
    ASSERT_TRUE(proxy);
    ASSERT_EQ(proxy->put_SummaryType(choice.edited->type), S_OK);
}

/// Edit Summary gives its object the default formats of the summary's type, number and currency kinds too, where the
/// summary's SummaryType changes the summary in place and its objects adapt the formats that they have: no member
/// gives an object the formats as the dialog leaves them, so the twin takes them through the model's call.
void takeFormatsOfEdit(GroupedOrders& twin, const GroupedOrders& edited, const Choice& choice)
{
    RDFieldObject* made = twin.summaryObject(choice.location);
    const RDFieldObject* shown = edited.summaryObject(choice.location);
    ASSERT_TRUE(made && shown && shown->getFieldFormatOptions());
    ASSERT_OK(made->setFieldFormat(*shown->getFieldFormatOptions()));
}

/// What SQL gives for the summary of the group of the order, as the report shows it: numbers in hundredths, text as
/// it is; none where the group has no value to summarize, but a count, which is 0 then.
std::optional<std::string> judged(const test::SqliteFixture& data, const Column& column, const Operation& operation,
                                  int location, int orderId)
{
    const std::string id = std::to_string(orderId);
    std::string where = "1";
    if (location >= 1)
        where += " AND region IS (SELECT region FROM orders WHERE id = " + id + ")";
    if (location >= 2)
        where += " AND customer IS (SELECT customer FROM orders WHERE id = " + id + ")";
    const std::string values =
        data.rows("SELECT count(" + std::string(column.sql) + ") FROM orders WHERE " + where).at(0);
    if (values == "0" && operation.type != ztSTCount)
        return std::nullopt;
    char computed[64];
    std::snprintf(computed, sizeof computed, operation.sql, column.sql);
    if (column.text && operation.ofValues)
        return data.rows("SELECT " + std::string(computed) + " FROM orders WHERE " + where).at(0);
    return test::numberText(data.number("SELECT (" + std::string(computed) + ") * 100 FROM orders WHERE " + where));
}

/// The summary at a record as the report shows it, in the form that `judged` gives.
std::optional<std::string> shown(DSRecordWindow& window, RDFieldDefinition& summary)
{
    FieldValueRef value;
    EXPECT_OK(window.getCurrentValue(summary, value));
    const void* bytes = nullptr;
    if (!value || failed(value->getValue(bytes)) || !bytes)
        return std::nullopt;
    if (value->getValueType() == ValueType::string)
        return toUtf8(valueAsText(bytes));
    return test::numberText(valueToNumber(value->getValueType(), bytes));
}

/// Whether the report's figure is SQL's: a number to a part in 10^10, as SQL divides in another order; the rest
/// exactly.
testing::AssertionResult same(const std::optional<std::string>& shown, const std::optional<std::string>& expected,
                              const Column& column, const Operation& operation)
{
    constexpr double tolerance = 1e-10;
    bool equal = shown.has_value() == expected.has_value();
    if (equal && shown)
        equal = column.text && operation.ofValues ? *shown == *expected
                                                  : std::abs(std::stod(*shown) - std::stod(*expected)) <=
                                                        tolerance * std::max(1.0, std::abs(std::stod(*expected)));
    if (equal)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "shown " << shown.value_or("none") << " against SQL's "
                                       << expected.value_or("none");
}

/// Each record's summary beside SQL's for the record's group; the number of records walked.
int judgeFigures(GroupedOrders& made, const test::SqliteFixture& data, const Choice& choice)
{
    RDFieldObject* placed = made.summaryObject(choice.location);
    EXPECT_NE(placed, nullptr);
    if (!placed)
        return 0;
    RDFieldDefinition& summary = *placed->getFieldDefinition();
    const Operation& operation = choice.edited ? *choice.edited : *choice.operation;
    DataSourceManager& manager = made.report.document->savedData().manager();
    DSDataSourceBase* dataSource = nullptr;
    EXPECT_OK(manager.getDataSource(DSDataSourceParameters(made.report.document.get()), dataSource));
    if (!dataSource)
        return 0;
    EXPECT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    EXPECT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    RDFieldDefinition& idField = made.report.column(L"orders.id");
    return test::walkRecords(*dataSource, [&](DSRecordWindow& window) {
        const int orderId = static_cast<int>(test::currentNumber(window, idField).value_or(0) / numberScale);
        const std::optional<std::string> expected = judged(data, *choice.column, operation, choice.location, orderId);
        EXPECT_TRUE(same(shown(window, summary), expected, *choice.column, operation)) << "order " << orderId;
    });
}

TEST(SummaryRound, RandomSummariesInTheDialogsSaveAsAScriptsHaveSqlsFiguresAndUndoToTheBytesFromBefore)
{
    test::InstalledProxies proxies;
    ScriptedUser user;
    installSummaryDialogsFolder(true);
    const test::SqliteFixture data{ordersSql};
    const std::uint32_t seed = test::printedSeed(seedVariable, "summary dialogs");
    SCOPED_TRACE(testing::Message() << "summary dialogs seed " << seed);
    std::mt19937 random(seed);
    const int rounds = test::roundCount(L"ZENTYR_SUMMARY_DIALOGS_ROUNDS", defaultRounds);
    int edited = 0;
    for (int round = 0; round < rounds && !testing::Test::HasFailure(); ++round) {
        const Choice choice = drawChoice(random);
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << describe(choice));
        GroupedOrders byDialogs(data);
        GroupedOrders byScript(data);
        const std::vector<std::byte> before = byDialogs.saved();
        ASSERT_EQ(before, byScript.saved()) << "the twins start equal";
        ASSERT_NO_FATAL_FAILURE(chooseInDialogs(byDialogs, choice));
        ASSERT_TRUE(user.messages.empty()) << toUtf8(user.messages.front().text);
        RDFieldObject* placed = byDialogs.summaryObject(choice.location);
        ASSERT_NE(placed, nullptr);
        ASSERT_NO_FATAL_FAILURE(chooseThroughAutomation(byScript, choice, placed->getRect()));
        if (choice.edited)
            ASSERT_NO_FATAL_FAILURE(takeFormatsOfEdit(byScript, byDialogs, choice));

        // The dialogs' steps undo to the bytes from before and redo to those after.
        CommandHistory& history = byDialogs.report.document->history();
        const std::vector<std::byte> after = byDialogs.saved();
        const std::size_t steps = choice.edited ? 2 : 1;
        edited += choice.edited ? 1 : 0;
        ASSERT_EQ(history.getUndoNames().size(), steps);
        for (std::size_t step = 0; step < steps; ++step)
            ASSERT_OK(history.undo());
        EXPECT_EQ(byDialogs.saved(), before);
        for (std::size_t step = 0; step < steps; ++step)
            ASSERT_OK(history.redo());
        EXPECT_EQ(byDialogs.saved(), after);
        // The history keeps the summary that Edit Summary replaced, for its undo; without it, the report is the
        // script's, which changed the summary in place.
        history.clear();
        EXPECT_EQ(byDialogs.saved(), byScript.saved());
        EXPECT_EQ(judgeFigures(byDialogs, data, choice), 60);
    }
    installSummaryDialogsFolder(false);
    std::printf("%d summary rounds, %d of them edited\n", rounds, edited);
}

} // namespace
} // namespace zentyr::ui
