// The predefined grid styles applied to a cross-tab's working description through the Style page, with and without
// its window: their options, colours, lines and formats as the styles' values say, and the question before a style
// takes the place of the grid's own look.

#include "model/crosstab/VCrossTabDescription.h"
#include "model/groups/RDGroupOptions.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "ui/grid-format/GridFormatIds.h"
#include "ui/grid-format/VCrossTabGridFmtPage.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using Kind = GridLineKind;

// Gives the page a working description with one row group and one column group. The page member
// has no window, so its tests set a selection and apply it directly; the last test builds a second
// page with a window over the same description.
struct GridStylesTest : testing::Test
{
    GridStylesTest()
    {
        EXPECT_EQ(description.appendGroupDescription(RDGroupOptions(&report.column(L"Orders.Customer")), -1, L"", 0,
                                                     description.rowGroups()),
                  Status::ok);
        EXPECT_EQ(description.appendGroupDescription(RDGroupOptions(&report.column(L"Orders.Date")), -1, L"", 0,
                                                     description.columnGroups()),
                  Status::ok);
        page.setDescription(&description);
    }
    // Applies a style as the page would, without asking. The report definition is what lets the
    // style set fonts and formats. Nothing here takes it back from the page, so a call without
    // fonts has to come before any call with them in the same test.
    void apply(GridStyle style, bool withFonts = true)
    {
        if (withFonts)
            page.setReportDefinition(&report.definition());
        page.setSelection(style);
        page.applySelectedStyle();
    }
    const CrossTabDescriptionOptions& options() const { return description.options(); }

    // The order of the members matters: the page is given pointers to the description and the
    // report's definition, and destruction in reverse order takes the page first.
    ScriptedUser user;
    test::TestReport report;
    VCrossTabDescription description;
    VCrossTabGridFmtPage page{nullptr};
};

TEST_F(GridStylesTest, BasicBlueColoursTheGroupsThatThereAre)
{
    apply(GridStyle::basicBlue);
    // Colours hold blue in the highest of their three bytes and red in the lowest, so 0xFF0000 is
    // pure blue and not red.
    EXPECT_EQ(description.rowGroups()[0]->colour, 0xFF0000);
    EXPECT_EQ(description.columnGroups()[0]->colour, 0xFF0000);
    EXPECT_EQ(options().rowGrandTotalColour, 0x808080);
    EXPECT_FALSE(options().showCellMargins);
    EXPECT_TRUE(options().indentRowLabels);
    EXPECT_EQ(options().rowLabelIndent, 0);
    for (std::size_t kind = 0; kind < gridLineKindCount; ++kind) {
        // Kinds 0, 1, 6, 7 and those from 16 up are hidden, which leaves 2 to 5 and 8 to 15 drawn.
        const bool hidden = kind <= 1 || kind == 6 || kind == 7 || kind >= 16;
        EXPECT_EQ(options().gridLines.isLineDrawn(static_cast<Kind>(kind)), !hidden) << kind;
    }
    ASSERT_EQ(description.getCellFormats().size(), 9u);
    EXPECT_EQ(description.getCellFormats()[2].getBorder()[GridBorderWord::backColour], 0xFFFFFF);
    EXPECT_EQ(description.getCellFormats()[0].getBorder()[GridBorderWord::backColour], noGridColour);
    // Three formats, although the description has a single row group: the number comes from the
    // style and not from the groups.
    ASSERT_EQ(description.getRowGroupFormats().size(), 3u);
    const ObjectInGridFmtOptionsPair& first = description.getRowGroupFormats()[0];
    EXPECT_TRUE(first.totalLabelSet && first.headingSet);
    EXPECT_EQ(first.heading.getAlignment(), GridObjectAlignment::left);
    EXPECT_EQ(first.heading.getBorder()[GridBorderWord::backColour], 0x808080);
}

TEST_F(GridStylesTest, TheStylesFontsAreTheirFacesSizesAndWeights)
{
    apply(GridStyle::sepia);
    const CSCharFormat& font = description.getCellFormats()[0].getFont();
    EXPECT_EQ(font.faceName, L"Arial");
    EXPECT_EQ(font.size, 200);
    EXPECT_EQ(font.weight, FW_BOLD);
    // Tests the italic bit alone, as other effects may be set beside it.
    EXPECT_NE(font.effects & CSCharFormat::italicBit, 0u);
    EXPECT_EQ(description.getColumnGroupFormats()[1].heading.getTextColour(), 0x494241u);
    EXPECT_EQ(gridFontFamily(L"Arial"), FF_SWISS);
    EXPECT_EQ(gridFontFamily(L"arial"), 0) << "the names are compared as written";
    EXPECT_EQ(gridFontFamily(L"Times New Roman"), FF_ROMAN);
}

