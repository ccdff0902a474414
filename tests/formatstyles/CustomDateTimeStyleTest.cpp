// The Custom Style sheet of dates and times driven by control id: the pages that each type shows, the separators that
// follow the date order, the day of week's controls, the Time page's twelve and twenty-four hours, the Date and Time
// page's order, and Cancel, which gives the formats back.

#include "model/objects/field/RDFieldObject.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/style-pages/StylePageIds.h"
#include "ui/style-pages/VDateTimeCustomStyleSheet.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::shownPage;

struct CustomDateTimeStyleTest : testing::Test
{
    CustomDateTimeStyleTest()
    {
        RDFieldObject& object = report.placeField(report.detail(), report.column(L"Orders.Date"));
        state = VFormatObjectState::createForFieldObject(object);
    }
    INT_PTR run(ValueType type)
    {
        state->valueType = static_cast<std::int32_t>(type);
        VObjectPropertySheet owner(nullptr);
        VDateTimeCustomStyleSheet sheet(nullptr, owner, *state, &report.fields(), type, nullptr);
        driver.startOnNextDialog();
        const INT_PTR answer = sheet.run();
        EXPECT_EQ(driver.stepsRun(), steps);
        return answer;
    }
    void then(DialogDriver::Step step)
    {
        driver.then(std::move(step));
        ++steps;
    }
    static void choose(HWND page, int id, int entry)
    {
        SendDlgItemMessageW(page, id, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    }
    static void type(HWND page, int id, const wchar_t* text)
    {
        SetDlgItemTextW(page, id, text);
        PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    }
    static void click(HWND page, int id, bool on)
    {
        CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
        DialogDriver::click(page, id);
    }
    static std::vector<std::wstring> tabs(HWND sheet)
    {
        std::vector<std::wstring> names;
        HWND tabControl = PropSheet_GetTabControl(sheet);
        for (int at = 0; at < TabCtrl_GetItemCount(tabControl); ++at) {
            wchar_t text[64]{};
            TCITEMW item{.mask = TCIF_TEXT, .pszText = text, .cchTextMax = 64};
            TabCtrl_GetItem(tabControl, at, &item);
            names.emplace_back(text);
        }
        return names;
    }
    RDDateFieldFormat& date() const { return state->fieldFormat->date(); }

    ScriptedUser user;
    DialogDriver driver;
    std::size_t steps = 0;
    test::TestReport report;
    std::unique_ptr<VFormatObjectState> state;
};

TEST_F(CustomDateTimeStyleTest, LinkedSeparatorsFollowTheirElementsIntoANewOrder)
{
    date().dateOrder = DateOrder::yearMonthDay;
    date().firstSeparator = L"/";
    date().secondSeparator = L"-";
    date().suffixSeparator.clear();
    date().dayOfWeekType = DayOfWeekType::none;
    std::vector<std::wstring> names;
    bool enclosureEnabled = true, enclosureEnabledAfter = false;
    then([&](HWND sheet) {
        names = tabs(sheet);
        HWND page = shownPage(sheet);
        enclosureEnabled = IsWindowEnabled(GetDlgItem(page, dateEnclosureList)) != FALSE;
        click(page, dateLinkCheck, true);
    });
    then([](HWND sheet) {
        HWND page = shownPage(sheet);
        CheckRadioButton(page, dateOrderMdyRadio, dateOrderYmdRadio, dateOrderDmyRadio);
        DialogDriver::click(page, dateOrderDmyRadio);
    });
    then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        EXPECT_EQ(DialogDriver::text(page, dateFirstBox), L"None");
        EXPECT_EQ(DialogDriver::text(page, dateSuffixBox), L"/");
        choose(page, dateWeekdayList, 1);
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
    EXPECT_EQ(date().windowsDefaultType, WindowsDateType::none);
    EXPECT_FALSE(date().hasOption(0x2000)) << "the prefix, left empty";
    EXPECT_FALSE(state->fieldFormat->common().useSystemDefaults);
}

TEST_F(CustomDateTimeStyleTest, ADateTimeHasThreePagesAndCancelGivesTheFormatsBack)
{
    RDTimeFieldFormat& time = state->fieldFormat->time();
    time.timeBase = TimeBase::twelveHour;
    const RDFieldFormat before = *state->fieldFormat;
    std::vector<std::wstring> names;
    bool amEnabledAfter = true;
    DateTimeOrder orderChosen{};
    then([&](HWND sheet) {
        names = tabs(sheet);
        choose(shownPage(sheet), dateTimeOrderList, 3);
    });
    then([&](HWND sheet) {
        orderChosen = state->fieldFormat->dateTime().order;
        PropSheet_SetCurSel(sheet, nullptr, 2);
    });
    then([](HWND sheet) {
        HWND page = shownPage(sheet);
        CheckRadioButton(page, timeTwelveRadio, timeTwentyFourRadio, timeTwentyFourRadio);
        DialogDriver::click(page, timeTwentyFourRadio);
    });
    then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        amEnabledAfter = IsWindowEnabled(GetDlgItem(page, timeAmBox)) != FALSE;
        choose(page, timeMinuteSeparatorBox, 0);
    });
    then([&](HWND sheet) {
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
