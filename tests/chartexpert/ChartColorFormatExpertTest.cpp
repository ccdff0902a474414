// The Chart Color Format Expert on a chart's style, driven by control id: the fields that it offers for a group chart
// and for a chart without conditions, rules made, ordered and written back (a range ascending, a rule of a field no
// longer offered dropped), the operators of a Boolean, typed values held to their type, and Cancel. And the Format
// button of the chart expert, whose rules reach the chart through the one Format Chart command.

#include "designer/commands/charts/ChartCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "database/DBDatabaseDefinition.h"
#include "formats/highlighting/ChartHighlightingItem.h"
#include "formats/highlighting/HighlightingValue.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "support/user/DialogRegistry.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/chartexpert/SalesReport.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/VChartColorFormatExpertDialog.h"
#include "ui/highlighting/VHighlightingExpert.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using Lines = std::vector<std::wstring>;

void typeInto(HWND dialog, int id, const wchar_t* text)
{
    SetDlgItemTextW(dialog, id, text);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void choose(HWND dialog, int id, int entry)
{
    SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void chooseColour(HWND dialog, int entry)
{
    SendDlgItemMessageW(dialog, chartColourColours, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(chartColourColours, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, chartColourColours)));
}

void press(HWND dialog, int id)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

int count(HWND dialog, int id)
{
    return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0));
}

Lines conditions(const RDChartStyle& style)
{
    Lines texts;
    for (const auto& rule : style.highlightingItems())
        texts.push_back(VHighlightingExpert::conditionText(*rule));
    return texts;
}

/// Orders by customer, the sum of the amounts in each customer's footer, and a whole-number column.
struct ColourRules : testing::Test
{
    ColourRules()
    {
        report.database.columns.push_back({L"Orders", L"Quantity", ValueType::int16, 2});
        grid->addSummaryField(&sum);
        EXPECT_EQ(grid->addCondition(customers.getGroupOptions()), Status::ok);
    }

    bool run(const RDValueGridDefinitionBase* definition)
    {
        driver.startOnNextDialog();
        return openChartColorFormatExpert(style, definition, nullptr);
    }

    ScriptedUser user;
    test::TestReport report;
    RDGroupAreaPair& customers = report.addGroup(report.column(L"Orders.Customer"));
    RDSummaryFieldDefinition& sum = report.addSum(report.column(L"Orders.Amount"), &customers);
    std::unique_ptr<RDGroupValueGridDefinition> grid =
        std::make_unique<RDGroupValueGridDefinition>(&report.definition());
    RDChartStyle style{&report.definition()};
    DialogDriver driver;
};

// A group chart offers its condition and its summary. A rule on the customer, then "is between" on the sum with 500
// before 100 in red, moved up to the first place: OK writes both in that order, the range as 100 to 500; the rule on
// a date that the chart no longer offers is gone.
TEST_F(ColourRules, RulesAreWrittenInTheirOrderWithARangeAscendingAndRulesOfOtherFieldsDropped)
{
    style.setHighlightingItems([&] {
        std::vector<std::unique_ptr<ChartHighlightingItem>> old;
        old.push_back(std::make_unique<ChartHighlightingItem>(&report.column(L"Orders.Date"), RGB(0, 0, 255)));
        return old;
    }());
    Lines offered;
    int rulesAtStart = -1;
    bool upOnFirst = true, downOnLast = true;
    driver.then([&](HWND dialog) {
        offered = DialogDriver::entries(dialog, chartColourValueOf);
        rulesAtStart = static_cast<int>(SendDlgItemMessageW(dialog, chartColourRuleList, LB_GETCOUNT, 0, 0));
        press(dialog, chartColourNewButton);
        typeInto(dialog, chartColourLowerEdit, L"Smith");
        press(dialog, chartColourNewButton);
        choose(dialog, chartColourValueOf, 1);
        choose(dialog, chartColourOperator, 6);
        typeInto(dialog, chartColourLowerEdit, L"500");
        typeInto(dialog, chartColourUpperEdit, L"100");
        chooseColour(dialog, 9); // red
        downOnLast = IsWindowEnabled(GetDlgItem(dialog, chartColourDownButton)) != FALSE;
        press(dialog, chartColourUpButton);
        upOnFirst = IsWindowEnabled(GetDlgItem(dialog, chartColourUpButton)) != FALSE;
        DialogDriver::click(dialog, IDOK);
    });
    EXPECT_TRUE(run(grid.get()));
    EXPECT_EQ(driver.stepsRun(), 1u);
    EXPECT_EQ(offered, (Lines{L"Orders.Customer", sum.getName()}));
    EXPECT_EQ(rulesAtStart, 0);
    EXPECT_FALSE(downOnLast);
    EXPECT_FALSE(upOnFirst);
    const std::wstring name = sum.getName();
    EXPECT_EQ(conditions(style), (Lines{L"100.00 <= " + name + L" <= 500.00", L"Orders.Customer = Smith"}));
    const auto& rules = style.highlightingItems();
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0]->getField(), &sum);
    EXPECT_EQ(rules[0]->getColour(), RGB(255, 0, 0));
    ASSERT_NE(rules[0]->getLowerValue(), nullptr);
    ASSERT_NE(rules[0]->getUpperValue(), nullptr);
    EXPECT_EQ(rules[0]->getLowerValue()->displayText(), L"100.00") << "stored ascending";
    EXPECT_EQ(rules[1]->getColour(), RGB(0, 0, 0)) << "a new rule is black";
    EXPECT_EQ(rules[1]->getField(), &report.column(L"Orders.Customer"));
}

