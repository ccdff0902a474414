// The Type page in a sheet of its own, over a style: a style without a kind opens as a bar chart, choosing a kind
// resets a subtype that it does not have and shows as many subtype buttons as it has, pictures drawn by the chart
// library follow the kind and the orientation, a kind that cannot be shown keeps its subtype, and what is stored.

#include "model/chart/RDChartStyle.h"
#include "tests/chartexpert/PageInSheet.h"
#include "tests/ui/DialogDriver.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/ChartTypeSamples.h"
#include "ui/chart-expert/VChartExpertTypePage.h"
#include "ui/dialogs/DataExchange.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

// In the order of the subtypes, so position 0 is a kind's first subtype. Naming the ids one by one
// avoids relying on them being consecutive numbers.
constexpr int subtypeButtons[] = {chartTypeSubtype0, chartTypeSubtype1, chartTypeSubtype2,
                                  chartTypeSubtype3, chartTypeSubtype4, chartTypeSubtype5};

/// The pixels of a bitmap, row by row.
std::vector<COLORREF> pixelsOf(HBITMAP bitmap)
{
    std::vector<COLORREF> pixels;
    BITMAP info{};
    // No bitmap, or a handle that GetObjectW cannot describe, gives an empty vector. Callers then
    // see 0 pixels and 0 colours.
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info))
        return pixels;
    const WindowDc screen;
    const DcHandle dc(CreateCompatibleDC(screen.get()));
    // GetPixel needs the bitmap selected into a device context. The selection is declared after
    // dc, so it is undone before dc itself is released.
    const DcSelection selected(dc.get(), bitmap);
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x)
            pixels.push_back(GetPixel(dc.get(), x, y));
    return pixels;
}

// A blank picture counts as 1 and a missing one as 0, so asking for more than 2 rules out both.
std::size_t colourCount(const std::vector<COLORREF>& pixels)
{
    return std::set<COLORREF>(pixels.begin(), pixels.end()).size();
}

// Counts what can be seen on the open page, so it too belongs inside the runPageInSheet callback.
int visibleSubtypes(HWND page)
{
    int visible = 0;
    for (const int id : subtypeButtons)
        visible += IsWindowVisible(GetDlgItem(page, id)) ? 1 : 0;
    return visible;
}

// BM_GETIMAGE hands out the bitmap that the button is showing, not a copy, so it is read here and
// not deleted. A button without a picture gives an empty vector.
std::vector<COLORREF> buttonPicture(HWND page, int id)
{
    return pixelsOf(reinterpret_cast<HBITMAP>(SendDlgItemMessageW(page, id, BM_GETIMAGE, IMAGE_BITMAP, 0)));
}

