// The axis settings dialogs as children of a window of the test's: a style's axes shown in the controls and stored
// back, the custom number format kept or replaced, the minimum and maximum holding each other, the division count
// held to 100, the enabling that auto range and manual divisions give, and the three-dimensional dialog's axes.

#include "model/chart/RDChartStyle.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/VChartAxesDialog.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/window/WindowClass.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

/// A top-level window for the dialog to stand on.
struct Page
{
    Page()
    {
        registerPlainWindowClass(L"ZentyrAxesPage", 0, IDC_ARROW, GetSysColorBrush(COLOR_3DFACE));
        window.reset(CreateWindowExW(0, L"ZentyrAxesPage", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 700, 400,
                                     nullptr, nullptr, nullptr, nullptr));
    }
    WindowHandle window;
};

bool checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}
bool enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}
int chosen(HWND dialog, int id)
{
    return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0));
}
int entries(HWND dialog, int id)
{
    return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0));
}
void command(HWND dialog, int id, int code)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}
void click(HWND dialog, int id)
{
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

ChartLook sampleLook()
{
    ChartLook look;
    look.groupAxisGridline = 3;
    look.dataAxisGridline = 1;
    look.data2AxisGridline = 2;
    AxisRange& data = look.axis(ValueAxis::data);
    data.autoRange = false;
    data.numberFormat = 9; // "1K", the fourth of the list
    data.minimum = 5;
    data.maximum = 50;
    data.divisionMethod = 1;
    data.divisionNumber = 7;
    look.axis(ValueAxis::data2).numberFormat = 8; // the one outside the list
    return look;
}

/// A dialog of the sample look, made on a page of its own.
template <class Dialog>
struct SampleAxes
{
    SampleAxes()
    {
        style.look() = sampleLook();
        axes.loadFromStyle(&style);
        EXPECT_EQ(axes.create(page.window.get()), Status::ok);
        dialog = axes.handle();
    }
    Page page;
    RDChartStyle style{nullptr};
    Dialog axes{page.window.get()};
    HWND dialog = nullptr;
};

/// The flat dialog of the sample look.
struct ChartAxesDialog : testing::Test
{
    SampleAxes<VChartAxesDialog> sample;
    RDChartStyle& style = sample.style;
    VChartAxesDialog& axes = sample.axes;
    HWND dialog = sample.dialog;
};

TEST_F(ChartAxesDialog, ShowsTheStyleAndStoresItBackWithTheCustomFormatKept)
{
    ASSERT_TRUE(dialog);

    EXPECT_TRUE(checked(dialog, chartAxesFirstMajor));
    EXPECT_TRUE(checked(dialog, chartAxesFirstMinor));
    EXPECT_FALSE(checked(dialog, chartAxesSecondMajor));
    EXPECT_TRUE(checked(dialog, chartAxesSecondMinor));
    EXPECT_TRUE(checked(dialog, chartAxesThirdMajor));
    EXPECT_FALSE(checked(dialog, chartAxesThirdMinor));
    EXPECT_EQ(chosen(dialog, chartAxesDataFormat), 3);
    EXPECT_EQ(entries(dialog, chartAxesDataFormat), 12);
    EXPECT_EQ(chosen(dialog, chartAxesData2Format), 12);
    EXPECT_EQ(entries(dialog, chartAxesData2Format), 13);
    EXPECT_EQ(windowText(GetDlgItem(dialog, chartAxesData2Format)), L"Custom");
    EXPECT_EQ(windowText(GetDlgItem(dialog, chartAxesDataMinimum)), L"5.00");
    EXPECT_EQ(windowText(GetDlgItem(dialog, chartAxesDataMaximum)), L"50.00");
    EXPECT_EQ(windowText(GetDlgItem(dialog, chartAxesDataCount)), L"7");
    EXPECT_TRUE(checked(dialog, chartAxesDataManual));
    // Without auto range the range and format are the user's, and auto scale has no say.
    EXPECT_TRUE(enabled(dialog, chartAxesDataMinimum));
    EXPECT_TRUE(enabled(dialog, chartAxesDataFormat));
    EXPECT_FALSE(enabled(dialog, chartAxesDataAutoScale));
    EXPECT_TRUE(enabled(dialog, chartAxesDataCount));
    EXPECT_FALSE(enabled(dialog, chartAxesData2Minimum));
    EXPECT_TRUE(enabled(dialog, chartAxesData2AutoScale));
    EXPECT_FALSE(enabled(dialog, chartAxesData2Count));

    style.look() = ChartLook();
    axes.readControls();
    axes.storeToStyle();
    const ChartLook expected = sampleLook();
    const ChartLook& stored = style.look();
    EXPECT_EQ(stored.groupAxisGridline, 3);
    EXPECT_EQ(stored.dataAxisGridline, 1);
    EXPECT_EQ(stored.data2AxisGridline, 2);
    for (const ValueAxis which : {ValueAxis::data, ValueAxis::data2}) {
        const AxisRange &got = stored.axis(which), &want = expected.axis(which);
        EXPECT_EQ(got.autoRange, want.autoRange);
        EXPECT_EQ(got.autoScale, want.autoScale);
        EXPECT_EQ(got.numberFormat, want.numberFormat);
        EXPECT_EQ(got.minimum, want.minimum);
        EXPECT_EQ(got.maximum, want.maximum);
        EXPECT_EQ(got.divisionMethod, want.divisionMethod);
        EXPECT_EQ(got.divisionNumber, want.divisionNumber);
    }

    // A listed format in place of the custom one; gridlines changed by their boxes.
    SendDlgItemMessageW(dialog, chartAxesData2Format, CB_SETCURSEL, 10, 0);
    click(dialog, chartAxesFirstMinor);
    click(dialog, chartAxesSecondMajor);
    axes.readControls();
    axes.storeToStyle();
    EXPECT_EQ(style.look().axis(ValueAxis::data2).numberFormat, 6); // "1.0%"
    EXPECT_EQ(style.look().groupAxisGridline, 2);
    EXPECT_EQ(style.look().dataAxisGridline, 3);
}

TEST_F(ChartAxesDialog, TheRangeHoldsItsOrderAndTheDivisionsTheirBound)
{
    ASSERT_TRUE(dialog);

    // A minimum above the maximum raises it as it is typed.
    SetDlgItemTextW(dialog, chartAxesDataMinimum, L"75");
    EXPECT_EQ(windowText(GetDlgItem(dialog, chartAxesDataMaximum)), L"75.00");
    // A maximum below the minimum lowers it when the edit is left.
    SetDlgItemTextW(dialog, chartAxesDataMaximum, L"-2.5");
    EXPECT_EQ(windowText(GetDlgItem(dialog, chartAxesDataMinimum)), L"75");
    command(dialog, chartAxesDataMaximum, EN_KILLFOCUS);
    EXPECT_EQ(windowText(GetDlgItem(dialog, chartAxesDataMinimum)), L"-2.50");

    SetDlgItemTextW(dialog, chartAxesDataCount, L"250");
    command(dialog, chartAxesDataCount, EN_KILLFOCUS);
    EXPECT_EQ(windowText(GetDlgItem(dialog, chartAxesDataCount)), L"100");

    click(dialog, chartAxesDataAutomatic);
    EXPECT_FALSE(enabled(dialog, chartAxesDataCount));
    click(dialog, chartAxesDataManual);
    EXPECT_TRUE(enabled(dialog, chartAxesDataCount));

    click(dialog, chartAxesDataAutoRange);
    EXPECT_FALSE(enabled(dialog, chartAxesDataMinimum));
    EXPECT_FALSE(enabled(dialog, chartAxesDataMaximum));
    EXPECT_FALSE(enabled(dialog, chartAxesDataFormat));
    EXPECT_TRUE(enabled(dialog, chartAxesDataAutoScale));

    axes.readControls();
    axes.storeToStyle();
    const AxisRange& data = style.look().axis(ValueAxis::data);
    EXPECT_TRUE(data.autoRange);
    EXPECT_EQ(data.minimum, -2.5);
    EXPECT_EQ(data.maximum, -2.5);
    EXPECT_EQ(data.divisionNumber, 100);

    ShowWindow(dialog, SW_SHOW); // as its page shows it
    axes.showSecondDataAxis(SW_HIDE);
    for (const int id : {chartAxesData2RowLabel, chartAxesThirdMajor, chartAxesData2Minimum, chartAxesData2Count})
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, id))) << id;
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, chartAxesDataMinimum)));
    axes.showSecondDataAxis(SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, chartAxesData2Count)));
}

