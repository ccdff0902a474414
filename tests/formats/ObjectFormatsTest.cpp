/*
 * Checks how the formats of borders, report objects and fonts are stored, copied and changed by
 * formulas. A test attaches formulas to a design and evaluates it on the fixture's record, which
 * gives an instance with the results while the design keeps its own values. Highlighting rules are
 * turned into formulas of the same kind and run in the same evaluation. The storage tests write a
 * format to record bytes and either compare these or read them into a second format.
 */
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "pages/fonts/FontManager.h"
#include "pages/printers/UnPrinter.h"
#include "tests/formats/FormatsFixture.h"
#include "tests/harness/StreamFixtures.h"

namespace zentyr::test {
namespace {

using Property = FormatPropertyId;

class ObjectFormats : public ConditionsFixture
{
protected:
    // Compiles at once, so that a mistake in a formula's text fails here and not in the
    // evaluation. ASSERT_OK leaves only this helper on failure, and the calling test goes on.
    template <class Format>
    void setCondition(Format& format, Property property, std::wstring text)
    {
        ASSERT_OK(addCondition(format, property, std::move(text)).compile());
    }

    // Evaluates anew on every call. A format without formulas comes back as itself, not as a copy,
    // which some tests check by comparing addresses.
    template <class Instance>
    RefPtr<const Instance> evaluate(const ConditionalFormat<Instance>& format)
    {
        RefPtr<const Instance> instance;
        EXPECT_OK(format.evaluateConditions(record, instance));
        return instance;
    }

    Status read(RDFormatOptionsBase& format, std::span<const std::byte> bytes)
    {
        return loadRecords(bytes, [&](CSRecordStream& stream) { return format.readRecords(stream, fields); });
    }