// Changing the item state makes the list view notify its parent, so unlike a combo box it needs no
// message sent by hand. The kind serves as the row number, which requires the list to hold the
// kinds in numeric order.
void chooseKind(HWND page, int kind)
{
    ListView_SetItemState(GetDlgItem(page, chartTypeList), kind, LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
}

TEST(ChartTypeSamples, TheChartLibraryDrawsEachKindAndTheOrientationShows)
{
    std::set<std::vector<COLORREF>> pictures;
    for (std::int32_t kind = 0; kind < 15; ++kind) {
        // The subtype is ten times the kind, so kind 3 is drawn with subtype 30. The last value is
        // the orientation, true for vertical.
        const BitmapHandle picture = drawChartSample({kind, kind * 10, true}, {54, 48});
        const std::vector<COLORREF> pixels = pixelsOf(picture.get());
        // Stops the test if a picture is missing or has the wrong size, since the comparisons
        // after it would then mean little. The expected count is 54 * 48 = 2592.
        ASSERT_EQ(pixels.size(), 54u * 48u) << kind;
        EXPECT_GT(colourCount(pixels), 2u) << kind; // more than the white ground and one line
        pictures.insert(pixels);
    }
    EXPECT_EQ(pictures.size(), 15u); // no two kinds look the same
    const BitmapHandle vertical = drawChartSample({ChartKind::bar, 0, true}, {54, 48});
    const BitmapHandle horizontal = drawChartSample({ChartKind::bar, 0, false}, {54, 48});
    EXPECT_NE(pixelsOf(vertical.get()), pixelsOf(horizontal.get()));
}

TEST(ChartTypePage, AStyleWithoutAKindOpensAsABarChartWithItsFirstSubtype)
{
    RDChartStyle style(nullptr);
    ASSERT_EQ(style.look().kind, ChartKind::none);
    VChartExpertTypePage page;
    page.setStyle(&style);
    // Checked before any window exists: setStyle itself already writes the default kind and
    // subtype into the style.
    EXPECT_EQ(style.look().kind, ChartKind::bar);
    EXPECT_EQ(style.look().subtype, 0);
    std::wstring description;
    int visible = 0;
    bool firstChosen = false, orientationShown = false;
    runPageInSheet(page, [&](HWND window) {
        description = windowText(GetDlgItem(window, chartTypeDescription));
        visible = visibleSubtypes(window);
        firstChosen = IsDlgButtonChecked(window, chartTypeSubtype0) == BST_CHECKED;
        orientationShown = IsWindowVisible(GetDlgItem(window, chartTypeHorizontal)) != FALSE;
    });
    // Compares the first 22 characters, exactly the length of this phrase, and leaves the rest of
    // the description open.
    EXPECT_EQ(description.substr(0, 22), L"Side by side bar chart");
    EXPECT_EQ(visible, 6);
    EXPECT_TRUE(firstChosen);
    EXPECT_TRUE(orientationShown);
    EXPECT_EQ(style.look().subtype, 0);
    EXPECT_EQ(style.look().graphDirection, 1);
}

TEST(ChartTypePage, ChoosingAKindResetsASubtypeItLacksAndTheOrientationRedrawsThePictures)
{
    RDChartStyle style(nullptr);
    style.look().kind = ChartKind::bar;
    // The last of the six bar subtypes, 0 to 5. A gauge has a single one, so this position cannot
    // be carried over and the subtype falls back to 120.
    style.look().subtype = 5;
    VChartExpertTypePage page;
    page.setStyle(&style);
    int gaugeButtons = 0;
    bool gaugeFirst = false, orientationHidden = false, picturesChanged = false, picturesDrawn = false;
    runPageInSheet(page, [&](HWND window) {
        // The pixels are copied before the click. Comparing contents and not handles means that a
        // new bitmap with the same drawing would not count as a change.
        const std::vector<COLORREF> before = buttonPicture(window, chartTypeSubtype2);
        picturesDrawn = colourCount(before) > 2;
        // The orientation has to be switched while the bar chart is still chosen, because the
        // gauge hides these buttons.
        SendDlgItemMessageW(window, chartTypeHorizontal, BM_CLICK, 0, 0);
        picturesChanged = buttonPicture(window, chartTypeSubtype2) != before;
        chooseKind(window, ChartKind::gauge);
        gaugeButtons = visibleSubtypes(window);
        gaugeFirst = IsDlgButtonChecked(window, chartTypeSubtype0) == BST_CHECKED;
        orientationHidden = !IsWindowVisible(GetDlgItem(window, chartTypeVertical));
    });
    EXPECT_TRUE(picturesDrawn);
    EXPECT_TRUE(picturesChanged);
    EXPECT_EQ(gaugeButtons, 1);
    EXPECT_TRUE(gaugeFirst);
    EXPECT_TRUE(orientationHidden);
    EXPECT_EQ(page.kind(), ChartKind::gauge);
    EXPECT_EQ(style.look().kind, ChartKind::gauge);
    EXPECT_EQ(style.look().subtype, 120);
    EXPECT_EQ(style.look().graphDirection, 0); // the horizontal choice is kept for a gauge
}

TEST(ChartTypePage, StoredSubtypesAndOrientationsByKind)
{
    // The first three numbers go into the style; the remaining three are the buttons to be seen
    // and the subtype and direction expected after the run.
    struct Case
    {
        std::int32_t kind, subtype, direction;
        int buttons;
        std::int32_t storedSubtype, storedDirection;
    };
    // A direction of 0 survives for the line chart but comes back as 1 for the numeric axis and
    // Gantt charts. The line chart also keeps noChartSubtype, even though six buttons are shown.
    const Case cases[] = {
        {ChartKind::scatter, 71, 1, 1, 70, 1}, // a second scatter subtype is none of the list's
        {ChartKind::line, noChartSubtype, 0, 6, noChartSubtype, 0},
        {ChartKind::numericAxis, 113, 0, 6, 113, 1}, // always vertical
        {ChartKind::gantt, 130, 0, 1, 130, 1},
        {ChartKind::custom, 57, 1, 0, 57, 1}, // kept as it is
    };
    for (const Case& test : cases) {
        RDChartStyle style(nullptr);
        style.look().kind = test.kind;
        style.look().subtype = test.subtype;
        style.look().graphDirection = test.direction;
        VChartExpertTypePage page;
        page.setStyle(&style);
        // Starts at -1 because 0 is a real result, expected for the custom kind, and must not come
        // from a callback that never ran.
        int buttons = -1;
        bool notAvailable = false;
        runPageInSheet(page, [&](HWND window) {
            buttons = visibleSubtypes(window);
            notAvailable = IsWindowVisible(GetDlgItem(window, chartTypeNotAvailable)) != FALSE;
        });
        EXPECT_EQ(buttons, test.buttons) << test.kind;
        EXPECT_EQ(notAvailable, test.kind == ChartKind::custom) << test.kind;
        EXPECT_EQ(style.look().kind, test.kind);
        EXPECT_EQ(style.look().subtype, test.storedSubtype) << test.kind;
        EXPECT_EQ(style.look().graphDirection, test.storedDirection) << test.kind;
    }
}

TEST(ChartTypePage, TheAutomaticBoxWritesAtOnceAndTellsTheSheet)
{
    // Counts the page's calls back to its sheet, which the test compares after the run.
    struct Owner : ChartTypePageOwner
    {
        void chartTypeStored() override { ++stored; }
        void arrangePages() override { ++arranged; }
        int stored = 0, arranged = 0;
    } owner;
    RDChartStyle style(nullptr);
    style.look().kind = ChartKind::pie;
    // The second pie subtype. Its position is what carries over: 31 is one past 30, so the
    // doughnut gets one past 40, which is 41.
    style.look().subtype = 31;
    VChartExpertTypePage page(&owner);
    page.setStyle(&style);
    std::uint16_t automaticAtOnce = 0;
    runPageInSheet(page, [&](HWND window) {
        SendDlgItemMessageW(window, chartTypeAutomaticCheck, BM_CLICK, 0, 0);
        // Read before the sheet closes, so the 1 must come from the click itself and not from
        // storing the page at OK.
        automaticAtOnce = style.look().autoChartOptions;
        chooseKind(window, ChartKind::doughnut);
    });
    EXPECT_EQ(automaticAtOnce, 1);
    // The click on the automatic box accounts for the one call; choosing the doughnut afterwards
    // must not ask for the pages to be arranged again.
    EXPECT_EQ(owner.arranged, 1);
    EXPECT_GE(owner.stored, 2);          // the kind chosen, then the page left at OK
    EXPECT_EQ(style.look().subtype, 41); // the second subtype stays chosen
}

} // namespace
} // namespace zentyr::ui