// Without conditions the chart offers the summarized field and every other field of the report; a Boolean formula
// offers only "is equal to" and "is not equal to".
TEST_F(ColourRules, AChartWithoutConditionsOffersEveryFieldAndABooleanTwoOperators)
{
    auto detail = std::make_unique<RDDetailValueGridDefinition>(&report.definition());
    ASSERT_EQ(detail->addSummaryOf(report.column(L"Orders.Amount"), SummaryOperation::sum), Status::ok);
    RDFormulaFieldDefinition& large = report.addFormula(L"Large", L"{Orders.Amount} > 100");
    Lines offered;
    int operatorsOfNumber = 0, operatorsOfBoolean = 0;
    driver.then([&](HWND dialog) {
        offered = DialogDriver::entries(dialog, chartColourValueOf);
        press(dialog, chartColourNewButton);
        operatorsOfNumber = count(dialog, chartColourOperator);
        const auto at = SendDlgItemMessageW(dialog, chartColourValueOf, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(large.getName().c_str()));
        choose(dialog, chartColourValueOf, static_cast<int>(at));
        operatorsOfBoolean = count(dialog, chartColourOperator);
        DialogDriver::click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(run(detail.get()));
    EXPECT_EQ(offered.front(), L"Orders.Amount");
    EXPECT_THAT(offered, testing::Contains(large.getName()));
    EXPECT_THAT(offered, testing::Contains(L"Orders.Customer"));
    EXPECT_EQ(std::ranges::count(offered, L"Orders.Amount"), 1) << "no name twice";
    EXPECT_EQ(operatorsOfNumber, 8);
    EXPECT_EQ(operatorsOfBoolean, 2);
    EXPECT_TRUE(style.highlightingItems().empty()) << "Cancel leaves the style as it was";
}

// Letters typed into a whole number go at once and "-" alone stays as typing in progress; a number past the type's
// bounds is refused on OK with its message, and a date that is none with the date message: OK stays refused and
// nothing is written.
TEST_F(ColourRules, TypedValuesAreHeldToTheirTypeAndOkIsRefusedUntilTheyFit)
{
    auto detail = std::make_unique<RDDetailValueGridDefinition>(&report.definition());
    ASSERT_EQ(detail->addSummaryOf(report.column(L"Orders.Quantity"), SummaryOperation::maximum), Status::ok);
    const std::wstring due = report.addFormula(L"Due", L"{Orders.Date} + 30").getName();
    std::wstring filtered, minusAlone;
    std::size_t messagesAfterBounds = 0;
    driver.then([&](HWND dialog) {
        press(dialog, chartColourNewButton); // on the quantity
        typeInto(dialog, chartColourLowerEdit, L"1a2b");
        filtered = DialogDriver::text(dialog, chartColourLowerEdit);
        typeInto(dialog, chartColourLowerEdit, L"-");
        minusAlone = DialogDriver::text(dialog, chartColourLowerEdit);
        typeInto(dialog, chartColourLowerEdit, L"40000");
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([&](HWND dialog) {
        messagesAfterBounds = user.messages.size();
        const auto at = SendDlgItemMessageW(dialog, chartColourValueOf, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(due.c_str()));
        choose(dialog, chartColourValueOf, static_cast<int>(at));
        typeInto(dialog, chartColourLowerEdit, L"not a date");
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([&](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    EXPECT_FALSE(run(detail.get()));
    EXPECT_EQ(driver.stepsRun(), 3u);
    EXPECT_EQ(filtered, L"12");
    EXPECT_EQ(minusAlone, L"-");
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(messagesAfterBounds, 1u);
    EXPECT_EQ(user.messages[0].text, L"Please enter an integer between -32768 and 32767.");
    EXPECT_THAT(user.messages[1].text, testing::StartsWith(L"Please enter a date value."));
    EXPECT_TRUE(style.highlightingItems().empty());
}

// The bounds of each whole-number type, each with its own signedness, and the characters that each type keeps.
TEST(ChartColourValues, WholeNumbersAreHeldToTheBoundsOfTheirType)
{
    const std::wstring between = L"Please enter an integer between ";
    const struct
    {
        ValueType type;
        const wchar_t* text;
        std::optional<std::wstring> problem;
    } cases[] = {
        {ValueType::int16, L"-32768", std::nullopt},
        {ValueType::int16, L"32768", between + L"-32768 and 32767."},
        {ValueType::uint16, L"65535", std::nullopt},
        {ValueType::uint16, L"-1", L"Please enter an integer."},
        {ValueType::int32, L"-2147483647", std::nullopt},
        {ValueType::int32, L"-2147483648", between + L"-2147483647 and 2147483646."},
        {ValueType::int32, L"2147483647", between + L"-2147483647 and 2147483646."},
        {ValueType::uint32, L"4294967294", std::nullopt},
        {ValueType::uint32, L"4294967295", between + L"0 and 4294967294."},
        {ValueType::uint32, L"x", L"Please enter a positive integer."},
        {ValueType::int16, L"99999999999999999999999", between + L"-32768 and 32767."},
        {ValueType::number, L"x", std::nullopt},
    };
    for (const auto& each : cases)
        EXPECT_EQ(integerValueProblem(each.type, each.text), each.problem) << each.text;
    EXPECT_EQ(allowedValueCharacters(ValueType::int16, L"-1a2"), L"-12");
    EXPECT_EQ(allowedValueCharacters(ValueType::uint32, L"-1a2"), L"12");
    EXPECT_EQ(allowedValueCharacters(ValueType::number, L"-1.5e"), L"-1.5");
    EXPECT_EQ(allowedValueCharacters(ValueType::string, L"-1.5e"), L"-1.5e");
}

// A field whose values the database gives is valued from its list; a value typed there that is no value of its type is
// refused on OK once, with the picker's text selected for typing again.
TEST(ChartColourPickers, AValueTypedInAPickerThatDoesNotFitIsRefusedOnceWithItsTextSelected)
{
    ScriptedUser user;
    test::SqliteFixture data{"CREATE TABLE shops(id INTEGER, region TEXT);"
                             "INSERT INTO shops VALUES (3, 'West'), (7, 'East'), (5, 'West');"};
    test::TestReport report;
    addSqliteTable(report.definition(), data, L"shops");
    RDDetailValueGridDefinition detail(&report.definition());
    ASSERT_EQ(detail.addSummaryOf(report.column(L"shops.id"), SummaryOperation::sum), Status::ok);
    RDChartStyle style{&report.definition()};
    bool pickerShown = false;
    std::size_t messagesAfterOk = 0;
    DWORD selection = 0;
    DialogDriver driver;
    driver.then([&](HWND dialog) {
        press(dialog, chartColourNewButton);
        pickerShown = IsWindowVisible(GetDlgItem(dialog, chartColourLowerPicker)) != FALSE;
        // The user clicks into the picker's box and types.
        SetFocus(GetWindow(GetDlgItem(dialog, chartColourLowerPicker), GW_CHILD));
        SetDlgItemTextW(dialog, chartColourLowerPicker, L"1-2");
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(chartColourLowerPicker, CBN_EDITCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, chartColourLowerPicker)));
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([&](HWND dialog) {
        messagesAfterOk = user.messages.size();
        selection = static_cast<DWORD>(SendDlgItemMessageW(dialog, chartColourLowerPicker, CB_GETEDITSEL, 0, 0));
        DialogDriver::click(dialog, IDCANCEL);
    });
    driver.startOnNextDialog();
    EXPECT_FALSE(openChartColorFormatExpert(style, &detail, nullptr));
    EXPECT_EQ(driver.stepsRun(), 2u);
    EXPECT_TRUE(pickerShown);
    EXPECT_EQ(messagesAfterOk, 1u);
    EXPECT_EQ(LOWORD(selection), 0u);
    EXPECT_EQ(HIWORD(selection), 3u) << "the text typed, selected";
    EXPECT_TRUE(style.highlightingItems().empty());
}

// The chart expert's Format button opens the expert on the chart's data; its rule reaches the chart with the sheet's
// one Format Chart command, which undo takes back to the saved bytes.
TEST(ChartColourFormat, TheFormatButtonsRulesAreWrittenByTheFormatChartCommand)
{
    SalesReport sales;
    test::TestReport& report = sales.report;
    const auto chartIn = [&] { return sales.chartIn(AreaPairKind::report); };
    {
        DialogDriver driver;
        driver.startOnNextDialog();
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
        driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
        ASSERT_EQ(insertChartByExpert(*report.document, nullptr, nullptr), Status::ok);
    }
    ASSERT_NE(chartIn(), nullptr);
    const std::vector<std::byte> before = sales.saved();

    DesignerDialogRequest request(*report.document, nullptr);
    request.object = chartIn();
    DialogDriver driver, colours;
    bool formatEnabled = false;
    driver.startOnNextDialog();
    driver.then([](HWND sheet) {
        HWND type = PropSheet_GetCurrentPageHwnd(sheet);
        SendDlgItemMessageW(type, chartTypeAutomaticCheck, BM_CLICK, 0, 0); // options by hand
        PropSheet_SetCurSel(sheet, nullptr, 3);                             // the Options tab
    });
    driver.then([&](HWND sheet) {
        HWND options = PropSheet_GetCurrentPageHwnd(sheet);
        formatEnabled = IsWindowEnabled(GetDlgItem(options, chartOptionsFormat)) != FALSE;
        colours.startOnNextDialog();
        colours.then([](HWND dialog) {
            press(dialog, chartColourNewButton);
            choose(dialog, chartColourValueOf, 1);  // the sum
            choose(dialog, chartColourOperator, 4); // is greater than
            typeInto(dialog, chartColourLowerEdit, L"250");
            chooseColour(dialog, 2); // green
            DialogDriver::click(dialog, IDOK);
        });
        PostMessageW(options, WM_COMMAND, MAKEWPARAM(chartOptionsFormat, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(options, chartOptionsFormat)));
    });
    driver.thenWhen([&](HWND) { return colours.stepsRun() == 1; },
                    [](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    ASSERT_EQ(dialogRegistry().run(DialogId::chartFormat, request), Status::ok);
    EXPECT_TRUE(formatEnabled);
    EXPECT_EQ(colours.stepsRun(), 1u);
    ASSERT_NE(request.command, nullptr);
    ASSERT_EQ(report.document->doCommand(std::move(request.command)), Status::ok);
    const RDChartStyle& style = *chartIn()->getChartStyle();
    EXPECT_EQ(conditions(style), (Lines{sales.sum->getName() + L" > 250.00"}));
    ASSERT_EQ(style.highlightingItems().size(), 1u);
    EXPECT_EQ(style.highlightingItems()[0]->getColour(), RGB(0, 128, 0));
    ASSERT_EQ(report.document->undo(), Status::ok);
    EXPECT_TRUE(chartIn()->getChartStyle()->highlightingItems().empty());
    EXPECT_EQ(sales.saved(), before);
}

} // namespace
} // namespace zentyr::ui