    // The order of these members matters: the font manager takes the printer's address and `arial`
    // comes from the font manager. Font sizes are in twentieths of a point, so 200 is 10 points.
    UnPrinter printer;
    FontManager fonts{&printer};
    LogicalFont* const arial = fonts.getFont({L"Arial"}, {.size = 200, .underline = true});
};

TEST_F(ObjectFormats, NewFormatsHaveAllTheirBits)
{
    EXPECT_EQ(RDAdornmentType().getOptionMask(), 0x7FF3FFFu);
    EXPECT_EQ(RDReportObjectFormat().getOptionMask(), 0x7FF1FFFu);
    EXPECT_EQ(RDFontColour().getOptionMask(), 0x3F0000u);
}

TEST_F(ObjectFormats, BorderRecordsHoldTheirValuesInOrder)
{
    RDAdornmentTypeInstance border;
    border.topLineStyle = LineStyle::doubleLine;
    border.dropShadow = true;
    border.lineWidth = 0;
    border.cornerEllipseWidth = 5;

    // Only the tail is compared, which leaves the record's header out of the test. The values set
    // above are mostly unlike their neighbours, so fields written in the wrong order show up: the
    // corner's 0005 0000 is width before height.
    const auto stored = storedRecords([&](CSRecordStream& stream) { return border.writeRecords(stream); });
    EXPECT_TRUE(hasBytes(std::span(stored).last(34),
                         "00 00 02 00  0000 0000 0001  00000000 FFFFFFFF 00000000  01 0001 00  0005 0000  00000000"));
    const auto exported = storedRecords([&](CSRecordStream& stream) { return border.writeExportRecord(stream); });
    EXPECT_TRUE(hasBytes(std::span(exported).last(35),
                         "00 00 02 00 0C 00000000 FFFFFFFF 0000 01 00  0014 0000 0000 0014 0014  0005 0000 00000000"));
}

TEST_F(ObjectFormats, ReadingRepairsValuesAndKeepsTheLocks)
{
    RDAdornmentType border;
    // The top byte is not part of the colour and is dropped on the way through the record, leaving
    // 0x123456.
    border.backColour = 0x02123456;
    RDAdornmentType readBorder;
    ASSERT_OK(read(readBorder,
                   storedRecords([&](auto& stream) { return border.writeRecords(stream); }, contentsRecordOptions)));
    EXPECT_EQ(readBorder.backColour, 0x123456u);

    RDReportObjectFormatInstance format;
    // 9 is no known alignment and is read back as byValueType. The tooltip's text survives the
    // record but its result does not, and of the two locks only the one that was set comes back.
    format.horizontalAlignment = HorizontalAlignment{9};
    format.toolTipResult = L"result";
    format.toolTipText = L"tip";
    format.readOnly = true;
    RDReportObjectFormatInstance copy;
    ASSERT_OK(read(copy, storedRecords([&](auto& stream) { return format.writeRecords(stream); })));
    EXPECT_EQ(copy.horizontalAlignment, HorizontalAlignment::byValueType);
    EXPECT_EQ(copy.toolTipResult, L"");
    EXPECT_EQ(copy.toolTipText, L"tip");
    EXPECT_TRUE(copy.readOnly);
    EXPECT_FALSE(copy.lockPositionAndSize);
}

TEST_F(ObjectFormats, TheCopyOfARoundedBoxHasNoShadow)
{
    RDAdornmentType border;
    border.dropShadow = true;
    // A corner counts as round only when it has both a width and a height. With the width alone
    // the copy keeps its shadow; once the height is set too, copying drops it.
    border.cornerEllipseWidth = 100;
    EXPECT_TRUE(RDAdornmentType(border).dropShadow);
    border.cornerEllipseHeight = 100;
    EXPECT_FALSE(RDAdornmentType(border).dropShadow);
}

TEST_F(ObjectFormats, BorderFormulasAreCheckedAndTheirChangesFlagged)
{
    RDAdornmentType border;
    setCondition(border, Property::topLineStyle, L"3");
    // DefaultAttribute stands for the design's own value, so this formula runs without changing
    // anything and the flags below hold a single bit, for the top line.
    setCondition(border, Property::backColor, L"DefaultAttribute");
    EXPECT_TRUE(border.hasHeightConditions());
    EXPECT_EQ(evaluate(border)->topLineStyle, LineStyle::dashedLine);
    EXPECT_EQ(evaluate(border)->conditionChangedFlags, 0x0004u);

    // 5 is not accepted as a line style. The evaluation is called directly because `evaluate`
    // would record the error as a failure. No instance is handed out, not even one with the valid
    // top line.
    setCondition(border, Property::leftLineStyle, L"5");
    RefPtr<const RDAdornmentTypeInstance> instance;
    EXPECT_EQ(border.evaluateConditions(record, instance), Status{28931});
    EXPECT_FALSE(instance);
}

TEST_F(ObjectFormats, HighlightingRunsAfterTheStoredFormulas)
{
    // The first rule never holds, so its colours of 255 must not turn up anywhere. The second
    // gives a double bottom edge and bold type.
    const HighlightingRule rules[] = {
        {.condition = L"1 = 2", .border = HighlightBorder::singleBox, .backColour = 255, .fontColour = 255},
        {.condition = L"1 = 1", .border = HighlightBorder::doubleUnderline, .fontStyle = HighlightFontStyle::bold},
    };
    RDAdornmentType border;
    setCondition(border, Property::backColor, L"77");
    ASSERT_OK(border.generateHighlightingFormulas({fields, rules}));
    EXPECT_EQ(evaluate(border)->bottomLineStyle, LineStyle::doubleLine);
    EXPECT_EQ(evaluate(border)->leftLineStyle, LineStyle::noLine);
    // The rule that holds names no background, so the 77 from the stored formula stays.
    EXPECT_EQ(evaluate(border)->backColour, 77u);

    RDFontColour text(arial, 9);
    ASSERT_OK(text.generateHighlightingFormulas({fields, rules}));
    EXPECT_TRUE(evaluate(text)->getFont()->isBold());
    EXPECT_EQ(evaluate(text)->conditionChangedFlags, RDFontColour::fontChanged);
    // The copy does not take over the compiled highlighting formulas.
    EXPECT_FALSE(RDFontColour(text).hasCompiledConditions());

    // Generating from an empty list removes the earlier highlighting, and the text format is its
    // own result again.
    ASSERT_OK(text.generateHighlightingFormulas({fields, {}}));
    EXPECT_EQ(evaluate(text).get(), &text);
}

TEST_F(ObjectFormats, TheFirstHighlightingConditionThatHoldsGivesTheEdgesAndNoneLeavesTheDesign)
{
    // A single box, then a single underline, over a border whose design has dashed edges.
    const struct
    {
        const wchar_t* box;
        const wchar_t* underline;
        LineStyle left, bottom;
    } cases[] = {
        {L"1 = 1", L"1 = 1", LineStyle::singleLine, LineStyle::singleLine},
        {L"1 = 1", L"1 = 2", LineStyle::singleLine, LineStyle::singleLine},
        {L"1 = 2", L"1 = 1", LineStyle::noLine, LineStyle::singleLine},
        {L"1 = 2", L"1 = 2", LineStyle::dashedLine, LineStyle::dashedLine},
    };
    for (const auto& [box, underline, left, bottom] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::pair(box, underline)));
        const HighlightingRule rules[] = {{.condition = box, .border = HighlightBorder::singleBox},
                                          {.condition = underline, .border = HighlightBorder::singleUnderline}};
        RDAdornmentType border;
        border.leftLineStyle = border.bottomLineStyle = LineStyle::dashedLine;
        ASSERT_OK(border.generateHighlightingFormulas({fields, rules}));
        EXPECT_EQ(evaluate(border)->leftLineStyle, left);
        EXPECT_EQ(evaluate(border)->bottomLineStyle, bottom);
    }

