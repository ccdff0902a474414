/*
 * Takes formatted paragraphs through CSRichTextConverter in its several directions: from a
 * paragraph list into a rich edit control, from a control back into a list, from RTF text into a
 * list, and from one control into another. The fixture holds one report, a converter bound to that
 * report's definition, and one control. A round trip loads the control first, then reads it with
 * readBack and compares runs, styles and fields. Several tests that provoke a failing status clear
 * the current error at their end, so that it does not stay behind for what runs next.
 */
#include "pages/text/rich/CSRichTextConverter.h"

#include "formats/field/RDFieldFormat.h"
#include "pages/fonts/FontManager.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/StreamMessages.h"
#include "support/strings/Strings.h"
#include "tests/harness/TestReport.h"
#include "tests/pages/text/ParagraphText.h"

namespace zentyr::test {
namespace {

// The controls only take messages, so that the tests need no display.
class RichText : public testing::Test
{
protected:
    // A child of HWND_MESSAGE is a message-only window, which is never shown. Without ES_MULTILINE
    // the control would not hold more than one paragraph.
    RichText() { EXPECT_TRUE(control.create(HWND_MESSAGE, {-100, -100, -50, -5}, ES_MULTILINE, 42)); }

    LogicalFont* font(const wchar_t* face, Twips size, std::uint16_t weight = FW_NORMAL, bool italic = false)
    {
        return report->getFontManager()->getFont({face}, {.size = size, .weight = weight, .italic = italic});
    }

    // The list takes over the paragraph; the returned reference points into the list and is good
    // only as long as the list keeps it.
    RDParagraph& addParagraph(RDParagraphList& list)
    {
        return list.appendParagraph(std::make_unique<RDParagraph>(&report.definition()));
    }

    /// The paragraphs that the control gives back.
    RefPtr<RDParagraphList> readBack()
    {
        RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
        EXPECT_OK(converter.readParagraphs(*list, control));
        return list;
    }

    // Has to be declared before the converter, which is built from this report's definition and
    // must not outlive it.
    TestReport report;
    CSRichTextConverter converter{report.definition()};
    CSRichTextCtrl control;
};

TEST_F(RichText, ParagraphsGoIntoTheControlAndComeBackAsTheyWere)
{
    RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
    RDParagraph& first = addParagraph(*list);
    first.appendElement(std::make_unique<RDTextElement>(L"Plain ", font(L"Arial", 200), RGB(0, 0, 0)));
    // The last argument is the character spacing, which describeParagraphs does not show and which
    // is therefore compared separately at the end.
    first.appendElement(
        std::make_unique<RDTextElement>(L"bold red", font(L"Times New Roman", 240, FW_BOLD, true), RGB(255, 0, 0), 20));
    first.style() = {.leftIndent = 360,
                     .rightIndent = 180,
                     .firstLineIndent = -120,
                     .alignment = HorizontalAlignment::justified,
                     .lineSpacingType = LineSpacingType::exact,
                     .lineSpacing = 300};
    // The stop farther to the right is added first. The comparison below goes element by element,
    // so the order of the stops counts as well as their kinds and positions.
    first.addTabStop(TabKind::decimal, 1440);
    first.addTabStop(TabKind::centre, 720);
    RDParagraph& second = addParagraph(*list);
    second.appendElement(std::make_unique<RDTextElement>(L"Second", font(L"Arial", 200), RGB(0, 0, 255)));
    second.style() = {
        .alignment = HorizontalAlignment::right, .lineSpacing = 98304, .readingOrder = ReadingOrder::rightToLeft};
    ASSERT_OK(converter.loadParagraphs(control, *list));
    // A paragraph end is a single \r in the control, and none is reported after the last
    // paragraph.
    EXPECT_EQ(control.getText(), L"Plain bold red\rSecond");
    // Loading leaves the caret where it was.
    EXPECT_EQ(control.getSel().cpMin, 0);
    EXPECT_EQ(control.getSel().cpMax, 0);

    const RefPtr<RDParagraphList> read = readBack();
    EXPECT_EQ(describeParagraphs(*read),
              L"<4,0>[Plain |Arial|200|400||000000][bold red|Times New Roman|240|700|i|FF0000]"
              L"<3,1>[Second|Arial|200|400||0000FF]");
    // Stops the test here if a paragraph is missing, since the lines below access both by index.
    ASSERT_EQ(read->getParagraphCount(), 2u);
    EXPECT_EQ(read->getParagraph(0)->style(), first.style());
    EXPECT_TRUE(std::ranges::equal(read->getParagraph(0)->tabStops(), first.tabStops()));
    EXPECT_EQ(read->getParagraph(1)->style(), second.style());
    EXPECT_EQ(read->getParagraph(0)->getElement(1)->getCharacterSpacing(), 20);
}

TEST_F(RichText, AFieldShowsItsNameWithAHiddenKeyAndComesBackAsAField)
{
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
    RDParagraph& paragraph = addParagraph(*list);
    paragraph.appendElement(std::make_unique<RDTextElement>(L"Dear ", font(L"Arial", 200), RGB(0, 0, 0)));
    // The element refers to the report's own field definition, and the check after reading expects
    // that same object again.
    paragraph.appendElement(std::make_unique<RDFieldElement>(
        &customer, RDFontColour(font(L"Arial", 200), RGB(0, 128, 0)), RDFieldFormat()));
    paragraph.appendElement(std::make_unique<RDTextElement>(L", hello", font(L"Arial", 200), RGB(0, 0, 0)));
    ASSERT_OK(converter.loadParagraphs(control, *list));
    // A field is stored as a brace, its key as hidden text, the name and a closing brace. getText
    // includes hidden text, so the key 1 of the first registered field appears here.
    EXPECT_EQ(control.getText(), L"Dear {1" + customer.getDisplayName() + L"}, hello");
    EXPECT_EQ(control.getFieldCount(), 1u);

    const RefPtr<RDParagraphList> read = readBack();
    ASSERT_EQ(read->getParagraphCount(), 1u);
    const auto elements = read->getParagraph(0)->elements();
    // Braces, key and name are taken out together and become the field element; the texts on both
    // sides must come back without any part of them.
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0]->getText(), L"Dear ");
    const auto* field = dynamic_cast<const RDFieldElement*>(elements[1].get());
    ASSERT_NE(field, nullptr);
    // Compares addresses: the field is found again through its key among those the control knows,
    // not rebuilt from the displayed name.
    EXPECT_EQ(field->getField(), &customer);
    EXPECT_EQ(field->getColour(), RGB(0, 128, 0));
    EXPECT_EQ(elements[2]->getText(), L", hello");
}

