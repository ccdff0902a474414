/*
 * Tests text objects: how text is split into paragraphs, how embedded fields behave in it, and how
 * formats, options and layout follow a change. The content is a list of paragraphs made of text
 * and field elements, and getText turns it back into a string in which a field appears as its name
 * in braces. Headings and the texts of a grid add their own rules about names, size and locks. The
 * last tests cover the records written for pages and the older archive forms.
 */
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "model/objects/text/RDTextObjectInCrossTab.h"
#include "pages/text/RDFieldElement.h"
#include "pages/text/RDParagraph.h"
#include "tests/harness/GuardPages.h"
#include "tests/model/objects/ObjectFixture.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

constexpr COLORREF red = RGB(255, 0, 0);

class TextObjectTest : public ObjectFixture
{
protected:
    // Appends the field after the existing content, in the object's own font and in black. It
    // returns void because ASSERT_OK needs that, and a failure ends only this helper.
    static void embed(RDTextObject& text, RDFieldDefinition& field)
    {
        const RDFontColour look(text.getFont(), 0);
        ASSERT_OK(text.getContent()->appendElement(std::make_unique<RDFieldElement>(&field, look, RDFieldFormat())));
    }

    // Adds text that differs from the rest only in colour. A line break in it begins a new
    // paragraph.
    static void appendInRed(RDTextObject& text, std::wstring_view more)
    {
        ASSERT_OK(text.getContent()->appendTextWithFont(more, text.getFont(), red, 0, TrailingBreak::keep));
    }
};

// Every break comes back as \r\n, and \n\r counts as one break while \r\r counts as two. One break
// at the very end is dropped, so "a\r\n" gives "a", and a second one survives. A no-break space
// becomes a plain space.
TEST_F(TextObjectTest, EveryKindOfLineBreakBeginsOneParagraph)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"a\rb", L"a\r\nb"},
        {L"a\n\rb", L"a\r\nb"},
        {L"a\r\rb", L"a\r\n\r\nb"},
        {L"a\r\n\r\n", L"a\r\n"},
        {L"a\r\n", L"a"},
        {L"a\u00A0b", L"a b"},
        {L"", L""},
    };
    RDTextObject& text = placeText(L"one\ntwo\nthree");
    // Passing false joins the paragraphs without anything between them.
    EXPECT_EQ(text.getText(false), L"onetwothree");
    for (const auto& [given, held] : cases) {
        ASSERT_OK(text.setText(given));
        EXPECT_EQ(text.getText(), held);
    }
}

// The new text takes over the look of the old content although that began with a field and held no
// text. The second paragraph gets the left indent as well, and the column is no longer in use once
// its element is gone.
TEST_F(TextObjectTest, NewTextReplacesEvenALeadingFieldAndKeepsTheLook)
{
    RDTextObject& text = placeText(L"");
    embed(text, report.column(L"Orders.Amount"));
    ASSERT_TRUE(text.getFieldElementCount() == 1 && text.getFieldElement(0));
    text.setTextColour(red);
    ASSERT_OK(text.setIndent(IndentKind::left, 200));

    ASSERT_OK(text.setText(L"a\nb"));
    EXPECT_EQ(text.getText(), L"a\r\nb");
    EXPECT_EQ(text.getCommonCharFormat().colour, red);
    EXPECT_EQ(text.getParagraphFormat(1)->leftIndent, 200);
    EXPECT_FALSE(report.column(L"Orders.Amount").isUsed());
}

TEST_F(TextObjectTest, TheFormatEventOverridesTextColourAndOptions)
{
    RDTextObject& text = placeText(L"design");
    // The tuple holds copies, so design keeps its values while the object changes.
    const auto state = [&] {
        return std::tuple(text.getText(), text.getTextColour(), text.getHorAlignment(), text.getOptions());
    };
    const auto design = state();

    detail.beginFormatting();
    ASSERT_OK(text.setText(L"run"));
    text.setTextColour(red);
    ASSERT_OK(text.setHorAlignment(HorizontalAlignment::right));
    text.setMaxNumberOfLines(2);
    text.setSuppressIfDuplicated(true);
    // The options are the mask, the line count, the suppression of duplicates and the suppression
    // of blank lines. The mask of 7 marks all three items as set.
    EXPECT_EQ(state(), std::tuple(L"run", red, HorizontalAlignment::right, RDTextObjectOptions{7, 2, true, false}));
    EXPECT_FALSE(text.isSuppressedAsDuplicate()) << "a constant text";

    detail.endFormatting();
    EXPECT_EQ(state(), design);
}

