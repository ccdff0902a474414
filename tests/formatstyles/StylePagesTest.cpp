// The value style pages of the Format Editor driven by control id over a field object's formats: the Number page's
// styles, currency symbol and the warning that a style drops formulas, the Date and Time page's lists for each type,
// and the Boolean page.

#include "fields/RDFieldManager.h"
#include "formats/GeneratedFormulaText.h"
#include "model/objects/field/RDFieldObject.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/formatstyles/PageDriving.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/style-pages/StylePageIds.h"
#include "ui/style-pages/VBooleanFormatPage.h"
#include "ui/style-pages/VDateTimeFieldFormatStylePage.h"
#include "ui/style-pages/VNumberFieldFormatStylePage.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::chooseEntry;
using test::DialogDriver;
using test::setCheck;
using test::shownPage;
using test::tabTexts;

// A test makes a state, queues its steps with then, and calls run, which shows the page in a modal
// sheet while the driver works through the steps. References into the state stay valid meanwhile,
// so a step can check what the page has written before OK.
struct StylePagesTest : testing::Test
{
    /// A field object's formats, shown as values of the type.
    std::unique_ptr<VFormatObjectState> stateOf(std::wstring_view column, ValueType type)
    {
        // The object is placed on the details only to get formats. The value type is overwritten
        // below, so the same amount column can serve as a number, a currency or a boolean.
        RDFieldObject& object = report.placeField(report.detail(), report.column(column));
        auto state = VFormatObjectState::createForFieldObject(object);
        state->valueType = static_cast<std::int32_t>(type);
        return state;
    }
    /// Shows the page alone in a Format Editor, through the steps; whether OK closed it.
    template <class Page>
    bool run(VFormatObjectState& state)
    {
        VObjectPropertySheet sheet(nullptr);
        Page page(sheet);
        EXPECT_TRUE(page.init(&state, &report.fields()));
        sheet.addPage(page);
        // The driver has to be waiting before doModal, which does not return until the sheet
        // closes.
        driver.startOnNextDialog();
        const INT_PTR answer = sheet.doModal();
        // A sheet that closes too early would skip the checks inside the remaining steps, and this
        // comparison makes that a failure.
        EXPECT_EQ(driver.stepsRun(), steps);
        return answer == IDOK;
    }
    // The count goes up with each queued step so that run can compare it. A test that shows a
    // second sheet has to reset both the driver and the count.
    void then(DialogDriver::Step step)
    {
        driver.then(std::move(step));
        ++steps;
    }
    static void choose(HWND sheet, int entry)
    {
        HWND page = shownPage(sheet);
        HWND list = GetDlgItem(page, styleList);
        // Windows sends no notification when a selection is set by message, so the page is told of
        // it separately.
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        // The notification is posted, not sent, so the page handles it only after the current step
        // returns. What the choice did is therefore checked in the next step.
        PostMessageW(page, WM_COMMAND, MAKEWPARAM(styleList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    }
    static int chosen(HWND sheet)
    {
        return static_cast<int>(SendDlgItemMessageW(shownPage(sheet), styleList, LB_GETCURSEL, 0, 0));
    }
    // Gives one property of the format a formula. The formula is created among the report's fields
    // with the result kind that the property asks for, and the format's conditions refer to it.
    void addCondition(RDFormatOptionsBase& format, FormatPropertyId property, std::wstring text)
    {
        RDFormulaFieldDefinition& formula =
            createFormattingFormula(report.fields(), std::move(text), getFormatPropertyTemplate(property), property);
        format.getConditions()->set(property, &formula);
    }

    ScriptedUser user;
    DialogDriver driver;
    std::size_t steps = 0;
    test::TestReport report;
    // Finds which entry a format equals, so a test can compare the stored values with the index
    // chosen on the page.
    const VNumberStyleList numberStyles;
};

TEST_F(StylePagesTest, ANumberTakesTheChosenStyleAndCustomGivesBackItsOwn)
{
    auto state = stateOf(L"Orders.Amount", ValueType::number);
    RDNumericFieldFormat& number = state->fieldFormat->number();
    // With three decimal places the page has to open on "Custom Style", entry 13.
    number.setPrecision(3); // none of the styles
    std::vector<std::wstring> lines;
    int first = -1, afterCustom = -1;
    then([&](HWND sheet) {
        lines = DialogDriver::lines(shownPage(sheet), styleList);
        first = chosen(sheet);
        choose(sheet, 4);
    });
    // Entry 4, "-1,123.00", has already been written to the format while the sheet is still open.
    // Choosing entry 13 then has to bring back the three decimal places that the format had at the
    // start.
    then([&](HWND sheet) {
        EXPECT_EQ(number.decimalPlaces, 2);
        choose(sheet, 13);
    });
    then([&](HWND sheet) {
        EXPECT_EQ(number.decimalPlaces, 3);
        afterCustom = chosen(sheet);
        choose(sheet, 10);
    });
    then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    EXPECT_TRUE(run<VNumberFieldFormatStylePage>(*state));

    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], L"System Default Number Format");
    EXPECT_EQ(lines[4], L"-1,123.00");
    EXPECT_EQ(lines[13], L"Custom Style");
    EXPECT_EQ(first, 13);
    EXPECT_EQ(afterCustom, 13);
    // The index in the style list and the line on the page are the same number, so finding style
    // 10 proves that the last choice was the one stored.
    EXPECT_EQ(numberStyles.findStyle(ValueType::number, state->fieldFormat->common(), number), 10);
    EXPECT_EQ(number.negativeType, NegativeType::bracketed);
    // This format has no formulas to lose, so the page closes without a question.
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(StylePagesTest, ChoosingAStyleOverFormulasAsksBeforeTheyGo)
{
    auto state = stateOf(L"Orders.Amount", ValueType::number);
    RDNumericFieldFormat& number = state->fieldFormat->number();
    // One formula on the decimal places is enough for the page to ask before it stores a style.
    addCondition(number, FormatPropertyId::nDecimalPlaces, L"1");
    bool openAfterRefusal = false;
    then([](HWND sheet) { choose(sheet, 2); });
    then([&](HWND sheet) {
        // The answer is prepared before the click, because the question comes up while OK is being
        // handled. Choosing the style asked nothing, and exactly two messages are expected for the
        // two clicks on OK.
        user.willPress(IDCANCEL);
        DialogDriver::click(sheet, IDOK);
    });
    then([&](HWND sheet) {
        // Answering with Cancel must leave the sheet open with its page, so that the user can
        // still choose something else.
        openAfterRefusal = IsWindow(sheet) && shownPage(sheet);
        user.willPress(IDOK);
        DialogDriver::click(sheet, IDOK);
    });
    EXPECT_TRUE(run<VNumberFieldFormatStylePage>(*state));
    EXPECT_TRUE(openAfterRefusal);
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].text,
              L"A new format without formulas was selected.  This will delete your previous formulas.");
    EXPECT_EQ(user.messages[0].caption, L"Warning!");
    // After the second answer the formula is gone and the format equals entry 2, the style chosen
    // before the first question.
    EXPECT_FALSE(number.getConditionFormula(FormatPropertyId::nDecimalPlaces));
    EXPECT_EQ(numberStyles.findStyle(ValueType::number, state->fieldFormat->common(), number), 2);
}

