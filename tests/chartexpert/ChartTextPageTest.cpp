// The titles that the Text page makes from the Data page's choice, and the page itself in a sheet of its own: the
// rows and elements of each kind of chart, Auto-Text boxes, typed titles and a chosen font, as the style keeps them.

#include "model/chart/RDChartStyle.h"
#include "tests/chartexpert/PageInSheet.h"
#include "tests/ui/DialogDriver.h"
#include "ui/chart-expert/ChartAutoTexts.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/VChartExpertTextPage.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/font-dialogs/FontDialogIds.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

// Fills in kind and subtype and leaves the rest of the look at its defaults. Assigning the result
// to style.look() replaces the whole look, so any further setting must come after that assignment.
ChartLook lookOf(std::int32_t kind, std::int32_t subtype)
{
    ChartLook look;
    look.kind = kind;
    look.subtype = subtype;
    return look;
}

// Builds the Data page's choice in a complete state, with okEnabled set. The value count and title
// are derived from values: for Amount and Tax the count is 2 and the title is Amount. A placement
// other than 0 also names the group field Region.
ChartTextData dataOf(std::vector<std::wstring> onChangeOf, std::vector<std::wstring> values, int mode = 0,
                     int placement = 0)
{
    ChartTextData data;
    data.shownValueCount = static_cast<int>(values.size());
    data.advancedMode = mode;
    data.placementLevel = placement;
    data.okEnabled = true;
    // The size and the first value have to be read before values is moved from further down,
    // because its content cannot be relied on after that.
    data.valueTitle = values.empty() ? L"" : values.front();
    data.onChangeOf = std::move(onChangeOf);
    data.shownValues = std::move(values);
    data.placementGroupField = placement ? L"Region" : L"";
    return data;
}

TEST(ChartAutoTexts, TitlesByKindAndData)
{
    // texts is indexed by the number behind ChartTitle. For a bar chart the order reads title,
    // subtitle, footnote, group title, data title and series title.
    struct Case
    {
        const char* what;
        ChartLook look;
        ChartTextData data;
        std::array<const wchar_t*, chartTitleCount> texts;
    };
    // The data equal those of the first row except for okEnabled. That row gives "Sum of Amount /
    // Customer" and this one gives six empty texts, so the flag alone makes the difference.
    ChartTextData notReady = dataOf({L"Customer"}, {L"Sum of Amount"});
    notReady.okEnabled = false;
    // In mode 0 the title is the value, a slash and the groups joined by "&". Mode 1 puts
    // "records" in place of the groups, and mode 2 names grand totals, or subtotals when placed in
    // a group. Two values on a bar chart leave all titles empty. With two groups, bars without a
    // subtype repeat the value as the series title, while the 3D riser names the second group
    // there. Bubbles and scatter charts take their axis titles from the first two values, and a
    // bubble's third value goes into the footnote.
    const Case cases[] = {
        {"bars of one value",
         lookOf(ChartKind::bar, 0),
         dataOf({L"Customer"}, {L"Sum of Amount"}),
         {L"Sum of Amount / Customer", L"", L"", L"Customer", L"Sum of Amount", L""}},
        {"two groups",
         lookOf(ChartKind::bar, 0),
         dataOf({L"Customer", L"Date"}, {L"Sum of Amount"}),
         {L"Sum of Amount / Customer & Date", L"", L"", L"Customer & Date", L"Sum of Amount", L""}},
        {"bars one behind the other",
         lookOf(ChartKind::bar, noChartSubtype),
         dataOf({L"Customer", L"Date"}, {L"Sum of Amount"}),
         {L"Sum of Amount / Customer & Date", L"", L"", L"Customer", L"Sum of Amount", L"Sum of Amount"}},
        {"3D riser",
         lookOf(ChartKind::threeDRiser, 50),
         dataOf({L"Customer", L"Date"}, {L"Sum of Amount"}),
         {L"Sum of Amount / Customer & Date", L"", L"", L"Customer", L"Sum of Amount", L"Date"}},
        {"in a group",
         lookOf(ChartKind::line, 10),
         dataOf({L"Customer"}, {L"Sum of Amount"}, 0, 1),
         {L"Sum of Amount / Customer", L"For Region", L"", L"Customer", L"Sum of Amount", L""}},
        {"each record",
         lookOf(ChartKind::bar, 0),
         dataOf({}, {L"Amount"}, 1),
         {L"Amount / records", L"", L"", L"records", L"Amount", L""}},
        {"all records",
         lookOf(ChartKind::bar, 0),
         dataOf({}, {L"Sum of Amount", L"Count"}, 2),
         {L"Showing GrandTotals", L"", L"", L"", L"", L""}},
        {"all records in a group",
         lookOf(ChartKind::bar, 0),
         dataOf({}, {L"Sum of Amount"}, 2, 1),
         {L"Showing SubTotals", L"For Region", L"", L"", L"", L""}},
        {"two values",
         lookOf(ChartKind::bar, 0),
         dataOf({L"Customer"}, {L"Sum of Amount", L"Count"}),
         {L"", L"", L"", L"", L"", L""}},
        {"bubbles",
         lookOf(ChartKind::bubble, 90),
         dataOf({}, {L"Amount", L"Tax", L"Count"}, 1),
         {L"Bubble Chart", L"", L"Bubble size based on Count", L"Amount", L"Tax", L""}},
        {"scatter",
         lookOf(ChartKind::scatter, 70),
         dataOf({}, {L"Amount", L"Tax"}, 1),
         {L"Scatter Chart", L"", L"", L"Amount", L"Tax", L""}},
        {"not complete", lookOf(ChartKind::bar, 0), notReady, {L"", L"", L"", L"", L"", L""}},
    };
    // The message names the row and the title's number, since all rows share this one expectation.
    for (const Case& test : cases)
        for (std::size_t at = 0; at < chartTitleCount; ++at)
            EXPECT_EQ(makeAutoText(static_cast<ChartTitle>(at), test.data, test.look), test.texts[at])
                << test.what << ", title " << at;
}

