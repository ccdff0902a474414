// The Custom Style sheet of dates and times driven by control id: the pages that each type shows, the separators that
// follow the date order, the day of week's controls, the Time page's twelve and twenty-four hours, the Date and Time
// page's order, and Cancel, which gives the formats back.

#include "model/objects/field/RDFieldObject.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/formatstyles/CustomSheetFixture.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/style-pages/StylePageIds.h"
#include "ui/style-pages/VDateTimeCustomStyleSheet.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::chooseEntry;
using test::DialogDriver;
using test::setCheck;
using test::shownPage;
using test::tabTexts;

// Drives the custom style sheet of dates and times over the formats held in state. A test sets the
// formats, queues steps with then, and run opens the sheet for a value type and returns the button
// that closed it. The pages write into state while the sheet is still open, so a step can read a
// choice at once, and Cancel has to put the earlier formats back.
struct CustomDateTimeStyleTest : test::CustomSheetFixture<VDateTimeCustomStyleSheet>
{
    CustomDateTimeStyleTest() : CustomSheetFixture(L"Orders.Date") {}
    // Setting a combo box's text by program sends no CBN_EDITCHANGE, so it is posted here. The
    // page handles it after the step has returned, and results must be read in a later step or
    // after run.
    static void type(HWND page, int id, const wchar_t* text)
    {
        SetDlgItemTextW(page, id, text);
        PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    }
    // A reference into the live formats: written before run it is what the sheet loads, read
    // afterwards it is what the sheet left.
    RDDateFieldFormat& date() const { return state->fieldFormat->date(); }
};

TEST_F(CustomDateTimeStyleTest, LinkedSeparatorsFollowTheirElementsIntoANewOrder)
{
    // Year "/" month "-" day, with nothing after the day. Linked, each separator stays behind its
    // element: in the order day, month, year the day brings the empty one, the month "-" and the
    // year "/", so first is empty, second "-" and suffix "/".
    date().dateOrder = DateOrder::yearMonthDay;
    date().firstSeparator = L"/";
    date().secondSeparator = L"-";
    date().suffixSeparator.clear();
    date().dayOfWeekType = DayOfWeekType::none;
    std::vector<std::wstring> names;
    // Both start as the opposite of what is expected, so neither check passes by default.
    bool enclosureEnabled = true, enclosureEnabledAfter = false;
    then([&](HWND sheet) {
        names = tabTexts(sheet);
        HWND page = shownPage(sheet);
        enclosureEnabled = IsWindowEnabled(GetDlgItem(page, dateEnclosureList)) != FALSE;
        setCheck(page, dateLinkCheck, true);
    });
    then([](HWND sheet) {
        HWND page = shownPage(sheet);
        // CheckRadioButton clears the group from the first to the last id and marks one, but tells
        // the page nothing. The click after it makes the page act.
        CheckRadioButton(page, dateOrderMdyRadio, dateOrderYmdRadio, dateOrderDmyRadio);
        DialogDriver::click(page, dateOrderDmyRadio);
    });
    then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        // An empty separator reads "None" in its box and is stored as an empty string.
        EXPECT_EQ(DialogDriver::text(page, dateFirstBox), L"None");
        EXPECT_EQ(DialogDriver::text(page, dateSuffixBox), L"/");
        // Entry 1 is the long day name. With a day of week chosen the enclosure list has something
        // to enclose and must become enabled.
        chooseEntry(page, dateWeekdayList, 1);
    });
    then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        enclosureEnabledAfter = IsWindowEnabled(GetDlgItem(page, dateEnclosureList)) != FALSE;
        type(page, datePrefixBox, L"");
    });
    then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    EXPECT_EQ(run(ValueType::date), IDOK);
    EXPECT_EQ(names, std::vector<std::wstring>{L"Date"});
    EXPECT_FALSE(enclosureEnabled);
    EXPECT_TRUE(enclosureEnabledAfter);
    EXPECT_EQ(date().dateOrder, DateOrder::dayMonthYear);
    EXPECT_EQ(date().firstSeparator, L"");
    EXPECT_EQ(date().secondSeparator, L"-");
    EXPECT_EQ(date().suffixSeparator, L"/");
    EXPECT_EQ(date().dayOfWeekType, DayOfWeekType::longName);
    // A date put together by hand follows neither a Windows date form nor the system default, so
    // both must be off.
    EXPECT_EQ(date().windowsDefaultType, WindowsDateType::none);
    EXPECT_FALSE(date().hasOption(0x2000)) << "the prefix, left empty";
    EXPECT_FALSE(state->fieldFormat->common().useSystemDefaults);
}