TEST_F(RichText, ABraceBeforeHiddenTextThatIsNoKeyFailsTheRead)
{
    // An escaped brace followed by the hidden text "7" looks just like the beginning of a field.
    // No field is known in this first call, so the text cannot be resolved and the read fails.
    constexpr wchar_t rtf[] = L"{\\rtf1 price \\{{\\v 7}x\\}}";
    RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
    EXPECT_EQ(converter.interpretRtf(*list, rtf), Status::notSupported);
    // A control that knows a field, but not by key 7.
    control.registerField(report.column(L"Orders.Customer"), RDFieldFormat(), RDFontColour());
    bool failedStream = false;
    // SF_RTF streams are bytes, so the wide text is converted first. This puts the look-alike into
    // the control without loadParagraphs.
    control.streamIn(SF_RTF, toMultiByte(rtf), failedStream);
    // Makes sure that the hidden 7 really arrived, otherwise the failure below could have another
    // cause.
    EXPECT_EQ(control.getText(), L"price {7x}");
    RefPtr<RDParagraphList> read = makeRef<RDParagraphList>();
    EXPECT_EQ(converter.readParagraphs(*read, control), Status::notSupported);
    clearCurrentError();
}

TEST_F(RichText, RtfBecomesParagraphsOfRuns)
{
    RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
    // \fs counts half points, ten twips each, so \fs20 is 200 and \fs28 is 280. Of the two blanks
    // after \b0 the first ends the control word and the second is text, which gives the run with a
    // single blank. \cf1 is the entry after the empty one in the colour table. The final \par ends
    // its paragraph without beginning an empty third.
    ASSERT_OK(converter.interpretRtf(
        *list, L"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;}"
               L"\\f0\\fs20 Hello \\b bold\\b0  \\cf1 red\\cf0\\par\\qc\\f1\\fs28\\i Second\\i0\\ul  line\\par}"));
    EXPECT_EQ(describeParagraphs(*list),
              L"<1,0>[Hello |Arial|200|400||000000][bold|Arial|200|700||000000][ |Arial|200|400||000000]"
              L"[red|Arial|200|400||FF0000]"
              L"<2,0>[Second|Times New Roman|280|400|i|000000][ line|Times New Roman|280|400|u|000000]");
}