// A common format names only what is the same throughout and leaves the rest out of its mask or
// empty.
TEST_F(TextObjectTest, CommonFormatsLeaveOutWhatIsMixed)
{
    RDTextObject& text = placeText(L"a");
    appendInRed(text, L"b\nc");
    // Only the second paragraph gets the indent, so indents drop out of the common format. The
    // repeated call returns false because it changes nothing.
    EXPECT_TRUE(text.setParagraphFormat({.mask = RDParagraphFormat::indentsBit, .rightIndent = 90}, 1));
    EXPECT_FALSE(text.setParagraphFormat({.mask = RDParagraphFormat::indentsBit, .rightIndent = 90}, 1));
    EXPECT_EQ(text.getCommonParagraphFormat()->mask, RDParagraphFormat::completeMask & ~RDParagraphFormat::indentsBit);

    // Size and spacing are set for the whole text and become common, while the black a and the red
    // b and c leave no common colour.
    ASSERT_OK(text.setCharFormat({.format = {.mask = CSCharFormat::sizeBit, .size = 400}, .spacing = 150}));
    const CharacterStyle common = text.getCommonCharFormat();
    EXPECT_EQ(common.format.size, 400);
    EXPECT_EQ(common.spacing, 150);
    EXPECT_EQ(common.colour, std::nullopt);
}

// The other side's mask selects the items that take part. With mask 2 only the duplicates flag is
// compared, and it is equal, so the differing line count does not matter.
TEST(TextObjectOptionsTest, OnlyTheItemsOfTheOtherCount)
{
    RDTextObjectOptions options{RDTextObjectOptions::completeMask, 3, true, true};
    const RDTextObjectOptions other{3, 4, true, false};
    EXPECT_FALSE(options.anyDiffers({2, 4, true, false}));
    EXPECT_TRUE(options.anyDiffers(other));

    // Of the items in mask 3 only the line count differs, 3 against 4, so its bit goes (7 becomes
    // 6) and its value returns to 0. The merge then brings in 4 and restores the mask to 7. The
    // last flag stays true, as mask 3 does not include it.
    options.clearDiffering(other);
    EXPECT_EQ(options, (RDTextObjectOptions{6, 0, true, true}));
    options.merge(other);
    EXPECT_EQ(options, (RDTextObjectOptions{7, 4, true, true}));
}

// The layout wraps at the object's width, or at its height when the text is turned by 90 degrees.
TEST_F(TextObjectTest, TheLayoutFollowsTheSize)
{
    RDTextObject& text = placeText(L"some words that need several lines", {0, 0, 1000, 2000});
    ASSERT_NE(text.getLayout(), nullptr);
    EXPECT_GT(text.getLayout()->getLineCount(), 2u);
    EXPECT_FALSE(text.getLayout()->getSingleLine());
    EXPECT_EQ(text.getBaseline(), text.getFont()->metrics().ascent);

    text.getObjectFormat().rotation = 90;
    // The turned text has 9000 to run along and room for just one line across.
    text.setSize({text.getFont()->metrics().height, 9000});
    EXPECT_EQ(text.getLayout()->getLineCount(), 1u);
    EXPECT_TRUE(text.getLayout()->getSingleLine());
}

// The last two arguments ask for matching case and whole words. From 0, the cat inside concat is
// passed over and Cat at 7 is found. From 3, the search begins right at that cat, and the start
// counts as a word boundary. From 4 with case only Cat is left, which does not match. A start
// beyond the end finds nothing.
TEST_F(TextObjectTest, TheStartOfASearchIsAWordBoundary)
{
    const RDParagraphList& content = *placeText(L"concat Cat").getContent();
    EXPECT_EQ(content.findText(L"cat", 0, false, true), 7u);
    EXPECT_EQ(content.findText(L"cat", 3, false, true), 3u);
    EXPECT_EQ(content.findText(L"cat", 4, true, false), std::nullopt);
    EXPECT_EQ(content.findText(L"cat", 80, false, false), std::nullopt);
}

