// The Options page in a sheet of its own, over a style: custom marker shapes and legend placements, black and white
// against the colour highlighting, the controls of pies, bars, bubbles and 3D charts, and what is stored.

#include "formats/highlighting/ChartHighlightingItem.h"
#include "model/chart/RDChartStyle.h"
#include "tests/chartexpert/PageInSheet.h"
#include "tests/ui/DialogDriver.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/VChartExpertOptionsPage.h"
#include "ui/dialogs/DataExchange.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

// Stands in for the sheet that the page reports to. It answers the page's question about colours
// from a plain flag and counts the two calls back, so a test can compare the counters once
// runPageInSheet has returned.
struct Sheet : ChartOptionsPageOwner
{
    bool canFormatColours() const override { return formattable; }
    void checkColourHighlighting() override { ++checks; }
    void formatColours() override { ++formats; }
    bool formattable = true;
    int checks = 0, formats = 0;
};

// IsWindowVisible also looks at the parent windows, so the answer is useful only inside the
// runPageInSheet callback, while the sheet is open. An id that the page lacks gives a null window
// and counts as hidden.
bool visible(HWND page, int id)
{
    return IsWindowVisible(GetDlgItem(page, id)) != FALSE;
}
// Looks at the control's own enabled state, whether or not it is visible. A hidden control can
// therefore still count as enabled.
bool enabled(HWND page, int id)
{
    return IsWindowEnabled(GetDlgItem(page, id)) != FALSE;
}
// CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would raise
// is sent by hand. Without it the page would not hear of the new entry. Entries count from 0.
void choose(HWND page, int id, int entry)
{
    SendDlgItemMessageW(page, id, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}
// BM_CLICK makes the button notify its parent itself, so no WM_COMMAND is needed here as it is in
// choose. The call returns after the page has handled the click.
void click(HWND page, int id)
{
    SendDlgItemMessageW(page, id, BM_CLICK, 0, 0);
}

TEST(ChartOptionsPage, CustomShapesAndPlacementsShowAsCustomAndStoreAsTheirCodes)
{
    Sheet owner;
    RDChartStyle style(nullptr);
    style.look().kind = ChartKind::line;
    style.look().subtype = 13;
    // Neither shape 9 nor legend position 7 below is expected to have a list entry of its own, so
    // both must show as "Custom".
    style.look().markerShape = 9;
    style.look().legendPosition = 7;
    // Code 2 is the value without its label, so the single click on the value box further down
    // turns it off and leaves 0.
    style.look().dataPoint = 2;
    VChartExpertOptionsPage page(&owner);
    page.setStyle(&style);
    std::wstring shape, placement;
    runPageInSheet(page, [&](HWND window) {
        shape = DialogDriver::text(window, chartOptionsMarkerShape);
        placement = DialogDriver::text(window, chartOptionsPlacement);
        // Position and stored code differ for shapes: entry 1 is stored as 4. For the size chosen
        // next, entry 4 is stored as 4 too.
        choose(window, chartOptionsMarkerShape, 1); // "Circle"
        choose(window, chartOptionsMarkerSize, 4);
        click(window, chartOptionsShowValue); // no data points any more
    });
    EXPECT_EQ(shape, L"Custom");
    EXPECT_EQ(placement, L"Custom");
    EXPECT_EQ(style.look().markerShape, 4);
    EXPECT_EQ(style.look().markerSize, 4);
    // No step touches the placement list, so 3 is what the page stores for a placement left on
    // "Custom". The 7 is not carried through.
    EXPECT_EQ(style.look().legendPosition, 3);
    EXPECT_EQ(style.look().dataPoint, 0);
    EXPECT_EQ(owner.checks, 1);
}

TEST(ChartOptionsPage, BlackAndWhiteDisablesFormatAndClearsTheColourRulesAtOk)
{
    Sheet owner;
    RDChartStyle style(nullptr);
    style.look().kind = ChartKind::bar;
    style.look().subtype = 0;
    std::vector<std::unique_ptr<ChartHighlightingItem>> rules;
    rules.push_back(std::make_unique<ChartHighlightingItem>(nullptr, RGB(255, 0, 0)));
    style.setHighlightingItems(rules);
    // Without a rule in place beforehand, finding the list empty at the end would prove nothing.
    ASSERT_EQ(style.highlightingItems().size(), 1u);
    VChartExpertOptionsPage page(&owner);
    page.setStyle(&style);
    // Both flags start as the opposite of what is expected, so the test also fails if the callback
    // never runs.
    bool formatBefore = false, formatAfter = true;
    runPageInSheet(page, [&](HWND window) {
        formatBefore = enabled(window, chartOptionsFormat);
        // Format has to be clicked before black and white is chosen, because that choice disables
        // it. The one click accounts for the single count in owner.formats.
        click(window, chartOptionsFormat);
        click(window, chartOptionsBlackAndWhite);
        formatAfter = enabled(window, chartOptionsFormat);
    });
    EXPECT_TRUE(formatBefore);
    EXPECT_FALSE(formatAfter);
    EXPECT_EQ(owner.formats, 1);
    EXPECT_EQ(style.look().graphColor, 1);
    EXPECT_TRUE(style.highlightingItems().empty());
}

TEST(ChartOptionsPage, EachKindShowsItsOwnControls)
{
    // The booleans say which controls must be visible, except legend, which is about the legend
    // box being enabled. A null sizeLabel means that the label's text is not compared.
    struct Case
    {
        std::int32_t kind, subtype;
        bool sizeList, barList, detach, layout, legend;
        const wchar_t* sizeLabel;
    };
    // The two pie rows differ in subtype alone: 30 offers detaching and a layout, 32 offers
    // neither. The 3D riser uses the same size list as a pie, but under a label for the viewing
    // angle.
    const Case cases[] = {
        {ChartKind::bar, 0, false, true, false, false, true, nullptr},
        {ChartKind::pie, 30, true, false, true, true, true, L"Pie si&ze:"},
        {ChartKind::pie, 32, true, false, false, false, true, L"Pie si&ze:"}, // several pies
        {ChartKind::threeDRiser, 50, true, false, false, false, false, L"Viewing ang&le:"},
        {ChartKind::funnel, 140, false, false, false, true, true, nullptr},
        {ChartKind::line, 10, false, false, false, false, true, nullptr},
    };
    for (const Case& test : cases) {
        Sheet owner;
        RDChartStyle style(nullptr);
        style.look().kind = test.kind;
        style.look().subtype = test.subtype;
        VChartExpertOptionsPage page(&owner);
        page.setStyle(&style);
        bool sizeList = false, barList = false, detach = false, layout = false, legend = false;
        std::wstring label;
        runPageInSheet(page, [&](HWND window) {
            sizeList = visible(window, chartOptionsSize);
            barList = visible(window, chartOptionsBarSize);
            detach = visible(window, chartOptionsDetach);
            layout = visible(window, chartOptionsLayout);
            legend = enabled(window, chartOptionsShowLegend);
            label = DialogDriver::text(window, chartOptionsSizeLabel);
            // The list is used just where it is shown. The same entry 2 ends up in a different
            // field by kind: viewingAngle 4 for the 3D riser, pieSize 32 for a pie.
            if (sizeList)
                choose(window, chartOptionsSize, 2);
        });
        EXPECT_EQ(sizeList, test.sizeList) << test.kind << " " << test.subtype;
        EXPECT_EQ(barList, test.barList) << test.kind;
        EXPECT_EQ(detach, test.detach) << test.kind << " " << test.subtype;
        EXPECT_EQ(layout, test.layout) << test.kind << " " << test.subtype;
        EXPECT_EQ(legend, test.legend) << test.kind;
        if (test.sizeLabel)
            EXPECT_EQ(label, test.sizeLabel);
        if (test.kind == ChartKind::threeDRiser)
            EXPECT_EQ(style.look().viewingAngle, 4); // "Distorted"
        if (test.kind == ChartKind::pie)
            EXPECT_EQ(style.look().pieSize, 32); // "Average"
    }
}

TEST(ChartOptionsPage, DataPointsAndTheirNumberFormat)
{
    // label and value say which boxes get clicked; points and labelLocked are the expected
    // outcome.
    struct Case
    {
        std::int32_t kind, subtype;
        bool label, value;
        int points;
        bool labelLocked;
    };
    // The stored code is not a sum of flags: label alone is 1, value alone is 2, but both together
    // are 4. For a bubble, clicking just the value gives 4 as well and locks the label box.
    const Case cases[] = {
        {ChartKind::bar, 0, true, false, 1, false},    {ChartKind::bar, 0, false, true, 2, false},
        {ChartKind::bar, 0, true, true, 4, false},     {ChartKind::bar, 0, false, false, 0, false},
        {ChartKind::bubble, 90, false, true, 4, true}, // a bubble's value brings its label
    };
    for (const Case& test : cases) {
        Sheet owner;
        RDChartStyle style(nullptr);
        style.look().kind = test.kind;
        style.look().subtype = test.subtype;
        // With 0 both boxes open unchecked, so a click below checks a box and does not clear it.
        style.look().dataPoint = 0;
        VChartExpertOptionsPage page(&owner);
        page.setStyle(&style);
        bool labelEnabled = true, formatEnabled = false;
        runPageInSheet(page, [&](HWND window) {
            if (test.label)
                click(window, chartOptionsShowLabel);
            if (test.value)
                click(window, chartOptionsShowValue);
            labelEnabled = enabled(window, chartOptionsShowLabel);
            formatEnabled = enabled(window, chartOptionsNumberFormat);
            // The format list is enabled while the value is shown. Entry 3 is then stored as 9; in
            // the rows without a value the list is left alone and 0 is expected.
            if (formatEnabled)
                choose(window, chartOptionsNumberFormat, 3); // "1K"
        });
        EXPECT_EQ(style.look().dataPoint, test.points) << test.kind;
        EXPECT_EQ(labelEnabled, !test.labelLocked) << test.kind;
        EXPECT_EQ(formatEnabled, test.value) << test.kind;
        EXPECT_EQ(style.look().dataValueNumberFormat, test.value ? 9 : 0) << test.kind;
    }
}

} // namespace
} // namespace zentyr::ui