/// Types the characters into the control one by one, as the keyboard does.
std::wstring typed(HWND dialog, int id, std::wstring_view characters)
{
    HWND edit = GetDlgItem(dialog, id);
    SetWindowTextW(edit, L"");
    for (const wchar_t character : characters)
        SendMessageW(edit, WM_CHAR, character, 1);
    return windowText(edit);
}

// The minimum and maximum of each data axis take a signed decimal number and nothing else, and the division counts
// whole numbers without a sign.
TEST(ChartAxesDialogs, TheRangesTakeSignedDecimalsAndTheCountsWholeNumbers)
{
    const SampleAxes<VChartAxesDialog> flat;
    const SampleAxes<VChartAxes3DDialog> threeD;
    const std::pair<HWND, int> ranges[] = {
        {flat.dialog, chartAxesDataMinimum},    {flat.dialog, chartAxesDataMaximum},
        {flat.dialog, chartAxesData2Minimum},   {flat.dialog, chartAxesData2Maximum},
        {threeD.dialog, chartAxesData2Minimum}, {threeD.dialog, chartAxesData2Maximum},
    };
    for (const auto& [dialog, id] : ranges)
        EXPECT_EQ(typed(dialog, id, L"-1x2.5e"), L"-12.5") << id;
    for (const auto& [dialog, id] :
         {std::pair{flat.dialog, chartAxesDataCount}, std::pair{flat.dialog, chartAxesData2Count},
          std::pair{threeD.dialog, chartAxesData2Count}})
        EXPECT_EQ(typed(dialog, id, L"-1x2.5"), L"125") << id;
}