TEST_F(RichText, TextThatIsNoRtfIsReadAsPlainText)
{
    RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
    // The same list is used for all calls in this test. Each expectation names only the latest
    // text, so a call must replace what the list held and not add to it.
    ASSERT_OK(converter.interpretRtf(*list, L"not rtf at all"));
    EXPECT_EQ(describeParagraphs(*list), L"<1,0>[not rtf at all|Arial|200|400||000000]");
    // The last character lies beyond U+FFFF and takes two UTF-16 units; both must survive, here as
    // plain text and below unescaped within RTF.
    ASSERT_OK(converter.interpretRtf(*list, L"Gr\u00FC\u00DFe \u65E5\u672C \U0001F600"));
    EXPECT_EQ(list->getText(false), L"Gr\u00FC\u00DFe \u65E5\u672C \U0001F600");
    ASSERT_OK(converter.interpretRtf(*list, L"{\\rtf1 Gr\u00FC\u00DFe \u65E5\u672C \U0001F600}"));
    EXPECT_EQ(list->getText(false), L"Gr\u00FC\u00DFe \u65E5\u672C \U0001F600");
    // Unbalanced groups read what they hold.
    ASSERT_OK(converter.interpretRtf(*list, L"{\\rtf1 {\\b garbage"));
    EXPECT_EQ(describeParagraphs(*list), L"<1,0>[garbage|Arial|200|700||000000]");
}

TEST_F(RichText, AFieldSuchAsALinkShowsItsResultInTheResultsFormat)
{
    RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
    // Only results are kept, never instructions, and the escaped brace inside the link's address
    // must not be counted as a group. The nested field takes its bold from the result around it.
    // The field without a result leaves nothing, so the blanks on its two sides meet before "c".
    // The last field has no instruction and is not closed, and its result is still read.
    ASSERT_OK(converter.interpretRtf(*list,
                                     L"{\\rtf1 a {\\field{\\*\\fldinst{HYPERLINK \"http://x/?a=\\{\"}}"
                                     L"{\\fldrslt{\\ul link}}} b {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}"
                                     L"{\\field{\\*\\fldinst X}{\\fldrslt\\b {\\field{\\*\\fldinst Y}"
                                     L"{\\fldrslt in}}}} {\\field{\\*\\fldinst NONE}} c {\\field{\\fldrslt open}"));
    EXPECT_EQ(describeParagraphs(*list), L"<1,0>[a |Arial|200|400||000000][link|Arial|200|400|u|000000]"
                                         L"[ b 7|Arial|200|400||000000][in|Arial|200|700||000000]"
                                         L"[  c open|Arial|200|400||000000]");
}

TEST_F(RichText, AnRtfLineBreakEndsItsLineAndAnExactSpacingIsNeverNegative)
{
    RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
    // \line starts a new paragraph that keeps the centring of \qc. The doubled backslash before
    // "linear" is an escaped one, so it is text and no line break. In RTF a negative \sl means an
    // exact spacing, so -300 is read as the exact type with the value 300.
    ASSERT_OK(converter.interpretRtf(*list, L"{\\rtf1\\qc one\\line two\\\\linear\\par\\pard\\sl-300 exact\\par}"));
    EXPECT_EQ(list->getText(true), L"one\r\ntwo\\linear\r\nexact");
    ASSERT_EQ(list->getParagraphCount(), 3u);
    EXPECT_EQ(list->getParagraph(1)->style().alignment, HorizontalAlignment::centred);
    EXPECT_EQ(list->getParagraph(2)->style().lineSpacingType, LineSpacingType::exact);
    EXPECT_EQ(list->getParagraph(2)->style().lineSpacing, 300);
}