TEST_F(GridStylesTest, OriginalWithoutFontsLeavesTheFormatsAndALinkedWidthSpreads)
{
    ObjectInGridFmtOptions own;
    own.setTextColour(RGB(1, 2, 3));
    // One cell format where a style with fonts sets nine, so a count that is still 1 after
    // applying shows that the list was left alone.
    const ObjectInGridFmtOptions cells[] = {own};
    description.setCellFormats(cells);
    description.setShowCellMargins(false);
    // Without the report definition the style still sets the options and the lines, but not the
    // formats.
    apply(GridStyle::original, false);
    EXPECT_TRUE(options().showCellMargins);
    EXPECT_TRUE(options().gridLines.isLineDrawn(Kind::cellVertical));
    ASSERT_EQ(description.getCellFormats().size(), 1u);
    EXPECT_EQ(description.getCellFormats()[0].getTextColour(), RGB(1, 2, 3));

    // The width set for the row labels' top border reaches its linked kind, which the style leaves undrawn.
    apply(GridStyle::oldPhotograph);
    // Whether a line is drawn and how wide it is are kept apart: this one is not drawn and has a
    // width all the same.
    EXPECT_FALSE(options().gridLines.isLineDrawn(Kind::columnLabelBottom));
    EXPECT_EQ(options().gridLines.getLineWidth(Kind::columnLabelBottom), 20);
    EXPECT_EQ(options().gridLines.getLineColour(Kind::rowLabelTop), 0x400080u);
}

TEST_F(GridStylesTest, EveryStyleGivesTheGridItsThreeFormatLists)
{
    // The count includes "Custom", the last entry, which has no look of its own to apply and is
    // tried separately below.
    for (int style = 0; style < gridStyleCount - 1; ++style) {
        SCOPED_TRACE(style);
        apply(static_cast<GridStyle>(style));
        EXPECT_EQ(description.getRowGroupFormats().size(), 3u);
        EXPECT_EQ(description.getColumnGroupFormats().size(), 3u);
        EXPECT_EQ(description.getCellFormats().size(), 9u);
    }
    // "Custom" changes nothing.
    const bool margins = options().showCellMargins;
    // Flipped away from what the last style left, so that any value written by "Custom" would
    // show.
    description.setShowCellMargins(!margins);
    apply(GridStyle::custom);
    EXPECT_EQ(options().showCellMargins, !margins);
}

TEST_F(GridStylesTest, AStyleTakesTheGridsOwnLookOnlyWhenTheUserAgrees)
{
    HWND owner = CreateWindowExW(0, WC_STATICW, L"Cross-Tab Expert", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                 nullptr, nullptr);
    VCrossTabGridFmtPage shown(owner);
    shown.setStandalone(false);
    shown.setDescription(&description);
    shown.setReportDefinition(&report.definition());
    shown.setSelection(GridStyle::custom);
    ASSERT_TRUE(shown.create());
    ShowWindow(shown.handle(), SW_SHOW);
    HWND list = GetDlgItem(shown.handle(), gridStyleList);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), gridStyleCount);
    // Selects a style as a click would. The notification is sent rather than posted, so the page
    // has dealt with the choice by the time this returns.
    const auto choose = [&](GridStyle style) {
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(style), 0);
        SendMessageW(shown.handle(), WM_COMMAND, MAKEWPARAM(gridStyleList, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    };

    choose(GridStyle::sepia);
    description.setShowCellMargins(false);
    // The answer has to be lined up before the call, because the question is asked and answered
    // inside applyAndRemember().
    user.willPress(IDNO);
    GridStyle remembered = GridStyle::custom;
    shown.applyAndRemember(remembered);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].caption, L"Cross-Tab Expert");
    EXPECT_FALSE(options().showCellMargins) << "no style was applied";
    // After a No the list goes back to "Custom" and the remembered style stays as it was.
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), static_cast<LRESULT>(GridStyle::custom));
    EXPECT_EQ(remembered, GridStyle::custom);

    // Has to be chosen again, since the No moved the selection back to "Custom".
    choose(GridStyle::sepia);
    user.willPress(IDYES);
    shown.applyAndRemember(remembered);
    EXPECT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(remembered, GridStyle::sepia);
    EXPECT_EQ(options().rowLabelIndent, 288);

    // Shown again with a style of its own, the page asks nothing.
    ShowWindow(shown.handle(), SW_HIDE);
    // Set while the page is hidden, so that it is shown with Dijon as its style. The first time it
    // was shown with "Custom", which is what led to the question.
    shown.setSelection(GridStyle::dijon);
    ShowWindow(shown.handle(), SW_SHOW);
    choose(GridStyle::sepia);
    // No answer is lined up here, and the message count staying at 2 shows that none was needed.
    shown.applyAndRemember(remembered);
    EXPECT_EQ(user.messages.size(), 2u);
    // The page's window goes before its owner, and both go while the page object still exists.
    DestroyWindow(shown.handle());
    DestroyWindow(owner);
}

} // namespace
} // namespace zentyr::ui