TEST(ChartAxes3DDialog, ShowsTheGroupSeriesAndDataAxesAndTheDataAxisValues)
{
    Page page;
    RDChartStyle style(nullptr);
    ChartLook& look = style.look();
    look.groupAxisGridline = 1;
    look.seriesAxisGridline = 2;
    look.dataAxisGridline = 3;
    look.data2AxisGridline = 3;                  // a flat chart's, which this dialog leaves alone
    look.axis(ValueAxis::data).numberFormat = 5; // "1%"
    look.axis(ValueAxis::data).autoRange = false;
    look.axis(ValueAxis::data).maximum = 12.345;
    VChartAxes3DDialog axes(page.window.get());
    axes.loadFromStyle(&style);
    ASSERT_EQ(axes.create(page.window.get()), Status::ok);
    HWND dialog = axes.handle();

    EXPECT_TRUE(checked(dialog, chartAxesFirstMinor));
    EXPECT_FALSE(checked(dialog, chartAxesFirstMajor));
    EXPECT_TRUE(checked(dialog, chartAxesSecondMajor));
    EXPECT_TRUE(checked(dialog, chartAxesThirdMajor) && checked(dialog, chartAxesThirdMinor));
    EXPECT_EQ(chosen(dialog, chartAxesData2Format), 9);
    EXPECT_EQ(windowText(GetDlgItem(dialog, chartAxesData2Maximum)), L"12.35");
    EXPECT_EQ(GetDlgItem(dialog, chartAxesDataMinimum), nullptr);

    click(dialog, chartAxesThirdMinor);
    SendDlgItemMessageW(dialog, chartAxesData2Format, CB_SETCURSEL, 0, 0);
    look.data2AxisGridline = 0;
    axes.readControls();
    axes.storeToStyle();
    EXPECT_EQ(look.groupAxisGridline, 1);
    EXPECT_EQ(look.seriesAxisGridline, 2);
    EXPECT_EQ(look.dataAxisGridline, 2);
    EXPECT_EQ(look.data2AxisGridline, 0);
    EXPECT_EQ(look.axis(ValueAxis::data).numberFormat, 0);
    EXPECT_EQ(look.axis(ValueAxis::data).maximum, 12.35); // as the edit shows it
}

TEST(ChartNumberFormats, PositionsAndCodesTranslateBothWays)
{
    for (int position = 0; position <= customFormatPosition; ++position)
        EXPECT_EQ(numberFormatPosition(numberFormatCode(position)), position);
    EXPECT_EQ(numberFormatCode(customFormatPosition), 8);
    EXPECT_EQ(numberFormatPosition(13), -1);
    EXPECT_EQ(numberFormatPosition(-1), -1);
    EXPECT_EQ(numberFormatCode(-1), -1);
}

} // namespace
} // namespace zentyr::ui