TEST_F(StylePagesTest, AnAmountShowsItsFloatingSymbolWhenAsked)
{
    auto state = stateOf(L"Orders.Amount", ValueType::currency);
    RDNumericFieldFormat& amount = state->fieldFormat->currency();
    // The amount starts with no symbol shown but with a "#" of its own, so the test can see both
    // values change.
    amount.currencySymbolType = CurrencySymbolType::none;
    amount.currencySymbol = L"#";
    state->fieldFormat->common().useSystemDefaults = false;
    bool placesEnabledBefore = true;
    std::wstring title, firstLine;
    then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        placesEnabledBefore = IsWindowEnabled(GetDlgItem(page, numberFloatingRadio)) != FALSE;
        firstLine = DialogDriver::lines(page, styleList).at(1);
        // Setting the mark does not notify the page, and the click that follows makes it act.
        CheckDlgButton(page, numberShowSymbolCheck, BST_CHECKED);
        DialogDriver::click(page, numberShowSymbolCheck);
    });
    then([&](HWND sheet) {
        HWND tabs = PropSheet_GetTabControl(sheet);
        // The tab's text is read in a later step, once the click has been handled. The page class
        // is the one used for numbers, but for an amount its tab reads "Currency".
        wchar_t text[32]{};
        TCITEMW item{.mask = TCIF_TEXT, .pszText = text, .cchTextMax = 32};
        TabCtrl_GetItem(tabs, 0, &item);
        title = text;
        DialogDriver::click(sheet, IDOK);
    });
    EXPECT_TRUE(run<VNumberFieldFormatStylePage>(*state));
    EXPECT_FALSE(placesEnabledBefore);
    EXPECT_EQ(title, L"Currency");
    EXPECT_EQ(firstLine, L"$-1123");
    // Turning the symbol on changes the type from none to floating and replaces the "#" with the
    // "$" that the sample lines show.
    EXPECT_EQ(amount.currencySymbolType, CurrencySymbolType::floating);
    EXPECT_EQ(amount.currencySymbol, L"$");
}

