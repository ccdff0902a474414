// The toolbar's font changes of a selection: what each leaves alone, how a size in points becomes twips, and how an
// object is resized for its new font.
#include "designer/commands/format/HighlightingCommands.h"
#include "designer/layout/SelectionFonts.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "model/grid/RDGridRow.h"
#include "model/objects/RDLineObject.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "support/strings/CSCharFormat.h"
#include "tests/designer/commands/CommandFixture.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

// Places text, field, line and cross-tab objects in a fixture report, changes the size or style of
// their fonts, and compares each object with what it held before. Fonts are compared by pointer as
// well as by style, so choosing the font that an object already has counts as no change. Two
// functions change one object at a time, while the command takes a list and tells the views at its
// end. Expected heights and widths are worked out from the metrics of the fonts in use, so no
// particular face is assumed.
class SelectionFonts : public CommandFixture
{
protected:
    /// Gives the text the font with these items changed.
    void giveFont(RDTextObject& text, const CSCharFormat& items)
    {
        // ASSERT returns from this helper alone, not from the test that called it, so a caller has
        // to check the outcome itself, as the style test does with the weight.
        LogicalFont* font = report->getFontManager()->mergeCharFormat(items, *text.getFont());
        ASSERT_NE(font, nullptr);
        ASSERT_OK(text.setFont(*font));
    }
};

TEST_F(SelectionFonts, ASizeInPointsIsCutToWholeTwipsAndAnObjectOfThatSizeIsLeftAlone)
{
    RDTextObject& text = placeText(detail, L"Amount");
    EXPECT_TRUE(setFontSizeOfObject(document, text, 10.5));
    // A point is 20 twips: 10.5 points make 210 exactly, and 10.51 make 210.2, which is cut to the
    // same 210.
    EXPECT_EQ(text.getFont()->style().size, 210);
    EXPECT_TRUE(setFontSizeOfObject(document, text, 10.51));
    EXPECT_EQ(text.getFont()->style().size, 210);
    const LogicalFont* kept = text.getFont();
    const std::size_t hintsBefore = report.hints.size();
    EXPECT_TRUE(setFontSizeOfObject(document, text, 10.5));
    EXPECT_EQ(text.getFont(), kept);
    EXPECT_EQ(report.hints.size(), hintsBefore) << "nothing was told";
}

struct StyleCase
{
    const char* what;
    std::int32_t weightBefore;
    bool italicBefore;
    FontStyleChange style;
    bool on;
    std::int32_t weightAfter;
    bool italicAfter;
    bool changed;
};

// A weight of 600 is neither state: bold on raises it to 700 and bold off lowers it to 400. The
// font is kept where it already has just what is asked for.
const StyleCase styleCases[] = {
    {"bold on over 600", 600, false, FontStyleChange::bold, true, FW_BOLD, false, true},
    {"bold off over 700", FW_BOLD, false, FontStyleChange::bold, false, FW_NORMAL, false, true},
    {"bold on over 700", FW_BOLD, false, FontStyleChange::bold, true, FW_BOLD, false, false},
    {"bold off over 600", 600, false, FontStyleChange::bold, false, FW_NORMAL, false, true},
    {"italic on", FW_NORMAL, false, FontStyleChange::italic, true, FW_NORMAL, true, true},
    {"italic on over italic", FW_NORMAL, true, FontStyleChange::italic, true, FW_NORMAL, true, false},
    {"italic off", FW_NORMAL, true, FontStyleChange::italic, false, FW_NORMAL, false, true},
};