TEST_F(CustomDateTimeStyleTest, ChoosingHoursOverABaseTheObjectsDisagreeOnTurnsOffTheSystemDefault)
{
    RDTimeFieldFormat& time = state->fieldFormat->time();
    RDCommonFieldFormat& common = state->fieldFormat->common();
    common.useSystemDefaults = true;
    time.timeBase = TimeBase::twelveHour;
    constexpr std::uint32_t timeBaseBit = 0x1;
    // A cleared bit in the option mask means that the objects do not share the option; a mask of
    // 0x7 would become 0x6. The twelve hours in timeBase then no longer count as known.
    time.setOptionMask(time.getOptionMask() & ~timeBaseBit);
    bool amPmEnabledBefore = true, amPmEnabledAfter = false;
    then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        amPmEnabledBefore = IsWindowEnabled(GetDlgItem(page, timeAmPmList)) != FALSE;
        // Chooses the value that timeBase already holds. The page must still take it as a choice,
        // set the bit again and enable the AM/PM list.
        CheckRadioButton(page, timeTwelveRadio, timeTwentyFourRadio, timeTwelveRadio);
        DialogDriver::click(page, timeTwelveRadio);
    });
    then([&](HWND sheet) {
        amPmEnabledAfter = IsWindowEnabled(GetDlgItem(shownPage(sheet), timeAmPmList)) != FALSE;
        DialogDriver::click(sheet, IDOK);
    });
    EXPECT_EQ(run(ValueType::time), IDOK);
    EXPECT_FALSE(amPmEnabledBefore);
    EXPECT_TRUE(amPmEnabledAfter);
    EXPECT_TRUE(time.hasOption(timeBaseBit));
    EXPECT_FALSE(common.useSystemDefaults);
}

TEST_F(CustomDateTimeStyleTest, ADateTimeHasThreePagesAndCancelGivesTheFormatsBack)
{
    RDTimeFieldFormat& time = state->fieldFormat->time();
    time.timeBase = TimeBase::twelveHour;
    // A copy, not a reference, because the pages change the formats in state directly.
    const RDFieldFormat before = *state->fieldFormat;
    std::vector<std::wstring> names;
    bool amEnabledAfter = true;
    DateTimeOrder orderChosen{};
    then([&](HWND sheet) {
        names = tabTexts(sheet);
        chooseEntry(shownPage(sheet), dateTimeOrderList, 3);
    });
    then([&](HWND sheet) {
        // Read while the sheet is open: entry 3 must already have reached the format.
        orderChosen = state->fieldFormat->dateTime().order;
        // Index 2 is the Time page, after Date and Time (0) and Date (1).
        PropSheet_SetCurSel(sheet, nullptr, 2);
    });
    then([](HWND sheet) {
        HWND page = shownPage(sheet);
        CheckRadioButton(page, timeTwelveRadio, timeTwentyFourRadio, timeTwentyFourRadio);
        DialogDriver::click(page, timeTwentyFourRadio);
    });
    then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        // With twenty-four hours there is no AM text to write, so its box must be disabled.
        amEnabledAfter = IsWindowEnabled(GetDlgItem(page, timeAmBox)) != FALSE;
        chooseEntry(page, timeMinuteSeparatorBox, 0);
    });
    then([&](HWND sheet) {
        // Shows that the changes had arrived before Cancel. Without this the comparison after run
        // would also pass if the pages had written nothing.
        EXPECT_EQ(state->fieldFormat->time().minuteSecondSeparator, L"");
        EXPECT_EQ(state->fieldFormat->time().timeBase, TimeBase::twentyFourHour);
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(ValueType::dateTime), IDCANCEL);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Date and Time", L"Date", L"Time"}));
    EXPECT_EQ(orderChosen, DateTimeOrder::timeOnly);
    EXPECT_FALSE(amEnabledAfter);
    EXPECT_TRUE(state->fieldFormat->time().hasSameOptions(before.time()));
    EXPECT_TRUE(state->fieldFormat->dateTime().hasSameOptions(before.dateTime()));
}

} // namespace
} // namespace zentyr::ui