TEST_F(StylePagesTest, APercentageSummaryOffersNoCurrencySymbolNorAccounting)
{
    RDSummaryFieldDefinition& share = report.addSum(report.column(L"Orders.Amount"));
    RDFieldObject& object = report.placeField(report.detail(), share);
    auto state = VFormatObjectState::createForFieldObject(object);
    state->valueType = static_cast<std::int32_t>(ValueType::number);
    // With a fixed symbol stored, the symbol choices are open for a plain total, so finding them
    // disabled on the second pass comes from the percentage alone.
    state->fieldFormat->number().currencySymbolType = CurrencySymbolType::fixed;
    // The same page and custom sheet over a plain total leave the choices open.
    for (const bool percentage : {false, true}) {
        SCOPED_TRACE(percentage);
        share.setPercentage(percentage, 0);
        std::vector<bool> symbolChoices;
        bool accounting = !percentage, customRan = false;
        // The sheet is put together here and not by run, because the page has to know the summary
        // field and a second dialog opens on top of the first.
        VObjectPropertySheet sheet(nullptr);
        VNumberFieldFormatStylePage page(sheet);
        page.setFieldDefinition(&share);
        ASSERT_TRUE(page.init(state.get(), &report.fields()));
        sheet.addPage(page);
        DialogDriver custom;
        // The custom sheet is a modal dialog opened from the outer sheet, so it has a driver of
        // its own. That driver notes the state of the accounting box and cancels.
        custom.then([&](HWND customSheet) {
            accounting = IsWindowEnabled(GetDlgItem(shownPage(customSheet), customAccountingCheck)) != FALSE;
            customRan = true;
            DialogDriver::click(customSheet, IDCANCEL);
        });
        test::CountedSteps outer;
        outer.then([&](HWND shown) {
            for (const int id : {numberShowSymbolCheck, numberFixedRadio, numberFloatingRadio})
                symbolChoices.push_back(IsWindowEnabled(GetDlgItem(shownPage(shown), id)) != FALSE);
            // The inner driver starts right before the click that opens its dialog, since it
            // attaches to the next one to appear.
            custom.startOnNextDialog();
            DialogDriver::click(shownPage(shown), styleCustomizeButton);
        });
        // The outer sheet may be cancelled only after the custom sheet has had its turn, so this
        // step waits for customRan.
        outer.driver.thenWhen([&](HWND) { return customRan; },
                              [](HWND shown) { DialogDriver::click(shown, IDCANCEL); });
        // The waiting step was added to the driver directly, past the counting then, so it is
        // counted by hand for ranAll.
        ++outer.steps;
        outer.driver.startOnNextDialog();
        sheet.doModal();
        EXPECT_TRUE(outer.ranAll());
        EXPECT_TRUE(customRan);
        // A plain total expects three times true, and a percentage three times false.
        EXPECT_EQ(symbolChoices, std::vector<bool>(3, !percentage));
        EXPECT_EQ(accounting, !percentage);
    }
}

