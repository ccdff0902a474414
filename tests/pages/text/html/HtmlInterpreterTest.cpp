/*
 * Reads HTML fragments with interpretHtmlText and compares the resulting paragraphs with text
 * written by hand in the notation of describeParagraphs. Most tests are tables of fragment and
 * expected runs that expectRuns passes through read. Each read starts with a new paragraph list,
 * so no case sees the result of another; what they share is the report, which supplies the
 * definition and the fonts.
 */
#include "pages/text/html/HtmlInterpreter.h"

#include "pages/fonts/FontManager.h"
#include "support/errors/ErrorChain.h"
#include "tests/harness/TestReport.h"
#include "tests/pages/text/ParagraphText.h"

namespace zentyr::test {
namespace {

class HtmlText : public testing::Test
{
protected:
    /// The runs of `html` read in Arial of `size` twips.
    std::wstring read(std::wstring_view html, Twips size = 200)
    {
        // Only face and size are given here. Runs whose markup changes nothing therefore show
        // weight 400, no effects and colour 000000 in the expectations.
        LogicalFont* font = report->getFontManager()->getFont({L"Arial"}, {.size = size});
        RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
        // Reports a failure without leaving the function, which has to return a value; the
        // comparison then still shows what was read.
        EXPECT_OK(interpretHtmlText(report.definition(), *list, html, *font));
        return describeParagraphs(*list);
    }

    struct Case
    {
        const wchar_t* html;
        const wchar_t* runs;
    };

    void expectRuns(std::span<const Case> cases)
    {
        // The fragment is added to the message, since the line number is the same for all cases of
        // a table.
        for (const Case& test : cases)
            EXPECT_EQ(read(test.html), test.runs) << test.html;
    }