TEST_F(RichText, HostileRtfGivesWhatItHoldsAndNoCrash)
{
    RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
    // Groups nested deeper than 32 are refused before the control sees them (Wine's overran its stack on them);
    // escaped braces do not count.
    const auto nested = [](int levels, bool closed) {
        std::wstring text = L"{\\rtf1 ";
        // Counts from 1 because the outer \rtf1 group is already the first level. Each further
        // level adds a group and one escaped brace as text.
        for (int level = 1; level < levels; ++level)
            text += L"{\\b \\{";
        text += L"x";
        for (int level = 1; closed && level < levels; ++level)
            text += L"}";
        return text + (closed ? L"}" : L"");
    };
    EXPECT_EQ(converter.interpretRtf(*list, nested(33, false)), StreamError::badVersion);
    EXPECT_EQ(converter.interpretRtf(*list, nested(20000, true)), StreamError::badVersion);
    // A refused text leaves the list as it was, here empty.
    EXPECT_EQ(list->getParagraphCount(), 0u);
    ASSERT_OK(converter.interpretRtf(*list, nested(32, true)));
    // 32 levels are the most that is accepted. They hold 31 inner groups, hence 31 braces before
    // the "x".
    EXPECT_EQ(list->getText(false), std::wstring(31, L'{') + L"x");
    // \bin announces far more bytes than the text has, so the length must not be trusted; at most
    // the few characters really present may come out.
    ASSERT_OK(converter.interpretRtf(*list, L"{\\rtf1 a\\bin999999999 b}"));
    EXPECT_LE(list->getText(false).size(), 3u);
    // A negative size, and a colour and a font missing from their tables, must not stop the
    // reading before the text that follows. What they turn into is left open; only "tail" is
    // looked for.
    ASSERT_OK(converter.interpretRtf(*list, L"{\\rtf1 \\fs-400 \\cf99999 \\f77 \\u-5? tail}"));
    EXPECT_NE(list->getText(false).find(L"tail"), std::wstring::npos);
    clearCurrentError();
}

TEST_F(RichText, ALineBreakWithinAParagraphKeepsTheTextAfterIt)
{
    // \v is a line break inside a paragraph and \r ends one. Both come back as line ends, and the
    // text after each is kept.
    control.replaceSel(L"one\vtwo\rthree");
    const RefPtr<RDParagraphList> read = readBack();
    EXPECT_EQ(read->getText(true), L"one\r\ntwo\r\nthree");
}

TEST_F(RichText, FormattedContentCopiesWholeOrByTheSelection)
{
    RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
    RDParagraph& paragraph = addParagraph(*list);
    paragraph.appendElement(std::make_unique<RDTextElement>(L"ab", font(L"Arial", 200), RGB(0, 0, 0)));
    paragraph.appendElement(std::make_unique<RDTextElement>(L"CD", font(L"Arial", 200, FW_BOLD), RGB(255, 0, 0)));
    ASSERT_OK(converter.loadParagraphs(control, *list));
    // Covers the "b" of the first run and the "C" of the second, so the copied selection crosses a
    // change of format.
    control.setSel(1, 3);

    CSRichTextCtrl copy;
    ASSERT_TRUE(copy.create(HWND_MESSAGE, {-100, -100, -50, -5}, ES_MULTILINE, 42));
    ASSERT_OK(converter.copyAllFormatted(control, copy));
    EXPECT_EQ(copy.getText(), L"abCD");
    // Copying the whole content carries the selection along too, so the copy shows the same range
    // as its source.
    EXPECT_EQ(copy.getSel().cpMin, 1);
    EXPECT_EQ(copy.getSel().cpMax, 3);

    CSRichTextCtrl target;
    ASSERT_TRUE(target.create(HWND_MESSAGE, {-100, -100, -50, -5}, ES_MULTILINE, 42));
    target.replaceSel(L"xyz");
    target.setSel(1, 2);
    ASSERT_OK(converter.copySelectionFormatted(control, target));
    // The copied "bC" replaces the selected "y" and leaves "x" and "z" alone. The caret ends up
    // behind the inserted text, at 1 + 2 = 3.
    EXPECT_EQ(target.getText(), L"xbCz");
    EXPECT_EQ(target.getSel().cpMin, 3);
    EXPECT_EQ(target.getSel().cpMax, 3);
    RefPtr<RDParagraphList> read = makeRef<RDParagraphList>();
    ASSERT_OK(converter.readParagraphs(*read, target));
    // Element 0 is the "x" that was there before; the copied letters follow as elements of their
    // own and keep their formats.
    EXPECT_EQ(read->getParagraph(0)->getElement(1)->getText(), L"b");
    EXPECT_EQ(read->getParagraph(0)->getElement(2)->getColour(), RGB(255, 0, 0));
}

TEST_F(RichText, AControlWithoutAWindowHasNoTextObjectModel)
{
    // Never created, so it has no window to ask for a text object model. Both directions must
    // answer with a status here.
    CSRichTextCtrl none;
    RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
    EXPECT_EQ(converter.loadParagraphs(none, *list), Status::notSupported);
    EXPECT_EQ(converter.readParagraphs(*list, none), Status::notSupported);
    clearCurrentError();
}

} // namespace
} // namespace zentyr::test