TEST_F(StylePagesTest, EachDateOrTimeTypeListsItsStyles)
{
    const struct
    {
        ValueType type;
        std::size_t entries; ///< "Custom Style" among them
        const wchar_t* first;
    } cases[] = {
        {ValueType::time, 7, L"System Default Time"},
        {ValueType::date, 19, L"System Default Long Format"},
        {ValueType::dateTime, 32, L"System Default Long Format"},
    };
    for (const auto& [type, entries, first] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        auto state = stateOf(L"Orders.Date", type);
        state->fieldFormat->common().useSystemDefaults = false;
        state->fieldFormat->date().yearType = YearType::none; // none of the styles
        std::vector<std::wstring> lines;
        // The driver and the count are reset together on each pass. Otherwise the second type
        // would expect two steps while its sheet runs one.
        driver = {};
        steps = 0;
        then([&](HWND sheet) {
            lines = DialogDriver::lines(shownPage(sheet), styleList);
            DialogDriver::click(sheet, IDCANCEL);
        });
        // The step cancels the sheet, so run answers false. Only the lines read before that matter
        // here.
        EXPECT_FALSE(run<VDateTimeFieldFormatStylePage>(*state));
        ASSERT_EQ(lines.size(), entries);
        EXPECT_EQ(lines.front(), first);
        EXPECT_EQ(lines.back(), L"Custom Style");
    }
}

TEST_F(StylePagesTest, ADateTakesTheChosenStyle)
{
    auto state = stateOf(L"Orders.Date", ValueType::date);
    const VDateTimeStyleList styles;
    int entry = -1;
    then([&](HWND sheet) {
        const std::vector<std::wstring> lines = DialogDriver::lines(shownPage(sheet), styleList);
        // The entry is looked up by its text, so the test does not depend on the style's place in
        // the list.
        entry = static_cast<int>(std::ranges::find(lines, L"01-Mar-1999") - lines.begin());
        choose(sheet, entry);
    });
    then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    EXPECT_TRUE(run<VDateTimeFieldFormatStylePage>(*state));
    RDFieldFormat& format = *state->fieldFormat;
    // Only the common and the date parts are passed, and the style found from them has to give
    // back the text that was chosen.
    EXPECT_EQ(styles.getText(styles.findStyle({&format.common(), nullptr, &format.date(), nullptr})), L"01-Mar-1999");
    EXPECT_EQ(format.date().monthType, MonthType::shortName);
}

TEST_F(StylePagesTest, TheBooleanPageChoosesTheTextsAndLeavesDisagreementAlone)
{
    auto state = stateOf(L"Orders.Amount", ValueType::boolean);
    RDBooleanFieldFormat& boolean = state->fieldFormat->boolean();
    std::vector<std::wstring> entries;
    then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        entries = DialogDriver::entries(page, booleanTextList);
        // Index 2 is "Yes or No". As with the style list, setting it sends no notification, so one
        // is posted for the page.
        SendDlgItemMessageW(page, booleanTextList, CB_SETCURSEL, 2, 0);
        PostMessageW(page, WM_COMMAND, MAKEWPARAM(booleanTextList, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, booleanTextList)));
    });
    then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    EXPECT_TRUE(run<VBooleanFormatPage>(*state));
    EXPECT_EQ(entries, (std::vector<std::wstring>{L"True or False", L"T or F", L"Yes or No", L"Y or N", L"1 or 0"}));
    EXPECT_EQ(boolean.outputType, BooleanOutputType::yesOrNo);

    // Objects that disagree show no choice, and keep their own.
    boolean.setOptionMask(boolean.getOptionMask() & ~OptionBits{0x1});
    driver = {};
    steps = 0;
    int shown = 0;
    then([&](HWND sheet) {
        shown = static_cast<int>(SendDlgItemMessageW(shownPage(sheet), booleanTextList, CB_GETCURSEL, 0, 0));
        DialogDriver::click(sheet, IDOK);
    });
    EXPECT_TRUE(run<VBooleanFormatPage>(*state));
    // CB_ERR is what a combo box answers when nothing is selected. OK then leaves the option bit
    // cleared, so the objects keep their different values.
    EXPECT_EQ(shown, CB_ERR);
    EXPECT_FALSE(boolean.hasOption(0x1));
}

} // namespace
} // namespace zentyr::ui
