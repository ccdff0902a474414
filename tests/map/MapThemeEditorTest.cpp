// The editors that a theme and its legend run for the user, answered as a user would.
#include "companions/map/MapThemeEditor.h"
#include "framework/Variant.h"
#include "tests/map/MapFixture.h"
#include "tests/map/MapTestCalls.h"
#include "tests/ui/DialogDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zentyr;
using namespace zentyr::map;
using namespace zentyr::test;

namespace {

constexpr DISPID themeEditor = 8, themeLegend = 4, themeProperties = 7, legendEditor = 16;
constexpr DISPID rangeCount = 2, sizeFactor = 11, legendTitle = 9, legendSubtitle = 10;

/// Answers the next editor shown: types each value in turn into its item and presses the button after it; a value that
/// the editor refuses leaves it open for the next.
void answerEditor(DialogDriver& driver, std::vector<std::pair<int, std::wstring>> typed, int button,
                  std::vector<std::wstring>* shown = nullptr)
{
    driver.startOnNextDialog();
    driver.then([=](HWND dialog) {
        if (shown)
            for (const auto& [id, text] : typed)
                shown->push_back(DialogDriver::text(dialog, id));
        for (const auto& [id, text] : typed)
            DialogDriver::setText(dialog, id, text.c_str());
        DialogDriver::click(dialog, button);
    });
}

bool confirmed(const Invoked& done)
{
    EXPECT_EQ(done.code, S_OK);
    EXPECT_EQ(done.result.vt, VT_BOOL);
    return done.result.vt == VT_BOOL && done.result.boolVal != VARIANT_FALSE;
}

Invoked runEditor(IDispatch* object, DISPID method)
{
    const Variant missing = Variant::missing();
    return invoke(object, method, DISPATCH_METHOD, {missing, missing});
}

long wholeOf(IDispatch* object, DISPID member)
{
    Variant value = invoke(object, member, DISPATCH_PROPERTYGET).result;
    EXPECT_EQ(value.changeType(VT_I4), S_OK);
    return value.lVal;
}

std::wstring textOf(IDispatch* object, DISPID member)
{
    const Variant value = invoke(object, member, DISPATCH_PROPERTYGET).result;
    return value.vt == VT_BSTR && value.bstrVal ? std::wstring(value.bstrVal) : std::wstring();
}

} // namespace

// A ranged theme's editor shows its number of ranges and takes a new one when confirmed; Cancel, and a number outside 1
// to 64 or no number, leave the theme as it was.
TEST(MapThemeEditor, ARangedThemeTakesTheNumberOfRangesConfirmed)
{
    Map map;
    ASSERT_EQ(map.openGeoset(L"World.gst"), S_OK);
    map.source->rows = {{L"France", 100}, {L"Spain", 150}, {L"Brazil", 250}};
    const auto theme = map.addRanged(4, 0xFFFFFF, 0x0000C0);
    const auto properties = get(theme.get(), themeProperties);
    const int value = ThemeEditorItem::value;

    std::vector<std::wstring> shown;
    {
        DialogDriver driver;
        answerEditor(driver, {{value, L"3"}}, IDCANCEL, &shown);
        EXPECT_FALSE(confirmed(runEditor(theme.get(), themeEditor)));
        EXPECT_EQ(driver.stepsRun(), 1u);
    }
    EXPECT_EQ(shown, std::vector<std::wstring>{L"4"});
    EXPECT_EQ(wholeOf(properties.get(), rangeCount), 4);

    for (const wchar_t* refused : {L"0", L"65", L"three", L"3 ranges", L""}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(refused)));
        DialogDriver driver;
        answerEditor(driver, {{value, refused}}, IDOK);
        // Still open: the user gives up.
        driver.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
        EXPECT_FALSE(confirmed(runEditor(theme.get(), themeEditor)));
        EXPECT_EQ(driver.stepsRun(), 2u);
        EXPECT_EQ(wholeOf(properties.get(), rangeCount), 4);
    }

    for (const auto& [typed, ranges] : {std::pair{L"64", 64L}, std::pair{L" 2 ", 2L}}) {
        DialogDriver driver;
        answerEditor(driver, {{value, typed}}, IDOK);
        EXPECT_TRUE(confirmed(runEditor(theme.get(), themeEditor)));
        EXPECT_EQ(wholeOf(properties.get(), rangeCount), ranges);
    }
}

// A theme of pie charts edits its size factor, above 0; until then it has a chart's default of a quarter.
TEST(MapThemeEditor, AChartThemeTakesASizeFactorAboveZero)
{
    Map map;
    ASSERT_EQ(map.openGeoset(L"World.gst"), S_OK);
    map.source->rows = {{L"France", 100}, {L"Spain", 150}};
    constexpr long pieChart = 2;
    const auto theme = map.addTheme(pieChart, true);
    const auto properties = get(theme.get(), themeProperties);
    const int value = ThemeEditorItem::value;
    {
        DialogDriver driver;
        answerEditor(driver, {{value, L"-1"}}, IDOK);
        driver.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
        EXPECT_FALSE(confirmed(runEditor(theme.get(), themeEditor)));
    }
    EXPECT_DOUBLE_EQ(invoke(properties.get(), sizeFactor, DISPATCH_PROPERTYGET).result.dblVal, 0.25);
    {
        DialogDriver driver;
        answerEditor(driver, {{value, L"2.5"}}, IDOK);
        EXPECT_TRUE(confirmed(runEditor(theme.get(), themeEditor)));
    }
    EXPECT_DOUBLE_EQ(invoke(properties.get(), sizeFactor, DISPATCH_PROPERTYGET).result.dblVal, 2.5);
}

// The legend's editor shows its title and subtitle and takes both when confirmed, and none on Cancel.
TEST(MapThemeEditor, TheLegendTakesItsTitlesWhenConfirmed)
{
    Map map;
    ASSERT_EQ(map.openGeoset(L"World.gst"), S_OK);
    map.source->rows = {{L"France", 100}};
    const auto legend = get(map.addRanged(2, 0xFFFFFF, 0x0000C0).get(), themeLegend);
    Bstr title(L"Sales");
    ASSERT_EQ(invoke(legend.get(), legendTitle, DISPATCH_PROPERTYPUT, {text(title)}).code, S_OK);
    const int titleItem = ThemeEditorItem::legendTitle, subtitleItem = ThemeEditorItem::legendSubtitle;

    std::vector<std::wstring> shown;
    {
        DialogDriver driver;
        answerEditor(driver, {{titleItem, L"Sales by country"}, {subtitleItem, L"2026"}}, IDCANCEL, &shown);
        EXPECT_FALSE(confirmed(runEditor(legend.get(), legendEditor)));
    }
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Sales", L""}));
    EXPECT_EQ(textOf(legend.get(), legendTitle), L"Sales");
    EXPECT_EQ(textOf(legend.get(), legendSubtitle), L"");
    {
        DialogDriver driver;
        answerEditor(driver, {{titleItem, L"Sales by country"}, {subtitleItem, L"2026"}}, IDOK);
        EXPECT_TRUE(confirmed(runEditor(legend.get(), legendEditor)));
        EXPECT_EQ(driver.stepsRun(), 1u);
    }
    EXPECT_EQ(textOf(legend.get(), legendTitle), L"Sales by country");
    EXPECT_EQ(textOf(legend.get(), legendSubtitle), L"2026");
}