// Answers the page with a copy of data, so nothing that the page does to the answer reaches the
// test's own. The tests fill data before they call setStyle, so it is ready whenever the page
// asks.
struct FixedData : ChartTextPageOwner
{
    ChartTextData textData() const override { return data; }
    ChartTextData data;
};

// Must be called while the sheet is open, since a control within a hidden parent counts as hidden
// too.
bool visible(HWND page, int id)
{
    return IsWindowVisible(GetDlgItem(page, id)) != FALSE;
}

TEST(ChartTextPage, APieHidesTheAxisTitlesAndListsItsOwnElements)
{
    FixedData owner;
    owner.data = dataOf({L"Customer"}, {L"Sum of Amount"});
    RDChartStyle style(nullptr);
    style.look() = lookOf(ChartKind::pie, 30);
    VChartExpertTextPage page(&owner);
    page.setStyle(&style, nullptr);
    std::vector<std::wstring> elements;
    // Each flag starts as the opposite of its expected value, so a callback that never ran would
    // not pass.
    bool groupShown = true, titleShown = false;
    runPageInSheet(page, [&](HWND window) {
        elements = DialogDriver::lines(window, chartTextElements);
        // One flag covers both axis rows: if either the group or the series box is visible, the
        // test fails.
        groupShown = visible(window, chartTextGroup) || visible(window, chartTextSeries);
        titleShown = visible(window, chartTextTitle);
    });
    // A pie has no group, data or series entries in the list. "Legend title" is there because this
    // look keeps the default legend setting; the 3D riser test below turns the legend off and
    // expects no such entry.
    EXPECT_EQ(elements, (std::vector<std::wstring>{L"Title", L"Subtitle", L"Footnote", L"Legend title"}));
    EXPECT_FALSE(groupShown);
    EXPECT_TRUE(titleShown);
    // Nobody typed this title: the automatic text reaches the style merely by running the page.
    EXPECT_EQ(style.look().title(ChartTitle::title), L"Sum of Amount / Customer");
}

TEST(ChartTextPage, A3DRiserNamesItsSeriesRowAndFillsItFromTheSecondGroup)
{
    FixedData owner;
    owner.data = dataOf({L"Customer", L"Date"}, {L"Sum of Amount"});
    RDChartStyle style(nullptr);
    style.look() = lookOf(ChartKind::threeDRiser, 50);
    // Has to follow the assignment of the look, which would overwrite it. With the legend off, the
    // element list must not offer a legend title.
    style.look().legendShown = 0;
    VChartExpertTextPage page(&owner);
    page.setStyle(&style, nullptr);
    std::wstring label, series;
    std::vector<std::wstring> elements;
    runPageInSheet(page, [&](HWND window) {
        // The row's label is the caption of its Auto-Text box, and it changes with the kind:
        // "Series title" here, "Data2 title" for the bar chart in the next test.
        label = DialogDriver::text(window, chartTextSeriesAuto);
        series = DialogDriver::text(window, chartTextSeries);
        elements = DialogDriver::lines(window, chartTextElements);
    });
    EXPECT_EQ(label, L"Se&ries title:");
    // Date is the second entry of onChangeOf. The first one, Customer, belongs to the group title.
    EXPECT_EQ(series, L"Date");
    EXPECT_EQ(elements,
              (std::vector<std::wstring>{L"Title", L"Subtitle", L"Footnote", L"Group title", L"Data title",
                                         L"Series title", L"Group labels", L"Data labels", L"Series labels"}));
}

