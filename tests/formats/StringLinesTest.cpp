// Breaking string values into the lines of their field, measured on a real device context.
#include "fields/values/DSCachedDataValue.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDFontColour.h"
#include "formats/valuetext/FormattedValueText.h"
#include "pages/fonts/FontManager.h"
#include "pages/printers/UnPrinter.h"
#include "support/drawing/CSDrawContext.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentyr {
namespace {

struct Lines
{
    UnPrinter printer;
    FontManager fonts{&printer};
    // Members are built in the order of their declaration: the printer first, then the fonts that
    // take its address, then this font, then the look that holds it. Moving one above what it uses
    // would read an unbuilt member.
    LogicalFont* const font = fonts.getFont({L"Arial"}, {.size = 200});
    RDFontColour look{font, RGB(0, 0, 0)};
    RDFieldFormat format;

    // Includes the external leading, because the expected heights below are whole multiples of
    // this sum.
    Twips lineHeight() const { return font->metrics().height + font->metrics().externalLeading; }
    Twips widthOf(std::wstring_view text)
    {
        // The same device context is later handed to formatValue, so widths measured here agree
        // with those used for breaking. The font has to be set before the extent is taken.
        CSDrawContext& context = printer.getDC();
        EXPECT_TRUE(context.setFont(font));
        return context.getTextExtent(text).width;
    }

    std::vector<std::wstring> lines(std::wstring text, TwipsSize size, bool canGrow, FormattedValueText& formatted,
                                    Twips available = 100000)
    {
        DSCachedDataValue value(nullptr, ValueBytes(ValueType::string, text.c_str()));
        // The size goes in as the field's own and comes back as the size after formatting, which
        // is why it is copied to lastSize. The last member is the height still available on the
        // page.
        ValueFrame frame{&printer.getDC(), size, available};
        EXPECT_OK(
            formatted.formatValue(ValueType::string, value, format, {.canGrow = canGrow, .fontColour = &look}, frame));
        std::vector<std::wstring> texts;
        for (const FormattedTextRun& line : formatted.lines)
            texts.push_back(line.text);
        lastSize = frame.size;
        return texts;
    }
    std::vector<std::wstring> lines(std::wstring text, TwipsSize size, bool canGrow = true)
    {
        // A fresh object starts at the beginning of the text. Tests that continue a text or look
        // at the overflow pass their own.
        FormattedValueText formatted;
        return lines(std::move(text), size, canGrow, formatted);
    }

    TwipsSize lastSize{};
};

TEST(StringLines, WordsWrapAtBlanksAndBreaksStartNewLines)
{
    Lines test;
    ASSERT_TRUE(test.printer.isValid());
    // Room for either word, but not for both.
    const Twips word = std::max(test.widthOf(L"hello"), test.widthOf(L"world")) + 10;
    // Ten lines are more than a case needs, so only the width and the break characters decide the
    // result.
    const TwipsSize tall{word, 10 * test.lineHeight()};
    // A pair of carriage return and line feed is one break in either order, but two carriage
    // returns are two breaks with an empty line between them. The blank at which a line wraps
    // belongs to neither line.
    const struct
    {
        std::wstring text;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"hello world", {L"hello", L"world"}},
        {L"hello\r\nworld", {L"hello", L"world"}},
        {L"hello\n\rworld", {L"hello", L"world"}},
        {L"hello\r\rworld", {L"hello", L"", L"world"}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(test.lines(each.text, tall), each.lines);
    // Tabs print as spaces; a word wider than the field is broken inside, with at least one character a line.
    EXPECT_EQ(test.lines(L"a\tb", tall), std::vector<std::wstring>{L"a b"});
    // How many pieces there are depends on the font's measured widths, so the test asks only for
    // two or more and that joining them loses no character.
    const std::vector<std::wstring> broken = test.lines(L"helloworldhelloworld", tall);
    EXPECT_GE(broken.size(), 2u);
    std::wstring joined;
    for (const auto& line : broken) {
        EXPECT_FALSE(line.empty());
        joined += line;
    }
    EXPECT_EQ(joined, L"helloworldhelloworld");
}

TEST(StringLines, AGrowingFieldTakesTheHeightOfItsLinesAndAOneLineFieldOnlyItsFirstLine)
{
    Lines test;
    // Twice the width of the longest text, so nothing wraps and each line comes from a break in
    // the text.
    const Twips wide = test.widthOf(L"hello world") * 2;
    const Twips line = test.lineHeight();
    EXPECT_EQ(test.lines(L"one\r\ntwo\r\nthree", {wide, line}), (std::vector<std::wstring>{L"one", L"two", L"three"}));
    EXPECT_EQ(test.lastSize.height, 3 * line);
    // The same one-line frame without canGrow keeps the first line and drops the rest.
    EXPECT_EQ(test.lines(L"one\r\ntwo", {wide, line}, false), std::vector<std::wstring>{L"one"});

    // At most two lines, counting those of the earlier fragments.
    test.format.string().maxNumberOfLines = 2;
    EXPECT_EQ(test.lines(L"one\r\ntwo\r\nthree", {wide, line}), (std::vector<std::wstring>{L"one", L"two"}));
}

TEST(StringLines, LinesThatDoNotFitThePageLeaveWhereTheNextFragmentStarts)
{
    Lines test;
    const Twips wide = test.widthOf(L"hello world") * 2;
    const Twips line = test.lineHeight();
    FormattedValueText first;
    const std::wstring text = L"one\r\ntwo\r\nthree\r\nfour";
    // Two lines fit, yet three are returned: the third is the one that overflowed, kept for its
    // offset.
    test.lines(text, {wide, line}, true, first, 2 * line);
    // The line that overflowed is the first that the cut at the page end leaves for the next page.
    EXPECT_TRUE(first.overflowed);
    ASSERT_EQ(first.lines.size(), 3u);
    EXPECT_EQ(first.lines[0].text, L"one");
    EXPECT_EQ(first.lines[1].text, L"two");
    // The offset counts from the start of the whole text: "one" and "two" with their breaks take 5
    // characters each, so "three" starts at 10.
    EXPECT_EQ(text.substr(first.lines[2].sourceOffset, 5), L"three");

    FormattedValueText rest;
    // Since the offset refers to the whole text, the next fragment gets the full text again and
    // not a shortened copy.
    rest.startOffset = first.lines[2].sourceOffset;
    test.lines(text, {wide, line}, true, rest);
    std::vector<std::wstring> texts;
    for (const auto& each : rest.lines)
        texts.push_back(each.text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"three", L"four"}));
}

TEST(StringLines, WithoutADrawContextTheTextIsKeptWholeUpToItsLongestLength)
{
    Lines test;
    std::wstring text(40000, L'x');
    DSCachedDataValue value(nullptr, ValueBytes(ValueType::string, text.c_str()));
    FormattedValueText formatted;
    // A default frame has no draw context, so nothing can be measured and no lines are made. The
    // text goes to valueText instead, cut from 40000 to 32766 characters.
    ValueFrame none;
    ASSERT_OK(formatted.formatValue(ValueType::string, value, test.format, {.fontColour = &test.look}, none));
    EXPECT_TRUE(formatted.lines.empty());
    EXPECT_EQ(formatted.valueText.size(), 32766u);
}

} // namespace
} // namespace zentyr