    // Default border styles, styles past the last and the default background colour make no formula.
    const HighlightingRule idle[] = {{.condition = L"1 = 1", .border = HighlightBorder{9}},
                                     {.condition = L"1 = 1", .border = HighlightBorder::unchanged}};
    RDAdornmentType border;
    ASSERT_OK(border.generateHighlightingFormulas({fields, idle}));
    EXPECT_FALSE(border.hasCompiledConditions());
    EXPECT_EQ(evaluate(border).get(), &border);
}

TEST_F(ObjectFormats, FontFormulasChangeOnlyWhatTheyName)
{
    // Formula sizes are in points: 10.75 times 20 gives 215. They are kept between 1 and 1638
    // points, so 0 becomes 20 and 5000 becomes 32760 instead of 100000. Style 7 and an unknown
    // face leave the font as it was. The design is underlined, so `not DefaultAttribute` turns the
    // underline off.
    const struct
    {
        Property property;
        const wchar_t* formula;
        FontStyle style;
    } cases[] = {
        {Property::fontSize, L"10.75", {.size = 215, .underline = true}},
        {Property::fontSize, L"0", {.size = 20, .underline = true}},
        {Property::fontSize, L"5000", {.size = 32760, .underline = true}},
        {Property::fontStyle, L"3", {.size = 200, .weight = FW_BOLD, .italic = true, .underline = true}},
        {Property::fontStyle, L"7", arial->style()},
        {Property::fontUnderline, L"not DefaultAttribute", {.size = 200}},
        {Property::fontName, L"'No Such Face'", arial->style()},
    };
    for (const auto& [property, formula, style] : cases) {
        SCOPED_TRACE(testing::PrintToString(formula));
        RDFontColour text(arial, 0);
        setCondition(text, property, formula);
        // This compares font pointers and relies on the manager returning the same font for the
        // same face and style.
        EXPECT_EQ(evaluate(text)->getFont(), fonts.getFont({L"Arial"}, style));
    }

    RDFontColour text(arial, 0);
    // The name is matched without regard to case, and the font reports the face's own spelling.
    // This needs Liberation Serif among the available fonts.
    setCondition(text, Property::fontName, L"'liberation serif'");
    EXPECT_EQ(evaluate(text)->getFont()->getFaceName(), L"Liberation Serif");
}

TEST_F(ObjectFormats, ATurnedObjectCannotGrow)
{
    RDReportObjectFormat format;
    format.canGrow = true;
    // The formula is built by hand here to give it a number result, instead of taking the template
    // of the property as addCondition does.
    auto& degrees = createFormattingFormula(fields, L"90.7", FormulaResultKind::number, Property::rotation);
    format.conditions().set(Property::rotation, &degrees);
    ASSERT_OK(degrees.compile());
    setCondition(format, Property::objectVisibility, L"not DefaultAttribute");
    const auto instance = evaluate(format);
    // The fraction of 90.7 is cut, not rounded. The turn also overrides the design's canGrow, for
    // which no formula was set.
    EXPECT_EQ(instance->rotation, 90);
    EXPECT_FALSE(instance->canGrow);
    EXPECT_FALSE(instance->visible);
    EXPECT_EQ(instance->formulaChangedFlags, 0x15u);
}

TEST_F(ObjectFormats, TheHyperlinkTypeGovernsItsTextAndFormula)
{
    RDReportObjectFormat format;
    format.setHyperlinkType(HyperlinkType::email);
    RDReportObjectFormat edit;
    // A mixed type in the edit does not replace the email type of the target, but the text and its
    // formula are still copied.
    edit.hyperlinkType = HyperlinkType::mixed;
    edit.hyperlinkText = L"somewhere";
    setCondition(edit, Property::hyperlinkText, L"'elsewhere'");

    format.copyChangedFrom(edit);
    EXPECT_EQ(format.hyperlinkType, HyperlinkType::email);
    EXPECT_EQ(format.hyperlinkText, L"somewhere");
    EXPECT_TRUE(format.getConditionFormula(Property::hyperlinkText));

    // Without a hyperlink there is nothing for the text to belong to, so setting the type to none
    // clears both the text and its formula.
    format.setHyperlinkType(HyperlinkType::none);
    EXPECT_EQ(format.hyperlinkText, L"");
    EXPECT_FALSE(format.getConditionFormula(Property::hyperlinkText));
}

} // namespace
} // namespace zentyr::test