// A range includes its first position and excludes its last. A field takes two positions and is
// copied whole if its first one lies in the range: 1 to 3 includes it, 3 to 5 does not. A
// paragraph break takes no position, an end past the text is cut back, and a reversed range is
// refused.
TEST_F(TextObjectTest, ARangeIsCopiedWithWholeFields)
{
    // Positions: "ab" 0-1, the field 2-3, "cd" 4-5, "ef" 6-7.
    RDTextObject& source = placeText(L"ab");
    embed(source, report.column(L"Orders.Date"));
    appendInRed(source, L"cd\nef");

    const std::tuple<std::size_t, std::size_t, const wchar_t*> cases[] = {
        {1, 3, L"b{Orders.Date}"},
        {3, 5, L"c"},
        {5, 7, L"d\r\ne"},
        {4, 6, L"cd"},
        {6, 99, L"ef"},
        {2, 2, L""},
        {8, 9, L""},
    };
    for (const auto& [from, to, expected] : cases) {
        const auto target = RDTextObject::createTextObject(detail);
        ASSERT_OK(target->getContent()->copyRange(*source.getContent(), from, to));
        EXPECT_EQ(target->getText(), expected) << from << " to " << to;
    }
    EXPECT_EQ(RDParagraphList().copyRange(*source.getContent(), 2, 1), Status::notSupported);
}

// Both elements that show the field must go with it, and the layout must be brought up to date
// without further calls.
TEST_F(TextObjectTest, ADeletedFieldLeavesTheText)
{
    const GuardPages guard;
    RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"1");
    RDTextObject& text = placeText(L"Tax: ");
    embed(text, tax);
    embed(text, tax);
    ASSERT_OK(text.updateParagraphs());
    // Clearing the hints ensures that the one found below comes from the removal.
    report.hints.clear();

    report.fields().removeField(tax);
    EXPECT_EQ(text.getText(), L"Tax: ");
    EXPECT_EQ(text.getLayout()->getLineCount(), 1u);
    EXPECT_THAT(report.hints, testing::Contains(ViewHint::objectContent));
}

// The copy in the other report has to find Orders.Customer among that report's own fields. The
// underline was never set here, it comes with the heading when it is created.
TEST_F(TextObjectTest, AHeadingSurvivesAFileAndTheClipboard)
{
    auto& heading = report.place(RDFieldHeadingObject::createFieldHeading(L"Amount1", detail, L"Net\nfor "), detail);
    embed(heading, report.column(L"Orders.Customer"));
    heading.setOptions({7, 2, true, true});
    heading.setMargins({1, 2, 3, 4});
    heading.getObjectFormat().toolTipText = L"tip";
    ASSERT_TRUE(heading.setName(L"Caption"));

    const auto reopened = report.roundTrip();
    TestReport other;
    const auto pasted = copyAndPaste(heading, other.detail());
    ASSERT_NE(pasted, nullptr);

    for (const RDFieldHeadingObject* copy : {&objectAt<RDFieldHeadingObject>(reopened->detail()), pasted.get()}) {
        EXPECT_EQ(copy->getFieldName(), L"Amount1");
        EXPECT_EQ(copy->getText(), L"Net\r\nfor {Orders.Customer}");
        EXPECT_EQ(copy->getOptions(), heading.getOptions());
        EXPECT_EQ(copy->getSize(), heading.getSize());
        EXPECT_EQ(copy->getMargins(), heading.getMargins());
        EXPECT_TRUE(copy->getFont()->style().underline);
        EXPECT_EQ(copy->getName(), L"Caption");
        std::wstring description;
        EXPECT_TRUE(copy->hasObjectFormatText(description) && description == L"Field Heading");
    }
    // Names are compared without regard to case, so caption clashes with the heading's Caption.
    EXPECT_FALSE(reopened->placeLine(reopened->detail()).setName(L"caption")) << "the heading has registered its name";
}

