// The Enter Parameter Values dialog as a run's prompt opens it for the desktop user: driven by control id, it gives
// back ranges, lists of values and picks, answers bad entries with their message and the focus on the field, and
// leaves the values alone on Cancel.
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "parameters/DSPromptingVarValue.h"
#include "support/dates/Dates.h"
#include "parameters/ParameterValuesPrompt.h"
#include "support/user/DesktopUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/UiMessages.h"
#include "ui/parameter-dialogs/ParameterDialogIds.h"
#include "ui/parameter-dialogs/VEnterParameterValuesDialog.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace zentyr::ui {
namespace {

using namespace parameter_ids;
using test::DialogDriver;
using Parameter = RDPromptingVarFieldDefinition;

constexpr int messageTextId = 0xFFFF; ///< the text of a message box

/// What a user's click on a check box does: the box turns over and tells its dialog.
void toggle(HWND dialog, int id)
{
    // Posted, so the box turns over when the loop runs again: its effect can be seen in the next
    // step, not in this one.
    PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void pick(HWND dialog, int id, int row)
{
    HWND combo = GetDlgItem(dialog, id);
    // CB_SETCURSEL sends no notification, so the one a user's choice would send is posted after
    // it. The dialog acts on it after the step ends.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

/// Shows another parameter, as a click on its line does.
void selectParameter(HWND dialog, int line)
{
    // LB_SETCURSEL is silent too, so the notification is sent by hand. Being sent and not posted,
    // it has switched the dialog when the call returns.
    SendDlgItemMessageW(dialog, parameterList, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(parameterList, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, parameterList)));
}

/// A button pressed at once, not through the loop.
void press(HWND dialog, int id)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::vector<std::wstring> lines(HWND dialog, int id)
{
    return DialogDriver::lines(dialog, id);
}

bool visible(HWND dialog, int id)
{
    // A control counts as visible when its dialog is visible too; a missing one gives false.
    return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE;
}

bool enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// Number values are kept as doubles in hundredths: the entry 20 is stored as 2000 and comes out as
// 20. -1 stands for no value.
double number(const void* bytes)
{
    return bytes ? *static_cast<const double*>(bytes) / 100 : -1;
}

struct Answered
{
    std::wstring caption, text;
    HWND focusBefore = nullptr;
};

// Installs the desktop's interface and the parameter dialogs, so that `promptUser` opens a real
// dialog for the driver. `TearDown` takes both back in the opposite order, before `desktop` is
// destroyed.
struct EnterParameterValues : testing::Test
{
    void SetUp() override
    {
        scripted = installUserInterface(&desktop);
        installParameterDialogs(true);
    }
    void TearDown() override
    {
        installParameterDialogs(false);
        installUserInterface(scripted);
    }

    // Adds a field to the report and its set of values at the same index, so `valuesOf(i)` belongs
    // to the i-th call, counted from 0. Without groups the index is also the line in the dialog's
    // list. The sets are held by pointer and do not move when the vector grows.
    Parameter& add(std::wstring_view name, const ParameterOptions& options)
    {
        Parameter* parameter = nullptr;
        EXPECT_OK(report.fields().addPromptingVarField(name, options, parameter));
        sets.push_back(std::make_unique<DSPromptingVarValue>(parameter));
        return *parameter;
    }
    DSPromptingVarValue& valuesOf(std::size_t index) { return *sets[index]; }

    /// Runs the prompt as a run asks it, with the driver's steps inside the dialog.
    Status run()
    {
        std::vector<DSPromptingVarValue*> values;
        for (auto& set : sets)
            values.push_back(set.get());
        ParameterValuesPrompt prompt(report.document.get(), values);
        // Armed before `promptUser`, which does not return until the dialog has closed.
        driver.startOnNextDialog();
        return promptUser(prompt);
    }

    /// A step that reads the open message box with this caption and closes it.
    void thenAnswerMessage(const wchar_t* caption, Answered& answered)
    {
        // The step runs later, so `answered` is held by reference and must live until `run`
        // returns. It runs in the message box's own loop, while the dialog waits for the answer.
        driver.then([caption, &answered](HWND) {
            HWND box = FindWindowW(L"#32770", caption);
            // A failed assertion leaves this step alone; the texts then stay empty and the test's
            // later comparisons fail.
            ASSERT_NE(box, nullptr) << "no message box captioned " << testing::PrintToString(std::wstring(caption));
            answered.caption = caption;
            answered.text = DialogDriver::text(box, messageTextId);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
    }

    DesktopUser desktop;
    UserInterface* scripted = nullptr;
    test::TestReport report;
    // Declared after `report`, so the sets are destroyed before the fields they point to.
    std::vector<std::unique_ptr<DSPromptingVarValue>> sets;
    DialogDriver driver;
};

TEST_F(EnterParameterValues, ARangeAndAListOfValuesReachTheSets)
{
    add(L"Amount", {.valueType = ValueType::number, .kind = DiscreteOrRangeKind::range});
    add(L"Region", {.valueType = ValueType::string, .allowsMultipleValues = true});
    std::vector<std::wstring> parameterLines;
    driver.then([&](HWND dialog) {
        parameterLines = lines(dialog, parameterList);
        EXPECT_TRUE(visible(dialog, startEdit));
        EXPECT_FALSE(visible(dialog, discreteEdit)) << "a range only";
        EXPECT_FALSE(visible(dialog, valuesList)) << "a single range";
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, startEdit));
        DialogDriver::setText(dialog, startEdit, L"10");
        DialogDriver::setText(dialog, endEdit, L"20");
        // The box starts checked, so this click leaves the end out of the range.
        toggle(dialog, includeEnd);
    });
    // A step of its own, because the posted click on `includeEnd` has to be handled while Amount
    // is still shown.
    driver.then([](HWND dialog) { selectParameter(dialog, 1); });
    std::vector<std::wstring> regionLines;
    driver.then([&](HWND dialog) {
        EXPECT_TRUE(visible(dialog, valuesList));
        EXPECT_FALSE(visible(dialog, startEdit));
        // The third entry repeats the first: the list stays at two lines, and the set gets CA and
        // WA.
        for (const wchar_t* region : {L"CA", L"WA", L"CA"}) {
            DialogDriver::setText(dialog, discreteEdit, region);
            press(dialog, addValue);
        }
        regionLines = lines(dialog, valuesList);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(run());

    EXPECT_EQ(parameterLines, (std::vector<std::wstring>{L"Amount", L"Region"}));
    ASSERT_EQ(valuesOf(0).getNumberOfRanges(), 1u);
    const ParameterRange range = valuesOf(0).getRange(0);
    const void* start = nullptr;
    const void* end = nullptr;
    ignoreStatus(range.start->getValue(start));
    ignoreStatus(range.end->getValue(end));
    EXPECT_EQ(number(start), 10);
    EXPECT_EQ(number(end), 20);
    EXPECT_EQ(range.flags, RangeFlag::includesLowerBound) << "the end was left out";

    EXPECT_EQ(regionLines, (std::vector<std::wstring>{L"CA", L"WA"})) << "a value added twice is selected";
    ASSERT_EQ(valuesOf(1).getNumberOfDiscreteValues(), 2u);
    EXPECT_STREQ(static_cast<const wchar_t*>(valuesOf(1).getDiscreteValue(0)), L"CA");
    EXPECT_STREQ(static_cast<const wchar_t*>(valuesOf(1).getDiscreteValue(1)), L"WA");
}

// A stored procedure's parameter that allows null offers "Set to NULL value": checked, it empties and disables the
// value, and OK gives the null value; cleared again, the value is what is typed. A report's parameter does not offer
// it.
TEST_F(EnterParameterValues, TheNullBoxOfAStoredProceduresParameterGivesTheNullValue)
{
    add(L"Since", {.valueType = ValueType::number, .type = ParameterType::storedProcedure, .allowsNull = true});
    add(L"Until", {.valueType = ValueType::number, .type = ParameterType::storedProcedure, .allowsNull = true});
    add(L"Region", {.valueType = ValueType::string});
    std::wstring label, textAfter;
    // These start opposite to what is expected, so a step that did not run cannot pass.
    bool shown = false, editEnabledAfter = true, shownForReport = true;
    // 12 is typed first so that emptying the field can be seen; the click is posted, so its effect
    // is read in the next step.
    driver.then([&](HWND dialog) {
        shown = visible(dialog, nullBox);
        label = DialogDriver::text(dialog, nullBox);
        DialogDriver::setText(dialog, discreteEdit, L"12");
        toggle(dialog, nullBox);
    });
    driver.then([&](HWND dialog) {
        editEnabledAfter = enabled(dialog, discreteEdit);
        textAfter = DialogDriver::text(dialog, discreteEdit);
        selectParameter(dialog, 1);
    });
    bool disabledWhileChecked = false, enabledWhenCleared = false;
    driver.then([](HWND dialog) { toggle(dialog, nullBox); });
    // The same box is turned twice for the second parameter, which shows that null can be taken
    // back: the 7 typed afterwards is stored as 700.
    driver.then([&](HWND dialog) {
        disabledWhileChecked = !enabled(dialog, discreteEdit);
        toggle(dialog, nullBox);
    });
    driver.then([&](HWND dialog) {
        enabledWhenCleared = enabled(dialog, discreteEdit);
        DialogDriver::setText(dialog, discreteEdit, L"7");
        selectParameter(dialog, 2);
    });
    driver.then([&](HWND dialog) {
        shownForReport = visible(dialog, nullBox);
        DialogDriver::setText(dialog, discreteEdit, L"West");
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(run(), Status::ok);
    EXPECT_TRUE(shown);
    EXPECT_EQ(label, L"Set to &NULL value");
    EXPECT_FALSE(editEnabledAfter);
    EXPECT_EQ(textAfter, L"");
    EXPECT_TRUE(valuesOf(0).isNullValue());
    EXPECT_TRUE(disabledWhileChecked);
    EXPECT_TRUE(enabledWhenCleared);
    EXPECT_FALSE(valuesOf(1).isNullValue());
    EXPECT_EQ(number(valuesOf(1).getDiscreteValue(0)), 7);
    EXPECT_FALSE(shownForReport);
    EXPECT_STREQ(static_cast<const wchar_t*>(valuesOf(2).getDiscreteValue(0)), L"West");
}

TEST_F(EnterParameterValues, OpenRangesAreListedWithTheirBracketsAndStoredFromTheirOneBound)
{
    add(L"Amount", {.valueType = ValueType::number, .allowsMultipleValues = true, .kind = DiscreteOrRangeKind::range});
    std::vector<std::wstring> shown;
    bool upperEnabledAfterLower = true, upperChecked = true;
    driver.then([](HWND dialog) { toggle(dialog, noLowerBound); });
    // The fields of the missing bound are disabled, and the end alone is entered. Add is clicked
    // through the loop, so the line appears after this step.
    driver.then([&](HWND dialog) {
        upperEnabledAfterLower = enabled(dialog, noUpperBound);
        upperChecked = IsDlgButtonChecked(dialog, noUpperBound) == BST_CHECKED;
        EXPECT_FALSE(enabled(dialog, startEdit));
        EXPECT_FALSE(enabled(dialog, includeStart));
        DialogDriver::setText(dialog, endEdit, L"5");
        DialogDriver::click(dialog, addRange);
    });
    driver.then([&](HWND dialog) {
        // The box is still checked from the first range; turning it over gives the start back, so
        // the second range can have both bounds.
        toggle(dialog, noLowerBound);
        DialogDriver::setText(dialog, startEdit, L"1");
        DialogDriver::setText(dialog, endEdit, L"2");
        DialogDriver::click(dialog, addRange);
    });
    driver.then([&](HWND dialog) {
        shown = lines(dialog, valuesList);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(run());

    EXPECT_FALSE(upperEnabledAfterLower) << "no lower bound clears and disables no upper bound";
    EXPECT_FALSE(upperChecked);
    // A round bracket marks an open side and a square one an included bound, with a tab between
    // the two.
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"(\t5.00]", L"[1.00\t2.00]"}));
    ASSERT_EQ(valuesOf(0).getNumberOfRanges(), 2u);
    const ParameterRange open = valuesOf(0).getRange(0);
    const void* start = nullptr;
    const void* end = nullptr;
    ignoreStatus(open.start->getValue(start));
    ignoreStatus(open.end->getValue(end));
    EXPECT_EQ(number(start), 5) << "stored as end..end";
    EXPECT_EQ(number(end), 5);
    // The start holds 5 as a filler; the flag tells that the range has no lower bound, so a reader
    // has to look at the flag before the start.
    EXPECT_EQ(open.flags, RangeFlag::noLowerBound | RangeFlag::includesUpperBound);
}

TEST_F(EnterParameterValues, BadEntriesAreAnsweredWithTheirMessageAndTheFocusOnTheField)
{
    ParameterOptions limited{.valueType = ValueType::number};
    // The limits are plain numbers, not hundredths: 1 and 10 appear as 1.00 and 10.00 in the
    // message.
    limited.limits = {.isEnabled = true, .minimum = 1, .maximum = 10};
    add(L"Count", limited);
    add(L"Code", {.valueType = ValueType::string, .editMask = L"000"});
    add(L"Low", {.valueType = ValueType::number, .kind = DiscreteOrRangeKind::range});
    Answered outOfRange, required, order;
    HWND focused = nullptr, countEdit = nullptr, codeEdit = nullptr;
    std::wstring selectedLine;
    driver.then([&](HWND dialog) {
        countEdit = GetDlgItem(dialog, discreteEdit);
        DialogDriver::setText(dialog, discreteEdit, L"12");
        DialogDriver::click(dialog, IDOK);
    });
    // The first two messages come with one caption and the third with another; a step finds its
    // box by the caption it is given.
    thenAnswerMessage(L"Insert Parameter Field", outOfRange);
    driver.then([&](HWND dialog) {
        focused = GetFocus();
        EXPECT_EQ(DialogDriver::text(dialog, discreteEdit), L"12") << "the text is kept";
        // 7 is within the limits, so this OK gets past Count and goes on to Code, which has no
        // value.
        DialogDriver::setText(dialog, discreteEdit, L"7");
        DialogDriver::click(dialog, IDOK);
    });
    // The code has a mask and no value: OK stops on it.
    thenAnswerMessage(L"Insert Parameter Field", required);
    // The dialog has turned to Code by itself: the line selected in the list and the field with
    // the focus are noted before the value is given.
    driver.then([&](HWND dialog) {
        codeEdit = GetFocus();
        selectedLine = lines(
            dialog,
            parameterList)[static_cast<std::size_t>(SendDlgItemMessageW(dialog, parameterList, LB_GETCURSEL, 0, 0))];
        DialogDriver::setText(dialog, discreteEdit, L"123");
        // 123 is accepted under the mask, so Low can be shown; its start of 20 then lies above its
        // end of 10.
        selectParameter(dialog, 2);
    });
    driver.then([&](HWND dialog) {
        DialogDriver::setText(dialog, startEdit, L"20");
        DialogDriver::setText(dialog, endEdit, L"10");
        DialogDriver::click(dialog, IDOK);
    });
    thenAnswerMessage(L"Enter Parameter Values", order);
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    EXPECT_EQ(run(), Status::userCancelled);

    EXPECT_EQ(outOfRange.text, L"The value must be between 1.00 and 10.00.");
    EXPECT_EQ(focused, countEdit);
    EXPECT_EQ(required.text, L"You must enter a value for this field.");
    EXPECT_EQ(selectedLine, L"Code") << "OK shows the parameter without a value";
    EXPECT_NE(codeEdit, nullptr);
    EXPECT_EQ(order.text, L"The minimum cannot be larger than the maximum.");
    // The working copies may have changed; the asker keeps them only after OK.
}

TEST_F(EnterParameterValues, DefaultValuesArePickedFromTheComboBoxAndOkFillsWhatIsMissing)
{
    Parameter& state = add(L"State", {.valueType = ValueType::string, .allowsMultipleValues = true});
    // The value and its description are shown joined, as in "CA - California", while the value
    // alone is stored.
    state.addDefaultValue(L"CA", L"California");
    state.addDefaultValue(L"OR", L"Oregon");
    state.addDefaultValue(L"WA", L"Washington");
    Parameter& year = add(L"Year", {.valueType = ValueType::number});
    // In hundredths as stored: 202400 is the 2024 that the test finds at the end.
    const double twenty = 202400;
    year.addDefaultValue(&twenty);
    // It has no default, so OK has to supply a value for it: false.
    add(L"Flag", {.valueType = ValueType::boolean});
    std::vector<std::wstring> entries, shown;
    driver.then([&](HWND dialog) {
        EXPECT_TRUE(visible(dialog, discreteCombo));
        EXPECT_FALSE(visible(dialog, discreteEdit));
        const auto count = SendDlgItemMessageW(dialog, discreteCombo, CB_GETCOUNT, 0, 0);
        for (int row = 0; row < count; ++row) {
            wchar_t text[128]{};
            SendDlgItemMessageW(dialog, discreteCombo, CB_GETLBTEXT, static_cast<WPARAM>(row),
                                reinterpret_cast<LPARAM>(text));
            entries.emplace_back(text);
        }
        // The choice is posted, so Add waits for the next step; pressed here it could act before
        // the dialog knows of the choice.
        pick(dialog, discreteCombo, 2);
    });
    driver.then([](HWND dialog) { DialogDriver::click(dialog, addValue); });
    driver.then([&](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessageW(dialog, discreteCombo, CB_GETCURSEL, 0, 0), 2) << "the last entry stays";
        // Row 0 is added after row 2, and the list keeps the order of adding: WA, then CA.
        pick(dialog, discreteCombo, 0);
    });
    driver.then([](HWND dialog) { DialogDriver::click(dialog, addValue); });
    driver.then([&](HWND dialog) {
        shown = lines(dialog, valuesList);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(run());

    EXPECT_EQ(entries, (std::vector<std::wstring>{L"CA - California", L"OR - Oregon", L"WA - Washington"}));
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"WA - Washington", L"CA - California"}));
    ASSERT_EQ(valuesOf(0).getNumberOfDiscreteValues(), 2u);
    EXPECT_STREQ(static_cast<const wchar_t*>(valuesOf(0).getDiscreteValue(0)), L"WA");
    EXPECT_STREQ(static_cast<const wchar_t*>(valuesOf(0).getDiscreteValue(1)), L"CA");
    EXPECT_EQ(number(valuesOf(1).getDiscreteValue(0)), 2024) << "the default value that the combo box showed";
    ASSERT_EQ(valuesOf(2).getNumberOfDiscreteValues(), 1u);
    EXPECT_EQ(*static_cast<const std::int16_t*>(valuesOf(2).getDiscreteValue(0)), 0)
        << "a Boolean without value is false";
}

TEST_F(EnterParameterValues, CancelLeavesTheValuesAsTheyWere)
{
    add(L"Region", {.valueType = ValueType::string});
    // The set has a value before the run, which the dialog shows and which must survive the
    // cancelled change to WA.
    valuesOf(0).setDiscreteValue(L"CA");
    driver.then([](HWND dialog) {
        EXPECT_EQ(DialogDriver::text(dialog, discreteEdit), L"CA");
        DialogDriver::setText(dialog, discreteEdit, L"WA");
        DialogDriver::key(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(run(), Status::userCancelled);
    ASSERT_EQ(valuesOf(0).getNumberOfDiscreteValues(), 1u);
    EXPECT_STREQ(static_cast<const wchar_t*>(valuesOf(0).getDiscreteValue(0)), L"CA");
}

TEST_F(EnterParameterValues, ADialogThatCannotBeMadeFailsTheRunAndIsNoCancel)
{
    add(L"Region", {.valueType = ValueType::string});
    valuesOf(0).setDiscreteValue(L"CA");
    const test::RefusedDialogs refusal;
    // The prompt is built here and not by `run`, which would arm the driver for a dialog that does
    // not open.
    DSPromptingVarValue* values[] = {&valuesOf(0)};
    ParameterValuesPrompt prompt(report.document.get(), values);
    EXPECT_EQ(promptUser(prompt), windowNotCreated);
    EXPECT_EQ(refusal.refused(), 1);
    ASSERT_EQ(valuesOf(0).getNumberOfDiscreteValues(), 1u);
    EXPECT_STREQ(static_cast<const wchar_t*>(valuesOf(0).getDiscreteValue(0)), L"CA");
}

TEST_F(EnterParameterValues, GroupsOfBooleansAreOneLineAndTheirMembersAreSetTogether)
{
    // The two sets of options differ in the group number and in the exclusive flag: of North and
    // South one may be true, of Red, Blue and Green several.
    ParameterOptions exclusive{.valueType = ValueType::boolean, .isPlacedInGroup = true, .groupNumber = 1};
    ParameterOptions several = exclusive;
    several.groupNumber = 2;
    several.isGroupExclusive = false;
    // North and South share a prompt, so their names are added in brackets: "Region (North)". The
    // colours have no prompt set and show as "(Green)".
    add(L"North", exclusive).setPrompt(L"Region");
    add(L"South", exclusive).setPrompt(L"Region");
    add(L"Red", several);
    add(L"Blue", several);
    add(L"Green", several);
    std::vector<std::wstring> parameterLines, members, trueLines;
    bool addShownForExclusive = true;
    driver.then([&](HWND dialog) {
        parameterLines = lines(dialog, parameterList);
        addShownForExclusive = visible(dialog, addValue);
        const auto count = SendDlgItemMessageW(dialog, discreteCombo, CB_GETCOUNT, 0, 0);
        for (int row = 0; row < count; ++row) {
            wchar_t text[128]{};
            SendDlgItemMessageW(dialog, discreteCombo, CB_GETLBTEXT, static_cast<WPARAM>(row),
                                reinterpret_cast<LPARAM>(text));
            members.emplace_back(text);
        }
        // No member chosen: OK makes the first one true.
        SendDlgItemMessageW(dialog, discreteCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        selectParameter(dialog, 1);
        EXPECT_TRUE(visible(dialog, valuesList)) << "a group that is not exclusive lists its true members";
        // Green, Red and Green again: the repeat adds no line, and the list shows them in the
        // order of adding.
        for (int member : {2, 0, 2}) {
            SendDlgItemMessageW(dialog, discreteCombo, CB_SETCURSEL, static_cast<WPARAM>(member), 0);
            press(dialog, addValue);
        }
        trueLines = lines(dialog, valuesList);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(run());

    EXPECT_EQ(parameterLines, (std::vector<std::wstring>{L"Group #1", L"Group #2"}));
    EXPECT_EQ(members, (std::vector<std::wstring>{L"Region (North)", L"Region (South)"}))
        << "shared prompts told apart";
    EXPECT_FALSE(addShownForExclusive);
    EXPECT_EQ(trueLines, (std::vector<std::wstring>{L"(Green)", L"(Red)"}));
    // A set without a value counts as false here. Indexes follow the calls of `add`: 0 North, 1
    // South, 2 Red, 3 Blue, 4 Green.
    const auto value = [&](std::size_t index) {
        const void* bytes = valuesOf(index).getDiscreteValue(0);
        return bytes ? *static_cast<const std::int16_t*>(bytes) != 0 : false;
    };
    EXPECT_TRUE(value(0)) << "the first member of an exclusive group without a choice";
    EXPECT_FALSE(value(1));
    EXPECT_TRUE(value(2));
    EXPECT_FALSE(value(3));
    EXPECT_TRUE(value(4));
}

TEST_F(EnterParameterValues, DatesArePickedAndOkGivesTodayToADateWithoutValue)
{
    ParameterOptions limited{.valueType = ValueType::date};
    limited.limits = {
        .isEnabled = true, .minimumDate = dateToDayNumber(2020, 1, 1), .maximumDate = dateToDayNumber(2020, 12, 31)};
    add(L"Since", limited);
    add(L"Today", {.valueType = ValueType::date});
    std::wstring pickedText, clampedText;
    bool pickerShown = false, editShown = true;
    driver.then([&](HWND dialog) {
        pickerShown = visible(dialog, 17399);
        editShown = visible(dialog, discreteEdit);
        // Today lies after the limits: the picker starts at the last day allowed.
        clampedText = DialogDriver::text(dialog, discreteEdit);
        SYSTEMTIME picked{.wYear = 2020, .wMonth = 3, .wDay = 4};
        HWND picker = GetDlgItem(dialog, 17399);
        SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&picked));
        // The picker is set first, and the notification is then sent by hand with the same date.
        // It is handled before the call returns, so the edit's text can be read on the next line.
        NMDATETIMECHANGE change{{picker, 17399, DTN_DATETIMECHANGE}, GDT_VALID, picked};
        SendMessageW(dialog, WM_NOTIFY, 17399, reinterpret_cast<LPARAM>(&change));
        pickedText = DialogDriver::text(dialog, discreteEdit);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(run());
    // The skip follows the run, so OK is tested without pickers too; the texts expected below have
    // the month first.
    if (!pickerShown)
        GTEST_SKIP() << "This locale has no pickers.";
    EXPECT_FALSE(editShown) << "the picker stands over the edit";
    EXPECT_EQ(clampedText, L"12/31/2020");
    EXPECT_EQ(pickedText, L"3/4/2020");
    ASSERT_EQ(valuesOf(0).getNumberOfDiscreteValues(), 1u);
    EXPECT_EQ(*static_cast<const DayNumber*>(valuesOf(0).getDiscreteValue(0)), dateToDayNumber(2020, 3, 4));
    SYSTEMTIME now{};
    GetLocalTime(&now);
    ASSERT_EQ(valuesOf(1).getNumberOfDiscreteValues(), 1u);
    EXPECT_EQ(*static_cast<const DayNumber*>(valuesOf(1).getDiscreteValue(0)),
              dateToDayNumber(now.wYear, now.wMonth, now.wDay));
}

TEST_F(EnterParameterValues, ALongBoundIsShownCutButStoredWholeAndResetTakesTheFirstDefault)
{
    Parameter& names = add(
        L"Names", {.valueType = ValueType::string, .allowsMultipleValues = true, .kind = DiscreteOrRangeKind::range});
    // With a default value the bounds are entered in combo boxes; hence `startCombo` and
    // `endCombo` instead of the edits.
    names.addDefaultValue(L"A", L"");
    const std::wstring longStart(80, L'a');
    std::wstring line;
    std::vector<std::wstring> afterReset;
    // `press` acts at once, so one step can add, read the list, reset and read it again.
    driver.then([&](HWND dialog) {
        DialogDriver::setText(dialog, startCombo, longStart.c_str());
        DialogDriver::setText(dialog, endCombo, L"b");
        press(dialog, addRange);
        line = lines(dialog, valuesList).at(0);
        // Reset drops the long range and makes one range with the first default, A, as both
        // bounds.
        press(dialog, resetValues);
        afterReset = lines(dialog, valuesList);
        // Added once more because the reset removed it; it is now the second range, index 1, after
        // A to A.
        DialogDriver::setText(dialog, startCombo, longStart.c_str());
        DialogDriver::setText(dialog, endCombo, L"b");
        press(dialog, addRange);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(run());
    EXPECT_TRUE(line.starts_with(L"[aaa")) << testing::PrintToString(line);
    EXPECT_NE(line.find(L"...\tb]"), std::wstring::npos) << testing::PrintToString(line);
    EXPECT_LT(line.size(), longStart.size());
    EXPECT_EQ(afterReset, (std::vector<std::wstring>{L"[A\tA]"}));
    ASSERT_EQ(valuesOf(0).getNumberOfRanges(), 2u);
    const void* start = nullptr;
    ignoreStatus(valuesOf(0).getRange(1).start->getValue(start));
    EXPECT_EQ(static_cast<const wchar_t*>(start), longStart);
}

/// Where a control stands in its dialog's client area.
RECT placeIn(HWND dialog, int id)
{
    RECT place{};
    GetWindowRect(GetDlgItem(dialog, id), &place);
    // The rectangle is mapped from the screen as two points, so both corners land in the dialog's
    // client coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

/// Twice the vertical middle, so that it stays whole.
long middleTwice(const RECT& place)
{
    // A control from 10 to 21 has its middle at 15.5; the doubled value is 31. A tolerance of 1 in
    // doubled values is half a pixel.
    return place.top + place.bottom;
}

/// A height in dialog units, in the dialog's pixels.
long dialogUnitsHigh(HWND dialog, int units)
{
    // The height is put in `bottom`, which is scaled by the height of the dialog's own font; the
    // other fields are 0.
    RECT height{0, 0, 0, units};
    MapDialogRect(dialog, &height);
    return height.bottom;
}

// The rows of values leave no band where a row is not used, and each Add stands centred on its field: a range alone
// under its prompt, a dated range under "Pick from defaults", and both kinds, picked from defaults, in the template's
// rows. The list of values and the buttons follow the last row used, and the dialog ends the buttons' margin below
// them, so that a single value leaves no empty band where the list would stand.
TEST_F(EnterParameterValues, RowsThatAreNotUsedLeaveNoBandTheDialogFitsThemAndEachAddIsCentredOnItsField)
{
    // The three parameters use more rows in turn, from a single range to both kinds with a list of
    // values, so the dialog's height has to grow from one to the next.
    Parameter& amount = add(L"Amount", {.valueType = ValueType::number, .kind = DiscreteOrRangeKind::range});
    const double hundred = 10000;
    amount.addDefaultValue(&hundred);
    Parameter& since = add(L"Since", {.valueType = ValueType::date, .kind = DiscreteOrRangeKind::range});
    const DayNumber day = dateToDayNumber(2024, 1, 1);
    since.addDefaultValue(&day);
    Parameter& region = add(
        L"Region",
        {.valueType = ValueType::string, .allowsMultipleValues = true, .kind = DiscreteOrRangeKind::discreteAndRange});
    region.addDefaultValue(L"CA", L"California");
    // What is measured for one shown parameter: the places in client pixels, and the three
    // distances expected between rows, list and lower edge, converted from 5, 2 and 7 dialog
    // units.
    struct Seen
    {
        RECT discreteLabel, startLabel, pick, discreteField, addValue, endField, addRange, boundBox, valuesFrame,
            valuesList, buttonsFrame, ok, client;
        bool listShown;
        long rowGap, listGap, margin;
    };
    std::vector<Seen> seen;
    // Region last: leaving it with no value would stop the test at its message.
    for (const int line : {0, 1, 0, 2}) {
        // The order 0, 1, 0, 2 puts Amount in `seen[0]` and `seen[2]`, Since in `seen[1]` and
        // Region in `seen[3]`. `line` is captured by value, as the step runs after the loop has
        // ended.
        driver.then([&seen, line](HWND dialog) {
            // Sent at once, so the new layout is complete when the places are measured.
            selectParameter(dialog, line);
            RECT client{};
            GetClientRect(dialog, &client);
            // The values go to the fields of `Seen` by position, so the two lists must keep the
            // same order.
            seen.push_back({placeIn(dialog, parameter_ids::discreteLabel), placeIn(dialog, startLabel),
                            placeIn(dialog, pickFromDefaults), placeIn(dialog, discreteCombo),
                            placeIn(dialog, addValue), placeIn(dialog, endCombo), placeIn(dialog, addRange),
                            placeIn(dialog, noLowerBound), placeIn(dialog, valuesFrame), placeIn(dialog, valuesList),
                            placeIn(dialog, buttonsFrame), placeIn(dialog, IDOK), client,
                            IsWindowVisible(GetDlgItem(dialog, valuesList)) != FALSE, dialogUnitsHigh(dialog, 5),
                            dialogUnitsHigh(dialog, 2), dialogUnitsHigh(dialog, 7)});
        });
    }
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    EXPECT_EQ(run(), Status::userCancelled);
    ASSERT_EQ(seen.size(), 4u);

    const Seen& range = seen[0];
    EXPECT_EQ(range.startLabel.top, range.discreteLabel.top) << "the range stands where a discrete value would";
    const Seen& dated = seen[1];
    // The box "Pick from defaults" takes the top row for dates and pushes the range down.
    EXPECT_EQ(dated.pick.top, dated.discreteLabel.top);
    EXPECT_GT(dated.startLabel.top, dated.pick.bottom) << "the range under the box, not over it";
    const Seen& both = seen[3];
    EXPECT_GT(both.startLabel.top, both.addValue.bottom) << "the range under the discrete value";
    EXPECT_LE(std::abs(middleTwice(both.addValue) - middleTwice(both.discreteField)), 1);
    EXPECT_LE(std::abs(middleTwice(both.addRange) - middleTwice(both.endField)), 1);

    // One gap under the range, to the list where it shows and to the buttons where it does not.
    for (const Seen& single : {range, dated}) {
        // With no list, the buttons follow the bound's box at the row gap; rounding of units to
        // pixels may cost one pixel.
        EXPECT_FALSE(single.listShown);
        EXPECT_LE(std::abs(single.buttonsFrame.top - single.boundBox.bottom - single.rowGap), 1);
    }
    ASSERT_TRUE(both.listShown);
    EXPECT_LE(std::abs(both.valuesFrame.top - both.boundBox.bottom - both.rowGap), 1);
    EXPECT_LE(std::abs(both.buttonsFrame.top - both.valuesList.bottom - both.listGap), 1);
    // In client coordinates `client.bottom` is the height of the client area, so the difference is
    // the space under OK.
    for (const Seen& each : seen)
        EXPECT_LE(std::abs(each.client.bottom - each.ok.bottom - each.margin), 1) << "the buttons' margin below";
    EXPECT_LT(range.client.bottom, dated.client.bottom);
    EXPECT_LT(dated.client.bottom, both.client.bottom);
    // The second visit to Amount gives the same height as the first, so the layout must not depend
    // on what was shown before.
    EXPECT_EQ(seen[2].client.bottom, range.client.bottom) << "the dialog shrinks again";
    EXPECT_EQ(seen[2].ok.top, range.ok.top);
}

} // namespace
} // namespace zentyr::ui