TEST_F(SelectionFonts, AStyleIsSwitchedOnlyWhereTheFontIsNotAlreadySo)
{
    for (const StyleCase& each : styleCases) {
        SCOPED_TRACE(each.what);
        RDTextObject& text = placeText(detail, L"Styled");
        // The mask says which items to take and the effects give their values, so an upright case
        // names italic in the mask too and has it cleared.
        giveFont(text, {.mask = CSCharFormat::boldBit | CSCharFormat::italicBit,
                        .effects = each.italicBefore ? CSCharFormat::italicBit : 0u,
                        .weight = each.weightBefore});
        const LogicalFont* before = text.getFont();
        ASSERT_EQ(before->style().weight, each.weightBefore);
        EXPECT_TRUE(setFontStyleOfObject(document, text, each.style, each.on));
        EXPECT_EQ(text.getFont()->style().weight, each.weightAfter);
        EXPECT_EQ(text.getFont()->style().italic, each.italicAfter);
        EXPECT_EQ(text.getFont() != before, each.changed);
    }
}

TEST_F(SelectionFonts, AFieldBesideALineTakesTheFaceAndIsResizedForItsNewLine)
{
    RDFieldObject& field = placeAmount(detail, {120, 0, 1560, 220});
    RDLineObject& line = report.placeLine(detail, {0, 300}, {2000, 300});
    const FontMetrics before = field.getFont()->metrics();
    const std::vector<std::byte> records = saved();
    // The line comes first in the list, so the field is reached only if the command gets past an
    // object that shows no text.
    ASSERT_OK(document.doCommand(
        std::make_unique<RDObjectListFontSizeCommand>(document, std::vector<RDReportObject*>{&line, &field}, 20)));
    const FontMetrics after = field.getFont()->metrics();
    ASSERT_GT(after.ascent, before.ascent);
    // A field that cannot grow holds one line of its new font; its width follows the average character.
    EXPECT_EQ(field.getHeight(), after.ascent + after.descent + after.externalLeading);
    // The old width is 1560 - 120 = 1440 twips. Multiplying first matters in whole numbers: with
    // averages of 100 and 190 it gives 2736, while dividing first would leave 1440.
    EXPECT_EQ(field.getWidth(), after.averageCharWidth * 1440 / before.averageCharWidth);
    EXPECT_EQ(field.getPosition(), (TwipsPoint{120, 0}));
    EXPECT_EQ(line.getEndPoint(), (TwipsPoint{2000, 300}));
    // The views hear of the list's fonts once, after every object's change.
    ASSERT_FALSE(report.hints.empty());
    EXPECT_EQ(report.hints.back(), ViewHint::objectFonts);
    EXPECT_THAT(report.hints, testing::Not(testing::Contains(ViewHint::objectProperty)));
    EXPECT_NE(saved(), records);
    EXPECT_FALSE(history().canUndo());
}

TEST_F(SelectionFonts, ACrossTabsSummaryGivesBackHeightForASmallerFontAndItsRowLabelKeepsIt)
{
    RDSection& header = report.section(AreaPairKind::report);
    RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(header), header);
    ASSERT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
    ASSERT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
    const RDGridRow* row = nullptr;
    // Looks for a row with both a label and a cell; where several have both, the last one is
    // taken.
    for (const RDGridRow* each : crossTab.getDefinition()->rows()) {
        if (each->getLabel() && !each->cells().empty())
            row = each;
    }
    ASSERT_NE(row, nullptr);
    RDReportObject* summary = row->cells().front()->getFieldObject(0);
    RDReportObject* label = row->getLabel();
    ASSERT_NE(summary, nullptr);
    ASSERT_NE(label, nullptr);
    // The row's label may be as tall as its row: it keeps its height.
    const Twips labelHeight = label->getHeight();
    EXPECT_TRUE(setFontSizeOfObject(document, *label, 6));
    EXPECT_EQ(label->getHeight(), labelHeight);
    // The cell asks nothing of its objects' heights: one line of the new font is enough.
    const Twips summaryHeight = summary->getHeight();
    EXPECT_TRUE(setFontSizeOfObject(document, *summary, 6));
    const FontMetrics after = summary->getFont()->metrics();
    // Makes sure that one line of the new font is lower than the old height; otherwise the next
    // check could pass on an object that never shrank.
    ASSERT_LT(after.ascent + after.descent + after.externalLeading, summaryHeight);
    EXPECT_EQ(summary->getHeight(), after.ascent + after.descent + after.externalLeading);
}

} // namespace
} // namespace zentyr::test