// The grid controls the size and locks of its texts: the width of 800 is ignored in favour of the
// grid's 400. The stored offset is added to the grid's position again after reading, which gives
// 1020 and 30.
TEST_F(TextObjectTest, AGridsTextBelongsToTheGrid)
{
    FakeGrid grid(detail);
    grid.setPosition({1000, 0});
    std::unique_ptr<RDTextObjectInCrossTab> label;
    ASSERT_OK(RDTextObjectInCrossTab::createTextObjectInCrossTab(label, detail, L"Total", grid));
    label->setContainerRef(std::make_unique<RDGridObjectContainerRef>(grid, TwipsPoint{20, 30}));
    label->setSize({800, 200});
    EXPECT_EQ(label->getWidth(), 400) << "the grid decides";

    const auto read = [&](CSRecordStream& in) {
        return RDTextObjectInCrossTab::readTextObjectInCrossTab(in, grid, label);
    };
    // The records are complete before the reader replaces the label they were taken from.
    ASSERT_OK(loadRecords(recordsOf(*label), read, report.document.get()));
    EXPECT_EQ(label->getText(), L"Total");
    EXPECT_EQ(label->getPosition(), (TwipsPoint{1020, 30}));
    EXPECT_EQ(label->getName(), L"");
    // The text may not be changed even when the grid is not read-only, so the two answers have to
    // be asked for separately.
    EXPECT_FALSE(label->allowsChange() || label->isReadOnly());
    grid.setReadOnly(true);
    EXPECT_TRUE(label->isReadOnly());
}

// A text with a field has different content for each record of data, so its page record leaves the
// lines out.
TEST_F(TextObjectTest, OnlyAConstantTextHasItsLinesInThePageRecord)
{
    const auto tagsOf = [](RDTextObject& text) {
        std::vector<int> tags;
        ignoreStatus(loadRecords(pageRecordOf(text), [&](CSRecordStream& stream) {
            // Each record is closed unread, as only the tags matter. The loop ends when no further
            // header can be read.
            for (RecordHeader header; succeeded(stream.readRecordHeader(header)) && succeeded(stream.closeRecord());)
                tags.push_back(header.tag);
            return Status::ok;
        }));
        return tags;
    };
    RDTextObject& text = placeText(L"a");
    EXPECT_THAT(tagsOf(text), testing::ElementsAre(28, 30, 32, 95, 35, 33, 31, 29));
    embed(text, report.column(L"Orders.Date"));
    EXPECT_THAT(tagsOf(text), testing::ElementsAre(27));
}

// Two versions of the archive form are accepted and any other gives badVersion. The version bytes
// come low byte first, 0005 for the first form and 0105 for the second.
TEST_F(TextObjectTest, OnlyTheSecondLegacyFormHasTheLineOptions)
{
    const auto load = [](RDTextObject& text, std::string version) {
        // The data is the same for both forms. The first stops after the duplicates flag and
        // leaves the last four bytes unread, so its line count stays 0. The second reads them as
        // the blank line flag and a maximum of 3 lines. The paragraph's 0A000000 is the left
        // indent of 10.
        const auto bytes = fromHex(
            "0005 0000 00000000 00000000 E8030000 64000000 00000000 00000000 00000000 00000000 0000 0000" + version +
            "01000000 FFFF 0000 0B00 'RDParagraph' 0005 0000 00000000 0A000000 00000000 00000000 00000000 0200"
            "0000 0100  0100 0300");
        return loadArchive(bytes, [&](CSArchive& archive) { return text.serialize(archive); });
    };
    for (const bool isSecond : {false, true}) {
        RDTextObject text;
        ASSERT_OK(load(text, isSecond ? "0105" : "0005"));
        EXPECT_EQ(text.getIndent(IndentKind::left), 10);
        EXPECT_TRUE(text.getSuppressIfDuplicated());
        EXPECT_EQ(text.getOptions().suppressEmbeddedFieldBlankLines, isSecond);
        EXPECT_EQ(text.getMaxNumberOfLines(), isSecond ? 3 : 0);
    }
    RDTextObject text;
    EXPECT_EQ(load(text, "0205"), StreamError::badVersion);
}

} // namespace
} // namespace zentyr::test