TEST(ChartTextPage, UncheckingAutoTextKeepsTheTitleForEditingAndTheFontIsTheChosenOne)
{
    FixedData owner;
    owner.data = dataOf({L"Customer"}, {L"Sum of Amount"});
    RDChartStyle style(nullptr);
    style.look() = lookOf(ChartKind::bar, 0);
    VChartExpertTextPage page(&owner);
    page.setStyle(&style, nullptr);
    // Takes the place of the font dialog, so the click on the font button needs no second window.
    // It changes the font in place and returns true to accept it. The height of -40 is an easily
    // recognised value that the title's font is later checked not to have.
    page.setFontChooser([](HWND, LOGFONTW& font) {
        font.lfHeight = -40;
        font.lfWeight = FW_BOLD;
        return true;
    });
    bool editableBefore = true, editableAfter = false;
    std::wstring kept, typedAtOnce;
    std::wstring data2Label;
    runPageInSheet(page, [&](HWND window) {
        data2Label = DialogDriver::text(window, chartTextSeriesAuto);
        editableBefore = IsWindowEnabled(GetDlgItem(window, chartTextTitle)) != FALSE;
        // The box starts checked, which is why the title cannot be edited yet. This click unchecks
        // it: the field opens, and the automatic text stays in it as a starting point.
        SendDlgItemMessageW(window, chartTextTitleAuto, BM_CLICK, 0, 0);
        editableAfter = IsWindowEnabled(GetDlgItem(window, chartTextTitle)) != FALSE;
        kept = DialogDriver::text(window, chartTextTitle);
        SetDlgItemTextW(window, chartTextTitle, L"Sales by customer");
        // Read while the sheet is still open, to show that a typed title reaches the style without
        // waiting for OK.
        typedAtOnce = style.look().title(ChartTitle::title);
        // LB_SETCURSEL sends no selection notice to the page. The font button therefore has to act
        // on the entry that is selected at the moment of the click.
        SendDlgItemMessageW(window, chartTextElements, LB_SETCURSEL, 1, 0); // the subtitle
        SendDlgItemMessageW(window, chartTextFont, BM_CLICK, 0, 0);
    });
    EXPECT_FALSE(editableBefore);
    EXPECT_TRUE(editableAfter);
    EXPECT_EQ(kept, L"Sum of Amount / Customer");
    EXPECT_EQ(typedAtOnce, L"Sales by customer");
    EXPECT_EQ(data2Label, L"Data&2 title:");
    const ChartLook& look = style.look();
    EXPECT_EQ(look.title(ChartTitle::title), L"Sales by customer");
    // Index 0 is the title, which stopped being automatic when its box was unchecked. Index 1, the
    // subtitle, was not touched and stays automatic.
    EXPECT_FALSE(look.titleByDefault[0]);
    EXPECT_TRUE(look.titleByDefault[1]);
    EXPECT_EQ(look.font(ChartFont::subtitle).lfHeight, -40);
    EXPECT_EQ(look.font(ChartFont::subtitle).lfWeight, FW_BOLD);
    // Shows that the chosen font went to the selected subtitle and did not spread to the title.
    EXPECT_NE(look.font(ChartFont::title).lfHeight, -40);
    EXPECT_EQ(look.title(ChartTitle::group), L"Customer");
}

TEST(ChartTextPage, FontOpensTheDesignersFontDialogOnTheElementsFontInPoints)
{
    FixedData owner;
    owner.data = dataOf({L"Customer"}, {L"Sum of Amount"});
    RDChartStyle style(nullptr);
    style.look() = lookOf(ChartKind::bar, 0);
    const WindowDc screen;
    // Font heights are in pixels, so the expected numbers depend on the screen. At 96 dpi, 10
    // points become 960 / 72, rounded to 13, and 20 points become 27. Using the real resolution
    // keeps the test independent of the display scaling.
    const int screenDpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
    // A negative lfHeight gives the character height, which is what a point size measures; a
    // positive one would mean the cell height.
    style.look().fonts[static_cast<std::size_t>(ChartFont::subtitle)].lfHeight = -MulDiv(10, screenDpi, 72);
    VChartExpertTextPage page(&owner);
    page.setStyle(&style, nullptr);
    std::wstring sizeShown;
    DialogDriver fontDialog;
    // No font chooser is set in this test, so the button opens the real dialog. This step reads
    // the size offered, types another and closes the dialog with OK.
    fontDialog.then([&](HWND dialog) {
        sizeShown = DialogDriver::text(dialog, fontDialogSizeCombo);
        SetDlgItemTextW(dialog, fontDialogSizeCombo, L"20");
        DialogDriver::click(dialog, IDOK);
    });
    runPageInSheet(page, [&](HWND window) {
        SendDlgItemMessageW(window, chartTextElements, LB_SETCURSEL, 1, 0); // the subtitle
        // The driver must be waiting before the click, because SendDlgItemMessageW does not return
        // until the page has handled the click, and by then the font dialog has come and gone.
        fontDialog.startOnNextDialog();
        SendDlgItemMessageW(window, chartTextFont, BM_CLICK, 0, 0);
    });
    // One step was registered, so a count of 1 shows that the dialog did open.
    EXPECT_EQ(fontDialog.stepsRun(), 1u);
    EXPECT_EQ(sizeShown, L"10");
    EXPECT_EQ(style.look().font(ChartFont::subtitle).lfHeight, -MulDiv(20, screenDpi, 72));
}

} // namespace
} // namespace zentyr::ui