    TestReport report;
};

TEST_F(HtmlText, BlocksBeginAndEndParagraphsOnlyWhereTextFollows)
{
    // Empty blocks leave no paragraph behind. Table cells do not break the line, so "a" and "b"
    // join into one run, while the next row begins a paragraph. In the preformatted text \r\n
    // counts as one line end, and of the two \n after "two" the second ends an empty line, which
    // becomes a paragraph with an empty run.
    const Case cases[] = {
        {L"a<br>b", L"<1,0>[a|Arial|200|400||000000]<1,0>[b|Arial|200|400||000000]"},
        {L"<p>x</p><p></p><div></div><p>y</p>", L"<1,0>[x|Arial|200|400||000000]<1,0>[y|Arial|200|400||000000]"},
        // Only start tags count: a self-closing line break is no break.
        {L"a<br/>b", L"<1,0>[ab|Arial|200|400||000000]"},
        {L"<ul><li>one</li><li>two</li></ul>", L"<1,0>[one|Arial|200|400||000000]<1,0>[two|Arial|200|400||000000]"},
        {L"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>",
         L"<1,0>[ab|Arial|200|400||000000]<1,0>[c|Arial|200|400||000000]"},
        // Line ends kept as written, which no run can show, end their lines.
        {L"<pre>one\r\ntwo\n\n<b>three</b>\nfour</pre>",
         L"<1,0>[one|Arial|200|400||000000]<1,0>[two|Arial|200|400||000000]<1,0>[|Arial|200|400||000000]"
         L"<1,0>[three|Arial|200|700||000000]<1,0>[four|Arial|200|400||000000]"},
    };
    expectRuns(cases);
}

TEST_F(HtmlText, ScriptAndObjectTextIsDroppedAndUnknownTagsKeepTheirText)
{
    // "a" and "k" end up in one run because their formats are equal and nothing between them is
    // kept.
    EXPECT_EQ(read(L"<b>a<script>var x = 1;</script><object>o</object><blink>k</blink></b>"),
              L"<1,0>[ak|Arial|200|700||000000]");
}

TEST_F(HtmlText, AlignmentAndDirectionHoldForTheParagraphsBegunInsideTheirElement)
{
    // The first number is the alignment: 1 without any, 2 centred, 3 right, 4 justified; the
    // second is 1 for right to left. Values count in any case and without quotes. The line break
    // keeps the centring of its paragraph, "c" after the closing tag falls back to 1, and so does
    // the unknown value "middle".
    EXPECT_EQ(read(L"<p align=\"center\">a<br>b</p>c<div align=RIGHT dir=RTL>d</div><center>e</center>"
                   L"<p align=justify>f</p><p align=middle>g</p>"),
              L"<2,0>[a|Arial|200|400||000000]<2,0>[b|Arial|200|400||000000]<1,0>[c|Arial|200|400||000000]"
              L"<3,1>[d|Arial|200|400||000000]<2,0>[e|Arial|200|400||000000]<4,0>[f|Arial|200|400||000000]"
              L"<1,0>[g|Arial|200|400||000000]");
}

TEST_F(HtmlText, StyleDeclarationsAreReadUpToTheFirstBadOne)
{
    // An empty declaration between two semicolons ends the reading, so the bold after it is lost,
    // whereas a colour that is not recognised is passed over and the bold still counts. Points
    // become twips by a factor of 20: 13.5pt is 270 and .5pt is 10. The weight 950 is not taken.
    // Of a list of families the first is used, without its quotes.
    const Case cases[] = {
        {L"<span style=\"color:red;font-weight:bold\">x</span>", L"<1,0>[x|Arial|200|700||FF0000]"},
        // The value keeps its leading space, which no colour has.
        {L"<span style=\"color: red;font-weight:bold\">x</span>", L"<1,0>[x|Arial|200|700||000000]"},
        {L"<span style=\"color:red;;font-weight:bold\">x</span>", L"<1,0>[x|Arial|200|400||FF0000]"},
        {L"<span style=\"font-size:13.5pt;font-style:italic;font-weight:300\">x</span>",
         L"<1,0>[x|Arial|270|300|i|000000]"},
        // A size with no number is no size.
        {L"<span style=\"font-size:large\">x</span><span style=\"font-size:.5pt\">y</span>",
         L"<1,0>[x|Arial|200|400||000000][y|Arial|10|400||000000]"},
        {L"<i><span style=\"font-style:normal;font-weight:950;unknown:1\">x</span></i>",
         L"<1,0>[x|Arial|200|400||000000]"},
        {L"<b style=\"font-weight:lighter\">x</b><b style=\"font-weight:bolder\">y</b>",
         L"<1,0>[x|Arial|200|200||000000][y|Arial|200|900||000000]"},
        {L"<span style=\"font-family:&quot;Times New Roman&quot;, serif\">x</span>",
         L"<1,0>[x|Times New Roman|200|400||000000]"},
    };
    expectRuns(cases);
}

TEST_F(HtmlText, ColoursAreHexadecimalWithoutShortFormsOrNamesInAnyCase)
{
    // Digits are read as one hexadecimal number of which the low 24 bits count: #abc is 000ABC,
    // not AABBCC, and #1E90FFff loses its first two digits and gives 90FFFF. An unknown name
    // leaves the colour of the enclosing element.
    const Case cases[] = {
        {L"<font color=\"#abc\">x</font>", L"<1,0>[x|Arial|200|400||000ABC]"},
        {L"<font color=\"#zz\">x</font>", L"<1,0>[x|Arial|200|400||000000]"},
        {L"<font color=\"#1E90FFff\">x</font>", L"<1,0>[x|Arial|200|400||90FFFF]"},
        {L"<font color=\"DARKBLUE\">x</font>", L"<1,0>[x|Arial|200|400||00008B]"},
        {L"<font color=\"yellowgreen\">x</font><font color=aliceblue>y</font>",
         L"<1,0>[x|Arial|200|400||9ACD32][y|Arial|200|400||F0F8FF]"},
        {L"<font color=\"red\"><font color=\"nosuchcolour\">x</font></font>", L"<1,0>[x|Arial|200|400||FF0000]"},
    };
    expectRuns(cases);
}

TEST_F(HtmlText, SizesStepFromTheDefaultFont)
{
    // From 200 twips a signed size moves 20 twips per step, so +2 gives 240 and -1 gives 180.
    // "big" and "small" move 40. A plain size has to lie between 1 and 7, hence 9 changes nothing.
    const Case cases[] = {
        {L"<font size=+2>x</font><font size=\"-1\">y</font>",
         L"<1,0>[x|Arial|240|400||000000][y|Arial|180|400||000000]"},
        {L"<font size=9>x</font><font size=1>y</font><font size=7>z</font>",
         L"<1,0>[x|Arial|200|400||000000][y|Arial|125|400||000000][z|Arial|600|400||000000]"},
        {L"<big>x</big><small>y</small>", L"<1,0>[x|Arial|240|400||000000][y|Arial|160|400||000000]"},
        {L"<h1>a</h1><h4>b</h4><h6>c</h6>",
         L"<1,0>[a|Arial|400|700||000000]<1,0>[b|Arial|200|700||000000]<1,0>[c|Arial|125|700||000000]"},
    };
    expectRuns(cases);
    // "small" makes no text of 7 points or less smaller.
    EXPECT_EQ(read(L"<small>x</small>", 140), L"<1,0>[x|Arial|140|400||000000]");
}

TEST_F(HtmlText, EffectsAndFacesNestAndEndWithTheirElement)
{
    // "s" and "strike" have the same effect, so their texts share one run. The last "d" shows face
    // and weight back at the default once the elements are closed.
    EXPECT_EQ(read(L"<b>b<i>bi<u>biu</u></i><s>bs</s><strike>x</strike></b>"
                   L"<font face='\"Courier New\", monospace'>c</font>d"),
              L"<1,0>[b|Arial|200|700||000000][bi|Arial|200|700|i|000000][biu|Arial|200|700|iu|000000]"
              L"[bsx|Arial|200|700|s|000000][c|Courier New|200|400||000000][d|Arial|200|400||000000]");
}

TEST_F(HtmlText, EntitiesAndCharactersBeyondAsciiArriveAsTheyAreMeant)
{
    // The characters are written as escapes so that the test does not depend on the encoding in
    // which the compiler reads the source.
    EXPECT_EQ(read(L"Gr\u00FC\u00DFe &amp; &lt;5&gt; \u20AC"),
              L"<1,0>[Gr\u00FC\u00DFe & <5> \u20AC|Arial|200|400||000000]");
}

TEST_F(HtmlText, MalformedAndHostileTextGivesTextAndNoCrash)
{
    // The closing tag ends the bold although the italic was opened inside it, and the italic stays
    // on for the rest of the text.
    EXPECT_EQ(read(L"<b>bold <i>both</b> italic?"),
              L"<1,0>[bold |Arial|200|700||000000][both|Arial|200|700|i|000000][ italic?|Arial|200|400|i|000000]");
    // No text means no paragraph at all, not an empty one, and an unfinished tag is not taken for
    // text.
    EXPECT_EQ(read(L""), L"");
    EXPECT_EQ(read(L"<p"), L"");
    std::wstring deep;
    for (int level = 0; level < 5000; ++level)
        deep += L"<span>";
    deep += L"x";
    // The spans are never closed, so 5000 elements are open when "x" is reached. What counts is
    // that the call returns; its text is not compared.
    EXPECT_NO_THROW(read(deep));
}

} // namespace
} // namespace zentyr::test
